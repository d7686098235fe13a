#include "game/characters/girl/HumanoidAnimController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/fx/LightColorTransition.h"
#include "game/level/paths/TargetPoint.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/GravityOverrideTrigger.h"
#include "game/triggers/HumanoidActionZone.h"

namespace game {

namespace {
// The foot-placement slope limit is compared after this factor, as stored levels were tuned
// with it (at the default 60 the test never ends the pass).
constexpr float kSlopeLimitFactor = 57.29578f;
}  // namespace

const std::array<const char*, HumanoidAnimController::kHumanoidStateCount>& HumanoidAnimController::HumanoidStateNames() {
    static const std::array<const char*, kHumanoidStateCount> names = {
        "ClimbGetOnA",  "ClimbGetOnB",   "ClimbIdle",     "Humanoid03",   "ClimbUp",       "ClimbDown",
        "ClimbSlide",   "ClimbGetOffTop", "ClimbGetOffBottom", "ClimbJumpOff", "ClimbHold", "Humanoid11",
        "Humanoid12",   "RopeTakeA",     "RopeTakeBack",  "RopeHandRight", "RopeHandLeft",  "RopeLeave",
        "RopeOneHandA", "RopeOneHandB",  "RopeTurnA",     "RopeTurnB",     "RopeTakeB",     "RopeTurnEnd",
        "RopeHang",     "RopeClimb",     "RopeLeaveEndA", "RopeLeaveEndB", "RopeJumpOff",   "RopeSwing",
        "LightOn",      "LightHold",     "LightThrow"};
    return names;
}

int HumanoidAnimController::HumanoidStateHash(int index) {
    static const std::array<int, kHumanoidStateCount> hashes = [] {
        std::array<int, kHumanoidStateCount> h{};
        for (int i = 0; i < kHumanoidStateCount; ++i) h[i] = engine::Animator::StringToHash(HumanoidStateNames()[i]);
        return h;
    }();
    return hashes[index];
}

const std::array<const char*, HumanoidAnimController::kCurveEventCount>& HumanoidAnimController::CurveEventNames() {
    static const std::array<const char*, kCurveEventCount> names = {
        "RopeGrab",     "RopeLetGo",    "RopeStepA",   "RopeStepB",     "ClimbGrab",   "ClimbAltExit",
        "ClimbStep",    "ClimbLetGo",   "ClimbHangA",  "ClimbHangB",    "HumanoidA",   "HumanoidB",
        "HumanoidC",    "HumanoidD",    "HumanoidExtraA", "HumanoidExtraB", "LightCurve"};
    return names;
}

HumanoidAnimController::HumanoidAnimController() : ExtraStateHash(engine::Animator::StringToHash(kExtraStateName)) {
    LookAtPosition = Vector3::zero;
    FootHit = RaycastHit{};
}

void HumanoidAnimController::Reflect(Reflector& r) {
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
    SetAligning(false);
    AlignReady = AlignAltExitRequested = false;
    AlignAltExitTime = 0.0f;
    AlignExitDown = AlignTargetLocked = AlignFlagC = AlignExitUp = AlignOptionA = AlignOptionB = false;
    // The action mechanism.
    ActionAllowed = false;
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
    SwingPose = 0.5f;
    FlagH = false;
    FlagG = true;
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
    if (AlignTimer.HasElapsed(AlignTimerDuration)) AlignTimer.Stop();
    const Ref<HumanoidAnimController> alive(this);
    CharacterAnimBase::Update();
    if (!alive) return;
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
    TargetLookAtWeight = Mathf::Lerp(TargetLookAtWeight, 0.0f, LookAtSmoothing * Time::deltaTime());
    SetLookAtWeight(TargetLookAtWeight);
}

// ---- look-at ----------------------------------------------------------------------------

void HumanoidAnimController::UpdateLookAt(float x, float y, float z, float weight) {
    const Vector3 goal(x, y, z);
    // The first look after start jumps to the point; later ones move toward it.
    const bool first = LookAtPosition.x == 0.0f && LookAtPosition.y == 0.0f && LookAtPosition.z == 0.0f;
    const Vector3 point = first ? goal : Vector3::Lerp(LookAtPosition, goal, LookAtSmoothing * Time::deltaTime());
    LookAtPosition = point;
    if (EnsureAnimator()) get_Animator()->SetLookAtPosition(point);
    SetLookAtWeight(weight);
}

void HumanoidAnimController::SetLookAtWeight(float weight) {
    AppliedLookAtWeight = Mathf::Lerp(AppliedLookAtWeight, weight, LookAtSmoothing * Time::deltaTime());
    if (EnsureAnimator()) get_Animator()->SetLookAtWeight(AppliedLookAtWeight);
}

void HumanoidAnimController::LookAtBehind(bool enabled, float distance) {
    const Vector3 p = GetMotorPosition() - Vector3::forward * distance;
    const float weight = enabled ? Mathf::Clamp01(-(get_InputX() * GetFacingSign())) : 0.0f;
    UpdateLookAt(p.x, p.y, p.z, weight);
}

// ---- inverse kinematics -----------------------------------------------------------------

void HumanoidAnimController::SetHandTargets(const Ref<Transform>& left, const Ref<Transform>& right) {
    leftHandTarget_ = left;
    rightHandTarget_ = right;
}

void HumanoidAnimController::ApplyIK() {
    if (!EnsureAnimator()) return;
    const Ref<engine::Animator> animator = get_Animator();
    using engine::AvatarIKGoal;
    if (UsesHandIK()) {
        if (leftHandTarget_ && rightHandTarget_) {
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
    FootHitFound = false;
    if (!PlaceFoot(LeftFootBone, AvatarIKGoal::LeftFoot)) return;
    PlaceFoot(RightFootBone, AvatarIKGoal::RightFoot);
}

bool HumanoidAnimController::PlaceFoot(const Ref<Transform>& bone, engine::AvatarIKGoal goal) {
    RaycastHit hit;
    if (!Physics::Raycast(bone->position(), Vector3::down, hit, kFootRayLength, PhysicsLayerMasks::get_DefaultCollisionMask()))
        return goal == engine::AvatarIKGoal::LeftFoot;  // a missed right foot ends the pass as well
    FootHit = hit;
    const Ref<engine::Animator> animator = get_Animator();
    animator->SetIKPosition(goal, hit.point + Vector3::up * kFootLift);
    const Vector3 direction = Vector3::Cross(hit.normal, -transform()->right()).normalized();
    if (std::fabs(Vector3::Angle(direction, transform()->forward())) > FootMaxSlopeAngle * kSlopeLimitFactor) return false;
    animator->SetIKRotation(goal, Quaternion::LookRotation(direction));
    FootHitFound = true;
    return true;
}

bool HumanoidAnimController::UsesFootIK() {
    if (IsInStateH7OrH8()) return true;
    if (IsInBaseLocomotionState()) return true;
    if (IsInStateH1()) return true;
    if (IsInClimbReadyState()) return true;
    return BlocksFall() && !IsInStateH12OrH13();
}

Vector3 HumanoidAnimController::GetIKPosition(engine::AvatarIKGoal goal) {
    return EnsureAnimator() ? get_Animator()->GetIKPosition(goal) : Vector3::zero;
}

Quaternion HumanoidAnimController::GetIKRotation(engine::AvatarIKGoal goal) {
    return EnsureAnimator() ? get_Animator()->GetIKRotation(goal) : Quaternion::identity;
}

void HumanoidAnimController::ProbeGround(float x, float y, float z) {
    if (!EnsureAnimator()) return;
    FootHitFound = false;
    FootHitFound = Physics::Raycast(Vector3(x, y, z), Vector3::down, FootHit, kFootRayLength,
                                    PhysicsLayerMasks::get_DefaultCollisionMask());
}

// ---- movement ---------------------------------------------------------------------------

void HumanoidAnimController::StepBackward() {
    Motor().Move(transform()->forward() * (-BackStepSpeed * Time::deltaTime()));
}

Vector3 HumanoidAnimController::GetHandsMidpoint() const {
    if (!LeftHandBone || !RightHandBone) return Vector3::zero;
    return (LeftHandBone->position() + RightHandBone->position()) * 0.5f;
}

bool HumanoidAnimController::IsSettledInBaseState11() {
    return !IsInTransition(0) && GetCurrentStateHash() == StateHash(11);
}

void HumanoidAnimController::ApplyFallVelocity() {
    if (const Ref<CharacterMotor> m = get_Motor()) m->Move(-transform()->up() * (fallVelocity * Time::deltaTime()));
}

// ---- the game-wide flag -----------------------------------------------------------------

void HumanoidAnimController::DispatchEvent(bool value) {
    if (value == FlagF) return;
    FlagF = value;
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr)
        bus->Dispatch(GameEventId(kFlagFEvent), gameObject(), EventManager::get_EmptyArgs());
}

Ref<LightColorTransition> HumanoidAnimController::get_CarriedLight() const { return CarriedLight; }

// ---- the modes --------------------------------------------------------------------------

void HumanoidAnimController::RaiseModeEvent(const ActionEvent& event, int kind, const Ref<Transform>& target) {
    RaiseCharacterEvent(event, this, [&] { return HumanoidActionEventArgs(kind, target); });
}

void HumanoidAnimController::SetAligning(bool value) {
    if (value == Aligning) return;
    Aligning = value;
    RaiseModeEvent(AlignChanged, value ? 0 : 1, AlignTarget);
    CachePositionY2();
}

void HumanoidAnimController::SetInAction(bool value) {
    if (value == InAction) return;
    InAction = value;
    RaiseModeEvent(ActionChanged, value ? 0 : 1, ActionTarget);
}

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
    SetAnimatorSpeed(1.0f);
    SetLookEnabled(true);
    CharacterMotor& motor = Motor();
    motor.SetActiveMode(false);
    motor.set_GroundingEnabled(true);
    SetInAction(false);
    ActionAllowed = ActionReady = false;
    ActionTarget = nullptr;
    ActionStartValue = ActionOption = ActionExitA = ActionExitB = ActionFlagE = false;
    SetSwingInput(false);
    // Unlike the align exit, this one re-arms the engagement.
    EngageArmed = true;
    SetActionAnimatorFlag(false);
    ClearActionAnimatorBools();
    MakeRopeDynamic();
    ActionBody = nullptr;
    HeldSegment = nullptr;
    ActionAnchor = nullptr;
}

void HumanoidAnimController::ClearAlignAnimatorBools() {
    if (!AlignEnabled) return;
    for (const char* name : {kAlignUpParameter, kAlignDownParameter, kAlignEnteredTopParameter, kAlignEnteredBottomParameter,
                             kAlignReadyParameter, kAlignAltExitParameter, kAlignClimbStepParameter, kLetGoParameter})
        SetBool(name, false);
}

void HumanoidAnimController::ClearActionAnimatorBools() {
    if (!ActionEnabled) return;
    for (const char* name : {kActionStartAParameter, kActionStartBParameter, kActionStartCParameter, kZoneEntryAParameter,
                             kZoneEntryBParameter, kZoneEntryCParameter, kActionReadyParameter, kActionStateAParameter,
                             kActionStateBParameter, kActionEngagedParameter, kLetGoParameter})
        SetBool(name, false);
    SetFloat(kSwingLeanParameter, 0.0f);
}

void HumanoidAnimController::SetSwingInput(bool value) {
    SwingInput = value;
    if (ActionEnabled) SetBool(kSwingInputParameter, value);
}

void HumanoidAnimController::SetActionAnimatorFlag(bool value) {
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
    if (RopeTurnTimer.HasElapsed(RopeTurnTime)) {
        RopeTurnTimer.Stop();
        ToggleFacing();
        SetLookEnabled(true);
        return;
    }
    // Without both hand bones the turn is about the character's own position.
    const Vector3 pivot = LeftHandBone && RightHandBone ? GetHandsMidpoint() : transform()->position();
    const float sign = IsFacingRight() ? -1.0f : 1.0f;
    transform()->RotateAround(pivot, Vector3::up, sign * 180.0f / RopeTurnTime * Time::deltaTime());
}

void HumanoidAnimController::ReleaseAll() {
    if (IsAligning())
        ExitAlignMode(true);
    else if (IsInAction())
        ExitActionMode(true);
}

// ---- overrides --------------------------------------------------------------------------

bool HumanoidAnimController::CanBeginLedgeAction(bool ignoreBelow) {
    if (interactionSensor) {
        const Ref<PlayerBehavior> behaviour = interactionSensor->get_ActiveBehaviour();
        if (behaviour && behaviour->get_IsActive()) return false;
    }
    return CharacterAnimBase::CanBeginLedgeAction(ignoreBelow);
}

bool HumanoidAnimController::IsMovingFasterThan(bool slow) {
    if (IsAligning() || IsInAction()) return GetEffectiveWindStrength() > ClimbWindLimit;
    return CharacterAnimBase::IsMovingFasterThan(slow);
}

bool HumanoidAnimController::IsShelteredFromWind() {
    if (IsInAction()) return true;
    if (IsAligning()) {
        const bool agrees = IsFacingRight() != IsWindPositive();
        if (!(AlignOptionA && agrees)) return true;
    }
    return CharacterAnimBase::IsShelteredFromWind();
}

bool HumanoidAnimController::LocomotionStep() {
    const bool held = IsAligning() || IsInAction();
    if (held || LocomotionSuspended) return held;
    return CharacterAnimBase::LocomotionStep();
}

void HumanoidAnimController::OnEventSenderObject(Ref<GameObject> sender) {
    const Ref<HumanoidAnimController> alive(this);
    CharacterAnimBase::OnEventSenderObject(sender);
    if (!alive || !sender) return;
    if (IsAligning() && AlignTrigger) {
        for (const Ref<GravityOverrideTrigger>& zone : sender->GetComponentsInChildren<GravityOverrideTrigger>(true)) {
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
            ActionAnchor = nullptr;
        }
    }
}

void HumanoidAnimController::DebugInfo(DebugInspectorPanel& panel) {
    CharacterAnimBase::DebugInfo(panel);
    panel.AddFloat("Look-at weight", AppliedLookAtWeight, 2);
    panel.AddBool("Aligning", IsAligning());
    if (IsAligning()) panel.AddString("Align target", AlignTarget ? AlignTarget->gameObject()->name() : kNoTargetText);
    panel.AddBool("In action", IsInAction());
    if (IsInAction()) panel.AddString("Action target", ActionTarget ? ActionTarget->gameObject()->name() : kNoTargetText);
}

}  // namespace game
