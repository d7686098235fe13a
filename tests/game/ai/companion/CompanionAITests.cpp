// The companion AI's decisions: when it follows, how far behind, the moving platform's rule, the
// answer to the leader's signal, the suspension's lock and the debug marker.
#include "game/ai/companion/CompanionAI.h"

#include <gtest/gtest.h>

#include "CompanionAIFixture.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/core/ConsoleVariable.h"
#include "game/triggers/CompanionHelpTrigger.h"

using namespace companiontest;

TEST_F(CompanionAITest, ItFollowsALeaderThatMovedAwayFromHalfAUnitOn) {
    struct Case {
        float leaderFrom, leaderTo;
        bool follows;
    };
    // The companion stands at 0 facing +x; the leader's reference tolerance is 3.
    const Case cases[] = {
        {-5.0f, 0.49f, false},  // moved away, but too close
        {-5.0f, 0.5f, true},
        {0.2f, 0.5f, false},    // still at its reference position
        {6.0f, 0.5f, false},    // came toward the companion
    };
    // The reference is stored at leaderFrom before the leader is put at leaderTo. From 0.2 to 0.5
    // is a move of 0.3, inside the tolerance of 3. From 6 to 0.5 is 5.5, well outside it, but the
    // direction is wrong.
    for (const Case& k : cases) {
        LeaderWalked(k.leaderFrom, k.leaderTo);
        EXPECT_EQ(ai->ShouldFollow(), k.follows) << k.leaderFrom << " -> " << k.leaderTo;
    }
    // Facing away from the leader it does not start either.
    LeaderWalked(-5.0f, 2.0f);
    // The walk from -5 to 2 would pass on both movement and distance, so the facing is what
    // decides here.
    companion.controller->SetFacing(1);
    EXPECT_FALSE(ai->ShouldFollow());
}

TEST_F(CompanionAITest, TheGroundFollowDistanceGrowsWithTheLeadersPaceAndShrinksOnItsSlope) {
    struct Case {
        float magnitude, expected;
    };
    // The distance rises evenly from 0.75 at rest to 1.5 at magnitude 1: half pace gives 0.75 +
    // 0.5 * 0.75 = 1.125. Magnitude 2 gets no more than 1 does.
    for (const Case& k : {Case{0.0f, 0.75f}, Case{0.5f, 1.125f}, Case{1.0f, 1.5f}, Case{2.0f, 1.5f}}) {
        leader.controller->set_MoveMagnitude(k.magnitude);
        EXPECT_NEAR(ai->GetFollowDistance(), k.expected, 1e-5f) << k.magnitude;
    }
    // The leader on a 60-degree slope: half of it.
    MakeSlope(60.0f, Vector3(10, 2, 0), 0.0f, 4.0f);
    Place(leader, 10.0f, 2.02f);
    // The motor needs steps on the slope before it reports the ground angle that the follow
    // distance depends on.
    Step(2);
    ASSERT_NEAR(leader.motor->GetGroundSlopeAngle(), 60.0f, 0.5f);
    // The loop above left the magnitude at 2, so it is set again once the steps are done. At full
    // pace the distance is 1.5, and half of that is the 0.75 expected.
    leader.controller->set_MoveMagnitude(1.0f);
    EXPECT_NEAR(ai->GetFollowDistance(), 0.75f, 0.01f);
}

TEST_F(CompanionAITest, OnAPlatformMovingFasterThanATenthItHasAlwaysLeftItsReference) {
    // The two speeds lie on either side of the limit of 0.1.
    for (const float speed : {0.05f, 0.5f}) {
        const Ref<GameObject> carrier = GameObject::Create("Carrier");
        carrier->transform()->set_position(Vector3(0, -3, 0));
        const Ref<AutoparentCharacter> platform =
            MakeZone<AutoparentCharacter>("Platform", Vector3(0, -3, 0), Vector3(1, 1, 1));
        // The volume hangs under the carrier, so moving the carrier moves the platform and whoever
        // is attached to it.
        platform->transform()->SetParent(carrier->transform(), true);
        Step();
        // Stored anew in each round, because the companion is not put back between them. The
        // carrier is still at x 0 here, so later its x is exactly the distance carried, which the
        // position check below adds to the reference.
        ai->StoreReferencePosition();
        companion.controller->AttachToPlatform(platform);
        for (int i = 0; i < 10; ++i) {
            carrier->transform()->set_position(carrier->transform()->position() + Vector3(speed * kDt, 0, 0));
            Step();
        }
        EXPECT_NEAR(companion.Position().x, ai->get_ReferenceX() + carrier->transform()->position().x, 0.05f)
            << "carried, it stays where it stood on the platform";
        // In both rounds the companion keeps its place on the platform, so a true at 0.5 comes
        // from the platform's speed and not from a walk away.
        EXPECT_EQ(ai->HasLeftReferencePosition(), speed > 0.1f) << speed;
        companion.controller->DetachFromPlatform();
        // The next round builds a new carrier, so the companion must not stay a child of this one.
        companion.go->transform()->SetParent(Ref<Transform>(), true);
        Step();
    }
}

