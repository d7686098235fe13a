/*
 * Tests the small core helpers: a stopwatch that stores its last interval and converts it to
 * smaller units, a build identifier that reads as unset, and a stub whose operations throw. The
 * stopwatch tests either time a real sleep or write ElapsedTicks directly, which covers intervals
 * too long to wait for.
 */
#include "game/core/UtilityClasses.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "game/core/platform/PlatformServicesManager.h"

using namespace game;

namespace {

TEST(StopwatchTimerTest, KeepsTheLastStoppedIntervalOnly) {
    StopwatchTimer watch;
    EXPECT_EQ(watch.ElapsedNanoseconds(), 0) << "nothing stored before the first stop";
    watch.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(watch.ElapsedNanoseconds(), 0) << "a running interval is not read";
    watch.Start();  // no effect while running
    watch.StopAndStore();
    EXPECT_FALSE(watch.IsRunning());
    // sleep_for may take longer than asked but not less, so the test sets a lower bound of 2 ms
    // and no upper one.
    EXPECT_GE(watch.ElapsedNanoseconds(), 2'000'000);
    EXPECT_EQ(watch.ElapsedMicroseconds(), watch.ElapsedNanoseconds() / 1000);
    watch.StopAndStore();
    EXPECT_EQ(watch.ElapsedTicks, 0) << "stopping reset it to zero";
}

TEST(StopwatchTimerTest, LongIntervalsConvertWithoutOverflow) {
    StopwatchTimer watch;
    // Far more ticks than fit once multiplied by 10^9 in 64 bits.
    watch.ElapsedTicks = StopwatchTimer::kFrequency * 100'000;  // 100 000 s
    EXPECT_EQ(watch.ElapsedNanoseconds(), int64_t{100'000} * 1'000'000'000);
    EXPECT_EQ(watch.ElapsedMicroseconds(), int64_t{100'000} * 1'000'000);
    // Three and a half seconds in ticks. The half second must survive the conversion, so whole
    // seconds and the remainder both have to count.
    watch.ElapsedTicks = StopwatchTimer::kFrequency * 3 + StopwatchTimer::kFrequency / 2;
    EXPECT_EQ(watch.ElapsedMicroseconds(), 3'500'000) << "truncated";
    // A product that wrapped round could come out negative, so the sign is what is checked here.
    watch.ElapsedTicks = std::numeric_limits<int64_t>::max();
    EXPECT_GT(watch.ElapsedNanoseconds(), 0);
}

TEST(BuildIdentifierTest, StaysUnset) {
    EXPECT_EQ(BuildIdentifier::get_Value(), -1);
    EXPECT_FALSE(BuildIdentifier::get_IsSet());
    EXPECT_EQ(BuildIdentifier::get_Text(), "-1");
}

TEST(ThrowingStubTest, EveryOperationIsNotImplemented) {
    ThrowingStub stub;
    EXPECT_THROW(stub.OperationA(), NotImplementedException);
    EXPECT_THROW(stub.OperationB(), NotImplementedException);
    EXPECT_THROW(stub.OperationC(), NotImplementedException);
}

}  // namespace
