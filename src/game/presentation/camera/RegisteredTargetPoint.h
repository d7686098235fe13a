#pragma once
// A target point that the framing camera considers: it pulls the frame centre toward itself by
// its weight, asks for a frame width, may hold back the screen edges, and counts only for the
// controller states its filters name. It is listed in the game root's target-point registry
// while it is enabled.
#include "game/level/paths/TargetPoint.h"

namespace game {

class TargetPointRegistry;

class RegisteredTargetPoint : public TargetPoint {
    ENGINE_COMPONENT(RegisteredTargetPoint, TargetPoint)
public:
    RegisteredTargetPoint() = default;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDrawGizmos() override;

    float FrameWidth = 8.0f;
    // Read by the follow camera.
    float FollowFactor = 1.0f;
    bool RequireStateA = false;
    bool RequireNotStateA = false;
    bool RequireBlocked = false;
    bool RequireNotBlocked = false;
    bool RequireH17WithFlag = false;
    bool RequireH17WithoutFlag = false;
    bool GirlOnlyStrict = false;
    bool GirlOnlyOther = false;
    bool SuppressScreenEdges = false;
    bool AttractX = true;
    bool AttractY = true;

private:
    // The registry it joined, so that it leaves the same one.
    TargetPointRegistry* registry_ = nullptr;
};

}  // namespace game
