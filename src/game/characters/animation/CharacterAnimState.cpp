/*
 * Drives a character's animator states by reading and writing its CharacterAnimBase and motor: the
 * state objects hold no results of their own, only hooks that set animator bools, motor switches
 * and shared fields. A hook often prepares something that another one undoes or consumes,
 * sometimes in a different state: the jump switches ground handling off, and the airborne and
 * landing states bring parts of it back. Requests travel the same way, so groundBelowFlag carries
 * a jump from the turn into idle, locomotion or landing. Calls into the controller can end with
 * the character destroyed, which is why Alive() is asked again between steps.
 */
#include "game/characters/animation/CharacterAnimState.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/LedgeTrigger.h"

namespace game {

namespace {
using Base = CharacterAnimBase;

// The braced list exists only for the duration of the call, which is enough because the names are
// used at once and not kept.
void ClearBools(CharacterAnimBase& c, std::initializer_list<const char*> names) {
    for (const char* name : names) c.SetBool(name, false);
}

// The input source's button 2 went down, where the input-action bool may be set by it.
bool WantsInputAction(CharacterAnimBase& c) {
    // Both flags are tested before the input source is asked, and a character without a source
    // simply gets false, so callers need no null check of their own.
    if (!c.inputActionEnabled || c.inFlagZone) return false;
    IPlayableCharacter* source = c.get_InputProvider();
    return source != nullptr && source->WasButton2Pressed();
}
}  // namespace

// ---- the base ----------------------------------------------------------------------------

CharacterAnimState::CharacterAnimState(Ref<GameObject> owner) : AnimStateBase(std::move(owner)) {
    // With an empty owner the controller stays empty too, and Alive() is false from the start.
    if (Owner) Controller = Owner->GetComponent<CharacterAnimBase>();
}

CharacterAnimBase& CharacterAnimState::Character() const { return *Controller; }

CharacterMotor& CharacterAnimState::Motor() const {
    // The local Ref ends with this call, so the returned reference is good only while something
    // else holds the motor. Use it within one hook and fetch it again in the next, as the hooks
    // here do.
    const Ref<CharacterMotor> m = Controller->get_Motor();
    return *m;
}

void CharacterAnimState::StoreJumpStart() const { Controller->SetJumpStartPosition(Controller->transform()->position()); }

// ---- idle base ---------------------------------------------------------------------------

void CharacterAnimStateIdle::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    // A jump asked for while turning or hanging is taken now.
    if (c.groundBelowFlag) {
        c.SetBool(Base::kJumpParameter, true);
        // Cleared once the request has become the jump bool, so that one press gives one jump.
        c.groundBelowFlag = false;
    }
    ClearBools(c, {Base::kIdleResetParameter, Base::kReleaseParameter, Base::kFallParameter});
    CharacterMotor& m = Motor();
    m.set_GroundContactAllowed(true);
    m.set_GravityScaleOverride(-1.0f);
    c.SetFlagBool(false);
}

void CharacterAnimStateIdle::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.SetAnimatorSpeed(1.0f);
    c.ClearMoveSmoothing();
    c.InteractionAllowed = true;
    c.StopInputRamp();
    // Several states write their own drive mode: 1 here, 0 in locomotion, 2 in landing and 3 in
    // the drop. Idle and locomotion both leave 5 behind in Exit.
    c.SlideDrive().driveMode = 1;
    c.ScheduleNextRule();
    c.ReleaseLedgeHang();
    // The calls above can take the character away, so the look switches wait for this check.
    if (!Alive()) return;
    c.SetLookEnabled(true);
    c.SetLookActive(true);
}

bool CharacterAnimStateIdle::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    // During a transition the answer is true at once: a derived state may do its own work, but no
    // fall is started and no rule is picked until the blend is over.
    if (InTransition) return true;
    CharacterAnimBase& c = Character();
    c.CachePositionY();
    c.ResetFallHeight();
    if (c.TryStartFall() || !Alive()) return false;
    // A rule action picked now takes over the frame.
    return !c.UpdateRules();
}

void CharacterAnimStateIdle::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    c.InteractionAllowed = false;
    c.SetRuleLayerActive(false, true);
}

void CharacterAnimStateIdle::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    c.StopRuleTimer();
    c.inputLocked = false;
    c.StopStandStart();
    c.SlideDrive().driveMode = 5;
}

// ---- locomotion base ---------------------------------------------------------------------

