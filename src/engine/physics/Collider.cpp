/*
 * Connects collider components to the physics world and answers geometric questions about them.
 * Enabling adds a collider to the world, disabling or destroying removes it, and setters only mark
 * what changed. The queries call Sync before they read the shape, and fall back to the transform's
 * position when there is no record or shape.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"

namespace engine {

using physics::World;

void PhysicMaterial::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("dynamicFriction", dynamicFriction);
    r.Field("staticFriction", staticFriction);
    r.Field("bounciness", bounciness);
    r.Field("frictionCombine", frictionCombine);
    r.Field("bounceCombine", bounceCombine);
}

void Collider::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("m_Enabled", enabledFlagRef());
    r.Field("m_IsTrigger", isTrigger_);
    r.Field("m_Material", material_);
}

void Collider::set_isTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    // Shape data is untouched here, so this marks the attachment and not the shape. Without a
    // world only the flag is kept.
    if (World* w = World::IfExists()) w->MarkAttach(this);
}

void Collider::OnEnable() { World::Get().AddCollider(this); }
void Collider::OnDisable() {
    if (World* w = World::IfExists()) w->RemoveCollider(this);
}
// Asks for removal just as OnDisable does, so destruction does not rely on a disable having come
// first.
void Collider::OnDestroy() {
    if (World* w = World::IfExists()) w->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (World* w = World::IfExists()) w->MarkShape(this);
}

// With physicsId_ at 0 or above the world answers. Otherwise the search climbs from the collider's
// own object, so the nearest rigidbody wins.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (physicsId_ >= 0) return World::AttachedBody(this);
    // Off colliders still answer from the hierarchy.
    for (Transform* t = transform().get(); t; t = t->parentPtr_())
        for (Component* c : t->owner_()->components_())
            if (c->GetType().IsA(Rigidbody::StaticType())) return Ref<Rigidbody>(static_cast<Rigidbody*>(c));
    return Ref<Rigidbody>();
}

Bounds Collider::bounds() const {
    World* w = World::IfExists();
    physics::ColliderRec* r = w ? w->Rec(this) : nullptr;
    if (!r) return Bounds(transform()->position(), Vector3::zero);
    w->Sync();
    if (!r->shape) return Bounds(transform()->position(), Vector3::zero);
    btVector3 lo, hi;
    // The box follows the world axes, so it grows as the shape turns: a unit cube turned 45
    // degrees about y gets one about 1.41 wide in x and z.
    r->shape->getAabb(w->ShapeWorldPose(*r), lo, hi);
    Bounds b;
    b.SetMinMax(physics::FromBt(lo), physics::FromBt(hi));
    return b;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    World* w = World::IfExists();
    physics::ColliderRec* r = w ? w->Rec(this) : nullptr;
    if (!r) return transform()->position();
    w->Sync();
    if (!r->shape) return transform()->position();
    const btTransform pose = w->ShapeWorldPose(*r);
    // Works in the shape's own frame, where boxes and capsules line up with the axes. invXform
    // expects a pose without scale, which keeps distances the same in both frames.
    const btVector3 local = pose.invXform(physics::ToBt(position));
    btVector3 nearest;
    if (const auto* box = dynamic_cast<const btBoxShape*>(r->shape.get())) {
        // With half extents of 0.5, a local (2, 0.2, -3) clamps to (0.5, 0.2, -0.5); a point
        // inside comes through unchanged.
        const btVector3 h = box->getHalfExtentsWithMargin();
        nearest = btVector3(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                            std::clamp(local.z(), -h.z(), h.z()));
    } else if (const auto* sphere = dynamic_cast<const btSphereShape*>(r->shape.get())) {
        const btScalar radius = sphere->getRadius();
        // The inside test also keeps a point at the centre from being normalized at zero length.
        nearest = local.length2() <= radius * radius ? local : local.normalized() * radius;
    } else if (const auto* capsule = dynamic_cast<const btCapsuleShape*>(r->shape.get())) {
        const int axis = capsule->getUpAxis();
        // Half the segment between the cap centres, caps not included.
        const btScalar half = capsule->getHalfHeight();
        btVector3 onSegment(0, 0, 0);
        onSegment[axis] = std::clamp(local[axis], -half, half);
        const btVector3 away = local - onSegment;
        const btScalar radius = capsule->getRadius();
        // With radius 0.5, half 0.5 and axis y, a local (3, 4.5, 0) has (0, 0.5, 0) as its segment
        // point; away is (3, 4, 0), length 5, which gives (0.3, 0.9, 0).
        nearest = away.length2() <= radius * radius ? local : onSegment + away.normalized() * radius;
    } else {
        // The world box can be larger than the shape, so this point may lie off the surface.
        return ClosestPointOnBounds(position);
    }
    // Inside: the position itself, not a round trip through the pose.
    if (nearest == local) return position;
    return physics::FromBt(pose * nearest);
}

// The fields go to the reflector directly; unlike the setters, this does not call ShapeChanged.
void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("m_Center", center_);
    r.Field("m_Size", size_);
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("m_Center", center_);
    r.Field("m_Radius", radius_);
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("m_Center", center_);
    r.Field("m_Radius", radius_);
    r.Field("m_Height", height_);
    r.Field("m_Direction", direction_);
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("m_Mesh", sharedMesh_);
    r.Field("m_Convex", convex_);
}

}  // namespace engine
