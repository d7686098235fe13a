/*
 * Drives the on-screen stick, the buttons and the girl's action with simulated fingers or direct
 * controller calls, and reads the result from the shared input state that the game sees. A touch
 * in the stick zone shows the base, a move turns the finger's offset into axis values, and a lift
 * releases the axes and starts the timer that hides the base. While the girl acts, held directions
 * are parked in a private input and handed back at the end. Timers and one-frame presses advance
 * only with Step.
 */
#include "game/input/touch/TouchControlState.h"

#include <gtest/gtest.h>

#include "TouchTestSupport.h"
#include "engine/scene/Time.h"
#include "game/input/touch/FrameStampedEvents.h"

namespace {

using namespace touchtest;

// Shows the controls after the common setup. The four-way and girl fixtures build on this one, so
// their tests also start with the controls visible.
class TouchStickTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        ShowTheControls();
    }
    // Anchors are fractions of the screen, so a base placed at pixel 300 reads 300 / kW.
    Vector2 Anchors() const { return Group()->mainVisual->GetAnchors(); }
    bool BaseShown() const { return Group()->mainVisual->get_IsShown(); }
    // Waits until the base of the last gesture has hidden.
    void WaitForHide() { Step(40); }
};

TEST_F(TouchStickTest, TheStickZoneIsTheLeftHalfWithoutTheTopTenth) {
    struct Case {
        Vector2 at;
        bool inZone;
    };
    // The middle itself (0.5 of the width) is already outside. Height counts from the bottom, so
    // 0.89 is still inside while 0.95 falls in the excluded top tenth.
    const Case cases[] = {
        {{0.49f * kW, 0.5f * kH}, true},
        {{0.5f * kW, 0.5f * kH}, false},
        {{0.2f * kW, 0.95f * kH}, false},
        {{0.2f * kW, 0.89f * kH}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(State()->IsInStickZone(c.at), c.inZone) << c.at.x << ", " << c.at.y;
        Touch(0, c.at);
        EXPECT_EQ(BaseShown(), c.inZone) << c.at.x << ", " << c.at.y;
        Lift(0);
        // A base still showing from the last gesture would make the next out-of-zone case look
        // like a hit.
        WaitForHide();
    }
}

TEST_F(TouchStickTest, AGesturePlacesTheBaseUnderTheFingerAndTheStickFollowsIt) {
    ASSERT_FLOAT_EQ(Stick()->get_Radius(), 100.0f);  // half of the 200 unit stick on a 720 unit screen
    Touch(0, {300, 200});
    EXPECT_TRUE(BaseShown());
    EXPECT_NEAR(Anchors().x, 300 / kW, 1e-5);
    EXPECT_NEAR(Anchors().y, 200 / kH, 1e-5);
    EXPECT_TRUE(Group()->get_BasePlaced());
    EXPECT_NEAR(Stick()->BaseCentre().x, 300, 0.01);
    EXPECT_NEAR(Stick()->BaseCentre().y, 200, 0.01);
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::MoveX));  // the stick holds the axes from its press on
    EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveY), 0.0f, 1e-5);

    // Half a radius up: the curve's value at 0.5, the knob half a radius up.
    Move(0, {300, 250});
    // Curve 1 is the one in use here. The finger is 50 px from the base with a radius of 100, so
    // the curve is read at 0.5.
    EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveY), Stick()->responseCurves[1].Evaluate(0.5f), 1e-5);
    EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveX), 0.0f, 1e-5);
    EXPECT_NEAR(Stick()->knob->transform()->localPosition().y, 50.0f, 0.01);
    ASSERT_NE(TouchController(), nullptr);
    // The joined touch controller must report the same value as the shared state, which shows that
    // the axis gets all the way to the game's side.
    EXPECT_NEAR(TouchController()->GetAxis(game::InputAction::MoveY), Shared().GetValue(game::InputAction::MoveY), 1e-5);

    Lift(0);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveX));
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveY));
    EXPECT_EQ(Stick()->knob->transform()->localPosition(), Vector3::zero);
    EXPECT_TRUE(BaseShown()) << "the base hides a moment later";
    // The lift releases the axes at once but only starts the hide timer. The 31 frames below run
    // past that delay.
    EXPECT_TRUE(Group()->get_TimerRunning());
    Step(31);
    EXPECT_FALSE(BaseShown());
}

TEST_F(TouchStickTest, ASecondFingerOnAButtonLeavesTheStickToTheFirst) {
    Touch(0, {300, 300});
    Move(0, {360, 300});
    const float x = Shared().GetValue(game::InputAction::MoveX);
    EXPECT_GT(x, 0.0f);
    Touch(1, ScreenOf("Jump"));
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::Jump));
    EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveX), x);
    // Finger 0 goes back to the starting column and 60 px up, so x returns to 0 and y reads the
    // curve at 0.6, although finger 1 is still on the Jump button.
    Move(0, {300, 360});  // the stick follows its own finger
    EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveX), 0.0f, 1e-5);
    EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveY), Stick()->responseCurves[1].Evaluate(0.6f), 1e-5);
    Lift(1);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::Jump));
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::MoveY)) << "the stick is still held";
    Lift(0);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveY));
}

