/*
 * Runs the static input facade on a booted game with scripted keys and joysticks, and checks what
 * reaches controllers, callers, the bindings file and the log. The fixture installs the scripted
 * device and the hooks before it boots, so a test steers the code by changing the fixture's
 * fields, queuing input and calling Step to let a frame see it. The bindings tests save or write
 * the user's file, empty or change the device tables, and run the script to see what comes back.
 */
#include "game/input/InputWrapper.h"

#include <gtest/gtest.h>

#include "../../support/EngineFixture.h"
#include "../data/TestTempFolder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/scene/Time.h"
#include "game/core/Boot.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputHooks.h"
#include "game/input/InputBindings.h"
#include "game/input/InputPaths.h"

using engine::KeyCode;
using engine::ScriptedInput;
using game::InputHooks;
using game::InputWrapper;
using game::PlayState;

namespace {

class InputWrapperTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataDirectory(folder.path());
        input = &ScriptedInput::Install();
        InputHooks& hooks = InputHooks::Get();
        // The lambdas capture this and read the fixture's fields on each call, so a test can
        // change gameState or playerIds halfway through without installing the hook again.
        hooks.gameState = [this] { return gameState; };
        hooks.broadcast = [this](int message, int value, int) { messages.emplace_back(message, value); };
        // An index past the list answers -1, which stands for a slot without a player. The cast
        // keeps the comparison signed.
        hooks.playerIdAt = [this](int index) { return index < static_cast<int>(playerIds.size()) ? playerIds[index] : -1; };
        hooks.resetIdleTimers = [this] { ++idleResets; };
        game::Boot();
    }
    void TearDown() override {
        // The flag is set through a static call and the action log test turns it on, so it is
        // switched off here before the engine goes down.
        InputWrapper::set_LogActions(false);
        EngineTest::TearDown();
        engine::Application::SetDataDirectory("");
    }
    static InputWrapper& Wrapper() { return *InputWrapper::Instance(); }
    static game::InputDevice& Device() { return InputWrapper::get_InputManager()->get_Device(); }
    static void SetConsoleOpen(bool open) { game::DevConsole::get_Instance()->set_IsVisible(open); }
    // A joystick whose first button is pressed for one frame joins as controller 1.
    void JoinJoystickOne() {
        input->ConnectJoystick(1, "Pad One");
        input->PressJoystickButton(1, 0);
        Step();
        // The button has to be seen up for a frame after joining. Otherwise a later press of
        // button 0 would be a continued hold, and GetButtonDown would not report it.
        input->ReleaseJoystickButton(1, 0);
        Step();
    }

    testsupport::TempFolder folder;
    ScriptedInput* input = nullptr;
    // Playing is the default because controllers join only once play has begun.
    std::optional<PlayState> gameState = game::PlayState::Playing;
    std::vector<int> playerIds;
    std::vector<std::pair<int, int>> messages;
    int idleResets = 0;
};

}  // namespace

TEST_F(InputWrapperTest, StartAppliesTheShippedBindings) {
    ASSERT_NE(InputWrapper::Instance(), nullptr);
    const std::string shipped = engine::File::ReadAllText(game::InputPaths::DefaultBindingsFile());
    // A separate device proves that the shipped text applies with no refused line. The checks in
    // the loop read the device that Boot filled, so both routes are covered.
    game::InputDevice fresh;
    EXPECT_EQ(fresh.ApplyBindingsText(shipped), 0);
    // All three tables must hold the same basics: Space gives action 1 (Jump), pad button 2 gives
    // 3 (Interact) and stick axis 1 gives 11 (MoveY).
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(Device().ActionForKey(t, static_cast<int>(KeyCode::Space)), 1);
        EXPECT_EQ(Device().ActionForKey(t, static_cast<int>(KeyCode::JoystickButton2)), 3);
        ASSERT_NE(Device().FindAxisBinding(t, 1), nullptr);
        EXPECT_EQ(Device().FindAxisBinding(t, 1)->action, 11);
    }
}

TEST_F(InputWrapperTest, JoystickPlayEndToEnd) {
    JoinJoystickOne();
    // The list holds controller ids by player slot, so slot 0 now belongs to the controller that
    // joined as 1.
    playerIds = {1};
    game::InputController* c = InputWrapper::GetCurrentController();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_Id(), 1);

    input->PressJoystickButton(1, 0);
    input->SetJoystickAxis(1, 1, -0.9f);  // stick pushed up
    Step();
    EXPECT_TRUE(c->GetButtonDown(game::InputAction::Jump));
    // The raw reading of -0.9 arrives as +0.9: the sign is turned so that up is positive, and the
    // size passes through unchanged.
    EXPECT_FLOAT_EQ(c->GetAxis(game::InputAction::MoveY), 0.9f);
    EXPECT_GT(idleResets, 0);
}

