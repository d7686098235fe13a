/*
 * These functions forward to the navigation graph: a query runs there, and the trail it leaves is
 * read or rewritten through the parent held in each node. A null node reads as having no parent,
 * and setting a parent on one does nothing.
 */
#include "game/ai/AIRoute.h"

#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"

namespace game {

float NavRouteQuery(NavNodeGraph& graph, BaseAI& ai, bool useMotorRadius, const std::vector<Ref<NavNode>>* startCandidates,
                    const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal) {
    return graph.QueryPath(Ref<BaseAI>(&ai), useMotorRadius, startCandidates, goalCandidates, goal);
}

Ref<NavNode> NavSearchParent(const Ref<NavNode>& node) { return node ? node->get_SearchParent() : Ref<NavNode>(); }

void SetNavSearchParent(const Ref<NavNode>& node, const Ref<NavNode>& parent) {
    if (node) node->parent = parent;
}

const std::vector<Ref<NavNode>>& NavGraphNodes(const NavNodeGraph& graph) { return graph.Nodes; }

float NavNodeRadius(const NavNodeGraph& graph) { return graph.NodeRadius(); }

}  // namespace game
