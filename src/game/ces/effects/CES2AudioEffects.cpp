/*
 * Plays, stops and fades audio for the cause-and-effect graph through AudioController's static
 * calls. A node's Execute starts the work, and Node->Fire(true) completes the node. The sound and
 * music effects keep the started AudioObject and complete later from its completion callback,
 * while the category fade completes from OnUpdate, and the two stop effects complete inside
 * Execute. Handlers compare the finished object with the held one before acting, so the held
 * reference and the subscription have to be changed together.
 */
#include "game/ces/effects/CES2AudioEffects.h"

#include <exception>

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2References.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/Singleton.h"
#include "game/core/DebugLog.h"
#include "kits/audio/AudioController.h"

namespace game {

using kits::audio::AudioController;
using kits::audio::AudioObject;
using kits::audio::AudioObjectDelegate;

float CES2CategoryFadeState::ValueNow() const {
    // A duration of zero or less counts as finished, which also avoids the division. From 0.2 to
    // 0.8 over 4 seconds, an elapsed 1 gives ratio 0.25 and value 0.35; the clamp stops a late
    // frame from overshooting the target.
    const float ratio = duration > 0.0f ? timer.get_Elapsed() / duration : 1.0f;
    return startValue + Mathf::Clamp01(ratio) * (targetValue - startValue);
}

Ref<Transform> CES2ObjectRootTransform() {
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const Ref<GameObject> root = manager ? manager->get_ContainerA() : Ref<GameObject>();
    return root ? root->transform() : Ref<Transform>();
}

// ---- 0 ----

void CES2PlaySoundEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("audioId", audioId);
    r.Field("parent", parent);
}

void CES2PlaySoundEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "parent", parent);
}

void CES2PlaySoundEffect::Execute() {
    const Ref<Transform> at = parent ? parent : CES2ObjectRootTransform();
    playing = AudioController::PlayByIdAttached(audioId, at);
    // The node stays open while the sound plays; OnSoundFinished or Abort completes it.
    if (playing) {
        subscription_.Attach(playing, &AudioObject::completelyPlayedDelegate,
                             CES2LiveHandler<AudioObjectDelegate>(this, &CES2PlaySoundEffect::OnSoundFinished));
        return;
    }
    DebugLog::Log("Play sound " + Node->DescribeForErrors() + ": nothing plays for '" + audioId + "'");
    Node->Fire(true);
    Release();
}

void CES2PlaySoundEffect::OnSoundFinished(Ref<AudioObject> sound) {
    // Only the sound held now may complete the node; a callback from another one is dropped.
    if (sound.identity() != playing.identity()) return;
    // A node that is no longer fired is not completed by its old sound, but the reference is still
    // cleared below.
    if (Node && Node->get_Fired()) Node->Fire(true);
    // The kit pools the object as soon as its completion has run. Handing it back from inside
    // would let a later handler of the same completion get it for a new sound, which the kit's
    // own return would then end.
    playing = Ref<AudioObject>();
    subscription_.Detach();
}

void CES2PlaySoundEffect::Release() {
    // The member is cleared and the handler detached before the sound goes back, so ending it
    // cannot reach OnSoundFinished, and a second Release finds nothing to do. The pooled_() test
    // keeps an object already in the pool from being returned twice.
    const Ref<AudioObject> sound = playing;
    playing = Ref<AudioObject>();
    subscription_.Detach();
    if (sound && !sound->pooled_()) sound->DestroyToPool();
}

void CES2PlaySoundEffect::Abort() {
    Node->Fire(true);
    Release();
}

void CES2PlaySoundEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    Release();
}

// ---- 91 ----

void CES2PlayMusicEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("audioId", audioId);
}

void CES2PlayMusicEffect::Execute() {
    try {
        // A repeated run drops the handler of the earlier music first, so its end cannot complete
        // the new run.
        subscription_.Detach();
        music = AudioController::PlayMusicAt(audioId, CES2ObjectRootTransform(), 1.0f, 0.0f, 0.0f);
        if (music) {
            subscription_.Attach(music, &AudioObject::completelyPlayedDelegate,
                                 CES2LiveHandler<AudioObjectDelegate>(this, &CES2PlayMusicEffect::OnMusicFinished));
            return;
        }
    } catch (const std::exception& e) {
        if (audioId.empty()) DebugLog::Log("Play music " + Node->DescribeForErrors() + ": " + e.what());
    }
    // Reached when no music started, whether by an empty result or an exception, so the graph does
    // not wait for a completion that cannot come.
    Node->Fire(true);
}

void CES2PlayMusicEffect::OnMusicFinished(Ref<AudioObject> sound) {
    // Unlike the sound effect there is no get_Fired test, so a node reset in the meantime still
    // completes. Subscription and reference are cleared before Fire, which may run this effect
    // again.
    if (sound.identity() != music.identity()) return;
    subscription_.Detach();
    music = Ref<AudioObject>();
    if (Node) Node->Fire(true);
}

void CES2PlayMusicEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    // The music plays on; only the handler goes.
    subscription_.Detach();
    music = Ref<AudioObject>();
}

// ---- 92 ----

void CES2StopMusicEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("fadeOutTime", fadeOutTime);
}

void CES2StopMusicEffect::Execute() {
    AudioController::StopMusic(fadeOutTime);
    // Completes at once; the nodes after it do not wait for the fade-out.
    Node->Fire(true);
}

// ---- 97 ----

void CES2AudioCategoryFadeEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("categoryName", categoryName);
    r.Field("targetValue", targetValue);
    r.Field("duration", duration);
}

void CES2AudioCategoryFadeEffect::Execute() {
    // A content error, reported without pausing the game; the kit ignores the category.
    if (!AudioController::GetCategory(categoryName))
        Debug::LogError("Category fade " + Node->DescribeForErrors() + ": no audio category '" + categoryName + "'");
    if (duration <= 0.0f) {
        AudioController::SetCategoryAttenuation(categoryName, targetValue);
        Node->Fire(true);
        return;
    }
    // The fade starts from the attenuation in force now, so one that interrupts another continues
    // without a jump.
    fade = CES2CategoryFadeState(categoryName, AudioController::GetCategoryAttenuation(categoryName), targetValue, duration);
}

void CES2AudioCategoryFadeEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (fade.HasEnded()) {
        // The exact target is written before Fire, so no interpolation remainder is left and the
        // following nodes find the final value.
        AudioController::SetCategoryAttenuation(fade.categoryName, fade.targetValue);
        Node->Fire(true);
        return;
    }
    AudioController::SetCategoryAttenuation(fade.categoryName, fade.ValueNow());
}

// ---- 117 ----

void CES2StopSoundEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("audioId", audioId);
}

void CES2StopSoundEffect::Execute() {
    AudioController::StopById(audioId);
    Node->Fire(true);
}

namespace {
const bool registered = CES2RegisterClasses<CES2PlaySoundEffect, CES2PlayMusicEffect, CES2StopMusicEffect,
                                            CES2AudioCategoryFadeEffect, CES2StopSoundEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