TEST_F(InputWrapperTest, PlayerLookupsAnswerNullWithoutPlayerOrController) {
    EXPECT_EQ(InputWrapper::GetCurrentController(), nullptr);
    // Slot 0 now names controller 3, which never joined. The answer is still null, but for a
    // different reason from the empty list above.
    playerIds = {3};
    EXPECT_EQ(InputWrapper::GetCurrentController(), nullptr);
    EXPECT_EQ(InputWrapper::GetSecondPlayerController(), nullptr);
    EXPECT_EQ(InputWrapper::GetControllerCount(), 0);
    EXPECT_EQ(InputWrapper::GetControllerAt(0), nullptr);
}

// The last argument forces a read past the open console. The same tap of K reads false without it
// and true with it, by key code or by name, and a held-back axis reads 0 although the stick stands
// at 1.
TEST_F(InputWrapperTest, ConsoleGatesReadsUnlessForced) {
    SetConsoleOpen(true);
    input->Tap(KeyCode::K);
    input->ConnectJoystick(1, "Pad");
    input->SetJoystickAxis(1, 0, 1.0f);
    Step();
    EXPECT_FALSE(InputWrapper::GetKeyDown(KeyCode::K, false));
    EXPECT_TRUE(InputWrapper::GetKeyDown(KeyCode::K, true));
    EXPECT_TRUE(InputWrapper::GetKeyDown("k", true));
    EXPECT_FALSE(InputWrapper::GetKey("k", false));
    EXPECT_EQ(InputWrapper::GetAxis("joystick 1 axis 0", false), 0.0f);
    EXPECT_EQ(InputWrapper::GetAxisRaw("joystick 1 axis 0", true), 1.0f);
    EXPECT_FALSE(InputWrapper::IsInputAllowed(false));
    SetConsoleOpen(false);
    EXPECT_TRUE(InputWrapper::IsInputAllowed(false));
}

TEST_F(InputWrapperTest, ConsoleOpenKeepsControllersFromSeeingKeys) {
    JoinJoystickOne();
    SetConsoleOpen(true);
    input->PressJoystickButton(1, 0);
    Step();
    EXPECT_FALSE(InputWrapper::GetControllerForPlayer(1)->GetButton(game::InputAction::Jump));
    SetConsoleOpen(false);
    Step();
    // The button was never let go, yet closing the console gives a fresh down edge, because the
    // controller saw it as unpressed in the frame before.
    EXPECT_TRUE(InputWrapper::GetControllerForPlayer(1)->GetButtonDown(game::InputAction::Jump));
}

TEST_F(InputWrapperTest, BlockingBroadcastsOnlyOnChange) {
    InputWrapper::SetInputBlocked(true);
    InputWrapper::SetInputBlocked(true);
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    InputWrapper::SetInputBlocked(false);
    // Three calls give two messages: the repeated true changes nothing and stays silent. The whole
    // list is compared, so a stray broadcast during boot would fail here too.
    EXPECT_EQ(messages, (std::vector<std::pair<int, int>>{{24, 1}, {24, 0}}));
}

TEST_F(InputWrapperTest, TouchStampsCountAsDownThenUp) {
    // The stamp is set for the frame that the next Step reaches. If the count is 10 now,
    // stampedThisFrame answers true in frame 11 (down) and stampedLastFrame in frame 12 (up).
    const int stampFrame = engine::Time::frameCount() + 1;
    InputHooks::Get().stampedThisFrame = [=](const std::string& n) { return n == "Jump" && engine::Time::frameCount() == stampFrame; };
    InputHooks::Get().stampedLastFrame = [=](const std::string& n) { return n == "Jump" && engine::Time::frameCount() == stampFrame + 1; };
    Step();
    EXPECT_TRUE(InputWrapper::GetButtonDownIfEnabled("Jump", false));
    EXPECT_FALSE(InputWrapper::GetButtonUpIfEnabled("Jump", false));
    Step();
    EXPECT_FALSE(InputWrapper::GetButtonDownIfEnabled("Jump", false));
    EXPECT_TRUE(InputWrapper::GetButtonUpIfEnabled("Jump", false));
    SetConsoleOpen(true);
    // No Step has run since the previous check, so the stamp would still count as up. Only the
    // open console turns the answer to false.
    EXPECT_FALSE(InputWrapper::GetButtonUpIfEnabled("Jump", false));
}

