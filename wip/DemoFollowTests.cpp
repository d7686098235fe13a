// The demo level's companions: the fox follows the girl under its AI when she walks off, and
// after a switch the girl follows the fox.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/GirlCompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

using namespace engine;

namespace {

// Plays level 0 through a simulated pad and checks, from x positions and AI states, that the
// character the player is not driving keeps up with the other one. The fixture loads the level and
// finds both characters afresh for each test. The tests then set pad input and step the game
// before they read the outcome, so the order of input, steps and checks matters.
constexpr int kSwitchButton = 3;

class DemoFollowTest : public demotest::DemoLevelTest {
protected:
    // The level has to be loaded before the lookups, which search for its characters. A fatal
    // assertion here keeps the test body from running, so the tests use girl and fox without
    // checking them again.
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::GameManager::kGirl);
        fox = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::GameManager::kFox);
        ASSERT_TRUE(girl && fox);
    }
    static float X(const Ref<game::CharacterAnimBase>& c) { return c->transform()->position().x; }
    // The pad's stick for that many seconds, then at rest for as long again.
    void Walk(float stick, float seconds) {
        // Seconds become steps at 60 to the second, so Walk(1.0f, 2.0f) pushes for 120 steps and
        // rests for 120. The rest gives the follower time to close the gap before distances are
        // measured.
        input->SetJoystickAxis(1, 0, stick);
        Step(static_cast<int>(seconds * 60));
        input->SetJoystickAxis(1, 0, 0.0f);
        Step(static_cast<int>(seconds * 60));
    }

    Ref<game::GirlAnimController> girl;
    Ref<game::FoxAnimController> fox;
};

}  // namespace

TEST_F(DemoFollowTest, TheFoxWalksAfterTheGirlAndEndsNearHer) {
    const Ref<game::FoxCompanionAI> ai = fox->GetComponent<game::FoxCompanionAI>();
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->get_IsActive()) << "the fox's AI drives it while the player has the girl";
    const float foxStart = X(fox);
    const float girlStart = X(girl);
    Walk(1.0f, 2.0f);
    EXPECT_GT(X(girl), girlStart + 3.0f) << "she walked off east";
    EXPECT_GT(X(fox), foxStart + 2.0f) << "the fox walked after her";
    EXPECT_LT(std::fabs(X(girl) - X(fox)), 2.5f) << "and stands near her";
    // The walk goes towards larger x, so a follower that stops short of her has the smaller x.
    EXPECT_LT(X(fox), X(girl)) << "on its side of her";
    EXPECT_TRUE(ai->IsInState(game::CompanionAI::kFreeState));
}

TEST_F(DemoFollowTest, AfterASwitchTheGirlWalksAfterTheFox) {
    // The button stays down across one Step() so that the game can see the press before the
    // release.
    input->PressJoystickButton(1, kSwitchButton);
    Step();
    input->ReleaseJoystickButton(1, kSwitchButton);
    ASSERT_EQ(game::GameManager::get_Instance()->get_ActiveCharacterKind(), game::GameManager::kFox);
    const Ref<game::GirlCompanionAI> ai = girl->GetComponent<game::GirlCompanionAI>();
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->get_IsActive());
    const float girlStart = X(girl);
    // The stick now moves the fox, so any ground the girl gains comes from her AI.
    Walk(1.0f, 2.5f);
    EXPECT_GT(X(girl), girlStart + 1.5f) << "the girl walked after the fox";
    EXPECT_LT(std::fabs(X(girl) - X(fox)), 2.5f);
}

TEST_F(DemoFollowTest, FollowingIntoTheHuntZoneTheFoxHuntsWhatTheSpawnerReleasesThenFollowsAgain) {
    const Ref<game::FoxCompanionAI> ai = fox->GetComponent<game::FoxCompanionAI>();
    ASSERT_TRUE(ai);
    input->SetJoystickAxis(1, 0, 1.0f);
    // The stick is held until she passes x = 2 rather than for a fixed time, with 600 as the bound
    // on the wait.
    ASSERT_TRUE(StepUntil([&] { return X(girl) > 2.0f; }, 600));
    input->SetJoystickAxis(1, 0, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return ai->IsInState(game::FoxCompanionAI::kHuntState); }, 300))
        << "the fox reached " << X(fox);
    EXPECT_TRUE(ai->get_Prey()) << "the hunt spawner released a prey";
    // The prey runs off after its lifetime; the fox follows again.
    EXPECT_TRUE(StepUntil([&] { return ai->IsInState(game::CompanionAI::kFreeState); }, 60 * 6));
    // Back in the free state, the AI must no longer hold the prey it hunted.
    EXPECT_FALSE(ai->get_Prey());
}
