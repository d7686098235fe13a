/*
 * Holds the table of virtual axes and buttons: built-in defaults, or entries parsed from JSON.
 * LoadFile reads the text and hands it to LoadText, which checks the entries before SetAxes swaps
 * the whole table in, so a failed load leaves the old table untouched. SetAxes also raises the
 * version, which tells Input to resolve button names again. Several entries may share a name;
 * Input combines them when queried.
 */
#include "engine/input/InputSettings.h"

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"

namespace engine {

namespace {

// gravity and sensitivity are rates per second, for the fall back to 0 and the move to the target.
// The fixed dead value hides only tiny remainders of smoothing.
InputAxis KeyAxis(const std::string& name, const std::string& neg, const std::string& pos, const std::string& altNeg,
                  const std::string& altPos, float gravity, float sensitivity, bool snap) {
    InputAxis a;
    a.name = name;
    a.negativeButton = neg;
    a.positiveButton = pos;
    a.altNegativeButton = altNeg;
    a.altPositiveButton = altPos;
    a.gravity = gravity;
    a.dead = 0.001f;
    a.sensitivity = sensitivity;
    a.snap = snap;
    return a;
}

InputAxis MotionAxis(const std::string& name, AxisType type, int axis, int joyNum, float dead, float sensitivity,
                     bool invert = false) {
    InputAxis a;
    a.name = name;
    a.type = type;
    a.axis = axis;
    a.joyNum = joyNum;
    a.dead = dead;
    a.sensitivity = sensitivity;
    a.invert = invert;
    return a;
}

// Accepts a number 0 to 2 or a word, and leaves type unchanged on failure. The number is cast
// directly, so the values of AxisType's enumerators are part of the file format.
bool ParseType(const nlohmann::json& j, AxisType& type) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > 2) return false;
        type = AxisType(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "key") type = AxisType::KeyOrMouseButton;
    else if (s == "mouse") type = AxisType::MouseMovement;
    else if (s == "joystick") type = AxisType::JoystickAxis;
    else return false;
    return true;
}

}  // namespace

InputSettings::InputSettings() : axes_(Defaults()) {}

std::vector<InputAxis> InputSettings::Defaults() {
    std::vector<InputAxis> d;
    // Horizontal and Vertical get keys, stick and d-pad as separate entries of one name; the
    // strongest wins. At 3 per second, a held key takes a third of a second to reach full value.
    d.push_back(KeyAxis("Horizontal", "left", "right", "a", "d", 3, 3, true));
    d.push_back(KeyAxis("Vertical", "down", "up", "s", "w", 3, 3, true));
    // A rate of 1000 makes the axis act as a switch: in a frame of 0.02 s the step is 20, far
    // above the distance of 1, so the value jumps straight to its target.
    d.push_back(KeyAxis("Fire1", "", "left ctrl", "", "mouse 0", 1000, 1000, false));
    d.push_back(KeyAxis("Fire2", "", "left alt", "", "mouse 1", 1000, 1000, false));
    d.push_back(KeyAxis("Fire3", "", "left shift", "", "mouse 2", 1000, 1000, false));
    d.push_back(KeyAxis("Jump", "", "space", "", "", 1000, 1000, false));
    // Motion is scaled, not smoothed or clamped: 15 pixels in a frame give 1.5.
    d.push_back(MotionAxis("Mouse X", AxisType::MouseMovement, 0, 0, 0, 0.1f));
    d.push_back(MotionAxis("Mouse Y", AxisType::MouseMovement, 1, 0, 0, 0.1f));
    d.push_back(MotionAxis("Mouse ScrollWheel", AxisType::MouseMovement, 2, 0, 0, 0.1f));
    d.push_back(MotionAxis("Horizontal", AxisType::JoystickAxis, 0, 0, 0.19f, 1));
    // Inverted, so a stick reading of -1 gives +1, the same sign as the up key.
    d.push_back(MotionAxis("Vertical", AxisType::JoystickAxis, 1, 0, 0.19f, 1, true));
    // The pad's d-pad (buttons 11 up, 12 down, 13 left, 14 right) steers menus as the stick does.
    d.push_back(KeyAxis("Horizontal", "joystick button 13", "joystick button 14", "", "", 1000, 1000, true));
    d.push_back(KeyAxis("Vertical", "joystick button 12", "joystick button 11", "", "", 1000, 1000, true));
    d.push_back(KeyAxis("Fire1", "", "joystick button 0", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Fire2", "", "joystick button 1", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Fire3", "", "joystick button 2", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Jump", "", "joystick button 3", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Submit", "", "return", "", "joystick button 0", 1000, 1000, false));
    d.push_back(KeyAxis("Submit", "", "enter", "", "space", 1000, 1000, false));
    d.push_back(KeyAxis("Cancel", "", "escape", "", "joystick button 1", 1000, 1000, false));
    // The menus' keyboard steps, edge-tested as buttons.
    d.push_back(KeyAxis("Menu Up", "", "up", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Menu Down", "", "down", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Menu Left", "", "left", "", "", 1000, 1000, false));
    d.push_back(KeyAxis("Menu Right", "", "right", "", "", 1000, 1000, false));
    // Adds 40 entries: for each of 8 axes, one for any joystick and one each for joysticks 1 to 4.
    // Their dead value is 0, so small readings pass through.
    for (int axis = 0; axis < 8; ++axis) {
        const std::string a = std::to_string(axis);
        d.push_back(MotionAxis("joystick axis " + a, AxisType::JoystickAxis, axis, 0, 0, 1));
        for (int joy = 1; joy <= 4; ++joy)
            d.push_back(MotionAxis("joystick " + std::to_string(joy) + " axis " + a, AxisType::JoystickAxis, axis, joy, 0, 1));
    }
    return d;
}

