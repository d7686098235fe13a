// A stand-in for the navigation graph's route query while the graph does not answer it itself:
// a best-first search with accumulated distances over the enabled links, from the node nearest
// to the AI to the node nearest to the goal (each within the link distance). The search parents
// it leaves are kept here, and the first node of a route has the query's own start node as its
// parent, so the route the AI builds starts at the first node, as the graph's own query gives it.
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/AIRoute.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"

namespace game::navstandin {

namespace {

constexpr float kMaxLinkDistance = 20.0f;

std::unordered_map<Ref<NavNode>, Ref<NavNode>>& Parents() {
    static std::unordered_map<Ref<NavNode>, Ref<NavNode>> parents;
    return parents;
}

// Outside every graph, so that no graph's lookup by id finds it.
Ref<NavNode> QueryStartNode() {
    static Ref<NavNode> start;
    if (!start) {
        const Ref<GameObject> go = GameObject::Create("Route query start");
        go->set_hideFlags(HideFlags::HideAndDontSave);
        start = go->AddComponent<NavNode>();
    }
    return start;
}

Ref<NavNode> Nearest(const std::vector<Ref<NavNode>>& nodes, const Vector3& point) {
    Ref<NavNode> best;
    float bestDistance = kMaxLinkDistance * kMaxLinkDistance;
    for (const Ref<NavNode>& node : nodes) {
        if (!node) continue;
        const float d = (node->transform()->position() - point).sqrMagnitude();
        if (d <= bestDistance && (!best || d < bestDistance)) {
            best = node;
            bestDistance = d;
        }
    }
    return best;
}

float Distance(const Ref<NavNode>& a, const Vector3& b) { return Vector3::Distance(a->transform()->position(), b); }

}  // namespace

std::vector<Ref<NavNode>> Nodes(const NavNodeGraph& graph) {
    std::vector<Ref<NavNode>> nodes;
    const Ref<Transform> root = graph.transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (const Ref<NavNode> node = root->GetChild(i)->GetComponent<NavNode>()) nodes.push_back(node);
    return nodes;
}

float NodeRadius(const NavNodeGraph& /*graph*/) { return kMaxLinkDistance; }

Ref<NavNode> SearchParent(const Ref<NavNode>& node) {
    const auto it = Parents().find(node);
    return it == Parents().end() ? Ref<NavNode>() : it->second;
}

void SetSearchParent(const Ref<NavNode>& node, const Ref<NavNode>& parent) {
    if (parent.IsSet()) Parents()[node] = parent;
    else Parents().erase(node);
}

float QueryPath(NavNodeGraph& graph, BaseAI& ai, bool /*useMotorRadius*/, const std::vector<Ref<NavNode>>* startCandidates,
                const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal) {
    Parents().clear();
    const std::vector<Ref<NavNode>> nodes = Nodes(graph);
    const Vector3 start = ai.GetPathPosition();
    const Ref<NavNode> first = Nearest(startCandidates ? *startCandidates : nodes, start);
    const Ref<NavNode> last = Nearest(goalCandidates ? *goalCandidates : nodes, goal);
    if (!first || !last) return -1.0f;

    std::unordered_map<Ref<NavNode>, float> cost;
    std::unordered_map<Ref<NavNode>, Ref<NavNode>> parent;
    using Entry = std::pair<float, Ref<NavNode>>;
    const auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
    cost[first] = Distance(first, start);
    open.push({cost[first] + Distance(first, goal), first});
    while (!open.empty()) {
        const Ref<NavNode> node = open.top().second;
        open.pop();
        if (node.SameHandle(last)) {
            Parents() = parent;
            Parents()[first] = QueryStartNode();
            ai.BuildRoute(last);
            return cost[last] + Distance(last, goal);
        }
        for (const NavLink& link : node->get_Links()) {
            if (!link.enabled) continue;
            const Ref<NavNode> next = graph.FindNode(link.targetId);
            if (!next || next.SameHandle(node)) continue;
            const float g = cost[node] + Vector3::Distance(node->transform()->position(), next->transform()->position());
            const auto known = cost.find(next);
            if (known != cost.end() && known->second <= g) continue;
            cost[next] = g;
            parent[next] = node;
            open.push({g + Distance(next, goal), next});
        }
    }
    return -1.0f;
}

}  // namespace game::navstandin
