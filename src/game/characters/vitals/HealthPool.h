#pragma once
// The health both playable characters share, a scene component registered with the game root.
// So far only the component that the character lookup answers.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class HealthPool : public MonoBehaviour {
    ENGINE_COMPONENT(HealthPool, MonoBehaviour)
public:
    HealthPool() = default;
};

}  // namespace game
