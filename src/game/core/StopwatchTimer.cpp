/*
 * Measures one interval at a time as the difference between two readings of a replaceable clock.
 * The clock is one atomic pointer shared by every watch, so replace it only between intervals:
 * both readings must come from the same source.
 */
#include "game/core/StopwatchTimer.h"

#include <chrono>
#include <limits>

namespace game {

namespace {

std::int64_t SteadyTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<StopwatchTimer::TickSource>& Source() {
    static std::atomic<StopwatchTimer::TickSource> source{&SteadyTicks};
    return source;
}

}  // namespace

void StopwatchTimer::set_TickSource(TickSource source) { Source().store(source != nullptr ? source : &SteadyTicks); }

std::int64_t StopwatchTimer::Now() { return Source().load()(); }

void StopwatchTimer::Start() {
    if (running_) return;
    running_ = true;
    startTick_ = Now();
}

void StopwatchTimer::StopAndStore() {
    // Stopping a watch that isn't running stores 0 and discards the previous interval.
    ElapsedTicks = running_ ? Now() - startTick_ : 0;
    running_ = false;
    startTick_ = 0;
}

std::int64_t StopwatchTimer::Scaled(std::int64_t unitsPerSecond) const {
    // 1,500 ticks at 1,000,000 units per second give 1.5, truncated to 1; results beyond 64 bits
    // are clamped below.
    const __int128 product = static_cast<__int128>(ElapsedTicks) * unitsPerSecond / kFrequency;
    if (product > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (product < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(product);
}

}  // namespace game
