// The screen fader: its start, its stepping to the target, its callback and its one instance.
#include "game/characters/vitals/ScreenFader.h"

#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// The fader is reached through one static instance, so it is cleared after each test, before the
// engine is taken down. Otherwise the next test could start from a fader left by the last one.
class ScreenFaderTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        ScreenFader::ClearInstance();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(ScreenFaderTest, FadingInFromOpaqueBlackReachesTransparentInItsDuration) {
    int done = 0;
    ScreenFader::StartFade(true, [&] { ++done; }, Color(0, 0, 0, 1), 2.0f, 0.0f);
    const Ref<ScreenFader> f = ScreenFader::Instance();
    EXPECT_EQ(f->currentColor, Color(0, 0, 0, 1));
    EXPECT_EQ(f->targetColor, Color(0, 0, 0, 0));
    // The change per second: alpha goes from 1 to 0 in 2 seconds, which gives -1 / 2 = -0.5.
    EXPECT_EQ(f->colorDelta, Color(0, 0, 0, -0.5f));
    EXPECT_EQ(f->texture->GetPixel(0, 0), Color(0, 0, 0, 1));
    // At 60 frames a second this is half of the fade. After 118 frames alpha is still just above
    // 0, and by 122 it is exactly 0, so the last step stops at the target instead of passing it.
    // The ten further frames show that the callback is not repeated.
    Step(60);
    EXPECT_NEAR(f->currentColor.a, 0.5f, 0.02f);
    EXPECT_EQ(done, 0);
    Step(58);
    EXPECT_GT(f->currentColor.a, 0.0f);
    Step(4);
    EXPECT_EQ(f->currentColor.a, 0.0f);
    EXPECT_EQ(done, 1);
    Step(10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(f->IsFading());
}

TEST_F(ScreenFaderTest, AFadeOutWaitsForItsDelayAndIsDrawnOverTheScreen) {
    ScreenFader::StartFade(false, Color(1, 0, 0, 1), 1.0f, 0.5f);
    const Ref<ScreenFader> f = ScreenFader::Instance();
    EXPECT_EQ(f->currentColor, Color(1, 0, 0, 0));
    // The delay of 0.5 seconds lasts 30 frames. Frame 20 lies inside it, frame 60 about halfway
    // through the fade, and frame 120 past its end at 1.5 seconds.
    Step(20);
    EXPECT_EQ(f->currentColor.a, 0.0f);
    Step(40);
    EXPECT_GT(f->currentColor.a, 0.0f);
    bool drawn = false;
    for (const GuiDrawCommand& c : GUI::DrawCommands()) drawn |= c.kind == GuiDrawCommand::Kind::Texture;
    EXPECT_TRUE(drawn);
    Step(60);
    EXPECT_EQ(f->currentColor, Color(1, 0, 0, 1));
}

TEST_F(ScreenFaderTest, AZeroDurationShowsTheColourAndChangesNothingElse) {
    ScreenFader::StartFade(true, Color(0, 0, 0, 1), 2.0f, 3.0f);
    const Ref<ScreenFader> f = ScreenFader::Instance();
    const float start = f->startTime;
    int calls = 0;
    ScreenFader::StartFade(false, [&] { ++calls; }, Color(0, 1, 0, 1), 0.0f, 9.0f);
    // With no duration there is no change per second to work out, so the colour is shown directly.
    // Target, step and start time remain those of the first fade: alpha from 1 to 0 in 2 seconds,
    // or -0.5 a second. The new callback is not stored.
    EXPECT_EQ(f->currentColor, Color(0, 1, 0, 1));
    EXPECT_EQ(f->targetColor, Color(0, 0, 0, 0));
    EXPECT_EQ(f->colorDelta, Color(0, 0, 0, -0.5f));
    EXPECT_EQ(f->startTime, start);
    EXPECT_FALSE(f->onComplete);
}

TEST_F(ScreenFaderTest, ASecondFaderDoesNotReplaceTheInstance) {
    const Ref<ScreenFader> first = ScreenFader::Instance();
    EXPECT_EQ(first->gameObject()->name(), ScreenFader::kObjectName);
    const Ref<ScreenFader> second = GameObject::Create("Another")->AddComponent<ScreenFader>();
    EXPECT_TRUE(ScreenFader::Instance() == first);
    // The second fader has no texture while the first one holds the place. Once the first is
    // destroyed, Instance() returns the existing second one instead of creating another.
    EXPECT_FALSE(second->texture);
    ScreenFader::DestroyInstance();
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(ScreenFader::Instance() == second);
}
