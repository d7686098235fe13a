#pragma once
// The controller of every two-legged character (the girl, the humanoid non-player characters).
// On top of CharacterAnimBase it holds what a humanoid body needs: hand and foot inverse
// kinematics (feet placed on the ground by short downward rays), a smoothed look-at, the align
// mechanism (onto, along and off a climbable structure) and the action mechanism (hanging and
// swinging on a rope of rigidbody segments), with a notification for each change of those two
// modes, the game-wide mode flag (its changes go out on the event bus as event 68) and the two
// flags the touch controls read.
//
// It registers no states itself: the subclasses register the humanoid states
// (HumanoidStates.h) under its 33 state hashes in their own tables.
//
// The fields below are declared in their stored order.
#include <array>
#include <string>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/animation/Animator.h"
#include "engine/object/Delegate.h"
#include "engine/physics/Physics.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"

namespace game {

class AlignZoneTrigger;
class HumanoidActionZone;
class HumanoidAnimController;
class LightColorTransition;
class RopeBuilder;

// The align and action notifications. Kinds: 0 the mode went on, 1 it went off, 2 the character
// was taken out of it with notice (raised before the mode is reset), 3 the character engaged from
// mid-air, 4 she jumped off the rope (action only).
class HumanoidActionEventArgs {
public:
    HumanoidActionEventArgs(int kind, Ref<Transform> target) : Kind(kind), Target(std::move(target)) {}
    int Kind = 0;
    // The align target or the action target at the moment of raising (may be none).
    Ref<Transform> Target;
};

class HumanoidAnimController : public CharacterAnimBase {
    ENGINE_COMPONENT(HumanoidAnimController, CharacterAnimBase)
public:
    using ActionEvent = Delegate<void(HumanoidAnimController* sender, HumanoidActionEventArgs* args)>;
    using StateEvent = Delegate<void(HumanoidAnimController* sender, GameEventArgs* args)>;

    // ---- the humanoid state hashes (Hum[0] to Hum[32]) ----
    static constexpr int kHumanoidStateCount = 33;
    // The animator state names behind the hashes, by number (docs/CONTENT.md lists them).
    static const std::array<const char*, kHumanoidStateCount>& HumanoidStateNames();
    // Animator::StringToHash of HumanoidStateNames()[index].
    static int HumanoidStateHash(int index);
    // The state behind ExtraStateHash (the girl registers one of her states under it).
    static constexpr const char* kExtraStateName = "HumanoidExtra";

    // ---- curve events E0 to E16, in registration order (numbered whether registered or not) ----
    static constexpr int kCurveEventCount = 17;
    static const std::array<const char*, kCurveEventCount>& CurveEventNames();
    static const char* CurveEvent(int number) { return CurveEventNames()[number]; }

