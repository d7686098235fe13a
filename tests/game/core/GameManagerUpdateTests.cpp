// The game manager's frame update, stepped frame by frame with scripted input.
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/object/Debug.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/ConsoleVariable.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputWrapper.h"
#include "support/InterfacePortStub.h"
#include "support/RootServices.h"

using namespace game;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::Time;

namespace {

// Ten frames make one second. Where a limit is tested, the counts stop just short of it and then
// run a little past it.
constexpr float kDt = 0.1f;

class GameManagerUpdateTest : public gametest::PlatformTest {
protected:
    // The scripted input is installed before the root and the manager are made. No frame is
    // stepped here, so the listener is already in place when the first level start is raised.
    void SetUp() override {
        PlatformTest::SetUp();
        wasDebugBuild = engine::Debug::isDebugBuild();
        // The base input manager takes a second joystick without the level rules.
        engine::Application::set_platform(engine::RuntimePlatform::WindowsPlayer);
        input = &ScriptedInput::Install();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        GameManager::links().loadLevel = [this](int index) { loaded.push_back(index); };
        GameManager::links().loadedLevel = [this] { return level; };
        testsupport::Bus()->AddGlobalListener(
            GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) { events.push_back(static_cast<int>(id)); }),
            EventManager::kGlobalListenerMode);
    }
    void TearDown() override {
        engine::Debug::set_isDebugBuild(wasDebugBuild);
        PlatformTest::TearDown();
    }
    void Frames(int n) { Step(n, kDt); }
    // Joystick j joins (a button tapped while playing) and becomes local player j's controller.
    void Join(int joystick) {
        // Press and release each get a frame of their own, so the tap is seen as a press and is
        // over before the next joystick joins.
        input->ConnectJoystick(joystick, "Pad " + std::to_string(joystick));
        input->PressJoystickButton(joystick, 0);
        Frames(1);
        input->ReleaseJoystickButton(joystick, 0);
        Frames(1);
    }
    // Switch numbers count from 1 while the name list counts from 0, so switch 3 is index 2. The
    // number must be at least 1, since 0 would turn into a huge index.
    static void SetSwitch(int number, int value) {
        ConsoleVariable(GameManager::DevSwitchNames()[static_cast<size_t>(number - 1)]).SetInt(value);
    }
    static int PlayerCount() { return LocalPlayerManager::get_Instance()->get_Count(); }

    ScriptedInput* input = nullptr;
    Ref<GameManager> manager;
    std::vector<int> loaded;
    std::vector<int> events;
    int level = 1;
    bool wasDebugBuild = false;
};

}  // namespace

TEST_F(GameManagerUpdateTest, TheLevelStartIsRaisedOnceAfterEachRebuild) {
    // Three frames give a single event because raising it uses up the request; RebuildContainers
    // makes a new one.
    Frames(3);
    EXPECT_EQ(std::count(events.begin(), events.end(), 41), 1);
    manager->RebuildContainers();
    Frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), 41), 2);
}

TEST_F(GameManagerUpdateTest, TheRestartKeyWorksOnlyInADevelopmentBuildWithTheSwitch) {
    std::vector<engine::InputAxis> axes = engine::InputSettings::Defaults();
    engine::InputAxis restart;
    restart.name = GameManager::kRestartButton;
    restart.positiveButton = "r";
    // The added axis ties the manager's restart button to the r key that the test taps. The axes
    // are shared settings, so the defaults are put back at the end of the test.
    axes.push_back(restart);
    engine::Input::settings().SetAxes(axes);
    ConsoleVariable devSwitch(FeatureQuery::kDevelopmentSwitchName);
    struct Case {
        const char* name;
        bool debugBuild;
        int feature;
        bool consoleOpen;
        bool restarts;
    };
    for (const Case& c : std::vector<Case>{{"shipped build", false, 1, false, false},
                                           {"switch off", true, 0, false, false},
                                           {"development build", true, 1, false, true},
                                           {"console open (forced read)", true, 1, true, true}}) {
        SCOPED_TRACE(c.name);
        loaded.clear();
        engine::Debug::set_isDebugBuild(c.debugBuild);
        devSwitch.SetInt(c.feature);
        DevConsole::get_Instance()->set_IsVisible(c.consoleOpen);
        input->Tap(KeyCode::R);
        Frames(2);
        EXPECT_EQ(loaded, c.restarts ? std::vector<int>{1} : std::vector<int>{});
    }
    engine::Input::settings().SetAxes(engine::InputSettings::Defaults());
}

