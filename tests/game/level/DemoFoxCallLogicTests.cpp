// The demo level's fox call: the girl-fox distance is kept in fox_distance, and while it is
// beyond 4 units the fox calls (counted in fox_calls, heard as its call sound) at once and then every three seconds.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/ai/BaseAI.h"
#include "game/core/GameManager.h"
#include "kits/audio/AudioController.h"
#include "game/core/GameRoot.h"
#include "game/state/GameStateVariables.h"
#include "game/level/DemoLevelSupport.h"
#include "support/RootServices.h"

namespace {

using namespace engine;

class DemoFoxCallLogicTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        manager = game::GameManager::get_Instance();
        ASSERT_TRUE(manager);
        girl = manager->GetCharacter(game::CharacterId::Girl);
        fox = manager->GetCharacter(game::CharacterId::Fox);
        ASSERT_TRUE(girl);
        ASSERT_TRUE(fox);
        // The fox stays where the test puts it: its companion AI would walk it after the girl.
        const Ref<game::BaseAI> ai = fox->GetComponent<game::BaseAI>();
        ASSERT_TRUE(ai);
        ai->SetPaused(true);
    }
    static game::GameStateVariables& Variables() { return *testsupport::RootManager<game::GameStateVariables>(); }
    static int Calls() { return Variables().GetInt("fox_calls"); }
    float Distance() const { return (fox->transform()->position() - girl->transform()->position()).magnitude(); }
    // Puts the fox beside the girl, `dx` to her right, and lets the logic see it.
    void PlaceFox(float dx) {
        fox->transform()->set_position(girl->transform()->position() + Vector3(dx, 0.0f, 0.0f));
        Step(3);
    }
    Ref<game::GameManager> manager;
    Ref<GameObject> girl, fox;
};

TEST_F(DemoFoxCallLogicTest, TheDistanceIsKeptAndTheFoxCallsBeyondFourUnits) {
    PlaceFox(1.0f);
    EXPECT_NEAR(Variables().GetFloat("fox_distance"), Distance(), 0.2f);
    const int before = Calls();
    Step(60);
    EXPECT_EQ(Calls(), before) << "no call while near";

    PlaceFox(8.0f);
    EXPECT_GT(Variables().GetFloat("fox_distance"), 4.0f);
    EXPECT_EQ(Calls(), before + 1) << "a call at once";
    EXPECT_TRUE(kits::audio::AudioController::IsIdPlaying("fox_call")) << "and it is heard";
    Step(60);
    EXPECT_EQ(Calls(), before + 1) << "then a pause";
    Step(150);  // past three seconds
    EXPECT_EQ(Calls(), before + 2) << "and another call while still far";

    PlaceFox(1.0f);
    Step(240);
    EXPECT_LE(Calls(), before + 3) << "near again: at most the call under way ends";
    const int settled = Calls();
    Step(240);
    EXPECT_EQ(Calls(), settled);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

}  // namespace
