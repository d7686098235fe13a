// The input code with its real neighbours: local players, the message stack, the game manager,
// the developer console and the device's pause.
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/object/Debug.h"
#include "game/core/GameManager.h"
#include "game/core/platform/DeviceBootSettings.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/ConsoleVariable.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"

using engine::KeyCode;
using engine::ScriptedInput;
using namespace game;

namespace {

// Adds a game root and a game manager in the playing state to the platform fixture, so the hooks
// are answered by the real game code unless a test replaces one.
class InputIntegrationTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The platform is set before MakeRoot(), so the input manager created with the root is the
        // one for this platform.
        engine::Application::set_platform(engine::RuntimePlatform::OSXPlayer);  // desktop profiles
        input = &ScriptedInput::Install();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        manager->SetState(PlayState::Playing);
    }
    // The press creates both the controller and its local player. The release takes a second step,
    // so the next press is a new one.
    void Join(int joystick) {
        input->ConnectJoystick(joystick, "Pad " + std::to_string(joystick));
        input->PressJoystickButton(joystick, 0);
        Step();
        input->ReleaseJoystickButton(joystick, 0);
        Step();
    }
    static LocalPlayerManager& Players() { return *LocalPlayerManager::get_Instance(); }

    ScriptedInput* input = nullptr;
    Ref<GameManager> manager;
};

}  // namespace

TEST_F(InputIntegrationTest, AJoiningJoystickBecomesTheFirstPlayerAndUnpluggingDropsBoth) {
    EXPECT_EQ(InputWrapper::GetCurrentController(), nullptr);
    Join(1);
    ASSERT_EQ(Players().get_Count(), 1);
    EXPECT_EQ(Players().GetPlayer(0)->get_Id(), 1);
    ASSERT_NE(InputWrapper::GetCurrentController(), nullptr);
    EXPECT_EQ(InputWrapper::GetCurrentController()->get_Id(), 1);
    // The first player has index 0 and uses table 1, one above the index. Table 0 serves
    // controllers without a player.
    EXPECT_EQ(InputWrapper::GetCurrentController()->GetBindingTable(), 1);  // refreshed by player
    input->DisconnectJoystick(1);
    // 70 steps carry the clock past that second; until the count is asked again the controller
    // would remain.
    Step(70);  // the joystick count is asked once per real second
    EXPECT_EQ(Players().get_Count(), 0);
    EXPECT_EQ(InputWrapper::GetControllerCount(), 0);
}

TEST_F(InputIntegrationTest, ALeavingPlayerTakesItsControllerThroughTheMessageStack) {
    Join(1);
    ASSERT_EQ(InputWrapper::GetControllerCount(), 1);
    // The joystick stays plugged in and no step follows, so the controller must be removed during
    // this call, by the message and not by a later scan.
    Players().RemoveById(1);
    EXPECT_EQ(InputWrapper::GetControllerCount(), 0);
}

TEST_F(InputIntegrationTest, ControllerSettingsReachTheDesktopProfileManager) {
    Join(1);
    InputHooks::Get().playerSettings = [](int index, PlayerControllerSettings& out) {
        out.invert[0] = index == 0;
        return true;
    };
    InputController* pad = InputWrapper::GetControllerAt(0);
    // The hook was installed after the controller joined, so its answer has not been applied yet.
    // The broadcast below is what makes the controller take it.
    EXPECT_FALSE(pad->IsAxisInverted(InputAction::MoveX));
    BroadcastPlatformMessage(PlatformMessage::kControllerSettingsApplied, 0, nullptr);
    EXPECT_TRUE(pad->IsAxisInverted(InputAction::MoveX));
}

