// The companion's states: following to the follow distance, the side point, the offset move,
// the wait that ends with its help target and the locked state's suspension.
#include <gtest/gtest.h>

#include "CompanionAIFixture.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/triggers/CompanionHelpTrigger.h"

using namespace companiontest;

namespace {
bool NoDestination(const Ref<CompanionAI>& ai) { return !ai->get_HasDestination(); }
}  // namespace

TEST_F(CompanionAITest, FollowingStopsExactlyAtTheFollowDistance) {
    struct Case {
        float leaderX;
        bool moves;
        float goalX;
    };
    // The leader stands (follow distance 0.75) after walking right, away from the companion.
    for (const Case& k : {Case{0.75f, false, 0.0f}, Case{2.0f, true, 1.25f}}) {
        Place(companion, 0.0f);
        LeaderWalked(-5.0f, k.leaderX);
        ai->Resume();
        Step();
        EXPECT_EQ(!NoDestination(ai), k.moves) << k.leaderX;
        if (k.moves) EXPECT_NEAR(ai->get_Destination().x, k.goalX, 1e-4f) << "the follow distance on its side";
        ai->StopMoving();
    }
}

TEST_F(CompanionAITest, TheSidePointStateGoesToTheNearerSideOrOnlyTakesTheLeadersFacing) {
    struct Case {
        float x;
        bool moves;
        float goalX;
    };
    // The leader at 10 faces -x; the companion faces +x.
    for (const Case& k : {Case{10.2f, false, 0.0f}, Case{11.0f, true, 10.25f}, Case{9.0f, true, 9.75f}}) {
        Place(leader, 10.0f);
        Place(companion, k.x);
        companion.controller->SetFacing(0);
        ai->set_HasTurned(false);
        ai->ChangeState(CompanionAI::kSidePointState);
        Step();
        EXPECT_EQ(!NoDestination(ai), k.moves) << k.x;
        if (k.moves) {
            EXPECT_NEAR(ai->get_Destination().x, k.goalX, 1e-4f) << k.x;
        } else {
            EXPECT_FALSE(companion.controller->IsFacingRight()) << "it turned to face as the leader does";
        }
        ai->Resume();
        ai->StopMoving();
    }
}

TEST_F(CompanionAITest, TheOffsetMoveCountsAsArrivedAtNineTenthsAndStartsAgainNearOrPastTheLeader) {
    Place(leader, 0.0f);
    struct Case {
        float x;
        bool reachedBefore, reachedAfter;
    };
    const Case cases[] = {
        {2.6f, false, false}, {2.7f, false, true},  // 0.9 of the offset of 3
        {1.5f, true, true},                          // short of it, but beyond the near limit
        {0.9f, true, false},                         // within 1.0 of the leader
        {-1.5f, true, false},                        // on the leader's left
    };
    ai->SetModeAndEnterState5(true);
    ASSERT_TRUE(ai->IsInState(CompanionAI::kOffsetMoveState));
    EXPECT_TRUE(ai->get_OffsetActive());
    for (const Case& k : cases) {
        Place(companion, k.x);
        ai->set_OffsetReached(k.reachedBefore);
        ai->StopMoving();
        Step();
        EXPECT_EQ(ai->get_OffsetReached(), k.reachedAfter) << k.x;
        // Starting again it heads for the point 3 to the leader's right.
        if (k.reachedBefore && !k.reachedAfter) EXPECT_NEAR(ai->get_Destination().x, 3.0f, 1e-4f) << k.x;
    }
    ai->Resume();
    EXPECT_FALSE(ai->get_OffsetActive());
}

TEST_F(CompanionAITest, WithoutItsHelpTargetTheWaitReturnsToTheStateBeforeIt) {
    const Ref<CompanionHelpTrigger> hint = MakeZone<CompanionHelpTrigger>("Hint", Vector3(0, -20, 0), Vector3(1, 1, 1));
    hint->helpAnimation = 3;
    for (const int before : {CompanionAI::kIdleState, CompanionAI::kFreeState}) {
        ai->ChangeState(before);
        ai->SetHelpTargetAndState(hint);
        ASSERT_TRUE(ai->IsInWaitState());
        EXPECT_EQ(ai->get_WaitVariant(), 3) << "the volume's variant";
        Step();
        EXPECT_TRUE(ai->IsInWaitState()) << "held while the volume keeps it";
        ai->SetHelpTarget(nullptr);
        Step();
        EXPECT_EQ(ai->CurrentStateId(), before);
    }
}
