/*
 * Plays an intro slideshow frame by frame with scripted input and checks what it paints and when
 * it ends. A test builds a show with MakeShow, advances it with Step, then looks its textures up
 * in the GUI's recorded draw commands. The end shows in two places: the game manager's state moves
 * to Intro and the show's object goes inactive. Tests that play several shows in a row put the
 * state back to NotStarted before each one and destroy the show afterwards.
 */
#include "game/ui/widgets/IntroSlideshow.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/GUI.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/core/ConsoleVariable.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class IntroSlideshowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = &ScriptedInput::Install();
        Screen::SetResolution(1024, 768, false);
        game::Boot();  // the developer console, whose variable guards the first slide
        Step();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SystemInfo::ResetForTests();
    }
    static Ref<Texture> MakeTexture(int w, int h, const std::string& name) {
        const Ref<Texture2D> t = Object::CreateObject<Texture2D>(w, h, TextureFormat::RGBA32, false);
        t->set_name(name);
        return t;
    }
    // A show over a black background that holds for `length` seconds, with these slides.
    Ref<IntroSlideshow> MakeShow(float length, std::vector<IntroSlide> slides) {
        const Ref<GameObject> go = GameObject::Create("Intro");
        // The object stays inactive until background, curve and slides are set, so the component
        // first becomes active with its setup complete.
        go->SetActive(false);
        const Ref<IntroSlideshow> show = go->AddComponent<IntroSlideshow>();
        show->background = backdrop = MakeTexture(4, 4, "Backdrop");
        show->backgroundFade = AnimationCurve::Constant(0.0f, length, 1.0f);
        show->slides = std::move(slides);
        go->SetActive(true);
        return show;
    }
    static IntroSlide Slide(const std::string& name, float length, float alpha = 1.0f) {
        IntroSlide s;
        s.backgroundTexture = MakeTexture(8, 8, name + " backdrop");
        s.foregroundTexture = MakeTexture(64, 32, name);
        s.fade = AnimationCurve::Constant(0.0f, length, alpha);
        return s;
    }
    // Matches by texture identity, not by name, so the size of the result tells how often that
    // texture was painted.
    static std::vector<GuiDrawCommand> Painted(const Ref<Texture>& texture) {
        std::vector<GuiDrawCommand> out;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Texture && c.texture.get() == texture.get()) out.push_back(c);
        return out;
    }
    static int PaintedTextures() {
        int n = 0;
        for (const GuiDrawCommand& c : GUI::DrawCommands()) n += c.kind == GuiDrawCommand::Kind::Texture;
        return n;
    }
    bool Ended() const { return manager->get_State() == PlayState::Intro; }

    ScriptedInput* input = nullptr;
    Ref<GameManager> manager;
    Ref<Texture> backdrop;
};

TEST_F(IntroSlideshowTest, WithoutSlidesTheBackgroundEndsTheShowAtItsLastKey) {
    const Ref<IntroSlideshow> show = MakeShow(1.0f, {});
    show->backgroundFade = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    Step(30, 1.0f / 60.0f);
    EXPECT_EQ(Painted(backdrop).size(), 2u) << "two passes of the background";
    EXPECT_FALSE(Ended());
    // 70 frames of 1/60 s make about 1.17 s, past the last key at 1 s; after the first 30 the
    // curve was still near 0.5.
    Step(40, 1.0f / 60.0f);
    EXPECT_TRUE(Ended()) << "the game manager moves on to the title";
    EXPECT_FALSE(show->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(PaintedTextures(), 0);
}

TEST_F(IntroSlideshowTest, TheBackgroundsTwoPassesGiveThreeQuartersAtHalfAlpha) {
    const Ref<IntroSlideshow> show = MakeShow(10.0f, {});
    show->backgroundFade = AnimationCurve::Constant(0.0f, 10.0f, 0.5f);
    Step(2);
    const std::vector<GuiDrawCommand> passes = Painted(backdrop);
    ASSERT_EQ(passes.size(), 2u);
    float covered = 0.0f;
    for (const GuiDrawCommand& c : passes) {
        EXPECT_EQ(c.rect, Rect(0, 0, 1024, 768));
        // Each pass covers its alpha's share of what is still bare: 0.5 first, then 0.5 + 0.5 *
        // 0.5 = 0.75.
        covered = covered + c.color.a * (1.0f - covered);
    }
    EXPECT_NEAR(covered, 0.75f, 1e-5f);
}

TEST_F(IntroSlideshowTest, ALargeCardIsFittedToHalfTheScreenAndCentred) {
    // Half of 1024 x 768 is a 512 x 384 box. The tighter ratio is 512 / 2048 = 0.25, so the card
    // becomes 512 x 256, centred at (1024 - 512) / 2 = 256 and (768 - 256) / 2 = 256.
    const Rect r = IntroSlideshow::FittedRect(2048, 1024, 1024, 768, 0.5f);
    EXPECT_EQ(r, Rect(256, 256, 512, 256));
    EXPECT_EQ(IntroSlideshow::FittedRect(100, 50, 1024, 768, 0.5f), Rect(462, 359, 100, 50)) << "small: own size";
    IntroSlide logo = Slide("Logo", 5.0f, 0.25f);
    logo.foregroundTexture = MakeTexture(2048, 1024, "Big logo");
    // The slide is copied into the show, but the copy refers to the same textures, so these
    // references still match the draw commands.
    const Ref<Texture> card = logo.foregroundTexture;
    const Ref<Texture> behind = logo.backgroundTexture;
    MakeShow(10.0f, {logo});
    Step(2);
    const std::vector<GuiDrawCommand> drawn = Painted(card);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect, Rect(256, 256, 512, 256));
    EXPECT_NEAR(drawn[0].color.a, 0.25f, 1e-5f) << "the slide's own curve";
    ASSERT_EQ(Painted(behind).size(), 1u);
    EXPECT_EQ(Painted(behind)[0].rect, Rect(0, 0, 1024, 768));
}

