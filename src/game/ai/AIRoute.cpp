#include "game/ai/AIRoute.h"

#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"

namespace game {

// The graph's query until the graph answers it itself (navigation/NavNodeGraphQueryStandIn.cpp).
namespace navstandin {
float QueryPath(NavNodeGraph& graph, BaseAI& ai, bool useMotorRadius, const std::vector<Ref<NavNode>>* startCandidates,
                const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal);
Ref<NavNode> SearchParent(const Ref<NavNode>& node);
void SetSearchParent(const Ref<NavNode>& node, const Ref<NavNode>& parent);
std::vector<Ref<NavNode>> Nodes(const NavNodeGraph& graph);
float NodeRadius(const NavNodeGraph& graph);
}  // namespace navstandin

float NavRouteQuery(NavNodeGraph& graph, BaseAI& ai, bool useMotorRadius, const std::vector<Ref<NavNode>>* startCandidates,
                    const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal) {
    return navstandin::QueryPath(graph, ai, useMotorRadius, startCandidates, goalCandidates, goal);
}

Ref<NavNode> NavSearchParent(const Ref<NavNode>& node) { return navstandin::SearchParent(node); }

void SetNavSearchParent(const Ref<NavNode>& node, const Ref<NavNode>& parent) { navstandin::SetSearchParent(node, parent); }

std::vector<Ref<NavNode>> NavGraphNodes(const NavNodeGraph& graph) { return navstandin::Nodes(graph); }

float NavNodeRadius(const NavNodeGraph& graph) { return navstandin::NodeRadius(graph); }

}  // namespace game