void CharacterAnimStateLocomotion::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    if (c.groundBelowFlag) {
        c.SetBool(Base::kJumpParameter, true);
        // Idle leaves this out and only sets the jump bool; here the take-off point is recorded
        // with the request. The jump state stores the point again when it starts.
        StoreJumpStart();
        c.groundBelowFlag = false;
        c.TraceState("jump asked for before the ground");
    }
    c.SetBool(Base::kModeSwitchParameter, false);
    c.CharacterMode = 0;
    CharacterMotor& m = Motor();
    m.set_GroundContactAllowed(true);
    m.set_GravityScaleOverride(-1.0f);
}

void CharacterAnimStateLocomotion::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.SlideDrive().driveMode = 0;
    c.UpdateContactPush();
    c.InteractionAllowed = true;
    c.ReleaseLedgeHang();
    if (!Alive()) return;
    // Held only between EnterComplete and ExitBegin, which turns it off again, so it is not on
    // during the blend out.
    Motor().set_AuxFlag(true);
    c.SetLookEnabled(true);
    c.SetLookActive(true);
}

bool CharacterAnimStateLocomotion::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.CachePositionY();
    c.ResetFallHeight();
    // Tested before the transition check, so a wall also starts the action while this state is
    // current and blending. The hook then goes on: finding a wall does not by itself make the
    // answer false.
    if (IsCurrent && c.CastForwardFrom(1.0f)) {
        c.SetAction(true);
        if (!Alive()) return false;
    }
    if (InTransition) return true;
    if (c.TryStartFall() || !Alive()) return false;
    // Enter sets mode 0 and clears the bool; once the bool is set while this state is current, the
    // mode becomes 1. The stand-still state mirrors this and goes from 1 to 0.
    if (IsCurrent && c.GetBool(Base::kModeSwitchParameter)) c.CharacterMode = 1;
    return true;
}

void CharacterAnimStateLocomotion::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().InteractionAllowed = false;
    Motor().set_AuxFlag(false);
}

void CharacterAnimStateLocomotion::Exit() {
    CharacterAnimState::Exit();
    Character().SlideDrive().driveMode = 5;
}

void CharacterAnimStateLocomotion::OnOwnerMessage() {
    CharacterAnimState::OnOwnerMessage();
    CharacterAnimBase& c = Character();
    c.transform()->set_position(c.get_LastPosition());
}

// ---- stand-turn, crouch and stand-still bases --------------------------------------------

void CharacterAnimStateStandTurn::Enter() {
    CharacterAnimState::Enter();
    Character().SetBool(Base::kModeSwitchParameter, false);
}

bool CharacterAnimStateStandTurn::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    Character().UpdateContactPush();
    return true;
}

void CharacterAnimStateStandTurn::Exit() {
    CharacterAnimState::Exit();
    // Ends an action that may still be running, so the turn does not hand it on to the state that
    // follows.
    Character().SetAction(false);
}

void CharacterAnimStateCrouch::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.InteractionAllowed = true;
    c.UpdateContactPush();
    // A jump bool set before the crouch was fully entered is dropped here.
    c.SetBool(Base::kJumpParameter, false);
}

bool CharacterAnimStateCrouch::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    // Facing follows the input only outside transitions; the answer stays true during a blend so
    // that derived states still run.
    if (!InTransition) Character().UpdateFacingFromInput(true);
    return true;
}

void CharacterAnimStateCrouch::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().InteractionAllowed = false;
}

void CharacterAnimStateStandStill::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.SetAction(false);
    if (!Alive()) return;
    ClearBools(c, {Base::kModeSwitchParameter, Base::kJumpParameter});
    c.CharacterMode = 1;
    // Cleared just above and set again when there is no linked zone. The per-frame hook then turns
    // mode 1 into 0 as soon as this state is current; with a zone, mode 1 stays until something
    // else sets the bool.
    if (!c.get_LinkedZone()) c.SetBool(Base::kModeSwitchParameter, true);
}

void CharacterAnimStateStandStill::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.InteractionAllowed = true;
    c.UpdateContactPush();
}

bool CharacterAnimStateStandStill::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (!InTransition) c.UpdateFacingFromInput(true);
    else if (c.IsInStateH1()) c.ProbeAhead();
    if (IsCurrent && c.GetBool(Base::kModeSwitchParameter)) c.CharacterMode = 0;
    return true;
}

