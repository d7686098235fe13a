/*
 * Drives the popup stack through calls, pad taps and key presses, then checks what is painted,
 * whether the game is paused and whether the menus are locked. The fixture hangs the popup prefab
 * under a widget root and fills the definitions before a test shows anything. Most tests go show,
 * settle, answer, settle, because a popup ignores early input and takes time to show and hide. The
 * open count changes as soon as a popup is answered, while painting and the input lock follow when
 * the tween ends.
 */
#include "game/frontend/ingame/MenuFlowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/SaveSlot.h"
#include "game/ui/panels/MenuCommandEventArgs.h"
#include "game/ui/InterfaceTestSupport.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "support/RootServices.h"

using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;
using uitest::PadStub;

namespace {

// A platform message handler that keeps the key of every message 92.
class KeyRecorder : public IPlatformMessageHandler {
public:
    // A payload of another type, or none, is kept as -1, so a malformed message still shows up in
    // the list and fails the comparison.
    void Handle(int code, int, GameEventArgs* payload) override {
        if (code != PlatformMessage::kRemapKeyPressed) return;
        const auto* args = dynamic_cast<MenuCommandEventArgs*>(payload);
        keys.push_back(args != nullptr ? args->get_Value() : -1);
    }
    std::vector<int> keys;
};

// The shipped popup prefab under a widget root, and definitions 0 to 12 titled "Title N".
// Player 1 plays on a pad the test holds the buttons of.
class MenuFlowTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        const Ref<GameObject> widgets = AddWidgetRoot("UI Root");
        const Ref<GameObject> popups = GameObject::Create("Popups");
        popups->set_layer(uitest::kUiLayer);
        popups->transform()->SetParent(widgets->transform(), false);
        popups->AddComponent<kits::widgets::UIPanel>();
        flow->popupRoot = popups->transform();
        flow->popupPrefab = Assets::Load("prefabs/Popup", &GameObject::StaticType()).As<GameObject>();
        ASSERT_TRUE(flow->popupPrefab);
        // The definitions are pushed in id order, so index and id agree: definitions[3] is popup
        // 3. The tests that edit a definition or count through the developer variable rely on
        // this.
        for (int id = 0; id <= 12; ++id) {
            PopupDefinition d;
            d.id = id;
            d.titleKey = "Title " + std::to_string(id);
            d.bodyKey = "Body";
            // Popups 1, 2 and 4 get an accept command of their own and the rest plain confirm.
            // With button 1, popup 1 therefore returns to the title, while popup 3 just confirms.
            d.acceptCommand = id == 1 ? PopupCommand::kReturnToTitle : id == 2 ? PopupCommand::kStorageAction
                            : id == 4 ? PopupCommand::kStartLevel : PopupCommand::kConfirm;
            d.acceptLabelKey = "Yes";
            d.backCommand = PopupCommand::kBack;
            d.backLabelKey = "No";
            flow->definitions.push_back(d);
        }
        // 41 is the controller id that the players' test adds first and later expects to be the
        // active one.
        pad = UsePad(41, 0);
    }
    void TearDown() override {
        // The handler stack holds the address of a member of this fixture, so it must let go
        // before the fixture is destroyed. This runs after every test, also those that never
        // registered the recorder.
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(&keys);
        InterfaceTest::TearDown();
    }
    // Past the popups' input lock and their show tween.
    void Settle() { Step(30); }

    PadStub* pad = nullptr;
    KeyRecorder keys;
};

TEST_F(MenuFlowTest, APopupIsPaintedPausesTheGameAndIsShownOnce) {
    flow->ShowPopup(3);
    // The second request for a popup that is already open must add neither an entry to the stack
    // nor a second painted title.
    flow->ShowPopup(3);
    Settle();
    EXPECT_EQ(flow->get_OpenCount(), 1);
    EXPECT_EQ(PaintedCount("Title 3"), 1);
    ASSERT_NE(Painted("Title 3"), nullptr);
    EXPECT_NE(Painted("Body"), nullptr);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(MenuPanel::inputLocked);
    EXPECT_TRUE(MenuFlowController::IsPopupOpen());
    // The shade covers the screen under the box.
    const WidgetDrawCommand* shade = WidgetDrawList::Find("Popup Shade");
    ASSERT_NE(shade, nullptr);
    // One pixel of slack, since the painted rectangle is in floats and the screen width is
    // converted from another type.
    EXPECT_NEAR(shade->rect.width, float(WidgetDrawList::screenWidth()), 1.0f);
}

