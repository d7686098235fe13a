// The companion's hint volumes, the wait at one (state 6) and the scripted move.
#include <algorithm>

#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CompanionHelpTrigger.h"

namespace game {

// Holds the companion at a hint volume until that volume reports ready, and runs its scripted
// move. SetHelpTargetAndState takes the wait variant from a volume and requests the wait.
// WaitState then reads the target afresh in each update, so clearing the target ends the wait just
// as a ready volume does. Both states hand the id of the state they replaced to the companion on
// entry. The wait goes back from its own Update, the scripted move when a move ends in arrival.
void CompanionAI::SetHelpTargetAndState(const Ref<CompanionHelpTrigger>& volume) {
    helpTarget = volume;
    if (!volume) return;
    waitVariant = volume->helpAnimation;
    ChangeState(kWaitState);
}

void CompanionAI::AddHintTrigger(const Ref<CompanionHelpTrigger>& volume) {
    if (!volume) return;
    // A volume that is already listed is not added again, so NotifyHintTriggers offers the
    // companion to it once per call.
    if (std::find(hintTriggers.begin(), hintTriggers.end(), volume) == hintTriggers.end()) hintTriggers.push_back(volume);
}

void CompanionAI::RemoveHintTrigger(const Ref<CompanionHelpTrigger>& volume) {
    hintTriggers.erase(std::remove_if(hintTriggers.begin(), hintTriggers.end(),
                                      [&](const Ref<CompanionHelpTrigger>& v) { return v.SameHandle(volume); }),
                       hintTriggers.end());
}

void CompanionAI::NotifyHintTriggers() {
    const Ref<CompanionAI> alive(this);
    // A claim changes state and may change the list: walk a snapshot.
    const std::vector<Ref<CompanionHelpTrigger>> volumes = hintTriggers;
    for (const Ref<CompanionHelpTrigger>& volume : volumes) {
        // Tested before each volume, since an earlier claim may have ended the companion and the
        // rest of the loop uses its members.
        if (!alive) return;
        if (!volume || !volume->Contains(gameObject())) continue;
        if (volume->Accepts(get_Character())) volume->Claim(alive);
        else helpTarget = nullptr;
    }
}

bool CompanionAI::get_CompanionWaitBool() const { return GetBoolIfDeclared(get_Character(), kWaitingBool); }

// ---- the states --------------------------------------------------------------------------

CompanionAIState::CompanionAIState(int id, const Ref<GameObject>& ownerObject)
    : AIState(id, ownerObject),
      Companion(ownerObject ? ownerObject->GetComponent<CompanionAI>() : Ref<CompanionAI>()),
      Controller(ownerObject ? ownerObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>()) {}

void CompanionAI::WaitState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (Companion) Companion->set_ReturnState(previousId);
    CompanionAI::SetBoolIfDeclared(Controller, kWaitExitBool, false);
}

void CompanionAI::WaitState::Update() {
    if (!Companion) return;
    Companion->StopMoving();
    const Ref<CompanionHelpTrigger> volume = Companion->get_HelpTarget();
    if (!volume) {
        Companion->ReturnToStoredState();
        return;
    }
    // With animateHelp off no parameter is written: the companion just stands until the volume is
    // ready.
    if (volume->animateHelp && Controller) {
        CompanionAI::SetIntegerIfDeclared(Controller, kHelpAnimationParameter, Companion->get_WaitVariant());
        // The paired wait: the volume's, or the leader leading a linked move.
        const Ref<CharacterAnimBase> leader = Companion->get_LeaderController();
        // Worked out anew in each update, so the pose can switch in mid-wait. For an AI, unpaired
        // gives waiting true and mirror false, and paired gives the reverse. Without an AI input
        // source both are false.
        const bool paired = volume->get_WindBlocked() || (leader && leader->get_LinkedMoveFlag());
        IPlayableCharacter* input = Controller->get_InputProvider();
        const bool ai = input != nullptr && input->IsAIControlled();
        CompanionAI::SetBoolIfDeclared(Controller, kWaitingBool, ai && !paired);
        CompanionAI::SetBoolIfDeclared(Controller, kMirrorBool, ai && paired);
    }
    if (volume->get_Ready()) {
        // The target is dropped before the state changes, so a finished volume is not found again
        // by a later wait.
        Companion->SetHelpTarget(nullptr);
        Companion->ReturnToStoredState();
    }
}

// Lowers both flags whichever was raised, because Update may have switched between them.
void CompanionAI::WaitState::Exit() {
    AIState::Exit();
    CompanionAI::SetBoolIfDeclared(Controller, kWaitingBool, false);
    CompanionAI::SetBoolIfDeclared(Controller, kMirrorBool, false);
}

void CompanionAI::ScriptedMoveState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (Companion) Companion->set_ScriptedStateId(previousId);
}

void CompanionAI::ScriptedMoveState::Update() {
    if (!Companion) return;
    const Ref<Transform> target = Companion->get_ScriptedTarget();
    if (!target) return;
    // With the motor overridden the move goes by route and DriveInput; otherwise MoveTo sets the
    // goal and MoveStep advances it.
    if (Controller && Controller->get_IsMotorOverridden()) {
        const Ref<CompanionAI> alive = Companion;
        Companion->RouteMoveTo(target->position());
        if (alive) Companion->DriveInput();
        return;
    }
    Companion->MoveTo(false, target->position());
    Companion->MoveStep();
}

// A move that ends short of the target keeps this state, and the next Update sends the companion
// there again.
void CompanionAI::ScriptedMoveState::OnMoveEnded(bool arrived) {
    AIState::OnMoveEnded(arrived);
    // The arrival is the signal that returns it to where it was.
    if (arrived && Companion) Companion->EnterScriptedState();
}

}  // namespace game
