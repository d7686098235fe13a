#pragma once
// The manager through which the rest of the game reaches input.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class InputWrapper : public ManagerBase {
public:
    InputWrapper() = default;
};

}  // namespace game
