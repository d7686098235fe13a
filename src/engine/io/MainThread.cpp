/*
 * Collects callbacks from any thread and runs them on the main one. Post appends under the queue's
 * mutex; the PreUpdate hook calls Pump, which swaps the waiting batch out and runs it with the
 * mutex free. The Reset hook clears the same queue.
 */
#include "engine/io/MainThread.h"

#include <thread>

#include "engine/object/Debug.h"
#include "engine/scene/Runtime.h"

namespace engine {

void CallbackQueue::Post(std::function<void()> fn) {
    // An empty std::function would throw std::bad_function_call when run, so it never enters the
    // queue.
    if (!fn) return;
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(fn));
}

void CallbackQueue::RunAll() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(work_);
    }
    // With the lock released, a callback can post without deadlock: if A and B wait and A posts C,
    // B still runs next and C stays in work_.
    for (auto& fn : ready) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void CallbackQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(work_);
    // `dropped` goes after the lock: it is declared first.
}

size_t CallbackQueue::size() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

namespace {

std::thread::id MainId() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

CallbackQueue& queue() {
    static CallbackQueue q;
    return q;
}

// Static initialisation runs on the main thread: the first call fixes the id there.
const bool kHooked = [] {
    (void)MainId();
    Runtime::AddStaticHook(FramePhase::PreUpdate, kHookMainThreadWork, [] { MainThread::Pump(); });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetServices, [] { queue().Clear(); });
    return true;
}();

}  // namespace

bool MainThread::IsCurrent() { return std::this_thread::get_id() == MainId(); }

void MainThread::Post(std::function<void()> fn) {
    (void)kHooked;
    queue().Post(std::move(fn));
}

void MainThread::Pump() {
    if (IsCurrent()) queue().RunAll();
}

size_t MainThread::PendingCount() { return queue().size(); }

}  // namespace engine
