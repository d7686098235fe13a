#pragma once
// Broadcasts numbered platform messages to registered handlers, last registered first.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class HandlerStack : public ManagerBase {
public:
    HandlerStack() = default;
};

}  // namespace game
