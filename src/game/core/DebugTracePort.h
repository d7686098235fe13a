#pragma once
// What game code reports to the developer's event trace: noteworthy moments as entries of a kind,
// an optional object and a text. The tracer (tools/diagnostics/DebugEventTracer) implements it
// and joins the game root's managers, so `GameRoot::Find<DebugTracePort>()` finds it.
#include <string>

#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

enum class TraceKind : int {
    Misc = 0,
    Input = 1,
    Behaviour = 2,
    Controller = 3,
    Unused = 4,
    Motor = 5,
    AnimatorState = 6,
    AI = 7,
    NodeGraph = 8,
};

class DebugTracePort {
public:
    virtual ~DebugTracePort() = default;

    // Records (kind, subject, text) while tracing is on; a negative switch value traces too.
    virtual void Trace(int kind, const Ref<GameObject>& subject, const std::string& text) = 0;
    void Trace(TraceKind kind, const Ref<GameObject>& subject, const std::string& text) {
        Trace(static_cast<int>(kind), subject, text);
    }
    // The switch is above 0 (sites test it before building costly texts).
    virtual bool IsEnabled() const = 0;

protected:
    DebugTracePort() = default;
    DebugTracePort(const DebugTracePort&) = default;
    DebugTracePort& operator=(const DebugTracePort&) = default;
};

}  // namespace game
