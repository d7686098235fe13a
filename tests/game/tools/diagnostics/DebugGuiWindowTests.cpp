/*
 * Checks a debug window that hands jobs to worker threads and graphs the time they took each
 * frame. A scheduled job is queued, executed on a worker and handed back, and its completion call
 * waits for the window's next OnUpdate on the main thread. The tests observe each stage through a
 * probe job and a window subclass that counts jobs handed back, and use a fake clock where exact
 * times matter. Several tests own a window outside the game root and call OnUpdate themselves, so
 * they decide when a frame happens.
 */
#include "game/tools/diagnostics/DebugGuiWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/gui/GUI.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "support/RootServices.h"

namespace {

using game::DebugGuiWindow;
using game::StopwatchTimer;
using game::WorkerJob;

// A clock that moves only when a job says so.
std::atomic<std::int64_t> fakeNow{0};
// The clock is atomic because jobs advance it on a worker thread while other threads may read it.
std::int64_t FakeTicks() { return fakeNow.load(); }

// Polls every millisecond and gives up after five seconds of real time, so a job that never
// finishes fails the test instead of hanging it. It uses the steady clock, which the fake ticks
// don't affect.
bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Records where it ran and where it reported; optionally takes fake time, waits for a release
// or throws.
class ProbeJob : public WorkerJob {
public:
    // Ticks the job pretends to take, in nanoseconds as the tests use them: 2'500'000 stands for
    // 2.5 ms.
    std::int64_t workTicks = 0;
    bool blockUntilReleased = false;
    bool throwInExecute = false;
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    std::atomic<int> executed{0};
    std::atomic<int> completed{0};
    // The thread ids aren't atomic. Read them only after an atomic written later, such as ran or
    // completed, shows that the write has happened.
    std::thread::id executeThread;
    std::thread::id completeThread;

    void Execute() override {
        MarkRunning();
        BeginTiming();
        // Stored before started is set, so a thread that sees started as true can also read the
        // id.
        executeThread = std::this_thread::get_id();
        started.store(true);
        while (blockUntilReleased && !released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The clock moves between BeginTiming and Finish, so the measured time is exactly
        // workTicks.
        fakeNow.fetch_add(workTicks);
        executed.fetch_add(1);
        // Throwing here skips Finish, so a failed job can become done only through whoever called
        // Execute.
        if (throwInExecute) throw engine::InvalidOperationException("the probe failed");
        Finish();
    }
    void OnCompleted() override {
        completeThread = std::this_thread::get_id();
        completed.fetch_add(1);
    }
};

// A window that tells the test when a worker has handed a job back.
class SignallingWindow : public DebugGuiWindow {
public:
    using DebugGuiWindow::DebugGuiWindow;
    std::atomic<int> ran{0};
    // The base call comes first: once ran reaches n, the window has already taken back n jobs, and
    // the next OnUpdate can report them.
    void OnJobRan(std::shared_ptr<WorkerJob> job) override {
        DebugGuiWindow::OnJobRan(std::move(job));
        ran.fetch_add(1);
    }
};

class DebugGuiWindowTest : public gametest::DiagnosticsTest {
protected:
    void TearDown() override {
        // The tick source is static and would carry the fake clock into later tests if it weren't
        // cleared.
        StopwatchTimer::set_TickSource(nullptr);
        gametest::DiagnosticsTest::TearDown();
    }
    static float LastSample(const DebugGuiWindow& window) {
        const game::DebugGraph& graph = window.get_Graph();
        const int n = graph.get_SampleCount();
        // The graph is a ring whose write index names the next slot, so the newest sample is one
        // before it. Adding n keeps the result from going negative: with index 0 and n = 100 it is
        // (0 + 99) % 100 = 99.
        return graph.get_Samples()[static_cast<size_t>((graph.get_WriteIndex() + n - 1) % n)];
    }
    static bool Drawn(const std::string& text) {
        for (const std::string& t : engine::GUI::DrawnTexts())
            if (t == text) return true;
        return false;
    }
};

TEST_F(DebugGuiWindowTest, IdleFramesSampleNoWorkAndTheBoxShowsWhileSwitchedOn) {
    BootWithSampler();
    DebugGuiWindow* window = testsupport::RootManager<DebugGuiWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->get_WorkerCount(), 1);
    EXPECT_EQ(window->get_RunningWorkers(), 1);
    Step(3);
    // A frame without jobs still adds a sample, of value 0.
    EXPECT_EQ(LastSample(*window), 0.0f);
    EXPECT_EQ(window->get_LastFrameWorkNs(), 0);
    EXPECT_FALSE(Drawn(DebugGuiWindow::kTitle));

