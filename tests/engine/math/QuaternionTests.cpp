/*
 * Checks how quaternions are built, read back, combined and interpolated. Rotations are mostly
 * compared through SameRotation, which ignores the overall sign, or by rotating a vector and
 * comparing the result. Euler angles are in degrees and may come back as a different triple for
 * the same rotation. Degenerate input such as a zero axis, zero direction or zero quaternion gives
 * the identity.
 */
#include <gtest/gtest.h>

#include "engine/math/MathTestUtil.h"

using namespace engine;
using mathtest::Near;
using mathtest::SameRotation;

TEST(Quaternion, EulerReadsBackInZeroTo360) {
    struct Case { Vector3 in, out; };
    // Negative angles return shifted by a full turn, so -10 reads 350, and 360 reads 0.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},   {{10, 200, 350}, {10, 200, 350}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},     {{0, 0, 0}, {0, 0, 0}},           {{0, 360, 0}, {0, 0, 0}},
        {{80, 10, 20}, {80, 10, 20}},   {{0, 0, 180}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(e, c.out, 2e-3f)) << "from " << c.in.ToString();
        // The range needs its own check: -0.001 would pass the tolerance around 0 although it lies
        // outside the promised range.
        EXPECT_GE(e.x, 0.0f); EXPECT_LT(e.x, 360.0f);
        EXPECT_GE(e.y, 0.0f); EXPECT_LT(e.y, 360.0f);
        EXPECT_GE(e.z, 0.0f); EXPECT_LT(e.z, 360.0f);
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 e(30, 45, 60);
    // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                                Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-6f));
    // Angles the read-back must rewrite (pitch past 90, gimbal lock) still give the same rotation.
    for (Vector3 odd : {Vector3(120, 30, 40), Vector3(90, 30, 0), Vector3(-90, 10, 20)}) {
        // Comparing rotations instead of angles is needed here: a pitch of 120 can be written with
        // a pitch of 60 and the other two angles turned by 180.
        const Quaternion q = Quaternion::Euler(odd);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << odd.ToString();
    }
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::up), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    // Reading the angles back as well rules out an equivalent but differently written triple.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right).eulerAngles(), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    // Up parallel to forward still turns forward onto the view direction.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    const Quaternion q = Quaternion::LookRotation({1, 2, 3}, Vector3::up);
    // The direction need not have unit length; the rotation depends on where it points.
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3(1, 2, 3).normalized()));
    EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);  // no roll
}

TEST(Quaternion, AngleAxisFromToAndAngle) {
    const Quaternion q = Quaternion::AngleAxis(90, Vector3::up);
    // In this left-handed convention a positive quarter turn about up takes forward to right.
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3::right));
    float angle;
    Vector3 axis;
    // The axis of length 2 is normalised, so the angle stays 70 and a unit axis is read back.
    Quaternion::AngleAxis(70, {0, 0, 2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::forward));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity));

    struct Case { Vector3 from, to; };
    // Up to down has no unique rotation, since a half turn about any horizontal axis works. The
    // check therefore looks at where the vector ends up and not at the quaternion itself.
    for (const Case& c : {Case{Vector3::right, Vector3::up}, Case{{1, 2, 3}, {-3, 1, 0.5f}},
                          Case{Vector3::up, Vector3::down}, Case{Vector3::forward, Vector3::forward}}) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized()));
    }
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
}

TEST(Quaternion, EqualityIsByDot) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // The dot of two unit quaternions is the cosine of half the angle between them. For 0.01
    // degrees it is about 0.999999996 and counts as equal; for 1 degree it is about 0.99996 and
    // does not.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity);
}

TEST(Quaternion, RotatingAVectorMatchesTheMatrix) {
    const Quaternion q = Quaternion::Euler(25, -70, 130);
    const Matrix4x4 m = Matrix4x4::Rotate(q);
    for (Vector3 v : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 2), Vector3::up}) {
        EXPECT_TRUE(Near(q * v, m.MultiplyVector(v)));
        // A unit quaternion must keep the length; drift here would point to a missing
        // normalisation.
        EXPECT_NEAR((q * v).magnitude(), v.magnitude(), 1e-4f);
    }
    // Composition: (a * b) * v == a * (b * v).
    const Quaternion a = Quaternion::Euler(10, 0, 0), b = Quaternion::Euler(0, 50, 0);
    EXPECT_TRUE(Near((a * b) * Vector3(1, 2, 3), a * (b * Vector3(1, 2, 3))));
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
    const Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    // Unclamped, t = 2 continues at the same rate past the target, from 90 to 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The short way round, even when the target has the opposite sign.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // Without flipping the sign, halfway would be -135 degrees along the long arc instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    // A step larger than the remaining 90 degrees stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 300), b));
    EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity));
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.0, 0.0, 0.0, 1.0)");
}
