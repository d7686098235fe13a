#pragma once
// A navigation graph for the AI tests: nodes (ids 1, 2, ...) at the positions, each linked both
// ways to its neighbours, under one graph object. Step once before querying it.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"

namespace navtest {

inline engine::Ref<game::NavNodeGraph> MakeNavRow(const std::vector<engine::Vector3>& positions) {
    using namespace engine;
    using namespace game;
    const Ref<GameObject> graphObject = GameObject::Create("Graph");
    const Ref<NavNodeGraph> graph = graphObject->AddComponent<NavNodeGraph>();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Ref<GameObject> child = GameObject::Create("Node " + std::to_string(i + 1));
        child->transform()->SetParent(graphObject->transform(), false);
        child->transform()->set_position(positions[i]);
        const Ref<NavNode> node = child->AddComponent<NavNode>();
        node->Index = int(i) + 1;
        if (i > 0) node->Links.push_back(NavLink{int(i), true});
        if (i + 1 < positions.size()) node->Links.push_back(NavLink{int(i) + 2, true});
        graph->Nodes.push_back(node);
    }
    return graph;
}

}  // namespace navtest
