/*
 * Changes the screen size and checks that the fitter widens the field of view on narrow screens
 * and sizes four bars around a 16:9 picture. MakeRig builds an avatar camera, a marked child
 * camera and the fitter with its bars; SetScreen then alters the size, and the fitter takes it up
 * in the next Step. GetAspectFieldOfView and ApplyAspectFieldOfView are also called directly, and
 * these answer without a frame.
 */
#include "game/presentation/camera/ScreenAspectFitter.h"

#include <gtest/gtest.h>

#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/presentation/camera/AvatarCameraMarker.h"
#include "game/presentation/camera/CameraRigSupport.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace {

using namespace game;
using camtest::SetScreen;

class ScreenAspectFitterTest : public gametest::PlatformTest {
protected:
    // SystemInfo is reached through static calls, so its state outlives the fixture; the reset
    // keeps one test's settings from the next.
    void TearDown() override {
        PlatformTest::TearDown();
        SystemInfo::ResetForTests();
    }
    // The avatar camera (field of view 40) with its framing camera and a marked child camera,
    // and a fitter whose orthographic bar camera holds the four bars.
    void MakeRig() {
        MakeRoot();
        rig = GameObject::Create("Rig");
        rig->AddComponent<PlayerAvatar>();
        camera = rig->AddComponent<Camera>();
        camera->set_fieldOfView(40.0f);
        rig->AddComponent<PairFramingCamera>();
        const Ref<GameObject> child = GameObject::Create("Child");
        child->transform()->set_parent(rig->transform());
        child->AddComponent<AvatarCameraMarker>();
        childCamera = child->AddComponent<Camera>();
        PlayerAvatarManager::Get()->SetMainAvatar(rig->GetComponent<PlayerAvatar>());
        const Ref<GameObject> bars = GameObject::Create("Bars");
        fitter = bars->AddComponent<ScreenAspectFitter>();
        fitter->BarCamera = bars->AddComponent<Camera>();
        fitter->BarCamera->set_orthographic(true);
        // Size 5 is half the height, so the bar view is 10 high and 10 x aspect wide: 13.33 at
        // 4:3, 17.78 at 16:9 and 20 at 2:1.
        fitter->BarCamera->set_orthographicSize(5.0f);
        for (Ref<GameObject>* bar : {&fitter->TopBar, &fitter->BottomBar, &fitter->LeftBar, &fitter->RightBar}) {
            *bar = GameObject::Create("Bar");
            (*bar)->transform()->set_parent(bars->transform());
        }
    }

    Ref<GameObject> rig;
    Ref<Camera> camera, childCamera;
    Ref<ScreenAspectFitter> fitter;
};

TEST_F(ScreenAspectFitterTest, KeepsTheHorizontalExtentOfSixteenByNine) {
    MakeRoot();
    const Ref<GameObject> rig = GameObject::Create("Rig");
    rig->AddComponent<PlayerAvatar>();
    rig->AddComponent<Camera>()->set_fieldOfView(40.0f);
    rig->AddComponent<PairFramingCamera>();
    const Ref<ScreenAspectFitter> fitter = GameObject::Create("Fitter")->AddComponent<ScreenAspectFitter>();
    EXPECT_FLOAT_EQ(fitter->GetAspectFieldOfView(30.0f), 30.0f) << "no framing camera: unchanged";
    // Until the main avatar is set and a frame has run, the fitter has no framing camera to take
    // the base field of view from.
    PlayerAvatarManager::Get()->SetMainAvatar(rig->GetComponent<PlayerAvatar>());
    Step();
    SetScreen(1024, 768);
    // The angle itself is scaled, not its tangent: 1.7778 / 1.3333 = 1.3333, so 40 becomes 53.33
    // and 30 becomes 40. A negative argument stands for the base field of view, here 40.
    EXPECT_FLOAT_EQ(fitter->GetAspectFieldOfView(-1.0f), 53.333332f) << "the base field of view";
    EXPECT_FLOAT_EQ(fitter->GetAspectFieldOfView(30.0f), 40.0f);
}

