/*
 * Runs the fox's behaviour state by state: climbing, leaping, hanging, paired actions, swimming
 * and moving on the ground. A handler as a rule runs its base version first, then asks FoxAlive()
 * before touching the controller, because callbacks may have removed the fox; a few do their own
 * work first on purpose. States hand over through animator bools: one handler raises a bool and
 * the state it leads to clears it. Motor switches such as gravity, grounding and collision
 * resolving are set on entry and put back on the way out, sometimes by the next state in a
 * sequence. The leap shows the whole path: a wall contact raises kLeap, StateFoxHash2 steps the
 * pull, lift and timer, and EndLeap raises kFinish.
 */
#include "game/characters/fox/FoxStates.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/ai/BaseAI.h"
#include "game/core/GameManager.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

using N = FoxNames;
using FA = FoxAnimController;

namespace {
// The input pushes away from the facing: right while facing left, or left while facing right.
bool PushesAway(const FoxAnimController& f) {
    // Input within 0.5 of the centre is ignored, so a light touch doesn't make the fox let go. An
    // input of 0.7 while facing left counts as pushing away.
    return (f.get_InputX() > 0.5f && !f.IsFacingRight()) || (f.get_InputX() < -0.5f && f.IsFacingRight());
}

// The plain jump from the current place: the take-off point stored first, unless already set.
void JumpFromHere(FoxAnimController& f) {
    // The jump bool doubles as the mark that the point is stored. Without this test, repeated
    // calls before the jump starts would drag the take-off point along.
    if (!f.GetBool(FA::kJumpParameter)) f.SetJumpStartPosition(f.transform()->position());
    f.SetBool(FA::kJumpParameter, true);
}

// A handler's event names map to cases through one table per class, built on first use.
int CaseOf(const std::string& name, std::initializer_list<const char*> names) {
    // Returns the position in the list, so the case labels in a handler must follow the order of
    // the names it passes. An unknown name gives -1 and lands in the default case.
    int i = 0;
    for (const char* n : names) {
        if (name == n) return i;
        ++i;
    }
    return -1;
}
}  // namespace

// ---- the climb-up (Fox[0]) ---------------------------------------------------------------

void FA::StateFoxHash0::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    // Consumes the bool that EndLeap or UpdateHang raised, so it can't trigger a second time.
    f.SetBool(N::kFinish, false);
    f.climbHoldFlag = true;
    f.set_ClimbingFlag(true);
    f.SetFlagBool(false);
    // Moved by the animation alone, through the ledge's corner: the motor's active mode, in
    // which the root motion places the body; gravity waits until the climb is over.
    Motor().SetActiveMode(true);
    Motor().set_GravityActive(false);
    f.SetApplyRootMotion(true);
    Motor().set_CollisionResolveEnabled(false);
    // Later height tests, such as the one in TryLeapFromContact, measure from this point.
    f.SetJumpStartPosition(f.transform()->position());
    // Clears speed left over from the move before, which would otherwise add to the animation's
    // motion.
    f.SetHorizontalSpeed(0.0f);
    f.SetVerticalSpeed(0.0f);
    f.rootMotionFlag = true;
    f.TraceState("fox climb-up");
}

void FA::StateFoxHash0::EnterComplete() {
    FoxState::EnterComplete();
    if (FoxAlive()) F().ApplyCapsuleCurves(true, true, true, true);
}

bool FA::StateFoxHash0::EnsureEntered() {
    // Runs ahead of the base step, so the capsule follows its curves even on a step where the base
    // returns false.
    if (FoxAlive() && IsEntered) F().ApplyCapsuleCurves(true, true, true, true);
    return FoxState::EnsureEntered() && FoxAlive();
}

void FA::StateFoxHash0::Exit() {
    FoxState::Exit();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    // Undoes the motor settings of Enter: collisions, active mode and gravity each need their
    // counterpart here.
    Motor().set_CollisionResolveEnabled(true);
    Motor().SetActiveMode(false);
    Motor().set_GravityActive(true);
    f.rootMotionFlag = false;
    f.set_ClimbingFlag(false);
    f.SetBool(FA::kClimbParameter, false);
}