    // ---- animator parameters (docs/CONTENT.md) ----
    // Inverse kinematics weights.
    static constexpr engine::AnimatorParameterId kLeftHandWeightParameter{"LeftHandIK"};
    static constexpr engine::AnimatorParameterId kRightHandWeightParameter{"RightHandIK"};
    static constexpr engine::AnimatorParameterId kLeftFootWeightParameter{"LeftFootIK"};
    static constexpr engine::AnimatorParameterId kRightFootWeightParameter{"RightFootIK"};
    // The align mechanism's bools.
    static constexpr engine::AnimatorParameterId kAlignUpParameter{"AlignUp"};
    static constexpr engine::AnimatorParameterId kAlignDownParameter{"AlignDown"};
    static constexpr engine::AnimatorParameterId kAlignReadyParameter{"AlignReady"};
    static constexpr engine::AnimatorParameterId kAlignEngagedParameter{"AlignEngaged"};
    static constexpr engine::AnimatorParameterId kAlignEnteredTopParameter{"AlignEnteredTop"};
    static constexpr engine::AnimatorParameterId kAlignEnteredBottomParameter{"AlignEnteredBottom"};
    static constexpr engine::AnimatorParameterId kAlignAltExitParameter{"AlignAltExit"};
    static constexpr engine::AnimatorParameterId kAlignClimbStepParameter{"AlignClimbStep"};
    // Button 2 on the structure (the hold).
    static constexpr engine::AnimatorParameterId kSecondaryButtonParameter{"ClimbButton2"};
    // Let go of the structure or the rope (shared by both mechanisms).
    static constexpr engine::AnimatorParameterId kLetGoParameter{"LetGo"};
    // The action mechanism's parameters (bools unless said).
    static constexpr engine::AnimatorParameterId kSwingAllowedParameter{"SwingAllowed"};
    static constexpr engine::AnimatorParameterId kActionReadyParameter{"RopeReady"};
    static constexpr engine::AnimatorParameterId kActionStartAParameter{"RopeStartA"};
    static constexpr engine::AnimatorParameterId kActionStartBParameter{"RopeStartB"};
    static constexpr engine::AnimatorParameterId kActionStartCParameter{"RopeStartC"};
    static constexpr engine::AnimatorParameterId kActionEngagedParameter{"RopeEngaged"};
    static constexpr engine::AnimatorParameterId kSwingInputParameter{"SwingInput"};
    // Float.
    static constexpr engine::AnimatorParameterId kSwingLeanParameter{"SwingLean"};
    static constexpr engine::AnimatorParameterId kZoneEntryAParameter{"RopeZoneEntryA"};
    static constexpr engine::AnimatorParameterId kZoneEntryBParameter{"RopeZoneEntryB"};
    static constexpr engine::AnimatorParameterId kZoneEntryCParameter{"RopeZoneEntryC"};
    static constexpr engine::AnimatorParameterId kActionStateAParameter{"RopeStateA"};
    static constexpr engine::AnimatorParameterId kActionStateBParameter{"RopeStateB"};
    // The hang states start swinging with it; the swing state clears it.
    static constexpr engine::AnimatorParameterId kSwingParameter{"RopeSwing"};
    // The light states' bools: the light-on request, the two hold bools, the throw request.
    static constexpr engine::AnimatorParameterId kLightOnRequestParameter{"LightOnRequest"};
    static constexpr engine::AnimatorParameterId kLightHoldParameter{"LightHold"};
    static constexpr engine::AnimatorParameterId kLightHoldUpParameter{"LightHoldUp"};
    static constexpr engine::AnimatorParameterId kLightThrowRequestParameter{"LightThrowRequest"};
    // Cleared by both capsule-curve states as they begin to exit.
    static constexpr engine::AnimatorParameterId kCapsuleExitParameter{"CapsuleExit"};
    // Foot placement and ground probe rays.
    static constexpr float kFootRayLength = 1.0f;
    static constexpr float kFootLift = 0.1f;
    // A weight this close to 0 is no longer pushed to the animator.
    static constexpr float kLookAtWeightEpsilon = 0.00001f;
    // The debug panel's text for a missing target.
    static constexpr const char* kNoTargetText = "(none)";

    HumanoidAnimController();
    void Reflect(Reflector& r) override;

    // ---- start ----
    // The engine's start message: Init.
    void Start() override;
    // The start routine; subclasses with a start of their own call it first.
    void Init();

    // ---- overrides of CharacterAnimBase ----
    void Update() override;
    // The late step: the base's offset hand-over, then the look-at weight step.
    void ApplyExternalOffset() override;
    void DebugInfo(DebugWatchFields& panel) override;
    // No ledge catch while an interaction behaviour of the character is active.
    bool CanBeginLedgeAction(bool ignoreBelow) override;
    // Aligned or roped: the wind's strength above ClimbWindLimit; otherwise the base's speed test.
    bool IsMovingFasterThan(bool slow) override;
    // The level object that goes away lets go of a climb or a rope it held.
    void OnEventSenderObject(Ref<GameObject> sender) override;
    void ReleaseAll() override;
    // Skipped while aligned, roped or LocomotionSuspended.
    bool LocomotionStep() override;
    bool IsShelteredFromWind() override;
    void OnStaggerDuringAction() override {}
    bool IsAlignActive() override { return Aligning; }
    bool IsActionActive() override { return InAction; }

