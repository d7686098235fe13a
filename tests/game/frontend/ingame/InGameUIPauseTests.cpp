// The in-game interface's pause, menus and level transitions: the pause button through the
// game manager, the pages the interface pushes on its stack, and the hold between a level being
// ready and its zone being entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/InterfacePort.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/stack/StackScreen.h"
#include "support/RootServices.h"

using namespace game;

namespace {

// SetUp binds the pause action to this key and PressPause presses the same one, so both have to go
// on using this constant. A press then takes the real route through keyboard, button table and
// interface.
constexpr KeyCode kPauseKey = KeyCode::P;

// Builds a whole interface the way the game root does, then drives it by key presses, bus events
// and direct calls. What comes out is read from four places: the page stack, the game's paused
// state, the global time scale and the list of events heard. The time scale and the paused state
// are checked apart because a level transition can stop time without pausing.
class InGameUIPauseTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        input = &ScriptedInput::Install();
        savedInstantiator_ = GameRoot::prefabInstantiator();
        // The hook ignores the prefab it is given and hands back the object from MakeInterface, so
        // "InterfacePrefab" below is just a placeholder that triggers the call. It has to be in
        // place before the root is activated.
        GameRoot::prefabInstantiator() = [this](const Ref<GameObject>&) -> Ref<Object> { return MakeInterface(); };
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("InterfacePrefab"));
        // Activation comes last, so that the GameRoot component finds its prefab list already
        // filled when it wakes.
        rootObject->SetActive(true);
        ui = testsupport::RootComponent<InGameUIManager>();
        game = GameManager::get_Instance();
        game->set_StateDirect(PlayState::Playing);
        ZoneManager::Get()->SetZone(1);
        ui->set_PauseMenuOnPause(true);
        // The first player's keyboard, with the pause button on P.
        InputManager* inputs = InputWrapper::get_InputManager();
        inputs->AddController(InputController::Create<KeyboardMouseController>("Keys", 7, &inputs->get_Device()));
        // The id 7 must match the one given to the keyboard controller above. Index 0 maps to it
        // and other indexes give -1, which leaves a single player.
        InputHooks::Get().playerIdAt = [](int index) { return index == 0 ? 7 : -1; };
        inputs->get_Device().Table(1).ClearButtons();
        inputs->get_Device().AddButtonBinding(1, ActionId(InGameUIManager::kPauseButton), int(kPauseKey), 1.0f);
        // Heard can count only the events listed here. A test that counts another event would read
        // 0 until its id is added to this list.
        for (const GameEventId id : {GameEventId::GamePaused, GameEventId::GameResumed, GameEventId::InterfaceInputBlocked,
                                     GameEventId::PanelChangesQuery})
            testsupport::Bus()->AddListener(
                GameEventHandler([this](GameEventId heardId, Ref<GameObject>, GameEventArgs*) { heard.push_back(int(heardId)); }), id);
        Step();
    }
    void TearDown() override {
        // The instantiator is shared state and the hook captures this fixture. Left in place, it
        // would point at a destroyed object when the next test builds its root.
        GameRoot::prefabInstantiator() = savedInstantiator_;
        InputHooks::Reset();
        PlatformTest::TearDown();
    }

    // The template stays inactive so that its StackScreen does not start on the template itself.
    // Copies take the "(Clone)" suffix, which is why the tests compare names such as "Pause
    // Menu(Clone)".
    static Ref<GameObject> PagePrefab(const std::string& name) {
        const Ref<GameObject> page = GameObject::Create(name);
        page->SetActive(false);
        page->AddComponent<StackScreen>();
        return page;
    }
    // Assembles the interface while it is inactive and activates it at the end, so the managers
    // wake with their stack, root and page prefabs already set. It also fills the fixture's stack
    // member, which is therefore valid only after SetUp has activated the root.
    Ref<GameObject> MakeInterface() {
        const Ref<GameObject> go = GameObject::Create("Interface(Clone)");
        go->SetActive(false);
        go->AddComponent<GameManager>();
        const Ref<InGameUIManager> manager = go->AddComponent<InGameUIManager>();
        const Ref<GameObject> pages = GameObject::Create("Pages");
        pages->transform()->SetParent(go->transform(), false);
        stack = pages->AddComponent<MenuPanelStack>();
        manager->panelStack = stack;
        manager->panelRoot = pages->transform();
        manager->pauseMenuPrefab = PagePrefab("Pause Menu");
        manager->controllerRemovedPrefab = PagePrefab("Controller Removed");
        manager->quitPanelPrefab = PagePrefab("Quit");
        manager->loadingPanelPrefab = PagePrefab("Level Ready");
        const Ref<GameObject> loading = GameObject::Create("Loading Screen");
        loading->transform()->SetParent(go->transform(), false);
        loading->SetActive(false);
        manager->loadingScreen = loading->AddComponent<kits::widgets::UIWidget>();
        go->SetActive(true);
        return go;
    }

    // Runs one frame with the key down and one with it up. The second frame gives the interface
    // time to act on the press and makes the next call count as a new press instead of a held key.
    void PressPause() {
        input->Press(kPauseKey);
        Step();
        input->Release(kPauseKey);
        Step();
    }
    // The count is checked first so that Top is not asked of an empty stack.
    std::string TopName() const { return stack->Count() == 0 ? "(empty)" : stack->Top().component()->gameObject()->name(); }
    int Heard(GameEventId id) const { return int(std::count(heard.begin(), heard.end(), int(id))); }
    // The arguments live on this function's stack and are passed by pointer, so they are valid
    // only while the dispatch runs.
    void Dispatch(GameEventId id, int levelId) {
        ZoneEventArgs args(false, levelId, false);
        testsupport::Bus()->Dispatch(id, {}, &args);
    }

    ScriptedInput* input = nullptr;
    Ref<InGameUIManager> ui;
    Ref<GameManager> game;
    Ref<MenuPanelStack> stack;
    std::vector<int> heard;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
};

