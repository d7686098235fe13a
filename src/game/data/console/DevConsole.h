#pragma once
// The developer console: commands, console variables and its own output window.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class DevConsole : public ManagerBase {
public:
    DevConsole() = default;
};

}  // namespace game
