// The demo level beyond the ledge, played with a scripted pad: the girl rides the lift and
// jumps off it onto the far ground, leans and is pushed in the wind there, drops into the pit
// and leaves a body until both characters start again; the crate floats on the pond; the far
// ground's cause-and-effect graph blows its gusts while she is there.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoLevelSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/level/wind/WindManager.h"

using namespace engine;

namespace {

constexpr int kJumpButton = 0;
constexpr float kGroundTop = 0.5f;  // the ledge, the lift and the far ground

class DemoWorldTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        // One character walks off on its own here, away from the other.
        LetThePairPart();
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
        controller = girl->GetComponent<game::CharacterAnimBase>();
        ASSERT_TRUE(controller);
    }
    // Puts the girl at rest at the place, facing the way asked, as the developer teleport does.
    void PlaceGirl(Vector3 at, bool facingRight) {
        girl->transform()->set_position(at);
        if (const Ref<game::VelocityTracker> tracker = girl->GetComponent<game::VelocityTracker>()) tracker->Reset();
        controller->SetVerticalSpeed(0.0f);
        controller->SetHorizontalSpeed(0.0f);
        controller->CachePositionY();
        controller->SetFacing(facingRight ? 0 : 1);
    }
    Vector3 Pos(const Ref<GameObject>& go) const { return go->transform()->position(); }
    static Ref<GameObject> Find(const char* name) { return GameObject::Find(name); }

    Ref<GameObject> girl, fox;
    Ref<game::CharacterAnimBase> controller;
};

TEST_F(DemoWorldTest, TheGirlRidesTheLiftAndJumpsOffItOntoTheFarGround) {
    const Ref<GameObject> platform = Find("Lift Platform");
    ASSERT_TRUE(platform);
    const Ref<game::AutoparentCharacter> volume = platform->GetComponent<game::AutoparentCharacter>();
    // Onto the lift while it is at its left end, next to the ledge.
    ASSERT_TRUE(StepUntil([&] { return Pos(platform).x < 12.1f; }, 600));
    PlaceGirl(Vector3(Pos(platform).x, kGroundTop + 0.1f, 0), true);
    ASSERT_TRUE(StepUntil([&] { return controller->get_CurrentPlatform() == volume; }, 60));
    ASSERT_TRUE(StepUntil([&] { return controller->get_GroundParent() == platform; }, 60));
    EXPECT_TRUE(girl->transform()->IsChildOf(Find("Lift")->transform()));

    // She rides along with the lift to its right end.
    const float boarded = Pos(girl).x;
    ASSERT_TRUE(StepUntil([&] { return Pos(platform).x > 12.9f; }, 600));
    EXPECT_GT(Pos(girl).x, boarded + 0.8f);
    EXPECT_NEAR(Pos(girl).x - Pos(platform).x, boarded - 12.1f, 0.3f);

    // Off it: running right and jumping across the gap from the lift's edge to the far ground.
    input->SetJoystickAxis(1, 0, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return Pos(girl).x > Pos(platform).x + 0.9f; }, 120));
    input->PressJoystickButton(1, kJumpButton);
    Step(15);
    input->ReleaseJoystickButton(1, kJumpButton);
    EXPECT_FALSE(girl->transform()->IsChildOf(platform->transform())) << "let go off the ground";
    ASSERT_TRUE(StepUntil([&] { return Pos(girl).x > 15.3f && !controller->airborneFlag; }, 240)) << Pos(girl).x << " " << Pos(girl).y << " lift " << Pos(platform).x;
    input->SetJoystickAxis(1, 0, 0.0f);
    Step(10);
    EXPECT_NEAR(Pos(girl).y, kGroundTop, 0.1f);
    EXPECT_FALSE(controller->get_CurrentPlatform().IsSet());
    const Ref<GameObject> root = game::GameManager::get_Instance()->get_ContainerB();
    EXPECT_TRUE(girl->transform()->parent() == root->transform());
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoWorldTest, FromTheFarGroundsEdgeSheJumpsBackOntoTheLiftAsItComesToItsEastEnd) {
    // The way back west: the lift's floor stops 0.55 short of the far ground's face, a gap a
    // jump from the edge clears when it is timed to the swing (run as the lift heads east again).
    const Ref<GameObject> platform = Find("Lift Platform");
    ASSERT_TRUE(platform);
    PlaceGirl(Vector3(15.1f, kGroundTop + 0.05f, 0), false);
    ASSERT_TRUE(StepUntil([&] { return Pos(platform).x < 12.1f; }, 600));
    ASSERT_TRUE(StepUntil([&] { return Pos(platform).x > 12.5f; }, 400));
    input->SetJoystickAxis(1, 0, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return Pos(girl).x < 14.75f; }, 120));
    input->PressJoystickButton(1, kJumpButton);
    Step(20);
    input->ReleaseJoystickButton(1, kJumpButton);
    ASSERT_TRUE(StepUntil([&] { return Pos(girl).x < 13.6f; }, 60)) << Pos(girl).x << " " << Pos(girl).y;
    input->SetJoystickAxis(1, 0, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return controller->get_GroundParent() == platform; }, 60)) << Pos(girl).x << " " << Pos(girl).y;
    EXPECT_NEAR(Pos(girl).y, kGroundTop, 0.1f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoWorldTest, OnTheFarGroundTheWindLeansAndPushesTheGirlAndDiesDownWhenSheLeaves) {
    // Walking against the wind is slowed: compared with the same walk on calm ground (the ledge).
    const auto walk = [&](float fromX, bool right, int frames) {
        PlaceGirl(Vector3(fromX, kGroundTop + 0.05f, 0), right);
        input->SetJoystickAxis(1, 0, right ? 1.0f : -1.0f);
        Step(frames);
        const float from = Pos(girl).x;
        Step(30);
        input->SetJoystickAxis(1, 0, 0.0f);
        return std::fabs(Pos(girl).x - from);
    };
    const float against = walk(19.5f, false, 150);
    EXPECT_GT(game::WindManager::get_GlobalWindScalar(), 0.3f);
    EXPECT_GT(controller->Wind().windLean, 0.5f) << "leaning into the wind";
    const float calm = walk(7.2f, true, 45);
    EXPECT_EQ(game::WindManager::get_GlobalWindScalar(), 0.0f) << "calm once she left";
    EXPECT_LT(against, calm * 0.8f);

    // Standing still facing the way it blows, she leans with it and is pushed along.
    PlaceGirl(Vector3(16.0f, kGroundTop + 0.05f, 0), true);
    Step(180);
    EXPECT_LT(controller->Wind().windLean, -0.5f);
    const float pushedFrom = Pos(girl).x;
    Step(60);
    EXPECT_GT(Pos(girl).x, pushedFrom + 0.2f);
}

