/*
 * Writes debug messages to the engine log, either at once with the caller and frame number or
 * gathered line by line in one shared buffer. Every write and buffer operation first asks
 * IsLoggingEnabled and does nothing when it says no.
 */
#include "game/data/diagnostics/DebugLog.h"

#include <exception>

#include "engine/object/Debug.h"
#include "engine/scene/Time.h"

namespace game {

bool& DebugLog::loggingEnabled() {
    static bool enabled = true;
    return enabled;
}

// Created on first use, so it exists whichever caller comes first.
std::string& DebugLog::buffer() {
    static std::string text;
    return text;
}

bool DebugLog::IsLoggingEnabled() {
    try {
        // Outside a debug build the switch is not consulted.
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
    buffer() += text;
    buffer() += '\n';
}

// Flushing leaves the text in the buffer; without ClearBuffer, the next flush writes it again.
void DebugLog::FlushBuffer() {
    if (!IsLoggingEnabled() || buffer().empty()) return;
    Debug::Log(buffer());
}

void DebugLog::ClearBuffer() {
    if (!IsLoggingEnabled()) return;
    buffer().clear();
}

}  // namespace game
