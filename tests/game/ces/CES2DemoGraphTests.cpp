// The demo level's graph loads, is scheduled and ticks.
#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2CameraEffects.h"
#include "game/ces/effects/CES2EffectShells.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/core/GameRoot.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class DemoGraphTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetAssetsDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }
};

TEST_F(DemoGraphTest, TheDemoGraphStartsByItselfAndTicks) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Ref<GameObject> logic = GameObject::Find("Level Logic");
    ASSERT_TRUE(logic);
    Ref<CauseAndEffectSystem> s = logic->GetComponent<CauseAndEffectSystem>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(GameRoot::GetFromRoot<CESUpdateScheduler>()->IsRegistered(s.get()));
    ASSERT_EQ(s->GetTriggers().size(), 1u);
    EXPECT_TRUE(s->GetTriggers()[0]->GetBehaviour().As<CES2CheckpointTrigger>());
    EXPECT_TRUE(s->GetEffects()[0]->GetBehaviour().As<CES2CameraShakeEffect>());
    Step(10);
    EXPECT_TRUE(s->IsRunning());
    EXPECT_TRUE(s->IsBegun());
    EXPECT_TRUE(s->GetTriggers()[0]->Fired) << "listening";
    EXPECT_TRUE(s->GetEffects()[1]->Fired) << "the effect without inputs ran at the start";
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0);
}

}  // namespace
