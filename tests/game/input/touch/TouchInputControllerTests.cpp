/*
 * Checks how the platform input manager creates, replaces and feeds its touch controller, and how
 * the one-frame button stamps age. Input travels from a scripted touch to the controls, on to the
 * shared input state, and from there into the touch controller when a frame runs. A joystick press
 * takes the touch controller's place, and later touches then create none. The stamps are a
 * separate static table whose entries are compared with the engine's frame count, so those tests
 * step frames to exact numbers.
 */
#include "game/input/touch/TouchInputController.h"

#include <gtest/gtest.h>

#include "TouchTestSupport.h"
#include "game/input/touch/FrameStampedEvents.h"

namespace {

using namespace touchtest;

using PlatformInputManagerTest = TouchTest;

TEST_F(PlatformInputManagerTest, TheFirstTouchPressMakesTheTouchControllerInThatFrameAndAnnouncesIt) {
    EXPECT_EQ(Manager()->get_Name(), PlatformInputManager::kName);
    EXPECT_EQ(Manager()->Count(), 0);
    EXPECT_EQ(controller->get_CurrentStateName(), "HiddenTouchState");

    // A tap on the hidden controls confirms: action 1 for one frame, and the confirm button's stamp.
    Touch(0, {900, 300});
    EXPECT_EQ(Manager()->Count(), 0);
    // Touching down made no controller; the press comes with the lift. Within that single frame
    // the controls press Jump, the manager creates the controller and the controller already
    // reports the button as down.
    Lift(0);
    InputController* touch = TouchController();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(Manager()->GetActiveController(), touch);
    EXPECT_TRUE(touch->GetButtonDown(game::InputAction::Jump)) << "the press counts in the frame that made the controller";
    EXPECT_TRUE(InputWrapper::GetButtonDownIfEnabled(TouchControlState::kConfirmButtonName, false));
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(touch->IsConnected());

    // The press lasts one frame, so the next one reports the release for both the action and the
    // confirm button.
    Step();
    EXPECT_TRUE(touch->GetButtonUp(game::InputAction::Jump));
    EXPECT_TRUE(InputWrapper::GetButtonUpIfEnabled(TouchControlState::kConfirmButtonName, false));
    Step();
    EXPECT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    EXPECT_TRUE(controller->get_Visible());
    // Still 1: showing the controls did not announce the same controller a second time.
    EXPECT_EQ(switches, 1);
}

TEST_F(PlatformInputManagerTest, AJoystickButtonReplacesTheTouchControllerAndThenTouchesMakeNone) {
    ShowTheControls();
    ASSERT_NE(TouchController(), nullptr);
    // The joystick is connected first and then pressed, and the frame that follows swaps the
    // controllers.
    input->ConnectJoystick(1, "Pad");
    input->PressJoystickButton(1, 0);  // code 350
    Step();
    EXPECT_EQ(TouchController(), nullptr);
    ASSERT_NE(Manager()->FindControllerById(1), nullptr);
    EXPECT_EQ(Manager()->GetActiveController(), Manager()->FindControllerById(1));
    // One switch came from the tap in ShowTheControls and the second from the joystick.
    EXPECT_EQ(switches, 2);
    EXPECT_TRUE(PlatformInputManager::IsNonTouchControllerActive());

    // The controls hide for the joystick, and touching the screen makes no touch controller.
    Step(2);
    EXPECT_FALSE(controller->get_Visible());
    // The button is released before the tap, so the tap is the only fresh input the manager could
    // react to.
    input->ReleaseJoystickButton(1, 0);
    Tap({900, 300});
    Step();
    EXPECT_EQ(TouchController(), nullptr);
    EXPECT_EQ(Manager()->Count(), 1);
    EXPECT_EQ(switches, 2);
}

TEST_F(PlatformInputManagerTest, TheTouchControllerCopiesTheSharedInputEveryFrame) {
    ShowTheControls();
    InputController* touch = TouchController();
    // Writes the shared state directly, without a finger on the stick. After one frame the
    // controller has the axis value and also counts the axis as a button that has just gone down,
    // negative value included.
    Shared().Press(game::InputAction::MoveX, -0.5f);
    Step();
    EXPECT_FLOAT_EQ(touch->GetAxis(game::InputAction::MoveX), -0.5f);
    EXPECT_TRUE(touch->GetButtonDown(game::InputAction::MoveX));
    Shared().Release(game::InputAction::MoveX);
    // The release also needs a frame to be copied before it can be read as a button going up.
    Step();
    EXPECT_TRUE(touch->GetButtonUp(game::InputAction::MoveX));
    EXPECT_FALSE(PlatformInputManager::IsNonTouchControllerActive());
    EXPECT_TRUE(PlatformInputManager::IsTouchControllerActive());
}

// Without an input wrapper both questions answer false, so neither is simply the opposite of the
// other.
TEST(PlatformInputManagerWithoutWrapper, NoControllerIsActive) {
    engine::Player player;
    EXPECT_FALSE(PlatformInputManager::IsNonTouchControllerActive());
    EXPECT_FALSE(PlatformInputManager::IsTouchControllerActive());
}

// ---- one-frame button stamps ----

class FrameStampedEventsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The stamps are called statically, but a component has to exist in the scene for them.
        GameObject::Create("Stamps")->AddComponent<FrameStampedEvents>();
    }
};

