#pragma once
// Engine-internal: the one Bullet world of a run, the records that tie colliders, rigidbodies
// and joints to Bullet objects, the step and the trigger/collision bookkeeping.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Contacts further apart than this do not count as touching.
inline constexpr float kContactOffset = 0.01f;

// What a collider's shape was built from; a change rebuilds it.
struct ShapeKey {
    int kind = -1;  // 0 box, 1 sphere, 2 capsule, 3 mesh
    // The component's own numbers: box centre and size; sphere centre and radius; capsule centre,
    // radius, height and direction; mesh convex flag.
    float params[6] = {};
    Vector3 scale;  // lossy scale of the transform
    const void* mesh = nullptr;
    unsigned meshVersion = 0;
    bool operator==(const ShapeKey& o) const;
};

struct ColliderRec {
    Collider* collider = nullptr;  // null: free slot
    Ref<Collider> ref;
    Transform* transform = nullptr;  // the collider's, valid while registered
    int order = 0;  // instance id: creation order
    int kind = -1;  // as ShapeKey::kind
    // Grows with every registration: a pair remembers it, so a collider switched off (and maybe
    // on again) ends its pairs without an exit.
    uint32_t serial = 0;
    // Grows when the collider moves to another body or becomes a trigger: its pairs end with an exit.
    uint32_t epoch = 0;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;  // scaled, collider-local
    std::vector<int> meshIndices;
    Vector3 scaledCenter;  // centre offset with scale applied, in the transform's rotation frame
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    int body = -1;   // attached rigidbody record
    int child = -1;  // index in the body's compound
    int watch = -1;  // the record of its transform's watch
    btTransform local = btTransform::getIdentity();  // shape pose relative to the body
    btTransform pose = btTransform::getIdentity();   // world pose of the shape
    int layer = 0;
    bool trigger = false;
    bool attached = false;  // body, trigger flag and Bullet object set up
    uint8_t dirty = 0;      // DirtyPose | DirtyAttach, while listed in dirtyColliders_
    // Message mask of the components its messages go to, cached for one step.
    uint64_t listenMask = 0;
    uint64_t listenStamp = 0;
    uint64_t movedAt = 0;  // its Bullet object last moved after this narrow phase (World::narrowPhases_)
};

inline constexpr uint8_t kDirtyPose = 1;    // pose or shape data may have changed
inline constexpr uint8_t kDirtyAttach = 2;  // the body it moves with or its trigger flag may have changed

class KinematicMotionState : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    Transform* transform = nullptr;
    int order = 0;
    int watch = -1;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<KinematicMotionState> motion;
    std::vector<int> solids;   // solid colliders, in child order
    std::vector<int> triggers; // triggers that move with the body
    Vector3 com;               // in the transform's rotation frame
    Vector3 lastPos;           // transform pose the body last matched
    Quaternion lastRot;
    // Applied settings.
    float mass = -1;
    bool kinematic = false, gravity = true;
    int constraints = -1;
    float drag = -1, angularDrag = -1, dampingDt = -1;
    bool needsRebuild = false;  // listed in rebuildBodies_ while set
    bool dirty = false;        // listed in dirtyBodies_ while set
    bool pendingMove = false, pendingRotate = false;
    Vector3 movePos;
    Quaternion moveRot;
    Vector3 preVelocity;
    // Joints built on it; a kinematic body that moves while it has any wakes what hangs on them
    // (Bullet wakes across contacts, not across joints to a kinematic body).
    int joints = 0;
    bool movedWithJoints = false;  // listed in movedJointed_ while set
    bool asleepBeforeStep = false;
    uint64_t movedAt = 0;  // as ColliderRec::movedAt
};

struct JointRec {
    Joint* joint = nullptr;
    Ref<Joint> ref;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    const btRigidBody* bodyA = nullptr;
    const btRigidBody* bodyB = nullptr;
    bool dirty = true;
    // Built again as it was (another body was rebuilt): what it holds is not woken.
    bool quiet = false;
};

// A touching pair of colliders after a step; a has the lower creation order.
struct PairState {
    uint64_t key = 0;  // creation orders of a and b
    int a = -1, b = -1;
    uint32_t serialA = 0, serialB = 0, epochA = 0, epochB = 0;
    Ref<Collider> ca, cb;
    Ref<Rigidbody> ra, rb;
    bool trigger = false;
    uint64_t listenA = 0, listenB = 0;  // message masks of each side's receivers
    int firstContact = 0, contactCount = 0;  // in the step's contact list, as seen from a
    Vector3 relativeVelocity;            // a minus b
    Vector3 impulse;                     // on a
};

enum class EventKind { Enter, Stay, Exit };

class World {
public:
    static World& Get();
    static World* IfExists();
    static void Destroy();
    World();
    ~World();

