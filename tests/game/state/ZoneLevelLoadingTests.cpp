/*
 * Drives level changes from the request to the activated scene and compares the events sent on the
 * way. A change announces its start, sends progress for each frame it waits and then reports
 * ready; after that it activates by itself or is held until it is told to. The fixture's listener
 * records every such event in one list, so a test calls Start first and then reads that list. A
 * direct request made during a change throws. The last tests cover the step to the next level, the
 * state machine for pending zone loads and a trigger volume that two bodies enter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/tools/console/DevConsole.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/NextLevelTrigger.h"
#include "support/RootServices.h"

namespace {

using namespace engine;
using namespace game;

// Comparable as a whole, so a test can state the full expected sequence. For these load events
// zoneId carries the build index: loading zone 20's level gives 2, not 20. The entered flag is
// false for start and progress and true for ready.
struct LoadEvent {
    GameEventId id;
    bool entered;
    int zoneId;
    bool activatesAtOnce;
    bool operator==(const LoadEvent&) const = default;
};

// Four scenes in the build (each with one object named after it); the level list holds zone 10
// at build index 1 and zone 20 at build index 2, and optionally build index 3 as the transition
// level. A game manager keeps the bus running; the load events are recorded.
class LevelLoadingTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
        File::WriteAllText(temp.str() + "/build.json",
                           R"({"scenes": ["scenes/Zero.scene.json", "scenes/One.scene.json", "scenes/Two.scene.json", "scenes/Transit.scene.json"]})");
        std::filesystem::create_directories(temp.str() + "/scenes");
        for (const char* name : {"Zero", "One", "Two", "Transit"})
            File::WriteAllText(temp.str() + "/scenes/" + name + ".scene.json",
                               std::string(R"({"objects": [{"id": 1, "name": "In )") + name + R"("}]})");
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        // The loader is static and outlives the fixture. It is saved here and put back in
        // TearDown, because a test may install one that refers to its own local variables.
        savedLoader = ZoneManager::levelLoader();
    }
    void TearDown() override {
        ZoneManager::levelLoader() = savedLoader;
        PlatformTest::TearDown();
    }
    // Separate from SetUp because the level list differs between tests. The list is written before
    // the root and the managers are made, so they find it complete.
    void Start(bool withTransition) {
        // Left without its closing brace so that the transition level can be appended; the brace
        // follows when the file is written.
        std::string list = R"({"level": {"sceneName": "One", "buildIndex": "1", "id": "10"},
                               "level": {"sceneName": "Two", "buildIndex": "2", "id": "20"})";
        if (withTransition) list += R"(, "level": {"sceneName": "Transit", "buildIndex": "3", "transitionLevel": true})";
        File::WriteAllText(PlatformPaths::GetLevelListPath(), list + "}");
        MakeRoot();
        // Kept across the scene changes, so the bus keeps dispatching.
        const Ref<GameObject> manager = GameObject::Create("Game manager");
        manager->AddComponent<GameManager>();
        Object::DontDestroyOnLoad(manager);
        zones = ZoneManager::Get();
        for (GameEventId id : {GameEventId::LevelLoadStarted, GameEventId::LevelLoadProgress, GameEventId::LevelLoadReady})
            testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId e, Ref<GameObject>, GameEventArgs* args) {
                                                 const auto* zone = dynamic_cast<ZoneEventArgs*>(args);
                                                 // A failed assertion here leaves the handler, not
                                                 // the test, so the event is then missing from the
                                                 // list.
                                                 ASSERT_NE(zone, nullptr);
                                                 events.push_back({e, zone->get_Entered(), zone->get_ZoneId(), zone->get_ActivatesAtOnce()});
                                                 // Filled in step with events, so an index means the
                                                 // same event in both. A test that clears only events
                                                 // breaks that match and must read this list first.
                                                 levelAtEvent.push_back(engine::Application::loadedLevel());
                                             }),
                                             GameEventId(id));
        Step();
    }
    // Steps until event 53 arrived: every frame of waiting brings one event 52 (the last one
    // just before 53, the wait comes before the check).
    int StepUntilReady(int buildIndex) {
        // The start event must have been recorded already, since back() on an empty list is
        // undefined. The limit of 20 frames ends the loop if the load never gets ready.
        int waited = 0;
        while (events.back().id != GameEventId::LevelLoadReady && waited < 20) {
            // The old size is the index of the frame's first new event. With one event recorded, a
            // waiting frame puts progress at index 1; the last frame adds ready behind its
            // progress, so the size grows by two at most.
            const std::size_t before = events.size();
            Step();
            ++waited;
            if (events.size() == before) {
                ADD_FAILURE() << "no event in a frame of waiting";
                // Leaves the loop because events[before] would read past the end.
                break;
            }
            // Expects false for activating at once, so this helper suits held loads only.
            EXPECT_EQ(events[before], (LoadEvent{GameEventId::LevelLoadProgress, false, buildIndex, false}));
            EXPECT_LE(events.size(), before + 2);
        }
        return waited;
    }
    ZoneManager::LevelLoader savedLoader;
    std::vector<LoadEvent> events;
    std::vector<int> levelAtEvent;
    ZoneManager* zones = nullptr;
};

TEST_F(LevelLoadingTest, ALevelIsHeldAtTheReadyPointUntilActivated) {
    Start(false);
    ASSERT_FALSE(zones->get_IsLoading());
    zones->LoadLevel(2);
    EXPECT_TRUE(zones->get_IsLoading());
    EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
    ASSERT_EQ(events, (std::vector<LoadEvent>{{GameEventId::LevelLoadStarted, false, 2, false}})) << "no transition level: started at once";
    // The refused call must leave the change intact, since the same load goes on to its ready
    // event below.
    EXPECT_THROW(zones->ActivatePendingLevel(), InvalidOperationException) << "not ready yet";
    EXPECT_GE(StepUntilReady(2), 2);
    EXPECT_EQ(events.back(), (LoadEvent{GameEventId::LevelLoadReady, true, 2, false}));
    EXPECT_TRUE(zones->get_LevelReady());
    const std::size_t count = events.size();
    // Several more frames show that the hold lasts and that ready is not sent again.
    Step(5);
    EXPECT_EQ(events.size(), count) << "nothing more while held";
    EXPECT_FALSE(GameObject::Find("In Two")) << "held until activated";
    EXPECT_THROW(zones->LoadLevelAsync(1, true, false), InvalidOperationException) << "a held load refuses another";
    zones->ActivatePendingLevel();
    EXPECT_FALSE(zones->get_IsLoading());
    EXPECT_TRUE(zones->get_LevelReady()) << "stays set until the next change";
    EXPECT_THROW(zones->ActivatePendingLevel(), InvalidOperationException) << "nothing held any more";
    // Activation is only permitted by the call above; the scene appears in the frames that follow.
    Step(2);
    EXPECT_TRUE(GameObject::Find("In Two"));
    EXPECT_EQ(ZoneManager::get_LoadedLevel(), 2);
}

TEST_F(LevelLoadingTest, ALoadReadyAtTheFirstCheckSendsNoProgressEvent) {
    Start(false);
    std::vector<int> requested;
    // Replaces the real loading with an operation that already stands at 0.9. The change can then
    // run to its end inside the request, without a single frame step.
    ZoneManager::levelLoader() = [&](int buildIndex) {
        requested.push_back(buildIndex);
        auto op = std::make_shared<AsyncOperation>();
        op->SetProgress_(0.9f);
        return op;
    };
    // The second argument asks for activation at once and the third for the transition level
    // first. The list has no such level here, so build index 1 is the one index requested.
    zones->LoadLevelAsync(1, true, true);
    EXPECT_EQ(requested, std::vector<int>{1}) << "no transition level in the list: none loaded";
    EXPECT_EQ(events, (std::vector<LoadEvent>{{GameEventId::LevelLoadStarted, false, 1, true}, {GameEventId::LevelLoadReady, true, 1, true}}));
    EXPECT_FALSE(zones->get_IsLoading()) << "activated at once";
    EXPECT_FALSE(zones->get_HasPendingLevel());
}

TEST_F(LevelLoadingTest, TheTransitionLevelComesFirstAndASecondStartIsRefusedMeanwhile) {
    Start(true);
    EXPECT_EQ(zones->get_TransitionLevelIndex(), 3);
    zones->LoadLevel(2);
    EXPECT_TRUE(events.empty()) << "event 51 waits for the transition level";
    // Before the held load exists a second change would run beside the first.
    EXPECT_THROW(zones->LoadLevel(1), InvalidOperationException);
    EXPECT_THROW(zones->LoadLevelByListIndex(0), InvalidOperationException);
    // The request returned without any event, so the test steps until the start is announced
    // instead of calling StepUntilReady, which needs an event to look at.
    for (int i = 0; i < 10 && events.empty(); ++i) Step();
    ASSERT_EQ(events, (std::vector<LoadEvent>{{GameEventId::LevelLoadStarted, false, 2, false}}));
    EXPECT_EQ(levelAtEvent[0], 3) << "the transition level is loaded by then";
    EXPECT_TRUE(GameObject::Find("In Transit"));
    StepUntilReady(2);
    zones->ActivatePendingLevel();
    Step(2);
    EXPECT_TRUE(GameObject::Find("In Two"));
    // Without the transition flag the transition level is skipped.
    events.clear();
    // The start event has to be there as soon as the call returns, even though the list has a
    // transition level.
    zones->LoadLevelAsync(1, false, false);
    EXPECT_EQ(events, (std::vector<LoadEvent>{{GameEventId::LevelLoadStarted, false, 1, false}}));
}

TEST_F(LevelLoadingTest, AFailingListenerDoesNotStrandTheChange) {
    Start(false);
    testsupport::Bus()->AddListener(GameEventHandler([](GameEventId, Ref<GameObject>, GameEventArgs*) {
                                         throw InvalidOperationException("listener fault");
                                     }),
                                     GameEventId::LevelLoadStarted);
    // Asks for activation at once, so reaching the end needs no further call. StepUntilReady would
    // not fit here because its progress events must carry false.
    zones->LoadLevelAsync(1, true, false);
    for (int i = 0; i < 10 && zones->get_IsLoading(); ++i) Step();
    EXPECT_FALSE(zones->get_IsLoading()) << "the change went on to its activation";
    EXPECT_EQ(events.back(), (LoadEvent{GameEventId::LevelLoadReady, true, 1, true}));
    EXPECT_TRUE(Debug::Contains("listener fault"));
}

TEST_F(LevelLoadingTest, RefusedStartsLeaveNothingLoading) {
    Start(false);
    // The build has four scenes, 0 to 3, so these are the nearest values outside on either side.
    // The refusal must come before any event and before the loading flag is set.
    for (int index : {-1, 4}) {
        EXPECT_THROW(zones->LoadLevelAsync(index, false, true), ArgumentOutOfRangeException) << index;
        EXPECT_FALSE(zones->get_IsLoading());
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(LevelLoadingTest, TheDeveloperSwitchActivatesAHeldLoad) {
    Start(false);
    // Set before the request. LoadLevel asks for a held load and the test never activates it, so
    // the switch alone must account for the scene appearing.
    DevConsole::get_Instance()->AddVariable(FeatureQuery::kDevelopmentSwitchName, GameVariable::CreateInt(1, false));
    zones->LoadLevel(1);
    StepUntilReady(1);
    EXPECT_FALSE(zones->get_IsLoading());
    Step(2);
    EXPECT_TRUE(GameObject::Find("In One"));
}

TEST_F(LevelLoadingTest, TheFirstLevelActivatesAtOnceWithoutTheTransition) {
    Start(true);
    ZoneManager::LoadFirstLevel();
    ASSERT_EQ(events.size(), 1u);
    // Build index 1 is the first entry of the level list. The start comes within the call although
    // a transition level exists, which shows that it was skipped.
    EXPECT_EQ(events[0], (LoadEvent{GameEventId::LevelLoadStarted, false, 1, true}));
    for (int i = 0; i < 10 && !GameObject::Find("In One"); ++i) Step();
    EXPECT_TRUE(GameObject::Find("In One"));
    EXPECT_FALSE(zones->get_IsLoading());
}

TEST_F(LevelLoadingTest, AChangeStopsTheSystemsOfTheCurrentZone) {
    Start(false);
    const Ref<GameObject> volume = GameObject::Create("Zone 10");
    const Ref<ZoneTrigger> zone = volume->AddComponent<ZoneTrigger>();
    zone->zoneId = 10;
    const Ref<GameObject> child = GameObject::Create("Zone logic");
    child->transform()->SetParent(volume->transform(), false);
    const Ref<CauseAndEffectSystem> system = child->AddComponent<CauseAndEffectSystem>();
    const Ref<CauseAndEffectSystem> elsewhere = GameObject::Create("Other logic")->AddComponent<CauseAndEffectSystem>();
    // Makes zone 10 the current one. Without this the change would have no zone whose systems it
    // could stop.
    zones->OnZoneEnter(zone);
    zones->LoadLevel(2);
    // Checked without stepping a frame: the systems below the zone's object stop during the
    // request, while one outside that hierarchy keeps running.
    EXPECT_TRUE(system->IsStopped());
    EXPECT_FALSE(elsewhere->IsStopped());
}

// The next level follows the current zone's level in the list.
TEST_F(LevelLoadingTest, TheNextLevelFollowsTheCurrentZone) {
    Start(false);
    struct Case {
        int zone;
        int expectedIndex;  // -1: nothing loads
    };
    // Zone -1 and the unlisted 99 have no place in the list, so nothing loads. Zone 10 is at
    // position 0, and position 1 gives build index 2. Zone 20 is last, and after it comes build
    // index 0, not the list's first entry, whose index is 1.
    for (const Case& c : {Case{-1, -1}, Case{99, -1}, Case{10, 2}, Case{20, 0}}) {
        SCOPED_TRACE(c.zone);
        // Emptied so that events[0] is this case's start and not a leftover of the one before.
        events.clear();
        zones->SetZone(c.zone);
        zones->LoadNextLevel();
        EXPECT_EQ(zones->get_LoadingLevelIndex(), c.expectedIndex);
        if (c.expectedIndex < 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].zoneId, c.expectedIndex);
        StepUntilReady(c.expectedIndex);
        // Each load is carried through, since a held one would still be under way when the next
        // case asks for its level.
        zones->ActivatePendingLevel();
        Step(2);
    }
    // A position in the list, not a build index: the two entries are at 0 and 1, so 2 is just past
    // the end. Position 1 below leads to build index 2.
    zones->LoadLevelByListIndex(2);
    zones->LoadLevelByListIndex(-1);
    EXPECT_FALSE(zones->get_IsLoading()) << "a position outside the list loads nothing";
    zones->LoadLevelByListIndex(1);
    EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
}

TEST_F(LevelLoadingTest, TheZoneLoadMachineActivatesAPendingZoneLoadWhenReady) {
    Start(false);
    ZoneLoadStateMachine& machine = zones->get_ZoneLoadStateMachine();
    Step(3);
    EXPECT_EQ(machine.get_Current(), ZoneLoadStateId::Idle) << "idle without a pending load";
    auto op = std::make_shared<AsyncOperation>();
    // Starts out held, so a later true can only have been set by the machine.
    op->set_allowSceneActivation(false);
    zones->set_PendingZoneLoad(op);
    Step(3);
    EXPECT_EQ(machine.get_Current(), ZoneLoadStateId::Activating);
    // The machine has picked up the load but must not release it before the progress reaches 0.9.
    EXPECT_FALSE(op->allowSceneActivation());
    op->SetProgress_(0.9f);
    Step(2);
    EXPECT_TRUE(op->allowSceneActivation());
    // The pending load is cleared together with the release; the machine needs one more frame to
    // return to idle.
    EXPECT_FALSE(zones->get_PendingZoneLoad());
    Step();
    EXPECT_EQ(machine.get_Current(), ZoneLoadStateId::Idle);
}

// Two bodies walk into a next-level volume inside zone 10, one after the other.
TEST_F(LevelLoadingTest, BothCharactersEnteringTheNextLevelVolumeStartOneLoad) {
    Start(false);
    // Zone 10 makes build index 2 the next level, the value checked at the end.
    zones->SetZone(10);
    const Ref<GameObject> volume = GameObject::Create("Next level");
    volume->AddComponent<BoxCollider>()->set_isTrigger(true);
    volume->transform()->set_localScale({2, 2, 2});
    volume->AddComponent<NextLevelTrigger>()->options = TriggerBase::kExcludeLayer;
    std::vector<Ref<GameObject>> walkers;
    for (const char* name : {"Girl", "Fox"}) {
        const Ref<GameObject> body = GameObject::Create(name);
        // Far outside the volume around the origin, so the first count shows that nothing starts
        // before a body enters.
        body->transform()->set_position({10, 0, 0});
        body->AddComponent<SphereCollider>();
        // Kinematic, so the bodies stay where the test puts them and do not fall or push each
        // other apart.
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        walkers.push_back(body);
    }
    const auto starts = [this] {
        int started = 0;
        // Each comparison adds 1 or 0, so progress events from the waiting load do not disturb the
        // count.
        for (const LoadEvent& e : events) started += e.id == GameEventId::LevelLoadStarted;
        return started;
    };
    Step(2);
    EXPECT_EQ(starts(), 0);
    walkers[0]->transform()->set_position({0, 0, 0});
    Step(2);
    EXPECT_EQ(starts(), 1);
    // The first body is still inside, so this is a second entry into an occupied volume. It must
    // neither start another load nor replace the target index.
    walkers[1]->transform()->set_position({0.2f, 0, 0});
    Step(2);
    EXPECT_EQ(starts(), 1) << "the second entry finds a load under way";
    EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
}

}  // namespace
