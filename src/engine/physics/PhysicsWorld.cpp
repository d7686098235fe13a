#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine::physics {

namespace {

World*& Instance() {
    static World* w = nullptr;
    return w;
}

const bool hooksInstalled = [] {
    Runtime::AddStaticHook(FramePhase::FixedStep, kHookPhysicsStep, [] {
        if (World* w = World::IfExists()) w->Step(Time::fixedDeltaTime());
    });
    Runtime::AddStaticHook(FramePhase::FixedMessages, kHookPhysicsMessages, [] {
        if (World* w = World::IfExists()) w->DeliverMessages();
    });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetPhysics, [] {
        World::Destroy();
        World::ResetSettings();
    });
    return true;
}();

float Combine(PhysicMaterialCombine mode, float a, float b) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    if (World* w = World::IfExists()) w->ApplyMaterialCombine(cp, w0, index0, w1, index1);
    return true;
}

// Pairs that the layers, ignore lists and rigidbody rules rule out never reach the narrow phase.
struct OverlapFilter : btOverlapFilterCallback {
    World* world;
    explicit OverlapFilter(World* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a && b && world->ObjectsMayCollide(a, b);
    }
};

class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* c, World* w) : btCollisionDispatcher(c), world_(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!world_->ObjectsMayCollide(a, b)) return false;
        // Triggers keep reporting while a body sleeps inside them.
        if (world_->IsTriggerObject(a) || world_->IsTriggerObject(b))
            return a->checkCollideWith(b) && b->checkCollideWith(a);
        return btCollisionDispatcher::needsCollision(a, b);
    }

private:
    World* world_;
};

// Bodies with several colliders are one Bullet object: drop contacts of child pairs that
// must not touch.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    World* w = World::IfExists();
    if (!w || !pair.m_algorithm) return;
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getUserIndex() >= 0 && b->getUserIndex() >= 0) return;  // two single colliders
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        btPersistentManifold* man = manifolds[m];
        for (int i = man->getNumContacts() - 1; i >= 0; --i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            int ca = w->ColliderOfObject(man->getBody0(), pt.m_index0);
            int cb = w->ColliderOfObject(man->getBody1(), pt.m_index1);
            if (ca < 0 || cb < 0 || !w->CollidePair(ca, cb)) man->removeContactPoint(i);
        }
    }
}

Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

bool ShapeKey::operator==(const ShapeKey& o) const {
    return kind == o.kind && std::memcmp(v, o.v, sizeof v) == 0 && mesh == o.mesh && meshVersion == o.meshVersion;
}

World::Settings::Settings() {
    for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
}

World::Settings& World::settings() {
    static Settings s;
    return s;
}

void World::ResetSettings() { settings() = Settings(); }

World& World::Get() {
    if (!Instance()) Instance() = new World();
    return *Instance();
}
World* World::IfExists() { return Instance(); }
void World::Destroy() {
    delete Instance();
    Instance() = nullptr;
}

World::World() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<OverlapFilter>(this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(settings().gravity));
    world_->setForceUpdateAllAabbs(false);
    // Fixed solver settings: the same steps give the same numbers.
    btContactSolverInfo& si = world_->getSolverInfo();
    si.m_numIterations = 10;
    si.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    gContactAddedCallback = &MaterialCallback;
}

World::~World() {
    for (auto& j : joints_)
        if (j.constraint) world_->removeConstraint(j.constraint.get());
    for (auto& b : bodies_)
        if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
    for (auto& c : colliders_)
        if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    graveyard_.clear();
    world_.reset();
    if (gContactAddedCallback == &MaterialCallback) gContactAddedCallback = nullptr;
}

// ---- lookups ---------------------------------------------------------------------------

Ref<Rigidbody> World::AttachedBody(const Collider* c) {
    for (Transform* t = c->transform().get(); t; t = t->parentPtr_())
        for (Component* comp : t->owner_()->components_())
            if (comp->GetType().IsA(Rigidbody::StaticType())) {
                auto* rb = static_cast<Rigidbody*>(comp);
                if (rb->physicsId_ >= 0) return Ref<Rigidbody>(rb);
            }
    return Ref<Rigidbody>();
}

ColliderRec* World::Rec(const Collider* c) {
    if (!c || c->physicsId_ < 0 || c->physicsId_ >= int(colliders_.size())) return nullptr;
    ColliderRec& r = colliders_[size_t(c->physicsId_)];
    return r.collider == c ? &r : nullptr;
}

BodyRec* World::Body(const Rigidbody* rb) {
    if (!rb || rb->physicsId_ < 0 || rb->physicsId_ >= int(bodies_.size())) return nullptr;
    BodyRec& b = bodies_[size_t(rb->physicsId_)];
    return b.rb == rb ? &b : nullptr;
}

btRigidBody* World::BodyOf(const Rigidbody* rb) {
    BodyRec* b = Body(rb);
    return b ? b->body.get() : nullptr;
}

int World::ColliderOfObject(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() >= 0) return o->getUserIndex();
    int bi = o->getUserIndex2();
    if (bi < 0 || bi >= int(bodies_.size())) return -1;
    const BodyRec& b = bodies_[size_t(bi)];
    if (b.solids.size() == 1) return b.solids[0];
    if (childIndex < 0 || childIndex >= int(b.solids.size())) return -1;
    return b.solids[size_t(childIndex)];
}

int World::ColliderOfShape(const btCollisionObject* o, const btCollisionShape* shape, int childIndex) const {
    if (o->getUserIndex() >= 0) return o->getUserIndex();
    if (shape && shape->getUserIndex() >= 0 && !shape->isCompound()) return shape->getUserIndex();
    return ColliderOfObject(o, childIndex);
}

