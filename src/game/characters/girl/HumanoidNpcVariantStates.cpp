/*
 * Runs the variant states' steps on entry, in EnsureEntered, on animation events and on exit.
 * Overrides call the base step first and go on only while Alive(), because they reach the
 * controller through Variant afterwards. A turn's progress lives in the controller's TurnPending,
 * which the turn event toggles and EnsureEntered reads to decide whether to rotate.
 */
#include "game/characters/girl/HumanoidNpcVariantStates.h"

namespace game {

using N = HumanoidNpcVariantAnimController;

void N::StateVariantHash0::Enter() {
    HumanoidNpcVariantState::Enter();
    if (Alive()) ClearRequests(true, false);
}

void N::StateVariantHash5::Enter() {
    HumanoidNpcVariantState::Enter();
    if (Alive()) ClearRequests(true, true);
}

// ---- the turns ------------------------------------------------------------------------------

void N::TurnStateBase::Enter() {
    HumanoidNpcVariantState::Enter();
    if (!Alive()) return;
    // Drops a turn that was left between its two events; otherwise the next first event would end
    // a turn instead of starting one.
    Variant->set_TurnPending(false);
    // About the vertical, over a share of this state's clip (not of the next one's).
    Variant->set_RotateAxis(Vector3::up);
    Variant->set_UseCurrentStateLength(true);
    Variant->SetLookEnabled(false);
}

void N::TurnStateBase::OnAnimationEvent(const std::string& name) {
    HumanoidNpcVariantState::OnAnimationEvent(name);
    if (!Alive() || name != CurveEventNames()[0]) return;
    const bool wasPending = Variant->get_TurnPending();
    Variant->set_TurnPending(!wasPending);
    if (wasPending) Variant->ToggleFacing();
}

bool N::TurnStateBase::EnsureEntered() {
    if (!HumanoidNpcVariantState::EnsureEntered() || !Alive()) return false;
    // Rotates only between the two events. Fraction() is virtual: by default it gives 0.125 for
    // StateVariantHash2 and 0.25 for StateVariantHash3, which gets it through TurnStateBaseA.
    if (Variant->get_TurnPending()) Variant->RotateStep(true, Variant->IsFacingRight(), false, Fraction());
    return Alive();
}

void N::TurnStateBase::Exit() {
    HumanoidNpcVariantState::Exit();
    if (Alive()) Variant->SetLookEnabled(true);
}

void N::StateVariantHash2::Enter() {
    TurnStateBase::Enter();
    if (!Alive()) return;
    ClearRequests(true, true);
    Variant->ClearCounter();
}

void N::TurnStateBaseA::Enter() {
    TurnStateBase::Enter();
    if (!Alive()) return;
    Variant->set_TurnPending(false);
    Variant->ClearCounter();
}

void N::StateVariantHash3::Enter() {
    TurnStateBaseA::Enter();
    if (Alive()) ClearRequests(true, false);
}

// ---- ground and idle ------------------------------------------------------------------------

bool N::StateBaseHash0::EnsureEntered() {
    if (!NpcVariantPart::EnsureEntered() || !Alive()) return false;
    JumpRule();
    if (!InTransition) Variant->SyncFacingWithTransform();
    return Alive();
}

bool N::StateBaseHash1::EnsureEntered() {
    if (!NpcVariantPart::EnsureEntered() || !Alive()) return false;
    JumpRule();
    return Alive();
}

}  // namespace game
