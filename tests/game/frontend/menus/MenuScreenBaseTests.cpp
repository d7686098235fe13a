/*
 * Drives menu screens through the panel stack frame by frame and judges them by what the canvas
 * paints, by their state and by logged exceptions. Input comes from scripted controllers or direct
 * calls, and the stack's pushes and pops decide which page is shown and which is covered. The
 * level-ready tests add the level loader: the screen is pushed, a level is loaded until it is
 * ready, and then the player's answer activates it. Fades run in real frames, so each check
 * depends on how many steps went before it.
 */
#include "game/ui/panels/MenuScreenBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "game/characters/vitals/TriggerVisualizers.h"
#include "game/ui/panels/MenuScreenToggle.h"
#include "game/frontend/menus/ScreenTestSupport.h"
#include "support/EngineFixture.h"

namespace screentest {
namespace {

// Adds nothing to ScreenTest; it keeps the tests of plain screens and of the shortcut apart from
// the level-ready setup.
class MenuScreenTest : public ScreenTest {};

TEST_F(MenuScreenTest, AnAnimatedCoverOrPopFadesBeforeTheScreenGoes) {
    const Ref<MenuScreenBase> home = MakeScreen<MenuScreenBase>("home");
    const Ref<MenuScreenBase> options = MakeScreen<MenuScreenBase>("options");
    // The incoming screen starts transparent, so its fade has a range to cover and can be caught
    // halfway.
    options->GetComponent<CanvasGroup>()->set_alpha(0.0f);
    stack->Push(home.get(), PanelAnimation::None);
    Step();
    EXPECT_FLOAT_EQ(Painted("home picture"), 1.0f);

    stack->Push(options.get(), PanelAnimation::Both);
    Step(15);  // a quarter of a second into the half-second fades
    // 15 of the fade's 30 frames have passed, so both alphas should be near the middle. The band
    // from 0.2 to 0.8 leaves room for easing and for a frame's delay at the start.
    const float leaving = Painted("home picture"), coming = Painted("options picture");
    EXPECT_GT(leaving, 0.2f);
    EXPECT_LT(leaving, 0.8f);
    EXPECT_GT(coming, 0.2f);
    EXPECT_LT(coming, 0.8f);
    EXPECT_TRUE(home->gameObject()->activeSelf()) << "covered only once its fade is over";
    // 35 frames in all, past the 30 of the fade. The -1 below stands for a picture that is not
    // drawn at all, as opposed to one drawn with zero alpha.
    Step(20);
    EXPECT_FLOAT_EQ(Painted("home picture"), -1.0f);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Painted("options picture"), 1.0f);

    // Popping fades the top out before it is destroyed, and fades the one below in again.
    stack->Pop(PanelAnimation::Both);
    Step(15);
    EXPECT_TRUE(options) << "still fading";
    EXPECT_GT(Painted("options picture"), 0.2f);
    EXPECT_LT(Painted("options picture"), 0.8f);
    EXPECT_GT(Painted("home picture"), 0.2f);
    Step(20);
    // The popped page's Ref turns false because the stack destroys it, while the covered home page
    // was only deactivated and can come back.
    EXPECT_FALSE(options);
    EXPECT_FLOAT_EQ(Painted("home picture"), 1.0f);

    // Without animation the page leaves at once.
    const Ref<MenuScreenBase> quick = MakeScreen<MenuScreenBase>("quick");
    stack->Push(quick.get(), PanelAnimation::None);
    Step();
    EXPECT_FLOAT_EQ(Painted("quick picture"), 1.0f);
    EXPECT_FLOAT_EQ(Painted("home picture"), -1.0f);
    stack->Pop(PanelAnimation::None);
    Step();
    EXPECT_FALSE(quick);
    EXPECT_FLOAT_EQ(Painted("home picture"), 1.0f);
}

TEST_F(MenuScreenTest, ARevealDuringTheFadeOutKeepsTheScreenUp) {
    const Ref<MenuScreenBase> home = MakeScreen<MenuScreenBase>("home");
    home->Show(false);
    Step();
    home->Hide(true);
    Step(10);
    // Ten frames into the fade-out the object is still active. The new Show has to call off the
    // pending deactivation, and 60 frames are enough for a leftover one to strike and be noticed.
    home->Show(true);
    Step(60);
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Painted("home picture"), 1.0f);
    // The two Show calls count; the Hide between them does not.
    EXPECT_EQ(home->get_ShowCount(), 2);
    EXPECT_TRUE(home->get_LastAnimated());
}

