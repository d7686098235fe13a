/*
 * Gives a humanoid controller its behaviour in one animator state after another: base locomotion,
 * climbing in the align mode, rope work in the action mode, carried-light states and capsule-curve
 * states. Enter, EnterComplete, ExitBegin and Exit do one-off work, while EnsureEntered does the
 * per-frame part, moving by Time::deltaTime(). States don't call one another. They read input, set
 * animator bools as requests, and the state that answers a request usually clears its bool on
 * entry. What must outlive a state, such as flags, stored clip times and the two modes, sits on
 * the shared HumanoidAnimController. Base calls, mode changes and events may end the controller's
 * life, so Alive() is asked again before Humanoid is used after them.
 */
#include "game/characters/girl/HumanoidStates.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/girl/HandsOnStates.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/fx/LightColorTransition.h"
#include "game/triggers/AlignZoneTrigger.h"
#include "game/triggers/HumanoidActionZone.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

// A null controller gives null, and the cast is not tried on it.
Ref<HumanoidAnimController> FindHumanoid(const Ref<CharacterAnimBase>& controller) {
    return controller ? controller.As<HumanoidAnimController>() : nullptr;
}

// Humanoid is looked up from Controller, which the base constructor sets up first. It is found
// once here, so state code uses Humanoid without casting again.
HumanoidState::HumanoidState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)), Humanoid(FindHumanoid(Controller)) {}

// Allows a mode only while no blend is running. A mechanism that is not enabled keeps its old
// allowed flag, because neither branch writes to it.
template <class SharedBase>
void HumanoidSharedState<SharedBase>::UpdateAllowedFlags() {
    HumanoidAnimController& h = *Humanoid;
    if (h.AlignEnabled) h.AlignAllowed = !this->InTransition;
    if (h.ActionEnabled) h.ActionAllowed = !this->InTransition;
}

// Drops both modes and lowers their engaged bools. Callers must have checked Alive(), since
// Humanoid is dereferenced at once.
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

// The member bodies live in this source file, so each shared base needs an explicit instantiation
// here. A new base without its own line would fail at link time.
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
    // FlagG stays up from here until ExitBegin lowers it.
    Humanoid->FlagG = true;
    Humanoid->FlagH = false;
    // Takes back what the light states left on the carried light: StateHumanoidHash30 may have set
    // KeepLit and StateHumanoidHash31 may have set AutoOff.
    if (const Ref<LightColorTransition> light = Humanoid->get_CarriedLight()) {
        light->set_AutoOff(false);
        light->set_KeepLit(false);
    }
}

// The modes are left in EnterComplete here, while StateBaseHash1 leaves them straight away in
// Enter.
void HumanoidAnimController::StateBaseHash0::EnterComplete() {
    CharacterAnimStateLocomotion::EnterComplete();
    if (Alive()) LeaveModesQuietly();
}

// The base's result is dropped and true is returned whatever it said. The allowed flags are
// refreshed on every call, so they follow InTransition both into and out of a blend.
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
    // Comes last because nothing may use Humanoid after a mode exit without asking Alive() again.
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
    // Unlike UpdateAllowedFlags, this forbids the modes even when the state has settled.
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
    // Both flags are raised by jumps off: ActionFlagD in StateHumanoidHash28 on curve event 0,
    // AlignFlagC in StateHumanoidHash9::Enter. They last until this state is left.
    Humanoid->ActionFlagD = false;
    Humanoid->AlignFlagC = false;
}

// ---- #22 --------------------------------------------------------------------------------

void HumanoidAnimController::StateBaseHash22::Enter() {
    CharacterAnimStateH22::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.LocomotionSuspended = false;
    // The mode has to be read before ExitActionMode below ends it. Only when she arrives from the
    // action mode are her speeds zeroed and locomotion suspended; otherwise she keeps her speed.
    if (h.IsInAction()) {
        h.LocomotionSuspended = true;
        h.SetHorizontalSpeed(0.0f);
        h.SetVerticalSpeed(0.0f);
    }
    // The calls above may have ended the controller, so it is checked again before the modes are
    // left.
    if (!Alive()) return;
    h.ExitAlignMode(false);
    h.ExitActionMode(true);
}

// Lifts the suspension that Enter may have set. Without this it would outlast the state.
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
    // Consumes the request, so that it can't bring the animator back here once the snap is done.
    h.SetBool(kSnapRequestParameter, false);
    h.SetLookEnabled(false);
    h.get_Motor()->SetActiveMode(true);
    h.SetFlagBool(true);
    h.set_FlagM(true);
    h.BeginSnapMove();
}

// The snap advances only on settled frames; a blend in either direction holds it still. FlagN is
// rewritten on each settled frame and so follows whether a linked object exists.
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
    // The facing is flipped only on leaving, so code that runs during the snap still sees the old
    // side.
    if (Alive()) Humanoid->ToggleFacing();
}

namespace {

// The pointer may be null, and callers have to test it before use.
IPlayableCharacter* Source(HumanoidAnimController& h) { return h.get_InputProvider(); }

// A missing source counts as not AI, so RaiseClimbHold still raises its event when there is no
// source at all.
bool IsAI(HumanoidAnimController& h) {
    IPlayableCharacter* source = Source(h);
    return source != nullptr && source->IsAIControlled();
}

// The base's event 08 (the hold) for a player's source only.
void RaiseClimbHold(HumanoidAnimController& h, bool value) {
    if (IsAI(h)) return;
    // The arguments are built by the lambda, which holds its own copy of value and doesn't depend
    // on this call's parameter.
    RaiseCharacterEvent(h.WindBraceChanged, &h, [value] { return BehaviorFlagEventArgs(nullptr, false, value); });
}

}  // namespace

// ---- align: getting on -------------------------------------------------------------------

