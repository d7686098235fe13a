#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/data/console/ConsoleVariable.h"

namespace {

using namespace game;
using engine::Time;

class GameManagerTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        wasDebugBuild = engine::Debug::isDebugBuild();
        engine::Debug::set_isDebugBuild(false);
        MakeRoot();
        // Play in a level: no zone volume here makes a zone current, which would count as the front end.
        GameManager::links().isOnDefaultLevel = [] { return false; };
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        Step();  // the frame update raises the level start (41) of the new containers
        EventManager::Get()->AddGlobalListener(
            GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs*) {
                events.push_back(static_cast<int>(id));
                senders.push_back(sender);
            }),
            EventManager::kGlobalListenerMode);
        GameManager::links().handControlTo = [this](int id) { handedTo.push_back(id); };
        GameManager::links().loadLevel = [this](int index) { loaded.push_back(index); };
    }
    void TearDown() override {
        engine::Debug::set_isDebugBuild(wasDebugBuild);
        PlatformTest::TearDown();
    }
    void AddCharacters() {
        girl = gametest::MakeGirlObject();
        fox = GameObject::Create("Fox");
        manager->SetCharacter(5, girl);
        manager->SetCharacter(6, fox);
    }
    void Playing() {
        manager->SetState(3);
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
    EXPECT_EQ(manager->get_State(), 0);
    manager->SetState(1);
    EXPECT_EQ(events, (std::vector<int>{62}));
    EXPECT_FALSE(manager->TryBeginExitFromPlaying());
    EXPECT_TRUE(manager->TryBeginIntro());
    EXPECT_EQ(manager->get_State(), 2);
    EXPECT_FALSE(manager->TryBeginIntro());
    manager->SetState(3);
    EXPECT_TRUE(manager->get_IsPlaying());
    EXPECT_TRUE(manager->TryBeginExitFromPlaying());
    EXPECT_EQ(manager->get_State(), 5);
    EXPECT_EQ(events, (std::vector<int>{62, 62}));  // the tries change the state without the event

    manager->set_StateDirect(6);
    manager->Quit();  // already quitting: only the request is noted
    EXPECT_EQ(manager->get_State(), 6);
    EXPECT_TRUE(manager->get_QuitRequested());
    manager->set_StateDirect(3);
    manager->Quit();
    EXPECT_EQ(manager->get_State(), 5);
    EXPECT_FALSE(engine::Application::quitRequested());
    manager->set_StateDirect(1);
    manager->Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(GameManagerTest, PauseFreezesTimeAndResumeRestoresIt) {
    Playing();
    Time::set_timeScale(0.5f);
    manager->SetPaused(true, false);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(manager->get_PausedWithMenu());
    const float before = Time::time();
    Step(10);
    EXPECT_EQ(Time::time(), before);  // scaled time stands still
    manager->SetPaused(true, true);   // already paused: nothing
    manager->SetPaused(false, true);
    EXPECT_EQ(manager->get_State(), 3);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    manager->SetPaused(false, true);  // not paused: nothing
    EXPECT_EQ(events, (std::vector<int>{43, 44}));
}

TEST_F(GameManagerTest, PausingOnTheDefaultLevelKeepsTimeRunning) {
    GameManager::links().isOnDefaultLevel = [] { return true; };
    Playing();
    manager->SetPaused(true, true);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    manager->SetPaused(false, true);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the saved scale, initially 1
    EXPECT_EQ(events, (std::vector<int>{43, 44}));
}

TEST_F(GameManagerTest, ABusyInterfaceRefusesThePause) {
    GameManager::links().interfaceBusy = [] { return true; };
    Playing();
    manager->SetPaused(true, true);
    EXPECT_EQ(manager->get_State(), 3);
    EXPECT_TRUE(events.empty());
    GameManager::links().interfaceExists = [] { return false; };
    EXPECT_THROW(manager->SetPaused(true, true), engine::NullReferenceException);
}

TEST_F(GameManagerTest, SwitchingRaisesEvents36And37AndLocksForATenthOfASecond) {
    AddCharacters();
    EXPECT_EQ(manager->GetActiveCharacter().identity(), girl.identity());
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
    EXPECT_EQ(manager->GetOtherCharacter().identity(), girl.identity());
    EXPECT_EQ(events, (std::vector<int>{37}));
    EXPECT_EQ(senders[0].identity(), manager->gameObject().identity());
    EXPECT_EQ(handedTo, (std::vector<int>{6}));

    manager->SwitchCharacter(true);  // inside the lock even a forced switch waits
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
    Step(3, 0.02f);
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
    Step(4, 0.02f);  // 0.14 s since the switch
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 5);
    EXPECT_EQ(events, (std::vector<int>{37, 36}));
}

