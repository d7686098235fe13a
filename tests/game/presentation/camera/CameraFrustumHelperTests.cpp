/*
 * Checks the axis-aligned box that stands for a camera's view at the depth of a target. The static
 * ComputeViewBounds does the geometry from a camera, a target and a thickness. The component runs
 * it once a frame for its own camera, keeps the result for Intersects and the wire box, and notes
 * the frame number so that further update calls in that frame change nothing.
 */
#include "game/presentation/camera/CameraFrustumHelper.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/SceneFile.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using game::CameraFrustumHelper;

class CameraFrustumHelperTest : public testsupport::EngineTest {
protected:
    // A 60-degree 16:9 camera at the origin looking along +z, with the helper.
    Ref<CameraFrustumHelper> MakeHelper() {
        Ref<GameObject> go = GameObject::Create("View");
        camera = go->AddComponent<Camera>();
        camera->set_fieldOfView(60.0f);
        camera->set_aspect(16.0f / 9.0f);
        return go->AddComponent<CameraFrustumHelper>();
    }
    Ref<Camera> camera;
};

TEST_F(CameraFrustumHelperTest, TheBoxIsTheViewAtTheTargetsDepth) {
    Ref<CameraFrustumHelper> helper = MakeHelper();
    Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(3.0f, -2.0f, 10.0f));  // 10 in front, off the axis
    // Only the depth along the view axis counts, so the target's x and y drop out. The height is 2
    // * 10 * tan(30°) = 11.547, the width is that times 16/9 = 20.528, and the last argument is
    // the thickness along z.
    Bounds box = CameraFrustumHelper::ComputeViewBounds(camera, target->transform(), 1.0f);
    EXPECT_NEAR(box.center.z, 10.0f, 1e-4f);
    EXPECT_NEAR(box.center.x, 0.0f, 1e-4f) << "centred on the camera's axis";
    EXPECT_NEAR(box.size().y, 11.547005f, 1e-4f);
    EXPECT_NEAR(box.size().x, 20.528009f, 1e-4f);
    EXPECT_FLOAT_EQ(box.size().z, 1.0f);

    // No target: the near plane. A turned camera moves the centre, the box stays axis-aligned.
    box = CameraFrustumHelper::ComputeViewBounds(camera, Ref<Transform>(), 2.0f);
    EXPECT_NEAR(box.center.z, camera->nearClipPlane(), 1e-5f);
    EXPECT_FLOAT_EQ(box.size().z, 2.0f);
    // A yaw of 90 degrees turns the view from +z to +x. The target is again 10 in front, so the
    // height stays 11.547 while the centre moves to x 10.
    camera->transform()->set_eulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    target->transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
    box = CameraFrustumHelper::ComputeViewBounds(camera, target->transform(), 1.0f);
    EXPECT_NEAR(box.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(box.size().y, 11.547005f, 1e-4f);
}

TEST_F(CameraFrustumHelperTest, TheBoxIsComputedOncePerFrameAndMeetsBoundsWithItsFaces) {
    Ref<CameraFrustumHelper> helper = MakeHelper();
    Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(0.0f, 0.0f, 10.0f));
    helper->Target = target->transform();
    Step(1);
    EXPECT_EQ(helper->get_LastFrame(), Time::frameCount());
    EXPECT_NEAR(helper->get_ViewBounds().center.z, 10.0f, 1e-4f);

    target->transform()->set_position(Vector3(0.0f, 0.0f, 20.0f));
    // The target has moved, but Step already computed the box for this frame number, so this call
    // keeps the old one. Recompute below skips that check.
    helper->UpdateOncePerFrame();
    EXPECT_NEAR(helper->get_ViewBounds().center.z, 10.0f, 1e-4f) << "already computed this frame";
    helper->Recompute();
    EXPECT_NEAR(helper->get_ViewBounds().center.z, 20.0f, 1e-4f);
    target->transform()->set_position(Vector3(0.0f, 0.0f, 10.0f));
    Step(1);
    EXPECT_NEAR(helper->get_ViewBounds().center.z, 10.0f, 1e-4f) << "the next frame computes again";

    const Bounds view = helper->get_ViewBounds();
    const float right = view.max().x;
    // The other box has a half width of 1, so at right + 1 its left face lies exactly on the
    // view's right face, and sharing a face counts as meeting. A further 0.01 separates them.
    EXPECT_TRUE(helper->Intersects(Bounds(Vector3(right + 1.0f, 0.0f, 10.0f), Vector3(2.0f, 2.0f, 2.0f))))
        << "touching faces meet";
    EXPECT_FALSE(helper->Intersects(Bounds(Vector3(right + 1.01f, 0.0f, 10.0f), Vector3(2.0f, 2.0f, 2.0f))));
    // This box is centred in x and y but starts at z 11, behind the thin view box around z 10.
    EXPECT_FALSE(helper->Intersects(Bounds(Vector3(0.0f, 0.0f, 12.0f), Vector3(2.0f, 2.0f, 2.0f))))
        << "the depth counts";

    // Empties the list first, so the segments found can only come from the next frame.
    Gizmos::Clear();
    Step(1);
    EXPECT_FALSE(Gizmos::Segments().empty()) << "the wire box";
    helper->DrawGizmo = false;
    Step(1);
    EXPECT_TRUE(Gizmos::Segments().empty());
}

TEST_F(CameraFrustumHelperTest, LoadsFromSceneFilesWithItsSettings) {
    // The target is given as a reference to object 1 and has to arrive as that object's transform:
    // the box centre at z 8 proves it. The helper is on the second root, hence roots[1].
    BuiltContent built = SceneFile::Load(R"({"objects": [
      {"id": 1, "name": "Focus", "transform": {"position": [0, 0, 8]}},
      {"id": 2, "name": "View", "components": [{"type": "Camera"},
        {"type": "CameraFrustumHelper", "fields": {"Target": {"ref": 1}, "Depth": 3, "DrawGizmo": false,
          "GizmoColour": [0, 0, 1, 1]}}]}]})",
                                         "frustum.scene.json");
    Ref<CameraFrustumHelper> helper = built.roots[1]->GetComponent<CameraFrustumHelper>();
    ASSERT_TRUE(helper);
    EXPECT_FLOAT_EQ(helper->Depth, 3.0f);
    EXPECT_FALSE(helper->DrawGizmo);
    Step(1);
    EXPECT_TRUE(helper->get_ViewCamera());
    EXPECT_NEAR(helper->get_ViewBounds().center.z, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(helper->get_ViewBounds().size().z, 3.0f);
}

}  // namespace
