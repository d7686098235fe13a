/*
 * Bindings are checked at three levels: one BindingTable, an InputDevice with three tables, and
 * the text a device can write and read back. Calls by name and the axis setters work on the active
 * table, while the numbered calls name their table, 0 to 2. Bad input is mostly refused by a false
 * or zero result, so the tests check the table afterwards as well.
 */
#include "game/input/InputBindings.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"

using engine::KeyCode;
using game::BindingTable;
using game::ButtonBindingList;
using game::InputDevice;
using game::InputNames;

namespace {
int K(KeyCode k) { return static_cast<int>(k); }
}  // namespace

TEST(BindingTableTest, RebindingAKeyMovesItToTheEnd) {
    BindingTable t;
    // A key has one button binding per table: the second E removes the first and is appended,
    // which leaves Space, then E.
    t.AddButtonBinding(2, K(KeyCode::E), 1.0f);
    t.AddButtonBinding(1, K(KeyCode::Space), 1.0f);
    t.AddButtonBinding(3, K(KeyCode::E), 1.0f);
    ASSERT_EQ(t.buttons.size(), 2u);
    EXPECT_EQ(t.buttons.back().key, K(KeyCode::E));
    EXPECT_EQ(t.buttons.back().action, 3);
    EXPECT_EQ(t.ActionForKey(K(KeyCode::E)), 3);
}

TEST(BindingTableTest, LookupsTakeFirstAndRemovalTakesLast) {
    BindingTable t;
    // Appended directly: the table allows duplicates that AddButtonBinding would not make.
    t.buttons.push_back({2, K(KeyCode::Q), 1.0f});
    t.buttons.push_back({5, K(KeyCode::Q), -1.0f});
    EXPECT_EQ(t.ActionForKey(K(KeyCode::Q)), 2);
    EXPECT_EQ(t.FindBindingsByKey(K(KeyCode::Q)).size(), 2u);
    // Q stands for action 2 and then 5. A lookup finds the 2, but removal takes the later entry,
    // so the 2 is what remains.
    t.RemoveButtonBindingByKey(K(KeyCode::Q));
    ASSERT_EQ(t.buttons.size(), 1u);
    EXPECT_EQ(t.buttons[0].action, 2);
    // A key without a binding has scale 0, not the usual 1.
    EXPECT_EQ(t.ScaleForKey(K(KeyCode::W)), 0.0f);
}

TEST(BindingTableTest, KeyForActionSkipsJoystickAndMouseButtons) {
    BindingTable t;
    t.AddButtonBinding(1, 350, 1.0f);
    t.AddButtonBinding(1, K(KeyCode::Mouse0), 1.0f);
    t.AddButtonBinding(1, K(KeyCode::Space), 1.0f);
    t.AddButtonBinding(1, K(KeyCode::W), -1.0f);
    // Space is only the third entry for action 1, but the joystick and mouse buttons before it are
    // passed over. An action with no key gives 0.
    EXPECT_EQ(t.KeyForAction(1), K(KeyCode::Space));
    EXPECT_EQ(t.KeyForActionAndScale(1, -1.0f), K(KeyCode::W));
    EXPECT_EQ(t.KeyForAction(4), 0);
    // This search leaves no kind of button out: 350, Mouse0 and Space match, and only W is dropped
    // for its scale of -1.
    EXPECT_EQ(t.FindBindingsByActionAndScale(1, 1.0f).size(), 3u);
}

TEST(BindingTableTest, AxisBindingReplacesSlotWithDefaults) {
    BindingTable t;
    t.AddAxisBinding(0, 10);
    // Changed by hand to show that binding the axis again builds a fresh entry: scale returns to 1
    // and the dead zone to 0.05.
    t.axes[0].scale = 2.0f;
    t.AddAxisBinding(0, 12);
    ASSERT_EQ(t.axes.size(), 1u);
    EXPECT_EQ(t.FindAxisBinding(0)->action, 12);
    EXPECT_FLOAT_EQ(t.FindAxisBinding(0)->scale, 1.0f);
    EXPECT_FLOAT_EQ(t.FindAxisBinding(0)->deadZone, 0.05f);
}

