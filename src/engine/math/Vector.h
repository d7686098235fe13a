/*
 * Provides small value types for two, three and four float components, with arithmetic, comparison
 * and measuring defined inline. Lengths, distances and equality build on sqrMagnitude, and the
 * clamped blends pass on to their unclamped twins. Longer algorithms are declared here and defined
 * out of line. The structs refer to one another through conversions, so the order of declarations
 * matters: some constructor bodies and the named constants come after the last struct.
 */
#pragma once
// Vector2, Vector3 and Vector4 with the engine's semantics: equality by squared
// difference below 9.9999994e-11, normalising to zero at length 1e-5 or below,
// clamped Lerp, angles in degrees. Conversions between the sizes are implicit, as in
// the engine (dropping or zero-filling components), so mixing sizes in one operator
// is ambiguous and must be spelled out.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

// Vector2 and Vector3 name larger types in their constructors before those types are defined.
struct Vector3;
struct Vector4;

namespace detail {
// Being noreturn lets the index operators end on this call without returning a reference.
[[noreturn]] void ThrowBadVectorIndex(const char* type);
// Compared with a plain length, not a squared one.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Compared with a squared length, so it amounts to a distance of about 1e-5.
inline constexpr float kVectorEqualSqr = 9.99999944e-11f;
}  // namespace detail

