#pragma once
// The demo level's camera rig, until the follow and framing cameras drive it: it makes its
// avatar the main one, and whenever its camera target switcher is not moving the camera it
// eases the camera back to where the level placed it.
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

private:
    void Start() override;
    void LateUpdate() override;

    Vector3 home_;
};

}  // namespace game
