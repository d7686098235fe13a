#pragma once
// Single-precision geometry and numeric helpers: point-inside tests for the trigger shapes,
// horizontal distances, the polynomial solvers of the ballistic launcher, mixing and
// random variation. Operations keep the order of evaluation the callers were tuned with.
#include <array>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

struct Triangle {
    Vector3 A, B, C;

    constexpr Triangle() = default;
    constexpr Triangle(Vector3 a, Vector3 b, Vector3 c) : A(a), B(b), C(c) {}
    Vector3 get_A() const { return A; }
    void set_A(Vector3 v) { A = v; }
    Vector3 get_B() const { return B; }
    void set_B(Vector3 v) { B = v; }
    Vector3 get_C() const { return C; }
    void set_C(Vector3 v) { C = v; }
};

// Up to four real roots. A slot of -1 holds no root; callers use only strictly positive
// slots, so 0 reads as empty too.
struct PolynomialRoots {
    std::array<float, 4> Roots{};
};

class GeometryMath {
public:
    static float Square(float x) { return x * x; }
    // Horizontal range of a launch at angle (radians) and speed from height above the landing
    // level; gravity 0 or a negative radicand give a non-finite result.
    static float ProjectileRange(float angle, float speed, float height, float gravity);

    static bool IsPointInBox(Vector3 p, Vector3 centre, Vector3 halfExtents);  // faces included
    static bool IsWithinDistance(Vector3 a, Vector3 b, float radius);         // strictly closer
    static bool IsWithinTolerance(float a, float b, float tolerance) { return Mathf::Abs(b - a) <= tolerance; }
    // Capsule test: strictly closer than radius to the segment a-b.
    static bool IsPointNearSegment(Vector3 p, Vector3 a, Vector3 b, float radius);
    static Vector3 ClampedDifference(Vector3 a, Vector3 b, float maxLength);
    static Vector3 ClosestPointInBox(Vector3 p, Vector3 centre, Vector3 halfExtents);
    // The unit direction of v reflected in the plane of unit normal n, made perpendicular to axis.
    static Vector3 ReflectPerpendicular(Vector3 v, Vector3 n, Vector3 axis);
    static float DistanceXZ(Vector3 a, Vector3 b);
    static float SqrDistanceXZ(Vector3 a, Vector3 b);
    // The unit vector perpendicular to u in the plane of u and v, on v's side.
    static Vector3 PerpendicularComponent(Vector3 u, Vector3 v);
    // The angle at p between the directions to a and to b exceeds 90 degrees.
    static bool IsBetween(Vector3 p, Vector3 a, Vector3 b);
    // The same on x and y; p on a or on b (within 1e-5) counts as between.
    static bool IsBetweenXY(Vector3 p, Vector3 a, Vector3 b);
    // Both points round (halves to even) to the same cell of a cubic grid.
    static bool IsSameGridCell(Vector3 p, Vector3 q, float cellSize);
    // |projection of p - a onto b - a| / |b - a|: never negative, even behind a.
    static float ProjectedFraction(Vector3 p, Vector3 a, Vector3 b);
    static bool IsNear(Vector3 a, Vector3 b, float tolerance);
    static bool IsNearXY(Vector3 a, Vector3 b, float tolerance);

    // World position of the surface point with texture coordinate uv: the first triangle in
    // index order that holds uv (edges included) wins; zero when none does. Triangles with
    // an index outside the vertex or coordinate lists are skipped.
    static Vector3 UvToWorldPoint(const Ref<GameObject>& gameObject, std::span<const int> triangles,
                                  std::span<const Vector2> uvs, std::span<const Vector3> vertices, Vector2 uv);
    // The same for a mesh that offers triangles(), uv() and vertices().
    template <class Mesh>
    static Vector3 UvToWorldPoint(const Ref<GameObject>& gameObject, const Mesh& mesh, Vector2 uv) {
        const auto& triangles = mesh.triangles();
        const auto& uvs = mesh.uv();
        const auto& vertices = mesh.vertices();
        return UvToWorldPoint(gameObject, std::span<const int>(triangles), std::span<const Vector2>(uvs),
                              std::span<const Vector3>(vertices), uv);
    }
    static float SignedTriangleArea(Vector2 a, Vector2 b, Vector2 c);

    // Slots 0 and 1 hold the two roots ((sqrt D - b) / 2a first), or -1 when there is no real
    // root; slots 2 and 3 stay 0. a = 0 is not guarded.
    static void SolveQuadratic(float a, float b, float c, PolynomialRoots& roots);
    // Ferrari's method; slots without a real root hold -1.
    static void SolveQuartic(float a, float b, float c, float d, float e, PolynomialRoots& roots);

    static bool IsNotNaN(float x) { return x == x; }
    static bool IsFinite(float x);
    // No component is NaN (infinities pass).
    static bool IsValidQuaternion(const Quaternion& q);

    // Weight t goes to a: Mix(a, b, 1) is a, the reverse of Lerp.
    static float Mix(float a, float b, float t) { return a * t + b * (1.0f - t); }
    static Vector3 MixVector(Vector3 a, Vector3 b, float t) {
        return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
    }
    // x moved by up to fraction of itself either way, drawn from the engine's generator.
    static float Vary(float x, float fraction);
    // The next multiple of multiple at or above value; 0 for a negative value, multiple for a
    // value or multiple of 0. A result beyond the int range saturates.
    static int RoundUpToMultiple(int value, int multiple);
};

}  // namespace game
