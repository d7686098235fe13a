// The route query against a plain reference search on random graphs: every query scans every
// node, copies its lists and keeps its search state to itself, as the query's steps read. The
// graph's query must find the same cost, the same chain of nodes and the same links, however it
// gets there, while nodes come, go and move between queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/core/GameManager.h"
#include "game/core/PriorityQueue.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

Vector3 At(const NavNode* node) { return node->transform()->position(); }

// A kind outside the table, negative or too large, costs the plain distance instead of reading
// past the end of the array.
float Multiplier(int kind) {
    return kind < 0 || kind >= NavNodeGraph::kLinkKindCount ? 1.0f : NavNodeGraph::kCostMultipliers[size_t(kind)];
}

// The query as plain code. The probes stand where the graph's temporary nodes stand (children
// of the graph, placed the same way), so that both read the same positions to the last bit.
class ReferenceQuery {
public:
    // The graph is held by reference, not owned, so the fixture has to drop this object before the
    // engine takes the graph down.
    ReferenceQuery(NavNodeGraph& graph, const Ref<NavNode>& start, const Ref<NavNode>& goal)
        : graph_(graph), start_(start), goal_(goal) {}

    // Links the probe to every candidate in list order, as the query's linking step reads.
    void Link(const Ref<NavNode>& node, const std::vector<Ref<NavNode>>& candidates, int mask, float radius) const {
        // Walks a copy, because the caller may pass graph_.Nodes itself.
        const std::vector<Ref<NavNode>> list = candidates;
        const float reach = graph_.maxLinkDistance * graph_.maxLinkDistance;
        for (const Ref<NavNode>& c : list) {
            if (!c || c.SameHandle(node)) continue;
            // Compares squares to spare the root: with a limit of 10, reach is 100 and a node 11
            // away gives 121. Links go by index, so a failing candidate also takes off a link that
            // an earlier candidate with the same index put on. That makes the order of the list
            // part of the result.
            if ((At(c.get()) - At(node.get())).sqrMagnitude() > reach || !NavNodeGraph::IsLinkClear(node, c, mask, radius))
                node->RemoveLink(c->Index);
            else if (!node->FindLink(c->Index))
                node->AddLink(c->Index);
        }
    }

    struct Result {
        // Stays -1 when no route is found, which the test reads as "no route" by asking for a cost
        // of at least 0.
        float cost = -1.0f;
        std::vector<const NavNode*> chain;  // from the node nearest the goal back to the first
    };

