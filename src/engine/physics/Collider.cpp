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
    if (World* w = World::IfExists()) w->MarkAttach(this);
}

void Collider::OnEnable() { World::Get().AddCollider(this); }
void Collider::OnDisable() {
    if (World* w = World::IfExists()) w->RemoveCollider(this);
}
void Collider::OnDestroy() {
    if (World* w = World::IfExists()) w->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (World* w = World::IfExists()) w->MarkShape(this);
}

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
    r->shape->getAabb(w->ShapeWorldPose(*r), lo, hi);
    Bounds b;
    b.SetMinMax(physics::FromBt(lo), physics::FromBt(hi));
    return b;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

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
