/*
 * Stores which key or axis slot triggers which action, looks bindings up in both directions, and
 * turns them into text and back. InputDevice forwards calls to one of its BindingTable objects;
 * calls without a table number go to the active one. ToText writes commands that ApplyBindingsText
 * splits into words and hands to the ByName and SetAxis methods, which can refuse them. Order
 * matters in such a text: a table command directs the lines after it, and an axis must be bound
 * before its scale or dead zone is set.
 */
#include "game/input/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/StringUtils.h"

namespace game {

namespace {

// Highest key code the action-to-key lookups may return; bindings with a higher code are passed
// over there but still work in the key-to-action direction.
constexpr int kLastKeyboardKey = 322;
// A refused line is echoed this far: the file may hold anything, of any length.
constexpr std::size_t kEchoedChars = 120;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A dead zone keeps six decimals: the bindings file stays readable and every value a player
// can set survives a save and reload.
std::string FixedDeadZone(float value) {
    // The longest float needs a sign, 39 digits, the point, six decimals and the terminator, 48
    // characters in all, so 64 hold any value.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(value));
    return buffer;
}

// Answers a pointer into the list, or nullptr when nothing matches or the list is empty. The
// return type follows the list's constness, so const tables yield const pointers.
template <class List, class Pred>
auto FirstWhere(List& list, Pred pred) -> decltype(&list.front()) {
    for (auto& item : list)
        if (pred(item)) return &item;
    return nullptr;
}

}  // namespace

// ---- BindingTable ----

void BindingTable::AddButtonBinding(int action, int key, float scale) {
    // Removing first keeps a key from gathering bindings, and it moves a rebound key to the end of
    // the list. That can change reverse lookups: with keys 32 and 13 bound to action 1 in that
    // order, binding 32 to 1 again makes KeyForAction(1) answer 13 instead of 32.
    RemoveButtonBindingByKey(key);
    buttons.push_back(ButtonBinding{action, key, scale});
}

void BindingTable::RemoveButtonBindingByKey(int key) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (it->key == key) {
            // A reverse iterator's base() points one element past it, so the step forward is
            // needed to erase the match itself. The erase invalidates the iterators, hence the
            // immediate return.
            buttons.erase(std::next(it).base());
            return;
        }
    }
}

void BindingTable::AddAxisBinding(int slot, int action) {
    for (auto it = axes.rbegin(); it != axes.rend(); ++it) {
        if (it->slot == slot) {
            axes.erase(std::next(it).base());
            break;
        }
    }
    // A rebound slot starts over with scale 1 and dead zone 0.05; values set earlier for that slot
    // are lost.
    axes.push_back(AxisBinding{slot, action, 1.0f, 0.05f});
}

void BindingTable::Clear() {
    buttons.clear();
    axes.clear();
}

ButtonBinding* BindingTable::FindButtonBinding(int key) {
    return FirstWhere(buttons, [key](const ButtonBinding& b) { return b.key == key; });
}

const ButtonBinding* BindingTable::FindButtonBinding(int key) const {
    return FirstWhere(buttons, [key](const ButtonBinding& b) { return b.key == key; });
}

std::vector<ButtonBinding*> BindingTable::FindBindingsByKey(int key) {
    std::vector<ButtonBinding*> found;
    for (auto& b : buttons)
        if (b.key == key) found.push_back(&b);
    return found;
}

// Scales are compared exactly, so pass a value that was stored, not one recomputed with rounding.
std::vector<ButtonBinding*> BindingTable::FindBindingsByActionAndScale(int action, float scale) {
    std::vector<ButtonBinding*> found;
    for (auto& b : buttons)
        if (b.action == action && b.scale == scale) found.push_back(&b);
    return found;
}

int BindingTable::ActionForKey(int key) const {
    const ButtonBinding* b = FindButtonBinding(key);
    // 0 is also the number of InputAction::None, so the answer does not tell an unbound key from
    // one bound to None.
    return b ? b->action : 0;
}

