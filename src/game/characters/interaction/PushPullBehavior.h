#pragma once
// Pushing and pulling a heavy object along the ground (behaviour index 1). The character grips
// the object at the handle nearest to her; while the interact control is held, her input along
// her facing pushes (toward the object) or pulls. The object follows her hand over the ground
// below it and tilts with the slope that rays cast down at its two bottom handles (and between
// them) find; its speed follows a curve of its weight class, the effort the animation shows
// rises in steps for the heavier classes, and it stops at the zone's limits, at the screen
// edges and at obstacles in the settings trigger. When the ground under its centre disappears
// it is handed to physics with a push-off. `Moved` reports the start and the end.
//
// Begin switches the motor's overlap revert off and its slope projection off. The girl's
// hands-on states give them back when her push animation ends; a character without those
// states (not a humanoid) gets them back from End.
#include <array>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/core/GameTimer.h"

namespace game {

class HumanoidAnimController;
class PushPullBehavior;

using PushPullBehaviorHandler = Delegate<void(PushPullBehavior*, PushPullEventArgs*)>;

// A ground ray as it was last cast (drawn by the gizmo).
struct GroundRay {
    Vector3 origin;
    Vector3 direction;
};

class PushPullBehavior : public HoldObjectBehavior {
    ENGINE_COMPONENT(PushPullBehavior, HoldObjectBehavior)
public:
    // The controller's animator parameters this behaviour writes (docs/CONTENT.md).
    static constexpr engine::AnimatorParameterId kPushParameter{"Push"};
    static constexpr engine::AnimatorParameterId kPushMotionParameter{"PushMotion"};
    // This frame's input along the facing (read back as last frame's in the next).
    static constexpr engine::AnimatorParameterId kPushInputParameter{"PushInput"};
    static constexpr engine::AnimatorParameterId kEffortParameter{"PushEffort"};
    static constexpr float kInputThreshold = 0.2f;

    PushPullBehavior();
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;
    Vector3 GetMoveDirection() override;
    Vector3 GetSettingsOffset() override;
    void OnDrawGizmos() override;

    bool get_IsPushing() const { return Pushing; }
    bool get_IsMoving() const { return Moving; }
    bool get_PushDirection() const { return PushDirection; }
    int get_RayCount() const { return RayCount; }
    int get_StepIndex() const { return StepIndex; }
    int get_WeightClass() const { return WeightClass; }
    float get_Effort() const { return Effort; }
    float get_EffortTarget() const { return EffortTarget; }
    float get_BaseTilt() const { return BaseTilt; }
    bool get_BlockedLeft() const { return BlockedLeft; }
    bool get_BlockedRight() const { return BlockedRight; }
    Ref<Transform> get_ActiveHand() const { return ActiveHand; }
    Ref<Transform> get_NearHandle() const { return NearHandle; }
    Ref<Transform> get_FarHandle() const { return FarHandle; }
    Ref<Transform> get_LeftmostHandle() const { return LeftmostHandle; }
    Ref<Transform> get_RightmostHandle() const { return RightmostHandle; }
    const std::array<GroundRay, 3>& get_GroundRays() const { return GroundRays; }
    // The origins of the last frame's rays between the two handles.
    const std::vector<Vector3>& get_IntermediateRayOrigins() const { return intermediateOrigins_; }
    const GameTimer& get_CurveTimer() const { return CurveTimer; }
    const GameTimer& get_StepTimer() const { return StepTimer; }

    // ---- serialised ----
    Ref<Transform> HandPointRight;
    Ref<Transform> HandPointLeft;
    // Speed curves by weight class, pushing and pulling.
    AnimationCurve PushCurve0, PushCurve1, PushCurve2;
    AnimationCurve PullCurve0, PullCurve1, PullCurve2;
    std::array<float, 3> PushCurveDurations{};
    std::array<float, 3> PullCurveDurations{};
    // Seconds at each effort step, by step index.
    std::array<float, 3> PushStepDurations{};
    std::array<float, 3> PullStepDurations{};
    float EffortRate = 3.5f;
    float FollowRate = 3.0f;
    float TiltRate = 3.0f;
    // Degrees: a slope change of this much or more is not followed.
    float MaxTiltChange = 60.0f;
    float RayHeight = 0.25f;
    float RaySpacing = 0.25f;
    float MaxHandleDistance = 1.5f;
    std::array<float, 3> EffortLevels{0.0f, 0.5f, 1.0f};

    PushPullBehaviorHandler Moved;

private:
    void FindNearestHandle();
    void FindFarHandle();
    void FindEndHandles();
    // The nearest hit that is neither the target nor one of the zone's limits.
    bool FirstValidHit(std::vector<RaycastHit> hits, RaycastHit& hit) const;
    bool CastDown(const Vector3& origin, const Vector3& direction, RaycastHit& hit) const;
    bool IsObjectAboveHands() const;
    void RestartEffort();
    bool IsCloseToHandle() const;
    void FollowTo(const Vector3& point);
    // Steps 5 to 13 of a frame: false when the frame ends there.
    bool UpdateDrive();
    void UpdateLimits();
    void UpdateEffortSteps();
    // The ground under the object: tilt and follow; false when the object was let go.
    bool FollowGround();
    void Tilt(const RaycastHit* nearHit, const RaycastHit* farHit);
    void Follow(const RaycastHit* nearHit, const RaycastHit* farHit);
    float BoundsWidth() const;
    void Raise(bool flag, bool active);
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorFloat(const char* name, float value);
    float GetAnimatorFloat(const char* name);
    const std::array<float, 3>& StepDurations() const { return Pushing ? PushStepDurations : PullStepDurations; }

    Ref<HumanoidAnimController> Humanoid;
    Ref<Transform> ActiveHand;
    const AnimationCurve* ActiveCurve = nullptr;
    float ActiveCurveDuration = 1.0f;
    GameTimer CurveTimer;
    GameTimer StepTimer;
    int StepIndex = 0;
    int WeightClass = 0;
    float Effort = 0.0f;
    float EffortTarget = 0.0f;
    bool PushDirection = false;
    bool Pushing = false;
    bool Moving = false;
    Ref<Transform> NearHandle;
    Ref<Transform> FarHandle;
    float BaseTilt = 0.0f;
    std::array<GroundRay, 3> GroundRays{};
    std::vector<Vector3> intermediateOrigins_;
    int RayCount = 1;
    Ref<Transform> LeftmostHandle;
    Ref<Transform> RightmostHandle;
    bool BlockedLeft = false;
    bool BlockedRight = false;
};

}  // namespace game
