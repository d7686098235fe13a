#pragma once
// Finds the playable characters, their components and their spawn points.
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterLookup : public ManagerBase {
public:
    CharacterLookup() = default;

    // The object of character 5 (the girl) or 6 (the fox) as the game manager has it; null for
    // any other id, a character not registered yet, or when there is no game manager (which
    // this never creates).
    static Ref<GameObject> GetCharacterObject(int id);
};

}  // namespace game
