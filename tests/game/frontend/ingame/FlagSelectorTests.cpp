/*
 * Drives the pause menu's tab bar with a scripted pad and checks both the bar's own index and what
 * the canvas paints. SetUp puts the bar on a pause page above a title page, so the tests can cover
 * the page, resume from it, or see what stays on the stack. Steps past either end show up as
 * clicks on the arrow buttons, counted in the fixture. Some tests stop the game time, which
 * TearDown starts again.
 */
#include "game/frontend/ingame/FlagSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/object/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "game/core/OverlayHooks.h"
#include "game/frontend/menus/ScreenTestSupport.h"
#include "support/EngineFixture.h"
#include "support/InterfacePortStub.h"
#include "support/RootServices.h"

namespace screentest {
namespace {

// The pause page over a title page: a row of three tabs (ids 10, 20, 30) in one group, a
// highlight, and the two arrow buttons with a pressed sprite each.
class TabBarTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        title = MakeScreen<MenuScreenBase>("title");
        pause = MakeScreen<MenuScreenBase>("pause menu");
        const Ref<GameObject> page = pause->gameObject();
        const Ref<GameObject> row = Box(page, "tabs")->gameObject();
        // The row is inactive while it is wired, since the bar checks its owner and highlight when
        // it wakes.
        row->SetActive(false);
        group = row->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const Ref<RectTransform> rt = Box(row, "tab " + std::to_string(i));
            // The tabs stand at x -100, 0 and 100 and are 80 wide, so their centres are far enough
            // apart for PaintedHighlightTab to tell them from each other.
            rt->set_anchoredPosition({float(-100 + 100 * i), 0.0f});
            rt->set_sizeDelta({80, 30});
            const Ref<Image> image = rt->gameObject()->AddComponent<Image>();
            const Ref<Toggle> toggle = rt->gameObject()->AddComponent<Toggle>();
            toggle->set_targetGraphic(image);
            toggle->set_group(group);
            // The ids 10, 20 and 30 differ from the indices 0 to 2, so a mix-up of id and index
            // would fail a test.
            rt->gameObject()->AddComponent<MenuTab>()->Id = 10 * (i + 1);
        }
        highlight = Picture(page, "highlight");
        highlight->GetComponent<RectTransform>()->set_sizeDelta({80, 4});
        first = Arrow(page, "first arrow", firstClicks);
        last = Arrow(page, "last arrow", lastClicks);
        bar = row->AddComponent<FlagSelector>();
        bar->ownerScreen = pause;
        bar->highlight = highlight->transform();
        bar->firstArrowButton = first;
        bar->lastArrowButton = last;
        row->SetActive(true);
        stack->Push(title.get(), PanelAnimation::None);
        stack->Push(pause.get(), PanelAnimation::None);
        Step();
        // Nothing here fills the list: by now the bar has gathered the row's three toggles itself.
        ASSERT_EQ(bar->toggles.size(), 3u);
    }
    void TearDown() override {
        // The time scale is global, so a test that stopped it would otherwise stop the tests after
        // it.
        Time::set_timeScale(1.0f);
        ScreenTest::TearDown();
    }
    // The listener keeps a reference to the counter, so the counter must outlive the button; the
    // callers pass fixture members.
    Ref<Button> Arrow(const Ref<GameObject>& page, const std::string& name, int& clicks) {
        const Ref<Image> image = Picture(page, name);
        const Ref<Button> button = image->gameObject()->AddComponent<Button>();
        button->set_transition(Selectable::Transition::SpriteSwap);
        SpriteState sprites;
        // The sprite needs no texture, as the tests only compare which sprite is painted.
        sprites.pressedSprite = Sprite::Create(Ref<Texture2D>(), Rect(0, 0, 32, 32), {0.5f, 0.5f}, 100);
        button->set_spriteState(sprites);
        button->onClick().AddListener([&clicks] { ++clicks; });
        return button;
    }
    // The sprite the canvas paints the arrow with (unset: its own, none here).
    static Ref<Sprite> PaintedSprite(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        return c ? c->sprite : Ref<Sprite>();
    }
    // The tab under the painted highlight (by the centres of their painted rects), -1 for none.
    static int PaintedHighlightTab() {
        CanvasDrawList::Build();
        const CanvasDrawCommand* h = CanvasDrawList::Find("highlight");
        if (h == nullptr) return -1;
        for (int i = 0; i < 3; ++i) {
            const CanvasDrawCommand* tab = CanvasDrawList::Find("tab " + std::to_string(i));
            // The centres are compared in both directions with half a unit of slack, so the
            // highlight's smaller height does not matter but a highlight between two tabs gives
            // -1.
            if (tab != nullptr && (tab->rect.center() - h->rect.center()).magnitude() < 0.5f) return i;
        }
        return -1;
    }

    Ref<MenuScreenBase> title, pause;
    Ref<ToggleGroup> group;
    Ref<Image> highlight;
    Ref<Button> first, last;
    Ref<FlagSelector> bar;
    int firstClicks = 0, lastClicks = 0;
};

