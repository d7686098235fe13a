/*
 * Implements a 4x4 matrix stored column by column, with vectors multiplied on the right and
 * translation in the fourth column. Indexed, row and column access go through one table of member
 * pointers, and product, equality and transpose are built on the row and column accessors. TRS
 * composes a placement and underlies LookAt, while lossyScale and rotation read scale and
 * orientation back from the upper 3x3 part. Determinant and inverse share one set of 2x2 minors.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Format.h"
#include "engine/object/Exception.h"

namespace engine {

namespace {
// Element pointers in storage order, so indexing needs no pointer arithmetic across fields.
constexpr float Matrix4x4::* kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Runs before each table lookup that takes a caller's index; what only names the offending
// argument in the message.
void CheckIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count) throw IndexOutOfRangeException(std::string("Invalid matrix ") + what + "!");
}
}  // namespace

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16, "index");
    return this->*kElements[index];
}

float& Matrix4x4::operator()(int row, int column) {
    CheckIndex(row, 4, "row");
    CheckIndex(column, 4, "column");
    // Row 1, column 2 gives 1 + 2 * 4 = 9, the slot of m12.
    return this->*kElements[row + column * 4];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, 4, "column");
    const int b = index * 4;
    return {this->*kElements[b], this->*kElements[b + 1], this->*kElements[b + 2], this->*kElements[b + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, 4, "row");
    // Neighbours in a row lie four slots apart in column order.
    return {this->*kElements[index], this->*kElements[index + 4], this->*kElements[index + 8],
            this->*kElements[index + 12]};
}

void Matrix4x4::SetColumn(int index, Vector4 c) {
    CheckIndex(index, 4, "column");
    for (int r = 0; r < 4; ++r) this->*kElements[index * 4 + r] = c[r];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    CheckIndex(index, 4, "row");
    for (int c = 0; c < 4; ++c) this->*kElements[index + c * 4] = row[c];
}

// Each result column is a applied to the matching column of b, so the product acts on a vector
// with b first and a second.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return {a * b.GetColumn(0), a * b.GetColumn(1), a * b.GetColumn(2), a * b.GetColumn(3)};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
    return true;
}

Matrix4x4 Matrix4x4::transpose() const {
    // The constructor takes columns, so handing it the rows swaps the two.
    return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

namespace {
// The 2x2 sub-determinants shared by the determinant and the cofactor inverse.
struct Minors {
    // The s terms come from rows 0 and 1, the c terms from rows 2 and 3, each over one pair of
    // columns. Indices adding to 5 cover complementary columns: s0 uses 0 and 1, c5 uses 2 and 3.
    float s0, s1, s2, s3, s4, s5, c5, c4, c3, c2, c1, c0;
    explicit Minors(const Matrix4x4& m)
        : s0(m.m00 * m.m11 - m.m10 * m.m01), s1(m.m00 * m.m12 - m.m10 * m.m02), s2(m.m00 * m.m13 - m.m10 * m.m03),
          s3(m.m01 * m.m12 - m.m11 * m.m02), s4(m.m01 * m.m13 - m.m11 * m.m03), s5(m.m02 * m.m13 - m.m12 * m.m03),
          c5(m.m22 * m.m33 - m.m32 * m.m23), c4(m.m21 * m.m33 - m.m31 * m.m23), c3(m.m21 * m.m32 - m.m31 * m.m22),
          c2(m.m20 * m.m33 - m.m30 * m.m23), c1(m.m20 * m.m32 - m.m30 * m.m22), c0(m.m20 * m.m31 - m.m30 * m.m21) {}
    // Expansion along the top two rows, pairing each s with its complementary c.
    float det() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace

float Matrix4x4::determinant() const { return Minors(*this).det(); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k(*this);
    const float det = k.det();
    // A zero, infinite or NaN determinant yields the zero matrix instead of spreading infinities
    // or NaN through the result.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    const float d = 1.0f / det;
    Matrix4x4 r;
    // Transposed cofactors over the determinant. The first two columns of r use the c minors and
    // the last two the s minors.
    r.m00 = (m11 * k.c5 - m12 * k.c4 + m13 * k.c3) * d;
    r.m01 = (-m01 * k.c5 + m02 * k.c4 - m03 * k.c3) * d;
    r.m02 = (m31 * k.s5 - m32 * k.s4 + m33 * k.s3) * d;
    r.m03 = (-m21 * k.s5 + m22 * k.s4 - m23 * k.s3) * d;
    r.m10 = (-m10 * k.c5 + m12 * k.c2 - m13 * k.c1) * d;
    r.m11 = (m00 * k.c5 - m02 * k.c2 + m03 * k.c1) * d;
    r.m12 = (-m30 * k.s5 + m32 * k.s2 - m33 * k.s1) * d;
    r.m13 = (m20 * k.s5 - m22 * k.s2 + m23 * k.s1) * d;
    r.m20 = (m10 * k.c4 - m11 * k.c2 + m13 * k.c0) * d;
    r.m21 = (-m00 * k.c4 + m01 * k.c2 - m03 * k.c0) * d;
    r.m22 = (m30 * k.s4 - m31 * k.s2 + m33 * k.s0) * d;
    r.m23 = (-m20 * k.s4 + m21 * k.s2 - m23 * k.s0) * d;
    r.m30 = (-m10 * k.c3 + m11 * k.c1 - m12 * k.c0) * d;
    r.m31 = (m00 * k.c3 - m01 * k.c1 + m02 * k.c0) * d;
    r.m32 = (-m30 * k.s3 + m31 * k.s1 - m32 * k.s0) * d;
    r.m33 = (m20 * k.s3 - m21 * k.s1 + m22 * k.s0) * d;
    return r;
}

// Lengths of the axis columns, so signs are lost: an unrotated scale of (-2, 1, 1) reads back as
// (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
            Vector3(m02, m12, m22).magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    const Vector3 s = lossyScale();
    // An axis of almost no length has no reliable direction to recover, and the divisions below
    // need nonzero lengths.
    if (s.x < detail::kNormalizeEpsilon || s.y < detail::kNormalizeEpsilon || s.z < detail::kNormalizeEpsilon)
        return Quaternion::identity;
    return detail::QuaternionFromBasis(Vector3(m00, m10, m20) / s.x, Vector3(m01, m11, m21) / s.y,
                                       Vector3(m02, m12, m22) / s.z);
}

// Scales, then rotates, then translates. The first three columns are the rotated, scaled axes: x
// scale 2 without rotation makes the first one (2, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    const Vector3 x = q * Vector3(s.x, 0.0f, 0.0f);
    const Vector3 y = q * Vector3(0.0f, s.y, 0.0f);
    const Vector3 z = q * Vector3(0.0f, 0.0f, s.z);
    return {Vector4(x), Vector4(y), Vector4(z), Vector4(t.x, t.y, t.z, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 m = identity;
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    // Depends on a default-constructed matrix being all zero, as Perspective does.
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

// fov is the full vertical angle in degrees, aspect is width over height, and the view looks along
// -z. The divisions need a nonzero aspect and zNear different from zFar.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float deltaZ = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / deltaZ;
    m.m23 = 2.0f * zNear * zFar / deltaZ;
    // Makes clip w equal -z for the perspective divide. With near 1 and far 3, m22 is -2 and m23
    // is -3, so z -1 maps to -1 and z -3 to 3 / 3 = 1.
    m.m32 = -1.0f;
    return m;
}

// Maps the box to -1..1 on each axis and leaves w at 1. For left 0 and right 10, m00 is 0.2 and
// m03 is -1, so x 0 goes to -1 and x 10 to 1. Depth looks along -z, as in Perspective.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// Places an object at from, turned to face to. The result maps local to world space, so a view
// matrix would be its inverse.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

std::string Matrix4x4::ToString() const { return ToString("F5"); }

std::string Matrix4x4::ToString(std::string_view format) const {
    std::string out;
    for (int r = 0; r < 4; ++r) {
        const Vector4 row = GetRow(r);
        for (int c = 0; c < 4; ++c) {
            out += FormatFloat(row[c], format);
            // The last row ends in a newline too.
            out += c < 3 ? '\t' : '\n';
        }
    }
    return out;
}

}  // namespace engine
