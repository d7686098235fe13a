/*
 * Tests two kinds of menu entry that depend on an owner screen: pages of a snapping view, and rows
 * that forward controller buttons. The page tests drive the view with a simulated mouse, one frame
 * per Step, and count the select sounds still playing. The row tests boot the game, register a
 * fake pad and a touch controller, and choose the current one through an input hook that returns
 * currentId. Both fixtures enable the screen's panel in SetUp, so a test has to switch it off to
 * see an entry go quiet.
 */
#include "game/ui/widgets/MenuItemBase.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/io/Application.h"
#include "engine/io/PlayFlag.h"
#include "game/core/Boot.h"
#include "game/data/TestTempFolder.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/ui/widgets/SnappingViewSupport.h"
#include "kits/audio/AudioController.h"

using namespace engine;
using game::MenuItemBase;
using game::MenuRowBase;
using game::ScrollState;
using kits::audio::AudioController;

namespace {

// The sub-item is 30 long, so a click that was started is still playing when the test counts.
// SelectSounds relies on this, because it counts playing objects and not starts.
constexpr const char* kSounds = R"({ "categories": [ { "name": "UI", "items": [
    { "id": "ui_click", "subItems": [ { "length": 30.0 } ] } ] } ] })";

class MenuItemBaseTest : public snaptest::SnappingViewTest {
protected:
    void SetUp() override {
        SnappingViewTest::SetUp();
        std::string error;
        ASSERT_TRUE(AudioController::LoadConfigText(kSounds, &error)) << error;
        screen = GameObject::Create("Screen")->AddComponent<game::StackScreen>();
        screen->panelEnabled = true;
    }
    void TearDown() override {
        AudioController::Clear();
        // The play flag is global and one of the tests in this file turns it off, so it is
        // restored for whatever runs next.
        engine::SetPlayingForTests(true);
        SnappingViewTest::TearDown();
    }
    // The screen has to be assigned before the first Step, because an entry without one logs an
    // error when it starts.
    void BuildEntries(int pages) {
        Build<MenuItemBase>(pages);
        for (const Ref<game::SnapPageItem>& item : items) item.As<MenuItemBase>()->ownerScreen = screen;
    }
    static int SelectSounds() { return int(AudioController::GetPlayingAudioObjectsById("ui_click").size()); }

    Ref<game::StackScreen> screen;
};

TEST_F(MenuItemBaseTest, OnlyPagesReachedWhileCoastingSound) {
    BuildEntries(8);
    std::vector<ScrollState> statesAtChange;
    // Records the scroll state at the moment of each page change. The number of Coasting entries
    // is then the number of sounds expected.
    scroll->onPageChanged.AddListener([&](int) { statesAtChange.push_back(scroll->State()); });
    Step();
    EXPECT_EQ(SelectSounds(), 0);  // start-up
    // A fast flick carries the content across several pages.
    input->MoveMouse(Centre());
    input->Press(KeyCode::Mouse0);
    Step();
    for (int i = 1; i <= 3; ++i) {
        // The pointer moves 120 to the left per frame, 360 in all, and is released while still
        // moving, so the view goes on coasting through further pages.
        input->MoveMouse(Centre({-120.0f * float(i), 0}));
        Step();
    }
    input->Release(KeyCode::Mouse0);
    Step(120);
    const int coasting = int(std::count(statesAtChange.begin(), statesAtChange.end(), ScrollState::Coasting));
    std::string seen;
    for (ScrollState s : statesAtChange) seen += std::to_string(int(s)) + " ";
    // At least two pages must be reached while coasting, or the equality below could hold with
    // hardly any sound played. The recorded states are printed when this fails.
    EXPECT_GE(coasting, 2) << seen;
    EXPECT_EQ(SelectSounds(), coasting);
    // Buttons, clicks and scrolls by code stay silent.
    const int before = SelectSounds();
    scroll->PreviousPage();
    Step(30);
    Click(Centre({-200, 0}));
    Step(30);
    scroll->ScrollToPage(0);
    Step(30);
    // Ending on page 0 shows that the view did move, so the unchanged sound count is not due to
    // nothing having happened.
    EXPECT_EQ(PaintedAtCentre(), "page0");
    EXPECT_EQ(SelectSounds(), before);
}

TEST_F(MenuItemBaseTest, EntriesOfACoveredScreenAreNotInteractableButStillFollowTheView) {
    BuildEntries(3);
    Step();
    Ref<MenuItemBase> first = items[0].As<MenuItemBase>();
    EXPECT_TRUE(first->IsInteractable());
    screen->OnCovered(false);
    screen->panelEnabled = false;
    EXPECT_FALSE(first->IsInteractable());
    // The view is scrolled by code while the screen is covered: isCurrent must still pass from
    // page 0 to page 2, although the entries refuse interaction.
    scroll->ScrollToPage(2);
    Step(30);
    EXPECT_FALSE(first->isCurrent);
    EXPECT_TRUE(items[2]->isCurrent);
    // With its owner screen destroyed, an entry has to answer false and not fail on the missing
    // screen.
    Object::Destroy(screen->gameObject());
    Step();
    EXPECT_FALSE(items[2].As<MenuItemBase>()->IsInteractable());
}

