#pragma once
// The cinematics and interface effects: play, stop and seek a cinematic timeline, hold the
// characters at an anchor for a scene (their look-at, motor and companion AI off) and give
// them back to play, call a camera hook, or only complete.
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/core/GameTimer.h"
#include "game/presentation/camera/CameraHook.h"
#include "game/presentation/cinematics/CinematicTimelineObject.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

// Type 10: calls the camera hook, then completes.
class CES2CameraHookEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CameraHookEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(10, 11)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<CameraHook> cameraHook;
};

// Type 63: marks the timeline's entries of a name as reached now.
class CES2TimelineSeekEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2TimelineSeekEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(63, 11)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<CinematicTimelineObject> timeline;
    std::string entryName;
};

// Type 74: plays the timeline (and sets its linked system running); completes at once.
class CES2PlayTimelineEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PlayTimelineEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(74, 11)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<CinematicTimelineObject> timeline;
};

// Type 103: stops the timeline (no finish callback); completes at once.
class CES2StopTimelineEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2StopTimelineEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(103, 11)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<CinematicTimelineObject> timeline;
};

// Type 85: holds the chosen characters with their slot 18 on the anchor, for `duration`
// seconds (released and completed then), or held on after completing when the duration is 0.
class CES2HoldCharactersAtAnchorEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2HoldCharactersAtAnchorEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(85, 11)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    void OnTeardown() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    // The slot that lands on the anchor.
    static constexpr int kAnchorSlot = 18;
    // Entry i of `others` is stored under this key followed by i.
    static constexpr const char* kOthersKeyPrefix = "others";

    Ref<Transform> anchor;
    bool includeGirl = false;
    bool includeFox = false;
    std::vector<Ref<AttachmentSlots>> others;
    float duration = 0.0f;
    bool disableLookAt = false;
    bool disableMotor = false;
    bool suspendAI = false;

    // Whether this run holds the characters (between Execute and the release).
    bool get_Holding() const { return holding_; }

private:
    std::vector<Ref<AttachmentSlots>> HeldSet() const;
    void PlaceAll();
    void Place(const Ref<AttachmentSlots>& slots);
    void SetHeldAll(bool hold);
    void SetHeld(const Ref<AttachmentSlots>& slots, bool hold);

    Ref<AttachmentSlots> girlSlots_;
    Ref<AttachmentSlots> foxSlots_;
    GameTimer timer_;
    bool holding_ = false;
};

// Type 93: completes, nothing else.
class CES2ImmediateFireEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ImmediateFireEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(93, 11)
    void Execute() override;
};

// Type 102: gives both characters back to normal play (look-at, motor, companion AI, the
// running action), optionally standing them at a point; completes in every case.
class CES2ResetCharactersEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ResetCharactersEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(102, 11)
    void Reflect(Reflector& r) override;
    void Execute() override;

    static constexpr const char* kNoGirlWarning = "Reset characters: the girl is not in the level";
    static constexpr const char* kNoFoxWarning = "Reset characters: the fox is not in the level";
    // Above the point, so that the characters land on the ground under it.
    static constexpr float kStandHeight = 0.1f;

    // Serialised, not collected as a reference.
    Ref<Transform> spawnPoint;

private:
    void ResetCharacter(const Ref<GameObject>& character);
};

}  // namespace game