TEST(BindingTableTest, ButtonsEqualComparesUpToShorterList) {
    BindingTable t;
    t.AddButtonBinding(1, K(KeyCode::A), 1.0f);
    t.AddButtonBinding(2, K(KeyCode::B), 1.0f);
    t.AddButtonBinding(3, K(KeyCode::C), 1.0f);
    ButtonBindingList firstTwo(t.buttons.begin(), t.buttons.begin() + 2);
    // Two entries against three still count as equal, because only the common length is compared.
    // A result of true does not prove that the lists are equally long.
    EXPECT_TRUE(t.ButtonsEqual(firstTwo));
    firstTwo[1].scale = -1.0f;
    EXPECT_FALSE(t.ButtonsEqual(firstTwo));
}

TEST(InputDeviceTest, CopyCompareAndRestoreButtonTables) {
    InputDevice d;
    d.AddButtonBinding(1, 1, K(KeyCode::Space), 1.0f);
    d.AddButtonBinding(2, 3, K(KeyCode::E), 1.0f);
    InputDevice::TableLists saved;
    d.CopyTo(saved);
    EXPECT_TRUE(d.Equals(saved));
    // Moves Space from action 1 to 2. The table keeps its length, so the difference lies in the
    // entry itself.
    d.AddButtonBinding(1, 2, K(KeyCode::Space), 1.0f);
    EXPECT_FALSE(d.Equals(saved));
    d.CopyFrom(saved);
    EXPECT_TRUE(d.Equals(saved));
    EXPECT_EQ(d.ActionForKey(1, K(KeyCode::Space)), 1);
    // Tables are numbered 0 to 2. Asking for table 3 throws, whereas making it the active one is
    // silently refused.
    EXPECT_THROW(d.Table(3), engine::ArgumentOutOfRangeException);
}

TEST(InputDeviceTest, ConsoleEntryPointsRefuseBadNames) {
    engine::Debug::ClearEntries();
    InputDevice d;
    d.set_ActiveTable(2);
    EXPECT_TRUE(d.AddBindingByName("space", "jUmP", 1.0f));  // either case binds
    EXPECT_EQ(d.ActionForKey(2, K(KeyCode::Space)), 1);
    EXPECT_FALSE(d.AddBindingByName("space", "fly", 1.0f));
    EXPECT_FALSE(d.AddBindingByName("nokey", "Jump", 1.0f));
    EXPECT_FALSE(d.AddBindingByName("space", "None", 1.0f));  // action 0 cannot be bound by name

    EXPECT_TRUE(d.AddAxisBindingByName(12, "LookX"));
    // LookX already belongs to axis 12, so a second axis is refused rather than taking the action
    // over; the table still has one axis.
    EXPECT_FALSE(d.AddAxisBindingByName(13, "LookX"));
    EXPECT_FALSE(d.AddAxisBindingByName(-1, "LookX"));
    EXPECT_EQ(d.Table(2).axes.size(), 1u);
    // Axis 4 has no binding in the active table, so there is nothing whose scale could be set.
    EXPECT_FALSE(d.SetAxisScale(4, 2.0f));
    EXPECT_TRUE(d.SetAxisDeadZone(12, 0.2f));
    EXPECT_FLOAT_EQ(d.Table(2).FindAxisBinding(12)->deadZone, 0.2f);

    d.set_ActiveTable(3);
    EXPECT_EQ(d.get_ActiveTable(), 2);
}

TEST(InputDeviceTest, TextOfEmptyDeviceIsHeaderAndThreeEmptyTables) {
    InputDevice d;
    const std::string expected = std::string(InputDevice::kHeader) + "\n" + "bind_table 0\n\n" + "bind_table 1\n\n" +
                                 "bind_table 2\n\n";
    EXPECT_EQ(d.ToText(), expected);
}

TEST(InputDeviceTest, TextListsAxesThenButtonsPerTable) {
    InputDevice d;
    d.set_ActiveTable(1);
    d.AddAxisBinding(0, 10);
    d.SetAxisScale(0, -0.5f);
    d.AddBindingByName("Joystick1Button3", "Jump", 1.0f);
    // The dead zone was never set, yet it is written out with its default. The first index in each
    // axis line is the axis, not the action.
    const std::string text = d.ToText();
    EXPECT_NE(text.find("bind_table 1\nbind_axis 0 MoveX\naxis_scale 0 -0.5\naxis_deadzone 0 0.050000\n"
                        "bind Joystick1Button3 Jump 1\n\nbind_table 2\n"),
              std::string::npos)
        << text;
}

