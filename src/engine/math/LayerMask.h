#pragma once
// A set of layers as a bit mask; converts to and from int both ways, as the engine's does.

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
};

}  // namespace engine