void HumanoidAnimController::AlignStateBase::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // The two modes exclude each other, so the action mode is left before aligning starts.
    // StateHumanoidHash22::Enter does the reverse.
    h.ExitActionMode(false);
    if (!Alive()) return;
    // Clears old requests as well as the jump, so that a leftover bool can't push the animator
    // straight out of the new state.
    for (const auto name : {kAlignUpParameter, kAlignDownParameter, kAlignReadyParameter, kJumpParameter})
        h.SetBool(name, false);
    h.SetLookEnabled(false);
    CharacterMotor& motor = h.Motor();
    motor.SetActiveMode(true);
    motor.set_UprightSuppressed(true);
    h.SetAligning(true);
    // SetAligning may end the controller, hence the check before the height is stored.
    if (Alive()) h.CachePositionY();
}

// Enter has already cleared the jump bool. This second clear drops one that was set while the
// entry blend was running.
void HumanoidAnimController::AlignStateBase::EnterComplete() {
    HumanoidState::EnterComplete();
    if (Alive()) Humanoid->SetBool(kJumpParameter, false);
}

// The pull toward the align target waits until the blend is over. States that override this and
// call it get the movement along with it.
bool HumanoidAnimController::AlignStateBase::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (Alive() && !InTransition) Humanoid->MoveToAlignTarget();
    return true;
}

// True when the alternative exit is enabled, a source exists and interact was released. It uses
// Humanoid unchecked, so callers ask Alive() first.
bool HumanoidAnimController::AlignStateBase::AltExitAsked() {
    HumanoidAnimController& h = *Humanoid;
    IPlayableCharacter* source = Source(h);
    return h.AlignAltExitEnabled && source != nullptr && source->WasInteractReleased(true);
}

void HumanoidAnimController::StateHumanoidHash0::Enter() {
    AlignStateBase::Enter();
    // Holds the target for as long as this state lasts; Exit unlocks it.
    if (Alive()) Humanoid->AlignTargetLocked = true;
}

// The release is noticed during blends too. The bool asks the animator for the other variant, and
// AlignAltExitRequested tells ExitBegin and Exit that the move was broken off.
bool HumanoidAnimController::StateHumanoidHash0::EnsureEntered() {
    AlignStateBase::EnsureEntered();
    if (!Alive() || !AltExitAsked()) return true;
    Humanoid->SetBool(kAlignAltExitParameter, true);
    Humanoid->AlignAltExitRequested = true;
    return true;
}

// Stores how far the clip had got, for StateHumanoidHash1 to resume from. If this state was still
// blending in when it was left, it is the animator's next state rather than its current one, so
// the time is read from there.
void HumanoidAnimController::StateHumanoidHash0::ExitBegin() {
    AlignStateBase::ExitBegin();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    if (h.AlignAltExitRequested) h.AlignAltExitTime = IsCurrent ? h.GetNormalizedTimeLoop() : h.GetNextNormalizedTimeLoop();
}

void HumanoidAnimController::StateHumanoidHash0::Exit() {
    AlignStateBase::Exit();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.AlignTargetLocked = false;
    // A finished move turns her round. A broken-off one keeps the facing, since she goes back the
    // way she came.
    if (!h.AlignAltExitRequested) h.ToggleFacing();
}

// Takes over from StateHumanoidHash0 at the mirrored point. If that clip was left at 0.3, this one
// starts at 1 - 0.3 = 0.7, so the pose carries on instead of jumping.
void HumanoidAnimController::StateHumanoidHash1::Enter() {
    AlignStateBase::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.SetBool(kAlignAltExitParameter, false);
    // The mirrored clip goes on from where the first variant was left.
    h.Play(1.0f - h.AlignAltExitTime);
}

bool HumanoidAnimController::StateHumanoidHash1::EnsureEntered() {
    AlignStateBase::EnsureEntered();
    if (Alive() && !InTransition) Humanoid->MoveToAlignTarget();
    return true;
}

// She has backed out, so the align mode ends together with this state.
void HumanoidAnimController::StateHumanoidHash1::Exit() {
    AlignStateBase::Exit();
    if (Alive()) Humanoid->ExitAlignMode(false);
}

// Only the bool is set here. AlignAltExitRequested is left alone, so this state stores no clip
// time to resume from.
bool HumanoidAnimController::StateHumanoidHash2::EnsureEntered() {
    AlignStateBase::EnsureEntered();
    if (Alive() && AltExitAsked()) Humanoid->SetBool(kAlignAltExitParameter, true);
    return true;
}

// ---- align: getting off ------------------------------------------------------------------

bool HumanoidAnimController::StateHumanoidHash4::AtLowerEnd() const {
    // Having no zone counts as not being at the lower end, which also turns off the fall check and
    // the early motor release below.
    const Ref<AlignZoneTrigger> zone = Humanoid->AlignTrigger;
    return zone && zone->IsLowerEnd();
}

// Locks the target and puts the motor in active mode, then clears the entry and exit requests that
// may have led here.
void HumanoidAnimController::StateHumanoidHash4::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.AlignTargetLocked = true;
    h.Motor().SetActiveMode(true);
    for (const auto name : {kAlignAltExitParameter, kAlignEnteredTopParameter, kAlignEnteredBottomParameter, kAlignReadyParameter})
        h.SetBool(name, false);
}

void HumanoidAnimController::StateHumanoidHash4::EnterComplete() {
    HumanoidState::EnterComplete();
    if (Alive()) Humanoid->SetBool(kReleaseParameter, false);
}

// She moves to the target only when settled, but at the lower end a fall may start on any frame,
// even in a blend.
bool HumanoidAnimController::StateHumanoidHash4::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    if (!InTransition) Humanoid->MoveToAlignTarget();
    if (AtLowerEnd()) Humanoid->TryStartFall();
    return true;
}

// The mode goes first and may end the controller. Only then does the align timer start and the
// target unlock, which pairs with the lock in Enter.
void HumanoidAnimController::StateHumanoidHash4::Exit() {
    HumanoidState::Exit();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.ExitAlignMode(false);
    if (!Alive()) return;
    h.StartAlignTimer();
    h.AlignTargetLocked = false;
}

