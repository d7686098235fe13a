#pragma once
// The effects of the objects menu that place, re-parent, attach, show or hide, destroy and
// scale objects.
//
// All but the scale act once per activation and complete there; the set-active effect with a
// fade completes when its morpher reports the end of the fade, and the scale completes at the
// end of its timed run (or when stopped).
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/effects/CES2TimedRun.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/fx/TimedAlphaMorpher.h"

namespace game {

class AttachmentSlots;
class CharacterMotor;
class MaterialCurveAnimator;
class SlotAttachment;

// Which parent the set-parent effect takes.
enum class CES2ParentKind : int { Serialised = 0, ObjectRoot = 1, CharacterRoot = 2, Girl = 3, Fox = 4 };

// Which corner of the bounds keeps its place while the scale effect grows an object.
enum class CES2ScaleAnchor : int { Centre = 0, LowerLeft = 1, LowerRight = 2, UpperLeft = 3, UpperRight = 4 };

// Type 16: places the target at the destination (or at `position`), optionally turning it to
// the destination's rotation (or `eulerAngles`); a character's motion settles there.
class CES2PlaceCharacterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PlaceCharacterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(16, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void RegisterCallbacks() override;

    Ref<Transform> target;
    int destinationCharacter = 0;
    Ref<Transform> destination;
    bool rotate = false;
    Vector3 position;
    Vector3 eulerAngles;
    bool local = false;

private:
    // The position inputs steer only without a destination, the angles only when rotating too.
    void OnPosition(int axis, float v, CES2ValueOperation op);
    void OnAngle(int axis, float v, CES2ValueOperation op);
    void OnPositionX(float v, CES2ValueOperation op) { OnPosition(0, v, op); }
    void OnPositionY(float v, CES2ValueOperation op) { OnPosition(1, v, op); }
    void OnPositionZ(float v, CES2ValueOperation op) { OnPosition(2, v, op); }
    void OnAngleX(float v, CES2ValueOperation op) { OnAngle(0, v, op); }
    void OnAngleY(float v, CES2ValueOperation op) { OnAngle(1, v, op); }
    void OnAngleZ(float v, CES2ValueOperation op) { OnAngle(2, v, op); }
    Ref<Transform> target_;
    Ref<Transform> destination_;
    Vector3 positionBase_;
    Vector3 anglesBase_;
};

// Type 32: re-parents the target under a transform, a level root or a character; an empty
// parent makes it a root object.
class CES2SetParentEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SetParentEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(32, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<Transform> target;
    CES2ParentKind parentKind = CES2ParentKind::Serialised;
    Ref<Transform> parent;

private:
    void ResolveParent();
    Ref<Transform> target_;
    Ref<Transform> parent_;
};

// Type 33: hangs the attachment on its slot of the holder, or takes it off again. Both must
// take part in their zone; otherwise nothing happens and the node stays unfired.
class CES2AttachObjectEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AttachObjectEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(33, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<AttachmentSlots> holder;
    Ref<SlotAttachment> attachment;
    bool attach = true;

private:
    Ref<AttachmentSlots> holder_;
};

// Type 3: shows or hides an object, at once or through its TimedAlphaMorpher. Hiding at once
// an object that takes part in its zone announces it (event 46); a fade-out announces it when
// it ends, then hides it. A fade completes the node when the morpher reports its end.
class CES2SetActiveEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SetActiveEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(3, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    // The morpher's handler goes with the graph.
    void OnTeardown() override;

    Ref<GameObject> targetObject;
    bool activate = false;
    bool fade = false;

    Ref<TimedAlphaMorpher> get_Morpher() const { return morpher_; }
    bool get_Subscribed() const { return subscription_.IsAttached(); }

private:
    void OnFadeEvent(TimedAlphaMorpher* sender, const TimedAlphaMorpherEventArgs& args);
    void AnnounceHidden();
    Ref<GameObject> resolvedObject_;
    Ref<TimedAlphaMorpher> morpher_;
    std::vector<Ref<CharacterMotor>> motors_;
    Ref<MaterialCurveAnimator> curveAnimator_;
    CES2EventSubscription<TimedAlphaMorpher, TimedAlphaMorpherHandler> subscription_;
};

// Type 57: destroys the object (at the end of the frame).
class CES2DestroyObjectEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2DestroyObjectEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(57, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<GameObject> targetObject;

private:
    Ref<GameObject> resolvedObject_;
};

// Type 60: scales the target to `targetScale` over `duration` along the curve, moving it so
// that the anchor's corner of its collider (or renderer) bounds keeps its place.
class CES2ScaleToBoundsEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ScaleToBoundsEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(60, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    void RegisterCallbacks() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    // The duration input's name, shared with the other timed object effects.
    static constexpr const char* kDurationInput = kCES2DurationInput;
    Ref<Transform> target;
    Vector3 targetScale = Vector3::one;
    AnimationCurve curve;
    float duration = 0.0f;
    CES2EndMode endMode = CES2EndMode::Finish;
    CES2ScaleAnchor anchor = CES2ScaleAnchor::Centre;

    Vector3 get_BoundsSize() const { return boundsSize_; }
    Vector3 get_TargetBoundsSize() const { return targetBoundsSize_; }

private:
    void OnScale(int axis, float v, CES2ValueOperation op) { Node->ApplyValue(targetScale[axis], op, scaleBase_[axis], v); }
    void OnScaleX(float v, CES2ValueOperation op) { OnScale(0, v, op); }
    void OnScaleY(float v, CES2ValueOperation op) { OnScale(1, v, op); }
    void OnScaleZ(float v, CES2ValueOperation op) { OnScale(2, v, op); }
    void OnDuration(float v, CES2ValueOperation op) { Node->ApplyValue(duration, op, durationBase_, v); }
    // Sets or approaches the progress and takes the run off the timer.
    void OnProgress(float v, CES2ValueOperation op);
    // Moves the target by the share of the bounds change that this step's scale change made.
    void Correct(const Vector3& oldScale, const Vector3& newScale);
    Ref<Transform> target_;
    Vector3 startScale_ = Vector3::one;
    CES2TimedRun run_;
    Vector3 boundsSize_;
    Vector3 targetBoundsSize_;
    Vector3 scaleBase_;
    float durationBase_ = 0.0f;
};

}  // namespace game