TEST_F(IntroSlideshowTest, SlidesPlayInTurnAndTheLastOneEndsTheShow) {
    const IntroSlide logo = Slide("Logo", 0.5f), title = Slide("Title", 0.5f);
    const Ref<IntroSlideshow> show = MakeShow(0.2f, {logo, title});
    // The three steps have to end within the first slide, within the second and after both, so
    // slide lengths and frame counts must be changed together.
    Step(10);
    EXPECT_EQ(Painted(logo.foregroundTexture).size(), 1u);
    EXPECT_TRUE(Painted(title.foregroundTexture).empty());
    Step(30);
    EXPECT_EQ(show->currentSlide, 1);
    EXPECT_EQ(Painted(title.foregroundTexture).size(), 1u);
    EXPECT_FALSE(Ended()) << "the background's curve ended long ago; the slides have not";
    Step(40);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(show->gameObject()->activeSelf());
}

TEST_F(IntroSlideshowTest, TheFirstSlideSkipsOnlyWhileTheDeveloperVariableAllowsIt) {
    struct Case {
        int noSkipFirst;
        bool onSecondSlide;
        bool skips;
    };
    // The variable guards the first slide alone: 1 blocks the skip there, 0 permits it, and on the
    // second slide the skip works even with 1.
    for (const Case c : {Case{1, false, false}, Case{0, false, true}, Case{1, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.noSkipFirst << " " << c.onSecondSlide);
        manager->SetState(PlayState::NotStarted);
        const Ref<IntroSlideshow> show = MakeShow(30.0f, {Slide("Logo", 0.2f), Slide("Title", 20.0f)});
        // 2 frames stay within the 0.2 s logo, while 20 must reach the 20 s title; the check on
        // currentSlide below confirms it.
        Step(c.onSecondSlide ? 20 : 2);
        // Set as a developer would from the console, once the show has declared it.
        ConsoleVariable variable(IntroSlideshow::kNoSkipFirstSlideVariable, 0, 1);
        ASSERT_TRUE(variable.get_IsBound());
        variable.SetInt(c.noSkipFirst);
        ASSERT_EQ(show->currentSlide, c.onSecondSlide ? 1 : 0);
        input->Tap(KeyCode::Space);
        Step(2);
        EXPECT_EQ(Ended(), c.skips);
        EXPECT_EQ(show->gameObject()->activeSelf(), !c.skips);
        Object::Destroy(show->gameObject());
        Step();
    }
}

TEST_F(IntroSlideshowTest, AnyKeyUpTo428SkipsTheShow) {
    struct Case {
        KeyCode key;
        bool skips;
    };
    // Joystick 4's button 18 is key code 428, the last one read.
    input->ConnectJoystick(4, "Pad");
    for (const Case c : {Case{KeyCode(428), true}, Case{KeyCode::Return, true}, Case{KeyCode::A, true},
                         Case{KeyCode::None, false}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        manager->SetState(PlayState::NotStarted);
        const Ref<IntroSlideshow> show = MakeShow(30.0f, {Slide("Logo", 20.0f)});
        Step(2);
        const int code = static_cast<int>(c.key);
        // Code 428 maps to button 428 - 410 = 18. None sends no input and shows that the slideshow
        // does not end by itself in these few frames.
        if (code >= 428) input->PressJoystickButton(4, code - 410);
        else if (c.key != KeyCode::None) input->Tap(c.key);
        Step(2);
        // A button left down would carry over into the next cases, and the one for None expects no
        // skip.
        if (code >= 428) input->ReleaseJoystickButton(4, code - 410);
        EXPECT_EQ(Ended(), c.skips);
        Object::Destroy(show->gameObject());
        Step();
    }
}

TEST_F(IntroSlideshowTest, OutsideTheFirstStateNothingIsDrawnOrRead) {
    manager->SetState(PlayState::Playing);
    // With curves of only 0.1 s, a show that ran in this state would have ended and switched
    // itself off before the last checks.
    const Ref<IntroSlideshow> show = MakeShow(0.1f, {Slide("Logo", 0.1f)});
    Step(2);
    EXPECT_EQ(PaintedTextures(), 0);
    input->Tap(KeyCode::Space);
    Step(30);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
    EXPECT_TRUE(show->gameObject()->activeSelf()) << "it waits for the first state";
}

}  // namespace
