#include "engine/physics/ExactQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

// Closer than this the cast shape touches, and only deeper in than kOverlap does it overlap (as
// the queries' start test has it); slower than kGraze it does not approach.
constexpr float kTouch = 1e-5f;
constexpr float kOverlap = 1e-4f;
constexpr float kGraze = 1e-6f;
constexpr float kSlowTouch = 1e-3f;
constexpr int kMaxSteps = 48;

// The nearest t in [0, maxDistance] at which origin + t * direction reaches the sphere; the
// normal is the sphere's there. False when it starts inside or never reaches it.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, float radius, float maxDistance,
               float& t, btVector3& normal) {
    const btVector3 m = o - centre;
    const float c = float(m.length2()) - radius * radius;
    if (c < 0.0f) return false;
    const float b = float(m.dot(d));
    if (b > 0.0f) return false;  // outside and moving away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    normal = (m + d * t) / radius;
    return true;
}

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float maxDistance, float& t,
            btVector3& normal) {
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const float oi = float(o[i]), di = float(d[i]), hi = float(h[i]);
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return false;
            continue;
        }
        float a = (-hi - oi) / di, b = (hi - oi) / di;
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
        }
        leave = std::min(leave, b);
    }
    // Starting inside (or on the far side of every face) is no hit.
    if (axis < 0 || enter < 0.0f || enter > leave || enter > maxDistance) return false;
    t = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, int up, float halfHeight, float radius, float maxDistance,
                float& t, btVector3& normal) {
    // Inside: nearer the axis segment than the radius.
    btVector3 q = o;
    q[up] = std::clamp(float(o[up]), -halfHeight, halfHeight);
    if ((o - q).length2() < btScalar(radius * radius)) return false;
    bool found = false;
    float best = maxDistance;
    // The side: the infinite cylinder, within the segment.
    btVector3 o2 = o, d2 = d;
    o2[up] = 0;
    d2[up] = 0;
    const float a = float(d2.length2());
    if (a > 1e-12f) {
        const float b = float(o2.dot(d2)), c = float(o2.length2()) - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float s = std::max(0.0f, (-b - std::sqrt(disc)) / a);
            const float along = float(o[up] + d[up] * s);
            if (s <= best && along >= -halfHeight && along <= halfHeight && b <= 0.0f) {
                best = s;
                normal = (o2 + d2 * s) / radius;
                found = true;
            }
        }
    }
    // The two end spheres.
    for (const float end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[up] = end;
        float s = 0.0f;
        btVector3 n;
        if (RaySphere(o, d, centre, radius, best, s, n) && (!found || s < best)) {
            best = s;
            normal = n;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

}  // namespace

// ---- rays ----------------------------------------------------------------------------------

bool IsRayPrimitive(const ColliderRec& r) {
    if (!r.shape) return false;
    const int type = r.shape->getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool RayPrimitive(const ColliderRec& r, const btTransform& pose, const Vector3& origin, const Vector3& direction,
                  float maxDistance, ExactHit& hit) {
    if (!IsRayPrimitive(r)) return false;
    const btVector3 o = pose.invXform(ToBt(origin));
    const btVector3 d = pose.getBasis().transpose() * ToBt(direction);
    float t = 0.0f;
    btVector3 n;
    bool found = false;
    switch (r.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            found = RayBox(o, d, static_cast<const btBoxShape*>(r.shape.get())->getHalfExtentsWithMargin(), maxDistance,
                           t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            found = RaySphere(o, d, btVector3(0, 0, 0), float(static_cast<const btSphereShape*>(r.shape.get())->getRadius()),
                              maxDistance, t, n);
            break;
        default: {
            const auto* c = static_cast<const btCapsuleShape*>(r.shape.get());
            found = RayCapsule(o, d, c->getUpAxis(), float(c->getHalfHeight()), float(c->getRadius()), maxDistance, t, n);
            break;
        }
    }
    if (!found) return false;
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = FromBt(pose.getBasis() * n).normalized();
    return true;
}

// ---- the true shapes -----------------------------------------------------------------------

bool ExactShape::Set(const World& w, int id, int triangle) {
    const ColliderRec& r = w.colliders()[size_t(id)];
    shape_ = nullptr;
    if (!r.shape) return false;
    pose_ = w.ShapeWorldPose(r);
    switch (r.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // The margin rounds the edges inside the box; the box itself has none.
            btBoxShape& box = box_.emplace(static_cast<const btBoxShape*>(r.shape.get())->getHalfExtentsWithMargin());
            box.setMargin(0);
            shape_ = &box;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
        case CONVEX_HULL_SHAPE_PROXYTYPE:
            shape_ = static_cast<const btConvexShape*>(r.shape.get());
            return true;
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            if (triangle < 0 || r.meshIndices.size() < size_t(triangle) * 3 + 3) return false;
            btVector3 v[3];
            for (int k = 0; k < 3; ++k) {
                const btScalar* p = &r.meshVertices[size_t(r.meshIndices[size_t(triangle) * 3 + size_t(k)]) * 3];
                v[k] = btVector3(p[0], p[1], p[2]);
            }
            btTriangleShape& tri = triangle_.emplace(v[0], v[1], v[2]);
            tri.setMargin(0);
            shape_ = &tri;
            return true;
        }
        default: return false;
    }
}

// ---- casts ---------------------------------------------------------------------------------

bool Closest(const btConvexShape& shape, const btTransform& pose, const ExactShape& target, float& gap,
             ExactHit& nearest) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&shape, &target.shape(), &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose;
    input.m_transformB = target.pose();
    btPointCollector closest;
    gjk.getClosestPoints(input, closest, nullptr);
    if (!closest.m_hasResult) return false;
    gap = float(closest.m_distance);
    nearest.point = FromBt(closest.m_pointInWorld);
    nearest.normal = FromBt(closest.m_normalOnBInWorld).normalized();
    return true;
}

CastOutcome CastExact(const btConvexShape& cast, const btTransform& start, const Vector3& direction,
                      const ExactShape& target, float from, float maxDistance, ExactHit& hit) {
    const btVector3 d = ToBt(direction);
    float t = from, previous = from;
    for (int step = 0; step < kMaxSteps; ++step) {
        float gap = 0.0f;
        ExactHit nearest;
        if (!Closest(cast, btTransform(start.getBasis(), start.getOrigin() + d * t), target, gap, nearest))
            return CastOutcome::Miss;
        if (gap < -kOverlap) {
            if (step == 0) return CastOutcome::Overlap;
            // An advance that went in (the distances' rounding): the contact lies before it.
            hit = nearest;
            hit.distance = previous;
            return CastOutcome::Hit;
        }
        // The normal points from the target toward the cast shape.
        const float approach = -float(ToBt(nearest.normal).dot(d));
        if (approach <= kGraze) return CastOutcome::Miss;
        // Out of steps (a slow approach along a curve), a gap this small still counts as touching.
        if (gap <= kTouch || (step + 1 == kMaxSteps && gap <= kSlowTouch)) {
            hit = nearest;
            hit.distance = t;
            return CastOutcome::Hit;
        }
        // The separating plane lies `gap` away along the normal: the contact is no nearer.
        previous = t;
        t += gap / approach;
        if (t > maxDistance) return CastOutcome::Miss;
    }
    return CastOutcome::Miss;
}

}  // namespace engine::physics
