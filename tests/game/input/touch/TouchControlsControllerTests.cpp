/*
 * Runs the touch controls inside the simulated phone level and checks how their button mask,
 * visibility, state and layout answer to characters, zones, events and options. In the main suite,
 * setup taps the screen so that a test begins with the controls shown and a touch controller
 * present. A test then changes one of the inputs, refreshes the controller directly or lets frames
 * run, and reads the mask, the widgets' alpha, the state name or the shared input. Layout,
 * response curve and the girl's permission are set through static calls, which reach the live
 * controls by handler messages or on the next refresh.
 */
#include "game/input/touch/TouchControlsController.h"

#include <gtest/gtest.h>

#include "TouchTestSupport.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/GameOptions.h"
#include "game/state/ZoneTrigger.h"
#include "support/RootServices.h"

namespace {

using namespace touchtest;

// ORs the ids' bits together, so a repeated id changes nothing and an empty list gives 0.
std::uint32_t Bits(std::initializer_list<int> ids) {
    std::uint32_t m = 0;
    for (int id : ids) m |= InputButtonMask::BitFor(id);
    return m;
}

class TouchControlsTest : public TouchTest {
protected:
    // The base setup must come first, because the tap needs the scripted input and the controller
    // that it creates.
    void SetUp() override {
        TouchTest::SetUp();
        ShowTheControls();
    }
    // The cast keeps the comparison with 0xFFFFFFFFu unsigned.
    std::uint32_t Mask() const { return static_cast<std::uint32_t>(controller->get_ButtonMask()); }
    // Which of the five character-dependent ids the mask leaves on.
    std::vector<int> OnIds() const {
        std::vector<int> on;
        // Ids are tested in ascending order and vector equality respects order, so the expected
        // lists must be ascending too.
        for (int id : {2, 3, 5, 12, 13})
            if (InputButtonMask::IsSet(id, Mask())) on.push_back(id);
        return on;
    }
};

TEST_F(TouchControlsTest, TheButtonMaskFollowsTheActiveCharacter) {
    controller->RefreshButtonMask(true);
    EXPECT_EQ(OnIds(), std::vector<int>{}) << "no characters";
    // The line above showed the five ids off; ORing their bits back in gives all ones only if no
    // other bit is missing.
    EXPECT_EQ(Mask() | Bits({2, 3, 5, 12, 13}), 0xFFFFFFFFu) << "every other id stays on";

    AddCharacters();
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<int> on;
    };
    // The cases build on each other: a step starts from the state the previous one left and first
    // undoes what must not carry over. The action flag set in the second case stays on, which is
    // why 12 and 13 come back once the motor override is lifted. Reordering or removing a case
    // changes the expected lists after it.
    const std::vector<Case> cases = {
        {"the girl played", [] {}, {2, 3, 5}},
        {"her action flag", [this] { girlController->DispatchEvent(true); }, {2, 3, 5, 12, 13}},
        {"her motor overridden", [this] { girlController->IsMotorOverridden = true; }, {2, 3, 5}},
        {"button 2 off", [this] { girlController->IsMotorOverridden = false; girlController->button2Flag = false; }, {3, 5, 12, 13}},
        {"button 3 off", [this] { girlController->button2Flag = true; girlController->button3Flag = false; }, {2, 5, 12, 13}},
        {"switching locked", [this] { girlController->button3Flag = true; game->set_SwitchingBlocked(true); }, {2, 3, 12, 13}},
        {"a companion AI driving", [this] {
             // The lock has to go first, since it would keep id 5 off by itself and hide the
             // effect of the companion AI.
             game->set_SwitchingBlocked(false);
             fox->AddComponent<CompanionAI>()->set_IsActive(true);
         }, {2, 3, 5, 12, 13}},
        {"that AI suspended in charge", [this] { fox->GetComponent<CompanionAI>()->Suspend(true, false); }, {2, 3, 5, 12, 13}},
        {"in charge at its suspension, no longer suspended", [this] { fox->GetComponent<CompanionAI>()->Suspend(false, false); },
         {2, 3, 12, 13}},
        {"the fox played", [this] {
             // The AI is switched off and its suspension cleared before the fox takes over, so the
             // result depends on the active character alone. Ids 12 and 13 go off although the
             // girl's action flag is still set; the next case brings them back by permission while
             // the fox is still played.
             fox->GetComponent<CompanionAI>()->set_IsActive(false);
             fox->GetComponent<CompanionAI>()->Suspend(false, false);
             game->SetActiveCharacter(game::CharacterId::Fox);
         }, {2, 3, 5}},
        {"the girl's controls allowed", [] { TouchControlsController::SetGirlControlsAllowed(true); }, {2, 3, 5, 12, 13}},
    };
    for (const Case& c : cases) {
        c.set();
        // Passing true forces the refresh, so the mask can be read at once without running a
        // frame.
        controller->RefreshButtonMask(true);
        EXPECT_EQ(OnIds(), c.on) << c.what;
    }
}

