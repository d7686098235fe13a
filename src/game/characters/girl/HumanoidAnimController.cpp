/*
 * Runs two exclusive hold modes on top of the base character: aligning to a climb target, and the
 * action mode that hangs from a rope; it also drives look-at and hand and foot IK. An engage call
 * in the air raises an animator bool and disarms EngageArmed, the matching begin call leaves the
 * other mode and takes over the motor, and the exit call hands the motor back. On the rope,
 * ActionAnchor supplies the segments and HeldSegment receives the swing forces. Update advances
 * the timed slide and the rope turn. Calls that raise events or run base code may destroy the
 * character, so several methods keep a reference to themselves and test it afterwards.
 */
#include "game/characters/girl/HumanoidAnimController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/fx/LightColorTransition.h"
#include "game/level/paths/TargetPoint.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/AlignZoneTrigger.h"
#include "game/triggers/HumanoidActionZone.h"

namespace game {

namespace {
// The foot-placement slope limit is compared after this factor, as stored levels were tuned
// with it (at the default 60 the test never ends the pass).
constexpr float kSlopeLimitFactor = 57.29578f;
}  // namespace

// A name's position is its state number: HumanoidStateHash(13) hashes "RopeTakeA" and 30 hashes
// "LightOn". Inserting a name in the middle shifts the numbers of those after it.
const std::array<const char*, HumanoidAnimController::kHumanoidStateCount>& HumanoidAnimController::HumanoidStateNames() {
    static const std::array<const char*, kHumanoidStateCount> names = {
        "ClimbGetOnA",  "ClimbBackOut",  "ClimbGetOnB",   "Humanoid03",   "ClimbGetOff",   "ClimbUp",
        "ClimbDown",    "ClimbSlide",    "ClimbTurnAway", "ClimbJumpOff", "ClimbHold",     "Humanoid11",
        "Humanoid12",   "RopeTakeA",     "RopeTakeBack",  "RopeHandRight", "RopeHandLeft",  "RopeLeave",
        "RopeOneHandA", "RopeOneHandB",  "RopeTurnA",     "RopeTurnB",     "RopeTakeB",     "RopeTurnEnd",
        "RopeHang",     "RopeClimb",     "RopeLeaveEndA", "RopeLeaveEndB", "RopeJumpOff",   "RopeSwing",
        "LightOn",      "LightHold",     "LightThrow"};
    return names;
}

int HumanoidAnimController::HumanoidStateHash(int index) {
    return NamedStateHash<&HumanoidAnimController::HumanoidStateNames>(index);
}

// RegisterCurveEvents picks these by position: 0 to 3 for the rope, 4 to 9 for climbing, 10 to 13
// without condition, 14 and 15 as extras, 16 for the light. Reordering the table would register
// the wrong names.
const std::array<const char*, HumanoidAnimController::kCurveEventCount>& HumanoidAnimController::CurveEventNames() {
    static const std::array<const char*, kCurveEventCount> names = {
        "RopeGrab",     "RopeLetGo",    "RopeStepA",   "RopeStepB",     "ClimbGrab",   "ClimbAltExit",
        "ClimbStep",    "ClimbLetGo",   "ClimbHangA",  "ClimbHangB",    "HumanoidA",   "HumanoidB",
        "HumanoidC",    "HumanoidD",    "HumanoidExtraA", "HumanoidExtraB", "LightCurve"};
    return names;
}

HumanoidAnimController::HumanoidAnimController() : ExtraStateHash(engine::Animator::StringToHash(kExtraStateName)) {
    // Zero doubles as the mark for "has not looked at anything yet", which UpdateLookAt tests.
    LookAtPosition = Vector3::zero;
    FootHit = RaycastHit{};
}

void HumanoidAnimController::Reflect(Reflector& r) {
    // The strings handed to the reflector are separate from the C++ identifiers, so renaming a
    // member does not by itself rename its field.
    Super::Reflect(r);
    r.Field("ExtraCurveEventsEnabled", ExtraCurveEventsEnabled);
    r.Field("ClimbWindLimit", ClimbWindLimit);
    r.Field("LeftHandBone", LeftHandBone);
    r.Field("RightHandBone", RightHandBone);
    r.Field("LeftFootBone", LeftFootBone);
    r.Field("RightFootBone", RightFootBone);
    r.Field("FootMaxSlopeAngle", FootMaxSlopeAngle);
    r.Field("LookAtSmoothing", LookAtSmoothing);
    r.Field("AlignEnabled", AlignEnabled);
    r.Field("ClimbSpeed", ClimbSpeed);
    r.Field("ClimbSlideSpeed", ClimbSlideSpeed);
    r.Field("AlignMoveRate", AlignMoveRate);
    r.Field("AlignGrip", AlignGrip);
    r.Field("AlignAltExitEnabled", AlignAltExitEnabled);
    r.Field("AlignTurnFraction", AlignTurnFraction);
    r.Field("AlignHangJump", AlignHangJump);
    r.Field("AlignDropEnabled", AlignDropEnabled);
    r.Field("AlignLookDistance", AlignLookDistance);
    r.Field("AlignSlideToGrab", AlignSlideToGrab);
    r.Field("AlignSlideSpeed", AlignSlideSpeed);
    r.Field("ActionEnabled", ActionEnabled);
    r.Field("StateMoveSpeed", StateMoveSpeed);
    r.Field("RopeClimbSpeed", RopeClimbSpeed);
    r.Field("ActionMoveRate", ActionMoveRate);
    r.Field("ActionGrip", ActionGrip);
    r.Field("ActionBodyPoint", ActionBodyPoint);
    r.Field("RopeSwingStartMagnitude", RopeSwingStartMagnitude);
    r.Field("RopeGrabImpulse", RopeGrabImpulse);
    r.Field("RopePumpForce", RopePumpForce);
    r.Field("RopeKickImpulse", RopeKickImpulse);
    r.Field("RopeLeanThreshold", RopeLeanThreshold);
    r.Field("RopeJumpUp", RopeJumpUp);
    r.Field("RopeJumpForward", RopeJumpForward);
    r.Field("RopeVerticalAngle", RopeVerticalAngle);
    r.Field("RopeTurnTime", RopeTurnTime);
    r.Field("RopeDragSwing", RopeDragSwing);
    r.Field("RopeDragHang", RopeDragHang);
    r.Field("SwingPoseRate", SwingPoseRate);
    r.Field("SwingPoseMax", SwingPoseMax);
    r.Field("BackStepSpeed", BackStepSpeed);
    r.Field("AlignTimerDuration", AlignTimerDuration);
    r.Field("fallVelocity", fallVelocity);
}

// ---- start ------------------------------------------------------------------------------

void HumanoidAnimController::Start() { Init(); }

void HumanoidAnimController::Init() {
    const Ref<HumanoidAnimController> alive(this);
    CharacterAnimBase::Start();
    if (!alive) return;
    // The align mechanism.
    AlignAllowed = false;
    // The setter does nothing when the mode is already off, so a change event goes out only if the
    // character was aligning.
    SetAligning(false);
    AlignReady = AlignAltExitRequested = false;
    AlignAltExitTime = 0.0f;
    AlignExitDown = AlignTargetLocked = AlignFlagC = AlignExitUp = AlignOptionA = AlignOptionB = false;
    // The action mechanism.
    ActionAllowed = false;
    // Comes before ActionTarget is cleared, so that an event raised here still carries the target.
    SetInAction(false);
    SetSwingInput(false);
    ActionFlagD = ActionReady = false;
    ActionStartValue = ActionOption = ActionExitA = ActionExitB = false;
    EngageArmed = true;
    SetActionAnimatorFlag(false);
    ActionStateFlag = false;
    ActionTarget = nullptr;
    RopeTurnTimer = GameTimer();
    ReleaseBlendTimer = GameTimer();
    PushingForward = PumpBackArmed = PumpForwardArmed = false;
    // One half is the pose of a rope hanging straight; UpdateSwingPose falls back to the same
    // value.
    SwingPose = 0.5f;
    FlagH = false;
    FlagG = true;
    // Must be looked up before RegisterCurveEvents, which adds event 16 only when this component
    // was found.
    CarriedLight = GetComponent<LightColorTransition>();
    AlignTimer = GameTimer();
    AlignSlideTimer = GameTimer();
    RegisterCurveEvents();
}

void HumanoidAnimController::RegisterCurveEvents() {
    // The numbers count every name, registered or not: the states know the events by them.
    auto add = [this](int number) { AddCurveEvent(CurveEvent(number)); };
    if (ActionEnabled)
        for (int e = 0; e <= 3; ++e) add(e);
    if (AlignEnabled) {
        add(4);
        // With the alternative exit off the climb events are 4, 6, 7, 8 and 9; number 5 is left
        // out and the rest do not close up.
        if (AlignAltExitEnabled) add(5);
        for (int e = 6; e <= 9; ++e) add(e);
    }
    for (int e = 10; e <= 13; ++e) add(e);
    if (ExtraCurveEventsEnabled) {
        add(14);
        add(15);
    }
    if (CarriedLight) add(16);
}

// ---- frame ------------------------------------------------------------------------------

void HumanoidAnimController::Update() {
    // Stopped ahead of the base update, so code reached from there already sees the timer as
    // ended.
    if (AlignTimer.HasElapsed(AlignTimerDuration)) AlignTimer.Stop();
    const Ref<HumanoidAnimController> alive(this);
    CharacterAnimBase::Update();
    if (!alive) return;
    // EngageAlign starts the slide timer, but the body moves only once BeginAlign has set the
    // mode. The move comes before the elapsed test, so the last frame still slides.
    if (IsAligning() && AlignSlideTimer.IsRunning()) {
        transform()->set_position(transform()->position() - Vector3::up * (AlignSlideSpeed * Time::deltaTime()));
        if (AlignSlideTimer.HasElapsed(AlignSlideDuration)) AlignSlideTimer.Stop();
    }
    RopeTurnStep();
}

void HumanoidAnimController::ApplyExternalOffset() {
    const Ref<HumanoidAnimController> alive(this);
    CharacterAnimBase::ApplyExternalOffset();
    if (alive) UpdateLookAtWeight();
}

// With a target, the point and its weight are applied and the method ends. Without one the weight
// fades toward zero, and once it is within the epsilon nothing more is written, which leaves the
// look to other callers such as LookAtBehind.
void HumanoidAnimController::UpdateLookAtWeight() {
    Ref<CharacterTargetPoint> point;
    const float weight = FindCharacterTarget(point);
    if (get_HasCharacterTarget() && point) {
        TargetLookAtWeight = weight;
        const Vector3 p = point->GetPosition();
        UpdateLookAt(p.x, p.y, p.z, TargetLookAtWeight);
        return;
    }
    if (std::fabs(TargetLookAtWeight) <= kLookAtWeightEpsilon) return;
    // The step is a fraction of what remains: with a smoothing of 5 and a frame of 0.02 seconds, a
    // weight of 1 becomes 0.9, then 0.81. SetLookAtWeight smooths the result a second time.
    TargetLookAtWeight = Mathf::Lerp(TargetLookAtWeight, 0.0f, LookAtSmoothing * Time::deltaTime());
    SetLookAtWeight(TargetLookAtWeight);
}

// ---- look-at ----------------------------------------------------------------------------

void HumanoidAnimController::UpdateLookAt(float x, float y, float z, float weight) {
    const Vector3 goal(x, y, z);
    // The first look after start jumps to the point; later ones move toward it.
    const bool first = LookAtPosition.x == 0.0f && LookAtPosition.y == 0.0f && LookAtPosition.z == 0.0f;
    const Vector3 point = first ? goal : Vector3::Lerp(LookAtPosition, goal, LookAtSmoothing * Time::deltaTime());
    // The smoothed point is stored, not the goal, so the next call goes on from where the look has
    // got to.
    LookAtPosition = point;
    if (EnsureAnimator()) get_Animator()->SetLookAtPosition(point);
    SetLookAtWeight(weight);
}

void HumanoidAnimController::SetLookAtWeight(float weight) {
    AppliedLookAtWeight = Mathf::Lerp(AppliedLookAtWeight, weight, LookAtSmoothing * Time::deltaTime());
    if (EnsureAnimator()) get_Animator()->SetLookAtWeight(AppliedLookAtWeight);
}

// The point lies behind on the world's z axis, whichever way the character faces. With a facing
// sign of 1, an input of -0.6 gives a weight of 0.6, while +0.6 clamps to 0. Disabling still
// passes through UpdateLookAt, so the look fades instead of snapping off.
void HumanoidAnimController::LookAtBehind(bool enabled, float distance) {
    const Vector3 p = GetMotorPosition() - Vector3::forward * distance;
    const float weight = enabled ? Mathf::Clamp01(-(get_InputX() * GetFacingSign())) : 0.0f;
    UpdateLookAt(p.x, p.y, p.z, weight);
}

// ---- inverse kinematics -----------------------------------------------------------------

void HumanoidAnimController::SetHandTargets(const Ref<Transform>& left, const Ref<Transform>& right) {
    // ApplyIK needs both targets; with one of them missing it drops the weights of both hands.
    leftHandTarget_ = left;
    rightHandTarget_ = right;
}

void HumanoidAnimController::ApplyIK() {
    if (!EnsureAnimator()) return;
    const Ref<engine::Animator> animator = get_Animator();
    using engine::AvatarIKGoal;
    if (UsesHandIK()) {
        if (leftHandTarget_ && rightHandTarget_) {
            // The weights are read from animator parameters, so the animation decides how firmly
            // the hands hold their targets.
            const float left = GetFloat(kLeftHandWeightParameter);
            const float right = GetFloat(kRightHandWeightParameter);
            animator->SetIKPositionWeight(AvatarIKGoal::RightHand, right);
            animator->SetIKRotationWeight(AvatarIKGoal::RightHand, right);
            animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, left);
            animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, left);
            animator->SetIKPosition(AvatarIKGoal::RightHand, rightHandTarget_->position());
            animator->SetIKRotation(AvatarIKGoal::RightHand, rightHandTarget_->rotation());
            animator->SetIKPosition(AvatarIKGoal::LeftHand, leftHandTarget_->position());
            animator->SetIKRotation(AvatarIKGoal::LeftHand, leftHandTarget_->rotation());
        } else {
            // Weights stay at their last value until rewritten, so they are zeroed here to give
            // the hands back to the animation.
            for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
                animator->SetIKPositionWeight(g, 0.0f);
                animator->SetIKRotationWeight(g, 0.0f);
            }
        }
    }
    if (!UsesFootIK()) return;
    const float left = GetFloat(kLeftFootWeightParameter);
    const float right = GetFloat(kRightFootWeightParameter);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, left);
    animator->SetIKRotationWeight(AvatarIKGoal::LeftFoot, left);
    animator->SetIKPositionWeight(AvatarIKGoal::RightFoot, right);
    animator->SetIKRotationWeight(AvatarIKGoal::RightFoot, right);
    // Cleared once for the pass; either foot that gets its rotation sets it again.
    FootHitFound = false;
    if (!PlaceFoot(LeftFootBone, AvatarIKGoal::LeftFoot)) return;
    PlaceFoot(RightFootBone, AvatarIKGoal::RightFoot);
}

