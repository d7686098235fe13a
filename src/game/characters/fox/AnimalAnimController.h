#pragma once
// The four-legged controller: the fox's and the creatures'. On top of the character base it
// turns the head toward a look target (limited and smoothed), holds an object in the mouth on a
// joint to a kinematic carrier body that follows the mouth, keeps four foot points and a
// downward ground probe, lets the capsule centre follow the vertical speed, turns with a capsule
// test that pushes the body away from what it would turn into, aligns with the ground every
// frame, runs a random idle-action timer, takes the targets of character triggers and keeps the
// flags the AIs and effects read.
//
// The fox and the creatures register the four-legged states (declared here, AnimalStates.cpp)
// under the nine AnimalHash names and the character base's hashes.
#include <array>
#include <string>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Physics.h"
#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameTimer.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AnimalAnimController;
class CharacterTrigger;

// The base of the four-legged controller's own states: the owner kept as a four-legged
// controller too (none when it is another controller).
class AnimalState : public CharacterAnimState {
public:
    explicit AnimalState(Ref<GameObject> owner);
    Ref<AnimalAnimController> Animal;

protected:
    AnimalAnimController& Owner4() const;
};

// The four-legged owner of a state built on a shared state class.
template <class Shared>
class AnimalStateOn : public Shared {
public:
    explicit AnimalStateOn(Ref<GameObject> owner);
    Ref<AnimalAnimController> Animal;

protected:
    AnimalAnimController& Owner4() const;
};

class AnimalAnimController : public CharacterAnimBase {
    ENGINE_COMPONENT(AnimalAnimController, CharacterAnimBase)
public:
    // ---- names (literals of the four-legged animator controllers) ----
    static constexpr int kAnimalHashCount = 9;
    static const std::array<const char*, kAnimalHashCount>& AnimalStateNames();
    static int AnimalHash(int index);
    // The seven curve events: 1 to 4 answer the foot points, 5 the animal AIs', 6 the dispatch
    // state's, 7 the grab state's.
    static const std::array<const char*, 7>& AnimalCurveEventNames();
    static const char* AnimalCurveEvent(int number) { return AnimalCurveEventNames()[size_t(number - 1)]; }
    // The seven names a controller registers at start (a creature names its own).
    virtual const std::array<const char*, 7>& GetCurveEventNames() const { return AnimalCurveEventNames(); }
    static constexpr engine::AnimatorParameterId kVerticalSpeedParameter{"VerticalSpeed"};
    static constexpr engine::AnimatorParameterId kStepJumpParameter{"StepJump"};
    static constexpr engine::AnimatorParameterId kRestParameter{"Rest"};
    static constexpr engine::AnimatorParameterId kLandingHeightParameter{"LandingHeight"};
    // Raised while the character holds the target of a character trigger.
    static constexpr engine::AnimatorParameterId kTriggerTargetParameter{"TriggerTarget"};
    static constexpr engine::AnimatorParameterId kDispatchParameter{"Dispatch"};
    static constexpr const char* kGrabBodyName = "GrabBody";

    AnimalAnimController();
    void Reflect(Reflector& r) override;

    // ---- start-up and frame ----
    // The four-legged start (Init): the base's start, the curve events, flags, timers, head.
    void Start() override;
    // The base's per-frame step, then the carrier body follows the mouth.
    void UpdateAnimation() override;
    // The vertical-speed blend after the base's locomotion push.
    void PushLocomotion() override;
    // After the animator: ground alignment, the look target, the head.
    void LateUpdate() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

    // ---- overrides of the character base ----
    void SetRotation(const Quaternion& rotation) override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
    // The four-legged answer to the base's jump query: the trigger-target test.
    bool WantsJump() override { return CanUseTriggerTarget(); }

