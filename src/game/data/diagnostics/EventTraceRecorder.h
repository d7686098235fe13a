#pragma once
// Writes one line per game event to the trace file while the trace is switched on.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class EventTraceRecorder : public ManagerBase {
public:
    EventTraceRecorder() = default;
};

}  // namespace game
