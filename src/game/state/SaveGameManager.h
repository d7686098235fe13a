#pragma once
// The save game manager: the root-prefab component that keeps the player's progress in the
// settings storage of the current save slot.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class AsyncSaveWriter;

class SaveGameManager : public MonoBehaviour {
    ENGINE_COMPONENT(SaveGameManager, MonoBehaviour)
public:
    // The current save slot's key/value store; null while the platform services, their save
    // slot service or its current slot is missing. Never creates the game root.
    static AsyncSaveWriter* GetSaveStorage();
};

}  // namespace game
