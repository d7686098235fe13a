// The demo level's companions: the fox follows the girl under its AI when she walks off, and
// after a switch the girl follows the fox.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/GirlCompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

using namespace engine;

namespace {

constexpr int kSwitchButton = 3;

// Runs both characters in the loaded demo level at sixty frames a second: the tests drive the
// played one through the pad and leave the other to its companion AI, then judge the outcome by x
// positions, AI states and input providers.
class DemoFollowTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        // A fatal failure here keeps the test body from running, so the tests use both references
        // without checking them again.
        ASSERT_TRUE(girl && fox);
    }
    static float X(const Ref<game::CharacterAnimBase>& c) { return c->transform()->position().x; }
    // The pad's stick until the played character is that far from where it started (jumping
    // onto the step on the way), then at rest for two seconds.
    void WalkBy(const Ref<game::CharacterAnimBase>& played, float distance) {
        // Progress is measured from here, not from the level's origin: a distance of 8 from x -7
        // would end at x 1. The sign of the distance only picks the stick's direction.
        const float start = X(played);
        input->SetJoystickAxis(1, 0, distance > 0.0f ? 1.0f : -1.0f);
        demotest::StepJump step;
        // Gives up after 480 frames. The expectation is not fatal, so the stick is still let go
        // below and the caller's checks still run.
        EXPECT_TRUE(StepUntil(
            [&] {
                step.Update(*input, played->transform()->position());
                return std::fabs(X(played) - start) >= std::fabs(distance);
            },
            60 * 8))
            << "walked only to " << X(played);
        input->SetJoystickAxis(1, 0, 0.0f);
        Step(120);
    }
    // Press and release each get a frame of their own, so the game sees one whole press. Each call
    // hands control to the other character, so two calls bring the girl back.
    void PressSwitch() {
        input->PressJoystickButton(1, kSwitchButton);
        Step();
        input->ReleaseJoystickButton(1, kSwitchButton);
        Step();
    }

    Ref<game::GirlAnimController> girl;
    Ref<game::FoxAnimController> fox;
};

}  // namespace

TEST_F(DemoFollowTest, TheFoxWalksAfterTheGirlAndEndsWithinItsFollowDistance) {
    const Ref<game::FoxCompanionAI> ai = fox->GetComponent<game::FoxCompanionAI>();
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->get_IsActive()) << "the fox's AI drives it while the player has the girl";
    EXPECT_TRUE(fox->get_InputProvider()->IsAIControlled());
    // Read before the walk, because the fox already moves while WalkBy is stepping.
    const float foxStart = X(fox);
    WalkBy(girl, 8.0f);
    EXPECT_GT(X(fox), foxStart + 5.0f) << "the fox walked after her";
    EXPECT_TRUE(StepUntil([&] { return std::fabs(X(girl) - X(fox)) <= ai->followDistanceMoving; }, 60 * 4))
        << "and ends within its follow distance: " << X(fox) << " for " << X(girl);
    // The wait above ends on the first frame the gap is small enough, which the fox might only be
    // passing through; a second later it must still hold.
    Step(60);
    EXPECT_LE(std::fabs(X(girl) - X(fox)), ai->followDistanceMoving) << "where it stays";
    // She walked toward greater x, so a smaller x means the fox stopped behind her and did not run
    // past.
    EXPECT_LT(X(fox), X(girl)) << "on its side of her";
}

TEST_F(DemoFollowTest, AfterASwitchTheGirlWalksAfterTheFox) {
    const Ref<game::GirlCompanionAI> ai = girl->GetComponent<game::GirlCompanionAI>();
    ASSERT_TRUE(ai);
    EXPECT_FALSE(ai->get_IsActive()) << "the player has her";
    PressSwitch();
    ASSERT_EQ(game::GameManager::get_Instance()->get_ActiveCharacterKind(), game::CharacterId::Fox);
    EXPECT_TRUE(ai->get_IsActive());
    EXPECT_TRUE(girl->get_InputProvider()->IsAIControlled());
    EXPECT_FALSE(fox->GetComponent<game::FoxCompanionAI>()->get_IsActive()) << "the player has the fox";
    const float girlStart = X(girl);
    WalkBy(fox, 6.0f);
    EXPECT_TRUE(StepUntil([&] { return std::fabs(X(girl) - X(fox)) <= ai->followDistanceMoving; }, 60 * 6))
        << "the girl walked after the fox: " << X(girl) << " for " << X(fox);
    EXPECT_GT(X(girl), girlStart + 3.0f);
    // And back: the fox follows her again.
    PressSwitch();
    ASSERT_EQ(game::GameManager::get_Instance()->get_ActiveCharacterKind(), game::CharacterId::Girl);
    EXPECT_FALSE(ai->get_IsActive());
    EXPECT_TRUE(fox->get_InputProvider()->IsAIControlled());
}

