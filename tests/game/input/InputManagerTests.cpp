/*
 * Runs input managers directly and follows how controllers join, become active and leave. A
 * scripted press is sampled by Step(), then the manager's Update() scans the keys, creates a
 * controller and reports the change through hooks, which the fixture turns into lists that tests
 * can compare. Joining depends on the play state, the developer console, the list of joystick
 * names and the number of controllers already there. Further tests write alias and profile files
 * to a temporary assets folder and check how they rename or remap a joystick.
 */
#include "game/input/InputManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/EngineFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/scene/Time.h"
#include "game/core/Boot.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputHooks.h"
#include "support/TestFolder.h"

using engine::KeyCode;
using engine::ScriptedInput;
using game::InputController;
using game::InputHooks;
using game::InputManager;
using game::PlayState;

namespace {

// Stands in for the game by answering the manager's hooks: the play state comes from a member, and
// each request is appended to a list.
class InputManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = &ScriptedInput::Install();
        InputHooks& hooks = InputHooks::Get();
        // The member is read on each call, so a test changes the play state by assigning to
        // gameState.
        hooks.gameState = [this] { return gameState; };
        hooks.removePlayerById = [this](int id) { removedPlayers.push_back(id); };
        hooks.broadcast = [this](int message, int value, int id) { messages.push_back({message, value, id}); };
        hooks.showControllerCard = [this](bool show, float) { cardRequests.push_back(show); };
    }
    // The platform is global to the process and some tests change it, so it is put back for the
    // tests that follow.
    void TearDown() override {
        engine::Application::set_platform(engine::RuntimePlatform(2));  // the default desktop player
        EngineTest::TearDown();
    }
    // The manager is no component here, so it must be updated by hand, after the step that samples
    // the devices.
    void Frame(InputManager& m) {
        Step();
        m.Update();
    }
    // Presses a button of a joystick for one frame.
    void PressOnce(InputManager& m, int joystick, int button) {
        input->PressJoystickButton(joystick, button);
        Frame(m);
        // The release is only scripted here; the manager sees it in the next Frame().
        input->ReleaseJoystickButton(joystick, button);
    }

    ScriptedInput* input = nullptr;
    std::optional<PlayState> gameState = game::PlayState::Playing;
    // Ids in the order in which the manager asked for their players to go.
    std::vector<int> removedPlayers;
    struct Message {
        int message, value, id;
    };
    std::vector<Message> messages;
    // One entry per request, true to show the card and false to hide it.
    std::vector<bool> cardRequests;
};

}  // namespace

TEST_F(InputManagerTest, JoystickButtonCreatesNamedControllerThatBecomesActive) {
    InputManager m;
    input->SetJoystickNames({"Pad One", "Pad Two"});
    // Each joystick has 20 codes from 350 on, so joystick 2 starts at 370 and 375 is its button 5.
    input->Tap(KeyCode(375));  // joystick 2, button 5
    Frame(m);
    ASSERT_EQ(m.Count(), 1);
    InputController* c = m.GetController(0);
    EXPECT_EQ(c->get_Id(), 2);
    // Joystick numbers start at 1 and the name list at 0, so number 2 takes the second name.
    EXPECT_EQ(c->get_Name(), "Pad Two");
    EXPECT_EQ(m.get_ActiveId(), 2);
    EXPECT_EQ(m.GetActiveController(), c);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, 22);
    EXPECT_EQ(messages[0].id, 2);
}

// The controller made by a press is updated once in that frame, so the press goes down then.
TEST_F(InputManagerTest, TheJoiningPressGoesDownInTheFrameThatMadeTheController) {
    InputManager m;
    m.get_Device().AddButtonBinding(0, 1, 330 + 5, 1.0f);  // generic joystick button 5: action 1 (no player)
    input->SetJoystickNames({"Pad One", "Pad Two"});
    input->PressJoystickButton(2, 5);
    Frame(m);
    InputController* c = m.FindControllerById(2);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetButtonDown(game::InputAction::Jump));
    // The button is still held, so the action stays on but its down edge is over.
    Frame(m);
    EXPECT_TRUE(c->GetButton(game::InputAction::Jump));
    EXPECT_FALSE(c->GetButtonDown(game::InputAction::Jump));
}

// The console gate is asked once per scan: while the console is open no pad joins, and the next
// press after it closes does.
TEST_F(InputManagerTest, NoJoystickJoinsWhileTheConsoleIsOpen) {
    InputManager m;
    input->SetJoystickNames({"Pad One", "Pad Two"});
    game::Boot();
    game::DevConsole::get_Instance()->set_IsVisible(true);
    input->Tap(KeyCode(375));
    Frame(m);
    EXPECT_EQ(m.Count(), 0);
    game::DevConsole::get_Instance()->set_IsVisible(false);
    Frame(m);
    EXPECT_EQ(m.Count(), 0);  // the press went by while the console was open
    input->Tap(KeyCode(375));
    Frame(m);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetController(0)->get_Id(), 2);
}

