#pragma once
// Game variables kept by name behind a class-wide facade.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class GameVariables : public ManagerBase {
public:
    GameVariables() = default;
};

}  // namespace game