int BindingTable::KeyForAction(int action) const {
    const ButtonBinding* b =
        FirstWhere(buttons, [action](const ButtonBinding& x) { return x.action == action && x.key <= kLastKeyboardKey; });
    return b ? b->key : 0;
}

int BindingTable::KeyForActionAndScale(int action, float scale) const {
    const ButtonBinding* b = FirstWhere(buttons, [action, scale](const ButtonBinding& x) {
        return x.action == action && x.scale == scale && x.key <= kLastKeyboardKey;
    });
    return b ? b->key : 0;
}

float BindingTable::ScaleForKey(int key) const {
    const ButtonBinding* b = FindButtonBinding(key);
    return b ? b->scale : 0.0f;
}

AxisBinding* BindingTable::FindAxisBinding(int slot) {
    return FirstWhere(axes, [slot](const AxisBinding& a) { return a.slot == slot; });
}

const AxisBinding* BindingTable::FindAxisBinding(int slot) const {
    return FirstWhere(axes, [slot](const AxisBinding& a) { return a.slot == slot; });
}

// Appends to the list without emptying it; a caller that reuses a list gets the new bindings after
// the old ones.
void BindingTable::CopyButtonsTo(ButtonBindingList& list) const { list.insert(list.end(), buttons.begin(), buttons.end()); }

void BindingTable::CopyButtonsFrom(const ButtonBindingList& list) {
    // The table is emptied before the copy, so the list must not be this table's own buttons. Axis
    // bindings stay as they are.
    ClearButtons();
    buttons.insert(buttons.end(), list.begin(), list.end());
}

bool BindingTable::ButtonsEqual(const ButtonBindingList& list) const {
    // Bindings are compared by position, so the same bindings in another order count as different.
    const std::size_t n = std::min(buttons.size(), list.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!(buttons[i] == list[i])) return false;
    return true;
}

std::string BindingTable::ToText() const {
    std::string text;
    const std::string sep = " ";
    for (const AxisBinding& a : axes) {
        const std::string slot = std::to_string(a.slot);
        // The bind line comes before scale and dead zone because on reading it resets both, and
        // the other two commands are refused for an unbound slot.
        text += std::string(InputDevice::kAxisBindCommand) + sep + slot + sep + InputActionName(a.action) + "\n";
        text += std::string(InputDevice::kAxisScaleCommand) + sep + slot + sep + StringUtils::ToInvariantString(a.scale) + "\n";
        text += std::string(InputDevice::kAxisDeadZoneCommand) + sep + slot + sep + FixedDeadZone(a.deadZone) + "\n";
    }
    for (const ButtonBinding& b : buttons) {
        text += std::string(InputDevice::kBindCommand) + sep + KeyCodeName(KeyCode(b.key)) + sep + InputActionName(b.action) +
                sep + StringUtils::ToInvariantString(b.scale) + "\n";
    }
    // The blank line only separates the tables for a human reader; ApplyBindingsText skips it.
    text += "\n";
    return text;
}

// ---- InputDevice ----

BindingTable& InputDevice::Table(int t) {
    if (t < 0 || t >= kTableCount)
        throw ArgumentOutOfRangeException("InputDevice: binding table " + std::to_string(t) + " does not exist");
    return tables_[static_cast<std::size_t>(t)];
}

// Casting const away is sound here because the other overload only checks the range and returns a
// reference, changing nothing.
const BindingTable& InputDevice::Table(int t) const { return const_cast<InputDevice*>(this)->Table(t); }

void InputDevice::ClearAll() {
    for (auto& t : tables_) t.Clear();
}

void InputDevice::ClearAllButtons() {
    for (auto& t : tables_) t.ClearButtons();
}

void InputDevice::CopyTo(TableLists& lists) const {
    for (int i = 0; i < kTableCount; ++i) tables_[i].CopyButtonsTo(lists[i]);
}

// Replaces the buttons of the three tables and leaves their axes and the active table number
// alone.
void InputDevice::CopyFrom(const TableLists& lists) {
    for (int i = 0; i < kTableCount; ++i) tables_[i].CopyButtonsFrom(lists[i]);
}