bool World::IsTriggerObject(const btCollisionObject* o) const {
    int id = o->getUserIndex();
    return id >= 0 && colliders_[size_t(id)].trigger;
}

bool World::CollidePair(int a, int b) const {
    const ColliderRec& ra = colliders_[size_t(a)];
    const ColliderRec& rb = colliders_[size_t(b)];
    if (!ra.collider || !rb.collider || a == b) return false;
    if (ra.body >= 0 && ra.body == rb.body) return false;
    const Settings& s = settings();
    if (!(s.layerMatrix[ra.layer & 31] & (1u << (rb.layer & 31)))) return false;
    if (!s.ignoredPairs.empty() &&
        s.ignoredPairs.count({std::min(ra.order, rb.order), std::max(ra.order, rb.order)}))
        return false;
    if (ra.body < 0 && rb.body < 0) return false;
    if (ra.trigger || rb.trigger) return true;
    // Solid contacts matter only when something can be pushed.
    bool dynA = ra.body >= 0 && !bodies_[size_t(ra.body)].kinematic;
    bool dynB = rb.body >= 0 && !bodies_[size_t(rb.body)].kinematic;
    return dynA || dynB;
}

bool World::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    auto ids = [this](const btCollisionObject* o, int& single) -> const std::vector<int>* {
        single = o->getUserIndex();
        if (single >= 0) return nullptr;
        int bi = o->getUserIndex2();
        return bi >= 0 && bi < int(bodies_.size()) ? &bodies_[size_t(bi)].solids : nullptr;
    };
    int sa, sb;
    const std::vector<int>* la = ids(a, sa);
    const std::vector<int>* lb = ids(b, sb);
    auto forEach = [](int single, const std::vector<int>* list, auto&& f) {
        if (single >= 0) return f(single);
        if (list)
            for (int id : *list)
                if (f(id)) return true;
        return false;
    };
    return forEach(sa, la, [&](int x) { return forEach(sb, lb, [&](int y) { return CollidePair(x, y); }); });
}

void World::ApplyMaterialCombine(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int index0,
                                 const btCollisionObjectWrapper* w1, int index1) const {
    int a = ColliderOfShape(w0->getCollisionObject(), w0->getCollisionShape(), index0);
    int b = ColliderOfShape(w1->getCollisionObject(), w1->getCollisionShape(), index1);
    if (a < 0 || b < 0) return;
    PhysicMaterial def;
    const PhysicMaterial* ma = colliders_[size_t(a)].collider->material().get();
    const PhysicMaterial* mb = colliders_[size_t(b)].collider->material().get();
    if (!ma) ma = &def;
    if (!mb) mb = &def;
    // The engine uses the larger combine mode of the two.
    auto mode = [](PhysicMaterialCombine x, PhysicMaterialCombine y) {
        return PhysicMaterialCombine(std::max(int(x), int(y)));
    };
    cp.m_combinedFriction =
        Combine(mode(ma->frictionCombine, mb->frictionCombine), ma->dynamicFriction, mb->dynamicFriction);
    cp.m_combinedRestitution =
        Combine(mode(ma->bounceCombine, mb->bounceCombine), ma->bounciness, mb->bounciness);
}

// ---- registration ----------------------------------------------------------------------

void World::AddCollider(Collider* c) {
    if (Rec(c)) return;
    int id;
    if (!freeColliders_.empty()) {
        id = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        id = int(colliders_.size());
        colliders_.emplace_back();
    }
    ColliderRec& r = colliders_[size_t(id)];
    r = ColliderRec();
    r.collider = c;
    r.ref = Ref<Collider>(c);
    r.order = c->GetInstanceID();
    c->physicsId_ = id;
    structureDirty_ = true;
}

void World::RemoveCollider(Collider* c) {
    ColliderRec* r = Rec(c);
    if (!r) return;
    int id = c->physicsId_;
    ForgetPairsOf(id);
    RemoveStandalone(*r);
    if (r->body >= 0) bodies_[size_t(r->body)].needsRebuild = true;
    r->collider = nullptr;
    r->ref.reset();
    Bury(*r);
    c->physicsId_ = -1;
    // A body's compound may still hold the shape: the slot is reused after the next rebuild.
    pendingFreeColliders_.push_back(id);
    structureDirty_ = true;
}

void World::Bury(ColliderRec& r) {
    if (!r.shape) return;
    Grave g;
    g.shape = std::move(r.shape);
    g.meshArray = std::move(r.meshArray);
    g.vertices = std::move(r.meshVertices);
    g.indices = std::move(r.meshIndices);
    graveyard_.push_back(std::move(g));
    r.meshVertices.clear();
    r.meshIndices.clear();
}

void World::AddBody(Rigidbody* rb) {
    if (Body(rb)) return;
    int id;
    if (!freeBodies_.empty()) {
        id = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        id = int(bodies_.size());
        bodies_.emplace_back();
    }
    BodyRec& b = bodies_[size_t(id)];
    b = BodyRec();
    b.rb = rb;
    b.ref = Ref<Rigidbody>(rb);
    b.order = rb->GetInstanceID();
    rb->physicsId_ = id;
    structureDirty_ = true;
}

