#pragma once
// Serves the strings of the current language.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class LocalisationManager : public ManagerBase {
public:
    LocalisationManager() = default;
};

}  // namespace game