TEST_F(CompanionAITest, AHeldCompanionFarEnoughAnswersTheLeadersSignalAQuarterSecondLater) {
    // The volume lies far below the floor, out of both characters' reach. It takes effect by being
    // handed to the AI as the help target.
    const Ref<CompanionHelpTrigger> hint =
        MakeZone<CompanionHelpTrigger>("Hint", Vector3(0, -20, 0), Vector3(1, 1, 1));
    struct Case {
        const char* name;
        int state;  // 6 waiting in the hint volume, 2 locked, 0 following
        float leaderX;
        bool reacts;
    };
    const Case cases[] = {
        {"waiting, 8 away", CompanionAI::kWaitState, 8.0f, true},
        {"waiting, 7.9 away", CompanionAI::kWaitState, 7.9f, false},
        {"locked, 8 away", CompanionAI::kLockedState, 8.0f, true},
        {"following, 8 away", CompanionAI::kFreeState, 8.0f, false},
    };
    for (const Case& k : cases) {
        // Brings the companion back to following, which is also the state the last case needs. The
        // reaction bool is cleared next, or a true from the case before would fail the "not yet"
        // check.
        ai->Resume();
        companion.controller->SetBool(CompanionAI::kSignalReactionBool, false);
        if (k.state == CompanionAI::kWaitState) ai->SetHelpTargetAndState(hint);
        if (k.state == CompanionAI::kLockedState) ai->Suspend(true, true);
        ASSERT_EQ(ai->CurrentStateId(), k.state) << k.name;
        Place(leader, k.leaderX);
        // The leader's shared state asks the other character's AI.
        ai->FollowStep();
        // The first check comes 0.2 s after the signal, before the quarter second is up. The next
        // 0.1 s takes it to about 0.3 s, past the delay.
        Step(int(0.2f / kDt));
        EXPECT_FALSE(companion.controller->GetBool(CompanionAI::kSignalReactionBool)) << k.name << ": not yet";
        Step(int(0.1f / kDt));
        EXPECT_EQ(companion.controller->GetBool(CompanionAI::kSignalReactionBool), k.reacts) << k.name;
    }
}

TEST_F(CompanionAITest, SuspendingLeavesTheLockToItsSecondArgumentAndResumingEndsTheSuspension) {
    for (const bool lock : {false, true}) {
        // Entering the locked state sets the lock, and the second argument is applied after that.
        // With false the companion is therefore in the locked state without being locked.
        ai->Suspend(true, lock);
        EXPECT_TRUE(ai->IsInState(CompanionAI::kLockedState));
        EXPECT_EQ(ai->IsStateLocked(), lock) << "the locked state locked it on entry; the last call decides";
        EXPECT_TRUE(ai->get_Suspended());
        EXPECT_TRUE(ai->get_SuspendedB()) << "it was in control";
        // In the second round the lock is still set at this call, so Resume has to get past it to
        // reach the free state.
        ai->Resume();
        EXPECT_TRUE(ai->IsInState(CompanionAI::kFreeState));
        EXPECT_FALSE(ai->get_Suspended()) << "leaving the locked state ends the suspension";
    }
}

TEST_F(CompanionAITest, TheDebugMarkerLivesWhileTheSwitchIsOn) {
    ConsoleVariable* debugSwitch = ai->get_DebugSwitch();
    ASSERT_NE(debugSwitch, nullptr);
    debugSwitch->SetInt(1);
    Step();
    const Ref<GameObject> marker = ai->get_DebugMarker();
    EXPECT_TRUE(marker);
    debugSwitch->SetInt(0);
    Step(2);
    EXPECT_FALSE(ai->get_DebugMarker());
    // The reference held by the test is checked as well as the AI's own, since a cleared field
    // alone would not prove that the object was destroyed.
    EXPECT_FALSE(marker) << "its object is gone";
}

TEST_F(CompanionAITest, AMissingLeaderAnswersNoAndZero) {
    const Ref<CompanionAI> lone = GameObject::Create("Lone")->AddComponent<CompanionAI>();
    Step();
    EXPECT_FALSE(lone->ShouldFollowLeader());
    EXPECT_FALSE(lone->ShouldFollow());
    EXPECT_EQ(lone->GetFollowDistance(), 0.0f);
    EXPECT_EQ(lone->GetLeaderDistanceX(), 0.0f);
    // The sign has no zero answer here: without a leader it is +1, while the distances and the
    // direction are zero.
    EXPECT_EQ(lone->SignTowardLeader(), 1.0f);
    EXPECT_FALSE(lone->LeaderHasLeftReference());
    EXPECT_TRUE(lone->GetFollowDirection() == Vector3::zero);
    // Without a controller the state entries do nothing.
    lone->Resume();
    lone->PlayWaitAnimation(3);
    // The state change itself still happens without a controller.
    EXPECT_TRUE(lone->IsInState(CompanionAI::kFreeState));
}
