/*
 * Checks GeometryMath against results worked out by hand: polynomial roots, containment and
 * distance tests, directions, grid cells, numeric helpers and the mapping from texture coordinates
 * to world points. Most tests run a table of cases through one function, and many rows sit exactly
 * on a boundary, because whether a limit is included differs between functions. The functions take
 * plain values, so only the last test needs the engine fixture and a scene object.
 */
#include "game/core/GeometryMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Random.h"
#include "support/EngineFixture.h"

using engine::Vector2;
using engine::Vector3;
using game::GeometryMath;
using game::PolynomialRoots;

namespace {

// Compares per axis, so a failure shows which component is off. The default tolerance absorbs
// float rounding.
void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(GeometryMath, QuadraticRoots) {
    struct Case {
        float a, b, c;
        std::array<float, 4> roots;
    };
    // The first slot takes the root with the added square root, divided by 2a, so the order
    // follows the sign of a: for -1, 0, 9 that is 6 / -2 = -3, then 3. Without real roots the
    // first two slots hold -1. The last two slots are set to 0.
    const Case cases[] = {
        {1, -3, 2, {2, 1, 0, 0}},
        {1, 0, 1, {-1, -1, 0, 0}},
        {2, 0, -8, {2, -2, 0, 0}},
        {1, -4, 4, {2, 2, 0, 0}},  // a double root fills both slots
        {-1, 0, 9, {-3, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        PolynomialRoots out;
        out.Roots = {7, 7, 7, 7};  // a fresh result replaces whatever was there
        GeometryMath::SolveQuadratic(c.a, c.b, c.c, out);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out.Roots[size_t(i)], c.roots[size_t(i)]) << c.a << c.b << c.c << " slot " << i;
    }
}

TEST(GeometryMath, QuarticRoots) {
    struct Case {
        float a, b, c, d, e;
        std::array<float, 4> roots;
        // A tolerance of 0 demands the exact filler value -1.
        float tolerance;
    };
    // Slots without a real root hold -1, and the roots are not sorted, as the row with 5, 3, 1, 2
    // shows, so the comparison goes slot by slot. A caller can't tell filler from a genuine root
    // at -1: x^4 - 2x^3 - 3 has one, since 1 + 2 - 3 = 0.
    const Case cases[] = {
        {1, -10, 35, -50, 24, {4, 3, 2, 1}, 1e-3f},
        {2, -20, 70, -100, 48, {4, 3, 2, 1}, 1e-3f},  // scaling all coefficients changes nothing
        {1, 0, 0, 0, -16, {2, -1, -1, -2}, 1e-4f},
        {1, -2, 0, 0, -3, {2.25992f, -1, -1, -1}, 1e-3f},
        {1, 0, 0, 0, 0, {-1, -1, -1, -1}, 0},
        {1, 0, 0, 0, 16, {-1, -1, -1, -1}, 0},  // x^4 + 16 has no real root
        {1, 0, -5, 0, 4, {2, 1, -1, -2}, 1e-3f},                 // (x^2 - 1)(x^2 - 4)
        {1, -11, 41, -61, 30, {5, 3, 1, 2}, 1e-3f},              // (x - 1)(x - 2)(x - 3)(x - 5)
        {1, -2.5f, -0.5f, -2.5f, -1.5f, {3, -1, -1, -0.5f}, 1e-3f},  // (x^2 + 1)(x - 3)(x + 0.5)
    };
    for (const auto& c : cases) {
        PolynomialRoots out;
        GeometryMath::SolveQuartic(c.a, c.b, c.c, c.d, c.e, out);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(out.Roots[size_t(i)], c.roots[size_t(i)], c.tolerance) << "case e=" << c.e << " slot " << i;
    }
}

TEST(GeometryMath, ContainmentTestsAndTheirBounds) {
    // The box is given by its centre and half extents, so it spans (0, 1, 2) to (2, 3, 4), with
    // its faces belonging to it.
    const Vector3 centre(1, 2, 3), half(1, 1, 1);
    EXPECT_TRUE(GeometryMath::IsPointInBox({2, 2, 3}, centre, half));  // on a face
    EXPECT_TRUE(GeometryMath::IsPointInBox({0, 1, 4}, centre, half));  // a corner
    EXPECT_FALSE(GeometryMath::IsPointInBox({2.001f, 2, 3}, centre, half));
    // Each axis is clamped on its own: 5 comes down to 2, 2.5 is already inside, and -9 goes up to
    // 2.
    ExpectVector(GeometryMath::ClosestPointInBox({5, 2.5f, -9}, centre, half), {2, 2.5f, 2});

    EXPECT_FALSE(GeometryMath::IsWithinDistance({0, 0, 0}, {3, 4, 0}, 5));  // exactly r
    EXPECT_TRUE(GeometryMath::IsWithinDistance({0, 0, 0}, {3, 4, 0}, 5.001f));

    struct Case {
        Vector3 p, a, b;
        float r;
        bool near;
    };
    const Vector3 a(0, 0, 0), b(10, 0, 0);
    // The radius is exclusive here as well. Past an end, the distance to that end counts: (-0.5,
    // 0.5) lies about 0.71 from a and is near, while 11.5 lies 1.5 from b and is not. With both
    // ends equal the test becomes a plain point distance, where dividing by the segment's length
    // would fail.
    const Case cases[] = {
        {{5, 0.5f, 0}, a, b, 1, true},
        {{5, 1, 0}, a, b, 1, false},       // exactly r from the inside of the segment
        {{11.5f, 0, 0}, a, b, 1, false},   // beyond an end, on the line
        {{10.5f, 0, 0}, a, b, 1, true},    // near an end
        {{-0.5f, 0.5f, 0}, a, b, 1, true},
        {{0.5f, 0, 0}, a, a, 1, true},     // degenerate segment
        {{2, 0, 0}, a, a, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeometryMath::IsPointNearSegment(c.p, c.a, c.b, c.r), c.near) << c.p.x << "," << c.p.y;
}

TEST(GeometryMath, DirectionsAndDistances) {
    // Height is ignored: x differs by 3 and z by 4, giving 5 however far apart the y values are.
    EXPECT_FLOAT_EQ(GeometryMath::DistanceXZ({0, 100, 0}, {3, -7, 4}), 5);
    EXPECT_FLOAT_EQ(GeometryMath::SqrDistanceXZ({0, 100, 0}, {3, -7, 4}), 25);
    // The result is first minus second, shortened only when longer than the limit: (3, 4, 0) has
    // length 5 and is cut to 1, whereas (2, 3, 0) is below 10 and stays.
    ExpectVector(GeometryMath::ClampedDifference({3, 4, 0}, {}, 1), {0.6f, 0.8f, 0});
    ExpectVector(GeometryMath::ClampedDifference({3, 4, 0}, {1, 1, 0}, 10), {2, 3, 0});
    ExpectVector(GeometryMath::PerpendicularComponent({2, 0, 0}, {1, 1, 0}), {0, 1, 0});
    // Removing the part along the first vector leaves (0, -3, 0), which is then scaled to length
    // 1. The first vector need not be a unit vector.
    ExpectVector(GeometryMath::PerpendicularComponent({2, 0, 0}, {1, -3, 0}), {0, -1, 0});
    // Mirroring (1, -1, 0) on the normal gives (1, 1, 0). The part along the third argument is
    // then removed and the rest scaled to length 1, so the x axis leaves (0, 1, 0), while the z
    // axis takes nothing away.
    ExpectVector(GeometryMath::ReflectPerpendicular({1, -1, 0}, {0, 1, 0}, {1, 0, 0}), {0, 1, 0});
    ExpectVector(GeometryMath::ReflectPerpendicular({1, -1, 0}, {0, 1, 0}, {0, 0, 1}), {0.70710677f, 0.70710677f, 0});

    // The first point is between the other two when the directions from it to them open by more
    // than 90 degrees, so it need not lie on the line that joins them.
    EXPECT_TRUE(GeometryMath::IsBetween({0, 0, 0}, {-1, 0.1f, 0}, {1, 0, 0}));
    EXPECT_FALSE(GeometryMath::IsBetween({0, 0, 0}, {1, 1, 0}, {1, 0, 0}));
    EXPECT_FALSE(GeometryMath::IsBetween({0, 0, 0}, {0, 1, 0}, {1, 0, 0}));  // exactly 90 degrees
    // The directions to a and b point the same way here, so the angle alone would say no; a point
    // practically equal to an end is accepted separately.
    EXPECT_TRUE(GeometryMath::IsBetweenXY({1, 1, 0}, {1.000005f, 1, 9}, {5, 5, 0}));  // on a
    EXPECT_TRUE(GeometryMath::IsBetweenXY({0, 0, 0}, {-1, 0, 50}, {1, 0.5f, -50}));   // z ignored
    EXPECT_FALSE(GeometryMath::IsBetweenXY({3, 0, 0}, {-1, 0, 0}, {1, 0, 0}));

    // The sideways offset of 3 drops out, leaving 5 of 10.
    EXPECT_FLOAT_EQ(GeometryMath::ProjectedFraction({5, 3, 0}, {0, 0, 0}, {10, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(GeometryMath::ProjectedFraction({-10, 0, 0}, {0, 0, 0}, {10, 0, 0}), 1.0f);  // behind a: positive
    // A segment of zero length has no fraction and yields NaN, so callers must rule out equal ends
    // or test the result.
    EXPECT_TRUE(std::isnan(GeometryMath::ProjectedFraction({1, 0, 0}, {2, 2, 2}, {2, 2, 2})));

    // Each axis is compared separately and the limit is included: these points are about 0.87
    // apart, yet no axis differs by more than 0.5.
    EXPECT_TRUE(GeometryMath::IsNear({1, 1, 1}, {1.5f, 0.5f, 1.5f}, 0.5f));
    EXPECT_FALSE(GeometryMath::IsNear({1, 1, 1}, {1, 1, 1.6f}, 0.5f));
    EXPECT_TRUE(GeometryMath::IsNearXY({1, 1, 1}, {1, 1, 100}, 0.5f));
}

TEST(GeometryMath, GridCellsRoundHalvesToEven) {
    struct Case {
        float p, q, cell;
        bool same;
    };
    // Two positions share a cell when position / cell rounds to the same whole number. 2.5 rounds
    // to 2 and so matches 2.4 but not 2.6, whereas 3.5 rounds to 4 and matches 4.4. With cells of
    // 2.5, 6.2 gives 2.48 and stays in cell 2 with 5, but 6.3 gives 2.52 and moves to 3.
    const Case cases[] = {
        {2.5f, 2.4f, 1, true},   {3.5f, 4.4f, 1, true},  {-2.5f, -2, 1, true}, {-3.5f, -4, 1, true},
        {2.5f, 2.6f, 1, false},  {0.49f, -0.49f, 1, true}, {5, 6.2f, 2.5f, true}, {5, 6.3f, 2.5f, false},
        {1e30f, 1e30f, 1e-9f, true},  // saturates instead of overflowing the cell number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeometryMath::IsSameGridCell({c.p, 0, 0}, {c.q, 0, 0}, c.cell), c.same) << c.p << " " << c.q;
        EXPECT_EQ(GeometryMath::IsSameGridCell({0, 0, c.p}, {0, 0, c.q}, c.cell), c.same) << c.p << " " << c.q;
    }
    // Height counts too, unlike in the XZ distances.
    EXPECT_FALSE(GeometryMath::IsSameGridCell({0, 0, 0}, {0, 1, 0}, 1));
}

TEST(GeometryMath, NumericHelpers) {
    EXPECT_EQ(GeometryMath::Square(-3), 9);
    // The weight belongs to the first value, the reverse of a usual lerp: 10 * 0.25 + 20 * 0.75 =
    // 17.5, and a weight of 1 returns the first value. MixVector follows the same rule.
    EXPECT_FLOAT_EQ(GeometryMath::Mix(10, 20, 0.25f), 17.5f);
    EXPECT_EQ(GeometryMath::Mix(10, 20, 1), 10);
    ExpectVector(GeometryMath::MixVector({0, 10, 4}, {10, 0, 4}, 0.25f), {7.5f, 2.5f, 4});
    // The sign gives the winding: counter-clockwise corners are positive, and swapping two of them
    // flips it.
    EXPECT_FLOAT_EQ(GeometryMath::SignedTriangleArea({0, 0}, {2, 0}, {0, 2}), 2);
    EXPECT_FLOAT_EQ(GeometryMath::SignedTriangleArea({0, 0}, {0, 2}, {2, 0}), -2);

    // At 45 degrees from ground level the range is speed squared over gravity.
    EXPECT_NEAR(GeometryMath::ProjectileRange(engine::Mathf::PI / 4, 10, 0, 9.81f), 100 / 9.81f, 1e-4f);
    EXPECT_NEAR(GeometryMath::ProjectileRange(0, 10, 4.905f, 9.81f), 10, 1e-4f);  // one second of fall
    // Without gravity the shot never lands, so the range is not finite and callers must check for
    // that.
    EXPECT_FALSE(std::isfinite(GeometryMath::ProjectileRange(0.5f, 10, 1, 0)));

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(GeometryMath::IsNotNaN(nan));
    EXPECT_TRUE(GeometryMath::IsNotNaN(inf));
    EXPECT_FALSE(GeometryMath::IsFinite(inf));
    EXPECT_FALSE(GeometryMath::IsFinite(nan));
    EXPECT_TRUE(GeometryMath::IsFinite(-3.0f));
    // Only NaN makes a quaternion invalid; an infinite component passes.
    EXPECT_TRUE(GeometryMath::IsValidQuaternion({inf, 0, 0, 1}));
    EXPECT_FALSE(GeometryMath::IsValidQuaternion({0, 0, nan, 1}));
    EXPECT_FALSE(GeometryMath::IsValidQuaternion({0, 0, 0, nan}));

    // A fixed seed makes the draws the same on every run, so the checks on the extremes can't fail
    // by chance.
    engine::Random::InitState(11);
    float lowest = 100, highest = 100;
    for (int i = 0; i < 2000; ++i) {
        float v = GeometryMath::Vary(100, 0.1f);
        ASSERT_GE(v, 90);
        ASSERT_LE(v, 110);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 91);  // both directions are drawn
    EXPECT_GT(highest, 109);
}

TEST(GeometryMath, RoundUpToMultiple) {
    struct Case {
        int value, multiple, expected;
    };
    const int max = std::numeric_limits<int>::max();
    // An exact multiple stays as it is, except that 0 moves up to the multiple itself: 0 with 4
    // gives 4. Negative values round towards zero, -3 to 0, and a multiple of 0 returns 0 instead
    // of dividing by it.
    const Case cases[] = {
        {7, 4, 8}, {8, 4, 8}, {0, 4, 4}, {-3, 4, 0}, {5, 0, 0}, {1, 1, 1}, {13, 5, 15},
        {max - 1, 4, max},  // past the int range: saturates rather than wrapping negative
        {max, max, max},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeometryMath::RoundUpToMultiple(c.value, c.multiple), c.expected) << c.value << " " << c.multiple;
}

namespace {

// Two triangles with the same texture coordinates along their shared diagonal but different
// positions, so that the winner on the edge is visible. A zero-area triangle and one with
// a bad index come first and must be skipped.
struct FakeMesh {
    // After the two entries to skip, corners 0 to 2 form the triangle at z = 0 and 3 to 5 the one
    // at z = 5, so the z of a result tells which triangle was used.
    std::vector<int> tris{0, 0, 0, 0, 1, 99, 0, 1, 2, 3, 4, 5};
    std::vector<Vector2> uvs{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    std::vector<Vector3> verts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    // These accessors are the ones UvToWorldPoint calls on its mesh argument, so their names must
    // stay in step with it.
    const std::vector<int>& triangles() const { return tris; }
    const std::vector<Vector2>& uv() const { return uvs; }
    const std::vector<Vector3>& vertices() const { return verts; }
};

class GeometryMathScene : public testsupport::EngineTest {};

}  // namespace

TEST_F(GeometryMathScene, UvToWorldPoint) {
    auto object = engine::GameObject::Create("surface");
    object->transform()->set_position({10, 0, 0});
    object->transform()->set_localScale({2, 2, 2});
    const FakeMesh mesh;
    // The local point (0.75, 0.25, 0) is scaled by 2 and moved by 10 along x. In the next check
    // the second triangle's z of 5 becomes 10 in the same way.
    ExpectVector(GeometryMath::UvToWorldPoint(object, mesh, {0.75f, 0.25f}), {11.5f, 0.5f, 0});
    ExpectVector(GeometryMath::UvToWorldPoint(object, mesh, {0.25f, 0.75f}), {10.5f, 1.5f, 10});
    ExpectVector(GeometryMath::UvToWorldPoint(object, mesh, {0.5f, 0.5f}), {11, 1, 0});  // shared edge: first wins
    ExpectVector(GeometryMath::UvToWorldPoint(object, mesh, {1, 0}), {12, 0, 0});         // a corner
    // A miss returns the plain zero vector without the object's transform, which would have moved
    // it to x = 10.
    ExpectVector(GeometryMath::UvToWorldPoint(object, mesh, {2, 2}), {0, 0, 0});          // outside
}
