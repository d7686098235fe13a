/*
 * Drives fades on a paused game and checks what reaches the screen. The fixture sets up a canvas
 * group over one picture and stops the game clock, so an alpha that moves does so on real time.
 * Each test starts a fade with Play, advances frames with Step and compares the component's own
 * alpha with the color in a freshly built draw list. A counter passed as the callback shows when a
 * fade ends and that it reports this once.
 */
#include "game/ui/stack/CanvasGroupTransition.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "../../../engine/ui/UiTestSupport.h"

using namespace game;

namespace {

// A page on the canvas: a canvas group over one image, faded while the game stands still.
class FadeTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        page = MakeRect(root, "page", {}, {400, 300});
        page->gameObject()->AddComponent<CanvasGroup>();
        fade = page->gameObject()->AddComponent<CanvasGroupTransition>();
        image = MakeRect(page, "picture", {}, {100, 100})->gameObject()->AddComponent<Image>();
        Time::set_timeScale(0.0f);
    }
    void TearDown() override {
        // The time scale is static rather than part of the fixture, so the pause has to be undone
        // here.
        Time::set_timeScale(1.0f);
        UiTest::TearDown();
    }
    // The picture's alpha as the canvas paints it.
    static float PaintedAlpha() {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find("picture");
        // No painted alpha is negative, so -1 tells a picture missing from the draw list from one
        // painted at 0.
        return c ? c->color.a : -1.0f;
    }
    // The handler keeps a reference to the counter, so the int has to outlive the fade.
    ActionHandler Count(int& calls) {
        return ActionHandler([&calls] { ++calls; });
    }

    Ref<RectTransform> page;
    Ref<CanvasGroupTransition> fade;
    Ref<Image> image;
};

TEST_F(FadeTest, AFadeOverAtOnceSetsTheTargetAndCallsBackInTheFirstFrame) {
    int calls = 0;
    fade->duration = 0.0f;
    fade->Play(Count(calls), 0.25f);
    // No Step has run yet: with a duration of 0 the whole fade, callback included, happens inside
    // Play.
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(PaintedAlpha(), 0.25f);
    EXPECT_FALSE(fade->IsFading());
    Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeTest, AFadeRunsOnRealTimeWhileTheGameIsPausedAndTakesItsFullDuration) {
    int calls = 0;
    fade->Play(Count(calls), 0.0f);
    Step(30);  // half a second of real time, none of game time
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(PaintedAlpha(), 0.5f, 0.02f);
    // Together 62 frames, two more than the 60 of a full second.
    Step(32);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(PaintedAlpha(), -1.0f);  // fully faded: not painted at all

    // To the alpha it already has: nothing moves, yet it calls back only after the full second.
    fade->Play(Count(calls), 0.0f);
    // 58 frames stop just short of the second, and the next 4 pass it.
    Step(58);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fade->IsFading());
    Step(4);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(fade->IsFading());
}

TEST_F(FadeTest, ASecondPlayWinsAndStopKeepsTheAlphaWhereItIs) {
    int first = 0, second = 0;
    fade->Play(Count(first), 0.0f);
    // A quarter of the way down, so the second Play takes over a fade in progress and the first
    // callback is dropped.
    Step(15);
    fade->Play(Count(second), 1.0f);
    Step(70);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(PaintedAlpha(), 1.0f);

    fade->Play(Count(first), 0.0f);
    Step(45);
    fade->Stop();
    const float middle = PaintedAlpha();
    // 45 of 60 frames from 1 towards 0 leave 1 - 0.75 = 0.25.
    EXPECT_NEAR(middle, 0.25f, 0.02f);
    Step(90);
    EXPECT_FLOAT_EQ(PaintedAlpha(), middle);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(fade->IsFading());
}

TEST_F(FadeTest, TheGraphicFadeMovesOnlyTheRenderersAlpha) {
    const Ref<GraphicColorTransition> tint = image->gameObject()->AddComponent<GraphicColorTransition>();
    ASSERT_TRUE(tint->canvasRenderer);
    // Unequal channels make a change to any one of them visible.
    tint->canvasRenderer->SetColor(Color(0.5f, 0.25f, 1.0f, 1.0f));
    int calls = 0;
    tint->duration = 0.5f;
    tint->Play(Count(calls), 0.2f);
    Step(15);
    CanvasDrawList::Build();
    const Color mid = CanvasDrawList::Find("picture")->color;
    // 15 frames are 0.25 s, half of the duration: 1 + (0.2 - 1) * 0.5 = 0.6.
    EXPECT_NEAR(mid.a, 0.6f, 0.03f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.25f);
    Step(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(tint->Alpha(), 0.2f);
    EXPECT_FLOAT_EQ(tint->canvasRenderer->GetColor().b, 1.0f);
}

}  // namespace