    // ---- overridable operations of this class, in slot order ----
    virtual bool UsesHandIK() { return true; }
    virtual bool UsesFootIK();
    virtual void SetAligning(bool value);
    virtual float GetLookAtWeight() { return AppliedLookAtWeight; }
    virtual void SetLookAtWeight(float weight);
    // The hand targets of the inverse-kinematics pass; (none, none) clears them.
    virtual void SetHandTargets(const Ref<Transform>& left, const Ref<Transform>& right);

    // ---- look-at ----
    void UpdateLookAt(float x, float y, float z, float weight);
    // Looks at the point distance behind the character along the world depth axis.
    void LookAtBehind(bool enabled, float distance);

    // ---- inverse kinematics ----
    // Hands, then feet (the girl's inverse-kinematics callback runs it).
    void ApplyIK();
    void SetHandIKTargets(const Ref<Transform>& right, const Ref<Transform>& left) { SetHandTargets(left, right); }
    Vector3 GetIKPosition(engine::AvatarIKGoal goal);
    Quaternion GetIKRotation(engine::AvatarIKGoal goal);
    // A ray of kFootRayLength straight down from the point into FootHit / FootHitFound.
    void ProbeGround(float x, float y, float z);
    bool get_FootHitFound() const { return FootHitFound; }
    RaycastHit get_FootHit() const { return FootHit; }
    Ref<Transform> get_LeftHandTarget() const { return leftHandTarget_; }
    Ref<Transform> get_RightHandTarget() const { return rightHandTarget_; }

    // ---- movement ----
    // One frame's step backward at BackStepSpeed, through the motor.
    void StepBackward();
    // Zero when a hand bone is missing.
    Vector3 GetHandsMidpoint() const;
    bool IsSettledInBaseState11();
    // One frame of settling down along her own down axis (fallVelocity x dt, through the
    // motor): what keeps her on the ground beside a handle before her hands are on it.
    void ApplyFallVelocity();

    // ---- the game-wide flag and the touch controls' flags ----
    // Changing FlagF dispatches event 68 from the character's object; the same value does nothing.
    void DispatchEvent(bool value);
    bool get_FlagF() const { return FlagF; }
    // Plain: raises nothing.
    void set_FlagF(bool value) { FlagF = value; }
    bool get_FlagG() const { return FlagG; }
    void set_FlagG(bool value) { FlagG = value; }
    bool get_FlagH() const { return FlagH; }
    void set_LightOn(bool value) { FlagH = value; }
    void set_FlagH(bool value) { set_LightOn(value); }
    bool get_LocomotionSuspended() const { return LocomotionSuspended; }
    void set_LocomotionSuspended(bool value) { LocomotionSuspended = value; }
    Ref<LightColorTransition> get_CarriedLight() const;

    // ---- the modes ----
    bool IsAligning() { return IsAlignActive(); }
    bool IsInAction() { return IsActionActive(); }
    // Not virtual: stores the flag and raises kind 0 or 1 on ActionChanged when it changes.
    void SetInAction(bool value);
    void ExitAlignMode(bool notify);
    void ExitActionMode(bool notify);
    void ClearAlignAnimatorBools();
    void ClearActionAnimatorBools();
    void SetSwingInput(bool value);
    void SetActionAnimatorFlag(bool value);
    // Every rope segment's rigidbody back to physics.
    void MakeRopeDynamic();
    // The turnaround on the rope, run at the end of every Update.
    void RopeTurnStep();

