#pragma once
// The effects of the audio menu: sounds and music by audio id, and the fade of a sound
// category's attenuation, all through the audio kit.
//
// The sound and music effects hold the kit's AudioObject while it plays and listen to its
// completion through handlers that hold the component by Ref, so a sound that outlives its
// graph (the music keeps playing after a teardown) never calls into a dead component.
#include <string>

#include "engine/object/Transform.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/core/GameTimer.h"
#include "kits/audio/AudioObject.h"

namespace game {

// One running fade of an audio category's attenuation; its timer starts when it is made.
struct CES2CategoryFadeState {
    CES2CategoryFadeState() = default;
    CES2CategoryFadeState(std::string category, float start, float target, float seconds)
        : categoryName(std::move(category)), startValue(start), targetValue(target), duration(seconds) {
        timer.Start();
    }

    // Where the fade stands: the start value moved toward the target by elapsed / duration.
    float ValueNow() const;
    bool HasEnded() const { return timer.get_Elapsed() >= duration; }

    std::string categoryName;
    float startValue = 0.0f;
    float targetValue = 0.0f;
    float duration = 0.0f;
    GameTimer timer;
};

// The transform of the level's object root, the parent of sounds that follow nothing else;
// unset while there is none.
Ref<Transform> CES2ObjectRootTransform();

// Type 0: plays a sound attached to `parent` (the object root without one); completes when
// the sound has played, or at once when nothing plays.
class CES2PlaySoundEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PlaySoundEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(0, 2)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;
    // A stop link: completes, and the sound stops at once.
    void Abort() override;
    void OnTeardown() override;

    std::string audioId;
    Ref<Transform> parent;
    Ref<kits::audio::AudioObject> playing;

private:
    void OnSoundFinished(Ref<kits::audio::AudioObject> sound);
    // Detaches from the sound and hands it back to the kit's pool (stopping it); after its
    // completion the kit takes it back itself.
    void Release();
    CES2EventSubscription<kits::audio::AudioObject, kits::audio::AudioObjectDelegate> subscription_;
};

// Type 91: plays the audio id as the music; completes when that music has played (also after
// the node was reset), or at once when it does not start. The music outlives a teardown.
class CES2PlayMusicEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PlayMusicEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(91, 2)
    void Reflect(Reflector& r) override;
    void Execute() override;
    void OnTeardown() override;

    std::string audioId;
    Ref<kits::audio::AudioObject> music;

private:
    void OnMusicFinished(Ref<kits::audio::AudioObject> sound);
    CES2EventSubscription<kits::audio::AudioObject, kits::audio::AudioObjectDelegate> subscription_;
};

// Type 92: fades the music out and stops it.
class CES2StopMusicEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2StopMusicEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(92, 2)
    void Reflect(Reflector& r) override;
    void Execute() override;

    float fadeOutTime = 3.0f;
};

// Type 97: sets a category's attenuation (0 full volume, 1 silent) or fades it there over
// `duration`; completes at the end with exactly the target. A category the kit does not know
// is a content error, reported, and the fade runs on (the kit ignores it).
class CES2AudioCategoryFadeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AudioCategoryFadeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(97, 2)
    void Reflect(Reflector& r) override;
    void Execute() override;
    void OnUpdate() override;

    std::string categoryName;
    float targetValue = 0.0f;
    float duration = 0.0f;
    CES2CategoryFadeState fade;
};

// Type 117: stops every playing sound of the audio id.
class CES2StopSoundEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2StopSoundEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(117, 2)
    void Reflect(Reflector& r) override;
    void Execute() override;

    std::string audioId;
};

}  // namespace game
