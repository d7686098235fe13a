/*
 * Keeps a Bullet world matched to the game's colliders, rigidbodies and joints, and turns Bullet's
 * contacts into trigger and collision messages. Components register in reusable slots and leave
 * dirty marks, which Sync turns into shapes, bodies, poses and constraints. A fixed step trims the
 * change record, syncs, simulates, writes poses back to the transforms, tests joints for breaking
 * and gathers contact pairs; a separate hook then delivers the messages. The record of changed
 * bounds, stamped by one running clock, tells callers what has changed and lets the step wake
 * sleeping bodies near a change.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/object/GameObject.h"
#include "engine/object/LayerChange.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine::physics {

namespace {

// Holding the pointer inside a function makes it ready on the first call, even when another
// translation unit's static initialiser asks for it before this one has run.
World*& Instance() {
    static World* w = nullptr;
    return w;
}

// Changes made while no world exists need no record: a component reads its transform when its slot
// is first synced.
void OnTransformChanged(Transform& t) {
    if (World* w = Instance()) w->TransformChanged(t);
}

void OnLayerChanged(GameObject& go, int oldLayer) {
    if (World* w = Instance()) w->LayerChanged(go, oldLayer);
}

// The clock stands outside World so that it keeps counting when one world is destroyed and another
// is made. A stamp taken under the old world is therefore not newer than the new world's start.
uint64_t& Clock() {
    static uint64_t clock = 0;
    return clock;
}

// Registration happens during static initialisation. The step and message hooks look for an
// existing world and do not create one, so a frame without physics components does nothing here.
const bool hooksInstalled = [] {
    Runtime::AddStaticHook(FramePhase::FixedStep, kHookPhysicsStep, [] {
        if (World* w = World::IfExists()) w->Step(Time::fixedDeltaTime());
    });
    Runtime::AddStaticHook(FramePhase::FixedMessages, kHookPhysicsMessages, [] {
        if (World* w = World::IfExists()) w->DeliverMessages();
    });
    // The settings live outside the world and would survive Destroy alone; resetting them as well
    // keeps changed layer rules, gravity and ignored pairs from carrying over.
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetPhysics, [] {
        World::Destroy();
        World::ResetSettings();
    });
    Transform::changeListener_ = &OnTransformChanged;
    layerChangeListener_ = &OnLayerChanged;
    return true;
}();

// For 0.4 and 0.8, Minimum gives 0.4, Multiply 0.32, Maximum 0.8 and the default average 0.6.
float Combine(PhysicMaterialCombine mode, float a, float b) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

// Bullet reaches this through one global function pointer, for contacts of objects flagged
// CF_CUSTOM_MATERIAL_CALLBACK. No world is passed in, so it is looked up here. MakeStandalone and
// RebuildBody both set that flag.
bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    if (World* w = World::IfExists()) w->ApplyMaterialCombine(cp, w0, index0, w1, index1);
    return true;
}

// Pairs that the layers, ignore lists and rigidbody rules rule out never reach the narrow phase.
struct OverlapFilter : btOverlapFilterCallback {
    World* world;
    explicit OverlapFilter(World* w) : world(w) {}
    // With this callback installed, Bullet's own collision groups and masks do not decide pairs.
    // The answer is given when two proxies begin to overlap and then stands, which is why a rule
    // change must go through CleanPairsOf.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a && b && world->ObjectsMayCollide(a, b);
    }
};

// The second gate after OverlapFilter. It is asked again for pairs that already overlap, so a rule
// that changed since the broad phase admitted the pair still takes effect.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* c, World* w) : btCollisionDispatcher(c), world_(w) {}
    // The base version turns down a pair in which neither object is active. Pairs with a trigger
    // skip that test and ask only the objects' own ignore lists, so their contacts last while the
    // body sleeps.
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
    World* w = World::IfExists();
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // What a trigger overlaps changes only when one side moves: a pair that stood still since its
    // last narrow phase keeps that phase's contacts (a character resting in a zone volume, a
    // body asleep in the water), without Bullet measuring their penetration again.
    if (w && pair.m_algorithm && (w->IsTriggerObject(a) || w->IsTriggerObject(b)) && w->UnmovedSinceLastStep(a) &&
        w->UnmovedSinceLastStep(b))
        return;
    // The default callback has to run first, because it creates the pair's algorithm and fills the
    // manifolds that are filtered below.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!w || !pair.m_algorithm) return;
    if (!w->HoldsSeveral(a) && !w->HoldsSeveral(b)) return;  // one collider each: already filtered
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        btPersistentManifold* man = manifolds[m];
        // Counting down matters: removing a contact moves the last one into its place, so counting
        // up would skip the moved contact.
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

// The parameters are compared bit by bit, so a NaN matches itself and causes no endless
// rebuilding, while 0 and -0 count as different. The mesh version catches a mesh edited in place,
// whose pointer stays the same.
bool ShapeKey::operator==(const ShapeKey& o) const {
    return kind == o.kind && std::memcmp(params, o.params, sizeof params) == 0 && scale.x == o.scale.x &&
           scale.y == o.scale.y && scale.z == o.scale.z && mesh == o.mesh && meshVersion == o.meshVersion;
}

namespace {

// The number chosen here selects the static_cast in ShapeParams and BuildShape, so the three
// switches must agree on it. A collider of another type gets -1 and ends up with an empty shape.
int ShapeKind(const Collider* c) {
    if (dynamic_cast<const BoxCollider*>(c)) return 0;
    if (dynamic_cast<const SphereCollider*>(c)) return 1;
    if (dynamic_cast<const CapsuleCollider*>(c)) return 2;
    if (dynamic_cast<const MeshCollider*>(c)) return 3;
    return -1;
}

// The component's own shape numbers (everything but the scale), by the kind found once.
ShapeKey ShapeParams(const Collider* c, int kind) {
    // For kinds 0 to 2 the first three parameters are the centre, which BuildShape reads back by
    // position. A mesh puts its convex flag in the first place instead.
    ShapeKey key;
    key.kind = kind;
    auto put = [&key](std::initializer_list<float> v) { std::copy(v.begin(), v.end(), key.params); };
    switch (kind) {
        case 0: {
            auto* box = static_cast<const BoxCollider*>(c);
            Vector3 ce = box->center(), s = box->size();
            put({ce.x, ce.y, ce.z, s.x, s.y, s.z});
            break;
        }
        case 1: {
            auto* sp = static_cast<const SphereCollider*>(c);
            Vector3 ce = sp->center();
            put({ce.x, ce.y, ce.z, sp->radius()});
            break;
        }
        case 2: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            Vector3 ce = cap->center();
            put({ce.x, ce.y, ce.z, cap->radius(), cap->height(), float(cap->direction())});
            break;
        }
        case 3: {
            auto* mc = static_cast<const MeshCollider*>(c);
            const Mesh* m = mc->sharedMesh().get();
            key.mesh = m;
            key.meshVersion = m ? m->changeVersion_() : 0;
            put({mc->convex() ? 1.0f : 0.0f});
            break;
        }
        default: break;
    }
    return key;
}

// Kind and scale are left out on purpose of the comparison: the kind is fixed when the collider is
// added, and a scale change arrives as a mark from the transform.
bool SameParams(const ShapeKey& a, const ShapeKey& b) {
    return std::memcmp(a.params, b.params, sizeof a.params) == 0 && a.mesh == b.mesh && a.meshVersion == b.meshVersion;
}

// The comparison is exact. A pose computed again from unchanged inputs comes out equal, while even
// a tiny real move counts as a move.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// This relies on scaledCenter, which BuildShape sets, so the shape must be built first. A collider
// at (5, 0, 0) with centre (0, 1, 0), scale 2 and no rotation has scaledCenter (0, 2, 0) and lands
// at (5, 2, 0).
btTransform ColliderPoseFromTransform(const ColliderRec& r) {
    Quaternion q = r.transform->rotation();
    return ToBt(r.transform->position() + q * r.scaledCenter, q);
}

}  // namespace

// Bit y of row x says that layers x and y may touch, and at the start all do. CollidePair reads
// only the row of its first collider, so a rule has to be stored in both rows.
World::Settings::Settings() {
    for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
}

World::Settings& World::settings() {
    static Settings s;
    return s;
}

void World::ResetSettings() { settings() = Settings(); }

// The world is made on first use with the settings as they stand then. Code that must not bring a
// world into being uses IfExists.
World& World::Get() {
    if (!Instance()) Instance() = new World();
    return *Instance();
}
World* World::IfExists() { return Instance(); }
void World::Destroy() {
    delete Instance();
    Instance() = nullptr;
}

// The dispatcher, broad phase and solver are made before the Bullet world because it keeps plain
// pointers to them. The filter is installed before any object is added, so that the first pairs
// are judged by the rules too.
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
    // With this off, a step refreshes only the bounds of active objects. A static or sleeping
    // object that is moved by hand must have its bounds refreshed through MoveAabb, or the broad
    // phase keeps it at its old place.
    world_->setForceUpdateAllAabbs(false);
    // Stamps before this world's making are not in its record.
    historyStart_ = lastStepStamp_ = Clock();
    // Fixed solver settings: the same steps give the same numbers.
    btContactSolverInfo& si = world_->getSolverInfo();
    // Ten iterations is the starting value; Step sets the number again from the bodies' own
    // requests. No flag for a random solving order is set, which would make equal steps differ.
    si.m_numIterations = 10;
    si.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    gContactAddedCallback = &MaterialCallback;
}

// Constraints go first because they refer to bodies; then bodies and objects leave the Bullet
// world while the shapes they point to still exist. Only after that are the records, which own all
// of these, cleared.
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
    // The callback is global to Bullet, so it is cleared only if it is still the one set by the
    // constructor.
    if (gContactAddedCallback == &MaterialCallback) gContactAddedCallback = nullptr;
}

// ---- lookups ---------------------------------------------------------------------------

Ref<Rigidbody> World::AttachedBody(const Collider* c) {
    // The walk starts at the collider's own object and goes up, so the nearest rigidbody wins. A
    // rigidbody without a slot in the world is passed over, and one further up may take the
    // collider.
    for (Transform* t = c->transform().get(); t; t = t->parentPtr_())
        for (Component* comp : t->owner_()->components_())
            if (comp->GetType().IsA(Rigidbody::StaticType())) {
                auto* rb = static_cast<Rigidbody*>(comp);
                if (rb->physicsId_ >= 0) return Ref<Rigidbody>(rb);
            }
    return Ref<Rigidbody>();
}

// Makes the same walk as AttachedBody but starts from the record and returns the slot number. The
// two must keep the same rule, or a collider would report one body and move with another.
int World::AttachedBodyId(const ColliderRec& r) const {
    for (Transform* t = r.transform; t; t = t->parentPtr_())
        for (Component* comp : t->owner_()->components_())
            if (comp->GetType().IsA(Rigidbody::StaticType())) {
                int id = static_cast<Rigidbody*>(comp)->physicsId_;
                if (id >= 0) return id;
            }
    return -1;
}

// Slots are reused, so an id in range is not enough: the record must also point back at this very
// collider. The result points into colliders_ and goes stale when AddCollider makes that vector
// grow.
ColliderRec* World::Rec(const Collider* c) {
    if (!c || c->physicsId_ < 0 || c->physicsId_ >= int(colliders_.size())) return nullptr;
    ColliderRec& r = colliders_[size_t(c->physicsId_)];
    return r.collider == c ? &r : nullptr;
}

// Checks the id and the back pointer just as Rec does. The pointer returned is good only until
// bodies_ grows in AddBody.
BodyRec* World::Body(const Rigidbody* rb) {
    if (!rb || rb->physicsId_ < 0 || rb->physicsId_ >= int(bodies_.size())) return nullptr;
    BodyRec& b = bodies_[size_t(rb->physicsId_)];
    return b.rb == rb ? &b : nullptr;
}

btRigidBody* World::BodyOf(const Rigidbody* rb) {
    BodyRec* b = Body(rb);
    return b ? b->body.get() : nullptr;
}

// An object of a single collider carries that collider's id in its user index. A body carries -1
// there and its own slot in the second index. Triggers on a body fill in both, so the first index
// has to be tested first.
int World::ColliderOfObject(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() >= 0) return o->getUserIndex();
    int bi = o->getUserIndex2();
    if (bi < 0 || bi >= int(bodies_.size())) return -1;
    const BodyRec& b = bodies_[size_t(bi)];
    // With one solid the child index is not looked at, so a caller may pass -1. With several,
    // child k is solids[k], the order in which RebuildBody fills the compound.
    if (b.solids.size() == 1) return b.solids[0];
    if (childIndex < 0 || childIndex >= int(b.solids.size())) return -1;
    return b.solids[size_t(childIndex)];
}

// Inside a compound, Bullet may hand over the child shape itself, and BuildShape stored the
// collider's id on it. The compound carries -1, so it falls through to the lookup by child index.
int World::ColliderOfShape(const btCollisionObject* o, const btCollisionShape* shape, int childIndex) const {
    if (o->getUserIndex() >= 0) return o->getUserIndex();
    if (shape && shape->getUserIndex() >= 0 && !shape->isCompound()) return shape->getUserIndex();
    return ColliderOfObject(o, childIndex);
}

// Only a body's compound can hold several solids; a standalone object has a user index of 0 or
// more and is answered at once.
bool World::HoldsSeveral(const btCollisionObject* o) const {
    if (o->getUserIndex() >= 0) return false;
    int bi = o->getUserIndex2();
    return bi >= 0 && bi < int(bodies_.size()) && bodies_[size_t(bi)].solids.size() > 1;
}

// Triggers are given objects of their own and are left out of the compounds, so an object with
// user index -1 is not a trigger.
bool World::IsTriggerObject(const btCollisionObject* o) const {
    int id = o->getUserIndex();
    return id >= 0 && colliders_[size_t(id)].trigger;
}

// The one rule for whether two colliders may touch; the broad phase, the narrow phase and the
// gathering of pairs all come back to it. Colliders of the same body do not touch each other, and
// an ignored pair is stored with the smaller order first, so the lookup must sort the two the same
// way.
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
    // Two colliders without a body are ruled out even when one is a trigger, because this test
    // comes before the trigger test. A trigger with no body therefore reports only colliders that
    // belong to a rigidbody.
    if (ra.body < 0 && rb.body < 0) return false;
    if (ra.trigger || rb.trigger) return true;
    // Solid contacts matter only when something can be pushed.
    bool dynA = ra.body >= 0 && !bodies_[size_t(ra.body)].kinematic;
    // Kinematic against kinematic, or kinematic against static, gives no solid contact: neither
    // side could be pushed. One dynamic side is enough.
    bool dynB = rb.body >= 0 && !bodies_[size_t(rb.body)].kinematic;
    return dynA || dynB;
}

// Two objects may collide as soon as one collider of the first may touch one of the second. For a
// body with several solids this lets in child pairs that must not touch; NearCallback and
// CollectPairs sort those out contact by contact.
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
    // Runs the test on the single id or on each id of the list, stopping at the first yes. An
    // object with neither, such as one with an unknown body slot, answers no.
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
    // A collider without a material is treated as having a default one, so one missing material
    // still combines with the other side's values.
    PhysicMaterial def;
    const PhysicMaterial* ma = colliders_[size_t(a)].collider->material().get();
    const PhysicMaterial* mb = colliders_[size_t(b)].collider->material().get();
    if (!ma) ma = &def;
    if (!mb) mb = &def;
    // The engine uses the larger combine mode of the two.
    auto mode = [](PhysicMaterialCombine x, PhysicMaterialCombine y) {
        return PhysicMaterialCombine(std::max(int(x), int(y)));
    };
    // Overwrites what Bullet worked out from the two objects' own friction. With dynamic friction
    // 0.4 and 0.8 and the averaging mode on both sides, the contact gets 0.6. Only the dynamic
    // value is used here.
    cp.m_combinedFriction =
        Combine(mode(ma->frictionCombine, mb->frictionCombine), ma->dynamicFriction, mb->dynamicFriction);
    cp.m_combinedRestitution =
        Combine(mode(ma->bounceCombine, mb->bounceCombine), ma->bounciness, mb->bounciness);
}

// ---- dirty marks -----------------------------------------------------------------------
//
// Nothing is re-read on a schedule: transforms report changes through their tag (the transform
// and every child), components through the Mark calls, and Sync handles only what was marked.

int World::AcquireWatch(Transform* t) {
    // The tag on the transform is the watch's index plus one, so 0 means unwatched. All colliders
    // and the body on one transform share a single watch; the check of the stored pointer rejects
    // a tag that does not belong to this transform.
    uint32_t tag = t->changeTag_;
    if (tag && tag <= watches_.size() && watches_[tag - 1].transform == t) return int(tag - 1);
    int i;
    if (!freeWatches_.empty()) {
        i = freeWatches_.back();
        freeWatches_.pop_back();
    } else {
        i = int(watches_.size());
        watches_.emplace_back();
    }
    watches_[size_t(i)].transform = t;
    t->changeTag_ = uint32_t(i + 1);
    return i;
}

void World::ReleaseWatch(int i, int collider, bool body) {
    if (i < 0) return;
    Watch& w = watches_[size_t(i)];
    // A collider id of -1 or body set to false leaves that part of the watch alone. The watch is
    // given up only when neither a collider nor a body uses it any more.
    if (collider >= 0) std::erase(w.colliders, collider);
    if (body) w.body = -1;
    if (!w.colliders.empty() || w.body >= 0) return;
    // The transform is still alive here: components leave the world before it goes.
    w.transform->changeTag_ = 0;
    w.transform = nullptr;
    freeWatches_.push_back(i);
}

void World::TransformChanged(Transform& t) {
    // While Step writes a simulated pose into a transform, that transform's own report is ignored.
    // Otherwise every moving body would be marked dirty and synced again for a pose it already
    // has.
    if (&t == writingBack_) return;
    // An unwatched transform has tag 0, and 0 - 1 wraps to the largest size_t, so the range test
    // below turns it away without a case of its own.
    size_t i = size_t(t.changeTag_) - 1;
    if (i >= watches_.size() || watches_[i].transform != &t) return;
    const Watch& w = watches_[i];
    for (int cid : w.colliders) MarkCollider(cid, kDirtyPose | kDirtyAttach);
    if (w.body >= 0) MarkBodyDirty(w.body);
}

// The id enters the list only when its flags go from zero to something, and Sync clears the flags
// when it empties the list. Each collider is thus listed once however many changes it reports.
void World::MarkCollider(int id, uint8_t what) {
    ColliderRec& r = colliders_[size_t(id)];
    if (!r.dirty) dirtyColliders_.push_back(id);
    r.dirty |= what;
}

// Marks a body for its settings and pose to be read again. The heavier rebuild has its own flag
// and list in MarkRebuild.
void World::MarkBodyDirty(int id) {
    BodyRec& b = bodies_[size_t(id)];
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies_.push_back(id);
}

// Several reasons for a rebuild between two syncs, such as five colliders added at once, cost one
// rebuild.
void World::MarkRebuild(int id) {
    BodyRec& b = bodies_[size_t(id)];
    if (b.needsRebuild) return;
    b.needsRebuild = true;
    rebuildBodies_.push_back(id);
}

void World::MarkAttach(Collider* c) {
    if (Rec(c)) MarkCollider(c->physicsId_, kDirtyAttach);
}

// Goes under the pose flag because Sync calls BuildShape for it, which compares the shape key and
// returns early when nothing but the pose has changed.
void World::MarkShape(Collider* c) {
    if (Rec(c)) MarkCollider(c->physicsId_, kDirtyPose);
}

// A change of settings is handled by ApplyBodySettings in the next Sync; rebuild is for changes
// that affect the compound or the centre of mass.
void World::MarkBody(Rigidbody* rb, bool rebuild) {
    if (!Body(rb)) return;
    MarkBodyDirty(rb->physicsId_);
    if (rebuild) MarkRebuild(rb->physicsId_);
}

void World::MarkMove(Rigidbody* rb) {
    if (Body(rb)) MarkBodyDirty(rb->physicsId_);
}

void World::MarkJoint(Joint* j) {
    if (j->physicsId_ >= 0 && j->physicsId_ < int(joints_.size()) && joints_[size_t(j->physicsId_)].joint == j) {
        // Clearing quiet makes BuildJoint wake both sides: the joint itself was changed, so bodies
        // asleep on it must react.
        joints_[size_t(j->physicsId_)].dirty = true;
        joints_[size_t(j->physicsId_)].quiet = false;
        jointsDirty_ = true;
    }
}

// ---- registration ----------------------------------------------------------------------

void World::AddCollider(Collider* c) {
    // Adding a collider that is already registered does nothing, so its pairs and its slot stay as
    // they are.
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
    r.transform = c->transform().get();
    // The instance id orders the pairs and names them in the ignore list. The serial below is new
    // for each registration, so pairs kept from an earlier one no longer match, even if slot and
    // component are the same.
    r.order = c->GetInstanceID();
    r.kind = ShapeKind(c);
    r.serial = ++nextSerial_;
    r.layer = c->owner_()->layer();
    r.watch = AcquireWatch(r.transform);
    watches_[size_t(r.watch)].colliders.push_back(id);
    c->physicsId_ = id;
    // Nothing reaches Bullet yet. Both flags make the next Sync find the body, build the shape and
    // place the object.
    MarkCollider(id, kDirtyPose | kDirtyAttach);
}

void World::RemoveCollider(Collider* c) {
    ColliderRec* r = Rec(c);
    if (!r) return;
    int id = c->physicsId_;
    // Its pairs end without an exit: the serial no longer matches.
    Detach(*r);
    // This needs the watch's transform, and Detach above needs the record's body and object, so
    // both run before the fields are emptied.
    ReleaseWatch(r->watch, id, false);
    r->watch = -1;
    r->collider = nullptr;
    r->ref.reset();
    r->transform = nullptr;
    Bury(*r);
    c->physicsId_ = -1;
    // A body's compound may still hold the shape: the slot is reused after the next sync.
    pendingFreeColliders_.push_back(id);
}

// A compound not yet rebuilt may still point at the shape, and a mesh shape reads the vertex and
// index arrays, so all are moved to the graveyard together. Moving a vector keeps its storage in
// place, so Bullet's pointers into it stay valid until Sync empties the graveyard.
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
    b.transform = rb->transform().get();
    b.order = rb->GetInstanceID();
    b.watch = AcquireWatch(b.transform);
    watches_[size_t(b.watch)].body = id;
    rb->physicsId_ = id;
    // Being listed as new makes the next Sync hand the body the colliders below it, which may have
    // been static or on a parent's body. The Bullet body itself comes from the rebuild asked for
    // on the next line.
    newBodies_.push_back(id);
    MarkRebuild(id);
}

void World::RemoveBody(Rigidbody* rb) {
    BodyRec* b = Body(rb);
    if (!b) return;
    int id = rb->physicsId_;
    // The velocities go back to the component because RebuildBody starts a new Bullet body from
    // them: a rigidbody that leaves and returns keeps its motion.
    if (b->body) {
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    // The constraints refer to this Bullet body and have to be gone before it is destroyed.
    // DropJoint leaves the joint marked dirty, so it can be built again once a body is there.
    for (auto& j : joints_)
        if (j.constraint && (j.bodyA == b->body.get() || j.bodyB == b->body.get())) DropJoint(j);
    if (b->body && b->body->isInWorld()) {
        // The record gets the body's bounds on all layers, since from here on its colliders are no
        // longer listed with it.
        Note(b->body.get(), ~0u);
        world_->removeRigidBody(b->body.get());
    }
    // Its colliders find their body again (a parent's, or none) at the next sync.
    for (const auto* list : {&b->solids, &b->triggers})
        for (int cid : *list) {
            ColliderRec& c = colliders_[size_t(cid)];
            RemoveStandalone(c);
            c.body = -1;
            c.child = -1;
            c.attached = false;
            MarkCollider(cid, kDirtyPose | kDirtyAttach);
        }
    ReleaseWatch(b->watch, -1, true);
    b->rb = nullptr;
    b->ref.reset();
    b->transform = nullptr;
    b->watch = -1;
    b->body.reset();
    b->compound.reset();
    b->empty.reset();
    b->motion.reset();
    b->solids.clear();
    b->triggers.clear();
    b->needsRebuild = b->dirty = false;
    rb->physicsId_ = -1;
    // A body's slot can be reused at once, unlike a collider's: nothing in Bullet refers to it
    // after the reset. An id still waiting in the dirty lists is skipped, because its flags were
    // cleared here.
    freeBodies_.push_back(id);
}

void World::AddJoint(Joint* j) {
    // Looks through all records, so adding the same joint twice leaves one record. Only the next
    // Sync builds the constraint.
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
    jointsDirty_ = true;
}

void World::RemoveJoint(Joint* j) {
    if (j->physicsId_ < 0 || j->physicsId_ >= int(joints_.size())) return;
    JointRec& r = joints_[size_t(j->physicsId_)];
    if (r.joint != j) return;
    // DropJoint comes first since it wakes the two sides and lowers their joint counts, for which
    // it needs the record's body pointers.
    DropJoint(r);
    r.joint = nullptr;
    r.ref.reset();
    freeJoints_.push_back(j->physicsId_);
    j->physicsId_ = -1;
}

// For a change of the layer matrix, which can affect any pair. Each object is put back into the
// broad phase, so this costs in proportion to the whole world; the version for two colliders
// touches only theirs.
void World::FilterChanged() {
    for (auto& c : colliders_)
        if (c.object) CleanPairsOf(c.object.get());
    for (auto& b : bodies_)
        if (b.body) CleanPairsOf(b.body.get());
}

void World::FilterChanged(const Collider* a, const Collider* b) {
    // A solid on a body has no object of its own, so the whole body is judged again. A collider
    // that is null or not registered is passed over.
    for (const Collider* c : {a, b}) {
        ColliderRec* r = Rec(c);
        if (!r) continue;
        if (r->object) CleanPairsOf(r->object.get());
        else if (r->body >= 0 && bodies_[size_t(r->body)].body) CleanPairsOf(bodies_[size_t(r->body)].body.get());
    }
}

// An object that is not in the broad phase has no pairs to clean and is judged when it is added.
void World::CleanPairsOf(btCollisionObject* o) {
    // Pairs are admitted when proxies first overlap: re-adding the object lets the broad phase
    // judge its pairs again under the new rules.
    if (!o->getBroadphaseHandle()) return;
    // What it may touch changed: what rests on it, or it on something, must look again.
    Note(o);
    // Bodies must go through the rigid-body calls, which also keep the world's own list of bodies
    // that it simulates. The body is then woken, so that it falls if what held it up no longer
    // counts.
    if (btRigidBody* body = btRigidBody::upcast(o)) {
        world_->removeRigidBody(body);
        world_->addRigidBody(body);
        body->activate(true);
    } else {
        world_->removeCollisionObject(o);
        world_->addCollisionObject(o);
    }
}

// ---- shapes and structure --------------------------------------------------------------

void World::Attach(int id) {
    ColliderRec& r = colliders_[size_t(id)];
    int body = AttachedBodyId(r);
    bool trigger = r.collider->isTrigger();
    // A collider that keeps its body and its kind is left alone, so transform changes, which also
    // set the attach flag, do not end its pairs.
    if (r.attached && body == r.body && trigger == r.trigger) return;
    // A collider that moves to another body or changes kind ends its pairs with an exit.
    ++r.epoch;
    Detach(r);
    // MakeStandalone and RebuildBody take the shape as given, so it has to exist before either of
    // them runs.
    if (!r.shape) BuildShape(r);
    r.body = body;
    r.trigger = trigger;
    r.attached = true;
    if (body >= 0) {
        BodyRec& b = bodies_[size_t(body)];
        (trigger ? b.triggers : b.solids).push_back(id);
        // The rebuild places it in the body (and makes a trigger's own object).
        MarkRebuild(body);
    } else {
        MakeStandalone(id);
    }
}

void World::Detach(ColliderRec& r) {
    // The id comes from the record's place in colliders_, so the argument must be an element of
    // that vector and not a copy.
    int id = int(&r - colliders_.data());
    if (r.body >= 0) {
        BodyRec& b = bodies_[size_t(r.body)];
        std::erase(b.solids, id);
        std::erase(b.triggers, id);
        // The body's compound still contains the shape until it is rebuilt; the mark makes Sync do
        // that before the graveyard is emptied.
        MarkRebuild(r.body);
    }
    RemoveStandalone(r);
    r.body = -1;
    r.child = -1;
    r.attached = false;
}

void World::AttachSubtree(int bodyId) {
    // Colliders from the body's object down to the next rigidbody may have been static or moved
    // with a body further up; they are judged again.
    const BodyRec& b = bodies_[size_t(bodyId)];
    // Walks the hierarchy with its own stack, so a deep tree does not deepen the call stack. It
    // only sets marks; Attach decides for each collider which body is nearest.
    std::vector<Transform*> stack{b.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        bool ownBody = false;
        for (Component* comp : t->owner_()->components_()) {
            if (comp->GetType().IsA(Collider::StaticType())) {
                auto* c = static_cast<Collider*>(comp);
                if (Rec(c)) MarkCollider(c->physicsId_, kDirtyAttach);
            } else if (t != b.transform && comp->GetType().IsA(Rigidbody::StaticType()) &&
                       static_cast<Rigidbody*>(comp)->physicsId_ >= 0) {
                ownBody = true;
            }
        }
        if (ownBody) continue;  // that body keeps what is below it (its colliders were marked: harmless)
        for (Transform* child : t->children_()) stack.push_back(child);
    }
}

void World::BuildShape(ColliderRec& r) {
    Collider* c = r.collider;
    ShapeKey key = ShapeParams(c, r.kind);
    Vector3 s = r.transform->lossyScale();
    key.scale = s;
    // The flag that leads here is also set by plain moves, so this return is the usual way out. A
    // shape is made again only when a parameter, the scale or the mesh changed.
    if (r.shape && key == r.key) return;
    r.key = key;
    // An object in the world is taken out before its shape is replaced, so that no pair works on
    // with the old one. The bounds are noted before and after, covering the space left and the
    // space taken.
    bool hadObject = r.object && r.object->getBroadphaseHandle();
    if (hadObject) {
        Note(r.object.get());
        world_->removeCollisionObject(r.object.get());
    }
    Bury(r);
    Vector3 as = AbsV(s);
    Vector3 center(key.params[0], key.params[1], key.params[2]);
    // A mesh has no centre: its vertices are scaled directly and its first parameter is the convex
    // flag, which must not be read as a coordinate.
    r.scaledCenter = r.kind == 3 ? Vector3::zero : Vector3::Scale(center, s);
    switch (r.kind) {
        case 0: {
            // A negative size or scale is made positive, since Bullet takes half extents. Size 2
            // at scale -3 gives 3.
            Vector3 h = Vector3::Scale(AbsV(static_cast<BoxCollider*>(c)->size()), as) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            float smallest = std::min({h.x, h.y, h.z});
            // The margin is 0.01 but at most half the thinnest half extent, so a thin box keeps a
            // core: with a half extent of 0.004 the margin is 0.002.
            box->setMargin(std::max(0.0f, std::min(0.01f, smallest * 0.5f)));
            r.shape = std::move(box);
            break;
        }
        case 1: {
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 3) gives 1.5.
            float rad = std::fabs(static_cast<SphereCollider*>(c)->radius()) * std::max({as.x, as.y, as.z});
            r.shape = std::make_unique<btSphereShape>(rad);
            break;
        }
        case 2: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            int d = cap->direction() == 0 || cap->direction() == 2 ? cap->direction() : 1;
            // The radius grows with the larger of the two scales across the axis, the height with
            // the scale along it. A direction other than 0 or 2 is treated as y.
            float across = d == 0 ? std::max(as.y, as.z) : d == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
            float rad = std::fabs(cap->radius()) * across;
            float h = std::fabs(cap->height()) * as[d];
            // Bullet wants the length between the end spheres, while the collider's height
            // includes the caps. Height 2 with radius 0.5 gives 1; a height below twice the radius
            // gives 0, which is a sphere.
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
                    // The scale goes into the vertices themselves, so a new scale needs a new
                    // shape; the scale is part of the key for that reason.
                    Vector3 p = Vector3::Scale(v, s);
                    r.meshVertices.insert(r.meshVertices.end(), {p.x, p.y, p.z});
                }
            if (m) r.meshIndices = m->triangles();
            if (mc->convex() && !r.meshVertices.empty()) {
                // The hull copies the points it is given. Its stride is three scalars, because the
                // vertices are stored as a flat run of numbers.
                auto hull = std::make_unique<btConvexHullShape>(r.meshVertices.data(),
                                                                int(r.meshVertices.size() / 3), int(3 * sizeof(btScalar)));
                hull->setMargin(0.0f);
                r.shape = std::move(hull);
            } else if (!mc->convex() && !r.meshIndices.empty()) {
                btIndexedMesh im;
                im.m_numTriangles = int(r.meshIndices.size() / 3);
                // The triangle mesh does not copy: Bullet reads the record's own index and vertex
                // arrays for as long as the shape lives. They must not be changed or freed before
                // the shape, which is why Bury takes them along.
                im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(r.meshIndices.data());
                im.m_triangleIndexStride = 3 * sizeof(int);
                im.m_numVertices = int(r.meshVertices.size() / 3);
                im.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
                im.m_vertexStride = 3 * sizeof(btScalar);
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                r.meshArray->addIndexedMesh(im, PHY_INTEGER);
                r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            } else {
                // Without a usable mesh the collider still gets a shape that touches nothing, so
                // the rest of the code can count on shape being set.
                r.shape = std::make_unique<btEmptyShape>();
            }
            break;
        }
        default: r.shape = std::make_unique<btEmptyShape>(); break;
    }
    // ColliderOfShape finds the collider through this index when the shape is a child of a
    // compound.
    r.shape->setUserIndex(int(&r - colliders_.data()));
    if (r.object) {
        r.object->setCollisionShape(r.shape.get());
        if (hadObject) {
            world_->addCollisionObject(r.object.get());
            Note(r.object.get());
        }
    }
    // The compound holds the old shape by plain pointer, so the body must be rebuilt in the same
    // Sync, before the buried shape is freed.
    if (r.body >= 0) MarkRebuild(r.body);
}

void World::MakeStandalone(int id) {
    // Static colliders and triggers are Bullet objects of their own.
    ColliderRec& r = colliders_[size_t(id)];
    // A collider that has its object keeps it, so calling this again does not add it to the world
    // twice.
    if (r.object) return;
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(id);
    r.object->setUserIndex2(r.body);
    int flags = r.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A trigger on a body moves with it and is flagged kinematic and kept from falling asleep; one
    // without a body is static. The no-response flag lets Bullet report a trigger's contacts
    // without pushing anything.
    flags |= r.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    if (r.body >= 0) r.object->setActivationState(DISABLE_DEACTIVATION);
    // For a trigger on a body this uses the local pose, so RebuildBody sets local before it calls
    // here.
    r.pose = ShapeWorldPose(r);
    r.object->setWorldTransform(r.pose);
    world_->addCollisionObject(r.object.get());
    Note(r.object.get());
}

void World::RemoveStandalone(ColliderRec& r) {
    if (!r.object) return;
    if (r.object->getBroadphaseHandle()) {
        Note(r.object.get());
        world_->removeCollisionObject(r.object.get());
    }
    r.object.reset();
}

// Bullet puts a body's origin at its centre of mass, so the pose is shifted by the rotated com.
// Step takes the same offset away when it writes the transform.
btTransform World::BodyPoseFromTransform(const BodyRec& b) const {
    Quaternion q = b.transform->rotation();
    return ToBt(b.transform->position() + q * b.com, q);
}

// A collider on a body is placed from the body's pose and not from its transform, so the two stay
// together even when the transform has changes that are not yet synced.
btTransform World::ShapeWorldPose(const ColliderRec& r) const {
    if (r.body >= 0) {
        const BodyRec& b = bodies_[size_t(r.body)];
        if (b.body) return b.body->getWorldTransform() * r.local;
    }
    return ColliderPoseFromTransform(r);
}

void World::RebuildBody(int id) {
    BodyRec& b = bodies_[size_t(id)];
    b.needsRebuild = false;
    Rigidbody* rb = b.rb;
    Transform* t = b.transform;
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    // A body built for the first time starts with the velocities stored on the component; one that
    // exists already keeps those of the simulation.
    btVector3 linVel = ToBt(rb->velocity_), angVel = ToBt(rb->angularVelocity_);
    if (b.body) {
        linVel = b.body->getLinearVelocity();
        angVel = b.body->getAngularVelocity();
        // Constraints hold frames relative to the centre of mass, which may change below, so they
        // are dropped here and built again by SyncJoints.
        for (auto& j : joints_)
            if (j.constraint && (j.bodyA == b.body.get() || j.bodyB == b.body.get())) DropJoint(j);
        if (b.body->isInWorld()) {
            // Its old compound may have held colliders it no longer lists.
            Note(b.body.get(), ~0u);
            world_->removeRigidBody(b.body.get());
        }
    }
    // Centre of mass: set by the game, else the volume-weighted centre of the solid colliders.
    Quaternion inv = Quaternion::Inverse(rot);
    std::vector<btTransform> worldPoses;
    worldPoses.reserve(b.solids.size());
    for (int cid : b.solids) worldPoses.push_back(ColliderPoseFromTransform(colliders_[size_t(cid)]));
    if (rb->centerOfMassSet_()) {
        b.com = rb->storedCenterOfMass_();
    } else {
        Vector3 sum;
        float total = 0;
        for (size_t k = 0; k < b.solids.size(); ++k) {
            btVector3 lo, hi;
            // The volume is that of the shape's bounding box, without rotation, with a small floor
            // so that a flat shape still has weight. Volumes 1 and 3 at x = 0 and x = 4 put the
            // centre at x = 3.
            colliders_[size_t(b.solids[k])].shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = hi - lo;
            float vol = std::max(1e-6f, float(e.x() * e.y() * e.z()));
            sum += (inv * (FromBt(worldPoses[k].getOrigin()) - pos)) * vol;
            total += vol;
        }
        // A body without solids has a total of 0, and its centre of mass is its transform's
        // position.
        b.com = total > 0 ? sum / total : Vector3::zero;
    }
    btTransform bodyPose = ToBt(pos + rot * b.com, rot);
    btTransform invBody = bodyPose.inverse();
    b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    for (size_t k = 0; k < b.solids.size(); ++k) {
        ColliderRec& r = colliders_[size_t(b.solids[k])];
        // Children are stored relative to the centre of mass, because the body's pose now has its
        // origin there.
        r.local = invBody * worldPoses[k];
        r.child = int(k);
        b.compound->addChildShape(r.local, r.shape.get());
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
    // An inertia of zero would keep the body from turning under torque, so a body with no real
    // extent gets a tenth of its mass on each axis: 0.2 for mass 2.
    if (inertia.length2() < 1e-12) inertia = btVector3(mass, mass, mass) * 0.1f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    if (!b.body) {
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setSleepingThresholds(0.05f, 0.05f);
    } else {
        // An existing body is kept and given the new compound, so pointers to it stay valid. The
        // old compound was already freed when b.compound was replaced, but the body is out of the
        // world and nothing reads it in between.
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
    // Values of -1 match no real setting, so ApplyBodySettings and the next Step apply all of them
    // to the body again.
    b.mass = -1;
    b.constraints = -1;
    b.drag = b.angularDrag = b.dampingDt = -1;
    // Called while the body is outside the world, so the kinematic flag and the mass are final
    // when it is added below.
    ApplyBodySettings(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(linVel);
        b.body->setAngularVelocity(angVel);
    }
    world_->addRigidBody(b.body.get());
    Note(b.body.get());
    // Triggers moving with the body are objects of their own, placed from the body.
    for (int cid : b.triggers) {
        ColliderRec& r = colliders_[size_t(cid)];
        // Uses the new centre of mass, which may have moved the body's origin although the trigger
        // itself stayed in place.
        r.local = invBody * ColliderPoseFromTransform(r);
        r.child = -1;
        if (!r.object) {
            MakeStandalone(cid);
        } else {
            r.pose = b.body->getWorldTransform() * r.local;
            r.object->setWorldTransform(r.pose);
            MoveAabb(r.object.get());
        }
    }
    // Every joint is built again (one waiting for a body may find this one); one between other
    // bodies comes back as it was, so it leaves what it holds asleep.
    for (auto& j : joints_)
        if (j.joint) {
            j.quiet = j.quiet || (j.constraint && !j.dirty);
            j.dirty = true;
        }
    jointsDirty_ = true;
}

void World::ApplyBodySettings(BodyRec& b) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    bool kin = rb->isKinematic();
    // Bullet files a body as static or moving when it is added, by its mass: one that changes
    // kind goes back in only once its new mass is set (as a new body does), or a body that was
    // kinematic would stay filed as static and never move again.
    bool readd = false;
    // A negative mass marks a body that was just rebuilt, which goes through the setup even when
    // its kind is the same.
    if (kin != b.kinematic || b.mass < 0) {
        readd = body->isInWorld();
        if (readd) world_->removeRigidBody(body);
        int flags = body->getCollisionFlags();
        if (kin) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (!b.motion) b.motion = std::make_unique<KinematicMotionState>();
            // Bullet asks the motion state for a kinematic body's pose during the step. Starting
            // the target at the present pose keeps the body from jumping to an old one.
            b.motion->target = body->getWorldTransform();
            body->setMotionState(b.motion.get());
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            // Without a motion state Bullet works from the body's own transform. The activation
            // state has to be forced, because a plain set does not leave DISABLE_DEACTIVATION.
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setMotionState(nullptr);
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        body->setCollisionFlags(flags);
        if (kin != b.kinematic)
            for (int cid : b.solids) ++colliders_[size_t(cid)].epoch;  // solid pairs start again
        b.kinematic = kin;
        // Makes the mass block below run, since a kinematic body has mass 0 in Bullet and a
        // dynamic one its real mass.
        b.mass = -1;
    }
    if (rb->mass() != b.mass) {
        float mass = std::max(1e-7f, rb->mass());
        btVector3 inertia(0, 0, 0);
        if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
        if (inertia.length2() < 1e-12) inertia = btVector3(mass, mass, mass) * 0.1f;
        if (kin) body->setMassProps(0, btVector3(0, 0, 0));
        else body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        if (!kin) body->activate(true);
        // The component's own mass is stored, not the raised one; storing the raised one would
        // make a mass below 1e-7 look changed on every call.
        b.mass = rb->mass();
        b.gravity = !rb->useGravity();  // force the gravity update below
    }
    if (rb->useGravity() != b.gravity) {
        b.gravity = rb->useGravity();
        if (!kin) body->activate(true);
        if (b.gravity) {
            // Adding a body to the Bullet world gives it the world's gravity unless this flag is
            // set. Flag and gravity are therefore changed together, or the next removal and return
            // would bring gravity back.
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(settings().gravity));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    if (readd) world_->addRigidBody(body);
    if (rb->constraints() != b.constraints) {
        int c = rb->constraints();
        b.constraints = c;
        // A set bit freezes an axis: 2, 4 and 8 stop movement along x, y and z, and 16, 32 and 64
        // stop turning about them. The value 80 is 16 + 64, so the body turns about y only.
        body->setLinearFactor(btVector3(c & 2 ? 0 : 1, c & 4 ? 0 : 1, c & 8 ? 0 : 1));
        body->setAngularFactor(btVector3(c & 16 ? 0 : 1, c & 32 ? 0 : 1, c & 64 ? 0 : 1));
        if (!kin) body->activate(true);
    }
    // A threshold of 0 turns Bullet's continuous collision off for this body; the other modes all
    // use the same 0.05.
    body->setCcdMotionThreshold(rb->collisionDetectionMode() == CollisionDetectionMode::Discrete ? 0.0f : 0.05f);
    body->setCcdSweptSphereRadius(0.05f);
}

// ---- the record of changes -------------------------------------------------------------

uint64_t World::ChangeClock() { return Clock(); }

// Takes both the layer last seen by the simulation and the object's layer now, as they can differ
// until the next scan. An object that cannot be identified counts for all layers, so a change is
// reported too often rather than missed.
uint32_t World::LayersOf(const btCollisionObject* o) const {
    const auto bits = [this](int id) {
        const ColliderRec& r = colliders_[size_t(id)];
        uint32_t b = 1u << (r.layer & 31);
        if (r.collider) b |= 1u << (r.collider->owner_()->layer() & 31);
        return b;
    };
    const int id = o->getUserIndex();
    if (id >= 0 && id < int(colliders_.size())) return bits(id);
    const int body = o->getUserIndex2();
    if (body < 0 || body >= int(bodies_.size())) return ~0u;
    uint32_t layers = 0;
    for (int cid : bodies_[size_t(body)].solids) layers |= bits(cid);
    return layers;
}

// Gives the range of grid cells, on x and z only, that the bounds cover. Floor and not truncation
// is used, so half a cell below zero falls in cell -1 and not in 0.
bool World::ChangeCells(const btVector3& min, const btVector3& max, int& x0, int& z0, int& x1, int& z1) {
    const double fx0 = std::floor(double(min.x()) / kChangeCell), fx1 = std::floor(double(max.x()) / kChangeCell);
    const double fz0 = std::floor(double(min.z()) / kChangeCell), fz1 = std::floor(double(max.z()) / kChangeCell);
    // Written as a negation so that NaN bounds fail as well. Bounds that cover too many cells, or
    // lie too far out for an int, return false and are handled without the grid.
    if (!(fx1 >= fx0 && fz1 >= fz0) || (fx1 - fx0 + 1) * (fz1 - fz0 + 1) > kMostChangeCells) return false;
    if (std::abs(fx0) > 1e8 || std::abs(fx1) > 1e8 || std::abs(fz0) > 1e8 || std::abs(fz1) > 1e8) return false;
    x0 = int(fx0), x1 = int(fx1), z0 = int(fz0), z1 = int(fz1);
    return true;
}

namespace {
// Both numbers go through uint32_t so that a negative z does not spread its sign bits over x: cell
// (0, -1) gives 0x00000000FFFFFFFF.
uint64_t CellKey(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(z)); }
}  // namespace

// Each entry takes the next tick, so changes_ is ordered by stamp. The searches that stop at the
// first entry that is too old depend on this.
void World::NoteBounds(const btVector3& min, const btVector3& max, uint32_t layers, bool wakes) {
    changes_.push_back({min, max, layers, ++Clock(), wakes});
}

void World::IndexChanges() const {
    // Entries are named by a running number: changes_[0] has number firstChange_. Trimming the
    // front only raises firstChange_, so numbers already stored in the cells keep their meaning.
    const uint64_t end = firstChange_ + changes_.size();
    for (uint64_t seq = std::max(indexedTo_, firstChange_); seq < end; ++seq) {
        const Change& c = changes_[size_t(seq - firstChange_)];
        int x0, z0, x1, z1;
        // What does not fit the grid goes on a separate list, which every indexed question reads
        // as well.
        if (!ChangeCells(c.min, c.max, x0, z0, x1, z1)) {
            wideChanges_.push_back(seq);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) changeCells_[CellKey(x, z)].push_back(seq);
    }
    indexedTo_ = end;
}

void World::Note(const btCollisionObject* o, uint32_t extraLayers, bool wakes) {
    const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr;
    // Uses the bounds that the broad phase holds now, so a caller that moves an object has to note
    // it both before and after they are updated. An object outside the broad phase leaves no
    // entry. Triggers do not wake sleepers, since they hold nothing up.
    if (p) NoteBounds(p->m_aabbMin, p->m_aabbMax, LayersOf(o) | extraLayers, wakes && !IsTriggerObject(o));
}

// The first note covers the place being left and the second the new one. The object's transform
// has to be set before the call.
void World::MoveAabb(btCollisionObject* o, bool wakes) {
    Note(o, 0, wakes);
    world_->updateSingleAabb(o);
    Note(o, 0, wakes);
    MarkMoved(o);
}

// The stamp is the number of the latest narrow phase; NearCallback uses it to tell whether a
// trigger pair may keep its contacts.
void World::MarkMoved(const btCollisionObject* o) {
    const int id = o->getUserIndex();
    if (id >= 0 && id < int(colliders_.size())) colliders_[size_t(id)].movedAt = narrowPhases_;
    else if (const int body = BodyIdOf(o); body >= 0) bodies_[size_t(body)].movedAt = narrowPhases_;
}

bool World::UnmovedSinceLastStep(const btCollisionObject* o) const {
    // A move stamped m came after narrow phase m; the one running now is narrowPhases_.
    const int id = o->getUserIndex();
    uint64_t moved = narrowPhases_;
    if (id >= 0 && id < int(colliders_.size())) moved = colliders_[size_t(id)].movedAt;
    else if (const int body = BodyIdOf(o); body >= 0) moved = bodies_[size_t(body)].movedAt;
    // A move made after phase 5 is stamped 5. In phase 6, 5 + 1 < 6 is false and the pair is
    // measured again; in phase 7 it is true and the contacts are kept. An object that is not
    // recognised counts as moved.
    return moved + 1 < narrowPhases_;
}

// One entry with huge bounds on all layers reaches every question asked with an older stamp. It is
// far too wide for the grid and ends up in the wide list.
void World::NoteEverywhere() {
    const btScalar big = btScalar(1e30);
    NoteBounds(btVector3(-big, -big, -big), btVector3(big, big, big), ~0u);
}

void World::LayerChanged(GameObject& go, int oldLayer) {
    for (Component* comp : go.components_()) {
        if (!comp->GetType().IsA(Collider::StaticType())) continue;
        const ColliderRec* r = Rec(static_cast<Collider*>(comp));
        if (!r) continue;
        // The old layer is added to the current ones, because a question about the layer that the
        // collider left must see the change too.
        if (r->object) Note(r->object.get(), 1u << (oldLayer & 31));
        else if (r->body >= 0 && bodies_[size_t(r->body)].body)
            Note(bodies_[size_t(r->body)].body.get(), 1u << (oldLayer & 31));
    }
}

void World::TrimChanges() {
    // What came before the last step's start has been seen by everyone who asks every step.
    const uint64_t keepAfter = lastStepStamp_;
    const auto first = std::find_if(changes_.begin(), changes_.end(),
                                    [keepAfter](const Change& c) { return c.stamp > keepAfter; });
    firstChange_ += uint64_t(first - changes_.begin());
    changes_.erase(changes_.begin(), first);
    const auto trim = [this](std::vector<uint64_t>& seqs) {
        // The numbers in each list ascend, so those below firstChange_ form a run at the front.
        seqs.erase(seqs.begin(), std::lower_bound(seqs.begin(), seqs.end(), firstChange_));
    };
    if (indexedTo_ > firstChange_) {
        trim(wideChanges_);
        for (auto it = changeCells_.begin(); it != changeCells_.end();) {
            trim(it->second);
            it = it->second.empty() ? changeCells_.erase(it) : std::next(it);
        }
    } else if (!changeCells_.empty() || !wideChanges_.empty()) {
        wideChanges_.clear();
        changeCells_.clear();
    }
    historyStart_ = keepAfter;
    lastStepStamp_ = Clock();
}

// Touching bounds count as overlapping, since only a real gap on some axis separates them.
bool World::Overlaps(const Change& c, const btVector3& min, const btVector3& max) {
    return !(c.min.x() > max.x() || c.max.x() < min.x() || c.min.y() > max.y() || c.max.y() < min.y() ||
             c.min.z() > max.z() || c.max.z() < min.z());
}

// Reads from the newest back, and the first entry not newer than the stamp ends the search. The
// numbers must have been trimmed along with changes_, or the subtraction would point outside it.
bool World::ChangeTouches(const std::vector<uint64_t>& seqs, uint64_t stamp, const btVector3& min,
                          const btVector3& max, uint32_t layers) const {
    for (auto it = seqs.rbegin(); it != seqs.rend(); ++it) {
        const Change& c = changes_[size_t(*it - firstChange_)];
        if (c.stamp <= stamp) break;
        if ((c.layers & layers) && Overlaps(c, min, max)) return true;
    }
    return false;
}

bool World::ChangedSince(uint64_t stamp, const Vector3& min, const Vector3& max, int layerMask) const {
    if (stamp < historyStart_) return true;  // the record of that time is gone
    const btVector3 lo(min.x, min.y, min.z), hi(max.x, max.y, max.z);
    const uint32_t layers = uint32_t(layerMask);
    int x0, z0, x1, z1;
    if (changes_.size() < kIndexChangesFrom || !ChangeCells(lo, hi, x0, z0, x1, z1)) {
        // A short record, or a wide question, reads every change.
        for (auto it = changes_.rbegin(); it != changes_.rend() && it->stamp > stamp; ++it)
            if ((it->layers & layers) && Overlaps(*it, lo, hi)) return true;
        return false;
    }
    // Indexing is put off until a question needs it, and takes in only what came after the last
    // time. Steps in which nobody asks do not pay for it.
    IndexChanges();
    if (ChangeTouches(wideChanges_, stamp, lo, hi, layers)) return true;
    // A change that spans several cells is listed in each, so it may be tested more than once,
    // which costs time but does not alter the answer.
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const auto it = changeCells_.find(CellKey(x, z));
            if (it != changeCells_.end() && ChangeTouches(it->second, stamp, lo, hi, layers)) return true;
        }
    return false;
}

// ---- sync ------------------------------------------------------------------------------

void World::Sync() {
    // With no marks and nothing waiting to be freed this returns at once, so callers can sync
    // before each use.
    if (newBodies_.empty() && dirtyColliders_.empty() && dirtyBodies_.empty() && rebuildBodies_.empty() &&
        !jointsDirty_ && graveyard_.empty() && pendingFreeColliders_.empty())
        return;
    // New bodies take over the colliders below them.
    for (size_t i = 0; i < newBodies_.size(); ++i)
        if (bodies_[size_t(newBodies_[i])].rb) AttachSubtree(newBodies_[i]);
    // New bodies come first because AttachSubtree adds colliders to the dirty list that the next
    // loop works through.
    newBodies_.clear();
    // Which body each marked collider moves with, and its shape.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        ColliderRec& r = colliders_[size_t(dirtyColliders_[i])];
        if (!r.collider) continue;
        // Attaching goes before the shape check and may build the shape itself. Both can ask for a
        // body rebuild, so the rebuilds follow once all colliders are done.
        if (r.dirty & kDirtyAttach) Attach(dirtyColliders_[i]);
        if (r.dirty & kDirtyPose) BuildShape(r);  // no-op unless the shape data changed
    }
    for (size_t i = 0; i < rebuildBodies_.size(); ++i) {
        BodyRec& b = bodies_[size_t(rebuildBodies_[i])];
        // A body may have been removed after it was listed, or its slot reused and listed twice;
        // the flag lets each rebuild run once.
        if (b.rb && b.needsRebuild) RebuildBody(rebuildBodies_[i]);
    }
    rebuildBodies_.clear();
    // Poses: bodies first, since colliders on them are placed relative to them.
    for (int id : dirtyBodies_) {
        BodyRec& b = bodies_[size_t(id)];
        if (!b.rb || !b.dirty) continue;
        b.dirty = false;
        if (!b.body) continue;
        ApplyBodySettings(b);
        SyncBodyPose(b);
    }
    dirtyBodies_.clear();
    for (int id : dirtyColliders_) {
        ColliderRec& r = colliders_[size_t(id)];
        if (r.collider && r.dirty) SyncColliderPose(r);
        // The flags are cleared for removed colliders too, and only here, after both passes over
        // the list have used them.
        r.dirty = 0;
    }
    dirtyColliders_.clear();
    // Joints come after the bodies, since their frames need each body's final centre of mass and a
    // body that exists.
    if (jointsDirty_) SyncJoints();
    // Every compound has been rebuilt by now: old shapes and freed slots can go.
    graveyard_.clear();
    // Until now a compound could still hold a child of a removed collider, whose shape names this
    // slot. Reusing it sooner would credit its contacts to another collider.
    freeColliders_.insert(freeColliders_.end(), pendingFreeColliders_.begin(), pendingFreeColliders_.end());
    pendingFreeColliders_.clear();
    // Objects inserted one by one (a level load) leave the broadphase's trees as their insertion
    // order made them, which rays and sweeps then walk every query: rebuild them top-down once
    // many have come in.
    const int objects = world_->getNumCollisionObjects();
    // Only growth since the last rebuild counts. When objects leave, the mark drops with them, so
    // that later additions are counted from the lower number.
    if (objects - objectsAtLastOptimize_ >= kOptimizeAfterAdded) {
        static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
        objectsAtLastOptimize_ = objects;
    } else if (objects < objectsAtLastOptimize_) {
        objectsAtLastOptimize_ = objects;
    }
}

void World::SyncBodyPose(BodyRec& b) {
    Vector3 pos = b.transform->position();
    Quaternion rot = b.transform->rotation();
    // The two quaternions q and -q are the same rotation, hence the absolute value: a dot product
    // of -1 means not turned.
    bool moved = !(pos == b.lastPos) || std::fabs(Quaternion::Dot(rot, b.lastRot)) < 0.9999999f;
    if (b.kinematic) {
        // A move asked for through the body takes place within the coming step, so the body is
        // marked as moved before that step's narrow phase.
        if (b.pendingMove || b.pendingRotate) MarkMoved(b.body.get());
        if ((moved || b.pendingMove || b.pendingRotate) && b.joints > 0 && !b.movedWithJoints) {
            // Each body is listed once until the step has woken its joints. Bodies without joints
            // are left out, so the step need not look at them.
            b.movedWithJoints = true;
            movedJointed_.push_back(int(&b - bodies_.data()));
        }
        btTransform target = b.motion->target;
        if (moved) target = ToBt(pos + rot * b.com, rot);
        // The requested position is that of the transform, while the target is that of the centre
        // of mass. With com (0, 1, 0) and no rotation, a move to y = 2 sets the target to y = 3.
        if (b.pendingMove) target.setOrigin(ToBt(b.movePos + FromBt(target.getBasis() * ToBt(b.com))));
        if (b.pendingRotate) {
            // First finds the transform's position under the old rotation, then applies the offset
            // under the new one, so the body turns about its transform and not about its centre of
            // mass. This comes after the move so that both requests combine.
            Vector3 origin = FromBt(target.getOrigin()) - FromBt(target.getBasis() * ToBt(b.com));
            target.setRotation(ToBt(b.moveRot));
            target.setOrigin(ToBt(origin + b.moveRot * b.com));
        }
        b.motion->target = target;
        if (moved) {
            // Queries between steps see the body where its transform is.
            b.body->setWorldTransform(target);
            MoveAabb(b.body.get());
        }
    } else if (moved) {
        // Moving a dynamic body's transform teleports it.
        btTransform pose = ToBt(pos + rot * b.com, rot);
        b.body->setWorldTransform(pose);
        // The interpolation pose is set as well, so that Bullet does not take the jump for motion.
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
        MoveAabb(b.body.get());
    }
    b.lastPos = pos;
    b.lastRot = rot;
}

void World::SyncColliderPose(ColliderRec& r) {
    if (r.body < 0) {
        // Static colliders follow their transforms.
        if (!r.object) return;
        btTransform pose = ColliderPoseFromTransform(r);
        // Each transform change marks the collider, so this comparison keeps unmoved ones out of
        // the change record and out of the broad phase.
        if (SamePose(pose, r.pose)) return;
        r.pose = pose;
        r.object->setWorldTransform(r.pose);
        MoveAabb(r.object.get());
        return;
    }
    BodyRec& b = bodies_[size_t(r.body)];
    if (!b.body) return;
    // Colliders moved relative to their body.
    btTransform local = BodyPoseFromTransform(b).inverse() * ColliderPoseFromTransform(r);
    if (r.trigger) {
        r.local = local;
        if (!r.object) return;
        // After the step placed it with its body there is nothing to move (nor to note).
        const btTransform pose = b.body->getWorldTransform() * r.local;
        if (SamePose(pose, r.pose)) return;
        r.pose = pose;
        r.object->setWorldTransform(r.pose);
        MoveAabb(r.object.get());
        return;
    }
    // A solid on the body's own transform cannot move relative to it. One that is not yet a child
    // of the compound has nothing to update.
    if (r.transform == b.transform || r.child < 0) return;
    if (FromBt(local.getOrigin()) == FromBt(r.local.getOrigin()) &&
        std::fabs(Quaternion::Dot(FromBt(local.getRotation()), FromBt(r.local.getRotation()))) >= 0.9999999f)
        return;
    r.local = local;
    // The old bounds are noted before the child moves; MoveAabb then refreshes the body's bounds
    // and notes the new ones.
    Note(b.body.get());
    b.compound->updateChildTransform(r.child, local, true);
    MoveAabb(b.body.get());
}

void World::ScanColliders() {
    // What no setter reports: layers, and fields written by reflection (animation curves, the console).
    for (size_t i = 0; i < colliders_.size(); ++i) {
        // Visits all colliders on each step, so it reads only plain fields and compares; the work
        // itself is left to Sync through the marks.
        ColliderRec& r = colliders_[i];
        if (!r.collider) continue;
        int layer = r.collider->owner_()->layer();
        if (layer != r.layer) {
            // A layer written without its setter (reflection): the queries saw it at once.
            if (r.object) Note(r.object.get(), 1u << (r.layer & 31));
            else if (r.body >= 0 && bodies_[size_t(r.body)].body) Note(bodies_[size_t(r.body)].body.get(), 1u << (r.layer & 31));
            // The stored layer is updated before CleanPairsOf, because CollidePair judges the
            // returning object by this field.
            r.layer = layer;
            if (r.object) CleanPairsOf(r.object.get());
            else if (r.body >= 0 && bodies_[size_t(r.body)].body) CleanPairsOf(bodies_[size_t(r.body)].body.get());
        }
        if (r.attached && r.collider->isTrigger() != r.trigger) MarkCollider(int(i), kDirtyAttach);
        if (!SameParams(ShapeParams(r.collider, r.kind), r.key)) MarkCollider(int(i), kDirtyPose);
    }
}

// ---- joints ----------------------------------------------------------------------------

namespace {
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
    // Builds three axes at right angles, with the joint's axis first. A zero axis becomes x. A
    // secondary axis that is zero or parallel to it is replaced by up, or by forward when the axis
    // itself is close to up, since the cross product would vanish.
    Vector3 x = axis.normalized();
    if (x == Vector3::zero) x = Vector3::right;
    Vector3 z = Vector3::Cross(x, secondary).normalized();
    if (z == Vector3::zero) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward).normalized();
    Vector3 y = Vector3::Cross(z, x);
    // The constructor takes rows, so the axes stand in the columns. Axis (1, 0, 0) with secondary
    // (0, 1, 0) gives z = (0, 0, 1) and y = (0, 1, 0), the identity.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

// Comparing the pointer rejects an object that merely carries a body's slot number, as a trigger
// on that body does. It also covers the fixed body and null, which give -1.
int World::BodyIdOf(const btCollisionObject* body) const {
    const int id = body ? body->getUserIndex2() : -1;
    return id >= 0 && id < int(bodies_.size()) && bodies_[size_t(id)].body.get() == body ? id : -1;
}

void World::DropJoint(JointRec& j, bool wake) {
    if (j.constraint) {
        // The Bullet world keeps a plain pointer to the constraint, so it is removed there before
        // it is destroyed.
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
        // What the joint held is free now: a sleeping side must fall or swing.
        for (const btRigidBody* side : {j.bodyA, j.bodyB}) {
            const int id = BodyIdOf(side);
            if (id < 0) continue;
            --bodies_[size_t(id)].joints;
            if (wake) side->activate(true);
        }
    }
    // The record is left dirty, ready to be built again. BuildJoint and CheckJointBreaks clear the
    // mark themselves after the call.
    j.bodyA = j.bodyB = nullptr;
    j.dirty = true;
}

void World::BuildJoint(JointRec& j) {
    // quiet is read and cleared first, as it applies to this one rebuild only. It lets a joint
    // that merely returns unchanged leave its sleeping bodies asleep.
    const bool wake = !j.quiet;
    j.quiet = false;
    DropJoint(j, wake);
    j.dirty = false;
    Joint* joint = j.joint;
    if (joint->broken_) return;
    Ref<Rigidbody> rbA = joint->GetComponent<Rigidbody>();
    BodyRec* a = rbA ? Body(rbA.get()) : nullptr;
    // A joint whose own body is missing stays without a constraint. RebuildBody marks all joints
    // dirty again, so it gets another try when a body appears.
    if (!a || !a->body) return;
    Ref<Rigidbody> rbB = joint->connectedBody();
    BodyRec* b = rbB ? Body(rbB.get()) : nullptr;
    if (b && !b->body) b = nullptr;
    if (b == a) return;

    Transform* ta = rbA->transform().get();
    btTransform frameA;
    // The anchor is in the transform's space: it is scaled and then measured from the centre of
    // mass, the origin of Bullet's body. Anchor (0, 1, 0) at scale 2 with com (0, 0.5, 0) gives
    // (0, 1.5, 0).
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
        // Without a connected body the joint holds on to the world, and the captured anchor and
        // rotation serve as a world pose on Bullet's fixed body.
        frameB = ToBt(joint->capturedConnectedAnchor_(), joint->capturedConnectedRotation_());
        bodyB = &btTypedConstraint::getFixedBody();
    }
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *bodyB, frameA, frameB, RO_XYZ);
    Joint::AxisSetup lin[3], ang[3];
    joint->Describe(lin, ang);
    btVector3 lo, hi, alo, ahi;
    auto limits = [](const Joint::AxisSetup& s, btScalar& l, btScalar& h) {
        // Bullet reads equal limits as locked and a lower limit above the upper one as free, so 1
        // and -1 switch the limit off.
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
        // Bullet numbers the axes 0 to 2 for movement and 3 to 5 for turning, so axis 4 is ang[1].
        const Joint::AxisSetup& s = i < 3 ? lin[i] : ang[i - 3];
        if (s.spring <= 0 && s.damper <= 0) continue;
        j.constraint->enableSpring(i, true);
        j.constraint->setStiffness(i, s.spring);
        j.constraint->setDamping(i, s.damper);
        j.constraint->setEquilibriumPoint(i, s.target);
    }
    j.feedback = btJointFeedback();
    // Bullet writes forces into this member of the record while it solves, and CheckJointBreaks
    // reads them after the step. The pointer is set anew with each build.
    j.constraint->setJointFeedback(&j.feedback);
    j.constraint->enableFeedback(true);
    j.bodyA = a->body.get();
    // Null stands for the world here, so waking and counting skip the fixed body.
    j.bodyB = b ? b->body.get() : nullptr;
    world_->addConstraint(j.constraint.get(), !joint->enableCollision());
    if (wake) a->body->activate(true);
    ++a->joints;
    if (b) {
        if (wake) b->body->activate(true);
        ++b->joints;
    }
}

void World::SyncJoints() {
    // The flag is cleared before building. A joint that cannot be built now does not keep Sync
    // busy; it waits for the next mark.
    jointsDirty_ = false;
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
        // A force acting at the anchor also turns the body about its centre, and that part is no
        // load on the joint. Lever (1, 0, 0) with force (0, 10, 0) takes (0, 0, 10) off the
        // torque.
        Vector3 lever = FromBt(anchorWorld.getOrigin() - j.bodyA->getCenterOfMassPosition());
        Vector3 tq = FromBt(j.feedback.m_appliedTorqueBodyA) - Vector3::Cross(lever, f);
        joint->SetFeedback_(f, tq);
        float fm = f.magnitude(), tm = tq.magnitude();
        if (fm > joint->breakForce() || tm > joint->breakTorque()) {
            joint->broken_ = true;
            DropJoint(j);
            // DropJoint leaves the joint dirty; clearing it keeps the broken joint from being
            // looked at again. The message and the destruction wait for DeliverMessages.
            j.dirty = false;
            breaks_.push_back({j.ref, fm});
        }
    }
}


// ---- the step --------------------------------------------------------------------------

void World::Step(float dt) {
    // A paused game steps with no time; returning here also leaves the pairs and the change record
    // as they were.
    if (dt <= 0) return;
    // Trimming comes before the scan and the sync, whose own changes belong to the new step and
    // must stay in the record.
    TrimChanges();
    ScanColliders();
    Sync();
    int iterations = 10;
    bool anySleeping = false;
    for (auto& b : bodies_) {
        if (!b.rb || !b.body) continue;
        ApplyBodySettings(b);
        // Taken before the solver changes it: the relative velocity in a collision message is the
        // one before the impact.
        b.preVelocity = FromBt(b.body->getLinearVelocity());
        if (b.kinematic) continue;
        // The whole world shares one count, so the highest request wins, between 10 and 100:
        // requests of 6, 20 and 200 give 100.
        iterations = std::max(iterations, std::min(100, b.rb->solverIterations()));
        b.asleepBeforeStep = b.body->getActivationState() == ISLAND_SLEEPING;
        anySleeping = anySleeping || b.asleepBeforeStep;
        if (b.body->isActive()) {
            // Frozen axes hold still whatever velocity the game set.
            b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
            b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
        }
        float drag = b.rb->drag(), angularDrag = b.rb->angularDrag();
        if (drag != b.drag || angularDrag != b.angularDrag || dt != b.dampingDt) {
            // The engine's drag: v *= 1 / (1 + drag * dt) per step.
            auto damping = [dt](float d) { return d <= 0 ? 0.0f : 1.0f - std::pow(1.0f / (1.0f + d * dt), 1.0f / dt); };
            b.body->setDamping(damping(drag), damping(angularDrag));
            b.drag = drag;
            b.angularDrag = angularDrag;
            b.dampingDt = dt;
        }
    }
    // Comes before the flags are cleared, as it reads movedWithJoints, and before the simulation,
    // so that the woken bodies take part in this step.
    if (anySleeping) WakeJointsOfMovedBodies();
    for (int id : movedJointed_) bodies_[size_t(id)].movedWithJoints = false;
    movedJointed_.clear();
    world_->getSolverInfo().m_numIterations = iterations;
    // Bodies the step moves leave where they were and take where they are in the record.
    stepBounds_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const BodyRec& b = bodies_[i];
        if (!b.rb || !b.body || !b.body->getBroadphaseHandle()) continue;
        const btBroadphaseProxy* p = b.body->getBroadphaseHandle();
        // Bounds and poses are copied because the step overwrites them; afterwards they show which
        // bodies really moved.
        stepBounds_.push_back({int(i), p->m_aabbMin, p->m_aabbMax, b.body->getWorldTransform()});
    }
    // What changed before the step (the game's moves, additions, removals): it wakes the
    // sleepers about it once the step is done, so that they move from the next step on, with
    // the forces that the game's FixedUpdate gives them then (a float holding a raft up).
    const uint64_t changedBeforeStep = Clock();
    // Raised before the simulation, so that NearCallback sees the number of the phase it runs in.
    ++narrowPhases_;
    // With 0 substeps Bullet makes exactly one step of length dt, without splitting or
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    for (const StepBounds& before : stepBounds_) {
        const BodyRec& b = bodies_[size_t(before.body)];
        if (!b.rb || !b.body || !b.body->getBroadphaseHandle()) continue;
        const btBroadphaseProxy* p = b.body->getBroadphaseHandle();
        if (p->m_aabbMin == before.min && p->m_aabbMax == before.max && SamePose(b.body->getWorldTransform(), before.pose))
            continue;
        NoteBounds(before.min, before.max, LayersOf(b.body.get()));
        Note(b.body.get());
        MarkMoved(b.body.get());
    }
    for (auto& b : bodies_) {
        if (!b.rb || !b.body) continue;
        // A kinematic body is written back only if a move was asked for; otherwise its transform
        // is the master. Sleeping bodies have not moved and are skipped.
        bool write = b.kinematic ? b.pendingMove || b.pendingRotate : b.body->isActive();
        b.pendingMove = b.pendingRotate = false;
        if (!write) continue;
        Transform* t = b.transform;
        btTransform p = b.body->getWorldTransform();
        Quaternion q = FromBt(p.getRotation());
        if (!b.kinematic) q = Quaternion::Normalize(q);
        // The body already is where its transform goes; what hangs below it still hears of it.
        writingBack_ = t;
        // Takes the offset of the centre of mass away again: a body at y = 3 with com (0, 1, 0)
        // and no rotation puts its transform at y = 2.
        t->SetPositionAndRotation(FromBt(p.getOrigin()) - q * b.com, q);
        writingBack_ = nullptr;
        // Read back from the transform rather than copied from the body, so that rounding in the
        // transform does not look like a move in the next SyncBodyPose.
        b.lastPos = t->position();
        b.lastRot = t->rotation();
        for (int cid : b.triggers) {
            ColliderRec& r = colliders_[size_t(cid)];
            if (!r.object) continue;
            // Triggers are objects of their own and do not follow by themselves, so they are
            // carried along here, after the body's final pose is known.
            r.pose = p * r.local;
            r.object->setWorldTransform(r.pose);
            MoveAabb(r.object.get());
        }
    }
    CheckJointBreaks();
    // What the step itself moved woke what it touched during the step.
    if (anySleeping) WakeAroundChanges(changedBeforeStep);
    // Marks everything up to now as handled, including the changes of this step, so that the next
    // step looks only at newer ones.
    wakeSeen_ = Clock();
    CollectPairs();
}

namespace {
// Wakes the bodies that slept through the changes (one that fell asleep in the step saw them).
struct WakeSleepers : btBroadphaseAabbCallback {
    const World& w;
    explicit WakeSleepers(const World& world) : w(world) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Returning true keeps the search going, so that one test of the bounds reaches all the
        // sleepers in them.
        if (o->getActivationState() != ISLAND_SLEEPING || o->isStaticOrKinematicObject()) return true;
        const int id = w.BodyIdOf(o);
        if (id >= 0 && w.BodyById(id).asleepBeforeStep) o->activate(true);
        return true;
    }
};
}  // namespace

void World::WakeAroundChanges(uint64_t until) {
    // A body asleep where something moved, appeared or went (a floor taken away, a crate
    // teleported, a collider reshaped) must look again; Bullet wakes only across contacts
    // that an awake body makes.
    WakeSleepers wake(*this);
    // Reads backwards and stops at what the last step has already handled. Entries newer than
    // until come from the step itself and are passed over.
    for (auto it = changes_.rbegin(); it != changes_.rend() && it->stamp > wakeSeen_; ++it)
        if (it->wakes && it->stamp <= until) broadphase_->aabbTest(it->min, it->max, wake);
}

void World::WakeJointsOfMovedBodies() {
    if (movedJointed_.empty()) return;
    for (const JointRec& j : joints_) {
        if (!j.constraint) continue;
        // A side held by the world has a null body and gives -1, which counts as not moved.
        const int a = BodyIdOf(j.bodyA), b = BodyIdOf(j.bodyB);
        const bool moved = (a >= 0 && bodies_[size_t(a)].movedWithJoints) || (b >= 0 && bodies_[size_t(b)].movedWithJoints);
        if (!moved) continue;
        j.bodyA->activate(true);
        if (j.bodyB) j.bodyB->activate(true);
    }
}

namespace {

constexpr uint64_t kTriggerMessages = kMsgOnTriggerEnter | kMsgOnTriggerStay | kMsgOnTriggerExit;
constexpr uint64_t kCollisionMessages = kMsgOnCollisionEnter | kMsgOnCollisionStay | kMsgOnCollisionExit;

// Pair keys sort by (earlier collider, later collider) creation order.
uint64_t PairKey(int orderA, int orderB) {
    // Flipping the top bit makes signed ids sort properly as unsigned numbers: -5 becomes
    // 0x7FFFFFFB and 3 becomes 0x80000003, so -5 comes first.
    return (uint64_t(uint32_t(orderA) ^ 0x80000000u) << 32) | uint64_t(uint32_t(orderB) ^ 0x80000000u);
}

// Joins the message bits of all component types on the object, so one test tells whether anyone
// there handles a message.
uint64_t MessagesOf(const GameObject* go) {
    uint64_t m = 0;
    for (const Component* c : go->components_()) m |= c->GetType().messageMask;
    return m;
}

}  // namespace

uint64_t World::ListenMask(ColliderRec& r) {
    // Messages go to the collider's object and its rigidbody's: what their types override.
    if (r.listenStamp == stepCount_) return r.listenMask;
    const GameObject* go = r.collider->owner_();
    uint64_t m = MessagesOf(go);
    if (r.body >= 0) {
        const GameObject* bodyObject = bodies_[size_t(r.body)].rb->owner_();
        if (bodyObject != go) m |= MessagesOf(bodyObject);
    }
    r.listenMask = m;
    r.listenStamp = stepCount_;
    return m;
}

void World::CollectPairs() {
    // Turns the manifolds into one PairState for each pair of colliders, sorts them by key and
    // compares them with the pairs of the last step. Pairs that nobody listens to are not
    // recorded, so a listener added during a long contact gets an enter in the next step.
    ++stepCount_;
    // Messages of a step nobody delivered are dropped with it.
    events_.clear();
    exits_.clear();
    nextPairs_.clear();
    contacts_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        if (man->getNumContacts() == 0) continue;
        if (!HoldsSeveral(o0) && !HoldsSeveral(o1)) {
            // One collider on each side: judge the pair once for all its points.
            int c0 = ColliderOfObject(o0, -1), c1 = ColliderOfObject(o1, -1);
            if (c0 < 0 || c1 < 0 || !CollidePair(c0, c1)) continue;
            ColliderRec& r0 = colliders_[size_t(c0)];
            ColliderRec& r1 = colliders_[size_t(c1)];
            uint64_t wanted = r0.trigger || r1.trigger ? kTriggerMessages : kCollisionMessages;
            if (!((ListenMask(r0) | ListenMask(r1)) & wanted)) continue;
        }
        for (int i = 0; i < man->getNumContacts(); ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            // Bullet also keeps points that are still some way apart; they do not count as
            // touching here.
            if (pt.getDistance() > kContactOffset) continue;
            int c0 = ColliderOfObject(o0, pt.m_index0);
            int c1 = ColliderOfObject(o1, pt.m_index1);
            if (c0 < 0 || c1 < 0 || !CollidePair(c0, c1)) continue;
            ColliderRec& r0 = colliders_[size_t(c0)];
            ColliderRec& r1 = colliders_[size_t(c1)];
            // The pair is put in creation order whatever order Bullet used, so the same two
            // colliders give the same key in each step.
            bool swap = r1.order < r0.order;
            ColliderRec& ra = swap ? r1 : r0;
            ColliderRec& rb = swap ? r0 : r1;
            uint64_t key = PairKey(ra.order, rb.order);
            // A manifold holds one pair of colliders unless a body has several: try the last pair first.
            if (nextPairs_.empty() || nextPairs_.back().key != key) {
                bool trigger = ra.trigger || rb.trigger;
                uint64_t wanted = trigger ? kTriggerMessages : kCollisionMessages;
                uint64_t la = ListenMask(ra) & wanted, lb = ListenMask(rb) & wanted;
                if (!(la | lb)) continue;  // nobody would hear of it
                PairState& p = nextPairs_.emplace_back();
                p.key = key;
                p.a = swap ? c1 : c0;
                p.b = swap ? c0 : c1;
                p.serialA = ra.serial;
                p.serialB = rb.serial;
                p.epochA = ra.epoch;
                p.epochB = rb.epoch;
                p.ca = ra.ref;
                p.cb = rb.ref;
                // The bodies are held by reference, so an exit can still name them if the
                // collider's slot has changed by then.
                if (ra.body >= 0) p.ra = bodies_[size_t(ra.body)].ref;
                if (rb.body >= 0) p.rb = bodies_[size_t(rb.body)].ref;
                p.trigger = trigger;
                p.listenA = la;
                p.listenB = lb;
                // A pair's contacts are one run in contacts_, given by its start and count; the
                // pair holds no vector of its own.
                p.firstContact = int(contacts_.size());
                Vector3 va = ra.body >= 0 ? bodies_[size_t(ra.body)].preVelocity : Vector3::zero;
                Vector3 vb = rb.body >= 0 ? bodies_[size_t(rb.body)].preVelocity : Vector3::zero;
                p.relativeVelocity = va - vb;
            }
            PairState& p = nextPairs_.back();
            if (p.trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            // The normal is kept as seen from collider a. Deliver turns it round for side b.
            if (swap) normal = -normal;
            ContactPoint& cp = contacts_.emplace_back();
            cp.point = FromBt(pt.getPositionWorldOnB());
            cp.normal = normal;
            cp.thisCollider = p.ca;
            cp.otherCollider = p.cb;
            cp.separation = pt.getDistance();
            ++p.contactCount;
            p.impulse += normal * pt.getAppliedImpulse();
        }
    }
    // Sort by key (stable in manifold order) and fold pairs that several manifolds gave.
    pairSlots_.clear();
    for (size_t i = 0; i < nextPairs_.size(); ++i) pairSlots_.push_back({nextPairs_[i].key, int(i)});
    if (!std::is_sorted(pairSlots_.begin(), pairSlots_.end())) std::sort(pairSlots_.begin(), pairSlots_.end());
    sorted_.clear();
    for (const PairSlot& s : pairSlots_) {
        PairState& p = nextPairs_[size_t(s.index)];
        if (sorted_.empty() || sorted_.back().key != p.key) {
            // p is moved only when it opens a new entry. A repeated key is added to the entry
            // before it, and sorting by key and then index has put the two next to each other.
            sorted_.push_back(std::move(p));
            continue;
        }
        PairState& q = sorted_.back();
        if (q.firstContact + q.contactCount != p.firstContact) {
            // Copy both runs of contacts to the end so that the pair's contacts stay in one run.
            int first = int(contacts_.size());
            // Reserving first is necessary: push_back is given elements of the same vector, and a
            // reallocation in between would move them.
            contacts_.reserve(contacts_.size() + size_t(q.contactCount + p.contactCount));
            for (int k = 0; k < q.contactCount; ++k) contacts_.push_back(contacts_[size_t(q.firstContact + k)]);
            for (int k = 0; k < p.contactCount; ++k) contacts_.push_back(contacts_[size_t(p.firstContact + k)]);
            q.firstContact = first;
        }
        q.contactCount += p.contactCount;
        q.impulse += p.impulse;
    }
    // Against the last step's pairs: enter, stay or exit. A pair whose collider left the world
    // (disabled, deactivated, destroyed) ends without an exit; one whose collider moved to
    // another body or changed kind ends with one, and starts again.
    size_t i = 0, j = 0;
    auto end = [this](const PairState& o) {
        if (PairAlive(o)) exits_.push_back(o);
    };
    while (i < pairs_.size() || j < sorted_.size()) {
        if (j == sorted_.size() || (i < pairs_.size() && pairs_[i].key < sorted_[j].key)) {
            end(pairs_[i++]);
        } else if (i == pairs_.size() || sorted_[j].key < pairs_[i].key) {
            events_.push_back({EventKind::Enter, int(j++)});
        } else {
            const PairState& o = pairs_[i++];
            const PairState& p = sorted_[j];
            // The serials show that both colliders are still the same registration, the epochs
            // that neither has changed its body or kind in between.
            bool same = o.serialA == p.serialA && o.serialB == p.serialB && o.epochA == p.epochA &&
                        o.epochB == p.epochB && o.trigger == p.trigger;
            if (!same) end(o);
            events_.push_back({same ? EventKind::Stay : EventKind::Enter, int(j++)});
        }
    }
    // The events refer to pairs by their place in the sorted list, so that list becomes pairs_ and
    // stays unchanged until they are delivered.
    pairs_.swap(sorted_);
}

// ---- messages --------------------------------------------------------------------------

bool World::PairAlive(const PairState& p) const {
    // Slots are reused, so the serial decides whether the collider in the slot is still the one
    // the pair was made with.
    const ColliderRec& a = colliders_[size_t(p.a)];
    const ColliderRec& b = colliders_[size_t(p.b)];
    return a.collider && a.serial == p.serialA && b.collider && b.serial == p.serialB;
}

// Sends one message to one side of a pair. The objects and components are held by reference, and
// activity and the pair are tested again before each call, because the handler before may have
// changed any of it.
template <class F>
void World::SendSide(const PairState& p, bool sideA, uint64_t bit, F&& call) {
    // Each side's message goes to its collider's object, then its rigidbody's when different.
    Ref<GameObject> targets[2];
    int n = 0;
    if (Collider* c = (sideA ? p.ca : p.cb).get()) targets[n++] = Ref<GameObject>(c->owner_());
    if (Rigidbody* rb = (sideA ? p.ra : p.rb).get())
        if (n == 0 || rb->owner_() != targets[0].get()) targets[n++] = Ref<GameObject>(rb->owner_());
    for (int k = 0; k < n; ++k) {
        GameObject* go = targets[k].get();
        if (!go || !go->activeInHierarchy() || !(MessagesOf(go) & bit)) continue;
        // Handlers may add, remove or destroy components: walk a copy.
        std::vector<Ref<Component>> comps;
        // Borrows the storage of scratch_. If a handler causes another send meanwhile, that one
        // finds scratch_ empty and works with its own storage, and this copy is not disturbed.
        comps.swap(scratch_);
        comps.assign(go->components_().begin(), go->components_().end());
        for (auto& cr : comps) {
            // Once either collider has left the world, nothing more is said about the pair.
            if (!PairAlive(p)) break;
            Component* c = cr.get();
            GameObject* owner = targets[k].get();
            if (!owner || !owner->activeInHierarchy()) break;
            if (!c || !c->awoken_() || !(c->GetType().messageMask & bit)) continue;
            Runtime::Guarded(c, [&] { call(c); });
        }
        comps.clear();
        if (scratch_.empty()) scratch_.swap(comps);
    }
}

namespace {

uint64_t MessageBit(bool trigger, EventKind kind) {
    if (trigger)
        return kind == EventKind::Enter ? kMsgOnTriggerEnter : kind == EventKind::Stay ? kMsgOnTriggerStay : kMsgOnTriggerExit;
    return kind == EventKind::Enter ? kMsgOnCollisionEnter : kind == EventKind::Stay ? kMsgOnCollisionStay : kMsgOnCollisionExit;
}

}  // namespace

void World::Deliver(const PairState& p, EventKind kind) {
    uint64_t bit = MessageBit(p.trigger, kind);
    for (bool sideA : {true, false}) {
        // The listen masks were taken when the pair was gathered; a side that did not listen then
        // is skipped without looking at its components.
        if (!((sideA ? p.listenA : p.listenB) & bit) || !PairAlive(p)) continue;
        if (p.trigger) {
            Ref<Collider> other = sideA ? p.cb : p.ca;
            SendSide(p, sideA, bit, [&](Component* c) {
                if (kind == EventKind::Enter) c->OnTriggerEnter(other);
                else if (kind == EventKind::Stay) c->OnTriggerStay(other);
                else c->OnTriggerExit(other);
            });
            continue;
        }
        // The other side of the collision, as this side sees it.
        Collision col;
        col.collider = sideA ? p.cb : p.ca;
        col.rigidbody = sideA ? p.rb : p.ra;
        if (Collider* other = col.collider.get()) {
            Rigidbody* body = col.rigidbody.get();
            col.transform = body ? body->transform() : other->transform();
            col.gameObject = col.transform->gameObject();
        }
        // Velocity and impulse are stored from the view of side a, so side b gets them with the
        // opposite sign.
        col.relativeVelocity = sideA ? p.relativeVelocity : -p.relativeVelocity;
        col.impulse = sideA ? p.impulse : -p.impulse;
        // An exit carries no contacts: its pair comes from the step before, and contacts_ has been
        // refilled since, so its range no longer fits.
        if (kind != EventKind::Exit) {
            col.contacts.assign(contacts_.begin() + p.firstContact, contacts_.begin() + p.firstContact + p.contactCount);
            if (!sideA)
                for (auto& cp : col.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
        }
        SendSide(p, sideA, bit, [&](Component* c) {
            if (kind == EventKind::Enter) c->OnCollisionEnter(col);
            else if (kind == EventKind::Stay) c->OnCollisionStay(col);
            else c->OnCollisionExit(col);
        });
    }
}

void World::DeliverMessages() {
    std::vector<BreakEvent> breaks;
    // Takes the list over, so a break recorded while the handlers run goes into a fresh one.
    breaks.swap(breaks_);
    for (auto& br : breaks) {
        Joint* j = br.joint.get();
        if (!j) continue;
        Ref<GameObject> go = j->gameObject();
        float force = br.force;
        std::vector<Ref<Component>> comps(go->components_().begin(), go->components_().end());
        for (auto& cr : comps) {
            Component* c = cr.get();
            if (!go || !go->activeInHierarchy()) break;
            if (!c || !c->awoken_() || !(c->GetType().messageMask & kMsgOnJointBreak)) continue;
            Runtime::Guarded(c, [c, force] { c->OnJointBreak(force); });
        }
        // The joint is destroyed after its object has been told, so handlers can still find it
        // there. One that a handler has already destroyed is skipped.
        if (br.joint) Object::Destroy(br.joint);
    }
    // Exits first, then enters and stays, each in pair order. Handlers may destroy, deactivate or
    // disable what the later messages name: each message checks its pair again.
    std::vector<PairState> exits;
    // The lists are taken out of the members before any handler runs, so delivery walks local
    // copies. They go back at the end only if nothing new was put in their place.
    exits.swap(exits_);
    std::vector<PendingEvent> events;
    events.swap(events_);
    for (const PairState& p : exits) Deliver(p, EventKind::Exit);
    for (const PendingEvent& e : events) Deliver(pairs_[size_t(e.pair)], e.kind);
    // Keep the buffers for the next step.
    exits.clear();
    events.clear();
    if (exits_.empty()) exits_.swap(exits);
    if (events_.empty()) events_.swap(events);
}

}  // namespace engine::physics
