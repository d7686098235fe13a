/*
 * Drives menu panels with scripted controllers, keys and direct calls, and checks what they do to
 * selection, visibility, pause state, dialogs and option pages. A typical test sets fields on a
 * prefab, has Open turn it into a live panel, acts on it, and lets Step or Settle run before it
 * looks at results that need time. The panels share static state (currentPanel, openPanels,
 * currentDialog), so tests that loop over cases destroy their panels and step before the next
 * round. Side effects are read from cues, events and closeAll or from hooks put on port; where
 * earlier activity could blur a count, the record is reset just before the action.
 */
#include "game/ui/panels/MenuPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "game/frontend/insights/InsightEntryButton.h"
#include "game/ui/panels/OptionsPageTag.h"
#include "game/input/InputHooks.h"

namespace {

using namespace menutest;

// Adds nothing to MenuTest; it gives the tests their suite name and is the base that
// OptionPageMenuTest extends.
class MenuPanelTest : public MenuTest {};

// ---- panels ----

TEST_F(MenuPanelTest, AShowTweenEndingAboveHalfShowsThePanelAndAtHalfHidesIt) {
    // The pair 0.51 and 0.5 pins the comparison as strictly greater than one half.
    struct Case {
        float endAlpha;
        bool shown;
    } cases[] = {{1.0f, true}, {0.51f, true}, {0.5f, false}};
    for (const Case& k : cases) {
        const Ref<GameObject> prefab = PanelPrefab("Panel", {"Resume", "Quit"});
        // The end value has to be on the prefab before Open, because the show tween runs as part
        // of opening.
        prefab->GetComponent<TweenAlpha>()->to = k.endAlpha;
        const Ref<MenuPanel> panel = Open(prefab);
        EXPECT_EQ(panel->ready, k.shown) << k.endAlpha;
        EXPECT_EQ(panel->gameObject()->activeSelf(), k.shown) << k.endAlpha;
        EXPECT_EQ(Visible("Resume"), k.shown) << k.endAlpha;
        // Ending hidden does not give up the current slot: at 0.5 the panel is inactive and not
        // ready, yet it is still currentPanel.
        EXPECT_EQ(MenuPanel::currentPanel, panel);
        Object::Destroy(panel->gameObject());
        Step();
    }
}

TEST_F(MenuPanelTest, ALockedPanelIgnoresCloseAndOpenChild) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Resume"}));
    panel->locked = true;
    // Drops whatever was recorded up to here, so the empty check below speaks for the two refused
    // calls alone.
    cues.clear();
    panel->Close(false);
    panel->OpenChild(PanelPrefab("Child", {"Back"}));
    Settle();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Visible("Resume"));
    EXPECT_FALSE(Painted("Back"));
    // The open panel itself is not counted in openPanels, so empty here means that OpenChild
    // recorded no covered parent.
    EXPECT_TRUE(MenuPanel::openPanels.empty());
    EXPECT_TRUE(cues.empty());
    EXPECT_TRUE(game->IsPaused());
}

TEST_F(MenuPanelTest, ClosingTheOnlyPanelUnpausesWithoutClosingAllMenus) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Resume"}));
    // Input is blocked beforehand so that finding it unblocked at the end proves that closing the
    // panel did it.
    InputWrapper::SetInputBlocked(true);
    panel->Close(false);
    Settle();
    // A Ref tests false once its object is destroyed, so this tells a closed panel from one that
    // is merely hidden.
    EXPECT_FALSE(panel);
    EXPECT_FALSE(Painted("Resume"));
    EXPECT_EQ(game->get_State(), PlayState::Playing);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    // Closing the last panel lifts the pause by itself; the close-all path is a separate one and
    // must not run as well.
    EXPECT_EQ(closeAll, 0);
    EXPECT_EQ(cues, (std::vector<std::string>{MenuPanel::kCloseCue}));
}

TEST_F(MenuPanelTest, AChildCoversItsParentAndClosingItShowsTheParentAgain) {
    const Ref<MenuPanel> parent = Open(PanelPrefab("Parent", {"Options", "Quit"}));
    // Index 1 instead of the default 0, so that the return below shows a restored selection and
    // not a fresh default.
    parent->selectedIndex = 1;
    parent->OpenChild(PanelPrefab("Child", {"Volume", "Back"}));
    Settle();
    const Ref<MenuPanel> child = parent->childPanel;
    ASSERT_TRUE(child);
    EXPECT_EQ(MenuPanel::currentPanel, child);
    // A covered parent is made inactive, not destroyed; that is why it can come back with its
    // state when the child closes.
    EXPECT_FALSE(parent->gameObject()->activeSelf());
    EXPECT_FALSE(Painted("Quit"));
    EXPECT_TRUE(Visible("Volume"));
    child->Close(false);
    Settle();
    EXPECT_FALSE(child);
    EXPECT_EQ(MenuPanel::currentPanel, parent);
    EXPECT_TRUE(Visible("Quit"));
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"Quit"}));  // its selection comes back
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(closeAll, 0);
}