    // Settings live outside the world so that they hold before any collider exists.
    struct Settings {
        Vector3 gravity{0, -9.81f, 0};
        bool queriesHitTriggers = true;
        uint32_t layerMatrix[32];  // bit j of row i: layers i and j collide
        std::set<std::pair<int, int>> ignoredPairs;  // instance ids, smaller first
        Settings();
    };
    static Settings& settings();
    static void ResetSettings();

    // Registration, from the components' OnEnable/OnDisable/OnDestroy.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void MarkAttach(Collider* c);   // the trigger flag changed
    void MarkBody(Rigidbody* rb, bool rebuild);  // settings changed; rebuild: centre of mass too
    void MarkShape(Collider* c);
    void MarkJoint(Joint* j);
    void MarkMove(Rigidbody* rb);   // MovePosition/MoveRotation
    void FilterChanged();  // the layer matrix changed
    void FilterChanged(const Collider* a, const Collider* b);  // an ignore pair changed
    // From the transform hook: t or one of its parents changed.
    void TransformChanged(Transform& t);

    // Brings Bullet up to date with what changed since the last call (nothing to do: cheap).
    void Sync();
    // What the queries see changed: every collider's Bullet object added, removed, moved or
    // reshaped leaves its broadphase bounds before and after, with its layers, and a stamp
    // from one clock for every world of the process. The record is kept from the start of the
    // physics step before the last one, so a caller that asks once per fixed step misses nothing.
    static uint64_t ChangeClock();
    bool ChangedSince(uint64_t stamp, const Vector3& min, const Vector3& max, int layerMask) const;
    void NoteEverywhere();
    void LayerChanged(GameObject& go, int oldLayer);
    void Step(float dt);
    void DeliverMessages();

    // Lookups.
    ColliderRec* Rec(const Collider* c);
    const ColliderRec* RecById(int id) const { return id >= 0 && id < int(colliders_.size()) && colliders_[size_t(id)].collider ? &colliders_[size_t(id)] : nullptr; }
    BodyRec* Body(const Rigidbody* rb);
    btRigidBody* BodyOf(const Rigidbody* rb);
    const BodyRec& BodyById(int id) const { return bodies_[size_t(id)]; }
    // The record of a Bullet body of this world, or -1.
    int BodyIdOf(const btCollisionObject* body) const;
    // Whether the object stood where it stands through the last step's narrow phase and since.
    bool UnmovedSinceLastStep(const btCollisionObject* o) const;
    btTransform ShapeWorldPose(const ColliderRec& r) const;
    int ColliderOfObject(const btCollisionObject* o, int childIndex) const;
    int ColliderOfShape(const btCollisionObject* o, const btCollisionShape* shape, int childIndex) const;
    bool CollidePair(int a, int b) const;
    bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool IsTriggerObject(const btCollisionObject* o) const;
    // Whether the Bullet object holds more than one collider (a body's compound of several).
    bool HoldsSeveral(const btCollisionObject* o) const;
    const std::vector<ColliderRec>& colliders() const { return colliders_; }
    btDiscreteDynamicsWorld* bt() { return world_.get(); }
    static Ref<Rigidbody> AttachedBody(const Collider* c);

    void ApplyMaterialCombine(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int index0,
                              const btCollisionObjectWrapper* w1, int index1) const;

private:
    struct Change {
        btVector3 min, max;
        uint32_t layers = 0;
        uint64_t stamp = 0;
        // Whether it may take away or bring what a sleeping body rests on: a trigger's does not.
        bool wakes = true;
    };
    void Note(const btCollisionObject* o, uint32_t extraLayers = 0, bool wakes = true);
    void NoteBounds(const btVector3& min, const btVector3& max, uint32_t layers, bool wakes = true);
    uint32_t LayersOf(const btCollisionObject* o) const;
    // updateSingleAabb with the bounds it leaves and the bounds it takes noted.
    void MoveAabb(btCollisionObject* o, bool wakes = true);
    void MarkMoved(const btCollisionObject* o);
    void TrimChanges();
    int AttachedBodyId(const ColliderRec& r) const;
    int AcquireWatch(Transform* t);
    void ReleaseWatch(int watch, int collider, bool body);
    void MarkCollider(int id, uint8_t what);
    void MarkBodyDirty(int id);
    void MarkRebuild(int id);
    void Attach(int id);
    void Detach(ColliderRec& r);
    void AttachSubtree(int body);
    void BuildShape(ColliderRec& r);
    void MakeStandalone(int id);
    void RebuildBody(int id);
    void ApplyBodySettings(BodyRec& b);
    void SyncBodyPose(BodyRec& b);
    void SyncColliderPose(ColliderRec& r);
    void ScanColliders();
    btTransform BodyPoseFromTransform(const BodyRec& b) const;
    void SyncJoints();
    void BuildJoint(JointRec& j);
    void DropJoint(JointRec& j, bool wake = true);
    void RemoveStandalone(ColliderRec& r);
    void Bury(ColliderRec& r);
    void CollectPairs();
    void CheckJointBreaks();
    void CleanPairsOf(btCollisionObject* o);
    // Sleeping bodies wake where anything changed since the last step (noted in the record of
    // changes: moved, added, removed, reshaped) and on the joints of moved kinematic bodies.
    void WakeAroundChanges(uint64_t until);
    void WakeJointsOfMovedBodies();
    uint64_t ListenMask(ColliderRec& r);
    bool PairAlive(const PairState& p) const;
    void Deliver(const PairState& p, EventKind kind);
    template <class F>
    void SendSide(const PairState& p, bool sideA, uint64_t bit, F&& call);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    static constexpr int kOptimizeAfterAdded = 64;
    int objectsAtLastOptimize_ = 0;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<ColliderRec> colliders_;
    std::vector<int> freeColliders_;
    std::vector<int> pendingFreeColliders_;
    uint32_t nextSerial_ = 0;
    // Shapes replaced or removed since the last sync, kept until no compound refers to them.
    struct Grave {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleIndexVertexArray> meshArray;
        std::vector<btScalar> vertices;
        std::vector<int> indices;
    };
    std::vector<Grave> graveyard_;
    std::vector<BodyRec> bodies_;
    std::vector<int> freeBodies_;
    std::vector<JointRec> joints_;
    std::vector<int> freeJoints_;
    bool jointsDirty_ = false;

