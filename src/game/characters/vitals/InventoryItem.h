#pragma once
// Marks an object that a character's inventory can hold. A restart at a checkpoint destroys
// every such object of the zone: what the characters picked up since goes with them.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class InventoryItem : public MonoBehaviour {
    ENGINE_COMPONENT(InventoryItem, MonoBehaviour)
public:
    InventoryItem() = default;
};

}  // namespace game