TEST_F(ScreenAspectFitterTest, SizesTheBarsForTheScreen) {
    // At 4:3 the view is 13.33 wide, so a 16:9 picture is 7.5 high and leaves (10 - 7.5) / 2 =
    // 1.25 for each bar, or (768 - 576) / 2 = 96 pixels. Positions are a bar's upper left corner:
    // the bottom bar starts at -5 + 1.25 = -3.75. The direction without bars gets a negative
    // scale, (13.33 - 17.78) / 2 = -2.22, while get_BarSizes reports 0 for it.
    struct Case {
        const char* name;
        int width, height;
        Vector3 topPosition, topScale, bottomPosition;
        float leftWidth, rightX;
        Vector2 barSizes;
    } cases[] = {
        {"4:3 letterbox", 1024, 768, {-6.666667f, 5, 20}, {13.333334f, 1.25f, 1}, {-6.666667f, -3.75f, 20},
         -2.222222f, 8.888889f, {0.0f, 96.0f}},
        {"2:1 pillarbox", 2000, 1000, {-10, 5, 20}, {20, -0.625f, 1}, {-10, -5.625f, 20}, 1.111111f, 8.888889f,
         {111.11111f, 0.0f}},
        {"16:9", 1920, 1080, {-8.888889f, 5, 20}, {17.777779f, 0, 1}, {-8.888889f, -5, 20}, 0.0f, 8.888889f,
         {0.0f, 0.0f}},
    };
    SetScreen(1920, 1080);
    MakeRig();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetScreen(k.width, k.height);
        Step();
        const Ref<Transform> top = fitter->TopBar->transform(), bottom = fitter->BottomBar->transform();
        const Ref<Transform> left = fitter->LeftBar->transform(), right = fitter->RightBar->transform();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(top->localPosition()[i], k.topPosition[i], 1e-4f) << i;
            EXPECT_NEAR(top->localScale()[i], k.topScale[i], 1e-4f) << i;
            EXPECT_NEAR(bottom->localPosition()[i], k.bottomPosition[i], 1e-4f) << i;
        }
        EXPECT_NEAR(left->localScale().x, k.leftWidth, 1e-4f);
        EXPECT_NEAR(right->localScale().x, k.leftWidth, 1e-4f);
        // The right bar starts at half the width of the 16:9 picture, 17.78 / 2 = 8.89, whatever
        // the screen.
        EXPECT_NEAR(right->localPosition().x, k.rightX, 1e-4f);
        EXPECT_NEAR(left->localScale().y, 10.0f, 1e-4f);
        EXPECT_NEAR(fitter->get_BarSizes().x, k.barSizes.x, 1e-2f);
        EXPECT_NEAR(fitter->get_BarSizes().y, k.barSizes.y, 1e-2f);
    }
}

TEST_F(ScreenAspectFitterTest, AnAspectChangeSetsTheFieldOfViewOnTheNextFrameOnly) {
    SetScreen(1920, 1080);
    MakeRig();
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(childCamera->fieldOfView(), 40.0f) << "the marked child camera too";
    SetScreen(1024, 768);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f) << "not before the next frame";
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 53.333332f);
    EXPECT_FLOAT_EQ(childCamera->fieldOfView(), 53.333332f);
    // A value set by someone else survives, because the fitter writes the field of view only when
    // the aspect changes.
    camera->set_fieldOfView(10.0f);
    Step(3);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 10.0f) << "an unchanged aspect sets nothing";
    fitter->ApplyAspectFieldOfView(30.0f);
    // This 40 is 30 x 1.3333 for the 4:3 screen, not the base field of view.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f) << "at once, when asked";
}

TEST_F(ScreenAspectFitterTest, WithoutAvatarTheBarsAreStillSized) {
    SetScreen(1024, 768);
    MakeRig();
    PlayerAvatarManager::Get()->SetMainAvatar(Ref<PlayerAvatar>());
    // Cleared along with the main avatar, so that the fitter has no framing camera left from
    // either source.
    fitter->FramingCamera = Ref<PairFramingCamera>();
    Step();
    EXPECT_TRUE(fitter->Cameras.empty());
    EXPECT_NEAR(fitter->get_BarSizes().y, 96.0f, 1e-2f);
}

}  // namespace
