#pragma once
// Writes a trace of game events to a file, one compact JSON text per event, so that a run can
// be inspected afterwards. On only when its console variable is above 0 at start; the file is
// then recreated empty, so one file holds one run. The text is UTF-16 little-endian without a
// byte-order mark.
//
// Lines collect in memory on the main thread and go to the file in batches, at most one
// asynchronous write at a time and at least 0.05 s apart. The write runs on a worker thread
// that reports back through two atomic flags; the part of a batch that a failed write did not
// store is kept and goes first in the next write. While writes keep failing, only the newest
// kMaxKeptBytes of whole lines are kept. Shutting down waits for the write in flight,
// writes what is left and only then closes the file.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/JSONObject.h"
#include "engine/object/Object.h"
#include "game/core/GameTimer.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class EventTraceRecorder : public ManagerBase {
public:
    static constexpr const char* kSwitchName = "trace_events";
    static constexpr const char* kFrameMember = "frame";
    static constexpr const char* kObjectMember = "object";
    static constexpr const char* kEventMember = "event";
    static constexpr const char* kNoObject = "<none>";
    static constexpr float kFlushInterval = 0.05f;
    static constexpr std::size_t kMaxKeptBytes = 4u << 20;

    // Declares the switch at once (flag word 1): the console's start-up script, which runs
    // before any manager's start, may then switch the trace on; the console refuses lines that
    // would make a variable or set a developer-only one.
    EventTraceRecorder();
    ~EventTraceRecorder() override;
    EventTraceRecorder(const EventTraceRecorder&) = delete;
    EventTraceRecorder& operator=(const EventTraceRecorder&) = delete;

    void OnStart() override { Init(); }
    void OnUpdate() override { Update(); }
    void OnShutdown() override { Close(); }

    // When the switch is on, opens (recreates) the trace file.
    void Init();
    void Update();
    // Waits for the write in flight, writes the remaining lines and closes the file. A second
    // call does nothing.
    void Close();

    // One event line: without data an object {frame, object, event}; with data (copied) the
    // array [frame, object, event, data].
    void LogEvent(const std::string& eventName, const JSONObject* data, const Ref<Object>& context);
    bool get_IsActive() const;
    // The recorder of the game root; null when there is none.
    static EventTraceRecorder* get_Instance();

    // State, for tests and the trace window.
    bool get_IsOpen() const { return fd_ >= 0; }
    bool get_IsWriting() const { return writing_.load(); }
    std::string get_LastError() const;
    int get_WritesStarted() const { return writesStarted_; }
    std::size_t get_BufferedChars() const { return buffer_ ? buffer_->size() : 0; }
    std::size_t get_KeptBytes() const { return kept_.size(); }

    // Test hooks: the next `count` writes fail before storing anything; each write waits
    // `delayMs` before it starts (so a test can act while one is in flight).
    static void FailWritesForTests(int count);
    static void DelayWritesForTests(int delayMs);
    // A smaller bound on the kept bytes (0: kMaxKeptBytes).
    static void LimitKeptBytesForTests(std::size_t bytes);

private:
    using Bytes = std::vector<std::uint8_t>;

    void Flush();
    // Moves a failed write's unwritten bytes to the front of what goes next.
    void TakeBackFailedBytes();
    // Drops the oldest whole lines beyond the bound.
    void TrimKept();
    Bytes TakeBatch();
    void JoinWorker();
    // The write itself; runs on the worker thread (or the main thread at shut-down).
    bool WriteAll(const Bytes& bytes, std::size_t& written, std::string& error) const;
    void RunWrite(Bytes bytes);

    int fd_ = -1;
    GameTimer flushTimer_;
    std::unique_ptr<std::string> buffer_;  // null while off
    Bytes kept_;                           // main thread only
    std::unique_ptr<ConsoleVariable> switch_;
    int writesStarted_ = 0;

    // Shared with the worker.
    std::atomic<bool> writing_{false};
    std::atomic<int> writeDone_{0};
    std::atomic<int> writeError_{0};
    mutable std::mutex mutex_;  // guards the two below
    std::string lastError_;
    Bytes failedBytes_;
    std::thread worker_;
};

}  // namespace game
