// The demo level's graph loads, is scheduled and ticks.
#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2CameraEffects.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/core/GameRoot.h"
#include "game/presentation/cinematics/CinematicTimelineObject.h"
#include "game/state/GameStateVariables.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace game;

class DemoGraphTest : public testsupport::EngineTest {
protected:
    // The assets directory is set before the base SetUp, so the engine starts with the demo's
    // assets already in place.
    void SetUp() override {
        engine::Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        EngineTest::SetUp();
    }
    // The directory, tags and layers are static state that outlives the fixture. They are put back
    // after the base TearDown so that the next test does not inherit the demo's settings.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetAssetsDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }
    static float GateHeight() { return GameObject::Find("Gate")->transform()->position().y; }
    // The index is the position in the system's effect list, not a node id. The returned pointer
    // is still owned by the system, so it must not be kept beyond the loaded level.
    static CES2Effect* Effect(const char* system, size_t index) {
        return GameObject::Find(system)->GetComponent<CauseAndEffectSystem>()->GetEffects()[index].get();
    }
};

TEST_F(DemoGraphTest, TheDemoGraphStartsByItselfAndTicks) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Ref<GameObject> logic = GameObject::Find("Level Logic");
    ASSERT_TRUE(logic);
    Ref<CauseAndEffectSystem> s = logic->GetComponent<CauseAndEffectSystem>();
    ASSERT_TRUE(s);
    // Registration is checked before the first Step: loading alone must hand the system to the
    // scheduler.
    EXPECT_TRUE(testsupport::RootManager<CESUpdateScheduler>()->IsRegistered(s.get()));
    ASSERT_EQ(s->GetTriggers().size(), 1u);
    EXPECT_TRUE(s->GetTriggers()[0]->GetBehaviour().As<CES2CheckpointTrigger>());
    EXPECT_TRUE(s->GetEffects()[0]->GetBehaviour().As<CES2CameraShakeEffect>());
    Step(10);
    EXPECT_TRUE(s->IsRunning());
    EXPECT_TRUE(s->IsBegun());
    EXPECT_TRUE(s->GetTriggers()[0]->Fired) << "listening";
    EXPECT_TRUE(s->GetEffects()[1]->Fired) << "the effect without inputs ran at the start";
    // A graph can run and still log errors for single nodes, so the log is checked as well.
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0);
}

// Once gate.open is set the gate rises along its curve, and the gate scene follows.
TEST_F(DemoGraphTest, TheGateRisesAlongItsCurveOnceOpenThenItsSceneHoldsTheCharacters) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(10);
    const float bottom = GateHeight();
    EXPECT_FALSE(Effect("Gate Motion", 0)->get_Fired()) << "shut: nothing moves";
    GameStateVariables::FindInRoot()->SetInt("gate.open", 1, false);
    Step();  // the rise begins in this update
    EXPECT_FLOAT_EQ(GateHeight(), bottom);
    // Half of the rise after 90 steps means 180 steps for the full 3.0.
    Step(90);
    EXPECT_NEAR(GateHeight(), bottom + 1.5f, 0.05f) << "half way at half time (the eased curve is symmetric)";
    EXPECT_FALSE(Effect("Gate Motion", 0)->Completed);
    Step(60);
    // 150 of 180 steps at constant speed would give only 2.5, so passing 2.7 shows that the curve
    // is eased.
    EXPECT_GT(GateHeight(), bottom + 2.7f) << "slowing near the top";
    // Brings the count since opening to 184 steps, just past the end of the rise.
    Step(33);
    EXPECT_TRUE(Effect("Gate Motion", 0)->Completed);
    EXPECT_FLOAT_EQ(GateHeight(), bottom + 3.0f) << "exactly at the top";
    EXPECT_FALSE(GameObject::Find("Gate Timeline")->GetComponent<CinematicTimelineObject>()->get_IsPlaying());
    // 184 + 250 = 434 steps since opening, which at 60 steps a second is a little over 7 s. The
    // spare steps keep the check off the exact frame on which the timeline starts.
    Step(4 * 60 + 10);
    EXPECT_TRUE(GameObject::Find("Gate Timeline")->GetComponent<CinematicTimelineObject>()->get_IsPlaying()) << "7 s after";
    EXPECT_TRUE(GameObject::Find("Gate Cinematic")->GetComponent<CauseAndEffectSystem>()->IsRunning());
    EXPECT_FALSE(Effect("Gate Cinematic", 0)->Completed) << "holding them";
    // Another 125 steps outlast the hold, after which both effects of the cinematic's graph must
    // be complete.
    Step(2 * 60 + 5);
    EXPECT_TRUE(Effect("Gate Cinematic", 0)->Completed);
    EXPECT_TRUE(Effect("Gate Cinematic", 1)->Completed) << "given back to play";
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0);
}

}  // namespace
