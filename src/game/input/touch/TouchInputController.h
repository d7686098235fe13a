#pragma once
// The touch controls as one more input controller, and the input manager of the phone build.
//
// TouchInputController: each frame its state is a copy of the touch controls' shared input, so
// game code reads the touch buttons and the stick as it reads a joystick. It has no bindings.
// PlatformInputManager: creates the touch controller as soon as an on-screen control is used
// and hands over to a joystick controller when a joystick button goes down, announcing each
// switch with game event 81. A joystick stays in charge until it is removed.
#include <memory>
#include <string>

#include "game/core/Prelude.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"

namespace game {

class TouchInputController : public InputController {
public:
    static constexpr const char* kDeviceName = "Touch screen";

    TouchInputController();
    TouchInputController(std::string name, int id, InputDevice* device);

    bool IsConnected() const override { return true; }
    // The previous state takes the current one, the current one the touch controls' shared input.
    void BuildState() override;

    // The class-wide device the touch controller is made with (no bindings).
    static InputDevice& SharedDevice();
};

class PlatformInputManager : public InputManager {
public:
    static constexpr const char* kName = "touch platform";

    std::string get_Name() const override { return kName; }
    void DetectNewControllers() override;

    // A controller other than the touch controller is the active one (false without a wrapper,
    // a manager or an active controller).
    static bool IsNonTouchControllerActive();
    // The touch controller is the active one.
    static bool IsTouchControllerActive();

private:
    bool DetectJoystickPress();
    bool DetectTouch();
    static void AnnounceSwitch();
};

}  // namespace game
