#pragma once
// Plays dialog with subtitles.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class DialogManager : public ManagerBase {
public:
    DialogManager() = default;
};

}  // namespace game
