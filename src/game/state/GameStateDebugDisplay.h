#pragma once
// The on-screen list of game-state variables (editor and desktop only).
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class GameStateDebugDisplay : public ManagerBase {
public:
    GameStateDebugDisplay() = default;
};

}  // namespace game