// ---- the turn-around jump (Fox[1]) -------------------------------------------------------

void FA::StateFoxHash1::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    f.airborneFlag = true;
    f.FlagO = true;
    f.SetFlagBool(false);
    // jumpTurning is true while the body rotates; jumpTurned becomes true once the turn is over.
    f.jumpTurning = f.jumpTurned = false;
    f.StopLeap();
    // The minus sends the fox away from the side it faces: with airSpeed 5 and a facing sign of
    // +1, the speed is -5.
    float speed = -f.airSpeed * f.GetFacingSign();
    if (f.get_CurrentPlatform()) {
        const float vx = f.GetPlatformVelocity().x;
        // The product is the platform's velocity with its own sign. A platform moving at +2 turns
        // the -5 above into -3.
        speed += std::fabs(vx) * (vx >= 0.0f ? 1.0f : -1.0f);
    }
    f.SetHorizontalSpeed(speed);
    // Gravity's y is negative when it pulls down, so the minus gives an upward speed: factor 0.5
    // and gravity -20 give +10.
    f.SetVerticalSpeed(-f.jumpVerticalFactor * Motor().GetGravity().y);
    f.SetJumpStartPosition(f.transform()->position());
    f.SetBool(FA::kJumpParameter, false);
    f.SetBool(FA::kClimbParameter, false);
    f.set_UseCurrentStateLength(false);
    f.ClearCounter();
}

void FA::StateFoxHash1::EnterComplete() {
    FoxState::EnterComplete();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    f.SetLookEnabled(false);
    Motor().SetActiveMode(false);
    // Collision resolving stays off until the animation sends kResolveEvent. Meanwhile
    // StopRiseUnderCeiling in EnsureEntered watches for a ceiling.
    Motor().set_CollisionResolveEnabled(false);
    f.ApplyCapsuleCurves(true, true, true, true);
    f.set_UseCurrentStateLength(true);
}

bool FA::StateFoxHash1::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    FoxAnimController& f = F();
    // During the blend into this state a snap move is stepped instead; the ceiling check starts
    // once the state is current.
    if (IsCurrent) f.StopRiseUnderCeiling();
    else f.StepSnapMove();
    // The body rotates just between the two turn events, step by step.
    if (f.jumpTurning) {
        f.set_RotateAxis(f.transform()->up());
        f.set_FlagK(false);
        f.RotateStep(true, false, Motor().IsCollisionResolveOn(), f.jumpTurnFraction);
    }
    return true;
}

void FA::StateFoxHash1::Exit() {
    FoxState::Exit();
    if (FoxAlive()) F().SetBool(FA::kJumpParameter, false);
}

void FA::StateFoxHash1::OnAnimationEvent(const std::string& name) {
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    switch (CaseOf(name, {N::kTurnEvent, N::kResolveEvent})) {
    case 0: {
        // The same event arrives twice. The first finds jumpTurning false, sets it and returns;
        // the second clears it and goes on to flip the facing and restore the look.
        const bool ended = f.jumpTurning;
        f.jumpTurning = !f.jumpTurning;
        if (!ended) return;
        f.ToggleFacing();
        f.jumpTurned = true;
        f.SetFlagBool(true);
        f.SetLookEnabled(true);
        f.FlagO = false;
        return;
    }
    case 1: Motor().set_CollisionResolveEnabled(true); return;
    default: return;
    }
}

void FA::StateFoxHash1::OnMotorCollision(const MotorCollisionInfo& info) {
    FoxState::OnMotorCollision(info);
    // Waits for the end of the turn, because TryLeapFromContact compares the contact with the
    // forward direction, which is still changing until then.
    if (FoxAlive() && F().jumpTurned) F().TryLeapFromContact(info);
}

// ---- the leap (Fox[2]) -------------------------------------------------------------------