TEST_F(MenuPanelTest, ClosingAChildWhoseParentWasDestroyedClosesAllMenus) {
    const Ref<MenuPanel> parent = Open(PanelPrefab("Parent", {"Options"}));
    parent->OpenChild(PanelPrefab("Child", {"Back"}));
    Settle();
    const Ref<MenuPanel> child = parent->childPanel;
    // The parent goes away behind the child's back. Its record in openPanels stays, which
    // IsTopPanelMissing confirms before the child is closed.
    Object::Destroy(parent->gameObject());
    Step();
    ASSERT_TRUE(MenuPanel::IsTopPanelMissing());
    child->Close(false);
    Settle();
    // With the parent alive the same Close leaves closeAll at 0; with nothing to return to, the
    // child ends the whole menu instead of showing a missing panel.
    EXPECT_EQ(closeAll, 1);
    EXPECT_TRUE(MenuPanel::openPanels.empty());
    EXPECT_EQ(game->get_State(), PlayState::Playing);
}

TEST_F(MenuPanelTest, AChildIsAnchoredByItsOwnHorizontalFlag) {
    // The two mixed cases tell the flags apart: {true, false} gives "Menu root" and {false, true}
    // gives "Screen", so the result follows the child's flag and ignores the parent's.
    struct Case {
        bool parentHorizontal, childHorizontal;
        const char* target;
    } cases[] = {{true, false, "Menu root"}, {false, true, "Screen"}, {true, true, "Screen"}};
    for (const Case& k : cases) {
        const Ref<GameObject> parentPrefab = PanelPrefab("Parent", {"Options"});
        parentPrefab->GetComponent<MenuPanel>()->horizontal = k.parentHorizontal;
        const Ref<GameObject> childPrefab = PanelPrefab("Child", {"Back"});
        childPrefab->GetComponent<MenuPanel>()->horizontal = k.childHorizontal;
        const Ref<MenuPanel> parent = Open(parentPrefab);
        parent->OpenChild(childPrefab);
        // Read without a Step after OpenChild: childPanel and its anchors must already be set when
        // the call returns.
        const Ref<UIPanel> rect = parent->childPanel->GetComponent<UIPanel>();
        ASSERT_TRUE(rect->leftAnchor.target);
        EXPECT_EQ(rect->leftAnchor.target->gameObject()->name(), k.target) << k.parentHorizontal << k.childHorizontal;
        EXPECT_EQ(rect->rightAnchor.relative, 1.0f);
        EXPECT_EQ(rect->topAnchor.relative, 1.0f);
        Object::Destroy(parent->childPanel->gameObject());
        Object::Destroy(parent->gameObject());
        // The covered parent left a record in openPanels; without this the next case would open on
        // top of a panel that no longer exists.
        MenuPanel::ClearOpenPanels();
        Step();
    }
}

TEST_F(MenuPanelTest, OpenChildSelectsTheFirstEntryBeforeReadingItsSecondPlayerFlag) {
    // Both values lie outside the two entries, whose indices are 0 and 1: -1 is no selection and 2
    // is one past the end. OpenChild has to bring either back to 0 before it uses the index.
    for (int selection : {-1, 2}) {
        const Ref<GameObject> prefab = PanelPrefab("Parent", {"Options", "Quit"});
        // The flag sits on the first entry alone, so a child marked for the second player proves
        // that index 0 was chosen before the flag was read.
        prefab->GetComponentInChildren<ThumbnailWidget>(true)->info.SetFlag(MenuItemInfo::kSecondPlayerFlag, true);
        const Ref<MenuPanel> parent = Open(prefab);
        parent->selectedIndex = selection;
        parent->OpenChild(PanelPrefab("Child", {"Back"}));
        EXPECT_EQ(parent->selectedIndex, 0) << selection;
        EXPECT_TRUE(parent->childPanel->forSecondPlayer) << selection;
        Object::Destroy(parent->childPanel->gameObject());
        Object::Destroy(parent->gameObject());
        MenuPanel::ClearOpenPanels();
        Step();
    }
}

TEST_F(MenuPanelTest, APrefabWithoutAPanelOpensNothingAndLeavesTheMenuAsItIs) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Options"}));
    const Ref<GameObject> notAPanel = Node(Prefabs(), "Not a panel");
    // Tries three ways of opening from a prefab: as a child of a given panel, through the static
    // call, and as a dialog. None may cover the caller before the prefab turns out to have no
    // panel.
    panel->OpenChild(notAPanel);
    MenuPanel::OpenChildPanel(notAPanel);
    MenuPanel::ShowDialog(panel, notAPanel, "title", "text");
    Settle();
    EXPECT_TRUE(MenuPanel::openPanels.empty());
    EXPECT_FALSE(MenuPanel::currentDialog);
    EXPECT_EQ(MenuPanel::currentPanel, panel);
    EXPECT_TRUE(Visible("Options"));
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find("has no menu panel"), std::string::npos);
}