bool InputDevice::Equals(const TableLists& lists) const {
    for (int i = 0; i < kTableCount; ++i)
        if (!tables_[i].ButtonsEqual(lists[i])) return false;
    return true;
}

void InputDevice::set_ActiveTable(int t) {
    // Refusing bad numbers here keeps activeTable_ within 0..2, so the calls that use
    // Table(activeTable_) cannot throw for a bad table.
    if (t < 0 || t >= kTableCount) {
        Debug::LogWarning("bindings: no binding table " + std::to_string(t));
        return;
    }
    activeTable_ = t;
}

bool InputDevice::AddBindingByName(const std::string& keyName, const std::string& actionName, float scale) {
    const int action = InputNames::ParseAction(actionName);
    // ParseAction answers 0 both for an unknown word and for "None", so None is refused here as
    // well.
    if (action == 0) {
        Debug::LogWarning("bindings: unknown action '" + StringUtils::Clip(actionName, kEchoedChars) + "'");
        return false;
    }
    const int key = InputNames::ParseKeyCode(keyName);
    if (key == 0) {
        Debug::LogWarning("bindings: unknown key '" + StringUtils::Clip(keyName, kEchoedChars) + "'");
        return false;
    }
    // Reached only after both names are resolved, so a refused call leaves the key's earlier
    // binding in place.
    Table(activeTable_).AddButtonBinding(action, key, scale);
    return true;
}

bool InputDevice::AddAxisBindingByName(int slot, const std::string& actionName) {
    // Slots run from 0 to 12. The direct AddAxisBinding overloads do not make this check.
    if (slot < 0 || slot >= kAxisSlotCount) {
        Debug::LogWarning("bindings: no axis slot " + std::to_string(slot));
        return false;
    }
    const int action = InputNames::ParseAction(actionName);
    if (action == 0) {
        Debug::LogWarning("bindings: unknown action '" + StringUtils::Clip(actionName, kEchoedChars) + "'");
        return false;
    }
    Table(activeTable_).AddAxisBinding(slot, action);
    return true;
}

bool InputDevice::SetAxisScale(int slot, float value) {
    AxisBinding* a = Table(activeTable_).FindAxisBinding(slot);
    if (a == nullptr) {
        Debug::LogWarning("bindings: axis slot " + std::to_string(slot) + " is not bound");
        return false;
    }
    a->scale = value;
    return true;
}

bool InputDevice::SetAxisDeadZone(int slot, float value) {
    AxisBinding* a = Table(activeTable_).FindAxisBinding(slot);
    if (a == nullptr) {
        Debug::LogWarning("bindings: axis slot " + std::to_string(slot) + " is not bound");
        return false;
    }
    a->deadZone = value;
    return true;
}

std::string InputDevice::ToText() const {
    // The header begins with "//", so reading the text back skips it as a comment. No clear
    // command is written: applying the text to a filled device replaces bindings by key and slot
    // and keeps the others.
    std::string text = std::string(kHeader) + "\n";
    for (int t = 0; t < kTableCount; ++t) {
        text += std::string(kTableCommand) + " " + std::to_string(t) + "\n";
        text += tables_[t].ToText();
    }
    return text;
}