void CharacterAnimStateStandStill::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().InteractionAllowed = false;
}

// ---- turn (#2, #3) -----------------------------------------------------------------------

void CharacterAnimStateH2::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.SetBool(Base::kTurnParameter, false);
    // Off before the turn begins, because during the blend in this state is still the animator's
    // next one. EnterComplete turns it on when the state has been fully entered.
    c.set_UseCurrentStateLength(false);
    c.BeginTurnAround();
}

void CharacterAnimStateH2::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.set_UseCurrentStateLength(true);
    c.set_MoveMagnitude(0.0f);
    // A turn whose timer has already run out leaves the drive mode as it was.
    if (c.IsTurnTimerRunning()) c.SlideDrive().driveMode = 0;
}

bool CharacterAnimStateH2::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.RotateStep(false, false, false, 1.0f);
    // A jump asked for now is taken by the next ground state.
    if (!InTransition && c.WantsJump()) c.groundBelowFlag = true;
    if (!Alive()) return false;
    // The input is copied even while turning, so the move value is up to date when the next state
    // reads it.
    c.set_MoveValue(c.get_InputX());
    return true;
}

void CharacterAnimStateH2::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kTurnParameter, Base::kLedgeActionParameter});
    if (c.Ledges().ledgeClimbEnabled) c.SetBool(Base::kClimbParameter, false);
    c.SetAction(false);
}

void CharacterAnimStateH2::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    // Enter and ExitBegin have cleared it already; this catches a turn asked for during the blend
    // out, which would otherwise still be waiting after this state has ended.
    c.SetBool(Base::kTurnParameter, false);
    c.ResetActionState();
}

// ---- push against a wall (#24) -----------------------------------------------------------

void CharacterAnimStateH24::Enter() {
    CharacterAnimState::Enter();
    Character().InteractionAllowed = true;
}

bool CharacterAnimStateH24::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    // Without a wall there is nothing to push against, so the action ends and false keeps derived
    // work from running this frame.
    if (!c.CastForwardFrom(2.0f)) {
        c.SetAction(false);
        return false;
    }
    c.ApproachWallTarget();
    // During the transition in the approach's value stays.
    if (!IsCurrent) c.set_MoveValue(1.0f);
    else if (!InTransition) c.set_MoveValue(0.0f);
    // Jump comes before the input action, and both return before the push test. A frame that takes
    // either one therefore does not also end the push because the stick was let go.
    if (c.WantsJump()) {
        if (Alive()) c.SetBool(Base::kJumpParameter, true);
        return Alive();
    }
    if (WantsInputAction(c)) {
        c.SetBool(Base::kInputActionParameter, true);
        return true;
    }
    const float x = c.get_InputX();
    // The input has to point the way the character faces: facing right, an x of -1 ends the push
    // just as 0 does. A value exactly on the dead zone still counts as pushing.
    const bool pushing = c.IsFacingRight() ? x >= Base::kInputDeadZone : x <= -Base::kInputDeadZone;
    if (!pushing) c.SetAction(false);
    return Alive();
}

void CharacterAnimStateH24::Exit() {
    CharacterAnimState::Exit();
    Character().SetAction(false);
}

// ---- jump (#4) ---------------------------------------------------------------------------

void CharacterAnimStateH4::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.TraceState("jump");
    c.climbBlocked = false;
    ClearBools(c, {Base::kJumpParameter, Base::kLedgeActionParameter, Base::kSlideStateParameter});
    CharacterMotor& m = Motor();
    // Grounding, probe, slope limit and ground contact all go off before LaunchJump, so the ground
    // still under the feet does not hold the character back. The airborne state turns the probe on
    // again, and idle and locomotion allow ground contact again.
    m.set_GroundingEnabled(false);
    m.set_GroundProbeEnabled(false);
    m.set_SlopeLimitEnabled(false);
    m.set_GroundContactAllowed(false);
    m.set_FlatCount(0);
    c.SetApplyRootMotion(false);
    // Stored before the launch, so the start point is where the character stood and not where the
    // launch may have put it.
    StoreJumpStart();
    c.LaunchJump();
    if (!Alive()) return;
    c.SetFlagBool(true);
    c.hangBlocked = false;
    c.airborneFlag = true;
    c.jumpStartPending = true;
    c.SlideDrive().slideDirectionLocked = false;
    c.CachePositionY();
    c.airControlDisabled = false;
    // A late jump marks the record its launch has just started.
    if (c.launchResetEnabled) {
        // The late-jump bool has to be read before the next line clears it. Clearing it here also
        // keeps the following jump from being marked as late.
        if (c.GetBool(Base::kLateJumpParameter)) c.MarkTrajectoryEvent(true);
        c.SetBool(Base::kLateJumpParameter, false);
    }
}

