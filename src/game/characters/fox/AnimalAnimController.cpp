/*
 * Runs a four-legged character on top of CharacterAnimBase. Frame overrides call the base step
 * first and then add their own work: UpdateAnimation moves the body toward a trigger target and
 * drags the grab carrier along, PushLocomotion blends the vertical speed into the animator and the
 * capsule centre, and LateUpdate turns the head over the animated pose. The states reach the
 * controller through the checked owner handles defined first. A grab goes from
 * SelectNearestGripPoint through SetGrabbing to AttachGrabJoint, which share GripPoint and
 * GrabBody. A trigger goes from EnterCharacterTrigger through CanUseTriggerTarget to
 * BeginSnapMove, which share CurrentTrigger and TriggerTarget.
 */
#include "game/characters/fox/AnimalAnimController.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/fox/GripPoint.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/GameManager.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "game/level/paths/TargetPoint.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

// ---- state owners ------------------------------------------------------------------------

AnimalState::AnimalState(Ref<GameObject> owner) : CharacterAnimState(owner) {
    // The cast gives null for a controller of another class, so Animal stays empty and
    // construction still succeeds; the error comes only when Owner4 is called.
    if (Controller) Animal = Ref<AnimalAnimController>(dynamic_cast<AnimalAnimController*>(Controller.get()));
}

AnimalAnimController& AnimalState::Owner4() const {
    if (!Animal) throw NullReferenceException("AnimalState: the owner is not a four-legged controller");
    return *Animal;
}

template <class Shared>
AnimalStateOn<Shared>::AnimalStateOn(Ref<GameObject> owner) : Shared(owner) {
    // The base depends on the template parameter, so Controller is found only through this->.
    if (this->Controller) Animal = Ref<AnimalAnimController>(dynamic_cast<AnimalAnimController*>(this->Controller.get()));
}

template <class Shared>
AnimalAnimController& AnimalStateOn<Shared>::Owner4() const {
    if (!Animal) throw NullReferenceException("AnimalState: the owner is not a four-legged controller");
    return *Animal;
}

// The template's members are defined in this source file, so each shared state class used with
// AnimalStateOn needs a line here; without one its constructor and Owner4 fail to link.
template class AnimalStateOn<CharacterAnimState>;
template class AnimalStateOn<CharacterAnimStateLocomotion>;
template class AnimalStateOn<CharacterAnimStateIdle>;
template class AnimalStateOn<CharacterAnimStateH2>;
template class AnimalStateOn<CharacterAnimStateH4>;
template class AnimalStateOn<CharacterAnimStateH5>;
template class AnimalStateOn<CharacterAnimStateH6>;
template class AnimalStateOn<CharacterAnimStateH7>;
template class AnimalStateOn<CharacterAnimStateH16>;

// ---- names -------------------------------------------------------------------------------

const std::array<const char*, AnimalAnimController::kAnimalHashCount>& AnimalAnimController::AnimalStateNames() {
    // The position is the index given to AnimalHash: 0 and 1 are the ones IsInStateH5 and
    // IsInStateH6 test. Reordering the names changes which state those tests mean.
    static const std::array<const char*, kAnimalHashCount> names = {
        "AnimalAirborne", "AnimalLand", "RestBegin", "RestHold", "RestEnd",
        "AnimalDispatch", "AnimalState6", "AnimalState7", "AnimalGrab",
    };
    return names;
}

int AnimalAnimController::AnimalHash(int index) { return NamedStateHash<&AnimalAnimController::AnimalStateNames>(index); }

const std::array<const char*, 7>& AnimalAnimController::AnimalCurveEventNames() {
    // AnimalCurveEvent counts from 1, so number 1 is "Foot1" and number 7 is "Grab". GetNamedPoint
    // relies on the first four places.
    static const std::array<const char*, 7> names = {"Foot1", "Foot2", "Foot3", "Foot4", "AnimalCue", "AnimalDispatchCue", "Grab"};
    return names;
}

// ---- construction and start --------------------------------------------------------------

AnimalAnimController::AnimalAnimController() = default;

void AnimalAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("MinVerticalBlendScale", MinVerticalBlendScale);
    r.Field("VerticalBlendSmoothTime", VerticalBlendSmoothTime);
    r.Field("LandingHeightRange", LandingHeightRange);
    r.Field("BlockedPushSpeed", BlockedPushSpeed);
    r.Field("CapsuleCenterCurve", CapsuleCenterCurve);
    r.Field("BackPushSpeed", BackPushSpeed);
    r.Field("FootPoint4", FootPoint4);
    r.Field("FootPoint3", FootPoint3);
    r.Field("FootPoint2", FootPoint2);
    r.Field("FootPoint1", FootPoint1);
    r.Field("DefaultIdleInterval", DefaultIdleInterval);
    r.Field("IdleSpread", IdleSpread);
    r.Field("AuxTimerDuration", AuxTimerDuration);
    r.Field("GrabAnchor", GrabAnchor);
    r.Field("GrabAnchorBackOffset", GrabAnchorBackOffset);
    r.Field("HeadPivot", HeadPivot);
    r.Field("HeadMaxAngle", HeadMaxAngle);
    r.Field("HeadTurnRate", HeadTurnRate);
    r.Field("HeadFastFactor", HeadFastFactor);
    r.Field("IdleInterval", IdleInterval);
    r.Field("triggerHeightLimit", triggerHeightLimit);
    r.Field("triggerHeightTolerance", triggerHeightTolerance);
    r.Field("snapMoveDuration", snapMoveDuration);
    r.Field("strongWindThreshold", strongWindThreshold);
}

void AnimalAnimController::Start() {
    // The base step may destroy this object. The handle then tests false and the method returns
    // before it touches a member; the other overrides that hold such a handle do the same.
    const Ref<AnimalAnimController> alive(this);
    CharacterAnimBase::Start();
    if (!alive) return;
    for (const char* name : GetCurveEventNames()) AddCurveEvent(name);
    FlagA = false;
    TimedFlag = true;
    FlagB = false;
    FlagC = false;
    SetGrabTarget(Ref<GameObject>());
    SetGrabbing(false);
    IdleTimer = GameTimer();
    AuxTimer = GameTimer();
    FlagD = false;
    // Smoothing starts from the pivot's present pose; from the identity rotation the head would
    // swing in during the first frames.
    if (HeadPivot) HeadRotation = HeadPivot->localRotation();
}

void AnimalAnimController::UpdateAnimation() {
    const Ref<AnimalAnimController> alive(this);
    CharacterAnimBase::UpdateAnimation();
    if (!alive) return;
    // The snap step moves the body before the carrier is placed, so the carrier takes the anchor's
    // position after that move.
    if (snapTimer_.IsRunning()) StepSnapMove();
    if (GrabBody && GrabAnchor) GrabBody->set_position(GrabAnchor->position());
}

void AnimalAnimController::PushLocomotion() {
    const Ref<AnimalAnimController> alive(this);
    CharacterAnimBase::PushLocomotion();
    if (!alive || FlagN || !motor) return;
    const float v = motor->get_VerticalSpeed();
    // At a speed of exactly 0 the parameter and the capsule centre keep their last values.
    if (v == 0.0f) return;
    // VerticalBlendScale starts at 0, so the minimum also keeps the divisor above zero. With the
    // default 3.5, a fall at -1.75 gives -0.5, and anything faster than 3.5 either way is held at
    // -1 or 1.
    const float scale = std::max(VerticalBlendScale, MinVerticalBlendScale);
    const float x = Mathf::Clamp(v / scale, -1.0f, 1.0f);
    // Smoothing continues from the value the animator holds now, while VerticalBlendVelocity
    // carries the rate of change from frame to frame and must not be reset in between.
    const float value = Mathf::SmoothDamp(GetFloat(kVerticalSpeedParameter), x, VerticalBlendVelocity, VerticalBlendSmoothTime,
                                          Mathf::Infinity, Time::deltaTime());
    SetFloat(kVerticalSpeedParameter, value);
    ApplyCapsuleCenterCurve(value);
}

void AnimalAnimController::LateUpdate() {
    const Ref<AnimalAnimController> alive(this);
    CharacterAnimBase::LateUpdate();
    if (!alive) return;
    if (motor && get_GroundAlignEnabled()) AlignToGround();
    // The target is refreshed before the head turns, so the head aims at this frame's position.
    UpdateTargetPosition();
    UpdateHeadAlignment();
}

void AnimalAnimController::OnDestroy() {
    // The carrier is a separate object outside the character's hierarchy and would outlive the
    // character if it were not destroyed here.
    DestroyGrabBody();
    CharacterAnimBase::OnDestroy();
}

void AnimalAnimController::DestroyGrabBody() {
    if (GrabBody) Object::Destroy(GrabBody->gameObject());
    GrabBody = Ref<engine::Rigidbody>();
}

