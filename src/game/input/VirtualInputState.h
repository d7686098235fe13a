#pragma once
// One frame of input reduced to what the game asks for: a value per action id and a mask of
// pressed ids. Controllers number mask bits from 0 (id N is bit N); InputButtonMask, used by
// the touch controls and the in-game UI for their own masks, numbers ids from 1.
#include <array>
#include <cstdint>
#include <string>

#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace game {

class VirtualInputState {
public:
    static constexpr int kValueCount = kInputActionCount;

    VirtualInputState() { Clear(); }

    void Clear();
    // Sets bit id and stores the value clamped to -1..1. Ids outside 0..25 throw
    // IndexOutOfRangeException (the values exist only for those).
    void Press(int id, float value);
    void Release(int id);
    bool IsPressed(int id) const { return (mask_ >> (static_cast<unsigned>(id) & 31u)) & 1u; }
    float GetValue(int id) const;
    void CopyFrom(const VirtualInputState& other);
    void SetFrom(const VirtualInputState& other, int id);
    // Releases id only when its value equals `value` exactly; answers the value read before.
    float ReleaseIfValue(int id, float value);
    bool AnyPressed() const { return mask_ != 0; }
    // False while nothing is pressed; otherwise true when any of the 26 values reaches the
    // threshold in magnitude, pressed or not.
    bool AnyValueAtLeast(float threshold) const;
    // The mask in base 2, 32 digits.
    std::string ToString() const;

    // The same operations by action name.
    void Press(InputAction action, float value) { Press(ActionId(action), value); }
    void Release(InputAction action) { Release(ActionId(action)); }
    bool IsPressed(InputAction action) const { return IsPressed(ActionId(action)); }
    float GetValue(InputAction action) const { return GetValue(ActionId(action)); }
    void SetFrom(const VirtualInputState& other, InputAction action) { SetFrom(other, ActionId(action)); }
    float ReleaseIfValue(InputAction action, float value) { return ReleaseIfValue(ActionId(action), value); }

    std::uint32_t get_Mask() const { return mask_; }

private:
    static std::size_t CheckedIndex(int id);
    static std::uint32_t Bit(int id) { return 1u << (static_cast<unsigned>(id) & 31u); }

    std::array<float, kValueCount> values_{};
    std::uint32_t mask_ = 0;
};

// Masks numbered from 1: id N is bit N-1, so id 0 is bit 31.
class InputButtonMask {
public:
    static std::uint32_t BitFor(int id) { return 1u << ((static_cast<unsigned>(id) + 31u) & 31u); }
    static bool IsSet(int id, std::uint32_t mask) { return (mask & BitFor(id)) != 0; }
    static std::uint32_t SetBit(int id, std::uint32_t mask, bool on) { return on ? mask | BitFor(id) : mask & ~BitFor(id); }
    static std::uint32_t ClearBit(int id, std::uint32_t mask) { return mask & ~BitFor(id); }
    static std::uint32_t BitFor(InputAction action) { return BitFor(ActionId(action)); }
    static bool IsSet(InputAction action, std::uint32_t mask) { return IsSet(ActionId(action), mask); }
    static std::uint32_t SetBit(InputAction action, std::uint32_t mask, bool on) { return SetBit(ActionId(action), mask, on); }
    static std::uint32_t ClearBit(InputAction action, std::uint32_t mask) { return ClearBit(ActionId(action), mask); }
};

}  // namespace game