TEST_F(InputIntegrationTest, TheConsoleReadsForcedKeysAndSwitchesGameInputWhilePlaying) {
    DevConsole* console = DevConsole::get_Instance();
    // Opening takes both modifiers together with the key, while closing an open console takes the
    // key alone.
    input->Press(KeyCode::LeftControl);
    input->Press(KeyCode::LeftAlt);
    input->Tap(KeyCode::BackQuote);
    Step(2);
    ASSERT_TRUE(console->get_IsVisible());
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    input->Release(KeyCode::LeftControl);
    input->Release(KeyCode::LeftAlt);
    input->Tap(KeyCode::Space);
    Step();
    // The false argument asks without force, so a block hides the key whether it is held or has
    // just gone down.
    EXPECT_FALSE(InputWrapper::GetKey(KeyCode::Space, false) || InputWrapper::GetKeyDown(KeyCode::Space, false));
    input->Tap(KeyCode::BackQuote);  // read with force: the open console still hears it
    Step(2);
    EXPECT_FALSE(console->get_IsVisible());
    EXPECT_FALSE(InputWrapper::IsInputBlocked());

    manager->set_StateDirect(PlayState::Paused);  // paused, not playing: the console leaves game input alone
    input->Press(KeyCode::LeftControl);
    input->Press(KeyCode::LeftAlt);
    input->Tap(KeyCode::BackQuote);
    Step(2);
    EXPECT_TRUE(console->get_IsVisible());
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
}

TEST_F(InputIntegrationTest, TheConsoleReleasesItsOwnBlockWhateverTheStateHasBecome) {
    // Releases the modifiers in either case and adds a step, so that the next tap of the key
    // counts as a new press.
    auto toggleConsole = [this](bool withModifiers) {
        if (withModifiers) {
            input->Press(KeyCode::LeftControl);
            input->Press(KeyCode::LeftAlt);
        }
        input->Tap(KeyCode::BackQuote);
        Step(2);
        input->Release(KeyCode::LeftControl);
        input->Release(KeyCode::LeftAlt);
        Step();
    };
    DevConsole* console = DevConsole::get_Instance();
    toggleConsole(true);
    ASSERT_TRUE(console->get_IsVisible());
    ASSERT_TRUE(InputWrapper::IsInputBlocked());
    // The block was taken while playing. Closing must lift it in the paused state too, or the game
    // would stay deaf to input.
    manager->set_StateDirect(PlayState::Paused);  // paused while the console is open
    toggleConsole(false);
    ASSERT_FALSE(console->get_IsVisible());
    EXPECT_FALSE(InputWrapper::IsInputBlocked()) << "the console's block went with its window";

    // A block the game holds outlives the console's window.
    manager->set_StateDirect(PlayState::Playing);
    // The game's block and the console's are held separately. Closing the console lifts its own,
    // and input stays blocked until the game lifts the other.
    InputWrapper::SetInputBlocked(true);
    toggleConsole(true);
    toggleConsole(false);
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    InputWrapper::SetInputBlocked(false);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
}

TEST_F(InputIntegrationTest, TheDevicePauseHandlerPausesTheGame) {
    // The handler must already be installed, since PauseGame() reaches the game manager through
    // it.
    ASSERT_TRUE(static_cast<bool>(DeviceBootSettings::pauseHandler()));
    DeviceBootSettings::PauseGame();
    EXPECT_TRUE(manager->IsPaused());
}

TEST_F(InputIntegrationTest, TheInputLogSwitchLogsEachAction) {
    Join(1);
    ConsoleVariable(InputWrapper::kLogSwitchName).SetInt(1);
    // Cleared after joining and switching the log on, so the lines found below come from the press
    // of button 2.
    engine::Debug::ClearEntries();
    // No binding is added here: button 2 means Interact in the bindings the player's controller
    // already has.
    input->PressJoystickButton(1, 2);
    Step();
    input->ReleaseJoystickButton(1, 2);
    Step();
    EXPECT_TRUE(engine::Debug::Contains("input: controller 1 Interact down"));
    EXPECT_TRUE(engine::Debug::Contains("input: controller 1 Interact up"));
}

TEST_F(InputIntegrationTest, TheGameManagersButton2SwitchGatesTheQuery) {
    EXPECT_TRUE(InputHooks::Get().button2Allowed());
    // The switch constant counts from 1 and the list of names from 0, hence the subtraction.
    // Setting the switch to 1 locks the button, so the query turns false.
    ConsoleVariable(GameManager::DevSwitchNames()[GameManager::kButton2LockSwitch - 1]).SetInt(1);
    EXPECT_FALSE(InputHooks::Get().button2Allowed());
    EXPECT_EQ(InputHooks::Get().gameState(), PlayState::Playing);
}