void AnimalAnimController::OnDrawGizmos() {
    Gizmos::set_color(Color::yellow);
    if (FlagD) Gizmos::DrawWireSphere(AimPoint, 0.1f);
}

// ---- turning, landing, jumps -------------------------------------------------------------

void AnimalAnimController::SetRotation(const Quaternion& rotation) {
    // The checked turn is used in the air while FlagM is off, and everywhere while FlagN is on. A
    // nonzero answer from the motor pushes the body along world x, its sign combined with the
    // facing: an answer of 1 when facing right, at 0.02 s and speed 2, adds 0.04. The base turn is
    // skipped on this path.
    if (motor && ((airborneFlag && !FlagM) || FlagN)) {
        const int r = motor->RotateChecked(rotation);
        if (r != 0) AddExternalOffset(Vector3::right * (BlockedPushSign() * float(r) * Time::deltaTime() * BlockedPushSpeed));
        return;
    }
    CharacterAnimBase::SetRotation(rotation);
}

void AnimalAnimController::OnMotorCollision(const MotorCollisionInfo& info) {
    const Ref<AnimalAnimController> alive(this);
    CharacterAnimBase::OnMotorCollision(info);
    // Only a collision during a fall sets the landing height. It is the height above the jump's
    // start as a share of LandingHeightRange: with 1.2, landing 0.6 higher gives 0.5, and landing
    // lower than the start gives 0. A range of 0 or less is refused because it is the divisor.
    if (!alive || !GetBool(kFallParameter)) return;
    if (LandingHeightRange <= 0.0f) return;
    const float y = transform()->position().y - jumpStartPosition.y;
    SetFloat(kLandingHeightParameter, Mathf::Clamp(y, 0.0f, LandingHeightRange) / LandingHeightRange);
}

bool AnimalAnimController::TryStartJump() {
    if (!IsJumpRequested()) return false;
    // The start point is stored only when the jump bool is not yet up, so a repeated request
    // during the same jump does not move the point that OnMotorCollision measures from.
    if (!GetBool(kJumpParameter)) SetJumpStartPosition(transform()->position());
    SetBool(kJumpParameter, true);
    SetBool(kStepJumpParameter, motor && motor->get_SnapPending());
    return true;
}

void AnimalAnimController::MapInputAngle(float angle, float x, float y, float& mapped, float& centre, float& base) {
    // The first matching branch wins and the result is not wrapped to 0..360: an angle of 45 with
    // x = 1 gives 315 for y = 1 and -45 for y = -1. No input at all falls through to the last
    // branch.
    if (y >= 0.0f && x > 0.0f) mapped = 360.0f - angle;
    else if (x >= 0.0f && y < 0.0f) mapped = -angle;
    else if (x <= 0.0f && y > 0.0f) mapped = angle + 180.0f;
    else mapped = angle - 180.0f;
    // An x of exactly 0 counts as the left side here.
    centre = x > 0.0f ? 90.0f : 270.0f;
    base = x > 0.0f ? 0.0f : 180.0f;
}

// The four-legged states at indices 0 and 1 count as H5 and H6, so a test for the shared state
// holds in them too.
bool AnimalAnimController::IsInStateH5() { return CharacterAnimBase::IsInStateH5() || GetCurrentStateHash() == AnimalHash(0); }
bool AnimalAnimController::IsInStateH6() { return CharacterAnimBase::IsInStateH6() || GetCurrentStateHash() == AnimalHash(1); }

// ---- idle timer --------------------------------------------------------------------------

void AnimalAnimController::SetTimedFlag(bool on) {
    // This restarts the clock but keeps the wait drawn earlier; only RestartIdleTimer draws a new
    // IdleWait.
    TimedFlag = on;
    if (on) IdleTimer.Start();
    else IdleTimer.Stop();
}

void AnimalAnimController::RestartIdleTimer() {
    if (IdleInterval <= 0.0f) return;
    const float r = Random::value();
    // The wait is spread evenly around the interval: with 10 s and a spread of 0.25 it runs from
    // 7.5 s (r = 0) to 12.5 s (r = 1). An interval of 0 or less turns the idle timer off, and
    // IsIdleTimerElapsed then answers false.
    IdleWait = IdleInterval * (1.0f - IdleSpread) + r * IdleInterval * IdleSpread * 2.0f;
    IdleTimer.Start();
}

bool AnimalAnimController::IsIdleTimerElapsed() const { return IdleInterval > 0.0f && IdleTimer.HasElapsed(IdleWait); }