    // Places and links the start, then the goal, then searches from the start to the one node the
    // goal is linked to. A null candidate list stands for all nodes of the graph. State and links
    // of the last run are cleared first, since both probes are used again for each query.
    Result Run(const BaseAI& ai, const std::vector<Ref<NavNode>>* startCandidates,
               const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal) {
        Result result;
        const int mask = ai.ObstacleMask();
        const float radius = graph_.probeRadius;
        state_.clear();
        start_->ClearLinks();
        goal_->ClearLinks();

        // The probe must stand in its place before Link runs, as reach and clearance are measured
        // from its position.
        start_->transform()->set_position(ai.GetPosition());
        Link(start_, startCandidates ? *startCandidates : graph_.Nodes, mask, radius);
        if (graph_.facingWeight > 0.0f) {
            std::vector<NavLink> kept;
            for (const NavLink& link : start_->Links) {
                const Ref<NavNode> target = graph_.GetNode(link.targetIndex);
                // A target exactly to the side gives a dot product of 0 and stays; below 0 is
                // behind. A link whose target no longer exists is not counted as behind, so it
                // stays too.
                const bool behind =
                    target && Vector3::Dot(ai.GetForward(), (At(target.get()) - ai.GetPosition()).normalized()) < 0.0f;
                if (!behind) kept.push_back(link);
            }
            start_->Links = kept;
            // With every link behind the AI, or none at all, the start falls back to the nearest
            // of all nodes, even if the caller named candidates. When some links remain, all of
            // them are kept and the search may leave by any.
            if (start_->Links.empty()) {
                Link(start_, graph_.Nodes, mask, graph_.probeRadius);
                KeepNearest(start_);
            }
        } else {
            KeepNearest(start_);
        }

        goal_->transform()->set_position(goal);
        Link(goal_, goalCandidates ? *goalCandidates : graph_.Nodes, mask, radius);
        KeepNearest(goal_);
        // The goal probe is not searched itself. The search ends at its nearest node, and with no
        // such node there is no route.
        const Ref<NavNode> target = goal_->Links.empty() ? Ref<NavNode>() : graph_.GetNode(goal_->Links.front().targetIndex);
        if (!target) return result;

        PriorityQueue<float, const NavNode*> queue;
        State& first = state_[start_.get()];
        first.open = true;
        // g is 0 at the start, so f is just the estimate to the goal.
        first.f = Cost(start_.get(), goal_.get());
        queue.Enqueue(start_.get(), first.f);
        while (!queue.IsEmpty()) {
            const NavNode* b = queue.DequeueValue();
            if (b == target.get()) {
                // f rather than g: the cost includes the last leg, from the target node to the
                // goal position.
                result.cost = state_[b].f;
                // The start probe is left out, so a route straight from the start to the target
                // node has a chain of one.
                for (const NavNode* at = b; at && at != start_.get(); at = state_[at].parent) result.chain.push_back(at);
                return result;
            }
            const auto relax = [&](const NavNode* e) {
                State& sb = state_[b];
                // Does not step straight back to the node this one was reached from.
                if (e == sb.parent) return;
                // The direction factor scales the new step alone. With g at 4, a step of 3 and a
                // factor of 1.5, newG is 4 + 4.5 = 8.5; with 2 left to the goal, newF is 10.5.
                const float newG = sb.g + Cost(b, e) * graph_.DirectionFactor(ai, Ref<NavNode>(const_cast<NavNode*>(e)));
                const float newF = newG + Cost(e, goal_.get());
                // A new entry may grow the map here while sb is still in hand. References into an
                // unordered_map survive that, iterators would not.
                State& se = state_[e];
                // An equal f is turned away, so the parent found first stays. On lattice graphs
                // with many ties this decides which chain comes out, and the order of links and
                // queue entries matters.
                if ((se.open || se.closed) && newF >= se.f) return;
                se.closed = false;
                se.parent = b;
                se.g = newG;
                // The queue entry is the pair of f and node, so the old one has to be removed
                // before se.f is overwritten.
                if (se.open) queue.Remove({se.f, e});
                se.f = newF;
                se.open = true;
                queue.Enqueue(e, newF);
            };
            // The target gets its turn before the other links, which can settle ties in the queue.
            // The loop below meets it again with the same f, and the tie rule turns it away.
            if (b->HasEnabledLink(target->Index)) relax(target.get());
            const std::vector<NavLink> links = b->Links;
            for (const NavLink& link : links) {
                if (!link.enabled) continue;
                const Ref<NavNode> e = graph_.GetNode(link.targetIndex);
                if (!e || e.get() == b) continue;
                relax(e.get());
            }
            state_[b].closed = true;
        }
        // The queue ran dry without reaching the target: the cost is still -1 and the chain empty.
        return result;
    }

private:
    struct State {
        // open stays set after a node has left the queue and been closed, so it tells that the
        // node has been queued at some time, not that it is waiting now.
        bool open = false, closed = false;
        const NavNode* parent = nullptr;
        float g = 0.0f, f = 0.0f;
    };

    // Reads the links of a alone, so the cost from a to b can differ from the way back. The first
    // link that leads to b sets the multiplier, switched on or not; without one the distance
    // counts as it is. A distance of 10 with a multiplier of 2 costs 20.
    float Cost(const NavNode* a, const NavNode* b) const {
        const float d = Vector3::Distance(At(a), At(b));
        for (const NavLink& link : a->Links)
            if (graph_.GetNode(link.targetIndex).get() == b) return d * Multiplier(link.kind);
        return d;
    }
    void KeepNearest(const Ref<NavNode>& node) const {
        const NavNode* nearest = nullptr;
        int nearestIndex = 0;
        float best = 0.0f;
        for (const NavLink& link : node->Links) {
            const Ref<NavNode> target = graph_.GetNode(link.targetIndex);
            if (!target) continue;
            const float d = Vector3::Distance(At(node.get()), At(target.get()));
            // Strictly less, so the earlier link wins a tie: distances 5, 3, 3 keep the second
            // link.
            if (!nearest || d < best) {
                nearest = target.get();
                nearestIndex = target->Index;
                best = d;
            }
        }
        // When no link leads to an existing node, the links are left as they were.
        if (!nearest) return;
        node->ClearLinks();
        node->AddLink(nearestIndex);
    }

