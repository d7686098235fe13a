#pragma once
// A waypoint of a navigation graph (the NavNodeGraph on the nodes' parent): its index within the
// graph and its directed links to other nodes of the same graph. A link names its target by the
// target's `Index`, an id given at creation: after a removal it is no longer a list position.
// The route query writes its search state here; it means something only until the next query.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

struct NavLink {
    void Reflect(Reflector& r) {
        r.Field("targetIndex", targetIndex);
        r.Field("enabled", enabled);
        r.Field("kind", kind);
    }
    // The `Index` of the node the link leads to.
    int targetIndex = 0;
    // A disabled link is neither followed by the route query nor drawn; the level logic switches it.
    bool enabled = true;
    // 0 to 8: picks the link's cost multiplier (see NavNodeGraph's link kinds).
    int kind = 0;
};

class NavNode : public MonoBehaviour {
    ENGINE_COMPONENT(NavNode, MonoBehaviour)
public:
    NavNode() = default;
    void Reflect(Reflector& r) override;

    void ClearLinks() { Links.clear(); }
    // A new enabled link of kind 0.
    void AddLink(int target);
    // The first link to the target, enabled or not; null without one. Valid until the links change.
    NavLink* FindLink(int target);
    // The first link to the target; nothing without one.
    void RemoveLink(int target);
    bool HasEnabledLink(int target) const;

    int get_Index() const { return Index; }
    void set_Index(int index) { Index = index; }
    std::vector<NavLink>& get_Links() { return Links; }
    Ref<NavNode> get_SearchParent() const { return parent; }

    // The names level logic written earlier calls them by.
    int get_Id() const { return Index; }
    NavLink* FindLinkTo(int target) { return FindLink(target); }

    // Kept with the scene; the route query does not read it.
    bool flag = true;
    int Index = 0;
    std::vector<NavLink> Links;

    // ---- the route query's search state ----
    bool open = false;
    bool closed = false;
    Ref<NavNode> parent;
    // The cost from the start, and that plus the estimate to the goal.
    float g = 0.0f;
    float f = 0.0f;
};

}  // namespace game
