#pragma once
// The base of scene components that react when a playable character has been spawned: every
// one in the scene is told the new character's id (5 the girl, 6 the fox).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterSpawnListener : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterSpawnListener, MonoBehaviour)
public:
    CharacterSpawnListener() = default;

    virtual void OnCharacterSpawned(int /*characterId*/) {}
};

}  // namespace game
