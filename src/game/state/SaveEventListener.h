#pragma once
// Counts play statistics from the event bus and the platform messages.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class SaveEventListener : public ManagerBase {
public:
    SaveEventListener() = default;
};

}  // namespace game
