// The picture painted on the paint threads is the one painted on the drawing thread alone,
// pixel for pixel: the demo as a player sees it at the start (the scene, the outline glows and
// the interface), and with its camera's image effects (the vignette with its blur and colour
// fringe) and the debug layer's lines over it, at sizes whose rows do not split evenly.
#include <gtest/gtest.h>

#include <string>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/fx/quality/PostEffects.h"

namespace {

using engine::SideView;

class DemoPaintThreadsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        JoinPad();
        Step(30);
    }
    void TearDown() override {
        SideView::set_paintThreads(0);
        DemoLevelTest::TearDown();
    }
    static SideView::Image PaintedOn(int threads, int width, int height) {
        SideView::set_paintThreads(threads);
        EXPECT_EQ(SideView::paintThreads(), threads);
        return SideView::Render(width, height);
    }
    // The first pixel whose bytes differ, as "x,y" (empty when none does).
    static std::string FirstDifference(const SideView::Image& a, const SideView::Image& b) {
        if (a.width != b.width || a.height != b.height) return "sizes differ";
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return std::to_string(x) + "," + std::to_string(y) + ": " + a.GetPixel(x, y).ToString() + " against " +
                           b.GetPixel(x, y).ToString();
        return {};
    }
};

TEST_F(DemoPaintThreadsTest, ThePictureIsTheSameOnAnyNumberOfThreads) {
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    // The level's first scene takes the camera's vignette away: put one back, with its blur.
    engine::Ref<game::VignetteAberrationEffect> vignette = camera->GetComponent<game::VignetteAberrationEffect>();
    if (!vignette) vignette = camera->gameObject()->AddComponent<game::VignetteAberrationEffect>();
    ASSERT_TRUE(vignette);
    vignette->blurAmount = 0.4f;
    struct Case {
        const char* what;
        bool effects;
        int width, height;
    };
    const Case cases[] = {
        {"the demo at the start", false, 320, 180},
        {"the demo at the start", false, 1024, 576},
        {"with the vignette and the debug layer", true, 333, 197},
    };
    vignette->set_enabled(false);
    Step();
    const SideView::Image plain = PaintedOn(1, 333, 197);
    for (const Case& c : cases) {
        vignette->set_enabled(c.effects);
        SideView::set_debugLayer(c.effects);
        Step();
        const SideView::Image one = PaintedOn(1, c.width, c.height);
        if (c.effects) EXPECT_NE(FirstDifference(one, plain), "") << "the vignette shows";
        for (const int threads : {2, 3, 8}) {
            const SideView::Image many = PaintedOn(threads, c.width, c.height);
            EXPECT_EQ(FirstDifference(one, many), "")
                << c.what << " at " << c.width << "x" << c.height << " on " << threads << " threads";
        }
        // The interface is painted over the scene in both (it differs from the scene alone).
        SideView::set_uiLayer(false);
        const SideView::Image sceneAlone = PaintedOn(8, c.width, c.height);
        SideView::set_uiLayer(true);
        EXPECT_NE(FirstDifference(one, sceneAlone), "") << c.what << ": the interface shows";
    }
}

// Left alone, the picture uses the machine's cores, at most eight.
TEST_F(DemoPaintThreadsTest, TheThreadsAreTheMachinesCoresAtMostEight) {
    SideView::set_paintThreads(0);
    EXPECT_GE(SideView::paintThreads(), 1);
    EXPECT_LE(SideView::paintThreads(), 8);
}

}  // namespace
