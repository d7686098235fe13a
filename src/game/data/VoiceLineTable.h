#pragma once
// The table of voice lines.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class VoiceLineTable : public ManagerBase {
public:
    VoiceLineTable() = default;
};

}  // namespace game
