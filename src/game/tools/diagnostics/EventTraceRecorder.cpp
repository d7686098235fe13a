/*
 * Buffers trace events as text and writes them to a file in the background. LogEvent appends to
 * buffer_, Update decides when to flush, and TakeBatch turns the buffer into bytes that a worker
 * thread writes through RunWrite. Bytes a failed write leaves over return through failedBytes_ to
 * kept_ and lead the next batch. Init must have opened the file before events are accepted, and
 * Close ends the cycle. The main thread owns buffer_ and kept_; the worker shares only the flags,
 * the descriptor and the members under the mutex.
 */
#include "game/tools/diagnostics/EventTraceRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>

#include "engine/io/Encoding.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/Time.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/DebugLog.h"

namespace game {

namespace {

// Shared by all recorders and atomic, because the main thread sets it while a worker may be
// reading it.
std::atomic<int>& failWrites() {
    static std::atomic<int> count{0};
    return count;
}

std::atomic<int>& writeDelayMs() {
    static std::atomic<int> delay{0};
    return delay;
}

std::atomic<std::size_t>& keptLimit() {
    static std::atomic<std::size_t> limit{0};
    return limit;
}

constexpr const char* kLineBreak = "\n";

}  // namespace

void EventTraceRecorder::FailWritesForTests(int count) { failWrites() = count; }
void EventTraceRecorder::DelayWritesForTests(int delayMs) { writeDelayMs() = delayMs; }
void EventTraceRecorder::LimitKeptBytesForTests(std::size_t bytes) { keptLimit() = bytes; }

EventTraceRecorder::EventTraceRecorder() : switch_(std::make_unique<ConsoleVariable>(kSwitchName, 0, 1)) {}

EventTraceRecorder::~EventTraceRecorder() {
    // The worker refers to this object: it must end before the members go.
    JoinWorker();
    // Reached with an open file only when Close has not run, since Close sets fd_ to -1.
    if (fd_ >= 0) ::close(fd_);
}

EventTraceRecorder* EventTraceRecorder::get_Instance() {
    return GameRoot::Find<EventTraceRecorder>();
}

// Follows the switch's present value and does not tell whether the file is open. Switched on after
// Init, it returns true with no buffer, which is why LogEvent and Update test both.
bool EventTraceRecorder::get_IsActive() const { return switch_ && switch_->get_IntValue() > 0; }

std::string EventTraceRecorder::get_LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void EventTraceRecorder::Init() {
    // A recorder made before the console binds now.
    if (!switch_->get_IsBound()) switch_ = std::make_unique<ConsoleVariable>(kSwitchName, 0, 1);
    // The descriptor test keeps a second call from truncating a trace that is already being
    // written.
    if (switch_->get_IntValue() <= 0 || fd_ >= 0) return;
    const std::string path = PlatformPaths::GetEventTracePath();
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Without a file the recorder stays off: lines it could never write are not collected.
        const std::string error = "EventTraceRecorder: cannot create " + path + ": " + std::strerror(errno);
        {
            std::lock_guard lock(mutex_);
            lastError_ = error;
        }
        // Thrown before buffer_ is made, so later LogEvent and Update calls return at once.
        throw IOException(error);
    }
    fd_ = fd;
    buffer_ = std::make_unique<std::string>();
    flushTimer_.Start();
}

void EventTraceRecorder::LogEvent(const std::string& eventName, const JSONObject* data, const Ref<Object>& context) {
    if (!get_IsActive() || !buffer_) return;
    JSONObject node(JSONObject::OBJECT);
    node.AddField(kFrameMember, Time::frameCount());
    node.AddField(kObjectMember, context ? context->name() : std::string(kNoObject));
    node.AddField(kEventMember, eventName);
    // The node takes ownership of what is added, while the caller keeps its own tree, hence the
    // copy.
    if (data != nullptr) node.Add(data->Copy());
    *buffer_ += node.Print(false);
    *buffer_ += kLineBreak;
}

void EventTraceRecorder::Update() {
    if (!get_IsActive() || !buffer_) return;
    // The worker only raises the flag; the logging happens here on the main thread. An error that
    // lands just after this test is reported on the next update.
    if (writeError_.load() >= 1) {
        writeError_.exchange(0);
        DebugLog::LogWithCaller(get_LastError());
    }
    if (writeDone_.load() >= 1) {
        writeDone_.exchange(0);
        // Restarting on completion counts the interval from the end of a write, so a slow write is
        // not followed at once by another.
        flushTimer_.Start();
        return;
    }
    if (flushTimer_.HasElapsed(kFlushInterval)) Flush();
}