TEST_F(MenuPanelTest, TheTopPanelMayBeLeftUnlessItsChildIsARow) {
    // With no panel open there is nothing to hold the player back, so the answer is true.
    EXPECT_TRUE(MenuPanel::CanLeaveTopPanel());
    const Ref<GameObject> childPrefab = PanelPrefab("Child", {"Back"});
    childPrefab->AddComponent<OptionsPageTag>();
    const Ref<MenuPanel> parent = Open(PanelPrefab("Parent", {"Options"}));
    EXPECT_FALSE(MenuPanel::CurrentPanelHasComponent());
    parent->OpenChild(childPrefab);
    EXPECT_TRUE(MenuPanel::CurrentPanelHasComponent());  // an options page is shown
    EXPECT_TRUE(MenuPanel::CanLeaveTopPanel());
    // Set on the live child after it opened: the query reads the flag when it is called and keeps
    // no earlier answer.
    parent->childPanel->horizontal = true;
    EXPECT_FALSE(MenuPanel::CanLeaveTopPanel());
}

TEST_F(MenuPanelTest, OnlyTheCurrentPanelAnswersThePendingChangesQuery) {
    const Ref<MenuPanel> parent = Open(PanelPrefab("Parent", {"Options"}));
    parent->OpenChild(PanelPrefab("Child", {"Back"}));
    Settle();
    // The covered parent is still alive (and made active again here, so that it hears the bus).
    parent->gameObject()->SetActive(true);
    EventManager::Raise(GameEventId::PanelChangesQuery);
    // Both panels are active now, so a second answer would come from the parent. The assert also
    // guards the access to answers[0] below.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], parent->childPanel->gameObject());
    EXPECT_EQ(answerChanges, (std::vector<bool>{false}));
    EXPECT_FALSE(MenuPanel::ConfirmPending());
}

TEST_F(MenuPanelTest, BackToParentClosesTheChildAndActivatesTheParentsEntry) {
    MenuPanel::BackToParent();  // nothing open: nothing happens
    int resumed = 0;
    // Replaces the real resume with a counter, so that running the Resume entry can be seen
    // without ending the pause.
    port->resumeGame = [&] { ++resumed; };
    const Ref<MenuPanel> parent = Open(PanelPrefab("Parent", {"Resume"}));
    parent->OpenChild(PanelPrefab("Child", {"Back"}));
    Settle();
    const Ref<MenuPanel> child = parent->childPanel;
    cues.clear();
    MenuPanel::BackToParent();
    Settle();
    EXPECT_FALSE(child);
    EXPECT_TRUE(cues.empty());  // closed silently
    EXPECT_EQ(resumed, 1);      // the parent's Resume entry ran
    // The flag has to be down again once the return is finished, whatever the parent's entry did.
    EXPECT_FALSE(MenuPanel::backInProgress);
}

TEST_F(MenuPanelTest, ShowingTheContentWritesTheKeyedLabelsTexts) {
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"MENU_CONTINUE"});
    // The component marks the label's text as a key, so "MENU_CONTINUE" is looked up and
    // "Continue" is painted in its place.
    prefab->GetComponentInChildren<UILabel>(true)->gameObject()->AddComponent<LocalizedLabel>();
    const Ref<MenuPanel> panel = Open(prefab);
    EXPECT_TRUE(Visible("Continue"));
    // Shows the content a second time: the label must keep the text it was given and not fall back
    // to its key.
    panel->ShowContent(false);
    Step();
    EXPECT_TRUE(Visible("Continue"));
    EXPECT_FALSE(Painted("MENU_CONTINUE"));
    EXPECT_FALSE(panel->GetComponentInChildren<LocalizedLabel>()->enabled());  // the text stays as set
}

TEST_F(MenuPanelTest, TheInputSeamAsksWhetherAPanelIsOpen) {
    EXPECT_FALSE(InputHooks::Get().anyMenuPanelOpen());
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Resume"}));
    EXPECT_TRUE(InputHooks::Get().anyMenuPanelOpen());
    Object::Destroy(panel->gameObject());
    Step();
    // The panel was destroyed, not closed, so the hook has to notice that the object is gone and
    // cannot rely on Close having run.
    EXPECT_FALSE(InputHooks::Get().anyMenuPanelOpen());
}

// ---- navigation ----

struct NavCase {
    const char* name;
    int entries;
    bool horizontal, wrap;
    // Indices of the entries whose objects are switched off on the prefab before the panel opens.
    std::vector<int> inactive;
    // Goes into defaultSelection, which the panel takes as its selection on opening.
    int from;
    InputAction button;
    // Buttons use 1. For MoveY the sign gives the direction: -1 steps down to the next higher
    // index, 1 steps up to the lower one.
    float value;
    int expected;
    // Whether the press leaves a cue. A step that moves has one; a page jump moves without one, as
    // from 8 to 9, and a press that changes nothing is silent too.
    bool cue;
};

