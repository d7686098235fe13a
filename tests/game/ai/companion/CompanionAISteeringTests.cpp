// How the companion steers and answers: the quantised horizontal answer, the route planning's
// throttle and replanning, the fallback point after a failed route, and the turn toward the
// leader that waits for the next action reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../NavGraphTestSupport.h"
#include "CompanionAIFixture.h"
#include "engine/scene/Time.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/triggers/CompanionPointTrigger.h"

using namespace companiontest;

TEST(CompanionAIAnswers, TheHorizontalAnswerComesInStepsOfATwentiethWithinTheSpeedScale) {
    struct Case {
        float steering, speedScale, answer;
    };
    const Case cases[] = {
        {0.53f, 1.0f, 0.5f}, {0.1f, 1.0f, 0.11f}, {-0.1f, 1.0f, -0.1f}, {0.07f, 1.0f, 0.05f},
        {2.0f, 0.6f, 0.6f},  {-2.0f, 0.6f, -0.6f}, {0.04f, 1.0f, 0.0f},  {-0.53f, 1.0f, -0.5f},
        {1.0f, 1.0f, 1.0f},  {0.125f, 1.0f, 0.11f},  // 12.5 rounds to 12 (halves to even)
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(CompanionAI::QuantiseHorizontal(k.steering, k.speedScale), k.answer)
            << k.steering << " at " << k.speedScale;
}

namespace {

// A free-moving companion beside a wall it cannot see past, and two nodes over the wall's top.
class CompanionRouteTest : public CompanionAITest {
protected:
    void SetUp() override {
        CompanionAITest::SetUp();
        wall = MakeBox("Wall", Vector3(2, 1.5f, 0), Vector3(0.4f, 3, 4));
        graph = navtest::MakeNavRow({Vector3(0.5f, 4, 0), Vector3(4, 4, 0)});
        ai->SetWaypointNetwork(graph);
        ai->ChangeState(CompanionAI::kIdleState);
        // Floating a unit above the floor, as it would swim.
        companion.controller->set_IsMotorOverridden(true);
        companion.motor->set_GroundingEnabled(false);
        companion.motor->set_GravityActive(false);
        Place(companion, 0.0f, 1.0f);
        Place(leader, -6.0f);
        Step();
    }
    // One planned move toward the goal, with the route permit given first.
    void PlanTo(const Vector3& goal) {
        ai->SetRouteQueryAllowed(true);
        ai->RouteMoveTo(goal);
    }

    Ref<BoxCollider> wall;
    Ref<NavNodeGraph> graph;
};

}  // namespace

TEST_F(CompanionRouteTest, ItPlansAtMostOnceInEachPlanningPeriod) {
    std::vector<float> queries;
    for (int frame = 0; frame < int(1.6f / kDt); ++frame) {
        // A goal far from the last one each frame, so that only the permit holds planning back.
        const Vector3 goal(frame % 2 ? 4.0f : 5.0f, 1.0f, 0.0f);
        const bool permitted = ai->get_RouteQueryAllowed();
        ai->RouteMoveTo(goal);
        if (permitted && !ai->get_RouteQueryAllowed()) queries.push_back(Time::time());
        Step();
    }
    // The first used the permit it started with; from then on one per period.
    ASSERT_GE(queries.size(), 3u);
    for (size_t i = 2; i < queries.size(); ++i)
        EXPECT_GE(queries[i] - queries[i - 1], ai->planningDelay - 1e-3f) << "query " << i;
}

TEST_F(CompanionRouteTest, AGoalNearTheLastPlannedOneKeepsTheRouteUnlessThatQueryFailed) {
    const Vector3 goal(4.0f, 1.0f, 0.0f);
    PlanTo(goal);
    ASSERT_FALSE(ai->get_RouteFailed()) << "over the wall by the two nodes";
    ASSERT_TRUE(ai->get_LastPlannedGoal() == goal);
    struct Case {
        float offset;
        bool failedBefore, replans;
    };
    for (const Case& k : {Case{0.4f, false, false}, Case{0.6f, false, true}, Case{0.4f, true, true}}) {
        ai->set_LastPlannedGoal(goal);
        ai->set_RouteFailed(k.failedBefore);
        const Vector3 next = goal + Vector3(0, k.offset, 0);
        PlanTo(next);
        EXPECT_EQ(ai->get_LastPlannedGoal() == next, k.replans) << k.offset << (k.failedBefore ? " after a failure" : "");
    }
    // In plain sight it goes straight there.
    PlanTo(Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_FALSE(ai->get_RouteFailed());
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 1.0f);
    EXPECT_FLOAT_EQ(ai->get_Destination().y, 2.0f);
}

TEST_F(CompanionRouteTest, AFailedRouteHeadsForTheNearestReachableFallbackPoint) {
    // The leader behind a wall too high for the nodes: no route reaches it.
    MakeBox("High wall", Vector3(10, 10, 0), Vector3(0.4f, 20, 4));
    Place(leader, 14.0f);
    const Ref<CompanionPointTrigger> points =
        MakeZone<CompanionPointTrigger>("Points", Vector3(0, -20, 0), Vector3(1, 1, 1));
    const Ref<GameObject> unreachable = GameObject::Create("Beyond");
    unreachable->transform()->set_position(Vector3(12, 1, 0));
    const Ref<GameObject> reachable = GameObject::Create("Over the wall");
    reachable->transform()->set_position(Vector3(4, 1, 0));
    points->fallbackPoints = {unreachable->transform(), reachable->transform()};
    companion.controller->set_PointVolume(points);
    ai->ChangeState(CompanionAI::kRouteState);
    ai->SetRouteQueryAllowed(true);
    Step();
    EXPECT_TRUE(ai->get_SoloFreeMode()) << "it moves freely, its leader on foot";
    EXPECT_TRUE(ai->get_FallbackPoint().SameHandle(reachable->transform()));
    EXPECT_TRUE(ai->get_HeadingToFallback());
    EXPECT_NEAR(ai->get_Destination().x, 4.0f, 1e-4f);
}

TEST_F(CompanionAITest, TurningTowardTheLeaderHappensOnceUntilTheNextActionReset) {
    Place(leader, 5.0f);
    ai->ChangeState(CompanionAI::kIdleState);
    struct Case {
        bool resetFirst, turns;
    };
    // Each time it faces away from the leader, 5 away (beyond the auto-turn distance of 4).
    for (const Case& k : {Case{false, true}, Case{false, false}, Case{true, true}}) {
        companion.controller->SetFacing(1);
        if (k.resetFirst) ai->OnActionStateReset();
        ai->TurnTowardLeader();
        EXPECT_EQ(companion.controller->IsFacingRight(), k.turns) << (k.resetFirst ? "after a reset" : "");
        EXPECT_TRUE(ai->get_HasTurned());
    }
    // Within the auto-turn distance it does not turn.
    ai->OnActionStateReset();
    Place(leader, 3.9f);
    companion.controller->SetFacing(1);
    ai->TurnTowardLeader();
    EXPECT_FALSE(companion.controller->IsFacingRight());
}

TEST_F(CompanionAITest, TheVerticalAnswerTakesTheFirstOfUpRequestWaterEntryAndDownRequestOverTheSteering) {
    struct Case {
        bool up, enteredWater, down;
        float expected;
    };
    for (const Case& k : {Case{false, false, false, -0.4f}, Case{true, false, true, 1.0f}, Case{false, true, true, 1.0f},
                          Case{false, false, true, -1.0f}}) {
        ai->set_MoveInputY(-0.4f);
        ai->set_LedgeRequested(k.up);
        ai->set_DropRequested(k.down);
        companion.controller->Water().waterEntered = k.enteredWater;
        EXPECT_FLOAT_EQ(ai->AnswerVertical(), k.expected) << k.up << k.enteredWater << k.down;
    }
}

// Button 1: a queued jump or a climb beginning presses; the press the companion makes for itself
// in the hang (the leader gone on, the companion facing away from it) is held back while its
// input points a way, unless a stance volume makes that test refuse.
TEST_F(CompanionAITest, TheJumpAnswerHoldsBackTheHangPressWhileTheInputPointsAWay) {
    struct Case {
        bool queued, hang;
        float inputX;
        int inStance;
        bool pressed;
    };
    const Case cases[] = {
        {false, true, 0.0f, 0, true},  {false, true, 0.5f, 0, false}, {false, true, -0.5f, 0, false},
        {false, true, 0.1f, 0, true},  {false, true, 0.5f, 1, true},  {true, false, 0.5f, 0, true},
        {true, true, -0.5f, 0, true},  {false, false, 0.0f, 0, false},
    };
    LeaderWalked(-5.0f, 2.0f);
    companion.controller->SetFacing(1);  // away from the leader
    ASSERT_TRUE(ai->LeaderHasLeftReference());
    for (const Case& k : cases) {
        companion.controller->SetCurrentRecord(k.hang ? CharacterAnimBase::StateHash(17) : CharacterAnimBase::StateHash(0));
        companion.controller->get_queuedJump() = k.queued;
        companion.controller->set_InputX(k.inputX);
        companion.controller->set_InStanceVolume(k.inStance);
        EXPECT_EQ(ai->AnswerButton1Pressed(), k.pressed) << k.queued << k.hang << " " << k.inputX << " " << k.inStance;
        EXPECT_FALSE(companion.controller->get_queuedJump()) << "cleared";
    }
}
