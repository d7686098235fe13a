/*
 * Wraps the variant's own steps around the state classes she inherits. An override usually runs
 * the inherited step, then asks Alive before it touches the variant controller again. Standing and
 * moving come in plain and spirit halves: the per-frame step asks CanSpiritAttach and requests the
 * change with SetSpiritCarry, and the Enter of the other half then sets flag R to match. An
 * EnsureEntered that answers false tells the class deriving from it to do nothing more that frame.
 */
#include "game/characters/girl/GirlVariantStates.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/SharedCharacterStates.h"

namespace game {

using V = GirlVariantAnimController;

// ---- Base[0] ----------------------------------------------------------------------------------

void V::StateBaseHash0::Enter() {
    GirlAnimController::StateBaseHash0::Enter();
    // The argument is the facing she already has, so she does not change sides here.
    if (variant) variant->SetFacing(variant->get_FacingLeft());
}

// ---- her standing states: Base[30], Variant[3] ------------------------------------------------

void V::StateHash30Base::Enter() {
    CharacterAnimStateH30::Enter();
    if (!Alive()) return;
    // A push flag left on by the previous state must not carry over, so she enters unpushed with
    // the unstick timer started afresh.
    variant->set_Unsticking(false);
    variant->StartUnstickTimer();
}

void V::StateHash30Base::EnterComplete() {
    CharacterAnimStateH30::EnterComplete();
    if (Alive()) variant->ScheduleNextRule();
}

// False means either that the controller is gone or that an idle action has just begun; Base[30]
// and Variant[3] then skip their spirit test for the frame.
bool V::StateHash30Base::EnsureEntered() {
    // Her own work comes first: the swim step of the base runs last, unless an idle action began.
    if (!Alive()) return false;
    variant->RelayButton2();
    if (!Alive()) return false;
    if (InTransition) {
        // With the flag lowered, the move step further down does not act on an old push while she
        // is still blending.
        variant->set_Unsticking(false);
    } else {
        variant->UnstickStep();
        variant->SwayStep();
    }
    if (variant->TryPlayIdleRule()) return false;
    if (!Alive()) return false;
    // UnstickStep has run by now, so a push that starts this frame moves her this frame. At the
    // default spirit factor of 0.75 Variant[3] pushes at three quarters of StepSpeedSetting.
    if (variant->get_Unsticking()) variant->MoveStep(variant->GetStepSpeed());
    CharacterAnimStateH30::EnsureEntered();
    return Alive();
}

void V::StateHash30Base::ExitBegin() {
    CharacterAnimStateH30::ExitBegin();
    if (!Alive()) return;
    // The rule layer and the sway end as the blend out begins; the input lock and the rule timer
    // wait for Exit.
    variant->SetRuleLayerActive(false, false);
    if (Alive()) variant->StopSwayTimer();
}

void V::StateHash30Base::Exit() {
    CharacterAnimStateH30::Exit();
    if (!Alive()) return;
    // An idle action cut off mid-hold must not keep her input held.
    variant->inputLocked = false;
    variant->StopRuleTimer();
}

void V::StateBaseHash30::Enter() {
    StateHash30Base::Enter();
    if (!Alive()) return;
    // Held until ExitBegin withdraws it. Variant[3] does not grant it, so carrying the spirit
    // gives no new permission.
    variant->set_ActionAllowed(true);
    variant->set_FlagR(false);
}

bool V::StateBaseHash30::EnsureEntered() {
    if (!StateHash30Base::EnsureEntered()) return false;
    if (variant->CanSpiritAttach()) variant->SetSpiritCarry(true);
    return Alive();
}

void V::StateBaseHash30::ExitBegin() {
    StateHash30Base::ExitBegin();
    if (Alive()) variant->set_ActionAllowed(false);
}

void V::StateVariantHash3::Enter() {
    StateHash30Base::Enter();
    if (Alive()) variant->set_FlagR(true);
}

bool V::StateVariantHash3::EnsureEntered() {
    if (!StateHash30Base::EnsureEntered()) return false;
    if (!variant->CanSpiritAttach()) variant->SetSpiritCarry(false);
    return Alive();
}

// ---- her moving states: Base[31], Variant[2] --------------------------------------------------

bool V::StateHash31Base::EnsureEntered() {
    // The button is relayed before the inherited move step, and Alive is asked again between the
    // two.
    if (!Alive()) return false;
    variant->RelayButton2();
    if (!Alive()) return false;
    return CharacterAnimStateH31::EnsureEntered() && Alive();
}

void V::StateBaseHash31::Enter() {
    CharacterAnimStateH31::Enter();
    if (Alive()) variant->set_FlagR(false);
}

bool V::StateBaseHash31::EnsureEntered() {
    if (!StateHash31Base::EnsureEntered()) return false;
    if (variant->CanSpiritAttach()) variant->SetSpiritCarry(true);
    return Alive();
}

void V::StateVariantHash2::Enter() {
    CharacterAnimStateH31::Enter();
    if (Alive()) variant->set_FlagR(true);
}

bool V::StateVariantHash2::EnsureEntered() {
    if (!StateHash31Base::EnsureEntered()) return false;
    // Steering comes before the attach test, so she is still steered in the frame that ends the
    // carrying.
    variant->SpiritSteerStep();
    if (!variant->CanSpiritAttach()) variant->SetSpiritCarry(false);
    return Alive();
}

// ---- Base[32], Base[36] ---------------------------------------------------------------------

bool V::StateBaseHash32::EnsureEntered() {
    // Here the inherited step runs first and the button relay last, the reverse of the standing
    // and moving states.
    if (!CharacterAnimStateH32::EnsureEntered() || !Alive()) return false;
    if (variant->CanSpiritAttach()) variant->SetSpiritCarry(true);
    if (!Alive()) return false;
    variant->RelayButton2();
    return Alive();
}

void V::StateBaseHash36::Enter() {
    // The plain entry: the water jump's own entry does not apply to her.
    AnimStateBase::Enter();
    // The same permission as in Base[30], and likewise withdrawn when the exit begins.
    if (variant) variant->set_ActionAllowed(true);
}

bool V::StateBaseHash36::EnsureEntered() {
    if (!Alive()) return false;
    variant->RelayButton2();
    if (!Alive()) return false;
    return CharacterAnimStateH36::EnsureEntered() && Alive();
}

void V::StateBaseHash36::ExitBegin() {
    CharacterAnimStateH36::ExitBegin();
    if (Alive()) variant->set_ActionAllowed(false);
}

// ---- the shared states with the unstick push ------------------------------------------------

void V::StateSharedHash18::EnterComplete() {
    SharedCharacterStates::StateHash18::EnterComplete();
    if (Alive()) variant->ClearSpeedValue();
}

bool V::StateSharedHash18::EnsureEntered() {
    if (!Alive()) return false;
    // When she is not pushed, the plain AnimStateBase step runs, not the step of the shared state;
    // when pushed, MoveStep replaces it.
    if (!StepUnstick()) return AnimStateBase::EnsureEntered() && Alive();
    variant->MoveStep(variant->GetStepSpeed());
    return Alive();
}

void V::StateSharedHash20::EnterComplete() {
    SharedCharacterStates::StateHash20::EnterComplete();
    if (!Alive()) return;
    variant->StopEdgePushTimer();
    variant->SetFloat(kSpeedRatioParameter, 0.0f);
}

bool V::StateSharedHash20::EnsureEntered() {
    if (!Alive()) return false;
    // Either the shared step or the push moves her in a frame, not both.
    if (!StepUnstick()) return SharedCharacterStates::StateHash20::EnsureEntered() && Alive();
    variant->MoveStep(variant->GetStepSpeed());
    return Alive();
}

bool V::StateSharedHash21::EnsureEntered() {
    if (!Alive()) return false;
    // Unlike Shared[20], a pushed frame also runs the shared step afterwards. The sway is zeroed
    // before it, unless she is busy.
    if (StepUnstick()) {
        variant->MoveStep(variant->GetStepSpeed());
        if (!variant->get_IsBusy()) variant->SetFloat(kSwayParameter, 0.0f);
    }
    return SharedCharacterStates::StateHash21::EnsureEntered() && Alive();
}

// ---- her own states ---------------------------------------------------------------------------

void V::StateVariantHash0::Enter() {
    GirlVariantState::Enter();
    if (!Alive()) return;
    variant->set_VariantFlags(true);
    // Lowering the request on entry uses it up, so it cannot linger in the animator after it has
    // been answered.
    variant->SetBool(kFollowRequestParameter, false);
}

void V::StateVariantHash0::EnterComplete() {
    GirlVariantState::EnterComplete();
    if (Alive()) variant->ClearSpeedValue();
}

bool V::StateVariantHash0::EnsureEntered() {
    if (!Alive()) return false;
    // The other character is checked before the base step, so that step already sees the updated
    // follow bool.
    variant->CheckOtherCharacterMoving();
    return GirlVariantState::EnsureEntered() && Alive();
}

void V::StateVariantHash0::Exit() {
    GirlVariantState::Exit();
    if (!Alive()) return;
    variant->set_VariantFlags(false);
    variant->SetBool(kCompanionFollowParameter, false);
}

void V::StateVariantHash1::Enter() {
    GirlVariantState::Enter();
    if (!Alive()) return;
    variant->set_VariantFlag(true);
    variant->SetBool(kWaitRequestParameter, false);
}

void V::StateVariantHash1::Exit() {
    GirlVariantState::Exit();
    if (Alive()) variant->set_VariantFlag(false);
}

void V::StateVariantHash4::Enter() {
    GirlVariantState::Enter();
    if (!Alive()) return;
    variant->set_Variant4Active(true);
    variant->SetBool(kActionRequestParameter, false);
}

void V::StateVariantHash4::Exit() {
    GirlVariantState::Exit();
    if (Alive()) variant->set_Variant4Active(false);
}

void V::StateSharedHash35::Enter() {
    GirlVariantState::Enter();
    if (!Alive()) return;
    variant->SetBool(kLinkRequestParameter, false);
    // Looking stays off from entry until the blend out begins, where ExitBegin restores both
    // settings.
    variant->SetLookEnabled(false);
    variant->SetLookActive(false);
}

bool V::StateSharedHash35::EnsureEntered() {
    if (!GirlVariantState::EnsureEntered() || !Alive()) return false;
    // This does not go through StepUnstick, so the push also runs during transitions, and at
    // unstickMoveSpeed instead of her step speed.
    variant->UnstickStep();
    if (variant->get_Unsticking()) variant->MoveStep(variant->unstickMoveSpeed);
    // Following waits for the blend to end and needs both a linked object and an offset source;
    // with either unset she stays where the push leaves her.
    if (!InTransition && !variant->get_IsBusy() && variant->get_LinkedObject() && variant->followOffsetSource)
        variant->FollowLinkedObject();
    return Alive();
}

void V::StateSharedHash35::ExitBegin() {
    GirlVariantState::ExitBegin();
    if (!Alive()) return;
    variant->SetLookEnabled(true);
    variant->SetLookActive(true);
}

}  // namespace game
