/*
 * Checks which slot each write lands in, by reading the backing store in slot order instead of
 * from oldest to newest. Each write goes to the write index, which then moves on and returns to 0
 * at the capacity.
 */
#include "game/core/RingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Items(const game::RingBuffer<int>& b) { return {b.get_Items().begin(), b.get_Items().end()}; }

}  // namespace

TEST(RingBuffer, WritesWrapAroundOverwritingTheOldest) {
    struct Case {
        int capacity;
        std::vector<int> added;
        std::vector<int> items;
        int writeIndex;
    };
    // Seven writes into three slots end at index 7 mod 3 = 1, with the 7 in slot 0. Slots not yet
    // written hold 0.
    const Case cases[] = {
        {3, {1, 2}, {1, 2, 0}, 2},
        {3, {1, 2, 3}, {1, 2, 3}, 0},
        {3, {1, 2, 3, 4}, {4, 2, 3}, 1},
        {3, {1, 2, 3, 4, 5, 6, 7}, {7, 5, 6}, 1},
        {1, {1, 2, 3}, {3}, 0},
    };
    for (const auto& c : cases) {
        game::RingBuffer<int> buffer(c.capacity);
        for (int v : c.added) buffer.Add(v);
        EXPECT_EQ(Items(buffer), c.items);
        EXPECT_EQ(buffer.get_WriteIndex(), c.writeIndex);
        EXPECT_EQ(buffer.get_Capacity(), c.capacity);
    }
}

TEST(RingBuffer, FillResetsEverySlotAndTheWriteIndex) {
    game::RingBuffer<int> buffer(3);
    buffer.Add(1);
    buffer.Add(2);
    buffer.Fill(0);
    EXPECT_EQ(Items(buffer), (std::vector<int>{0, 0, 0}));
    // Had Fill kept the write index at 2, the 9 would land in the last slot.
    buffer.Add(9);
    EXPECT_EQ(Items(buffer), (std::vector<int>{9, 0, 0}));
}

TEST(RingBuffer, ItemsAreTheBackingStore) {
    game::RingBuffer<float> buffer(2);
    // Writing through the items does not move the write index, so the next Add still goes to slot
    // 0.
    buffer.get_Items()[1] = 5.0f;
    buffer.Add(1.0f);
    EXPECT_EQ(buffer.get_Items()[0], 1.0f);
    EXPECT_EQ(buffer.get_Items()[1], 5.0f);
}

TEST(RingBuffer, CapacityZeroRefusesWritesAndNegativeIsRefused) {
    // A capacity of 0 can be constructed and fails only on the first write; a negative one fails
    // in the constructor.
    game::RingBuffer<int> empty(0);
    EXPECT_THROW(empty.Add(1), engine::IndexOutOfRangeException);
    EXPECT_THROW(game::RingBuffer<int>(-1), engine::ArgumentOutOfRangeException);
}
