#pragma once
// The animator hashes of a controller's table of state names, in the table's order.
#include <array>
#include <cstddef>

#include "engine/animation/Animator.h"

namespace game {

template <std::size_t N>
std::array<int, N> HashStateNames(const std::array<const char*, N>& names) {
    std::array<int, N> hashes{};
    for (std::size_t i = 0; i < N; ++i) hashes[i] = engine::Animator::StringToHash(names[i]);
    return hashes;
}

}  // namespace game