TEST_F(MenuScreenTest, TheScreenToggleFadesAScreenOutBeforeHidingIt) {
    const Ref<MenuScreenBase> hint = MakeScreen<MenuScreenBase>("hint");
    hint->GetComponent<CanvasGroup>()->set_alpha(0.0f);
    const Ref<GameObject> go = GameObject::Create("Toggle");
    // Kept inactive while the component is added, so that its screen is set before activation
    // starts it.
    go->SetActive(false);
    const Ref<MenuScreenToggle> toggle = go->AddComponent<MenuScreenToggle>();
    toggle->screen = hint;
    go->SetActive(true);
    toggle->SetVisible(true);
    Step(40);
    EXPECT_FLOAT_EQ(Painted("hint picture"), 1.0f);
    toggle->SetVisible(false);
    // Halfway through the fade the object must still be active, since deactivating it at once
    // would cut the picture off.
    Step(15);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_GT(Painted("hint picture"), 0.2f);
    EXPECT_LT(Painted("hint picture"), 0.8f);
    Step(20);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Painted("hint picture"), -1.0f);
    EXPECT_EQ(hint->get_ShowCount(), 1);
}

// ---- the level-ready screen ----

class LevelReadyTest : public ScreenTest {
protected:
    // Builds by hand the three parts the screen needs: the loading object, the continue group and
    // the badge. The group starts transparent and not interactable, so a test that finds it opaque
    // and interactable knows the screen did it.
    void SetUp() override {
        ScreenTest::SetUp();
        screen = MakeScreen<LevelReadyScreen>("level ready");
        const Ref<GameObject> go = screen->gameObject();
        screen->loadingObject = Picture(go, "loading")->gameObject();
        const Ref<GameObject> group = Box(go, "continue group")->gameObject();
        group->AddComponent<CanvasGroup>()->set_alpha(0.0f);
        group->GetComponent<CanvasGroup>()->set_interactable(false);
        screen->continueGroup = group->AddComponent<CanvasGroupTransition>();
        // A quarter of a second is 15 frames, so the tests' Step(20) outlasts the prompt's fade.
        screen->continueGroup->duration = 0.25f;
        Picture(group, "continue prompt");
        screen->newInsightsBadge = Picture(go, "badge")->gameObject();
        screen->newInsightsBadge->SetActive(false);
        // Every unlocked insight seen: no badge unless a test wants one.
        for (const std::string& id : saves->GetUnlockedInsightIds()) saves->MarkInsightViewed(id, 1.0f);
        ASSERT_EQ(saves->CountUnviewedInsights(), 0);
    }
    // Loads build index 2 (held unless it activates by itself) and steps until it is ready.
    void LoadUntilReady(bool activatesAtOnce) {
        zones->LoadLevelAsync(2, activatesAtOnce, false);
        // The limit of 30 frames turns a load that does not finish into a failure instead of an
        // endless loop.
        for (int i = 0; i < 30 && !zones->get_LevelReady(); ++i) Step();
        ASSERT_TRUE(zones->get_LevelReady());
    }
    // Steps three frames before looking, to give an activation time to take effect. A call
    // therefore moves time on, also where the expected answer is false.
    bool Activated() {
        Step(3);
        return Application::loadedLevel() == 2;
    }
    Ref<LevelReadyScreen> screen;
};