void AnimalAnimController::TryStartIdleAction() {
    if (!TimedFlag || IsInStrongWind()) return;
    // FlagA is up during the rest sequence, so the same call asks for a rest when it is down and
    // for its end when it is up. The elapsed time is not checked here; that is the caller's part.
    // The timer then stays stopped until something starts it again.
    SetBool(kRestParameter, !FlagA);
    IdleTimer.Stop();
}

// ---- look target and head ----------------------------------------------------------------

void AnimalAnimController::UpdateTargetPosition() {
    Ref<CharacterTargetPoint> point;
    const float w = FindCharacterTarget(point);
    // Without a usable point the target is cleared, except under an AI input source: a target set
    // through set_TargetPosition then stays.
    if (!point || !get_HasCharacterTarget()) {
        IPlayableCharacter* source = InputProvider.get();
        if (source == nullptr || !source->IsAIControlled()) TargetPosition = Vector3::zero;
        return;
    }
    if (!HeadPivot) throw NullReferenceException("AnimalAnimController on '" + gameObject()->name() + "': a look target needs HeadPivot");
    const Vector3 p = point->GetPosition();
    const Vector3 h = HeadPivot->position();
    // The head looks along the pivot's negative right axis, so this is the head's tilt in degrees
    // against the body's forward.
    const float a = Vector3::Angle(-HeadPivot->right(), transform()->forward());
    const Vector3 level(p.x, h.y - std::fabs(p.x - h.x) * std::tan(a * 0.017453292f), p.z);
    TargetPosition = Vector3::Lerp(level, p, Mathf::Clamp01(w));
}

void AnimalAnimController::UpdateHeadAlignment() {
    if (!HeadPivot || Time::deltaTime() <= 0.0f) return;
    Quaternion wanted;
    if (HasTargetPosition()) {
        // Taking the pivot's own z keeps the aim in the x-y plane of the side view.
        AimPoint = Vector3(TargetPosition.x, TargetPosition.y, HeadPivot->position().z);
        // The direction runs from the target to the head because the pivot's right axis points
        // away from what it looks at.
        const Vector3 d = (HeadPivot->position() - AimPoint).normalized();
        const Vector3 from = HeadPivot->InverseTransformDirection(HeadPivot->right());
        const Vector3 to = HeadPivot->InverseTransformDirection(d);
        wanted = Quaternion::RotateTowards(HeadPivot->localRotation(), Quaternion::FromToRotation(from, to), HeadMaxAngle);
        FlagD = true;
    } else {
        // With no target the goal is the pose the pivot has now, so the smoothed rotation eases
        // back to it instead of jumping.
        wanted = HeadPivot->localRotation();
        FlagD = false;
    }
    const float rate = HeadTurnRate * (IsFastAlignState() ? HeadFastFactor : 1.0f);
    // HeadRotation is kept apart from the pivot so that the smoothing carries over between frames.
    // With the defaults at 0.02 s a step covers 8 percent of the remaining turn, or 40 percent in
    // a fast-align state.
    HeadRotation = Quaternion::Slerp(HeadRotation, wanted, rate * Time::deltaTime());
    if (!std::isnan(HeadRotation.x) && !std::isnan(HeadRotation.y) && !std::isnan(HeadRotation.z) && !std::isnan(HeadRotation.w))
        HeadPivot->set_localRotation(HeadRotation);
}

// ---- grab --------------------------------------------------------------------------------

void AnimalAnimController::SelectNearestGripPoint() {
    if (!GrabTarget || !GrabAnchor) return;
    // From here an earlier choice is dropped, so a target with no enabled grip point leaves none.
    // When the target or the anchor is missing, the return above keeps the earlier choice.
    GripPoint = Ref<Transform>();
    float best = std::numeric_limits<float>::max();
    const Vector3 anchor = GrabAnchor->position();
    // The type needs its namespace because the member GripPoint hides it inside the class.
    for (const Ref<game::GripPoint>& point : GrabTarget->GetComponentsInChildren<game::GripPoint>()) {
        if (!point || !point->enabled()) continue;
        const float d = (point->transform()->position() - anchor).magnitude();
        if (d < best) {
            best = d;
            GripPoint = point->transform();
        }
    }
}

void AnimalAnimController::SetGrabbing(bool on) {
    IsGrabbing = on;
    // Switching either way removes the joint on the current grip point, and AttachGrabJoint makes
    // a new one. Only the current point is handled, so let go before selecting another.
    if (!GripPoint) return;
    if (const Ref<Joint> joint = GripPoint->gameObject()->GetComponent<Joint>()) {
        joint->set_connectedBody(Ref<engine::Rigidbody>());
        // Removal is immediate because AttachGrabJoint looks for an existing joint and, with a
        // delayed removal, could still find this one in the same frame.
        Object::DestroyImmediate(joint);
    }
}

