#pragma once
// The navigation graph of a level's area, on the parent of its nodes; the AIs plan their routes
// over it. So far only the component that spawn points hand to the AIs.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class NavNodeGraph : public MonoBehaviour {
    ENGINE_COMPONENT(NavNodeGraph, MonoBehaviour)
public:
    NavNodeGraph() = default;
};

}  // namespace game
