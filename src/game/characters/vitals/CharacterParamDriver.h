#pragma once
// Extra animator states of a character: the names it lists get, when the character's
// controller builds its states, one small state each on layer 0, which on entry clears the
// reset bool and sets the reset integer to 0. The controller then treats them as its own.
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/object/Component.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/core/Prelude.h"

namespace game {

class BasicAnimation;

// The listed states' object: the shared reset of its own bool, then the integer to 0.
class ParamResetState : public CharacterAnimStateParamReset {
public:
    static constexpr engine::AnimatorParameterId kResetIntParameter{"ResetChoice"};
    using CharacterAnimStateParamReset::CharacterAnimStateParamReset;
    void Enter() override;
};

class CharacterParamDriver : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterParamDriver, MonoBehaviour)
public:
    // An entry that only keeps its place (the others keep their hashes by index).
    static constexpr const char* kPlaceholder = "-";

    CharacterParamDriver() = default;
    void Reflect(Reflector& r) override;

    // Registers one state per listed name (placeholders skipped) on layer 0 of the animation.
    void ApplyAll(BasicAnimation* animation);
    int GetStateHash(int index) const;

    std::vector<std::string> stateNames;
};

}  // namespace game