// At the lower end the motor leaves active mode in the middle of the clip, on curve event 5. At
// other ends it stays active through this state.
void HumanoidAnimController::StateHumanoidHash4::OnAnimationEvent(const std::string& name) {
    if (name == CurveEvent(5) && AtLowerEnd()) Humanoid->Motor().SetActiveMode(false);
}

// ---- align: climbing ---------------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash5::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // Consumes the step request. Below it, BeginAlign runs only when EngageArmed is false;
    // otherwise the mode is taken as already begun.
    h.SetBool(kAlignClimbStepParameter, false);
    // Came by a mid-air grab: the mode starts here.
    if (!h.EngageArmed) h.BeginAlign();
}

// One body serves both directions, told apart by Up(). Blending frames only align and restore the
// animator speed. Settled frames read the buttons first, then the stick.
bool HumanoidAnimController::StateHumanoidHash5::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    h.CachePositionY();
    const bool up = Up();
    // IsCurrent together with InTransition means blending out, and then she is no longer held to
    // the target. On the way up, a pending alternative exit also stops the alignment, so it can't
    // pull against that move.
    if ((!IsCurrent || !InTransition) && (!up || !h.GetBool(kAlignAltExitParameter))) h.AlignToTarget();
    if (InTransition) {
        // A settled frame may have left the animator at 0, so the blend gets normal speed back.
        h.SetAnimatorSpeed(1.0f);
        return true;
    }
    h.LookAtBehind(true, h.AlignLookDistance);
    IPlayableCharacter* source = Source(h);
    if (h.button2Flag && !h.inFlagZone && source != nullptr && source->WasButton2Pressed()) {
        h.SetAnimatorSpeed(1.0f);
        h.SetBool(kSecondaryButtonParameter, true);
    } else if (h.WantsJump()) {
        h.SetAnimatorSpeed(1.0f);
        // The same jump press asks for the alternative exit when both align options are on, and
        // for a plain jump otherwise.
        h.SetBool(h.AlignAltExitEnabled && h.AlignOptionB ? kAlignAltExitParameter : kJumpParameter, true);
    }
    const float y = h.get_InputY();
    // Turns the stick into a push along this state's direction. In the downward variant y = -0.6
    // gives along = 0.6, which climbs down. Values from -0.1 to 0.1 count as no input.
    const float along = up ? y : -y;
    if (along > 0.1f) {
        // At the limit or the exit the speed keeps its last value.
        if (!h.CanClimb(up) || (up ? h.AlignExitUp : h.AlignExitDown)) return true;
        const Ref<Transform> t = h.transform();
        // Movement follows her own up axis, so it also works on a tilted structure. With a
        // ClimbSpeed of 2 and a frame of 0.02 s she moves 0.04 units.
        t->set_position(t->position() + t->up() * ((up ? 1.0f : -1.0f) * h.ClimbSpeed * Time::deltaTime()));
        h.SetAnimatorSpeed(1.0f);
    } else if (along < -0.1f) {
        // Pushing against the direction freezes the clip only once AlignReady is set. Until then
        // it plays on toward the point where she can change direction.
        h.SetAnimatorSpeed(h.AlignReady ? 0.0f : 1.0f);
    } else {
        h.SetAnimatorSpeed(0.0f);
    }
    return true;
}

// A slide that needs no input. She is held to the target even during blends and goes down at
// ClimbSlideSpeed until CanClimb(false) fails or AlignExitDown is set.
bool HumanoidAnimController::StateHumanoidHash7::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    h.AlignToTarget();
    if (!InTransition) h.LookAtBehind(true, h.AlignLookDistance);
    if (h.CanClimb(false) && !h.AlignExitDown) {
        const Ref<Transform> t = h.transform();
        t->set_position(t->position() - t->up() * (h.ClimbSlideSpeed * Time::deltaTime()));
    }
    return true;
}

bool HumanoidAnimController::StateHumanoidHash8::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (Alive() && !InTransition) Humanoid->LookAtBehind(true, Humanoid->AlignLookDistance);
    return true;
}

// Clears the alternative-exit request on leaving, so the next align state doesn't find it already
// set.
void HumanoidAnimController::StateHumanoidHash8::Exit() {
    HumanoidState::Exit();
    if (Alive()) Humanoid->SetBool(kAlignAltExitParameter, false);
}

// ---- align: the jump off -----------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash9::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.airborneFlag = true;
    h.AlignFlagC = true;
    h.set_FlagO(true);
    h.SetFlagBool(false);
    // Curve event 4 toggles the turn, so both flags must start at false or the first event would
    // end a turn that never began.
    h.AlignHangFlagA = h.AlignHangFlagB = false;
    // Up and away from the structure: 0.4 of the gravity's size upward by default.
    const Vector3 tracked = h.GetTrackedVelocity();
    // The tracked speed's full size takes the sign of its x part, and then the step speed is taken
    // off in the facing direction. With a tracked velocity of (3, 4, 0), a step speed of 1 and a
    // facing sign of +1 this gives 5 - 1 = 4.
    h.SetHorizontalSpeed(tracked.magnitude() * Mathf::Sign(tracked.x) - h.GetStepSpeed() * h.GetFacingSign());
    // Gravity's y is negative, so the minus makes the speed point up. With y = -10 and a factor of
    // 0.4 it is 4.
    h.SetVerticalSpeed(-h.AlignHangJump * h.Motor().GetGravity().y);
    h.SetJumpStartPosition(h.transform()->position());
    h.UpdateTrajectoryDebug();
    h.SetBool(kJumpParameter, false);
    // Off only during the entry blend; EnterComplete turns it on again.
    h.set_UseCurrentStateLength(false);
    h.ClearCounter();
}

// Only now does aligning end and the motor leave active mode, because EnsureEntered holds her to
// the align target until this state is the current one.
void HumanoidAnimController::StateHumanoidHash9::EnterComplete() {
    HumanoidState::EnterComplete();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.SetAligning(false);
    if (!Alive()) return;
    h.SetLookEnabled(false);
    h.Motor().SetActiveMode(false);
    h.ApplyCapsuleCurves(false, true, true, true);
    h.set_UseCurrentStateLength(true);
}