void AnimalAnimController::AttachGrabJoint() {
    // Nothing happens until the grip point is below the anchor, or when it already has a joint, so
    // this can be called repeatedly while the grab holds. The first test also rules out an empty
    // GripPoint.
    if (!IsGripPointBelowAnchor() || GripPoint->gameObject()->GetComponent<Joint>()) return;
    DestroyGrabBody();
    const Ref<GameObject> body = GameObject::Create(kGrabBodyName);
    if (GameManager* manager = GameManager::get_ExistingInstance())
        if (const Ref<GameObject> root = manager->get_ContainerA()) body->transform()->SetParent(root->transform(), true);
    // The carrier starts at the grip point, so the joint is made without an offset between them.
    // UpdateAnimation then moves the carrier to the anchor and the held object follows.
    body->transform()->set_position(GripPoint->position());
    GrabBody = body->AddComponent<engine::Rigidbody>();
    // A kinematic body moves only where it is placed, so the held object's weight cannot pull it
    // off the anchor.
    GrabBody->set_isKinematic(true);
    GrabBody->set_useGravity(false);
    const Ref<FixedJoint> joint = GripPoint->gameObject()->AddComponent<FixedJoint>();
    joint->set_connectedBody(GrabBody);
}

bool AnimalAnimController::IsGripPointBelowAnchor() const {
    return GripPoint && GrabAnchor && GripPoint->position().y < GrabAnchor->position().y;
}

Vector3 AnimalAnimController::get_GripPointPosition() const { return GripPoint ? GripPoint->position() : Vector3::zero; }

Vector3 AnimalAnimController::get_AnchorOffset() const {
    return GrabAnchor ? GrabAnchor->position() - transform()->position() : Vector3::zero;
}

Vector3 AnimalAnimController::get_GripPointOffset() const {
    if (!GripPoint || !GrabAnchor) return Vector3::zero;
    // Measured from a point behind the anchor along the facing: facing +x with the anchor at x = 2
    // and the default 0.25, a grip point at 2.5 gives 0.75.
    return GripPoint->position() - (GrabAnchor->position() - transform()->forward() * GrabAnchorBackOffset);
}

float AnimalAnimController::get_GripPointDistanceX() const {
    // The largest float makes a missing point fail any "near enough" test, where 0 would pass it;
    // the y distance does the same.
    if (!GripPoint || !GrabAnchor) return std::numeric_limits<float>::max();
    return std::fabs(GripPoint->position().x - GrabAnchor->position().x);
}

float AnimalAnimController::get_GripPointDistanceY() const {
    if (!GripPoint || !GrabAnchor) return std::numeric_limits<float>::max();
    return std::fabs(GripPoint->position().y - GrabAnchor->position().y);
}

// ---- feet, ground probe, capsule centre --------------------------------------------------

Vector3 AnimalAnimController::get_FootPairCenter() const {
    if (!FootPoint1 || !FootPoint2) return Vector3::zero;
    return (FootPoint1->position() + FootPoint2->position()) * 0.5f;
}

Ref<Transform> AnimalAnimController::GetNamedPoint(const std::string& name) const {
    // Names are compared with the shared event names, not with GetCurveEventNames, so other names
    // a creature registers find no point here.
    if (name.empty()) return Ref<Transform>();
    if (name == AnimalCurveEvent(3)) return FootPoint3;
    if (name == AnimalCurveEvent(4)) return FootPoint4;
    if (name == AnimalCurveEvent(1)) return FootPoint1;
    if (name == AnimalCurveEvent(2)) return FootPoint2;
    return Ref<Transform>();
}

void AnimalAnimController::ProbeGround(const Vector3& point) {
    if (!get_Animator()) return;
    // A miss clears only the flag and leaves the old GroundHit, so read HasGroundHit first.
    // Without an animator the earlier result stays whole.
    HasGroundHit = false;
    RaycastHit hit;
    if (Physics::Raycast(point, Vector3(0.0f, -1.0f, 0.0f), hit, 1.0f, PhysicsLayerMasks::get_DefaultCollisionMask())) {
        HasGroundHit = true;
        GroundHit = hit;
    }
}

Vector3 AnimalAnimController::get_ProbeRayOrigin() const { return motor ? motor->GetGroundRay().origin() : Vector3::zero; }

