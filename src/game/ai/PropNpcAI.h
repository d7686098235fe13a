#pragma once
// A non-player character that carries a prop and throws things at the girl. So far the least its
// controller needs: an AI that becomes its input source (the chase and the throws come with the
// non-player AIs).
#include "game/ai/BaseAI.h"
#include "game/core/Prelude.h"

namespace game {

class PropNpcAI : public BaseAI {
    ENGINE_COMPONENT(PropNpcAI, BaseAI)
public:
    PropNpcAI() = default;
};

}  // namespace game
