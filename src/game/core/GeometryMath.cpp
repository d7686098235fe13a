/*
 * Supplies stateless geometry helpers: range and containment tests, projections, mapping from
 * texture coordinates to world points, polynomial roots and small numeric utilities. Distance
 * tests compare squares to avoid a square root. The grid test relies on the rounding and
 * saturating helpers at the top, and the quartic solver on the cube root. Both solvers write into
 * a caller's root set, where -1 marks a slot without a real root, so a true root of -1 looks the
 * same.
 */
#include "game/core/GeometryMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Random.h"
#include "engine/object/Transform.h"

namespace game {
namespace {

constexpr float kSqrt3 = 1.7320508f;
constexpr float kThird = 0.33333334f;

// The sign is split off because pow with a negative base and a fractional exponent gives NaN. An x
// of -8 gives about -2.
float CubeRoot(float x) { return (x < 0.0f ? -1.0f : 1.0f) * std::pow(std::fabs(x), kThird); }

// Round to nearest with ties to even, splitting in double precision as the grid test expects.
float RoundHalfEven(float x) {
    double integral = 0.0;
    const double fraction = std::modf(static_cast<double>(x), &integral);
    const bool even = std::fmod(integral, 2.0) == 0.0;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other
    // values go to the nearest integer.
    if (x >= 0.0f) {
        if (fraction == 0.5) return static_cast<float>(even ? integral : integral + 1.0);
        return std::floor(x + 0.5f);
    }
    if (fraction == -0.5) return static_cast<float>(even ? integral : integral - 1.0);
    return std::ceil(x - 0.5f);
}

// Saturating, with NaN as 0, so that far-away points never hit an undefined conversion.
int ToCell(float x) {
    if (std::isnan(x)) return 0;
    // The largest int has no exact float form, so the upper test uses 2^31 with >=. The lower
    // bound is itself a valid int, hence the strict <.
    if (x >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (x < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

}  // namespace

// The angle is in radians, and height is the drop from launch to landing level. Gravity must be
// positive. For angle 0, speed 10, height 5 and gravity 10, f is 1 and the root is 10, so the
// range is 10.
float GeometryMath::ProjectileRange(float angle, float speed, float height, float gravity) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float f = (c * speed) / gravity;
    const float w = s * speed;
    return f * (w + std::sqrt(2.0f * gravity * height + w * w));
}

bool GeometryMath::IsPointInBox(Vector3 p, Vector3 centre, Vector3 halfExtents) {
    const Vector3 lo = centre - halfExtents;
    const Vector3 hi = centre + halfExtents;
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

// The comparison is strict: a point exactly at the radius is outside.
bool GeometryMath::IsWithinDistance(Vector3 a, Vector3 b, float radius) {
    return (a - b).sqrMagnitude() < radius * radius;
}

bool GeometryMath::IsPointNearSegment(Vector3 p, Vector3 a, Vector3 b, float radius) {
    const float r2 = radius * radius;
    if ((p - a).sqrMagnitude() < r2 || (p - b).sqrMagnitude() < r2) return true;
    const Vector3 d = b - a;
    // Neither value is a plain distance: u is scaled by the segment's length and the variable
    // length holds its square, so u / length is the fraction along the segment. For a = (0,0,0), b
    // = (4,0,0) and p = (1,1,0) they are 4 and 16, giving 0.25 and the closest point (1,0,0). A
    // zero-length segment has u = 0 and leaves before the division.
    const float u = Vector3::Dot(p - a, d);
    const float length = Vector3::Dot(d, d);
    // Beyond either end the closest point is that end, already found too far.
    if (u <= 0.0f || u >= length) return false;
    const Vector3 closest = a + (u / length) * d;
    return (p - closest).sqrMagnitude() < r2;
}

Vector3 GeometryMath::ClampedDifference(Vector3 a, Vector3 b, float maxLength) {
    return Vector3::ClampMagnitude(a - b, maxLength);
}

Vector3 GeometryMath::ClosestPointInBox(Vector3 p, Vector3 centre, Vector3 halfExtents) {
    const Vector3 lo = centre - halfExtents;
    const Vector3 hi = centre + halfExtents;
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

Vector3 GeometryMath::ReflectPerpendicular(Vector3 v, Vector3 n, Vector3 axis) {
    // Mirrors v about the plane with normal n, which must have unit length for the formula to
    // hold. The two cross products then strip the part along axis, leaving a unit direction
    // perpendicular to it.
    const Vector3 m = (v - (2.0f * n) * Vector3::Dot(n, v)).normalized();
    const Vector3 o = Vector3::Cross(axis, m).normalized();
    return Vector3::Cross(o, axis).normalized();
}

float GeometryMath::DistanceXZ(Vector3 a, Vector3 b) { return std::sqrt(SqrDistanceXZ(a, b)); }

float GeometryMath::SqrDistanceXZ(Vector3 a, Vector3 b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return dx * dx + dz * dz;
}

// Gives the direction of v once its part along u is removed: u = (1,0,0) and v = (3,4,0) give
// (0,1,0).
Vector3 GeometryMath::PerpendicularComponent(Vector3 u, Vector3 v) {
    return Vector3::Cross(u, Vector3::Cross(v, u).normalized()).normalized();
}

// The dot product is negative when a and b are seen from p more than 90 degrees apart, so p need
// not lie on the segment. Between (0,0,0) and (10,0,0), the point (5,3,0) passes and (5,6,0) does
// not.
bool GeometryMath::IsBetween(Vector3 p, Vector3 a, Vector3 b) {
    return Vector3::Dot((a - p).normalized(), (b - p).normalized()) < 0.0f;
}

bool GeometryMath::IsBetweenXY(Vector3 p, Vector3 a, Vector3 b) {
    auto coincides = [&](Vector3 q) {
        return std::fabs(q.x - p.x) <= 1e-5f && std::fabs(q.y - p.y) <= 1e-5f;
    };
    // A point on top of an end has no usable direction to it, so it is accepted before the angle
    // test.
    if (coincides(a) || coincides(b)) return true;
    const Vector3 toA = Vector3(a.x - p.x, a.y - p.y, 0.0f).normalized();
    const Vector3 toB = Vector3(b.x - p.x, b.y - p.y, 0.0f).normalized();
    return Vector3::Dot(toA, toB) < 0.0f;
}

bool GeometryMath::IsSameGridCell(Vector3 p, Vector3 q, float cellSize) {
    // Cells are centred on multiples of cellSize. With size 2, 0.9 and -0.9 both round to cell 0,
    // while 1.1 falls in cell 1.
    const float k = 1.0f / cellSize;
    for (int axis = 0; axis < 3; ++axis)
        if (ToCell(RoundHalfEven(p[axis] * k)) != ToCell(RoundHalfEven(q[axis] * k))) return false;
    return true;
}

float GeometryMath::ProjectedFraction(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    // The projection's own cut-off: the smallest normal float, not the smallest subnormal.
    const float sqr = Vector3::Dot(d, d);
    const Vector3 projection = sqr < 1.1754944e-38f ? Vector3() : d * (Vector3::Dot(p - a, d) / sqr);
    // A ratio of lengths carries no sign: on a segment 4 long, a projection 2 before a gives 0.5,
    // just as one 2 after it does. Past b the result exceeds 1.
    return projection.magnitude() / d.magnitude();
}

bool GeometryMath::IsNear(Vector3 a, Vector3 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

bool GeometryMath::IsNearXY(Vector3 a, Vector3 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

Vector3 GeometryMath::UvToWorldPoint(const Ref<GameObject>& gameObject, std::span<const int> triangles,
                                     std::span<const Vector2> uvs, std::span<const Vector3> vertices, Vector2 uv) {
    auto valid = [&](int i) {
        return i >= 0 && static_cast<size_t>(i) < uvs.size() && static_cast<size_t>(i) < vertices.size();
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        if (!valid(i0) || !valid(i1) || !valid(i2)) continue;
        const Vector2 t0 = uvs[static_cast<size_t>(i0)], t1 = uvs[static_cast<size_t>(i1)],
                      t2 = uvs[static_cast<size_t>(i2)];
        const float area = SignedTriangleArea(t0, t1, t2);
        // A triangle without area in texture space would divide by zero in the weights.
        if (area == 0.0f) continue;
        // Each weight is the share of the area opposite its corner, and dividing by the signed
        // area cancels the winding. For corners (0,0), (1,0), (0,1) and uv (0.25,0.25) the weights
        // are 0.5, 0.25 and 0.25. A negative weight means outside, and zero, on an edge, still
        // counts as inside.
        const float w0 = SignedTriangleArea(t1, t2, uv) / area;
        const float w1 = SignedTriangleArea(t2, t0, uv) / area;
        const float w2 = SignedTriangleArea(t0, t1, uv) / area;
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const Vector3 local = w0 * vertices[static_cast<size_t>(i0)] + w1 * vertices[static_cast<size_t>(i1)] +
                              w2 * vertices[static_cast<size_t>(i2)];
        // The first matching triangle wins, so overlapping texture areas resolve by index order.
        return gameObject->transform()->TransformPoint(local);
    }
    return Vector3();
}

// Positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 0.5.
float GeometryMath::SignedTriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 ac = a - c;
    const Vector2 bc = b - c;
    return 0.5f * (ac.x * bc.y - ac.y * bc.x);
}

// Needs a non-zero a. For 1, -3, 2 the discriminant is 1 and the roots are 2 and 1, the larger
// first whenever a is positive.
void GeometryMath::SolveQuadratic(float a, float b, float c, PolynomialRoots& roots) {
    roots = PolynomialRoots();
    const float discriminant = b * b + (-4.0f * a) * c;
    if (discriminant < 0.0f) {
        roots.Roots[0] = -1.0f;
        roots.Roots[1] = -1.0f;
        return;
    }
    const float root = std::sqrt(discriminant);
    roots.Roots[0] = (root - b) / (2.0f * a);
    roots.Roots[1] = (-b - root) / (2.0f * a);
}

void GeometryMath::SolveQuartic(float a, float b, float c, float d, float e, PolynomialRoots& roots) {
    roots = PolynomialRoots();
    roots.Roots = {-1.0f, -1.0f, -1.0f, -1.0f};

    // Dividing by a makes the leading coefficient 1, so a must not be zero.
    const float B = b / a, C = c / a, D = d / a, E = e / a;
    // Depressed quartic y^4 + P y^2 + Q y + R with x = y - B/4.
    const float P = C - (B * (3.0f * B)) * 0.125f;
    const float Q = (D + (B * (B * B)) * 0.125f) - (B * C) * 0.5f;
    const float R = E - 3.0f * (B * B * B * B) * (1.0f / 256.0f) + (B * B * C) * 0.0625f - (B * D) * 0.25f;
    // Resolvent cubic z^3 + a2 z^2 + a1 z + a0, solved by Cardano.
    const float a2 = P * 0.5f;
    // The resolvent is scaled so that the square roots of its three roots, added with suitable
    // signs, give y. For x^4 - 5x^2 + 4 its roots are 2.25, 0.25 and 0.
    const float a1 = (P * P - 4.0f * R) * 0.0625f;
    const float a0 = -(Q * Q) * 0.015625f;
    const float p3 = (3.0f * a1 - a2 * a2) / 3.0f;
    const float q3 = (2.0f * (a2 * a2 * a2) - 9.0f * a2 * a1 + 27.0f * a0) / 27.0f;
    const float delta = q3 * q3 * 0.25f + (p3 * p3 * p3) / 27.0f;
    const float shift = B / 4.0f;

    if (delta > 0.0f) {
        // One real resolvent root and a complex pair.
        const float sqrtDelta = std::sqrt(delta);
        const float U = CubeRoot(sqrtDelta - q3 * 0.5f);
        const float V = CubeRoot(-q3 * 0.5f - sqrtDelta);
        const float z1 = U + V - a2 / 3.0f;
        const float mu = -0.5f * (U + V) - a2 / 3.0f;
        // The complex pair is mu plus or minus i sigma. Its square roots have real part k and
        // imaginary part m, so adding the two conjugates leaves 2k.
        const float sigma = (U - V) * 0.5f * kSqrt3;
        const float m = std::sqrt((std::sqrt(mu * mu + sigma * sigma) - mu) * 0.5f);
        const float k = sigma / (2.0f * m);
        float s = std::sqrt(z1);
        // The product of the three square roots must equal -Q/8, which fixes the sign of s. Two of
        // the quartic's roots are complex here, so slots 1 and 2 stay at -1. For x^4 - 16, s is 0
        // and k is 1, giving 2 and -2.
        if (Q > 0.0f) s = -s;
        roots.Roots[0] = s + 2.0f * k - shift;
        roots.Roots[3] = s - 2.0f * k - shift;
        return;
    }

    // Three real resolvent roots.
    const float rho = std::sqrt(q3 * q3 * 0.25f - delta);
    const float kappa = CubeRoot(rho);
    // With three real roots Cardano's form would need complex cube roots, so the angle is divided
    // by three instead.
    const float theta = std::acos(q3 / (-2.0f * rho));
    const float gamma = std::cos(theta / 3.0f);
    const float varsigma = std::sin(theta / 3.0f);
    float z[3] = {2.0f * kappa * gamma - a2 / 3.0f, -kappa * (gamma + kSqrt3 * varsigma) - a2 / 3.0f,
                  -kappa * (gamma - kSqrt3 * varsigma) - a2 / 3.0f};
    for (float& zi : z) {
        // Rounding can turn a zero root slightly negative, which the next loop would take for a
        // truly negative one.
        if (std::fabs(zi) < 1e-4f) zi = 0.0f;
    }
    for (float zi : z) {
        if (zi < 0.0f) return;  // no real root
    }
    const float r1 = std::sqrt(z[0]), r2 = std::sqrt(z[1]), r3 = std::sqrt(z[2]);
    float s1, s2;
    // Picks two non-zero square roots, because w divides by their product.
    if (r1 * r2 > 0.0f) {
        s1 = r1, s2 = r2;
    } else if (r1 * r3 > 0.0f) {
        s1 = r1, s2 = r3;
    } else if (r2 * r3 > 0.0f) {
        s1 = r2, s2 = r3;
    } else {
        return;
    }
    // The third square root is fixed by the sign of Q.
    const float w = Q / (-8.0f * s1 * s2);
    // In the x^4 - 5x^2 + 4 example s1 is 1.5, s2 is 0.5 and w is 0, giving 2, 1, -1 and -2 in
    // slot order.
    roots.Roots[0] = s1 + s2 + w - shift;
    roots.Roots[1] = s1 - s2 - w - shift;
    roots.Roots[2] = s2 - s1 - w - shift;
    roots.Roots[3] = -s1 - s2 + w - shift;
}

bool GeometryMath::IsFinite(float x) { return std::isfinite(x); }

// Unit length is not checked.
bool GeometryMath::IsValidQuaternion(const Quaternion& q) {
    return IsNotNaN(q.w) && IsNotNaN(q.x) && IsNotNaN(q.y) && IsNotNaN(q.z);
}

// A fraction of 0.1 spreads 50 over 45 to 55.
float GeometryMath::Vary(float x, float fraction) { return x + (x * fraction) * Random::Range(-1.0f, 1.0f); }

int GeometryMath::RoundUpToMultiple(int value, int multiple) {
    if (value < 0) return 0;
    // Zero moves up to one full multiple instead of staying at 0.
    if (value == 0 || multiple == 0) return multiple;
    const int remainder = value % multiple;
    if (remainder == 0) return value;
    // Summed in 64 bits because the next multiple can pass the int range: 13 and 5 give 15, but
    // 2147483647 and 10 give 2147483650, which is then capped at 2147483647.
    const std::int64_t result = std::int64_t(value) + multiple - remainder;
    if (result > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (result < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(result);
}

}  // namespace game
