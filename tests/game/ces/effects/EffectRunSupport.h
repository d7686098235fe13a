#pragma once
// Stepping an effect node until it completes.
#include <functional>

#include "game/ces/CES2Effect.h"

namespace effecttest {

// Frames stepped until the node completes (0 when it already has), -1 when it has not after
// `limit` frames.
inline int FramesUntilCompleted(const game::CES2Effect* effect, const std::function<void()>& step, int limit) {
    for (int n = 0; n <= limit; ++n) {
        if (effect->Completed) return n;
        if (n < limit) step();
    }
    return -1;
}

}  // namespace effecttest