void World::RemoveBody(Rigidbody* rb) {
    BodyRec* b = Body(rb);
    if (!b) return;
    int id = rb->physicsId_;
    if (b->body) {
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    for (auto& j : joints_)
        if (j.constraint && (j.bodyA == b->body.get() || j.bodyB == b->body.get())) DropJoint(j);
    if (b->body && b->body->isInWorld()) world_->removeRigidBody(b->body.get());
    for (int cid : b->solids) ForgetPairsOf(cid);
    for (int cid : b->triggers) ForgetPairsOf(cid);
    b->rb = nullptr;
    b->ref.reset();
    b->body.reset();
    b->compound.reset();
    b->motion.reset();
    b->solids.clear();
    b->triggers.clear();
    rb->physicsId_ = -1;
    for (auto& c : colliders_)
        if (c.collider && c.body == id) {
            RemoveStandalone(c);
            c.body = -1;
            c.built = false;
        }
    structureDirty_ = true;
    freeBodies_.push_back(id);
}

void World::AddJoint(Joint* j) {
    for (auto& r : joints_)
        if (r.joint == j) return;
    int id;
    if (!freeJoints_.empty()) {
        id = freeJoints_.back();
        freeJoints_.pop_back();
    } else {
        id = int(joints_.size());
        joints_.emplace_back();
    }
    JointRec& r = joints_[size_t(id)];
    r.joint = j;
    r.ref = Ref<Joint>(j);
    r.dirty = true;
    j->physicsId_ = id;
    posesDirty_ = true;
}

void World::RemoveJoint(Joint* j) {
    if (j->physicsId_ < 0 || j->physicsId_ >= int(joints_.size())) return;
    JointRec& r = joints_[size_t(j->physicsId_)];
    if (r.joint != j) return;
    DropJoint(r);
    r.joint = nullptr;
    r.ref.reset();
    freeJoints_.push_back(j->physicsId_);
    j->physicsId_ = -1;
}

void World::MarkShape(Collider* c) {
    if (Rec(c)) posesDirty_ = true;
}

void World::MarkJoint(Joint* j) {
    if (j->physicsId_ >= 0 && j->physicsId_ < int(joints_.size()) && joints_[size_t(j->physicsId_)].joint == j) {
        joints_[size_t(j->physicsId_)].dirty = true;
        posesDirty_ = true;
    }
}

void World::FilterChanged() {
    for (auto& c : colliders_)
        if (c.object) CleanPairsOf(c.object.get());
    for (auto& b : bodies_)
        if (b.body) CleanPairsOf(b.body.get());
}

void World::FilterChanged(const Collider* a, const Collider* b) {
    for (const Collider* c : {a, b}) {
        ColliderRec* r = Rec(c);
        if (!r) continue;
        if (r->object) CleanPairsOf(r->object.get());
        else if (r->body >= 0 && bodies_[size_t(r->body)].body) CleanPairsOf(bodies_[size_t(r->body)].body.get());
    }
}

void World::CleanPairsOf(btCollisionObject* o) {
    // Pairs are admitted when proxies first overlap: re-adding the object lets the broad phase
    // judge its pairs again under the new rules.
    if (!o->getBroadphaseHandle()) return;
    if (btRigidBody* body = btRigidBody::upcast(o)) {
        world_->removeRigidBody(body);
        world_->addRigidBody(body);
    } else {
        world_->removeCollisionObject(o);
        world_->addCollisionObject(o);
    }
}

void World::ForgetPairsOf(int colliderId) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == colliderId || it->second.b == colliderId) {
            events_.push_back({EventKind::Exit, it->second});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- shapes and structure --------------------------------------------------------------

void World::BuildShape(ColliderRec& r) {
    Collider* c = r.collider;
    Transform* t = c->transform().get();
    Vector3 s = t->lossyScale();
    ShapeKey key;
    Vector3 center;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        key.kind = 0;
        center = box->center();
        Vector3 size = box->size();
        float v[] = {center.x, center.y, center.z, size.x, size.y, size.z, s.x, s.y, s.z};
        std::copy(std::begin(v), std::end(v), key.v);
    } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
        key.kind = 1;
        center = sp->center();
        float v[] = {center.x, center.y, center.z, sp->radius(), s.x, s.y, s.z};
        std::copy(std::begin(v), std::end(v), key.v);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        key.kind = 2;
        center = cap->center();
        float v[] = {center.x, center.y, center.z, cap->radius(), cap->height(), float(cap->direction()),
                     s.x, s.y, s.z};
        std::copy(std::begin(v), std::end(v), key.v);
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        key.kind = 3;
        Mesh* m = mc->sharedMesh().get();
        key.mesh = m;
        key.meshVersion = m ? m->changeVersion_() : 0;
        float v[] = {s.x, s.y, s.z, mc->convex() ? 1.0f : 0.0f};
        std::copy(std::begin(v), std::end(v), key.v);
    }
    if (r.shape && key == r.key) return;
    r.key = key;
    bool hadObject = r.object && r.object->getBroadphaseHandle();
    if (hadObject) world_->removeCollisionObject(r.object.get());
    Bury(r);
    Vector3 as = AbsV(s);
    r.scaledCenter = Vector3::Scale(center, s);
    switch (key.kind) {
        case 0: {
            Vector3 h = Vector3::Scale(AbsV(static_cast<BoxCollider*>(c)->size()), as) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            float smallest = std::min({h.x, h.y, h.z});
            box->setMargin(std::max(0.0f, std::min(0.01f, smallest * 0.5f)));
            r.shape = std::move(box);
            break;
        }
        case 1: {
            float rad = std::fabs(static_cast<SphereCollider*>(c)->radius()) * std::max({as.x, as.y, as.z});
            r.shape = std::make_unique<btSphereShape>(rad);
            break;
        }
        case 2: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            int d = cap->direction() == 0 || cap->direction() == 2 ? cap->direction() : 1;
            float across = d == 0 ? std::max(as.y, as.z) : d == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
            float rad = std::fabs(cap->radius()) * across;
            float h = std::fabs(cap->height()) * as[d];
            float cyl = std::max(0.0f, h - 2.0f * rad);
            if (d == 0) r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            else if (d == 2) r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            else r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
            break;
        }
        case 3: {
            auto* mc = static_cast<MeshCollider*>(c);
            Mesh* m = mc->sharedMesh().get();
            if (m && !m->vertices().empty())
                for (const Vector3& v : m->vertices()) {
                    Vector3 p = Vector3::Scale(v, s);
                    r.meshVertices.insert(r.meshVertices.end(), {p.x, p.y, p.z});
                }
            if (m) r.meshIndices = m->triangles();
            if (mc->convex() && !r.meshVertices.empty()) {
                auto hull = std::make_unique<btConvexHullShape>(r.meshVertices.data(),
                                                                int(r.meshVertices.size() / 3), int(3 * sizeof(btScalar)));
                hull->setMargin(0.0f);
                r.shape = std::move(hull);
            } else if (!mc->convex() && !r.meshIndices.empty()) {
                btIndexedMesh im;
                im.m_numTriangles = int(r.meshIndices.size() / 3);
                im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(r.meshIndices.data());
                im.m_triangleIndexStride = 3 * sizeof(int);
                im.m_numVertices = int(r.meshVertices.size() / 3);
                im.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
                im.m_vertexStride = 3 * sizeof(btScalar);
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                r.meshArray->addIndexedMesh(im, PHY_INTEGER);
                r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            } else {
                r.shape = std::make_unique<btEmptyShape>();
            }
            break;
        }
        default: r.shape = std::make_unique<btEmptyShape>(); break;
    }
    r.shape->setUserIndex(int(&r - colliders_.data()));
    if (r.object) {
        r.object->setCollisionShape(r.shape.get());
        if (hadObject) world_->addCollisionObject(r.object.get());
    }
    if (r.body >= 0) bodies_[size_t(r.body)].needsRebuild = true;
}

