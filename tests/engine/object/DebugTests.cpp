/*
 * Logs from worker threads and checks that entries, listener calls and debug lines all arrive,
 * with the listener running on the main thread. A worker's entry waits until the main thread steps
 * a frame or looks at the log, and only then gets its frame number. Tests therefore join the
 * workers first and step or read afterwards.
 */
#include "engine/object/Debug.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DebugThreadsTest : public testsupport::EngineTest {};

TEST_F(DebugThreadsTest, LoggingFromManyThreadsReachesTheLogAndTheListenerOnTheMainThread) {
    constexpr int kThreads = 4, kEach = 200;
    Ref<GameObject> context = GameObject::Create("Lamp");
    std::vector<std::thread::id> listenerThreads;
    // The vector is filled without a lock, which holds only while the listener runs on one thread.
    // It captures a local by reference, so it has to be reset before the test returns.
    Debug::listener() = [&](const LogEntry&) { listenerThreads.push_back(std::this_thread::get_id()); };

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Odd lines are warnings with a context object and even ones plain logs, so both
                // kinds cross threads.
                if (i % 2) Debug::LogWarning("worker " + std::to_string(t) + " line " + std::to_string(i), context);
                else Debug::Log("worker " + std::to_string(t) + " line " + std::to_string(i));
                if (i % 50 == 0) Debug::DrawLine(Vector3::zero, Vector3::one, Color::red, 1.0f);
            }
        });
    // The main thread logs and reads meanwhile.
    const int mainLines = 20;
    for (int i = 0; i < mainLines; ++i) {
        Debug::Log("main " + std::to_string(i));
        (void)Debug::Contains("worker");
        (void)Debug::Lines().size();
        Step();
    }
    for (auto& w : workers) w.join();
    // Entries logged after the loop's last step are taken in here, before the totals are checked.
    Step();

    // 4 * 200 worker lines plus 20 main ones make 820, with none lost or doubled.
    EXPECT_EQ(Debug::CountOf(LogType::Log) + Debug::CountOf(LogType::Warning), kThreads * kEach + mainLines);
    EXPECT_EQ(listenerThreads.size(), size_t(kThreads * kEach + mainLines));
    for (auto id : listenerThreads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(Debug::Contains("worker 3 line 199"));
    // Off the main thread the context object is not read.
    EXPECT_FALSE(Debug::Contains("[Lamp]"));
    Debug::LogWarning("main with context", context);
    EXPECT_TRUE(Debug::Contains("main with context [Lamp]"));
    // Each worker draws at i = 0, 50, 100 and 150, so 4 workers leave 16 lines.
    EXPECT_EQ(Debug::Lines().size(), size_t(kThreads * kEach / 50));
    Debug::listener() = nullptr;
}

TEST_F(DebugThreadsTest, AWorkerEntryJoinsAtTheNextLookStampedWithThatFrame) {
    Step(3);
    std::thread([] { Debug::LogError("from the disk"); }).join();
    Step(2);  // the frame takes it in at its input phase
    ASSERT_EQ(Debug::Entries().size(), 1u);
    EXPECT_EQ(Debug::Entries()[0].type, LogType::Error);
    // The entry belongs to the fourth frame, which took it in, and not to the third, after which
    // it was logged.
    EXPECT_EQ(Debug::Entries()[0].frame, 4);

    std::thread([] { Debug::Log("before the clear"); }).join();
    Debug::ClearEntries();
    // Clearing also has to drop an entry that was still waiting to be taken in.
    EXPECT_EQ(Debug::Entries().size(), 0u);
}

}  // namespace
