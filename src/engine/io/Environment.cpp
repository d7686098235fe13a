/*
 * Returns a millisecond count from an injected function when one is set, otherwise from a steady
 * clock, and registers a reset hook that clears the injected one.
 */
#include "engine/io/Environment.h"

#include <chrono>

#include "engine/scene/Runtime.h"

namespace engine {

namespace {
std::function<int()>& source() {
    static std::function<int()> s;
    return s;
}
int SystemTicks() {
    static const auto start = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Narrowed through 32 unsigned bits, so the count turns negative after about 24.8 days.
    return static_cast<int>(static_cast<uint32_t>(ms));
}
const bool kResetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { source() = nullptr; });
    return true;
}();
}  // namespace

int Environment::TickCount() {
    (void)kResetHook;
    return source() ? source()() : SystemTicks();
}

void Environment::set_tickSource(std::function<int()> s) { source() = std::move(s); }

}  // namespace engine