void FA::StateFoxHash2::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    // Consumes the request made by TryLeapFromContact, so the leap isn't started again from the
    // same contact.
    f.SetBool(N::kLeap, false);
    f.SetBool(N::kScriptAction, false);
    CharacterMotor& m = Motor();
    // From here the leap's own offsets move the fox. Gravity comes back in ExitBegin, grounding
    // and the overlap setting in Exit.
    m.set_GravityActive(false);
    m.set_NoOverlapRevert(true);
    m.set_GravityScaleOverride(-1.0f);
    m.set_GroundingEnabled(false);
    m.set_VerticalSpeed(0.0f);
    f.SetAction(false);
    if (!FoxAlive()) return;
    // The duration comes from the animator's vertical speed parameter, not from the motor speed
    // set to zero above.
    f.StartLeapTimer();
    f.set_ClimbingFlag(false);
    f.climbHoldFlag = false;
    // The pull flag starts off so that LeapLiftStep does nothing until a target is found in this
    // leap.
    f.leapPulling = false;
    f.leapActive = true;
    f.CachePositionY();
}

void FA::StateFoxHash2::EnterComplete() {
    FoxState::EnterComplete();
    // The probe sets ceilingHit during the blend in, but the leap is ended here, after entry has
    // completed. Clearing the flag first keeps one hit from ending the leap twice.
    if (!FoxAlive() || !F().ceilingHit) return;
    F().ceilingHit = false;
    F().EndLeap();
}

bool FA::StateFoxHash2::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    FoxAnimController& f = F();
    // Current and in transition means the state is blending out; pull, lift and animation speed
    // stop then.
    const bool leaving = IsCurrent && InTransition;
    if (!leaving) {
        f.LeapPullStep();
        f.LeapLiftStep();
        f.UpdateLeapAnimSpeed();
    }
    if (!IsCurrent) f.ProbeCeilingAtMotor();
    // Continues the snap move that ExitBegin started toward the trigger target.
    if (!f.get_ClimbingFlag() && leaving && !f.airborneFlag && f.get_CurrentTrigger()) f.StepSnapMove();
    // The target test may run outside code, hence the new life check. The result then picks one
    // branch: no target and no jump held may cancel the leap, pushing away turns it into a jump,
    // and a usable target starts the lift. With jump held, no target and no push away, the leap
    // simply runs on its timer.
    const bool c = f.CanUseTriggerTarget();
    if (!FoxAlive()) return false;
    const bool d = PushesAway(f);
    IPlayableCharacter* source = f.get_InputProvider();
    const bool held = source != nullptr && source->IsJumpHeld();
    if (!c && !held) {
        // Letting go of jump isn't enough to cancel: the vertical input must also be below the
        // threshold.
        if (!InTransition && f.get_InputY() < f.leapCancelThreshold) f.EndLeap();
    } else if (d && IsCurrent) {
        if (const Ref<CharacterTrigger> trigger = f.get_CurrentTrigger()) f.SetCurrentTrigger(trigger, false, 0.0f, true);
        if (!FoxAlive()) return false;
        // Guards the take-off point and move value, so a push held over several steps sets them
        // once.
        if (!f.GetBool(FA::kJumpParameter)) {
            f.SetJumpStartPosition(f.transform()->position());
            f.SetBool(FA::kJumpParameter, true);
            f.set_MoveValue(f.get_InputX());
            Motor().SetActiveMode(true);
        }
        // StopLeap, not EndLeap: kFinish stays untouched, so the jump bool alone leads out of the
        // state.
        f.StopLeap();
    } else if (c) {
        f.leapPulling = true;
    }
    f.UpdateLeapEnd();
    f.ApplyCapsuleCurves(true, true, true, true);
    return true;
}

void FA::StateFoxHash2::ExitBegin() {
    FoxState::ExitBegin();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    if (f.get_CurrentTrigger() && f.GetBool(AnimalAnimController::kTriggerTargetParameter)) f.BeginSnapMove();
    // EnsureEntered no longer writes the animation speed while blending out, so this 1 isn't
    // overwritten and the next state plays at normal speed.
    f.SetAnimatorSpeed(1.0f);
    Motor().set_GravityActive(true);
}

void FA::StateFoxHash2::Exit() {
    FoxState::Exit();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    f.ceilingHit = false;
    f.set_ClimbingFlag(false);
    Motor().set_NoOverlapRevert(false);
    // The probe length is brought up to date before grounding is switched back on, so ground
    // checks start from the right length.
    Motor().UpdateProbeLength();
    Motor().set_GroundingEnabled(true);
    // Opens the way for TryLeapFromContact to accept a new contact.
    f.leapActive = false;
    f.SetBool(FA::kJumpParameter, false);
}

