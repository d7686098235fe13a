// The shared endurance pool (drain, hold, regeneration, exhaustion and the respawn, the frost)
// and each character's endurance (mirroring, states and their events, one drain per frame).
#include "game/characters/vitals/Endurance.h"

#include <gtest/gtest.h>

#include "VitalsFixture.h"
#include "engine/render/ImageEffects.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/fx/FrostEffect.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace game;
using vitalstest::BusEvent;

namespace {

class EnduranceTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        // The respawn of an exhaustion happens in a level: a zone is current.
        ZoneManager::Get()->OnZoneEnter(GameObject::Create("Zone")->AddComponent<ZoneTrigger>());
        endurancePool = GameObject::Create("Endurance")->AddComponent<EndurancePool>();
        Frames(1);
    }
    Ref<EndurancePool> endurancePool;
};

TEST_F(EnduranceTest, ThePoolDrainsRunsOutRespawnsTheGirlAndIsFullTheUpdateAfter) {
    girl = MakeCharacter(CharacterId::Girl);  // the fox is not there: the respawn asks for the girl
    endurancePool->respawnReason = 4;
    EXPECT_FLOAT_EQ(endurancePool->Drain(30.0f), 70.0f);
    EXPECT_FLOAT_EQ(endurancePool->Drain(80.0f), -10.0f);
    EXPECT_TRUE(endurancePool->get_Exhausted());
    EXPECT_FLOAT_EQ(endurancePool->Drain(5.0f), 0.0f);  // empty: no further drain
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (std::vector<BusEvent>{{20, "Endurance", false}}));
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);
    EXPECT_EQ(saves->get_RespawnReason(), 4);
    EXPECT_TRUE(endurancePool->get_RefillPending());
    EXPECT_FALSE(endurancePool->get_Exhausted());
    EXPECT_FLOAT_EQ(endurancePool->Value(), -10.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 100.0f);
}

TEST_F(EnduranceTest, TheRespawnNamesTheGirlWhoeverIsThere) {
    fox = MakeCharacter(CharacterId::Fox);
    endurancePool->Drain(100.0f);
    events.clear();
    Frames(1);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);  // the girl is missing, so nothing respawns
    EXPECT_EQ(events, (std::vector<BusEvent>{{20, "Endurance", false}}));
}

TEST_F(EnduranceTest, ZeroHeldDisabledAndNegativeDrains) {
    endurancePool->Set(50.0f);
    EXPECT_FLOAT_EQ(endurancePool->Drain(0.0f), 50.0f);
    endurancePool->set_DrainDisabled(true);
    EXPECT_FLOAT_EQ(endurancePool->Drain(10.0f), 50.0f);
    endurancePool->set_DrainDisabled(false);

    // A held drain leaves the value and stops that frame's regeneration.
    Frames(10);  // past the delay: regenerating
    const float before = endurancePool->Value();
    endurancePool->set_DrainHeld(true);
    EXPECT_FLOAT_EQ(endurancePool->Drain(10.0f), before);
    EXPECT_TRUE(endurancePool->get_DrainBlockedThisFrame());
    Frames(1);
    EXPECT_FLOAT_EQ(endurancePool->Value(), before);
    Frames(1);
    EXPECT_FLOAT_EQ(endurancePool->Value(), before + 0.5f);
    endurancePool->set_DrainHeld(false);

    // A negative drain is a gain that stops at the maximum and keeps the wait running.
    endurancePool->Set(99.0f);
    EXPECT_FLOAT_EQ(endurancePool->Drain(-5.0f), 100.0f);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 100.0f);

    // Empty: a drain of 0 still does nothing, and a drain answers 0 without running out again.
    endurancePool->Set(0.0f);
    EXPECT_FLOAT_EQ(endurancePool->Drain(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(endurancePool->Drain(3.0f), 0.0f);
    EXPECT_FALSE(endurancePool->get_Exhausted());
}

TEST_F(EnduranceTest, RegenerationStartsOnlyWhenTheDelayIsStrictlyPast) {
    endurancePool->Drain(10.0f);
    Frames(9);  // the update after the drain starts the wait; eight updates later it is exactly 2.0 s
    EXPECT_FLOAT_EQ(endurancePool->Value(), 90.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 90.5f);
    endurancePool->Drain(1.0f);  // a positive drain starts the wait again
    Frames(9);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 89.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 90.0f);
}

TEST_F(EnduranceTest, KeptFullInDevelopmentTheRespawnWaitsUntilTheSwitchGoesOff) {
    girl = MakeCharacter(CharacterId::Girl);
    ConsoleVariable keepFull(EndurancePool::kKeepFullSwitch);
    keepFull.SetInt(1);
    endurancePool->Drain(100.0f);
    events.clear();
    Frames(1);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 100.0f);
    EXPECT_TRUE(endurancePool->get_Exhausted());
    EXPECT_TRUE(events.empty());
    keepFull.SetInt(0);
    Frames(1);
    EXPECT_EQ(events, (std::vector<BusEvent>{{20, "Endurance", false}}));
}