TEST_F(GameManagerUpdateTest, TheIntroEndsAfterItsTimeOrAtOnceOnAConfirm) {
    manager->SetState(PlayState::BeforeIntro);
    ASSERT_TRUE(manager->TryBeginIntro());
    // 29 frames are 2.9 s, just short of the 3 s intro; two more bring it to 3.1 s.
    Frames(29);
    EXPECT_EQ(manager->get_State(), PlayState::Intro);
    Frames(2);  // 3 s
    EXPECT_EQ(manager->get_State(), PlayState::Paused);

    manager->set_StateDirect(PlayState::Intro);
    // With a freshly started timer just 0.1 s has passed when the intro ends, so the confirm must
    // have ended it and not the 3 s limit.
    manager->get_StateTimer().Start();
    input->Tap(KeyCode::Return);  // the confirm button
    Frames(1);
    EXPECT_EQ(manager->get_State(), PlayState::Paused);
    EXPECT_FALSE(manager->get_StateTimer().IsRunning());
}

TEST_F(GameManagerUpdateTest, TheRespawnSkipOpensAfterItsDelayAndEndsTheStateInTheSameFrame) {
    int lightingRestores = 0;
    // The order is checked from inside the link, because after the frame both the restore and the
    // release of input are done and their order can no longer be seen.
    GameManager::links().restoreLighting = [&] {
        ++lightingRestores;
        EXPECT_TRUE(InputWrapper::IsInputBlocked());  // restored before input is released
    };
    // The next frame takes a hold of 0 as a request: it starts the skip timer and sets the hold to
    // 0.5 s.
    manager->set_CurrentRespawnHold(0.0f);  // the save game manager asks for the skip window
    manager->SetState(PlayState::Respawn);
    Frames(1);
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    EXPECT_TRUE(manager->get_SkipTimer().IsRunning());
    EXPECT_FLOAT_EQ(manager->get_CurrentRespawnHold(), 0.5f);
    // Keep the state going past its hold so that only the skip can end it.
    manager->set_CurrentRespawnHold(100.0f);
    input->Tap(KeyCode::Return);  // before the 2 s skip delay: ignored
    Frames(2);
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);
    Frames(18);  // 2.1 s since the skip timer started
    input->Tap(KeyCode::Return);
    // Within this one frame the skip moves on to the fade, restores the lighting, releases input
    // and starts the zone timer.
    Frames(1);
    EXPECT_EQ(manager->get_State(), PlayState::RespawnFade);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    EXPECT_EQ(lightingRestores, 1);
    EXPECT_TRUE(manager->get_ZoneTimer().IsRunning());
    // 13 frames are 1.3 s, just past the 1.25 s that the delay and the fade take together.
    Frames(13);  // fade delay 1.0 + fade 0.25
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
}

TEST_F(GameManagerUpdateTest, TheRespawnPromptWaitsForAConfirm) {
    manager->SetState(PlayState::RespawnPrompt);
    // These 5 s are ten times the respawn hold, yet the prompt still stands: the confirm ends it,
    // not time.
    Frames(50);
    EXPECT_EQ(manager->get_State(), PlayState::RespawnPrompt);
    input->Tap(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);
    Frames(1);
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    // Together with the frame before, these make the five frames that fill the hold.
    Frames(4);  // the respawn hold of 0.5 s
    EXPECT_EQ(manager->get_State(), PlayState::RespawnFade);
}

