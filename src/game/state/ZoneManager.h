#pragma once
// The zones of a level and the level loads.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class ZoneManager : public ManagerBase {
public:
    ZoneManager() = default;
};

}  // namespace game