    // ---- the align mechanism ----
    // Onto the structure: off the rope, the motor active with root motion, the mode on, ready.
    void BeginAlign();
    // A mid-air grab at an engage zone whose top is height; once per arming. Below her top she
    // slides down to it (with AlignSlideToGrab).
    void EngageAlign(float height);
    // true also raises the ready bool; false leaves it as it is.
    void SetAlignReady(bool value);
    // The up or down bool, only while the current state allows starting a climb.
    void SetAlignDirection(bool up);
    Vector3 GetAlignGripOffset() const;
    // Getting on: toward the target line in x and y.
    void MoveToAlignTarget();
    // Climbing: tilted with the structure and moved only along her own forward axis.
    void AlignToTarget();
    // Within the zone's limit for a step up (true) or down; no zone or no limit is no bound.
    bool CanClimb(bool up);
    bool WantsToDrop();
    // The target (unless locked), the zone and both limits let go.
    void ClearAlignRefs();
    void SetAlignTargetUnlessLocked(const Ref<Transform>& target);
    void StartAlignTimer() { AlignTimer.Start(); }
    bool IsAlignTimerRunning() const { return AlignTimer.IsRunning(); }
    float get_AlignTimerDuration() const { return AlignTimerDuration; }
    void set_AlignTimerDuration(float value) { AlignTimerDuration = value; }
    Ref<Transform> get_AlignTarget() const { return AlignTarget; }
    bool get_AlignReady() const { return AlignReady; }
    bool get_AlignTargetLocked() const { return AlignTargetLocked; }
    void set_AlignTargetLocked(bool value) { AlignTargetLocked = value; }
    Ref<AlignZoneTrigger> get_AlignTrigger() const { return AlignTrigger; }
    void set_AlignTrigger(const Ref<AlignZoneTrigger>& zone) { AlignTrigger = zone; }
    Ref<Transform> get_AlignUpperLimit() const { return AlignUpperLimit; }
    void set_AlignUpperLimit(const Ref<Transform>& t) { AlignUpperLimit = t; }
    Ref<Transform> get_AlignLowerLimit() const { return AlignLowerLimit; }
    void set_AlignLowerLimit(const Ref<Transform>& t) { AlignLowerLimit = t; }
    bool get_AlignExitUp() const { return AlignExitUp; }
    void set_AlignExitUp(bool v) { AlignExitUp = v; }
    bool get_AlignExitDown() const { return AlignExitDown; }
    void set_AlignExitDown(bool v) { AlignExitDown = v; }
    bool get_AlignOptionA() const { return AlignOptionA; }
    void set_AlignOptionA(bool v) { AlignOptionA = v; }
    bool get_AlignOptionB() const { return AlignOptionB; }
    void set_AlignOptionB(bool v) { AlignOptionB = v; }
    bool get_AlignFlagC() const { return AlignFlagC; }
    void set_AlignFlagC(bool v) { AlignFlagC = v; }
    bool get_AlignAllowed() const { return AlignAllowed; }
    void set_AlignAllowed(bool v) { AlignAllowed = v; }
    bool get_AlignAltExitRequested() const { return AlignAltExitRequested; }
    void set_AlignAltExitRequested(bool v) { AlignAltExitRequested = v; }
    float get_AlignAltExitTime() const { return AlignAltExitTime; }
    void set_AlignAltExitTime(float v) { AlignAltExitTime = v; }
    // The jump-off's two flags: the half turn runs (toggle), the character is handed back (release).
    bool get_AlignHangToggle() const { return AlignHangFlagA; }
    void set_AlignHangToggle(bool v) { AlignHangFlagA = v; }
    bool get_AlignHangRelease() const { return AlignHangFlagB; }
    void set_AlignHangRelease(bool v) { AlignHangFlagB = v; }
    bool get_EngageArmed() const { return EngageArmed; }
    void set_EngageArmed(bool v) { EngageArmed = v; }

