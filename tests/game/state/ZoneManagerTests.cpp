/*
 * Drives the zone manager with trigger volumes and kinematic bodies in a test root and checks the
 * current zone and what gets announced. The fixture writes a small zone table, brings up the
 * managers and hooks listeners that append to shared logs, which tests clear just before the step
 * they examine. Some tests move a body, let a few frames run and compare the current id, the logs
 * and the game manager's state. Others call the manager directly, to tell its own calls apart from
 * what a volume's entry does.
 */
#include "game/state/ZoneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/ConsoleVariable.h"
#include "game/level/culling/DistanceActivationCuller.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/state/ZoneTrigger.h"
#include "support/RootServices.h"

namespace {

using namespace engine;
using namespace game;

// Zones 3 and 7 have records; 4 and 5 have none.
constexpr const char* kZoneTable = R"({"zone": {"id": "3", "name": "Three", "settingText": "three's dawn"},
    "zone": {"id": "7", "name": "Seven", "settingText": "seven's dusk"}})";

// Zone volumes along x and bodies (kinematic, as the characters are) that walk in and out; the
// log has "45 <current zone>", "49 <current zone>" and the zone events.
class ZoneVolumeTest : public gametest::PlatformTest {
protected:
    // The zone table goes to disk before MakeRoot, so it is there whenever the zone manager reads
    // it. The listeners are hooked before the avatar, the volume and the walker exist.
    void SetUp() override {
        PlatformTest::SetUp();
        Application::SetAssetsDirectory(temp.str());
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        std::ofstream(PlatformPaths::GetZoneTablePath()) << kZoneTable;
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        zones = ZoneManager::Get();
        // One listener per event id writes to both records. The log line takes the current id at
        // the moment of delivery, so "45 7" proves that the id was already 7 when the event went
        // out.
        for (GameEventId id : {GameEventId::ZoneSet, GameEventId::ZoneChanged})
            testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId e, Ref<GameObject>, GameEventArgs*) {
                                                 events.push_back(e);
                                                 log.push_back(std::to_string(int(e)) + " " +
                                                               std::to_string(zones->get_CurrentZoneId()));
                                             }),
                                             GameEventId(id));
        zones->ZoneEvent += [this](ZoneEventArgs* args) {
            log.push_back(std::string(args->get_Entered() ? "entered " : "left ") + std::to_string(args->get_ZoneId()));
        };
        avatar = GameObject::Create("Zone avatar")->AddComponent<PlayerAvatar>();
        // The volume covers x from -2 to 2 and the walker starts at 10, so a test begins outside
        // it.
        zone = MakeZone(4, 0);
        body = MakeBody("Walker", 10);
        Step(2);
        events.clear();
        log.clear();
    }
    // A 4 x 4 x 4 volume of the zone centred at x.
    Ref<ZoneTrigger> MakeZone(int id, float x, bool withAvatar = true) {
        const Ref<GameObject> volume = GameObject::Create("Zone " + std::to_string(id));
        volume->transform()->set_position({x, 0, 0});
        const Ref<BoxCollider> box = volume->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        box->set_size({4, 4, 4});
        const Ref<ZoneTrigger> z = volume->AddComponent<ZoneTrigger>();
        z->zoneId = id;
        if (withAvatar) z->avatarTarget = avatar;
        return z;
    }
    static Ref<GameObject> MakeBody(const std::string& name, float x) {
        const Ref<GameObject> b = GameObject::Create(name);
        b->transform()->set_position({x, 0, 0});
        b->AddComponent<SphereCollider>();
        b->AddComponent<Rigidbody>()->set_isKinematic(true);
        return b;
    }
    void WalkTo(float x) { WalkTo(body, x); }
    // Places the body at x in one jump, without passing the points between. The three frames after
    // it give physics time to report the trigger change and the zone manager an update in which to
    // send ZoneChanged.
    void WalkTo(const Ref<GameObject>& b, float x) {
        b->transform()->set_position({x, 0, 0});
        Step(3);
    }

    Ref<GameManager> manager;
    ZoneManager* zones = nullptr;
    Ref<PlayerAvatar> avatar;
    Ref<ZoneTrigger> zone;
    Ref<GameObject> body;
    std::vector<GameEventId> events;
    std::vector<std::string> log;
};

