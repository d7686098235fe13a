#pragma once
// Game-state variables by name, with a base table and a play-mode table.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class GameStateVariables : public ManagerBase {
public:
    GameStateVariables() = default;
};

}  // namespace game
