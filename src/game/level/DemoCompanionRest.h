#pragma once
// The demo level's companion AIs have nothing to do yet (their states come with the AI): a
// spawned character's companion AI is suspended at once. The game manager waits with a switch
// while a companion AI is active and not suspended, and the spawn switches the fox's AI on; so
// without this the fox, which carries its AI for being lifted, would stop every switch.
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
