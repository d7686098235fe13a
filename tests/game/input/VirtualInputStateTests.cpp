/*
 * Checks the value and the bit that are kept for each action id: a press stores a clamped value
 * and sets the bit, a release clears both, and a copy carries both. The two types number their
 * bits differently: VirtualInputState puts id n at bit n, InputButtonMask at bit n - 1.
 */
#include "game/input/VirtualInputState.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"

using game::InputButtonMask;
using game::VirtualInputState;

TEST(VirtualInputStateTest, PressClampsToSignedUnitRangeAndSetsBit) {
    VirtualInputState s;
    s.Press(game::InputAction::MoveX, 1.7f);
    s.Press(game::InputAction::MoveY, -3.0f);
    EXPECT_FLOAT_EQ(s.GetValue(game::InputAction::MoveX), 1.0f);
    EXPECT_FLOAT_EQ(s.GetValue(game::InputAction::MoveY), -1.0f);
    EXPECT_TRUE(s.IsPressed(game::InputAction::MoveY));
    EXPECT_EQ(s.get_Mask(), (1u << 10) | (1u << 11));
}

TEST(VirtualInputStateTest, ReleaseOfUnpressedIdKeepsMaskAndZeroesValue) {
    VirtualInputState s;
    s.Press(game::InputAction::Interact, 0.5f);
    // Release must mask the bit out and not flip it, since flipping would press an id that was up.
    s.Release(game::InputAction::InteractAlt);
    EXPECT_EQ(s.get_Mask(), 1u << 3);
    EXPECT_EQ(s.GetValue(game::InputAction::InteractAlt), 0.0f);
}

TEST(VirtualInputStateTest, AnyValueAtLeastNeedsSomeBitSet) {
    VirtualInputState s;
    s.Press(game::InputAction::LookX, 0.3f);
    s.Release(game::InputAction::LookX);
    // A stored value alone does not count while the mask is empty.
    s.SetFrom(VirtualInputState(), 5);
    EXPECT_FALSE(s.AnyValueAtLeast(0.25f));

    VirtualInputState t;
    t.Press(game::InputAction::Jump, 0.1f);
    t.Press(game::InputAction::Trigger, -0.25f);
    // Values count by size and the limit is included: -0.25 meets 0.25 but not 0.26.
    EXPECT_TRUE(t.AnyValueAtLeast(0.25f));
    EXPECT_FALSE(t.AnyValueAtLeast(0.26f));
}

TEST(VirtualInputStateTest, TextIsThirtyTwoBinaryDigits) {
    VirtualInputState s;
    s.Press(game::InputAction::Jump, 1.0f);
    s.Press(game::InputAction::Interact, 1.0f);
    // The highest bit is written first, so ids 3 and 1 end the text as 1010 after 28 zeros.
    EXPECT_EQ(s.ToString(), std::string(28, '0') + "1010");
    EXPECT_EQ(VirtualInputState().ToString(), std::string(32, '0'));
}

TEST(VirtualInputStateTest, ReleaseIfValueComparesExactly) {
    VirtualInputState s;
    s.Press(game::InputAction::MoveX, 0.5f);
    EXPECT_FLOAT_EQ(s.ReleaseIfValue(game::InputAction::MoveX, 0.5f), 0.5f);
    EXPECT_FALSE(s.IsPressed(game::InputAction::MoveX));

    // 0.4999 is close to 0.5 but not equal, so the id stays pressed.
    s.Press(game::InputAction::MoveX, 0.4999f);
    s.ReleaseIfValue(game::InputAction::MoveX, 0.5f);
    EXPECT_TRUE(s.IsPressed(game::InputAction::MoveX));
}

TEST(VirtualInputStateTest, CopyAndSetFromCarryValuesAndBits) {
    VirtualInputState a;
    a.Press(game::InputAction::Action, 0.75f);
    a.Press(game::InputAction::LookY, -0.5f);
    VirtualInputState b;
    b.Press(game::InputAction::MenuDown, 1.0f);
    b.CopyFrom(a);
    EXPECT_EQ(b.get_Mask(), a.get_Mask());
    EXPECT_FLOAT_EQ(b.GetValue(game::InputAction::LookY), -0.5f);

    VirtualInputState c;
    c.Press(game::InputAction::LookY, 1.0f);
    c.SetFrom(a, 2);
    // SetFrom moves a single id. Taking id 13 from an empty state therefore releases LookY and
    // leaves Action alone.
    c.SetFrom(VirtualInputState(), 13);
    EXPECT_TRUE(c.IsPressed(game::InputAction::Action));
    EXPECT_FLOAT_EQ(c.GetValue(game::InputAction::Action), 0.75f);
    EXPECT_FALSE(c.IsPressed(game::InputAction::LookY));
}

TEST(VirtualInputStateTest, IdsWithoutValuesAreRefused) {
    VirtualInputState s;
    EXPECT_THROW(s.Press(26, 1.0f), engine::IndexOutOfRangeException);
    EXPECT_THROW(s.GetValue(-1), engine::IndexOutOfRangeException);
    // The id is refused before any bit is set, so a failed press leaves the mask empty.
    EXPECT_EQ(s.get_Mask(), 0u);
}

TEST(InputButtonMaskTest, IdsCountFromOneAndZeroIsBit31) {
    EXPECT_TRUE(InputButtonMask::IsSet(game::InputAction::Jump, 1u));
    EXPECT_TRUE(InputButtonMask::IsSet(game::InputAction::None, 1u << 31));
    EXPECT_FALSE(InputButtonMask::IsSet(game::InputAction::Action, 1u));
    EXPECT_EQ(InputButtonMask::BitFor(5), 1u << 4);
    EXPECT_EQ(InputButtonMask::SetBit(game::InputAction::Interact, 0u, true), 1u << 2);
    // Interact is id 3 and so bit 2 (value 4): 0xFF without it is 0xFB.
    EXPECT_EQ(InputButtonMask::SetBit(game::InputAction::Interact, 0xFFu, false), 0xFBu);
    EXPECT_EQ(InputButtonMask::ClearBit(1, 0x3u), 0x2u);
}