TEST_F(TouchControlsTest, TheSwitchLockHidesTheSwitchButtonAndAHiddenControlSkipsTheMask) {
    AddCharacters();
    controller->RefreshButtonMask(true);
    Step();
    // The same reference serves for the whole test: hiding takes the button's alpha to 0 and
    // leaves the object in place.
    const Ref<TouchButtonItem> sw = Button("Switch");
    ASSERT_TRUE(sw);
    EXPECT_FLOAT_EQ(Alpha(sw), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(Button("Aim")), 0.0f) << "the girl's special button waits for her action flag";

    game->set_SwitchingBlocked(true);
    // The lock is followed by the event the controls listen for, and the alpha is read one frame
    // later, when the new mask has reached the widgets.
    testsupport::Bus()->Dispatch(GameEventId::CompanionControlChanged, Ref<GameObject>(), nullptr);
    Step();
    EXPECT_FLOAT_EQ(Alpha(sw), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(Button("Jump")), 1.0f);
    // Three further frames show that no per-frame update brings the button back while the lock
    // holds.
    Step(3);
    EXPECT_FLOAT_EQ(Alpha(sw), 0.0f) << "it stays hidden";
    // A touch there finds no button: nothing is pressed.
    Touch(2, ScreenOf("Switch"));
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::Special));
    Lift(2);

    game->set_SwitchingBlocked(false);
    testsupport::Bus()->Dispatch(GameEventId::CompanionControlChanged, Ref<GameObject>(), nullptr);
    Step();
    EXPECT_FLOAT_EQ(Alpha(sw), 1.0f);

    // Hidden, the controls leave the mask alone; the layout request forces it.
    InputWrapper::SetInputBlocked(true);
    // The block needs frames to reach the controls. The ASSERT stops the test if they are still
    // visible, because an unforced refresh would then be expected to change the mask.
    Step(2);
    ASSERT_FALSE(controller->get_Visible());
    game->set_SwitchingBlocked(true);
    controller->RefreshButtonMask(false);
    // The bit is still on from the unlock above: the lock is set, but the unforced refresh did not
    // apply it.
    EXPECT_TRUE(InputButtonMask::IsSet(game::InputAction::Special, Mask()));
    controller->HandleMessage(TouchControlsController::kLayoutRequestedMessage, 0, nullptr);
    EXPECT_FALSE(InputButtonMask::IsSet(game::InputAction::Special, Mask()));
    // The block is set through a static call, so it is lifted again before the test ends.
    InputWrapper::SetInputBlocked(false);
}

// Both buttons must have alpha 1 before they are touched, since a hidden button takes no press.
// Finger 2 is lifted between the two touches so that the second one begins as a new press on the
// other button.
TEST_F(TouchControlsTest, ThePauseButtonPressesThePauseIdAndTheAimButtonDoesNot) {
    AddCharacters();
    girlController->DispatchEvent(true);  // her action flag: Aim shows
    controller->RefreshButtonMask(true);
    Step();
    ASSERT_TRUE(Button("Pause"));
    EXPECT_FLOAT_EQ(Alpha(Button("Pause")), 1.0f) << "no character's mask hides it";
    EXPECT_FLOAT_EQ(Alpha(Button("Aim")), 1.0f);
    Touch(2, ScreenOf("Aim"));
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::InterfacePause)) << "aiming does not pause";
    Lift(2);
    Touch(2, ScreenOf("Pause"));
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::InterfacePause)) << "the interface's pause button, 16";
    Lift(2);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::InterfacePause));
}

