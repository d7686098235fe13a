#include "engine/object/Debug.h"

#include <cstdio>

#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr size_t kMaxEntries = 10000;
struct LogState {
    std::vector<LogEntry> entries;
    std::vector<DebugLine> lines;
    bool echo = false;
    std::function<void(const LogEntry&)> listener;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* Label(LogType t) {
    switch (t) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Exception: return "exception";
        default: return "log";
    }
}
std::string WithContext(const std::string& m, const Ref<Object>& context) {
    if (const Object* o = context.get()) return m + " [" + o->name() + "]";
    return m;
}
}  // namespace

bool& Debug::debugBuild() {
    static bool b = true;
    return b;
}

void Debug::Write(LogType type, const std::string& message) {
    auto& s = state();
    if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
    s.entries.push_back({type, message, Time::frameCount()});
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", Label(type), message.c_str());
    if (s.listener) {
        auto l = s.listener;  // a listener may replace itself
        l(s.entries.back());
    }
}

void Debug::Log(const std::string& m) { Write(LogType::Log, m); }
void Debug::Log(const std::string& m, const Ref<Object>& c) { Write(LogType::Log, WithContext(m, c)); }
void Debug::LogWarning(const std::string& m) { Write(LogType::Warning, m); }
void Debug::LogWarning(const std::string& m, const Ref<Object>& c) { Write(LogType::Warning, WithContext(m, c)); }
void Debug::LogError(const std::string& m) { Write(LogType::Error, m); }
void Debug::LogError(const std::string& m, const Ref<Object>& c) { Write(LogType::Error, WithContext(m, c)); }
void Debug::LogAssertion(const std::string& m) { Write(LogType::Assert, m); }

void Debug::LogException(const std::exception& e) { LogException(e, Ref<Object>()); }
void Debug::LogException(const std::exception& e, const Ref<Object>& c) {
    const char* type = "Exception";
    if (auto* ee = dynamic_cast<const engine::Exception*>(&e)) type = ee->TypeName();
    Write(LogType::Exception, WithContext(std::string(type) + ": " + e.what(), c));
}

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest) {
    state().lines.push_back({start, end, color, Time::realtimeSinceStartup() + duration, depthTest});
}
void Debug::DrawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration, bool depthTest) {
    DrawLine(start, start + dir, color, duration, depthTest);
}

const std::vector<LogEntry>& Debug::Entries() { return state().entries; }
void Debug::ClearEntries() { state().entries.clear(); }
int Debug::CountOf(LogType type) {
    int n = 0;
    for (auto& e : state().entries) n += e.type == type;
    return n;
}
bool Debug::Contains(const std::string& fragment) {
    for (auto& e : state().entries)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}
void Debug::SetEcho(bool on) { state().echo = on; }
std::function<void(const LogEntry&)>& Debug::listener() { return state().listener; }

const std::vector<DebugLine>& Debug::Lines() { return state().lines; }
void Debug::ExpireLines(float now) {
    // A line drawn this frame with no duration is shown once, then goes.
    std::erase_if(state().lines, [now](const DebugLine& l) { return l.expiresAt <= now; });
}

}  // namespace engine
