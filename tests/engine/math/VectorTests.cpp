/*
 * Feeds literal vectors to the math operations and compares the results with values worked out by
 * hand. Most checks go through Near with a tolerance, while EXPECT_EQ on whole vectors uses their
 * own operator==, which accepts tiny differences, as the first test pins down. The tests share no
 * state. Only the SmoothDamp loops carry something from call to call: the velocity that each step
 * reads and updates.
 */
#include <gtest/gtest.h>

#include "engine/math/MathTestUtil.h"
#include "engine/object/Exception.h"

using namespace engine;
using mathtest::Near;

TEST(Vector3, EqualityUsesSquaredDifferenceThreshold) {
    // sqrt(9.9999994e-11) is about 1e-5: a difference just under is equal, just over is not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));
    // A gap of 2e-5 squares to about 4e-10, over the limit, while the 9e-6 above squares to about
    // 8.1e-11, under it.
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector2(0, 0) == Vector2(0.000009f, 0));
}

TEST(Vector3, NormalizeGivesZeroAtOrBelowThreshold) {
    struct Case { Vector3 v; Vector3 expected; };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{1e-5f, 0, 0}, Vector3::zero},        // exactly at the threshold
        {{9e-6f, 0, 0}, Vector3::zero},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {Vector3::zero, Vector3::zero},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.v.normalized(), c.expected, 1e-6f));
        // The case is const, so the in-place form works on a copy; both forms must give the same
        // answer for each row.
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.expected, 1e-6f));
    }
    // Exact float compare: the short vector has to collapse to a true zero, not to a small
    // leftover that a tolerance would let through.
    EXPECT_EQ(Vector2(5e-6f, 0).normalized().x, 0.0f);
}

TEST(Vector3, AngleIsDegreesAndNinetyForZeroVector) {
    struct Case { Vector3 a, b; float angle; };
    // The {2, 0, 0} row shows that length plays no part in the angle. A zero vector has no
    // direction and gives 90, as if the cosine were 0.
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90},       {Vector3::right, Vector3::left, 180},
        {Vector3::right, {2, 0, 0}, 0},          {{1, 1, 0}, Vector3::right, 45},
        {Vector3::zero, Vector3::up, 90},        {Vector3::up, Vector3::zero, 90},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.angle, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2::zero, Vector2::right), 90.0f, 1e-4f);
    // The sign follows the cross product: forward x right points along up, the given axis, so the
    // angle is positive. Swapping the two vectors flips it.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
}

TEST(Vector3, ProductsProjectionsAndReflection) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    // The target need not be unit length: dot 8 over squared length 4 is 2, and 2 * (0, 2, 0) is
    // (0, 4, 0). ProjectOnPlane keeps the rest, (3, 0, 5).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    // Projecting onto zero has to give zero instead of a division by a zero squared length.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    // v - 2 * dot * n with dot = -1 gives (1, -1, 0) + (0, 2, 0) = (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2), {0, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3, InterpolationAndMovement) {
    // Lerp limits t = 1.5 to 1 and stops at the end point; the unclamped form extrapolates to 15.
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero, {10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero, {10, 0, 0}, 1.5f), {15, 0, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3), {3, 0, 0}));
    // Only 1 unit is left and the step is 3, so the move lands on the target and does not pass it.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {1, 0, 0}, 3), {1, 0, 0}));
    // Slerp turns the direction on the sphere and lerps the length.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right, {0, 0, 3}, 0.5f), Vector3(0.70710678f, 0, 0.70710678f) * 2.0f));
    // Opposite directions still turn half way, about some orthogonal axis.
    const Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    // The turning axis is left open here, so only the angle and the length can be checked, not the
    // components.
    EXPECT_NEAR(Vector3::Angle(half, Vector3::right), 90.0f, 1e-3f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    // The step is in radians, unlike the degrees of Angle: PI / 4 covers half of the quarter turn.
    // The final 0 allows no change of length.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::right, Vector3::forward, Mathf::PI / 4, 0),
                     {0.70710678f, 0, 0.70710678f}));
}

