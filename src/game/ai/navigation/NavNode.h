#pragma once
// A node of a navigation graph: its id and its links to other nodes of the same graph (the
// graph is the NavNodeGraph on the nodes' parent). The route search follows enabled links only.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

struct NavLink {
    void Reflect(Reflector& r) {
        r.Field("targetId", targetId);
        r.Field("enabled", enabled);
    }
    int targetId = 0;
    bool enabled = true;
};

class NavNode : public MonoBehaviour {
    ENGINE_COMPONENT(NavNode, MonoBehaviour)
public:
    NavNode() = default;
    void Reflect(Reflector& r) override;

    int get_Id() const { return id; }
    std::vector<NavLink>& get_Links() { return links; }
    // The link to the node of that id; null without one.
    NavLink* FindLinkTo(int nodeId);

    int id = 0;
    std::vector<NavLink> links;
};

}  // namespace game
