// BaseAI's movement: moves and their arrival, route planning with its permit, the move input's
// speed, the climb decision, routes built from search nodes, node candidates and the
// route-crossing test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "NavGraphTestSupport.h"
#include "game/ai/AIRoute.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/triggers/LedgeTrigger.h"

namespace {

using namespace chartest;

// Offers two kinds of subject: a bare BaseAI that a test moves by setting its position, and a full
// character whose controller supplies the speed, the ledge state and the animator. In both cases a
// test calls MoveTo to set the goal and then MoveStep by hand for one step of steering, so the
// result can be read without letting frames run.
class BaseAIMovementTest : public ControllerTest {
protected:
    // An AI without a controller, at the position.
    Ref<BaseAI> MakeAI(const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create("AI");
        go->transform()->set_position(at);
        const Ref<BaseAI> ai = go->AddComponent<BaseAI>();
        // Each move that ends adds one entry, true for an arrival and false for an end without
        // one. Walkers are not subscribed, so `ends` tells nothing about them.
        ai->AIEvent += [this](BaseAI*, BaseAIEventArgs* args) { ends.push_back(args->Arrived); };
        return ai;
    }
    // A character whose BaseAI awoke after its controller.
    struct Walker {
        Character c;
        Ref<BaseAI> ai;
        Vector3 Position() const { return c.Position(); }
    };
    Walker MakeWalker(float x = 0.0f) {
        Walker w;
        w.c = MakeCharacter(Vector3(x, kRadius * 0.1f, 0), true,
                            [&](TestCharacter& t) { w.ai = t.gameObject()->AddComponent<BaseAI>(); });
        Step(10);
        return w;
    }
    // A graph of nodes (ids 1, 2, ...) at the positions, each linked both ways to its neighbours.
    Ref<NavNodeGraph> MakeRow(const std::vector<Vector3>& positions) {
        const Ref<NavNodeGraph> graph = navtest::MakeNavRow(positions);
        Step();
        return graph;
    }
    // Lists the stored points from the bottom of the route to the top, which is from the goal back
    // towards the AI. The last value is the point that follows the current waypoint.
    static std::vector<float> RouteXs(const Ref<BaseAI>& ai) {
        std::vector<float> xs;
        for (const Vector3& p : ai->get_Route()) xs.push_back(p.x);
        return xs;
    }
    Ref<NavNode> MakeNode(const std::string& name, const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        return go->AddComponent<NavNode>();
    }

    std::vector<bool> ends;
};

// ---- moves ----

TEST_F(BaseAIMovementTest, ATargetWithinTheTolerancesIsTheWaypointAndTheNextStepArrives) {
    const Ref<BaseAI> ai = MakeAI(Vector3(2, 1, 0));
    ai->SetWaypointNetwork(MakeRow({Vector3(0, 1, 0), Vector3(4, 1, 0)}));
    // The target is 0.2 away in x and in y. That is close enough to skip the graph, so MoveTo
    // spends no permit even though a network is set.
    const Vector3 target(2.2f, 1.2f, 0);
    ai->MoveTo(false, target);
    EXPECT_TRUE(ai->get_Waypoint() == target);
    EXPECT_TRUE(ai->get_RouteQueryAllowed()) << "no route query for it";
    EXPECT_TRUE(ends.empty()) << "the arrival is the next step's to tell";
    EXPECT_TRUE(ai->MoveStep());
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    EXPECT_FALSE(ai->get_HasDestination());
}

TEST_F(BaseAIMovementTest, ADestinationOfExactlyZeroIsNone) {
    const Ref<BaseAI> ai = MakeAI(Vector3(5, 1, 0));
    // The input starts at a value other than zero, so that the zero read later shows that ending
    // the move cleared it.
    ai->set_MoveInputX(1.0f);
    // The zero vector doubles as the mark for "no destination", so an AI can't be sent to the
    // exact origin. The comparison is exact: 0.001 away in x, as below, already counts as a goal.
    ai->MoveTo(false, Vector3::zero);
    EXPECT_TRUE(ai->HasNoTarget());
    EXPECT_TRUE(ai->MoveStep()) << "the move ends at once";
    EXPECT_EQ(ends, (std::vector<bool>{false})) << "reported as not arrived";
    EXPECT_EQ(ai->get_MoveInputX(), 0.0f) << "stopped";
    // Anywhere else near it is a destination.
    ai->MoveTo(false, Vector3(0.001f, 0, 0));
    EXPECT_FALSE(ai->HasNoTarget());
    EXPECT_FALSE(ai->MoveStep());
}

TEST_F(BaseAIMovementTest, WithoutAGraphTheAIWalksStraightAndArrivesOnlyAtTheDestination) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0.5f, 0));
    ai->MoveTo(false, Vector3(-4, 0.5f, 0));
    // With no nodes in between, the destination itself is the waypoint and the first leg is also
    // the last.
    EXPECT_TRUE(ai->IsOnFinalLeg());
    EXPECT_FALSE(ai->MoveStep());
    EXPECT_TRUE(ai->get_MovingLeft());
    EXPECT_LT(ai->get_MoveInputX(), 0.0f);
    // This is 0.2 off in x and 0.1 off in y, within the tolerances, so the move ends as arrived
    // without an exact match.
    ai->transform()->set_position(Vector3(-3.8f, 0.6f, 0));
    EXPECT_TRUE(ai->MoveStep());
    EXPECT_EQ(ends, (std::vector<bool>{true}));
}

