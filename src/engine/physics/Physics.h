#pragma once
// The physics queries and settings, as the engine's static Physics class.
//
// Rules the game relies on:
// - "All" queries (RaycastAll, SphereCastAll, CapsuleCastAll, Overlap*) return hits sorted by
//   distance, nearest first; equal distances keep the order of collider creation.
// - A ray never hits a collider its origin is inside (nor the back of a mesh triangle).
// - A sphere or capsule cast reports each collider it overlaps at the start with distance 0,
//   normal = -direction and point = the zero vector, as the engine does; those colliders are
//   not reported again further along the cast.
// - A cast of zero length (or with a zero direction) hits nothing; a negative maxDistance
//   hits nothing.
// - Casts and rays answer the distance to the colliders' true shapes (sharp box edges, no
//   tolerance of Bullet's own), so a cast as long as the gap to a collider meets it. Where a
//   capsule meets a collider along a stretch of its side, the hit point is where point1's end
//   sphere meets it, when that sphere touches.
// - Triggers are hit when queriesHitTriggers is on (the default) unless the query says
//   otherwise; disabled colliders and inactive objects are never hit.
// - Each "All" query and overlap has a NonAlloc form that fills a caller's vector (cleared
//   first, its storage kept) with the same results in the same order: a caller that keeps the
//   vector (or borrows a RaycastHitBuffer / ColliderBuffer) allocates nothing per query once it
//   has grown. The other queries allocate nothing.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/PooledVector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    Vector3 barycentricCoordinate;
    // Mesh colliders only: the triangle and the UV at the hit; -1 and zero otherwise.
    int triangleIndex = -1;
    Vector2 textureCoord;

    Ref<Rigidbody> rigidbody() const;
    // The rigidbody's transform when there is one, else the collider's.
    Ref<Transform> transform() const;
};

// One collider's shape in world space, for drawing and tools.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Ref<Collider> collider;
    Vector3 center;           // world
    Quaternion rotation;      // world
    Vector3 size;             // box: full world size along its axes
    float radius = 0.0f;      // sphere, capsule
    float height = 0.0f;      // capsule: full height
    int direction = 1;        // capsule axis in its rotation frame
    std::vector<Vector3> triangles;  // mesh: world-space corners, three per triangle
    bool isTrigger = false;
    bool attached = false;    // moves with a rigidbody
};

// Results vectors for the NonAlloc queries, borrowed per query from a pool (engine/object/
// PooledVector.h): a hot caller allocates nothing once the pool has grown.
using RaycastHitBuffer = PooledVector<RaycastHit>;
using ColliderBuffer = PooledVector<Ref<Collider>>;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void set_gravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool q);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreCollision(const Ref<Collider>& c1, const Ref<Collider>& c2, bool ignore = true);
    static bool GetIgnoreCollision(const Ref<Collider>& c1, const Ref<Collider>& c2);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::vector<RaycastHit>& results, float maxDistance = Infinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // point1 and point2 are the centres of the capsule's end spheres.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hitInfo, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                  const Vector3& direction, float maxDistance = Infinity,
                                                  int layerMask = DefaultRaycastLayers,
                                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                   const Vector3& direction, std::vector<RaycastHit>& results,
                                   float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the shape, in order of collider creation.
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius,
                                                    int layerMask = AllLayers,
                                                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Ref<Collider>> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                     int layerMask = AllLayers,
                                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Ref<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& orientation = Quaternion::identity,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Ref<Collider>>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                      std::vector<Ref<Collider>>& results, int layerMask = AllLayers,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::vector<Ref<Collider>>& results,
                                  const Quaternion& orientation = Quaternion::identity, int layerMask = AllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The shortest move of colliderA (placed at positionA/rotationA) out of colliderB: false
    // when they do not overlap.
    static bool ComputePenetration(const Ref<Collider>& colliderA, const Vector3& positionA,
                                   const Quaternion& rotationA, const Ref<Collider>& colliderB,
                                   const Vector3& positionB, const Quaternion& rotationB, Vector3& direction,
                                   float& distance);
    static Vector3 ClosestPoint(const Vector3& point, const Ref<Collider>& collider, const Vector3& position,
                                const Quaternion& rotation);

    // Makes the world see transform changes made since the last step (queries do it anyway).
    static void SyncTransforms();
    // The queries made so far in this process (rays, casts, overlaps, penetration, closest
    // point), for measurements.
    static uint64_t queryCount();
    // What the queries see changes when a collider is added, removed, switched on or off, moved,
    // reshaped, turned into or out of a trigger or moved to another layer (and for every
    // collider when queriesHitTriggers changes). changeStamp() is the time of the latest change;
    // ChangedSince answers whether a change since then touched the bounds on a layer of the mask,
    // and true when that time is too long ago to know: asked once per fixed step, it knows.
    static uint64_t changeStamp();
    static bool ChangedSince(uint64_t stamp, const Bounds& bounds, int layerMask);
    // Every enabled collider with its world shape, in order of creation.
    static void ForEachCollider(const std::function<void(const ColliderShape&)>& fn);
};

}  // namespace engine