void World::RemoveStandalone(ColliderRec& r) {
    if (!r.object) return;
    if (r.object->getBroadphaseHandle()) world_->removeCollisionObject(r.object.get());
    r.object.reset();
}

btTransform World::BodyPoseFromTransform(const BodyRec& b) const {
    Transform* t = b.rb->transform().get();
    Quaternion q = t->rotation();
    return ToBt(t->position() + q * b.com, q);
}

void World::RebuildStructure() {
    structureDirty_ = false;
    posesDirty_ = true;
    // Which body each collider moves with.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRec& r = colliders_[i];
        if (!r.collider) continue;
        BuildShape(r);
        Ref<Rigidbody> rb = AttachedBody(r.collider);
        int body = rb ? rb->physicsId_ : -1;
        bool trigger = r.collider->isTrigger();
        if (body != r.body || trigger != r.trigger || !r.built) {
            if (r.body >= 0) bodies_[size_t(r.body)].needsRebuild = true;
            if (body >= 0) bodies_[size_t(body)].needsRebuild = true;
            ForgetPairsOf(int(i));
            RemoveStandalone(r);
            r.body = body;
            r.trigger = trigger;
            r.built = true;
        }
    }
    for (size_t bi = 0; bi < bodies_.size(); ++bi) {
        BodyRec& b = bodies_[bi];
        if (!b.rb) continue;
        std::vector<int> solids, triggers;
        for (size_t i = 0; i < colliders_.size(); ++i) {
            const ColliderRec& r = colliders_[i];
            if (r.collider && r.body == int(bi)) (r.trigger ? triggers : solids).push_back(int(i));
        }
        if (solids != b.solids || triggers != b.triggers) b.needsRebuild = true;
        b.solids = std::move(solids);
        b.triggers = std::move(triggers);
        if (b.needsRebuild || !b.body) RebuildBody(int(bi));
    }
    // Static colliders and triggers are Bullet objects of their own.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRec& r = colliders_[i];
        if (!r.collider || r.object || (r.body >= 0 && !r.trigger)) continue;
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(r.shape.get());
        r.object->setUserIndex(int(i));
        r.object->setUserIndex2(r.body);
        int flags = r.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        flags |= r.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.object->setCollisionFlags(flags);
        if (r.body >= 0) r.object->setActivationState(DISABLE_DEACTIVATION);
        r.pose = ShapeWorldPose(r);
        r.object->setWorldTransform(r.pose);
        world_->addCollisionObject(r.object.get());
    }
}

btTransform World::ShapeWorldPose(const ColliderRec& r) const {
    if (r.body >= 0) {
        const BodyRec& b = bodies_[size_t(r.body)];
        if (b.body) return b.body->getWorldTransform() * r.local;
    }
    Transform* t = r.collider->transform().get();
    Quaternion q = t->rotation();
    return ToBt(t->position() + q * r.scaledCenter, q);
}