TEST_F(GameManagerUpdateTest, SpawnTransitionsBlockInputRaiseTheNotifyAndReturnToPlay) {
    // Both pairs follow the same path. Each half lasts 0.25 s, so three frames, or 0.3 s, complete
    // it. The notify is raised at the change between the halves and not again on the return to
    // play, and input stays blocked across that change.
    for (const auto& [first, second] : {std::pair{PlayState::SpawnTransitionIn, PlayState::SpawnTransitionOut},
                                       std::pair{PlayState::SpawnTransitionInB, PlayState::SpawnTransitionOutB}}) {
        SCOPED_TRACE(PlayStateName(first));
        int notified = 0;
        manager->get_TransitionNotify() = GameManagerNotifyHandler([&] { ++notified; });
        manager->SetState(first);
        Frames(1);
        EXPECT_TRUE(InputWrapper::IsInputBlocked());
        Frames(2);  // 0.25 s
        EXPECT_EQ(manager->get_State(), second);
        EXPECT_EQ(notified, 1);
        EXPECT_TRUE(InputWrapper::IsInputBlocked());
        Frames(3);
        EXPECT_EQ(manager->get_State(), PlayState::Playing);
        EXPECT_FALSE(InputWrapper::IsInputBlocked());
        EXPECT_EQ(notified, 1);
    }
}

TEST_F(GameManagerUpdateTest, QuittingSavesThePreferencesOnceAndQuits) {
    manager->SetState(PlayState::Playing);
    manager->Quit();  // state 5
    const std::string prefs = engine::PlayerPrefs::FilePath();
    // Deleting the file after Quit() means that finding it later proves a save made by the frame
    // update. The second deletion serves the opposite check, that no further save follows.
    engine::File::Delete(prefs);
    Frames(2);  // the quit delay of 0.1 s
    EXPECT_EQ(manager->get_State(), PlayState::Quit);
    EXPECT_TRUE(engine::File::Exists(prefs));
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::File::Delete(prefs);
    Frames(5);
    EXPECT_EQ(manager->get_State(), PlayState::Quit);
    EXPECT_FALSE(engine::File::Exists(prefs));  // not saved again while the state lasts
}

