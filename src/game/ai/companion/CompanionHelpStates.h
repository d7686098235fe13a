#pragma once
// The companion states that help spots and scripted-move volumes put a companion into: the
// wait at a help spot (until the spot is ready, then back to the state it had) and the
// scripted move to a target (back to the state it had on the character's signal).
#include "game/ai/AIStateMachine.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CompanionAI;

// Holds the owner's companion AI and its character's controller.
class CompanionAIState : public AIState {
public:
    CompanionAIState(int id, const Ref<GameObject>& ownerObject);

    Ref<CompanionAI> Companion;
    Ref<CharacterAnimBase> Controller;
};

// Waits at the help target: stopped, animated as the volume asks, until it is ready (or gone).
class CompanionWaitState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void Exit() override;
};

// Walks to the scripted target; an arrival signal returns it to the stored state.
class CompanionScriptedMoveState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void OnMoveEnded(bool arrived) override;
};

}  // namespace game
