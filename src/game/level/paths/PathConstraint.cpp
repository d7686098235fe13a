/*
 * Each Update picks a target on the linked path, turns the object along the path and moves it a
 * time-scaled share of the way. With path mode 0 the target comes from the object's own position,
 * and projection modes 1 to 3 also yield a facing. In the other path modes it comes from the
 * weight, no facing is produced and the rotation is left alone. SetLookActive swaps the projection
 * mode with one kept aside, which Awake first fills.
 */
#include "game/level/paths/PathConstraint.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GeometryMath.h"

namespace game {

void PathConstraint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pathLink", pathLink);
    r.Field("followSpeed", followSpeed);
    r.Field("turnSpeed", turnSpeed);
    r.Field("keepX", keepX);
    r.Field("keepY", keepY);
    r.Field("keepZ", keepZ);
    r.Field("projectionMode", projectionMode);
    r.Field("pathMode", pathMode);
    r.Field("motor", motor);
    r.Field("offset", offset);
    r.Field("constraintEnabled", constraintEnabled);
    r.Field("weight", weight);
    r.Field("fromStart", fromStart);
}

// Without this, switching looking on before it was ever switched off would replace the serialised
// mode with the field's default.
void PathConstraint::Awake() { savedProjectionMode_ = projectionMode; }

Vector3 PathConstraint::GetCurrentPosition() { return transform()->position(); }

Ref<BezierPath> PathConstraint::get_Path() const {
    const Ref<BezierPathLink> link = pathLink;
    return link ? link->get_Path() : Ref<BezierPath>();
}

Vector3 PathConstraint::GetPathSideAt(float x) {
    Vector3 side;
    const Ref<BezierPath> path = get_Path();
    return path && path->TryGetSideAtX(side, x) ? side : Vector3::zero;
}

Vector3 PathConstraint::GetPathNormalAt(float x) {
    Vector3 normal;
    const Ref<BezierPath> path = get_Path();
    return path && path->TryGetNormalAtX(normal, x) ? normal : Vector3::zero;
}

void PathConstraint::Update() {
    if (!constraintEnabled) return;
    const Ref<BezierPath> path = get_Path();
    if (!path) return;
    const Ref<Transform> t = transform();
    // Facing against the path, the object turns to the reversed tangent and keeps its way.
    const float sign = Vector3::Dot(t->forward(), path->get_Direction()) < 0.0f ? -1.0f : 1.0f;

    Vector3 target;
    // Stays zero when no direction is found, and the turn below is then skipped.
    Vector3 facing = Vector3::zero;
    if (pathMode != 0) {
        float w = weight;
        // Wrapping by the floor turns 1.25 into 0.25 and -0.25 into 0.75; exactly 1 becomes 0, the
        // other end of the path.
        if (pathMode != 1) w -= std::floor(w);
        weight = Mathf::Clamp01(w);
        target = path->EvaluateAtDistance(fromStart == 1, weight);
    } else {
        const Vector3 at = t->position();
        switch (static_cast<PathProjection>(projectionMode)) {
            case PathProjection::FlatTangent: target = path->EvaluateSegmentAtXWithFlatTangent(at, facing); break;
            case PathProjection::FlatTangentOwnUp:
                target = path->EvaluateSegmentAtXWithFlatTangent(at, facing, t->up());
                break;
            case PathProjection::Tangent: target = path->EvaluateSegmentAtXWithTangent(at, facing); break;
            default: target = path->EvaluateSegmentAtX(at); break;
        }
    }

    facing = facing * sign;
    target += offset;
    const Vector3 here = t->position();
    // Done after the offset is added, so the offset has no effect on a kept axis.
    if (keepX) target.x = here.x;
    if (keepY) target.y = here.y;
    if (keepZ) target.z = here.z;

    if (IsLooking() && facing != Vector3::zero)
        t->set_rotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(facing, Vector3::up),
                                          Time::deltaTime() * turnSpeed));

    // With followSpeed 1 and a frame of 0.02 s, 2% of the remaining distance is covered.
    const Vector3 p = Vector3::Lerp(GetCurrentPosition(), target, Time::deltaTime() * followSpeed) - GetPositionOffset();
    // One NaN coordinate drops the whole move, so it reaches neither the motor nor the transform;
    // the turn above has already been applied.
    if (!GeometryMath::IsNotNaN(p.x) || !GeometryMath::IsNotNaN(p.y) || !GeometryMath::IsNotNaN(p.z)) return;

    const Ref<CharacterMotor> m = motor;
    // The motor takes a displacement, the transform an absolute position.
    if (m && m->enabled() && !m->get_MovementLocked()) m->Move(p - t->position());
    else t->set_position(p);
}

// Stops at the ends even in a wrapping path mode: 0.9 plus 0.3 gives 1.
void PathConstraint::AddWeight(float amount) { weight = Mathf::Clamp01(weight + amount); }

void PathConstraint::SetLookActive(bool active) {
    if (active) {
        projectionMode = savedProjectionMode_;
        return;
    }
    // A second switch-off finds mode 0 already set; without the check it would overwrite the kept
    // mode with 0.
    if (IsLooking()) savedProjectionMode_ = projectionMode;
    projectionMode = static_cast<int>(PathProjection::Point);
}

void PathConstraint::AddDebugFields(DebugWatchFields& panel) {
    panel.AddBool("Has target", get_HasTarget());
    panel.AddBool("Aligning", IsLooking());
    panel.AddFloat("Weight", weight, 2);
    if (const Ref<BezierPath> path = get_Path()) panel.AddVector("Path point", path->EvaluateAtDistance(fromStart == 1, weight), 2);
}

}  // namespace game
