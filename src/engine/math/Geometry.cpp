/*
 * Implements containment, overlap and ray tests for rectangles, boxes and planes, and the
 * extraction and use of view frustum planes. Box tests work on the corners from min() and max(),
 * while the frustum test uses centre and extents directly. Planes hold the points where
 * dot(normal, p) + distance is 0, and the frustum planes face inwards, so a negative distance
 * means outside. CalculateFrustumPlanes produces the planes that TestPlanesAABB can then check
 * against many boxes.
 */
#include "engine/math/Geometry.h"

#include <algorithm>
#include <utility>

#include "engine/math/Format.h"
#include "engine/object/Exception.h"

namespace engine {

namespace {
// The start edge counts as inside and the far edge does not, so adjoining spans share no point.
// With a negative size allowed, start 5 and size -2 cover values above 3 up to and including 5.
bool InSpan(float v, float start, float size, bool allowInverse) {
    if (size < 0.0f && allowInverse) return v <= start && v > start + size;
    return v >= start && v < start + size;
}

// Gives the same area with non-negative sizes: x 5 with width -2 becomes x 3 with width 2.
Rect OrderMinMax(Rect r) {
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}
}  // namespace

bool Rect::Contains(Vector3 point, bool allowInverse) const {
    // The point's z is ignored.
    return InSpan(point.x, x, width, allowInverse) && InSpan(point.y, y, height, allowInverse);
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? OrderMinMax(*this) : *this;
    const Rect b = allowInverse ? OrderMinMax(other) : other;
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

std::string Rect::ToString() const {
    return "(x:" + FormatFloat(x, "F2") + ", y:" + FormatFloat(y, "F2") + ", width:" + FormatFloat(width, "F2") +
           ", height:" + FormatFloat(height, "F2") + ")";
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    // Both faces count as inside, unlike the far edges of Rect::Contains.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    // Boxes that merely touch do intersect.
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

// Clamps each coordinate to the box, so a point inside comes back unchanged and its SqrDistance is
// 0.
Vector3 Bounds::ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the latest entry and the earliest exit.
    const Vector3 o = ray.origin(), d = ray.direction(), lo = min(), hi = max();
    float tEnter = Mathf::NegativeInfinity, tExit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses its faces, so it misses unless it starts
        // between them. Handling it here also avoids 0 / 0 for an origin lying on a face.
        if (d[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // A negative direction meets the high face first.
        if (t1 > t2) std::swap(t1, t2);
        tEnter = Mathf::Max(tEnter, t1);
        tExit = Mathf::Min(tExit, t2);
    }
    // A miss on some axis makes the entry later than the exit; a negative exit means the whole box
    // lies behind the origin.
    if (tEnter > tExit || tExit < 0.0f) {
        distance = 0.0f;
        return false;
    }
    // Negative when the origin is inside: for a box from -1 to 1 and a ray from its centre along
    // x, the distance is -1.
    distance = tEnter;
    return true;
}

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

std::string Ray::ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction(), normal);
    const float toPlane = -Vector3::Dot(ray.origin(), normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    // A plane behind the ray gives false but still sets a negative enter. With normal (0, 1, 0),
    // distance 0 and origin (0, 5, 0), looking down gives 5 and true, looking up gives -5 and
    // false.
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + ", distance:" + FormatFloat(distance, "F1") + ")";
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Each plane is the bottom row plus or minus another row of the clip matrix.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z; each row sum or
    // difference is one of these six conditions. The order is x, y, z, with the lower bound before
    // the upper.
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(rows[i].x, rows[i].y, rows[i].z);
        const float len = n.magnitude();
        // Normal and distance are scaled together, so GetDistanceToPoint gives true lengths. A
        // zero normal leaves an all-zero plane instead of dividing by zero.
        const float inv = len > 0.0f ? 1.0f / len : 0.0f;
        planes[static_cast<size_t>(i)].normal = n * inv;
        planes[static_cast<size_t>(i)].distance = rows[i].w * inv;
    }
    return planes;
}

void GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m, std::span<Plane> planes) {
    if (planes.size() != 6) throw ArgumentException("Planes array must be of length 6.");
    const auto computed = CalculateFrustumPlanes(m);
    std::copy(computed.begin(), computed.end(), planes.begin());
}

// Rejects a box only when it lies wholly outside a single plane, so one near a frustum corner can
// pass without being inside. With no planes the answer is true.
bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box's reach towards the plane's inside along its normal.
        const float reach = std::fabs(p.normal.x) * bounds.extents.x + std::fabs(p.normal.y) * bounds.extents.y +
                            std::fabs(p.normal.z) * bounds.extents.z;
        // A centre 2 outside with a reach of 1 gives -1, so the box is out; with a reach of 2 it
        // just touches and stays in.
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