TEST_F(TouchStickTest, ATouchDuringTheHideDelayKeepsTheBaseUnlessTheFingerIsOutOfReach) {
    Touch(0, {300, 300});
    Lift(0);
    // Five frames are well inside the hide delay, so the next touch meets a base that is still
    // showing.
    Step(5);
    ASSERT_TRUE(Group()->get_TimerRunning());
    // The base stays at 300, so this touch counts as an offset of 50 px and moves the axis at
    // once. It also stops the timer, or the base would vanish under the finger.
    Touch(0, {350, 300});  // half a radius right of the base
    EXPECT_NEAR(Anchors().x, 300 / kW, 1e-5);
    EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveX), Stick()->responseCurves[1].Evaluate(0.5f), 1e-5);
    EXPECT_FALSE(Group()->get_TimerRunning());
    Lift(0);

    Step(5);
    // The finger is 200 px from the base at 300 and the reach is 125 px, so the base shifts by 75
    // to 375. The 125 px that remain exceed the radius of 100, which gives the full value of 1.
    Touch(0, {500, 300});  // two radii right: the base follows the 75 px past its reach
    EXPECT_NEAR(Anchors().x, 375 / kW, 1e-5);
    EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveX), 1.0f);
    Lift(0);

    WaitForHide();
    Touch(0, {500, 300});  // after the delay a touch places the base afresh
    EXPECT_NEAR(Anchors().x, 500 / kW, 1e-5);
    Lift(0);
}

TEST_F(TouchStickTest, TheResponseOptionChoosesTheCurveAndOneWithoutACurveRespondsLinearly) {
    Touch(0, {300, 300});
    // Option 9 has no curve. The index is still stored as given, and the offset of half a radius
    // then comes out as plain 0.5.
    for (int option : {2, 0, 9}) {
        TouchControlsController::SetStickResponseOption(option);
        EXPECT_EQ(Stick()->get_ResponseCurveIndex(), option);
        Stick()->set_Offset({0, 50});
        // Setting the offset does not reach the shared state by itself, so ApplyStick is called to
        // turn it into axis values.
        State()->ApplyStick();
        const float expected = option < 3 ? Stick()->responseCurves[std::size_t(option)].Evaluate(0.5f) : 0.5f;
        EXPECT_NEAR(Shared().GetValue(game::InputAction::MoveY), expected, 1e-5) << option;
    }
    // If curve 2 were linear at this point, the loop could not tell a chosen curve from the linear
    // fallback.
    EXPECT_GT(Stick()->responseCurves[2].Evaluate(0.5f), 0.55f) << "the quick curve is not linear";
    Lift(0);
}

TEST_F(TouchStickTest, PadReleasesKeepTheOppositeDirection) {
    controller->OnPressLeft();
    controller->OnPressRight();
    // Left stored -1 and the later right press replaced it with +1. Releasing left finds a value
    // that is not its own and leaves the axis pressed.
    controller->OnReleaseLeft();
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::MoveX));
    EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveX), 1.0f);
    controller->OnReleaseRight();
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveX));
    controller->OnPressUp();
    EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveY), 1.0f);
    // Down was never pressed, so its release must not take away the +1 that belongs to up.
    controller->OnReleaseDown();
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::MoveY));
    controller->OnReleaseUp();
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveY));
}

TEST_F(TouchStickTest, TheButtonsPressTheirActions) {
    // Pointers to members let one loop run each press and release pair. A pair may cover several
    // ids, as OnPress34 does with 3 and 4.
    struct Case {
        void (TouchControlsController::*press)();
        void (TouchControlsController::*release)();
        std::vector<int> ids;
    };
    const Case cases[] = {
        {&TouchControlsController::OnPress1, &TouchControlsController::OnRelease1, {1}},
        {&TouchControlsController::OnPress2, &TouchControlsController::OnRelease2, {2}},
        {&TouchControlsController::OnPress5, &TouchControlsController::OnRelease5, {5}},
        {&TouchControlsController::OnPress34, &TouchControlsController::OnRelease34, {3, 4}},
        {&TouchControlsController::OnPress16, &TouchControlsController::OnRelease16, {16}},
    };
    for (const Case& c : cases) {
        ((*controller).*c.press)();
        for (int id : c.ids) EXPECT_TRUE(Shared().IsPressed(id)) << id;
        ((*controller).*c.release)();
        // The whole mask is compared, so a release that left any other id pressed would fail too.
        EXPECT_EQ(Shared().get_Mask(), 0u) << c.ids.front();
    }
    // The shipped Jump button, touched on screen.
    Touch(1, ScreenOf("Jump"));
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::Jump));
    Lift(1);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::Jump));
}