bool HumanoidAnimController::StateHumanoidHash9::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    // While blending in she still sticks to the structure. Once this state is current she flies,
    // and AlignHangFlagB tells the air control whether the turn is finished.
    if (IsCurrent)
        h.UpdateAirControl(h.AlignHangFlagB);
    else
        h.AlignToTarget();
    if (!Alive()) return true;
    h.LookAtBehind(!IsCurrent, h.AlignLookDistance);
    // Rotates only between the first and second curve event 4.
    if (h.AlignHangFlagA) {
        h.set_RotateAxis(h.transform()->up());
        h.set_FlagK(false);
        h.RotateStep(true, false, false, h.AlignTurnFraction);
    }
    return true;
}

// The mode ends as soon as the state starts to blend out, not in Exit. ExitAlignMode stands last
// because Humanoid may not be used after it without a new check.
void HumanoidAnimController::StateHumanoidHash9::ExitBegin() {
    HumanoidState::ExitBegin();
    if (!Alive()) return;
    Humanoid->SetLookEnabled(true);
    Humanoid->set_FlagO(false);
    Humanoid->ExitAlignMode(false);
}

// Event 4 works as a toggle. The first one sets AlignHangFlagA, which starts the turn, and
// returns. The second clears it, flips the facing, marks the turn as done and arms a new grab.
void HumanoidAnimController::StateHumanoidHash9::OnAnimationEvent(const std::string& name) {
    if (name != CurveEvent(4)) return;
    HumanoidAnimController& h = *Humanoid;
    const bool wasTurning = h.AlignHangFlagA;
    h.AlignHangFlagA = !wasTurning;
    if (!wasTurning) return;
    h.ToggleFacing();
    h.AlignHangFlagB = true;
    h.SetFlagBool(true);
    // StateHumanoidHash5, StateHumanoidHash24 and StateHumanoidHash29 begin their mode on entry
    // only while this is false.
    h.EngageArmed = true;
    h.OnPlatformExit(nullptr);
}

// ---- align: the hold ---------------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash10::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    // Set before the event here and cleared after it in ExitBegin, so listeners see HoldActive as
    // true at both ends of the hold.
    Humanoid->set_HoldActive(true);
    RaiseClimbHold(*Humanoid, true);
}

bool HumanoidAnimController::StateHumanoidHash10::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    h.AlignToTarget();
    IPlayableCharacter* source = Source(h);
    // Letting go of the button ends the hold, but only for a source that is not AI. An AI's bool
    // is not cleared here.
    if (h.button2Flag && source != nullptr && !source->IsAIControlled() && !source->IsButton2Held())
        h.SetBool(kSecondaryButtonParameter, false);
    return true;
}

void HumanoidAnimController::StateHumanoidHash10::ExitBegin() {
    HumanoidState::ExitBegin();
    if (!Alive()) return;
    RaiseClimbHold(*Humanoid, false);
    // Listeners to the event may have ended the controller, so it is checked once more.
    if (Alive()) Humanoid->set_HoldActive(false);
}

namespace {

// Without a source there is no press, so the state just goes on.
bool InteractPressed(HumanoidAnimController& h) {
    IPlayableCharacter* source = h.get_InputProvider();
    return source != nullptr && source->WasInteractPressed();
}

bool InteractReleased(HumanoidAnimController& h) {
    IPlayableCharacter* source = h.get_InputProvider();
    return source != nullptr && source->WasInteractReleased(true);
}

// The hands take the rope: the mode on and game event 13 from her object.
void TakeRope(HumanoidAnimController& h) {
    // The Ref has to exist before SetInAction, which may end the controller. Afterwards it tells
    // whether h can still be used for the event.
    const Ref<HumanoidAnimController> alive(&h);
    h.SetInAction(true);
    if (!alive) return;
    EventManager::Raise(GameEventId::RopeTaken, h.gameObject());
}

// The rope's counterpart of AtLowerEnd, read from the action zone; no zone means false.
bool AtLowerRopeEnd(HumanoidAnimController& h) {
    const Ref<HumanoidActionZone> zone = h.ActionBody;
    return zone && zone->IsLowerEnd();
}

// While settled: toward the grab target, then along the rope when she holds it.
void FollowTake(HumanoidAnimController& h, bool inTransition, bool hang) {
    // Nothing moves during a blend. The hang argument picks between hanging from the segment and
    // dropping to it with slot 2.
    if (inTransition) return;
    h.MoveToActionTarget();
    // Checked after the move, because until curve event 0 puts her in the action mode there is no
    // rope hold to follow.
    if (!h.IsInAction()) return;
    if (hang)
        h.HangFromSegment(false, false);
    else
        h.DropToSegment(2);
}

}  // namespace

// ---- rope: taking it ---------------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash13::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.SetBool(kActionStartAParameter, false);
    h.SetBool(kActionReadyParameter, false);
    h.SetLookEnabled(false);
    h.Motor().SetActiveMode(true);
    h.CachePositionY();
}

bool HumanoidAnimController::StateHumanoidHash13::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    // A fresh press cancels the pending ActionStartValue. If no press comes, ExitBegin turns that
    // value into a request for kActionStateAParameter.
    if (h.ActionStartValue && InteractPressed(h)) h.ActionStartValue = false;
    if (!InTransition) {
        h.MoveToActionTarget();
        // A release asks for the way back. The flag makes ExitBegin store the clip time for
        // StateHumanoidHash14.
        if (InteractReleased(h)) {
            h.SetBool(kActionStateAParameter, true);
            h.ActionStateFlagA = true;
        }
        if (h.IsInAction()) h.DropToSegment(2);
    }
    return true;
}