TEST_F(MenuPanelTest, NavigationMovesTheSelection) {
    // Each case is one press on a new panel. For example, with 2 and 4 inactive and wrapping on,
    // right from 3 passes over 4, runs off the end and lands on 0. With 2, 3 and 4 inactive and no
    // wrapping, right from 1 finds no target and stays at 1. Direction keys work along the panel's
    // own axis, so down leaves a row alone.
    const NavCase cases[] = {
        {"down wraps from the last", 5, false, true, {}, 4, InputAction::MenuDown, 1, 0, true},
        {"up wraps from the first", 5, false, true, {}, 0, InputAction::MenuUp, 1, 4, true},
        {"down stops at the end without a cue", 5, false, false, {}, 4, InputAction::MenuDown, 1, 4, false},
        {"the stick steps down", 5, false, false, {}, 1, InputAction::MoveY, -1, 2, true},
        {"the stick steps up", 5, false, false, {}, 1, InputAction::MoveY, 1, 0, true},
        {"down on a row does nothing", 5, true, false, {}, 1, InputAction::MenuDown, 1, 1, false},
        {"page forward stops at the last", 10, true, false, {}, 8, InputAction::Restore, 1, 9, false},
        {"page back stops at the first", 10, true, false, {}, 2, InputAction::Prompt, 1, 0, false},
        {"page keys do nothing on a column", 10, false, false, {}, 2, InputAction::Prompt, 1, 2, false},
        // The level carousel hides its locked levels: a step skips them.
        {"right skips an inactive entry", 5, true, false, {2, 4}, 1, InputAction::MenuRight, 1, 3, true},
        {"right past the end skips to the first", 5, true, true, {2, 4}, 3, InputAction::MenuRight, 1, 0, true},
        {"left skips back", 5, true, false, {2, 4}, 3, InputAction::MenuLeft, 1, 1, true},
        {"no active entry ahead: it stays", 5, true, false, {2, 3, 4}, 1, InputAction::MenuRight, 1, 1, false},
        {"left on a column and a plain button sends nothing", 3, false, false, {}, 1, InputAction::MenuLeft, 1, 1, false},
    };
    for (const NavCase& k : cases) {
        std::vector<std::string> texts;
        // The text carries the index, so the highlighted text can be compared directly with the
        // expected index.
        for (int i = 0; i < k.entries; ++i) texts.push_back("Entry " + std::to_string(i));
        const Ref<GameObject> prefab = PanelPrefab("Panel", texts);
        const Ref<MenuPanel> p = prefab->GetComponent<MenuPanel>();
        p->horizontal = k.horizontal;
        p->wrapAround = k.wrap;
        p->defaultSelection = k.from;
        // The argument true includes inactive entries, so the indices do not shift while earlier
        // ones in the list are switched off.
        for (int i : k.inactive) prefab->GetComponentsInChildren<ThumbnailWidget>(true)[size_t(i)]->gameObject()->SetActive(false);
        const Ref<MenuPanel> panel = Open(prefab);
        ASSERT_EQ(panel->selectedIndex, k.from) << k.name;
        cues.clear();
        Press(padA, k.button, k.value);
        EXPECT_EQ(panel->selectedIndex, k.expected) << k.name;
        EXPECT_EQ(!cues.empty(), k.cue) << k.name;
        // The highlight must be on exactly one entry and agree with selectedIndex, also when the
        // press moved nothing.
        EXPECT_EQ(Highlighted(), (std::vector<std::string>{"Entry " + std::to_string(k.expected)})) << k.name;
        Object::Destroy(panel->gameObject());
        Step();
    }
}

TEST_F(MenuPanelTest, AHeldButtonMovesOnce) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"A", "B", "C", "D"}));
    padA->Hold(ActionId(InputAction::MenuDown));
    // Six steps with the button down give one move, 0 to 1: movement comes from the press and not
    // from the held state.
    Step(6);
    EXPECT_EQ(panel->selectedIndex, 1);
    padA->Release();
    // The release needs a step of its own to be seen; after it the next press counts as new and
    // moves from 1 to 2.
    Step();
    Press(InputAction::MenuDown);
    EXPECT_EQ(panel->selectedIndex, 2);
}

TEST_F(MenuPanelTest, TheArrowKeysStepThroughTheirNamedInputs) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"A", "B", "C"}));
    // Presses a raw key instead of a controller button, so the way from key to named input to menu
    // step is covered as well.
    input->Press(KeyCode::DownArrow);
    Step();
    input->Release(KeyCode::DownArrow);
    Step();
    EXPECT_EQ(panel->selectedIndex, 1);
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"B"}));
}