void EventTraceRecorder::TakeBackFailedBytes() {
    std::lock_guard lock(mutex_);
    if (failedBytes_.empty()) return;
    // The failed bytes are older than those in kept_, so they go in front: failed "A" and kept "B"
    // become "AB".
    failedBytes_.insert(failedBytes_.end(), kept_.begin(), kept_.end());
    kept_ = std::move(failedBytes_);
    // A moved-from vector has no guaranteed content; clearing it ensures the same bytes are not
    // taken twice.
    failedBytes_.clear();
    TrimKept();
}

void EventTraceRecorder::TrimKept() {
    const std::size_t limit = keptLimit().load() > 0 ? keptLimit().load() : kMaxKeptBytes;
    if (kept_.size() <= limit) return;
    // The text is UTF-16 LE: a line ends with the code unit 0x000A at an even offset.
    std::size_t cut = (kept_.size() - limit + 1) & ~std::size_t(1);
    // Moves the cut forward to the next line end. With three lines of 4 bytes and a limit of 10,
    // the excess of 2 puts the cut at 2, the line end found there moves it to 4, and two whole
    // lines remain.
    std::size_t i = cut;
    while (i + 1 < kept_.size() && !(kept_[i] == 0x0A && kept_[i + 1] == 0x00)) i += 2;
    if (i + 1 < kept_.size()) cut = i + 2;
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(std::min(cut, kept_.size())));
}

EventTraceRecorder::Bytes EventTraceRecorder::TakeBatch() {
    TakeBackFailedBytes();
    Bytes bytes = std::move(kept_);
    kept_.clear();
    if (buffer_ && !buffer_->empty()) {
        const Bytes text = Encoding::UTF16LE_GetBytes(*buffer_);
        bytes.insert(bytes.end(), text.begin(), text.end());
        buffer_ = std::make_unique<std::string>();
    }
    return bytes;
}

void EventTraceRecorder::Flush() {
    if (fd_ < 0 || writing_.load()) return;
    TakeBackFailedBytes();
    // Kept bytes alone are reason enough to write, so a failed batch is retried even when no new
    // event arrives.
    if (buffer_->empty() && kept_.empty()) return;
    // Assigning to a std::thread that is still joinable would terminate the program.
    JoinWorker();  // the previous worker has reported; only its thread is left to reap
    // Set before the thread exists, because RunWrite clears it: set afterwards, a quick write
    // could finish first and leave it true for good.
    writing_.store(true);
    ++writesStarted_;
    // TakeBatch runs in the capture, still on the main thread, so the worker gets its own bytes
    // and never touches buffer_ or kept_.
    worker_ = std::thread([this, bytes = TakeBatch()]() mutable { RunWrite(std::move(bytes)); });
}

void EventTraceRecorder::RunWrite(Bytes bytes) {
    if (const int delay = writeDelayMs().load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    std::size_t written = 0;
    std::string error;
    if (!WriteAll(bytes, written, error)) {
        std::lock_guard lock(mutex_);
        lastError_ = error;
        // Keeps only what was not stored: if 60 of 100 bytes were written, the last 40 are saved
        // and nothing is written twice.
        failedBytes_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(written), bytes.end());
        writeError_.exchange(1);
    }
    writeDone_.exchange(1);
    // Last, so that a main thread seeing no write in progress also sees what this one left.
    writing_.store(false);
}

bool EventTraceRecorder::WriteAll(const Bytes& bytes, std::size_t& written, std::string& error) const {
    written = 0;
    // The first test stops ordinary writes from driving the counter below zero. A count of 2 fails
    // two writes and lets the third through.
    if (failWrites().load() > 0 && failWrites().fetch_sub(1) > 0) {
        error = "EventTraceRecorder: write failed (simulated)";
        return false;
    }
    while (written < bytes.size()) {
        // A write may store fewer bytes than asked, so the loop continues from what has been
        // stored. An interrupted call stored nothing and is repeated.
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("EventTraceRecorder: write failed: ") + std::strerror(errno);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void EventTraceRecorder::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

void EventTraceRecorder::Close() {
    if (fd_ < 0) return;
    // The worker must finish first: it uses the descriptor closed below, and TakeBatch has to find
    // any bytes it failed to store.
    JoinWorker();
    writeDone_.exchange(0);
    writeError_.exchange(0);
    const Bytes rest = TakeBatch();
    std::size_t written = 0;
    std::string error;
    if (!WriteAll(rest, written, error)) {
        std::lock_guard lock(mutex_);
        lastError_ = error;
    }
    ::close(fd_);
    fd_ = -1;
    // Without a buffer, LogEvent and Update ignore later calls even if the switch is still on.
    buffer_.reset();
    if (!error.empty()) DebugLog::LogWithCaller(error);
}

}  // namespace game
