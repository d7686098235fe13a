#pragma once
// The input settings table: named virtual axes (keys, mouse motion or joystick axes), read
// by Input::GetAxis and Input::GetButton. Several entries may share a name; a query takes
// the strongest of them. Loaded from a JSON file, or the engine's defaults.
//
// File format (an array, or an object with an "axes" array):
//   { "axes": [ { "name": "Horizontal", "negativeButton": "left", "positiveButton": "right",
//                 "altNegativeButton": "a", "altPositiveButton": "d", "gravity": 3,
//                 "dead": 0.001, "sensitivity": 3, "snap": true, "invert": false,
//                 "type": "key", "axis": 0, "joyNum": 0 } ] }
// "type" is "key" (keys and mouse buttons), "mouse" (axis 0 X, 1 Y, 2 wheel) or "joystick"
// (axis 0..27 of joystick joyNum, 0 = any); numbers 0, 1, 2 are accepted too. Button names are
// the input names of keys ("left shift", "joystick button 0"). Missing fields take the defaults
// of InputAxis.
#include <string>
#include <vector>

namespace engine {

constexpr int kJoystickAxes = 28;

enum class AxisType : int { KeyOrMouseButton = 0, MouseMovement = 1, JoystickAxis = 2 };

struct InputAxis {
    std::string name;
    std::string descriptiveName;
    std::string negativeButton, positiveButton, altNegativeButton, altPositiveButton;
    float gravity = 0;
    float dead = 0;
    float sensitivity = 1;
    bool snap = false;
    bool invert = false;
    AxisType type = AxisType::KeyOrMouseButton;
    int axis = 0;    // mouse or joystick axis index, 0-based
    int joyNum = 0;  // 0: every joystick
};

class InputSettings {
public:
    InputSettings();  // the defaults

    const std::vector<InputAxis>& axes() const { return axes_; }
    void SetAxes(std::vector<InputAxis> axes);
    // Replaces the table from JSON text or a file; on error the table is unchanged and
    // `error` says why (file, entry and field).
    bool LoadText(const std::string& json, std::string* error = nullptr);
    bool LoadFile(const std::string& path, std::string* error = nullptr);

    // The engine's default table: Horizontal, Vertical, Fire1-3, Jump, Mouse X/Y/ScrollWheel,
    // Submit, Cancel, and "joystick J axis A" for joysticks 1-4 and axes 0-7 plus
    // "joystick axis A" (any joystick).
    static std::vector<InputAxis> Defaults();

    // Bumped on every change, so that readers can rebuild their lookups.
    int version() const { return version_; }

private:
    std::vector<InputAxis> axes_;
    int version_ = 0;
};

}  // namespace engine
