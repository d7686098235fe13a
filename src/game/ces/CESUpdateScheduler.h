#pragma once
// Decides how often each cause-and-effect system ticks and staggers systems across frames.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class CESUpdateScheduler : public ManagerBase {
public:
    CESUpdateScheduler() = default;
};

}  // namespace game
