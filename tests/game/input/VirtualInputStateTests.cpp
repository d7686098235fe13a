#include "game/input/VirtualInputState.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"

using game::InputButtonMask;
using game::VirtualInputState;

TEST(VirtualInputStateTest, PressClampsToSignedUnitRangeAndSetsBit) {
    VirtualInputState s;
    s.Press(10, 1.7f);
    s.Press(11, -3.0f);
    EXPECT_FLOAT_EQ(s.GetValue(10), 1.0f);
    EXPECT_FLOAT_EQ(s.GetValue(11), -1.0f);
    EXPECT_TRUE(s.IsPressed(11));
    EXPECT_EQ(s.get_Mask(), (1u << 10) | (1u << 11));
}

TEST(VirtualInputStateTest, ReleaseOfUnpressedIdKeepsMaskAndZeroesValue) {
    VirtualInputState s;
    s.Press(3, 0.5f);
    s.Release(4);
    EXPECT_EQ(s.get_Mask(), 1u << 3);
    EXPECT_EQ(s.GetValue(4), 0.0f);
}

TEST(VirtualInputStateTest, AnyValueAtLeastNeedsSomeBitSet) {
    VirtualInputState s;
    s.Press(12, 0.3f);
    s.Release(12);
    // A stored value alone does not count while the mask is empty.
    s.SetFrom(VirtualInputState(), 5);
    EXPECT_FALSE(s.AnyValueAtLeast(0.25f));

    VirtualInputState t;
    t.Press(1, 0.1f);
    t.Press(20, -0.25f);
    EXPECT_TRUE(t.AnyValueAtLeast(0.25f));
    EXPECT_FALSE(t.AnyValueAtLeast(0.26f));
}

TEST(VirtualInputStateTest, TextIsThirtyTwoBinaryDigits) {
    VirtualInputState s;
    s.Press(1, 1.0f);
    s.Press(3, 1.0f);
    EXPECT_EQ(s.ToString(), std::string(28, '0') + "1010");
    EXPECT_EQ(VirtualInputState().ToString(), std::string(32, '0'));
}

TEST(VirtualInputStateTest, ReleaseIfValueComparesExactly) {
    VirtualInputState s;
    s.Press(10, 0.5f);
    EXPECT_FLOAT_EQ(s.ReleaseIfValue(10, 0.5f), 0.5f);
    EXPECT_FALSE(s.IsPressed(10));

    s.Press(10, 0.4999f);
    s.ReleaseIfValue(10, 0.5f);
    EXPECT_TRUE(s.IsPressed(10));
}

TEST(VirtualInputStateTest, CopyAndSetFromCarryValuesAndBits) {
    VirtualInputState a;
    a.Press(2, 0.75f);
    a.Press(13, -0.5f);
    VirtualInputState b;
    b.Press(7, 1.0f);
    b.CopyFrom(a);
    EXPECT_EQ(b.get_Mask(), a.get_Mask());
    EXPECT_FLOAT_EQ(b.GetValue(13), -0.5f);

    VirtualInputState c;
    c.Press(13, 1.0f);
    c.SetFrom(a, 2);
    c.SetFrom(VirtualInputState(), 13);
    EXPECT_TRUE(c.IsPressed(2));
    EXPECT_FLOAT_EQ(c.GetValue(2), 0.75f);
    EXPECT_FALSE(c.IsPressed(13));
}

TEST(VirtualInputStateTest, IdsWithoutValuesAreRefused) {
    VirtualInputState s;
    EXPECT_THROW(s.Press(26, 1.0f), engine::IndexOutOfRangeException);
    EXPECT_THROW(s.GetValue(-1), engine::IndexOutOfRangeException);
    EXPECT_EQ(s.get_Mask(), 0u);
}

TEST(InputButtonMaskTest, IdsCountFromOneAndZeroIsBit31) {
    EXPECT_TRUE(InputButtonMask::IsSet(1, 1u));
    EXPECT_TRUE(InputButtonMask::IsSet(0, 1u << 31));
    EXPECT_FALSE(InputButtonMask::IsSet(2, 1u));
    EXPECT_EQ(InputButtonMask::BitFor(5), 1u << 4);
    EXPECT_EQ(InputButtonMask::SetBit(3, 0u, true), 1u << 2);
    EXPECT_EQ(InputButtonMask::SetBit(3, 0xFFu, false), 0xFBu);
    EXPECT_EQ(InputButtonMask::ClearBit(1, 0x3u), 0x2u);
}