// Unlike the mask table, these cases are independent: each one is undone, and the controls must be
// visible again before the next begins. A modal UI alone leaves the controls up, while blocked
// input hides them with or without it.
TEST_F(TouchControlsTest, VisibilityRules) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
        bool visible;
    };
    const Ref<GameObject> restricted = GameObject::Create("Restricted zone");
    const Ref<ZoneTrigger> zone = restricted->AddComponent<ZoneTrigger>();
    // The zone is entered by hand in its case, so the trigger needs only an id and the restricted
    // flag, not a collider or a character.
    zone->zoneId = 7;
    zone->isRestricted = true;
    const std::vector<Case> cases = {
        {"gameplay input blocked", [] { InputWrapper::SetInputBlocked(true); }, [] { InputWrapper::SetInputBlocked(false); }, false},
        {"blocked with a modal UI open", [this] { InputWrapper::SetInputBlocked(true); ui->set_IsModalOpen(true); },
         [this] { InputWrapper::SetInputBlocked(false); ui->set_IsModalOpen(false); }, false},
        {"a modal UI open", [this] { ui->set_IsModalOpen(true); }, [this] { ui->set_IsModalOpen(false); }, true},
        {"paused", [this] { game->SetState(game::PlayState::Paused); }, [this] { game->SetState(game::PlayState::Playing); }, false},
        {"paused without the pause menu", [this] { game->SetState(game::PlayState::Paused); InGameUIManager::set_PauseMenuSuppressed(true); },
         [this] { game->SetState(game::PlayState::Playing); InGameUIManager::set_PauseMenuSuppressed(false); }, true},
        {"a restricted zone", [zone] { ZoneManager::Get()->EnterZoneTrigger(zone); },
         [zone] {
             // Clearing the trigger's zone is not the end of the undo: zone 1, which the fixture
             // started with, is set again so that the following case has an ordinary current zone.
             ZoneManager::Get()->ClearCurrentZone(zone);
             ZoneManager::Get()->SetZone(1);
         },
         false},
        {"the default level", [] { ZoneManager::Get()->SetZone(-1); }, [] { ZoneManager::Get()->SetZone(1); }, false},
    };
    for (const Case& c : cases) {
        c.set();
        // The rule is evaluated directly here, whereas after the undo only frames run, so the
        // second check also proves that the controls return by themselves.
        controller->RefreshVisibility();
        EXPECT_EQ(controller->get_Visible(), c.visible) << c.what;
        c.undo();
        Step(3);
        EXPECT_TRUE(controller->get_Visible()) << "after " << c.what;
    }
}

TEST_F(TouchControlsTest, HiddenAndShownTheStateFollows) {
    InputWrapper::SetInputBlocked(true);  // message 24: the controls look again
    Step(2);
    EXPECT_EQ(controller->get_CurrentStateName(), "HiddenTouchState");
    // The second visual follows the visibility of the controls, while the main visual needs a
    // touch as well; that is why only one of them is shown at the end.
    EXPECT_FALSE(Group()->secondVisual->get_IsShown());
    InputWrapper::SetInputBlocked(false);
    Step(2);
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    EXPECT_TRUE(Group()->secondVisual->get_IsShown());
    EXPECT_FALSE(Group()->mainVisual->get_IsShown()) << "the stick base waits for a touch";
}