int InputDevice::ApplyBindingsText(const std::string& text) {
    // Lines take effect one at a time. A refused line is counted and logged but does not undo the
    // lines before it or stop those after it.
    int refused = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // std::getline removes only the newline, so texts with Windows line ends still carry a
        // carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        // rfind with position 0 tests the prefix only: "//bind" is skipped, while a "//" later in
        // a line counts as a word and can get the line refused.
        if (args.empty() || args[0].rfind("//", 0) == 0) continue;

        const std::string& command = args[0];
        const std::size_t n = args.size();
        bool ok = false;
        if (command == kBindCommand && (n == 3 || n == 4)) {
            // With three words, as in "bind Space Jump", the scale is 1; a fourth word sets it.
            const float scale = n == 4 ? StringUtils::ParseFloatOrDefault(args[3], 0.0f) : 1.0f;
            ok = AddBindingByName(args[1], args[2], scale);
        } else if (command == kAxisBindCommand && n == 3) {
            // The fallback slot of -1 lies outside the valid range, so AddAxisBindingByName
            // refuses it.
            ok = AddAxisBindingByName(StringUtils::ParseIntOrDefault(args[1], -1), args[2]);
        } else if (command == kAxisScaleCommand && n == 3) {
            ok = SetAxisScale(StringUtils::ParseIntOrDefault(args[1], -1), StringUtils::ParseFloatOrDefault(args[2], 0.0f));
        } else if (command == kAxisDeadZoneCommand && n == 3) {
            ok = SetAxisDeadZone(StringUtils::ParseIntOrDefault(args[1], -1), StringUtils::ParseFloatOrDefault(args[2], 0.0f));
        } else if (command == kTableCommand && n == 2) {
            const int t = StringUtils::ParseIntOrDefault(args[1], -1);
            ok = t >= 0 && t < kTableCount;
            // The chosen table stays active after the text ends; following a text written by
            // ToText that is table 2.
            if (ok) set_ActiveTable(t);
        } else if (command == kClearCommand && n == 1) {
            // Empties the three tables, not just the active one, and keeps the active table
            // number.
            ClearAll();
            ok = true;
        }
        if (!ok) {
            ++refused;
            Debug::LogWarning("bindings: line " + std::to_string(number) + " refused: " + StringUtils::Clip(line, kEchoedChars));
        }
    }
    return refused;
}

// ---- InputNames ----

int InputNames::ParseAction(const std::string& text) {
    const std::string wanted = Lower(text);
    for (int a = 0; a < kInputActionCount; ++a)
        if (Lower(InputActionName(a)) == wanted) return a;
    // Tested after the current names, so a current name wins over the former one if both ever
    // match.
    if (wanted == Lower(kFormerInterfacePauseName)) return ActionId(InputAction::InterfacePause);
    return 0;
}

int InputNames::ParseKeyCode(const std::string& text) { return static_cast<int>(ParseKeyCodeName(text)); }

namespace {

const std::array<std::array<std::string, 8>, 4>& JoystickAxisNames() {
    // Built on the first call and kept for the program's life. Joysticks count from 1 in the text
    // but from 0 in the array: t[1][3] holds "joystick 2 axis 3".
    static const auto table = [] {
        std::array<std::array<std::string, 8>, 4> t;
        for (int j = 0; j < 4; ++j)
            for (int a = 0; a < 8; ++a) t[j][a] = "joystick " + std::to_string(j + 1) + " axis " + std::to_string(a);
        return t;
    }();
    return table;
}

// Display texts: the engine's input names in title case ("Left Shift"); codes without a key
// share one text.
const std::array<std::string, InputNames::kKeyNameCount>& InputNameTable() {
    static const auto table = [] {
        std::array<std::string, InputNames::kKeyNameCount> t;
        for (int code = 0; code < InputNames::kKeyNameCount; ++code) {
            std::string name = KeyInputName(KeyCode(code));
            if (name.empty()) {
                t[code] = "None";
                continue;
            }
            // True when the next character begins a word, that is at the front and after a space
            // or an opening bracket; "left shift" becomes "Left Shift".
            bool start = true;
            for (char& c : name) {
                if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                start = c == ' ' || c == '[';
            }
            t[code] = name;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string InputNames::GetJoystickAxisName(int joystick, int axis) {
    // Numbers below 1 get an empty name without a log line, unlike the cases below.
    if (joystick < 1) return std::string();
    if (joystick > 4) {
        Debug::LogWarning("input: no axis names for joystick " + std::to_string(joystick));
        return std::string();
    }
    if (axis < 0 || axis > 7) {
        Debug::LogWarning("input: no joystick axis " + std::to_string(axis));
        return std::string();
    }
    return JoystickAxisNames()[joystick - 1][axis];
}

std::string InputNames::GetKeyName(int key, bool upperCase) {
    // This check must stay ahead of the table access, which is not range-checked itself.
    if (key < 0 || key >= kKeyNameCount) return std::string();
    const std::string& text = InputNameTable()[key];
    return upperCase ? Upper(text) : text;
}

}  // namespace game
