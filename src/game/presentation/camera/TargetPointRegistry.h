#pragma once
// The registry of the target points that pull the camera's framing towards themselves.
#include "game/core/ComponentRegistry.h"
#include "game/core/Prelude.h"

namespace game {

class RegisteredTargetPoint;

class TargetPointRegistry : public ComponentRegistry<RegisteredTargetPoint> {
public:
    TargetPointRegistry() = default;
};

}  // namespace game
