#include "game/input/touch/TouchInputController.h"

#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchControlsController.h"

namespace game {

namespace {

constexpr int kFirstScannedJoystickKey = 350;
constexpr int kLastScannedJoystickKey = 428;  // 429, joystick 4's last button, is not scanned

bool IsTouch(const InputController* controller) { return dynamic_cast<const TouchInputController*>(controller) != nullptr; }

const InputController* ActiveController(const InputManager* manager) { return manager ? manager->GetActiveController() : nullptr; }

}  // namespace

// ---- TouchInputController ----

TouchInputController::TouchInputController() : TouchInputController(kDeviceName, kTouchControllerId, &SharedDevice()) {}

TouchInputController::TouchInputController(std::string name, int id, InputDevice* device)
    : InputController(std::move(name), id, device) {}

InputDevice& TouchInputController::SharedDevice() {
    static InputDevice device;
    return device;
}

void TouchInputController::BuildState() {
    previous_.CopyFrom(current_);
    current_.CopyFrom(TouchControlsController::get_SharedInput());
}

// ---- PlatformInputManager ----

void PlatformInputManager::DetectNewControllers() {
    const InputController* active = GetActiveController();
    if (active != nullptr && !IsTouch(active)) return;
    if (DetectJoystickPress() || (GetActiveController() == nullptr && DetectTouch())) AnnounceSwitch();
}

bool PlatformInputManager::DetectJoystickPress() {
    for (int code = kFirstScannedJoystickKey; code <= kLastScannedJoystickKey; ++code) {
        if (!InputWrapper::GetKeyDown(KeyCode(code), false)) continue;
        const int j = JoystickFromKeyCode(code);
        if (j == -1 || HasController(j)) continue;
        const std::vector<std::string> names = Input::GetJoystickNames();
        if (static_cast<int>(names.size()) < j) continue;
        std::unique_ptr<InputController> made = CreateController(names[static_cast<std::size_t>(j - 1)], j, &device_);
        if (!made) continue;
        // The joystick takes over from the touch screen.
        if (const InputController* touch = GetActiveController()) RemoveControllerById(touch->get_Id());
        InputController* c = made.get();
        c->OnCreatedByKey(code);
        AddController(std::move(made));
        if (FindControllerById(j) == c) UpdateDetected(*c);
        return true;
    }
    return false;
}

bool PlatformInputManager::DetectTouch() {
    if (!TouchControlsController::get_SharedInput().AnyPressed()) return false;
    std::unique_ptr<TouchInputController> made = InputController::Create<TouchInputController>();
    InputController* c = made.get();
    AddController(std::move(made));
    if (FindControllerById(c->get_Id()) == c) UpdateDetected(*c);
    return true;
}

void PlatformInputManager::AnnounceSwitch() {
    EventManager::Raise(GameEventId::TouchControllerSwitched);
}

bool PlatformInputManager::IsNonTouchControllerActive() {
    InputWrapper* wrapper = InputWrapper::Instance();
    const InputController* active = ActiveController(wrapper ? wrapper->get_Manager() : nullptr);
    return active != nullptr && !IsTouch(active);
}

bool PlatformInputManager::IsTouchControllerActive() { return IsTouch(ActiveController(InputWrapper::get_InputManager())); }

}  // namespace game
