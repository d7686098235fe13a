/*
 * Turns polled keys and axes, or recorded frames, into a current and a previous state of action
 * values; button edges come from comparing the two. Update must run once per frame: it polls,
 * shifts current into previous, builds the new state through the controller's binding table, then
 * feeds the recorder and the rumble. KeyboardMouseController adds up mouse movement before that
 * shared update and supplies its own polling, axis reading, idle test and settings. Axes have to
 * be registered before BuildState can find them.
 */
#include "game/input/InputController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/object/Debug.h"
#include "game/core/GameRoot.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"

namespace game {

namespace {

// The slot table of a joystick: slot -> default action (the axis number is the slot).
constexpr InputAction kJoystickSlotActions[8] = {InputAction::MoveX, InputAction::MoveY, InputAction::Trigger,
                                                 InputAction::LookX, InputAction::LookY, InputAction::None,
                                                 InputAction::None,  InputAction::None};
constexpr float kJoystickDeadZone = 0.25f;
constexpr int kLastScannedKey = 329;
constexpr const char* kLogSwitchName = "input_bindings_log";  // keyboard keys and mouse buttons

// The joysticks' axis names, looked up once: every controller reads its axes every frame.
const std::string* AxisName(int joystick, int axis) {
    // Filled once and never changed, so the pointers handed out stay valid. Numbers out of range
    // give nullptr, which sends GetRawAxis to its logging path.
    static const auto names = [] {
        std::array<std::array<std::string, 8>, 4> t;
        for (int j = 0; j < 4; ++j)
            for (int a = 0; a < 8; ++a) t[size_t(j)][size_t(a)] = InputNames::GetJoystickAxisName(j + 1, a);
        return t;
    }();
    if (joystick < 1 || joystick > 4 || axis < 0 || axis > 7) return nullptr;
    return &names[size_t(joystick - 1)][size_t(axis)];
}

bool HasAxisNamed(const std::string& name) {
    static int version = -1;
    static std::unordered_set<std::string> names;
    const InputSettings& settings = Input::settings();
    // The name set is shared by the controllers and rebuilt only when the settings' version
    // changes, which spares a search through the axes on each read.
    if (settings.version() != version) {
        names.clear();
        for (const InputAxis& axis : settings.axes()) names.insert(axis.name);
        version = settings.version();
    }
    return names.count(name) != 0;
}

}  // namespace

InputController::InputController(std::string name, int id, InputDevice* device)
    : id_(id), name_(std::move(name)), device_(device) {
    // Without a GameRoot the switch stays null, so code that uses it has to test the pointer
    // first.
    if (GameRoot::get_HasInstance()) logSwitch_ = std::make_unique<ConsoleVariable>(kLogSwitchName, 0, 1);
}

void InputController::SetBindingTable(int index) {
    if (index != bindingTable_ && logSwitch_ && logSwitch_->get_IntValue() > 0)
        Debug::Log("input: controller " + std::to_string(id_) + " reads binding table " + std::to_string(index));
    bindingTable_ = index;
}

float InputController::ReadAxis(const std::string& axisName) {
    // An axis that the input settings do not declare reads as 0, and InputWrapper is not asked for
    // it.
    if (!HasAxisNamed(axisName)) return 0.0f;
    return InputWrapper::GetAxis(axisName, false);
}

bool InputController::IsConnected() const {
    return Input::IsJoystickConnected(name_);
}

void InputController::Update() {
    if (!recorder_.IsPlaying()) {
        // The key list is emptied before polling because PollButtons only appends. During playback
        // neither list is touched, so both keep the last polled values.
        pressedKeys_.clear();
        PollButtons();
        rawAxes_.clear();
        PollAxes();
    }
    if (recorder_.IsPlaying()) {
        // Previous must be taken before current is overwritten; otherwise the two states would
        // match and no press or release would show.
        previous_.CopyFrom(current_);
        current_.CopyFrom(recorder_.NextFrame());
    } else {
        BuildState();
    }
    if (recorder_.IsRecording()) recorder_.RecordFrame(current_);
    rumble_.Update();
}

float InputController::GetRawAxis(int slot) const {
    int number = slot;
    if (profile_ != nullptr) {
        // A profile can redirect a slot: with 3 mapped to 2, slot 3 of joystick 1 reads "joystick
        // 1 axis 2". Slots absent from the map keep their own number.
        const auto it = profile_->axisMap.find(slot);
        if (it != profile_->axisMap.end()) number = it->second;
    }
    if (const std::string* known = AxisName(id_, number)) return known->empty() ? 0.0f : ReadAxis(*known);
    const std::string name = InputNames::GetJoystickAxisName(id_, number);  // warns what is wrong
    return name.empty() ? 0.0f : ReadAxis(name);
}

void InputController::BuildState() {
    previous_.CopyFrom(current_);
    current_.Clear();
    const BindingTable& table = device_->Table(bindingTable_);
    for (const AxisSlot& entry : axisSlots_) {
        const AxisBinding* binding = table.FindAxisBinding(entry.slot);
        if (binding == nullptr) continue;
        // Scale is applied before the dead zone test: a raw 0.04 with scale 2 gives 0.08 and
        // passes a dead zone of 0.05, while with scale 1 it is dropped. Scale and dead zone come
        // from the table's binding, not from the slot entry.
        float v = GetRawAxis(entry.slot) * binding->scale;
        if (FlipsVerticalAxes() && (binding->action == ActionId(InputAction::MoveY) || binding->action == ActionId(InputAction::LookY))) v = -v;
        if (std::fabs(v) > binding->deadZone) {
            if (IsInverted(binding->action)) v = -v;
            current_.Press(binding->action, v);
        }
    }
    for (int key : pressedKeys_) {
        // Only the key's first binding in the table counts, and its scale becomes the action's
        // value. Unbound keys are ignored.
        if (const ButtonBinding* binding = table.FindButtonBinding(key)) current_.Press(binding->action, binding->scale);
    }
}

bool InputController::IsIdle(float threshold) const {
    // Both states must be below the threshold, so the update in which an input is let go still
    // counts as active.
    return !previous_.AnyValueAtLeast(threshold) && !current_.AnyValueAtLeast(threshold);
}

void InputController::RegisterAxes() {
    for (int slot = 0; slot < 8; ++slot)
        RegisterAxis(slot, kJoystickSlotActions[slot],
                     "joystick " + std::to_string(id_) + " axis " + std::to_string(slot), kJoystickDeadZone);
}

void InputController::PollButtons() {
    if (!InputWrapper::IsInputAllowed(false)) return;
    for (int k = 0; k < keys::kJoystickButtons; ++k) {
        // Each joystick has its own block of codes, but the generic code is stored so that one
        // table serves them all. Button 3 of controller 2 is read at kFirstJoystick + 2 *
        // kJoystickButtons + 3 and stored as kFirstJoystick + 3, unless the profile maps that to
        // another code.
        const int code = keys::kFirstJoystick + keys::kJoystickButtons * id_ + k;
        if (!Input::GetKey(KeyCode(code))) continue;
        int generic = keys::kFirstJoystick + k;
        if (profile_ != nullptr) {
            const auto it = profile_->buttonMap.find(generic);
            if (it != profile_->buttonMap.end()) generic = it->second;
        }
        pressedKeys_.push_back(generic);
    }
}

void InputController::PollAxes() {
    for (const AxisSlot& entry : axisSlots_) rawAxes_.push_back(ReadAxis(entry.axisName));
}

void InputController::ApplyPlayerSettings(int playerIndex) {
    if (playerIndex < 0) return;
    // Cleared before the lookup, so a player without settings ends up with no inverted axes; a
    // negative index keeps the earlier ones.
    invertedActions_.clear();
    PlayerControllerSettings settings;
    if (!InputHooks::Get().playerSettings(playerIndex, settings)) return;
    // Relies on MoveX, MoveY, LookX and LookY being numbered 10 to 13 in a row: invert[2] gives
    // 12, LookX.
    for (int i = 0; i < 4; ++i)
        if (settings.invert[i]) invertedActions_.push_back(ActionId(InputAction::MoveX) + i);
}

bool InputController::GetButtonDown(InputAction action) const {
    const int id = ActionId(action);
    if (!previous_.IsPressed(id) && current_.IsPressed(id)) return true;
    // Tab always opens the pause menu, even with the console open.
    if (action == InputAction::Pause) return Input::GetKeyDown(KeyCode::Tab);
    // The interface's pause button and Action ask the platform, which has no such button here.
    return false;
}

bool InputController::GetButtonUp(InputAction action) const {
    const int id = ActionId(action);
    return previous_.IsPressed(id) && !current_.IsPressed(id);
}

int InputController::GetAxisStep(InputAction action) const {
    // Rounds away from zero to whole steps: 0.3 gives 1, -0.3 gives -1, -1.2 gives -2, and 0 stays
    // 0.
    const float v = current_.GetValue(ActionId(action));
    const int sign = v > 0.0f ? 1 : -1;
    return sign * Mathf::CeilToInt(std::fabs(v));
}

bool InputController::IsInverted(int action) const {
    // Inversion is suspended while a menu panel is open, so menus see the stick's uninverted
    // direction.
    if (InputHooks::Get().anyMenuPanelOpen()) return false;
    return std::find(invertedActions_.begin(), invertedActions_.end(), action) != invertedActions_.end();
}

void InputController::RegisterAxis(int slot, InputAction action, const std::string& axisName, float deadZone) {
    // Only appends, so registering a slot twice leaves two entries, of which FindAxisEntry answers
    // the first.
    axisSlots_.push_back(AxisSlot{slot, ActionId(action), axisName, deadZone});
}

const AxisSlot* InputController::FindAxisEntry(int slot) const {
    for (const AxisSlot& entry : axisSlots_)
        if (entry.slot == slot) return &entry;
    return nullptr;
}

// ---- KeyboardMouseController ----

KeyboardMouseController::KeyboardMouseController(std::string name, int id, InputDevice* device, float sensitivity)
    : InputController(std::move(name), id, device), mouseSensitivity_(sensitivity) {}

void KeyboardMouseController::Update() {
    if (!recorder_.IsPlaying()) {
        // Movement adds up while the left mouse button is held and drops to 0 on release, so a
        // drag acts like a held stick. With sensitivity 0.5, two frames of 0.4 give 0.2, then 0.4.
        // This runs before the shared update, which reads the totals.
        if (InputWrapper::GetKey(KeyCode::Mouse0, false)) {
            mouseTotalX_ += ReadAxis(kMouseXAxis) * mouseSensitivity_;
            mouseTotalY_ += mouseSensitivity_ * ReadAxis(kMouseYAxis) * (invertMouseY_ ? -1.0f : 1.0f);
        } else {
            mouseTotalX_ = 0.0f;
            mouseTotalY_ = 0.0f;
        }
    }
    InputController::Update();
}

float KeyboardMouseController::GetRawAxis(int slot) const {
    const AxisSlot* entry = FindAxisEntry(slot);
    if (entry == nullptr) return 0.0f;
    // Only the answer is clamped, not the total: at 1.5 the axis reads 1 and stays there until the
    // mouse has moved back by more than 0.5.
    if (entry->axisName == kMouseXAxis) return Mathf::Clamp(mouseTotalX_, -1.0f, 1.0f);
    if (entry->axisName == kMouseYAxis) return Mathf::Clamp(mouseTotalY_, -1.0f, 1.0f);
    return 0.0f;
}

bool KeyboardMouseController::IsIdle(float /*threshold*/) const { return pressedKeys_.empty() && IsIdleNow(); }

void KeyboardMouseController::RegisterAxes() {
    // Slots 10 and 11 lie clear of the joystick slots 0 to 7, so one binding table can hold both
    // kinds.
    RegisterAxis(10, InputAction::LookX, kMouseXAxis, 0.0f);
    RegisterAxis(11, InputAction::LookY, kMouseYAxis, 0.0f);
}

void KeyboardMouseController::PollButtons() {
    if (!InputWrapper::IsInputAllowed(false)) return;
    // Codes are stored as read, with no profile mapping; the last code is included.
    for (int code = 0; code <= kLastScannedKey; ++code)
        if (Input::GetKey(KeyCode(code))) pressedKeys_.push_back(code);
}

void KeyboardMouseController::ApplyPlayerSettings(int playerIndex) {
    if (playerIndex < 0) return;
    PlayerControllerSettings settings;
    // When no settings are found, the earlier sensitivity and inversion stay. New values affect
    // movement added from then on, not the total already gathered.
    if (!InputHooks::Get().playerSettings(playerIndex, settings)) return;
    invertMouseY_ = settings.invertMouseY;
    mouseSensitivity_ = settings.sensitivity;
}

}  // namespace game