    // ---- the base operations the four-legged states call (least forms, see docs/GAME.md) ----
    // The jump press starts a jump: the jump bool, with the step-jump bool from the motor.
    virtual bool TryStartJump();
    virtual bool IsMoveRequested(bool /*positive*/) { return false; }
    virtual void SetMotionMode(bool on) { motionMode = on; }
    void set_StartLock(int value) { startLock = value; }
    int get_StartLock() const { return startLock; }
    bool IsInStrongWind() const { return GetEffectiveWindStrength() > strongWindThreshold; }
    // The turning step: angle mapping by input direction.
    virtual void MapInputAngle(float angle, float x, float y, float& mapped, float& centre, float& base);
    virtual bool IsInStateH5();
    virtual bool IsInStateH6();

    // ---- idle timer ----
    void SetTimedFlag(bool on);
    bool get_TimedFlag() const { return TimedFlag; }
    void set_IdleInterval(float seconds) { IdleInterval = seconds; }
    float get_IdleInterval() const { return IdleInterval; }
    float get_IdleWait() const { return IdleWait; }
    void RestartIdleTimer();
    bool IsIdleTimerElapsed() const;
    void TryStartIdleAction();
    bool get_IdleActionAllowed() const { return TimedFlag && !IsInStrongWind(); }

    // ---- target position and head ----
    void set_TargetPosition(const Vector3& v) { TargetPosition = v; }
    Vector3 get_TargetPosition() const { return TargetPosition; }
    // The waypoint its AI walks the carried body toward (zero: none).
    Vector3 get_WaypointPosition() const { return WaypointPosition; }
    void set_WaypointPosition(const Vector3& v) { WaypointPosition = v; }
    bool HasTargetPosition() const { return !TargetSuppressed && TargetPosition != Vector3::zero; }
    bool get_TargetSuppressed() const { return TargetSuppressed; }
    void set_TargetSuppressed(bool value) { TargetSuppressed = value; }
    void UpdateTargetPosition();
    void UpdateHeadAlignment();
    // The fast head turn (five times the rate): while the character turns on the spot.
    virtual bool IsFastAlignState() { return IsInStateH2H3H12H13(); }

    // ---- flags ----
    bool get_FlagA() const { return FlagA; }
    void set_FlagA(bool v) { FlagA = v; }
    // The seize request that a character attach point reads.
    bool get_FlagB() const { return FlagB; }
    void set_FlagB(bool v) { FlagB = v; }
    bool get_FlagC() const { return FlagC; }
    void set_FlagC(bool v) { FlagC = v; }
    bool get_FlagD() const { return FlagD; }
    void set_FlagD(bool v) { FlagD = v; }
    // Raised and cleared by the capsule-shaping creature states; nothing reads it.
    bool get_PostureFlag() const { return postureFlag_; }
    void set_PostureFlag(bool value) { postureFlag_ = value; }

    // ---- grab ----
    void SetGrabTarget(const Ref<GameObject>& target) { GrabTarget = target; }
    Ref<GameObject> get_GrabTarget() const { return GrabTarget; }
    void SetGrabbing(bool on);
    bool get_IsGrabbing() const { return IsGrabbing; }
    void SelectNearestGripPoint();
    void AttachGrabJoint();
    bool IsGripPointBelowAnchor() const;
    Ref<Transform> get_GripPoint() const { return GripPoint; }
    Ref<engine::Rigidbody> get_GrabBody() const { return GrabBody; }
    Vector3 get_GripPointPosition() const;
    Vector3 get_GripPointOffset() const;
    float get_GripPointDistanceX() const;
    float get_GripPointDistanceY() const;
    Vector3 get_AnchorOffset() const;

    // ---- feet, ground probe, capsule centre ----
    virtual Vector3 get_FootPairCenter() const;
    Ref<Transform> GetNamedPoint(const std::string& name) const;
    void ProbeGround(const Vector3& point);
    bool get_HasGroundHit() const { return HasGroundHit; }
    const RaycastHit& get_GroundHit() const { return GroundHit; }
    Vector3 get_ProbeRayOrigin() const;
    bool IsInAnimalState0() const { return GetCurrentStateHash() == AnimalHash(0); }
    virtual float get_VerticalBlendScale() const { return VerticalBlendScale; }
    virtual void set_VerticalBlendScale(float v) { VerticalBlendScale = v; }
    void ApplyCapsuleCenterCurve(float value);