TEST_F(GameManagerUpdateTest, TheIdleExitReturnsToLevelOneAfterItsTimeWithoutInput) {
    manager->SetState(PlayState::Playing);
    Join(1);
    SetSwitch(GameManager::kIdleExitSwitch, 30);
    // The idle time does not follow the time scale: the last 310 frames are 31 s of real steps but
    // 15.5 s at half speed, and the 30 s exit still happens. The changed scale also shows that the
    // exit sets it back to 1.
    Time::set_timeScale(0.5f);
    Frames(200);  // 20 s idle
    input->Tap(KeyCode::Return);
    input->PressJoystickButton(1, 1);  // any button of the controller restarts the 30 s
    Frames(1);
    input->ReleaseJoystickButton(1, 1);
    Frames(280);  // 28 s since
    // Without the restart the idle time would be 48 s by now and the level would already be
    // loaded.
    EXPECT_TRUE(loaded.empty());
    Frames(30);
    EXPECT_EQ(loaded, (std::vector<int>{1}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManagerUpdateTest, TheIdleExitOnlyRunsOnLevelOneWithoutAnInsight) {
    SetSwitch(GameManager::kIdleExitSwitch, 30);
    bool insight = true;
    gametest::InterfacePortStub::Install()->isInsightOpen = [&] { return insight; };
    // Each of the two blocked stretches lasts 40 s, well past the 30 s limit, with one condition
    // unmet at a time: first the open insight, then the wrong level.
    Frames(400);
    level = 2;
    insight = false;
    Frames(400);
    EXPECT_TRUE(loaded.empty());
    level = 1;
    Frames(310);
    EXPECT_EQ(loaded, (std::vector<int>{1}));
}

TEST_F(GameManagerUpdateTest, IdleControllersDropTheirPlayers) {
    manager->SetState(PlayState::Playing);
    Join(1);
    Join(2);
    ASSERT_EQ(PlayerCount(), 2);
    ASSERT_EQ(InputWrapper::GetControllerCount(), 2);
    // The limit of 1000 s lies far beyond the 123 s stepped here, so the idle exit stays out of
    // the way while the player time-out runs.
    SetSwitch(GameManager::kIdleExitSwitch, 1000);  // the player time-out runs under the idle switch
    SetSwitch(GameManager::kPlayerTimeoutSwitch, 60);
    input->PressJoystickButton(1, 1);  // the first player keeps playing
    // 59 s keep both players, and 61 s drop the second. The held button counts as input for the
    // first player, whose 60 s begin when it is released; the final 62 s then drop that one too.
    Frames(590);
    EXPECT_EQ(PlayerCount(), 2);
    Frames(20);
    EXPECT_EQ(PlayerCount(), 1);  // the second controller was idle for 60 s
    EXPECT_EQ(InputWrapper::GetControllerCount(), 1);
    input->ReleaseJoystickButton(1, 1);
    Frames(620);
    EXPECT_EQ(PlayerCount(), 0);
    EXPECT_EQ(InputWrapper::GetControllerCount(), 0);
}

TEST_F(GameManagerUpdateTest, TheSecondPlayerTogglesWithItsButtons) {
    int assigned = 0;
    GameManager::links().assignPlayers = [&](int id) {
        EXPECT_EQ(id, 5);
        ++assigned;
    };
    manager->SetState(PlayState::Playing);
    Join(1);
    Join(2);
    InputDevice& device = InputWrapper::get_InputManager()->get_Device();
    // Binding the buttons in each table makes the result independent of the table a controller
    // uses.
    for (int t = 0; t < InputDevice::kTableCount; ++t) {
        device.AddButtonBinding(t, 15, static_cast<int>(KeyCode::JoystickButton18), 1.0f);
        device.AddButtonBinding(t, 1, static_cast<int>(KeyCode::JoystickButton19), 1.0f);
    }
    auto tap = [&](int joystick, int button) {
        input->PressJoystickButton(joystick, button);
        Frames(1);
        input->ReleaseJoystickButton(joystick, button);
        Frames(1);
    };
    tap(1, 18);  // the first player's button does nothing
    EXPECT_FALSE(manager->get_SecondPlayerActive());
    tap(2, 19);  // button 1 while inactive: nothing
    EXPECT_FALSE(manager->get_SecondPlayerActive());
    tap(2, 18);
    EXPECT_TRUE(manager->get_SecondPlayerActive());
    tap(2, 18);  // button 15 while active: nothing
    EXPECT_TRUE(manager->get_SecondPlayerActive());
    tap(2, 19);
    EXPECT_FALSE(manager->get_SecondPlayerActive());
    // One assignment for turning the second player on and one for turning it off; the taps that
    // changed nothing made none.
    EXPECT_EQ(assigned, 2);
}

TEST_F(GameManagerUpdateTest, DebugShortcutsAreForDevelopmentBuildsOnly) {
    manager->SetState(PlayState::Playing);
    Join(1);
    InputDevice& device = InputWrapper::get_InputManager()->get_Device();
    for (int t = 0; t < InputDevice::kTableCount; ++t)
        device.AddButtonBinding(t, 22, static_cast<int>(KeyCode::JoystickButton18), 1.0f);
    auto chord = [&] {
        input->SetJoystickAxis(1, 2, 1.0f);  // the shipped trigger axis (action 20)
        input->PressJoystickButton(1, 18);
        Frames(1);
        input->ReleaseJoystickButton(1, 18);
        Frames(1);
    };
    // The scale returns to 1 before each pass, so 0.5 in the second pass comes from that chord,
    // while the first pass shows that the same input is ignored outside a debug build.
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        engine::Debug::set_isDebugBuild(debug);
        Time::set_timeScale(1.0f);
        chord();
        EXPECT_EQ(Time::timeScale(), debug ? 0.5f : 1.0f);
    }
}
