/*
 * Covers the shapes used for spatial queries: Rect, Bounds, Plane, Ray and the camera frustum. The
 * cases concentrate on boundaries, where the types differ: a Rect leaves out its max edge and does
 * not overlap on contact, while Bounds includes its faces and intersects on contact. The frustum
 * test joins the pieces, taking planes from a projection and view matrix and testing boxes against
 * them.
 */
#include <gtest/gtest.h>

#include "engine/math/MathTestUtil.h"
#include "engine/object/Exception.h"

using namespace engine;
using mathtest::Near;

TEST(Rect, EdgesContainsAndOverlaps) {
    Rect r(1, 2, 4, 3);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_TRUE(r.Contains(Vector2(1, 2)));   // min edge inclusive
    EXPECT_FALSE(r.Contains(Vector2(5, 3)));  // max edge exclusive
    EXPECT_TRUE(r.Overlaps(Rect(4, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // touching edges do not overlap
    // A negative size puts the rectangle's max below its min. This one covers x 1 to 5 and y 2 to
    // 5, the same area as r, but it is treated as such only when the flag is true.
    EXPECT_TRUE(Rect(5, 5, -4, -3).Overlaps(r, true));
    EXPECT_FALSE(Rect(5, 5, -4, -3).Overlaps(r, false));
    EXPECT_TRUE(Rect(5, 5, -4, -3).Contains(Vector3(4, 4, 0), true));
    // Moving the min edge from 1 to 0 with xMax fixed at 5 widens the rect from 4 to 5.
    r.set_xMin(0);  // keeps xMax
    EXPECT_EQ(r.width, 5.0f);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(Bounds, ExtentsEncapsulateAndExpand) {
    Bounds b({1, 1, 1}, {2, 4, 6});
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(Near(b.min(), {0, -1, -2}));
    EXPECT_TRUE(Near(b.max(), {2, 3, 4}));
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_TRUE(Near(b.max(), {5, 3, 4}));
    EXPECT_TRUE(Near(b.min(), {0, -1, -2}));
    // The added box reaches from (-1, -1, -11) to (1, 1, -9), and the union takes the smaller min
    // on each axis.
    b.Encapsulate(Bounds({0, 0, -10}, {2, 2, 2}));
    EXPECT_TRUE(Near(b.min(), {-1, -1, -11}));
    Bounds e(Vector3::zero, {2, 2, 2});
    // The amount is added to the full size, so each face moves out by half of it: 2 + 2 = 4.
    e.Expand(2);
    EXPECT_TRUE(Near(e.size(), {4, 4, 4}));
    e.SetMinMax({0, 0, 0}, {1, 2, 3});
    EXPECT_TRUE(Near(e.center, {0.5f, 1, 1.5f}));
}

TEST(Bounds, ContainsIntersectsClosestPoint) {
    const Bounds b(Vector3::zero, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));  // faces inclusive
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(Near(b.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1}));
    EXPECT_TRUE(Near(b.ClosestPoint({0.2f, 0.3f, 0.4f}), {0.2f, 0.3f, 0.4f}));
    // The nearest point is (1, 1, 0), leaving offsets of 3 and 4.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 9.0f + 16.0f);
    EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
}

TEST(Bounds, IntersectRayGivesEntryDistance) {
    const Bounds b({0, 0, 10}, {2, 2, 2});
    struct Case { Ray ray; bool hit; float distance; };
    // The direction is normalised, so distances are in world units: the last ray covers 2 along
    // both x and z before touching, which is 2 * sqrt(2) = 2.828.
    const Case cases[] = {
        {Ray(Vector3::zero, Vector3::forward), true, 9},
        {Ray({0, 0, 20}, Vector3::back), true, 9},
        {Ray(Vector3::zero, Vector3::back), false, 0},           // box behind the ray
        {Ray({5, 0, 0}, Vector3::forward), false, 0},            // parallel, outside the slab
        {Ray({0, 0, 10}, Vector3::right), true, -1},             // origin inside: negative entry
        {Ray({-3, 0, 7}, {1, 0, 1}), true, 2.8284271f},          // enters through the corner edge
    };
    for (const Case& c : cases) {
        float d = 123;
        EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit) << c.ray.ToString();
        // The distance of a miss is left unchecked, so the zeros in those rows are placeholders.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.ray.ToString();
        }
    }
}