TEST_F(MenuPanelTest, TheSecondPlayersControllerTakesTheMenuOnlyWhenAllFiveConditionsHold) {
    // Two players with controllers of their own, two joysticks, paused by the second player.
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(kPadB);
    players->GetPlayer(1)->set_IdB(kPadB);
    input->SetJoystickNames({"Pad one", "Pad two"});
    struct Case {
        const char* name;
        // From the state where all five conditions hold, apply breaks one of them and undo puts it
        // back, so that each case starts from the same ground.
        std::function<void()> apply, undo;
        bool firstDrives;
    } cases[] = {
        {"all five hold", [] {}, [] {}, false},
        {"the first player paused", [this] { game->SetPaused(false, true); game->SetPaused(true, true); },
         [this] { game->SetPaused(false, true); game->SetPaused(true, false); }, true},
        {"one player", [players] { players->RemovePlayerAt(1); },
         [this, players] {
             // Removing the player also took its controller away.
             InputManager* manager = InputWrapper::get_InputManager();
             // Adds a controller only if none with this id is left, so that the manager does not
             // end up with two.
             if (!manager->HasController(kPadB)) {
                 auto pad = std::make_unique<ScriptedPad>(kPadB, &manager->get_Device());
                 // Taken before the move below: the manager becomes the owner and padB merely
                 // points at the pad. The old pointer belonged to the controller that was removed.
                 padB = pad.get();
                 manager->AddController(std::move(pad));
             }
             players->AddPlayer(kPadB);
             players->GetPlayer(1)->set_IdB(kPadB);
         }, true},
        {"the second player has no second id", [players] { players->GetPlayer(1)->set_IdB(-1); },
         [players] { players->GetPlayer(1)->set_IdB(kPadB); }, true},
        {"the second controller is gone", [this] { padB->connected = false; }, [this] { padB->connected = true; }, true},
        {"one joystick", [this] { input->SetJoystickNames({"Pad one"}); },
         [this] { input->SetJoystickNames({"Pad one", "Pad two"}); }, true},
    };
    // Lifts the pause and takes it again in the second player's name: the second argument is false
    // for the second player and true for the first.
    game->SetPaused(false, true);
    game->SetPaused(true, false);
    for (const Case& k : cases) {
        k.apply();
        Step();
        const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"A", "B", "C"}));
        ASSERT_EQ(panel->selectedIndex, 0) << k.name;
        // The first controller presses, then the second, and the selection must end at 1. If the
        // second player drives, it goes 0, 0, 1; if the first does, 0, 1, 1. Were both heard it
        // would reach 2, which the third entry leaves room for.
        Press(padA, InputAction::MenuDown);
        EXPECT_EQ(panel->selectedIndex, k.firstDrives ? 1 : 0) << k.name << ": the first controller";
        // Without the second player its controller went too.
        if (InputWrapper::get_InputManager()->HasController(kPadB)) {
            Press(padB, InputAction::MenuDown);
            EXPECT_EQ(panel->selectedIndex, 1) << k.name << ": the second controller";
        }
        Object::Destroy(panel->gameObject());
        k.undo();
        Step();
    }
}

TEST_F(MenuPanelTest, UnderTouchTheSelectionMovesWithoutAHighlight) {
    InputWrapper::get_InputManager()->set_ActiveId(-1);  // no active controller: touch mode
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"A", "B"}));
    panel->SelectItem(panel->items[1]);
    Step();
    EXPECT_EQ(panel->selectedIndex, 1);
    // Selection and widget focus still follow SelectItem without a controller; the highlight alone
    // is left out.
    EXPECT_EQ(kits::widgets::UICamera::selectedObject(), panel->items[1]);
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_TRUE(Visible("B"));
}

TEST_F(MenuPanelTest, ADialogBlocksThePanelUnderItAlsoWhileItAnimatesOut) {
    // Command 20 ends in the panel's default action, which DefaultActionProbe counts; this shows
    // whether the answer ran the entry.
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"Ask", "Other"}, {MenuCommand(20), MenuCommand::Resume});
    prefab->AddComponent<DefaultActionProbe>();
    prefab->GetComponentInChildren<ThumbnailWidget>(true)->confirmDialog = DialogPrefab();
    const Ref<MenuPanel> panel = Open(prefab);
    Press(InputAction::Jump);
    Step(2);
    ASSERT_TRUE(MenuPanel::currentDialog);
    EXPECT_TRUE(Visible("Answer 9"));
    EXPECT_TRUE(Visible("Ask"));  // the caller stays visible under the dialog
    const Ref<MenuPanel> dialog = MenuPanel::currentDialog->GetComponent<MenuPanel>();
    Press(InputAction::MenuDown);
    EXPECT_EQ(panel->selectedIndex, 0);
    EXPECT_EQ(dialog->selectedIndex, 1);
    // Puts the dialog back on its first answer, the one that commits, before Jump picks it.
    Press(InputAction::MenuUp);
    // The commit answer: the dialog animates out, and until it is gone the panel stays deaf.
    padA->Hold(ActionId(InputAction::Jump));
    // One step and no Settle, so that the checks below catch the dialog between its answer and its
    // removal.
    Step();
    padA->Release();
    ASSERT_TRUE(MenuPanel::currentDialog);
    // The two values differ during the way out: dialogOpen is already false while currentDialog is
    // still set. Input to the panel has to wait for currentDialog, or the next MenuDown would move
    // the selection under the dialog.
    EXPECT_FALSE(MenuPanel::dialogOpen);
    // The answer ran the entry's command again, now without asking.
    EXPECT_EQ(panel->GetComponent<DefaultActionProbe>()->count, 1);
    // The live entry lost its dialog when the answer committed; this is what keeps the repeated
    // command from asking again.
    EXPECT_FALSE(panel->items[0]->GetComponent<ThumbnailWidget>()->confirmDialog);
    Press(InputAction::MenuDown);
    EXPECT_EQ(panel->selectedIndex, 0);
    Settle();
    EXPECT_FALSE(MenuPanel::currentDialog);
    EXPECT_FALSE(Painted("Answer 9"));
    Press(InputAction::MenuDown);
    EXPECT_EQ(panel->selectedIndex, 1);
}

