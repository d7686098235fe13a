#pragma once
// A target point that the camera's framing considers: it is listed in the game root's
// target-point registry while it is enabled.
#include "game/level/paths/TargetPoint.h"

namespace game {

class RegisteredTargetPoint : public TargetPoint {
    ENGINE_COMPONENT(RegisteredTargetPoint, TargetPoint)
public:
    RegisteredTargetPoint() = default;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
