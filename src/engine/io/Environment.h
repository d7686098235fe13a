#pragma once
// The system's millisecond tick count, as generators seeded "from the clock" read it. The tick
// source is injectable so that what is seeded from it repeats in tests; a player reset puts
// the system clock back.
#include <cstdint>
#include <functional>

namespace engine {

class Environment {
public:
    // Milliseconds since the program started (wraps like a 32-bit counter).
    static int TickCount();
    // Replaces the clock behind TickCount; an empty function restores the system one.
    static void set_tickSource(std::function<int()> source);
};

}  // namespace engine
