/*
 * Keeps a node's links as a plain list searched from the front.
 */
#include "game/ai/navigation/NavNode.h"

#include <algorithm>

namespace game {

void NavNode::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("flag", flag);
    r.Field("Index", Index);
    r.Field("Links", Links);
}

// Does not look for an existing link; NavNodeGraph::LinkNode asks FindLink first.
void NavNode::AddLink(int target) { Links.push_back(NavLink{target, true, 0}); }

NavLink* NavNode::FindLink(int target) {
    for (NavLink& link : Links)
        if (link.targetIndex == target) return &link;
    return nullptr;
}

void NavNode::RemoveLink(int target) {
    const auto it = std::find_if(Links.begin(), Links.end(), [&](const NavLink& l) { return l.targetIndex == target; });
    if (it != Links.end()) Links.erase(it);
}

bool NavNode::HasEnabledLink(int target) const {
    // The first match decides, so a disabled link hides a later enabled one.
    for (const NavLink& link : Links)
        if (link.targetIndex == target) return link.enabled;
    return false;
}

}  // namespace game