void CharacterAnimStateH4::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.airborneFlag = true;
    if (c.SlideDrive().resetSlideFloats) c.SetFloat(Base::kSlideParameter, 0.0f);
}

bool CharacterAnimStateH4::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.UpdateAirControl(true);
    if (!Alive()) return false;
    // Steering runs during transitions as well, but reaching for something waits until the blend
    // is over.
    if (!InTransition) c.CheckReach();
    return true;
}

void CharacterAnimStateH4::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    // Holding the breath stops with the dive bool (its timer comes with swimming).
    if (c.Water().swimEnabled) ClearBools(c, {Base::kInWaterParameter, Base::kDiveParameter});
    c.SetBool(Base::kModeSwitchParameter, false);
}

void CharacterAnimStateH4::Exit() {
    CharacterAnimState::Exit();
    Motor().set_NoOverlapRevert(false);
}

void CharacterAnimStateH4::OnMotorCollision(const MotorCollisionInfo& info) {
    CharacterAnimState::OnMotorCollision(info);
    CharacterAnimBase& c = Character();
    // Several contacts can arrive during one touch-down; the land bool lets only the first one
    // call Land. Contacts reported while this state is still the next one are ignored, since the
    // take-off itself starts from the ground.
    if (info.Kind == MotorCollisionInfo::kGround && IsCurrent && !c.GetBool(Base::kLandParameter)) c.Land();
}

// ---- airborne (#5) -----------------------------------------------------------------------

void CharacterAnimStateH5::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kReleaseParameter, Base::kLedgeActionParameter});
    if (c.Ledges().ledgeClimbEnabled) c.SetBool(Base::kClimbParameter, false);
    CharacterMotor& m = Motor();
    // The jump state sets this flag and Exit below clears it, so on entry it tells a jump from a
    // walk off an edge.
    if (c.airborneFlag) {
        // A jump led here.
        m.set_GroundProbeEnabled(true);
    } else {
        // Walked off an edge (or let go): the fall starts with the speeds the character had.
        if (!c.hangLock && !c.launchStateActive) {
            StoreJumpStart();
            // The speed over the ground has no direction, so it takes the sign of the x velocity:
            // a velocity of -3 along x gives a speed of 3 and a result of -3.
            c.SetHorizontalSpeed(c.GetTrackedSpeedXZ() * Mathf::Sign(c.GetTrackedVelocity().x));
            c.SetVerticalSpeed(c.GetTrackedVelocityY());
            if (!Alive()) return;
            // Gravity's y is negative when it pulls down, so the minus makes the value positive: a
            // jump height of 2 with gravity y at -10 passes 20.
            c.OnVerticalSpeedSet(-(c.jumpHeight * m.GetGravity().y));
            if (!Alive()) return;
            // No launch started a line for this fall: it starts here.
            c.UpdateTrajectoryDebug();
        }
        c.ReleaseLedgeHang();
        if (!Alive()) return;
    }
    c.SetLookEnabled(true);
    m.SetActiveMode(false);
    m.set_GroundingEnabled(false);
    c.ForwardMotorFlag(false);
}

void CharacterAnimStateH5::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.SetBool(Base::kReleaseParameter, false);
    c.SetFlagBool(true);
}