TEST_F(MenuFlowTest, WhileAPopupIsOpenThePauseButtonDoesNotResume) {
    flow->ShowPopup(3);
    Settle();
    ASSERT_TRUE(Paused());
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui);
    EXPECT_FALSE(ui->CanUnpause());
    InGameUIManager::dialogOpen() = true;  // the shortest way the button resumes
    ui->PauseToggle(false);
    ui->TogglePause(true);
    EXPECT_TRUE(Paused()) << "the popup holds the game";
    flow->DismissTopPopup();
    // The hide tween has to end before the button is asked again, as the popup's hold on the menus
    // outlasts its place on the stack.
    Settle();
    EXPECT_TRUE(ui->CanUnpause());
    ui->TogglePause(true);
    EXPECT_FALSE(Paused()) << "answered, the button resumes";
}

TEST_F(MenuFlowTest, ASecondPopupHidesTheFirstUntilItCloses) {
    flow->ShowPopup(3);
    Settle();
    flow->ShowPopup(4);
    Settle();
    // The count includes hidden popups: two are open here although just the title of popup 4 is
    // painted.
    EXPECT_EQ(flow->get_OpenCount(), 2);
    EXPECT_NE(Painted("Title 4"), nullptr);
    EXPECT_EQ(Painted("Title 3"), nullptr) << "hidden beneath";
    flow->HandleCommand(nullptr, PopupCommand::kConfirm);  // popup 4 only closes on it
    // The stack shrinks within HandleCommand, before any frame runs; popup 3 is looked for in the
    // painting after the tweens have had their frames.
    EXPECT_EQ(flow->get_OpenCount(), 1);
    Settle();
    EXPECT_NE(Painted("Title 3"), nullptr) << "shown again";
    EXPECT_EQ(PaintedCount("Title 4"), 0) << "the closed popup is gone";
}

TEST_F(MenuFlowTest, DisabledAndUnknownPopupsAreRefusedAlsoThroughTheDeveloperVariable) {
    // Popups 8 and 12 have definitions but are disabled, while 13 and -1 have no definition at
    // all. All four must leave the stack empty.
    for (int id : {8, 12, 13, -1}) flow->ShowPopup(id);
    Step();
    EXPECT_EQ(flow->get_OpenCount(), 0);
    ConsoleVariable* variable = flow->get_OpenPopupVariable();
    ASSERT_NE(variable, nullptr);
    // The variable counts from 1, so n asks for the definition at index n - 1: 9 gives popup 8 and
    // 13 gives popup 12, both disabled, and 99 lies past the end. It goes back to 0 even when the
    // popup is refused, so the request is not repeated each frame.
    for (int n : {9, 13, 99}) {  // the ninth and thirteenth definitions are popups 8 and 12
        variable->SetInt(n);
        Step();
        EXPECT_EQ(flow->get_OpenCount(), 0) << n;
        EXPECT_EQ(variable->get_IntValue(), 0) << n;
    }
    variable->SetInt(4);  // the fourth definition: popup 3
    Step(2);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_EQ(flow->get_TopPopup()->definition.id, 3);
}

TEST_F(MenuFlowTest, InputInTheFirstFractionOfASecondIsIgnored) {
    Time::set_timeScale(0.0f);  // real time counts, as while the game is paused
    flow->ShowPopup(3);
    Step(2);
    Tap(pad, 1);  // within 0.3 s
    EXPECT_EQ(flow->get_OpenCount(), 1);
    // At 60 frames a second the first tap comes about 0.03 s after the popup opens, and these 20
    // frames add 0.33 s, which passes the 0.3 s limit. With the time scale at 0, a lock measured
    // in scaled time would never end.
    Step(20);
    Tap(pad, 1);
    EXPECT_EQ(flow->get_OpenCount(), 0);
}

TEST_F(MenuFlowTest, EachPopupAnswersOnlyItsOwnCommands) {
    struct Case {
        int popup;
        int command;
        bool closes;
    } cases[] = {
        {1, PopupCommand::kConfirm, false}, {1, PopupCommand::kBack, true}, {2, PopupCommand::kConfirm, false}, {3, PopupCommand::kReturnToTitle, false},
        {0, PopupCommand::kBack, false},    {3, PopupCommand::kConfirm, true},  {4, PopupCommand::kConfirm, true},
        {5, 77, true},                      {9, PopupCommand::kBack, true},     {13, 0, true},
    };
    // Popup 13 is refused while the list ends at 12, so the last case needs this extra definition
    // at index 13 to open at all.
    PopupDefinition beyond;
    beyond.id = 13;
    beyond.titleKey = "Title 13";
    flow->definitions.push_back(beyond);
    for (const Case& k : cases) {
        flow->ShowPopup(k.popup);
        Settle();
        ASSERT_EQ(flow->get_OpenCount(), 1) << k.popup;
        flow->HandleCommand(nullptr, k.command);
        // The result is read straight after the command, with no frame between. Popups that stayed
        // open are then dismissed by hand, so that the next case starts from an empty stack.
        EXPECT_EQ(flow->get_OpenCount(), k.closes ? 0 : 1) << "popup " << k.popup << ", command " << k.command;
        while (flow->get_OpenCount() > 0) flow->DismissTopPopup();
        Settle();
    }
}

