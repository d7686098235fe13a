#pragma once
// Pushing and pulling an object along the ground (behaviour index 1). So far the component the
// sensor lists and the girl's hands-on states ask about; the push itself comes with its own
// behaviour.
#include "game/characters/interaction/HoldObjectBehavior.h"

namespace game {

class PushPullBehavior : public HoldObjectBehavior {
    ENGINE_COMPONENT(PushPullBehavior, HoldObjectBehavior)
public:
    PushPullBehavior() = default;
};

}  // namespace game