bool CharacterAnimStateH5::EnsureEntered() {
    // Not the base: a missed Enter is not caught up here.
    if (!Owner || !Alive()) return false;
    CharacterAnimBase& c = Character();
    CharacterMotor& m = Motor();
    c.RotateTowardsStep();
    c.StopWhenMovingAway();
    // Vertical speed is zeroed before either ledge move so that the fall does not carry on into
    // it. Taking the ledge also drops a remembered jump, which would otherwise fire at the next
    // landing. Stepping up is tried only when the climb-ready case does not apply.
    if (c.IsInClimbReadyState()) {
        m.set_VerticalSpeed(0.0f);
        c.groundBelowFlag = false;
        c.BeginLedgeAction(c.get_CurrentLedge());
    } else if (c.CanStepUpToLedge()) {
        m.set_VerticalSpeed(0.0f);
        c.SetBool(Base::kClimbParameter, true);
    }
    if (!Alive()) return false;
    // Skipped only while this state is current and in a transition; a late jump is still tried
    // while blending in and once settled.
    if (!(IsCurrent && InTransition)) c.TryLateJump();
    // After a walk off an edge this block runs from the first frame. After a jump it waits for the
    // end of the transition, because the jump state's own hook keeps steering during that blend.
    if (!InTransition || !c.airborneFlag) {
        c.UpdateAirControl(true);
        if (!Alive()) return false;
        c.CheckLongFall();
        c.UpdateLedgeAhead();
        c.ProbeGroundBelow();
        // Resting in the air (on something the motor does not count as ground): land it.
        const float time = IsCurrent ? c.GetStateTime() : c.GetNextStateTime();
        // The squared speed is compared, so the limit is a speed of 0.01: 0.005 passes as
        // 0.000025, while 0.02 fails as 0.0004. The time is needed as well, because a straight
        // jump also comes almost to a stop at its top.
        if (time > c.airStuckTime && c.GetTrackedVelocity().sqrMagnitude() < 0.0001f) {
            c.SetBool(Base::kLandParameter, true);
            m.TryStepAside();
        }
    }
    // The jump state sets this count back to 0 at take-off. The comparison is strict: with a limit
    // of 3, the character lands at a count of 4.
    if (!InTransition && m.get_FlatCount() > c.airFlatContactLimit) c.SetBool(Base::kLandParameter, true);
    return true;
}

void CharacterAnimStateH5::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().FinishTrajectory();
}

void CharacterAnimStateH5::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    c.SetBool(Base::kReleaseParameter, false);
    c.pastApex = false;
    c.airborneFlag = false;
}

void CharacterAnimStateH5::OnMotorCollision(const MotorCollisionInfo& info) {
    CharacterAnimState::OnMotorCollision(info);
    // A wall behind is only worth a warning on the debug log, which keeps nothing.
    if (info.Kind != MotorCollisionInfo::kGround || InTransition) return;
    CharacterAnimBase& c = Character();
    // A landing already under way is not started again by further contacts in the same touch-down.
    if (c.GetBool(Base::kLandParameter)) return;
    // Enter turned grounding off for the flight; it has to come back for both outcomes below.
    Motor().set_GroundingEnabled(true);
    if (!c.get_SlideZone()) {
        c.Land();
        return;
    }
    // Landing on a slide: straight into the slide.
    c.RestoreGroundMovement();
    // This path goes round the landing state, so it does the resets that state's Enter would do:
    // the same four bools, the ledge-ahead value, the speed override, the probe scale and the
    // ledge hang. A reset added there is probably needed here too.
    c.SetApplyRootMotion(true);
    c.hangLock = c.airControlDisabled = false;
    c.speedOverride = -1.0f;
    ClearBools(c, {Base::kJumpParameter, Base::kReleaseParameter, Base::kLandParameter, Base::kReachedParameter});
    c.SetFloat(Base::kLedgeAheadParameter, 0.0f);
    c.UpdateProbeScale(true);
    c.ReleaseLedgeHang();
    if (Alive()) c.SetBool(Base::kSlideStateParameter, true);
}

void CharacterAnimStateH5::OnOwnerMessage() {
    CharacterAnimState::OnOwnerMessage();
    CharacterAnimBase& c = Character();
    // Only a rise is stopped; a falling speed is left alone.
    if (c.GetTrackedVelocityY() > 0.0f) Motor().set_VerticalSpeed(0.0f);
    const Ref<LedgeTrigger> ledge = c.get_CurrentLedge();
    if (!ledge || ledge->NoDirectGrab || !ledge->Accepts(Controller)) return;
    // Taking hold of the ledge directly comes first and drops a remembered jump; hanging is the
    // fallback below.
    if (c.CanBeginLedgeAction(false)) {
        c.groundBelowFlag = false;
        c.BeginLedgeAction(ledge);
        return;
    }
    // The height test below reads the grab point, so a ledge without one has to leave here.
    if (c.IsOverlapRevertSuppressed() || !ledge->GrabPoint) return;
    // The distance counts both above and below the reach point: with the grab point at 2.0, the
    // hand at 1.7 and a reach of 0.5, the gap of 0.3 is close enough to hang.
    if (std::fabs(ledge->GrabPoint->position().y - c.GetReachPoint().y) < c.Ledges().ledgeReachY) c.SetLedgeHang(ledge, true, false, true);
}