void World::RebuildBody(int id) {
    BodyRec& b = bodies_[size_t(id)];
    b.needsRebuild = false;
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform().get();
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    btVector3 linVel = ToBt(rb->velocity_), angVel = ToBt(rb->angularVelocity_);
    if (b.body) {
        linVel = b.body->getLinearVelocity();
        angVel = b.body->getAngularVelocity();
        for (auto& j : joints_)
            if (j.constraint && (j.bodyA == b.body.get() || j.bodyB == b.body.get())) DropJoint(j);
        if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
    }
    // Centre of mass: set by the game, else the volume-weighted centre of the solid colliders.
    Quaternion inv = Quaternion::Inverse(rot);
    std::vector<btTransform> worldPoses;
    for (int cid : b.solids) {
        ColliderRec& r = colliders_[size_t(cid)];
        Transform* ct = r.collider->transform().get();
        Quaternion cq = ct->rotation();
        worldPoses.push_back(ToBt(ct->position() + cq * r.scaledCenter, cq));
    }
    if (rb->centerOfMassSet_()) {
        b.com = rb->storedCenterOfMass_();
    } else {
        Vector3 sum;
        float total = 0;
        for (size_t k = 0; k < b.solids.size(); ++k) {
            btVector3 lo, hi;
            colliders_[size_t(b.solids[k])].shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = hi - lo;
            float vol = std::max(1e-6f, float(e.x() * e.y() * e.z()));
            sum += (inv * (FromBt(worldPoses[k].getOrigin()) - pos)) * vol;
            total += vol;
        }
        b.com = total > 0 ? sum / total : Vector3::zero;
    }
    btTransform bodyPose = ToBt(pos + rot * b.com, rot);
    btTransform invBody = bodyPose.inverse();
    b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    for (size_t k = 0; k < b.solids.size(); ++k) {
        ColliderRec& r = colliders_[size_t(b.solids[k])];
        r.local = invBody * worldPoses[k];
        r.child = int(k);
        b.compound->addChildShape(r.local, r.shape.get());
    }
    for (int cid : b.triggers) {
        ColliderRec& r = colliders_[size_t(cid)];
        Transform* ct = r.collider->transform().get();
        Quaternion cq = ct->rotation();
        r.local = invBody * ToBt(ct->position() + cq * r.scaledCenter, cq);
        r.child = -1;
    }
    if (b.solids.empty()) {
        // A body with only triggers (or none) still simulates; it just touches nothing.
        b.empty = std::make_unique<btEmptyShape>();
        b.empty->setUserIndex(-1);
        b.compound->addChildShape(btTransform::getIdentity(), b.empty.get());
    }
    b.compound->setUserIndex(-1);
    float mass = std::max(1e-7f, rb->mass());
    btVector3 inertia(0, 0, 0);
    if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
    if (inertia.length2() < 1e-12) inertia = btVector3(mass, mass, mass) * 0.1f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    if (!b.body) {
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setSleepingThresholds(0.05f, 0.05f);
    } else {
        b.body->setCollisionShape(b.compound.get());
        b.body->setMassProps(mass, inertia);
    }
    b.body->setUserIndex(-1);
    b.body->setUserIndex2(id);
    b.body->setWorldTransform(bodyPose);
    b.body->setInterpolationWorldTransform(bodyPose);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.lastPos = pos;
    b.lastRot = rot;
    b.mass = -1;
    b.constraints = -1;
    ApplyBodySettings(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(linVel);
        b.body->setAngularVelocity(angVel);
    }
    world_->addRigidBody(b.body.get());
    for (auto& j : joints_)
        if (j.joint) j.dirty = true;
}

void World::ApplyBodySettings(BodyRec& b) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    bool kin = rb->isKinematic();
    if (kin != b.kinematic || b.mass < 0) {
        bool wasIn = body->isInWorld();
        if (wasIn) world_->removeRigidBody(body);
        int flags = body->getCollisionFlags();
        if (kin) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (!b.motion) b.motion = std::make_unique<KinematicMotionState>();
            b.motion->target = body->getWorldTransform();
            body->setMotionState(b.motion.get());
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setMotionState(nullptr);
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        body->setCollisionFlags(flags);
        b.kinematic = kin;
        b.mass = -1;
        if (wasIn) world_->addRigidBody(body);
        for (int cid : b.solids) ForgetPairsOf(cid);
    }
    if (rb->mass() != b.mass) {
        float mass = std::max(1e-7f, rb->mass());
        btVector3 inertia(0, 0, 0);
        if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
        if (inertia.length2() < 1e-12) inertia = btVector3(mass, mass, mass) * 0.1f;
        if (kin) body->setMassProps(0, btVector3(0, 0, 0));
        else body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        b.mass = rb->mass();
        b.gravity = !rb->useGravity();  // force the gravity update below
    }
    if (rb->useGravity() != b.gravity) {
        b.gravity = rb->useGravity();
        if (b.gravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(settings().gravity));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    if (rb->constraints() != b.constraints) {
        int c = rb->constraints();
        b.constraints = c;
        body->setLinearFactor(btVector3(c & 2 ? 0 : 1, c & 4 ? 0 : 1, c & 8 ? 0 : 1));
        body->setAngularFactor(btVector3(c & 16 ? 0 : 1, c & 32 ? 0 : 1, c & 64 ? 0 : 1));
    }
    body->setCcdMotionThreshold(rb->collisionDetectionMode() == CollisionDetectionMode::Discrete ? 0.0f : 0.05f);
    body->setCcdSweptSphereRadius(0.05f);
}

// ---- per-step sync ---------------------------------------------------------------------

void World::Sync(bool force) {
    if (structureDirty_) RebuildStructure();
    uint64_t changes = Transform::changeCount_();
    if (force || posesDirty_ || changes != seenTransformChanges_) {
        SyncPoses();
        SyncJoints();
        posesDirty_ = false;
        seenTransformChanges_ = Transform::changeCount_();
    }
    // Every compound has been rebuilt by now: old shapes and freed slots can go.
    graveyard_.clear();
    freeColliders_.insert(freeColliders_.end(), pendingFreeColliders_.begin(), pendingFreeColliders_.end());
    pendingFreeColliders_.clear();
}