TEST_F(InputWrapperTest, SavedBindingsRecreateTheTablesExactly) {
    game::InputDevice& d = Device();
    // The edits leave the shipped set in several ways at once: another active table, a key with a
    // negative value, an axis and its dead zone. Each has to survive the trip through the file.
    d.set_ActiveTable(2);
    d.AddBindingByName("G", "Special", -0.25f);
    d.AddAxisBindingByName(3, "LookY");
    d.SetAxisDeadZone(3, 0.3f);
    const std::string before = d.ToText();
    game::InputDevice::TableLists lists;
    // The tables are copied before ClearAll so they can be compared directly at the end. Equal
    // text alone would not show a field that ToText leaves out.
    d.CopyTo(lists);

    ASSERT_TRUE(InputWrapper::SaveBindings());
    EXPECT_EQ(engine::File::ReadAllText(game::InputPaths::UserBindingsFile()), before);
    d.ClearAll();
    EXPECT_EQ(InputWrapper::RunBindingsScript(), 0);
    EXPECT_EQ(d.ToText(), before);
    EXPECT_TRUE(d.Equals(lists));
}

TEST_F(InputWrapperTest, SaveWritesOnlyTheFixedBindingsFile) {
    const std::string elsewhere = folder.path() + "/elsewhere.cfg";
    EXPECT_FALSE(InputWrapper::SaveBindings(elsewhere));
    EXPECT_FALSE(engine::File::Exists(elsewhere));
    // This path resolves to other.cfg inside the persistent folder, so the right folder with the
    // wrong file name is refused as well.
    const std::string sneaky = engine::Application::persistentDataPath() + "/../persistent/../x/../persistent/other.cfg";
    EXPECT_FALSE(InputWrapper::SaveBindings(sneaky));
    EXPECT_FALSE(InputWrapper::SaveBindings(""));
    // With "." and "sub/.." resolved, this is the user bindings file itself. The path is therefore
    // judged by where it leads and not by its spelling.
    const std::string roundabout = engine::Application::persistentDataPath() + "/./sub/../user_bindings.cfg";
    EXPECT_TRUE(InputWrapper::SaveBindings(roundabout));
    EXPECT_TRUE(engine::File::Exists(game::InputPaths::UserBindingsFile()));
}

TEST_F(InputWrapperTest, TamperedBindingsFileRunsOnlyBindingCommands) {
    engine::File::WriteAllText(game::InputPaths::UserBindingsFile(),
                               "bind_table 0\nbind H Jump 1\nquit\nexec other.cfg\nset input_overlay 1\nbind_table 1; quit\n");
    Device().ClearAll();
    // Of the six lines, the first two apply. The other four (quit, exec, set and the line with a
    // semicolon) are counted as refused.
    EXPECT_EQ(InputWrapper::RunBindingsScript(), 4);
    EXPECT_EQ(Device().ActionForKey(0, static_cast<int>(KeyCode::H)), 1);
    // Table 0 is still active, so "bind_table 1; quit" was refused whole and its first half was
    // not carried out.
    EXPECT_EQ(Device().get_ActiveTable(), 0);
    // Nothing reached the console.
    EXPECT_EQ(game::DevConsole::get_Instance()->get_PendingCount(), 0u);
    EXPECT_EQ(Wrapper().get_OverlaySwitch()->get_IntValue(), 0);
}

TEST_F(InputWrapperTest, PlayerRemovedMessageDropsItsController) {
    JoinJoystickOne();
    ASSERT_EQ(InputWrapper::GetControllerCount(), 1);
    // Another message number with the same arguments must leave the controller alone. Only the
    // removal message drops it.
    Wrapper().HandleMessage(2, 0, 1);
    EXPECT_EQ(InputWrapper::GetControllerCount(), 1);
    Wrapper().HandleMessage(InputWrapper::kPlayerRemovedMessage, 0, 1);
    EXPECT_EQ(InputWrapper::GetControllerCount(), 0);
}

TEST_F(InputWrapperTest, ActionLogShowsPressedActions) {
    JoinJoystickOne();
    InputWrapper::set_LogActions(true);
    input->PressJoystickButton(1, 2);
    // Down and up are logged in the frames where they happen, so press and release each need a
    // Step of their own.
    Step();
    input->ReleaseJoystickButton(1, 2);
    Step();
    EXPECT_TRUE(engine::Debug::Contains("input: controller 1 Interact down 1"));
    EXPECT_TRUE(engine::Debug::Contains("input: controller 1 Interact up"));
}

