#pragma once
// The base of the companion's states: the owner's companion AI and its character's controller.
#include "game/ai/AIStateMachine.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CompanionAI;

class CompanionAIState : public AIState {
public:
    CompanionAIState(int id, const Ref<GameObject>& ownerObject);

    Ref<CompanionAI> Companion;
    Ref<CharacterAnimBase> Controller;
};

}  // namespace game
