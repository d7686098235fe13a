#pragma once
// Lists the AI area markers that joined it.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarkerRegistry : public ManagerBase {
public:
    AiAreaMarkerRegistry() = default;
};

}  // namespace game
