// The game-wide wind value, its fold, the per-object weights and the zone registration.
#include "game/level/wind/WindManager.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace motortest;

namespace {

class WindManagerTest : public MotorTest {};

}  // namespace

TEST_F(WindManagerTest, TheFirstManagerOfAFrameFoldsItsSamplesAndAQuietFrameKeepsTheWind) {
    GameObject::Create("Wind A")->AddComponent<WindManager>();
    GameObject::Create("Wind B")->AddComponent<WindManager>();
    Step();
    for (float sample : {0.2f, 0.6f}) {
        WindManager::AddWindSample(sample);
        WindManager::UpdateSmoothedStrength(1.0f);
    }
    Step();
    EXPECT_NEAR(WindManager::get_GlobalWindScalar(), 0.4f, 1e-6f);
    EXPECT_NEAR(WindManager::get_SmoothedStrength(), 1.0f, 1e-6f);
    EXPECT_EQ(WindManager::get_PendingSampleCount(), 0);
    Step(3);
    EXPECT_NEAR(WindManager::get_GlobalWindScalar(), 0.4f, 1e-6f);
    WindManager::SetWind(0.0f);
    EXPECT_EQ(WindManager::get_GlobalWindScalar(), 0.0f);
}

TEST_F(WindManagerTest, StrengthVectorAndSideFollowTheSignedValue) {
    struct Case {
        float value, strength;
        Vector3 vector;
        bool positive;
    };
    for (const Case& k : {Case{-0.3f, 3.0f, Vector3(-3, 0, 0), false}, Case{0.0f, 0.0f, Vector3::zero, true},
                          Case{0.25f, 2.5f, Vector3(2.5f, 0, 0), true}}) {
        WindManager::SetWind(k.value);
        EXPECT_NEAR(WindManager::GetWindStrength(), k.strength, 1e-5f) << k.value;
        EXPECT_EQ(WindManager::GetWindVector(), k.vector) << k.value;
        EXPECT_EQ(WindManager::IsBlowingPositive(), k.positive) << k.value;
    }
}

TEST_F(WindManagerTest, AWeightIsTheFirstEntrysMinusATenThousandthAndAnUnlistedObjectHasNone) {
    const Ref<WindManager> wind = GameObject::Create("Wind")->AddComponent<WindManager>();
    const Ref<GameObject> flag = GameObject::Create("Flag");
    const Ref<GameObject> still = GameObject::Create("Still");
    wind->affectedObjects = {flag, still, flag};
    wind->set_Weights({-0.5f, 0.0f, 2.0f});
    EXPECT_NEAR(wind->GetWeightFor(flag), 0.4999f, 1e-6f);
    EXPECT_NEAR(wind->GetWeightFor(still), -0.0001f, 1e-7f);
    EXPECT_EQ(wind->GetWeightFor(GameObject::Create("Other")), 0.0f);
    wind->SetWeight(still, 0.7f);
    EXPECT_NEAR(wind->GetWeightFor(still), 0.6999f, 1e-6f);
}

TEST_F(WindManagerTest, AManagerStartingInACurrentZoneIsThatZonesWind) {
    const Ref<WindManager> outside = GameObject::Create("Wind before any zone")->AddComponent<WindManager>();
    outside->affectedObjects = {GameObject::Create("Leaf")};
    Step();
    EXPECT_TRUE(outside->get_Weights().empty()) << "unregistered, its weights are not sized";
    const Ref<ZoneTrigger> zone = GameObject::Create("Zone")->AddComponent<ZoneTrigger>();
    ZoneManager::Get()->OnZoneEnter(zone);
    const Ref<WindManager> inside = GameObject::Create("Zone wind")->AddComponent<WindManager>();
    inside->affectedObjects = {GameObject::Create("Leaf")};
    Step();
    EXPECT_TRUE(zone->get_Wind() == inside);
    EXPECT_EQ(inside->get_Weights().size(), 1u);
}