// The stand-in and the graph's own query agree on a row of nodes in the open: the nearest node
// to each end, along the links.
TEST_F(BaseAIMovementTest, ARouteQueryGivesTheRouteThroughTheNodesAndUsesThePermit) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0.5f, 0));
    ai->SetWaypointNetwork(MakeRow({Vector3(2, 0.5f, 0), Vector3(4, 0.5f, 0), Vector3(6, 0.5f, 0)}));
    // The query from x = 0 to x = 7 yields the nodes at 2, 4 and 6. The first is taken off at once
    // as the waypoint, which leaves 6 and 4 in the route.
    ai->MoveTo(false, Vector3(7, 0.5f, 0));
    EXPECT_FALSE(ai->get_RouteQueryAllowed()) << "the permit is used up";
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 2.0f);
    EXPECT_EQ(RouteXs(ai), (std::vector<float>{6.0f, 4.0f})) << "the goal at the bottom";
    // Through the nodes to the destination: each waypoint in turn.
    std::vector<float> waypoints;
    for (float x : {2.0f, 4.0f, 6.0f, 7.0f}) {
        ai->transform()->set_position(Vector3(x, 0.5f, 0));
        // The waypoint is noted before the step, since MoveStep replaces it when the AI stands on
        // it. Once the route is empty, the destination at 7 becomes the waypoint, and reaching
        // that is the one arrival reported; the nodes on the way add nothing to `ends`.
        waypoints.push_back(ai->get_Waypoint().x);
        ai->MoveStep();
    }
    EXPECT_EQ(waypoints, (std::vector<float>{2.0f, 4.0f, 6.0f, 7.0f}));
    EXPECT_EQ(ends, (std::vector<bool>{true}));
}

TEST_F(BaseAIMovementTest, WithoutAPermitASecondMoveKeepsTheOldRoute) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0.5f, 0));
    ai->SetWaypointNetwork(MakeRow({Vector3(2, 0.5f, 0), Vector3(4, 0.5f, 0), Vector3(6, 0.5f, 0)}));
    ai->MoveTo(false, Vector3(7, 0.5f, 0));
    // The first move has used the permit, so this one stores the new destination and nothing else.
    // Until the next query the AI goes on towards 2, 4 and 6, although its goal now lies the other
    // way.
    ai->MoveTo(false, Vector3(-9, 0.5f, 0));
    EXPECT_FLOAT_EQ(ai->get_Destination().x, -9.0f);
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 2.0f);
    EXPECT_EQ(RouteXs(ai), (std::vector<float>{6.0f, 4.0f}));
    // A new route is asked for.
    ai->MoveToNewRoute(Vector3(1, 0.5f, 0));
    EXPECT_FALSE(ai->get_RouteQueryAllowed());
    // MoveToNewRoute has planned although no permit was left. The AI at 0 and the goal at 1 both
    // have the node at 2 nearest, so the route is that one node: it became the waypoint and
    // nothing is left behind it.
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 2.0f);
    EXPECT_TRUE(ai->get_Route().empty());
}

