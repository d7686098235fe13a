// The body's orientation on the ground and the probe reach on a slope.
#include "game/characters/animation/controller/CharacterSlope.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

namespace {
// Read on purpose as the raw Euler angles (each 0..360): a small turn the other way reads near
// 360 and so counts as large.
bool AnyAngleAbove(const Vector3& euler, float threshold) {
    return std::fabs(euler.x) > threshold || std::fabs(euler.y) > threshold || std::fabs(euler.z) > threshold;
}
}  // namespace

// Picks one normal for the body and hands it to AlignToSurface. Each path that does not turn the
// body clears IsRealigning, so the flag cannot outlast the turn it describes.
void CharacterSlope::AlignToGround() {
    CharacterMotor& m = c_.Motor();
    // A swimming character at the surface is held upright.
    const bool forcedUpright = c_.IsMotorOverridden && !c_.IsUnderwater();
    if (!GroundAlignEnabled || !(m.IsGroundedFree() || forcedUpright)) {
        IsRealigning = false;
        return;
    }
    Vector3 normal = Vector3::up;
    if (!forcedUpright) {
        // With either front probe off the ground there is no pair to average, so the single ground
        // hit is used.
        if (m.get_NoGroundFrontOuter() || m.get_NoGroundFront()) {
            normal = m.GetGroundHit().normal.normalized();
        } else {
            // A face steeper than the motor climbs counts as the steepest slope it does climb.
            Vector3 outer = m.GetFrontOuterHit().normal;
            Vector3 front = m.GetFrontHit().normal;
            if (m.IsSteeperThanLimit(outer)) outer = m.GetSlopeLimitDirection(outer.x);
            if (m.IsSteeperThanLimit(front)) front = m.GetSlopeLimitDirection(front.x);
            // Averaging spreads a change of slope over both probes: level ground and a 30 degree
            // face give 15 degrees.
            normal = ((outer + front) * 0.5f).normalized();
        }
    }
    // The central hit is not capped above, so it can still be too steep here; the body then keeps
    // its rotation.
    if (Vector3::Angle(normal, Vector3::up) <= m.get_EffectiveSlopeLimit()) AlignToSurface(normal);
    else IsRealigning = false;
}

void CharacterSlope::AlignToSurface(const Vector3& normal) {
    const Ref<Transform> t = c_.transform();
    const Quaternion current = t->rotation();
    // The negated cross product is the body's forward direction laid along the surface. On level
    // ground it has no pitch.
    const Quaternion surface = Quaternion::LookRotation(-Vector3::Cross(normal, t->right()), Vector3::up);
    // KeepUpright takes the exact world side as the heading; otherwise the current forward is
    // used, with whatever pitch it already has.
    const Quaternion heading = c_.Motor().KeepUpright
                                   ? Quaternion::LookRotation(Vector3::right * c_.GetFacingSign(), Vector3::up)
                                   : Quaternion::LookRotation(t->forward(), Vector3::up);
    // A weight of 0 keeps the heading and ignores the slope, 1 follows the surface fully.
    const Quaternion wanted = Quaternion::Slerp(heading, surface, c_.GetSlopeAlignWeight());
    // Measured before this frame's rotation, so both flags describe the turn still to be made.
    // Each call rewrites them, which also lowers them once the body is close enough.
    const Vector3 difference = (wanted * Quaternion::Inverse(current)).eulerAngles();
    IsRealigning = AnyAngleAbove(difference, realignThreshold);
    c_.Motor().set_NoOverlapRevert(AnyAngleAbove(difference, noRevertTurnThreshold));
    c_.SetRotation(Quaternion::Slerp(current, wanted, Time::deltaTime() * turnRate));
}

void CharacterSlope::RotateTowardsStep(bool fast) {
    const Ref<Transform> t = c_.transform();
    // World up stands in for the ground normal, so this levels the body along its present facing
    // whatever the slope; fast triples the rate.
    const Quaternion level = Quaternion::LookRotation(-Vector3::Cross(Vector3::up, t->right()), Vector3::up);
    const float rate = turnRate * (fast ? 3.0f : 1.0f);
    c_.SetRotation(Quaternion::Slerp(t->rotation(), level, Time::deltaTime() * rate));
}

void CharacterSlope::TurnToSide() {
    const Ref<Transform> t = c_.transform();
    // A yaw of 90 faces +x and 270 faces -x. Pitch and roll are 0 in the target, so they fade out
    // during the turn.
    const Quaternion side = Quaternion::Euler(0.0f, c_.IsFacingRight() ? 90.0f : 270.0f, 0.0f);
    t->set_rotation(Quaternion::Slerp(t->rotation(), side, Time::deltaTime() * sideTurnRate));
}

void CharacterSlope::UpdateProbeScale(bool useSlope) {
    CharacterMotor& m = c_.Motor();
    // The scale is written on every call, so turning the slope off brings the probes back to 1.
    float scale = 1.0f;
    if (useSlope && m.get_SlopeLimitEnabled()) {
        const float limit = m.get_EffectiveSlopeLimit();
        const float angle = Vector3::Angle(m.GetAverageOuterNormal(), Vector3::up);
        // Grows with the share of the limit in use: 20 degrees under a limit of 40 gives 1.25, and
        // from the limit up it stays at 1.5. The check on limit avoids a division by zero and
        // leaves the scale at 1.
        scale = 1.0f + 0.5f * Mathf::Clamp01(limit > 0.0f ? angle / limit : 0.0f);
    }
    m.set_ProbeScale(scale);
}

}  // namespace game
