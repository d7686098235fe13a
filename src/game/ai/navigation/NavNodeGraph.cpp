#include "game/ai/navigation/NavNodeGraph.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/navigation/NavNode.h"

namespace game {

Ref<NavNode> NavNodeGraph::FindNode(int nodeId) const {
    const Ref<Transform> root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
        const Ref<NavNode> node = root->GetChild(i)->GetComponent<NavNode>();
        if (node && node->get_Id() == nodeId) return node;
    }
    return Ref<NavNode>();
}

}  // namespace game