TEST_F(InputWrapperTest, ActionLogFollowsItsConsoleVariable) {
    JoinJoystickOne();
    // Here the log is switched on by its console variable and not by set_LogActions, which must
    // have the same effect.
    game::DevConsole::get_Instance()->SetVariableFromText(InputWrapper::kLogSwitchName, "1");
    input->PressJoystickButton(1, 3);
    Step();
    EXPECT_TRUE(engine::Debug::Contains("input: controller 1 Special down 1"));
}

// A saved file binds the devices it names; a device it has no binding for keeps the shipped
// bindings (with one warning), or it would be dead.
TEST_F(InputWrapperTest, ADeviceTheSavedFileDoesNotBindKeepsTheShippedBindings) {
    const int space = static_cast<int>(KeyCode::Space), padA = static_cast<int>(KeyCode::JoystickButton0);
    const int jump = 1;
    struct Case {
        const char* name;
        const char* file;
        int spaceAction, padAAction;  // table 1's actions for Space and pad A afterwards
        const char* warning;          // empty: none
    };
    // In "pads only" the file moves pad A to action 2 while Space keeps the shipped Jump, and the
    // warning names the keyboard. "both" names each kind of device, so nothing is filled in and no
    // warning appears.
    const Case cases[] = {
        {"pads only", "bind_table 1\nbind JoystickButton0 Action 1\nbind_axis 0 MoveX\n", jump, 2, "has no keyboard or mouse binding"},
        {"keyboard only", "bind_table 1\nbind Space Action 1\n", 2, jump, "has no pad binding"},
        {"both", "bind_table 1\nbind Space Action 1\nbind JoystickButton0 Action 1\n", 2, 2, ""},
    };
    // The expected 2s in the table rest on this number for "Action", so it is checked before the
    // cases run.
    ASSERT_EQ(game::InputNames::ParseAction("Action"), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::File::WriteAllText(game::InputPaths::UserBindingsFile(), c.file);
        // Tables and log are emptied for each case. Bindings left by the case before could hide a
        // missing fallback, and its warning would be counted again.
        Device().ClearAll();
        engine::Debug::ClearEntries();
        EXPECT_EQ(InputWrapper::RunBindingsScript(), 0);
        EXPECT_EQ(Device().ActionForKey(1, space), c.spaceAction);
        EXPECT_EQ(Device().ActionForKey(1, padA), c.padAAction);
        // An empty warning text starts with the terminating zero, so the test on its first
        // character gives 0 expected warnings.
        EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Warning), *c.warning ? 1 : 0)
            << testsupport::LoggedText(engine::LogType::Warning);
        if (*c.warning) EXPECT_TRUE(engine::Debug::Contains(c.warning));
    }
}

// A refused line is echoed up to 120 characters, however long it is.
TEST_F(InputWrapperTest, ARefusedLineIsEchoedShort) {
    const std::string longWord(200000, 'k');
    // The long word comes once as a command and once as a key name, since both refusals echo it.
    // Space and a pad button are bound so that no missing-device warning joins in.
    engine::File::WriteAllText(game::InputPaths::UserBindingsFile(),
                               "bind_table 1\nbind Space Jump 1\nbind JoystickButton0 Jump 1\n" + longWord + "\nbind " + longWord + " Jump\n");
    engine::Debug::ClearEntries();
    EXPECT_EQ(InputWrapper::RunBindingsScript(), 2);
    // The limit of 300 leaves room for the message's own words around the 120 echoed characters.
    for (const engine::LogEntry& e : engine::Debug::Entries()) EXPECT_LT(e.message.size(), 300u) << e.message.substr(0, 300);
    EXPECT_TRUE(engine::Debug::Contains(std::string(120, 'k') + "..."));
}

TEST_F(InputWrapperTest, SavedFileThatBindsNothingFallsBackToTheShippedScript) {
    engine::File::WriteAllText(game::InputPaths::UserBindingsFile(), "quit\n");
    Device().ClearAll();
    // The result is 0 although "quit" is no binding command: the count belongs to the shipped
    // script that ran in its place.
    EXPECT_EQ(InputWrapper::RunBindingsScript(), 0);
    EXPECT_EQ(Device().ActionForKey(0, static_cast<int>(KeyCode::Space)), 1);
}
