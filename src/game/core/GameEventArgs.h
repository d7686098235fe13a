#pragma once
// The base of every event-argument class of the game, carried by the event bus, by component
// events and by delayed calls.
#include "game/core/GameEventId.h"
#include "game/core/Prelude.h"

namespace game {

class GameEventArgs {
public:
    GameEventArgs() = default;
    virtual ~GameEventArgs() = default;
};

}  // namespace game