void FA::StateFoxHash2::OnMotorCollision(const MotorCollisionInfo& info) {
    FoxState::OnMotorCollision(info);
    // Hitting the head ends the leap early, unless a transition is already under way.
    if (FoxAlive() && info.Kind == MotorCollisionInfo::kHead && !InTransition) F().EndLeap();
}

// ---- action, one-shot and effect states --------------------------------------------------

void FA::StateFoxHash3::Enter() {
    FoxState::Enter();
    if (FoxAlive()) F().SetBool(N::kActionA, false);
}

void FA::StateFoxHash3::OnAnimationEvent(const std::string& name) {
    if (!FoxAlive()) return;
    switch (CaseOf(name, {N::kGripOnEvent, N::kGripOffEvent})) {
    case 0: F().HandsEngaged = true; return;
    case 1: F().HandsEngaged = false; return;
    default: return;
    }
}

void FA::StateFoxHash4::Enter() {
    // Goes through StateFoxHash3, so both action bools are cleared and the grip events keep
    // working here.
    StateFoxHash3::Enter();
    if (FoxAlive()) F().SetBool(N::kActionB, false);
}

bool FA::StateFoxHash4::EnsureEntered() {
    if (!StateFoxHash3::EnsureEntered() || !FoxAlive()) return false;
    F().ApplyCapsuleCurves(true, true, true, false);
    return true;
}

void FA::StateFoxHash4::Exit() {
    StateFoxHash3::Exit();
    if (!FoxAlive()) return;
    F().SetBool(N::kScriptAction, false);
    // Turns the AI component active again when the action ends; a fox without one skips this.
    if (const Ref<BaseAI> ai = F().GetComponent<BaseAI>()) ai->set_IsActive(true);
}

void FA::StateFoxHash5::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    F().ForwardMotorFlag(false);
    F().SetBool(N::kLevelEnd, false);
}

void FA::StateFoxHash5::OnAnimationEvent(const std::string& name) {
    // No life check is needed, since the handler touches the game manager and not the fox. The
    // instance is tested before it is fetched, and the pointer once more after.
    if (name != N::kLevelEndEvent || !GameManager::get_HasInstance()) return;
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->TryBeginExitFromPlaying();
}

void FA::StateFoxHash7::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    F().SpawnEffect();
    // Spawning may remove the fox, so it is checked again before the event. StateFoxHash9 is the
    // counterpart: it stops the effect and raises event 1.
    if (FoxAlive()) F().RaiseFoxEvent(0, Ref<Object>());
}

bool FA::StateFoxHash8::EnsureEntered() { return FoxState::EnsureEntered(); }

void FA::StateFoxHash9::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    F().StopEffect();
    F().RaiseFoxEvent(1, Ref<Object>());
}

void FA::StateFoxHash10::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    F().SetBool(N::kHoldFlag, false);
    // FlagB is held for the length of this state and dropped in Exit.
    F().set_FlagB(true);
}

bool FA::StateFoxHash10::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    if (IsCurrent) F().ApplyCapsuleCurves(true, false, true, false);
    return true;
}

void FA::StateFoxHash10::Exit() {
    FoxState::Exit();
    if (!FoxAlive()) return;
    F().set_FlagB(false);
    F().SetBool(N::kHoldFlagExit, false);
}

bool FA::StateFoxHash16::EnsureEntered() {
    // Floating follows the surface through the shared swim states' motor; nothing of its own.
    return FoxState::EnsureEntered();
}

// ---- the paired actions ------------------------------------------------------------------

void FA::StateSharedHash5::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    f.SetLookEnabled(false);
    // Stays set beyond this state: StateSharedHash6 and StateSharedHash7 clear it in their Exit,
    // and they also end the motor's active mode.
    Motor().set_NoOverlapRevert(true);
    f.SetHoldingObject(true);
    if (!FoxAlive()) return;
    Motor().SetActiveMode(true);
    // Makes AlignWithTarget ease toward the object instead of jumping onto it.
    f.targetReached = false;
}

