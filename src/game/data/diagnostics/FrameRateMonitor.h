#pragma once
// Watches the frame rate per level and object for the performance reports.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class FrameRateMonitor : public ManagerBase {
public:
    FrameRateMonitor() = default;
};

}  // namespace game