bool HumanoidAnimController::PlaceFoot(const Ref<Transform>& bone, engine::AvatarIKGoal goal) {
    RaycastHit hit;
    if (!Physics::Raycast(bone->position(), Vector3::down, hit, kFootRayLength, PhysicsLayerMasks::get_DefaultCollisionMask()))
        return goal == engine::AvatarIKGoal::LeftFoot;  // a missed right foot ends the pass as well
    // Shared by both feet and by ProbeGround, so it holds whichever hit was written last.
    FootHit = hit;
    const Ref<engine::Animator> animator = get_Animator();
    // The position is set before the slope test, so a foot on ground that is too steep is still
    // placed and only its rotation is left out.
    animator->SetIKPosition(goal, hit.point + Vector3::up * kFootLift);
    // Gives the forward direction laid along the ground. On level ground, with an upright body, it
    // equals the character's own forward and the angle below is 0.
    const Vector3 direction = Vector3::Cross(hit.normal, -transform()->right()).normalized();
    if (std::fabs(Vector3::Angle(direction, transform()->forward())) > FootMaxSlopeAngle * kSlopeLimitFactor) return false;
    animator->SetIKRotation(goal, Quaternion::LookRotation(direction));
    FootHitFound = true;
    return true;
}

// A yes from one of the first four tests is final; the exclusion of H12 and H13 applies only to
// the last case, states that block falling.
bool HumanoidAnimController::UsesFootIK() {
    if (IsInStateH7OrH8()) return true;
    if (IsInBaseLocomotionState()) return true;
    if (IsInStateH1()) return true;
    if (IsInClimbReadyState()) return true;
    return BlocksFall() && !IsInStateH12OrH13();
}

