/*
 * Drives one joystick controller and one keyboard-and-mouse controller with scripted device input
 * and checks the actions they report frame by frame. Both are created on the same InputDevice, so
 * a binding added to its table 0 is seen by either of them. A test sets up bindings, scripts
 * presses or axis values, then calls Frame(), which samples the devices before the controllers
 * rebuild their state. Until that call the controllers still answer for the previous frame, so
 * each change to the script needs its own Frame() before it is checked.
 */
#include "game/input/InputController.h"

#include <gtest/gtest.h>

#include "../../support/EngineFixture.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/Boot.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"

using engine::KeyCode;
using engine::ScriptedInput;
using game::InputController;
using game::InputDevice;
using game::InputHooks;
using game::KeyboardMouseController;

namespace {

class InputControllerTest : public testsupport::EngineTest {
protected:
    // The joystick is connected as number 1 and its controller gets id 1; that id decides which
    // joystick's buttons and axes the controller reads.
    void SetUp() override {
        EngineTest::SetUp();
        input = &ScriptedInput::Install();
        input->ConnectJoystick(1, "Pad One");
        joystick = InputController::Create<InputController>("Pad One", 1, &device);
        keyboard = InputController::Create<KeyboardMouseController>(KeyboardMouseController::kName, 0, &device);
    }
    // One frame: the engine samples the devices, then the controllers build their state.
    void Frame() {
        Step();
        joystick->Update();
        keyboard->Update();
    }

    // Boots the game root, whose developer console gates the reads.
    static void SetConsoleOpen(bool open) {
        // Boot() comes first because the console instance is reached through the booted game. A
        // test may call this twice, so booting again has to be harmless.
        game::Boot();
        game::DevConsole::get_Instance()->set_IsVisible(open);
    }

    // Not owned: it points at the object that Install() returns by reference.
    ScriptedInput* input = nullptr;
    // Declared before the controllers, which are given its address, so that it is destroyed after
    // them.
    InputDevice device;
    std::unique_ptr<InputController> joystick;
    std::unique_ptr<InputController> keyboard;
};

}  // namespace

TEST_F(InputControllerTest, ButtonEdgesOverFrames) {
    // The arguments are table 0, action 1 (Jump), the generic code of button 0 and the value the
    // action takes while the button is down.
    device.AddButtonBinding(0, 1, static_cast<int>(KeyCode::JoystickButton0), 1.0f);
    input->PressJoystickButton(1, 0);
    struct Expect {
        bool down, held, up;
    };
    // Over three frames of an unbroken press, down is true in the first frame alone while held
    // stays true in all three.
    const Expect held3[] = {{true, true, false}, {false, true, false}, {false, true, false}};
    for (const Expect& e : held3) {
        Frame();
        EXPECT_EQ(joystick->GetButtonDown(game::InputAction::Jump), e.down);
        EXPECT_EQ(joystick->GetButton(game::InputAction::Jump), e.held);
        EXPECT_EQ(joystick->GetButtonUp(game::InputAction::Jump), e.up);
    }
    input->ReleaseJoystickButton(1, 0);
    Frame();
    EXPECT_FALSE(joystick->GetButton(game::InputAction::Jump));
    EXPECT_TRUE(joystick->GetButtonUp(game::InputAction::Jump));
    // The up edge also lasts one frame, so a second frame without the button must clear it.
    Frame();
    EXPECT_FALSE(joystick->GetButtonUp(game::InputAction::Jump));
}

TEST_F(InputControllerTest, JoystickButtonsAreNormalisedToGenericCodes) {
    // Joystick 1 has its own key codes starting at 350, so button 7 is 357 there. The controller
    // reports 330 + 7 = 337, and one binding therefore serves whichever joystick is used.
    input->PressJoystickButton(1, 7);
    Frame();
    ASSERT_EQ(joystick->GetPressedKeys().size(), 1u);
    EXPECT_EQ(joystick->GetPressedKeys()[0], 337);
}

