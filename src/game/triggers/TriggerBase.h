#pragma once
// The base of the trigger volumes. So far only the type that characters hold while they are
// inside one (their drive zone, their linked zone, their ledge); the shape, the filters, the
// occupants and the progress through the volume come with the trigger volumes.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class TriggerBase : public MonoBehaviour {
    ENGINE_COMPONENT(TriggerBase, MonoBehaviour)
public:
    TriggerBase() = default;
};

}  // namespace game