TEST_F(TabBarTest, SteppingPastTheFirstTabPressesItsArrowForAFlashOfRealTime) {
    ScriptedPad* pad = UseController();
    // Starting from the middle tab, the first press still has a tab to go to and the second runs
    // into the end.
    bar->SelectIndex(1);
    Step();
    EXPECT_EQ(PaintedHighlightTab(), 1);
    Time::set_timeScale(0.0f);  // the pause menu runs on real time
    Tap(pad, {ActionId(FlagSelector::kPreviousButton)});
    EXPECT_EQ(bar->SelectedIndex(), 0);
    EXPECT_EQ(PaintedHighlightTab(), 0);
    EXPECT_EQ(firstClicks, 0) << "not at the end yet";

    Tap(pad, {ActionId(FlagSelector::kPreviousButton)});
    EXPECT_EQ(bar->SelectedIndex(), 0) << "no wrap";
    EXPECT_EQ(firstClicks, 1) << "its click ran";
    EXPECT_TRUE(PaintedSprite("first arrow") == first->spriteState().pressedSprite);
    // The two checks lie on either side of the flash's 0.15 s: still pressed after a few frames,
    // cleared after ten more. As the time scale is 0, a flash on game time would never end.
    Step(4);
    EXPECT_TRUE(PaintedSprite("first arrow") == first->spriteState().pressedSprite);
    Step(10);
    EXPECT_FALSE(PaintedSprite("first arrow").IsSet()) << "cleared after 0.15 s";
    EXPECT_EQ(lastClicks, 0);
}

TEST_F(TabBarTest, TheDirectionAxisStepsAgainstItsSign) {
    ScriptedPad* pad = UseController();
    // From tab 1, -1 steps right to 2, the second -1 finds no tab and presses the last arrow, two
    // steps of +1 go to 1 and then 0, and -0.5 returns to 1. Half a deflection makes a whole step.
    const std::vector<std::pair<float, int>> cases = {{-1.0f, 2}, {-1.0f, 2}, {1.0f, 1}, {1.0f, 0}, {-0.5f, 1}};
    bar->SelectIndex(1);
    for (const auto& [axis, expected] : cases) {
        pad->next.insert({ActionId(FlagSelector::kStepAxis), axis});
        // Two frames pass for each value, yet the index moves by one tab at most.
        Step(2);
        EXPECT_EQ(bar->SelectedIndex(), expected) << "axis " << axis;
        EXPECT_EQ(PaintedHighlightTab(), expected);
    }
    EXPECT_EQ(lastClicks, 1) << "the second step right ran into the end";
    EXPECT_EQ(firstClicks, 0);
    Tap(pad, {ActionId(FlagSelector::kNextButton)});
    EXPECT_EQ(bar->SelectedIndex(), 2);
}

TEST_F(TabBarTest, NoTabOnOrACoveredMenuDoesNothing) {
    ScriptedPad* pad = UseController();
    // The group has to allow it before it can stay without a tab that is on.
    group->set_allowSwitchOff(true);
    group->SetAllTogglesOff();
    Tap(pad, {ActionId(FlagSelector::kNextButton)});
    Tap(pad, {ActionId(FlagSelector::kPreviousButton)});
    // With no tab on the index is -1, and a step in either direction neither picks a tab nor
    // presses an arrow.
    EXPECT_EQ(bar->SelectedIndex(), -1);
    EXPECT_EQ(firstClicks + lastClicks, 0);

    bar->SelectIndex(0);
    bar->Step(-1);  // starts a flash
    EXPECT_EQ(firstClicks, 1);
    const Ref<MenuScreenBase> options = MakeScreen<MenuScreenBase>("options");
    stack->Push(options.get(), PanelAnimation::None);
    Time::set_timeScale(0.0f);
    // The covered page gets both a step and the cancel button: the index stays at 0 and all three
    // screens stay on the stack.
    Tap(pad, {ActionId(FlagSelector::kNextButton), 2});
    // The flash waits because the page is covered, not because the time scale is 0: it runs at
    // that scale when the page is on top.
    Step(30);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    EXPECT_TRUE(bar->runningFlash) << "the flash waits while covered";
    EXPECT_EQ(stack->Count(), 3);
    stack->Pop(PanelAnimation::None);
    Step(12);
    EXPECT_FALSE(bar->runningFlash);
    EXPECT_FALSE(PaintedSprite("first arrow").IsSet());
}