TEST_F(MenuItemBaseTest, AnEntryWithoutAnOwnerScreenFailsAtStart) {
    Build<MenuItemBase>(2);
    // Only the second entry gets a screen. It serves as the control: page0 must log the error and
    // page1 must not.
    items[1].As<MenuItemBase>()->ownerScreen = screen;
    Step();
    EXPECT_TRUE(Debug::Contains("MenuItemBase 'page0': no owner screen assigned"));
    EXPECT_FALSE(Debug::Contains("MenuItemBase 'page1'"));
}

// A controller whose held buttons the test sets.
class TestPad : public game::InputController {
public:
    using InputController::InputController;
    bool IsConnected() const override { return true; }
    void Update() override {
        // The last frame's state is saved before the new one is filled in. A button found in both
        // is held and not newly pressed, which is what limits OnSubmit to once per press.
        previous_.CopyFrom(current_);
        current_.Clear();
        for (int id : held) current_.Press(id, 1.0f);
    }
    std::set<int> held;
};

// Counts each callback, so that a test can tell one call per press from one call per frame.
class CountingRow : public MenuRowBase {
    ENGINE_COMPONENT(CountingRow, MenuRowBase)
public:
    void OnPreviousHeld() override { ++previous; }
    void OnNextHeld() override { ++next; }
    void OnSubmit() override { ++submits; }
    int previous = 0, next = 0, submits = 0;
};

class MenuRowBaseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataDirectory(folder.path());
        game::Boot();
        // Player 0 is mapped to currentId and every other index to -1. Changing currentId during a
        // test switches the current controller: 40 is the pad, 41 the touch screen, and 99 matches
        // neither.
        game::InputHooks::Get().playerIdAt = [this](int index) { return index == 0 ? currentId : -1; };
        game::InputManager* m = game::InputWrapper::get_InputManager();
        auto made = game::InputController::Create<TestPad>("Pad", 40, &m->get_Device());
        // The raw pointer is taken before the controller is moved into the manager, since made no
        // longer holds it afterwards.
        pad = made.get();
        m->AddController(std::move(made));
        m->AddController(game::InputController::Create<game::TouchInputController>("Touch", 41, &m->get_Device()));
        screen = GameObject::Create("Options")->AddComponent<game::StackScreen>();
        screen->panelEnabled = true;
        Ref<GameObject> rowObject = GameObject::Create("Row");
        row = rowObject->AddComponent<CountingRow>();
        row->ownerScreen = screen;
        label = GameObject::Create("Label")->AddComponent<Image>();
        row->graphics = {label};
        Step();
    }
    void TearDown() override {
        engine::SetPlayingForTests(true);
        EngineTest::TearDown();
        Application::SetDataDirectory("");
    }
    // Sets the buttons held from now on and runs the frames. They stay held after the call until
    // the next Hold replaces them.
    void Hold(std::set<int> buttons, int frames) {
        pad->held = std::move(buttons);
        Step(frames);
    }

    testsupport::TempFolder folder;
    int currentId = 40;
    TestPad* pad = nullptr;
    Ref<game::StackScreen> screen;
    Ref<CountingRow> row;
    Ref<Image> label;
};

TEST_F(MenuRowBaseTest, ASelectedRowForwardsItsButtonsEveryFrame) {
    // Makes sure the pad really is current. Otherwise the zero counts before selection would pass
    // for the wrong reason.
    ASSERT_EQ(game::InputWrapper::GetCurrentController(), pad);
    Hold({1, 3, 5}, 3);
    EXPECT_EQ(row->submits + row->previous + row->next, 0);  // not selected
    row->Select();
    EXPECT_EQ(label->color(), row->highlightColor);
    // One frame with nothing held ends the earlier press. Without it the buttons would count as
    // still held and the next Hold would bring no new press, so submits would stay 0.
    Hold({}, 1);
    Hold({1, 3, 5}, 4);
    EXPECT_EQ(row->submits, 1);  // once per press
    EXPECT_EQ(row->previous, 4);  // every frame held
    EXPECT_EQ(row->next, 4);
    row->Deselect();
    EXPECT_EQ(label->color(), row->normalColor);
    Hold({1, 3, 5}, 2);
    EXPECT_EQ(row->previous, 4);
}

TEST_F(MenuRowBaseTest, RowsOfACoveredScreenOrUnderTouchIgnoreButtons) {
    row->Select();
    screen->panelEnabled = false;
    Hold({3}, 3);
    EXPECT_EQ(row->previous, 0);
    screen->panelEnabled = true;
    currentId = 41;  // the touch screen
    Hold({3}, 3);
    EXPECT_EQ(row->previous, 0);
    currentId = 99;  // no controller
    Hold({3}, 3);
    EXPECT_EQ(row->previous, 0);
    // Back on the pad, the row responds again without a new Select. So it stayed selected
    // throughout, and the zeros above come from the screen and the controller alone.
    currentId = 40;
    Hold({3}, 3);
    EXPECT_EQ(row->previous, 3);
}

// Outside play mode the selected flag changes but the graphics are left alone, so the label keeps
// its initial white through Select, Deselect and the setter.
TEST_F(MenuRowBaseTest, OutsidePlayModeSelectingChangesOnlyTheFlag) {
    engine::SetPlayingForTests(false);
    row->Select();
    EXPECT_TRUE(row->get_IsSelected());
    EXPECT_EQ(label->color(), Color::white);
    row->Deselect();
    EXPECT_FALSE(row->get_IsSelected());
    row->set_IsSelected(true);
    EXPECT_EQ(label->color(), Color::white);
}

}  // namespace