void World::SyncPoses() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRec& r = colliders_[i];
        if (!r.collider) continue;
        BuildShape(r);  // no-op unless the shape data changed
        int layer = r.collider->gameObject()->layer();
        if (layer != r.layer) {
            r.layer = layer;
            if (r.object) CleanPairsOf(r.object.get());
            else if (r.body >= 0 && bodies_[size_t(r.body)].body) CleanPairsOf(bodies_[size_t(r.body)].body.get());
        }
        if (r.collider->isTrigger() != r.trigger) structureDirty_ = true;
    }
    for (size_t bi = 0; bi < bodies_.size(); ++bi)
        if (bodies_[bi].rb && bodies_[bi].needsRebuild) RebuildBody(int(bi));
    if (structureDirty_) RebuildStructure();

    for (size_t bi = 0; bi < bodies_.size(); ++bi) {
        BodyRec& b = bodies_[bi];
        if (!b.rb || !b.body) continue;
        ApplyBodySettings(b);
        Transform* t = b.rb->transform().get();
        Vector3 pos = t->position();
        Quaternion rot = t->rotation();
        bool moved = !(pos == b.lastPos) || std::fabs(Quaternion::Dot(rot, b.lastRot)) < 0.9999999f;
        if (b.kinematic) {
            btTransform target = b.motion->target;
            if (moved) target = ToBt(pos + rot * b.com, rot);
            if (b.pendingMove) target.setOrigin(ToBt(b.movePos + FromBt(target.getBasis() * ToBt(b.com))));
            if (b.pendingRotate) {
                Vector3 origin = FromBt(target.getOrigin()) - FromBt(target.getBasis() * ToBt(b.com));
                target.setRotation(ToBt(b.moveRot));
                target.setOrigin(ToBt(origin + b.moveRot * b.com));
            }
            b.motion->target = target;
            if (moved) {
                // Queries between steps see the body where its transform is.
                b.body->setWorldTransform(target);
                world_->updateSingleAabb(b.body.get());
            }
        } else if (moved) {
            // Moving a dynamic body's transform teleports it.
            btTransform pose = ToBt(pos + rot * b.com, rot);
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            world_->updateSingleAabb(b.body.get());
        }
        b.lastPos = pos;
        b.lastRot = rot;
        // Colliders moved relative to their body.
        btTransform bodyPose = ToBt(pos + rot * b.com, rot);
        btTransform invBody = bodyPose.inverse();
        bool compoundChanged = false;
        for (int cid : b.solids) {
            ColliderRec& r = colliders_[size_t(cid)];
            Transform* ct = r.collider->transform().get();
            if (ct == t) continue;
            Quaternion cq = ct->rotation();
            btTransform local = invBody * ToBt(ct->position() + cq * r.scaledCenter, cq);
            if (!(FromBt(local.getOrigin()) == FromBt(r.local.getOrigin())) ||
                std::fabs(Quaternion::Dot(FromBt(local.getRotation()), FromBt(r.local.getRotation()))) < 0.9999999f) {
                r.local = local;
                b.compound->updateChildTransform(r.child, local, false);
                compoundChanged = true;
            }
        }
        if (compoundChanged) {
            b.compound->recalculateLocalAabb();
            world_->updateSingleAabb(b.body.get());
        }
        for (int cid : b.triggers) {
            ColliderRec& r = colliders_[size_t(cid)];
            Transform* ct = r.collider->transform().get();
            Quaternion cq = ct->rotation();
            r.local = invBody * ToBt(ct->position() + cq * r.scaledCenter, cq);
            if (r.object) {
                r.pose = b.body->getWorldTransform() * r.local;
                r.object->setWorldTransform(r.pose);
                world_->updateSingleAabb(r.object.get());
            }
        }
    }
    // Static colliders follow their transforms.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRec& r = colliders_[i];
        if (!r.collider || !r.object || r.body >= 0) continue;
        Transform* t = r.collider->transform().get();
        Vector3 pos = t->position();
        Quaternion rot = t->rotation();
        btTransform pose = ToBt(pos + rot * r.scaledCenter, rot);
        if (pose.getOrigin() == r.pose.getOrigin() && pose.getBasis() == r.pose.getBasis()) continue;
        r.lastPos = pos;
        r.lastRot = rot;
        r.pose = pose;
        r.object->setWorldTransform(r.pose);
        world_->updateSingleAabb(r.object.get());
    }
}

// ---- joints ----------------------------------------------------------------------------

namespace {
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.normalized();
    if (x == Vector3::zero) x = Vector3::right;
    Vector3 z = Vector3::Cross(x, secondary).normalized();
    if (z == Vector3::zero) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward).normalized();
    Vector3 y = Vector3::Cross(z, x);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

void World::DropJoint(JointRec& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.bodyA = j.bodyB = nullptr;
    j.dirty = true;
}

