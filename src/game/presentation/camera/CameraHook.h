#pragma once
// A point the level logic and the camera-hook volumes call on. Both of its operations do
// nothing: the call itself is all that the callers rely on. As an activation hook it may also be
// the target of an enter-only volume.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/triggers/ActivationHook.h"

namespace game {

class CameraHook : public MonoBehaviour, public IActivationHook {
    ENGINE_COMPONENT(CameraHook, MonoBehaviour)
public:
    CameraHook() = default;
    void Activate() {}
    void Deactivate() {}
    void ActivateHook() override { Activate(); }
};

}  // namespace game
