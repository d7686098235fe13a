/*
 * Posts callbacks to MainThread from a worker and from the test's own thread, then advances frames
 * with the fixture's Step to see when they run. Posting only queues the work, so the tests compare
 * state before and after a Step.
 */
#include "engine/io/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MainThreadTest : public testsupport::EngineTest {};

TEST_F(MainThreadTest, WorkFromOtherThreadsRunsInTheFrameInOrder) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        EXPECT_FALSE(MainThread::IsCurrent());
        for (int i = 0; i < 3; ++i)
            MainThread::Post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
                // Queued while the first batch is running, so 99 appears after the second Step and
                // not in the first.
                if (i == 0) MainThread::Post([&] { ran.push_back(99); });  // waits for the next pump
            });
        MainThread::Pump();  // not the main thread: nothing runs here
    });
    // Joining first means the posts are finished and the vectors need no lock.
    worker.join();
    EXPECT_TRUE(MainThread::IsCurrent());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThread::PendingCount(), 3u);

    Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99}));
}

TEST_F(MainThreadTest, AThrowingCallbackIsLoggedAndAResetDropsWhatWaits) {
    int ran = 0;
    MainThread::Post([] { throw InvalidOperationException("late answer"); });
    MainThread::Post([&] { ++ran; });
    Step();
    // The throwing callback came first in the queue, yet the second still ran.
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Debug::Contains("InvalidOperationException: late answer"));

    MainThread::Post([&] { ++ran; });
    // Destroying the player empties the queue, so ran stays 1 after the next Step.
    player.reset();
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    player = std::make_unique<Player>();
    Step();
    EXPECT_EQ(ran, 1);
}

}  // namespace
