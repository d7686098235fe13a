#include "game/core/UtilityClasses.h"

#include <limits>

#include "game/core/platform/PlatformServicesManager.h"

namespace game {

void StopwatchTimer::Start() {
    if (running_) return;
    running_ = true;
    started_ = std::chrono::steady_clock::now();
}

void StopwatchTimer::StopAndStore() {
    ElapsedTicks = running_ ? int64_t((std::chrono::steady_clock::now() - started_).count()) : 0;
    running_ = false;
}

int64_t StopwatchTimer::Scaled(int64_t unitsPerSecond) const {
    const __int128 product = static_cast<__int128>(ElapsedTicks) * unitsPerSecond / kFrequency;
    if (product > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (product < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(product);
}

void ThrowingStub::OperationA() { throw NotImplementedException(); }
void ThrowingStub::OperationB() { throw NotImplementedException(); }
void ThrowingStub::OperationC() { throw NotImplementedException(); }

}  // namespace game