TEST_F(EnduranceTest, AShippedBuildIgnoresTheKeepFullSwitch) {
    const bool wasDebugBuild = Debug::isDebugBuild();
    Debug::set_isDebugBuild(false);
    ConsoleVariable(EndurancePool::kKeepFullSwitch).SetInt(1);
    endurancePool->Drain(40.0f);
    Frames(1);
    Debug::set_isDebugBuild(wasDebugBuild);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 60.0f);
}

TEST_F(EnduranceTest, TheFrostFollowsTheCurveBelowTheMaximumAndShowsWhenTheViewEmpties) {
    const Ref<GameObject> rig = GameObject::Create("Rig");
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    const Ref<GameObject> lens = GameObject::Create("Lens");
    lens->transform()->SetParent(rig->transform());
    const Ref<FrostImageEffect> image = lens->AddComponent<FrostImageEffect>();
    const Ref<FrostEffect> frost = lens->AddComponent<FrostEffect>();
    endurancePool->respawnReason = 1;
    endurancePool->frostCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    frost->SetAmount(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(frost->get_Amount(), 0.3f);  // at the maximum the frost is left as it is
    endurancePool->Drain(25.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(frost->get_Amount(), 0.5f);
    EXPECT_FLOAT_EQ(image->amount, 0.5f);
    frost->SetSuppressed(true);
    EXPECT_FLOAT_EQ(image->amount, 0.0f);
    endurancePool->Drain(75.0f);
    EXPECT_FALSE(frost->get_Suppressed());
    EXPECT_FLOAT_EQ(image->amount, 0.5f);
}

TEST_F(EnduranceTest, ASecondPoolDestroysItself) {
    const Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<EndurancePool>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(EndurancePool::get_Instance().SameHandle(endurancePool));
}

class EnduranceWithoutPoolTest : public vitalstest::VitalsTest {};

TEST_F(EnduranceWithoutPoolTest, TheFirstCharacterUpdateMakesAPool) {
    girl = MakeCharacter(CharacterId::Girl);
    const Ref<Endurance> endurance = girl.go->AddComponent<Endurance>();
    endurance->Drain(10.0f);  // no pool yet: nothing to drain
    EXPECT_FALSE(EndurancePool::get_HasInstance());
    Frames(1);
    ASSERT_TRUE(EndurancePool::get_HasInstance());
    EXPECT_EQ(EndurancePool::get_Instance()->name(), "EndurancePool");
    EXPECT_FLOAT_EQ(endurance->Current(), 100.0f);
    Frames(1);
    endurance->Drain(10.0f);
    EXPECT_FLOAT_EQ(EndurancePool::get_Instance()->Value(), 90.0f);
}

// ---- a character's endurance -------------------------------------------------------------

TEST_F(EnduranceTest, TheCharacterMirrorsThePoolAndAnnouncesItsStates) {
    girl = MakeCharacter(CharacterId::Girl);
    const Ref<Endurance> endurance = girl.go->AddComponent<Endurance>();
    std::vector<int> heard;
    endurance->StateChanged += EnduranceEventHandler([&](Endurance*, EnduranceEventArgs* args) { heard.push_back(args->state); });
    struct Case {
        float value;
        EnduranceState state;
        int event;
    };
    for (const Case& c : {Case{5.0f, EnduranceState::Low, 34}, Case{1.5f, EnduranceState::Critical, 35},
                          Case{1.6f, EnduranceState::Low, 34}, Case{5.1f, EnduranceState::Normal, 33}}) {
        endurancePool->Set(c.value);
        events.clear();
        Frames(1);  // too soon for any regeneration
        EXPECT_FLOAT_EQ(endurance->Current(), c.value);
        EXPECT_EQ(endurance->GetState(), c.state) << c.value;
        EXPECT_EQ(events, (std::vector<BusEvent>{{c.event, "Girl", false}})) << c.value;
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 0}));

    // Set changes the state quietly; the next update mirrors the pool, whose state is the same.
    endurance->Set(1.0f);
    EXPECT_EQ(endurance->get_LastState(), EnduranceState::Critical);
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (std::vector<BusEvent>{{33, "Girl", false}}));
    endurance->maximum = 0;
    EXPECT_FLOAT_EQ(endurance->GetRatio(), 1.0f);
}

TEST_F(EnduranceTest, EachCharacterDrainsOncePerFrame) {
    MakeBoth();
    const Ref<Endurance> girls = girl.go->AddComponent<Endurance>();
    const Ref<Endurance> foxs = fox.go->AddComponent<Endurance>();
    girls->Drain(10.0f);
    girls->Drain(10.0f);
    foxs->Drain(10.0f);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 80.0f);
    Frames(1);
    girls->Drain(10.0f);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 70.0f);
    girls->Add(5.0f);
    EXPECT_FLOAT_EQ(endurancePool->Value(), 75.0f);
}

}  // namespace
