#pragma once
// An object that follows a leader's recorded trail. So far the type the path volume looks for:
// it carries a look-at controller, whose look target and look blend the volume sets.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TrailFollower : public MonoBehaviour {
    ENGINE_COMPONENT(TrailFollower, MonoBehaviour)
public:
    TrailFollower() = default;
};

}  // namespace game