TEST_F(MenuFlowTest, ClosingUnpausesOnlyForTheTitleAndTheLevelStart) {
    std::vector<int> loaded;
    // Level loads are recorded instead of run, which lets the end of the test check the index
    // asked for.
    GameManager::links().loadLevel = [&](int index) { loaded.push_back(index); };
    flow->ShowPopup(3);
    Settle();
    Tap(pad, 1);
    Settle();
    EXPECT_EQ(flow->get_OpenCount(), 0);
    EXPECT_TRUE(Paused()) << "a confirmed popup leaves the pause to its owner";

    flow->ShowPopup(4);
    Settle();
    flow->HandleCommand(nullptr, PopupCommand::kConfirm);
    Settle();
    EXPECT_TRUE(Paused()) << "popup 4 with anything but 0 only closes";

    flow->ShowPopup(4);
    Settle();
    // The same popup as before with its own accept command: this time closing also lifts the
    // pause.
    flow->HandleCommand(nullptr, PopupCommand::kStartLevel);
    Settle();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(flow->get_OpenCount(), 0);

    flow->ShowPopup(1);
    Settle();
    EXPECT_TRUE(Paused());
    pad->held = {1};  // its accept: back to the title, which drops every controller
    Step(2);
    EXPECT_FALSE(Paused());
    // One entry proves two things: the title is asked for once, and the level start of popup 4 did
    // not go through this link.
    EXPECT_EQ(loaded, std::vector<int>{1});
}

TEST_F(MenuFlowTest, TheStoragePopupClearsTheCurrentSaveSlot) {
    SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
    ASSERT_NE(slot, nullptr);
    // Any earlier request is dropped first, so the kClear found below can only come from the
    // popup.
    slot->ResetRequest();
    flow->ShowPopup(2);
    Settle();
    // The popup leaves a request on the slot and closes within the same call; no frame is needed
    // for either.
    flow->HandleCommand(nullptr, PopupCommand::kStorageAction);
    EXPECT_EQ(slot->get_Request(), SaveSlot::kClear);
    EXPECT_EQ(flow->get_OpenCount(), 0);
}

TEST_F(MenuFlowTest, TheKeyCaptureSkipsEscapeSendsTheFirstKeyAndBacksOutOnPause) {
    HandlerStack::Get()->Register(&keys);
    flow->ShowPopup(11);
    Settle();
    input->Press(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(flow->get_OpenCount(), 1) << "Escape is not captured";
    input->Release(KeyCode::Escape);
    input->Press(KeyCode::Space);
    input->Press(KeyCode::Return);
    Step();
    // Return has a lower key code than Space, so it is the one sent although Space was pressed
    // before it. The popup closes on that first key, which is why Space, still held, sends
    // nothing.
    EXPECT_EQ(keys.keys, std::vector<int>{int(KeyCode::Return)}) << "the lowest code first, once";
    EXPECT_EQ(flow->get_OpenCount(), 0);
    // Both keys are let go before popup 11 opens again, or it could capture one of them in place
    // of the pad's button.
    input->Release(KeyCode::Space);
    input->Release(KeyCode::Return);
    Settle();

    flow->ShowPopup(11);
    Settle();
    Tap(pad, 16);
    EXPECT_EQ(flow->get_OpenCount(), 0) << "button 16 sends the back command";
    // Still the one key from the first round: backing out sends no key message.
    EXPECT_EQ(keys.keys.size(), 1u);
}

TEST_F(MenuFlowTest, ANoButtonCommandEmptiesItsCaptionAndTheOthersShowTheirGlyphs) {
    // The change has to come before ShowPopup, because the view takes its captions from the
    // definition when it opens.
    flow->definitions[3].acceptCommand = PopupCommand::kNoButton;
    flow->ShowPopup(3);
    Settle();
    const Ref<PopupView> view = flow->get_TopPopup();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->acceptLabel->GetComponent<kits::widgets::UILabel>()->text(), "");
    EXPECT_EQ(view->backLabel->prefix, MenuFlowController::kControllerBackPrefix) << "a controller is current";
    EXPECT_EQ(Painted("Yes"), nullptr);
    // A page composes its own two lines into the popup.
    flow->SetLabels("Player 1: Pad", "Press a button");
    Step();
    EXPECT_NE(Painted("Player 1: Pad"), nullptr);
    EXPECT_NE(Painted("Press a button"), nullptr);
}