TEST_F(MenuPanelTest, CancelOnTheFirstPanelResumesAndOnAChildReturnsToTheParent) {
    const Ref<MenuPanel> parent = Open(PanelPrefab("Parent", {"Options"}));
    parent->OpenChild(PanelPrefab("Child", {"Volume", "Back"}, {MenuCommand::Resume, MenuCommand::Back}));
    Settle();
    Press(InputAction::Action);
    Settle();
    EXPECT_EQ(MenuPanel::currentPanel, parent);
    EXPECT_TRUE(Visible("Options"));
    EXPECT_TRUE(game->IsPaused());
    // The same button on the panel without a parent: with nowhere to return to, cancel ends the
    // menu and the game runs on.
    Press(InputAction::Action);
    EXPECT_EQ(closeAll, 1);
    EXPECT_EQ(game->get_State(), PlayState::Playing);
}

// ---- commands ----

TEST_F(MenuPanelTest, EachCommandHasItsEffect) {
    int resumed = 0;
    // Command 3 does no more than call this hook, so with a counter in its place the game stays
    // paused, as the last check of the loop expects.
    port->resumeGame = [&] { ++resumed; };
    struct Case {
        int command;
        // Names the group of results a command belongs to. Each check compares with it in both
        // directions, so a command must show its own effect and none of the others.
        const char* effect;
    } cases[] = {
        {3, "resume"},  {7, "child"},    {8, "closed"},   {14, "closed"},   {16, "closed"},
        {17, "closed"}, {18, "closed"},  {19, "closed"},  {25, "event72"}, {26, "event72"},  {11, "insight"},
        {0, "left"},    {4, "left"},     {15, "left"},    {20, "default"}, {30, "default"}, {31, "default"},
        {32, "default"}, {9, "default"}, {10, "default"}, {6, "quit"},  // quitting last
    };
    for (const Case& k : cases) {
        const Ref<GameObject> prefab = PanelPrefab("Panel", {"Entry"}, {MenuCommand(k.command)});
        prefab->AddComponent<DefaultActionProbe>();
        const Ref<ThumbnailWidget> button = prefab->GetComponentInChildren<ThumbnailWidget>(true);
        // Every entry gets a child prefab and an insight entry, whatever its command, so that a
        // command reaching for the wrong one is noticed.
        button->childPanelPrefab = PanelPrefab("Child", {"Back"});
        button->gameObject()->AddComponent<InsightEntryButton>();
        button->argument = 99;  // no such level: the loads are refused
        const Ref<MenuPanel> panel = Open(prefab);
        resumed = 0;
        closeAll = 0;
        events.clear();
        panel->selectedIndex = 0;
        const Ref<InsightEntryButton> insight = panel->items[0]->GetComponent<InsightEntryButton>();
        panel->ActivateSelected();
        // Read before Settle: the closing commands destroy the panel and its entries, and the
        // click count would be gone with them.
        const int clicks = insight->get_Clicks();
        Settle();
        const std::string effect = k.effect;
        // Quitting also goes through resumeGame once before the state changes, so it counts here
        // together with the plain resume.
        EXPECT_EQ(resumed, effect == "resume" || effect == "quit" ? 1 : 0) << k.command;
        EXPECT_EQ(game->get_State() == PlayState::Quitting || game->get_State() == PlayState::Quit, effect == "quit")
            << k.command;
        // Tells "closed" from "left": the first destroys this panel, the second leaves it alive
        // and asks for all menus to be closed.
        EXPECT_EQ(static_cast<bool>(panel), effect != "closed") << k.command;
        EXPECT_EQ(panel && panel->childPanel, effect == "child") << k.command;
        EXPECT_EQ(std::count(events.begin(), events.end(), 72), effect == "event72" ? 1 : 0) << k.command;
        // Every entry here carries an insight entry: the entry action and the default action run it.
        EXPECT_EQ(clicks, effect == "insight" || effect == "default" ? 1 : 0) << k.command;
        EXPECT_EQ(closeAll, effect == "left" ? 1 : 0) << k.command;
        // A command that leaves the menu also gives up the selection, even though the load itself
        // was refused.
        if (effect == "left") EXPECT_EQ(panel->selectedIndex, -1) << k.command;
        EXPECT_EQ(game->IsPaused(), effect == "resume" || effect == "child" || effect == "event72" || effect == "insight" || effect == "default") << k.command;
        if (panel) Object::Destroy(panel->gameObject());
        if (panel && panel->childPanel) Object::Destroy(panel->childPanel->gameObject());
        // Command 7 covered the panel and left a record behind, which must not reach the next
        // case.
        MenuPanel::ClearOpenPanels();
        Step();
        if (!game->IsPaused()) {
            // A command that ended the pause may also have changed the state, so play is restored
            // first and then paused by the first player, as every case expects to find it.
            game->SetState(PlayState::Playing);
            game->SetPaused(true, true);
        }
    }
}

TEST_F(MenuPanelTest, RestartAtTheCheckpointResumesAnnouncesTheRestartAndSetsTheStateDelay) {
    int popupMenusDestroyed = 0;
    port->destroyPopupMenu = [&] { ++popupMenusDestroyed; };
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Restart"}, {MenuCommand::RestartAtCheckpoint}));
    // Clears the delay first, so that the half second found below can come from the restart alone.
    game->SetStateDelay(0.0f);
    panel->selectedIndex = 0;
    panel->ActivateSelected();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(std::count(events.begin(), events.end(), 48), 1);
    EXPECT_FLOAT_EQ(game->get_CurrentRespawnHold(), 0.5f) << "the respawn the restart starts holds half a second";
    EXPECT_EQ(popupMenusDestroyed, 1);
}

