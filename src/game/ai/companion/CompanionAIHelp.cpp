// The companion's help spots and scripted moves.
#include <algorithm>

#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CompanionHelpTrigger.h"

namespace game {

void CompanionAI::SetHelpTargetAndState(const Ref<CompanionHelpTrigger>& volume) {
    helpTarget_ = volume;
    if (!volume) return;
    helpAnimation_ = volume->helpAnimation;
    ChangeState(kWaitState);
}

void CompanionAI::AddHintTrigger(const Ref<CompanionHelpTrigger>& volume) {
    if (!volume) return;
    if (std::find(hintTriggers_.begin(), hintTriggers_.end(), volume) == hintTriggers_.end())
        hintTriggers_.push_back(volume);
}

void CompanionAI::RemoveHintTrigger(const Ref<CompanionHelpTrigger>& volume) {
    hintTriggers_.erase(std::remove_if(hintTriggers_.begin(), hintTriggers_.end(),
                                       [&](const Ref<CompanionHelpTrigger>& v) { return v.SameHandle(volume); }),
                        hintTriggers_.end());
}

void CompanionAI::NotifyHintTriggers() {
    const Ref<CompanionAI> alive(this);
    // A claim changes state and may change the list: walk a snapshot.
    const std::vector<Ref<CompanionHelpTrigger>> volumes = hintTriggers_;
    for (const Ref<CompanionHelpTrigger>& volume : volumes) {
        if (!alive) return;
        if (!volume || !volume->Contains(gameObject())) continue;
        if (volume->Accepts(get_Character())) volume->Claim(alive);
        else helpTarget_ = nullptr;
    }
}

void CompanionAI::MoveToward(const Vector3& point) {
    if (point == Vector3::zero) return;
    MoveTo(false, point);
}

bool CompanionAI::get_CompanionWaitBool() const {
    const Ref<CharacterAnimBase> c = get_Character();
    return c && c->GetBool(kWaitingBool);
}

// ---- the states --------------------------------------------------------------------------

CompanionAIState::CompanionAIState(int id, const Ref<GameObject>& ownerObject)
    : AIState(id, ownerObject),
      Companion(ownerObject ? ownerObject->GetComponent<CompanionAI>() : Ref<CompanionAI>()),
      Controller(ownerObject ? ownerObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>()) {}

void CompanionWaitState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (Companion) Companion->set_ReturnState(previousId);
    if (Controller) Controller->SetBool(CompanionAI::kWaitExitBool, false);
}

void CompanionWaitState::Update() {
    if (!Companion) return;
    Companion->StopMoving();
    const Ref<CompanionHelpTrigger> volume = Companion->get_HelpTarget();
    if (!volume) {
        Companion->ReturnToStoredState();
        return;
    }
    if (volume->animateHelp && Controller) {
        IPlayableCharacter* input = Controller->get_InputProvider();
        const bool ai = input != nullptr && input->IsAIControlled();
        Controller->SetInteger(CompanionAI::kHelpAnimationParameter, Companion->get_HelpAnimation());
        // In the wind it shelters; otherwise it waits.
        Controller->SetBool(CompanionAI::kWaitingBool, ai && !volume->get_WindBlocked());
        Controller->SetBool(CompanionHelpTrigger::kShelterBool, ai && volume->get_WindBlocked());
    }
    if (volume->get_Ready()) {
        Companion->SetHelpTarget(nullptr);
        Companion->ReturnToStoredState();
    }
}

void CompanionWaitState::Exit() {
    AIState::Exit();
    if (!Controller) return;
    Controller->SetBool(CompanionAI::kWaitingBool, false);
    Controller->SetBool(CompanionHelpTrigger::kShelterBool, false);
}

void CompanionScriptedMoveState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (Companion) Companion->set_ScriptedStateId(previousId);
}

void CompanionScriptedMoveState::Update() {
    if (!Companion) return;
    const Ref<Transform> target = Companion->get_ScriptedTarget();
    if (!target) return;
    Companion->MoveTo(false, target->position());
    Companion->MoveStep();
}

void CompanionScriptedMoveState::OnMoveEnded(bool arrived) {
    AIState::OnMoveEnded(arrived);
    if (arrived && Companion) Companion->EnterScriptedState();
}

}  // namespace game