TEST_F(LevelReadyTest, TheReadyLevelWaitsForThePadsContinue) {
    ScriptedPad* pad = UseController();
    stack->Push(screen.get(), PanelAnimation::In);
    Step();
    EXPECT_TRUE(Shows("loading"));
    EXPECT_FALSE(Shows("continue prompt"));
    // Action 1 is the one that continues later in this test; with no load under way it must start
    // nothing.
    Tap(pad, {1});
    EXPECT_FALSE(zones->get_IsLoading()) << "nothing to continue to";

    LoadUntilReady(false);
    EXPECT_TRUE(screen->levelReady);
    Step(20);
    EXPECT_FALSE(Shows("loading"));
    EXPECT_FLOAT_EQ(Painted("continue prompt"), 1.0f);
    EXPECT_TRUE(screen->continueGroup->canvasGroup->interactable());
    EXPECT_FALSE(Shows("badge")) << "no insight is unlocked";
    EXPECT_FALSE(Activated()) << "held until the player continues";

    Tap(pad, {1});
    EXPECT_TRUE(screen->continuing);
    // Continuing switches the prompt's input off again, so it cannot be answered a second time
    // while the level activates.
    EXPECT_FALSE(screen->continueGroup->canvasGroup->interactable());
    EXPECT_TRUE(Activated());
    EXPECT_TRUE(Shows("loading")) << "the screen survives the change, loading again until it is closed";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(LevelReadyTest, ASelfActivatingLevelOnlyMarksTheScreenReady) {
    stack->Push(screen.get(), PanelAnimation::In);
    Step();
    LoadUntilReady(true);
    EXPECT_TRUE(screen->levelReady);
    // A level that activates by itself needs no answer, so the loading picture stays and the
    // prompt is not shown.
    EXPECT_TRUE(Shows("loading"));
    EXPECT_FALSE(Shows("continue prompt"));
}

TEST_F(LevelReadyTest, ContinueTwiceInAFrameActivatesOnce) {
    stack->Push(screen.get(), PanelAnimation::In);
    Step();
    screen->Continue();  // before the level is ready: nothing
    EXPECT_FALSE(screen->continuing);
    LoadUntilReady(false);
    // No frame passes between the two calls, so the second can be stopped only by state that the
    // first changes at once.
    screen->Continue();
    screen->Continue();
    EXPECT_TRUE(Activated());
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "") << "a second activation would have been refused";
}

TEST_F(LevelReadyTest, TheTouchScreensButtonDoesNotContinueButTheOnScreenButtonDoes) {
    ScriptedTouch* touch = UseController<ScriptedTouch>();
    stack->Push(screen.get(), PanelAnimation::In);
    Step();
    LoadUntilReady(false);
    // The same action that continues from a pad is ignored from the touch controller, whose player
    // uses the on-screen button.
    Tap(touch, {1});
    EXPECT_FALSE(screen->continuing);
    EXPECT_FALSE(Activated());
    // The prompt's button calls Continue by name, as content wires it.
    const Ref<Button> button = screen->continueGroup->gameObject()->AddComponent<Button>();
    // The listener finds its method by the string "Continue", so renaming the method breaks this
    // call without a compile error.
    button->onClick().AddPersistentListener(screen, "Continue", PersistentListenerMode::Void);
    button->onClick().Invoke();
    EXPECT_TRUE(screen->continuing);
    EXPECT_TRUE(Activated());
}

TEST_F(LevelReadyTest, TheReadyEventWhileCoveredPreparesThePrompt) {
    const Ref<MenuScreenBase> over = MakeScreen<MenuScreenBase>("notice");
    stack->Push(screen.get(), PanelAnimation::In);
    Step();
    stack->Push(over.get(), PanelAnimation::None);
    Step();
    EXPECT_FALSE(Shows("loading"));
    // The level becomes ready while another page covers the screen, so the ready event has to
    // reach a screen that is not shown.
    LoadUntilReady(false);
    EXPECT_TRUE(screen->levelReady);
    // Asks the object itself, because a covered screen paints nothing whether or not its loading
    // object was switched off.
    EXPECT_FALSE(screen->loadingObject->activeSelf());
    stack->Pop(PanelAnimation::None);
    Step(20);
    EXPECT_FLOAT_EQ(Painted("continue prompt"), 1.0f);
    EXPECT_FALSE(Shows("loading"));
    screen->Continue();
    EXPECT_TRUE(Activated());
}

