#include "game/state/ZoneManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/state/ZoneTrigger.h"

namespace {

using namespace engine;
using namespace game;

// A zone volume at the origin and a body (kinematic, as the characters are) that walks in and out.
class ZoneVolumeTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        GameObject::Create("Game manager")->AddComponent<GameManager>();
        zones = ZoneManager::Get();
        for (int id : {ZoneManager::kZoneSetEvent, ZoneManager::kZoneChangedEvent})
            EventManager::Get()->AddListener(GameEventHandler([this](GameEventId e, Ref<GameObject>, GameEventArgs*) { events.push_back(int(e)); }),
                                             GameEventId(id));
        const Ref<GameObject> volume = GameObject::Create("Zone 4");
        volume->AddComponent<BoxCollider>()->set_isTrigger(true);
        volume->transform()->set_localScale({4, 4, 4});
        zone = volume->AddComponent<ZoneTrigger>();
        zone->zoneId = 4;
        body = GameObject::Create("Walker");
        body->transform()->set_position({10, 0, 0});
        body->AddComponent<SphereCollider>();
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        Step(2);
        events.clear();
    }
    void WalkTo(float x) {
        body->transform()->set_position({x, 0, 0});
        Step(3);
    }

    ZoneManager* zones = nullptr;
    Ref<ZoneTrigger> zone;
    Ref<GameObject> body;
    std::vector<int> events;
};

TEST_F(ZoneVolumeTest, EnteringMakesTheZoneCurrentAndTheNextUpdateAnnouncesIt) {
    ASSERT_TRUE(zones->IsOnDefaultLevel());
    WalkTo(0);
    EXPECT_EQ(zones->get_CurrentZoneId(), 4);
    EXPECT_TRUE(zones->get_CurrentZone() == zone);
    EXPECT_FALSE(zones->IsOnDefaultLevel());
    EXPECT_EQ(events, (std::vector<int>{45, 45, 49}));

    events.clear();
    WalkTo(10);
    EXPECT_EQ(zones->get_CurrentZoneId(), -1);
    EXPECT_FALSE(zones->get_CurrentZone());
    EXPECT_TRUE(events.empty()) << "leaving announces nothing";

    WalkTo(0);
    EXPECT_EQ(events, (std::vector<int>{45, 45, 49})) << "re-entering announces the zone again";
}

TEST_F(ZoneVolumeTest, EnteringTheCurrentZoneAgainDoesNothing) {
    zones->SetZone(4);
    Step();
    events.clear();
    WalkTo(0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(zones->get_CurrentZone()) << "the volume was not entered";
}

}  // namespace