TEST_F(InputManagerTest, ScanStopsBeforeTheLastButtonOfJoystickFour) {
    input->SetJoystickNames({"A", "B", "C", "D"});
    InputManager m;
    // Joystick 4 has the codes 410 to 429. The scan ends before 429, so that button cannot join,
    // while 428 can.
    input->Tap(KeyCode(429));
    Frame(m);
    EXPECT_EQ(m.Count(), 0);
    input->Tap(KeyCode(428));
    Frame(m);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetController(0)->get_Id(), 4);
}

TEST_F(InputManagerTest, NoDetectionBeforePlayStateOrWithTwoControllers) {
    input->SetJoystickNames({"A", "B", "C"});
    InputManager m;
    gameState = game::PlayState::Intro;
    // The press comes in the intro, before detection starts, so it is ignored and not kept for
    // later.
    input->Tap(KeyCode(350));
    Frame(m);
    EXPECT_EQ(m.Count(), 0);

    gameState = game::PlayState::Playing;
    Frame(m);  // a key tapped in consecutive frames stays held: let it go up first
    input->Tap(KeyCode(350));
    input->Tap(KeyCode(370));
    Frame(m);
    EXPECT_EQ(m.Count(), 2);  // the scan goes on after a creation
    // Two controllers are the limit, so a press on joystick 3 is ignored although it has a name.
    input->Tap(KeyCode(390));
    Frame(m);
    EXPECT_EQ(m.Count(), 2);
    EXPECT_FALSE(m.HasController(3));
}

TEST_F(InputManagerTest, JoystickBeyondTheNameListIsSkipped) {
    input->SetJoystickNames({"A"});
    InputManager m;
    // Code 370 belongs to joystick 2, but the list holds one name. Without the check the lookup
    // would run past its end.
    input->Tap(KeyCode(370));
    Frame(m);
    EXPECT_EQ(m.Count(), 0);
}

TEST_F(InputManagerTest, UnpluggingTheActiveJoystickRemovesEveryController) {
    input->SetJoystickNames({"A", "B"});
    InputManager m;
    PressOnce(m, 1, 0);
    PressOnce(m, 2, 0);
    ASSERT_EQ(m.Count(), 2);
    // The first controller to join stays active when a second one joins.
    ASSERT_EQ(m.get_ActiveId(), 1);

    input->DisconnectJoystick(1);
    Frame(m);
    // Losing the active joystick clears the whole list, the connected joystick 2 included. Each
    // player is removed in joining order, and no active id is left.
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(removedPlayers, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.get_ActiveId(), -1);
}

TEST_F(InputManagerTest, UnpluggingAnotherJoystickRemovesOnlyIt) {
    input->SetJoystickNames({"A", "B"});
    InputManager m;
    PressOnce(m, 1, 0);
    PressOnce(m, 2, 0);
    input->DisconnectJoystick(2);
    Frame(m);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetController(0)->get_Id(), 1);
    EXPECT_EQ(removedPlayers, (std::vector<int>{2}));
}

TEST_F(InputManagerTest, RemoveByIdLeavesThePlayerAndBadIndicesAreRefused) {
    input->SetJoystickNames({"A"});
    InputManager m;
    PressOnce(m, 1, 0);
    // An index past the end and a negative one both answer false and leave the list alone.
    EXPECT_FALSE(m.RemoveControllerAt(5));
    EXPECT_FALSE(m.RemoveControllerAt(-1));
    EXPECT_FALSE(m.RemoveControllerById(3));
    EXPECT_TRUE(m.RemoveControllerById(1));
    EXPECT_EQ(m.get_ActiveId(), -1);
    // Removing by id leaves the player in place, unlike unplugging, which also calls the player
    // hook.
    EXPECT_TRUE(removedPlayers.empty());
}

TEST_F(InputManagerTest, NoControllerCardFollowsPlayStateAndControllers) {
    input->SetJoystickNames({"A"});
    InputManager m;
    gameState = game::PlayState::Intro;
    Frame(m);
    EXPECT_TRUE(cardRequests.empty());
    gameState = game::PlayState::Playing;
    Frame(m);
    Frame(m);
    // Two frames without a controller give a single request: the hook is called when the answer
    // changes, not in every frame.
    EXPECT_EQ(cardRequests, (std::vector<bool>{true}));
    PressOnce(m, 1, 0);
    Frame(m);
    EXPECT_EQ(cardRequests, (std::vector<bool>{true, false}));
}