    // ---- the action mechanism (the rope) ----
    // Onto the rope after a mid-air catch: off the climb, the motor active, the mode on, ready;
    // a strong push of the stick kicks the rope.
    void BeginAction();
    // A mid-air catch at a middle zone; once per arming.
    void EngageAction();
    // The start variant an end zone chose (first, else second, else third), while allowed.
    void StartAction(bool firstVariant, bool secondVariant, bool value);
    void SetActionReady(bool value);
    // The total drag spread evenly over the segments.
    void SetRopeDrag(float total);
    // The nearest segment by x (byX) or by height, walking down from the top and stopping at
    // the first segment that does not come closer.
    Ref<Rigidbody> FindSegment(bool byX, float x, float y);
    // 0 the left hand, 1 the right hand, otherwise their midpoint (her position without bones).
    Vector3 GetHandPoint(int which) const;
    // From the top anchor toward her hands in the side plane; straight down without a rope.
    Vector3 GetRopeDirection() const;
    float GetRopeAngle() const;
    bool IsRopeLeaningBack() const { return GetRopeDirection().x < 0.0f; }
    bool IsRopeLeaningForward() const { return GetRopeDirection().x > 0.0f; }
    void ResetPumpFlags();
    Vector3 GetHeldSegmentVelocity() const;
    // The held segment's horizontal speed, signed by its x.
    float GetRopeSpeed() const;
    void MoveToActionTarget();
    Vector3 GetActionGripOffset() const;
    void HangFromSegment(bool useRightHand, bool followHeight);
    void DropToSegment(int which);
    // The kick on a catch, else the pumping forces of the swing.
    void SwingUpdate(bool kick);
    // The hands catch the rope: the rope above her body stiffens and takes a sideways push.
    void RopeGrabJolt();
    void UpdateSwingLean();
    void UpdateSwingPose(bool keep);
    void ClampSwingPose();
    void StartRopeTurn();
    bool IsActionTimerRunningB() const { return RopeTurnTimer.IsRunning(); }
    // What an AI walking through action volumes reads and sets: the count flag the action
    // states set (1) and clear, the delay they use, and the action timer (restarted unless
    // suppressed).
    // A pose that keeps a non-player humanoid where it stands (none here).
    virtual bool IsHoldingPose() const { return false; }
    int get_ActionCount() const { return ActionCount; }
    void set_ActionCount(int v) { ActionCount = v; }
    float get_ActionDelay() const { return ActionDelay; }
    void set_ActionDelay(float v) { ActionDelay = v; }
    void StartActionTimer() {
        if (!ActionTimerSuppressed) ActionTimer.Start();
    }
    bool IsActionTimerRunning() const { return ActionTimer.IsRunning(); }
    // Also tells the animator whether she swings (the opposite of the answer).
    bool IsRopeNearVertical();
    void StartReleaseBlend() { ReleaseBlendTimer.Start(); }
    bool IsReleaseBlendStopped() const { return !ReleaseBlendTimer.IsRunning(); }
    void ClearRopeSegments();
    void ResetSwingPose() { SwingPose = 0.5f; }
    Ref<Transform> get_ActionTarget() const { return ActionTarget; }
    void set_ActionTarget(const Ref<Transform>& t) { ActionTarget = t; }
    Ref<HumanoidActionZone> get_ActionBody() const { return ActionBody; }
    void set_ActionBody(const Ref<HumanoidActionZone>& zone) { ActionBody = zone; }
    Ref<RopeBuilder> get_ActionAnchor() const { return ActionAnchor; }
    void set_ActionAnchor(const Ref<RopeBuilder>& rope) { ActionAnchor = rope; }
    bool get_ActionReady() const { return ActionReady; }
    bool get_RopeSwingEnabled() const { return RopeSwingEnabled; }
    bool get_ActionAllowed() const { return ActionAllowed; }
    void set_ActionAllowed(bool v) { ActionAllowed = v; }
    bool get_ActionOption() const { return ActionOption; }
    void set_ActionOption(bool v) { ActionOption = v; }
    bool get_ActionExitA() const { return ActionExitA; }
    void set_ActionExitA(bool v) { ActionExitA = v; }
    bool get_ActionExitB() const { return ActionExitB; }
    void set_ActionExitB(bool v) { ActionExitB = v; }
    bool get_ActionFlagD() const { return ActionFlagD; }
    void set_ActionFlagD(bool v) { ActionFlagD = v; }
    bool get_ActionFlagE() const { return ActionFlagE; }
    void set_ActionFlagE(bool v) { ActionFlagE = v; }
    int get_ActionParamA() const { return ActionParamA; }
    void set_ActionParamA(int v) { ActionParamA = v; }
    int get_ActionParamB() const { return ActionParamB; }
    void set_ActionParamB(int v) { ActionParamB = v; }
    int get_ActionParamC() const { return ActionParamC; }
    void set_ActionParamC(int v) { ActionParamC = v; }
    bool get_SwingInput() const { return SwingInput; }