void World::BuildJoint(JointRec& j) {
    DropJoint(j);
    j.dirty = false;
    Joint* joint = j.joint;
    if (joint->broken_) return;
    Ref<Rigidbody> rbA = joint->GetComponent<Rigidbody>();
    BodyRec* a = rbA ? Body(rbA.get()) : nullptr;
    if (!a || !a->body) return;
    Ref<Rigidbody> rbB = joint->connectedBody();
    BodyRec* b = rbB ? Body(rbB.get()) : nullptr;
    if (b && !b->body) b = nullptr;
    if (b == a) return;

    Transform* ta = rbA->transform().get();
    btTransform frameA;
    frameA.setOrigin(ToBt(Vector3::Scale(joint->anchor(), ta->lossyScale()) - a->com));
    frameA.setBasis(JointBasis(joint->axis(), joint->frameSecondaryAxis_()));
    btTransform frameB;
    btRigidBody* bodyB = nullptr;
    if (b) {
        Transform* tb = rbB->transform().get();
        frameB.setOrigin(ToBt(Vector3::Scale(joint->capturedConnectedAnchor_(), tb->lossyScale()) - b->com));
        frameB.setRotation(ToBt(joint->capturedConnectedRotation_()));
        bodyB = b->body.get();
    } else {
        frameB = ToBt(joint->capturedConnectedAnchor_(), joint->capturedConnectedRotation_());
        bodyB = &btTypedConstraint::getFixedBody();
    }
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *bodyB, frameA, frameB, RO_XYZ);
    Joint::AxisSetup lin[3], ang[3];
    joint->Describe(lin, ang);
    btVector3 lo, hi, alo, ahi;
    auto limits = [](const Joint::AxisSetup& s, btScalar& l, btScalar& h) {
        if (s.motion == ConfigurableJointMotion::Locked) l = h = 0;
        else if (s.motion == ConfigurableJointMotion::Free) l = 1, h = -1;
        else l = s.low, h = s.high;
    };
    for (int i = 0; i < 3; ++i) {
        limits(lin[i], lo[i], hi[i]);
        limits(ang[i], alo[i], ahi[i]);
    }
    j.constraint->setLinearLowerLimit(lo);
    j.constraint->setLinearUpperLimit(hi);
    j.constraint->setAngularLowerLimit(alo);
    j.constraint->setAngularUpperLimit(ahi);
    for (int i = 0; i < 6; ++i) {
        const Joint::AxisSetup& s = i < 3 ? lin[i] : ang[i - 3];
        if (s.spring <= 0 && s.damper <= 0) continue;
        j.constraint->enableSpring(i, true);
        j.constraint->setStiffness(i, s.spring);
        j.constraint->setDamping(i, s.damper);
        j.constraint->setEquilibriumPoint(i, s.target);
    }
    j.feedback = btJointFeedback();
    j.constraint->setJointFeedback(&j.feedback);
    j.constraint->enableFeedback(true);
    j.bodyA = a->body.get();
    j.bodyB = b ? b->body.get() : nullptr;
    world_->addConstraint(j.constraint.get(), !joint->enableCollision());
    a->body->activate(true);
    if (b) b->body->activate(true);
}

void World::SyncJoints() {
    for (auto& j : joints_)
        if (j.joint && j.dirty) BuildJoint(j);
}

void World::CheckJointBreaks() {
    for (auto& j : joints_) {
        if (!j.joint || !j.constraint) continue;
        Joint* joint = j.joint;
        Vector3 f = FromBt(j.feedback.m_appliedForceBodyA);
        // Torque about the anchor, not about the body's centre.
        btTransform anchorWorld = j.bodyA->getWorldTransform() * j.constraint->getFrameOffsetA();
        Vector3 lever = FromBt(anchorWorld.getOrigin() - j.bodyA->getCenterOfMassPosition());
        Vector3 tq = FromBt(j.feedback.m_appliedTorqueBodyA) - Vector3::Cross(lever, f);
        joint->SetFeedback_(f, tq);
        float fm = f.magnitude(), tm = tq.magnitude();
        if (fm > joint->breakForce() || tm > joint->breakTorque()) {
            joint->broken_ = true;
            DropJoint(j);
            j.dirty = false;
            breaks_.push_back({j.ref, fm});
        }
    }
}

// ---- the step --------------------------------------------------------------------------

void World::Step(float dt) {
    if (dt <= 0) return;
    Sync(true);
    int iterations = 10;
    for (auto& b : bodies_) {
        if (!b.rb || !b.body) continue;
        iterations = std::max(iterations, std::min(100, b.rb->solverIterations()));
        b.preVelocity = FromBt(b.body->getLinearVelocity());
        if (!b.kinematic) {
            // Frozen axes hold still whatever velocity the game set.
            b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
            b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
            // The engine's drag: v *= 1 / (1 + drag * dt) per step.
            auto damping = [dt](float drag) {
                return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
            };
            b.body->setDamping(damping(b.rb->drag()), damping(b.rb->angularDrag()));
        }
    }
    world_->getSolverInfo().m_numIterations = iterations;
    world_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) {
        if (!b.rb || !b.body) continue;
        Transform* t = b.rb->transform().get();
        if (b.kinematic) {
            if (b.pendingMove || b.pendingRotate) {
                btTransform p = b.body->getWorldTransform();
                Quaternion q = FromBt(p.getRotation());
                t->SetPositionAndRotation(FromBt(p.getOrigin()) - q * b.com, q);
            }
        } else if (b.body->isActive()) {
            btTransform p = b.body->getWorldTransform();
            Quaternion q = Quaternion::Normalize(FromBt(p.getRotation()));
            t->SetPositionAndRotation(FromBt(p.getOrigin()) - q * b.com, q);
        }
        b.pendingMove = b.pendingRotate = false;
        b.lastPos = t->position();
        b.lastRot = t->rotation();
        for (int cid : b.triggers) {
            ColliderRec& r = colliders_[size_t(cid)];
            if (!r.object) continue;
            r.pose = b.body->getWorldTransform() * r.local;
            r.object->setWorldTransform(r.pose);
            world_->updateSingleAabb(r.object.get());
        }
    }
    seenTransformChanges_ = Transform::changeCount_();
    CheckJointBreaks();
    CollectPairs();
}

