/*
 * Turns a list of state names into state objects registered on an animation by name hash. When
 * such a state is entered, its object runs the shared reset and then zeroes an integer parameter
 * through the controller, if there is one.
 */
#include "game/characters/vitals/CharacterParamDriver.h"

#include "engine/animation/Animator.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void ParamResetState::Enter() {
    CharacterAnimStateParamReset::Enter();
    if (Controller) Controller->SetInteger(kResetIntParameter, 0);
}

void CharacterParamDriver::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("stateNames", stateNames);
}

int CharacterParamDriver::GetStateHash(int index) const {
    return Animator::StringToHash(stateNames.at(static_cast<std::size_t>(index)));
}

void CharacterParamDriver::ApplyAll(BasicAnimation* animation) {
    // The count is read every round: a registration may run code that changes the list.
    for (std::size_t i = 0; i < stateNames.size(); ++i) {
        // Skipping does not shift the index: with "A", "-", "B" the rounds 0 and 2 register, and
        // GetStateHash(2) still gives the hash of "B".
        if (stateNames[i] == kPlaceholder) continue;
        // Tested inside the loop, so a null animation throws only once a real name is reached; an
        // empty or all-placeholder list returns quietly.
        if (animation == nullptr) throw NullReferenceException("CharacterParamDriver.ApplyAll: no animation");
        const int hash = GetStateHash(static_cast<int>(i));
        animation->RegisterState(0, hash, std::make_unique<ParamResetState>(gameObject()));
    }
}

}  // namespace game
