// The demo level's navigation graph: the links stored with the scene are the ones BuildLinks
// makes over the level's ground (when a node or the ground moves, the test prints the links
// anew, ready to paste into the scene), the girl's AI finds a route up to the raised ledge, the
// side view draws the links, and both characters carry an area marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/vitals/CharacterLookup.h"

using namespace engine;
using namespace game;

namespace {

// Both heights repeat the level's geometry, the ledge one unit above the ground, and must change
// along with it.
constexpr float kLedgeTop = 0.5f;
constexpr float kGroundTop = -0.5f;

// Writes a node's links in the scene's own JSON form. A kind of 0 is left out, so a plain link to
// node 3 becomes {"targetIndex": 3}, and a node with no links gives an empty array. The texts are
// compared whole, so the order of the links counts too.
std::string LinksJson(NavNode& node) {
    std::string out = "\"Links\": [";
    for (size_t i = 0; i < node.Links.size(); ++i) {
        const NavLink& l = node.Links[i];
        out += std::string(i ? ", " : "") + "{\"targetIndex\": " + std::to_string(l.targetIndex) +
               (l.kind ? ", \"kind\": " + std::to_string(l.kind) : std::string()) + "}";
    }
    return out + "]";
}

class DemoNavigationTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        // The graph reaches her AI from the spawn point, so a frame runs before it is read.
        Step();
        girl = CharacterLookup::GetCharacterComponent<BaseAI>(CharacterId::Girl);
        ASSERT_TRUE(girl);
        graph = girl->get_WaypointNetwork();
        ASSERT_TRUE(graph) << "the spawn point hands the graph to her AI";
    }
    Ref<BaseAI> girl;
    Ref<NavNodeGraph> graph;
};

TEST_F(DemoNavigationTest, TheStoredLinksAreTheOnesBuildLinksMakes) {
    std::vector<std::string> stored;
    // The stored links are kept as text first, because BuildLinks changes the nodes' own Links.
    for (const Ref<NavNode>& node : graph->Nodes) stored.push_back(LinksJson(*node));
    graph->BuildLinks();
    std::string fresh;
    bool same = true;
    for (size_t i = 0; i < graph->Nodes.size(); ++i) {
        const std::string built = LinksJson(*graph->Nodes[i]);
        // The text is built before this test and added to the report after it, so the report lists
        // every node, also those after the first difference. Matching by index needs BuildLinks to
        // keep the nodes' number and order.
        same = same && built == stored[i];
        fresh += graph->Nodes[i]->gameObject()->name() + ": " + built + "\n";
    }
    EXPECT_TRUE(same) << "the links BuildLinks makes now:\n" << fresh;
    for (const Ref<NavNode>& node : graph->Nodes) EXPECT_FALSE(node->Links.empty()) << node->gameObject()->name();
}

TEST_F(DemoNavigationTest, TheGirlsRouteClimbsFromTheGroundOntoTheLedge) {
    // The point lies on the ledge at x = 9; the height check below makes sure that the nearest
    // node is not one down on the ground.
    const Ref<NavNode> ledge = graph->NearestNode(Vector3(9, kLedgeTop, 0));
    ASSERT_TRUE(ledge);
    const Vector3 goal = ledge->transform()->position();
    ASSERT_GT(goal.y, kLedgeTop) << "the ledge node stands on the ledge";
    // The query returns the cost and also leaves the route with the girl's AI, where it is read
    // next. No route can cost less than the straight line to the goal, so a negative result fails
    // as well.
    const float cost = graph->QueryPath(girl, false, nullptr, nullptr, goal);
    EXPECT_GE(cost, Vector3::Distance(girl->GetPosition(), goal));
    // The AI keeps its route from the goal back; walking order is the reverse.
    const std::vector<Vector3> route(girl->get_Route().rbegin(), girl->get_Route().rend());
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.back(), goal);
    // The limit is y = 0, halfway between the ground's top and the ledge's.
    EXPECT_LT(route.front().y, kGroundTop + 0.5f) << "it starts on the ground";
    // Strictly eastward: two points sharing an x, as in a straight climb, would fail as much as a
    // step back.
    for (size_t i = 1; i < route.size(); ++i) EXPECT_GT(route[i].x, route[i - 1].x) << "eastward, point " << i;
    // Once the query has returned, the graph's start node must hold no links.
    EXPECT_TRUE(graph->get_StartNode()->Links.empty());
}

TEST_F(DemoNavigationTest, TheSideViewDrawsTheLinksAndTheCharactersCarryAreaMarkers) {
    Step();
    const Ref<NavNode> first = graph->Nodes.front();
    ASSERT_FALSE(first->Links.empty());
    const Vector3 from = first->transform()->position();
    const Vector3 to = graph->GetNode(first->Links.front().targetIndex)->transform()->position();
    const auto& segments = Gizmos::Segments();
    // Both ends must match exactly and in this direction, from the node to its link's target; one
    // such segment is enough.
    EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                            [&](const GizmoSegment& s) { return s.start == from && s.end == to; }));

    AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get();
    ASSERT_NE(registry, nullptr);
    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<AiAreaMarker> marker = CharacterLookup::GetCharacterComponent<AiAreaMarker>(id);
        ASSERT_TRUE(marker) << id;
        const auto& listed = registry->get_Markers();
        // The handles are compared, so the registry must list this very marker, not merely one
        // like it.
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Ref<AiAreaMarker>& m) { return m.SameHandle(marker); }));
    }
}

}  // namespace