bool FA::StateSharedHash5::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    if (IsCurrent) F().AlignWithTarget();
    return true;
}

bool FA::StateSharedHash6::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    if (IsCurrent) F().AlignWithTarget();
    // Moving sideways by more than 0.1 in either direction lets go of the pairing.
    if (std::fabs(F().get_InputX()) > 0.1f) F().SetBool(N::kPairedB, false);
    return true;
}

void FA::StateSharedHash6::ExitBegin() {
    FoxState::ExitBegin();
    if (!FoxAlive()) return;
    // Control returns as the blend out begins rather than at its end, so the fox can respond
    // during the transition.
    F().SetLookEnabled(true);
    Motor().SetActiveMode(false);
    F().SetHoldingObject(false);
}

void FA::StateSharedHash6::Exit() {
    FoxState::Exit();
    if (FoxAlive()) Motor().set_NoOverlapRevert(false);
}

void FA::StateSharedHash7::EnterComplete() {
    FoxState::EnterComplete();
    if (!FoxAlive()) return;
    F().SetLookEnabled(true);
    Motor().SetActiveMode(false);
}

void FA::StateSharedHash7::Exit() {
    FoxState::Exit();
    if (FoxAlive()) Motor().set_NoOverlapRevert(false);
}

void FA::StateSharedHash31::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    F().SetLookEnabled(false);
    F().SetLookActive(false);
    // A value left from an earlier pairing would place the fox on the target at once.
    F().targetReached = false;
}

bool FA::StateSharedHash31::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    if (!InTransition) F().AlignWithTarget();
    return true;
}

void FA::StateSharedHash31::ExitBegin() {
    FoxState::ExitBegin();
    if (!FoxAlive()) return;
    F().SetBool(N::kPairedD, false);
    // The flip waits for the blend out, so the facing stays fixed while the fox is being aligned.
    F().ToggleFacing();
}

void FA::StateSharedHash31::Exit() {
    FoxState::Exit();
    if (!FoxAlive()) return;
    F().SetLookEnabled(true);
    F().SetLookActive(true);
    F().targetReached = false;
}

void FA::StateSharedHash31::OnAnimationEvent(const std::string& name) {
    // From this event on, AlignWithTarget holds the exact goal instead of easing.
    if (FoxAlive() && CaseOf(name, {N::kArrivalEvent}) == 0) F().targetReached = true;
}

void FA::StateSharedHash32::Enter() {
    FoxState::Enter();
    if (!FoxAlive()) return;
    F().SetLookEnabled(false);
    F().SetLookActive(false);
}

bool FA::StateSharedHash32::EnsureEntered() {
    if (!FoxState::EnsureEntered() || !FoxAlive()) return false;
    // Alignment rests during both blends, so it doesn't work against the neighbouring states'
    // movement.
    if (!InTransition) F().AlignWithTarget();
    return true;
}

void FA::StateSharedHash32::ExitBegin() {
    FoxState::ExitBegin();
    if (FoxAlive()) F().SetBool(N::kPairedA, false);
}

void FA::StateSharedHash32::Exit() {
    FoxState::Exit();
    if (!FoxAlive()) return;
    F().SetLookEnabled(true);
    F().SetLookActive(true);
}

// ---- refinements of the shared states ----------------------------------------------------

void FA::StateBaseHash5::OnMotorCollision(const MotorCollisionInfo& info) {
    FoxStateOn::OnMotorCollision(info);
    // Contacts during a blend are ignored, so a wall touched while entering or leaving the state
    // starts no leap.
    if (FoxAlive() && !InTransition) F().TryLeapFromContact(info);
}

void FA::StateBaseHash15::Enter() {
    FoxStateOn::Enter();
    if (FoxAlive()) F().ForwardMotorFlag(false);
}

void FA::StateBaseHash16::EnterComplete() {
    FoxStateOn::EnterComplete();
    if (FoxAlive()) F().ApplyCapsuleCurves(true, true, true, true);
}

