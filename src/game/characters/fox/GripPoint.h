#pragma once
// Marks a point of an object that a four-legged character can take in its mouth. The grab
// joint is made on this object's game object.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class GripPoint : public MonoBehaviour {
    ENGINE_COMPONENT(GripPoint, MonoBehaviour)
public:
    GripPoint() = default;
};

}  // namespace game
