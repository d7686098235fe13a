#pragma once
// The navigation graph of a level's area, on the parent of its nodes; the AIs plan their routes
// over it. So far the component that spawn points hand to the AIs and the lookup of its nodes.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class NavNode;

class NavNodeGraph : public MonoBehaviour {
    ENGINE_COMPONENT(NavNodeGraph, MonoBehaviour)
public:
    NavNodeGraph() = default;

    // The node of that id among the graph object's children; null without one.
    Ref<NavNode> FindNode(int nodeId) const;
};

}  // namespace game
