/*
 * Passes the component's settings, motion and forces on to the Bullet body that the physics world
 * keeps for it. Calls that need the live body sync the world first, so changes still waiting there
 * reach Bullet before a velocity is read or a force lands. Once a body exists, velocity and pose
 * are answered from Bullet; the component's own fields and its transform stand in until then.
 * Forces and velocities leave a kinematic body alone: it is moved through its transform or through
 * move requests left in its record.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::FromBt;
using physics::ToBt;
using physics::World;

namespace {
// Null when there is no world or it has no Bullet body for this component, and callers must handle
// that. The pointer is fetched after the sync because a sync may rebuild the body, so use it at
// once and do not keep it.
btRigidBody* BodyFor(const Rigidbody* rb) {
    World* w = World::IfExists();
    if (!w) return nullptr;
    w->Sync();
    return w->BodyOf(rb);
}
}  // namespace

// The velocities, the centre of mass and detectCollisions_ are not passed, so nothing that goes
// through the reflector carries them.
void Rigidbody::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("m_Mass", mass_);
    r.Field("m_Drag", drag_);
    r.Field("m_AngularDrag", angularDrag_);
    r.Field("m_UseGravity", useGravity_);
    r.Field("m_IsKinematic", isKinematic_);
    r.Field("m_Interpolate", interpolation_);
    r.Field("m_Constraints", constraints_);
    r.Field("m_CollisionDetection", collisionDetection_);
    r.Field("m_SolverIterations", solverIterations_);
}

void Rigidbody::OnEnable() { World::Get().AddBody(this); }
void Rigidbody::OnDisable() {
    if (World* w = World::IfExists()) w->RemoveBody(this);
}
void Rigidbody::OnDestroy() {
    if (World* w = World::IfExists()) w->RemoveBody(this);
}

// False keeps the centre of mass as it is; only a change of that asks for a rebuild.
void Rigidbody::Changed() {
    if (World* w = World::IfExists()) w->MarkBody(this, false);
}

// Bullet treats a mass of zero as a static body, so zero and negative values become 1e-7.
void Rigidbody::set_mass(float m) { mass_ = m < 1e-7f ? 1e-7f : m; }
void Rigidbody::set_useGravity(bool g) { useGravity_ = g; }
void Rigidbody::set_isKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    Changed();
}
void Rigidbody::set_constraints(int c) { constraints_ = c; }
void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode m) { collisionDetection_ = m; }
void Rigidbody::set_detectCollisions(bool d) { detectCollisions_ = d; }

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyFor(this)) return FromBt(b->getLinearVelocity());
    return velocity_;
}
// On a kinematic body the value stays in the field, while velocity() goes on reading Bullet's.
// Setting a velocity does not wake a Bullet body, hence the activate.
void Rigidbody::set_velocity(const Vector3& v) {
    velocity_ = v;
    if (btRigidBody* b = BodyFor(this)) {
        if (isKinematic_) return;
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyFor(this)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}
void Rigidbody::set_angularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (btRigidBody* b = BodyFor(this)) {
        if (isKinematic_) return;
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

Vector3 Rigidbody::centerOfMass() const {
    World* w = World::IfExists();
    physics::BodyRec* b = w ? (w->Sync(), w->Body(this)) : nullptr;
    return b ? b->com : com_;
}
// Bullet puts a body's origin at its centre of mass, so a new centre shifts the shapes relative to
// the body and needs a rebuild.
void Rigidbody::set_centerOfMass(const Vector3& c) {
    com_ = c;
    comSet_ = true;
    if (World* w = World::IfExists()) w->MarkBody(this, true);
}
void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    if (World* w = World::IfExists()) w->MarkBody(this, true);
}
// The centre is turned but not scaled: (0,1,0) on an unturned transform at (5,0,0) gives (5,1,0)
// whatever its scale.
Vector3 Rigidbody::worldCenterOfMass() const {
    Transform* t = transform().get();
    return t->position() + t->rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const {
    World* w = World::IfExists();
    if (physics::BodyRec* b = w ? (w->Sync(), w->Body(this)) : nullptr)
        if (b->body) {
            // A kinematic body's newest pose is in its motion state; Bullet copies it to the body
            // only during a step.
            const btTransform& p = b->kinematic ? b->motion->target : b->body->getWorldTransform();
            // Goes back from the centre of mass to the transform's origin. With the body at
            // (0,3,0), a centre of (0,1,0) and a quarter turn about z, the offset becomes (-1,0,0)
            // and the result (1,3,0).
            return FromBt(p.getOrigin()) - FromBt(p.getRotation()) * b->com;
        }
    return transform()->position();
}
void Rigidbody::set_position(const Vector3& p) { transform()->set_position(p); }
Quaternion Rigidbody::rotation() const {
    World* w = World::IfExists();
    if (physics::BodyRec* b = w ? (w->Sync(), w->Body(this)) : nullptr)
        if (b->body) {
            const btTransform& p = b->kinematic ? b->motion->target : b->body->getWorldTransform();
            return FromBt(p.getRotation());
        }
    return transform()->rotation();
}
void Rigidbody::set_rotation(const Quaternion& q) { transform()->set_rotation(q); }

// Only a kinematic body with a record defers the move; otherwise the transform jumps at once. A
// second call before the request is taken up replaces the first. Rotation has its own flag, so
// either can be asked for alone.
void Rigidbody::MovePosition(const Vector3& p) {
    World* w = World::IfExists();
    physics::BodyRec* b = w ? w->Body(this) : nullptr;
    if (!b || !isKinematic_) {
        transform()->set_position(p);
        return;
    }
    b->pendingMove = true;
    b->movePos = p;
    w->MarkMove(this);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    World* w = World::IfExists();
    physics::BodyRec* b = w ? w->Body(this) : nullptr;
    if (!b || !isKinematic_) {
        transform()->set_rotation(q);
        return;
    }
    b->pendingRotate = true;
    b->moveRot = Quaternion::Normalize(q);
    w->MarkMove(this);
}

namespace {
// Force and acceleration act over the next step; impulse and velocity change at once.
btVector3 Scaled(const Vector3& v, ForceMode mode, float mass) {
    btVector3 f = ToBt(v);
    // Cancels Bullet's later division by mass: an acceleration of 3 on mass 2 becomes a force of
    // 6.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    return f;
}
bool IsImpulse(ForceMode m) { return m == ForceMode::Impulse || m == ForceMode::VelocityChange; }
// A push wakes a sleeping body. An impulse changes the velocity at once, so it also starts the
// body's count toward sleep again; a force on an awake body leaves the count alone, so a body
// that a steady force holds at rest (afloat, pressed to a wall) still falls asleep.
void WakeFor(btRigidBody* b, ForceMode mode) {
    if (IsImpulse(mode) || b->getActivationState() == ISLAND_SLEEPING) b->activate(true);
}
}  // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = BodyFor(this);
    if (!b || isKinematic_) return;
    btVector3 f = Scaled(force, mode, mass_);
    if (IsImpulse(mode)) b->applyCentralImpulse(f);
    else b->applyCentralForce(f);
    WakeFor(b, mode);
}
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->rotation() * force, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = BodyFor(this);
    if (!b || isKinematic_) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Angular acceleration: scale by the inertia about each principal axis.
        btVector3 inv = b->getInvInertiaDiagLocal();
        btMatrix3x3 basis = b->getWorldTransform().getBasis();
        // Vector times matrix applies the transpose, which for a rotation is the inverse: world
        // axes to the body's principal axes.
        btVector3 local = t * basis;
        // With an inverse inertia of 0.25, an angular acceleration of 2 becomes a torque of 8,
        // which Bullet turns back into 2. An axis with inverse inertia 0 cannot turn, so it gets
        // no torque and the division by zero is avoided.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        t = basis * local;
    }
    if (IsImpulse(mode)) b->applyTorqueImpulse(t);
    else b->applyTorque(t);
    WakeFor(b, mode);
}
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->rotation() * torque, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* b = BodyFor(this);
    if (!b || isKinematic_) return;
    btVector3 f = Scaled(force, mode, mass_);
    // Bullet wants the arm from the centre of mass in world axes: (0,10,0) applied at an arm of
    // (1,0,0) adds a torque of (0,0,10).
    btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    if (IsImpulse(mode)) b->applyImpulse(f, rel);
    else b->applyForce(f, rel);
    WakeFor(b, mode);
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    btRigidBody* b = BodyFor(this);
    if (!b) return velocity_;
    // Despite its name, the Bullet call takes an offset in world axes and adds the spin's share to
    // the linear velocity.
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}
Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& relativePoint) const {
    return GetPointVelocity(transform()->TransformPoint(relativePoint));
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyFor(this);
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    btRigidBody* b = BodyFor(this);
    if (!b || isKinematic_) return;
    // Cleared first, so that a later wake does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyFor(this)) b->activate(true);
}

}  // namespace engine
