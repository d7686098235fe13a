/*
 * Feeds scripted input to the engine in place of real devices. The setters only change member
 * state; Poll first runs the scheduled changes that are due, then hands the state to the sample,
 * then clears what may be seen only once. Held keys, joystick state and the mouse position last
 * from sample to sample, while mouse and scroll deltas, typed text, taps and lifted fingers do
 * not. Joystick slots are created on demand by Slot.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <memory>

#include "engine/object/Exception.h"
#include "engine/scene/Time.h"

namespace engine {

// The reference is taken before the move because the local pointer is null afterwards; the object
// itself stays where it is. The reference is good only while that backend exists.
ScriptedInput& ScriptedInput::Install() {
    auto backend = std::make_unique<ScriptedInput>();
    ScriptedInput& ref = *backend;
    Input::SetBackend(std::move(backend));
    return ref;
}

// A bad code throws here, whereas Release ignores it.
void ScriptedInput::Press(KeyCode key) {
    const int k = int(key);
    if (k < 0 || k >= keys::kCount) throw ArgumentException("key code out of range: " + std::to_string(k));
    if (k >= keys::kFirstJoystick) {
        // Joystick codes press the button on the joystick they name (any-joystick codes: joystick 1).
        const int joy = k < 350 ? 1 : (k - 350) / keys::kJoystickButtons + 1;
        // Code 375 gives 25 / 20 + 1 = joystick 2 and 25 % 20 = button 5; code 333 gives joystick
        // 1, button 3.
        const int button = k < 350 ? k - keys::kFirstJoystick : (k - 350) % keys::kJoystickButtons;
        PressJoystickButton(joy, button);
        return;
    }
    keys_[size_t(k)] = true;
}

void ScriptedInput::Release(KeyCode key) {
    const int k = int(key);
    if (k < 0 || k >= keys::kCount) return;
    if (k >= keys::kFirstJoystick) {
        const int joy = k < 350 ? 1 : (k - 350) / keys::kJoystickButtons + 1;
        const int button = k < 350 ? k - keys::kFirstJoystick : (k - 350) % keys::kJoystickButtons;
        // This goes through Slot, so releasing a button on a joystick that has no slot yet also
        // creates the slot.
        ReleaseJoystickButton(joy, button);
        return;
    }
    keys_[size_t(k)] = false;
}

// Press comes first so that a code it rejects is never queued. A key that was already held is
// released after the sample as well.
void ScriptedInput::Tap(KeyCode key) {
    Press(key);
    taps_.push_back(key);
}

InputSample::Joystick& ScriptedInput::Slot(int joystick) {
    if (joystick < 1 || joystick > keys::kMaxJoysticks)
        throw ArgumentException("joystick number out of range 1.." + std::to_string(keys::kMaxJoysticks) + ": " +
                                std::to_string(joystick));
    // Asking for joystick 3 on an empty list makes three slots and returns index 2. Growth can
    // move the slots, so don't keep the returned reference across calls.
    if (size_t(joystick) > joysticks_.size()) joysticks_.resize(size_t(joystick));
    return joysticks_[size_t(joystick - 1)];
}

void ScriptedInput::ConnectJoystick(int joystick, const std::string& name) {
    InputSample::Joystick& j = Slot(joystick);
    // Starting from a blank slot drops buttons and axis values left from an earlier connection.
    j = InputSample::Joystick{};
    j.name = name;
}

void ScriptedInput::DisconnectJoystick(int joystick) { Slot(joystick) = InputSample::Joystick{}; }

void ScriptedInput::SetJoystickNames(const std::vector<std::string>& names) {
    // The list takes exactly this length: surplus slots are dropped, and those that remain keep
    // their buttons and axes.
    joysticks_.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) joysticks_[i].name = names[i];
}

void ScriptedInput::PressJoystickButton(int joystick, int button) {
    if (button < 0 || button >= keys::kJoystickButtons) throw ArgumentException("joystick button out of range");
    Slot(joystick).buttons[size_t(button)] = true;
}

void ScriptedInput::ReleaseJoystickButton(int joystick, int button) {
    if (button < 0 || button >= keys::kJoystickButtons) return;
    Slot(joystick).buttons[size_t(button)] = false;
}

void ScriptedInput::SetJoystickAxis(int joystick, int axis, float value) {
    if (axis < 0 || axis >= kJoystickAxes) throw ArgumentException("joystick axis out of range");
    Slot(joystick).axes[axis] = value;
}

void ScriptedInput::MoveMouse(const Vector2& position) {
    // The delta must be added before mouse_ changes. Several moves add up: from (0,0) to (10,0)
    // and on to (10,5) gives (10,5).
    mouseDelta_ += position - mouse_;
    mouse_ = position;
}

void ScriptedInput::MoveMouseBy(const Vector2& delta) { MoveMouse(mouse_ + delta); }
void ScriptedInput::Scroll(const Vector2& delta) { scroll_ += delta; }
void ScriptedInput::TypeText(const std::string& text) { typed_ += text; }

void ScriptedInput::BeginTouch(int fingerId, const Vector2& position) {
    fingers_.push_back({fingerId, position, false, false});
}

// A lifted finger stays listed until the next Poll, and the check freezes it where it was lifted.
void ScriptedInput::MoveTouch(int fingerId, const Vector2& position) {
    for (auto& f : fingers_)
        if (f.id == fingerId && !f.lifted) f.position = position;
}

// The finger is only marked, so that the next sample can still report its end; Poll then removes
// it.
void ScriptedInput::EndTouch(int fingerId) {
    for (auto& f : fingers_)
        if (f.id == fingerId) f.lifted = true;
}

void ScriptedInput::CancelTouch(int fingerId) {
    for (auto& f : fingers_)
        if (f.id == fingerId) f.lifted = f.canceled = true;
}

// Changes for the same frame run in the order they were added. A frame already past runs at the
// next Poll.
void ScriptedInput::At(int frame, std::function<void(ScriptedInput&)> change) {
    schedule_.emplace(frame, std::move(change));
}

void ScriptedInput::Poll(InputSample& sample) {
    const int frame = Time::frameCount();
    while (!schedule_.empty() && schedule_.begin()->first <= frame) {
        // The entry is taken out before it runs because the change may itself call At. One added
        // for this frame or an earlier one still runs in this loop.
        auto change = std::move(schedule_.begin()->second);
        schedule_.erase(schedule_.begin());
        change(*this);
    }
    sample.keys = keys_;
    sample.joysticks = joysticks_;
    sample.mousePosition = mouse_;
    sample.mouseDelta = mouseDelta_;
    sample.scrollDelta = scroll_;
    sample.typed = typed_;
    sample.fingers = fingers_;
    sample.acceleration = acceleration_;
    sample.orientation = orientation_;
    sample.gyro = gyro_;
    // Deltas are per sample; lifted fingers and taps are reported once.
    mouseDelta_ = scroll_ = Vector2::zero;
    typed_.clear();
    std::erase_if(fingers_, [](const InputSample::Finger& f) { return f.lifted; });
    // Releasing after the sample is filled is what lets a tap show as down once.
    for (KeyCode k : taps_) Release(k);
    taps_.clear();
}

// Assigning a fresh object also empties the schedule, yet keeps the address, so the reference from
// Install remains usable.
void ScriptedInput::OnReset() { *this = ScriptedInput(); }

}  // namespace engine
