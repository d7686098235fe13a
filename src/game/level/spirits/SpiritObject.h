#pragma once
// A level object that shows itself near a playable character, reaching for the characters'
// spirit anchors. So far the component that marks an object as a spirit (the spirit particle
// trigger looks for it); its anchors, fades and events come with the spirits.
#include "game/characters/animation/BasicAnimation.h"

namespace game {

class SpiritObject : public BasicAnimation {
    ENGINE_COMPONENT(SpiritObject, BasicAnimation)
public:
    SpiritObject() = default;
};

}  // namespace game