TEST_F(DemoWorldTest, TheFarGroundsGraphBlowsGustAfterGustWhileSheStaysAndAgainWhenSheComesBack) {
    const Ref<GameObject> logic = Find("Far Ground Wind Logic");
    ASSERT_TRUE(logic && logic->GetComponent<game::CauseAndEffectSystem>());
    const auto blows = [] { return game::WindManager::get_GlobalWindScalar() > 0.3f; };
    // Held in the middle of the far ground for more than two gusts of 4 s.
    const Vector3 middle(17.5f, kGroundTop + 0.05f, 0);
    PlaceGirl(middle, true);
    ASSERT_TRUE(StepUntil(blows, 30)) << "her coming in starts the wind";
    float low = 1.0f, high = 0.0f;
    for (int frame = 0; frame < 540; ++frame) {
        PlaceGirl(middle, true);
        Step();
        low = std::min(low, game::WindManager::get_GlobalWindScalar());
        high = std::max(high, game::WindManager::get_GlobalWindScalar());
    }
    EXPECT_GT(low, 0.3f) << "one gust follows the other without a lull";
    EXPECT_LT(low, 0.34f) << "easing off halfway through a gust";
    EXPECT_NEAR(high, 0.45f, 0.01f);

    PlaceGirl(Vector3(8.0f, kGroundTop + 0.05f, 0), true);
    ASSERT_TRUE(StepUntil([] { return game::WindManager::get_GlobalWindScalar() == 0.0f; }, 30)) << "calm once she left";
    Step(300);
    EXPECT_EQ(game::WindManager::get_GlobalWindScalar(), 0.0f) << "and it stays calm";
    PlaceGirl(middle, true);
    EXPECT_TRUE(StepUntil(blows, 30)) << "back, the wind blows again";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoWorldTest, ADropIntoThePitLeavesABodyUntilBothStartAgain) {
    const Ref<game::HealthPool> pool = game::CharacterLookup::GetHealthPool();
    ASSERT_TRUE(pool);
    const float girlStart = Pos(girl).x;
    PlaceGirl(Vector3(15.2f, kGroundTop + 0.05f, 0), false);
    Step(20);
    // Off the edge while the lift is over at its far end, so that she drops clear of it.
    const Ref<GameObject> lift = Find("Lift Platform");
    ASSERT_TRUE(StepUntil([&] { return Pos(lift).x < 12.3f; }, 400));
    input->SetJoystickAxis(1, 0, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return Pos(girl).y < 0.0f; }, 300));
    input->SetJoystickAxis(1, 0, 0.0f);  // off the edge: falling
    ASSERT_TRUE(StepUntil([&] { return pool->Value() <= 0.0f; }, 600));
    ASSERT_TRUE(StepUntil([&] { return controller->get_ReplacementBody().IsSet(); }, 120));
    const Ref<GameObject> body = controller->get_ReplacementBody();
    EXPECT_FALSE(girl->activeSelf());
    EXPECT_LT(Pos(body).y, -2.5f) << "in the pit";
    EXPECT_TRUE(body->GetComponent<Rigidbody>());

    const Ref<game::GameManager> manager = game::GameManager::get_Instance();
    // The restart makes her afresh: the one in the pit goes with her body.
    const auto current = [] { return game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl); };
    ASSERT_TRUE(StepUntil([&] { return manager->get_State() == game::PlayState::Playing && current() && current()->activeSelf(); }, 900));
    Step(60);
    EXPECT_FALSE(body);
    EXPECT_FALSE(girl);
    girl = current();
    controller = girl->GetComponent<game::CharacterAnimBase>();
    EXPECT_FALSE(controller->get_ReplacementBody().IsSet());
    EXPECT_NEAR(Pos(girl).x, girlStart, 0.1f) << "back at her spawn point";
    EXPECT_GT(pool->Value(), 99.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoWorldTest, TheCrateFloatsOnThePond) {
    const Ref<GameObject> crate = Find("Pond Crate");
    ASSERT_TRUE(crate);
    Step(300);
    // Its bottom rides at the surface (-3.5): its centre 0.3 above.
    EXPECT_NEAR(Pos(crate).y, -3.2f, 0.1f);
    EXPECT_LT(std::fabs(crate->GetComponent<Rigidbody>()->velocity().y), 0.2f);
}

}  // namespace
