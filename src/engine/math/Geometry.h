#pragma once
// Rect, Bounds, Ray, Plane and the frustum tests of GeometryUtility.
// Plain stored values with no invariant are public fields (Rect x/y/width/height,
// Bounds center/extents, Plane normal/distance); derived ones are methods with a
// set_ counterpart (Rect xMin, Bounds size/min/max). Ray keeps its direction unit
// length, so its two values are methods.
#include <array>
#include <span>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge where it is.
    void set_xMin(float v) { const float old = xMax(); x = v; width = old - x; }
    void set_yMin(float v) { const float old = yMax(); y = v; height = old - y; }
    void set_xMax(float v) { width = v - x; }
    void set_yMax(float v) { height = v - y; }
    Vector2 position() const { return {x, y}; }
    void set_position(Vector2 p) { x = p.x; y = p.y; }
    Vector2 size() const { return {width, height}; }
    void set_size(Vector2 s) { width = s.x; height = s.y; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    void set_center(Vector2 c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    void Set(float nx, float ny, float w, float h) { x = nx; y = ny; width = w; height = h; }

    // Inclusive at the minimum edges, exclusive at the maximum ones. allowInverse
    // also accepts rects with negative width or height.
    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    bool Contains(Vector3 point, bool allowInverse = false) const;
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    std::string ToString() const;  // "(x:0.00, y:0.00, width:0.00, height:0.00)"
};

struct Ray;

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    void set_size(Vector3 s) { extents = s * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void set_min(Vector3 v) { SetMinMax(v, max()); }
    void set_max(Vector3 v) { SetMinMax(min(), v); }
    void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }

    // Inclusive of the faces.
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, otherwise the nearest point on the box.
    Vector3 ClosestPoint(Vector3 p) const;
    float SqrDistance(Vector3 p) const;
    bool IntersectRay(const Ray& ray) const;
    // distance is where the ray enters the box: negative when its origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
    std::string ToString() const;  // "Center: (x, y, z), Extents: (x, y, z)"
};

struct Ray {
    constexpr Ray() : origin_(), direction_(Vector3::forward) {}
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const { return origin_; }
    void set_origin(Vector3 o) { origin_ = o; }
    Vector3 direction() const { return direction_; }
    void set_direction(Vector3 d) { direction_ = d.normalized(); }
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

    std::string ToString() const;  // "Origin: (x, y, z), Dir: (x, y, z)"

private:
    Vector3 origin_;
    Vector3 direction_;
};

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(Vector3 a, Vector3 b, Vector3 c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
        normal = inNormal.normalized();
        distance = -Vector3::Dot(normal, inPoint);
    }
    // The normal follows the winding: (b - a) x (c - a).
    void Set3Points(Vector3 a, Vector3 b, Vector3 c) {
        normal = Vector3::Cross(b - a, c - a).normalized();
        distance = -Vector3::Dot(normal, a);
    }
    Plane flipped() const { Plane p; p.normal = -normal; p.distance = -distance; return p; }
    void Flip() { *this = flipped(); }
    void Translate(Vector3 translation) { distance += Vector3::Dot(normal, translation); }

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const {
        const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // enter is the distance along the ray to the plane; false when the ray is parallel
    // (enter 0) or the plane is behind it (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;

    std::string ToString() const;  // "(normal:(x, y, z), distance:d)"
};

struct GeometryUtility {
    // The six planes of the frustum of a world-to-clip matrix, normals pointing in:
    // left, right, bottom, top, near, far.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjectionMatrix);
    // Fills planes, which must hold exactly six (ArgumentException otherwise).
    static void CalculateFrustumPlanes(const Matrix4x4& worldToProjectionMatrix, std::span<Plane> planes);
    // True when the box is inside or crosses every plane (conservative near corners).
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
};

inline constexpr Rect Rect::zero{};

}  // namespace engine
