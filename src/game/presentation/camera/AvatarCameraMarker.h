#pragma once
// Marks a secondary camera object under an avatar (the one the screen's aspect fitting and the
// console's wireframe mode look for).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class AvatarCameraMarker : public MonoBehaviour {
    ENGINE_COMPONENT(AvatarCameraMarker, MonoBehaviour)
public:
    AvatarCameraMarker() = default;
};

}  // namespace game
