/*
 * Checks matrix storage, transforms, inversion and projections. Indexing comes first because the
 * rest relies on it: elements are stored column by column, and vectors are multiplied on the
 * right. The transform tests compare a TRS matrix with the same steps done by quaternion and
 * vector, and the projection tests check where known view-space points land.
 */
#include <gtest/gtest.h>

#include "engine/math/MathTestUtil.h"
#include "engine/object/Exception.h"

using namespace engine;
using mathtest::Near;

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 m;
    // Filling with the index makes the layout readable: the element at row 2, column 3 sits at 2 +
    // 3 * 4 = 14.
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
    EXPECT_EQ(m.m10, 1.0f);  // index 1: row 1, column 0
    EXPECT_EQ(m.m01, 4.0f);
    EXPECT_EQ(m(2, 3), 14.0f);
    EXPECT_EQ(m.GetColumn(1), Vector4(4, 5, 6, 7));
    EXPECT_EQ(m.GetRow(1), Vector4(1, 5, 9, 13));
    m.SetRow(0, {9, 9, 9, 9});
    EXPECT_EQ(m.m03, 9.0f);
    m.SetColumn(3, {1, 2, 3, 4});
    EXPECT_EQ(m.m33, 4.0f);
    EXPECT_EQ(m.transpose()(3, 2), 3.0f);
    EXPECT_THROW(m[16], IndexOutOfRangeException);
    EXPECT_THROW(m.GetRow(4), IndexOutOfRangeException);
}

TEST(Matrix4x4, TRSAndInverseRoundTrip) {
    const Vector3 t(1, -2, 3), s(2, 0.5f, 3);
    const Quaternion r = Quaternion::Euler(20, 40, 60);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 p(0.3f, 4, -1);
    // Scale, then rotate, then translate.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), r * Vector3::Scale(s, p) + t));
    // A vector is a direction, so the translation t is left out.
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    EXPECT_TRUE((m * m.inverse()).isIdentity());
    EXPECT_TRUE(Near(m.lossyScale(), s));
    EXPECT_TRUE(mathtest::SameRotation(m.rotation(), r));
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3, as rotation and translation
    // contribute a factor of 1.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    // A scale of 0 cannot be undone, so callers receive the zero matrix rather than an exception.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);  // singular
    EXPECT_TRUE(Near((Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)).MultiplyPoint(p),
                     m.MultiplyPoint(p)));
}

TEST(Matrix4x4, PerspectiveDividesByW) {
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    // Camera looks down -z in view space: the near and far planes map to -1 and 1.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-3f);
    // A point on the top edge of the view at distance 10.
    const float halfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, halfHeight, -10}), {0, 1, proj.MultiplyPoint({0, 0, -10}).z}));
    // The half width is the half height times the aspect, so this point lies on the right edge.
    EXPECT_NEAR(proj.MultiplyPoint({halfHeight * 16 / 9, 0, -10}).x, 1.0f, 1e-5f);
    // MultiplyPoint3x4 skips the divide.
    EXPECT_NE(proj.MultiplyPoint3x4({0, halfHeight, -10}).y, 1.0f);

    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    // Far top right and near bottom left corners map to opposite corners of the clip cube.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({2, 1, -10}), {1, 1, 1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-2, -1, -0.1f}), {-1, -1, -1}));
}