    // Transforms that colliders or bodies sit on; a transform's tag is its watch index + 1.
    struct Watch {
        Transform* transform = nullptr;  // null: free
        std::vector<int> colliders;
        int body = -1;
    };
    std::vector<Watch> watches_;
    std::vector<int> freeWatches_;
    const Transform* writingBack_ = nullptr;  // the step writes this body's pose: no need to hear of it

    std::vector<int> dirtyColliders_;
    std::vector<int> dirtyBodies_;
    std::vector<int> rebuildBodies_;
    std::vector<int> newBodies_;  // added since the last sync: colliders below them may move over
    std::vector<int> movedJointed_;  // kinematic bodies with joints moved since the last step
    uint64_t wakeSeen_ = 0;          // the clock when the last step ended: later changes wake
    uint64_t narrowPhases_ = 0;      // the steps' narrow phases so far

    std::vector<Change> changes_;
    uint64_t historyStart_ = 0;   // changes stamped after this are all in changes_
    // Where the changes lie, so that asking about one place in a long record reads the changes
    // near it alone: the sequence numbers (firstChange_ is changes_[0]'s) of the changes touching
    // each cell of a grid in x and depth, in order; a change spanning many cells stands in
    // wideChanges_. Built when asked, up to indexedTo_; a short record is read whole.
    static constexpr float kChangeCell = 32.0f;
    static constexpr int kMostChangeCells = 16;
    static constexpr size_t kIndexChangesFrom = 64;
    uint64_t firstChange_ = 0;
    mutable uint64_t indexedTo_ = 0;
    mutable std::unordered_map<uint64_t, std::vector<uint64_t>> changeCells_;
    mutable std::vector<uint64_t> wideChanges_;
    void IndexChanges() const;
    // The cells a box covers, or false when it covers more than kMostChangeCells.
    static bool ChangeCells(const btVector3& min, const btVector3& max, int& x0, int& z0, int& x1, int& z1);
    static bool Overlaps(const Change& c, const btVector3& min, const btVector3& max);
    bool ChangeTouches(const std::vector<uint64_t>& seqs, uint64_t stamp, const btVector3& min, const btVector3& max,
                       uint32_t layers) const;
    uint64_t lastStepStamp_ = 0;  // the clock when the last physics step began
    struct StepBounds {
        int body;
        btVector3 min, max;
        btTransform pose;
    };
    std::vector<StepBounds> stepBounds_;

    uint64_t stepCount_ = 0;
    std::vector<PairState> pairs_;      // touching pairs that someone listens to, sorted by key
    std::vector<PairState> nextPairs_;  // the step's, as the manifolds give them
    std::vector<PairState> sorted_;
    std::vector<ContactPoint> contacts_;        // the last step's, for pairs_
    struct PairSlot {
        uint64_t key;
        int index;
        bool operator<(const PairSlot& o) const { return key < o.key || (key == o.key && index < o.index); }
    };
    std::vector<PairSlot> pairSlots_;
    struct PendingEvent {
        EventKind kind;
        int pair;  // in pairs_ (enter, stay) or exits_ (exit)
    };
    std::vector<PendingEvent> events_;
    std::vector<PairState> exits_;
    std::vector<Ref<Component>> scratch_;
    struct BreakEvent {
        Ref<Joint> joint;
        float force;
    };
    std::vector<BreakEvent> breaks_;
};

}  // namespace engine::physics
