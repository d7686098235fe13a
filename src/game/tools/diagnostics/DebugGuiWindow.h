#pragma once
// The debug window: a small pool of worker threads that run jobs handed to it from any thread,
// the time the workers spend on jobs per frame as a graph, and a box with the pool's figures,
// drawn in the managers' GUI pass while its console variable is on.
//
// A job runs on a worker; the pool then hands it back to the main thread, where the next frame
// update calls its OnCompleted. Jobs are shared with whoever scheduled them, so a job outlives
// a window destroyed before it reported: the window joins its workers, runs no more reports
// and drops its references. Jobs scheduled after the shut-down hook are not run.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/core/LockFreeQueue.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/StopwatchTimer.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/DebugGraph.h"

namespace game {

// A job for the pool. Execute runs on a worker thread (or on the scheduling thread when the
// pool has no workers); the flags may be polled from any thread.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;

    // The work itself.
    virtual void Execute() = 0;
    // Main thread, in the frame update after Execute returned or failed.
    virtual void OnCompleted() {}

    // Timing of the job's own work, for jobs that measure themselves.
    void BeginTiming();
    // Done and not running; the timed interval is stored first, so a poller that sees the job
    // done reads the final time.
    void Finish();
    void MarkRunning() { running_.exchange(1); }
    void MarkQueued();
    void ResetState();
    // True (and the flags cleared) when the job is done.
    bool ConsumeIfDone();

    bool IsDone() const { return done_.load() == 1; }
    bool IsQueued() const { return queued_.load() == 1; }
    bool IsRunning() const { return running_.load() == 1; }
    bool IsIdle() const { return queued_.load() != 1 || done_.load() == 1; }
    std::int64_t get_ElapsedMicroseconds() const { return elapsedMicroseconds_.load(); }

    // Execute raised a fault: the job is done and carries the fault's text.
    bool get_Failed() const { return failed_.load() == 1; }
    // Read once the job is done.
    const std::string& get_Error() const { return error_; }
    // Runs Execute; a fault it raises fails the job instead of leaving the thread.
    void RunGuarded();
    void Fail(const std::string& error);

private:
    std::atomic<int> done_{0};
    std::atomic<int> queued_{0};
    std::atomic<int> running_{0};
    std::atomic<int> failed_{0};
    StopwatchTimer stopwatch_;  // the job's own thread only
    std::atomic<std::int64_t> elapsedMicroseconds_{0};
    std::string error_;  // written before done_ is published
};

class IJobSource {
public:
    virtual ~IJobSource() = default;
    // The next waiting job, or null.
    virtual std::shared_ptr<WorkerJob> TryDequeueJob() = 0;
    // A job taken from the source has run (any thread).
    virtual void OnJobRan(std::shared_ptr<WorkerJob> /*job*/) {}
};

class IWorkTimeSink {
public:
    virtual ~IWorkTimeSink() = default;
    virtual void AddWorkTime(std::int64_t nanoseconds) = 0;
};

// A wait event that stays signalled until reset; one Set wakes every waiter. Once held open
// it ignores Reset, so that no waiter can block again (the pool's shut-down).
class ManualResetEvent {
public:
    void Set();
    void Reset();
    void HoldOpen();
    void Wait();

private:
    std::mutex mutex_;
    std::condition_variable signalled_;
    bool set_ = false;
    bool open_ = false;
};

// One worker thread of the pool.
class JobWorker {
public:
    static constexpr const char* kThreadName = "debug-jobs";

    JobWorker() = default;
    ~JobWorker();
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;

    // Starts the thread on the pool; `pool` must outlive Join.
    void Start(IJobSource* pool, ManualResetEvent* wakeEvent);
    void RequestStop() { stopRequested_.store(true); }
    bool get_StopRequested() const { return stopRequested_.load(); }
    // Waits for the thread to end; it ends once a stop was requested and the event signalled.
    void Join();
    bool get_IsRunning() const { return thread_.joinable() && !ended_.load(); }

private:
    void Run(IJobSource* pool);

    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> ended_{false};
    std::thread thread_;
    ManualResetEvent* wakeEvent_ = nullptr;
    StopwatchTimer stopwatch_;  // the worker thread only
};

class DebugGuiWindow : public ManagerBase, public IJobSource, public IWorkTimeSink {
public:
    static constexpr const char* kWindowVariable = "debug_jobs";
    static constexpr const char* kTitle = "Worker jobs";
    static constexpr int kGraphSamples = 150;

    // The pool's threads are running when the constructor returns. With no workers, jobs run
    // at once on the thread that schedules them.
    explicit DebugGuiWindow(int workerCount = 1);
    ~DebugGuiWindow() override;
    DebugGuiWindow(const DebugGuiWindow&) = delete;
    DebugGuiWindow& operator=(const DebugGuiWindow&) = delete;

    // Any thread. A null job is a fault (after it was counted).
    void Schedule(std::shared_ptr<WorkerJob> job);
    std::shared_ptr<WorkerJob> TryDequeueJob() override;
    void OnJobRan(std::shared_ptr<WorkerJob> job) override { reports_.Enqueue(std::move(job)); }
    int PendingCount() const { return pendingCount_.load(); }
    void AddWorkTime(std::int64_t nanoseconds) override { accumulatedWorkNs_.fetch_add(nanoseconds); }

    // Reports the jobs that ran, then samples the workers' time of the frame.
    void OnUpdate() override;
    // Asks every worker to stop; they end once their current drain is over.
    void OnShutdown() override;
    void OnDrawGui() override;

    int get_WorkerCount() const { return workerCount_; }
    std::int64_t get_LastFrameWorkNs() const { return lastFrameWorkNs_; }
    int get_JobsThisFrame() const { return jobsThisFrame_.load(); }
    const DebugGraph& get_Graph() const { return graph_; }
    // Workers whose thread has not ended yet.
    int get_RunningWorkers() const;

private:
    void StopWorkers();

    std::vector<std::unique_ptr<JobWorker>> workers_;
    LockFreeQueue<std::shared_ptr<WorkerJob>> jobQueue_;
    LockFreeQueue<std::shared_ptr<WorkerJob>> reports_;
    ManualResetEvent wakeEvent_;
    std::atomic<int> pendingCount_{0};
    std::atomic<std::int64_t> accumulatedWorkNs_{0};
    std::int64_t lastFrameWorkNs_ = 0;
    int workerCount_ = 1;
    std::unique_ptr<ConsoleVariable> windowVariable_;
    DebugGraph graph_;
    // Schedule may run on any thread, so even this figure is counted atomically.
    std::atomic<int> jobsThisFrame_{0};
};

}  // namespace game