TEST_F(MenuFlowTest, ThePlayersPopupsPrepareThePlayersAndHearTheSecondPlayer) {
    LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>();
    ASSERT_NE(players, nullptr);
    players->AddPlayer(41);
    players->AddPlayer(42);
    PadStub* second = UsePad(42, 1);
    // The second player is made active first, so that finding 41 after popup 9 opens shows a real
    // change.
    InputWrapper::get_InputManager()->set_ActiveId(42);
    flow->ShowPopup(9);
    EXPECT_EQ(InputWrapper::get_InputManager()->get_ActiveId(), 41) << "popup 9 gives the first player the controls";
    EXPECT_EQ(players->get_Count(), 2);
    Settle();
    Tap(second, 1);
    EXPECT_EQ(flow->get_OpenCount(), 1) << "popup 9 hears the first player only";
    flow->DismissTopPopup();
    Settle();

    flow->ShowPopup(0);
    Settle();
    Tap(second, 1);
    EXPECT_EQ(flow->get_OpenCount(), 0) << "popup 0 hears the second player";
    EXPECT_EQ(players->get_Count(), 2) << "the second player's confirm keeps both";
    Settle();

    // In two-player mode the first player's confirm keeps only the first player.
    GameManager::get_ExistingInstance()->SetPaused(false, true);
    // Button 15 on the second pad brings the second player into the running game, which the next
    // line confirms. The game was unpaused just before for this.
    Tap(second, 15);
    ASSERT_TRUE(GameManager::get_ExistingInstance()->get_SecondPlayerActive());
    flow->ShowPopup(0);
    Settle();
    Tap(pad, 1);
    EXPECT_EQ(flow->get_OpenCount(), 0);
    EXPECT_EQ(players->get_Count(), 1);
    Settle();

    // The confirm above dropped player 42, so player and pad are set up again. Without two players
    // at this point, the count of 1 after popup 10 would prove nothing.
    players->AddPlayer(42);
    UsePad(42, 1);
    ASSERT_EQ(players->get_Count(), 2);
    flow->ShowPopup(10);
    EXPECT_EQ(players->get_Count(), 1) << "popup 10 keeps only the first player";
}

TEST_F(MenuFlowTest, TheMenusStayLockedUntilTheHideTweenEnds) {
    flow->ShowPopup(3);
    Settle();
    Tap(pad, 1);
    // Here the two moments part: the popup is off the stack at once, but the menus get their input
    // back after the tween. An open count of 0 therefore does not mean that menus accept input.
    EXPECT_EQ(flow->get_OpenCount(), 0);
    EXPECT_TRUE(MenuPanel::inputLocked) << "the popup still hides";
    EXPECT_FALSE(flow->get_InputEnabled());
    Settle();
    EXPECT_FALSE(MenuPanel::inputLocked);
    EXPECT_TRUE(flow->get_InputEnabled());
    EXPECT_EQ(PaintedCount("Title 3"), 0);
}

TEST_F(MenuFlowTest, TheGameManagersMenuRequestAndTheOldNameOpenPopups) {
    // This opens popup 1, and ChangeState(3) puts popup 3 on top of it, as ShowPopup would.
    GameManager::get_ExistingInstance()->OpenMainMenuState();
    flow->ChangeState(3);
    Settle();
    ASSERT_EQ(flow->get_OpenCount(), 2);
    EXPECT_EQ(flow->get_TopPopup()->definition.id, 3);
    flow->DismissTopPopup();
    Settle();
    EXPECT_NE(Painted("Title 1"), nullptr);
    // A popup destroyed while it hides gives the input back all the same.
    flow->DismissTopPopup();
    Step();
    // The popup is destroyed early in its hide tween, so the tween cannot report its end. The
    // three frames that follow are far fewer than the 30 of Settle, so the input must come back
    // because of the destruction.
    Object::Destroy(flow->popupRoot->GetChild(0)->gameObject());
    Step(3);
    EXPECT_TRUE(flow->get_InputEnabled());
    EXPECT_FALSE(MenuPanel::inputLocked);
}

}  // namespace