void FA::StateBaseHash17::Enter() {
    FoxStateOn::Enter();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    f.SetBool(N::kTriggerHang, true);
    // Clears a leap request still pending from the approach, so it can't pull the fox out of the
    // hang.
    f.SetBool(N::kLeap, false);
    f.StopLeap();
    // Starts the timer for triggers with a timed hold; for others UpdateHang returns at once.
    f.StartHangIfTimed();
    // Onto the target, held there by the motor's active mode while hanging.
    if (f.get_TriggerTarget()) f.BeginSnapMove();
}

void FA::StateBaseHash17::EnterComplete() {
    FoxStateOn::EnterComplete();
    if (FoxAlive()) F().ApplyCapsuleCurves(true, true, true, true);
}

bool FA::StateBaseHash17::EnsureEntered() {
    // The hang's own decisions run before the base step, so a jump or release made here is visible
    // to the base in the same step.
    if (FoxAlive()) {
        FoxAnimController& f = F();
        const bool d = PushesAway(f);
        if (d && f.CanUseTriggerTarget()) {
            if (!FoxAlive()) return false;
            if (const Ref<CharacterTrigger> trigger = f.get_CurrentTrigger()) f.SetCurrentTrigger(trigger, false, 0.0f, true);
            if (!FoxAlive()) return false;
            if (!f.GetBool(FA::kJumpParameter)) f.SetJumpStartPosition(f.transform()->position());
            // The flag blocks the jump but not the trigger change above. Exit and the ground
            // states clear it.
            if (!f.triggerOptionFlag) f.SetBool(FA::kJumpParameter, true);
        } else if (IsCurrent) {
            // The end of a timed hang changes the trigger and may remove the fox, which is why
            // life is checked again below.
            f.UpdateHang();
        }
        if (!FoxAlive()) return false;
    }
    return FoxStateOn::EnsureEntered();
}

void FA::StateBaseHash17::Exit() {
    FoxStateOn::Exit();
    if (!FoxAlive()) return;
    FoxAnimController& f = F();
    f.SetBool(FA::kJumpParameter, false);
    f.SetBool(N::kTriggerHang, false);
    // Also covers leaving by a jump, where the timer hasn't run out.
    f.StopHang();
    f.triggerOptionFlag = false;
    Motor().SetActiveMode(false);
}

void FA::StateSharedHash36::Enter() {
    FoxState::Enter();
    // Zero counts as positive: 0 gives 1 and -0.3 gives -1, so the animator never gets a neutral
    // value.
    if (FoxAlive()) F().SetFloat(N::kSign, F().GetFloat(N::kSignSource) >= 0.0f ? 1.0f : -1.0f);
}

bool FA::StateBaseHash18::EnsureEntered() {
    if (!FoxStateOn::EnsureEntered() || !FoxAlive()) return false;
    if (IsCurrent) F().ApplyCapsuleCurves(true, true, true, true);
    return true;
}

void FA::StateBaseHash18::ExitBegin() {
    FoxStateOn::ExitBegin();
    if (!FoxAlive()) return;
    F().SetBool(N::kLeap, false);
    F().StopLeap();
}

void FA::StateBaseHash18::Exit() {
    FoxStateOn::Exit();
    if (FoxAlive()) F().ForwardMotorFlag(true);
}

void FA::StateVariantBase::EnterComplete() {
    FoxStateOn::EnterComplete();
    // Within this state just the third capsule curve applies; ExitBegin turns all four back on.
    if (FoxAlive()) F().ApplyCapsuleCurves(false, false, true, false);
}

void FA::StateVariantBase::ExitBegin() {
    FoxStateOn::ExitBegin();
    if (FoxAlive()) F().ApplyCapsuleCurves(true, true, true, true);
}

void FA::StateBaseHash39::EnterComplete() {
    // The variant is set before the base handler runs, so that handler already sees it.
    if (FoxAlive()) F().SetStateVariant(1);
    StateVariantBase::EnterComplete();
}

void FA::StateBaseHash40::EnterComplete() {
    if (FoxAlive()) F().SetStateVariant(0);
    StateVariantBase::EnterComplete();
}