// A plain pair of floats, passed by value. It is the one size here with component-wise * and /
// between two vectors.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Declared only: the body reads members of a type that is still incomplete at this point.
    constexpr Vector2(const Vector3& v);  // drops z
    constexpr Vector2(const Vector4& v);  // drops z and w

    // A class cannot hold constexpr objects of its own type while it is incomplete, so these are
    // declared const here and defined as constexpr after the structs.
    static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

    // Returns a reference, so v[0] = 1 writes x. An index outside 0..1 throws.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        detail::ThrowBadVectorIndex("Vector2");
    }
    // Reuses the checked lookup above; returning a copy keeps a const vector from being modified
    // through it.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    // Skips the square root, which is enough for comparing lengths as long as the other side is
    // squared too.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8). Very short vectors give zero rather than a
        // direction made of rounding noise, so a caller must not assume unit length.
        return m > detail::kNormalizeEpsilon ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    void Set(float nx, float ny) { x = nx; y = ny; }
    void Scale(Vector2 s) { x *= s.x; y *= s.y; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // A zero component in b gives an infinity or NaN in that component, by float division.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }
    // Two values 0.000009 apart are equal and two 0.00002 apart are not. Being approximate,
    // equality is not transitive, so it cannot serve as a hash or ordering key. Infinite
    // components subtract to NaN and compare unequal.
    friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < detail::kVectorEqualSqr; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t outside 0..1 extrapolates: from 2 to 6 at t = 1.5 gives 8. At t = 1 the result can differ
    // from b by rounding.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Lands exactly on target once it is within reach, so a loop that repeats the call can end.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
    // normal must be unit length, or the result is scaled wrongly. (1, -1) against (0, 1) has dot
    // -1 and gives (1, 1).
    static Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Turns d by 90 degrees counterclockwise with y up: (1, 0) becomes (0, 1). The length is kept.
    static Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }
    // 90 for a zero vector: both sides normalise first, as the game expects.
    static float Angle(Vector2 from, Vector2 to) {
        // Rounding can take the dot of two unit vectors slightly past 1, where acos gives NaN.
        return std::acos(Mathf::Clamp(Dot(from.normalized(), to.normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The sign comes from the 2D cross product: positive when to lies counterclockwise of from, so
    // (1, 0) to (0, 1) gives 90 and the reverse gives -90.
    static float SignedAngle(Vector2 from, Vector2 to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        // Comparing squares saves a root for vectors already short enough. (3, 4) limited to 2.5
        // has 25 > 6.25 and becomes (1.5, 2). maxLength should not be negative, since squaring
        // drops its sign.
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // currentVelocity is both read and written; the caller keeps it between calls and passes the
    // same variable for the same motion.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Takes the time step from Mathf; call the longer overload to supply one explicitly.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DeltaTimeOrDefault());
    }

    std::string ToString() const;  // "(x.x, y.y)"
    std::string ToString(std::string_view format) const;
};

// Used for points, directions and scales alike; which one a value means is up to the caller. Two
// of these have no * between them, so component-wise products go through Scale.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, landing on the z = 0
    // plane.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr Vector3(const Vector4& v);  // drops w

    static const Vector3 zero, one, up, down, left, right, forward, back, positiveInfinity, negativeInfinity;

    // Writable access by position, 0 to 2; other indices throw.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        detail::ThrowBadVectorIndex("Vector3");
    }
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Returns zero for a length at or below the threshold. FromToRotation relies on this to
    // recognise directions it cannot use.
    Vector3 normalized() const {
        float m = magnitude();
        return m > detail::kNormalizeEpsilon ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    void Set(float nx, float ny, float nz) { x = nx; y = ny; z = nz; }
    void Scale(Vector3 s) { x *= s.x; y *= s.y; z *= s.z; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }
    // Uses the same tolerance as the other sizes. It bounds the whole difference vector, not
    // single components, so small gaps add up.
    friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < detail::kVectorEqualSqr; }

    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: Cross(right, up) is forward, and swapping the arguments negates it.
    // Parallel inputs give zero, which the rotation code checks for before normalising.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Blends along a straight line, so the length dips between vectors of different direction:
    // halfway from (1, 0, 0) to (0, 1, 0) it is 0.707.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Direction interpolated on the sphere, length linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Outside 0..1 both the turn and the length are extrapolated.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Direction and length have separate limits: the turn is in radians, the change of length in
    // units.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqr = Dot(onNormal, onNormal);
        // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) on (2, 0, 0)
        // has 6 / 4 = 1.5 and gives (3, 0, 0). A zero onNormal gives zero.
        return sqr < Mathf::Epsilon ? Vector3() : onNormal * (Dot(v, onNormal) / sqr);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        float sqr = Dot(planeNormal, planeNormal);
        // Subtracts the part along the normal: (3, 4, 0) with normal (0, 2, 0) leaves (3, 0, 0). A
        // zero normal defines no plane, so v comes back unchanged.
        return sqr < Mathf::Epsilon ? v : v - planeNormal * (Dot(v, planeNormal) / sqr);
    }
    // 90 for a zero vector: both sides normalise first, as the game expects.
    static float Angle(Vector3 from, Vector3 to) {
        // The clamp guards acos against a dot product rounded past 1 or -1.
        return std::acos(Mathf::Clamp(Dot(from.normalized(), to.normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // axis affects the sign but not the size of the angle. From right to up about forward gives
    // 90, and about back gives -90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        // An infinite maxLength leaves finite vectors untouched, since no squared length exceeds
        // it.
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Normalises normal, makes tangent (and binormal) normalised and orthogonal to it.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // Earlier arguments take priority: normal keeps its direction, tangent bends to fit it, and
    // binormal fits both.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
    // Adjusts currentVelocity in place; pass the value left by the previous call to keep the
    // motion smooth.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DeltaTimeOrDefault());
    }

    std::string ToString() const;  // "(x.x, y.y, z.z)"
    std::string ToString(std::string_view format) const;
};

// Serves as a matrix column or row and as a homogeneous point; w takes part in lengths, dots and
// equality like the other components.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // w becomes 0, so a Vector3 multiplied by a Matrix4x4 through this conversion acts as a
    // direction and picks up no translation. For a point, set w to 1.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

    static const Vector4 zero, one, positiveInfinity, negativeInfinity;

    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            // The call does not return, so control cannot run off the end of the function.
            default: detail::ThrowBadVectorIndex("Vector4");
        }
    }
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Divides by the four-component length. This is not the division by w that a projection needs.
    Vector4 normalized() const {
        float m = magnitude();
        return m > detail::kNormalizeEpsilon ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = normalized(); }
    void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }
    void Scale(Vector4 s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    Vector4& operator*=(float d) { return *this = *this * d; }
    Vector4& operator/=(float d) { return *this = *this / d; }
    friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < detail::kVectorEqualSqr; }

    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static Vector4 Normalize(Vector4 v) { return v.normalized(); }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Extrapolates for t outside 0..1, as in the smaller sizes.
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Project(Vector4 a, Vector4 b) {
        float sqr = Dot(b, b);
        // b need not be unit length; a near-zero b gives zero instead of a division by almost
        // nothing.
        return sqr < Mathf::Epsilon ? Vector4() : b * (Dot(a, b) / sqr);
    }
    static Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }

    std::string ToString() const;  // "(x.x, y.y, z.z, w.w)"
    std::string ToString(std::string_view format) const;
};

// These bodies have to wait until the larger types are complete, because they read their members.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// inline gives the constants one definition across the program, and constexpr sets them at compile
// time, so other static initialisers can read them in any order.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
// Handy as a starting value when narrowing with Min; the negative one suits Max.
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
// Forward is +z, with up +y and right +x. LookRotation and FromToRotation measure turns from these
// axes.
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