// Without an animator the answer is the world origin, which a caller cannot tell from a real
// position.
Vector3 HumanoidAnimController::GetIKPosition(engine::AvatarIKGoal goal) {
    return EnsureAnimator() ? get_Animator()->GetIKPosition(goal) : Vector3::zero;
}

Quaternion HumanoidAnimController::GetIKRotation(engine::AvatarIKGoal goal) {
    return EnsureAnimator() ? get_Animator()->GetIKRotation(goal) : Quaternion::identity;
}

void HumanoidAnimController::ProbeGround(float x, float y, float z) {
    if (!EnsureAnimator()) return;
    // Uses the same result fields as the foot pass, so a probe replaces what that pass found.
    FootHitFound = false;
    FootHitFound = Physics::Raycast(Vector3(x, y, z), Vector3::down, FootHit, kFootRayLength,
                                    PhysicsLayerMasks::get_DefaultCollisionMask());
}

// ---- movement ---------------------------------------------------------------------------

void HumanoidAnimController::StepBackward() {
    // Moves along the body's own forward axis through the motor, so collisions are left to the
    // motor and not bypassed by writing the position.
    Motor().Move(transform()->forward() * (-BackStepSpeed * Time::deltaTime()));
}

Vector3 HumanoidAnimController::GetHandsMidpoint() const {
    // Zero stands for "no hands", not for a place; RopeTurnStep therefore checks both bones before
    // using this as its pivot.
    if (!LeftHandBone || !RightHandBone) return Vector3::zero;
    return (LeftHandBone->position() + RightHandBone->position()) * 0.5f;
}

bool HumanoidAnimController::IsSettledInBaseState11() {
    // While blending out, the current state can still be this one, so the hash alone would not
    // show that the character is settled.
    return !IsInTransition(0) && GetCurrentStateHash() == StateHash(BaseState::Shared11);
}

void HumanoidAnimController::ApplyFallVelocity() {
    // Falls along the body's own down axis, so a body tilted by AlignToTarget moves along its tilt
    // and not straight down.
    if (const Ref<CharacterMotor> m = get_Motor()) m->Move(-transform()->up() * (fallVelocity * Time::deltaTime()));
}

// ---- the game-wide flag -----------------------------------------------------------------

void HumanoidAnimController::DispatchEvent(bool value) {
    if (value == FlagF) return;
    // Stored before the event goes out, because the event carries the game object and not the
    // value; listeners that read the flag get the new one.
    FlagF = value;
    EventManager::Raise(GameEventId::GirlFlagChanged, gameObject());
}

