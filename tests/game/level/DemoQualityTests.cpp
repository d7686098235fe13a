// The demo's device quality and effect options: the first scene's table on the main camera, the
// developer line that shows them, and a tablet of the older kind rendering at 1024 by 768.
#include <gtest/gtest.h>

#include "../fx/quality/QualityTestSupport.h"
#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameRoot.h"
#include "game/core/ConsoleVariable.h"
#include "game/tools/diagnostics/DeveloperLabels.h"
#include "game/fx/quality/CameraRenderComponents.h"
#include "game/fx/quality/PostEffects.h"
#include "demo/DemoMenu.h"
#include "kits/glow/OutlineGlow.h"
#include "kits/grading/ColorGrading.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// The quality options, screen and platform are read and set through static calls, so their values
// would outlive a test. The fixture therefore resets them on both sides of each one.
class DemoQualityTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        // Comes before the base set-up, so that the level fixture already starts from the reset
        // quality state.
        qualitytest::ResetQualityState();
        DemoLevelTest::SetUp();
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        // The tablet test changes the platform. GoogleTest runs TearDown even when an ASSERT ends
        // the test early, so the resets still happen then.
        engine::Application::ResetForTests();
        qualitytest::ResetQualityState();
    }
};

TEST_F(DemoQualityTest, TheFirstSceneKeepsTheDepthTextureAndTakesTheVignetteAndDepthOfFieldAway) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(3);
    const Ref<GameObject> camera = GameObject::Find("Main Camera");
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->GetComponent<game::RenderTextureManager>());
    // Options A and B are 1 and 0 here, the same values the developer line must print further
    // down.
    EXPECT_EQ(game::RenderTextureManager::get_OptionA(), 1);
    EXPECT_EQ(game::RenderTextureManager::get_OptionB(), 0);
    EXPECT_FALSE(camera->GetComponent<engine::DepthOfFieldEffect>());
    EXPECT_FALSE(camera->GetComponent<game::VignetteAberrationEffect>());
    const Ref<kits::glow::OutlineGlowDepthTexture> depth = camera->GetComponent<kits::glow::OutlineGlowDepthTexture>();
    ASSERT_TRUE(depth);
    EXPECT_TRUE(depth->enabled());
    // An exact match: the camera asks for the depth texture and no other mode along with it.
    EXPECT_EQ(camera->GetComponent<engine::Camera>()->depthTextureMode(), engine::DepthTextureMode::Depth);
    EXPECT_TRUE(camera->GetComponent<game::ScreenshotCapture>());
    EXPECT_TRUE(camera->GetComponent<kits::grading::ColorGradingEffect>());
    EXPECT_TRUE(GameObject::Find("East End Grading")->GetComponent<kits::grading::ColorGradingVolume>()->gradingTexture);
    EXPECT_EQ(game::QualityManager::GetQualityLevel(), 2);
    // The edge smoothing draws over the picture the player sees.
    engine::Graphics::ClearBlits();
    // The image itself is dropped. The blit records were cleared just before, so those read below
    // come from this render and not from the frames stepped earlier.
    engine::SideView::Render(160, 90);
    bool smoothed = false;
    // A blit may carry no material or shader, so both are checked before the name is read. One
    // match anywhere in the list is enough.
    for (const engine::BlitRecord& b : engine::Graphics::blits())
        smoothed |= b.material && b.material->shader() && b.material->shader()->name() == "Hidden/EdgeSmooth1";
    EXPECT_TRUE(smoothed);
    // The developer line, on the developer page.
    game::ConsoleVariable page(game::DemoMenu::kDeveloperPageVariable);
    ASSERT_TRUE(page.get_IsBound());
    page.SetInt(1);
    Step(2);
    const Ref<GameObject> info = GameObject::Find("Quality Info");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetComponent<kits::widgets::UILabel>()->text(), "Quality: 2  Tablet  1280 x 720  A: 1  B: 0");
    // Cycling takes B from 0 to 1. One frame later only the last number of the line differs, with
    // the page left open.
    game::RenderTextureManager::CycleOptionB();
    Step(1);
    EXPECT_EQ(info->GetComponent<kits::widgets::UILabel>()->text(), "Quality: 2  Tablet  1280 x 720  A: 1  B: 1");
}

TEST_F(DemoQualityTest, AnOlderTabletRendersAt1024By768) {
    engine::Application::set_platform(engine::RuntimePlatform::IPhonePlayer);
    // A 4:3 screen of 2048 by 1536 has a diagonal of 2560 pixels, about 9.7 inches at 264 dpi. The
    // whole device is described before the level loads.
    engine::DeviceProfile tablet = engine::DeviceProfile::Handheld();
    tablet.screenWidth = 2048;
    tablet.screenHeight = 1536;
    tablet.dpi = 264.0f;
    engine::SystemInfo::SetProfile(tablet);
    engine::iPhone::set_generation(engine::iPhoneGeneration::iPadAir1);
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(3);
    // Half the panel's 2048 by 1536 on each side, so the 4:3 shape is kept.
    EXPECT_EQ(engine::Screen::width(), 1024);
    EXPECT_EQ(engine::Screen::height(), 768);
    EXPECT_TRUE(engine::Screen::fullScreen());
    const game::QualityManager* quality = game::GameRoot::Find<game::QualityManager>();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->get_Resolution(), engine::Vector2(1024, 768));
    // The shared texture has the reduced width too, not the panel's 2048.
    EXPECT_EQ(game::RenderTextureManager::get_SharedTexture()->width(), 1024);
    EXPECT_EQ(game::QualityManager::get_FormFactor(), game::FormFactor::Tablet);
}

}  // namespace
