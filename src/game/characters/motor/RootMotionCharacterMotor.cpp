/*
 * Feeds the animator's root motion into the motor each time the animator moves. Rotation is
 * applied directly to the transform, while displacement is either set as an absolute position,
 * when something else drives the character, or queued through AddPendingMove for the motor to
 * carry out. In between, a grounded or edge-sliding character has its displacement bent along the
 * slope measured by the motor's ground probes.
 */
#include "game/characters/motor/RootMotionCharacterMotor.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

namespace {
bool HasNaN(const Quaternion& q) { return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w); }
}  // namespace

void RootMotionCharacterMotor::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("RootMotionEnabled", RootMotionEnabled);
    r.Field("rootMotionWeight", rootMotionWeight);
}

void RootMotionCharacterMotor::Start() {
    CharacterMotor::Start();
    set_ApplyRootRotation(true);
    controller_ = GetComponent<CharacterAnimBase>();
    consoleSwitch_ = std::make_unique<ConsoleVariable>(kConsoleVariableName, 1, 1);
}

bool RootMotionCharacterMotor::ShouldProjectRootMotion(const Vector3& /*delta*/) {
    return RootMotionEnabled && get_SlopeProjectionOn();
}

void RootMotionCharacterMotor::SetSlopeProjection(bool on) { set_SlopeProjectionOn(on); }

void RootMotionCharacterMotor::OnAnimatorMove() {
    const Ref<Animator> animator = GetAnimator();
    if (!animator || InsightOpen()) return;
    const Ref<engine::Transform> t = transform();
    // Comes before the applyRootMotion test, so rotation is taken over even when displacement is
    // not. A NaN rotation is skipped because it would spoil the transform and every direction
    // derived from it.
    if (get_ApplyRootRotation() && !HasNaN(animator->rootRotation())) t->set_rotation(animator->rootRotation());
    if (!animator->applyRootMotion()) return;
    if (!enabled() || get_IsActiveMode() || get_IsPhysicsDriven()) {
        // Driven by something else: the animation places the object, through walls too.
        t->set_position(animator->rootPosition());
        return;
    }
    Vector3 delta = animator->deltaPosition();
    if (ShouldProjectRootMotion(delta) && !RootMotionUnprojected && enabled() && !get_IsActiveMode() &&
        (get_IsGrounded() || get_IsEdgeSliding())) {
        // The ground under the side the character moves to.
        const Vector3 up = t->up(), forward = t->forward(), right = t->right();
        Vector3 n;
        // The sign tells forward from backward motion. The two probe normals on that side are
        // averaged only if both found ground; otherwise the central ground hit decides.
        if (Vector3::Dot(forward, delta.normalized()) > 0.0f)
            n = !get_NoGroundFrontOuter() && !get_NoGroundFront()
                    ? (GetFrontOuterHit().normal + GetFrontHit().normal) * 0.5f
                    : GetGroundHit().normal;
        else
            n = !get_NoGroundRearOuter() && !get_NoGroundRear() ? (GetRearOuterHit().normal + GetRearHit().normal) * 0.5f
                                                                : GetGroundHit().normal;
        // Rising against a face too steep to walk, which faces along the character, stays as it is.
        const bool keep = delta.y > 0.0f && Vector3::Angle(up, n) > SlopeLimit && Vector3::Dot(forward, n) > 0.0f;
        // The cross product is the slope line in the character's forward plane, so sideways motion
        // is dropped. On flat ground, facing +z, it is (0, 0, 1), and a delta of (0.1, 0, 0.2)
        // becomes (0, 0, 0.2).
        if (!keep) delta = Vector3::Project(delta, Vector3::Cross(n, -right).normalized());
    }
    // Tested after the projection, which can shorten the move.
    if (delta.magnitude() < MinMove) return;
    AddPendingMove(delta);
}

}  // namespace game
