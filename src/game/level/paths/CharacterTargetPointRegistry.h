#pragma once
// The registry through which character target points are found by position.
#include "game/core/ComponentRegistry.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterTargetPoint;

class CharacterTargetPointRegistry : public ComponentRegistry<CharacterTargetPoint> {
public:
    CharacterTargetPointRegistry() = default;
};

}  // namespace game