    game::DevConsole::get_Instance()->ExecuteLine(std::string("set ") + DebugGuiWindow::kWindowVariable + " 1");
    Step(1);
    EXPECT_TRUE(Drawn(DebugGuiWindow::kTitle));
    EXPECT_TRUE(Drawn("Workers: 1"));
    EXPECT_TRUE(Drawn("Pending: 0"));
    EXPECT_TRUE(Drawn("Last frame: 0 ns, 0 jobs"));
}

TEST_F(DebugGuiWindowTest, AJobRunsOnTheWorkerAndReportsOnTheMainThreadWithItsTime) {
    // Set before the window and the job exist, so no timing starts on the real clock and ends on
    // the fake one.
    StopwatchTimer::set_TickSource(&FakeTicks);
    SignallingWindow window(1);
    auto job = std::make_shared<ProbeJob>();
    job->workTicks = 2'500'000;  // 2.5 ms
    window.Schedule(job);
    EXPECT_TRUE(job->IsQueued());
    EXPECT_EQ(window.get_JobsThisFrame(), 1);
    // Waits for the hand-back and not just for the job to be done, since OnUpdate can report only
    // jobs the window has received.
    ASSERT_TRUE(WaitFor([&] { return window.ran.load() == 1; }));
    EXPECT_NE(job->executeThread, std::this_thread::get_id());
    EXPECT_EQ(job->completed.load(), 0);  // not before the main thread's frame update
    EXPECT_TRUE(job->IsDone());
    EXPECT_FALSE(job->IsRunning());
    EXPECT_EQ(job->get_ElapsedMicroseconds(), 2500);

    window.OnUpdate();
    EXPECT_EQ(job->completed.load(), 1);
    EXPECT_EQ(job->completeThread, std::this_thread::get_id());
    EXPECT_EQ(window.get_LastFrameWorkNs(), 2'500'000);
    // The same work in three units: 2'500'000 ns for the frame, 2500 microseconds for the job and
    // 2.5 ms in the graph.
    EXPECT_FLOAT_EQ(LastSample(window), 2.5f);
    EXPECT_EQ(window.get_JobsThisFrame(), 0);
    EXPECT_EQ(window.PendingCount(), 0);

    window.OnUpdate();  // reported once; no work in this frame
    EXPECT_EQ(job->completed.load(), 1);
    EXPECT_EQ(LastSample(window), 0.0f);
    // Consuming a done job clears its flags, so it ends up neither done, queued nor running.
    EXPECT_TRUE(job->ConsumeIfDone());
    EXPECT_FALSE(job->IsDone() || job->IsQueued() || job->IsRunning());
}

TEST_F(DebugGuiWindowTest, WithoutWorkersAJobRunsAtOnceOnTheCallersThread) {
    DebugGuiWindow window(0);
    EXPECT_EQ(window.get_RunningWorkers(), 0);
    auto job = std::make_shared<ProbeJob>();
    window.Schedule(job);
    EXPECT_EQ(job->executed.load(), 1);
    EXPECT_EQ(job->executeThread, std::this_thread::get_id());
    EXPECT_EQ(window.PendingCount(), 0);
    // Running at once doesn't bring the report forward: completion waits for OnUpdate here too.
    EXPECT_EQ(job->completed.load(), 0);
    window.OnUpdate();
    EXPECT_EQ(job->completed.load(), 1);
}

TEST_F(DebugGuiWindowTest, AFaultInAJobFailsTheJobAndTheWorkerGoesOn) {
    SignallingWindow window(1);
    auto failing = std::make_shared<ProbeJob>();
    failing->throwInExecute = true;
    auto next = std::make_shared<ProbeJob>();
    window.Schedule(failing);
    window.Schedule(next);
    ASSERT_TRUE(WaitFor([&] { return window.ran.load() == 2; }));
    window.OnUpdate();
    EXPECT_TRUE(failing->get_Failed());
    EXPECT_TRUE(failing->IsDone());
    EXPECT_EQ(failing->get_Error(), "the probe failed");
    // A failed job still gets its completion call, so code that reacts to completion has to look
    // at get_Failed.
    EXPECT_EQ(failing->completed.load(), 1);
    EXPECT_FALSE(next->get_Failed());
    EXPECT_EQ(next->completed.load(), 1);
    EXPECT_EQ(window.get_RunningWorkers(), 1);
}

TEST_F(DebugGuiWindowTest, JobsScheduledFromManyThreadsEachReportOnce) {
    SignallingWindow window(1);
    constexpr int kThreads = 4;
    constexpr int kJobsEach = 50;
    std::vector<std::shared_ptr<ProbeJob>> jobs;
    for (int i = 0; i < kThreads * kJobsEach; ++i) jobs.push_back(std::make_shared<ProbeJob>());
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            // Each producer schedules its own slice of the 200 jobs: t = 2 takes 100 to 149. The
            // vector is complete before the threads start and isn't changed while they read it.
            for (int i = 0; i < kJobsEach; ++i) window.Schedule(jobs[static_cast<size_t>(t * kJobsEach + i)]);
        });
    // The main thread keeps running frames meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (window.ran.load() < kThreads * kJobsEach && std::chrono::steady_clock::now() < until) {
        window.OnUpdate();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Joined before the ASSERT, because leaving the test with a joinable thread would end the
    // whole program.
    for (auto& p : producers) p.join();
    ASSERT_EQ(window.ran.load(), kThreads * kJobsEach);
    // The last jobs may have come back after the loop's final update, so one more is needed to
    // report them.
    window.OnUpdate();
    for (const auto& job : jobs) {
        EXPECT_EQ(job->executed.load(), 1);
        EXPECT_EQ(job->completed.load(), 1);
    }
    EXPECT_EQ(window.PendingCount(), 0);
}

