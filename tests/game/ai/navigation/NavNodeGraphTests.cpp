// Navigation graphs built in code: linking by sight and distance, pruning, link kinds from the
// volumes the links cross, the route query and the node picks.
#include "game/ai/navigation/NavNodeGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gizmos.h"
#include "engine/object/Layers.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/core/GameManager.h"
#include "game/triggers/AlignZoneTrigger.h"
#include "game/triggers/CharacterFlagZoneTrigger.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/HumanoidActionZone.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// The AI's route in walking order (the AI keeps it from the goal back).
std::vector<Vector3> RoutePoints(const Ref<BaseAI>& ai) {
    // The stored route runs from goal to start, so reversed iterators yield the order in which the
    // AI visits the points.
    const std::vector<Vector3>& route = ai->get_Route();
    return std::vector<Vector3>(route.rbegin(), route.rend());
}


// Volumes lie on this layer, which the default collision mask leaves out, so that rays
// between nodes pass through them.
constexpr int kZonesLayer = 12;

// Gives each test an empty graph and a game manager. Tests place nodes with Node, join them by
// hand with Link and LinkBoth or let the graph do it with BuildLinks, and then read links, costs
// or the route left on an AI.
class NavGraphTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The route query answers -1 without a game manager, so it has to exist before any test
        // asks for a route.
        GameObject::Create("Game manager")->AddComponent<GameManager>();
        graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Tags registered by a test are not objects of the scene; the reset keeps them from
        // reaching the next test.
        Tags::ResetForTests();
    }
    Ref<NavNode> Node(Vector3 at) {
        const Ref<NavNode> node = graph->CreateNode();
        // The place is set after creation because CreateNode puts a new node where the last one
        // stands.
        node->transform()->set_position(at);
        return node;
    }
    static void Link(const Ref<NavNode>& from, const Ref<NavNode>& to, int kind = 0, bool enabled = true) {
        // The link goes one way and names its target by index, not by handle. It is appended
        // without looking for an existing one, so calling this twice for a pair would leave two
        // links.
        from->Links.push_back(NavLink{to->Index, enabled, kind});
    }
    static void LinkBoth(const Ref<NavNode>& a, const Ref<NavNode>& b) {
        Link(a, b);
        Link(b, a);
    }
    static Ref<BoxCollider> Wall(Vector3 at, Vector3 size) {
        const Ref<GameObject> go = GameObject::Create("Wall");
        go->transform()->set_position(at);
        const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }
    // An AI standing at the place, facing +x or -x as the characters do.
    static Ref<BaseAI> AI(Vector3 at, bool facingRight = true) {
        const Ref<GameObject> go = GameObject::Create("AI");
        go->transform()->set_position(at);
        // A quarter turn about the vertical axis brings the forward direction from +z to +x, and
        // the opposite turn brings it to -x.
        go->transform()->set_rotation(Quaternion::Euler(0, facingRight ? 90.0f : -90.0f, 0));
        return go->AddComponent<BaseAI>();
    }
    static std::vector<int> Targets(const Ref<NavNode>& node) {
        std::vector<int> out;
        for (const NavLink& l : node->Links) out.push_back(l.targetIndex);
        return out;
    }
    static std::vector<Vector3> Positions(std::initializer_list<Ref<NavNode>> nodes) {
        std::vector<Vector3> out;
        // The results are compared exactly with route points, which works because the route holds
        // the nodes' own positions.
        for (const Ref<NavNode>& n : nodes) out.push_back(n->transform()->position());
        return out;
    }
    void ExpectQueryLinksCleared() const {
        EXPECT_TRUE(graph->get_StartNode()->Links.empty());
        EXPECT_TRUE(graph->get_GoalNode()->Links.empty());
    }

    Ref<NavNodeGraph> graph;
};

// ---- authoring ----

