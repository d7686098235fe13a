#pragma once
// An interval stopwatch: Start, then StopAndStore keeps the interval's ticks and makes the watch
// ready for the next interval. Ticks are nanoseconds of a monotonic clock; tests replace the
// clock. The stored interval is what the conversions read, never a running one.
#include <atomic>
#include <cstdint>

#include "game/core/Prelude.h"

namespace game {

class StopwatchTimer {
public:
    // Ticks per second.
    static constexpr std::int64_t kFrequency = 1'000'000'000;
    // The monotonic clock in ticks. A plain function so that worker threads read it without a lock.
    using TickSource = std::int64_t (*)();

    StopwatchTimer() = default;

    // Starts the watch; no effect while it runs.
    void Start();
    // Stops the watch, stores the elapsed ticks and resets it to zero.
    void StopAndStore();
    bool IsRunning() const { return running_; }
    std::int64_t get_ElapsedTicks() const { return ElapsedTicks; }
    // Of the stored interval, truncated. Exact for any stored tick count: the product with the
    // unit is taken in 128 bits, so long intervals do not overflow.
    std::int64_t ElapsedNanoseconds() const { return Scaled(1'000'000'000); }
    std::int64_t ElapsedMicroseconds() const { return Scaled(1'000'000); }

    std::int64_t ElapsedTicks = 0;

    // Null restores the system clock.
    static void set_TickSource(TickSource source);
    static std::int64_t Now();

private:
    std::int64_t Scaled(std::int64_t unitsPerSecond) const;

    bool running_ = false;
    std::int64_t startTick_ = 0;
};

}  // namespace game
