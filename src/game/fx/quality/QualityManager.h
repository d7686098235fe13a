#pragma once
// The device quality manager: the first manager the game root builds; its settings are class-wide.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class QualityManager : public ManagerBase {
public:
    QualityManager() = default;
};

}  // namespace game