Ref<LightColorTransition> HumanoidAnimController::get_CarriedLight() const { return CarriedLight; }

// ---- the modes --------------------------------------------------------------------------

void HumanoidAnimController::RaiseModeEvent(const ActionEvent& event, int kind, const Ref<Transform>& target) {
    // The kinds sent from here are 0 when a mode turns on, 1 when it turns off, 2 for an announced
    // exit and 3 for an engagement.
    RaiseCharacterEvent(event, this, [&] { return HumanoidActionEventArgs(kind, target); });
}

void HumanoidAnimController::SetAligning(bool value) {
    if (value == Aligning) return;
    // The new mode is stored before the event, so a listener that asks IsAligning gets the new
    // answer. Setting the same value again raises nothing.
    Aligning = value;
    RaiseModeEvent(AlignChanged, value ? 0 : 1, AlignTarget);
    CachePositionY2();
}

void HumanoidAnimController::SetInAction(bool value) {
    if (value == InAction) return;
    InAction = value;
    RaiseModeEvent(ActionChanged, value ? 0 : 1, ActionTarget);
}

// An announced exit sends kind 2 first and then kind 1 from SetAligning, if the mode was on. Both
// need AlignTarget, which is why it is cleared after them. A locked target survives the exit.
void HumanoidAnimController::ExitAlignMode(bool notify) {
    if (!AlignEnabled) return;
    if (notify) RaiseModeEvent(AlignChanged, 2, AlignTarget);
    SetAnimatorSpeed(1.0f);
    SetLookEnabled(true);
    CharacterMotor& motor = Motor();
    motor.SetActiveMode(false);
    SetApplyRootMotion(true);
    AlignAllowed = false;
    SetAligning(false);
    AlignReady = AlignAltExitRequested = false;
    AlignAltExitTime = 0.0f;
    if (!AlignTargetLocked) AlignTarget = nullptr;
    AlignTrigger = nullptr;
    AlignLowerLimit = AlignUpperLimit = nullptr;
    AlignExitUp = AlignExitDown = false;
    motor.set_FlagB(false);
    AlignSlideTimer.Stop();
    ClearAlignAnimatorBools();
}

void HumanoidAnimController::ExitActionMode(bool notify) {
    if (!ActionEnabled) return;
    if (notify) RaiseModeEvent(ActionChanged, 2, ActionTarget);
    // Her hands leave the rope, so her body does too: the rope would carry it on, wherever she
    // went, until it left the rope's last segment.
    if (const Ref<RopeBuilder> rope = ActionAnchor)
        if (const Ref<RopeBodyLink> body = GetComponent<RopeBodyLink>(); body && body->get_AttachedRope() == rope)
            rope->ReleaseClimber(body);
    SetAnimatorSpeed(1.0f);
    SetLookEnabled(true);
    CharacterMotor& motor = Motor();
    motor.SetActiveMode(false);
    motor.set_GroundingEnabled(true);
    // Ends the mode while ActionTarget is still set, so the event names what was let go.
    SetInAction(false);
    ActionAllowed = ActionReady = false;
    ActionTarget = nullptr;
    ActionStartValue = ActionOption = ActionExitA = ActionExitB = ActionFlagE = false;
    SetSwingInput(false);
    // Unlike the align exit, this one re-arms the engagement.
    EngageArmed = true;
    SetActionAnimatorFlag(false);
    ClearActionAnimatorBools();
    // Walks the segments through ActionAnchor, so it has to run before the anchor is cleared
    // below.
    MakeRopeDynamic();
    ActionBody = nullptr;
    HeldSegment = nullptr;
    ActionAnchor = nullptr;
}

// ---- the align mechanism ----------------------------------------------------------------

void HumanoidAnimController::BeginAlign() {
    const Ref<HumanoidAnimController> alive(this);
    // Must come first: leaving the rope switches off the motor's active mode and turns looking
    // back on, and this method then sets both its own way.
    ExitActionMode(false);
    if (!alive) return;
    SetBool(kAlignEngagedParameter, false);
    SetLookEnabled(false);
    SetAction(false);
    set_HeightOverride(-1.0f);
    UpdateProbeScale(true);
    CharacterMotor& motor = Motor();
    motor.set_ModeFlagA(true);
    motor.SetActiveMode(true);
    motor.set_FlagB(true);
    SetApplyRootMotion(true);
    SetFlagBool(true);
    SetAligning(true);
    if (!alive) return;
    AlignTargetLocked = false;
    SetAlignReady(true);
    // ExitActionMode may have re-armed the engagement above; disarming it here keeps EngageAlign
    // and EngageAction from firing during the climb.
    EngageArmed = false;
    AlignExitUp = AlignExitDown = false;
    MarkTrajectoryEvent(false);
}

void HumanoidAnimController::EngageAlign(float height) {
    // EngageArmed is shared with EngageAction, so whichever engages first shuts the other out
    // until it is armed again.
    if (IsAligning() || !EngageArmed || !airborneFlag) return;
    if (AlignSlideToGrab && !AlignTargetLocked) {
        // The slide lasts as long as the top of the capsule needs to come down to the grab height.
        // With the top at 2.0, a height of 1.4 and a speed of 3, that is 0.2 seconds. The speed
        // test also prevents a division by zero.
        const float top = transform()->position().y + Motor().GetCapsuleHalfHeight();
        if (height < top && AlignSlideSpeed > 0.0f) {
            AlignSlideDuration = (top - height) / AlignSlideSpeed;
            AlignSlideTimer.Start();
        }
    }
    Motor().set_GravityScaleOverride(-1.0f);
    // Only a request: IsAligning stays false until BeginAlign runs, and that lowers the bool
    // again.
    SetBool(kAlignEngagedParameter, true);
    EngageArmed = false;
    RaiseModeEvent(AlignChanged, 3, AlignTarget);
}

void HumanoidAnimController::SetAlignReady(bool value) {
    // False changes only the member; the animator bool stays up until ClearAlignAnimatorBools
    // lowers it.
    AlignReady = value;
    if (value) SetBool(kAlignReadyParameter, true);
}

void HumanoidAnimController::SetAlignDirection(bool up) {
    if (!AlignAllowed) return;
    // Raises one direction without lowering the other; both go down together in
    // ClearAlignAnimatorBools.
    SetBool(up ? kAlignUpParameter : kAlignDownParameter, true);
}