TEST_F(FrameStampedEventsTest, AStampIsThisFrameThenLastFrameThenGone) {
    // Brings the count to 9 and then 10, well away from 0 and from the -1 that marks a missing
    // stamp. A stamp made in frame 10 is this frame's at 10, last frame's at 11 and gone at 12.
    Step(9);
    ASSERT_EQ(Time::frameCount(), 9);
    Step();
    FrameStampedEvents::Stamp("Jump");
    FrameStampedEvents::Stamp("Jump");
    EXPECT_EQ(FrameStampedEvents::GetFrame("Jump"), 10);
    EXPECT_TRUE(FrameStampedEvents::HappenedThisFrame("Jump"));
    EXPECT_FALSE(FrameStampedEvents::HappenedLastFrame("Jump"));
    int used = 0;
    // Free entries have an empty name, so counting the others gives the number in use.
    for (const auto& e : FrameStampedEvents::Entries()) used += !e.name.empty();
    EXPECT_EQ(used, 1) << "the same name twice in a frame takes one entry";
    Step();
    EXPECT_FALSE(FrameStampedEvents::HappenedThisFrame("Jump"));
    EXPECT_TRUE(FrameStampedEvents::HappenedLastFrame("Jump"));
    Step();
    EXPECT_FALSE(FrameStampedEvents::HappenedThisFrame("Jump"));
    EXPECT_FALSE(FrameStampedEvents::HappenedLastFrame("Jump"));
    EXPECT_EQ(FrameStampedEvents::GetFrame("Jump"), -1);
}

TEST_F(FrameStampedEventsTest, AFullTableDropsNewNamesAndNamesWithoutAStampNeverHappened) {
    // Before the first frame the frame count is 0: a missing stamp (-1) is not "last frame".
    EXPECT_FALSE(FrameStampedEvents::HappenedLastFrame("Never"));
    EXPECT_FALSE(FrameStampedEvents::HappenedLastFrame(""));
    Step();
    // Stamps one name more than fits: B0 to B15 fill the sixteen entries, and B16 is dropped
    // without displacing an older one.
    for (int i = 0; i < FrameStampedEvents::kCapacity + 1; ++i) FrameStampedEvents::Stamp("B" + std::to_string(i));
    EXPECT_TRUE(FrameStampedEvents::HappenedThisFrame("B15"));
    EXPECT_FALSE(FrameStampedEvents::HappenedThisFrame("B16"));
    FrameStampedEvents::Stamp("");
    EXPECT_EQ(FrameStampedEvents::GetFrame(""), -1);
}

// Makes the same call before and after the controls exist: the first is ignored without an error,
// the second reaches the shared input, which can be read in both cases.
TEST_F(FrameStampedEventsTest, PressOnTouchControlsNeedsTheControls) {
    Step();
    FrameStampedEvents::PressOnTouchControls(game::InputAction::Action);
    EXPECT_FALSE(TouchControlsController::get_SharedInput().IsPressed(game::InputAction::Action));
    GameObject::Create("Touch")->AddComponent<TouchControlsController>();
    FrameStampedEvents::PressOnTouchControls(game::InputAction::Action);
    EXPECT_TRUE(TouchControlsController::get_SharedInput().IsPressed(game::InputAction::Action));
}

}  // namespace
