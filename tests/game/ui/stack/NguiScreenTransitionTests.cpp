/*
 * Runs a full-screen transition with the game clock stopped and follows its two real-time timers.
 * One takes the picture off the screen widget about two seconds after entry, and PlayOut puts it
 * back. The other hides the skip hint three seconds after the last press of a skip button. Presses
 * come from a replaced static button query or the input system, and results are read from a
 * rebuilt widget draw list.
 */
#include "game/ui/stack/NguiScreenTransition.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "kits/widgets/WidgetFixture.h"

using namespace game;
using kits::widgets::TweenAlpha;
using kits::widgets::UILabel;
using kits::widgets::UITexture;
using kits::widgets::WidgetDrawList;

namespace {

// A transition over the whole screen while the game stands still: the screen widget carries
// the transition's picture, a skip hint fades in on a skip button.
class NguiScreenTransitionTest : public widgetstest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Time::set_timeScale(0.0f);
        // Answers from the set of held buttons in this fixture, so a test presses a button by
        // putting its number into down.
        NguiScreenTransition::controllerButtonDown = [this](InputAction button) { return down.count(ActionId(button)) > 0; };
        picture = Object::CreateObject<Texture2D>(16, 16);
        holder = Child("transition");
        // Kept inactive while the parts are put together, so the transition comes to life only
        // when its picture, screen and hint are assigned.
        holder->SetActive(false);
        screen = AddWidget<UITexture>("screen", 1280, 720, {}, holder);
        hint = AddWidget<UILabel>("hint", 300, 30, {0, -300, 0}, holder);
        hint->set_text("skip");
        hint->set_alpha(0.0f);
        hintFade = hint->gameObject()->AddComponent<TweenAlpha>();
        hintFade->from = 0;
        hintFade->to = 1;
        hintFade->duration = 0.25f;
        // Off at first, otherwise the hint would fade in without a button press.
        hintFade->set_enabled(false);
        transition = holder->AddComponent<NguiScreenTransition>();
        transition->transitionTexture = picture;
        transition->screenTexture = screen;
        transition->hintTween = hintFade;
        holder->SetActive(true);
    }
    void TearDown() override {
        // The query captures this fixture, so it must not outlive the test.
        NguiScreenTransition::controllerButtonDown = nullptr;
        Time::set_timeScale(1.0f);
        WidgetTest::TearDown();
    }
    // Steps whole seconds' worth of 60 Hz frames (the game's clock stands still throughout).
    void Seconds(float s) { Step(int(s * 60.0f + 0.5f)); }
    // Holds exactly one button for a single frame, replacing whatever was held before.
    void Press(int button) {
        down = {button};
        Step();
        down.clear();
    }
    // A hint missing from the draw list counts as alpha 0, so hidden and fully transparent read
    // the same.
    float HintAlpha() {
        WidgetDrawList::Rebuild();
        const kits::widgets::WidgetDrawCommand* c = WidgetDrawList::Find("hint");
        return c ? c->color.a : 0.0f;
    }
    Ref<Texture> ScreenPicture() {
        WidgetDrawList::Rebuild();
        const kits::widgets::WidgetDrawCommand* c = WidgetDrawList::Find("screen");
        return c ? c->texture : Ref<Texture>();
    }

    std::set<int> down;
    Ref<Texture2D> picture;
    Ref<GameObject> holder;
    Ref<UITexture> screen;
    Ref<UILabel> hint;
    Ref<TweenAlpha> hintFade;
    Ref<NguiScreenTransition> transition;
};

TEST_F(NguiScreenTransitionTest, ThePictureGoesTwoSecondsAfterEntryAndComesBackOnTheWayOut) {
    screen->set_mainTexture(picture);
    Step();
    EXPECT_EQ(ScreenPicture(), Ref<Texture>(picture));
    // With the frame before, 115 of the 120 frames in two seconds. The next 12 frames pass the
    // mark.
    Seconds(1.9f);
    EXPECT_EQ(ScreenPicture(), Ref<Texture>(picture));
    Seconds(0.2f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_FALSE(ScreenPicture().IsSet());
    EXPECT_FALSE(transition->clearTimer.IsRunning());
    transition->PlayOut();
    // Read without a Step in between, so PlayOut must restore the picture immediately.
    EXPECT_EQ(ScreenPicture(), Ref<Texture>(picture));
}

TEST_F(NguiScreenTransitionTest, TheSkipHintShowsOnItsButtonsAndHidesThreeSecondsAfterTheLastPress) {
    Seconds(0.5f);
    EXPECT_EQ(HintAlpha(), 0.0f);
    down = {7};  // not a skip button
    Seconds(0.5f);
    down.clear();
    EXPECT_EQ(HintAlpha(), 0.0f);

    Press(11);
    // Half a second is twice the hint's fade of 0.25 s, so it is fully shown by then.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(HintAlpha(), 1.0f);
    Press(10);
    Seconds(2.0f);
    Press(1);  // 2.5 s after the first press: the hint stays and its three seconds start again
    // Five seconds after the first press but only 2.5 after the last. A timer that had not
    // restarted would have run out by now.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(HintAlpha(), 1.0f);
    EXPECT_TRUE(transition->hintTimer.IsRunning());
    // Brings it to 3.1 s after the last press, just past the limit.
    Seconds(0.6f);
    EXPECT_FALSE(transition->hintTimer.IsRunning());
    // Leaves 0.25 s for the hint to fade back out after its timer has stopped.
    Seconds(0.3f);
    EXPECT_EQ(HintAlpha(), 0.0f);

    // The keyboard's skip button of the input configuration shows it too.
    input->Press(KeyCode::Escape);
    Step();
    input->Release(KeyCode::Escape);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(HintAlpha(), 1.0f);
}

}  // namespace
