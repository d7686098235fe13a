#pragma once
// The demo level's camera rig: it makes its avatar the main one and gives the characters their
// camera zones. The framing camera drives, or a driver that took the camera from it (a shot,
// the damage camera); without a framing camera (or with framing off) the camera eases back to
// where the level put it.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class DemoCameraRig : public MonoBehaviour {
    ENGINE_COMPONENT(DemoCameraRig, MonoBehaviour)
public:
    DemoCameraRig() = default;
    void Reflect(Reflector& r) override;

    // How much of the way home the camera goes per second.
    float returnRate = 3.0f;
    // Off: the framing camera's screen-edge locks are kept off (even after a reset), so that a
    // character may walk out of view of the other one.
    bool screenEdgeHolds = true;

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    Vector3 home_;
};

}  // namespace game
