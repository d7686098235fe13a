#pragma once
// The navigation graph as the AI's route planning reaches it: the route query, the search
// parents the query leaves in the nodes, the graph's nodes and the radius within which a point
// links to them. One place, so that the AI depends on the graph only here.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "game/core/Prelude.h"

namespace game {

class BaseAI;
class NavNode;
class NavNodeGraph;

// The graph's route query from the AI's path position to the goal (the motor's capsule radius
// for the visibility tests with useMotorRadius; the candidate lists, when given, are the nodes
// the start and the goal may link to). On success the AI receives the route (BaseAI::BuildRoute)
// and the answer is the route's cost; without a route it is negative and the AI's route stays.
float NavRouteQuery(NavNodeGraph& graph, BaseAI& ai, bool useMotorRadius, const std::vector<Ref<NavNode>>* startCandidates,
                    const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal);
// The node the last query reached this one from; none at the query's start.
Ref<NavNode> NavSearchParent(const Ref<NavNode>& node);
void SetNavSearchParent(const Ref<NavNode>& node, const Ref<NavNode>& parent);
// The graph's nodes in authoring order.
const std::vector<Ref<NavNode>>& NavGraphNodes(const NavNodeGraph& graph);
// How far from a point a node may lie to be linked to it.
float NavNodeRadius(const NavNodeGraph& graph);

}  // namespace game
