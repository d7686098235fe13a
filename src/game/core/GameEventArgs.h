#pragma once
// The base of every event-argument class of the game, carried by the event bus, by component
// events and by delayed calls.
#include "game/core/Prelude.h"

namespace game {

class GameEventArgs {
public:
    GameEventArgs() = default;
    virtual ~GameEventArgs() = default;
};

// The ids of the event bus, 0 to 82; senders and listeners use the bare numbers.
enum class GameEventId : int {
    First = 0,
    Last = 82,
};
constexpr int kGameEventIdCount = 83;

}  // namespace game
