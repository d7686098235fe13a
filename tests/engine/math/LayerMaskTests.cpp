/*
 * Takes a LayerMask through int and back, including bit tests by implicit conversion; 8 + 256
 * gives 264.
 */
#include <gtest/gtest.h>

#include "engine/math/LayerMask.h"

using namespace engine;

TEST(LayerMask, ConvertsToAndFromInt) {
    LayerMask mask = (1 << 3) | (1 << 8);
    EXPECT_EQ(mask.value, 264);
    const int bits = mask;
    EXPECT_TRUE(bits & (1 << 8));
    EXPECT_FALSE(mask & (1 << 2));
    mask = 0;
    EXPECT_EQ(static_cast<int>(mask), 0);
}
