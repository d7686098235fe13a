#pragma once
// The player's options, kept in the settings store and applied at start.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class GameOptions : public ManagerBase {
public:
    GameOptions() = default;
};

}  // namespace game