TEST(Plane, ConstructionDistanceAndRaycast) {
    const Plane ground(Vector3::up, Vector3(0, 2, 0));
    // The plane stores minus the dot of normal and point, -2 here. A signed distance is the dot
    // with the normal plus that value: 7 - 2 = 5.
    EXPECT_FLOAT_EQ(ground.distance, -2.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 7, 1}), 5.0f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_TRUE(ground.SameSide({0, 3, 0}, {9, 4, 9}));
    EXPECT_FALSE(ground.SameSide({0, 3, 0}, {0, 1, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({3, 9, 4}), {3, 2, 4}));
    const Plane tri(Vector3::zero, Vector3::forward, Vector3::right);  // (b-a) x (c-a) = up
    EXPECT_TRUE(Near(tri.normal, Vector3::up));

    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({0, 10, 0}, Vector3::down), enter));
    EXPECT_FLOAT_EQ(enter, 8.0f);
    // Pointing away from the plane returns false yet still reports the signed distance, so a
    // caller must test the result and not just enter. A parallel ray reports 0.
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, Vector3::up), enter));
    EXPECT_FLOAT_EQ(enter, -8.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, Vector3::right), enter));
    EXPECT_EQ(enter, 0.0f);
}

TEST(Ray, DirectionIsNormalised) {
    const Ray r({1, 0, 0}, {0, 0, 5});
    EXPECT_TRUE(Near(r.direction(), Vector3::forward));
    EXPECT_TRUE(Near(r.GetPoint(3), {1, 0, 3}));
}

TEST(GeometryUtility, FrustumPlanesOfAPerspectiveCamera) {
    // A camera at z = -10 looking along +z; view space looks down -z, hence the flip.
    const Matrix4x4 worldToCamera =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS({0, 0, -10}, Quaternion::identity, Vector3::one).inverse();
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 4.0f / 3.0f, 0.3f, 100);
    const auto planes = GeometryUtility::CalculateFrustumPlanes(proj * worldToCamera);

    // Order left, right, bottom, top, near, far, normals pointing inwards.
    EXPECT_GT(planes[0].normal.x, 0);
    EXPECT_LT(planes[1].normal.x, 0);
    EXPECT_GT(planes[2].normal.y, 0);
    EXPECT_LT(planes[3].normal.y, 0);
    EXPECT_TRUE(Near(planes[4].normal, Vector3::forward));
    EXPECT_TRUE(Near(planes[5].normal, Vector3::back));
    // The camera sits 0.3 behind the near plane, hence the negative sign, and 100 inside the far
    // plane.
    EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, -10}), -0.3f, 1e-4f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, -10}), 100.0f, 1e-2f);

    struct Case { Bounds box; bool visible; };
    // At the world origin the view is 10 units deep: half the height is 10 * tan(30) = 5.77 and
    // half the width 5.77 * 4 / 3 = 7.7. The box at x = 8 spans 7 to 9, so it is partly in view.
    const Case cases[] = {
        {Bounds(Vector3::zero, Vector3::one), true},
        {Bounds({100, 0, 0}, Vector3::one), false},            // far to the right
        {Bounds({0, 0, -20}, Vector3::one), false},            // behind the camera
        {Bounds({0, 0, 200}, Vector3::one), false},            // beyond the far plane
        {Bounds({8, 0, 0}, {2, 2, 2}), true},                  // straddles the right plane (x = 7.7)
        {Bounds({0, 0, 0}, {1000, 1000, 1000}), true},         // contains the whole frustum
    };
    for (const Case& c : cases) EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible) << c.box.ToString();

    Plane filled[6];
    GeometryUtility::CalculateFrustumPlanes(proj * worldToCamera, filled);
    EXPECT_TRUE(Near(filled[3].normal, planes[3].normal));
    // The overload that fills a caller's array needs room for six planes and throws on a shorter
    // one.
    Plane tooFew[4];
    EXPECT_THROW(GeometryUtility::CalculateFrustumPlanes(proj * worldToCamera, tooFew), ArgumentException);
}
