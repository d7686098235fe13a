// CharacterAnimBase: the body's orientation on the ground. It tilts along the ground it stands on
// (blended with its plain heading by the slope weight), turns back upright after a tilt, swings
// to face sideways, and turns to match the facing while the character looks at something. Every
// step but the sideways swing goes through SetRotation, so a controller can redirect them.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

namespace {
// Read on purpose as the raw Euler angles (each 0..360): a small turn the other way reads near
// 360 and so counts as large.
bool AnyAngleAbove(const Vector3& euler, float threshold) {
    return std::fabs(euler.x) > threshold || std::fabs(euler.y) > threshold || std::fabs(euler.z) > threshold;
}
}  // namespace

void CharacterAnimBase::SetRotation(const Quaternion& rotation) { transform()->set_rotation(rotation); }

float CharacterAnimBase::GetSlopeAlignWeight() { return GetFloat(kSlopeAlignParameter); }

void CharacterAnimBase::AlignToGround() {
    CharacterMotor& m = Motor();
    // A swimming character at the surface is held upright.
    const bool forcedUpright = IsMotorOverridden && !IsUnderwater();
    if (!GroundAlignEnabled || !(m.IsGroundedFree() || forcedUpright)) {
        IsRealigning = false;
        return;
    }
    Vector3 normal = Vector3::up;
    if (!forcedUpright) {
        if (m.get_NoGroundFrontOuter() || m.get_NoGroundFront()) {
            normal = m.GetGroundHit().normal.normalized();
        } else {
            // A face steeper than the motor climbs counts as the steepest slope it does climb.
            Vector3 outer = m.GetFrontOuterHit().normal;
            Vector3 front = m.GetFrontHit().normal;
            if (m.IsSteeperThanLimit(outer)) outer = m.GetSlopeLimitDirection(outer.x);
            if (m.IsSteeperThanLimit(front)) front = m.GetSlopeLimitDirection(front.x);
            normal = ((outer + front) * 0.5f).normalized();
        }
    }
    if (Vector3::Angle(normal, Vector3::up) <= m.get_EffectiveSlopeLimit()) AlignToSurface(normal);
    else IsRealigning = false;
}

void CharacterAnimBase::AlignToSurface(const Vector3& normal) {
    const Ref<Transform> t = transform();
    const Quaternion current = t->rotation();
    const Quaternion surface = Quaternion::LookRotation(-Vector3::Cross(normal, t->right()), Vector3::up);
    const Quaternion heading = Motor().KeepUpright ? Quaternion::LookRotation(Vector3::right * GetFacingSign(), Vector3::up)
                                                   : Quaternion::LookRotation(t->forward(), Vector3::up);
    const Quaternion wanted = Quaternion::Slerp(heading, surface, GetSlopeAlignWeight());
    const Vector3 difference = (wanted * Quaternion::Inverse(current)).eulerAngles();
    IsRealigning = AnyAngleAbove(difference, realignThreshold);
    Motor().set_NoOverlapRevert(AnyAngleAbove(difference, noRevertTurnThreshold));
    SetRotation(Quaternion::Slerp(current, wanted, Time::deltaTime() * turnRate));
}

void CharacterAnimBase::RotateTowardsStep(bool fast) {
    const Ref<Transform> t = transform();
    const Quaternion level = Quaternion::LookRotation(-Vector3::Cross(Vector3::up, t->right()), Vector3::up);
    const float rate = turnRate * (fast ? 3.0f : 1.0f);
    SetRotation(Quaternion::Slerp(t->rotation(), level, Time::deltaTime() * rate));
}

void CharacterAnimBase::TurnToSide() {
    const Ref<Transform> t = transform();
    const Quaternion side = Quaternion::Euler(0.0f, IsFacingRight() ? 90.0f : 270.0f, 0.0f);
    t->set_rotation(Quaternion::Slerp(t->rotation(), side, Time::deltaTime() * sideTurnRate));
}

void CharacterAnimBase::SyncFacingWithTransform() {
    const Ref<PathConstraint> look = get_LookAt();
    if (!look || !look->get_HasTarget() || !look->get_Enabled()) return;
    if (IsBusy || GetBool(kTurnParameter)) return;
    const float d = Vector3::Dot(transform()->forward(), Vector3::right);
    if ((d < 0.0f && IsFacingRight()) || (d > 0.0f && !IsFacingRight())) Turn180();
}

}  // namespace game
