// The camera rail level: the follow camera keeps the girl at its lead along the rail's depth,
// looking down at her; the corner picture's path-tracking camera follows
// her, and the override volume changes its placement while she is inside.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/paths/BezierPath.h"
#include "game/presentation/camera/CameraUtilities.h"
#include "game/presentation/camera/FollowCamera.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kRailCamera = 4;

// Shared set-up for both tests: the girl, the main camera with its follow component, and the
// corner picture's tracking camera, all looked up afresh from the loaded level.
class DemoRailCameraTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kRailCamera));
        // Ten frames run before the lookups, so the level's objects have started when they are
        // read.
        Step(10);
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        ASSERT_TRUE(girl);
        const Ref<GameObject> main = GameObject::Find("Main Camera");
        ASSERT_TRUE(main);
        camera = main->GetComponent<Camera>();
        follow = main->GetComponent<FollowCamera>();
        tracking = GameObject::Find("Tracking Camera")->GetComponent<PathTrackingCamera>();
        ASSERT_TRUE(camera && follow && tracking);
    }
    // The rail's z where it passes the given x. It counts as an offset in depth: the first test
    // adds the girl's own z to it.
    float RailDepthAt(float x) const { return GameObject::Find("Camera Rail")->GetComponent<BezierPath>()->EvaluateAtX(false, x).z; }

    Ref<GameObject> girl;
    Ref<Camera> camera;
    Ref<FollowCamera> follow;
    Ref<PathTrackingCamera> tracking;
};

TEST_F(DemoRailCameraTest, TheMainCameraLeadsTheGirlAlongTheRail) {
    PlaceCharacter(girl, Vector3(-4.0f, -0.47f, 0.0f));
    girl->transform()->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Four seconds at 60 frames a second, time for the follow camera to settle; the close
    // tolerances below would fail while it still moves.
    Step(240);
    const Vector3 at = camera->transform()->position();
    // The pixel x divided by the screen's width gives a fraction: 0.33 to 0.37 passes, so facing
    // east she stands left of the middle with more of the picture ahead of her.
    EXPECT_NEAR(camera->WorldToScreenPoint(girl->transform()->position()).x / static_cast<float>(Screen::width()), 0.35f, 0.02f);
    // The rail is read at the camera's x, not the girl's, since the two differ by the lead.
    EXPECT_NEAR(at.z, girl->transform()->position().z + RailDepthAt(at.x), 0.05f) << "the rail's depth";
    EXPECT_NEAR(at.y, girl->transform()->position().y + 2.0f, 0.05f);
    EXPECT_LT(camera->transform()->forward().y, -0.02f) << "it looks down at her";
    EXPECT_NEAR(camera->transform()->forward().x, 0.0f, 1e-3f) << "without turning aside";

    // Further east the rail stands the camera further back.
    PlaceCharacter(girl, Vector3(28.0f, -0.47f, 0.0f));
    Step(300);
    EXPECT_LT(camera->transform()->position().z, -9.5f);
    // The girl stands at z 0 here, so her depth drops out of the sum.
    EXPECT_NEAR(camera->transform()->position().z, RailDepthAt(camera->transform()->position().x), 0.05f);
}

TEST_F(DemoRailCameraTest, TheOverrideVolumeMovesTheCornerPictureWhileTheGirlIsInside) {
    EXPECT_TRUE(tracking->target.SameHandle(girl->transform())) << "bound to the girl";
    Step(30);
    EXPECT_FALSE(tracking->get_OverrideActive());
    PlaceCharacter(girl, Vector3(12.0f, -0.47f, 0.0f));
    Step(30);
    EXPECT_TRUE(tracking->get_OverrideActive());
    EXPECT_FLOAT_EQ(tracking->get_CurrentPercent(), 65.0f);
    EXPECT_FLOAT_EQ(tracking->get_CurrentSpeed(), 8.0f);
    PlaceCharacter(girl, Vector3(25.0f, -0.47f, 0.0f));
    // Twenty frames are a third of a second, well past the 0.1 s the override outlasts her stay.
    Step(20);
    EXPECT_FALSE(tracking->get_OverrideActive()) << "its own settings 0.1 s after she left";
    EXPECT_FLOAT_EQ(tracking->get_CurrentPercent(), 35.0f);
}

}  // namespace
