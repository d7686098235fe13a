#pragma once
// The game's plain log entry points. They write nothing in this build: the developer console
// shows its own output, and faults that must be seen go to the engine's error log.
#include <string>

#include "game/core/Prelude.h"

namespace game {

class DebugLog {
public:
    static void Log(const std::string& /*text*/) {}
};

}  // namespace game
