#pragma once
// The developer's browser of the running scene's objects (editor and desktop only).
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class RuntimeObjectBrowser : public ManagerBase {
public:
    RuntimeObjectBrowser() = default;
};

}  // namespace game
