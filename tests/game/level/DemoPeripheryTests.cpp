// The demo level's periphery: the pond's texture layers follow the wind, the lamp the far
// ground's wind carries onto the creature marker, and the development views behind the console.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/TextureAnimators.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/characters/vitals/TriggerVisualizers.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/core/ConsoleVariable.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace engine;

namespace {

// Each test loads level 0 with a joined pad, moves the girl or sets console variables, steps the
// game and then reads the state of the level's own objects. The fixture looks up the girl and her
// controller after loading, and the tests use its helpers to put her somewhere and to catch a
// thrown lamp. Lamp lookups depend on their order: a lamp handed out once is remembered, so a
// later call waits for a different one.
constexpr float kGroundTop = 0.5f;

class DemoPeripheryTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        ASSERT_TRUE(girl);
        controller = girl->GetComponent<game::CharacterAnimBase>();
    }
    // Clears the tracker, both speeds and the cached height together with the position, so that
    // nothing measured at the old place carries over to the new one.
    void PlaceGirl(Vector3 at) {
        girl->transform()->set_position(at);
        if (const Ref<game::VelocityTracker> tracker = girl->GetComponent<game::VelocityTracker>()) tracker->Reset();
        controller->SetVerticalSpeed(0.0f);
        controller->SetHorizontalSpeed(0.0f);
        controller->CachePositionY();
    }
    // The next lamp thrown after this call; `holdGirlAt` keeps her in place meanwhile (the wind
    // would carry her off the far ground).
    Ref<game::WindBlownProp> NextLamp(std::optional<Vector3> holdGirlAt = std::nullopt) {
        Ref<game::WindBlownProp> lamp;
        StepUntil(
            [&] {
                if (holdGirlAt) PlaceGirl(*holdGirlAt);
                // A lamp counts when no earlier call has returned it; if several do, the last one
                // found is taken.
                for (const Ref<game::WindBlownProp>& p : Object::FindObjectsOfType<game::WindBlownProp>())
                    if (!seen_.count(p)) lamp = p;
                return bool(lamp);
            },
            400);
        // After 400 tries without a lamp the result is null, and nothing is remembered; callers
        // assert on it before use.
        if (lamp) seen_.insert(lamp);
        return lamp;
    }

    Ref<GameObject> girl;
    Ref<game::CharacterAnimBase> controller;

private:
    // By handle: a lamp is often made where the one before it, destroyed, lived.
    std::set<Ref<game::WindBlownProp>> seen_;
};

}  // namespace

TEST_F(DemoPeripheryTest, ThePondsTextureLayersDriftWithTheWind) {
    const Ref<GameObject> surface = GameObject::Find("Pond Surface");
    ASSERT_TRUE(surface);
    const Ref<game::TextureLayerAnimator> layers = surface->GetComponent<game::TextureLayerAnimator>();
    ASSERT_TRUE(layers);
    PlaceGirl(Vector3(17.0f, kGroundTop + 0.05f, 0));
    // The wind needs time to build up around her before the thresholds of 0.3 are read.
    Step(120);
    EXPECT_GT(game::WindManager::get_GlobalWindScalar(), 0.3f);
    EXPECT_TRUE(game::ZoneManager::Get()->get_CurrentZone());
    EXPECT_GT(layers->globalWind, 0.3f) << "sampled from the zone's wind";
    // Taken after the wind has settled, so only the next 60 steps are measured: from 0.20 the
    // offset must fall below 0.15.
    const float before = layers->offsets[0].x;
    Step(60);
    EXPECT_LT(layers->offsets[0].x, before - 0.05f) << "drifting downwind";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoPeripheryTest, TheWindCarriesTheThrownLampOntoTheCreatureMarker) {
    const Ref<GameObject> markerObject = GameObject::Find("Creature Marker");
    ASSERT_TRUE(markerObject);
    const Ref<game::AiAreaMarker> marker = markerObject->GetComponent<game::AiAreaMarker>();
    // Calm (the girl at the start): the lamp falls short.
    Ref<game::WindBlownProp> calm = NextLamp();
    ASSERT_TRUE(calm);
    // The handle is tested first because the lamp may be destroyed during the wait; a lamp that is
    // gone then counts as not attached.
    EXPECT_FALSE(StepUntil([&] { return calm && calm->get_Attached(); }, 90));
    // In the gust (the girl held at the far end, out of the lamp's way) it reaches the marker.
    const Vector3 byTheWall(19.7f, kGroundTop + 0.05f, 0);
    PlaceGirl(byTheWall);
    Ref<game::WindBlownProp> carried = NextLamp(byTheWall);
    ASSERT_TRUE(carried);
    // Checked once the lamp is out, so the flight that follows is known to start in a strong wind.
    EXPECT_GT(game::WindManager::GetWindStrength(), 1.5f);
    // The limit is the same 90 as for the calm throw, so a longer wait cannot be what lets this
    // lamp arrive.
    ASSERT_TRUE(StepUntil(
        [&] {
            PlaceGirl(byTheWall);
            return carried && carried->get_Attached();
        },
        90));
    // Being attached is not enough: the target has to be this very marker.
    EXPECT_TRUE(carried->get_Target() == marker);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoPeripheryTest, TheConsoleSwitchesShowTheTriggerBoxesAndTheJumpTrace) {
    const Ref<GameObject> help = GameObject::Find("Help Spot");
    ASSERT_FALSE(help) << "hidden: Find sees active objects only";
    game::ConsoleVariable(game::CharacterAnimBase::kDebugDrawVariable).SetInt(1);
    game::ConsoleVariable(game::CharacterAnimBase::kTraceLinesVariable).SetInt(1);
    // The switches get two frames to act before the object is looked up again; the first lookup
    // gave null, so its handle is of no use here.
    Step(2);
    const Ref<GameObject> shown = GameObject::Find("Help Spot");
    ASSERT_TRUE(shown);
    const Ref<game::TriggerBoxVisualizer> box = shown->GetComponent<game::TriggerBoxVisualizer>();
    ASSERT_TRUE(box && box->cube);
    EXPECT_TRUE(controller->IsTraceOn());
    controller->UpdateTrajectoryDebug();
    EXPECT_EQ(controller->traceLines.size(), 1u);
    // Switching off is tested too: two frames later the lookup must miss the object again.
    game::ConsoleVariable(game::CharacterAnimBase::kDebugDrawVariable).SetInt(0);
    game::ConsoleVariable(game::CharacterAnimBase::kTraceLinesVariable).SetInt(0);
    Step(2);
    EXPECT_FALSE(GameObject::Find("Help Spot"));
}