TEST_F(GameManagerTest, SwitchingIsRefusedWhenBlockedAloneOrRestricted) {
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
             GameManager::links().eitherCharacterQueryA = [] { return true; };
             GameManager::links().eitherCharacterQueryB = [] { return false; };
         },
         [&] {
             GameManager::links().eitherCharacterQueryA = nullptr;
             GameManager::links().eitherCharacterQueryB = nullptr;
         }},
        {"restricted controller", [&] { restriction.SetInt(1); }, [&] { restriction.SetInt(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        manager->SwitchCharacter(false);
        EXPECT_EQ(manager->get_ActiveCharacterKind(), 5);
        c.undo();
    }
    EXPECT_TRUE(events.empty());
    restriction.SetInt(1);
    GameManager::links().controllerAllowsSwitch = [](const Ref<GameObject>&, int id) { return id == 5; };
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
}

TEST_F(GameManagerTest, ASecondLocalPlayerTakesTheOtherCharacter) {
    AddCharacters();
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    EXPECT_TRUE(manager->get_SharedControl());
    players->AddPlayer(2);  // message 0 with index 1
    EXPECT_FALSE(manager->get_SharedControl());
    EXPECT_EQ(handedTo, (std::vector<int>{5}));
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 5);
    manager->set_SharedControl(true);
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
}

TEST_F(GameManagerTest, AJoiningControllerGoesToAPlayerWithoutOneOrAddsAPlayer) {
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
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
    EXPECT_EQ(GameManager::IdToSlot(7), 0);
    EXPECT_EQ(GameManager::IdToSlot(6), 1);
    manager->SetCharacter(7, girl);
    EXPECT_EQ(manager->GetCharacters()[1].identity(), fox.identity());
    GameManager::links().checkCharacter = [](int, const Ref<GameObject>&) { return false; };
    manager->SetCharacter(5, fox);  // refused
    EXPECT_EQ(manager->GetCharacter(5).identity(), girl.identity());

    const Ref<GameObject> marker = GameObject::Create("Marker");
    manager->RegisterAnchor(6, marker);
    EXPECT_EQ(manager->GetAnchor(6).identity(), marker.identity());
    manager->UnregisterAnchor(6, GameObject::Create("Other"));
    EXPECT_EQ(manager->GetAnchor(6).identity(), marker.identity());
    manager->UnregisterAnchor(6, marker);
    EXPECT_FALSE(manager->GetAnchor(6).IsSet());

    manager->SetActiveCharacter(6);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
    bool watcherFlag = true;
    GameManager::links().setWatcherFlag = [&](bool v) { watcherFlag = v; };
    manager->ResetToGirl();
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 5);
    EXPECT_FALSE(watcherFlag);
    manager->ResetToGirl();
    EXPECT_TRUE(watcherFlag);
}