void HumanoidAnimController::StateHumanoidHash13::ExitBegin() {
    HumanoidState::ExitBegin();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // A release has priority over a pending start value. Its time comes from the next state if
    // this one is left while still blending in, as in StateHumanoidHash0.
    if (h.ActionStateFlagA) {
        h.ActionStateValue = IsCurrent ? h.GetNormalizedTimeLoop() : h.GetNextNormalizedTimeLoop();
    } else if (h.ActionStartValue) {
        h.SetBool(kActionStateAParameter, true);
        h.ActionStartValue = false;
    }
}

// She holds the rope from this point of the clip on, not from the start of the state.
void HumanoidAnimController::StateHumanoidHash13::OnAnimationEvent(const std::string& name) {
    if (name == CurveEvent(0)) TakeRope(*Humanoid);
}

// Plays the taking in reverse from the mirrored time. If StateHumanoidHash13 was left at 0.25,
// this clip starts at 0.75.
void HumanoidAnimController::StateHumanoidHash14::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.SetBool(kActionStateAParameter, false);
    h.Play(1.0f - h.ActionStateValue);
}

bool HumanoidAnimController::StateHumanoidHash14::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (Alive()) FollowTake(*Humanoid, InTransition, false);
    return true;
}

void HumanoidAnimController::StateHumanoidHash14::Exit() {
    HumanoidState::Exit();
    if (Alive()) Humanoid->ExitActionMode(false);
}

// Lets go of the rope in mid-clip. The Ref is taken first, because SetInAction(false) may end the
// controller before ActionReady is cleared.
void HumanoidAnimController::StateHumanoidHash14::OnAnimationEvent(const std::string& name) {
    if (name != CurveEvent(0)) return;
    const Ref<HumanoidAnimController> alive = Humanoid;
    Humanoid->SetInAction(false);
    if (alive) Humanoid->ActionReady = false;
}

// ---- rope: hand over hand ----------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash15::Enter() {
    HumanoidState::Enter();
    if (Alive()) Humanoid->SetBool(kActionStateBParameter, false);
}

// Moves her sideways along the rope. A release of interact comes before any movement, and turning
// is tried only when she isn't pushing forward.
bool HumanoidAnimController::StateHumanoidHash15::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    if (InTransition) {
        h.SetAnimatorSpeed(1.0f);
        return true;
    }
    h.DropToSegment(2);
    if (InteractReleased(h)) {
        h.SetBool(kActionStateAParameter, true);
        return true;
    }
    // Direction() turns the input into a push along this state's way. With a direction of -1, x =
    // -0.8 gives 0.8 and moves her toward -x.
    const float along = h.get_InputX() * Direction();
    if (along > 0.1f) {
        const Ref<Transform> t = h.transform();
        t->set_position(t->position() + Vector3::right * (Direction() * h.StateMoveSpeed * Time::deltaTime()));
        h.SetAnimatorSpeed(1.0f);
    } else if (h.UpdateFacingFromInput(true)) {
        return true;
    } else if (along < -0.1f) {
        // As in climbing, the clip stops on an opposite push only when ActionReady is set; until
        // then it plays on.
        h.SetAnimatorSpeed(h.ActionReady ? 0.0f : 1.0f);
    } else {
        h.SetAnimatorSpeed(0.0f);
    }
    return true;
}

// ---- rope: leaving -----------------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash17::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    // Clears the leave and zone-entry requests so they can't fire again after this state.
    for (const auto name : {kActionStateAParameter, kZoneEntryAParameter, kActionReadyParameter}) Humanoid->SetBool(name, false);
}

bool HumanoidAnimController::StateHumanoidHash17::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (Alive()) FollowTake(*Humanoid, InTransition, false);
    return true;
}

void HumanoidAnimController::StateHumanoidHash17::Exit() {
    HumanoidState::Exit();
    if (Alive()) Humanoid->ExitActionMode(false);
}

// The hold ends at curve event 0, and from then on FollowTake only moves her to the target. The
// rest of the mode is left in Exit.
void HumanoidAnimController::StateHumanoidHash17::OnAnimationEvent(const std::string& name) {
    if (name == CurveEvent(0)) Humanoid->SetInAction(false);
}

// ---- rope: one hand, turning -------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash18::Enter() {
    HumanoidState::Enter();
    if (Alive()) Humanoid->SetBool(kActionStateAParameter, false);
}

bool HumanoidAnimController::StateHumanoidHash18::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    IPlayableCharacter* source = h.get_InputProvider();
    if (source != nullptr && source->IsTopAction(2)) h.SetBool(kActionStateBParameter, true);
    // The slot is cleared on each call and set again below only on a settled frame with a press,
    // so one press keeps it up for a single frame.
    h.SetActionSlot(2, false);
    if (InTransition) return true;
    // The hand nearer the rope: the right one facing -x.
    h.DropToSegment(h.IsFacingRight() ? 0 : 1);
    if (InteractPressed(h)) h.SetActionSlot(2, true);
    return true;
}

void HumanoidAnimController::StateHumanoidHash20::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    Humanoid->SetBool(kTurnParameter, false);
    Humanoid->ClearCounter();
}

// The rotation also runs during blends, while the rope is followed only when settled. The speed is
// forced to 1 because StateHumanoidHash15 may have left the animator at 0.
bool HumanoidAnimController::StateHumanoidHash20::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    if (!InTransition) h.DropToSegment(2);
    h.SetAnimatorSpeed(1.0f);
    h.RotateStep(false, false, false, 1.0f);
    return true;
}

// ---- rope: the second way of taking it ---------------------------------------------------

void HumanoidAnimController::StateHumanoidHash22::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // Leaves the align mode before the rope is taken, the mirror of AlignStateBase::Enter.
    h.ExitAlignMode(false);
    if (!Alive()) return;
    for (const auto name : {kActionStartBParameter, kActionStartCParameter, kActionReadyParameter, kJumpParameter})
        h.SetBool(name, false);
    h.SetLookEnabled(false);
    h.Motor().SetActiveMode(true);
    h.fallCheckEnabled = true;
    h.InRopeHang = false;
    h.CachePositionY();
}