    NavNodeGraph& graph_;
    Ref<NavNode> start_, goal_;
    std::unordered_map<const NavNode*, State> state_;
};

struct GraphRow {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Nodes, links, edits and goals are all drawn from this seed, so a failing row fails again in
    // the same way.
    unsigned seed;
    int nodes;
    int clusters;      // parts far apart, with no links between them
    bool lattice;      // whole-number places: many ties in distance
    float facingWeight;
    int walls;
    bool candidateLists;  // queries name their start and goal candidates
};

const GraphRow kGraphRows[] = {
    {"Empty", 1, 0, 1, false, 0.0f, 0, false},
    {"OneNode", 2, 1, 1, false, 0.0f, 0, false},
    {"FewNodes", 3, 6, 1, false, 0.0f, 2, false},
    {"LatticeTies", 4, 60, 1, true, 0.0f, 0, false},
    {"LatticeTiesFacing", 5, 60, 1, true, 1.5f, 3, false},
    {"DisconnectedParts", 6, 150, 3, false, 0.0f, 4, false},
    {"CandidateLists", 7, 120, 2, false, 0.0f, 3, true},
    {"Wide", 8, 500, 2, false, 0.5f, 6, false},
};

class NavRouteReferenceTest : public testsupport::EngineTest, public ::testing::WithParamInterface<GraphRow> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("Game manager")->AddComponent<GameManager>();
        graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
        // Off the origin, so that a child's world position comes from an addition with its own
        // rounding. That is why the reference probes are children of the graph as well.
        graph->transform()->set_position({3.0f, -1.0f, 0.0f});
        graph->facingWeight = GetParam().facingWeight;
        rng.seed(GetParam().seed);
        const auto probe = [&](const char* name) {
            const Ref<GameObject> go = GameObject::Create(name);
            go->transform()->SetParent(graph->transform(), false);
            return go->AddComponent<NavNode>();
        };
        reference = std::make_unique<ReferenceQuery>(*graph, probe("Reference start"), probe("Reference goal"));
        ai = GameObject::Create("AI")->AddComponent<BaseAI>();
    }
    void TearDown() override {
        // Goes first, while the graph and the probes it refers to still exist.
        reference.reset();
        EngineTest::TearDown();
        Tags::ResetForTests();
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Gives 0 to count - 1, so count must be at least 1; callers check for an empty list first.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }

    Vector3 Place(int cluster) {
        // Parts start 140 apart and are at most 90 wide: part 0 ends at x 90 and part 1 begins at
        // 140. The gap of 50 is well over the 12 within which neighbours are linked.
        const float x0 = float(cluster) * 140.0f;
        // 16 by 5 gives 80 places in a part, so some of the 60 nodes may share one and lie at
        // distance 0.
        if (GetParam().lattice) return {x0 + float(Pick(16)) * 3.0f, float(Pick(5)) * 3.0f, 0.0f};
        return {x0 + Uniform(0.0f, 90.0f), Uniform(0.0f, 25.0f), Uniform(-2.0f, 2.0f)};
    }
    // Links the node both ways to a few of its neighbours in its own part, some one way, of
    // random kinds, some switched off.
    void LinkAmongNeighbours(const Ref<NavNode>& node) {
        for (const Ref<NavNode>& other : graph->Nodes) {
            if (!other || other.SameHandle(node)) continue;
            if (Vector3::Distance(At(node.get()), At(other.get())) > 12.0f || Pick(3) == 0) continue;
            // Written straight into the list to choose the switch and the kind: one link in ten is
            // off, and about a quarter draw a kind from 0 to 8.
            node->Links.push_back(NavLink{other->Index, Pick(10) != 0, Pick(4) == 0 ? Pick(9) : 0});
            if (Pick(5) != 0) other->Links.push_back(NavLink{node->Index, Pick(10) != 0, Pick(4) == 0 ? Pick(9) : 0});
        }
    }
    Ref<NavNode> AddNode(int cluster) {
        const Ref<NavNode> node = graph->CreateNode();
        // Placed before it is linked, as neighbours are found by distance.
        node->transform()->set_position(Place(cluster));
        LinkAmongNeighbours(node);
        return node;
    }

    std::vector<Ref<NavNode>> Near(const Vector3& at) const {
        std::vector<Ref<NavNode>> out;
        for (const Ref<NavNode>& n : graph->Nodes)
            if (n && Vector3::Distance(At(n.get()), at) < 25.0f) out.push_back(n);
        return out;
    }

    // A change of the graph between queries.
    void Edit() {
        const int parts = GetParam().clusters;
        switch (Pick(5)) {
            case 0:
                AddNode(Pick(parts));
                break;
            case 1:
                if (!graph->Nodes.empty()) graph->RemoveNodeByIndex(graph->Nodes[size_t(Pick(int(graph->Nodes.size())))]->Index);
                break;
            case 2:
                // The moved node keeps its old links, which may now be long or lead into another
                // part.
                if (!graph->Nodes.empty())
                    graph->Nodes[size_t(Pick(int(graph->Nodes.size())))]->transform()->set_position(Place(Pick(parts)));
                break;
            case 3: {
                // Put in the list by hand, after the graph woke: found by index all the same.
                const Ref<GameObject> go = GameObject::Create("Hand node");
                go->transform()->SetParent(graph->transform(), false);
                go->transform()->set_position(Place(Pick(parts)));
                const Ref<NavNode> node = go->AddComponent<NavNode>();
                // Takes the next number from the graph's own counter, so that a node created later
                // does not get the same index.
                node->Index = graph->nodeCounter++;
                graph->Nodes.push_back(node);
                LinkAmongNeighbours(node);
                break;
            }
            default:
                for (const Ref<NavNode>& n : graph->Nodes)
                    if (n && !n->Links.empty() && Pick(4) == 0) {
                        NavLink& l = n->Links[size_t(Pick(int(n->Links.size())))];
                        l.enabled = !l.enabled;
                    }
                break;
        }
    }

    // The graph's route as a chain of nodes, from the node nearest the goal back to the first.
    std::vector<const NavNode*> GraphChain(float cost) const {
        std::vector<const NavNode*> chain;
        if (cost < 0.0f) return chain;
        Ref<NavNode> at = graph->get_GoalNode()->parent;
        // The cap ends the walk if the parents form a loop, so that the test fails on the
        // comparison instead of hanging.
        while (at && !at.SameHandle(graph->get_StartNode()) && chain.size() < 10000) {
            chain.push_back(at.get());
            at = at->parent;
        }
        return chain;
    }

    static std::vector<int> Targets(const NavNode& node) {
        std::vector<int> out;
        for (const NavLink& l : node.Links) out.push_back(l.targetIndex);
        return out;
    }

    Ref<NavNodeGraph> graph;
    std::unique_ptr<ReferenceQuery> reference;
    Ref<BaseAI> ai;
    std::mt19937 rng;
};