// ---- landing (#6) ------------------------------------------------------------------------

void CharacterAnimStateH6::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.ledgeReadyFlag = true;
    c.hangLock = c.airControlDisabled = false;
    // Read before ground movement is restored, so the buffered jump further down can still tell
    // that the character came in sliding.
    const bool wasSliding = c.isSliding;
    c.RestoreGroundMovement();
    ClearBools(c, {Base::kJumpParameter, Base::kReleaseParameter, Base::kLandParameter, Base::kReachedParameter});
    c.SetFloat(Base::kLedgeAheadParameter, 0.0f);
    c.SlideDrive().driveMode = 2;
    // The speed at touch-down is kept for the length of the landing; Exit sets the field to -1
    // again.
    c.fixedJumpSpeedX = c.GetTrackedSpeedXZ();
    c.speedOverride = -1.0f;
    c.UpdateProbeScale(true);
    c.ReleaseLedgeHang();
    if (!Alive()) return;
    if (GameRoot::get_HasInstance()) {
        // The arguments live on the stack, so a listener must not keep the pointer after Raise
        // returns. A listener may also destroy the character, hence the check that follows.
        CharacterGameEventArgs args(Ref<Object>(Motor().GetAttachedBody()), 1);
        EventManager::Raise(GameEventId::CharacterLanded, c.gameObject(), &args);
        if (!Alive()) return;
    }
    // A jump asked for just before the ground is taken now.
    if (c.groundBelowFlag) {
        c.SetBool(Base::kJumpParameter, true);
        // The jump counts as one from a slide only if the character was sliding and is still on a
        // slide zone.
        c.isSliding = wasSliding && static_cast<bool>(c.get_SlideZone());
        c.slideEntryFlag = true;
    }
    c.groundBelowFlag = false;
}

void CharacterAnimStateH6::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.SetFlagBool(false);
    c.Ledges().LastDroppedLedge = nullptr;
    // With almost no movement, root motion is left for Exit to turn on.
    if (c.get_MoveMagnitude() < 0.1f) return;
    c.SetApplyRootMotion(true);
    // Only a move toward the facing is kept.
    const float v = c.get_MoveValue();
    // Facing right, -0.4 becomes 0 and 0.4 stays; facing left it is the other way round.
    c.set_MoveValue(c.IsFacingRight() ? std::max(0.0f, v) : std::min(v, 0.0f));
}

bool CharacterAnimStateH6::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    CharacterMotor& m = Motor();
    c.StopAtEdge();
    c.UpdateContactPush();
    if (c.WantsJump()) {
        if (!Alive()) return false;
        // The start point is taken only while the jump bool is not yet set, so a second press
        // before the jump begins does not move it.
        if (!c.GetBool(Base::kJumpParameter)) {
            StoreJumpStart();
            c.slideEntryFlag = true;
            c.isSliding = static_cast<bool>(c.get_SlideZone());
        }
        c.SetBool(Base::kJumpParameter, true);
    } else if (!InTransition && c.GetNormalizedTimeLoop() < c.pullUpWindow && c.CanPullUpOnLedge()) {
        m.set_VerticalSpeed(0.0f);
        c.SetBool(Base::kClimbParameter, true);
    } else if (c.TryStartFall()) {
        if (!Alive()) return false;
        // A fall was started but the motor is still on the ground: the release bool is taken back,
        // so the landing can go on next frame.
        if (!m.get_IsAirborne()) {
            c.SetBool(Base::kReleaseParameter, false);
            return false;
        }
        // Running off an edge with a ledge in reach turns the fall into a ledge move. If both are
        // possible, catching wins over climbing.
        const bool catches = c.CanCatchLedge();
        const bool climbs = c.CanClimbOverLedge();
        if (!catches && !climbs) return false;
        c.groundBelowFlag = false;
        c.SetBool(Base::kReleaseParameter, false);
        if (catches) c.BeginLedgeAction(c.get_CurrentLedge());
        else c.SetBool(Base::kClimbParameter, true);
        return Alive();
    } else if (!InTransition) {
        if (!Alive()) return false;
        if (WantsInputAction(c)) c.SetBool(Base::kInputActionParameter, true);
        else if (!c.GetBool(Base::kSlidePermitParameter)) c.UpdateFacingFromInput(true);
    }
    if (!Alive()) return false;
    const float x = c.get_InputX();
    const bool pushing = c.IsFacingRight() ? !InTransition && x > Base::kInputDeadZone : x < -Base::kInputDeadZone;
    if (pushing && c.CastForwardFrom(1.0f)) c.SetAction(true);
    return Alive();
}

