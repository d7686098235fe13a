// FoxAnimController: the leap up a wall onto a ledge, the timed hang on a character trigger's
// target, the alignment with a target object, the depth easing onto a traversal segment and
// backing away. The fox's states run them.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

// ---- the ledge test ----------------------------------------------------------------------

bool FoxAnimController::TryLeapFromContact(const MotorCollisionInfo& c) {
    // A leap already running blocks a new one; StateFoxHash2 holds leapActive from its Enter to
    // its Exit.
    if (leapActive) return false;
    IPlayableCharacter* source = InputProvider.get();
    if ((source != nullptr && source->IsAIControlled()) || TriggerFlag) return false;
    if (c.Kind != MotorCollisionInfo::kWallAhead || !airborneFlag) return false;
    // The small negative limit lets a vertical wall pass despite rounding, while a surface facing
    // downward is refused. Written as !(a > b), these tests also refuse a NaN.
    if (!(c.Normal.y > -0.001f) || !(GetFloat(kVerticalSpeedParameter) > leapVerticalSpeedLimit)) return false;
    if (!(c.Point.y - jumpStartPosition.y > ledgeMinHeight)) return false;
    const Vector3 position = transform()->position();
    if (!(Vector3::Dot(transform()->forward(), (c.Point - position).normalized()) > 0.0f)) return false;
    // Points from the wall back toward the fox. The ray below starts one unit out from the contact
    // and runs two units, so it reaches one unit past it and reads the wall's own normal; on a
    // miss the contact's normal stays.
    Vector3 h = -transform()->forward();
    h.z = 0.0f;
    h = h.normalized();
    Vector3 normal = c.Normal;
    RaycastHit hit;
    if (Physics::Raycast(c.Point + h, -h, hit, 2.0f, PhysicsLayerMasks::get_DefaultCollisionMask())) normal = hit.normal;
    if (!(Vector3::Angle(h, normal) < ledgeMaxAngle)) return false;
    // A rising fox whose test point is near the trigger target's height gets no leap, which leaves
    // that target to the trigger handling.
    if (CurrentTrigger && CurrentTrigger->target && GetTrackedVelocity().y > 0.0f &&
        std::fabs(CurrentTrigger->target->position().y - GetTriggerTestPoint().y) < triggerHeightTolerance)
        return false;
    // This just requests the leap: StateFoxHash2 clears the bool on entry, and LeapPullStep later
    // pulls toward contactX.
    SetBool(FoxNames::kLeap, true);
    contactX = c.Point.x;
    return true;
}

// ---- the leap ----------------------------------------------------------------------------

void FoxAnimController::StartLeapTimer() {
    // With a limit of -10 and a speed of -5 the share is 0.5, so the leap lasts the base time plus
    // half the extra. A zero limit gives share 0 instead of a division by zero.
    const float share = leapVerticalSpeedLimit != 0.0f ? std::fabs(GetFloat(kVerticalSpeedParameter) / leapVerticalSpeedLimit) : 0.0f;
    leapDuration = leapBaseDuration + Mathf::Clamp01(share) * leapExtraDuration;
    leapTimer.Start();
}

float FoxAnimController::GetLeapProgress() const {
    // A stopped timer or a duration of zero reads as progress 0, so callers need no test of their
    // own.
    return leapDuration > 0.0f && leapTimer.IsRunning() ? leapTimer.get_Elapsed() / leapDuration : 0.0f;
}

void FoxAnimController::LeapPullStep() {
    const float x = transform()->position().x;
    // The step covers a fraction of the remaining gap: from x 2 to contactX 3 with a factor of
    // 0.25, the offset is 0.25.
    const float pulled = Mathf::Lerp(x, contactX, Time::deltaTime() * leapPullRate);
    AddExternalOffset(Vector3::right * (pulled - x));
}

void FoxAnimController::LeapLiftStep() {
    // The lift waits for leapPulling, which StateFoxHash2 sets once a trigger target is usable,
    // and it stops after the first leapLiftFraction of the leap.
    if (!leapPulling || TriggerFlag) return;
    if (GetLeapProgress() < leapLiftFraction) {
        AddExternalOffset(Vector3::up * (Time::deltaTime() * leapLiftSpeed));
        CachePositionY();
    }
}

void FoxAnimController::UpdateLeapAnimSpeed() { SetAnimatorSpeed(Mathf::Lerp(leapStartAnimSpeed, leapEndAnimSpeed, GetLeapProgress())); }

