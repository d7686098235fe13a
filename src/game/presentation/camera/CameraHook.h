#pragma once
// A point the level logic and the camera-hook volumes call on. Both of its operations do
// nothing: the call itself is all that the callers rely on.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CameraHook : public MonoBehaviour {
    ENGINE_COMPONENT(CameraHook, MonoBehaviour)
public:
    CameraHook() = default;
    void Activate() {}
    void Deactivate() {}
};

}  // namespace game
