/*
 * Keeps one frame of input as a clamped value per action id plus a bit mask of pressed ids. Press
 * and Release change both together, so a released id holds 0, while an id pressed with value 0
 * still counts as pressed.
 */
#include "game/input/VirtualInputState.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/object/Exception.h"

namespace game {

namespace {
// Indexed by action id, so the order must follow the ids. A count raised without a new name leaves
// a null entry, which std::string must not be built from.
constexpr const char* kActionNames[kInputActionCount] = {
    "None",       "Jump",       "Action",    "Interact",           "InteractAlt",  "Special",
    "MenuUp",     "MenuDown",   "MenuLeft",  "MenuRight",          "MoveX",        "MoveY",
    "LookX",      "LookY",      "Reserved14", "SecondPlayerToggle", "InterfacePause", "Prompt",
    "Restore",    "Pause",      "Trigger",   "Reserved21",         "TimeSlower",   "TimeFaster",
    "PageForward", "PageBack",
};
}  // namespace

std::string InputActionName(int action) {
    if (action < 0 || action >= kInputActionCount) return std::string();
    return kActionNames[action];
}

std::size_t VirtualInputState::CheckedIndex(int id) {
    // Bit wraps ids at 32, so without this check id 32 would touch the bit of id 0 as well as read
    // past the values.
    if (id < 0 || id >= kValueCount)
        throw IndexOutOfRangeException("VirtualInputState: action id " + std::to_string(id) + " has no value");
    return static_cast<std::size_t>(id);
}

void VirtualInputState::Clear() {
    values_.fill(0.0f);
    mask_ = 0;
}

void VirtualInputState::Press(int id, float value) {
    // The index is checked before anything changes, so a throw leaves mask and value as they were.
    const std::size_t i = CheckedIndex(id);
    mask_ |= Bit(id);
    values_[i] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void VirtualInputState::Release(int id) {
    const std::size_t i = CheckedIndex(id);
    mask_ &= ~Bit(id);
    values_[i] = 0.0f;
}

float VirtualInputState::GetValue(int id) const { return values_[CheckedIndex(id)]; }

void VirtualInputState::CopyFrom(const VirtualInputState& other) {
    values_ = other.values_;
    mask_ = other.mask_;
}

void VirtualInputState::SetFrom(const VirtualInputState& other, int id) {
    if (other.IsPressed(id)) Press(id, other.GetValue(id));
    else Release(id);
}

float VirtualInputState::ReleaseIfValue(int id, float value) {
    const float before = GetValue(id);
    // Exact comparison on the stored, clamped value: an id pressed with 2 holds 1, so asking for 2
    // does not release it.
    if (before == value) Release(id);
    return before;
}

bool VirtualInputState::AnyValueAtLeast(float threshold) const {
    // Without this test a threshold of 0 would be met by a cleared state.
    if (mask_ == 0) return false;
    for (float v : values_)
        if (std::fabs(v) >= threshold) return true;
    return false;
}

std::string VirtualInputState::ToString() const {
    std::string text(32, '0');
    // Bit 0 is the last character: with only id 1 pressed the text ends in 10.
    for (int bit = 0; bit < 32; ++bit)
        if ((mask_ >> bit) & 1u) text[31 - bit] = '1';
    return text;
}

}  // namespace game