TEST_F(ZoneVolumeTest, EnteringMakesTheZoneCurrentAndTheNextUpdateAnnouncesIt) {
    // The level counts as default when the current id equals the table's default id. Here neither
    // exists, so both are -1 and match.
    ASSERT_TRUE(zones->IsOnDefaultLevel());
    WalkTo(0);
    EXPECT_EQ(zones->get_CurrentZoneId(), 4);
    EXPECT_TRUE(zones->get_CurrentZone() == zone);
    EXPECT_FALSE(zones->IsOnDefaultLevel());
    EXPECT_EQ(events, (std::vector<GameEventId>{GameEventId::ZoneSet, GameEventId::ZoneSet, GameEventId::ZoneChanged}));

    events.clear();
    WalkTo(10);
    EXPECT_EQ(zones->get_CurrentZoneId(), -1);
    EXPECT_FALSE(zones->get_CurrentZone());
    EXPECT_TRUE(events.empty()) << "leaving announces nothing";

    WalkTo(0);
    EXPECT_EQ(events, (std::vector<GameEventId>{GameEventId::ZoneSet, GameEventId::ZoneSet, GameEventId::ZoneChanged})) << "re-entering announces the zone again";
}

TEST_F(ZoneVolumeTest, EnteringTheCurrentZoneAgainDoesNothing) {
    // SetZone gives an id without a volume. The walk then enters a volume whose id is already
    // current, so it sends no event and does not become the current volume.
    zones->SetZone(4);
    Step();
    events.clear();
    WalkTo(0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(zones->get_CurrentZone()) << "the volume was not entered";
}

// Zone 3 to zone 7: event 45 twice, the zone event, the record's setting text, and one 49 on the
// next update; the avatar, the switch lock and the vitals follow the zone.
TEST_F(ZoneVolumeTest, AnEntryAnnouncesTheZoneAndAppliesItsRecord) {
    // The volumes cover 18 to 22 and 28 to 32, so the jump from 20 to 30 leaves one and enters the
    // other within the same walk.
    const Ref<ZoneTrigger> three = MakeZone(3, 20);
    const Ref<ZoneTrigger> seven = MakeZone(7, 30);
    WalkTo(20);
    ASSERT_EQ(zones->get_CurrentZoneId(), 3);
    EXPECT_EQ(manager->get_LevelText(), "three's dawn");
    log.clear();
    // Both values are set against what the entry should produce, so the checks below fail if
    // entering zone 7 leaves them alone.
    manager->set_SwitchingBlocked(true);
    PlayerAvatarManager::Get()->SetMainAvatar(Ref<PlayerAvatar>());

    WalkTo(30);
    EXPECT_EQ(log, (std::vector<std::string>{"45 7", "45 7", "entered 7", "49 7"}));
    EXPECT_EQ(manager->get_LevelText(), "seven's dusk");
    EXPECT_TRUE(zones->get_CurrentZone() == seven);
    EXPECT_TRUE(PlayerAvatarManager::Get()->MainAvatar() == avatar) << "the zone's avatar";
    EXPECT_FALSE(manager->get_SwitchingBlocked());

    // Leaving and entering again: announced again.
    log.clear();
    WalkTo(40);
    EXPECT_TRUE(log.empty());
    WalkTo(30);
    EXPECT_EQ(log, (std::vector<std::string>{"45 7", "45 7", "entered 7", "49 7"}));

    // Set again before the update saw the change: the announced zone is announced once more.
    log.clear();
    // Without a frame between the two calls the id goes 7, -1, 7, so comparing ids from one update
    // to the next would show no change. The 49 is expected all the same.
    zones->ClearCurrentZone(seven);
    zones->EnterZoneTrigger(seven);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"45 7", "45 7", "entered 7", "49 7"}));

    // A zone the table lacks leaves the setting text alone.
    log.clear();
    MakeZone(5, 50);
    WalkTo(50);
    EXPECT_EQ(zones->get_CurrentZoneId(), 5);
    EXPECT_EQ(manager->get_LevelText(), "seven's dusk");
}