// Follows three presses: the first pauses, the second only sends the query to the open panel, and
// the third resumes because the dialog flag is set.
TEST_F(InGameUIPauseTest, ThePauseButtonPausesUnderThePausePageAndTheNextPressAsksTheOpenPanel) {
    PressPause();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Heard(GameEventId::GamePaused), 1);
    ASSERT_EQ(stack->Count(), 1);
    EXPECT_EQ(TopName(), "Pause Menu(Clone)");
    EXPECT_TRUE(ui->get_PauseMenuPage()->enabled());
    EXPECT_TRUE(ui->IsMenuOpen());

    // The next press asks the open panel about pending changes (event 57); nothing resumes yet.
    PressPause();
    EXPECT_EQ(Heard(GameEventId::PanelChangesQuery), 1);
    EXPECT_TRUE(game->IsPaused());

    // With a dialog of the menus open, the press resumes at once: the page goes.
    InGameUIManager::dialogOpen() = true;
    PressPause();
    // The press uses the flag up, so one setting of it serves one resume.
    EXPECT_FALSE(InGameUIManager::dialogOpen());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Heard(GameEventId::GameResumed), 1);
    // Still 1 after the third press: the dialog path resumes without asking the panel again.
    EXPECT_EQ(Heard(GameEventId::PanelChangesQuery), 1);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_FALSE(ui->IsMenuOpen());
}

// Presses are refused twice, once during the load and once while the ready level waits. If a
// refused press flipped a remembered toggle, the last press would come out as a resume and leave
// the game running.
TEST_F(InGameUIPauseTest, APressTheGameRefusesDoesNotTurnTheNextOneAround) {
    // While a level loads the interface is busy and the game refuses to pause.
    Dispatch(GameEventId::LevelLoadStarted, 2);
    EXPECT_TRUE(ui->IsBusy());
    EXPECT_TRUE(ui->IsLoadingScreenShown());
    EXPECT_EQ(TopName(), "Level Ready(Clone)");
    PressPause();
    EXPECT_FALSE(game->IsPaused());
    Dispatch(GameEventId::LevelLoadReady, 2);
    // Time stands still here although IsPaused stays false: the transition stops the time scale
    // itself, without going through the game's pause.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Heard(GameEventId::InterfaceInputBlocked), 1) << "a level is ready";
    PressPause();
    EXPECT_FALSE(game->IsPaused()) << "the transition holds the game";
    // During the hold an exit is not carried out but remembered, so the call returns false while
    // ExitRequested turns true.
    EXPECT_FALSE(ui->TryExitNow());
    EXPECT_TRUE(ui->get_ExitRequested());

    // The zone is entered: the hold ends, and the first press pauses.
    ui->set_enabled(false);  // the remembered exit would load level 1
    ui->set_enabled(true);
    Dispatch(GameEventId::ZoneChanged, 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->IsBusy());
    EXPECT_FALSE(ui->IsLoadingScreenShown());
    EXPECT_EQ(stack->Count(), 0);
    PressPause();
    EXPECT_TRUE(game->IsPaused());
}

// The hold ends in two stages. The loaded level sets the time scale from 0 back to 1, and the zone
// change later clears the busy state; a press between the two is still refused.
TEST_F(InGameUIPauseTest, TheLevelLetInAfterItsReadyPointRunsItsTimeAgainWhileStillBusy) {
    Dispatch(GameEventId::LevelLoadStarted, 2);
    Dispatch(GameEventId::LevelLoadReady, 2);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The level comes in: only physics steps let the characters enter its first zone.
    static_cast<Component*>(ui.get())->OnLevelWasLoaded(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ui->IsBusy()) << "until the zone is entered";
    PressPause();
    EXPECT_FALSE(game->IsPaused());
    Dispatch(GameEventId::ZoneChanged, 2);
    EXPECT_FALSE(ui->IsBusy());
    // A level loaded outside a transition leaves the time scale alone.
    Time::set_timeScale(0.5f);
    // The scale of 0.5 is neither the stopped nor the normal value, so both a stop and a restart
    // by this call would show.
    static_cast<Component*>(ui.get())->OnLevelWasLoaded(2);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // The time scale is global and is put back to normal here.
    Time::set_timeScale(1.0f);
}