TEST_F(MenuPanelTest, ResumingGameplayUnpausesAndTurnsInputBackOn) {
    InputWrapper::SetInputBlocked(true);
    // Works without any panel open, and undoes the pause and the input block together.
    MenuPanel::ResumeGameplay();
    EXPECT_EQ(game->get_State(), PlayState::Playing);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
}

TEST_F(MenuPanelTest, TheDefaultActionGoesToThePanelsHandlerWithoutAnInsightEntry) {
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"Entry"}, {MenuCommand(31)});
    prefab->AddComponent<DefaultActionProbe>();
    const Ref<MenuPanel> panel = Open(prefab);
    panel->selectedIndex = 0;
    // The counterpart to the command table, where an insight entry on the button takes the default
    // action; without one it falls to the handler on the panel.
    panel->ActivateSelected();
    EXPECT_EQ(panel->GetComponent<DefaultActionProbe>()->count, 1);
}

TEST_F(MenuPanelTest, ContinueWithoutASaveFallsBackToTheNewGameEntry) {
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"Continue", "New game"}, {MenuCommand::Continue, MenuCommand::NewGame});
    prefab->GetComponentsInChildren<ThumbnailWidget>(true)[1]->argument = 99;  // no such level: the load is refused
    const Ref<MenuPanel> panel = Open(prefab);
    panel->selectedIndex = 0;
    // With no save to continue, the command looks for the entry whose command is NewGame and runs
    // that one, argument 99 included. The load is refused, yet the menu is left as after any
    // start.
    panel->ActivateSelected();
    EXPECT_EQ(closeAll, 1);
    EXPECT_EQ(panel->selectedIndex, -1);
    EXPECT_EQ(game->get_State(), PlayState::Playing);

    // The first half ended the pause, so it is taken again for the panel that has no new game
    // entry.
    game->SetPaused(true, true);
    const Ref<MenuPanel> alone = Open(PanelPrefab("Alone", {"Continue"}, {MenuCommand::Continue}));
    alone->selectedIndex = 0;
    closeAll = 0;
    // Forgets earlier messages, so that the warning found below belongs to this activation.
    Debug::ClearEntries();
    alone->ActivateSelected();
    EXPECT_EQ(closeAll, 0);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_NE(testsupport::LoggedText(LogType::Warning).find("no new game entry"), std::string::npos);
}

// For panels with an option page: the page's apply and revert calls are written to log, so a test
// can tell a committed page from one that was left alone.
class OptionPageMenuTest : public MenuPanelTest {
protected:
    // An options page whose Back entry asks before leaving with changes.
    Ref<MenuPanel> OpenPage(bool changes) {
        const Ref<GameObject> prefab = PanelPrefab("Page", {"Volume", "Back"}, {MenuCommand(20), MenuCommand::Back});
        prefab->AddComponent<LogDisplayPage>()->changes = changes;
        // The order matters to Answer: index 0 is Back, which leaves, and index 1 is Cancel, which
        // stays.
        prefab->GetComponentsInChildren<ThumbnailWidget>(true)[1]->confirmDialog =
            DialogPrefab({MenuCommand::Back, MenuCommand::Cancel});
        const Ref<MenuPanel> page = Open(prefab);
        page->selectedIndex = 1;
        // The index was written directly, so it is applied here before a test presses Jump on the
        // Back entry.
        page->ApplySelection();
        return page;
    }
    // Needs an open dialog. Runs until everything has settled, so that on return the dialog is
    // gone and the effects of the answer can be checked.
    void Answer(int index) {
        const Ref<MenuPanel> dialog = MenuPanel::currentDialog->GetComponent<MenuPanel>();
        dialog->selectedIndex = index;
        Press(InputAction::Jump);
        Settle();
    }
    void SetUp() override {
        MenuPanelTest::SetUp();
        // The logging pages write through this pointer, so it has to be set before a page is
        // opened.
        pageLog = &log;
    }
    std::vector<std::string> log;
};

TEST_F(OptionPageMenuTest, BackWithoutChangesClosesAtOnce) {
    const Ref<MenuPanel> page = OpenPage(false);
    Press(InputAction::Jump);
    Settle();
    EXPECT_FALSE(page);
    EXPECT_FALSE(MenuPanel::currentDialog);
    EXPECT_TRUE(log.empty());  // closing without a commit reverts only the live pages
}

TEST_F(OptionPageMenuTest, BackWithChangesAsksLeaveCommitsAndClosesCancelStays) {
    const Ref<MenuPanel> page = OpenPage(true);
    Press(InputAction::Jump);
    Settle();
    ASSERT_TRUE(MenuPanel::currentDialog);
    EXPECT_TRUE(Visible("Answer 8"));
    Answer(1);  // cancel
    EXPECT_TRUE(page);
    EXPECT_FALSE(MenuPanel::currentDialog);
    EXPECT_FALSE(Painted("Answer 8"));
    EXPECT_TRUE(Visible("Back"));
    // Cancel neither applies nor reverts anything; the changes stay pending on the page.
    EXPECT_TRUE(log.empty());
    // The second try asks again: unlike a commit, a cancel leaves the entry's dialog in place.
    Press(InputAction::Jump);
    Settle();
    ASSERT_TRUE(MenuPanel::currentDialog);
    Answer(0);  // leave
    EXPECT_FALSE(page);
    EXPECT_EQ(log, (std::vector<std::string>{"apply DisplayOptionsPage"}));
    EXPECT_EQ(game->get_State(), PlayState::Playing);
}