TEST_P(NavRouteReferenceTest, TheQueryFindsTheReferenceRoutesAndLinksAsTheGraphChanges) {
    const GraphRow& row = GetParam();
    // Deals the nodes out in turn: with three parts, nodes 0, 1, 2, 3 go to parts 0, 1, 2, 0.
    for (int i = 0; i < row.nodes; ++i) AddNode(i % row.clusters);
    for (int w = 0; w < row.walls; ++w) {
        const Ref<GameObject> wall = GameObject::Create("Wall");
        wall->transform()->set_position(Place(Pick(row.clusters)));
        wall->AddComponent<BoxCollider>()->set_size({Uniform(0.2f, 2.0f), Uniform(0.5f, 8.0f), 6.0f});
    }
    const Ref<NavNode> probe = GameObject::Create("Probe")->AddComponent<NavNode>();

    int routes = 0;
    for (int q = 0; q < 40; ++q) {
        SCOPED_TRACE("query " + std::to_string(q));
        // Edits come before queries 2, 5, 8 and so on, so the graph answers both right after a
        // change and with its nodes unchanged.
        if (q % 3 == 2) Edit();
        const int part = Pick(row.clusters);
        ai->transform()->set_position(Place(part));
        ai->transform()->set_rotation(Quaternion::Euler(0, Pick(2) ? 90.0f : -90.0f, 0));
        // Now and then a goal in another part, or out of every node's reach.
        const Vector3 goal = Pick(6) == 0 ? Place(Pick(row.clusters)) + Vector3(0, Pick(3) == 0 ? 60.0f : 0.0f, 0)
                                          : Place(part);
        const std::vector<Ref<NavNode>> startCandidates = Near(ai->GetPosition()), goalCandidates = Near(goal);
        const std::vector<Ref<NavNode>>* sc = row.candidateLists ? &startCandidates : nullptr;
        const std::vector<Ref<NavNode>>* gc = row.candidateLists ? &goalCandidates : nullptr;

        const ReferenceQuery::Result expected = reference->Run(*ai, sc, gc, goal);
        // Twice: the second query finds nothing moved since the first.
        for (int again = 0; again < 2; ++again) {
            const float cost = graph->QueryPath(ai, false, sc, gc, goal);
            // Compares floats exactly: the graph has to add up the same terms in the same order,
            // not just come close.
            EXPECT_EQ(cost, expected.cost) << "again " << again;
            EXPECT_EQ(GraphChain(cost), expected.chain) << "again " << again;
            if (cost >= 0.0f) EXPECT_EQ(ai->get_Route().size(), expected.chain.size());
            EXPECT_TRUE(graph->get_StartNode()->Links.empty());
            EXPECT_TRUE(graph->get_GoalNode()->Links.empty());
        }
        routes += expected.cost >= 0.0f;

        // The links a node without links gets from all nodes, in list order.
        probe->ClearLinks();
        probe->transform()->set_position(Place(part));
        reference->Link(probe, graph->Nodes, -1, row.facingWeight > 0.0f ? 0.3f : 0.0f);
        const std::vector<int> expectedLinks = Targets(*probe);
        // Linking keeps links that are already there, so without this the graph's result would
        // contain the reference's.
        probe->ClearLinks();
        graph->LinkNode(probe, nullptr, -1, row.facingWeight > 0.0f ? 0.3f : 0.0f);
        EXPECT_EQ(Targets(*probe), expectedLinks);
    }
    // Two searches that both find nothing would agree on every query, so the larger graphs must
    // yield more than 5 routes out of 40.
    if (row.nodes >= 60) EXPECT_GT(routes, 5) << "the graphs must have routes to compare";
}