void CharacterAnimStateH6::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    c.speedOverride = -1.0f;
    c.CachePositionY();
    c.InvalidateJumpStart();
}

void CharacterAnimStateH6::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    c.ledgeReadyFlag = false;
    ClearBools(c, {Base::kLandParameter, Base::kLedgeActionParameter});
    Motor().set_GroundProbeEnabled(true);
    // A wall still ahead lets the push action go on into the next state; otherwise it ends here.
    if (!c.CastForwardFrom(1.0f)) {
        c.SetAction(false);
        if (!Alive()) return;
    }
    c.fixedJumpSpeedX = -1.0f;
    c.UpdateProbeScale(false);
    // A jump out of the landing has set slideEntryFlag. Turning root motion on would then work
    // against the jump state, which switches it off for its launch.
    if (!c.slideEntryFlag) c.SetApplyRootMotion(true);
}

// ---- slides (#7, #8) ---------------------------------------------------------------------

void CharacterAnimStateH7::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kJumpParameter, Base::kReleaseParameter, Base::kSlideStateParameter});
    CharacterMotor& m = Motor();
    // The slide begins at the speed the character arrives with, ignoring height: 3 along x and 4
    // along z give 5.
    c.SetSlideTargetSpeed(m.get_VelocityXZ().magnitude());
    // Both switches are off only for the slide; Exit turns them on again and has to stay in step
    // with this.
    m.set_GroundProbeEnabled(false);
    m.set_LedgeRayEdgeSlide(false);
    c.StopSlideTimer();
}

bool CharacterAnimStateH7::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (c.TryStartFall() || !Alive()) return false;
    // Only a zone that refuses this character withdraws the permit. Having no zone at all does not
    // end the slide here.
    if (const Ref<CharacterProbeTrigger> zone = c.get_SlideZone(); zone && !zone->Accepts(Controller)) {
        c.SetBool(Base::kSlidePermitParameter, false);
        return false;
    }
    c.UpdateSlide();
    if (c.WantsJump()) {
        if (!Alive()) return false;
        // As in the landing, only the first press stores the start point. It also marks the jump
        // as one from a slide.
        if (!c.GetBool(Base::kJumpParameter)) {
            StoreJumpStart();
            c.isSliding = true;
        }
        c.SetBool(Base::kJumpParameter, true);
    }
    return Alive();
}

void CharacterAnimStateH7::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().BeginSlideDrive();
}

void CharacterAnimStateH7::Exit() {
    CharacterAnimState::Exit();
    CharacterMotor& m = Motor();
    m.set_GroundProbeEnabled(true);
    m.set_LedgeRayEdgeSlide(true);
    ClearBools(Character(), {Base::kLandParameter, Base::kSlideStateParameter});
}

void CharacterAnimStateH8::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kJumpParameter, Base::kReleaseParameter, Base::kSlideStateParameter});
    CharacterMotor& m = Motor();
    c.SetSlideTargetSpeed(m.get_VelocityXZ().magnitude());
    // Unlike #7, this slide leaves the ground probe on, and its own hook does not look for a jump.
    m.set_LedgeRayEdgeSlide(false);
    c.StopSlideTimer();
    c.SetFlagBool(true);
}

bool CharacterAnimStateH8::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    // The forward flag is switched off only when a fall really starts, and only if the character
    // outlived that call.
    if (c.TryStartFall()) {
        if (Alive()) c.ForwardMotorFlag(false);
        return false;
    }
    if (!Alive()) return false;
    c.UpdateSlide();
    if (!InTransition) c.AlignToGround();
    return true;
}

void CharacterAnimStateH8::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().BeginSlideDrive();
}

void CharacterAnimStateH8::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    // While this is set, the airborne state's Enter does not store a start point or take over the
    // tracked speeds. The landing state clears it, as does landing straight on a slide.
    c.hangLock = true;
    c.RestoreCapsule();
    Motor().set_LedgeRayEdgeSlide(true);
    ClearBools(c, {Base::kLandParameter, Base::kSlideStateParameter});
}