TEST_F(OptionPageMenuTest, ACommitUnderAPauseQuestionResumesAndClosesEveryMenu) {
    const Ref<GameObject> prefab = PanelPrefab("Page", {"Back"}, {MenuCommand::Back});
    prefab->AddComponent<LogDisplayPage>();
    const Ref<MenuPanel> page = Open(prefab);
    MenuPanel::ShowDialog(page, DialogPrefab(), "confirm_title", "confirm_text");
    Settle();
    // ConfirmPending returns a reference, so the test can raise the flag itself. With it up, the
    // commit answer goes past the page: it applies the changes, resumes and closes every menu,
    // then lowers the flag.
    MenuPanel::ConfirmPending() = true;
    Answer(0);  // commit
    EXPECT_FALSE(MenuPanel::ConfirmPending());
    EXPECT_EQ(log, (std::vector<std::string>{"apply DisplayOptionsPage"}));
    EXPECT_EQ(game->get_State(), PlayState::Playing);
    EXPECT_EQ(closeAll, 1);
    EXPECT_FALSE(MenuPanel::ManagerDialogOpen());
}

TEST_F(MenuPanelTest, ConfirmOnlyWithProgressSkipsTheDialogWithoutProgress) {
    int resumed = 0;
    port->resumeGame = [&] { ++resumed; };
    // The entry runs Resume whatever its label says, so the counter shows that the command ran
    // straight away.
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"New game"}, {MenuCommand::Resume});
    const Ref<ThumbnailWidget> entry = prefab->GetComponentInChildren<ThumbnailWidget>(true);
    entry->confirmDialog = DialogPrefab();
    // Nothing here creates any progress, so the dialog set above must be passed over.
    entry->info.confirmOnlyWithProgress = true;
    const Ref<MenuPanel> panel = Open(prefab);
    panel->selectedIndex = 0;
    panel->ActivateSelected();
    EXPECT_FALSE(MenuPanel::currentDialog);
    EXPECT_EQ(resumed, 1);
}

TEST_F(MenuPanelTest, ALockedButtonDoesNothingEvenWithADialog) {
    int resumed = 0;
    port->resumeGame = [&] { ++resumed; };
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"Resume"}, {MenuCommand::Resume});
    prefab->GetComponentInChildren<ThumbnailWidget>(true)->locked = true;
    prefab->GetComponentInChildren<ThumbnailWidget>(true)->confirmDialog = DialogPrefab();
    const Ref<MenuPanel> panel = Open(prefab);
    panel->selectedIndex = 0;
    // The lock comes ahead of both steps: no dialog opens and the command does not run.
    panel->ActivateSelected();
    EXPECT_FALSE(MenuPanel::currentDialog);
    EXPECT_EQ(resumed, 0);
}

TEST_F(MenuPanelTest, SettlingCommitsTheSevenPagesInOrderOrRevertsTheTwoLiveOnes) {
    std::vector<std::string> log;
    pageLog = &log;
    const Ref<GameObject> prefab = PanelPrefab("Panel", {"Back"}, {MenuCommand::Back});
    // Added out of order: the settling keeps its own.
    prefab->AddComponent<LogGraphicsPage>();
    prefab->AddComponent<LogRemapPage>();
    prefab->AddComponent<LogAudioPage>();
    prefab->AddComponent<LogLanguagePage>();
    prefab->AddComponent<LogControllerPage>();
    prefab->AddComponent<LogControlsPage>();
    prefab->AddComponent<LogDisplayPage>();
    const Ref<MenuPanel> panel = Open(prefab);
    // commitOnClose picks the branch in SettleOptionPages: true applies every page, false reverts
    // those that take effect while they are edited.
    panel->commitOnClose = true;
    panel->SettleOptionPages();
    EXPECT_EQ(log, (std::vector<std::string>{"apply DisplayOptionsPage", "apply ControlsPage", "apply ControllerSettingsPage",
                                             "apply LanguagePage", "apply AudioOptionsPage", "apply ButtonRemapPage",
                                             "apply GraphicsOptionsPage"}));
    log.clear();
    panel->commitOnClose = false;
    panel->SettleOptionPages();
    // Five pages stay silent here and the two that revert keep their relative order from the
    // commit list.
    EXPECT_EQ(log, (std::vector<std::string>{"revert AudioOptionsPage", "revert ButtonRemapPage"}));
    // The pending changes come from the first page in that order.
    panel->GetComponent<LogGraphicsPage>()->changes = true;
    // The graphics page is last in the order and the display page first. The display page reports
    // no changes, so the answer is false although the graphics page has some; once the display
    // page has changes too, it turns true.
    EXPECT_FALSE(panel->HasPendingChanges());
    panel->GetComponent<LogDisplayPage>()->changes = true;
    EXPECT_TRUE(panel->HasPendingChanges());
}

}  // namespace