void FoxAnimController::ProbeCeilingAtMotor() {
    if (!motor) return;
    // Sets the flag and never clears it; StateFoxHash2 acts on it when its entry completes.
    if (Physics::Raycast(GetMotorPosition(), Vector3::up, 2.0f * motor->GetCapsuleRadius(), PhysicsLayerMasks::get_DefaultCollisionMask()))
        ceilingHit = true;
}

void FoxAnimController::UpdateLeapEnd() {
    if (leapTimer.HasElapsed(leapDuration)) EndLeap();
}

void FoxAnimController::StopLeap() {
    if (get_Animator()) SetFloat(FoxNames::kLeapProgress, 0.0f);
    leapTimer.Stop();
}

void FoxAnimController::EndLeap() {
    // The probe rays are rebuilt and cast before kFinish is raised, so the motor's contacts are
    // fresh when the next state takes over.
    if (motor) {
        motor->BuildProbeRays();
        motor->CastProbeRays();
    }
    StopLeap();
    SetBool(FoxNames::kFinish, true);
    if (motor) motor->SetActiveMode(true);
}

void FoxAnimController::StopRiseUnderCeiling() {
    // While collision resolving is on this does nothing; with it off, this ray is what stops the
    // rise.
    if (!motor || motor->IsCollisionResolveOn()) return;
    if (Physics::Raycast(transform()->position(), Vector3::up, ceilingProbeLength, PhysicsLayerMasks::get_DefaultCollisionMask()))
        motor->set_VerticalSpeed(0.0f);
}

// ---- the timed hang ----------------------------------------------------------------------

void FoxAnimController::StartHangIfTimed() {
    if (CurrentTrigger && CurrentTrigger->timedHold) hangTimer.Start();
}

void FoxAnimController::UpdateHang() {
    if (!hangTimer.IsRunning()) return;
    // Progress is written before the elapsed test, so the last step still updates it. A zero
    // duration counts as complete.
    SetFloat(FoxNames::kLeapProgress, hangDuration > 0.0f ? hangTimer.get_Elapsed() / hangDuration : 1.0f);
    if (!hangTimer.HasElapsed(hangDuration)) return;
    // Changing the trigger can end the fox's life, so this reference is tested before the
    // controller is touched again.
    const Ref<FoxAnimController> alive(this);
    StopHang();
    SetBool(FoxNames::kFinish, true);
    set_ClimbingFlag(true);
    SetHorizontalSpeed(GetTrackedVelocity().x);
    SetVerticalSpeed(GetTrackedVelocityY() * hangVelocityFactor);
    SetCurrentTrigger(Ref<CharacterTrigger>(), false, 0.0f, true);
    if (!alive) return;
    DetachFromPlatform();
}

// ---- alignment, depth easing, backing away -----------------------------------------------

void FoxAnimController::AlignWithTarget() {
    if (!TargetObject) return;
    const Ref<Transform> t = transform();
    const Vector3 o = GetContactPointOffset();
    const Vector3 position = t->position();
    const Vector3 target = TargetObject->position();
    // Subtracting the offset brings the contact point, not the origin, onto the target: target 10,
    // offset 1 and position 6 give dx 3.
    const float dx = target.x - o.x - position.x;
    const Vector3 v = Vector3::Project(Vector3::right * dx, t->forward());
    const Vector3 goal(position.x + v.x, position.y + v.y, target.z - o.z);
    // Eases in until targetReached is set, then sits exactly on the goal.
    t->set_position(targetReached ? goal : Vector3::Lerp(position, goal, targetApproachRate * Time::deltaTime()));
}

void FoxAnimController::EaseToTraversalDepth() {
    if (!HasCurrentTraversal()) return;
    const Vector3 p = transform()->position();
    // x and y go in unchanged, so the easing moves the fox in depth alone.
    transform()->set_position(
        Vector3::Lerp(p, Vector3(p.x, p.y, get_CurrentTraversal()->GetAnchorPosition()), traversalDepthRate * Time::deltaTime()));
}

void FoxAnimController::BackOff() {
    Vector3 p = transform()->position();
    // Subtracting the facing moves the fox backward: facing +x, its x falls.
    p.x -= transform()->forward().x * backOffSpeed * Time::deltaTime();
    transform()->set_position(p);
}

}  // namespace game