void InputSettings::SetAxes(std::vector<InputAxis> axes) {
    axes_ = std::move(axes);
    ++version_;
}

bool InputSettings::LoadText(const std::string& json, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) return fail("input settings: not valid JSON");
    // Both a bare array and an object holding it under "axes" are accepted.
    const nlohmann::json* list = &root;
    if (root.is_object()) {
        auto it = root.find("axes");
        if (it == root.end()) return fail("input settings: no \"axes\" array");
        list = &*it;
    }
    if (!list->is_array()) return fail("input settings: \"axes\" is not an array");
    std::vector<InputAxis> axes;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = "input settings: axis " + std::to_string(i);
        if (!e.is_object()) return fail(where + " is not an object");
        InputAxis a;
        try {
            // name is the only required key: at() throws when it is missing, while value() falls
            // back to the default. A key present with the wrong type throws too, and the handler
            // reports the entry's index.
            a.name = e.at("name").get<std::string>();
            a.descriptiveName = e.value("descriptiveName", "");
            a.negativeButton = e.value("negativeButton", "");
            a.positiveButton = e.value("positiveButton", "");
            a.altNegativeButton = e.value("altNegativeButton", "");
            a.altPositiveButton = e.value("altPositiveButton", "");
            a.gravity = e.value("gravity", a.gravity);
            a.dead = e.value("dead", a.dead);
            a.sensitivity = e.value("sensitivity", a.sensitivity);
            a.snap = e.value("snap", a.snap);
            a.invert = e.value("invert", a.invert);
            a.axis = e.value("axis", a.axis);
            a.joyNum = e.value("joyNum", a.joyNum);
        } catch (const nlohmann::json::exception& ex) {
            return fail(where + ": " + ex.what());
        }
        if (auto t = e.find("type"); t != e.end() && !ParseType(*t, a.type))
            return fail(where + " (" + a.name + "): unknown type " + t->dump());
        // Checked for every type, because JoystickValue uses axis as an array index without a test
        // of its own.
        if (a.axis < 0 || a.axis >= kJoystickAxes)
            return fail(where + " (" + a.name + "): axis out of range 0.." + std::to_string(kJoystickAxes - 1));
        axes.push_back(std::move(a));
    }
    SetAxes(std::move(axes));
    return true;
}

bool InputSettings::LoadFile(const std::string& path, std::string* error) {
    if (!File::Exists(path)) {
        if (error) *error = "input settings: no file " + path;
        return false;
    }
    // Collected locally so that the path can be put in front of LoadText's message.
    std::string local;
    bool ok = LoadText(File::ReadAllText(path), &local);
    if (!ok && error) *error = path + ": " + local;
    return ok;
}

}  // namespace engine
