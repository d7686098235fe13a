// The player-count option, the achievements notice opener, the vibration mirror and the touch
// layout selector.
#include "game/frontend/options/PlayerCountOption.h"

#include <gtest/gtest.h>

#include "InputOptionsTestSupport.h"
#include "game/core/GameEventId.h"
#include "game/frontend/options/SmallOptionWidgets.h"
#include "game/frontend/options/TouchLayoutOption.h"
#include "game/input/InputService.h"
#include "game/input/touch/TouchControlsController.h"

namespace {

using namespace inputoptionstest;

// Runs the player-count option inside an opened panel. A test sets up the players and the
// shared-control flag first and opens the panel afterwards, because the row is set from the mode
// at that point. The row follows the flag: shared control shows "One player", no shared control
// shows "Two players".
class PlayerCountOptionTest : public InputOptionsTest {
protected:
    // A panel whose first entry is the player-count option (entry 0 one player, entry 1 two).
    Ref<MenuPanel> OpenPlayers() {
        // The entries become items in this order: 0 is the player count, 1 the back button, 2 a
        // second selector that serves as a foreign sender.
        const Ref<GameObject> prefab = EmptyPanel("Players page");
        AddSwitch(GridOf(prefab), "Players", {"One player", "Two players"}, {1, 0});
        AddButton(GridOf(prefab), "Back", MenuCommand::Back);
        AddSwitch(GridOf(prefab), "Rumble", {"Rumble on", "Rumble off"}, {1, 0});
        const Ref<PlayerCountOption> count = prefab->AddComponent<PlayerCountOption>();
        count->panel = prefab->GetComponent<MenuPanel>();
        removeDialog = DialogPrefab();
        removeDialog->GetComponent<MenuPanel>()->titleLabel->set_text("Remove?");
        connectDialog = DialogPrefab({MenuCommand::Cancel});
        connectDialog->GetComponent<MenuPanel>()->titleLabel->set_text("Connect!");
        count->removeConfirmPrefab = removeDialog;
        count->connectPromptPrefab = connectDialog;
        const Ref<MenuPanel> panel = Open(prefab);
        // The component configured above belongs to the template. Tests must watch the one on the
        // opened panel.
        option = panel->GetComponent<PlayerCountOption>();
        // Puts the row on the entry of the current mode, so that a left or right press starts from
        // there.
        PlayerCountOption::SetupFromMode(panel->items[0]->GetComponent<OptionsMenu>());
        panel->SelectIndex(0);
        Settle();
        return panel;
    }
    // Pad B is added only when there are fewer than two players, so calling this with two already
    // present adds no third.
    void TwoPlayers() {
        if (LocalPlayerManager::get_Instance()->get_Count() < 2) LocalPlayerManager::get_Instance()->AddPlayer(kPadB);
        game->set_SharedControl(false);
    }
    // Player 2 leaves (its pad goes with it).
    void OnePlayer() {
        while (LocalPlayerManager::get_Instance()->get_Count() > 1) LocalPlayerManager::get_Instance()->RemovePlayerAt(1);
        game->set_SharedControl(true);
    }
    // A new pad plugged in for a second player.
    void ConnectSecondPad() {
        // The id is offset from pad B's to keep the new pad distinct from it. The controller is
        // added before the player that refers to it by that id.
        InputWrapper::get_InputManager()->AddController(std::make_unique<ScriptedPad>(kPadB + 10, &Device()));
        LocalPlayerManager::get_Instance()->AddPlayer(kPadB + 10);
    }
    Ref<PlayerCountOption> option;
    Ref<GameObject> removeDialog, connectDialog;
};

TEST_F(PlayerCountOptionTest, TwoPlayersSetToOneAskThenTheNextChangeDropsPlayerTwoAndResumes) {
    TwoPlayers();
    const Ref<MenuPanel> panel = OpenPlayers();
    EXPECT_TRUE(Visible("Two players"));
    // The message climbs from the back button and names the second selector as its source. The
    // option hears it but must compare the source with its own row and ignore it.
    panel->items[1]->SendMessageUpwards(OptionsMenu::kNextMessage, Ref<Component>(panel->items[2]->GetComponent<OptionsMenu>()));
    EXPECT_FALSE(option->awaitingAnswer) << "another selector of the panel is not the player count";
    // Left moves from "Two players" to "One player". This first change only asks: the count stays
    // at two and the game stays paused until the answer.
    Press(InputAction::MenuLeft);
    Settle();
    EXPECT_TRUE(option->awaitingAnswer);
    EXPECT_TRUE(MenuPanel::currentDialog) << "the question is shown";
    EXPECT_EQ(LocalPlayerManager::get_Instance()->get_Count(), 2);
    EXPECT_TRUE(game->IsPaused());

    Press(InputAction::Jump);  // the affirmative answer: its activation is the next change
    Step();
    EXPECT_EQ(LocalPlayerManager::get_Instance()->get_Count(), 1);
    EXPECT_EQ(closeAll, 1);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(option->awaitingAnswer);
}

TEST_F(PlayerCountOptionTest, OneSetToTwoPromptsAndASecondControllerClosesAndResumesWithoutInput) {
    OnePlayer();
    const Ref<MenuPanel> panel = OpenPlayers();
    EXPECT_TRUE(Visible("One player"));
    // Right moves from "One player" to "Two players". With no second player present the option
    // opens the prompt and waits, and the menus stay open.
    Press(InputAction::MenuRight);
    Settle();
    EXPECT_TRUE(option->waitingForController);
    EXPECT_TRUE(MenuPanel::currentDialog);
    EXPECT_TRUE(Visible("Answer 10")) << "the prompt is painted, with its one (cancel) answer";
    EXPECT_EQ(closeAll, 0);
    // Nothing is pressed from here on: the arrival of the second player alone has to end the wait,
    // within one step.
    ConnectSecondPad();
    Step();
    EXPECT_EQ(closeAll, 1);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(option->waitingForController);
}

TEST_F(PlayerCountOptionTest, MessageTwentyTwoShowsTheCurrentModeTheNextFrame) {
    OnePlayer();
    const Ref<MenuPanel> panel = OpenPlayers();
    EXPECT_TRUE(Visible("One player"));
    // The flag changes while the page is already on screen, so the row still shows the old mode
    // until the message arrives.
    game->set_SharedControl(false);
    IntEventArgs joined(kPadB);
    BroadcastPlatformMessage(PlatformMessage::kControllerJoined, 0, &joined);
    // The message only marks a refresh. The row is updated in the next frame, which also clears
    // the mark.
    EXPECT_TRUE(option->refreshPending);
    Step();
    EXPECT_FALSE(option->refreshPending);
    Settle();
    EXPECT_TRUE(Visible("Two players"));
    EXPECT_FALSE(Visible("One player"));
}

class SmallOptionWidgetsTest : public InputOptionsTest {};

TEST_F(SmallOptionWidgetsTest, AchievementsUnavailableOpensTheNoticeOnlyOnTheCurrentPanel) {
    const Ref<GameObject> notice = PanelPrefab("Notice", {"Signed out"});
    const Ref<GameObject> prefab = PanelPrefab("Options", {"Achievements"});
    prefab->AddComponent<AchievementsNoticeOpener>()->noticePrefab = notice;
    const Ref<MenuPanel> options = Open(prefab);
    // Opening this panel second makes it the current one, so the options panel, which carries the
    // notice opener, must let the event pass.
    const Ref<MenuPanel> other = Open(PanelPrefab("Other", {"Other entry"}));
    ASSERT_TRUE(other->IsCurrentPanel());
    EventManager::Raise(GameEventId::AchievementsUnavailable);
    Settle();
    EXPECT_FALSE(options->childPanel);
    EXPECT_FALSE(Visible("Signed out"));

    // Brings the options panel back to the front. The same event now opens the notice as its
    // child.
    options->Reveal();
    Settle();
    ASSERT_TRUE(options->IsCurrentPanel());
    EventManager::Raise(GameEventId::AchievementsUnavailable);
    Settle();
    EXPECT_TRUE(options->childPanel);
    EXPECT_TRUE(Visible("Signed out"));
}

TEST_F(SmallOptionWidgetsTest, TheVibrationMirrorShowsTheServiceFlagAtEachShow) {
    const Ref<GameObject> prefab = EmptyPanel("Mirror page");
    AddSwitch(GridOf(prefab), "Vibration", {"Rumble on", "Rumble off"}, {1, 0});
    prefab->AddComponent<VibrationOptionMirror>()->panel = prefab->GetComponent<MenuPanel>();
    // Set before the panel opens, since the mirror reads the flag when the panel is shown. The
    // entries are on first and off second, so false selects the second one.
    InputService::Get()->SetEnabled(false);
    const Ref<MenuPanel> panel = Open(prefab);
    EXPECT_TRUE(Visible("Rumble off"));
    InputService::Get()->SetEnabled(true);
    // Changing the flag is not enough to move the row; showing the content again makes the mirror
    // read it.
    panel->ShowContent(false);
    Settle();
    EXPECT_TRUE(Visible("Rumble on"));
    EXPECT_FALSE(Visible("Rumble off"));
}

TEST_F(SmallOptionWidgetsTest, ChoosingATouchLayoutRequestsItUnlessItIsCurrent) {
    // Both layouts are static and keep their values between tests, so they get a known start.
    TouchControlsController::set_CurrentLayout(0);
    TouchControlsController::set_RequestedLayout(0);
    const Ref<GameObject> prefab = EmptyPanel("Touch page");
    // The on/off numbers are all zero because the entry's position is what matters: 0 is Standard,
    // 1 Compact and 2 Pad.
    AddSwitch(GridOf(prefab), "Layout", {"Standard", "Compact", "Pad"}, {0, 0, 0});
    const Ref<TouchLayoutOption> layout = prefab->AddComponent<TouchLayoutOption>();
    layout->Menu = prefab->GetComponent<MenuPanel>();
    layout->Option = GridOf(prefab)->GetComponentInChildren<OptionsMenu>(true);
    // Made current before opening, so that the row starts on Compact and not on its first entry.
    TouchControlsController::set_CurrentLayout(1);
    const Ref<MenuPanel> panel = Open(prefab);
    EXPECT_TRUE(Visible("Compact")) << "the current layout is shown";
    const Ref<OptionsMenu> selector = panel->GetComponent<TouchLayoutOption>()->Option;

    // Drops whatever was recorded while the panel opened, so the counts below cover only the
    // choices made here.
    messages.codes.clear();
    TouchLayoutOption::OnLayoutChosen(selector);
    EXPECT_EQ(messages.Count(PlatformMessage::kTouchLayoutRequested), 0) << "the current layout sends nothing";

    panel->SelectIndex(0);
    // The row goes from 1 to 2, back to 1 and on to 0. Compact stays current throughout, so only
    // the first and last steps send a request: two messages, with layout 0 as the one left
    // requested.
    Press(InputAction::MenuRight);  // Pad
    Press(InputAction::MenuLeft);   // Compact is current: nothing
    Press(InputAction::MenuLeft);   // Standard
    EXPECT_EQ(TouchControlsController::get_RequestedLayout(), 0) << "the second choice waits";
    EXPECT_EQ(messages.Count(PlatformMessage::kTouchLayoutRequested), 2);
}

}  // namespace