TEST(Vector3, OrthoNormalizeMakesAnOrthonormalBasis) {
    Vector3 n(0, 2, 0), t(1, 1, 0), b(0, 5, 5);
    // Works in place and in argument order: n becomes unit length, t loses its part along n, (1,
    // 1, 0) to (1, 0, 0), and b loses its parts along both, (0, 5, 5) to (0, 0, 5), before it is
    // scaled to unit length.
    Vector3::OrthoNormalize(n, t, b);
    EXPECT_TRUE(Near(n, Vector3::up));
    EXPECT_TRUE(Near(t, Vector3::right));
    EXPECT_TRUE(Near(b, Vector3::forward));
    Vector3 n2 = Vector3::up, parallel(0, 3, 0);  // tangent along the normal: any orthogonal one
    Vector3::OrthoNormalize(n2, parallel);
    EXPECT_NEAR(parallel.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n2, parallel), 0.0f, 1e-5f);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
    Vector3 current = Vector3::zero, velocity = Vector3::zero;
    const Vector3 target(10, 0, 0);
    // 600 steps of 1/60 s make 10 s, over 30 smoothing times, which is ample for settling. The
    // ASSERT ends the test at the first step that passes the target.
    for (int i = 0; i < 600; ++i) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(current.x, target.x);
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
}

TEST(Vector3, SmoothDampRespectsMaxSpeed) {
    Vector3 current = Vector3::zero, velocity = Vector3::zero;
    const Vector3 target(100, 0, 0);
    const float dt = 1.0f / 60.0f, maxSpeed = 5.0f;
    float fastest = 0.0f;
    // 5 s at no more than about 5 units per second covers about 25 of the 100 units, so the target
    // stays far away and the cap keeps limiting the motion.
    for (int i = 0; i < 300; ++i) {
        const Vector3 next = Vector3::SmoothDamp(current, target, velocity, 0.5f, maxSpeed, dt);
        // Speed is measured from the distance really moved, not from the velocity that SmoothDamp
        // reports.
        fastest = Mathf::Max(fastest, Vector3::Distance(next, current) / dt);
        current = next;
    }
    EXPECT_LE(fastest, maxSpeed * 1.01f);
    // The lower bound matters as well: without it, a damper that merely crawled would pass.
    EXPECT_GT(fastest, maxSpeed * 0.95f);
}

TEST(Vector3, ConversionsIndexingAndText) {
    // These conversions are implicit: widening fills the new components with 0, narrowing drops
    // the extra ones.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(Near(fromTwo, {1, 2, 0}));
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree.y, 2.0f);
    const Vector4 fromThree4 = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree4.w, 0.0f);

    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
    // Index 3 is one past the last component; a negative index has to throw too.
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(Vector4()[-1], IndexOutOfRangeException);

    // 2.25 is exact in binary, so it is a real tie, and it rounds away from zero to 2.3.
    EXPECT_EQ(Vector3(1, 2.25f, -3.04f).ToString(), "(1.0, 2.3, -3.0)");
    // -0.04 rounds to zero and must print without a minus sign.
    EXPECT_EQ(Vector2(0.5f, -0.04f).ToString(), "(0.5, 0.0)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString("F2"), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Vector3::zero, Vector3(0, 0, 0));
    EXPECT_TRUE(Near(Vector3::forward, -Vector3::back));
}

TEST(Vector2, ArithmeticAndMovement) {
    EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up), Vector2(1, 1));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, {0, 10}, 4), Vector2(0, 4));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
    Vector2 velocity, current;
    for (int i = 0; i < 600; ++i) current = Vector2::SmoothDamp(current, {3, -4}, velocity, 0.2f, 100, 1.0f / 60);
    // This is the vectors' tolerant ==, so the loop has to end within about 1e-5 of the target,
    // not on its exact bits.
    EXPECT_EQ(current, Vector2(3, -4));
    EXPECT_EQ(Vector4::MoveTowards(Vector4::zero, {0, 0, 0, 2}, 0.5f), Vector4(0, 0, 0, 0.5f));
    // Dot 8 over squared length 4 gives 2, and 2 * (0, 0, 0, 2) has w = 4.
    EXPECT_EQ(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 2}), Vector4(0, 0, 0, 4));
}
