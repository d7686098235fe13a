#include "game/core/DebugLog.h"

#include <exception>

#include "engine/object/Debug.h"
#include "engine/scene/Time.h"

namespace game {

bool& DebugLog::loggingEnabled() {
    static bool enabled = true;
    return enabled;
}

std::string& DebugLog::buffer() {
    static std::string text;
    return text;
}

bool DebugLog::IsLoggingEnabled() {
    try {
        if (!Debug::isDebugBuild()) return false;
        return loggingEnabled();
    } catch (const std::exception& e) {
        // A failing build query must not silence the log: say so and log anyway.
        Debug::Log(e.what());
        return true;
    }
}

std::string DebugLog::GetCallerName(CallerPlace where) {
    return std::string("[") + where.function_name() + "]";
}

void DebugLog::LogWithCaller(const std::string& text, CallerPlace where) {
    if (!IsLoggingEnabled()) return;
    Debug::Log(GetCallerName(where) + " " + text + " (frame " + std::to_string(Time::frameCount()) + ")");
}

void DebugLog::AppendLine(const std::string& text) {
    if (!IsLoggingEnabled()) return;
    std::string& lines = buffer();
    lines += text;
    lines += '\n';
    if (lines.size() <= kMaxBufferChars) return;
    // Whole lines go from the front; a single line longer than the limit keeps its newest part.
    const std::size_t excess = lines.size() - kMaxBufferChars;
    const std::size_t lineEnd = lines.find('\n', excess - 1);
    lines.erase(0, lineEnd == std::string::npos || lineEnd + 1 >= lines.size() ? excess : lineEnd + 1);
}

void DebugLog::FlushBuffer() {
    if (!IsLoggingEnabled() || buffer().empty()) return;
    Debug::Log(buffer());
}

void DebugLog::ClearBuffer() {
    if (!IsLoggingEnabled()) return;
    buffer().clear();
}

}  // namespace game
