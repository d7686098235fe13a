#pragma once
// Which physical input produces which action: button and axis bindings in three tables
// (0: controllers of no local player, 1: the first player's, 2: the second's), the device that
// holds them, their text form (the developer console's binding commands), and the fixed name
// tables of joystick axes and key display texts.
#include <array>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "game/core/Prelude.h"
#include "game/input/VirtualInputState.h"

namespace game {

struct ButtonBinding {
    int action = 0;
    int key = 0;
    float scale = 1.0f;
    bool operator==(const ButtonBinding& o) const { return action == o.action && key == o.key && scale == o.scale; }
};

struct AxisBinding {
    int slot = 0;
    int action = 0;
    float scale = 1.0f;
    float deadZone = 0.05f;
};

using ButtonBindingList = std::vector<ButtonBinding>;

// Lookups answer the first match, removals take the last. Found bindings are pointers into the
// table, valid until the table changes.
class BindingTable {
public:
    void AddButtonBinding(int action, int key, float scale);
    void RemoveButtonBindingByKey(int key);
    void AddAxisBinding(int slot, int action);
    void Clear();
    void ClearButtons() { buttons.clear(); }

    ButtonBinding* FindButtonBinding(int key);
    const ButtonBinding* FindButtonBinding(int key) const;
    std::vector<ButtonBinding*> FindBindingsByKey(int key);
    std::vector<ButtonBinding*> FindBindingsByActionAndScale(int action, float scale);
    int ActionForKey(int key) const;
    // Keyboard keys only (code 322 or below); 0 when none.
    int KeyForAction(int action) const;
    int KeyForActionAndScale(int action, float scale) const;
    float ScaleForKey(int key) const;
    AxisBinding* FindAxisBinding(int slot);
    const AxisBinding* FindAxisBinding(int slot) const;

    void CopyButtonsTo(ButtonBindingList& list) const;
    void CopyButtonsFrom(const ButtonBindingList& list);
    // Compares up to the end of the shorter list.
    bool ButtonsEqual(const ButtonBindingList& list) const;

    std::string ToText() const;

    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
};

class InputDevice {
public:
    static constexpr int kTableCount = 3;
    static constexpr int kAxisSlotCount = 13;

    // The words of the text form; the developer console's binding commands use the same.
    static constexpr const char* kHeader = "// key and axis bindings";
    static constexpr const char* kTableCommand = "bind_table";
    static constexpr const char* kBindCommand = "bind";
    static constexpr const char* kAxisBindCommand = "bind_axis";
    static constexpr const char* kAxisScaleCommand = "axis_scale";
    static constexpr const char* kAxisDeadZoneCommand = "axis_deadzone";
    static constexpr const char* kClearCommand = "bind_clear";

    using TableLists = std::array<ButtonBindingList, kTableCount>;

    // Table t must be 0, 1 or 2 (ArgumentOutOfRangeException otherwise).
    BindingTable& Table(int t);
    const BindingTable& Table(int t) const;

    void AddButtonBinding(int t, int action, int key, float scale) { Table(t).AddButtonBinding(action, key, scale); }
    void RemoveButtonBindingByKey(int t, int key) { Table(t).RemoveButtonBindingByKey(key); }
    ButtonBinding* FindButtonBinding(int t, int key) { return Table(t).FindButtonBinding(key); }
    std::vector<ButtonBinding*> FindBindingsByKey(int t, int key) { return Table(t).FindBindingsByKey(key); }
    std::vector<ButtonBinding*> FindBindingsByActionAndScale(int t, int action, float scale) {
        return Table(t).FindBindingsByActionAndScale(action, scale);
    }
    int ActionForKey(int t, int key) const { return Table(t).ActionForKey(key); }
    int KeyForAction(int t, int action) const { return Table(t).KeyForAction(action); }
    int KeyForActionAndScale(int t, int action, float scale) const { return Table(t).KeyForActionAndScale(action, scale); }
    float ScaleForKey(int t, int key) const { return Table(t).ScaleForKey(key); }
    AxisBinding* FindAxisBinding(int t, int slot) { return Table(t).FindAxisBinding(slot); }

    // On the active table.
    void AddButtonBinding(int action, int key) { Table(activeTable_).AddButtonBinding(action, key, 1.0f); }
    void AddAxisBinding(int slot, int action) { Table(activeTable_).AddAxisBinding(slot, action); }
    int ActionForKey(int key) const { return Table(activeTable_).ActionForKey(key); }
    int KeyForAction(int action) const { return Table(activeTable_).KeyForAction(action); }

    void ClearAll();
    // The console's name for ClearAll.
    void ClearAllBindings() { ClearAll(); }
    void ClearAllButtons();
    void CopyTo(TableLists& lists) const;
    void CopyFrom(const TableLists& lists);
    bool Equals(const TableLists& lists) const;

    int get_ActiveTable() const { return activeTable_; }
    // Outside 0..2 is refused (logged) and the active table stays.
    void set_ActiveTable(int t);

    // Console entry points, on the active table. False (logged) when refused.
    bool AddBindingByName(const std::string& keyName, const std::string& actionName, float scale);
    bool AddAxisBindingByName(int slot, const std::string& actionName);
    bool SetAxisScale(int slot, float value);
    bool SetAxisDeadZone(int slot, float value);

    std::string ToText() const;

    // Applies a bindings text as data: only the binding commands above are accepted (each
    // through its console entry point); every other line is refused with a log line naming it.
    // Empty lines and "//" comments are skipped. Answers the number of refused lines.
    int ApplyBindingsText(const std::string& text);

private:
    std::array<BindingTable, kTableCount> tables_;
    int activeTable_ = 0;
};

class InputNames {
public:
    // Case-insensitive member names; 0 when none matches.
    static int ParseAction(const std::string& text);
    static int ParseKeyCode(const std::string& text);
    // Joystick 1..4, axis 0..7; empty otherwise (above 4 or a bad axis also logs).
    static std::string GetJoystickAxisName(int joystick, int axis);
    // The display text of key codes 0..319; empty outside.
    static std::string GetKeyName(int key, bool upperCase);
    static constexpr int kKeyNameCount = 320;
};

}  // namespace game
