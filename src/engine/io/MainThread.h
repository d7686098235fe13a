#pragma once
// Work handed to the main thread by other threads. Callbacks of network transfers and other
// worker threads that need objects, the log's listener or any frame state post themselves here;
// the frame runs them in its PreUpdate phase (before Update), on the main thread.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Callbacks queued from any thread and run together by their owner's thread.
class CallbackQueue {
public:
    void Post(std::function<void()> fn);
    // Runs what was queued before the call, in order, logging what each throws; what they
    // queue meanwhile waits for the next call.
    void RunAll();
    // Drops what waits (outside the lock: a capture's destructor may post).
    void Clear();
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

class MainThread {
public:
    // True on the thread that runs the frame: the one that started the program.
    static bool IsCurrent();
    // From any thread. Runs at the next pump, in the order posted; what it throws is logged.
    // A player reset drops work that has not run (it belongs to the torn-down run).
    static void Post(std::function<void()> fn);
    // Runs what was posted before the call; work posted meanwhile waits for the next pump.
    // The frame pumps in its PreUpdate phase; tests and tools without a player may pump by hand.
    // Does nothing off the main thread.
    static void Pump();
    static size_t PendingCount();
};

}  // namespace engine
