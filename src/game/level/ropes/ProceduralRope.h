#pragma once
// A rope whose segments are held together by configurable joints under it. So far the marker
// that the checkpoint restore looks for: a hidden copy of a rope must not be held by joints.
// Building and simulating the rope come with the ropes.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class ProceduralRope : public MonoBehaviour {
    ENGINE_COMPONENT(ProceduralRope, MonoBehaviour)
public:
    ProceduralRope() = default;
};

}  // namespace game
