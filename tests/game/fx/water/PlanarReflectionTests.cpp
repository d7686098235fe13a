// The reflection maths: mirroring in a plane, the clip plane in camera space and the oblique
// near plane.
#include "game/fx/water/PlanarReflection.h"

#include <gtest/gtest.h>

#include "WaterTestSupport.h"

namespace {

using namespace game;
using namespace game::planar;

// A failure is reported at the lines in this helper, not at the caller's, so the label is what
// tells which comparison broke.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(PlanarReflectionMathsTest, SignOfZeroIsZero) {
    EXPECT_EQ(SignOf(0.0f), 0.0f);
    // Negative zero compares equal to zero, so it must not count as negative. The tiny value below
    // shows there is no dead zone around zero.
    EXPECT_EQ(SignOf(-0.0f), 0.0f);
    EXPECT_EQ(SignOf(2.5f), 1.0f);
    EXPECT_EQ(SignOf(-1e-20f), -1.0f);
}

TEST(PlanarReflectionMathsTest, TheReflectionMatrixMirrorsPointsInThePlane) {
    struct Case {
        Vector3 normal;
        float d;
        Vector3 point, mirrored;
    } cases[] = {
        {{0, 1, 0}, 0, {1, 2, 3}, {1, -2, 3}},
        {{0, 1, 0}, -1, {0, 3, 0}, {0, -1, 0}},  // the plane y = 1
        {{1, 0, 0}, 2, {0, 5, 1}, {-4, 5, 1}},   // the plane x = -2
    };
    for (const Case& k : cases) {
        // A plane is stored as normal and d, with normal · p + d = 0 for its points. Mirroring
        // moves a point back by twice its distance: for y = 1 the point at y = 3 is 2 away and
        // lands at 3 - 4 = -1. For x = -2 the point at x = 0 goes to -4.
        const Matrix4x4 m = ReflectionMatrixForPlane(Vector4(k.normal.x, k.normal.y, k.normal.z, k.d));
        ExpectNear(m.MultiplyPoint(k.point), k.mirrored, "mirrored");
        // A mirror is its own inverse, so applying the matrix again must return the starting
        // point.
        ExpectNear(m.MultiplyPoint(k.mirrored), k.point, "twice is the point");
        EXPECT_EQ(m.m30, 0.0f);
        EXPECT_EQ(m.m33, 1.0f);
    }
    // A slanted plane keeps its own points.
    const Vector3 n = Vector3(1, 1, 0).normalized();
    // The plane passes through (1, 1, 0), so its points satisfy x + y = 2, and (2, 0, 5) is one of
    // them. The normal is brought to unit length first, since the reflection formula measures
    // distance with it.
    const Matrix4x4 m = ReflectionMatrixForPlane(PlaneOf(Vector3(1, 1, 0), n, 0.0f));
    ExpectNear(m.MultiplyPoint(Vector3(2, 0, 5)), Vector3(2, 0, 5), "on the plane");
}

class PlanarCameraTest : public watertest::WaterTest {};

TEST_F(PlanarCameraTest, TheClipPlaneLiesInCameraSpacePushedByTheOffset) {
    // The offset of 0.5 moves the plane along its normal, from y = 0 to y = 0.5.
    const Vector4 clip = ClipPlaneInCameraSpace(*camera, Vector3::zero, Vector3::up, 1.0f, 0.5f);
    // A point half a unit above the water lies on the plane; the camera itself above it.
    const Matrix4x4 view = camera->worldToCameraMatrix();
    const Vector3 on = view.MultiplyPoint(Vector3(3, 0.5f, 2));
    // The plane equation evaluated at a point, with w as the constant term; zero means the point
    // lies on the plane.
    EXPECT_NEAR(clip.x * on.x + clip.y * on.y + clip.z * on.z + clip.w, 0.0f, 1e-4f);
    EXPECT_GT(clip.w, 0.0f) << "the camera (the origin of its space) is on the normal's side";
    // A sign of -1 negates the whole equation: the same plane at y = 0.5 with its sides swapped.
    // The offset itself does not change direction.
    const Vector4 flipped = ClipPlaneInCameraSpace(*camera, Vector3::zero, Vector3::up, -1.0f, 0.5f);
    EXPECT_NEAR(flipped.x, -clip.x, 1e-5f);
    EXPECT_NEAR(flipped.w, -clip.w, 1e-5f);
}

TEST_F(PlanarCameraTest, TheObliqueNearPlaneIsTheClipPlane) {
    const Vector4 clip = ClipPlaneInCameraSpace(*camera, Vector3::zero, Vector3::up, 1.0f, 0.0f);
    const Matrix4x4 before = camera->projectionMatrix();
    // The projection is changed in place, so a copy is altered and the original stays for
    // comparison.
    Matrix4x4 p = before;
    ApplyObliqueNearPlane(p, clip);
    // Only the depth row, row 2, may change. The others decide where a point lands on the screen,
    // and the reflection must keep its picture position.
    for (int row : {0, 1, 3}) EXPECT_EQ(p.GetRow(row), before.GetRow(row)) << "row " << row;
    // Points of the water plane in front of the camera map to depth -1.
    const Matrix4x4 view = camera->worldToCameraMatrix();
    for (const Vector3& world : {Vector3(0, 0, 0), Vector3(2, 0, 4), Vector3(-3, 0, 1)}) {
        const Vector3 v = view.MultiplyPoint(world);
        const Vector4 c = p * Vector4(v.x, v.y, v.z, 1.0f);
        // After the division by w, depth -1 is the near plane. Points on the water reaching
        // exactly that value show that the near plane now coincides with the water.
        EXPECT_NEAR(c.z / c.w, -1.0f, 1e-3f) << world.ToString();
    }
}

TEST_F(PlanarCameraTest, CameraSettingsCopyOntoALiveDestinationOnly) {
    camera->set_clearFlags(CameraClearFlags::Skybox);
    camera->set_fieldOfView(40);
    camera->set_nearClipPlane(0.5f);
    camera->set_farClipPlane(80);
    camera->set_aspect(2.0f);
    const Ref<Material> sky = Object::CreateObject<Material>(Shader::Find("Skybox/6 Sided"));
    camera->gameObject()->AddComponent<Skybox>()->set_material(sky);
    const Ref<Camera> dest = MakeCamera("Pass", Vector3(0, 0, -1));
    const Ref<Skybox> destSky = dest->gameObject()->AddComponent<Skybox>();
    // Switched off beforehand, so that finding it enabled later proves the copy turned it on.
    destSky->set_enabled(false);
    CopyCameraSettings(camera, dest);
    EXPECT_EQ(dest->clearFlags(), CameraClearFlags::Skybox);
    EXPECT_EQ(dest->fieldOfView(), 40);
    EXPECT_EQ(dest->nearClipPlane(), 0.5f);
    EXPECT_EQ(dest->farClipPlane(), 80);
    EXPECT_EQ(dest->aspect(), 2.0f);
    EXPECT_TRUE(destSky->enabled());
    EXPECT_EQ(destSky->material(), sky);
    // A source without a sky material switches the destination's sky off.
    camera->GetComponent<Skybox>()->set_material(Ref<Material>());
    // The source still has its Skybox component, just without a material. The destination's sky
    // was left enabled by the first copy, so this second one has something to switch off.
    CopyCameraSettings(camera, dest);
    EXPECT_FALSE(destSky->enabled());
    // Passes if the call returns without throwing.
    CopyCameraSettings(camera, Ref<Camera>());  // nothing to copy onto
}

}  // namespace