TEST_F(GameManagerTest, SpawnsUnderItsContainers) {
    const Ref<GameObject> prefab = GameObject::Create("Crate");
    const Ref<GameObject> a = manager->get_ContainerA(), b = manager->get_ContainerB();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(manager->SpawnPrefab(prefab, false)->transform()->parent().identity(), a->transform().identity());
    EXPECT_EQ(manager->SpawnPrefab(prefab, true)->transform()->parent().identity(), b->transform().identity());

    const Ref<GameObject> room = GameObject::Create("Room");
    const Ref<GameObject> hint = GameObject::Create("Hint");
    hint->transform()->SetParent(room->transform(), true);
    const Vector3 at(1.0f, 2.0f, 3.0f);
    auto spawned = manager->SpawnPrefabUnder(prefab, false, hint, at, Quaternion::identity).As<GameObject>();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->transform()->parent().identity(), room->transform().identity());
    EXPECT_EQ(spawned->transform()->position(), at);

    hint->transform()->SetParent(a->transform(), true);  // a hint inside a container does not count
    spawned = manager->SpawnPrefabUnder(prefab, true, hint, at, Quaternion::identity).As<GameObject>();
    EXPECT_EQ(spawned->transform()->parent().identity(), b->transform().identity());
    EXPECT_FALSE(manager->SpawnPrefabUnder(Ref<Object>(), true, hint, at, Quaternion::identity).IsSet());

    // A rebuild replaces both containers under the same names.
    const std::string nameA = a->name(), nameB = b->name();
    manager->set_RaiseContainersEvent(false);
    manager->RebuildContainers();
    EXPECT_TRUE(manager->get_RaiseContainersEvent());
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
        int state;
        int steps;  // of 0.125 s
        float progress;
    };
    for (const Case& c : std::vector<Case>{{9, 9, 0.5f}, {9, 4, 0.0f}, {9, 20, 1.0f}, {2, 12, 0.5f}, {5, 1, 1.0f},
                                           {6, 2, 0.5f}, {8, 2, 0.5f}, {10, 1, 0.5f}, {13, 1, 0.5f}, {3, 4, 1.0f}}) {
        manager->SetState(c.state);
        Step(c.steps, 0.125f);
        EXPECT_FLOAT_EQ(manager->GetStateProgress(), c.progress) << "state " << c.state << " after " << c.steps;
    }
    manager->get_StateTimer().Stop();
    manager->SetState(2);
    manager->get_StateTimer().Stop();
    EXPECT_EQ(manager->GetStateProgress(), 1.0f);
}

TEST_F(GameManagerTest, LevelExitsResetThePlayersAndLoadLevelOne) {
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    Playing();
    manager->SetPaused(true, true);
    manager->ExitToTitle();
    EXPECT_EQ(loaded, (std::vector<int>{1}));
    EXPECT_EQ(players->get_Count(), 0);
    EXPECT_EQ(manager->get_State(), 3);  // resumed on the way out

    bool continueGranted = false;
    GameManager::links().interfaceTryConsumeContinue = [&] { return continueGranted; };
    manager->ExitToLevelOne();
    EXPECT_EQ(loaded.size(), 1u);
    continueGranted = true;
    manager->ExitToLevelOne();
    EXPECT_EQ(loaded, (std::vector<int>{1, 1}));
}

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
    ConsoleVariable debugFeatures(GameManager::DevSwitchNames()[0]);
    ConsoleVariable featureA(GameManager::DevSwitchNames()[2], 1);
    ConsoleVariable featureB(GameManager::DevSwitchNames()[13], 0, 1);
    ConsoleVariable debugMode(GameManager::DevSwitchNames()[14]);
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
    EventManager::Get()->Dispatch(GameEventId::ZoneSet, Ref<GameObject>(), nullptr);
    EXPECT_FALSE(manager->get_OverlayShown());
    EXPECT_FALSE(manager->IsZoneGraceOver());
    Step(16, 0.1f);
    EXPECT_TRUE(manager->IsZoneGraceOver());

    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    players->AddPlayer(2);
    EventManager::Get()->Dispatch(GameEventId::ZoneChanged, Ref<GameObject>(), nullptr);
    EXPECT_EQ(players->get_Count(), 2);
    GameManager::links().isOnDefaultLevel = [] { return true; };
    EventManager::Get()->Dispatch(GameEventId::ZoneChanged, Ref<GameObject>(), nullptr);
    EXPECT_EQ(players->get_Count(), 1);
}

TEST_F(GameManagerTest, DeactivationLeavesTheHandlerStackAndDropsTheContainers) {
    const Ref<GameObject> a = manager->get_ContainerA();
    manager->gameObject()->SetActive(false);
    Step(1);
    EXPECT_FALSE(a);
    LocalPlayerManager::get_Instance()->AddPlayer(1);
    LocalPlayerManager::get_Instance()->AddPlayer(2);
    EXPECT_TRUE(manager->get_SharedControl());  // message 0 no longer reaches it
}

}  // namespace
