#pragma once
// One input source as the game sees it (a joystick, the keyboard with the mouse, the touch
// screen): each frame it reads its device, turns the readings through its binding table into a
// fresh VirtualInputState and keeps the state of the frame before, for the edge queries.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/ControllerRumble.h"
#include "game/input/InputBindings.h"
#include "game/input/InputRecorder.h"
#include "game/input/VirtualInputState.h"

namespace game {

class ControlProfileLoader;

// Controller ids equal the local player ids that use them: the keyboard 0, joystick j its
// number j (1 to 4). The touch screen takes an id that no keyboard, joystick of the engine
// (1 to 8), local player or character (4 to 6) can have, so that a joystick or player 2 is
// never mistaken for it.
constexpr int kKeyboardControllerId = 0;
constexpr int kTouchControllerId = 9;

struct AxisSlot {
    int slot = 0;
    int defaultAction = 0;
    std::string axisName;
    float deadZone = 0.0f;
};

class InputController : public IRumbleMotor {
public:
    // Registers the axes through the overridable RegisterAxes: construct with Create<T>(...).
    InputController(std::string name, int id, InputDevice* device);
    virtual ~InputController() = default;
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    // Makes a controller and runs its axis registration (which a constructor cannot dispatch).
    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        made->RegisterAxes();
        return made;
    }

    // Overridable operations, in slot order.
    virtual bool IsConnected() const;
    virtual std::string get_Name() const { return name_; }
    virtual void OnCreatedByKey(int /*keyCode*/) {}
    // The rumble motor output; a platform controller drives the device.
    void SetMotorSpeeds(float /*low*/, float /*high*/) override {}
    virtual void Update();
    virtual bool FlipsVerticalAxes() const { return true; }
    virtual float GetRawAxis(int slot) const;
    virtual void BuildState();
    virtual bool IsIdle(float threshold) const;
    virtual void RegisterAxes();
    virtual void PollButtons();
    virtual void PollAxes();
    virtual void ApplyPlayerSettings(int playerIndex);

    // Edge queries over the previous and the current state, by action (callers name actions,
    // never their numbers).
    bool GetButtonDown(InputAction action) const;
    bool GetButtonUp(InputAction action) const;
    bool GetButton(InputAction action) const { return current_.IsPressed(ActionId(action)); }
    float GetAxis(InputAction action) const { return current_.GetValue(ActionId(action)); }
    int GetAxisStep(InputAction action) const;
    bool IsIdleNow() const { return !previous_.AnyPressed() && !current_.AnyPressed(); }
    bool IsAxisInverted(InputAction action) const { return IsInverted(ActionId(action)); }

    const VirtualInputState& get_PreviousState() const { return previous_; }
    const VirtualInputState& get_CurrentState() const { return current_; }
    // The state this frame reads, for presses made on the controller's behalf (menu buttons).
    VirtualInputState& get_CurrentState() { return current_; }
    int get_Id() const { return id_; }
    InputRecorder& get_Recorder() { return recorder_; }
    std::vector<int> GetPressedKeys() const { return pressedKeys_; }
    std::vector<float> GetRawAxes() const { return rawAxes_; }
    void set_Profile(const ControlProfileLoader* profile) { profile_ = profile; }
    void SetBindingTable(int index);
    int GetBindingTable() const { return bindingTable_; }
    InputDevice* get_Device() const { return device_; }

    // Rumble, forwarded to the controller's rumble player (whose motor output is this).
    void PlayRumble(float low, float high, float duration) { rumble_.Play(low, high, duration); }
    void PlayRumbleCurve(const AnimationCurve& curve, float low, float high, float duration) {
        rumble_.PlayCurve(curve, low, high, duration);
    }
    void PlayRumblePreset(int strength, int curve, int duration) { rumble_.PlayPreset(strength, curve, duration); }
    void PauseRumble() { rumble_.Pause(); }
    void ResumeRumble() { rumble_.Resume(); }
    void StopRumble() { rumble_.Stop(); }
    const ControllerRumble& get_Rumble() const { return rumble_; }

    void RegisterAxis(int slot, InputAction action, const std::string& axisName, float deadZone);
    const AxisSlot* FindAxisEntry(int slot) const;

    // The device's binding operations, as the options pages and prompts use them.
    std::vector<ButtonBinding*> FindBindingsByScale(int table, InputAction action, float scale) {
        return device_->FindBindingsByActionAndScale(table, ActionId(action), scale);
    }
    std::vector<ButtonBinding*> FindBindingsByKey(int table, int key) { return device_->FindBindingsByKey(table, key); }
    ButtonBinding* FindBinding(int table, int key) { return device_->FindButtonBinding(table, key); }
    ButtonBinding* FindBinding(int key) { return device_->FindButtonBinding(1, key); }
    int GetKeyForAction(InputAction action) const { return device_->KeyForAction(1, ActionId(action)); }
    int GetKeyForActionAndScale(InputAction action, float scale) const {
        return device_->KeyForActionAndScale(1, ActionId(action), scale);
    }
    void AddBinding(int table, InputAction action, int key, float scale) {
        device_->AddButtonBinding(table, ActionId(action), key, scale);
    }
    void RemoveBindingByKey(int table, int key) { device_->RemoveButtonBindingByKey(table, key); }
    void CopyBindingsTo(InputDevice::TableLists& lists) const { device_->CopyTo(lists); }
    void CopyBindingsFrom(const InputDevice::TableLists& lists) { device_->CopyFrom(lists); }
    bool BindingsEqual(const InputDevice::TableLists& lists) const { return device_->Equals(lists); }

protected:
    // Whether the player's settings invert the axis of this action id (never in a menu).
    bool IsInverted(int action) const;
    // Reads an engine axis through the console gate; 0 for a name the input settings lack.
    static float ReadAxis(const std::string& axisName);

    int id_ = 0;
    std::string name_;
    std::vector<float> rawAxes_;
    std::vector<int> pressedKeys_;
    std::vector<int> invertedActions_;
    const ControlProfileLoader* profile_ = nullptr;
    VirtualInputState previous_;
    VirtualInputState current_;
    int bindingTable_ = 0;
    InputDevice* device_ = nullptr;
    // Logs binding-table changes; declared only while a game root exists (so that making a
    // controller never builds one).
    std::unique_ptr<ConsoleVariable> logSwitch_;
    InputRecorder recorder_;
    std::vector<AxisSlot> axisSlots_;
    ControllerRumble rumble_{this};
};

class KeyboardMouseController : public InputController {
public:
    static constexpr const char* kName = "Keyboard and mouse";
    static constexpr const char* kMouseXAxis = "Mouse X";
    static constexpr const char* kMouseYAxis = "Mouse Y";

    KeyboardMouseController(std::string name, int id, InputDevice* device, float sensitivity = 1.0f);

    bool IsConnected() const override { return true; }
    void Update() override;
    bool FlipsVerticalAxes() const override { return false; }
    float GetRawAxis(int slot) const override;
    bool IsIdle(float threshold) const override;
    void RegisterAxes() override;
    void PollButtons() override;
    void ApplyPlayerSettings(int playerIndex) override;

    float get_MouseTotalX() const { return mouseTotalX_; }
    float get_MouseTotalY() const { return mouseTotalY_; }
    bool get_InvertMouseY() const { return invertMouseY_; }
    float get_MouseSensitivity() const { return mouseSensitivity_; }

private:
    float mouseTotalX_ = 0.0f;
    float mouseTotalY_ = 0.0f;
    bool invertMouseY_ = false;
    float mouseSensitivity_ = 1.0f;
};

}  // namespace game
