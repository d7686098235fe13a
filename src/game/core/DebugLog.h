#pragma once
// The game's log entry points and debug switches.
//
// The plain entry points (Log, LogAlternate, LogWithFlag, LogValue, the pass-throughs) write
// nothing in this build and the four switches are constant false, so call sites cost nothing:
// the developer console shows its own output, faults that must be seen go to the engine's
// error log, and a level's set-up faults (a missing component, reference or asset) go to
// SetupFault, which warns once per object. The caller-tagged line and the line buffer write
// only in a debug build while logging is enabled. Class-wide and unsynchronised: main thread
// only.
#include <cstddef>
#include <string>

#include "game/core/Prelude.h"

namespace game {

// The calling function, filled in by a default argument. std::source_location would do, but not
// every compiler the project builds with has it.
struct CallerPlace {
    const char* function = "";
    static constexpr CallerPlace current(const char* function = __builtin_FUNCTION()) { return {function}; }
    const char* function_name() const { return function; }
};

class DebugLog {
public:
    static void Log(const std::string& /*text*/) {}
    static void LogAlternate(const std::string& /*text*/) {}
    static void LogWithFlag(const std::string& /*text*/, bool /*flag*/) {}
    template <class T>
    static void LogValue(const T& /*value*/) {}
    // Decorations without effect: the text passes through unchanged.
    static const std::string& PassThroughA(const std::string& text) { return text; }
    static const std::string& PassThroughB(const std::string& text) { return text; }
    static const std::string& PassThroughC(const std::string& text) { return text; }
    static const std::string& PassThroughD(const std::string& text) { return text; }

    // The debug switches; the code they guard does not run.
    static constexpr bool IsSwitchA() { return false; }
    static constexpr bool IsSwitchB() { return false; }
    static constexpr bool IsSwitchC() { return false; }
    static constexpr bool IsSwitchD() { return false; }

    // A debug build with logging enabled.
    static bool IsLoggingEnabled();
    static bool get_LoggingEnabled() { return loggingEnabled(); }
    static void set_LoggingEnabled(bool enabled) { loggingEnabled() = enabled; }

    // "[function]" of the given place (by default the caller's).
    static std::string GetCallerName(CallerPlace where = CallerPlace::current());
    // One message line: the caller, the text and the frame number.
    static void LogWithCaller(const std::string& text, CallerPlace where = CallerPlace::current());

    // The line buffer; past kMaxBufferChars the oldest lines go.
    static constexpr std::size_t kMaxBufferChars = 65536;
    static void AppendLine(const std::string& text);
    // Writes the buffer as one message; the buffer is kept.
    static void FlushBuffer();
    static void ClearBuffer();
    static const std::string& get_Buffer() { return buffer(); }

private:
    static bool& loggingEnabled();
    static std::string& buffer();
};

}  // namespace game