void FA::StateBaseHash22::OnMotorCollision(const MotorCollisionInfo& info) {
    // The landing height is written before the base handler gets the contact, so it is ready when
    // the landing is processed. Once the land bool is set, the value is left alone.
    if (FoxAlive() && info.Kind == MotorCollisionInfo::kGround && !F().GetBool(FA::kLandParameter)) {
        FoxAnimController& f = F();
        const float h = f.topHeight - info.Point.y;
        // The drop is measured from the highest point. With limits of 8 and 3, a drop of 10 gives
        // 1, a drop of 5 gives 0 and a drop of 2 gives -1.
        const float value = h > f.highFallHeight ? 1.0f : h > f.lowFallHeight ? 0.0f : -1.0f;
        f.SetFloat(AnimalAnimController::kLandingHeightParameter, value);
    }
    FoxStateOn::OnMotorCollision(info);
}

void FA::StateBaseHash23::Exit() {
    FoxStateOn::Exit();
    // Back to the value of a small drop, so the next landing doesn't inherit this one.
    if (FoxAlive()) F().SetFloat(AnimalAnimController::kLandingHeightParameter, -1.0f);
}

void FA::StateBaseHash28::Enter() {
    FoxStateOn::Enter();
    if (!FoxAlive()) return;
    const Ref<Transform> t = F().transform();
    Vector3 euler = t->localEulerAngles();
    // Levels the pitch a dive may have left, keeping the other two angles.
    euler.x = 0.0f;
    t->set_localEulerAngles(euler);
}