TEST_F(TouchControlsTest, GameEventsMoveTheState) {
    // No frame runs between an event and its check in this test, so the state has to change inside
    // the dispatch itself.
    ui->set_IsModalOpen(true);  // event 66
    EXPECT_EQ(controller->get_CurrentStateName(), "ModalTouchState");
    ui->set_IsModalOpen(false);
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    testsupport::Bus()->Dispatch(GameEventId::InterfaceInputBlocked, Ref<GameObject>(), nullptr);
    EXPECT_EQ(controller->get_CurrentStateName(), "HiddenTouchState");
    // Nothing keeps the controls hidden after this event, so they return within three frames.
    Step(3);
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");

    Touch(0, {300, 300});
    // The base must be up first, or its absence after the level load would prove nothing.
    ASSERT_TRUE(Group()->mainVisual->get_IsShown());
    testsupport::Bus()->Dispatch(GameEventId::LevelLoadStarted, Ref<GameObject>(), nullptr);  // a level load starts
    EXPECT_EQ(controller->get_CurrentStateName(), "HiddenTouchState");
    EXPECT_FALSE(Group()->mainVisual->get_IsShown());
    // The finger is lifted and two frames run so that the controls are back in their default state
    // for the checks below.
    Lift(0);
    Step(2);

    // A zone change puts the base back at rest and takes the girl's controls away.
    TouchControlsController::SetGirlControlsAllowed(true);
    // Moves the stick base away from rest, so that the anchors can match the rest position only if
    // the zone change resets them.
    Group()->SetValuesClamped(0.4f, 0.4f);
    testsupport::Bus()->Dispatch(GameEventId::ZoneChanged, Ref<GameObject>(), nullptr);
    EXPECT_FALSE(controller->get_GirlControlsAllowed());
    EXPECT_NEAR(Group()->mainVisual->GetAnchors().x, Group()->restX, 1e-6);
    EXPECT_NEAR(Group()->mainVisual->GetAnchors().y, Group()->restY, 1e-6);

    // Event 82 brings the base back while the touch controller plays.
    ASSERT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    testsupport::Bus()->Dispatch(GameEventId::ScriptedNotice, Ref<GameObject>(), nullptr);
    EXPECT_TRUE(Group()->mainVisual->get_IsShown());
}

TEST_F(TouchControlsTest, HandlerMessagesShowTheControlsOrApplyTheOptions) {
    for (int message : {0, 1, 20, 21, 22, 24, 23, 99}) {
        // A frame uses up the refresh left pending by the previous message; without it, 23 and 99
        // would seem to request one.
        Step();
        ASSERT_FALSE(controller->get_RefreshPending());
        controller->HandleMessage(message, 0, nullptr);
        EXPECT_EQ(controller->get_RefreshPending(), message != 23 && message != 99) << message;
    }
    // The setter stores the choice, and the message makes the stick take it over.
    TouchControlsController::set_StickResponse(2);
    controller->HandleMessage(TouchControlsController::kStickResponseMessage, 0, nullptr);
    EXPECT_EQ(Stick()->get_ResponseCurveIndex(), 2);
}

TEST_F(TouchControlsTest, LayoutsAreRequestedSelectedAndCycled) {
    EXPECT_EQ(Group()->gameObject()->name(), "Standard");
    for (int layout = 0; layout < kTouchLayoutCount; ++layout)
        EXPECT_TRUE(Find(TouchLayoutName(layout))) << "a group for every layout: " << TouchLayoutName(layout);

    // Emptying the record first makes the check count only what the next request sends.
    handler.messages.clear();
    TouchControlsController::RequestLayout(0);
    EXPECT_TRUE(handler.messages.empty()) << "the layout in use is not requested again";
    TouchControlsController::RequestLayout(2);
    EXPECT_EQ(handler.Codes(), std::vector<int>{1001});
    EXPECT_EQ(TouchControlsController::get_RequestedLayout(), 2);
    // The group has already changed when the request returns, because the handler message is dealt
    // with inside the call.
    EXPECT_EQ(Group()->gameObject()->name(), "Pad");
    EXPECT_EQ(TouchControlsController::get_CurrentLayout(), 2);
    EXPECT_TRUE(Group()->gameObject()->activeSelf());
    EXPECT_FALSE(Find("Standard")->activeSelf());
    EXPECT_FALSE(Find("Compact")->activeSelf());
    EXPECT_TRUE(Group()->secondVisual->get_IsShown()) << "the new group shows what the old one did";

    // With three layouts, the cycle from 2 requests 0 and stores 0.
    handler.messages.clear();
    TouchControlsController::CycleLayoutOption();
    EXPECT_EQ(handler.Codes(), std::vector<int>{1001});
    EXPECT_EQ(TouchControlsController::get_CurrentLayout(), 0);
    EXPECT_EQ(Group()->gameObject()->name(), "Standard");

    // The options reach the controls through their links.
    GameOptions::links().setTouchLayout(1);
    EXPECT_EQ(Group()->gameObject()->name(), "Compact");
    // Passing 0 leaves the curve index at 1, while 2 differs from the stored option and goes
    // through to the stick.
    GameOptions::links().setTouchSetting(0);
    EXPECT_EQ(Stick()->get_ResponseCurveIndex(), 1) << "the option equals the last one set: nothing happens";
    GameOptions::links().setTouchSetting(2);
    EXPECT_EQ(Stick()->get_ResponseCurveIndex(), 2);
}