TEST_F(DemoFollowTest, FollowingIntoTheHuntZoneTheFoxHuntsWhatTheSpawnerReleasesThenFollowsAgain) {
    const Ref<game::FoxCompanionAI> ai = fox->GetComponent<game::FoxCompanionAI>();
    ASSERT_TRUE(ai);
    // Steered here without WalkBy, since the goal is a fixed place, x 2, however far she starts
    // from it.
    input->SetJoystickAxis(1, 0, 1.0f);
    demotest::StepJump step;
    ASSERT_TRUE(StepUntil(
        [&] {
            step.Update(*input, girl->transform()->position());
            return X(girl) > 2.0f;
        },
        600));
    input->SetJoystickAxis(1, 0, 0.0f);
    // She stands still by now, so the fox has 300 frames to come after her and start the hunt by
    // itself.
    ASSERT_TRUE(StepUntil([&] { return ai->IsInState(game::FoxCompanionAI::kHuntState); }, 300))
        << "the fox reached " << X(fox);
    EXPECT_TRUE(ai->get_Prey()) << "the hunt spawner released a prey";
    // The hunt logic sends it back to following after a while.
    EXPECT_TRUE(StepUntil([&] { return ai->IsInState(game::CompanionAI::kFreeState); }, 60 * 6));
}

TEST_F(DemoFollowTest, TheGirlsCuesReachTheFoxsAIAndOnlyHers) {
    const Ref<game::FoxCompanionAI> ai = fox->GetComponent<game::FoxCompanionAI>();
    ASSERT_TRUE(ai);
    // A cue from another character than the leader changes nothing.
    ai->ChangeState(game::FoxCompanionAI::kAheadOfLeaderState);
    // Without this the later check that the state is unchanged would prove nothing.
    ASSERT_TRUE(ai->IsInState(game::FoxCompanionAI::kAheadOfLeaderState));
    // The target is emptied first, so that a cue wrongly accepted would show as a set target.
    fox->set_TargetObject(Ref<Transform>());
    // The fox stands in as the sender that is not the leader, with both the start and the end of a
    // cue.
    ai->OnLeaderCue(fox.get(), true);
    ai->OnLeaderCueEnded(fox.get());
    EXPECT_FALSE(fox->get_TargetObject().IsSet());
    EXPECT_TRUE(ai->IsInState(game::FoxCompanionAI::kAheadOfLeaderState));
    // Her cue makes her the fox's target; its end sends the fox back from its place ahead of her.
    game::BehaviorEventArgs cue(Ref<GameObject>(), true);
    // Her events are raised directly, with no behavior played and no frame stepped, so what
    // follows comes from the handlers alone. The fox is still in its ahead-of-leader state, which
    // makes the return to the free state below a real change.
    girl->SharedState32Changed(girl.get(), &cue);
    EXPECT_TRUE(fox->get_TargetObject().SameHandle(girl->transform()));
    girl->SharedState29Exited(girl.get(), &cue);
    EXPECT_TRUE(ai->IsInState(game::CompanionAI::kFreeState));
}

TEST_F(DemoFollowTest, TheFoxsAIAnswersWhetherAControllerIsConnected) {
    // The test owns this source and keeps it while the pad goes away, so the second answer shows
    // that it follows the connection and does not keep what held when it was made.
    const std::unique_ptr<game::IPlayableCharacter> source = fox->GetComponent<game::FoxCompanionAI>()->MakeInputSource();
    EXPECT_TRUE(source->AcceptsStickInteract()) << "the pad is connected";
    // An empty list of names stands for no pad plugged in; the half second of frames after it lets
    // the game notice.
    input->SetJoystickNames({});
    Step(30);
    EXPECT_FALSE(source->AcceptsStickInteract());
}
