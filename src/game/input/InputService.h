#pragma once
// The input service: controller feedback and its one saved input setting.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class InputService : public ManagerBase {
public:
    InputService() = default;
};

}  // namespace game
