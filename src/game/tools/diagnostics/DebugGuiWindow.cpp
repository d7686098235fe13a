/*
 * Runs scheduled jobs on worker threads and carries them back to the main thread through two
 * queues. Schedule queues a job and signals the wake event, a worker's Run drains the queue, adds
 * each job's run time and passes the job to OnJobRan, and OnUpdate calls OnCompleted and samples
 * the time. With no workers, Schedule runs the job itself, but the report still waits for
 * OnUpdate. Stopping sets the workers' flags before opening the event, so a woken worker finds its
 * flag already set.
 */
#include "game/tools/diagnostics/DebugGuiWindow.h"

#include <pthread.h>

#include <exception>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/object/Exception.h"

namespace game {

// --- WorkerJob ---

void WorkerJob::BeginTiming() {
    elapsedMicroseconds_.store(0);
    stopwatch_.Start();
}

void WorkerJob::Finish() {
    stopwatch_.StopAndStore();
    constexpr std::int64_t ticksPerMicrosecond = StopwatchTimer::kFrequency / 1'000'000;
    // At 10,000,000 ticks per second, 12,345 ticks become 1,234 microseconds; a clock below 1 MHz
    // makes the divisor 0, and then 0 is stored.
    elapsedMicroseconds_.store(ticksPerMicrosecond == 0 ? 0 : stopwatch_.get_ElapsedTicks() / ticksPerMicrosecond);
    done_.exchange(1);
    running_.exchange(0);
}

void WorkerJob::MarkQueued() {
    done_.exchange(0);
    queued_.exchange(1);
    running_.exchange(0);
}

void WorkerJob::ResetState() {
    done_.exchange(0);
    queued_.exchange(0);
    running_.exchange(0);
}

bool WorkerJob::ConsumeIfDone() {
    if (done_.load() != 1) return false;
    // failed_ and error_ are left alone, so the outcome can still be read afterwards.
    ResetState();
    return true;
}

// A normal return does not mark the job done; only Finish does, so an Execute whose callers poll
// IsDone has to call it.
void WorkerJob::RunGuarded() {
    failed_.exchange(0);
    try {
        Execute();
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown fault");
    }
}

void WorkerJob::Fail(const std::string& error) {
    error_ = error;
    failed_.exchange(1);
    Finish();
}

// --- ManualResetEvent ---

void ManualResetEvent::Set() {
    {
        // Changing the flag under the mutex keeps a waiter that has just tested it from going to
        // sleep past the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    signalled_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) set_ = false;
}

void ManualResetEvent::HoldOpen() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        set_ = true;
    }
    signalled_.notify_all();
}

void ManualResetEvent::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    signalled_.wait(lock, [this] { return set_; });
}

// --- JobWorker ---

JobWorker::~JobWorker() { Join(); }

void JobWorker::Start(IJobSource* pool, ManualResetEvent* wakeEvent) {
    wakeEvent_ = wakeEvent;
    thread_ = std::thread([this, pool] { Run(pool); });
    pthread_setname_np(thread_.native_handle(), kThreadName);
}

void JobWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

void JobWorker::Run(IJobSource* pool) {
    auto* sink = dynamic_cast<IWorkTimeSink*>(pool);
    // The loop below then never runs, and neither null pointer is used.
    if (pool == nullptr || wakeEvent_ == nullptr) RequestStop();
    while (!stopRequested_.load()) {
        wakeEvent_->Wait();
        // Reset before draining: a job scheduled meanwhile is either taken in this drain or
        // leaves the event set for the next wait.
        wakeEvent_->Reset();
        while (std::shared_ptr<WorkerJob> job = pool->TryDequeueJob()) {
            stopwatch_.Start();
            job->RunGuarded();
            stopwatch_.StopAndStore();
            if (sink != nullptr) sink->AddWorkTime(stopwatch_.ElapsedNanoseconds());
            pool->OnJobRan(std::move(job));
        }
    }
    ended_.store(true);
}

// --- DebugGuiWindow ---