TEST(InputDeviceTest, TextAppliedToAnotherDeviceRecreatesTables) {
    InputDevice d;
    for (int t = 0; t < 3; ++t) {
        d.set_ActiveTable(t);
        d.AddAxisBinding(t, 11);
        // The scales 0.3, 1.3 and 2.3 have no exact binary form, so they also test that a number
        // survives the way through text.
        d.SetAxisScale(t, 0.3f + t);
        d.SetAxisDeadZone(t, 0.125f);
        d.AddBindingByName("LeftArrow", "MoveX", -1.0f);
        d.AddBindingByName("Joystick2Button5", "Interact", 0.7f);
    }
    InputDevice copy;
    // The result counts refused lines, so 0 means that each line ToText wrote is also understood.
    EXPECT_EQ(copy.ApplyBindingsText(d.ToText()), 0);
    EXPECT_EQ(copy.ToText(), d.ToText());
    InputDevice::TableLists lists;
    d.CopyTo(lists);
    EXPECT_TRUE(copy.Equals(lists));
    for (int t = 0; t < 3; ++t) {
        ASSERT_NE(copy.FindAxisBinding(t, t), nullptr);
        EXPECT_FLOAT_EQ(copy.FindAxisBinding(t, t)->scale, 0.3f + t);
        EXPECT_FLOAT_EQ(copy.FindAxisBinding(t, t)->deadZone, 0.125f);
    }
}

TEST(InputDeviceTest, BindingsTextRunsAsDataOnly) {
    engine::Debug::ClearEntries();
    InputDevice d;
    const std::string text =
        "// comment\n"
        "\n"
        "bind_table 1\r\n"
        "bind Space Jump\n"
        "quit\n"
        "exec evil.cfg\n"
        "bind_table 7\n"
        "bind Space\n"
        "set dev_switch 1\n"
        "bind E Interact 1 extra\n";
    // Six lines are refused: quit, exec, table 7, the bind without an action, set, and the bind
    // with an extra word. The comment and the blank line do not count, and the carriage return
    // after "bind_table 1" does no harm.
    EXPECT_EQ(d.ApplyBindingsText(text), 6);
    EXPECT_EQ(d.get_ActiveTable(), 1);
    EXPECT_EQ(d.ActionForKey(1, K(KeyCode::Space)), 1);
    // One word too many refuses the whole line, so E stays unbound although its first words are
    // valid.
    EXPECT_EQ(d.ActionForKey(1, K(KeyCode::E)), 0);
    EXPECT_TRUE(engine::Debug::Contains("refused: exec evil.cfg"));
}

TEST(InputNamesTest, JoystickAxisNamesAndKeyNames) {
    struct Case {
        int joystick, axis;
        std::string name;
    };
    // Joysticks run from 1 to 4 and axes from 0 to 7. Either one out of range gives an empty name.
    for (const Case& c : {Case{1, 0, "joystick 1 axis 0"}, Case{4, 7, "joystick 4 axis 7"}, Case{0, 0, ""},
                          Case{5, 0, ""}, Case{1, 8, ""}, Case{2, -1, ""}})
        EXPECT_EQ(InputNames::GetJoystickAxisName(c.joystick, c.axis), c.name) << c.joystick << "," << c.axis;

    // The flag asks for capitals. Codes without a key, such as 400 or -1, give an empty name
    // instead of failing.
    EXPECT_EQ(InputNames::GetKeyName(32, true), "SPACE");
    EXPECT_EQ(InputNames::GetKeyName(304, false), "Left Shift");
    EXPECT_EQ(InputNames::GetKeyName(400, false), "");
    EXPECT_EQ(InputNames::GetKeyName(-1, false), "");
    EXPECT_FALSE(InputNames::GetKeyName(319, false).empty());

    EXPECT_EQ(InputNames::ParseAction("movey"), 11);
    // An unknown name gives 0, the same number as the action None, so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(InputNames::ParseAction("nothing"), 0);
    // Action 16 under its name and under the one older binding texts wrote.
    EXPECT_EQ(InputNames::ParseAction("InterfacePause"), 16);
    EXPECT_EQ(InputNames::ParseAction("TouchSpecial"), 16);
    EXPECT_EQ(InputNames::ParseKeyCode("joystick3button2"), 392);
}
