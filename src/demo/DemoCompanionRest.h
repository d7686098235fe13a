#pragma once
// The demo level's companions take up their leaders as soon as both characters are spawned
// (rather than on their next update), so that the first frames already follow.
#include "game/core/Prelude.h"
#include "game/level/CharacterSpawnListener.h"

namespace game {

class DemoCompanionRest : public CharacterSpawnListener {
    ENGINE_COMPONENT(DemoCompanionRest, CharacterSpawnListener)
public:
    DemoCompanionRest() = default;

    void OnCharacterSpawned(int characterId) override;
};

}  // namespace game