// Only x and y are an offset. The z is the character's own world depth, and the callers put their
// own depth back in place of it.
Vector3 HumanoidAnimController::GetAlignGripOffset() const {
    const Vector3 self = transform()->position();
    if (!AlignGrip) return Vector3(0.0f, 0.0f, self.z);
    const Vector3 grip = AlignGrip->position();
    return Vector3(grip.x - self.x, grip.y - self.y, self.z);
}

void HumanoidAnimController::MoveToAlignTarget() {
    if (!AlignTarget) return;
    const Vector3 self = transform()->position();
    const Vector3 offset = GetAlignGripOffset();
    const Vector3 target = AlignTarget->position();
    // Brings the grip point, not the body's origin, to the target: with the grip 1.5 above the
    // origin and the target at height 4, the body heads for 2.5.
    const Vector3 goal(target.x - offset.x, target.y - offset.y, self.z);
    transform()->set_position(Vector3::Lerp(self, goal, AlignMoveRate * Time::deltaTime()));
}

void HumanoidAnimController::AlignToTarget() {
    // The zone's target replaces a missing one only while the target is unlocked; a locked target
    // that has gone makes the method return below.
    if (!AlignTarget && AlignTrigger) {
        Debug::LogWarning("align target missing: taking the climb zone's");
        if (!AlignTargetLocked) AlignTarget = AlignTrigger->get_Target();
    }
    if (!AlignTarget) return;
    const Ref<Transform> t = transform();
    const Vector3 own = t->eulerAngles();
    // The target's roll becomes the body's pitch, with its sign following the facing: a roll of 10
    // with a facing sign of 1 gives -10. It is set first so that the grip offset and the depth
    // below are read from the tilted body.
    t->set_eulerAngles(Vector3(-(AlignTarget->eulerAngles().z * GetFacingSign()), own.y, own.z));
    const Vector3 p = AlignTarget->position() - GetAlignGripOffset();
    const Vector3 self = t->position();
    // Only the distance along the body's forward is corrected, so the character closes in on the
    // climb without being pulled up or down along it.
    const float depth = t->InverseTransformPoint(Vector3(p.x, p.y, self.z)).z;
    const Vector3 goal = self + t->forward() * depth;
    t->set_position(Vector3::Lerp(self, goal, AlignMoveRate * Time::deltaTime()));
}

// Upward the top of the capsule is tested, downward the body's origin. At height 10 with a half
// height of 0.9, climbing up needs an upper limit of at least 10.9. A missing zone or limit allows
// the move.
bool HumanoidAnimController::CanClimb(bool up) {
    if (!AlignTrigger) return true;
    const float y = transform()->position().y;
    if (up) return !AlignUpperLimit || AlignUpperLimit->position().y >= y + Motor().GetCapsuleHalfHeight();
    return !AlignLowerLimit || !(y < AlignLowerLimit->position().y);
}

bool HumanoidAnimController::WantsToDrop() {
    if (!AlignDropEnabled || AlignExitDown) return false;
    // Takes an almost full push down, so a slanted stick does not let go of the climb.
    return get_InputY() < -0.95f;
}

void HumanoidAnimController::ClearAlignRefs() {
    // Follows the same lock rule as the exit but leaves the mode, the motor and the animator as
    // they are.
    if (!AlignTargetLocked) AlignTarget = nullptr;
    AlignTrigger = nullptr;
    AlignLowerLimit = nullptr;
    AlignUpperLimit = nullptr;
}

void HumanoidAnimController::SetAlignTargetUnlessLocked(const Ref<Transform>& target) {
    if (!AlignTargetLocked) AlignTarget = target;
}

// ---- the action mechanism ---------------------------------------------------------------

namespace {
// The grab-target interpolation: toward goal by rate x dt, keeping z.
Vector3 LerpTowardTarget(const Vector3& self, const Vector3& target, const Vector3& offset, float rate) {
    const Vector3 goal(target.x - offset.x, target.y - offset.y, self.z);
    return Vector3::Lerp(self, goal, rate * Time::deltaTime());
}

Vector3 GripOffset(const Ref<Transform>& grip, const Vector3& self) {
    // Without a grip the body's own origin is brought to the target.
    if (!grip) return Vector3(0.0f, 0.0f, self.z);
    const Vector3 g = grip->position();
    return Vector3(g.x - self.x, g.y - self.y, self.z);
}
}  // namespace

void HumanoidAnimController::BeginAction() {
    const Ref<HumanoidAnimController> alive(this);
    // Comes first for the same reason as in BeginAlign: the align exit resets motor and look
    // settings that are set again below.
    ExitAlignMode(false);
    if (!alive) return;
    SetBool(kActionEngagedParameter, false);
    SetBool(kJumpParameter, false);
    SetLookEnabled(false);
    set_HeightOverride(-1.0f);
    UpdateProbeScale(true);
    CharacterMotor& motor = Motor();
    motor.set_ModeFlagA(true);
    motor.SetActiveMode(true);
    SetApplyRootMotion(true);
    SetFlagBool(true);
    SetInAction(true);
    if (!alive) return;
    SetActionReady(true);
    EngageArmed = false;
    // Makes SwingUpdate pick the segment nearest the hands of this grab, not one from an earlier
    // rope.
    HeldSegment = nullptr;
    MarkTrajectoryEvent(false);
    // Arriving with speed gives the rope one starting kick; it has no effect while
    // RopeSwingEnabled is off.
    if (get_MoveMagnitude() > 0.5f) SwingUpdate(true);
}

void HumanoidAnimController::EngageAction() {
    if (IsInAction() || !EngageArmed || !airborneFlag) return;
    Motor().set_GravityScaleOverride(-1.0f);
    SetBool(kActionEngagedParameter, true);
    EngageArmed = false;
    RaiseModeEvent(ActionChanged, 3, ActionTarget);
}

void HumanoidAnimController::StartAction(bool firstVariant, bool secondVariant, bool value) {
    if (ActionAllowed && !ActionOption) {
        // The first flag wins when both are set, and neither selects the third start. The swing
        // input is cleared below even when the start is refused.
        SetBool(firstVariant ? kActionStartAParameter : secondVariant ? kActionStartBParameter : kActionStartCParameter, true);
        ActionStartValue = value;
    }
    SetSwingInput(false);
}

void HumanoidAnimController::SetActionReady(bool value) {
    ActionReady = value;
    if (value) SetBool(kActionReadyParameter, true);
}