TEST_F(InGameUIPauseTest, TheQuitPageQuitsOnYesAndAsksOnlyOnce) {
    // A quit page that is a confirmation dialog.
    const Ref<GameObject> dialogPrefab = GameObject::Create("Quit Dialog");
    dialogPrefab->SetActive(false);
    dialogPrefab->AddComponent<ConfirmDialog>();
    ui->quitPanelPrefab = dialogPrefab;
    ui->OpenQuitPanel();
    // The second call finds the page already open and pushes nothing, which keeps the count at 1.
    ui->OpenQuitPanel();
    EXPECT_EQ(stack->Count(), 1) << "one question at a time";
    ASSERT_TRUE(ui->get_QuitPanel());
    Step();
    const Ref<ConfirmDialog> dialog = ui->get_QuitPanel()->GetComponent<ConfirmDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(Application::quitRequested());
    dialog->Confirm();
    EXPECT_TRUE(Application::quitRequested());
    // The quit request is application-wide and would otherwise still be set for the tests that
    // follow.
    Application::ResetQuitForTests();
}

// A title page lies under the pause page, so the resume has to take exactly one page off and
// enable the one it uncovers. The late press must not pause the game again.
TEST_F(InGameUIPauseTest, ResumingClosesOnlyThePausePageAndAPressInItsFrameIsIgnored) {
    const Ref<GameObject> title = Object::Instantiate(PagePrefab("Title")).As<GameObject>();
    title->transform()->SetParent(ui->PanelRoot(), false);
    stack->Push(title->GetComponent<StackScreen>().get(), PanelAnimation::Both);
    PressPause();
    ASSERT_EQ(TopName(), "Pause Menu(Clone)");
    ASSERT_EQ(stack->Count(), 2);

    // The controllers take the press after the interface's update: it reads it the frame after.
    input->Press(kPauseKey);
    Step();
    ui->ResumeGame();
    input->Release(kPauseKey);
    // Two frames, because a press left over from the resume's frame would be read only in the
    // following one.
    Step(2);
    EXPECT_FALSE(game->IsPaused()) << "the press of the resume's frame";
    EXPECT_EQ(TopName(), "Title(Clone)");
    EXPECT_TRUE(title->GetComponent<StackScreen>()->enabled()) << "revealed";

    // With the quit page up the button does nothing.
    ui->OpenQuitPanel();
    ASSERT_TRUE(ui->get_QuitPanel());
    PressPause();
    EXPECT_FALSE(game->IsPaused());
}

// The dialog flag alone would let the press resume at once, but the open insight wins. The flag is
// not set again before the last press, so the refused press must have left it standing.
TEST_F(InGameUIPauseTest, WhatHoldsTheGameBlocksTheResume) {
    PressPause();
    ASSERT_TRUE(game->IsPaused());
    InGameUIManager::dialogOpen() = true;
    ui->set_IsInsightOpen(true);
    EXPECT_FALSE(ui->CanUnpause());
    PressPause();
    EXPECT_TRUE(game->IsPaused());
    ui->set_IsInsightOpen(false);
    PressPause();
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(InGameUIPauseTest, ALostControllerPausesUnderThePauseMenuWithItsPopupOnTop) {
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerRemoved, 1, nullptr);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_TRUE(ui->IsMenuOpen());
    // Two pages from one message: the pause menu below and the popup above it.
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_EQ(TopName(), "Controller Removed(Clone)");
    EXPECT_EQ(Heard(GameEventId::GamePaused), 1) << "the menu is open: event 43 opens no second one";
    // Again, menu open: only the popup.
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerRemoved, 1, nullptr);
    // The stack grows from 2 to 3, since the second message adds another popup but no second pause
    // menu.
    EXPECT_EQ(stack->Count(), 3);
}

TEST_F(InGameUIPauseTest, TheGameManagersQuestionsThroughThePortReachThePause) {
    const InterfaceRef<InterfacePort> port = InterfacePort::Find();
    ASSERT_TRUE(port);
    ui->PauseToggle(true);
    port->TogglePauseForPlayer(1);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_TRUE(ui->IsMenuOpen());
    // Outside a transition the exit is accepted, unlike in the hold between level ready and zone
    // entry, where the same call returns false.
    EXPECT_TRUE(port->TryExitNow());
    port->CloseMenus();
    EXPECT_FALSE(ui->IsMenuOpen());
    EXPECT_EQ(stack->Count(), 0);
}

}  // namespace
