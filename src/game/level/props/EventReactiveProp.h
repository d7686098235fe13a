#pragma once
// A level object that reacts to game events and removes itself (launched, touched). Volumes
// that relay their occupants leave it alone when it goes: its own removal is its business.
// So far the kind only; its event reactions and timers come with the level objects.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class EventReactiveProp : public MonoBehaviour {
    ENGINE_COMPONENT(EventReactiveProp, MonoBehaviour)
public:
    EventReactiveProp() = default;
};

}  // namespace game