void HumanoidAnimController::SetRopeDrag(float total) {
    if (!ActionAnchor) return;
    const int n = ActionAnchor->get_SegmentCount();
    if (n == 0) return;
    for (int i = 0; i < n; ++i)
        if (const Ref<Rigidbody> body = ActionAnchor->GetSegmentBody(i)) body->set_drag(total / static_cast<float>(n));
}

// Relies on the rope's child order matching its segment order and on distances that fall and then
// rise, since it stops at the first segment that is no nearer. Distances of 3, 2, 1, 2 stop at
// index 3 and answer index 2; on a tie the earlier one wins. Nothing within 1000 gives null.
Ref<Rigidbody> HumanoidAnimController::FindSegment(bool byX, float x, float y) {
    if (!ActionAnchor) return nullptr;
    const Ref<Transform> rope = ActionAnchor->transform();
    const int n = ActionAnchor->get_SegmentCount();
    float best = 1000.0f;
    int bestIndex = -1;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = rope->GetChild(i)->position();
        const float d = byX ? std::fabs(x - p.x) : std::fabs(y - p.y);
        if (d < best) {
            best = d;
            bestIndex = i;
        } else if (i > 0) {
            break;
        }
    }
    return bestIndex < 0 ? nullptr : ActionAnchor->GetSegmentBody(bestIndex);
}

// 0 is the left hand, 1 the right, any other value the middle. A missing bone is replaced by the
// body's position, so unlike GetHandsMidpoint this does not fall back to the world origin.
Vector3 HumanoidAnimController::GetHandPoint(int which) const {
    const Vector3 self = transform()->position();
    const Vector3 left = LeftHandBone ? LeftHandBone->position() : self;
    const Vector3 right = RightHandBone ? RightHandBone->position() : self;
    if (which == 0) return left;
    if (which == 1) return right;
    return (left + right) * 0.5f;
}

Vector3 HumanoidAnimController::GetRopeDirection() const {
    if (!ActionAnchor || !ActionAnchor->get_TopAnchor()) return Vector3::down;
    const Vector3 v = GetHandPoint(2) - ActionAnchor->get_TopAnchor()->position();
    // Hands above the anchor give no usable hanging direction, so the rope counts as hanging
    // straight down.
    if (v.y > 0.0f) return Vector3::down;
    return Vector3(v.x, v.y, 0.0f).normalized();
}

// The angle has no side: a rope 30 degrees to the left and one 30 degrees to the right both give
// 30. Callers take the side from the x of GetRopeDirection.
float HumanoidAnimController::GetRopeAngle() const { return Vector3::Angle(GetRopeDirection(), Vector3::down); }

void HumanoidAnimController::ResetPumpFlags() {
    PumpBackArmed = PumpForwardArmed = false;
    PumpPassed = true;
}

Vector3 HumanoidAnimController::GetHeldSegmentVelocity() const { return HeldSegment ? HeldSegment->velocity() : Vector3::zero; }

float HumanoidAnimController::GetRopeSpeed() const {
    if (!HeldSegment) return 0.0f;
    Vector3 v = HeldSegment->velocity();
    // The vertical part is dropped and the sign taken from x, so a velocity of (-3, -4, 0) gives
    // -3.
    v.y = 0.0f;
    return v.magnitude() * (v.x >= 0.0f ? 1.0f : -1.0f);
}

Vector3 HumanoidAnimController::GetActionGripOffset() const { return GripOffset(ActionGrip, transform()->position()); }

void HumanoidAnimController::MoveToActionTarget() {
    if (!ActionTarget) return;
    transform()->set_position(
        LerpTowardTarget(transform()->position(), ActionTarget->position(), GetActionGripOffset(), ActionMoveRate));
}

void HumanoidAnimController::HangFromSegment(bool useRightHand, bool followHeight) {
    if (!IsInAction()) return;
    const Vector3 hand = GetHandPoint(useRightHand ? 1 : 2);
    // The held segment is preferred; the search by height only stands in until one is held.
    const Ref<Rigidbody> segment = HeldSegment ? HeldSegment : FindSegment(false, hand.x, hand.y);
    if (!segment) return;
    const Vector3 s = segment->position();
    Vector3 p = transform()->position();
    // Shifts the body so that the hand, not the origin, meets the segment: with the segment at x 5
    // and the hand 0.3 to the right of the origin, the body goes to 4.7. There is no smoothing.
    p.x = s.x - (hand.x - p.x);
    if (followHeight) p.y = s.y - (hand.y - p.y);
    transform()->set_position(p);
}

void HumanoidAnimController::DropToSegment(int which) {
    if (!IsInAction()) return;
    Vector3 p = transform()->position();
    const Ref<Rigidbody> segment = FindSegment(true, p.x, p.y);
    if (!segment) return;
    segment->AddForce(Vector3::down * 100.0f);
    const Vector3 hand = GetHandPoint(which);
    // Puts the chosen hand just under the segment. With the segment at height 6 and the hand 1.2
    // above the origin, the body ends at 4.75.
    p.y = segment->position().y - 0.05f - (hand.y - p.y);
    transform()->set_position(p);
}

void HumanoidAnimController::SwingUpdate(bool kick) {
    if (!RopeSwingEnabled) return;
    if (!HeldSegment) {
        // RopeGrabJolt may have left the upper segments kinematic, and such bodies do not respond
        // to forces, so they are freed before one is picked.
        MakeRopeDynamic();
        const Vector3 hand = GetHandPoint(2);
        HeldSegment = FindSegment(false, hand.x, hand.y);
    }
    if (!HeldSegment) return;
    const Vector3 forward = transform()->forward();
    if (kick) {
        HeldSegment->AddForce(forward * RopeKickImpulse, engine::ForceMode::Impulse);
        return;
    }
    const float move = get_InputX();
    // Forward here means toward positive x, not the way the character faces.
    PushingForward = move > 0.0f;
    const float angle = GetRopeAngle();
    const float dx = GetRopeDirection().x;
    if (angle < RopeVerticalAngle) {
        if ((PumpBackArmed && dx < 0.0f) || (PumpForwardArmed && dx > 0.0f)) PumpPassed = true;
    } else {
        const float vx = GetTrackedVelocity().x;
        // Pushing on after the rope has reached its far side and stopped or turned back arms a
        // block. Pushing right with the rope out to the right and no longer moving right sets
        // PumpBackArmed, and further force to the right is withheld.
        if (dx > 0.0f && PushingForward && vx <= 0.0f) {
            PumpBackArmed = true;
            PumpPassed = false;
        } else if (dx < 0.0f && !PushingForward && vx >= 0.0f) {
            PumpForwardArmed = true;
            PumpPassed = false;
        }
    }
    // The input is flipped together with the facing, so the force follows the stick: facing left
    // with the stick at -1, forward points left and the factor is +1.
    const Vector3 force = forward * ((IsFacingRight() ? move : -move) * RopePumpForce);
    if (!PumpBackArmed && PushingForward) HeldSegment->AddForce(force);
    if (!PumpForwardArmed && !PushingForward) HeldSegment->AddForce(force);
    // A block ends only after the rope has swung through the near-vertical zone to the other side
    // and the stick has been let go or reversed. Holding one direction therefore does not keep
    // building the swing.
    if (PumpPassed && ((PumpBackArmed && move < 0.1f) || (PumpForwardArmed && move > -0.1f)))
        PumpBackArmed = PumpForwardArmed = PumpPassed = false;
}

