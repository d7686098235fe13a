#include "game/core/StopwatchTimer.h"

#include <gtest/gtest.h>

namespace {

using game::StopwatchTimer;

std::int64_t fakeNow = 0;
std::int64_t FakeTicks() { return fakeNow; }

TEST(StopwatchTimerTest, StoresTheLastIntervalOnly) {
    StopwatchTimer::set_TickSource(&FakeTicks);
    StopwatchTimer watch;
    EXPECT_EQ(watch.ElapsedNanoseconds(), 0);  // before the first stop
    watch.Start();
    fakeNow += 1'234'567;
    EXPECT_EQ(watch.ElapsedNanoseconds(), 0);  // a running interval is not read
    watch.Start();                             // no effect while running
    fakeNow += 1'000;
    watch.StopAndStore();
    EXPECT_EQ(watch.get_ElapsedTicks(), 1'235'567);
    EXPECT_EQ(watch.ElapsedNanoseconds(), 1'235'567);
    EXPECT_EQ(watch.ElapsedMicroseconds(), 1'235);
    EXPECT_FALSE(watch.IsRunning());
    watch.StopAndStore();  // stopped: the next interval is empty
    EXPECT_EQ(watch.get_ElapsedTicks(), 0);
    StopwatchTimer::set_TickSource(nullptr);
}

}  // namespace