TEST_F(TabBarTest, SelectByIdTakesTheLaterOfTwoTabs) {
    // The first tab now shares id 30 with the third; the search takes the last match, index 2.
    bar->toggles[0]->GetComponent<MenuTab>()->Id = 30;
    bar->Select(30);
    EXPECT_EQ(bar->SelectedIndex(), 2);
    EXPECT_EQ(PaintedHighlightTab(), 2);
    bar->Select(20);
    EXPECT_EQ(bar->SelectedIndex(), 1);
    // No tab has id 99, so the selection stays where it was.
    bar->Select(99);
    EXPECT_EQ(bar->SelectedIndex(), 1);
    // A click on a tab moves the highlight too.
    bar->toggles[0]->set_isOn(true);
    EXPECT_EQ(PaintedHighlightTab(), 0);
}

TEST_F(TabBarTest, TheCancelButtonResumesAndClosesOnlyThePauseMenu) {
    ScriptedPad* pad = UseController();
    manager->SetPaused(true, true);
    ASSERT_TRUE(manager->IsPaused());
    // Action 5 leaves the game paused; action 2 is the one that cancels.
    Tap(pad, {5});
    EXPECT_TRUE(manager->IsPaused());
    Tap(pad, {2});
    EXPECT_FALSE(manager->IsPaused());
    // The page leaves the stack at once, but its object lives on until the fade-out ends, so the
    // reference is tested after more frames.
    EXPECT_EQ(stack->Count(), 1);
    Step(40);  // its fade-out
    EXPECT_FALSE(pause);
    EXPECT_TRUE(Shows("title picture"));
}

TEST_F(TabBarTest, AResumeThatClosedThePauseMenuAlreadyLeavesTheScreenUnderIt) {
    ScriptedPad* pad = UseController();
    // The interface's close of its menus takes the pause page off itself.
    const Ref<gametest::InterfacePortStub> port = gametest::InterfacePortStub::Install();
    port->closeMenus = [this] { stack->RemoveAt(stack->Count() - 1, PanelAnimation::Both); };
    manager->SetPaused(true, true);
    Tap(pad, {16});  // the second cancel button
    EXPECT_FALSE(manager->IsPaused());
    // Had the bar popped a screen after the interface already removed the pause page, the title
    // would be gone and the stack empty.
    ASSERT_EQ(stack->Count(), 1);
    EXPECT_TRUE(stack->Top().component() == title);
}

TEST_F(TabBarTest, OpenAchievementsAsksWithTheBarAsSender) {
    std::vector<Ref<GameObject>> senders;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                         // The request carries no arguments; the sender alone
                                         // tells who asked.
                                         EXPECT_EQ(args, nullptr);
                                         senders.push_back(sender);
                                     }),
                                     GameEventId::ShowAchievementsRequested);
    bar->OpenAchievements();
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_TRUE(senders[0] == bar->gameObject());
}

TEST_F(TabBarTest, AMissingOwnerOrHighlightFailsOnWake) {
    // Round 0 leaves out the owner and sets the highlight; round 1 does the reverse, so each log
    // can name just one cause.
    for (int missing : {0, 1}) {
        // Clearing the log keeps the first round's exception from satisfying the second.
        Debug::ClearEntries();
        const Ref<GameObject> go = GameObject::Create("broken tabs");
        go->SetActive(false);
        const Ref<FlagSelector> broken = go->AddComponent<FlagSelector>();
        if (missing != 0) broken->ownerScreen = pause;
        if (missing != 1) broken->highlight = highlight->transform();
        // The bar wakes here. Its exception ends up in the log instead of leaving this call, so
        // the test reads the log.
        go->SetActive(true);
        const std::string log = testsupport::LoggedText(LogType::Exception);
        EXPECT_NE(log.find("MissingReferenceException"), std::string::npos);
        EXPECT_NE(log.find(missing == 0 ? "owner" : "highlight"), std::string::npos) << log;
    }
    // Resuming needs the interface.
    Object::DestroyImmediate(testsupport::RootComponent<InGameUIManager>());
    // ResumeGame is static, so it is called without a bar; with the interface destroyed it throws.
    EXPECT_THROW(FlagSelector::ResumeGame(), NullReferenceException);
}

}  // namespace
}  // namespace screentest