void HumanoidAnimController::RopeGrabJolt() {
    if (ActionBody && !ActionBody->get_SwingOption()) return;
    const Vector3 body = ActionBodyPoint ? ActionBodyPoint->position() : transform()->position();
    if (IsInAction() && ActionAnchor) {
        BodySegment = FindSegment(false, body.x, body.y);
        // The rope above her body (hers included) holds still under the top segment.
        const int n = ActionAnchor->get_SegmentCount();
        const Ref<Transform> rope = ActionAnchor->transform();
        const Vector3 first = n > 0 ? rope->GetChild(0)->position() : Vector3::zero;
        bool passed = false;
        for (int i = 0; i < n; ++i) {
            const Ref<Rigidbody> segment = ActionAnchor->GetSegmentBody(i);
            if (!segment) continue;
            // Segments down to and including the body segment become kinematic and are lined up
            // under the first one; those below stay dynamic. MakeRopeDynamic undoes this.
            segment->set_isKinematic(!passed);
            if (!passed) {
                const Vector3 p = segment->position();
                segment->set_position(Vector3(first.x, p.y, first.z));
            }
            if (segment == BodySegment) passed = true;
        }
    }
    // Aims a little under the body, toward the part of the rope that can still move.
    const Vector3 below = body + Vector3::down * 0.25f;
    const Ref<Rigidbody> segment = FindSegment(false, below.x, below.y);
    if (!segment) return;
    // Outside the mode the jolt is a fifth as strong: a setting of 50 gives 50 while holding on
    // and 10 otherwise. The side is picked at random.
    const float strength = IsInAction() ? RopeGrabImpulse : RopeGrabImpulse / 5.0f;
    const float side = engine::Random::value() > 0.5f ? 1.0f : -1.0f;
    segment->AddForce(Vector3::right * (strength * side));
}

namespace {
// -1 when the rope leans to the side she faces.
float LeanSign(bool facingRight, float dx) { return (facingRight && dx < 0.0f) || (!facingRight && dx > 0.0f) ? -1.0f : 1.0f; }
}  // namespace

void HumanoidAnimController::UpdateSwingLean() {
    if (!IsInAction()) return;
    const float sign = LeanSign(IsFacingRight(), GetRopeDirection().x);
    // Thirty degrees counts as a full lean: 15 degrees toward the side faced gives -0.5, and
    // beyond 30 the value stays at the limit.
    const float target = SwingInput ? Mathf::Clamp(GetRopeAngle() / 30.0f * sign, -1.0f, 1.0f) : 0.0f;
    // SwingPoseRate is the share of the old value that is kept, so a higher rate reacts more
    // slowly: with 0.9, a lean of 0 and a target of -0.5 gives -0.05. The share applies per call
    // and takes no account of frame time.
    SetFloat(kSwingLeanParameter, SwingPoseRate * GetFloat(kSwingLeanParameter) + (1.0f - SwingPoseRate) * target);
}

void HumanoidAnimController::UpdateSwingPose(bool keep) {
    // Checked before the early return, so the timer also runs out after the rope has been let go.
    if (ReleaseBlendTimer.HasElapsed(0.25f)) ReleaseBlendTimer.Stop();
    if (!IsInAction() || !HeldSegment) return;
    float pose = 0.5f;
    if (RopeTurnTimer.IsRunning()) {
        // The turn carries the pose to its mirror image, because the lean sign flips with the
        // facing: a pose of 0.3 passes 0.5 halfway and ends at 0.7.
        pose = Mathf::Lerp(SwingPoseAtTurn, 1.0f - SwingPoseAtTurn, RopeTurnTimer.get_Elapsed() / RopeTurnTime);
    } else if (SwingInput) {
        const float sign = LeanSign(IsFacingRight(), GetRopeDirection().x);
        // Maps the lean from -1..1 to 0..1, so 15 degrees toward the side faced becomes 0.25.
        pose = (Mathf::Clamp(GetRopeAngle() / 30.0f * sign, -1.0f, 1.0f) + 1.0f) * 0.5f;
    }
    // With keep set, the new pose is used at once instead of being blended with the old one.
    if (!keep) pose = SwingPoseRate * SwingPose + (1.0f - SwingPoseRate) * pose;
    SwingPose = pose;
    Play(SwingPose);
}

void HumanoidAnimController::ClampSwingPose() {
    if (SwingPose <= SwingPoseMax) return;
    SwingPose = SwingPoseMax;
    Play(SwingPose);
}

void HumanoidAnimController::StartRopeTurn() {
    if (ActionFlagE) return;
    // Recorded before the timer starts, as the starting point for the mirrored pose in
    // UpdateSwingPose.
    SwingPoseAtTurn = SwingPose;
    RopeTurnTimer.Start();
    SetLookEnabled(false);
}

bool HumanoidAnimController::IsRopeNearVertical() {
    // Holding no segment counts as near vertical. The question has a side effect: it also sets the
    // swing input to the opposite of its answer.
    const bool near = !HeldSegment || GetRopeAngle() < RopeVerticalAngle;
    SetSwingInput(!near);
    return near;
}

void HumanoidAnimController::ClearRopeSegments() {
    HeldSegment = nullptr;
    BodySegment = nullptr;
    SetSwingInput(false);
}

void HumanoidAnimController::ClearAlignAnimatorBools() {
    if (!AlignEnabled) return;
    // The engaged bool is not in this list; BeginAlign lowers that one itself.
    for (const auto name : {kAlignUpParameter, kAlignDownParameter, kAlignEnteredTopParameter, kAlignEnteredBottomParameter,
                             kAlignReadyParameter, kAlignAltExitParameter, kAlignClimbStepParameter, kLetGoParameter})
        SetBool(name, false);
}