void World::CollectPairs() {
    std::map<std::pair<int, int>, PairState> now;
    int n = dispatcher_->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        for (int i = 0; i < man->getNumContacts(); ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            if (pt.getDistance() > kContactOffset) continue;
            int c0 = ColliderOfObject(o0, pt.m_index0);
            int c1 = ColliderOfObject(o1, pt.m_index1);
            if (c0 < 0 || c1 < 0 || !CollidePair(c0, c1)) continue;
            ColliderRec& r0 = colliders_[size_t(c0)];
            ColliderRec& r1 = colliders_[size_t(c1)];
            bool swap = r1.order < r0.order;
            ColliderRec& ra = swap ? r1 : r0;
            ColliderRec& rb = swap ? r0 : r1;
            auto key = std::make_pair(ra.order, rb.order);
            auto it = now.find(key);
            if (it == now.end()) {
                PairState p;
                p.a = swap ? c1 : c0;
                p.b = swap ? c0 : c1;
                p.ca = ra.ref;
                p.cb = rb.ref;
                if (ra.body >= 0) p.ra = bodies_[size_t(ra.body)].ref;
                if (rb.body >= 0) p.rb = bodies_[size_t(rb.body)].ref;
                p.trigger = ra.trigger || rb.trigger;
                Vector3 va = ra.body >= 0 ? bodies_[size_t(ra.body)].preVelocity : Vector3::zero;
                Vector3 vb = rb.body >= 0 ? bodies_[size_t(rb.body)].preVelocity : Vector3::zero;
                p.relativeVelocity = va - vb;
                it = now.emplace(key, std::move(p)).first;
            }
            PairState& p = it->second;
            if (p.trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            if (swap) normal = -normal;
            ContactPoint cp;
            cp.point = FromBt(pt.getPositionWorldOnB());
            cp.normal = normal;
            cp.thisCollider = p.ca;
            cp.otherCollider = p.cb;
            cp.separation = pt.getDistance();
            p.contacts.push_back(cp);
            p.impulse += normal * pt.getAppliedImpulse();
        }
    }
    for (auto& [key, p] : pairs_)
        if (!now.count(key)) events_.push_back({EventKind::Exit, p});
    for (auto& [key, p] : now) events_.push_back({pairs_.count(key) ? EventKind::Stay : EventKind::Enter, p});
    pairs_ = std::move(now);
}

// ---- messages --------------------------------------------------------------------------

namespace {

// The objects a collider's messages go to: its own, then its rigidbody's when that differs.
void Receivers(const Ref<Collider>& c, const Ref<Rigidbody>& rb, std::vector<Ref<GameObject>>& out) {
    out.clear();
    if (GameObject* go = c.get() ? c->gameObject().get() : nullptr) out.emplace_back(go);
    if (GameObject* go = rb.get() ? rb->gameObject().get() : nullptr)
        if (out.empty() || out[0].get() != go) out.emplace_back(go);
}

template <class F>
void SendTo(const std::vector<Ref<GameObject>>& objects, uint64_t bit, F&& call) {
    for (const auto& goRef : objects) {
        GameObject* go = goRef.get();
        if (!go || !go->activeInHierarchy()) continue;
        std::vector<Ref<Component>> comps(go->components_().begin(), go->components_().end());
        for (auto& cr : comps) {
            Component* c = cr.get();
            if (!c || !c->awoken_() || !(c->GetType().messageMask & bit)) continue;
            Runtime::Guarded(c, [&] { call(c); });
        }
    }
}

Collision MakeCollision(const PairState& p, bool fromA) {
    Collision col;
    col.collider = fromA ? p.cb : p.ca;
    col.rigidbody = fromA ? p.rb : p.ra;
    if (Collider* other = col.collider.get()) {
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        col.gameObject = col.transform->gameObject();
    }
    col.relativeVelocity = fromA ? p.relativeVelocity : -p.relativeVelocity;
    col.impulse = fromA ? p.impulse : -p.impulse;
    col.contacts = p.contacts;
    if (!fromA)
        for (auto& cp : col.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
    return col;
}

}  // namespace

void World::DeliverMessages() {
    std::vector<BreakEvent> breaks;
    breaks.swap(breaks_);
    for (auto& br : breaks) {
        Joint* j = br.joint.get();
        if (!j) continue;
        std::vector<Ref<GameObject>> go{j->gameObject()};
        float force = br.force;
        SendTo(go, kMsgOnJointBreak, [force](Component* c) { c->OnJointBreak(force); });
        if (br.joint) Object::Destroy(br.joint);
    }
    std::vector<PendingEvent> events;
    events.swap(events_);
    // Exits first, then enters and stays, each in pair order.
    std::stable_sort(events.begin(), events.end(), [](const PendingEvent& x, const PendingEvent& y) {
        return (x.kind == EventKind::Exit) > (y.kind == EventKind::Exit);
    });
    std::vector<Ref<GameObject>> recvA, recvB;
    for (auto& e : events) {
        const PairState& p = e.pair;
        Receivers(p.ca, p.ra, recvA);
        Receivers(p.cb, p.rb, recvB);
        if (p.trigger) {
            uint64_t bit = e.kind == EventKind::Enter ? kMsgOnTriggerEnter
                         : e.kind == EventKind::Stay  ? kMsgOnTriggerStay
                                                      : kMsgOnTriggerExit;
            auto send = [&](const std::vector<Ref<GameObject>>& to, const Ref<Collider>& other) {
                SendTo(to, bit, [&](Component* c) {
                    if (e.kind == EventKind::Enter) c->OnTriggerEnter(other);
                    else if (e.kind == EventKind::Stay) c->OnTriggerStay(other);
                    else c->OnTriggerExit(other);
                });
            };
            send(recvA, p.cb);
            send(recvB, p.ca);
        } else {
            uint64_t bit = e.kind == EventKind::Enter ? kMsgOnCollisionEnter
                         : e.kind == EventKind::Stay  ? kMsgOnCollisionStay
                                                      : kMsgOnCollisionExit;
            auto send = [&](const std::vector<Ref<GameObject>>& to, bool fromA) {
                Collision col = MakeCollision(p, fromA);
                if (e.kind == EventKind::Exit) col.contacts.clear();
                SendTo(to, bit, [&](Component* c) {
                    if (e.kind == EventKind::Enter) c->OnCollisionEnter(col);
                    else if (e.kind == EventKind::Stay) c->OnCollisionStay(col);
                    else c->OnCollisionExit(col);
                });
            };
            send(recvA, true);
            send(recvB, false);
        }
    }
}

}  // namespace engine::physics