TEST_F(InputControllerTest, AxisDeadZoneIsStrict) {
    device.Table(0).AddAxisBinding(0, 10);
    device.Table(0).FindAxisBinding(0)->deadZone = 0.05f;
    // A reading equal to the dead zone still counts as rest. Both values come from the same float
    // literal, so the comparison is exact.
    input->SetJoystickAxis(1, 0, 0.05f);
    Frame();
    EXPECT_FALSE(joystick->GetButton(game::InputAction::MoveX));
    input->SetJoystickAxis(1, 0, 0.0501f);
    Frame();
    EXPECT_TRUE(joystick->GetButton(game::InputAction::MoveX));
    // Past the dead zone the reading is passed on whole: 0.0501 stays 0.0501 and is not reduced by
    // the 0.05.
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveX), 0.0501f);
}

TEST_F(InputControllerTest, VerticalAxesFlipThenPlayerInversionAppliesOutsideMenus) {
    bool menuOpen = false;
    // The local is captured by reference, so changing it later changes the hook's answer without
    // installing the hook again.
    InputHooks::Get().anyMenuPanelOpen = [&] { return menuOpen; };
    InputHooks::Get().playerSettings = [](int, game::PlayerControllerSettings& s) {
        s.invert[1] = true;  // action 11
        return true;
    };
    device.Table(0).AddAxisBinding(1, 11);
    input->SetJoystickAxis(1, 1, 0.8f);
    Frame();
    // Axis 1 is vertical and has its sign turned before any player setting applies: 0.8 becomes
    // -0.8.
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveY), -0.8f);

    // The hook is consulted here, not on each read. The player's inversion then turns -0.8 back
    // into 0.8.
    joystick->ApplyPlayerSettings(0);
    Frame();
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveY), 0.8f);

    // An open menu suspends the inversion without the settings being applied again, so the value
    // returns to -0.8.
    menuOpen = true;
    Frame();
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveY), -0.8f);
}

TEST_F(InputControllerTest, AxisScaleAppliesAndButtonsWinOverAxes) {
    device.Table(0).AddAxisBinding(0, 10);
    // The scale multiplies the reading: 0.6 * 0.5 = 0.3.
    device.Table(0).FindAxisBinding(0)->scale = 0.5f;
    input->SetJoystickAxis(1, 0, 0.6f);
    Frame();
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveX), 0.3f);

    device.Table(0).FindAxisBinding(0)->scale = 1.0f;
    // The button is bound to the same action 10 as the axis. With the stick still at 0.6, the
    // button's -1.0 replaces the axis value; the two are not added.
    device.AddButtonBinding(0, 10, static_cast<int>(KeyCode::JoystickButton4), -1.0f);
    input->PressJoystickButton(1, 4);
    Frame();
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveX), -1.0f);
}

TEST_F(InputControllerTest, FirstBindingOfAKeyInTableOrderApplies) {
    // Both entries go straight into the list, so their order is fixed: action 3 (Interact) stands
    // before action 5 (Special) for the same key. The lookup ends at the first match.
    device.Table(0).buttons.push_back({3, static_cast<int>(KeyCode::E), 1.0f});
    device.Table(0).buttons.push_back({5, static_cast<int>(KeyCode::E), 1.0f});
    input->Press(KeyCode::E);
    Frame();
    EXPECT_TRUE(keyboard->GetButton(game::InputAction::Interact));
    EXPECT_FALSE(keyboard->GetButton(game::InputAction::Special));
}

TEST_F(InputControllerTest, EachControllerReadsItsOwnTable) {
    device.AddButtonBinding(1, 1, static_cast<int>(KeyCode::Space), 1.0f);
    device.AddButtonBinding(2, 3, static_cast<int>(KeyCode::Space), 1.0f);
    // Space means Jump in table 1 and Interact in table 2. Choosing table 2 must leave the entries
    // of table 1 without effect.
    keyboard->SetBindingTable(2);
    input->Press(KeyCode::Space);
    Frame();
    EXPECT_TRUE(keyboard->GetButton(game::InputAction::Interact));
    EXPECT_FALSE(keyboard->GetButton(game::InputAction::Jump));
}