void AnimalAnimController::ApplyCapsuleCenterCurve(float value) {
    // Without keys the capsule keeps its centre (a curve without keys would answer 0).
    if (!motor || CapsuleCenterCurve.length() == 0) return;
    const float h = CapsuleCenterCurve.Evaluate(value);
    const Vector3 c = motor->GetColliderCenter();
    // Lowering the centre could press the capsule into the ground. If the sweep over the drop hits
    // something, the body is raised by the same amount: from 0.6 to 0.4 it rises 0.2, which
    // cancels the drop. Raising the centre is not tested.
    if (h < c.y) {
        const float b = c.y - h;
        if (motor->SweepTest(Vector3::down, b)) transform()->set_position(transform()->position() + Vector3::up * b);
    }
    motor->SetCapsuleCenter(Vector3(c.x, h, c.z));
}

// ---- character triggers ------------------------------------------------------------------

void AnimalAnimController::EnterCharacterTrigger(const Ref<CharacterTrigger>& trigger) {
    // The first trigger stays current until it is let go. Where volumes overlap, the second is
    // taken by a later report, once the first is cleared.
    if (trigger && !CurrentTrigger) CurrentTrigger = trigger;
}

void AnimalAnimController::ExitCharacterTrigger(const Ref<CharacterTrigger>& trigger) {
    // Leaving a volume that is not the current one must not drop the current one's target.
    if (!trigger.SameHandle(CurrentTrigger)) return;
    // Leaving the volume lets go of its target too.
    SetCurrentTrigger(CurrentTrigger, false, 0.0f, true);
}

bool AnimalAnimController::CanUseTriggerTarget() {
    const Ref<CharacterTrigger> trigger = CurrentTrigger;
    if (!trigger || FlagO || !trigger->Accepts(this) || !trigger->target) return false;
    // A trigger without its own flag also needs FlagM and a grounded motor that is not at a ledge
    // without ground, with the ground near the target's height. The limit is strict: with 0.5 and
    // ground at 2.0, a target at 2.4 passes and one at 2.5 does not.
    if (!trigger->targetFlag) {
        if (!motor || !FlagM) return false;
        const float g = motor->GetGroundHit().point.y;
        const float t = trigger->target->position().y;
        if (!(std::fabs(g - t) < triggerHeightLimit) || motor->get_NoGroundLedge() || !motor->get_IsGrounded()) return false;
    }
    // A positive answer also takes the target and raises its bool. WantsJump calls this method, so
    // asking that question can change the state.
    SetTriggerTarget(trigger->target);
    return true;
}

void AnimalAnimController::SetTriggerTarget(const Ref<Transform>& target) {
    if (!target) return;
    TriggerTarget = target;
    SetBool(kTriggerTargetParameter, true);
}

void AnimalAnimController::SetCurrentTrigger(const Ref<CharacterTrigger>& trigger, bool take, float /*value*/, bool clear) {
    // Taking a trigger that has no target makes it current but leaves TriggerTarget as it was.
    if (take) {
        CurrentTrigger = trigger;
        if (trigger && trigger->target) SetTriggerTarget(trigger->target);
        return;
    }
    // Letting go also stops a snap move under way, leaving the body where it is. With clear off
    // the trigger stays current, so CanUseTriggerTarget can take its target again.
    SetBool(kTriggerTargetParameter, false);
    TriggerTarget = Ref<Transform>();
    snapTimer_.Stop();
    if (clear) CurrentTrigger = Ref<CharacterTrigger>();
}

void AnimalAnimController::BeginSnapMove() {
    if (!TriggerTarget) return;
    snapStart = transform()->position();
    snapGoal = TriggerTarget->position();
    if (motor) motor->SetActiveMode(true);
    snapTimer_.Start();
}

void AnimalAnimController::StepSnapMove() {
    if (!snapTimer_.IsRunning()) return;
    // The goal is read again at each step so that a moving target is still met; if the target is
    // gone, the last goal stands.
    if (TriggerTarget) snapGoal = TriggerTarget->position();
    // Progress is linear from the fixed start: 0.1 s of the default 0.25 s gives 0.4. A length of
    // 0 arrives on the first step and avoids the division.
    const float t = snapMoveDuration > 0.0f ? Mathf::Clamp01(snapTimer_.get_Elapsed() / snapMoveDuration) : 1.0f;
    transform()->set_position(Vector3::Lerp(snapStart, snapGoal, t));
    if (t >= 1.0f) snapTimer_.Stop();
}

}  // namespace game