DebugGuiWindow::DebugGuiWindow(int workerCount)
    : workerCount_(workerCount < 0 ? 0 : workerCount),
      graph_(kGraphSamples, Color(0.0f, 1.0f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f)) {
    windowVariable_ = std::make_unique<ConsoleVariable>(kWindowVariable, 0, 1);
    for (int i = 0; i < workerCount_; ++i) {
        auto worker = std::make_unique<JobWorker>();
        // Started in the constructor body, when all members exist, because a worker may use this
        // object at once.
        worker->Start(this, &wakeEvent_);
        workers_.push_back(std::move(worker));
    }
}

DebugGuiWindow::~DebugGuiWindow() {
    // The workers read this object until they end; a job still running is waited for.
    StopWorkers();
    for (auto& worker : workers_) worker->Join();
}

void DebugGuiWindow::Schedule(std::shared_ptr<WorkerJob> job) {
    jobsThisFrame_.fetch_add(1);
    if (!job) throw ArgumentNullException("DebugGuiWindow::Schedule: the job is null");
    // Comes before the enqueue: a worker could otherwise have finished the job already, and
    // clearing done_ would wipe its result.
    job->MarkQueued();
    if (workerCount_ == 0) {
        job->RunGuarded();
        OnJobRan(std::move(job));
        return;
    }
    // Raised before the enqueue, so a worker that takes the job at once cannot bring the count to
    // -1.
    pendingCount_.fetch_add(1);
    jobQueue_.Enqueue(std::move(job));
    wakeEvent_.Set();
}

std::shared_ptr<WorkerJob> DebugGuiWindow::TryDequeueJob() {
    std::shared_ptr<WorkerJob> job;
    if (!jobQueue_.TryDequeue(job)) return nullptr;
    pendingCount_.fetch_sub(1);
    return job;
}

void DebugGuiWindow::OnUpdate() {
    ManagerBase::OnUpdate();
    jobsThisFrame_.store(0);
    // Reports first: a job's time is added before its report is queued, so the time of every
    // job reported now is in this frame's sample.
    std::shared_ptr<WorkerJob> done;
    while (reports_.TryDequeue(done)) done->OnCompleted();
    // Reading and clearing in one step loses no time that a worker adds meanwhile; it counts for
    // the next frame.
    lastFrameWorkNs_ = accumulatedWorkNs_.exchange(0);
    // Nanoseconds to milliseconds: 2,500,000 becomes 2.5. With several workers the sum can exceed
    // the frame's own length.
    graph_.AddSample(static_cast<float>(lastFrameWorkNs_) * 1e-6f);
    graph_.UpdateMax();
}

void DebugGuiWindow::OnShutdown() {
    ManagerBase::OnShutdown();
    // There is no join here, so shut-down does not wait for a running job; the destructor does.
    StopWorkers();
}

void DebugGuiWindow::StopWorkers() {
    for (auto& worker : workers_) worker->RequestStop();
    // Held open rather than set once: with several workers, one that has not reached its wait
    // yet must not block after another reset the event.
    wakeEvent_.HoldOpen();
}

int DebugGuiWindow::get_RunningWorkers() const {
    int running = 0;
    for (const auto& worker : workers_) running += worker->get_IsRunning() ? 1 : 0;
    return running;
}

void DebugGuiWindow::OnDrawGui() {
    ManagerBase::OnDrawGui();
    if (!windowVariable_ || windowVariable_->get_IntValue() == 0) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Rect box(0.8f * w, 10.0f, 0.2f * w, 0.5f * h);
    GUI::Box(box, GUIContent(kTitle));
    const auto line = [&](float dy, const std::string& text) {
        GUI::Label(Rect(box.x + 2.0f, box.y + dy, 0.2f * w, 0.5f * h), GUIContent(text));
    };
    line(25.0f, "Workers: " + std::to_string(workers_.size()));
    line(50.0f, "Pending: " + std::to_string(PendingCount()));
    line(75.0f, "Last frame: " + std::to_string(lastFrameWorkNs_) + " ns, " + std::to_string(get_JobsThisFrame()) +
                    " jobs");
    // On a 1080 pixel high screen the box is 540 high, so the graph's y is 10 + 540 - 65 = 485.
    graph_.SetScreenPosition(box.x + 25.0f, box.y + box.height - 65.0f);
    graph_.Draw();
}

}  // namespace game