TEST_F(InputControllerTest, TabCountsAsPauseDownEvenWithConsoleOpen) {
    SetConsoleOpen(true);
    // No binding is added for Tab. It reaches Pause on both controllers, the joystick's included,
    // and passes the console gate that stops other reads.
    input->Tap(KeyCode::Tab);
    Frame();
    EXPECT_TRUE(keyboard->GetButtonDown(game::InputAction::Pause));
    EXPECT_TRUE(joystick->GetButtonDown(game::InputAction::Pause));
    // Tab gives the down edge alone; the action never counts as held, so code that polls
    // GetButton() does not see it.
    EXPECT_FALSE(keyboard->GetButton(game::InputAction::Pause));
    Frame();
    EXPECT_FALSE(keyboard->GetButtonDown(game::InputAction::Pause));
}

TEST_F(InputControllerTest, ConsoleOpenGatesDeviceReads) {
    SetConsoleOpen(true);
    device.AddButtonBinding(0, 1, static_cast<int>(KeyCode::Space), 1.0f);
    device.Table(0).AddAxisBinding(0, 10);
    input->Press(KeyCode::Space);
    input->SetJoystickAxis(1, 0, 1.0f);
    Frame();
    EXPECT_FALSE(keyboard->GetButton(game::InputAction::Jump));
    EXPECT_FALSE(joystick->GetButton(game::InputAction::MoveX));
    SetConsoleOpen(false);
    Frame();
    // Space has been down since before the console closed, but the controller could not see it
    // then. The first frame that can read it therefore reports a down edge.
    EXPECT_TRUE(keyboard->GetButtonDown(game::InputAction::Jump));
    EXPECT_FLOAT_EQ(joystick->GetAxis(game::InputAction::MoveX), 1.0f);
}

TEST_F(InputControllerTest, AxisStepIsSignedCeiling) {
    struct Case {
        float value;
        int step;
    };
    device.Table(0).AddAxisBinding(0, 10);
    // With a dead zone of zero even 0.01 counts as movement, which the small cases need.
    device.Table(0).FindAxisBinding(0)->deadZone = 0.0f;
    // Fractions round away from zero, so 0.01 gives 1 and -0.99 gives -1, while an exact 0 stays
    // 0.
    for (const Case& c : {Case{0.01f, 1}, Case{-0.99f, -1}, Case{0.0f, 0}, Case{1.0f, 1}}) {
        input->SetJoystickAxis(1, 0, c.value);
        Frame();
        EXPECT_EQ(joystick->GetAxisStep(game::InputAction::MoveX), c.step) << c.value;
    }
}

TEST_F(InputControllerTest, MouseTotalsGrowWhileHeldAndReadAtMostOne) {
    // Raw axis 10 is the horizontal mouse total, bound here to action 12 (LookX).
    device.Table(0).AddAxisBinding(10, 12);
    device.Table(0).FindAxisBinding(10)->deadZone = 0.0f;
    auto& mouse = static_cast<KeyboardMouseController&>(*keyboard);
    input->Press(KeyCode::Mouse0);
    for (int i = 0; i < 4; ++i) {
        input->MoveMouseBy(engine::Vector2(10.0f, 0.0f));
        Frame();
    }
    // The stored total may pass 1; the limit is applied when the axis is read, so the raw axis and
    // the action both give 1.
    EXPECT_GT(mouse.get_MouseTotalX(), 1.0f);
    EXPECT_FLOAT_EQ(keyboard->GetRawAxis(10), 1.0f);
    EXPECT_FLOAT_EQ(keyboard->GetAxis(game::InputAction::LookX), 1.0f);
    input->Release(KeyCode::Mouse0);
    Frame();
    // Letting go of the button drops the whole total at once, with no gradual return.
    EXPECT_EQ(mouse.get_MouseTotalX(), 0.0f);
    EXPECT_FALSE(keyboard->GetButton(game::InputAction::LookX));
}