TEST_F(BaseAIMovementTest, WithoutAPermitOrAnEarlierRouteTheAIWalksStraightMeanwhile) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0.5f, 0));
    ai->SetWaypointNetwork(MakeRow({Vector3(2, 0.5f, 0), Vector3(4, 0.5f, 0)}));
    ai->SetRouteQueryAllowed(false);
    ai->MoveTo(false, Vector3(5, 0.5f, 0));
    // A query would have made the node at 2 the waypoint, so 5 shows that none ran and that the
    // destination stands in for it.
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 5.0f);
    EXPECT_FALSE(ai->MoveStep()) << "a move under way, not one without a destination";
    EXPECT_TRUE(ends.empty());
    EXPECT_GT(ai->get_MoveInputX(), 0.0f);
}

TEST_F(BaseAIMovementTest, StandingBetweenTheFirstTwoRoutePointsSkipsTheFirst) {
    const Ref<BaseAI> ai = MakeAI(Vector3(2.5f, 0.5f, 0));
    ai->SetWaypointNetwork(MakeRow({Vector3(2, 0.5f, 0), Vector3(4, 0.5f, 0), Vector3(6, 0.5f, 0)}));
    ai->MoveTo(false, Vector3(7, 0.5f, 0));
    // At x = 2.5 the AI is already past the node at 2 on its way to 4, and going to 2 first would
    // mean turning back. The first point is dropped, 4 becomes the waypoint and 6 alone remains.
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 4.0f);
    EXPECT_EQ(RouteXs(ai), (std::vector<float>{6.0f}));
}

TEST_F(BaseAIMovementTest, AFailedQueryKeepsTheRouteItHeld) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0.5f, 0));
    ai->SetWaypointNetwork(MakeRow({Vector3(2, 0.5f, 0), Vector3(4, 0.5f, 0)}));
    ai->MoveTo(false, Vector3(5, 0.5f, 0));
    ASSERT_FLOAT_EQ(ai->get_Waypoint().x, 2.0f);
    // A goal no node can reach (farther than any link from every node).
    ai->MoveToNewRoute(Vector3(200, 0.5f, 0));
    EXPECT_FLOAT_EQ(ai->get_Destination().x, 200.0f);
    // The waypoint was 2 with 4 still in the route. The failed query stores the new destination
    // but finds no points, so the next one of the old route is taken, which empties it.
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 4.0f) << "on along the route held before";
    EXPECT_TRUE(ai->get_Route().empty());
}

// ---- the move input ----

TEST_F(BaseAIMovementTest, TheSpeedRunsFromTheArrivalSpeedToTheMoveSpeedAtTheSlowDownDistance) {
    Walker w = MakeWalker();
    w.c.controller->moveSpeed = 2.0f;
    const Vector3 p = w.Position();
    struct Case {
        float distance, speed;
    };
    // The rows fit 0.11 + (2 - 0.11) * (distance / 3)^2, held at the move speed from a distance of
    // 3 on. At 0.3 the ratio is 0.1, its square 0.01 and the speed 0.1289; at 1.5 the ratio is
    // 0.5, its square 0.25 and the speed 0.5825. A goal on the left gives the same size with a
    // minus sign.
    for (const Case& k : {Case{0.3f, 0.11f + (2.0f - 0.11f) * 0.01f}, Case{1.5f, 0.11f + (2.0f - 0.11f) * 0.25f},
                          Case{3.0f, 2.0f}, Case{8.0f, 2.0f}, Case{-8.0f, -2.0f}}) {
        // No frame runs inside the loop, so the character stays at p and each distance is exact.
        w.ai->MoveTo(true, p + Vector3(k.distance, 0, 0));
        EXPECT_FALSE(w.ai->MoveStep());
        EXPECT_NEAR(w.ai->get_MoveInputX(), k.speed, 1e-4f) << k.distance;
    }
    // A speed override of the controller's wins.
    w.c.controller->set_SpeedOverride(0.7f);
    w.ai->MoveTo(true, p + Vector3(8, 0, 0));
    w.ai->MoveStep();
    // At a distance of 8 the curve would give the full 2.0, so 0.7 can come only from the
    // override.
    EXPECT_FLOAT_EQ(w.ai->get_MoveInputX(), 0.7f);
}