void HumanoidAnimController::ClearActionAnimatorBools() {
    if (!ActionEnabled) return;
    for (const auto name : {kActionStartAParameter, kActionStartBParameter, kActionStartCParameter, kZoneEntryAParameter,
                             kZoneEntryBParameter, kZoneEntryCParameter, kActionReadyParameter, kActionStateAParameter,
                             kActionStateBParameter, kActionEngagedParameter, kLetGoParameter})
        SetBool(name, false);
    // The lean is smoothed from its last value, so without this the next grab would start with the
    // old tilt.
    SetFloat(kSwingLeanParameter, 0.0f);
}

void HumanoidAnimController::SetSwingInput(bool value) {
    SwingInput = value;
    // The member follows in any case; the animator parameter is written only for characters that
    // have the rope mechanism.
    if (ActionEnabled) SetBool(kSwingInputParameter, value);
}

void HumanoidAnimController::SetActionAnimatorFlag(bool value) {
    // This is also the switch SwingUpdate tests first, so turning it off stops both kicks and
    // pumping.
    RopeSwingEnabled = value;
    if (ActionEnabled) SetBool(kSwingAllowedParameter, value);
}

void HumanoidAnimController::MakeRopeDynamic() {
    if (!ActionAnchor) return;
    const int n = ActionAnchor->get_SegmentCount();
    for (int i = 0; i < n; ++i)
        if (const Ref<Rigidbody> body = ActionAnchor->GetSegmentBody(i)) body->set_isKinematic(false);
}

void HumanoidAnimController::RopeTurnStep() {
    if (!RopeTurnTimer.IsRunning()) return;
    // The half turn has been made by the rotation below, and ToggleFacing then brings the facing
    // in line with it. Looking, switched off by StartRopeTurn, returns at the same moment.
    if (RopeTurnTimer.HasElapsed(RopeTurnTime)) {
        RopeTurnTimer.Stop();
        ToggleFacing();
        SetLookEnabled(true);
        return;
    }
    // Without both hand bones the turn is about the character's own position.
    const Vector3 pivot = LeftHandBone && RightHandBone ? GetHandsMidpoint() : transform()->position();
    const float sign = IsFacingRight() ? -1.0f : 1.0f;
    // Spreads 180 degrees over the turn time: with 0.5 seconds and a frame of 0.02, each step is
    // 7.2 degrees.
    transform()->RotateAround(pivot, Vector3::up, sign * 180.0f / RopeTurnTime * Time::deltaTime());
}

void HumanoidAnimController::ReleaseAll() {
    // The modes exclude each other, so one exit is enough; with neither running, nothing happens.
    if (IsAligning())
        ExitAlignMode(true);
    else if (IsInAction())
        ExitActionMode(true);
}

// ---- overrides --------------------------------------------------------------------------

bool HumanoidAnimController::CanBeginLedgeAction(bool ignoreBelow) {
    if (interactionSensor) {
        // An interaction that is already active takes priority over starting a ledge action.
        const Ref<PlayerBehavior> behaviour = interactionSensor->get_ActiveBehaviour();
        if (behaviour && behaviour->get_IsActive()) return false;
    }
    return CharacterAnimBase::CanBeginLedgeAction(ignoreBelow);
}

bool HumanoidAnimController::IsMovingFasterThan(bool slow) {
    // While holding on, the answer depends on wind strength alone and the argument is ignored.
    if (IsAligning() || IsInAction()) return GetEffectiveWindStrength() > ClimbWindLimit;
    return CharacterAnimBase::IsMovingFasterThan(slow);
}

bool HumanoidAnimController::IsShelteredFromWind() {
    if (IsInAction()) return true;
    if (IsAligning()) {
        // True when the character faces into the wind. Only that, together with AlignOptionA,
        // passes the question on to the base; otherwise climbing shelters, as hanging from a rope
        // does without condition.
        const bool agrees = IsFacingRight() != IsWindPositive();
        if (!(AlignOptionA && agrees)) return true;
    }
    return CharacterAnimBase::IsShelteredFromWind();
}

bool HumanoidAnimController::LocomotionStep() {
    const bool held = IsAligning() || IsInAction();
    // Holding on answers true and suspended locomotion answers false, both without running the
    // base step.
    if (held || LocomotionSuspended) return held;
    return CharacterAnimBase::LocomotionStep();
}

void HumanoidAnimController::OnEventSenderObject(Ref<GameObject> sender) {
    const Ref<HumanoidAnimController> alive(this);
    CharacterAnimBase::OnEventSenderObject(sender);
    if (!alive || !sender) return;
    if (IsAligning() && AlignTrigger) {
        for (const Ref<AlignZoneTrigger>& zone : sender->GetComponentsInChildren<AlignZoneTrigger>(true)) {
            // Only the zone the character is holding matters, and one marked to keep its hold is
            // skipped. Letting go is requested through the animator, so the mode itself does not
            // end here.
            if (zone != AlignTrigger || zone->get_KeepAttached()) continue;
            Motor().RestoreRigidbodyLink();
            SetBool(kLetGoParameter, true);
            AlignTrigger = nullptr;
            if (!AlignTargetLocked) AlignTarget = nullptr;
            AlignUpperLimit = AlignLowerLimit = nullptr;
        }
    }
    if (IsInAction() && ActionBody) {
        for (const Ref<HumanoidActionZone>& zone : sender->GetComponentsInChildren<HumanoidActionZone>(true)) {
            if (zone != ActionBody) continue;
            SetBool(kLetGoParameter, true);
            ActionBody = nullptr;
            // With the anchor gone, rope calls such as SetRopeDrag and FindSegment return early
            // instead of reaching for the sender's rope.
            ActionAnchor = nullptr;
        }
    }
}

void HumanoidAnimController::DebugInfo(DebugWatchFields& panel) {
    CharacterAnimBase::DebugInfo(panel);
    panel.AddFloat("Look-at weight", AppliedLookAtWeight, 2);
    panel.AddBool("Aligning", IsAligning());
    // The target rows appear only while their mode runs, with a placeholder text when no target is
    // set.
    if (IsAligning()) panel.AddString("Align target", AlignTarget ? AlignTarget->gameObject()->name() : kNoTargetText);
    panel.AddBool("In action", IsInAction());
    if (IsInAction()) panel.AddString("Action target", ActionTarget ? ActionTarget->gameObject()->name() : kNoTargetText);
}

}  // namespace game