TEST_F(NavGraphTest, NodesGetTheNextIndexAndRemovingOneTakesTheLinksToIt) {
    graph->transform()->set_position({1, 2, 0});
    const Ref<NavNode> a = graph->CreateNode();
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 0)) << "the first node stands at the graph";
    a->transform()->set_position({5, 0, 0});
    const Ref<NavNode> b = graph->CreateNode();
    const Ref<NavNode> c = graph->CreateNode();
    EXPECT_EQ(b->transform()->position(), Vector3(5, 0, 0)) << "a new node stands where the last one does";
    EXPECT_EQ(std::vector<int>({a->Index, b->Index, c->Index}), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(b->gameObject()->name(), std::string(NavNodeGraph::kNodeNamePrefix) + "1");
    EXPECT_TRUE(b->transform()->parent().SameHandle(graph->transform()));
    LinkBoth(a, b);
    LinkBoth(b, c);
    Link(a, c);

    // Two links point to b, from a and from c, and both go with it. The link from a to c stays.
    graph->RemoveNode(b);
    EXPECT_FALSE(b) << "destroyed at once";
    EXPECT_EQ(graph->Nodes.size(), 2u);
    EXPECT_EQ(Targets(a), std::vector<int>({2}));
    EXPECT_TRUE(Targets(c).empty());
    EXPECT_FALSE(graph->GetNode(1));
    EXPECT_TRUE(graph->GetNode(2).SameHandle(c)) << "indices are ids: node 2 keeps its index";
    // The next index is 3 although two nodes remain; taking the count as index would give 2, which
    // c still has.
    EXPECT_EQ(graph->CreateNode()->Index, 3);
    graph->RemoveNodeByIndex(7);  // no such node
    graph->RemoveNode(Ref<NavNode>());
    // The two nodes left plus the one just created; removing an unknown index or an empty
    // reference changes nothing.
    EXPECT_EQ(graph->Nodes.size(), 3u);
}

TEST_F(NavGraphTest, ASecondNodeWithAnIndexIsRefusedByTheLookupWithAnError) {
    const Ref<GameObject> go = GameObject::Create("Loaded graph");
    // The graph is filled while inactive, so that activation finds both nodes with index 4 and
    // reports the clash. The first one in the list keeps the index.
    go->SetActive(false);
    const Ref<NavNodeGraph> loaded = go->AddComponent<NavNodeGraph>();
    for (const char* name : {"First", "Second"}) {
        const Ref<GameObject> child = GameObject::Create(name);
        child->transform()->SetParent(go->transform(), false);
        const Ref<NavNode> node = child->AddComponent<NavNode>();
        node->Index = 4;
        loaded->Nodes.push_back(node);
    }
    go->SetActive(true);
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find(NavNodeGraph::kDuplicateIndexError), std::string::npos);
    EXPECT_EQ(loaded->GetNode(4)->gameObject()->name(), "First");
    EXPECT_TRUE(loaded->get_StartNode() && loaded->get_GoalNode()) << "the graph still works";
}

// One wall and one pair of nodes per row. A radius of 0 tests sight with a ray, a larger one with
// a sphere of that size.
struct LinkRow {
    const char* name;
    float distance;
    // The bottom of a wall halfway, this far above the line between the nodes.
    float wallAbove;
    float radius;
    bool linked;
};

class NavLinkTest : public NavGraphTest, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(NavLinkTest, NodesWithinTheMaximumDistanceThatSeeEachOtherAreLinked) {
    const LinkRow& row = GetParam();
    const Ref<NavNode> a = Node({0, 0, 0});
    const Ref<NavNode> b = Node({row.distance, 0, 0});
    // The wall is 1 high, so its centre lies half a unit above its bottom: 0.3 gives a wall from
    // 0.3 to 1.3, and -0.5 one that straddles the line between the nodes.
    Wall({row.distance / 2, row.wallAbove + 0.5f, 0}, {0.5f, 1, 1});
    graph->probeRadius = row.radius;
    graph->BuildLinks();
    EXPECT_EQ(a->HasEnabledLink(b->Index), row.linked);
    EXPECT_EQ(b->HasEnabledLink(a->Index), row.linked);
}

