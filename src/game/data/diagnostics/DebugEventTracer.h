#pragma once
// Keeps the recent game events for the developer's trace window.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class DebugEventTracer : public ManagerBase {
public:
    DebugEventTracer() = default;
};

}  // namespace game
