#pragma once
// Finds the playable characters, their components and their spawn points. So far: the hand-over
// of player control, and the registration of characters placed in a scene (until the spawn
// points create them).
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterLookup : public ManagerBase {
public:
    CharacterLookup() = default;

    // Player control for character id 5 (the girl) or 6 (the fox). With shared control the
    // character of that id takes player 1's input and the other player 2's (with one player,
    // none: it stands) and drops its interaction; without shared control (a second player
    // plays) the girl takes player 1 and the fox player 2. Missing characters, or no input
    // manager, are skipped.
    static void AssignPlayers(int id);
    // A character placed in the scene takes its empty slot in the game manager (none is
    // created); the player then gets the active one.
    static void RegisterPlacedCharacter(int id, const Ref<GameObject>& character);
    // The object of character 5 (the girl) or 6 (the fox) as the game manager has it; null for
    // any other id, a character not registered yet, or when there is no game manager (which
    // this never creates).
    static Ref<GameObject> GetCharacterObject(int id);
};

// The spawn points' class-wide delay of what is scheduled after a spawn or a restore; the spawn
// point component comes with the spawning code.
class CharacterSpawnPoint {
public:
    static inline float respawnDelay = 0.2f;
};

}  // namespace game