    // ---- serialised fields, in stored order ----
    int ExtraStateHash = 0;
    bool ExtraCurveEventsEnabled = true;
    float ClimbWindLimit = 10.0f;
    Ref<Transform> LeftHandBone;
    Ref<Transform> RightHandBone;
    Ref<Transform> LeftFootBone;
    Ref<Transform> RightFootBone;
    float FootMaxSlopeAngle = 60.0f;
    float LookAtSmoothing = 2.0f;
    bool AlignEnabled = true;
    // Align tuning.
    float ClimbSpeed = 1.0f;
    float ClimbSlideSpeed = 3.0f;
    float AlignMoveRate = 15.0f;
    Ref<Transform> AlignGrip;
    bool AlignAltExitEnabled = false;
    float AlignTurnFraction = 0.4f;
    float AlignHangJump = 0.4f;
    bool AlignDropEnabled = false;
    float AlignLookDistance = 2.0f;
    bool AlignSlideToGrab = false;
    float AlignSlideSpeed = 4.0f;
    bool ActionEnabled = true;
    // Action tuning.
    float StateMoveSpeed = 0.75f;
    float RopeClimbSpeed = 1.0f;
    float ActionMoveRate = 15.0f;
    Ref<Transform> ActionGrip;
    Ref<Transform> ActionBodyPoint;
    float RopeSwingStartMagnitude = 0.5f;
    float RopeGrabImpulse = 150.0f;
    float RopePumpForce = 30.0f;
    float RopeKickImpulse = 20.0f;
    float RopeLeanThreshold = 0.15f;
    float RopeJumpUp = 0.25f;
    float RopeJumpForward = 2.0f;
    float RopeVerticalAngle = 5.0f;
    float RopeTurnTime = 0.25f;
    float RopeDragSwing = 24.0f;
    float RopeDragHang = 32.0f;
    float SwingPoseRate = 0.75f;
    float SwingPoseMax = 0.97f;
    float BackStepSpeed = 1.0f;
    // Align state.
    Ref<Transform> AlignTarget;
    bool AlignReady = false;
    bool Aligning = false;
    GameTimer AlignTimer;
    float AlignTimerDuration = 0.0f;
    float AlignSlideDuration = 0.0f;
    GameTimer AlignSlideTimer;
    // Action state.
    Ref<Transform> ActionTarget;
    bool ActionReady = false;
    bool InAction = false;
    Ref<Rigidbody> BodySegment;
    Ref<Rigidbody> HeldSegment;
    bool SwingInput = false;
    float SwingPose = 0.25f;
    GameTimer RopeTurnTimer;
    GameTimer ActionTimer;
    int ActionCount = 0;
    float ActionDelay = 0.0f;
    bool ActionTimerSuppressed = false;
    float SwingPoseAtTurn = 0.5f;
    GameTimer ReleaseBlendTimer;
    bool PushingForward = false;
    bool PumpBackArmed = false;
    bool PumpForwardArmed = false;
    bool PumpPassed = false;
    Ref<RopeBuilder> ActionAnchor;
    bool RopeSwingEnabled = false;
    // Look-at.
    float AppliedLookAtWeight = 0.0f;
    float TargetLookAtWeight = 0.0f;
    Vector3 LookAtPosition;
    Ref<LightColorTransition> CarriedLight;
    RaycastHit FootHit;
    bool FootHitFound = false;
    // Notifications (raised only to subscribers).
    ActionEvent AlignChanged;
    ActionEvent ActionChanged;
    StateEvent StateChanged;
    // The light flag: the touch controls read it.
    bool FlagH = false;
    bool AlignExitUp = false;
    bool AlignOptionA = false;
    bool AlignExitDown = false;
    bool AlignAllowed = false;
    bool AlignAltExitRequested = false;
    float AlignAltExitTime = 0.0f;
    Ref<Transform> AlignUpperLimit;
    Ref<Transform> AlignLowerLimit;
    bool AlignOptionB = false;
    bool AlignTargetLocked = false;
    bool AlignFlagC = false;
    bool AlignHangFlagA = false;
    bool AlignHangFlagB = false;
    Ref<AlignZoneTrigger> AlignTrigger;
    bool SpareActionFlag = false;
    bool ActionFlagD = false;
    bool ActionAllowed = false;
    bool ActionStateFlagA = false;
    float ActionStateValue = 0.0f;
    bool ActionOption = false;
    bool ActionExitA = false;
    bool ActionExitB = false;
    bool ActionFlagE = false;
    bool ActionStartValue = false;
    bool EngageArmed = false;
    bool InRopeHang = false;
    bool ActionStateFlag = false;
    Ref<HumanoidActionZone> ActionBody;
    Vector3 JumpOffVelocity;
    int ActionParamA = 0;
    int ActionParamB = 0;
    int ActionParamC = 0;
    bool LocomotionSuspended = false;
    // The game-wide mode flag (DispatchEvent).
    bool FlagF = false;
    // Set in the basic ground states; the touch controls read it.
    bool FlagG = false;

