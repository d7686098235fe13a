#pragma once
// The name of the animator state a girl is in, looked up in the humanoid's, the girl's, the
// shared and the base tables in turn; "(other)" for a state none of them names.
#include <cstddef>
#include <string>

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/girl/SharedCharacterStates.h"

namespace demotest {

inline std::string GirlStateName(const game::CharacterAnimBase& character) {
    using game::CharacterAnimBase;
    using game::GirlAnimController;
    using game::HumanoidAnimController;
    using game::SharedCharacterStates;
    const int hash = character.GetCurrentStateHash();
    for (int i = 0; i < HumanoidAnimController::kHumanoidStateCount; ++i)
        if (hash == HumanoidAnimController::HumanoidStateHash(i)) return HumanoidAnimController::HumanoidStateNames()[std::size_t(i)];
    for (int i = 0; i < GirlAnimController::kStateHashCount; ++i)
        if (hash == GirlAnimController::StateHash(i)) return GirlAnimController::StateNames()[std::size_t(i)];
    for (int i = 0; i < SharedCharacterStates::kStateCount; ++i)
        if (hash == SharedCharacterStates::StateHash(i)) return SharedCharacterStates::StateNames()[std::size_t(i)];
    for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
        if (hash == CharacterAnimBase::StateHash(i)) return CharacterAnimBase::StateNames()[std::size_t(i)];
    return "(other)";
}

}  // namespace demotest