bool FA::StateBaseHash28::EnsureEntered() {
    // The base's result is dropped on purpose of the return below: what callers learn is whether
    // the fox still exists.
    FoxStateOn::EnsureEntered();
    if (!FoxAlive()) return false;
    F().ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void FA::StateBaseHash29::Enter() {
    FoxStateOn::Enter();
    if (FoxAlive()) Motor().set_NoOverlapRevert(true);
}

bool FA::StateBaseHash29::EnsureEntered() {
    if (!FoxStateOn::EnsureEntered() || !FoxAlive()) return false;
    // Skipped while blending out, so the next state's capsule settings aren't overwritten.
    if (!(IsCurrent && InTransition)) F().ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void FA::StateBaseHash29::Exit() {
    FoxStateOn::Exit();
    if (FoxAlive()) Motor().set_NoOverlapRevert(false);
}

void FA::StateBaseHash29::OnOwnerMessage() {
    FoxStateOn::OnOwnerMessage();
    // Each message moves the fox back by one frame's share of the speed.
    if (FoxAlive()) F().BackOff();
}

// ---- refinements of the four-legged states -----------------------------------------------

void FA::StateBaseHash0::EnterComplete() {
    FoxStateOn::EnterComplete();
    if (!FoxAlive()) return;
    F().triggerOptionFlag = false;
    F().SetBool(N::kPairedB, false);
}

void FA::StateBaseHash0::HoldStep(IPlayableCharacter* source) {
    FoxAnimController& f = F();
    if (f.button2Flag && !f.inFlagZone && !f.interactionLock && source != nullptr && source->WasButton2Pressed())
        f.SetBool(N::kHold, true);
}

bool FA::StateBaseHash0::FacingStep() {
    FoxAnimController& f = F();
    // The stored facing is matched to the transform first, so the input is judged against the way
    // the fox really faces.
    f.SyncFacingWithTransform();
    f.UpdateFacingFromInput(true);
    return true;
}

bool FA::StateBaseHash0::EnsureEntered() {
    // A false from the base with the fox alive is reported as true; false from here means the fox
    // is gone.
    if (!FoxStateOn::EnsureEntered() || !FoxAlive()) return FoxAlive();
    FoxAnimController& f = F();
    const bool b = f.CanUseTriggerTarget();
    if (!FoxAlive()) return false;
    if (b) {
        JumpFromHere(f);
        // The jump bool is raised first and swapped for the traversal one when the exit test
        // passes, so one of the two remains set and the take-off point is stored either way.
        if (f.TraversalExitTest()) {
            f.SetBool(FA::kJumpParameter, false);
            f.SetBool(N::kTraversalJump, true);
        }
    } else {
        // The jump press is the base's free jump.
        if (f.TryStartJump()) return true;
        HoldStep(f.get_InputProvider());
    }
    if (InTransition) {
        // Between the two ground states facing still follows the input; in other transitions it is
        // left alone.
        if (!f.IsInTransitionH0H1()) return true;
    } else {
        IPlayableCharacter* source = f.get_InputProvider();
        if (f.ScriptFlag && source != nullptr && source->WasButton2Pressed()) {
            f.DispatchFoxGameEvent(0);
            // The dispatched event may remove the fox, so the bool is set just when it survived.
            if (FoxAlive()) f.SetBool(N::kScriptAction, true);
            return FoxAlive();
        }
        if (f.IsIdleTimerElapsed()) {
            f.TryStartIdleAction();
            return true;
        }
    }
    return FacingStep();
}

void FA::StateBaseHash1::EnterComplete() {
    FoxStateOn::EnterComplete();
    if (FoxAlive()) F().triggerOptionFlag = false;
}

bool FA::StateBaseHash1::EnsureEntered() {
    if (!FoxStateOn::EnsureEntered() || !FoxAlive()) return false;
    FoxAnimController& f = F();
    if (f.CanUseTriggerTarget()) {
        if (!FoxAlive()) return false;
        // With speedCurveTrigger set, the jump waits for no traversal test once the curve drops
        // below the threshold.
        if (f.speedCurveTrigger && f.GetFloat(FA::kSpeedCurveParameter) < f.speedCurveThreshold) {
            f.SetBool(FA::kJumpParameter, true);
            return true;
        }
        if (!f.GetBool(FA::kJumpParameter)) f.SetJumpStartPosition(f.transform()->position());
        // Here the test comes first, so the plain jump bool isn't raised for a traversal jump.
        if (f.TraversalExitTest()) {
            f.SetBool(N::kTraversalJump, true);
        } else {
            f.SetBool(FA::kJumpParameter, true);
            f.TraceState("fox jump to the trigger target");
        }
        return true;
    }
    if (!FoxAlive()) return false;
    if (f.TryStartJump()) return true;
    IPlayableCharacter* source = f.get_InputProvider();
    if (f.button2Flag && !f.inFlagZone && !f.interactionLock && source != nullptr && source->WasButton2Pressed())
        f.SetBool(N::kHold, true);
    if (InTransition) {
        if (!f.IsInTransitionH0H1()) return true;
    } else if (f.ScriptFlag && f.ShortTimerElapsed()) {
        f.DispatchFoxGameEvent(0);
        if (!FoxAlive()) return false;
        f.SetBool(N::kScriptAction, true);
        f.StopShortTimer();
        return true;
    } else if (f.IsIdleTimerElapsed()) {
        f.TryStartIdleAction();
        return true;
    }
    f.SyncFacingWithTransform();
    f.UpdateFacingFromInput(true);
    return true;
}

bool FA::StateBaseHash10::EnsureEntered() {
    // The base step runs for its effects; its result doesn't reach the caller.
    FoxStateOn::EnsureEntered();
    return true;
}

bool FA::StateBaseHash11::EnsureEntered() {
    FoxStateOn::EnsureEntered();
    return true;
}

void FA::StateBaseHash4::Enter() {
    FoxStateOn::Enter();
    if (!FoxAlive()) return;
    F().SetBool(N::kLeap, false);
    // Resets the option flag so that it can't block the jump out of a later hang.
    F().triggerOptionFlag = false;
}

void FA::StateFoxHash18::EnterComplete() {
    StateBaseHash0::EnterComplete();
    if (FoxAlive()) F().SetLookEnabled(false);
}

bool FA::StateFoxHash18::EnsureEntered() {
    // Keeps the full ground behaviour, jumps included, and adds the depth easing after it.
    StateBaseHash0::EnsureEntered();
    if (!FoxAlive()) return false;
    // Depth is corrected outside of blends, a little each step, and not at all without a current
    // traversal.
    if (!InTransition) F().EaseToTraversalDepth();
    return true;
}

void FA::StateFoxHash18::ExitBegin() {
    StateBaseHash0::ExitBegin();
    // Restores the look as soon as the blend out starts, matching the switch in EnterComplete.
    if (FoxAlive()) F().SetLookEnabled(true);
}

}  // namespace game