TEST_F(LevelReadyTest, TheBadgeShowsWithUnviewedInsights) {
    ASSERT_TRUE(saves->UnlockInsight("3", false, false));
    ASSERT_EQ(saves->CountUnviewedInsights(), 1);
    stack->Push(screen.get(), PanelAnimation::In);
    Step();
    EXPECT_FALSE(Shows("badge")) << "pushed, not yet revealed";
    const Ref<MenuScreenBase> over = MakeScreen<MenuScreenBase>("notice");
    // Covering and uncovering the screen reveals it, which is when the badge is brought up to
    // date; the push alone left it hidden.
    stack->Push(over.get(), PanelAnimation::None);
    stack->Pop(PanelAnimation::None);
    Step();
    EXPECT_TRUE(Shows("badge"));
    LoadUntilReady(false);
    Step();
    EXPECT_TRUE(Shows("badge"));
}

TEST_F(LevelReadyTest, AMissingFieldFailsAtStartNamingIt) {
    // Each pass leaves out one of the three fields and borrows the other two from the fixture's
    // complete screen, so the error can come only from the missing one.
    const std::vector<std::pair<int, std::string>> cases = {{0, "loading object"}, {1, "continue group"}, {2, "badge"}};
    for (const auto& [missing, name] : cases) {
        // Without clearing the log, the exception of the previous pass would satisfy the first
        // search below.
        Debug::ClearEntries();
        const Ref<LevelReadyScreen> broken = MakeScreen<LevelReadyScreen>("broken");
        broken->loadingObject = missing == 0 ? Ref<GameObject>() : screen->loadingObject;
        broken->continueGroup = missing == 1 ? Ref<CanvasGroupTransition>() : screen->continueGroup;
        broken->newInsightsBadge = missing == 2 ? Ref<GameObject>() : screen->newInsightsBadge;
        broken->gameObject()->SetActive(true);
        Step();
        const std::string log = testsupport::LoggedText(LogType::Exception);
        EXPECT_NE(log.find("MissingReferenceException"), std::string::npos) << name;
        EXPECT_NE(log.find(name), std::string::npos) << log;
        Object::Destroy(broken->gameObject());
    }
}

// ---- the action shortcut ----

TEST_F(MenuScreenTest, TheShortcutClosesTheTopPageThenRaisesItsEvent) {
    ScriptedPad* pad = UseController();
    const Ref<MenuScreenBase> title = MakeScreen<MenuScreenBase>("title");
    const Ref<ActionShortcut> shortcut = MakeScreen<ActionShortcut>("new game");
    std::vector<int> countsAtEvent;
    // Records the stack's size at the moment of the event. With the title page below, 1 means the
    // shortcut had already left the stack and 2 would mean the event came first.
    shortcut->get_OnAction().AddListener([&] { countsAtEvent.push_back(stack->Count()); });
    stack->Push(title.get(), PanelAnimation::None);
    stack->Push(shortcut.get(), PanelAnimation::None);
    Step();
    Tap(pad, {2});
    EXPECT_TRUE(countsAtEvent.empty()) << "another button";
    Tap(pad, {1});
    EXPECT_EQ(countsAtEvent, std::vector<int>{1}) << "closed before the event";
    Step(40);  // its fade-out
    EXPECT_FALSE(shortcut);
    EXPECT_TRUE(Shows("title picture"));
    EXPECT_FALSE(Shows("new game picture"));
}

TEST_F(MenuScreenTest, TheShortcutIgnoresTheTouchScreenAndACoveredPage) {
    ScriptedTouch* touch = UseController<ScriptedTouch>();
    const Ref<ActionShortcut> shortcut = MakeScreen<ActionShortcut>("new game");
    int raised = 0;
    shortcut->get_OnAction().AddListener([&] { ++raised; });
    stack->Push(shortcut.get(), PanelAnimation::None);
    Step();
    Tap(touch, {1});
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(stack->Count(), 1);

    // A pad can trigger the shortcut, as the test above shows, so here the covering page is what
    // holds it back. The count of 2 shows that nothing was closed either.
    ScriptedPad* pad = UseController(kPadId + 1);
    stack->Push(MakeScreen<MenuScreenBase>("over").get(), PanelAnimation::None);
    Step();
    Tap(pad, {1});
    EXPECT_EQ(raised, 0) << "covered";
    EXPECT_EQ(stack->Count(), 2);
}

}  // namespace
}  // namespace screentest