TEST_F(BaseAIMovementTest, InsideTheXToleranceTheDirectionStays) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0, 0));
    // The waypoint lies 3 higher, so being close to it in x alone is not an arrival. The move
    // stays under way and the choice of direction can be seen by itself.
    ai->MoveTo(true, Vector3(-2, 3, 0));
    ai->MoveStep();
    ASSERT_TRUE(ai->get_MovingLeft());
    ai->transform()->set_position(Vector3(-2.1f, 0, 0));  // past it in x, still far below
    ai->MoveStep();
    EXPECT_TRUE(ai->get_MovingLeft()) << "no turning back and forth about the waypoint";
    // This is 0.5 past the waypoint and outside the x tolerance, so now the AI does turn to the
    // right; the 0.1 before was inside it.
    ai->transform()->set_position(Vector3(-2.5f, 0, 0));
    ai->MoveStep();
    EXPECT_FALSE(ai->get_MovingLeft());
}

// ---- the climb decision ----

struct ClimbRow {
    const char* name;
    float below;  // how far the character's position lies below the ledge's height point
    float ahead;  // how far ahead of it (along +x) the height point lies
    bool climbing, hangBlocked;
    float waypointAhead;  // where the waypoint lies along +x from the character
    bool requested, fromHanging;
};
class ClimbDecisionTest : public BaseAIMovementTest, public ::testing::WithParamInterface<ClimbRow> {};

TEST_P(ClimbDecisionTest, TheAIAsksForTheLedgeOnlyInItsHeightWindowOrToLeaveItBackwards) {
    const ClimbRow& row = GetParam();
    Walker w = MakeWalker();
    const Vector3 p = w.Position();
    // No frame runs: the volume's own reports would change the controller.
    const Ref<LedgeTrigger> ledge = MakeZone<LedgeTrigger>("Ledge", p + Vector3(row.ahead, row.below, 0), Vector3(1, 1, 1));
    w.c.controller->Ledges().CurrentLedge = ledge;
    w.c.controller->isOnLedge = row.climbing;
    w.c.controller->hangBlocked = row.hangBlocked;
    // Raised beforehand so that a row without a request can show that it is let go.
    w.ai->set_HoldDirection(true);
    w.ai->MoveTo(true, p + Vector3(row.waypointAhead, 0, 0));
    w.ai->UpdateClimbDecision();
    EXPECT_EQ(w.ai->get_LedgeRequested(), row.requested);
    // The hanging flag is compared only for rows that make a request; in the others its value is
    // left open.
    if (row.requested) EXPECT_EQ(w.ai->get_LedgeFromHanging(), row.fromHanging);
    else EXPECT_FALSE(w.ai->get_HoldDirection()) << "no decision: the held direction is let go";
}
// The heights bracket the window from both sides: 0.05 is refused and 0.15 accepted, 2.15 accepted
// and 2.25 refused. A character that is not climbing asks for a ledge ahead of it when hanging is
// not blocked. One that is climbing asks when the waypoint lies behind it, and that request is
// marked as made from hanging.
const ClimbRow kClimbRows[] = {
    {"InTheWindow", 1.0f, 0.5f, false, false, 2.0f, true, false},
    {"JustAboveTheLowerBound", 0.15f, 0.5f, false, false, 2.0f, true, false},
    {"TooLittleBelow", 0.05f, 0.5f, false, false, 2.0f, false, false},
    {"JustBelowTheUpperBound", 2.15f, 0.5f, false, false, 2.0f, true, false},
    {"TooFarBelow", 2.25f, 0.5f, false, false, 2.0f, false, false},
    {"LedgeBehind", 1.0f, -0.5f, false, false, 2.0f, false, false},
    {"HangBlocked", 1.0f, 0.5f, false, true, 2.0f, false, false},
    {"ClimbingWithTheWaypointBehind", 1.0f, 0.5f, true, false, -2.0f, true, true},
    {"ClimbingWithTheWaypointAhead", 1.0f, 0.5f, true, false, 2.0f, false, false},
};
// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, ClimbDecisionTest, ::testing::ValuesIn(kClimbRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A decision keeps the held direction, unless one of the action bools is up.
TEST_F(BaseAIMovementTest, AnActionBoolLetsTheHeldDirectionGo) {
    Walker w = MakeWalker();
    const Vector3 p = w.Position();
    w.c.controller->Ledges().CurrentLedge = MakeZone<LedgeTrigger>("Ledge", p + Vector3(0.5f, 1.0f, 0), Vector3(1, 1, 1));
    w.ai->MoveTo(true, p + Vector3(2, 0, 0));
    const size_t warnings = testsupport::LoggedText(LogType::Warning).size();
    for (const bool action : {false, true}) {
        w.c.animator->SetBool(CharacterAnimBase::kActionParameter, action);
        // Raised again in each pass, so that both start from a held direction. The request is made
        // with the action bool down and up alike; what differs is whether the hold survives it.
        w.ai->set_HoldDirection(true);
        w.ai->UpdateClimbDecision();
        EXPECT_TRUE(w.ai->get_LedgeRequested());
        EXPECT_EQ(w.ai->get_HoldDirection(), !action);
    }
    EXPECT_EQ(testsupport::LoggedText(LogType::Warning).size(), warnings) << "bools the controller lacks are not asked for";
}

