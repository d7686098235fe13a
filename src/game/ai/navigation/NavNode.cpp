#include "game/ai/navigation/NavNode.h"

namespace game {

void NavNode::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("id", id);
    r.Field("links", links);
}

NavLink* NavNode::FindLinkTo(int nodeId) {
    for (NavLink& link : links)
        if (link.targetId == nodeId) return &link;
    return nullptr;
}

}  // namespace game
