/*
 * Holds the vector operations too long to sit inline: stepping, damping, turning and
 * orthonormalising. Templates carry the logic shared between vector sizes, and the public
 * functions forward to them. The turning functions split a vector into direction and length,
 * rotate the direction with RotateAbout and scale it back. Near-zero, parallel and opposite
 * vectors get their own paths, because no rotation axis can be derived from their cross product.
 */
#include "engine/math/Vector.h"

#include "engine/math/Format.h"
#include "engine/object/Exception.h"

namespace engine {

// Builds the exception out of line, so the inline index operators need neither the exception type
// nor its header.
void detail::ThrowBadVectorIndex(const char* type) {
    throw IndexOutOfRangeException(std::string("Invalid ") + type + " index!");
}

namespace {

template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDist = toTarget.sqrMagnitude();
    // The zero test prevents 0 / 0. The sign test matters because squaring loses it: at distance
    // 3, a step of -5 would otherwise count as 25 >= 9 and snap to the target instead of moving
    // away.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
}

// The vector form of Mathf::SmoothDamp: the offset is clamped by length so the
// spring's speed stays below maxSpeed, and reaching past the target snaps onto it.
template <typename V>
V SmoothDampImpl(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite. A smoothTime of 0.5 gives omega = 4.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x). A deltaTime of 0 gives decay 1, leaving position and
    // velocity as they were.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTo = target;

    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLength = change.sqrMagnitude();
    // With an infinite maxSpeed the limit is infinite and this never clamps.
    if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
    // The working target moves with the clamped offset so that target + change still equals
    // current; originalTo keeps the real one for the overshoot test.
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // A positive dot means output lies beyond the target as seen from current. Clearing the
    // velocity stops the next call from carrying on past it.
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = V();
    }
    return output;
}

// Rodrigues' rotation of v by angle (radians) about the unit axis k.
Vector3 RotateAbout(Vector3 v, Vector3 k, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The last term keeps the part of v along k, which the turn must not change.
    return v * c + Vector3::Cross(k, v) * s + k * (Vector3::Dot(k, v) * (1.0f - c));
}

// Any unit vector orthogonal to the unit vector n.
Vector3 OrthoNormalVectorFast(Vector3 n) {
    constexpr float kOneOverSqrt2 = 0.707106781f;
    // Choosing the pair by the size of z keeps the sum under the root at about 0.5 or more. (0, 0,
    // 1) gives (0, -1, 0), and (1, 0, 0) gives (0, 1, 0).
    if (std::fabs(n.z) > kOneOverSqrt2) {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0f, -n.z * k, n.y * k};
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0f};
}

float ClampedMove(float from, float to, float maxDelta) {
    const float delta = to - from;
    // From 5 towards 2 with a step of 1, delta is -3 and the result is 4. The step is capped at
    // the remaining distance.
    return delta > 0.0f ? from + Mathf::Min(delta, maxDelta) : from - Mathf::Min(-delta, maxDelta);
}

}  // namespace

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float aMag = a.magnitude();
    const float bMag = b.magnitude();
    if (aMag < detail::kNormalizeEpsilon || bMag < detail::kNormalizeEpsilon) return LerpUnclamped(a, b, t);

    const float length = aMag + (bMag - aMag) * t;
    const Vector3 aDir = a / aMag;
    const float dot = Mathf::Clamp(Dot(a, b) / (aMag * bMag), -1.0f, 1.0f);
    // Parallel vectors have a zero cross product and so no axis; a straight blend gives the same
    // path.
    if (dot > 1.0f - detail::kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    if (dot < -1.0f + detail::kNormalizeEpsilon)  // opposite: any orthogonal axis will do
        return RotateAbout(aDir, OrthoNormalVectorFast(aDir), Mathf::PI * t) * length;
    const Vector3 axis = Cross(a, b).normalized();
    // From (1, 0, 0) to (0, 3, 0) at t = 0.5 the length is 2 and the turn 45 degrees, giving about
    // (1.414, 1.414, 0).
    return RotateAbout(aDir, axis, std::acos(dot) * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const float aMag = current.magnitude();
    const float bMag = target.magnitude();
    if (aMag > detail::kNormalizeEpsilon && bMag > detail::kNormalizeEpsilon) {
        const Vector3 aDir = current / aMag;
        const Vector3 bDir = target / bMag;
        const float dot = Dot(aDir, bDir);
        if (dot > 1.0f - detail::kNormalizeEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
        const float length = ClampedMove(aMag, bMag, maxMagnitudeDelta);
        if (dot < -1.0f + detail::kNormalizeEpsilon)
            return RotateAbout(aDir, OrthoNormalVectorFast(aDir), maxRadiansDelta) * length;
        // The cap keeps the turn from passing the target direction.
        const float angle = Mathf::Min(maxRadiansDelta, std::acos(dot));
        return RotateAbout(aDir, Cross(aDir, bDir).normalized(), angle) * length;
    }
    // A vector of almost no length has no direction to turn, so it moves in a straight line.
    return MoveTowards(current, target, maxMagnitudeDelta);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    const float m = normal.magnitude();
    normal = m > detail::kNormalizeEpsilon ? normal / m : Vector3(1.0f, 0.0f, 0.0f);
    // Removes the part along normal, which must already be unit length. Normal (0, 2, 0) and
    // tangent (1, 1, 0) become (0, 1, 0) and (1, 0, 0).
    tangent -= normal * Dot(normal, tangent);
    const float t = tangent.magnitude();
    tangent = t < detail::kNormalizeEpsilon ? OrthoNormalVectorFast(normal) : tangent / t;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    // Both projections can be taken off at once because normal and tangent are orthonormal by now.
    binormal -= normal * Dot(normal, binormal) + tangent * Dot(tangent, binormal);
    const float b = binormal.magnitude();
    // Only the fallback derives the side from the cross product; otherwise binormal keeps the side
    // it came in on.
    binormal = b < detail::kNormalizeEpsilon ? Cross(normal, tangent) : binormal / b;
}

std::string Vector2::ToString() const { return ToString("F1"); }
std::string Vector2::ToString(std::string_view format) const { return FormatTuple({x, y}, format); }
std::string Vector3::ToString() const { return ToString("F1"); }
std::string Vector3::ToString(std::string_view format) const { return FormatTuple({x, y, z}, format); }
std::string Vector4::ToString() const { return ToString("F1"); }
std::string Vector4::ToString(std::string_view format) const { return FormatTuple({x, y, z, w}, format); }

}  // namespace engine