// ---- routes from search nodes ----

TEST_F(BaseAIMovementTest, ARouteRunsFromTheNodeBackToTheFirstNodeAfterTheStart) {
    const Ref<BaseAI> ai = MakeAI(Vector3(-1, 0, 0));
    const Ref<NavNode> start = MakeNode("Start", Vector3(0, 0, 0));
    const Ref<NavNode> a = MakeNode("A", Vector3(1, 0, 0));
    const Ref<NavNode> b = MakeNode("B", Vector3(2, 0, 0));
    const Ref<NavNode> goal = MakeNode("Goal", Vector3(3, 0, 0));
    // The parents are set by hand to what a search would leave behind: Goal came from B, B from A
    // and A from Start. BuildRoute follows them backwards, which is why the goal ends up at the
    // bottom.
    SetNavSearchParent(a, start);
    SetNavSearchParent(b, a);
    SetNavSearchParent(goal, b);
    ai->BuildRoute(goal);
    EXPECT_EQ(RouteXs(ai), (std::vector<float>{3.0f, 2.0f, 1.0f})) << "the goal at the bottom, the start left out";
    ai->AdvanceWaypoint();
    EXPECT_FLOAT_EQ(ai->get_Waypoint().x, 1.0f) << "the top comes first";

    // A node that is its own parent ends the route with the points so far.
    SetNavSearchParent(a, a);
    ai->BuildRoute(goal);
    // The walk ends at A and leaves that last node out, as it did with Start, so just 3 and 2
    // remain.
    EXPECT_EQ(RouteXs(ai), (std::vector<float>{3.0f, 2.0f}));
    // No node: only the AI's position.
    ai->BuildRoute(Ref<NavNode>());
    EXPECT_EQ(RouteXs(ai), (std::vector<float>{-1.0f}));
    // A cycle of parents ends too.
    SetNavSearchParent(a, b);
    // A and B are now each other's parent, so the walk from Goal reaches no node without one. If
    // nothing bounded it, this call would not return.
    ai->BuildRoute(goal);
    EXPECT_FALSE(ai->get_Route().empty());
}

