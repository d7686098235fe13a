#pragma once
// Plain helpers: an interval stopwatch for the debug window's timings, the build identifier
// that a console command prints, and a stub whose operations are not implemented.
#include <chrono>
#include <cstdint>
#include <string>

#include "game/core/Prelude.h"

namespace game {

// Measures one interval at a time: Start, then StopAndStore keeps the ticks of the interval.
class StopwatchTimer {
public:
    // Ticks per second of the stopwatch.
    static constexpr int64_t kFrequency = int64_t(std::chrono::steady_clock::period::den) /
                                          int64_t(std::chrono::steady_clock::period::num);

    // No effect while it runs.
    void Start();
    // Stops, keeps the elapsed ticks in ElapsedTicks and resets to zero.
    void StopAndStore();
    bool IsRunning() const { return running_; }

    // The stored interval (not a running one), truncated. Exact for any stored tick count: the
    // product with the unit is taken in 128 bits, so long intervals do not overflow.
    int64_t ElapsedNanoseconds() const { return Scaled(1'000'000'000); }
    int64_t ElapsedMicroseconds() const { return Scaled(1'000'000); }

    int64_t ElapsedTicks = 0;

private:
    int64_t Scaled(int64_t unitsPerSecond) const;

    std::chrono::steady_clock::time_point started_{};
    bool running_ = false;
};

class BuildIdentifier {
public:
    static int get_Value() { return value_; }
    static bool get_IsSet() { return value_ != -1; }
    static std::string get_Text() { return std::to_string(value_); }

private:
    // Nothing in the game sets it.
    static inline int value_ = -1;
};

// Three operations that throw NotImplementedException; nothing calls them.
class ThrowingStub {
public:
    void OperationA();
    void OperationB();
    void OperationC();
};

}  // namespace game