// ---- drop (#22) and recover (#23) --------------------------------------------------------

void CharacterAnimStateH22::Enter() {
    CharacterAnimState::Enter();
    Character().SetBool(Base::kFallParameter, false);
}

void CharacterAnimStateH22::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.SlideDrive().driveMode = 3;
    ClearBools(c, {Base::kLedgeActionParameter, Base::kHangingParameter, Base::kReachedParameter});
    if (c.Ledges().ledgeClimbEnabled) c.SetBool(Base::kClimbParameter, false);
}

bool CharacterAnimStateH22::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.UpdateAirControl(true);
    if (!Alive()) return false;
    // The ground is found in two ways, by asking the motor here and by the collision hook below.
    // Both set the same bool, so it does not matter which comes first or whether both do.
    if (!InTransition && Motor().IsGroundedFree()) c.SetBool(Base::kLandFromSlideParameter, true);
    return true;
}

void CharacterAnimStateH22::Exit() {
    CharacterAnimState::Exit();
    ClearBools(Character(), {Base::kReleaseParameter, Base::kHangingParameter});
}

void CharacterAnimStateH22::OnMotorCollision(const MotorCollisionInfo& info) {
    CharacterAnimState::OnMotorCollision(info);
    if (info.Kind == MotorCollisionInfo::kGround && !InTransition)
        Character().SetBool(Base::kLandFromSlideParameter, true);
}

void CharacterAnimStateH23::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    Motor().SetActiveMode(false);
    c.RestoreGroundMovement();
    ClearBools(c, {Base::kLandFromSlideParameter, Base::kFallParameter, Base::kLandParameter});
    c.SetApplyRootMotion(true);
    c.fallDirect = true;
    c.Wind().SetPushScale(1.0f);
    // Locked until the clip event arrives in OnAnimationEvent. A clip without that event keeps the
    // character from turning with the input for the whole state.
    c.facingFromInputAllowed = false;
}

void CharacterAnimStateH23::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.Ledges().LastDroppedLedge = nullptr;
    c.ForwardMotorFlag(true);
}

bool CharacterAnimStateH23::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (!InTransition) {
        c.AlignToGround();
        if (c.facingFromInputAllowed) c.UpdateFacingFromInput(true);
        // The push shrinks as the clip's resist value grows: 0.5 with a factor of 0.8 leaves 0.6,
        // while 1 with a factor of 1.5 would give -0.5 and is clamped to 0. Exit puts the full
        // push of 1 back.
        if (c.Wind().windEnabled)
            c.Wind().SetPushScale(Mathf::Clamp01(1.0f - c.GetFloat(Base::kWindResistParameter) * c.windResistFactor));
    }
    // Only to start a fall; the state goes on either way.
    c.TryStartFall();
    if (!Alive()) return false;
    c.UpdateContactPush();
    return true;
}

void CharacterAnimStateH23::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    c.speedOverride = -1.0f;
    c.CachePositionY();
    c.InvalidateJumpStart();
    // EnterComplete turned this on; it goes off as the blend out begins, not at its end.
    c.ForwardMotorFlag(false);
}

void CharacterAnimStateH23::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    Motor().set_GroundProbeEnabled(true);
    c.SetAction(false);
    if (!Alive()) return;
    c.fixedJumpSpeedX = -1.0f;
    c.UpdateProbeScale(false);
    c.SetBool(Base::kLandFromSlideParameter, false);
    c.fallDirect = false;
    c.Wind().SetPushScale(1.0f);
    if (!c.slideEntryFlag) c.SetApplyRootMotion(true);
}

void CharacterAnimStateH23::OnAnimationEvent(const std::string& name) {
    // Other event names are ignored. The flag only gives permission: the per-frame hook does the
    // turning, and only outside transitions.
    if (name == Base::kRecoverFacingEvent) Character().facingFromInputAllowed = true;
}

// ---- fall watch (#27) --------------------------------------------------------------------

void CharacterAnimStateH27::Enter() {
    CharacterAnimState::Enter();
    Character().SetBool(Base::kFallWatchParameter, false);
}

bool CharacterAnimStateH27::EnsureEntered() {
    // Not the base: a missed Enter is not caught up here.
    if (!Owner || !Alive()) return false;
    // The answer is turned round: true from TryStartFall means a fall has begun, so a derived
    // state gets false and leaves its own work for this frame.
    return !Character().TryStartFall();
}

}  // namespace game
