#pragma once
// Exact distances for the physics queries. Bullet answers them approximately: a box shape is
// rounded at its edges and corners by its collision margin (up to 0.01 here), its convex casts
// stop within a tolerance of the contact, and its ray test misses a convex shape whose surface
// lies within about 0.01 of the ray's origin. The queries gather candidates with Bullet and
// measure each one here against the collider's true shape.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

// Where a ray or a cast first touches one collider: the distance along it, the point on the
// collider, and the collider's normal there (toward the ray or the cast shape).
struct ExactHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};

// Boxes, spheres and capsules: a ray meets them in closed form.
bool IsRayPrimitive(const ColliderRec& r);
// The ray (origin, unit direction) against a primitive at `pose`, up to maxDistance. A ray that
// starts inside the shape does not hit it.
bool RayPrimitive(const ColliderRec& r, const btTransform& pose, const Vector3& origin, const Vector3& direction,
                  float maxDistance, ExactHit& hit);

// A collider's true convex shape at its world pose: a box without its margin, a sphere, a
// capsule, a convex hull, or one triangle of a mesh.
class ExactShape {
public:
    // False when the collider has no such shape (an empty shape, a mesh without that triangle).
    bool Set(const World& w, int id, int triangle);
    const btConvexShape& shape() const { return *shape_; }
    const btTransform& pose() const { return pose_; }

private:
    // A box without margin and a mesh triangle are made here, in place: casts set many targets.
    std::optional<btBoxShape> box_;
    std::optional<btTriangleShape> triangle_;
    const btConvexShape* shape_ = nullptr;
    btTransform pose_ = btTransform::getIdentity();
};

// The gap between a shape at `pose` and the target (below 0 where they overlap), with the point
// of the target nearest the shape and the target's normal there; false when GJK gives nothing.
bool Closest(const btConvexShape& shape, const btTransform& pose, const ExactShape& target, float& gap,
             ExactHit& nearest);

enum class CastOutcome { Miss, Hit, Overlap };

// Moves `cast` from `start` along the unit `direction` and answers where it first touches the
// target, searching from the distance `from` (where the two must not overlap: Overlap when they
// do) up to maxDistance. Each step advances by the gap over the approach speed along the
// separating normal, so it never passes the contact.
CastOutcome CastExact(const btConvexShape& cast, const btTransform& start, const Vector3& direction,
                      const ExactShape& target, float from, float maxDistance, ExactHit& hit);

}  // namespace engine::physics