    // The push and pull's settling speed.
    float fallVelocity = 2.0f;

    // ---- the humanoid states (HumanoidStates.h) ----
    // The humanoid versions of the character base's shared states.
    class StateBaseHash0;
    class StateBaseHash1;
    class StateBaseHash2;
    class StateBaseHash24;
    class StateBaseHash5;
    class StateBaseHash22;
    class StateBaseHash38;
    class StateBaseHash20;
    // The align states.
    class AlignStateBase;
    class StateHumanoidHash0;
    class StateHumanoidHash1;
    class StateHumanoidHash2;
    class StateHumanoidHash4;
    class StateHumanoidHash5;
    class StateHumanoidHash6;
    class StateHumanoidHash7;
    class StateHumanoidHash8;
    class StateHumanoidHash9;
    class StateHumanoidHash10;
    // The rope states.
    class StateHumanoidHash13;
    class StateHumanoidHash14;
    class StateHumanoidHash15;
    class StateHumanoidHash16;
    class StateHumanoidHash17;
    class StateHumanoidHash18;
    class StateHumanoidHash20;
    class StateHumanoidHash22;
    class StateHumanoidHash23;
    class StateHumanoidHash24;
    class StateHumanoidHash25;
    class StateHumanoidHash26;
    class StateHumanoidHash28;
    class StateHumanoidHash29;
    // The light states and the capsule-curve states.
    class StateHumanoidHash30;
    class StateHumanoidHash31;
    class StateHumanoidHash32;
    class StateGirlHash37;
    class StateGirlHash38;

private:
    // Raises on the align or action event when someone listens.
    void RaiseModeEvent(const ActionEvent& event, int kind, const Ref<Transform>& target);
    // The look-at weight step of the late step.
    void UpdateLookAtWeight();
    // One foot of the IK pass: false ends the pass.
    bool PlaceFoot(const Ref<Transform>& bone, engine::AvatarIKGoal goal);
    void RegisterCurveEvents();

    Ref<Transform> leftHandTarget_;
    Ref<Transform> rightHandTarget_;
};

}  // namespace game