TEST_F(InputManagerTest, JoystickCountIsReadOncePerRealSecondEvenWhenPaused) {
    input->SetJoystickNames({"A"});
    InputManager m;
    // Game time stands still, so the count can be refreshed only if its timer runs on real time.
    engine::Time::set_timeScale(0.0f);
    Step();
    EXPECT_EQ(m.JoystickCount(), 1);
    input->SetJoystickNames({"A", "B"});
    // 30 steps of 1/60 make half a second, so the cached count of 1 is still returned although two
    // names are listed.
    Step(30, 1.0f / 60.0f);
    EXPECT_EQ(m.JoystickCount(), 1);
    // With these 31 steps the total is 61/60 of a second, just past the limit, and the list is
    // read again.
    Step(31, 1.0f / 60.0f);
    EXPECT_EQ(m.JoystickCount(), 2);
    // The time scale is global, so it is restored for later tests.
    engine::Time::set_timeScale(1.0f);
}

TEST_F(InputManagerTest, JoystickFromKeyCode) {
    // The pairs sit on the edges of the ranges: 369 ends joystick 1, 370 starts joystick 2, and
    // 429 - 350 = 79 falls in the fourth block of 20. Codes outside 350 to 429 give -1.
    const std::pair<int, int> cases[] = {{350, 1}, {369, 1}, {370, 2}, {429, 4}, {430, -1}, {349, -1}, {0, -1}};
    for (auto [code, joystick] : cases) EXPECT_EQ(InputManager::JoystickFromKeyCode(code), joystick) << code;
}

TEST_F(InputManagerTest, RefreshGivesPlayersTheirTables) {
    input->SetJoystickNames({"A", "B"});
    InputManager m;
    PressOnce(m, 1, 0);
    PressOnce(m, 2, 0);
    InputHooks::Get().hasLocalPlayers = [] { return true; };
    // The players are in the opposite order to the ids: id 2 is player 0 and gets table 1, id 1 is
    // player 1 and gets table 2. The table thus follows the player, not the joystick.
    InputHooks::Get().playerIndexOf = [](int id) { return id == 2 ? 0 : id == 1 ? 1 : -1; };
    // The hooks were installed after the controllers joined, so the tables change only with this
    // call.
    m.RefreshControllerStates();
    EXPECT_EQ(m.FindControllerById(2)->GetBindingTable(), 1);
    EXPECT_EQ(m.FindControllerById(1)->GetBindingTable(), 2);
}

TEST_F(InputManagerTest, KeyboardManagerJoinsOnATypingKey) {
    game::DesktopKeyboardInputManager m;
    input->Press(KeyCode::LeftShift);
    input->Tap(KeyCode::A);
    Frame(m);
    EXPECT_EQ(m.Count(), 0);  // a modifier is held
    input->Release(KeyCode::LeftShift);

    game::Boot();
    game::DevConsole::get_Instance()->set_IsVisible(true);
    input->Tap(KeyCode::Space);
    Frame(m);
    EXPECT_EQ(m.Count(), 0);

    game::DevConsole::get_Instance()->set_IsVisible(false);
    // A frame without a tap lets Space go up; tapped in two consecutive frames it would count as
    // held and give no new press.
    Frame(m);
    input->Tap(KeyCode::Space);
    Frame(m);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetController(0)->get_Id(), game::kKeyboardControllerId);
    EXPECT_NE(dynamic_cast<game::KeyboardMouseController*>(m.GetController(0)), nullptr);
    EXPECT_EQ(m.get_ActiveId(), 0);
}

TEST_F(InputManagerTest, FactoryByPlatformCode) {
    struct Case {
        int code;
        std::string name;
    };
    // The result is used without a null check, so the factory has to return a manager for each of
    // these codes. Codes 2 and 7 share one kind.
    for (const Case& c : {Case{2, "windows"}, Case{7, "windows"}, Case{13, "desktop keyboard"}, Case{9, "ps3"},
                          Case{10, "xbox360"}, Case{8, ""}, Case{20, ""}})
        EXPECT_EQ(InputManager::CreateForPlatform(engine::RuntimePlatform(c.code))->get_Name(), c.name) << c.code;
}

namespace {

// Points the assets directory at a temporary folder, so a test decides which mapping files a
// manager finds.
class InputFilesTest : public InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        root = std::filesystem::path(testsupport::TestFolder()) / "tandem_input";
        std::filesystem::create_directories(root / "StreamingAssets");
        engine::Application::SetAssetsDirectory(root.string());
    }
    void TearDown() override {
        // The directory setting is cleared before the folder is deleted, so it never names a
        // folder that is gone.
        engine::Application::SetAssetsDirectory("");
        std::filesystem::remove_all(root);
        InputManagerTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a manager is created.
        std::ofstream(root / "StreamingAssets" / name) << text;
    }
    std::filesystem::path root;
};

}  // namespace

