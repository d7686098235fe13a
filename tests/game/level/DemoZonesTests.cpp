// The demo's zone: its volumes answer only to the characters, and the girl walking from the
// start to the east end stays in zone 1 all the way, through both of its volumes.
#include <gtest/gtest.h>

#include <map>

#include "DemoLevelSupport.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/core/EventManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "support/RootServices.h"

using namespace engine;

namespace {

constexpr const char* kZoneLayer = "ZoneVolumes";

class DemoZonesTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        // Every bus event from the first frame on.
        game::EventManager* bus = testsupport::Bus();
        ASSERT_NE(bus, nullptr);
        bus->AddGlobalListener(game::GameEventHandler([this](game::GameEventId id, Ref<GameObject>, game::GameEventArgs*) {
                                   ++counts[int(id)];
                               }),
                               game::EventManager::kGlobalListenerMode);
        JoinPad();
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        ASSERT_TRUE(girl);
        controller = girl->GetComponent<game::CharacterAnimBase>();
        zones = game::ZoneManager::Get();
        ASSERT_NE(zones, nullptr);
    }
    void PlaceGirl(Vector3 at) {
        girl->transform()->set_position(at);
        if (const Ref<game::VelocityTracker> tracker = girl->GetComponent<game::VelocityTracker>()) tracker->Reset();
        controller->SetVerticalSpeed(0.0f);
        controller->SetHorizontalSpeed(0.0f);
        controller->CachePositionY();
    }
    int Count(game::GameEventId id) const {
        const auto it = counts.find(static_cast<int>(id));
        return it != counts.end() ? it->second : 0;
    }

    Ref<GameObject> girl;
    Ref<game::CharacterAnimBase> controller;
    std::map<int, int> counts;
    game::ZoneManager* zones = nullptr;
};

TEST_F(DemoZonesTest, EveryZoneVolumeSitsOnALayerOnlyTheCharactersReach) {
    const int zoneLayer = LayerMask::NameToLayer(kZoneLayer);
    ASSERT_GE(zoneLayer, 0);
    int volumes = 0;
    for (const Ref<game::ZoneTrigger>& zone : Object::FindObjectsOfType<game::ZoneTrigger>()) {
        ++volumes;
        EXPECT_EQ(zone->gameObject()->layer(), zoneLayer) << zone->gameObject()->name();
        EXPECT_TRUE(zone->avatarTarget) << zone->gameObject()->name() << " takes entries";
    }
    EXPECT_EQ(volumes, 2);
    EXPECT_EQ(girl->layer(), LayerMask::NameToLayer("Characters"));
    for (const char* reaches : {"Characters", "ActiveCharacter"})
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(zoneLayer, LayerMask::NameToLayer(reaches))) << reaches;
    for (const char* passes : {"Default", "Zones", "Triggers", "HeldObject", "Ground", kZoneLayer})
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(zoneLayer, LayerMask::NameToLayer(passes))) << passes;
}

// A loose body falling through the east end's volume changes nothing; the girl entering it
// makes zone 1 current.
TEST_F(DemoZonesTest, ALooseBodyPassingThroughLeavesTheZoneAndTheGirlEntersIt) {
    Step(10);
    ASSERT_EQ(zones->get_CurrentZoneId(), 1);
    zones->SetZone(5);  // a zone without a volume here: an entry would replace it
    Step();
    const Ref<GameObject> crate = GameObject::Create("Loose crate");
    crate->transform()->set_position(Vector3(77.5f, 6.0f, 0));
    crate->AddComponent<BoxCollider>()->set_size(Vector3(0.5f, 0.5f, 0.5f));
    crate->AddComponent<Rigidbody>();
    ASSERT_TRUE(StepUntil([&] { return crate->transform()->position().y < 0.2f; }, 240)) << "it falls through the volume";
    Step(30);
    EXPECT_EQ(zones->get_CurrentZoneId(), 5);

    PlaceGirl(Vector3(77.0f, 0.0f, 0));
    Step(5);
    EXPECT_EQ(zones->get_CurrentZoneId(), 1);
    EXPECT_TRUE(zones->get_CurrentZone() == GameObject::Find("East End Zone")->GetComponent<game::ZoneTrigger>());
}

// From the start to the east end, across the level and from the level's volume into the east
// end's: zone 1 all the way, announced once at the start and never again.
TEST_F(DemoZonesTest, WalkingTheGirlThroughTheLevelKeepsZoneOne) {
    Step(10);
    ASSERT_EQ(zones->get_CurrentZoneId(), 1);
    EXPECT_EQ(Count(game::GameEventId::ZoneSet), 2) << "the girl's entry at the start";
    EXPECT_EQ(Count(game::GameEventId::ZoneChanged), 1);
    const Ref<game::ZoneTrigger> levelZone = GameObject::Find("Zone 1")->GetComponent<game::ZoneTrigger>();
    EXPECT_TRUE(zones->get_CurrentZone() == levelZone);

    int framesOutside = 0;
    for (float x = girl->transform()->position().x; x < 78.5f; x += 0.25f) {
        PlaceGirl(Vector3(x, 1.0f, 0));
        Step();
        framesOutside += zones->get_CurrentZoneId() != 1;
    }
    EXPECT_EQ(framesOutside, 0);
    EXPECT_EQ(Count(game::GameEventId::ZoneSet), 2);
    EXPECT_EQ(Count(game::GameEventId::ZoneChanged), 1);
    EXPECT_TRUE(zones->get_CurrentZone() == levelZone) << "the level's volume stays the zone's (its wind, its clock)";
    EXPECT_FALSE(zones->get_IsLoading()) << "short of the next-level volume";
}

// Leaving the level (to the title) and coming back to it: the zone the level's volumes made
// current went with them, so the pair's entry into it is announced again (the loading screen
// waits for that announcement before it lets the player in).
TEST_F(DemoZonesTest, ALevelLeftAndLoadedAgainAnnouncesItsZoneAgain) {
    Step(10);
    ASSERT_EQ(zones->get_CurrentZoneId(), 1);
    ASSERT_EQ(Count(game::GameEventId::ZoneChanged), 1);
    ASSERT_TRUE(SceneManager::LoadLevelNow(1));  // the title
    EXPECT_TRUE(StepUntil([&] { return zones->get_CurrentZoneId() == -1; }, 60)) << "no zone of the level left on the title";
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    // The level's loads may finish a few frames later on a busy machine.
    EXPECT_TRUE(StepUntil([&] { return Count(game::GameEventId::ZoneChanged) == 2; }, 300))
        << "the entry into zone 1 is announced again";
    EXPECT_EQ(zones->get_CurrentZoneId(), 1);
}

}  // namespace
