#pragma once
// Finds the playable characters, their components and their spawn points.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterLookup : public ManagerBase {
public:
    CharacterLookup() = default;
};

}  // namespace game