TEST_F(DebugGuiWindowTest, AJobOutlivesAWindowDestroyedBeforeItReports) {
    auto root = BootWithSampler();
    DebugGuiWindow* window = testsupport::RootManager<DebugGuiWindow>();
    ASSERT_NE(window, nullptr);
    auto running = std::make_shared<ProbeJob>();
    running->blockUntilReleased = true;
    auto queued = std::make_shared<ProbeJob>();
    window->Schedule(running);
    // Makes sure the worker is held inside the first job, so the second one is still waiting in
    // the queue when the window goes away.
    ASSERT_TRUE(WaitFor([&] { return running->started.load(); }));
    window->Schedule(queued);

    // The root's end takes the window with it while the first job still runs; the window waits
    // for its worker, which finishes the drain.
    std::thread releaser([&] {
        // The release must come from another thread, because the main thread is blocked in the
        // window's end until the worker is finished. The delay gives the destruction time to begin
        // first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        running->released.store(true);
    });
    engine::Object::Destroy(root->gameObject());
    Step(1);
    releaser.join();
    EXPECT_EQ(testsupport::RootManager<DebugGuiWindow>(), nullptr);
    Step(2);
    EXPECT_TRUE(running->IsDone());
    // The queued job is executed although the window is ending: the worker empties its queue
    // before it stops.
    EXPECT_EQ(queued->executed.load(), 1);
    // Completion calls come from the window's OnUpdate, and with the window gone neither job gets
    // one.
    EXPECT_EQ(running->completed.load(), 0);
    EXPECT_EQ(queued->completed.load(), 0);
}

TEST_F(DebugGuiWindowTest, ShutDownEndsAnIdleWorker) {
    DebugGuiWindow window(2);
    EXPECT_EQ(window.get_RunningWorkers(), 2);
    window.OnShutdown();
    // Waits instead of checking at once, since the workers may still be on their way out when
    // OnShutdown returns.
    EXPECT_TRUE(WaitFor([&] { return window.get_RunningWorkers() == 0; }));
}

TEST_F(DebugGuiWindowTest, ANullJobIsAFaultAfterItWasCounted) {
    DebugGuiWindow window(1);
    EXPECT_THROW(window.Schedule(nullptr), engine::ArgumentNullException);
    // The counter goes up before the null check throws, so the refused job counts for this frame
    // but never becomes pending.
    EXPECT_EQ(window.get_JobsThisFrame(), 1);
    EXPECT_EQ(window.PendingCount(), 0);
}

TEST(WorkerJobTest, FlagsMoveFromQueuedToDoneAndBack) {
    // The flags are moved by hand, so Execute has nothing to do and the test needs neither a
    // window nor a thread.
    class Idle : public WorkerJob {
        void Execute() override {}
    } job;
    EXPECT_TRUE(job.IsIdle());
    job.MarkQueued();
    EXPECT_TRUE(job.IsQueued());
    EXPECT_FALSE(job.IsIdle());
    EXPECT_FALSE(job.ConsumeIfDone());  // queued but not done: nothing changes
    EXPECT_TRUE(job.IsQueued());
    job.MarkRunning();
    EXPECT_TRUE(job.IsRunning());
    job.Finish();
    EXPECT_TRUE(job.IsDone());
    EXPECT_FALSE(job.IsRunning());
    // Idle and done hold together: a finished job counts as idle even before its result is
    // consumed.
    EXPECT_TRUE(job.IsIdle());
    EXPECT_TRUE(job.ConsumeIfDone());
    EXPECT_FALSE(job.IsDone() || job.IsQueued() || job.IsRunning());
}

}  // namespace
