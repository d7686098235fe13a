#pragma once
// The base of the trigger volumes. So far the type that characters hold while they are inside
// one (their drive zone, their linked zone, their ledge, their slide zone) and the progress
// across the volume; the shape, the filters and the occupants come with the trigger volumes.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TriggerBase : public MonoBehaviour {
    ENGINE_COMPONENT(TriggerBase, MonoBehaviour)
public:
    TriggerBase() = default;

    // Where x lies across the volume's collider bounds: 0 at the left side, 1 at the right (0
    // without a collider or with no width).
    float GetProgress(float x) const;
};

}  // namespace game
