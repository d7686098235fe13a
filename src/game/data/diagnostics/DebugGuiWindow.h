#pragma once
// The debug window and its worker jobs.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class DebugGuiWindow : public ManagerBase {
public:
    DebugGuiWindow() = default;
};

}  // namespace game
