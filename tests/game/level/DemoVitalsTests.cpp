// The demo level's steam vent played with a scripted pad: walking through it hurts the shared
// health, standing in it knocks the girl down, the camera turns to her, and both characters
// start again, made afresh at their spawn points, with the health full.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"
#include "demo/DemoKnockdown.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"

using namespace engine;

namespace {

constexpr float kVentX = -2.5f;

class DemoVitalsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        // The characters came from their spawn points at the level start.
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        camera = GameObject::Find("Main Camera");
        ASSERT_TRUE(girl && fox && camera);
        pool = game::CharacterLookup::GetHealthPool();
        ASSERT_TRUE(pool);
    }
    float X(const Ref<GameObject>& go) const { return go->transform()->position().x; }

    Ref<GameObject> girl, fox, camera;
    Ref<game::HealthPool> pool;
};

TEST_F(DemoVitalsTest, StandingInTheSteamKnocksTheGirlDownAndBothStartAgainAtTheirSpawnPoints) {
    const float girlStart = X(girl), foxStart = X(fox);
    const Vector3 cameraHome = camera->transform()->position();
    input->SetJoystickAxis(1, 0, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return pool->Value() < 100.0f; }, 600));  // the first puff
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_NEAR(X(girl), kVentX, 0.6f);
    EXPECT_FALSE(girl->GetComponent<game::DemoKnockdown>()->get_IsDown());

    ASSERT_TRUE(StepUntil([&] { return girl->GetComponent<game::DemoKnockdown>()->get_IsDown(); }, 600));
    EXPECT_FLOAT_EQ(pool->Value(), 0.0f);
    EXPECT_TRUE(game::InputWrapper::IsInputBlocked());
    EXPECT_FALSE(fox->GetComponent<game::DemoKnockdown>()->get_IsDown());
    Step(60);  // within the demo's two seconds before the restart
    EXPECT_TRUE(camera->GetComponent<game::CameraTargetSwitcher>()->get_IsMoving());
    EXPECT_NEAR(camera->transform()->position().x, X(girl), 0.3f);  // turned to her

    const Ref<game::GameManager> manager = game::GameManager::get_Instance();
    ASSERT_TRUE(StepUntil([&] { return manager->get_State() == game::PlayState::Playing; }, 600));
    Step(60);
    // The restart made both characters again.
    EXPECT_FALSE(girl);
    EXPECT_FALSE(fox);
    girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
    ASSERT_TRUE(girl && fox);
    EXPECT_NEAR(X(girl), girlStart, 0.05f);
    EXPECT_NEAR(X(fox), foxStart, 0.05f);
    EXPECT_FALSE(girl->GetComponent<game::DemoKnockdown>()->get_IsDown());
    EXPECT_FALSE(pool->IsDown());
    EXPECT_GT(pool->Value(), 99.0f);
    EXPECT_FALSE(game::InputWrapper::IsInputBlocked());
    EXPECT_NEAR(camera->transform()->position().x, cameraHome.x, 0.1f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << testsupport::LoggedText(LogType::Warning);
}

TEST_F(DemoVitalsTest, WalkingThroughTheSteamOnlyHurts) {
    input->SetJoystickAxis(1, 0, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return X(girl) > kVentX + 0.6f; }, 600));  // up to the step
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_LT(pool->Value(), 100.0f);
    EXPECT_GT(pool->Value(), 0.0f);
    EXPECT_FALSE(pool->IsDown());
    const float hurt = pool->Value();
    Step(120);  // a calm second, then the health comes back
    EXPECT_GT(pool->Value(), hurt + 1.0f);  // 2.0 a second
    EXPECT_LT(pool->Value(), 100.0f);
}

}  // namespace
