/*
 * Keeps the log and the debug lines in one shared LogState. Log calls build their text and go
 * through Write, which echoes it and then either appends it or, off the main thread, queues it.
 * TakePending is the bridge: it moves queued items into the kept lists from the input-phase hook,
 * from the readers and ahead of a main-thread write. ExpireLines later drops lines whose time has
 * passed.
 */
#include "engine/object/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/io/MainThread.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr size_t kMaxEntries = 10000;

// A line drawn off the main thread: its expiry is reckoned when it joins.
struct PendingLine {
    Vector3 start, end;
    Color color;
    float duration;
    bool depthTest;
};

// Entries and lines belong to the main thread. Other threads queue theirs under the lock; the
// main thread takes them in at its next look at the log and at the start of each frame's input
// phase, so readers, the listener and the frame stamp never race with a worker.
struct LogState {
    std::vector<LogEntry> entries;
    std::vector<DebugLine> lines;
    // Atomic because Echo reads it on the calling thread without taking the mutex.
    std::atomic<bool> echo{false};
    std::function<void(const LogEntry&)> listener;

    std::mutex mutex;
    std::vector<std::pair<LogType, std::string>> pendingEntries;
    std::vector<PendingLine> pendingLines;
    // Lets TakePending return without locking when nothing is queued. It is set and cleared under
    // the mutex, together with the queues.
    std::atomic<bool> hasPending{false};
};
LogState& state() {
    // Built on first use, so logging from another file's static initialiser finds it ready.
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
void Echo(LogType type, const std::string& message) {
    if (state().echo.load(std::memory_order_relaxed)) std::fprintf(stderr, "[%s] %s\n", Label(type), message.c_str());
}

void Append(LogType type, const std::string& message) {
    auto& s = state();
    // At the cap the oldest half goes in one erase: 10000 entries become 5000, then 5001 with the
    // new one. The cost of shifting the vector is thus paid once per 5000 entries, not on each.
    if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
    s.entries.push_back({type, message, Time::frameCount()});
    if (s.listener) {
        auto l = s.listener;  // a listener may replace itself
        l(s.entries.back());
    }
}

// Main thread: what other threads logged joins the log, in the order it came.
void TakePending() {
    auto& s = state();
    if (!s.hasPending.load(std::memory_order_acquire) || !MainThread::IsCurrent()) return;
    std::vector<std::pair<LogType, std::string>> entries;
    std::vector<PendingLine> lines;
    {
        std::lock_guard lock(s.mutex);
        // Swapping keeps the locked section short and lets Append run after it. A listener that
        // comes back into Debug would otherwise lock a mutex its own thread holds.
        entries.swap(s.pendingEntries);
        lines.swap(s.pendingLines);
        // Cleared in the same locked section as the swap. Done after unlocking, it could wipe the
        // flag of an entry queued in between, which would then wait for another one.
        s.hasPending.store(false, std::memory_order_release);
    }
    // One clock reading serves the batch: a line with duration 2 taken in at 10.5 expires at 12.5,
    // however long it was queued.
    const float now = Time::realtimeSinceStartup();
    for (const PendingLine& l : lines) s.lines.push_back({l.start, l.end, l.color, now + l.duration, l.depthTest});
    for (auto& [type, message] : entries) Append(type, message);
}

// Initialised for its side effect, which is to register TakePending for the input phase.
const bool kHooked = [] {
    Runtime::AddStaticHook(FramePhase::Input, kHookWorkerLog, [] { TakePending(); });
    return true;
}();
}  // namespace

bool& Debug::debugBuild() {
    static bool b = true;
    return b;
}

void Debug::Write(LogType type, const std::string& message) {
    (void)kHooked;
    auto& s = state();
    // Echoed before any queueing, so the terminal order can differ from the order of the kept
    // entries.
    Echo(type, message);
    if (!MainThread::IsCurrent()) {
        std::lock_guard lock(s.mutex);
        s.pendingEntries.emplace_back(type, message);
        s.hasPending.store(true, std::memory_order_release);
        return;
    }
    // Queued entries go in first: if a worker queued "a" before the main thread logs "b", the log
    // reads a, b.
    TakePending();
    Append(type, message);
}

void Debug::Log(const std::string& m) { Write(LogType::Log, m); }
void Debug::Log(const std::string& m, const Ref<Object>& c) { Write(LogType::Log, m + ContextSuffix(c)); }
void Debug::LogWarning(const std::string& m) { Write(LogType::Warning, m); }
void Debug::LogWarning(const std::string& m, const Ref<Object>& c) { Write(LogType::Warning, m + ContextSuffix(c)); }
void Debug::LogError(const std::string& m) { Write(LogType::Error, m); }
void Debug::LogError(const std::string& m, const Ref<Object>& c) { Write(LogType::Error, m + ContextSuffix(c)); }
void Debug::LogAssertion(const std::string& m) { Write(LogType::Assert, m); }

void Debug::LogException(const std::exception& e) { Write(LogType::Exception, ExceptionText(e)); }
void Debug::LogException(const std::exception& e, const Ref<Object>& c) {
    Write(LogType::Exception, ExceptionText(e) + ContextSuffix(c));
}
std::string Debug::ExceptionText(const std::exception& e) {
    const char* type = "Exception";
    // Engine faults give their own class name, as in "IOException: ...". Other standard exceptions
    // keep the plain "Exception" prefix.
    if (auto* ee = dynamic_cast<const engine::Exception*>(&e)) type = ee->TypeName();
    return std::string(type) + ": " + e.what();
}
bool Debug::OnMainThread() { return MainThread::IsCurrent(); }

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest) {
    auto& s = state();
    if (!MainThread::IsCurrent()) {
        std::lock_guard lock(s.mutex);
        s.pendingLines.push_back({start, end, color, duration, depthTest});
        s.hasPending.store(true, std::memory_order_release);
        return;
    }
    s.lines.push_back({start, end, color, Time::realtimeSinceStartup() + duration, depthTest});
}
// The length of dir counts: start (1,0,0) with dir (0,5,0) ends at (1,5,0).
void Debug::DrawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration, bool depthTest) {
    DrawLine(start, start + dir, color, duration, depthTest);
}

// Returns the live vector, so a later log call may move or trim what the caller is reading.
const std::vector<LogEntry>& Debug::Entries() {
    TakePending();
    return state().entries;
}
// Queued entries are dropped too, or older worker messages would reappear at the next read. Queued
// lines stay, and so does hasPending, which they may still need.
void Debug::ClearEntries() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.pendingEntries.clear();
    }
    s.entries.clear();
}
int Debug::CountOf(LogType type) {
    TakePending();
    int n = 0;
    for (auto& e : state().entries) n += e.type == type;
    return n;
}
bool Debug::Contains(const std::string& fragment) {
    TakePending();
    for (auto& e : state().entries)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}
void Debug::SetEcho(bool on) { state().echo.store(on, std::memory_order_relaxed); }
std::function<void(const LogEntry&)>& Debug::listener() { return state().listener; }

const std::vector<DebugLine>& Debug::Lines() {
    TakePending();
    return state().lines;
}
// A line goes once now reaches its expiry: drawn at 10 for 0.5 seconds, it stays at 10.4 and is
// dropped at 10.5.
void Debug::ExpireLines(float now) {
    TakePending();
    // A line drawn this frame with no duration is shown once, then goes.
    std::erase_if(state().lines, [now](const DebugLine& l) { return l.expiresAt <= now; });
}

}  // namespace engine
