#pragma once
// The registry of AI spawners and their creatures.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class AIRegistry : public ManagerBase {
public:
    AIRegistry() = default;
};

}  // namespace game
