#pragma once
// The argument of bus events 59 and 60: a character entered or left the volume of a traversal
// segment. The payload is what the volume carries for its segment (the segment, or an object
// that has it).
#include "engine/object/Object.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class TraversalEventArgs : public GameEventArgs {
public:
    explicit TraversalEventArgs(Ref<Object> payload) : Payload(std::move(payload)) {}

    Ref<Object> Payload;
};

}  // namespace game
