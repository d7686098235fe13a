#include "game/characters/girl/HumanoidStates.h"

#include "game/characters/motor/CharacterMotor.h"
#include "game/fx/LightColorTransition.h"

namespace game {

Ref<HumanoidAnimController> FindHumanoid(const Ref<CharacterAnimBase>& controller) {
    return controller ? controller.As<HumanoidAnimController>() : nullptr;
}

HumanoidState::HumanoidState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)), Humanoid(FindHumanoid(Controller)) {}

template <class SharedBase>
void HumanoidSharedState<SharedBase>::UpdateAllowedFlags() {
    HumanoidAnimController& h = *Humanoid;
    if (h.AlignEnabled) h.AlignAllowed = !this->InTransition;
    if (h.ActionEnabled) h.ActionAllowed = !this->InTransition;
}

template <class SharedBase>
void HumanoidSharedState<SharedBase>::LeaveModesQuietly() {
    HumanoidAnimController& h = *Humanoid;
    // Each half runs only for its own mechanism.
    if (h.AlignEnabled) {
        h.ExitAlignMode(false);
        h.SetBool(HumanoidAnimController::kAlignEngagedParameter, false);
    }
    if (h.ActionEnabled) {
        h.ExitActionMode(false);
        h.SetBool(HumanoidAnimController::kActionEngagedParameter, false);
    }
}

template class HumanoidSharedState<CharacterAnimStateLocomotion>;
template class HumanoidSharedState<CharacterAnimStateIdle>;
template class HumanoidSharedState<CharacterAnimStateH2>;
template class HumanoidSharedState<CharacterAnimStateH24>;
template class HumanoidSharedState<CharacterAnimStateH5>;
template class HumanoidSharedState<CharacterAnimStateH22>;
template class HumanoidSharedState<CharacterAnimStateH38>;

// ---- #0 ---------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash0::Enter() {
    CharacterAnimStateLocomotion::Enter();
    if (!Alive()) return;
    Humanoid->FlagG = true;
    Humanoid->FlagH = false;
    if (const Ref<LightColorTransition> light = Humanoid->get_CarriedLight()) {
        light->set_AutoOff(false);
        light->set_KeepLit(false);
    }
}

void HumanoidAnimController::StateBaseHash0::EnterComplete() {
    CharacterAnimStateLocomotion::EnterComplete();
    if (Alive()) LeaveModesQuietly();
}

bool HumanoidAnimController::StateBaseHash0::EnsureEntered() {
    CharacterAnimStateLocomotion::EnsureEntered();
    if (Alive()) UpdateAllowedFlags();
    return true;
}

void HumanoidAnimController::StateBaseHash0::ExitBegin() {
    CharacterAnimStateLocomotion::ExitBegin();
    if (Alive()) Humanoid->FlagG = false;
}

// ---- #1 ---------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash1::Enter() {
    CharacterAnimStateIdle::Enter();
    if (!Alive()) return;
    Humanoid->FlagG = true;
    Humanoid->FlagH = false;
    LeaveModesQuietly();
}

bool HumanoidAnimController::StateBaseHash1::EnsureEntered() {
    CharacterAnimStateIdle::EnsureEntered();
    if (Alive()) UpdateAllowedFlags();
    return true;
}

void HumanoidAnimController::StateBaseHash1::ExitBegin() {
    CharacterAnimStateIdle::ExitBegin();
    if (Alive()) Humanoid->FlagG = false;
}

// ---- #2 and #3 --------------------------------------------------------------------------

bool HumanoidAnimController::StateBaseHash2::EnsureEntered() {
    CharacterAnimStateH2::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    if (h.AlignEnabled) h.AlignAllowed = false;
    if (h.ActionEnabled) {
        h.ActionAllowed = false;
        h.ClearAlignAnimatorBools();
        h.ClearActionAnimatorBools();
    }
    return true;
}

// ---- #24 --------------------------------------------------------------------------------

bool HumanoidAnimController::StateBaseHash24::EnsureEntered() {
    CharacterAnimStateH24::EnsureEntered();
    if (Alive()) UpdateAllowedFlags();
    return true;
}

// ---- #5 ---------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash5::Exit() {
    CharacterAnimStateH5::Exit();
    if (!Alive()) return;
    Humanoid->ActionFlagD = false;
    Humanoid->AlignFlagC = false;
}

// ---- #22 --------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash22::Enter() {
    CharacterAnimStateH22::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.LocomotionSuspended = false;
    if (h.IsInAction()) {
        h.LocomotionSuspended = true;
        h.SetHorizontalSpeed(0.0f);
        h.SetVerticalSpeed(0.0f);
    }
    if (!Alive()) return;
    h.ExitAlignMode(false);
    h.ExitActionMode(true);
}

void HumanoidAnimController::StateBaseHash22::Exit() {
    CharacterAnimStateH22::Exit();
    if (Alive()) Humanoid->LocomotionSuspended = false;
}

// ---- #38 --------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash38::OnAnimationEvent(const std::string& name) {
    // E14 and E15 play on this state's clip; they ask for nothing here.
    if (name == CurveEvent(14) || name == CurveEvent(15)) return;
}

// ---- #20 --------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash20::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.SetBool(kSnapRequestParameter, false);
    h.SetLookEnabled(false);
    h.get_Motor()->SetActiveMode(true);
    h.SetFlagBool(true);
    h.set_FlagM(true);
    h.BeginSnapMove();
}

bool HumanoidAnimController::StateBaseHash20::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive() || InTransition) return true;
    HumanoidAnimController& h = *Humanoid;
    h.StepSnapMove();
    h.set_FlagN(static_cast<bool>(h.get_LinkedObject()));
    return true;
}

void HumanoidAnimController::StateBaseHash20::Exit() {
    HumanoidState::Exit();
    if (Alive()) Humanoid->ToggleFacing();
}

}  // namespace game
