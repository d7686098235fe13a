#pragma once
// The engine log and the debug lines. Entries are kept so that tests can read them; the
// program echoes them to the terminal.
//
// Threads: Log*, LogException and DrawLine/DrawRay may be called from any thread. Off the main
// thread an entry is echoed at once and joins the kept entries (stamped with the frame then,
// and passed to the listener) when the main thread next reads the log or starts a frame's input
// phase; a context object is not looked at there. Readers (Entries, CountOf, Contains, Lines),
// the listener and SetEcho belong to the main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
    LogType type;
    std::string message;
    int frame;
};

struct DebugLine {
    Vector3 start, end;
    Color color;
    float expiresAt;  // realtime; a zero duration lasts one frame
    bool depthTest;
};

class Debug {
public:
    static void Log(const std::string& message);
    static void Log(const std::string& message, const Ref<Object>& context);
    static void LogWarning(const std::string& message);
    static void LogWarning(const std::string& message, const Ref<Object>& context);
    static void LogError(const std::string& message);
    static void LogError(const std::string& message, const Ref<Object>& context);
    static void LogException(const std::exception& e);
    static void LogException(const std::exception& e, const Ref<Object>& context);
    static void LogAssertion(const std::string& message);
    // Any Ref type, so that no Ref is converted (and counted) on another thread.
    template <class T>
    static void Log(const std::string& message, const Ref<T>& context) {
        Write(LogType::Log, message + ContextSuffix(context));
    }
    template <class T>
    static void LogWarning(const std::string& message, const Ref<T>& context) {
        Write(LogType::Warning, message + ContextSuffix(context));
    }
    template <class T>
    static void LogError(const std::string& message, const Ref<T>& context) {
        Write(LogType::Error, message + ContextSuffix(context));
    }
    template <class T>
    static void LogException(const std::exception& e, const Ref<T>& context) {
        Write(LogType::Exception, ExceptionText(e) + ContextSuffix(context));
    }
    static void Break() {}
    static bool isDebugBuild() { return debugBuild(); }
    static void set_isDebugBuild(bool v) { debugBuild() = v; }

    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white,
                         float duration = 0.0f, bool depthTest = true);
    static void DrawRay(const Vector3& start, const Vector3& dir, const Color& color = Color::white,
                        float duration = 0.0f, bool depthTest = true);

    // What was logged, oldest first (capped).
    static const std::vector<LogEntry>& Entries();
    static void ClearEntries();
    static int CountOf(LogType type);
    static bool Contains(const std::string& fragment);
    // Print entries to stderr as they come (the program turns this on).
    static void SetEcho(bool on);
    // Listener called for each entry (the developer console hooks in here).
    static std::function<void(const LogEntry&)>& listener();

    static const std::vector<DebugLine>& Lines();
    // Drops lines whose time is over; called by the frame.
    static void ExpireLines(float now);

private:
    static bool& debugBuild();
    static void Write(LogType type, const std::string& message);
    static std::string ExceptionText(const std::exception& e);
    static bool OnMainThread();
    // " [name]" of a live context, on the main thread only: objects belong to it.
    template <class T>
    static std::string ContextSuffix(const Ref<T>& context) {
        if (!context.IsSet() || !OnMainThread()) return {};
        const T* o = context.get();
        return o ? " [" + static_cast<const Object*>(o)->name() + "]" : std::string();
    }
};

}  // namespace engine