    // ---- character triggers: the trigger the character stands in and its target ----
    // The trigger reports the character inside it (enter and stay) or leaving it.
    void EnterCharacterTrigger(const Ref<CharacterTrigger>& trigger);
    void ExitCharacterTrigger(const Ref<CharacterTrigger>& trigger);
    Ref<CharacterTrigger> get_CurrentTrigger() const { return CurrentTrigger; }
    // Takes the current trigger's target when it qualifies (and answers whether it did).
    virtual bool CanUseTriggerTarget();
    // Takes (or lets go of) the target and its trigger-target bool; clear forgets the trigger as
    // the current one. The snap move to the target (the motor in active mode) runs by itself
    // once begun, until it arrives.
    virtual void SetCurrentTrigger(const Ref<CharacterTrigger>& trigger, bool take, float value, bool clear);
    void SetTriggerTarget(const Ref<Transform>& target);
    Ref<Transform> get_TriggerTarget() const { return TriggerTarget; }
    void BeginSnapMove();
    void StepSnapMove();
    bool IsSnapMoving() const { return snapTimer_.IsRunning(); }
    // The trigger-target height test's point: the character's position.
    virtual Vector3 GetTriggerTestPoint() { return transform()->position(); }

    // ---- scene data (serialised, in declared order) ----
    float MinVerticalBlendScale = 3.5f;
    float VerticalBlendSmoothTime = 0.15f;
    float LandingHeightRange = 1.2f;
    float BlockedPushSpeed = 2.0f;
    AnimationCurve CapsuleCenterCurve;
    float BackPushSpeed = 15.0f;
    Ref<Transform> FootPoint4;
    Ref<Transform> FootPoint3;
    Ref<Transform> FootPoint2;
    Ref<Transform> FootPoint1;
    float DefaultIdleInterval = 10.0f;
    float IdleSpread = 0.25f;
    float AuxTimerDuration = 0.25f;
    Ref<Transform> GrabAnchor;
    float GrabAnchorBackOffset = 0.25f;
    Ref<Transform> HeadPivot;
    float HeadMaxAngle = 40.0f;
    float HeadTurnRate = 4.0f;
    float HeadFastFactor = 5.0f;
    float IdleInterval = 0.0f;
    // The character-trigger tuning: the height limit of a trigger without its own flag, the
    // height tolerance of the rising test and the snap move's length.
    float triggerHeightLimit = 0.5f;
    float triggerHeightTolerance = 1.5f;
    float snapMoveDuration = 0.25f;
    float strongWindThreshold = 5.0f;

    // ---- run-time state ----
    GameTimer IdleTimer;
    float IdleWait = 0.0f;
    bool TimedFlag = true;
    GameTimer AuxTimer;
    bool HasGroundHit = false;
    RaycastHit GroundHit;
    Ref<Transform> GripPoint;
    float VerticalBlendScale = 0.0f;
    float VerticalBlendVelocity = 0.0f;
    Ref<GameObject> GrabTarget;
    Vector3 AimPoint;
    Quaternion HeadRotation = Quaternion::identity;
    Ref<engine::Rigidbody> GrabBody;
    bool IsGrabbing = false;
    bool FlagA = false;
    bool FlagB = false;
    bool FlagC = false;
    Vector3 TargetPosition;
    Vector3 WaypointPosition;
    bool FlagD = false;
    bool TargetSuppressed = false;
    // The base flags the four-legged code reads (see docs/GAME.md): M allows trigger targets
    // and keeps turns unchecked in the air, N checks every turn and stops the vertical blend
    // (O, set while the turn-around jump has not turned, is the base's).
    bool FlagM = true;
    bool FlagN = false;
    bool motionMode = false;
    int startLock = 0;
    Ref<CharacterTrigger> CurrentTrigger;
    Ref<Transform> TriggerTarget;
    Vector3 snapStart;
    Vector3 snapGoal;