TEST_F(InputFilesTest, AliasesMatchNameFragments) {
    // The key "entry" repeats within one object, so the reader must keep each occurrence; an
    // ordinary map would keep one. Two entries share the key "xbox", and either name may match.
    Write("InputMappings.json", R"({"entry": {"key": "xbox", "name": "X-Box"}, "entry": {"key": "xbox", "name": "XInput"},
                                    "entry": {"key": "ps", "name": "Wireless Controller"}})");
    InputManager m;
    m.Initialise();
    // The alias only has to occur somewhere in the joystick's name.
    EXPECT_TRUE(m.IsAlias("xbox", "Microsoft X-Box 360 pad"));
    EXPECT_TRUE(m.IsAlias("xbox", "XInput Controller #1"));
    EXPECT_FALSE(m.IsAlias("xbox", "Wireless Controller"));
    EXPECT_FALSE(m.IsAlias("nintendo", "Pro Controller"));
}

TEST_F(InputFilesTest, ProfilesLoadFromTheIndexAndRemapAJoystick) {
    // Must precede the manager, which loads its profiles while it is constructed.
    engine::Application::set_platform(engine::RuntimePlatform(1));
    // Of the three entries one names a file that exists. The missing file and the empty name are
    // passed over without stopping the load, which leaves one profile.
    Write("InputMac", R"({"entry": {"file": "PadProfile.json"}, "entry": {"file": "Missing.json"}, "entry": {"file": ""}})");
    Write("PadProfile.json", R"({"entry": {"name": "Pad"}, "entry": {"buttonFrom": "JoystickButton0", "buttonTo": "JoystickButton3"},
                                 "entry": {"axisFrom": "1", "axisTo": "4"}, "entry": {"flag": true}})");
    game::DesktopProfileInputManager m;
    ASSERT_EQ(m.get_Profiles().size(), 1u);
    const game::ControlProfileLoader& p = *m.get_Profiles()[0];
    EXPECT_EQ(p.names, (std::vector<std::string>{"Pad"}));
    EXPECT_EQ(p.buttonMap.at(330), 333);
    EXPECT_EQ(p.axisMap.at(1), 4);
    EXPECT_TRUE(p.flag);

    // "Game Pad" contains the profile's name "Pad", so the profile applies to this joystick.
    input->SetJoystickNames({"Game Pad"});
    input->PressJoystickButton(1, 0);
    input->SetJoystickAxis(1, 4, 0.9f);
    // The button pressed is 0, code 330, which the profile turns into 333 before the bindings are
    // searched, so binding 333 finds it.
    m.get_Device().AddButtonBinding(0, 1, 333, 1.0f);
    // For axes the map runs from the bound axis to the one read: the binding names axis 1, and the
    // value 0.9 comes from axis 4.
    m.get_Device().Table(0).AddAxisBinding(1, 10);
    Frame(m);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_TRUE(m.GetController(0)->GetButton(game::InputAction::Jump));
    EXPECT_FLOAT_EQ(m.GetController(0)->GetAxis(game::InputAction::MoveX), 0.9f);
}

TEST_F(InputFilesTest, BrokenProfileFilesAreSkipped) {
    engine::Application::set_platform(engine::RuntimePlatform(0));
    Write("InputMac", R"({"entry": {"file": "Broken.json"}, "entry": {"file": "List.json"}})");
    Write("Broken.json", "not json at all");
    // Valid JSON but a list, not an object, so it has no entries to read and must be skipped like
    // the file that does not parse.
    Write("List.json", "[1, 2]");
    game::DesktopProfileInputManager m;
    EXPECT_TRUE(m.get_Profiles().empty());
}

// Uses the plain manager fixture, which does not redirect the assets directory, so the game's own
// mapping files are loaded.
TEST_F(InputManagerTest, ShippedProfilesAndAliasesLoad) {
    engine::Application::set_platform(engine::RuntimePlatform(1));
    game::DesktopProfileInputManager m;
    m.Initialise();
    ASSERT_EQ(m.get_Profiles().size(), 2u);
    const game::ControlProfileLoader* nintendo = m.FindProfileFor("Nintendo Switch Pro Controller");
    ASSERT_NE(nintendo, nullptr);
    // Generic button 0 becomes button 1 on this pad: 330 maps to 331.
    EXPECT_EQ(nintendo->buttonMap.at(330), 331);
    const game::ControlProfileLoader* standard = m.FindProfileFor("Xbox 360 Controller");
    ASSERT_NE(standard, nullptr);
    // An empty map is a valid profile; the buttons then keep their codes.
    EXPECT_TRUE(standard->buttonMap.empty());
    EXPECT_TRUE(m.IsAlias("playstation", "PS4 Controller"));
    EXPECT_TRUE(m.IsAlias("xbox", "Xbox One S Controller"));
}