TEST(TouchDirection, HorizontalFirstThenVertical) {
    struct Case {
        Vector2 v;
        int direction;
    };
    // The results are 9 for right, 8 for left, 6 for up, 7 for down and 0 for none. An exact
    // diagonal goes to the horizontal, (0.2, 1) is steep enough for up, and an offset of 1e-6 is
    // too small to count.
    const Case cases[] = {
        {{1, 0}, 9}, {{-1, 0}, 8}, {{0, 1}, 6}, {{0, -1}, 7}, {{1, 1}, 9}, {{-1, 1}, 8},
        {{0.2f, 1}, 6}, {{0, 0}, 0}, {{1e-6f, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TouchControlState::DirectionOf(c.v), c.direction) << c.v.x << ", " << c.v.y;
}

// The stick as a four-way pad: the controller's alwaysUseStick is off in the scene.
class FourWayStickTest : public TouchStickTest {
protected:
    void BeforeStart() override { controller->alwaysUseStick = false; }
};

TEST_F(FourWayStickTest, EachDirectionPressesOneAxisAndReleasesTheOther) {
    // With stick mode on, the offsets below would give curve values on both axes, so the mode is
    // checked first.
    ASSERT_FALSE(controller->get_StickMode());
    Touch(0, {300, 300});
    struct Case {
        Vector2 offset;
        bool x, y;
        float xValue, yValue;
        const char* arrow;
    };
    // An offset of 60 px gives a full 1 here and not a curve value. The centre comes last, right
    // after a pressed direction, to show that it releases both axes and every arrow.
    const Case cases[] = {
        {{0, 60}, false, true, 0, 1, "Arrow Up"},
        {{0, -60}, false, true, 0, -1, "Arrow Down"},
        {{-60, 0}, true, false, -1, 0, "Arrow Left"},
        {{60, 0}, true, false, 1, 0, "Arrow Right"},
        {{50, 50}, true, false, 1, 0, "Arrow Right"},  // exactly 45 degrees counts as horizontal
        {{0, 0}, false, false, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        Stick()->set_Offset(c.offset);
        State()->ApplyStick();
        EXPECT_EQ(Shared().IsPressed(game::InputAction::MoveX), c.x) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(Shared().IsPressed(game::InputAction::MoveY), c.y) << c.offset.x << ", " << c.offset.y;
        if (c.x) {
            EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveX), c.xValue);
        }
        if (c.y) {
            EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveY), c.yValue);
        }
        // All four arrows are checked in each case, so one left highlighted by the case before is
        // caught.
        for (const char* arrow : {"Arrow Up", "Arrow Down", "Arrow Left", "Arrow Right"})
            EXPECT_EQ(Button(arrow)->get_Highlighted(), c.arrow != nullptr && std::string(arrow) == c.arrow) << arrow;
    }
    // By touch: straight up.
    Move(0, {300, 380});
    // 80 px is less than the 100 px radius, yet the pad still reports the full 1.
    EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveY), 1.0f);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveX));
    Lift(0);
}

// ---- the hidden controls ----

using HiddenTouchTest = TouchTest;

TEST_F(HiddenTouchTest, ATapOnTheHiddenControlsConfirmsOrPressesActionTwo) {
    game->SetState(game::PlayState::Intro);  // no controller joins before play, so the controls stay hidden
    struct Case {
        const char* what;
        bool hud, menu;
        int action;
        bool stamp;
    };
    const Case cases[] = {
        {"nothing up", false, false, 1, true},
        {"the HUD shows", true, false, 2, false},
        {"a menu panel is open", false, true, 2, false},
    };
    for (const Case& c : cases) {
        // Each case has to start in the hidden state, so the tap before it must not have brought
        // the controls up.
        ASSERT_EQ(controller->get_CurrentStateName(), "HiddenTouchState");
        ui->set_HudShowing(c.hud);
        InputHooks::Get().anyMenuPanelOpen = [&c] { return c.menu; };
        controller->OnScreenTouchEnded({900, 300});
        EXPECT_EQ(Shared().get_Mask(), 1u << c.action) << c.what;
        EXPECT_EQ(FrameStampedEvents::HappenedThisFrame(TouchControlState::kConfirmButtonName), c.stamp) << c.what;
        Step();
        // A tap has no separate release, so its press lasts until the next Step, which clears the
        // mask and sets the press frame back to -1.
        EXPECT_EQ(Shared().get_Mask(), 0u) << c.what;
        EXPECT_EQ(TouchControlsController::GetPressFrame(c.action), -1) << c.what;
        Step();
    }
    // None of the taps may have made a controller join.
    EXPECT_EQ(Manager()->Count(), 0);
}

