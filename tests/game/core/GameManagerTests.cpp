/*
 * Drives a GameManager on a test root and checks its play states, pausing, character switching,
 * spawning, level exits and developer switches. The fixture creates the manager, then listens on
 * the global event bus and replaces hooks in GameManager::links() with lambdas that record or
 * script what the manager asks of the rest of the game. Tests call the manager directly or reach
 * it through the bus, the handler stack and the player manager, then compare the recorded ids in
 * order. Rules that depend on time are tested by stepping frames of a chosen length.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/InterfacePort.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/ConsoleVariable.h"
#include "support/InterfacePortStub.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using engine::Time;

// One listener fills events and senders together, so the same index in both lists belongs to the
// same event. handedTo and loaded hold the ids and level indices passed to the replaced links, in
// call order.
class GameManagerTest : public gametest::PlatformTest {
protected:
    // The order matters: the debug flag is saved before it is overwritten, the default-level link
    // is in place before the manager exists, and the first step runs before the listener is added,
    // so the level start it raises stays out of the recorded events.
    void SetUp() override {
        PlatformTest::SetUp();
        wasDebugBuild = engine::Debug::isDebugBuild();
        engine::Debug::set_isDebugBuild(false);
        MakeRoot();
        // Play in a level: no zone volume here makes a zone current, which would count as the front end.
        GameManager::links().isOnDefaultLevel = [] { return false; };
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        Step();  // the frame update raises the level start (41) of the new containers
        testsupport::Bus()->AddGlobalListener(
            GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs*) {
                events.push_back(static_cast<int>(id));
                senders.push_back(sender);
            }),
            EventManager::kGlobalListenerMode);
        GameManager::links().handControlTo = [this](int id) { handedTo.push_back(id); };
        GameManager::links().loadLevel = [this](int index) { loaded.push_back(index); };
    }
    // The debug flag is shared by the whole process, so the saved value goes back to keep this
    // test from affecting the next.
    void TearDown() override {
        engine::Debug::set_isDebugBuild(wasDebugBuild);
        PlatformTest::TearDown();
    }
    void AddCharacters() {
        girl = gametest::MakeGirlObject();
        fox = GameObject::Create("Fox");
        manager->SetCharacter(CharacterId::Girl, girl);
        manager->SetCharacter(CharacterId::Fox, fox);
    }
    // SetState raises event 62, so both lists are cleared to let a test compare against just the
    // events it causes afterwards.
    void Playing() {
        manager->SetState(PlayState::Playing);
        events.clear();
        senders.clear();
    }

    Ref<GameManager> manager;
    Ref<GameObject> girl, fox;
    std::vector<int> events;
    std::vector<Ref<GameObject>> senders;
    std::vector<int> handedTo;
    std::vector<int> loaded;
    bool wasDebugBuild = false;
};

TEST_F(GameManagerTest, PlayStatesAndTheirGuardedTransitions) {
    EXPECT_EQ(manager->get_State(), PlayState::NotStarted);
    manager->SetState(PlayState::BeforeIntro);
    EXPECT_EQ(events, (std::vector<int>{62}));
    EXPECT_FALSE(manager->TryBeginExitFromPlaying());
    EXPECT_TRUE(manager->TryBeginIntro());
    EXPECT_EQ(manager->get_State(), PlayState::Intro);
    EXPECT_FALSE(manager->TryBeginIntro());
    manager->SetState(PlayState::Playing);
    EXPECT_TRUE(manager->get_IsPlaying());
    EXPECT_TRUE(manager->TryBeginExitFromPlaying());
    EXPECT_EQ(manager->get_State(), PlayState::Quitting);
    EXPECT_EQ(events, (std::vector<int>{62, 62}));  // the tries change the state without the event

    // Quit acts by the state it finds: in Quit it leaves the state alone, from Playing it moves to
    // Quitting without asking the application to quit yet, and from BeforeIntro it asks the
    // application at once.
    manager->set_StateDirect(PlayState::Quit);
    manager->Quit();  // already quitting: only the request is noted
    EXPECT_EQ(manager->get_State(), PlayState::Quit);
    EXPECT_TRUE(manager->get_QuitRequested());
    manager->set_StateDirect(PlayState::Playing);
    manager->Quit();
    EXPECT_EQ(manager->get_State(), PlayState::Quitting);
    EXPECT_FALSE(engine::Application::quitRequested());
    manager->set_StateDirect(PlayState::BeforeIntro);
    manager->Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(GameManagerTest, PauseFreezesTimeAndResumeRestoresIt) {
    Playing();
    // A scale other than 1 shows that the resume brings back the scale in force at the pause and
    // does not simply reset it.
    Time::set_timeScale(0.5f);
    manager->SetPaused(true, false);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(manager->get_PausedWithMenu());
    const float before = Time::time();
    Step(10);
    EXPECT_EQ(Time::time(), before);  // scaled time stands still
    // A repeated pause must not save the scale again: it is 0 by now, and the resume would then
    // restore 0 and leave the game frozen. The single 43 and 44 at the end show that neither
    // redundant call raised an event.
    manager->SetPaused(true, true);   // already paused: nothing
    manager->SetPaused(false, true);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    manager->SetPaused(false, true);  // not paused: nothing
    EXPECT_EQ(events, (std::vector<int>{43, 44}));
}

TEST_F(GameManagerTest, PausingOnTheDefaultLevelKeepsTimeRunning) {
    GameManager::links().isOnDefaultLevel = [] { return true; };
    Playing();
    // The pause state and its two events are the same here as elsewhere; the difference is that
    // the time scale is left alone.
    manager->SetPaused(true, true);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    manager->SetPaused(false, true);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the saved scale, initially 1
    EXPECT_EQ(events, (std::vector<int>{43, 44}));
}

TEST_F(GameManagerTest, ABusyInterfaceRefusesThePause) {
    const Ref<gametest::InterfacePortStub> port = gametest::InterfacePortStub::Install();
    port->isBusy = [] { return true; };
    Playing();
    manager->SetPaused(true, true);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
    EXPECT_TRUE(events.empty());
    // An interface awake that the game root does not hold.
    InterfacePort::SetStandIn({});
    InterfacePort::Woke(port.get());
    EXPECT_THROW(manager->SetPaused(true, true), engine::NullReferenceException);
    InterfacePort::Gone(port.get());
}

TEST_F(GameManagerTest, SwitchingRaisesEvents36And37AndLocksForATenthOfASecond) {
    AddCharacters();
    EXPECT_EQ(manager->GetActiveCharacter().identity(), girl.identity());
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
    EXPECT_EQ(manager->GetOtherCharacter().identity(), girl.identity());
    EXPECT_EQ(events, (std::vector<int>{37}));
    EXPECT_EQ(senders[0].identity(), manager->gameObject().identity());
    EXPECT_EQ(handedTo, (std::vector<int>{6}));

    manager->SwitchCharacter(true);  // inside the lock even a forced switch waits
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
    // Three steps of 0.02 s make 0.06 s, still inside the 0.1 s lock. The refused attempt does not
    // restart the lock: at 0.14 s just 0.08 s have passed since it, yet the next switch succeeds.
    Step(3, 0.02f);
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
    Step(4, 0.02f);  // 0.14 s since the switch
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
    EXPECT_EQ(events, (std::vector<int>{37, 36}));
}

TEST_F(GameManagerTest, SwitchingIsRefusedWhenBlockedAloneOrRestricted) {
    // With neither character set there is nothing to switch to, and even a forced call raises no
    // event.
    manager->SwitchCharacter(true);  // no characters yet
    EXPECT_TRUE(events.empty());
    AddCharacters();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    ConsoleVariable restriction(GameManager::DevSwitchNames()[1]);
    const std::vector<Case> cases = {
        {"blocked", [&] { manager->set_SwitchingBlocked(true); }, [&] { manager->set_SwitchingBlocked(false); }},
        {"shared control off", [&] { manager->set_SharedControl(false); }, [&] { manager->set_SharedControl(true); }},
        {"busy character",
         [&] {
             // One query answering true is enough to refuse the switch, which is why the other is
             // set to answer false.
             GameManager::links().eitherCharacterQueryA = [] { return true; };
             GameManager::links().eitherCharacterQueryB = [] { return false; };
         },
         [&] {
             GameManager::links().eitherCharacterQueryA = nullptr;
             GameManager::links().eitherCharacterQueryB = nullptr;
         }},
        {"restricted controller", [&] { restriction.SetInt(1); }, [&] { restriction.SetInt(0); }},
    };
    // Each obstacle is undone before the next is arranged, so a refusal has a single cause. A
    // switch that slipped through would show the fox as active and add event 37.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        manager->SwitchCharacter(false);
        EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
        c.undo();
    }
    EXPECT_TRUE(events.empty());
    // With the restriction at 1 the link decides. It accepts the girl's id alone, and the switch
    // goes from the girl to the fox, so the manager asks about the character being left.
    restriction.SetInt(1);
    GameManager::links().controllerAllowsSwitch = [](const Ref<GameObject>&, int id) { return id == CharacterId::Girl; };
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
}

// The first player leaves control shared and hands nothing over; the second ends the sharing and
// causes the one hand-over, to id 5. Switching is then refused until sharing is turned on again,
// although both characters are set.
TEST_F(GameManagerTest, ASecondLocalPlayerTakesTheOtherCharacter) {
    AddCharacters();
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    EXPECT_TRUE(manager->get_SharedControl());
    players->AddPlayer(2);  // message 0 with index 1
    EXPECT_FALSE(manager->get_SharedControl());
    EXPECT_EQ(handedTo, (std::vector<int>{5}));
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
    manager->set_SharedControl(true);
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
}

TEST_F(GameManagerTest, AJoiningControllerGoesToAPlayerWithoutOneOrAddsAPlayer) {
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    // The link below answers from this list, so editing it takes a controller away from a player
    // without touching the player itself.
    std::vector<int> withController = {1};
    int refreshed = 0;
    GameManager::links().hasControllerFor = [&](int id) {
        return std::find(withController.begin(), withController.end(), id) != withController.end();
    };
    GameManager::links().refreshControllers = [&] { ++refreshed; };
    IntEventArgs joined(9);
    HandlerStack::Get()->Broadcast(22, 9, &joined);
    EXPECT_EQ(players->get_Count(), 2);  // player 1 has its controller: a new player
    EXPECT_EQ(players->GetPlayer(1)->get_Id(), 9);

    // The player at index 0 has no controller now, so the joining id 4 replaces its id in place
    // and the count stays 2. The controllers are refreshed in both cases, once per join.
    withController = {9};  // player 1 lost its controller
    IntEventArgs other(4);
    HandlerStack::Get()->Broadcast(22, 4, &other);
    EXPECT_EQ(players->get_Count(), 2);
    EXPECT_EQ(players->GetPlayer(0)->get_Id(), 4);
    EXPECT_EQ(refreshed, 2);
}

TEST_F(GameManagerTest, CharactersAndAnchorsBySlot) {
    AddCharacters();
    EXPECT_EQ(manager->GetCharacter(7), nullptr);
    // The unknown id 7 also gets slot 0, so a slot number does not prove that the id was valid.
    // GetCharacter answers null for the same id.
    EXPECT_EQ(GameManager::IdToSlot(7), 0);
    EXPECT_EQ(GameManager::IdToSlot(CharacterId::Fox), 1);
    manager->SetCharacter(7, girl);
    EXPECT_EQ(manager->GetCharacters()[1].identity(), fox.identity());
    // The check is replaced after AddCharacters, because it would have refused those two calls as
    // well. A refusal keeps the earlier object in the slot and does not clear it.
    GameManager::links().checkCharacter = [](int, const Ref<GameObject>&) { return false; };
    manager->SetCharacter(CharacterId::Girl, fox);  // refused
    EXPECT_EQ(manager->GetCharacter(CharacterId::Girl).identity(), girl.identity());

    const Ref<GameObject> marker = GameObject::Create("Marker");
    manager->RegisterAnchor(CharacterId::Fox, marker);
    EXPECT_EQ(manager->GetAnchor(CharacterId::Fox).identity(), marker.identity());
    // Unregistering takes effect for the object that holds the anchor. A late call with some other
    // object cannot remove the present one.
    manager->UnregisterAnchor(CharacterId::Fox, GameObject::Create("Other"));
    EXPECT_EQ(manager->GetAnchor(CharacterId::Fox).identity(), marker.identity());
    manager->UnregisterAnchor(CharacterId::Fox, marker);
    EXPECT_FALSE(manager->GetAnchor(CharacterId::Fox).IsSet());

    manager->SetActiveCharacter(CharacterId::Fox);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
    // Starting at true makes the false after the first reset prove that the link was called. The
    // flag tells whether the girl was already active: false when the reset moved away from the
    // fox, true on the second call.
    bool watcherFlag = true;
    GameManager::links().setWatcherFlag = [&](bool v) { watcherFlag = v; };
    manager->ResetToGirl();
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
    EXPECT_FALSE(watcherFlag);
    manager->ResetToGirl();
    EXPECT_TRUE(watcherFlag);
}

TEST_F(GameManagerTest, SpawnsUnderItsContainers) {
    const Ref<GameObject> prefab = GameObject::Create("Crate");
    const Ref<GameObject> a = manager->get_ContainerA(), b = manager->get_ContainerB();
    ASSERT_TRUE(a && b);
    // The flag picks the container: false for A, true for B.
    EXPECT_EQ(manager->SpawnPrefab(prefab, false)->transform()->parent().identity(), a->transform().identity());
    EXPECT_EQ(manager->SpawnPrefab(prefab, true)->transform()->parent().identity(), b->transform().identity());

    const Ref<GameObject> room = GameObject::Create("Room");
    const Ref<GameObject> hint = GameObject::Create("Hint");
    // The spawned object goes under the hint's parent, here the room, so it ends up beside the
    // hint and not below it.
    hint->transform()->SetParent(room->transform(), true);
    const Vector3 at(1.0f, 2.0f, 3.0f);
    auto spawned = manager->SpawnPrefabUnder(prefab, false, hint, at, Quaternion::identity).As<GameObject>();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->transform()->parent().identity(), room->transform().identity());
    EXPECT_EQ(spawned->transform()->position(), at);

    // The hint sits in container A while the flag asks for B, so a parent of B can come from the
    // flag alone.
    hint->transform()->SetParent(a->transform(), true);  // a hint inside a container does not count
    spawned = manager->SpawnPrefabUnder(prefab, true, hint, at, Quaternion::identity).As<GameObject>();
    EXPECT_EQ(spawned->transform()->parent().identity(), b->transform().identity());
    EXPECT_FALSE(manager->SpawnPrefabUnder(Ref<Object>(), true, hint, at, Quaternion::identity).IsSet());

    // A rebuild replaces both containers under the same names.
    const std::string nameA = a->name(), nameB = b->name();
    // Cleared first so that the true read after the rebuild is the rebuild's own doing.
    manager->set_RaiseContainersEvent(false);
    manager->RebuildContainers();
    EXPECT_TRUE(manager->get_RaiseContainersEvent());
    // After this step the old containers are gone and the pending level start has been raised.
    // Both sets share their names, so the lookup by name is a fair check only once the old ones no
    // longer exist.
    Step(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(manager->get_ContainerA()->name(), nameA);
    EXPECT_EQ(manager->get_ContainerB()->name(), nameB);
    EXPECT_EQ(GameObject::Find(nameA).identity(), manager->get_ContainerA().identity());
    // The frame update turned the request into one level start.
    EXPECT_FALSE(manager->get_RaiseContainersEvent());
    EXPECT_EQ(std::count(events.begin(), events.end(), 41), 1);
}

TEST_F(GameManagerTest, StateProgressByTheDurationsOfEachState) {
    manager->set_enabled(false);  // the frame update would move the timed states on
    EXPECT_EQ(manager->GetStateProgress(), 1.0f);  // container rebuild started the timer in state 0
    struct Case {
        PlayState state;
        int steps;  // of 0.125 s
        float progress;
    };
    using enum PlayState;
    // RespawnFade waits 1.0 s and then fades for 0.25 s: 9 steps are 1.125 s and give 0.125 / 0.25
    // = 0.5, 4 steps end inside the wait and give 0, and 20 steps are capped at 1. Intro at 1.5 s
    // of its 3 s gives 0.5. Playing reads 1 after 0.5 s.
    for (const Case& c : std::vector<Case>{{RespawnFade, 9, 0.5f}, {RespawnFade, 4, 0.0f}, {RespawnFade, 20, 1.0f},
                                           {Intro, 12, 0.5f}, {Quitting, 1, 1.0f}, {Quit, 2, 0.5f}, {Respawn, 2, 0.5f},
                                           {SpawnTransitionIn, 1, 0.5f}, {SpawnTransitionOutB, 1, 0.5f}, {Playing, 4, 1.0f}}) {
        // SetState restarts the timer even when the state stays the same. Otherwise the second
        // RespawnFade case would stand at 13 steps, or 1.625 s, and read 1 instead of 0.
        manager->SetState(c.state);
        Step(c.steps, 0.125f);
        EXPECT_FLOAT_EQ(manager->GetStateProgress(), c.progress) << "state " << c.state << " after " << c.steps;
    }
    manager->get_StateTimer().Stop();
    manager->SetState(PlayState::Intro);
    // SetState has started the timer again, so it is stopped a second time. A stopped timer reads
    // as finished; a running one would be near 0 this early in the intro.
    manager->get_StateTimer().Stop();
    EXPECT_EQ(manager->GetStateProgress(), 1.0f);
}

TEST_F(GameManagerTest, LevelExitsResetThePlayersAndLoadLevelOne) {
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    Playing();
    // Leaving from a pause shows that the exit resumes play by itself, as the time scale would
    // otherwise still be 0 when the level loads.
    manager->SetPaused(true, true);
    manager->ExitToTitle();
    EXPECT_EQ(loaded, (std::vector<int>{1}));
    EXPECT_EQ(players->get_Count(), 0);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);  // resumed on the way out

    bool continueGranted = false;
    // The interface can hold the exit back. While tryExitNow answers false no level is loaded, and
    // a further call after it answers true does load one.
    gametest::InterfacePortStub::Install()->tryExitNow = [&] { return continueGranted; };
    manager->ExitToLevelOne();
    EXPECT_EQ(loaded.size(), 1u);
    continueGranted = true;
    manager->ExitToLevelOne();
    EXPECT_EQ(loaded, (std::vector<int>{1, 1}));
}

// Built on the plain platform fixture because the file must hold text before the manager awakes,
// and GameManagerTest already creates its manager in SetUp.
class GameManagerAwakeTest : public gametest::PlatformTest {};

TEST_F(GameManagerAwakeTest, AwakeEmptiesTheDebugTextFile) {
    engine::Application::set_platform(engine::RuntimePlatform::WindowsPlayer);
    const std::string path = PlatformPaths::GetDebugTextFilePath();
    engine::File::WriteAllText(path, "lines of the last run");
    MakeRoot();
    GameObject::Create("Game manager")->AddComponent<GameManager>();
    EXPECT_TRUE(engine::File::Exists(path));
    EXPECT_EQ(engine::File::ReadAllText(path), "");
}

TEST_F(GameManagerTest, DeveloperSwitchesAreConsoleVariables) {
    EXPECT_FALSE(manager->AreDebugFeaturesOn());
    EXPECT_TRUE(manager->IsFeatureAOn());  // its default is 1
    EXPECT_TRUE(manager->IsFeatureBOff());
    EXPECT_FALSE(manager->IsDebugModeOne());
    // The test and the manager reach the same values by name, so a change made here is what the
    // manager reads next. The indices are positions in DevSwitchNames, counted from 0.
    ConsoleVariable debugFeatures(GameManager::DevSwitchNames()[0]);
    ConsoleVariable featureA(GameManager::DevSwitchNames()[2], 1);
    ConsoleVariable featureB(GameManager::DevSwitchNames()[13], 0, 1);
    ConsoleVariable debugMode(GameManager::DevSwitchNames()[14]);
    // Any check for exactly 1 would fail here: 2 also counts as on.
    debugFeatures.SetInt(2);
    featureA.SetInt(0);
    featureB.SetInt(1);
    debugMode.SetInt(1);
    EXPECT_TRUE(manager->AreDebugFeaturesOn());
    EXPECT_FALSE(manager->IsFeatureAOn());
    EXPECT_FALSE(manager->IsFeatureBOff());
    EXPECT_TRUE(manager->IsDebugModeOne());
    debugFeatures.SetInt(0);
    manager->ToggleDebugFlag();
    EXPECT_TRUE(manager->AreDebugFeaturesOn());
}

TEST_F(GameManagerTest, ZoneEventsStartTheGraceAndDropExtraPlayersOnTheDefaultLevel) {
    EXPECT_TRUE(manager->IsZoneGraceOver());
    manager->set_OverlayShown(true);
    testsupport::Bus()->Dispatch(GameEventId::ZoneSet, Ref<GameObject>(), nullptr);
    EXPECT_FALSE(manager->get_OverlayShown());
    EXPECT_FALSE(manager->IsZoneGraceOver());
    // Sixteen steps of 0.1 s make 1.6 s, by which time the grace has run out.
    Step(16, 0.1f);
    EXPECT_TRUE(manager->IsZoneGraceOver());

    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    players->AddPlayer(2);
    // The same event is sent twice with just the level link changed between: off the default level
    // both players stay, on it one is left.
    testsupport::Bus()->Dispatch(GameEventId::ZoneChanged, Ref<GameObject>(), nullptr);
    EXPECT_EQ(players->get_Count(), 2);
    GameManager::links().isOnDefaultLevel = [] { return true; };
    testsupport::Bus()->Dispatch(GameEventId::ZoneChanged, Ref<GameObject>(), nullptr);
    EXPECT_EQ(players->get_Count(), 1);
}

TEST_F(GameManagerTest, DeactivationLeavesTheHandlerStackAndDropsTheContainers) {
    const Ref<GameObject> a = manager->get_ContainerA();
    manager->gameObject()->SetActive(false);
    // The containers are checked after a further step, when the ref taken before the deactivation
    // no longer points to a live object.
    Step(1);
    EXPECT_FALSE(a);
    LocalPlayerManager::get_Instance()->AddPlayer(1);
    LocalPlayerManager::get_Instance()->AddPlayer(2);
    EXPECT_TRUE(manager->get_SharedControl());  // message 0 no longer reaches it
}

}  // namespace
