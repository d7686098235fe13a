/*
 * Builds rotations from Euler angles, an axis and angle, direction pairs or an orthonormal basis,
 * converts them back, and blends between them. The functions lean on one another: LookRotation
 * makes a basis for QuaternionFromBasis or falls back to FromToRotation, while RotateTowards
 * measures with Angle and then blends through SlerpUnclamped. Near-zero lengths are caught before
 * they are divided by. The formulas work on half angles, because a quaternion holds the sine and
 * cosine of half the turn.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Format.h"
#include "engine/object/Exception.h"

namespace engine {

float& Quaternion::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw IndexOutOfRangeException("Invalid Quaternion index!");
    }
}

// q and -q are the same rotation, so the sign of the dot product is dropped. A quarter turn
// against identity has dot 0.7071, whose acos is 45 degrees, doubled to 90. Close to 1 the result
// is exactly 0, which RotateTowards tests for before dividing.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // qY * qX * qZ expanded, so a rotation costs three sincos pairs and no products.
    const float hx = ex * Mathf::Deg2Rad * 0.5f;
    const float hy = ey * Mathf::Deg2Rad * 0.5f;
    const float hz = ez * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // Euler(0, 90, 0) has sy = cy = 0.7071, cx = cz = 1 and sx = sz = 0, which leaves (0, 0.7071,
    // 0, 0.7071).
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

namespace {
// An angle in degrees brought into [0, 360); values that round up to 360 become 0.
float MakePositive(double degrees) {
    // fmod keeps the sign of its dividend: -90 stays -90 and becomes 270 on the next line.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    // A tiny negative angle such as -1e-9 is just below 360 as a double but rounds to 360.0f here,
    // hence the check that follows.
    float f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // Read R = Ry * Rx * Rz in double precision. Y comes from the third column; X and
    // Z then come from Ry^-1 * R = Rx * Rz, whose entries stay well conditioned near
    // gimbal lock, so a noisy Y is compensated by Z and the rotation is preserved.
    const double qx = x, qy = y, qz = z, qw = w;
    // These entries describe a rotation for a unit quaternion; the length is not divided out here.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m01 = 2.0 * (qx * qy - qw * qz), m02 = 2.0 * (qx * qz + qw * qy);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy), m21 = 2.0 * (qy * qz + qw * qx), m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    constexpr double kRad2Deg = 57.295779513082320876;

    // m02 is sin Y * cos X and m22 is cos Y * cos X, so this root is |cos X|. Taking it as
    // positive keeps X within 90 degrees of zero, read back as 0..90 or 270..360.
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    double ey, ez, sy, cy;
    // Dividing by cosX would blow up here. With X = 90, Y = 50 and Z = 20 this branch yields Y =
    // 30 and Z = 0, the same rotation.
    if (cosX < 1e-6) {
        // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
        sy = std::sin(ey);
        cy = std::cos(ey);
    } else {
        ey = std::atan2(m02, m22);
        sy = m02 / cosX;
        cy = m22 / cosX;
        // The X terms cancel in both arguments, leaving sin Z and cos Z.
        ez = std::atan2(sy * m21 - cy * m01, cy * m00 - sy * m20);
    }
    const double ex = std::atan2(-m12, sy * m02 + cy * m22);
    return {MakePositive(ex * kRad2Deg), MakePositive(ey * kRad2Deg), MakePositive(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const float mag = axis.magnitude();
    if (mag < detail::kNormalizeEpsilon) return identity;
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by mag here normalises the axis: 180 degrees about (0, 2, 0) gives s = 0.5 and y =
    // 1.
    const float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    // Rounding can push w slightly past 1, where acos would return NaN.
    const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
    // With almost no turn the sine vanishes and the axis is undefined, so a fixed unit axis stands
    // in.
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right;
}

Quaternion detail::QuaternionFromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The four branches solve for a different component first, chosen so that s, four times its
    // size, is at least 2 for an orthonormal basis and the divisions stay stable. Half a turn
    // about Y has trace -1 and m11 = 1, so s = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const float fMag = forward.magnitude();
    if (fMag < detail::kNormalizeEpsilon) return identity;
    const Vector3 f = forward / fMag;
    Vector3 r = Vector3::Cross(upwards, f);
    const float rMag = r.magnitude();
    // A zero upwards also lands here, since its cross product has no length.
    if (rMag < detail::kNormalizeEpsilon) return FromToRotation(Vector3::forward, f);
    r /= rMag;
    // Up is rebuilt from f and r, so upwards need not be perpendicular to forward.
    return detail::QuaternionFromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    const Vector3 from = fromDirection.normalized();
    const Vector3 to = toDirection.normalized();
    if (from == Vector3::zero || to == Vector3::zero) return identity;
    const float dot = Vector3::Dot(from, to);
    if (dot >= 1.0f - kEpsilon) return identity;
    // Near opposite directions both the cross product and 1 + dot approach zero, leaving nothing
    // reliable to normalise.
    if (dot <= -1.0f + kEpsilon) {
        // Half a turn about any axis orthogonal to from.
        Vector3 axis = Vector3::Cross(Vector3::right, from);
        // The cross product with right vanishes when from lies along the x axis; up cannot be
        // parallel to it then.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, from);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // The half-way quaternion: (from x to, 1 + from . to), normalised.
    const Vector3 c = Vector3::Cross(from, to);
    // From right to up, c = (0, 0, 1) and dot = 0, giving (0, 0, 0.7071, 0.7071): 90 degrees about
    // z.
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // An angle of 90 with a step of 30 gives t = 1/3. The cap stops at the target, while a
    // negative step gives a negative t and turns away from it.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion target = b;
    if (dot < 0.0f) {  // take the short way round
        dot = -dot;
        target = {-b.x, -b.y, -b.z, -b.w};
    }
    // Above this limit sin(angle) gets small and its reciprocal would magnify rounding errors.
    if (dot < 0.95f) {
        const float angle = std::acos(dot);
        const float invSin = 1.0f / std::sin(angle);
        const float wa = std::sin(angle * (1.0f - t)) * invSin;
        const float wb = std::sin(angle * t) * invSin;
        return {a.x * wa + target.x * wb, a.y * wa + target.y * wb, a.z * wa + target.z * wb,
                a.w * wa + target.w * wb};
    }
    // Close rotations: a normalised lerp is as accurate and stays stable.
    return LerpUnclamped(a, target, t);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flipping b when the dot is negative keeps the path short. SlerpUnclamped passes an already
    // flipped target, so nothing flips twice.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t});
}

std::string Quaternion::ToString() const { return ToString("F1"); }
std::string Quaternion::ToString(std::string_view format) const { return FormatTuple({x, y, z, w}, format); }

}  // namespace engine