// Passes the grab to the rope as a jolt once the entry is complete, and drops a jump bool that was
// set during the blend.
void HumanoidAnimController::StateHumanoidHash22::EnterComplete() {
    HumanoidState::EnterComplete();
    if (!Alive()) return;
    Humanoid->RopeGrabJolt();
    Humanoid->SetBool(kJumpParameter, false);
}

// Follows the rope by hanging from it, where StateHumanoidHash14 and StateHumanoidHash17 drop to a
// segment.
bool HumanoidAnimController::StateHumanoidHash22::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (Alive()) FollowTake(*Humanoid, InTransition, true);
    return true;
}

void HumanoidAnimController::StateHumanoidHash22::OnAnimationEvent(const std::string& name) {
    if (name == CurveEvent(0)) TakeRope(*Humanoid);
}

void HumanoidAnimController::StateHumanoidHash23::Exit() {
    HumanoidState::Exit();
    if (Alive()) Humanoid->ToggleFacing();
}

// ---- rope: hanging and climbing ----------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash24::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.InRopeHang = true;
    // Hanging and swinging use different drag. StateHumanoidHash29 sets its own value and puts
    // this one back on exit.
    h.SetRopeDrag(h.RopeDragHang);
    // Came by a mid-air catch: the mode starts here.
    if (!h.EngageArmed) h.BeginAction();
}

void HumanoidAnimController::StateHumanoidHash25::Enter() {
    HumanoidState::Enter();
    if (Alive()) Humanoid->InRopeHang = false;
}

// Hanging, lean and the stored height are updated on every frame, blends included. After that the
// first match wins: turn, jump, swing, climb, then idle or reversing. Most branches return so that
// a later one can't overwrite the animator speed.
bool HumanoidAnimController::StateHumanoidHash24::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    h.HangFromSegment(false, h.SwingInput);
    h.UpdateSwingLean();
    h.CachePositionY();
    if (InTransition) {
        h.SetAnimatorSpeed(1.0f);
        return true;
    }
    const bool near = h.IsRopeNearVertical();
    // While the turn timer runs, no new turn, jump or climb may start.
    const bool turning = h.IsActionTimerRunningB();
    if (!turning && h.ActionReady && InteractPressed(h)) {
        h.StartRopeTurn();
        return true;
    }
    if (!turning && !h.ActionFlagE && h.WantsJump()) {
        h.SetAnimatorSpeed(1.0f);
        h.SetBool(kJumpParameter, true);
        return true;
    }
    // Pushing harder than RopeSwingStartMagnitude starts the swing. StateHumanoidHash29 uses the
    // same limit to come back, so the two states don't both want control at one input.
    if (h.RopeSwingEnabled && h.get_MoveMagnitude() > h.RopeSwingStartMagnitude) {
        h.SetAnimatorSpeed(1.0f);
        h.SetBool(kSwingParameter, true);
        return true;
    }
    const bool up = Up();
    const float along = up ? h.get_InputY() : -h.get_InputY();
    // Climbing needs the rope close to vertical, so she can't climb in mid-swing.
    if (near && !turning && along > 0.1f) {
        // Up the rope is against its direction (which points down from the anchor).
        if (!(up ? h.ActionExitA : h.ActionExitB)) {
            const Ref<Transform> t = h.transform();
            // With the rope direction at (0, -1, 0), a speed of 2 and a frame of 0.02 s, the
            // upward variant scales it by -0.04 and she rises 0.04 units.
            t->set_position(t->position() + h.GetRopeDirection() * ((up ? -1.0f : 1.0f) * h.RopeClimbSpeed * Time::deltaTime()));
        }
        // Reached at an exit too: there she stays in place, but the segments are still cleared and
        // the clip keeps playing.
        h.ClearRopeSegments();
        h.SetAnimatorSpeed(1.0f);
        return true;
    }
    // A turn or a pending jump keeps the animator speed it has; freezing the clip here could hold
    // it up.
    if (turning || h.GetBool(kJumpParameter)) return true;
    if (along < -0.1f)
        h.SetAnimatorSpeed(h.ActionReady ? 0.0f : 1.0f);
    else
        h.SetAnimatorSpeed(0.0f);
    return true;
}

void HumanoidAnimController::StateHumanoidHash24::OnAnimationEvent(const std::string& name) {
    if (name == CurveEvent(1)) Humanoid->RopeGrabJolt();
}

// ---- rope: leaving at an end zone --------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash26::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.InRopeHang = false;
    for (const auto name : {kActionStateAParameter, kZoneEntryBParameter, kZoneEntryCParameter, kActionReadyParameter})
        h.SetBool(name, false);
}

void HumanoidAnimController::StateHumanoidHash26::EnterComplete() {
    HumanoidState::EnterComplete();
    if (!Alive()) return;
    Humanoid->RopeGrabJolt();
    Humanoid->CachePositionY2();
}

// While she holds the rope she hangs from it. After curve event 0 has released it, a fall may
// start, but only at the lower end.
bool HumanoidAnimController::StateHumanoidHash26::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive() || InTransition) return true;
    HumanoidAnimController& h = *Humanoid;
    h.MoveToActionTarget();
    if (h.IsInAction())
        h.HangFromSegment(false, false);
    else if (AtLowerRopeEnd(h))
        h.TryStartFall();
    return true;
}

void HumanoidAnimController::StateHumanoidHash26::Exit() {
    HumanoidState::Exit();
    if (Alive()) Humanoid->ExitActionMode(false);
}

void HumanoidAnimController::StateHumanoidHash26::OnAnimationEvent(const std::string& name) {
    HumanoidAnimController& h = *Humanoid;
    if (name == CurveEvent(1)) {
        h.RopeGrabJolt();
    } else if (name == CurveEvent(0)) {
        // Taken before SetInAction, which may end the controller. The motor is touched only if she
        // is still there.
        const Ref<HumanoidAnimController> alive = Humanoid;
        h.SetInAction(false);
        if (alive && AtLowerRopeEnd(h)) h.Motor().SetActiveMode(false);
    }
}