    // ---- the four-legged states ----
    class StateBaseHash0 : public AnimalStateOn<CharacterAnimStateLocomotion> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void EnterComplete() override;
        bool EnsureEntered() override;
    };
    class StateBaseHash1 : public AnimalStateOn<CharacterAnimStateIdle> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void EnterComplete() override;
    };
    // The shared turn with the ground alignment off, pushed back by the owner's messages.
    class StateBaseHash2 : public AnimalStateOn<CharacterAnimStateH2> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void Enter() override;
        void OnOwnerMessage() override;
        void Exit() override;
    };
    class StateBaseHash12 : public AnimalStateOn<CharacterAnimStateH2> {
    public:
        using AnimalStateOn::AnimalStateOn;
        bool EnsureEntered() override;
    };
    class StateBaseHash7 : public AnimalStateOn<CharacterAnimStateH7> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void Enter() override;
        bool EnsureEntered() override;
    };
    class StateModeBase : public AnimalStateOn<CharacterAnimState> {
    public:
        using AnimalStateOn::AnimalStateOn;
        bool EnsureEntered() override;
    };
    class StateBaseHash9 : public StateModeBase {
    public:
        using StateModeBase::StateModeBase;
        void Enter() override;
        void Exit() override;
    };
    class StateBaseHash14 : public StateModeBase {
    public:
        using StateModeBase::StateModeBase;
        void Enter() override;
        void Exit() override;
    };
    class StateBaseHash10 : public AnimalStateOn<CharacterAnimState> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void EnterComplete() override;
        bool EnsureEntered() override;
    };
    class StateBaseHash11 : public AnimalStateOn<CharacterAnimState> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void EnterComplete() override;
        bool EnsureEntered() override;
    };
    class StateBaseHash4 : public AnimalStateOn<CharacterAnimStateH4> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void Enter() override;
        bool EnsureEntered() override;
    };
    class StateBaseHash6 : public AnimalStateOn<CharacterAnimStateH6> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void Enter() override;
        void EnterComplete() override;
        void ExitBegin() override;
    };
    class StateBaseHash16 : public AnimalStateOn<CharacterAnimStateH16> {
    public:
        using AnimalStateOn::AnimalStateOn;
        void Enter() override;
        bool EnsureEntered() override;
    };
    // The rest sequence: entered (FlagA on), held, left (FlagA off).
    class StateAnimalHash2 : public AnimalState {
    public:
        using AnimalState::AnimalState;
        void Enter() override;
        void EnterComplete() override;
    };
    class StateAnimalHash3 : public AnimalState {
    public:
        using AnimalState::AnimalState;
        bool EnsureEntered() override;
    };
    class StateAnimalHash4 : public AnimalState {
    public:
        using AnimalState::AnimalState;
        bool EnsureEntered() override;
        void Exit() override;
    };
    // Its curve event (name 6) dispatches bus event 22.
    class StateAnimalHash5 : public AnimalState {
    public:
        using AnimalState::AnimalState;
        void Enter() override;
        void OnAnimationEvent(const std::string& name) override;
    };
    // The grab: its curve event (name 7) toggles the grab; the joint follows while it holds.
    class StateAnimalHash8 : public AnimalState {
    public:
        using AnimalState::AnimalState;
        void Enter() override;
        bool EnsureEntered() override;
        void OnAnimationEvent(const std::string& name) override;
    };

protected:
    // Step 1 of the turning test's push: which way to push when a turn is blocked.
    float BlockedPushSign() const { return IsFacingRight() ? 1.0f : -1.0f; }

private:
    void SetMotorCapsuleCenterY(float y);
    void DestroyGrabBody();
    bool postureFlag_ = false;
    GameTimer snapTimer_;
};

}  // namespace game