// ---- the girl's action ----

class GirlActionTest : public TouchStickTest {
protected:
    void SetUp() override {
        TouchStickTest::SetUp();
        AddCharacters();
        // Right is pressed before the action starts, so there is a held direction to park and to
        // hand back.
        controller->OnPressRight();  // the player holds right on the pad
    }
    // The flag is raised before the event that announces it. The event is handled within the call,
    // so tests read the new state name without a Step.
    void RaiseAction() {
        girlController->set_FlagG(true);
        girlController->DispatchEvent(true);  // event 68
    }
};

// Follows the whole path: the event starts the wait, flag H starts targeting, a tap sets the
// target, and the controls return to the default state when the target's time is over.
TEST_F(GirlActionTest, TargetingParksTheDirectionsPublishesTheTargetAndGivesThemBack) {
    RaiseAction();
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlActionWaitState");
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveX)) << "the game sees no movement while she acts";
    EXPECT_TRUE(controller->get_PrivateInput().IsPressed(game::InputAction::MoveX));
    Step();
    EXPECT_TRUE(TouchControlsController::get_ActionActive());

    girlController->set_FlagH(true);
    // Unlike the event, flag H is noticed only when a frame runs.
    Step();
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlTargetingState");
    EXPECT_TRUE(TouchControlsController::get_ActionActive());

    // The buttons and the pad do nothing; releasing a held direction releases the parked copy.
    controller->OnPress1();
    controller->OnPress34();
    controller->OnPressLeft();
    // The mask is still empty after three presses, so they were dropped and not merely parked.
    EXPECT_EQ(Shared().get_Mask(), 0u);
    controller->OnReleaseRight();
    EXPECT_FALSE(controller->get_PrivateInput().IsPressed(game::InputAction::MoveX));
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveX));

    controller->OnScreenTouchEnded({800, 400});
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlTargetSetState");
    EXPECT_EQ(TouchControlsController::get_ActionTarget(), Vector2(800, 400));
    EXPECT_TRUE(TouchControlsController::get_ActionTargetSet());
    // After 30 frames the target still stands. The further 31 take it past its time, and then the
    // target, its flag and the active flag are all cleared together.
    Step(30);
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlTargetSetState");
    EXPECT_TRUE(TouchControlsController::get_ActionTargetSet());
    Step(31);
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    EXPECT_FALSE(TouchControlsController::get_ActionActive());
    EXPECT_FALSE(TouchControlsController::get_ActionTargetSet());
    EXPECT_EQ(TouchControlsController::get_ActionTarget(), Vector2::zero);
    EXPECT_FALSE(Shared().IsPressed(game::InputAction::MoveX)) << "the released direction stays released";
}

TEST_F(GirlActionTest, TheWaitLastsASecondOfGameTimeAndGivesTheHeldDirectionBack) {
    RaiseAction();
    Time::set_timeScale(0.0f);
    // If paused frames counted, these 120 would end the wait, since 61 running frames are enough
    // below.
    Step(120);
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlActionWaitState") << "paused, it does not count down";
    Time::set_timeScale(1.0f);
    Step(30);
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlActionWaitState");
    Step(31);
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    // Right was held throughout, so the parked value of 1 returns to the shared state without a
    // new press.
    EXPECT_FLOAT_EQ(Shared().GetValue(game::InputAction::MoveX), 1.0f);
    EXPECT_TRUE(Shared().IsPressed(game::InputAction::MoveX));
}

TEST_F(GirlActionTest, TheActionEndsWithItsFlagsAndNeedsTheGirlsControls) {
    RaiseAction();
    girlController->set_FlagH(true);
    Step(2);
    ASSERT_EQ(controller->get_CurrentStateName(), "GirlTargetingState");
    // Flag G is still up. Dropping H alone is enough to end targeting.
    girlController->set_FlagH(false);
    Step();
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");

    // With the fox played and the girl's controls not allowed, her flags start nothing.
    girlController->DispatchEvent(false);
    game->SetActiveCharacter(game::CharacterId::Fox);
    RaiseAction();
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    // The event is withdrawn before it is raised again. The fox is still the played character, so
    // only the permission differs in the second try.
    girlController->DispatchEvent(false);
    TouchControlsController::SetGirlControlsAllowed(true);
    RaiseAction();
    EXPECT_EQ(controller->get_CurrentStateName(), "GirlActionWaitState");
    // A stick press while the target shows ends the action at once.
    girlController->set_FlagH(true);
    Step(2);
    controller->OnScreenTouchEnded({700, 500});
    ASSERT_EQ(controller->get_CurrentStateName(), "GirlTargetSetState");
    // The state changes inside the call, with no Step and well before the target's time would run
    // out.
    controller->OnStickPressed();
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
}

}  // namespace
