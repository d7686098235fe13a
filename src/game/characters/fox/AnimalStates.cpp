// The four-legged states: each refines a shared state (or stands on AnimalState) with what a
// four-legged body needs; the base hook runs first in every override.
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/core/EventManager.h"

namespace game {

using Animal = AnimalAnimController;

// The base hook may end the owner's life, so Alive() is tested before Owner4() is used, here and
// in the hooks below.
void Animal::StateBaseHash0::EnterComplete() {
    AnimalStateOn::EnterComplete();
    if (!Alive()) return;
    AnimalAnimController& a = Owner4();
    a.SetMotionMode(false);
    a.ForwardMotorFlag(true);
    a.ApplyCapsuleCurves(true, true, true, true);
    a.RestartIdleTimer();
}

bool Animal::StateBaseHash0::EnsureEntered() {
    // The base result is dropped: the answer depends on Alive() alone.
    AnimalStateOn::EnsureEntered();
    return Alive();
}

void Animal::StateBaseHash1::EnterComplete() {
    AnimalStateOn::EnterComplete();
    if (!Alive()) return;
    AnimalAnimController& a = Owner4();
    a.SetMotionMode(false);
    a.ForwardMotorFlag(true);
    // Differs from StateBaseHash0 in the first curve, which is left out, and in not restarting the
    // idle timer.
    a.ApplyCapsuleCurves(false, true, true, true);
}

void Animal::StateBaseHash2::Enter() {
    AnimalStateOn::Enter();
    // Off for the length of the state, while OnOwnerMessage moves the body itself; Exit turns it
    // on again.
    if (Alive()) Owner4().ForwardMotorFlag(false);
}

void Animal::StateBaseHash2::OnOwnerMessage() {
    AnimalStateOn::OnOwnerMessage();
    if (!Alive()) return;
    AnimalAnimController& a = Owner4();
    // The minus sign pushes against the facing: with a speed of 3, a sign of 1 and a 0.02 s frame,
    // the offset is -0.06 along the world's right axis.
    a.AddExternalOffset(Vector3::right * (a.BackPushSpeed * -a.GetFacingSign() * Time::deltaTime()));
}

void Animal::StateBaseHash2::Exit() {
    AnimalStateOn::Exit();
    if (Alive()) Owner4().ForwardMotorFlag(true);
}

bool Animal::StateBaseHash12::EnsureEntered() {
    // A false base result with a living owner still returns true and merely skips the curves.
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return Alive();
    if (IsCurrent && !InTransition) Owner4().ApplyCapsuleCurves(true, true, true, true);
    return true;
}

void Animal::StateBaseHash7::Enter() {
    AnimalStateOn::Enter();
    if (Alive()) Owner4().ForwardMotorFlag(true);
}

bool Animal::StateBaseHash7::EnsureEntered() {
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return Alive();
    // Repeated on every successful call, blends included, so the body keeps following the slope.
    Owner4().AlignToGround();
    return true;
}

// Unlike StateBaseHash12, this applies the curves during blends too, and a false base result is
// passed on as false.
bool Animal::StateModeBase::EnsureEntered() {
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return false;
    Owner4().ApplyCapsuleCurves(true, true, true, true);
    return true;
}

void Animal::StateBaseHash9::Enter() {
    StateModeBase::Enter();
    // Counterpart of StateBaseHash14: this one sets the start lock to 1 and leaves with motion
    // mode on, the other sets 0 and leaves with it off.
    if (Alive()) Owner4().set_StartLock(1);
}

void Animal::StateBaseHash9::Exit() {
    StateModeBase::Exit();
    if (Alive()) Owner4().SetMotionMode(true);
}

void Animal::StateBaseHash14::Enter() {
    StateModeBase::Enter();
    if (Alive()) Owner4().set_StartLock(0);
}

void Animal::StateBaseHash14::Exit() {
    StateModeBase::Exit();
    if (Alive()) Owner4().SetMotionMode(false);
}

void Animal::StateBaseHash10::EnterComplete() {
    AnimalStateOn::EnterComplete();
    // Motion mode waits for the entry blend to finish, so the previous state's mode holds until
    // then.
    if (Alive()) Owner4().SetMotionMode(true);
}

bool Animal::StateBaseHash10::EnsureEntered() {
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return false;
    // Curves wait until the state is current and settled; StateBaseHash11 applies them during
    // blends as well.
    if (IsCurrent && !InTransition) Owner4().ApplyCapsuleCurves(true, true, true, true);
    return true;
}

void Animal::StateBaseHash11::EnterComplete() {
    AnimalStateOn::EnterComplete();
    if (Alive()) Owner4().SetMotionMode(true);
}

bool Animal::StateBaseHash11::EnsureEntered() {
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return false;
    Owner4().ApplyCapsuleCurves(true, true, true, true);
    return true;
}

void Animal::StateBaseHash4::Enter() {
    AnimalStateOn::Enter();
    if (!Alive()) return;
    AnimalAnimController& a = Owner4();
    // This class does not turn the flag back on; StateBaseHash6 does so once its entry completes.
    a.ForwardMotorFlag(false);
    a.SetFloat(Animal::kVerticalSpeedParameter, 1.0f);
}

bool Animal::StateBaseHash4::EnsureEntered() {
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return false;
    Owner4().RotateTowardsStep();
    return true;
}

void Animal::StateBaseHash6::Enter() {
    AnimalStateOn::Enter();
    // The centre curve is applied at 0 right at entry, before the blend has run.
    if (Alive()) Owner4().ApplyCapsuleCenterCurve(0.0f);
}

void Animal::StateBaseHash6::EnterComplete() {
    AnimalStateOn::EnterComplete();
    if (Alive()) Owner4().ForwardMotorFlag(true);
}

void Animal::StateBaseHash6::ExitBegin() {
    AnimalStateOn::ExitBegin();
    // Clears the 1.0 that StateBaseHash4 wrote, as soon as the exit begins.
    if (Alive()) Owner4().SetFloat(Animal::kVerticalSpeedParameter, 0.0f);
}

void Animal::StateBaseHash16::Enter() {
    AnimalStateOn::Enter();
    if (Alive()) Owner4().ApplyCapsuleCenterCurve(0.0f);
}

bool Animal::StateBaseHash16::EnsureEntered() {
    if (!AnimalStateOn::EnsureEntered() || !Alive()) return false;
    // Skipped during blends, and the fourth curve is left out even when settled.
    if (!InTransition) Owner4().ApplyCapsuleCurves(true, true, true, false);
    return true;
}

// ---- the rest sequence and the dispatch ----

void Animal::StateAnimalHash2::Enter() {
    AnimalState::Enter();
    // Flag A goes up here and comes down in StateAnimalHash4::Exit, so it spans the states between
    // them.
    if (Alive()) Owner4().set_FlagA(true);
}

void Animal::StateAnimalHash2::EnterComplete() {
    AnimalState::EnterComplete();
    if (Alive()) Owner4().SetFlagBool(true);
}

bool Animal::StateAnimalHash3::EnsureEntered() {
    if (!AnimalState::EnsureEntered() || !Alive()) return false;
    AnimalAnimController& a = Owner4();
    // A jump wins over movement: it raises the jump bool and leaves the rest bool as it is.
    // Otherwise a move request, strong wind or a magnitude above 0.1 ends the rest; 0.15 does,
    // 0.05 does not.
    if (a.WantsJump()) {
        if (Alive()) a.SetBool(Animal::kJumpParameter, true);
    } else if (Alive() && (a.IsMoveRequested(true) || a.IsMoveRequested(false) || a.get_MoveMagnitude() > 0.1f ||
                           a.IsInStrongWind())) {
        a.SetBool(Animal::kRestParameter, false);
    }
    return Alive();
}

bool Animal::StateAnimalHash4::EnsureEntered() {
    if (!AnimalState::EnsureEntered() || !Alive()) return false;
    AnimalAnimController& a = Owner4();
    if (!a.WantsJump()) {
        if (Alive()) a.UpdateFacingFromInput(true);
    } else if (Alive()) {
        // While the jump bool is already up, the first recorded start position is kept.
        if (!a.GetBool(Animal::kJumpParameter)) a.SetJumpStartPosition(a.transform()->position());
        a.SetBool(Animal::kJumpParameter, true);
    }
    return Alive();
}

void Animal::StateAnimalHash4::Exit() {
    AnimalState::Exit();
    if (!Alive()) return;
    Owner4().set_FlagA(false);
    // Lowered on leaving by any route, including a jump, which did not touch the rest bool.
    Owner4().SetBool(Animal::kRestParameter, false);
}

void Animal::StateAnimalHash5::Enter() {
    AnimalState::Enter();
    // Lowered at entry so that the same request cannot send the animator here a second time.
    if (Alive()) Owner4().SetBool(Animal::kDispatchParameter, false);
}

void Animal::StateAnimalHash5::OnAnimationEvent(const std::string& name) {
    AnimalState::OnAnimationEvent(name);
    if (name != Animal::AnimalCurveEvent(6)) return;
    // Raised globally without touching the owner, which is why no Alive() test precedes it.
    EventManager::Raise(GameEventId::AnimalDispatchCue);
}

// ---- the grab ----

void Animal::StateAnimalHash8::Enter() {
    AnimalState::Enter();
    if (!Alive()) return;
    // Each grab begins released, so the first event 7 takes hold, whatever an earlier grab left
    // behind.
    Owner4().SetGrabbing(false);
    Owner4().SelectNearestGripPoint();
}

bool Animal::StateAnimalHash8::EnsureEntered() {
    if (!AnimalState::EnsureEntered() || !Alive()) return false;
    // Called again on every pass while the grab lasts, not just on the frame it starts.
    if (Owner4().get_IsGrabbing()) Owner4().AttachGrabJoint();
    return true;
}

void Animal::StateAnimalHash8::OnAnimationEvent(const std::string& name) {
    AnimalState::OnAnimationEvent(name);
    if (name != Animal::AnimalCurveEvent(7) || !Alive()) return;
    AnimalAnimController& a = Owner4();
    // Event 7 alternates: the first takes hold, the second lets go. The grip point is chosen again
    // on taking hold because the body may have moved since Enter picked one.
    a.SetGrabbing(!a.get_IsGrabbing());
    if (a.get_IsGrabbing()) a.SelectNearestGripPoint();
}

}  // namespace game
