/*
 * Answers the physics queries (rays, casts, overlaps, penetration) and holds the global query and
 * collision settings. A public call goes through SyncedWorld(), which counts it and brings the
 * world up to date, borrows the working lists with a ScratchLease and builds a Filter. Bullet then
 * gathers what lies near through a collector, the exact helpers measure the colliders they cover,
 * and the raw hits are sorted and converted for the caller. Raw hits name colliders by their index
 * in the world's list, and the lists they sit in belong to the lease, so both must be used up
 * before the lease ends.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <memory>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/ExactQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"

namespace engine {

using physics::CastOutcome;
using physics::ColliderRec;
using physics::ExactHit;
using physics::ExactShape;
using physics::FromBt;
using physics::ToBt;
using physics::World;

namespace {

// Casts longer than this are cut: Bullet needs finite end points.
constexpr float kMaxCast = 1e5f;

// Which colliders a query may report: those on a layer in `mask`, and triggers only when
// `triggers` is set.
struct Filter {
    int mask;
    bool triggers;
    bool Accept(const ColliderRec& r) const {
        // An entry of the world's list can be without a collider; it must be refused before its
        // layer is read.
        if (!r.collider) return false;
        int layer = r.collider->owner_()->layer();
        // The layer is a bit number: layer 8 is accepted by a mask containing 256. The shift is
        // unsigned so that layer 31 is valid as well.
        return (mask & int(1u << layer)) && (triggers || !r.trigger);
    }
};

// UseGlobal reads the setting at the time of the query, so a change to queriesHitTriggers counts
// from the next query on.
Filter MakeFilter(int mask, QueryTriggerInteraction q) {
    bool triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && World::settings().queriesHitTriggers);
    return {mask, triggers};
}

// The coarse test, made before Bullet looks at any shape. An object carries either a collider's
// index or a body's index; accepting a body's compound lets all its shapes through, so the
// collectors must filter each hit again.
bool ProxyAccepted(const World& w, const Filter& f, const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int id = o->getUserIndex();
    if (id >= 0) return f.Accept(w.colliders()[size_t(id)]);
    // A body's compound: accepted when one of its solid colliders is.
    int body = o->getUserIndex2();
    // An object that carries neither index stands for no collider, so nothing could be reported
    // for it.
    if (body < 0) return false;
    for (int cid : w.BodyById(body).solids)
        if (f.Accept(w.colliders()[size_t(cid)])) return true;
    return false;
}

// A hit in working form. `id` is the index in World::colliders(), and `triangle` stays -1 unless
// the hit triangle of a mesh is known. Making the full RaycastHit is left to the end, for the hits
// that are really returned.
struct RawHit {
    int id = -1;
    float distance = 0;
    Vector3 point, normal;
    int triangle = -1;
};

// Tests in the shape's own space, where boxes and capsules are axis-aligned. The shape counts as
// smaller by 1e-5, so a point on the surface is outside: for a half extent of 0.5, a local x of
// 0.499995 is already out.
bool PointInside(const ColliderRec& r, const btTransform& pose, const Vector3& p) {
    btVector3 l = pose.invXform(ToBt(p));
    const float e = 1e-5f;
    switch (r.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet keeps a box's extents reduced by its margin; this call gives the full ones.
            btVector3 h = static_cast<btBoxShape*>(r.shape.get())->getHalfExtentsWithMargin();
            return std::fabs(l.x()) < h.x() - e && std::fabs(l.y()) < h.y() - e && std::fabs(l.z()) < h.z() - e;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float rad = float(static_cast<btSphereShape*>(r.shape.get())->getRadius());
            return l.length() < rad - e;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<btCapsuleShape*>(r.shape.get());
            int up = c->getUpAxis();
            // Half the distance between the cap centres, without the caps.
            float hh = float(c->getHalfHeight());
            btVector3 q = l;
            // `q` becomes the point of the capsule's inner segment nearest to `l`. With a half
            // height of 0.5 and a radius of 0.5, the point (0, 0.8, 0) clamps to (0, 0.5, 0); it
            // is 0.3 away and so inside.
            q[up] = std::max(-hh, std::min(hh, float(l[up])));
            return (l - q).length() < float(c->getRadius()) - e;
        }
        default: return false;
    }
}

// The working lists of the queries, kept from one query to the next so that a query allocates
// nothing once they have grown. Queries run no game code, so one set per thread serves them all;
// should the set be in use all the same, the query takes a fresh one.
struct Scratch {
    // The contents are valid for one query only. Each query clears the lists it uses before
    // filling them, and clearing keeps their capacity.
    std::vector<RawHit> hits, exact, candidates, found;
    // `tested` holds the colliders a ray has already measured itself. `inside` holds what a cast
    // overlaps at its start, and serves the overlap queries as their result list.
    std::vector<int> tested, inside, widened;
    std::vector<std::pair<int, float>> touching;  // collider, deepest contact distance
    bool busy = false;
};

// Lends a Scratch for the length of a query. References that the query functions return point into
// it, so the lease must outlive their last use.
class ScratchLease {
public:
    ScratchLease() {
        thread_local Scratch shared;
        if (shared.busy) {
            // A second lease on the same thread, while the first is alive, gets lists of its own;
            // sharing them would wipe the outer query's hits.
            own_ = std::make_unique<Scratch>();
            s_ = own_.get();
        } else {
            s_ = &shared;
        }
        s_->busy = true;
    }
    // Runs before own_ is destroyed, so s_ is still valid whether it points to the shared set or
    // to an own one.
    ~ScratchLease() { s_->busy = false; }
    // A copy would clear `busy` while the other lease still uses the lists.
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *s_; }

private:
    Scratch* s_ = nullptr;
    std::unique_ptr<Scratch> own_;
};

// Makes the public hit from a raw one. Triangle index, barycentric coordinates and texture
// coordinate are filled only for a known mesh triangle and otherwise keep their defaults.
RaycastHit ToHit(const World& w, const RawHit& h) {
    RaycastHit out;
    const ColliderRec& r = w.colliders()[size_t(h.id)];
    out.collider = r.ref;
    out.point = h.point;
    out.normal = h.normal.normalized();
    out.distance = h.distance;
    // Each triangle takes three indices, so triangle 4 needs a list of at least 15.
    if (h.triangle >= 0 && r.meshIndices.size() >= size_t(h.triangle) * 3 + 3) {
        out.triangleIndex = h.triangle;
        btTransform pose = w.ShapeWorldPose(r);
        Vector3 v[3];
        int idx[3];
        for (int k = 0; k < 3; ++k) {
            idx[k] = r.meshIndices[size_t(h.triangle) * 3 + size_t(k)];
            // Vertices are stored flat as x, y, z in the shape's space; the pose brings them into
            // world space, where the hit point is.
            const btScalar* p = &r.meshVertices[size_t(idx[k]) * 3];
            v[k] = FromBt(pose * btVector3(p[0], p[1], p[2]));
        }
        // Barycentric coordinates of the hit in its triangle.
        Vector3 e0 = v[1] - v[0], e1 = v[2] - v[0], ep = h.point - v[0];
        // Solves point = v0 + b1·e0 + b2·e1 by dot products. For v0 (0,0,0), v1 (2,0,0), v2
        // (0,2,0) and the hit (0.5,1,0): d00 = d11 = 4, d01 = 0, d20 = 1, d21 = 2, den = 16, so b1
        // = 0.25, b2 = 0.5 and v0 weighs the remaining 0.25.
        float d00 = Vector3::Dot(e0, e0), d01 = Vector3::Dot(e0, e1), d11 = Vector3::Dot(e1, e1);
        float d20 = Vector3::Dot(ep, e0), d21 = Vector3::Dot(ep, e1);
        float den = d00 * d11 - d01 * d01;
        // `den` is four times the squared area of the triangle. A triangle collapsed to a line or
        // a point has no such coordinates, and dividing by it would blow up.
        if (std::fabs(den) > 1e-12f) {
            float b1 = (d11 * d20 - d01 * d21) / den, b2 = (d00 * d21 - d01 * d20) / den;
            out.barycentricCoordinate = Vector3(1 - b1 - b2, b1, b2);
            // The cast relies on only mesh colliders having triangle indices in their record.
            auto* mc = static_cast<MeshCollider*>(r.collider);
            Mesh* m = mc->sharedMesh().get();
            // Texture coordinates are read by vertex index, so they are used only when there is
            // one for each vertex.
            if (m && m->uv().size() == m->vertices().size()) {
                const auto& uv = m->uv();
                out.textureCoord = uv[size_t(idx[0])] * (1 - b1 - b2) + uv[size_t(idx[1])] * b1 + uv[size_t(idx[2])] * b2;
            }
        }
    }
    return out;
}

// Equal distances fall back to creation order. std::sort does not keep the order of equal
// elements, so without this the result could depend on how Bullet visits its tree.
void SortHits(const World& w, std::vector<RawHit>& hits) {
    std::sort(hits.begin(), hits.end(), [&w](const RawHit& a, const RawHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return w.colliders()[size_t(a.id)].order < w.colliders()[size_t(b.id)].order;
    });
}

RawHit ToRaw(int id, const ExactHit& e, int triangle = -1) { return RawHit{id, e.distance, e.point, e.normal, triangle}; }

// Boxes, spheres and capsules are met exactly here, as their proxies come up; Bullet's own ray
// test (which misses such a shape when the ray starts within its tolerance of the surface, and
// meets a box's rounded edges) handles only the other shapes.
struct RayCollector : btCollisionWorld::RayResultCallback {
    World& w;
    Filter f;
    bool closestOnly;
    btVector3 from, to;
    Vector3 origin, direction;
    float length;
    std::vector<RawHit>& hits;
    std::vector<RawHit>& exact;
    std::vector<int>& tested;
    // Expects `d` to be of unit length, so that `len` is a distance and a hit fraction times it is
    // one too. The lists are bound by reference, which is how the const needsCollision() can add
    // to them.
    RayCollector(World& world, Filter filter, bool closest, const Vector3& o, const Vector3& d, float len, Scratch& s)
        : w(world), f(filter), closestOnly(closest), from(ToBt(o)), to(ToBt(o + d * len)), origin(o), direction(d),
          length(len), hits(s.hits), exact(s.exact), tested(s.tested) {
        // Triangles are hit only from their front side.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // True when Bullet should test the proxy's other shapes.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // More than a filter: the primitives behind this proxy are measured here and stored in
        // `exact`, so they are reported without Bullet's test.
        if (!ProxyAccepted(w, f, proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        bool others = false;
        auto test = [&](int id) {
            const ColliderRec& r = w.colliders()[size_t(id)];
            if (!f.Accept(r)) return;
            if (!physics::IsRayPrimitive(r)) {
                others = true;
                return;
            }
            // A collider is measured once, even when Bullet offers its proxy again; otherwise it
            // would appear twice in the results.
            if (std::find(tested.begin(), tested.end(), id) != tested.end()) return;
            tested.push_back(id);
            ExactHit e;
            if (physics::RayPrimitive(r, w.ShapeWorldPose(r), origin, direction, length, e)) exact.push_back(ToRaw(id, e));
        };
        // A collider with its own object is one test; a body's compound is tested collider by
        // collider.
        if (o->getUserIndex() >= 0) test(o->getUserIndex());
        else if (o->getUserIndex2() >= 0)
            for (int id : w.BodyById(o->getUserIndex2()).solids) test(id);
        // For a body made of a box and a hull the box is done by now, and true sends Bullet into
        // the compound for the hull. With primitives only, Bullet has nothing left to do.
        return others;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        // The triangle index field names a mesh triangle or, for a body's compound, the child that
        // was hit; ColliderOfObject() resolves it to a collider.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int id = w.ColliderOfObject(o, part);
        if (id < 0 || !f.Accept(w.colliders()[size_t(id)])) return m_closestHitFraction;
        // Bullet tests a whole compound, including the primitives that needsCollision() has
        // measured already. Dropping them here keeps each from being reported twice.
        if (physics::IsRayPrimitive(w.colliders()[size_t(id)])) return m_closestHitFraction;
        RawHit h;
        h.id = id;
        // Bullet says whether the normal is in world space; if not, it is turned by the object's
        // rotation.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n);
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.distance = float((to - from).length() * r.m_hitFraction);
        // Only for a mesh with its own object is the index a triangle; for a compound it is the
        // number of a child.
        if (o->getUserIndex() >= 0 && o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            h.triangle = part;
        hits.push_back(h);
        // Lowering the fraction lets Bullet skip all that lies farther. An "All" query leaves it
        // unchanged, so hits behind the nearest one still arrive.
        if (closestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
};

// The ray's hits, nearest first, in s.hits.
const std::vector<RawHit>& RayHits(World& w, const Vector3& origin, const Vector3& direction, float maxDistance,
                                   const Filter& f, bool closestOnly, Scratch& s) {
    // The lists still hold the previous query's contents, and an early return below must hand out
    // an empty one.
    s.hits.clear();
    s.exact.clear();
    s.tested.clear();
    Vector3 d = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused together with zero and
    // negative ones.
    if (d == Vector3::zero || !(maxDistance > 0)) return s.hits;
    float len = std::min(maxDistance, kMaxCast);
    RayCollector cb(w, f, closestOnly, origin, d, len, s);
    w.bt()->rayTest(cb.from, cb.to, cb);
    // Primitive hits and Bullet's hits join only now, so the checks and the sort below see both.
    s.hits.insert(s.hits.end(), s.exact.begin(), s.exact.end());
    // A ray does not hit what it starts inside.
    std::erase_if(s.hits, [&](const RawHit& h) {
        // Only a hit practically at the origin can come from starting inside or on a shape;
        // farther hits skip the costlier test.
        if (h.distance > 1e-4f) return false;
        const ColliderRec& r = w.colliders()[size_t(h.id)];
        return PointInside(r, w.ShapeWorldPose(r), origin) || h.normal == Vector3::zero;
    });
    SortHits(w, s.hits);
    // Bullet may report several hits on its way to the nearest, and the exact list is not cut by
    // distance, so the choice is made after sorting.
    if (closestOnly && s.hits.size() > 1) s.hits.resize(1);
    return s.hits;
}

// Collects each collider that has a contact with the probe no farther apart than `threshold`.
// Contact distances are negative for overlap, so a threshold of 0 means touching or overlapping.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    World& w;
    Filter f;
    const btCollisionObject* probe;
    float threshold;
    std::vector<int>& ids;
    ContactCollector(World& world, Filter filter, const btCollisionObject* p, float t, std::vector<int>& out)
        : w(world), f(filter), probe(p), threshold(t), ids(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(w, f, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > threshold) return 0;
        // Bullet may pass the pair in either order; comparing with the probe tells which side is
        // the collider, and which child index belongs to it.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        int id = w.ColliderOfShape(other->getCollisionObject(), other->getCollisionShape(), firstIsProbe ? i1 : i0);
        // One collider can give several contact points, so its id is added only once. The filter
        // is applied again because a compound can hold colliders that it refuses.
        if (id >= 0 && f.Accept(w.colliders()[size_t(id)]) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        return 0;
    }
};

// Each collider within `threshold` of the shape with its deepest contact distance, in creation
// order, in `out`.
struct DepthCollector : btCollisionWorld::ContactResultCallback {
    World& w;
    Filter f;
    const btCollisionObject* probe;
    float threshold;
    std::vector<std::pair<int, float>>& out;
    DepthCollector(World& world, Filter filter, const btCollisionObject* p, float t, std::vector<std::pair<int, float>>& o)
        : w(world), f(filter), probe(p), threshold(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(w, f, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        const float d = float(cp.getDistance());
        if (d > threshold) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        const int id = w.ColliderOfShape(other->getCollisionObject(), other->getCollisionShape(), firstIsProbe ? i1 : i0);
        if (id < 0 || !f.Accept(w.colliders()[size_t(id)])) return 0;
        // Keeps the smallest distance of each collider: contacts at -0.01 and -0.03 leave -0.03,
        // the deepest.
        const auto it = std::find_if(out.begin(), out.end(), [id](const std::pair<int, float>& e) { return e.first == id; });
        if (it == out.end()) out.emplace_back(id, d);
        else it->second = std::min(it->second, d);
        return 0;
    }
};

void OverlapDepths(World& w, btCollisionShape& shape, const btTransform& pose, const Filter& f,
                   std::vector<std::pair<int, float>>& out) {
    out.clear();
    // A temporary object that is never added to the world; contactTest() only borrows its shape
    // and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    DepthCollector cb(w, f, &probe, 0.0f, out);
    w.bt()->contactTest(&probe, cb);
    // Contacts come in Bullet's order; sorting by creation order makes the result repeatable.
    std::sort(out.begin(), out.end(), [&w](const std::pair<int, float>& a, const std::pair<int, float>& b) {
        return w.colliders()[size_t(a.first)].order < w.colliders()[size_t(b.first)].order;
    });
}

// The colliders touching the shape, in creation order, in `ids`.
const std::vector<int>& OverlapIds(World& w, btCollisionShape& shape, const btTransform& pose, const Filter& f,
                                   std::vector<int>& ids, float threshold = 0.0f) {
    ids.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    // The collector knows the probe by its address, so the probe has to be the same object that is
    // passed to contactTest().
    ContactCollector cb(w, f, &probe, threshold, ids);
    w.bt()->contactTest(&probe, cb);
    std::sort(ids.begin(), ids.end(),
              [&w](int a, int b) { return w.colliders()[size_t(a)].order < w.colliders()[size_t(b)].order; });
    return ids;
}

// Gathers the candidates of a cast with the distance at which the widened shape meets them. These
// are only starting points for the exact measurement, not the final hits.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    World& w;
    Filter f;
    const std::vector<int>& skip;
    btVector3 from, to;
    std::vector<RawHit>& hits;
    SweepCollector(World& world, Filter filter, const std::vector<int>& s, btVector3 a, btVector3 b,
                   std::vector<RawHit>& out)
        : w(world), f(filter), skip(s), from(a), to(b), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(w, f, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int id = w.ColliderOfObject(o, part);
        if (id < 0 || !f.Accept(w.colliders()[size_t(id)])) return m_closestHitFraction;
        // Colliders that the shape overlaps at its start are already reported at distance 0.
        if (std::find(skip.begin(), skip.end(), id) != skip.end()) return m_closestHitFraction;
        float dist = float((to - from).length() * r.m_hitFraction);
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int tri = o->getUserIndex() >= 0 && o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ? part : -1;
        // Each triangle of a mesh is a candidate of its own.
        for (RawHit& h : hits)
            if (h.id == id && h.triangle == tri) {
                // Bullet can report the same collider, or the same triangle, more than once; the
                // earliest meeting is kept.
                if (dist < h.distance) h = RawHit{id, dist, FromBt(r.m_hitPointLocal), FromBt(n), tri};
                // The fraction is never lowered, so the sweep goes on past its first hit. Even a
                // closest-only cast needs this: the collider that the widened shape meets first
                // need not be the one the true shape meets first.
                return m_closestHitFraction;
            }
        hits.push_back(RawHit{id, dist, FromBt(r.m_hitPointLocal), FromBt(n), tri});
        return m_closestHitFraction;
    }
};

// How much wider than the cast shape the shape is that gathers the candidates of a cast: more
// than the most a box's margin takes off its corners (0.01 x (sqrt 3 - 1)) and the tolerance of
// Bullet's cast.
constexpr float kCandidateWidening = 0.02f;

// A cast of `shape`. Bullet sweeps `widened` (the shape grown by kCandidateWidening), which meets
// everything the shape meets on the way, and sooner; each collider it meets is then measured
// exactly against the shape.
// A capsule's first end sphere: where the capsule meets a collider along a stretch of its side,
// the hit is where that sphere meets it, when it does.
struct FirstEnd {
    // Null for casts other than capsule casts, which then keep the point and normal of the exact
    // cast.
    const btConvexShape* sphere = nullptr;
    Vector3 offset;  // from the cast's start
};

// The cast's hits, nearest first, in s.hits.
const std::vector<RawHit>& SweepHits(World& w, btConvexShape& shape, btConvexShape& widened, const Vector3& start,
                                     const Quaternion& rot, const Vector3& direction, float maxDistance,
                                     const Filter& f, bool closestOnly, Scratch& s, const FirstEnd& end = {}) {
    std::vector<RawHit>& hits = s.hits;
    hits.clear();
    Vector3 d = direction.normalized();
    if (d == Vector3::zero || !(maxDistance > 0)) return hits;
    float len = std::min(maxDistance, kMaxCast);
    // Start and end share one rotation: a cast moves its shape without turning it.
    btTransform a = ToBt(start, rot), b = ToBt(start + d * len, rot);
    // One overlap test of the widened shape at the start gives what it touches and, its
    // widening deeper (a sphere's or capsule's radius is its margin: the distances differ by
    // just that), what the shape itself overlaps.
    OverlapDepths(w, widened, a, f, s.touching);
    std::vector<int>& inside = s.inside;
    inside.clear();
    // The widened shape reaches 0.02 farther, so the shape itself overlaps only where the depth
    // exceeds that, plus a small allowance for mere touching. A contact distance of -0.05 is an
    // overlap of 0.03; one of -0.015 touches only the widening and stays a candidate for the cast.
    for (const auto& [id, depth] : s.touching)
        if (depth <= -1e-4f - kCandidateWidening) inside.push_back(id);
    // What the shape overlaps at the start is reported at distance 0, as the engine does.
    const auto overlapAtStart = [&](int id) { hits.push_back(RawHit{id, 0.0f, Vector3::zero, -d, -1}); };
    for (int id : inside) overlapAtStart(id);
    s.candidates.clear();
    SweepCollector cb(w, f, inside, a.getOrigin(), b.getOrigin(), s.candidates);
    // Runs after `inside` is filled, since the collector skips those colliders by reading that
    // list.
    w.bt()->convexSweepTest(&widened, a, b, cb, 0.0f);
    // What the widened shape already overlaps at the start, Bullet's sweep may not report.
    for (const std::pair<int, float>& touched : s.touching) {
        // Such a collider is added with distance 0, so that its exact search begins at the start
        // of the cast.
        const int id = touched.first;
        if (std::find(inside.begin(), inside.end(), id) == inside.end() &&
            std::none_of(cb.hits.begin(), cb.hits.end(), [id](const RawHit& h) { return h.id == id; }))
            cb.hits.push_back(RawHit{id, 0.0f, Vector3::zero, -d, -1});
    }
    std::vector<RawHit>& found = s.found;  // the nearest exact hit of each collider
    found.clear();
    for (const RawHit& candidate : cb.hits) {
        const ColliderRec& r = w.colliders()[size_t(candidate.id)];
        // A mesh's triangle is known only outside a body: there every triangle is a candidate.
        const bool allTriangles = candidate.triangle < 0 && r.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
        // Without a known triangle the whole mesh is tried, one triangle after another, and the
        // nearest hit wins below.
        const int count = allTriangles ? int(r.meshIndices.size() / 3) : 1;
        for (int k = 0; k < count; ++k) {
            ExactShape target;
            // One target is set for each candidate; where there is no exact shape for it, the
            // candidate yields no hit.
            if (!target.Set(w, candidate.id, allTriangles ? k : candidate.triangle)) continue;
            // The widened shape got there first; Bullet may stop its cast a little short.
            const float from = allTriangles ? 0.0f : std::max(0.0f, candidate.distance - 1e-3f);
            ExactHit e;
            CastOutcome outcome = physics::CastExact(shape, a, d, target, from, len, e);
            // The exact search must begin clear of the target. If it overlaps at the advanced
            // distance, the contact lies earlier, so it is searched again from the start; only an
            // overlap found there is reported as one.
            if (outcome == CastOutcome::Overlap && from > 0.0f) outcome = physics::CastExact(shape, a, d, target, 0.0f, len, e);
            if (outcome == CastOutcome::Miss) continue;
            if (outcome == CastOutcome::Hit && end.sphere) {
                float gap = 0.0f;
                ExactHit there;
                // Where the first end sphere stands when the capsule touches. A sphere needs no
                // rotation.
                const btTransform at(btQuaternion::getIdentity(), ToBt(start + end.offset + d * e.distance));
                // Along a capsule's side every point of a stretch touches equally, and the exact
                // cast may return any of them. If the end sphere touches too, within 1e-4, its
                // point is taken, which makes the answer definite.
                if (physics::Closest(*end.sphere, at, target, gap, there) && gap <= 1e-4f) {
                    e.point = there.point;
                    e.normal = there.normal;
                }
            }
            // An overlap takes the same form as those reported at the start: distance 0, zero
            // point, normal against the cast.
            RawHit h = outcome == CastOutcome::Overlap ? RawHit{candidate.id, 0.0f, Vector3::zero, -d, -1}
                                                       : ToRaw(candidate.id, e, allTriangles ? k : candidate.triangle);
            // The triangles of a mesh share its collider id, so this leaves one hit per collider,
            // the nearest. With equal distances the first one found stays.
            auto same = std::find_if(found.begin(), found.end(), [&](const RawHit& x) { return x.id == h.id; });
            if (same == found.end()) found.push_back(h);
            else if (h.distance < same->distance) *same = h;
        }
    }
    hits.insert(hits.end(), found.begin(), found.end());
    SortHits(w, hits);
    // Cut only after all candidates are measured and sorted, since the order of the exact
    // distances is not known earlier.
    if (closestOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

// A capsule between two end-sphere centres, as a Bullet shape and pose (and that shape widened
// for the candidates of a cast).
struct CapsuleProbe {
    // Members are initialised in the order declared here, and `first` uses both `firstSphere` and
    // `centre`, so it has to stay after them. `first` also points into this object: a copy would
    // still refer to the sphere of the original.
    btCapsuleShape shape;
    btCapsuleShape widened;
    btSphereShape firstSphere;
    Vector3 centre;
    Quaternion rotation;
    FirstEnd first;
    // Bullet takes the distance between the end centres as the height, without the caps. Centres
    // (0,0,0) and (0,2,0) with radius 0.5 give height 2, centre (0,1,0) and a first-end offset of
    // (0,-1,0). The radius is kept at 1e-4 or more, so zero gives a thin capsule.
    CapsuleProbe(const Vector3& p1, const Vector3& p2, float radius)
        : shape(std::max(radius, 1e-4f), (p2 - p1).magnitude()),
          widened(std::max(radius, 1e-4f) + kCandidateWidening, (p2 - p1).magnitude()),
          firstSphere(std::max(radius, 1e-4f)), centre((p1 + p2) * 0.5f), first{&firstSphere, p1 - centre} {
        Vector3 axis = (p2 - p1).normalized();
        // Bullet's plain capsule stands along y, so it is turned from up to the line between the
        // centres. Equal centres give no line; the shape is then a sphere and needs no turn.
        rotation = axis == Vector3::zero ? Quaternion::identity : Quaternion::FromToRotation(Vector3::up, axis);
    }
};

// Replaces the contents of `out` and keeps its capacity, so a caller that passes the same vector
// again avoids new allocations.
int ToHits(const World& w, const std::vector<RawHit>& raw, std::vector<RaycastHit>& out) {
    out.clear();
    out.reserve(raw.size());
    for (const RawHit& h : raw) out.push_back(ToHit(w, h));
    return int(out.size());
}

// Leaves `hit` untouched when there is none. The list must already be sorted, since the first
// entry is taken as the nearest.
bool First(const World& w, const std::vector<RawHit>& raw, RaycastHit& hit) {
    if (raw.empty()) return false;
    hit = ToHit(w, raw[0]);
    return true;
}

int ToColliders(const World& w, const std::vector<int>& ids, std::vector<Ref<Collider>>& out) {
    out.clear();
    out.reserve(ids.size());
    for (int id : ids) out.push_back(w.colliders()[size_t(id)].ref);
    return int(out.size());
}

// One count for the whole process, shared by SyncedWorld() and Physics::queryCount().
uint64_t& QueryCounter() {
    static uint64_t count = 0;
    return count;
}

// Every query comes through here, and counts.
World* SyncedWorld() {
    // Counted even when there is no world and the query answers nothing.
    ++QueryCounter();
    World* w = World::IfExists();
    // Done before any collider index or pose is read, so that the query sees the objects as they
    // stand now.
    if (w) w->Sync();
    return w;
}

// An "All" query into `results`: `hits(world, scratch)` answers the raw hits, nearest first.
template <class Hits>
int AllHits(std::vector<RaycastHit>& results, Hits&& hits) {
    // Cleared before the world is looked up, so the caller gets an empty list rather than old hits
    // when there is none.
    results.clear();
    World* w = SyncedWorld();
    if (!w) return 0;
    ScratchLease s;
    // The raw hits live in the lease's lists, so they are converted in the same statement, while
    // the lease is held.
    return ToHits(*w, hits(*w, *s), results);
}

}  // namespace

// ---- hit accessors ---------------------------------------------------------------------

Ref<Rigidbody> RaycastHit::rigidbody() const {
    // The hit refers to its collider by reference, and the collider may be gone by the time this
    // is asked; the answer is then null.
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : Ref<Rigidbody>();
}
Ref<Transform> RaycastHit::transform() const {
    Collider* c = collider.get();
    if (!c) return Ref<Transform>();
    Ref<Rigidbody> rb = c->attachedRigidbody();
    // A collider on a child object reports the transform of the body it belongs to; only a
    // collider without a body reports its own.
    return rb ? rb->transform() : c->transform();
}

// ---- settings --------------------------------------------------------------------------

Vector3 Physics::gravity() { return World::settings().gravity; }
void Physics::set_gravity(const Vector3& g) {
    // The setting is stored even without a world, and an existing world is told at once.
    World::settings().gravity = g;
    if (World* w = World::IfExists()) w->bt()->setGravity(ToBt(g));
}
bool Physics::queriesHitTriggers() { return World::settings().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool q) {
    // Setting the same value again ends here, so it does not mark the whole world as changed.
    if (q == World::settings().queriesHitTriggers) return;
    World::settings().queriesHitTriggers = q;
    // Any query that uses the global setting may now answer differently at any place, so the
    // change has no bounds.
    if (World* w = World::IfExists()) w->NoteEverywhere();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // A shift by a number outside 0..31 is undefined and the matrix would be read out of its
    // range, so such layers are refused.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31");
        return;
    }
    // A set bit means that the two layers collide. Both halves are written to keep the matrix
    // symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    auto& m = World::settings().layerMatrix;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    if (World* w = World::IfExists()) w->FilterChanged();
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    // Reading one half is enough because IgnoreLayerCollision() writes both.
    return !(World::settings().layerMatrix[layer1] & (1u << layer2));
}
void Physics::IgnoreCollision(const Ref<Collider>& c1, const Ref<Collider>& c2, bool ignore) {
    Collider* a = c1.get();
    Collider* b = c2.get();
    if (!a || !b) {
        Debug::LogError("IgnoreCollision: both colliders must exist");
        return;
    }
    // The smaller id comes first, so the pair (7,3) and the pair (3,7) share one entry and the
    // order of the arguments does not matter. GetIgnoreCollision() builds its key the same way.
    auto key = std::make_pair(std::min(a->GetInstanceID(), b->GetInstanceID()),
                              std::max(a->GetInstanceID(), b->GetInstanceID()));
    // Repeating either call does no harm: the set keeps one entry per pair, and erasing a missing
    // pair does nothing.
    if (ignore) World::settings().ignoredPairs.insert(key);
    else World::settings().ignoredPairs.erase(key);
    if (World* w = World::IfExists()) w->FilterChanged(a, b);
}
bool Physics::GetIgnoreCollision(const Ref<Collider>& c1, const Ref<Collider>& c2) {
    Collider* a = c1.get();
    Collider* b = c2.get();
    if (!a || !b) return false;
    return World::settings().ignoredPairs.count({std::min(a->GetInstanceID(), b->GetInstanceID()),
                                                 std::max(a->GetInstanceID(), b->GetInstanceID())}) != 0;
}

// ---- rays ------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    World* w = SyncedWorld();
    if (!w) return false;
    ScratchLease s;
    // Asks for the closest hit only, which lets Bullet cut the ray at each hit it finds.
    return First(*w, RayHits(*w, origin, direction, maxDistance, MakeFilter(layerMask, q), true, *s), hitInfo);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    RaycastNonAlloc(origin, direction, out, maxDistance, layerMask, q);
    return out;
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The return type is spelled out because a lambda would otherwise return the vector by value
    // and copy the list.
    return AllHits(results, [&](World& w, Scratch& s) -> const std::vector<RawHit>& {
        return RayHits(w, origin, direction, maxDistance, MakeFilter(layerMask, q), false, s);
    });
}
int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                             QueryTriggerInteraction q) {
    return RaycastNonAlloc(ray.origin(), ray.direction(), results, maxDistance, layerMask, q);
}
bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction q) {
    // The direction keeps its full length here, as RayHits() normalises it; the length serves as
    // the maximum distance. Equal end points give a zero direction and so no hit.
    Vector3 d = end - start;
    return Raycast(start, d, hitInfo, d.magnitude(), layerMask, q);
}

// ---- sweeps ----------------------------------------------------------------------------

namespace {
// A sphere cast's hits, nearest first (only the nearest when `closestOnly`).
const std::vector<RawHit>& SphereHits(World& w, const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance, int layerMask, QueryTriggerInteraction q, bool closestOnly,
                                      Scratch& s) {
    // The radius is at least 1e-4, so a zero radius still casts a tiny sphere. The second sphere
    // only finds candidates: a radius of 0.5 is swept as 0.52 and measured as 0.5.
    btSphereShape shape(std::max(radius, 1e-4f)), widened(std::max(radius, 1e-4f) + kCandidateWidening);
    return SweepHits(w, shape, widened, origin, Quaternion::identity, direction, maxDistance, MakeFilter(layerMask, q),
                     closestOnly, s);
}
const std::vector<RawHit>& CapsuleHits(World& w, const Vector3& point1, const Vector3& point2, float radius,
                                       const Vector3& direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction q, bool closestOnly, Scratch& s) {
    // The probe must live until SweepHits() returns, because its shapes and first-end data are
    // passed by reference. The returned list is in `s`, not in the probe.
    CapsuleProbe c(point1, point2, radius);
    return SweepHits(w, c.shape, c.widened, c.centre, c.rotation, direction, maxDistance, MakeFilter(layerMask, q),
                     closestOnly, s, c.first);
}
}  // namespace

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The world comes first because it is synced here, and the lease after it, once it is known
    // that there is something to ask.
    World* w = SyncedWorld();
    if (!w) return false;
    ScratchLease s;
    return First(*w, SphereHits(*w, origin, radius, direction, maxDistance, layerMask, q, true, *s), hitInfo);
}
bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return SphereCast(ray.origin(), radius, ray.direction(), hit, maxDistance, layerMask, q);
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return SphereCast(ray.origin(), radius, ray.direction(), hitInfo, maxDistance, layerMask, q);
}
std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    SphereCastNonAlloc(origin, radius, direction, out, maxDistance, layerMask, q);
    return out;
}
std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
    return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, q);
}
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                                QueryTriggerInteraction q) {
    return AllHits(results, [&](World& w, Scratch& s) -> const std::vector<RawHit>& {
        return SphereHits(w, origin, radius, direction, maxDistance, layerMask, q, false, s);
    });
}
bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return CapsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask, q);
}
bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hitInfo, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The hit's point and normal may come from the end sphere at point1, so swapping the two end
    // points can change them where the capsule touches along its side.
    World* w = SyncedWorld();
    if (!w) return false;
    ScratchLease s;
    return First(*w, CapsuleHits(*w, point1, point2, radius, direction, maxDistance, layerMask, q, true, *s), hitInfo);
}
std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    CapsuleCastNonAlloc(point1, point2, radius, direction, out, maxDistance, layerMask, q);
    return out;
}
int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                                 QueryTriggerInteraction q) {
    return AllHits(results, [&](World& w, Scratch& s) -> const std::vector<RawHit>& {
        return CapsuleHits(w, point1, point2, radius, direction, maxDistance, layerMask, q, false, s);
    });
}

// ---- overlaps --------------------------------------------------------------------------

namespace {
// The colliders touching each shape, in creation order (none without a world).
const std::vector<int>& SphereOverlaps(World& w, const Vector3& position, float radius, int layerMask,
                                       QueryTriggerInteraction q, Scratch& s) {
    btSphereShape shape(std::max(radius, 1e-4f));
    // Borrows `s.inside` as the result list; the ids stay valid until the next use of the same
    // scratch.
    return OverlapIds(w, shape, ToBt(position, Quaternion::identity), MakeFilter(layerMask, q), s.inside);
}
const std::vector<int>& CapsuleOverlaps(World& w, const Vector3& point0, const Vector3& point1, float radius,
                                        int layerMask, QueryTriggerInteraction q, Scratch& s) {
    CapsuleProbe c(point0, point1, radius);
    return OverlapIds(w, c.shape, ToBt(c.centre, c.rotation), MakeFilter(layerMask, q), s.inside);
}
const std::vector<int>& BoxOverlaps(World& w, const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& orientation, int layerMask, QueryTriggerInteraction q,
                                    Scratch& s) {
    // Negative extents are taken by size, which is why the box queries have no counterpart to the
    // radius test.
    Vector3 h(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    btBoxShape box(ToBt(h));
    // The margin must stay below the smallest half extent, or no core would be left inside the
    // box. Half extents of 1 keep 0.01, while a plate with a half thickness of 0.01 gets 0.005.
    box.setMargin(std::min(0.01f, std::min({h.x, h.y, h.z}) * 0.5f));
    return OverlapIds(w, box, ToBt(center, orientation), MakeFilter(layerMask, q), s.inside);
}
}  // namespace

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    OverlapSphereNonAlloc(position, radius, out, layerMask, q);
    return out;
}
std::vector<Ref<Collider>> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                   int layerMask, QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    OverlapCapsuleNonAlloc(point0, point1, radius, out, layerMask, q);
    return out;
}
std::vector<Ref<Collider>> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                               const Quaternion& orientation, int layerMask,
                                               QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    OverlapBoxNonAlloc(center, halfExtents, out, orientation, layerMask, q);
    return out;
}
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Ref<Collider>>& results,
                                   int layerMask, QueryTriggerInteraction q) {
    results.clear();
    World* w = SyncedWorld();
    // A negative radius touches nothing. It has to be refused here, since SphereOverlaps() would
    // raise it to 1e-4.
    if (!w || radius < 0) return 0;
    ScratchLease s;
    return ToColliders(*w, SphereOverlaps(*w, position, radius, layerMask, q, *s), results);
}
int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::vector<Ref<Collider>>& results, int layerMask, QueryTriggerInteraction q) {
    results.clear();
    World* w = SyncedWorld();
    if (!w || radius < 0) return 0;
    ScratchLease s;
    return ToColliders(*w, CapsuleOverlaps(*w, point0, point1, radius, layerMask, q, *s), results);
}
int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Ref<Collider>>& results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
    results.clear();
    World* w = SyncedWorld();
    if (!w) return 0;
    ScratchLease s;
    return ToColliders(*w, BoxOverlaps(*w, center, halfExtents, orientation, layerMask, q, *s), results);
}
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    World* w = SyncedWorld();
    if (!w || radius < 0) return false;
    ScratchLease s;
    // Collects all touching colliders, as OverlapSphere does, but makes no references for the
    // caller.
    return !SphereOverlaps(*w, position, radius, layerMask, q, *s).empty();
}
bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
    World* w = SyncedWorld();
    if (!w || radius < 0) return false;
    ScratchLease s;
    return !CapsuleOverlaps(*w, start, end, radius, layerMask, q, *s).empty();
}
bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction q) {
    World* w = SyncedWorld();
    if (!w) return false;
    ScratchLease s;
    return !BoxOverlaps(*w, center, halfExtents, orientation, layerMask, q, *s).empty();
}

bool Physics::ComputePenetration(const Ref<Collider>& colliderA, const Vector3& positionA,
                                 const Quaternion& rotationA, const Ref<Collider>& colliderB,
                                 const Vector3& positionB, const Quaternion& rotationB, Vector3& direction,
                                 float& distance) {
    // The outputs are reset first, so they are zero whenever the answer is false.
    direction = Vector3::zero;
    distance = 0;
    World* w = SyncedWorld();
    ColliderRec* ra = w ? w->Rec(colliderA.get()) : nullptr;
    ColliderRec* rb = w ? w->Rec(colliderB.get()) : nullptr;
    if (!ra || !rb || !ra->shape || !rb->shape) return false;
    // Temporary objects carry the shapes at the poses asked about, so the colliders themselves do
    // not move and may stand anywhere.
    btCollisionObject a, b;
    a.setCollisionShape(ra->shape.get());
    // The shape's centre is an offset in the object's space and turns with it: position (1,0,0)
    // and centre (0,1,0), turned 90 degrees about z, put the shape at (0,0,0).
    a.setWorldTransform(ToBt(positionA + rotationA * ra->scaledCenter, rotationA));
    b.setCollisionShape(rb->shape.get());
    b.setWorldTransform(ToBt(positionB + rotationB * rb->scaledCenter, rotationB));
    // Keeps the deepest contact. `depth` starts at 0, so contacts that merely touch or lie apart
    // are never taken.
    struct Deepest : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* a;
        float depth = 0;
        btVector3 normal{0, 0, 0};
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < depth) {
                depth = float(cp.getDistance());
                // The normal points from the second object toward the first.
                normal = w0->getCollisionObject() == a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            }
            return 0;
        }
    } cb;
    cb.a = &a;
    w->bt()->contactPairTest(&a, &b, cb);
    if (cb.depth >= 0) return false;
    // The direction points from B toward A, so moving A by `distance` along it takes the deepest
    // contact apart. A contact distance of -0.2 with the normal (0,1,0) means moving A up by 0.2.
    direction = FromBt(cb.normal).normalized();
    distance = -cb.depth;
    return true;
}

Vector3 Physics::ClosestPoint(const Vector3& point, const Ref<Collider>& collider, const Vector3& position,
                              const Quaternion& rotation) {
    World* w = SyncedWorld();
    ColliderRec* r = w ? w->Rec(collider.get()) : nullptr;
    if (!r || !r->shape) return point;
    // Uses the pose given by the caller, not the collider's current one.
    btTransform pose = ToBt(position + rotation * r->scaledCenter, rotation);
    // A point inside is its own closest point. The cases below can therefore project onto the
    // surface without handling the interior.
    if (PointInside(*r, pose, point)) return point;
    btVector3 l = pose.invXform(ToBt(point));
    switch (r->shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<btBoxShape*>(r->shape.get())->getHalfExtentsWithMargin();
            // Clamping each coordinate gives the nearest point of a box: with half extents of 1,
            // the local point (3, 0.5, 0) goes to (1, 0.5, 0).
            for (int i = 0; i < 3; ++i) l[i] = std::max(-h[i], std::min(h[i], l[i]));
            return FromBt(pose * l);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar rad = static_cast<btSphereShape*>(r->shape.get())->getRadius();
            // A point exactly at the centre has no direction to normalise.
            return FromBt(pose * (l.length2() > 0 ? l.normalized() * rad : l));
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<btCapsuleShape*>(r->shape.get());
            btVector3 q = l;
            // First the nearest point on the segment between the cap centres, then one radius from
            // there toward the point. With half height 1, radius 0.5 and up axis y, the point
            // (2,3,0) gives q = (0,1,0) and the result (0.354, 1.354, 0).
            q[c->getUpAxis()] = std::max(-c->getHalfHeight(), std::min(c->getHalfHeight(), l[c->getUpAxis()]));
            btVector3 off = l - q;
            return FromBt(pose * (off.length2() > 0 ? q + off.normalized() * c->getRadius() : q));
        }
        default: return point;
    }
}

void Physics::SyncTransforms() {
    if (World* w = World::IfExists()) w->Sync();
}

uint64_t Physics::queryCount() { return QueryCounter(); }

uint64_t Physics::changeStamp() {
    // Synced before the clock is read, so that changes made up to now do not count as later than
    // the stamp handed out.
    if (World* w = World::IfExists()) w->Sync();
    return World::ChangeClock();
}

bool Physics::ChangedSince(uint64_t stamp, const Bounds& bounds, int layerMask) {
    World* w = World::IfExists();
    // Without a world nothing can be compared, so the answer is the cautious one: the caller has
    // to look again.
    if (!w) return true;
    w->Sync();
    return w->ChangedSince(stamp, bounds.min(), bounds.max(), layerMask);
}

void Physics::ForEachCollider(const std::function<void(const ColliderShape&)>& fn) {
    // Not a query: not counted.
    World* w = World::IfExists();
    if (!w) return;
    w->Sync();
    // These pointers lead into the world's own list, so `fn` must not add or remove colliders
    // while the loop below runs.
    std::vector<const ColliderRec*> recs;
    for (const ColliderRec& r : w->colliders())
        if (r.collider && r.shape) recs.push_back(&r);
    std::sort(recs.begin(), recs.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
    for (const ColliderRec* r : recs) {
        ColliderShape s;
        s.collider = r->ref;
        // Centre and rotation are those of the shape in world space, which include the collider's
        // own offset and need not match the object's transform.
        btTransform pose = w->ShapeWorldPose(*r);
        s.center = FromBt(pose.getOrigin());
        s.rotation = FromBt(pose.getRotation());
        s.isTrigger = r->trigger;
        s.attached = r->body >= 0;
        switch (r->shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                s.kind = ColliderShape::Kind::Box;
                // Half extents become full edge lengths. They are measured along the box's own
                // axes and go together with s.rotation.
                s.size = FromBt(static_cast<btBoxShape*>(r->shape.get())->getHalfExtentsWithMargin()) * 2.0f;
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                s.kind = ColliderShape::Kind::Sphere;
                s.radius = float(static_cast<btSphereShape*>(r->shape.get())->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<btCapsuleShape*>(r->shape.get());
                s.kind = ColliderShape::Kind::Capsule;
                s.radius = float(c->getRadius());
                // The full height with both caps: a half height of 0.5 and a radius of 0.5 give 2.
                s.height = float(c->getHalfHeight() * 2 + c->getRadius() * 2);
                s.direction = c->getUpAxis();
                break;
            }
            // All other shapes are given as triangles, three points each. The points are already
            // in world space, so s.center and s.rotation must not be applied to them again.
            default: {
                s.kind = ColliderShape::Kind::Mesh;
                // The bound i + 2 leaves out an incomplete triple at the end of the list.
                for (size_t i = 0; i + 2 < r->meshIndices.size(); i += 3)
                    for (size_t k = 0; k < 3; ++k) {
                        const btScalar* p = &r->meshVertices[size_t(r->meshIndices[i + k]) * 3];
                        s.triangles.push_back(FromBt(pose * btVector3(p[0], p[1], p[2])));
                    }
                break;
            }
        }
        fn(s);
    }
}

// ---- Collider.Raycast ------------------------------------------------------------------

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    // Counts as a query, like those of Physics, but asks one collider only: no layer mask or
    // trigger setting applies.
    World* w = SyncedWorld();
    ColliderRec* r = w ? w->Rec(this) : nullptr;
    if (!r || !r->shape || !(maxDistance > 0)) return false;
    float len = std::min(maxDistance, kMaxCast);
    btVector3 from = ToBt(ray.origin()), to = ToBt(ray.origin() + ray.direction() * len);
    btTransform pose = w->ShapeWorldPose(*r);
    // Primitives take the same closed form as in Physics::Raycast(), so both give the same
    // distance for the same collider.
    if (physics::IsRayPrimitive(*r)) {
        ExactHit e;
        if (!physics::RayPrimitive(*r, pose, ray.origin(), ray.direction(), len, e)) return false;
        // physicsId_ is this collider's index in the world's list, which is what ToHit() looks up.
        hitInfo = ToHit(*w, ToRaw(physicsId_, e));
        return true;
    }
    // Wraps the shape in a temporary object so that Bullet tests it alone, without searching the
    // world.
    btCollisionObject probe;
    probe.setCollisionShape(r->shape.get());
    probe.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    // Bullet takes the two ends of the ray as transforms; only their origins matter.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, r->shape.get(), pose, cb);
    if (!cb.hasHit()) return false;
    RawHit h;
    h.id = physicsId_;
    // The fraction runs from 0 at the origin to 1 at `to`, so the length of the segment turns it
    // into a distance.
    h.distance = float((to - from).length() * cb.m_closestHitFraction);
    if (h.distance <= 1e-4f && PointInside(*r, pose, ray.origin())) return false;
    h.point = FromBt(cb.m_hitPointWorld);
    h.normal = FromBt(cb.m_hitNormalWorld);
    hitInfo = ToHit(*w, h);
    return true;
}

}  // namespace engine