TEST_F(InputControllerTest, ConnectionAndIdleness) {
    // Step() without Update() is enough here: the connection is asked of the engine and is not
    // part of the state built per frame.
    Step();
    EXPECT_TRUE(joystick->IsConnected());
    input->DisconnectJoystick(1);
    Step();
    EXPECT_FALSE(joystick->IsConnected());
    EXPECT_TRUE(keyboard->IsConnected());

    EXPECT_TRUE(keyboard->IsIdle(0.25f));
    input->Press(KeyCode::F5);  // unbound: no action, yet a key is down
    Frame();
    // IsIdle() notices the raw key, whereas IsIdleNow() still answers true because no action came
    // from it.
    EXPECT_FALSE(keyboard->IsIdle(0.25f));
    EXPECT_TRUE(keyboard->IsIdleNow());
}

TEST_F(InputControllerTest, RecorderReplacesLiveInputWhilePlaying) {
    device.AddButtonBinding(0, 1, static_cast<int>(KeyCode::JoystickButton0), 1.0f);
    game::InputRecorder& recorder = joystick->get_Recorder();
    recorder.StartRecording();
    input->PressJoystickButton(1, 0);
    Frame();
    input->ReleaseJoystickButton(1, 0);
    Frame();
    Frame();
    recorder.StopRecording();
    // One recorded frame for each Update(): pressed, released, and one more at rest.
    ASSERT_EQ(recorder.get_Frames().size(), 3u);
    EXPECT_TRUE(recorder.get_Frames()[0].state.IsPressed(game::InputAction::Jump));

    // Playback starts at the first recorded frame, so Jump is down although button 0 is up by now.
    // The live button 5 must not show in the pressed keys.
    recorder.StartPlayback();
    input->PressJoystickButton(1, 5);  // live input is not polled while playing
    Frame();
    EXPECT_TRUE(joystick->GetButton(game::InputAction::Jump));
    EXPECT_TRUE(joystick->GetPressedKeys().empty());
    recorder.StopPlayback();
    Frame();
    // Once playback stops, polling resumes and the button still held appears as 330 + 5 = 335.
    EXPECT_EQ(joystick->GetPressedKeys(), (std::vector<int>{335}));
}

TEST_F(InputControllerTest, TouchControllerIdCollidesWithNoDeviceOrPlayer) {
    // Not the keyboard, no engine joystick (1 to 8), no character id (4 to 6).
    EXPECT_NE(game::kTouchControllerId, game::kKeyboardControllerId);
    EXPECT_GT(game::kTouchControllerId, engine::keys::kMaxJoysticks);
    // Runs through the codes from the first generic joystick button to the end of the key range,
    // so no key press can be taken for the touch controller.
    for (int code = 330; code < engine::keys::kCount; ++code)
        EXPECT_NE(game::InputManager::JoystickFromKeyCode(code), game::kTouchControllerId);

    // A controller with that id reads no joystick's buttons or axes.
    auto touch = InputController::Create<InputController>("Touch", game::kTouchControllerId, &device);
    device.Table(0).AddAxisBinding(0, 10);
    // Every joystick is busy on button 0 and axis 0, so a controller that fell back to some
    // joystick's input would report it.
    for (int j = 1; j <= 4; ++j) {
        input->ConnectJoystick(j, "Pad");
        input->PressJoystickButton(j, 0);
        input->SetJoystickAxis(j, 0, 1.0f);
    }
    Step();
    touch->Update();
    EXPECT_TRUE(touch->GetPressedKeys().empty());
    EXPECT_FALSE(touch->GetButton(game::InputAction::MoveX));
}