// ---- rope: the jump off ------------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash28::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.InRopeHang = false;
    h.airborneFlag = true;
    // Stops StateHumanoidHash29 from hanging her on the rope while it still runs alongside this
    // state in the blend. Exit clears it.
    h.ActionStateFlag = true;
    h.SetApplyRootMotion(false);
    h.SetBool(kJumpParameter, false);
    // The forward speed follows the facing: with a RopeJumpForward of 3 and a facing sign of -1 it
    // is -3. The rope's own speed is handed over separately as the carrier speed.
    h.SetHorizontalSpeed(h.RopeJumpForward * h.GetFacingSign());
    h.set_CarrierSpeed(h.GetRopeSpeed());
    h.SetVerticalSpeed(-h.Motor().GetGravity().y * h.RopeJumpUp);
    // Taken once on entry. EnsureEntered moves her by it until the hold ends, so the path of the
    // take-off doesn't change with later input.
    h.JumpOffVelocity = h.GetTrackedVelocity();
    h.SetAnimatorSpeed(1.0f);
}

void HumanoidAnimController::StateHumanoidHash28::EnterComplete() {
    HumanoidState::EnterComplete();
    if (Alive()) Humanoid->CachePositionY2();
}

bool HumanoidAnimController::StateHumanoidHash28::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    // Two phases. Until curve event 0 the stored take-off velocity carries her; after it the air
    // control takes over, but not while a blend runs.
    if (h.IsInAction()) {
        h.UpdateSwingLean();
        h.AddExternalOffset(h.JumpOffVelocity * Time::deltaTime());
    } else if (!InTransition) {
        h.UpdateAirControl(true);
    }
    return true;
}

void HumanoidAnimController::StateHumanoidHash28::Exit() {
    HumanoidState::Exit();
    if (!Alive()) return;
    Humanoid->ActionStateFlag = false;
    Humanoid->ExitActionMode(false);
}

void HumanoidAnimController::StateHumanoidHash28::OnAnimationEvent(const std::string& name) {
    if (name != CurveEvent(0)) return;
    const Ref<HumanoidAnimController> alive = Humanoid;
    HumanoidAnimController& h = *Humanoid;
    // The real release from the rope. The motor, jump start and flags are set before
    // SetInAction(false), because that call may end the controller. The mode event goes out last,
    // when the state is complete.
    h.Motor().SetActiveMode(false);
    h.SetLookEnabled(true);
    h.SetJumpStartPosition(h.transform()->position());
    h.SetFlagBool(true);
    h.airborneFlag = true;
    h.ActionFlagD = true;
    h.SetInAction(false);
    if (!alive) return;
    h.SetSwingInput(false);
    h.UpdateTrajectoryDebug();
    h.RaiseModeEvent(h.ActionChanged, 4, h.ActionTarget);
}

// ---- rope: swinging ----------------------------------------------------------------------

void HumanoidAnimController::StateHumanoidHash29::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.SetRopeDrag(h.RopeDragSwing);
    // Starts the swing with no pump armed.
    h.PumpBackArmed = h.PumpForwardArmed = false;
    h.PumpPassed = true;
    // EnsureEntered won't let the swing end until this blend has stopped.
    h.StartReleaseBlend();
    h.SetBool(kSwingParameter, true);
    if (!h.EngageArmed) h.BeginAction();
}

void HumanoidAnimController::StateHumanoidHash29::EnterComplete() {
    HumanoidState::EnterComplete();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // The clip stands still from here on, as UpdateSwingPose sets the pose from the rope.
    h.SetAnimatorSpeed(0.0f);
    h.SetSwingInput(true);
    // The pose jumps to the rope's angle.
    h.UpdateSwingPose(true);
}

// She hangs on and may jump even during blends; the rest needs a settled state. A jump takes
// priority over a turn, and neither is accepted while the turn timer runs.
bool HumanoidAnimController::StateHumanoidHash29::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    if (!h.ActionStateFlag) h.HangFromSegment(false, true);
    h.CachePositionY();
    const bool turning = h.IsActionTimerRunningB();
    if (!turning && h.WantsJump()) {
        h.SetAnimatorSpeed(1.0f);
        // Brings the pose into range before the clip starts running again for the jump.
        h.ClampSwingPose();
        h.SetBool(kJumpParameter, true);
        return true;
    }
    if (InTransition) return true;
    if (h.StateChanged) {
        // The arguments live on the stack, so listeners may use them only during the call. A
        // listener may also end the controller, hence the check after it.
        GameEventArgs args;
        h.StateChanged(&h, &args);
        if (!Alive()) return true;
    }
    h.UpdateSwingLean();
    h.UpdateSwingPose(false);
    if (!turning && h.ActionReady && InteractPressed(h)) {
        h.StartRopeTurn();
        return true;
    }
    if (!h.IsReleaseBlendStopped()) return true;
    // Back to hanging takes a nearly upright lean, a clear vertical push and a total push below
    // the swing limit. With a lean limit of 0.1 and a swing limit of 0.8, a lean of 0.05 with y =
    // 0.7 and a magnitude of 0.7 ends the swing.
    if (std::fabs(h.GetFloat(kSwingLeanParameter)) < h.RopeLeanThreshold && std::fabs(h.get_InputY()) > 0.5f &&
        h.get_MoveMagnitude() < h.RopeSwingStartMagnitude)
        h.SetBool(kSwingParameter, false);
    return true;
}

// The swing itself is driven here, apart from EnsureEntered, and pauses during blends and turns.
void HumanoidAnimController::StateHumanoidHash29::LateTick() {
    if (Alive() && !InTransition && !Humanoid->IsActionTimerRunningB()) Humanoid->SwingUpdate(false);
}