TEST_F(TouchControlsTest, AOneFramePressLastsItsFrameAndAnUnknownIdIsRefused) {
    // The frame is noted before the press, which must be stamped with that same number; one frame
    // later the stamp reads -1. Id 1 is the Jump action pressed here.
    const int frame = Time::frameCount();
    TouchControlsController::PressForOneFrame(game::InputAction::Jump);
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::Jump));
    EXPECT_EQ(TouchControlsController::GetPressFrame(1), frame);
    Step();
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::Jump));
    EXPECT_EQ(TouchControlsController::GetPressFrame(1), -1);
    // One id above the range and one below it: both throw instead of indexing outside the table.
    EXPECT_THROW(TouchControlsController::PressForOneFrame(26), IndexOutOfRangeException);
    EXPECT_THROW(TouchControlsController::PressForOneFrame(-1), IndexOutOfRangeException);
}

TEST_F(TouchControlsTest, AttachToUiCameraKeepsTheWorldPosition) {
    const Ref<GameObject> card = GameObject::Create("Card");
    // The position is set before the attachment, so a change of parent that kept the local
    // position would show up as a shift by the camera's own offset.
    card->transform()->set_position({5, 6, 0});
    TouchControlsController::AttachToUiCamera(card);
    EXPECT_TRUE(card->transform()->parent() == TouchControlsController::get_UiCamera()->transform());
    EXPECT_EQ(card->transform()->position(), Vector3(5, 6, 0));
}

// At start, a layout that names no group selects the first group, and shows it.
class TouchLayoutAtStartTest : public TouchTest {
protected:
    // Runs after the controls are instantiated and before their first frame, so Start already
    // finds layout 7, which is beyond the three that have groups.
    void BeforeStart() override { TouchControlsController::set_CurrentLayout(7); }
};

TEST_F(TouchLayoutAtStartTest, ALayoutWithoutAGroupKeepsTheControlsOnScreen) {
    ASSERT_TRUE(Group());
    EXPECT_EQ(Group()->gameObject()->name(), "Standard");
    EXPECT_TRUE(Group()->gameObject()->activeSelf());
    // The stored number stays 7 although the first group is in use, so the current layout and the
    // name of the group may disagree.
    EXPECT_EQ(TouchControlsController::get_CurrentLayout(), 7);
    ShowTheControls();
    EXPECT_TRUE(Group()->secondVisual->get_IsShown());

    // Requested later (a stored option of another version), it leaves the group in use alone.
    TouchControlsController::RequestLayout(9);
    EXPECT_EQ(Group()->gameObject()->name(), "Standard");
    EXPECT_TRUE(Group()->gameObject()->activeSelf());
    EXPECT_TRUE(Group()->secondVisual->get_IsShown());
}

// Uses a bare player without the phone fixture, so no touch platform is set. The controls are
// already inactive when instantiation returns, before any frame, and the search after one frame
// finds no controller.
TEST(TouchControlsElsewhere, TheControlsSwitchThemselvesOffOffTheTouchScreenPlatforms) {
    engine::Player player;
    const Ref<GameObject> prefab = Assets::Load("prefabs/TouchControls", &GameObject::StaticType()).As<GameObject>();
    const Ref<GameObject> controls = Object::Instantiate(prefab).As<GameObject>();
    EXPECT_FALSE(controls->activeSelf());
    player.Step(1.0f / 60.0f);
    EXPECT_FALSE(Object::FindObjectOfType<TouchControlsController>());
    // Without controls nothing changes and nothing breaks.
    TouchControlsController::SetGirlControlsAllowed(true);
}

}  // namespace