INSTANTIATE_TEST_SUITE_P(Rows, NavRouteReferenceTest, ::testing::ValuesIn(kGraphRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A node that shares its index with another is linked as the whole list would link it: a node
// out of reach with that index takes the link back off.
class NavSharedIndexTest : public testsupport::EngineTest {};

TEST_F(NavSharedIndexTest, ANodeOutOfReachWithTheIndexOfOneWithinReachTakesTheLinkOff) {
    const Ref<NavNodeGraph> graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    const Ref<NavNode> near = graph->CreateNode();
    near->transform()->set_position({1, 0, 0});
    const Ref<NavNode> far = graph->CreateNode();
    // Beyond the link distance of the graph, while the near node at 1 is within it.
    far->transform()->set_position({80, 0, 0});
    // As a hand-edited scene has it (the graph logs it when it wakes).
    far->Index = near->Index;
    const Ref<NavNode> probe = GameObject::Create("Probe")->AddComponent<NavNode>();
    graph->LinkNode(probe, nullptr, -1, 0.0f);
    EXPECT_TRUE(probe->Links.empty()) << "the far node's removal takes the near node's link";
    far->transform()->set_position({5, 0, 0});
    graph->LinkNode(probe, nullptr, -1, 0.0f);
    EXPECT_EQ(probe->Links.size(), 1u) << "both within reach: one link to the index";
}

}  // namespace