void HumanoidAnimController::StateHumanoidHash29::Exit() {
    HumanoidState::Exit();
    if (!Alive()) return;
    // Puts the pose back to 0.5 and restores the hanging drag, whichever state comes next.
    Humanoid->SwingPose = 0.5f;
    Humanoid->SetRopeDrag(Humanoid->RopeDragHang);
}

// ---- light states ------------------------------------------------------------------------

bool HumanoidAnimController::StateHumanoidHash30::FallCheckWhenSettled() {
    // Returns false only when a fall has really started, so that EnsureEntered can report it to
    // its caller. FlagH is lowered then, if she is still alive.
    if (InTransition) return true;
    if (!Humanoid->TryStartFall()) return true;
    if (Alive()) Humanoid->FlagH = false;
    return false;
}

void HumanoidAnimController::StateHumanoidHash30::EnterComplete() {
    HumanoidState::EnterComplete();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.FlagH = false;
    h.FlagG = true;
    h.SetBool(kLightOnRequestParameter, false);
    if (const Ref<LightColorTransition> light = h.CarriedLight) {
        light->SetLit(true);
        // Also starts the light's clip along with switching it on. KeepLit, set below, is what
        // StateHumanoidHash31 checks before it gives up the light.
        light->PlayClip(true);
        // Lit on the move: it stays lit when she pushes sideways later.
        if (h.get_MoveMagnitude() > 0.1f) light->set_KeepLit(true);
    }
}

bool HumanoidAnimController::StateHumanoidHash30::EnsureEntered() {
    // The fall check is skipped when the base returns false, and the answer is still true.
    if (!HumanoidState::EnsureEntered() || !Alive()) return true;
    return FallCheckWhenSettled();
}

void HumanoidAnimController::StateHumanoidHash30::Exit() {
    HumanoidState::Exit();
    if (!Alive()) return;
    // The light is lit only while this state lasts; the override of StateHumanoidHash31 is a
    // separate switch.
    if (const Ref<LightColorTransition> light = Humanoid->CarriedLight) light->SetLit(false);
}

void HumanoidAnimController::StateHumanoidHash31::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    h.FlagH = true;
    h.FlagG = true;
    // The override holds until Exit takes it back.
    if (const Ref<LightColorTransition> light = h.CarriedLight) light->SetOverride(true);
}

bool HumanoidAnimController::StateHumanoidHash31::EnsureEntered() {
    if (!HumanoidState::EnsureEntered() || !Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    // Checked even while blending.
    if (h.TryStartFall()) {
        if (Alive()) h.FlagH = false;
        return false;
    }
    if (!Alive() || InTransition) return true;
    const Ref<LightColorTransition> light = h.CarriedLight;
    // A sideways push above 0.1 ends the light hold unless KeepLit is set. Having no light counts
    // as not kept, so FlagH drops then too.
    if (std::fabs(h.get_InputX()) > 0.1f && !(light && light->get_KeepLit())) {
        h.FlagH = false;
        if (light) light->set_AutoOff(true);
    }
    return true;
}

void HumanoidAnimController::StateHumanoidHash31::Exit() {
    HumanoidState::Exit();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    const Ref<LightColorTransition> light = h.CarriedLight;
    if (!light) return;
    light->SetOverride(false);
    h.SetBool(kLightHoldParameter, false);
    h.SetBool(kLightHoldUpParameter, false);
}

void HumanoidAnimController::StateHumanoidHash32::Enter() {
    HumanoidState::Enter();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // Lowered at the start of the throw; FlagH follows only when curve event 16 lets go of the
    // light.
    h.FlagG = false;
    h.SetBool(kLightThrowRequestParameter, false);
    if (const Ref<LightColorTransition> light = h.CarriedLight) light->ShowExtra();
}

void HumanoidAnimController::StateHumanoidHash32::OnAnimationEvent(const std::string& name) {
    if (name != CurveEvent(16)) return;
    HumanoidAnimController& h = *Humanoid;
    h.FlagH = false;
    // Looked up afresh: the carried one may have been swapped since the start.
    if (const Ref<LightColorTransition> light = h.GetComponent<LightColorTransition>()) light->ThrowLight();
}

// ---- capsule-curve states ----------------------------------------------------------------

void HumanoidAnimController::StateGirlHash37::EnterComplete() {
    HumanoidState::EnterComplete();
    if (!Alive()) return;
    HumanoidAnimController& h = *Humanoid;
    // The hands are engaged without a target and let go again in Exit.
    EngageHands(h, nullptr);
    h.SetAction(false);
    h.SetBool(kJumpParameter, false);
    h.SetBool(kTurnParameter, false);
}

// The capsule follows the clip's curves on every frame, blends included, so its shape doesn't jump
// when the state changes.
bool HumanoidAnimController::StateGirlHash37::EnsureEntered() {
    HumanoidState::EnsureEntered();
    if (!Alive()) return true;
    HumanoidAnimController& h = *Humanoid;
    h.ApplyCapsuleCurves(false, true, true, true);
    // The animator leaves the state with her hands free: she backs off what is ahead.
    if (IsCurrent && InTransition && !h.HandsEngaged) {
        h.StepBackward();
        // If something is still ahead after the step back, the action is switched on again, which
        // EnterComplete had switched off.
        if (h.CastForwardFrom(1.0f)) h.SetAction(true);
    }
    return true;
}

void HumanoidAnimController::StateGirlHash37::ExitBegin() {
    HumanoidState::ExitBegin();
    if (!Alive()) return;
    // Gives the next state normal speed, whatever this one left.
    Humanoid->SetAnimatorSpeed(1.0f);
    Humanoid->SetBool(kCapsuleExitParameter, false);
}

void HumanoidAnimController::StateGirlHash37::Exit() {
    HumanoidState::Exit();
    if (Alive()) ReleaseHands(*Humanoid);
}

// Applies only the curves and doesn't call the base's EnsureEntered, unlike StateGirlHash37.
bool HumanoidAnimController::StateGirlHash38::EnsureEntered() {
    if (Alive()) Humanoid->ApplyCapsuleCurves(false, true, true, true);
    return true;
}

}  // namespace game