// The distance limit is inclusive: 20 links and 20.05 does not, with the wall far overhead in both
// rows. Over a distance of 10, a wall bottom at 0.3 lets a ray pass but stops a sphere of radius
// 0.4, which needs the 0.6 of the last row.
const LinkRow kLinkRows[] = {
    {"AtTheMaximumDistance", 20.0f, 5.0f, 0, true},
    {"JustBeyondIt", 20.05f, 5.0f, 0, false},
    {"RayBlocked", 10.0f, -0.5f, 0, false},
    {"RayPassesBelowTheWall", 10.0f, 0.3f, 0, true},
    {"SphereGrazesTheWall", 10.0f, 0.3f, 0.4f, false},
    {"SphereClearsTheWall", 10.0f, 0.6f, 0.4f, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, NavLinkTest, ::testing::ValuesIn(kLinkRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavGraphTest, LinkingKeepsAnExistingLinksKindAndFlagAndCloseNodesNeedNoSight) {
    const Ref<NavNode> a = Node({0, 0, 0});
    const Ref<NavNode> b = Node({4, 0, 0});
    const Ref<NavNode> c = Node({0.005f, 0, 0});
    // A disabled link of an unusual kind, so that a relinking which replaced it would show in
    // either field.
    Link(a, b, 5, false);
    Wall({0, 0, 0}, {1, 1, 1});  // a and c stand inside it
    graph->probeRadius = 0.2f;
    graph->LinkNode(a, nullptr, -1, 0.0f);
    // The link outlives the relinking even though the wall blocks the way to b, as the last check
    // shows.
    ASSERT_NE(a->FindLink(b->Index), nullptr);
    EXPECT_EQ(a->FindLink(b->Index)->kind, 5);
    EXPECT_FALSE(a->FindLink(b->Index)->enabled);
    EXPECT_TRUE(NavNodeGraph::IsLinkClear(a, c, -1, 0.2f)) << "closer than 0.01";
    EXPECT_FALSE(NavNodeGraph::IsLinkClear(a, b, -1, 0.2f)) << "the sphere overlaps the wall at the start";
}

TEST_F(NavGraphTest, PruningDropsTheFartherOfTwoLinksWithinTheAngleBothWays) {
    const Ref<NavNode> first = Node({0, 0, 0});
    const Ref<NavNode> middle = Node({5, 0.2f, 0});  // 2.3 degrees off the line to the third
    const Ref<NavNode> third = Node({10, 0, 0});
    const Ref<NavNode> aside = Node({5, 1.0f, 0});   // 11.3 degrees off: kept
    graph->BuildLinks();
    // Seen from the first node, the third is 10 away and the middle one about 5 in nearly the same
    // direction, so the longer link goes. The same holds seen from the third, and the two stay
    // joined through the middle node.
    EXPECT_FALSE(first->FindLink(third->Index));
    EXPECT_FALSE(third->FindLink(first->Index));
    EXPECT_TRUE(first->HasEnabledLink(middle->Index));
    EXPECT_TRUE(third->HasEnabledLink(middle->Index));
    EXPECT_TRUE(middle->HasEnabledLink(first->Index));
    EXPECT_TRUE(middle->HasEnabledLink(third->Index));
    EXPECT_TRUE(first->HasEnabledLink(aside->Index));
}

// A volume of the given class around a point, on the zones layer.
template <class T>
Ref<T> Volume(Vector3 at, Vector3 size) {
    const Ref<GameObject> go = GameObject::Create(T::StaticType().name);
    go->set_layer(kZonesLayer);
    go->transform()->set_position(at);
    const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_isTrigger(true);
    // The component is handed back so that a caller can set its fields; that must happen before
    // BuildLinks, which reads them.
    return go->AddComponent<T>();
}

// One volume between a low and a high node. The volume number picks the class in the test's
// switch, and setting is passed on only for the classes that have such a field.
struct KindRow {
    const char* name;
    float offset;  // horizontally between the two nodes, 2.0 apart vertically
    int volume;    // 0 flag zone, 1 slide zone, 2 stance volume, 3 climb zone, 4 rope zone
    int setting;   // the volume's setting the kind depends on
    int up, down;  // the kinds of the upward and the downward link
};

class NavKindTest : public NavGraphTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(NavKindTest, LinksTakeTheirKindFromTheVolumesTheyCross) {
    const KindRow& row = GetParam();
    const Ref<NavNode> low = Node({0, 0, 0});
    const Ref<NavNode> high = Node({row.offset, 2.0f, 0});
    // The volume reaches from 0.8 to 1.2 in height, so the link crosses it while both nodes stand
    // outside.
    const Vector3 mid(row.offset / 2, 1.0f, 0);
    const Vector3 size(0.4f, 0.4f, 1);  // around the midpoint only
    switch (row.volume) {
        case 0: Volume<CharacterFlagZoneTrigger>(mid, size); break;
        case 1: Volume<CharacterProbeTrigger>(mid, size); break;
        case 2: Volume<CharacterTimedFlagTrigger>(mid, size)->insideStance = row.setting; break;
        case 3: Volume<AlignZoneTrigger>(mid, size)->zoneRole = row.setting; break;
        case 4: {
            const Ref<HumanoidActionZone> zone = Volume<HumanoidActionZone>(mid, size);
            // The rope rows share this action kind and differ in the stage alone.
            zone->actionKind = HumanoidActionZone::kMiddle;
            zone->actionStage = row.setting;
            break;
        }
    }
    graph->BuildLinks();
    // Both lookups must succeed before the kinds are read, since FindLink gives null for a missing
    // link.
    ASSERT_TRUE(low->FindLink(high->Index) && high->FindLink(low->Index));
    EXPECT_EQ(low->FindLink(high->Index)->kind, row.up);
    EXPECT_EQ(high->FindLink(low->Index)->kind, row.down);
}

// A flag zone counts only on a nearly vertical link: an offset of 0.2 over a height of 2 leans
// about 5.7 degrees and gets kinds 1 and 2, while 0.3 leans about 8.5 and stays plain. Flag and
// climb zones give each direction its own kind, the slide zone marks the upward link alone, and
// the stance and rope volumes treat both directions alike.
const KindRow kKindRows[] = {
    {"FlagZoneOnAVerticalLink", 0.2f, 0, 0, 1, 2},
    {"FlagZoneOnALinkTooSlanted", 0.3f, 0, 0, 0, 0},
    {"SlideZone", 0.3f, 1, 0, 7, 0},
    {"StanceVolumeForStanceOne", 0.3f, 2, 1, 8, 8},
    {"StanceVolumeForAnotherStance", 0.3f, 2, 2, 0, 0},
    {"EngageClimbZone", 0.3f, 3, AlignZoneTrigger::kEngageZone, 3, 4},
    {"ClimbZoneAtAnEnd", 0.3f, 3, AlignZoneTrigger::kUpperEnd, 0, 0},
    {"RopeCatchOneStep", 0.3f, 4, 0, 6, 6},
    {"RopeCatchWithADirection", 0.3f, 4, 1, 5, 5},
};
INSTANTIATE_TEST_SUITE_P(Rows, NavKindTest, ::testing::ValuesIn(kKindRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the route query ----

struct KindCostRow {
    const char* name;
    int kind;
    bool enabled;
    bool direct;
};

class NavRouteKindTest : public NavGraphTest, public ::testing::WithParamInterface<KindCostRow> {};

// A straight link and a detour over a node above: the kind's multiplier decides, and a disabled
// link is never taken although it still prices Cost.
TEST_P(NavRouteKindTest, KindMultipliersPriceTheLinksAndDisabledLinksAreNotFollowed) {
    const KindCostRow& row = GetParam();
    const Ref<NavNode> a = Node({0, 0, 0});
    const Ref<NavNode> b = Node({10, 0, 0});
    const Ref<NavNode> over = Node({5, 3, 0});
    // The straight link is 10 long and the detour twice the square root of 34, about 11.66. The
    // detour therefore wins as soon as the kind's multiplier exceeds about 1.17, or when the
    // straight link is disabled.
    Link(a, b, row.kind, row.enabled);
    LinkBoth(a, over);
    LinkBoth(over, b);
    const Ref<BaseAI> ai = AI({-1, 0, 0});

    EXPECT_FLOAT_EQ(graph->Cost(a, b), 10.0f * NavNodeGraph::kCostMultipliers[static_cast<size_t>(row.kind)]);
    const float cost = graph->QueryPath(ai, false, nullptr, nullptr, {10, 0, 0});
    const float detour = 2.0f * Vector3::Distance({0, 0, 0}, {5, 3, 0});
    // The 1 is the way from the AI at -1 to the first node; the goal lies on the last node and
    // adds nothing.
    EXPECT_FLOAT_EQ(cost, 1.0f + (row.direct ? graph->Cost(a, b) : detour));
    EXPECT_EQ(RoutePoints(ai), row.direct ? Positions({a, b}) : Positions({a, over, b}));
    ExpectQueryLinksCleared();
}

const KindCostRow kKindCostRows[] = {
    {"Walking", 0, true, true},
    {"SlideZoneUp", 7, true, false},
    {"WalkingButDisabled", 0, false, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, NavRouteKindTest, ::testing::ValuesIn(kKindCostRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavGraphTest, TheRouteWalksBackThroughTheParentsToTheNodeNearestTheGoal) {
    std::vector<Ref<NavNode>> chain;
    // The nodes stand at 0, 4, 8 and 12, each linked to its neighbours only, so there is a single
    // way through.
    for (int i = 0; i < 4; ++i) chain.push_back(Node({4.0f * float(i), 0, 0}));
    for (size_t i = 0; i + 1 < chain.size(); ++i) LinkBoth(chain[i], chain[i + 1]);
    const Ref<BaseAI> ai = AI({0.5f, 0, 0});
    const float cost = graph->QueryPath(ai, false, nullptr, nullptr, {12.5f, 0, 0});
    EXPECT_NEAR(cost, 0.5f + 12.0f + 0.5f, 1e-4f) << "to the last node, plus the rest to the goal";
    EXPECT_EQ(RoutePoints(ai), Positions({chain[0], chain[1], chain[2], chain[3]}));
    EXPECT_TRUE(graph->get_GoalNode()->parent.SameHandle(chain[3]));
    EXPECT_TRUE(chain[3]->parent.SameHandle(chain[2]));
    EXPECT_TRUE(chain[0]->get_SearchParent().SameHandle(graph->get_StartNode()));
    ExpectQueryLinksCleared();
}

TEST_F(NavGraphTest, WithFacingWeightZeroTheStartLinksOnlyToItsNearestVisibleNode) {
    const Ref<NavNode> behind = Node({-1, 0, 0});
    const Ref<NavNode> ahead = Node({8, 0, 0});
    const Ref<NavNode> aside = Node({4, 3, 0});
    LinkBoth(behind, aside);
    LinkBoth(aside, ahead);
    const Ref<BaseAI> ai = AI({0, 0, 0});
    // The node behind is 1 away, the one aside 5 and the one ahead 8. The AI faces the goal, yet
    // with weight 0 facing plays no part, so the route begins with a step back.
    EXPECT_GE(graph->QueryPath(ai, false, nullptr, nullptr, {8, 0, 0}), 0.0f);
    EXPECT_EQ(RoutePoints(ai), Positions({behind, aside, ahead}));

    // A wall hides the nearest node: the start takes the next one it sees.
    Wall({-0.5f, 0, 0}, {0.2f, 1, 1});
    EXPECT_GE(graph->QueryPath(ai, false, nullptr, nullptr, {8, 0, 0}), 0.0f);
    EXPECT_EQ(RoutePoints(ai), Positions({aside, ahead}));
}

TEST_F(NavGraphTest, WithAFacingWeightTheStartKeepsTheNodesInFrontOrFallsBackToTheNearestItSees) {
    graph->facingWeight = 1.0f;
    const Ref<NavNode> behind = Node({-1, 0, 0});
    const Ref<NavNode> aside = Node({4, 3, 0});
    const Ref<NavNode> ahead = Node({8, 0, 0});
    LinkBoth(behind, aside);
    LinkBoth(aside, ahead);
    const Ref<BaseAI> ai = AI({0, 0, 0});
    // The start now links to the nodes in front, so the one ahead is reached directly over 8
    // units. There is no link between it and the AI's side of the graph that the route would need.
    EXPECT_FLOAT_EQ(graph->QueryPath(ai, false, nullptr, nullptr, {8, 0, 0}), 8.0f) << "straight to the node ahead";
    EXPECT_EQ(RoutePoints(ai), Positions({ahead}));

    EXPECT_FLOAT_EQ(graph->DirectionFactor(*ai, ahead), 1.0f) << "in front";
    EXPECT_FLOAT_EQ(graph->DirectionFactor(*ai, behind), 2.0f) << "straight behind: 1 + weight";

    // Past the last node every node lies behind; a low wall hides the nearest of all (but not
    // the one above it): the start falls back to the nearest node it sees.
    const Ref<BaseAI> past = AI({9, 0, 0});
    // The wall is 0.2 high around the line at height 0, so it hides the nodes at 8 and at -1 from
    // the AI at 9. The sight line to (4, 3) is already 0.3 up at x = 8.5 and passes over it.
    Wall({8.5f, 0, 0}, {0.2f, 0.2f, 1});
    EXPECT_GE(graph->QueryPath(past, false, nullptr, nullptr, {-1, 0, 0}), 0.0f);
    EXPECT_EQ(RoutePoints(past), Positions({aside, behind}));
}

TEST_F(NavGraphTest, WithoutARouteTheQueryAnswersMinusOneAndClearsItsLinks) {
    const Ref<NavNode> zero = Node({0, 0, 0});  // index 0, as the goal stand-in's
    const Ref<NavNode> one = Node({4, 0, 0});
    LinkBoth(zero, one);
    const Ref<NavNode> island = Node({30, 0, 0});
    const Ref<BaseAI> ai = AI({0.5f, 0, 0});

    // The island at 30 is the node closest to the goal and still 30 units short of it, beyond the
    // reach of a link.
    EXPECT_FLOAT_EQ(graph->QueryPath(ai, false, nullptr, nullptr, {60, 0, 0}), -1.0f) << "no node sees the goal";
    ExpectQueryLinksCleared();
    EXPECT_TRUE(RoutePoints(ai).empty()) << "the link to node 0 is no way to the goal";

    // Here the island sees the goal from 1 unit away, but the AI's nodes have no link to it: the
    // nearest, at 4, is 26 units off. The search runs and finds no way, a different failure with
    // the same answer.
    EXPECT_FLOAT_EQ(graph->QueryPath(ai, false, nullptr, nullptr, {30, 1, 0}), -1.0f) << "on the island";
    ExpectQueryLinksCleared();
    EXPECT_TRUE(RoutePoints(ai).empty());
    EXPECT_FLOAT_EQ(graph->QueryPath(Ref<BaseAI>(), false, nullptr, nullptr, {4, 0, 0}), -1.0f);
}

TEST_F(NavGraphTest, WithoutAGameManagerThereIsNoRoute) {
    // The goal lies on a node half a unit from the AI, so nothing but the absent manager can
    // prevent a route.
    Object::DestroyImmediate(GameObject::Find("Game manager"));
    const Ref<NavNode> a = Node({0, 0, 0});
    EXPECT_FLOAT_EQ(graph->QueryPath(AI({0.5f, 0, 0}), false, nullptr, nullptr, {0, 0, 0}), -1.0f);
}

TEST_F(NavGraphTest, CostsOfMissingNodesAreTheLargestFloat) {
    const Ref<NavNode> a = Node({0, 0, 0});
    EXPECT_EQ(graph->Cost(a, Ref<NavNode>()), NavNodeGraph::kNoCost);
    // No node has index 42, so the link leads nowhere and gets the same cost as a missing node.
    EXPECT_EQ(graph->LinkCost(a, NavLink{42, true, 0}), NavNodeGraph::kNoCost);
    const Ref<NavNode> b = Node({3, 4, 0});
    // The offset of 3 and 4 makes a distance of 5. The link is disabled and is priced all the
    // same.
    EXPECT_FLOAT_EQ(graph->LinkCost(a, NavLink{b->Index, false, 2}), 5.0f * NavNodeGraph::kCostMultipliers[2]);
    EXPECT_FLOAT_EQ(graph->LinkCost(a, NavLink{b->Index, true, 99}), 5.0f) << "an unknown kind walks";
}

// A node whose object goes away without RemoveNode stays listed, dead: the queries pass over it.
TEST_F(NavGraphTest, ANodeDestroyedWithoutRemovalIsPassedOver) {
    const Ref<NavNode> a = Node({0, 0, 0});
    const Ref<NavNode> gone = Node({2, 0, 0});
    const Ref<NavNode> b = Node({4, 0, 0});
    LinkBoth(a, gone);
    LinkBoth(a, b);
    Object::DestroyImmediate(gone->gameObject());
    const Ref<BaseAI> ai = AI({-0.5f, 0, 0});
    EXPECT_FLOAT_EQ(graph->QueryPath(ai, false, nullptr, nullptr, {4, 0, 0}), 4.5f);
    // The destroyed node stood exactly here; the living ones are both 2 away, and the first of
    // them wins.
    EXPECT_TRUE(graph->NearestNode(Vector3(2, 0, 0)).SameHandle(a));
    // Each draw must find a living node. Repeating it makes a pick of the dead entry very likely
    // to show.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(graph->PickRandomNode(ai->transform(), false, false, true)) << i;
}

// ---- nearest and random nodes ----

TEST_F(NavGraphTest, TheNearestNodeIsTheFirstAtTheSmallestDistance) {
    // A graph without nodes answers with an empty reference.
    EXPECT_FALSE(graph->NearestNode(Vector3::zero));
    const Ref<NavNode> left = Node({-2, 0, 0});
    const Ref<NavNode> right = Node({2, 0, 0});
    // Both nodes are 2 away; the one created first is kept, because a later one must be strictly
    // nearer to replace it.
    EXPECT_TRUE(graph->NearestNode(Vector3::zero).SameHandle(left));
    EXPECT_TRUE(graph->NearestNode(Vector3(1.5f, 0, 0)).SameHandle(right));
    EXPECT_TRUE(graph->NearestNode(right->transform()).SameHandle(right));
}

TEST_F(NavGraphTest, RandomPicksFollowTheirModeAndTheSeed) {
    const Ref<NavNode> home = Node({0, 0, 0});
    const Ref<NavNode> a = Node({4, 0, 0});
    const Ref<NavNode> b = Node({0, 4, 0});
    const Ref<NavNode> island = Node({40, 0, 0});
    LinkBoth(home, a);
    LinkBoth(home, b);
    const Ref<BaseAI> ai = AI({0.2f, 0, 0});
    const auto draws = [&](bool nearestLinks, bool excludeNearest, bool reachableOnly) {
        std::vector<int> out;
        // The set checks below need every candidate to turn up at least once. With four equally
        // likely nodes, the chance that 40 draws miss one is about 1 in 25000.
        for (int i = 0; i < 40; ++i) {
            const Ref<NavNode> n = graph->PickRandomNode(ai->transform(), nearestLinks, excludeNearest, reachableOnly);
            // -1 stands for no node, so an empty pick would appear in the sets as a value no node
            // has.
            out.push_back(n ? n->Index : -1);
        }
        return out;
    };
    const auto kinds = [](const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()); };

    Random::InitState(7);
    const std::vector<int> linked = draws(true, false, false);
    EXPECT_EQ(kinds(linked), std::set<int>({a->Index, b->Index})) << "the nearest node's link targets";
    EXPECT_EQ(kinds(draws(false, false, false)), std::set<int>({0, 1, 2, 3}));
    EXPECT_EQ(kinds(draws(false, true, false)), std::set<int>({1, 2, 3})) << "not the nearest";
    EXPECT_EQ(kinds(draws(false, true, true)), std::set<int>({1, 2})) << "only what the AI reaches";
    // The draws in between have moved the generator on, so the seed is set again before the
    // sequences are compared.
    Random::InitState(7);
    EXPECT_EQ(draws(true, false, false), linked) << "the same seed, the same picks";

    // The nearest node to the island is the island itself, and it has no link to follow.
    EXPECT_FALSE(graph->PickRandomNode(island->transform(), true, false, false)) << "a node without links";
    EXPECT_FALSE(graph->PickRandomNode(Ref<Transform>(), false, false, false));
}

// The nearest node's link names its target by index; after a removal the index is no list
// position, so the pick looks the node up.
TEST_F(NavGraphTest, APickAlongTheNearestLinksFindsTheTargetByIndexAfterARemoval) {
    const Ref<NavNode> home = Node({0, 0, 0});
    const Ref<NavNode> removed = Node({1, 1, 0});
    const Ref<NavNode> two = Node({4, 0, 0});
    const Ref<NavNode> three = Node({0, 4, 0});
    LinkBoth(home, removed);
    LinkBoth(home, two);
    LinkBoth(home, three);
    // Afterwards the nodes with indices 0, 2 and 3 sit at list positions 0, 1 and 2. Reading index
    // 2 as a position would give the wrong node, and index 3 would run past the end.
    graph->RemoveNode(removed);
    ASSERT_EQ(graph->Nodes.size(), 3u);
    Random::InitState(3);
    std::set<int> picked;
    for (int i = 0; i < 40; ++i) {
        const Ref<NavNode> n = graph->PickRandomNode(home->transform(), true, false, false);
        ASSERT_TRUE(n) << i;
        picked.insert(n->Index);
    }
    EXPECT_EQ(picked, std::set<int>({2, 3}));
}

TEST_F(NavGraphTest, NodesAreCollectedByTagInGraphOrder) {
    Tags::AddTag(NavNodeGraph::kRefugeTag);
    const Ref<NavNode> a = Node({0, 0, 0});
    const Ref<NavNode> b = Node({1, 0, 0});
    const Ref<NavNode> c = Node({2, 0, 0});
    // The later node is tagged first, so the result shows that the order comes from the graph and
    // not from the tagging.
    c->gameObject()->set_tag(NavNodeGraph::kRefugeTag);
    a->gameObject()->set_tag(NavNodeGraph::kRefugeTag);
    // The list starts with an untagged node in it: collecting appends and does not clear what the
    // caller already has.
    std::vector<Ref<NavNode>> found{b};
    graph->CollectNodesWithTag(NavNodeGraph::kRefugeTag, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[1].SameHandle(a) && found[2].SameHandle(c));
}

// ---- drawing ----

TEST_F(NavGraphTest, EnabledLinksAreDrawnInTheOneWayOrTwoWayColour) {
    const Ref<NavNode> a = Node({0, 0, 0});
    const Ref<NavNode> b = Node({2, 0, 0});
    const Ref<NavNode> c = Node({0, 2, 0});
    LinkBoth(a, b);
    Link(a, c);
    Link(c, b, 0, false);
    Gizmos::Collect();
    std::vector<GizmoSegment> lines = Gizmos::Segments();
    // The enabled links are a to b, b to a and a to c. The one from c to b is disabled and is not
    // drawn.
    ASSERT_EQ(lines.size(), 3u);
    int twoWay = 0, oneWay = 0;
    for (const GizmoSegment& s : lines) {
        twoWay += s.color == graph->twoWayLinkColor;
        oneWay += s.color == graph->oneWayLinkColor;
    }
    // A pair linked both ways is drawn once for each direction, hence two segments in the two-way
    // colour.
    EXPECT_EQ(twoWay, 2);
    EXPECT_EQ(oneWay, 1);
    EXPECT_EQ(Gizmos::Icons().size(), 3u);
    graph->drawLinks = false;
    // The segments are gathered anew by each Collect, so the changed setting shows only after this
    // call.
    Gizmos::Collect();
    EXPECT_TRUE(Gizmos::Segments().empty());
}

}  // namespace