TEST_F(BaseAIMovementTest, TheNodeCandidatesAreAtMostEightNearestWithinTheNodeRadius) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 0, 0));
    std::vector<Vector3> positions;
    // The nodes are made from x = 10 down to 1, so the ascending start list expected below has to
    // come from sorting by distance, not from the order in the graph.
    for (int i = 10; i >= 1; --i) positions.push_back(Vector3(float(i), 0, 0));
    const Ref<NavNodeGraph> graph = MakeRow(positions);
    const float radius = NavNodeRadius(*graph);
    // One beyond the radius from both ends of the search.
    const Ref<GameObject> far = GameObject::Create("Far");
    far->transform()->SetParent(graph->transform(), false);
    far->transform()->set_position(Vector3(0, radius + 11.0f, 0));
    const Ref<NavNode> farNode = far->AddComponent<NavNode>();
    farNode->Index = 99;
    graph->Nodes.push_back(farNode);
    ai->SetWaypointNetwork(graph);
    ai->RefreshNodeCandidates(Vector3(10, 0, 0));
    std::vector<float> start, goal;
    for (const Ref<NavNode>& n : ai->get_StartCandidates()) start.push_back(n->transform()->position().x);
    for (const Ref<NavNode>& n : ai->get_GoalCandidates()) goal.push_back(n->transform()->position().x);
    // The limit is 8 out of ten nodes in reach. Seen from the AI at 0 the nodes at 9 and 10 drop
    // out, and seen from the goal at 10 those at 2 and 1 do.
    EXPECT_EQ(start, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(goal, (std::vector<float>{10, 9, 8, 7, 6, 5, 4, 3}));
    // With room for 20 the limit no longer cuts the list, so it is the radius that keeps the count
    // at 10 of the 11 nodes.
    ai->maxNodeCandidates = 20;
    ai->RefreshNodeCandidates(Vector3(10, 0, 0));
    EXPECT_EQ(ai->get_StartCandidates().size(), 10u) << "the far node is left out";
    ai->SetWaypointNetwork(Ref<NavNodeGraph>());
    ai->RefreshNodeCandidates(Vector3(10, 0, 0));
    // Without a graph the earlier candidates are cleared, so none from the former network stay in
    // use.
    EXPECT_TRUE(ai->get_StartCandidates().empty());
}

// ---- the route-crossing test ----

TEST_F(BaseAIMovementTest, RouteIntersectsTestsEachSegmentToTheDestination) {
    const Ref<BaseAI> ai = MakeAI(Vector3(0, 5, 0));
    const auto box = [](const std::string& name, const Vector3& at, int layer) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.5f, 0.5f, 0.5f));
        return go->transform();
    };
    const Ref<Transform> onSecondLeg = box("On the second leg", Vector3(6, 7, 0), 0);
    const Ref<Transform> aside = box("Aside", Vector3(6, 12, 0), 0);
    Step();
    EXPECT_FALSE(ai->RouteIntersects(Ref<Transform>(), 0)) << "no destination, no route";

    // The route goes up to (4, 7), then on to the destination (8, 7).
    ai->MoveTo(true, Vector3(8, 7, 0));
    const Ref<NavNode> start = MakeNode("Start", Vector3(0, 5, 0));
    const Ref<NavNode> corner = MakeNode("Corner", Vector3(4, 7, 0));
    SetNavSearchParent(corner, start);
    ai->BuildRoute(corner);
    // Start is left out, so the corner is the one stored point. The box spans y 6.75 to 7.25
    // around x = 6, on the level leg from (4, 7) to (8, 7). A straight line from the AI at (0, 5)
    // to the destination would pass x = 6 at y = 6.5, below it, so a hit shows that the legs are
    // tested one by one.
    ASSERT_EQ(ai->get_Route().size(), 1u);
    // A mask of 0 does not mean "hit nothing": the box on layer 0 is found with it. A mask other
    // than 0, such as 1 << 5 below, limits the test to the layers it names.
    EXPECT_TRUE(ai->RouteIntersects(onSecondLeg, 0));
    EXPECT_FALSE(ai->RouteIntersects(aside, 0));
    EXPECT_TRUE(ai->RouteIntersects(Ref<Transform>(), 0)) << "no object: anything hit";
    EXPECT_FALSE(ai->RouteIntersects(onSecondLeg, 1 << 5)) << "the mask leaves its layer out";
    ai->AdvanceWaypoint();
    // Advancing took the corner off the route, so what is left to test is the line from (6, 9)
    // down to (8, 7). At the box's right edge, x = 6.25, that line is still at y = 8.75, well
    // above the box's top at 7.25.
    ai->transform()->set_position(Vector3(6, 9, 0));
    EXPECT_FALSE(ai->RouteIntersects(onSecondLeg, 0)) << "the route now starts past it";
}

}  // namespace