TEST_F(ZoneVolumeTest, AVolumeWithoutAnAvatarTargetIgnoresEntries) {
    zone->avatarTarget = Ref<Component>();
    WalkTo(0);
    EXPECT_EQ(zones->get_CurrentZoneId(), -1);
    EXPECT_TRUE(log.empty());
}

// The zone stays current while anything is still inside one of its volumes: the fox after the
// girl has left, or the girl in the zone's next volume.
TEST_F(ZoneVolumeTest, TheZoneIsClearedOnlyWhenTheLastColliderHasLeft) {
    struct Move {
        std::function<void()> act;
        int zone;  // the current zone afterwards
    };
    // The moves come from a function, so the bodies and volumes a case needs are created when its
    // turn comes and not while the table is built.
    struct Case {
        const char* what;
        std::function<std::vector<Move>()> moves;
    };
    Ref<GameObject> fox;
    Ref<ZoneTrigger> next;
    const std::vector<Case> cases = {
        {"the girl leaves while the fox is inside",
         [&] {
             fox = MakeBody("Fox", 10);
             return std::vector<Move>{{[&] { WalkTo(0); }, 4},
                                      {[&] { WalkTo(fox, 0.5f); }, 4},
                                      {[&] { WalkTo(10); }, 4},
                                      {[&] { WalkTo(fox, 10); }, -1}};
         }},
        {"the girl walks into the zone's next volume and out",
         [&] {
             // The second volume covers 1.5 to 5.5. At 1.8 the walker's centre is inside both, at
             // 4.5 only inside the new one and at -10 in neither, so the id falls to -1 only at
             // the last move.
             next = MakeZone(4, 3.5f);
             // Through the overlap (1.5 to 2) into the next volume only, and back.
             return std::vector<Move>{{[&] { WalkTo(0); }, 4},   {[&] { WalkTo(1.8f); }, 4}, {[&] { WalkTo(4.5f); }, 4},
                                      {[&] { WalkTo(1.8f); }, 4}, {[&] { WalkTo(0); }, 4},   {[&] { WalkTo(-10); }, -1}};
         }},
        {"a collider switched off no longer holds the zone",
         [&] {
             fox = MakeBody("Fox", 10);
             // The fox's collider is disabled while the walker still holds the zone, so the id
             // stays 4. When the walker leaves, the id must drop to -1 although the fox object is
             // still standing at 0.
             return std::vector<Move>{{[&] { WalkTo(fox, 0); }, 4},
                                      {[&] { WalkTo(0); }, 4},
                                      {[&] { fox->GetComponent<Collider>()->set_enabled(false); }, 4},
                                      {[&] { WalkTo(10); }, -1}};
         }},
        {"nor does a destroyed one",
         [&] {
             fox = MakeBody("Fox", 10);
             return std::vector<Move>{{[&] { WalkTo(fox, 0); }, 4},
                                      {[&] { WalkTo(0); }, 4},
                                      {[&] { Object::DestroyImmediate(fox); }, 4},
                                      {[&] { WalkTo(10); }, -1}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int index = 0;
        for (const Move& m : c.moves()) {
            SCOPED_TRACE(index++);
            m.act();
            EXPECT_EQ(zones->get_CurrentZoneId(), m.zone);
        }
        // An entry sends ZoneSet twice, so a count of 2 over all the moves means the zone was
        // entered once; a drop and re-entry in the middle would give 4.
        EXPECT_EQ(std::count(events.begin(), events.end(), GameEventId::ZoneSet), 2) << "one entry of the zone";
        EXPECT_EQ(std::count(events.begin(), events.end(), GameEventId::ZoneChanged), 1);
        events.clear();
        // A handle to a destroyed object tests false, so a fox that a case destroyed itself is not
        // destroyed again. Removing the extra volume keeps it from holding the zone in later
        // cases.
        if (fox) Object::DestroyImmediate(fox);
        if (next) Object::DestroyImmediate(next->gameObject());
        Step(2);
    }
}

TEST_F(ZoneVolumeTest, AnExitThroughTheManagerPassesNoZoneAndAClearSendsNothing) {
    // Called directly, OnZoneEnter sends event 45 once, where EnterZoneTrigger gave it twice. No
    // frame runs here, so no 49 appears either.
    zones->OnZoneEnter(zone);
    zones->OnZoneExit();
    EXPECT_EQ(log, (std::vector<std::string>{"45 4", "entered 4", "45 -1", "left -1"}));

    log.clear();
    zones->OnZoneEnter(zone);
    log.clear();
    // The handle now refers to a destroyed volume. Clearing with it must not be taken for clearing
    // zone 4.
    const Ref<ZoneTrigger> gone = MakeZone(8, 60);
    Object::DestroyImmediate(gone->gameObject());
    zones->ClearCurrentZone(gone);
    EXPECT_EQ(zones->get_CurrentZoneId(), 4) << "a destroyed volume clears nothing";
    zones->ClearCurrentZone(zone);
    EXPECT_EQ(zones->get_CurrentZoneId(), -1);
    EXPECT_FALSE(zones->get_CurrentZone());
    EXPECT_TRUE(log.empty());
}

// The game manager asks the zone manager whether the current zone is the default level.
TEST_F(ZoneVolumeTest, TheGameManagersZoneQuestionsReachTheZoneManager) {
    ASSERT_TRUE(GameManager::links().isOnDefaultLevel);
    EXPECT_TRUE(GameManager::links().isOnDefaultLevel()) << "no current zone and no default zone";
    zones->SetZone(4);
    EXPECT_FALSE(GameManager::links().isOnDefaultLevel());
    ASSERT_TRUE(GameManager::links().optionsChanged);
    GameManager::links().optionsChanged();
}

// At start-up the volume takes the first clock on itself or its active children, and becomes a
// distance-culling group unless told not to or the console switch is off.
TEST_F(ZoneVolumeTest, StartUpFindsTheClockAndMakesTheCullingGroup) {
    auto make = [](bool clockActive, bool noGroup) {
        const Ref<GameObject> volume = GameObject::Create("Clock zone");
        // Kept inactive while it is put together, so that the clock child and the noCullingGroup
        // setting are in place when start-up looks for them.
        volume->SetActive(false);
        const Ref<GameObject> child = GameObject::Create("Clock");
        child->transform()->SetParent(volume->transform(), false);
        child->AddComponent<TimeOfDayClock>();
        child->SetActive(clockActive);
        const Ref<ZoneTrigger> z = volume->AddComponent<ZoneTrigger>();
        z->noCullingGroup = noGroup;
        volume->SetActive(true);
        return z;
    };
    const Ref<ZoneTrigger> lit = make(true, false);
    EXPECT_TRUE(lit->get_TimeOfDay());
    EXPECT_TRUE(lit->GetComponent<DistanceCullingGroup>());
    const Ref<ZoneTrigger> dark = make(false, true);
    EXPECT_FALSE(dark->get_TimeOfDay()) << "the clock's object is switched off";
    EXPECT_FALSE(dark->GetComponent<DistanceCullingGroup>());
    // Changed last, since the group on the first volume needs the switch on. The final volume has
    // noGroup false, so only the switch can keep the group away.
    ConsoleVariable(ZoneTrigger::kCullingSwitchName).SetInt(0);
    EXPECT_FALSE(make(true, false)->GetComponent<DistanceCullingGroup>()) << "the switch is off";
}

}  // namespace
