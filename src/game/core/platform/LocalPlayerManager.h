#pragma once
// The local players and their ids.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class LocalPlayerManager : public ManagerBase {
public:
    LocalPlayerManager() = default;
};

}  // namespace game
