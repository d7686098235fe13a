#pragma once
// Engine-internal: the one Bullet world of a run, the records that tie colliders, rigidbodies
// and joints to Bullet objects, the step and the trigger/collision bookkeeping.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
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
    float v[10] = {};
    const void* mesh = nullptr;
    unsigned meshVersion = 0;
    bool operator==(const ShapeKey& o) const;
};

struct ColliderRec {
    Collider* collider = nullptr;  // null: free slot
    Ref<Collider> ref;
    int order = 0;  // instance id: creation order
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;  // scaled, collider-local
    std::vector<int> meshIndices;
    Vector3 scaledCenter;  // centre offset with scale applied, in the transform's rotation frame
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    int body = -1;   // attached rigidbody record
    int child = -1;  // index in the body's compound
    btTransform local = btTransform::getIdentity();  // shape pose relative to the body
    btTransform pose = btTransform::getIdentity();   // world pose of the shape
    Vector3 lastPos, lastScale;
    Quaternion lastRot;
    int layer = 0;
    bool trigger = false;
    bool built = false;
};

class KinematicMotionState : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    int order = 0;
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
    bool needsRebuild = true;
    bool pendingMove = false, pendingRotate = false;
    Vector3 movePos;
    Quaternion moveRot;
    Vector3 preVelocity;
};

struct JointRec {
    Joint* joint = nullptr;
    Ref<Joint> ref;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    const btRigidBody* bodyA = nullptr;
    const btRigidBody* bodyB = nullptr;
    bool dirty = true;
};

// A touching pair of colliders after a step; a has the lower creation order.
struct PairState {
    int a = -1, b = -1;
    Ref<Collider> ca, cb;
    Ref<Rigidbody> ra, rb;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as seen from a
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
    void MarkStructure() { structureDirty_ = true; }
    void MarkShape(Collider* c);
    void MarkJoint(Joint* j);
    void FilterChanged();  // the layer matrix changed
    void FilterChanged(const Collider* a, const Collider* b);  // an ignore pair changed

    // Brings Bullet up to date with components and transforms (cheap when nothing changed).
    void Sync(bool force = false);
    void Step(float dt);
    void DeliverMessages();

    // Lookups.
    ColliderRec* Rec(const Collider* c);
    const ColliderRec* RecById(int id) const { return id >= 0 && id < int(colliders_.size()) && colliders_[size_t(id)].collider ? &colliders_[size_t(id)] : nullptr; }
    BodyRec* Body(const Rigidbody* rb);
    btRigidBody* BodyOf(const Rigidbody* rb);
    btTransform ShapeWorldPose(const ColliderRec& r) const;
    int ColliderOfObject(const btCollisionObject* o, int childIndex) const;
    int ColliderOfShape(const btCollisionObject* o, const btCollisionShape* shape, int childIndex) const;
    bool CollidePair(int a, int b) const;
    bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool IsTriggerObject(const btCollisionObject* o) const;
    const std::vector<ColliderRec>& colliders() const { return colliders_; }
    btDiscreteDynamicsWorld* bt() { return world_.get(); }
    static Ref<Rigidbody> AttachedBody(const Collider* c);

    void ApplyMaterialCombine(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int index0,
                              const btCollisionObjectWrapper* w1, int index1) const;

private:
    void RebuildStructure();
    void BuildShape(ColliderRec& r);
    void RebuildBody(int id);
    void ApplyBodySettings(BodyRec& b);
    void SyncPoses();
    void SyncJoints();
    void BuildJoint(JointRec& j);
    void DropJoint(JointRec& j);
    void RemoveStandalone(ColliderRec& r);
    void Bury(ColliderRec& r);
    void CollectPairs();
    void CheckJointBreaks();
    void ForgetPairsOf(int colliderId);
    void CleanPairsOf(btCollisionObject* o);
    btTransform BodyPoseFromTransform(const BodyRec& b) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<ColliderRec> colliders_;
    std::vector<int> freeColliders_;
    std::vector<int> pendingFreeColliders_;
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

    bool structureDirty_ = true;
    bool posesDirty_ = true;
    uint64_t seenTransformChanges_ = ~0ull;

    std::map<std::pair<int, int>, PairState> pairs_;  // by creation orders
    struct PendingEvent {
        EventKind kind;
        PairState pair;
    };
    std::vector<PendingEvent> events_;
    struct BreakEvent {
        Ref<Joint> joint;
        float force;
    };
    std::vector<BreakEvent> breaks_;
};

}  // namespace engine::physics
