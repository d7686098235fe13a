// The girl's motion routines: the side points and the reach, the glide, the timed turn, the hand
// alignment and the horizontal command against her facing.
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/EventManager.h"
#include "game/level/LookAtController.h"
#include "game/level/wind/WindManager.h"

namespace game {

namespace {
constexpr float kSidePointAhead = 0.7f;
constexpr float kSidePointDepth = 0.3f;
constexpr float kLookDistance = 5.0f;
constexpr float kCommandDeadZone = 0.1f;
// The glide's ground probe: from a little above her feet to a little below them.
constexpr float kGroundProbeLift = 0.1f;
constexpr float kGroundProbeReach = 0.05f;

// Along her facing: up crossed with her left.
Vector3 Ahead(const Ref<Transform>& t) { return Vector3::Cross(Vector3::up, -t->right()); }
}  // namespace

// ---- side points and the reach -------------------------------------------------------------

void GirlAnimController::SetSidePoints(bool show) {
    const Vector3 p = transform()->position();
    // The height is a share of the current capsule height, so both points come down with her when
    // the capsule shrinks. With a height of 1.6 and a sidePointHeight of 0.5 they sit 0.8 above
    // her position.
    const float h = get_CapsuleHeight() * sidePointHeight;
    if (IsFacingRight()) {
        sidePointA = p + Vector3(kSidePointAhead, h, kSidePointDepth);
        sidePointB = p + Vector3(kSidePointAhead, h, -kSidePointDepth);
    } else {
        // Both x and z change sign, which is a half turn about the vertical axis. That keeps
        // sidePointA on the same side of her body whichever way she faces; flipping x alone would
        // swap the two points.
        sidePointA = p + Vector3(-kSidePointAhead, h, -kSidePointDepth);
        sidePointB = p + Vector3(-kSidePointAhead, h, kSidePointDepth);
    }
    if (show) {
        // A running fade in goes on; a running fade out is left to end.
        if (!sideFadeInTimer.IsRunning()) sideFadeInTimer.Start();
        return;
    }
    // UpdateHandTargets never stops the fade in timer, so a running one also stands for points
    // that are fully shown. Hiding therefore acts once: a second call finds the timer stopped and
    // cannot restart the fade out.
    if (!sideFadeInTimer.IsRunning()) return;
    sideFadeInTimer.Stop();
    if (!sideFadeOutTimer.IsRunning()) sideFadeOutTimer.Start();
}

void GirlAnimController::TryStartReach() {
    if (!reachTarget) return;
    const Ref<Transform> t = transform();
    const Vector3 d = (reachTarget->position() - t->position()).normalized();
    // The dot product is positive when the target lies in the half space ahead of her. A target
    // exactly to her side gives 0 and is refused, and the negated test refuses a NaN as well.
    if (!(Vector3::Dot(t->forward(), d) > 0.0f)) return;
    reachTimer.Start();
    handTargetActive = true;
    // Raised last, so a handler already finds the reach timer started and handTargetActive set.
    if (TargetReached.IsSet()) TargetReached(this, EventManager::get_EmptyArgs());
}

// The three blocks run in a fixed order and write the same weights, so a later one wins: a fade
// overrides the reach, and the fade out overrides the fade in.
void GirlAnimController::UpdateHandTargets() {
    if (reachTimer.IsRunning()) {
        sidePointsActive = true;
        sidePointA = Vector3::zero;
        sidePointB = reachTarget ? reachTarget->position() : Vector3::zero;
        sideWeightA = 0.0f;
        // The curve is read over the normalized time: 0.3 s into a reach of 0.6 s reads it at 0.5.
        // The clamp keeps a curve that overshoots, or a frame that lands past the end, from giving
        // a weight outside 0 to 1.
        sideWeightB = Mathf::Clamp(reachCurve.Evaluate(reachTimer.get_Elapsed() / reachDuration), 0.0f, 1.0f);
        if (reachTimer.HasElapsed(reachDuration)) {
            reachTimer.Stop();
            handTargetActive = false;
        }
    }
    if (sideFadeInTimer.IsRunning()) {
        sidePointsActive = true;
        if (!sideBlendOwner.IsSet()) {
            sideWeightA = sideWeightB = Mathf::Lerp(0.0f, 1.0f, sideFadeInTimer.get_Elapsed() / sideFadeDuration);
            handTargetActive = true;
        }
    }
    if (sideFadeOutTimer.IsRunning()) {
        sidePointsActive = true;
        // With sideBlendOwner set the weights are left alone, and the timer is not stopped here
        // either, because the end of the fade is found from the weight.
        if (!sideBlendOwner.IsSet()) {
            sideWeightA = sideWeightB = Mathf::Lerp(1.0f, 0.0f, sideFadeOutTimer.get_Elapsed() / sideFadeDuration);
            if (Mathf::Approximately(sideWeightA, 0.0f)) {
                sideFadeOutTimer.Stop();
                handTargetActive = false;
                sidePointsActive = false;
            }
        }
    }
}

// ---- the glide ----------------------------------------------------------------------------

void GirlAnimController::SetGlideMode(bool on) {
    glideMode = on;
    // Root motion and the glide exclude each other: GlideStep moves her by external offsets, and
    // root motion left on would add the clip's own movement to them.
    SetApplyRootMotion(!on);
    if (!on) return;
    // Starting from the current input spares the smoothing a drift from the last glide's value.
    // The gravity factor starts at 0, so the sinking builds up step by step.
    glideSteer = InputX;
    glideGravityFactor = 0.0f;
    glideRepeatCount = 0;
    SetFloat(kGlideEffortParameter, 0.0f);
}

void GirlAnimController::GlideStep(bool lift) {
    const float dt = Time::deltaTime();
    // Each call keeps a share of the old value. With a glideSmoothing of 0.9, full input takes the
    // steer from 0 to 0.1, then to 0.19.
    glideSteer = glideSteer * glideSmoothing + InputX * (1.0f - glideSmoothing);
    glideLift = glideLift * glideSmoothing + InputY * (1.0f - glideSmoothing);
    float target = glideGravityMin;
    if (lift) target = glideGravityMin + glideLiftScale * GetFloat(kGlideLiftParameter);
    glideGravityFactor = Mathf::Lerp(glideGravityFactor, target, glideGravityRate * dt);
    CharacterMotor& m = *get_Motor();
    // This is a displacement, not a speed that builds up, so a steady factor gives a steady sink
    // rate. With gravity 10, factor 0.2 and a dt of 0.02 she drops 0.04 in the step. The motor's
    // vertical speed is zeroed below so that it does not add a fall of its own.
    Vector3 v = m.GetGravity() * glideGravityFactor * dt;
    v += Ahead(transform()) * Mathf::Lerp(0.0f, glideForwardSpeed, std::fabs(glideSteer)) * dt;
    if (!windImmune) v.x += WindManager::GetWindStrength() * dt * glideWindFactor;
    m.set_VerticalSpeed(0.0f);
    AddExternalOffset(v);
    // No new turn can begin while one is running. The look stays off for the length of the turn,
    // and TurnStep switches it back on at the end.
    if (!turnTimer.IsRunning() && UpdateFacingFromInput(false)) {
        turnTimer.Start();
        if (const Ref<LookAtController> look = get_LookAt()) look->SetLookActive(false);
    }
    if (turnTimer.IsRunning()) TurnStep();
}

void GirlAnimController::CheckGlideGround() {
    const Vector3 feet = transform()->position();
    if (Physics::Raycast(feet + Vector3::up * kGroundProbeLift, Vector3::down, kGroundProbeLift + kGroundProbeReach,
                         PhysicsLayerMasks::get_GroundCheckMask()))
        SetBool(kContactParameter, true);
}

void GirlAnimController::UpdateGlideLook() {
    // This smooths a steer that is already smoothed, so the tilt lags behind the turn of the
    // stick. Full steer brings the angle to 0, no steer to glideTiltAngle.
    glideTilt = glideTilt * glideSmoothing + glideSteer * (1.0f - glideSmoothing);
    const float angle = Mathf::Lerp(0.0f, glideTiltAngle, 1.0f - std::fabs(glideTilt));
    const Ref<Transform> t = transform();
    // Ahead is always horizontal, so the pitch set by LookAt does not feed into the next frame's
    // point.
    const Vector3 q = t->position() + Ahead(t) * kLookDistance;
    glideLookPoint = Vector3(q.x, q.y + std::tan(angle * Mathf::Deg2Rad) * kLookDistance, q.z);
    t->LookAt(glideLookPoint, Vector3::up);
}

void GirlAnimController::TurnStep() {
    // A turnDuration of 0.5 s means 360 degrees a second, or 7.2 degrees in a frame of 0.02 s. The
    // turn ends by time and not by angle, so the sum is close to 180 degrees but not exact.
    const float step = 180.0f / turnDuration * Time::deltaTime();
    // Facing +x the half turn goes the other way round.
    transform()->Rotate(Vector3::up, IsFacingRight() ? -step : step);
    if (!turnTimer.HasElapsed(turnDuration)) return;
    turnTimer.Stop();
    if (const Ref<LookAtController> look = get_LookAt()) look->SetLookActive(true);
}

// ---- hand alignment and the command against the facing -----------------------------------

void GirlAnimController::AlignHandWith(const Ref<GameObject>& object) {
    if (!object || !handTransform) return;
    const Ref<Transform> t = transform();
    const Vector3 p = t->position();
    // Moving her root by the hand's own offset puts the hand, not the root, over the object. Root
    // at 2.0, hand at 2.3 and object at 3.0 give a target of 2.7; height and depth stay as they
    // are.
    const float offsetX = handTransform->position().x - p.x;
    const Vector3 target(object->transform()->position().x - offsetX, p.y, p.z);
    t->set_position(Vector3::Lerp(p, target, Time::deltaTime() * handSnapSpeed));
}

void GirlAnimController::AlignHandWithObjectA() { AlignHandWith(get_HeldObject()); }

void GirlAnimController::AlignHandWithObjectB() { AlignHandWith(get_LinkedObject()); }

// "Inverted" facing is the facing toward +x (the animator's facing value 0).
bool GirlAnimController::IsInputAgainstFacing() const {
    return IsFacingRight() ? InputX > kCommandDeadZone : InputX < -kCommandDeadZone;
}

bool GirlAnimController::IsInputAlongFacing() const {
    return IsFacingRight() ? InputX < -kCommandDeadZone : InputX > kCommandDeadZone;
}

void GirlAnimController::UpdateFacingAnimatorBools() {
    const bool against = IsInputAgainstFacing();
    SetBool(kAgainstFacingParameter, against);
    // The two bools are never both true, and both are false inside the dead zone, for instance at
    // an InputX of 0.05.
    SetBool(kAlongFacingParameter, IsInputAlongFacing() && !against);
}

}  // namespace game
