#pragma once
// Holding on in the wind (behaviour index 7). So far the component the sensor lists; the hold
// comes with its own behaviour.
#include "game/characters/interaction/PlayerBehavior.h"

namespace game {

class WindGrabBehavior : public PlayerBehavior {
    ENGINE_COMPONENT(WindGrabBehavior, PlayerBehavior)
public:
    WindGrabBehavior() = default;
};

}  // namespace game
