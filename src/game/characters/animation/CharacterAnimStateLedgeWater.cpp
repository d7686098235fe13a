/*
 * Moves the character through ledge hangs, wind stagger, swimming and rule actions by setting
 * animator parameters, motor switches and shared fields, and by raising events. Each state
 * overrides some of the hooks Enter, EnterComplete, EnsureEntered, ExitBegin, Exit and
 * OnAnimationEvent, and an override runs its base version before its own work. States hand over to
 * one another through fields on the shared CharacterAnimBase, so a flag set by one state is often
 * read or cleared by another. Handlers and character calls can destroy the character midway, so
 * Alive() or a Ref is tested before more work, and EnsureEntered returns false once the character
 * is gone.
 */
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/fx/RendererCurveToggle.h"
#include "game/triggers/LedgeTrigger.h"
#include "game/triggers/SwimZoneTrigger.h"

namespace game {

namespace {
using Base = CharacterAnimBase;
using Names = SharedStateNames;

void ClearBools(CharacterAnimBase& c, std::initializer_list<const char*> names) {
    for (const char* name : names) c.SetBool(name, false);
}

// The callers give kind its meaning: 0 when a hang settles or its turn ends, 1 when the hold #17
// settles, 2 when #17 starts to exit, 3 for a drop. The climb out of #16 sends 1 and 2 itself. The
// args live on the stack, so a handler must not keep the pointer after the call.
void DispatchLedge(CharacterAnimBase& c, const Ref<LedgeTrigger>& ledge, int kind, bool flag) {
    LedgeEventArgs args(ledge->gameObject(), kind, flag);
    EventManager::Raise(GameEventId::LedgeEvent, c.gameObject(), &args);
}

// The ledge pair: the controller's event, then bus event 14, only for a subscriber and a ledge.
// False when the character did not survive it.
bool LedgePair(CharacterAnimBase& c, int kind, bool flag) {
    // Held as a local copy, so that both events name the same ledge even if a handler changes
    // CurrentLedge in between.
    const Ref<LedgeTrigger> ledge = c.Ledges().CurrentLedge;
    if (!c.LedgeEvent.IsSet() || !ledge) return true;
    // A plain reference cannot show that its object has been destroyed, so this Ref is taken
    // before the handlers run and tested afterwards.
    const Ref<CharacterAnimBase> alive(&c);
    LedgeEventArgs args(ledge->gameObject(), kind, flag);
    c.LedgeEvent(&c, &args);
    // A handler may destroy either object. If the ledge is gone but the character lives, the bus
    // event is skipped and the result is still true; if the character is gone, the result is false
    // and the caller must not touch c again.
    if (!alive || !ledge) return static_cast<bool>(alive);
    DispatchLedge(c, ledge, kind, flag);
    return static_cast<bool>(alive);
}

// Raised for grab points too, despite the id CharacterLanded: #19 passes the value 2 and #21
// passes 3, which lets a listener tell them apart.
void DispatchCharacterEvent(CharacterAnimBase& c, int value) {
    CharacterGameEventArgs args(Ref<Object>(c.get_Motor()->GetAttachedBody()), value);
    EventManager::Raise(GameEventId::CharacterLanded, c.gameObject(), &args);
}

void RendererReset(CharacterAnimBase& c) {
    if (const Ref<RendererCurveToggle> toggle = c.GetComponent<RendererCurveToggle>()) toggle->Apply(true);
}

// May be null, so callers compare the result with nullptr before they read a button.
IPlayableCharacter* Source(CharacterAnimBase& c) { return c.get_InputProvider(); }
}  // namespace

// ---- move to the hang point (#15) ----------------------------------------------------------

void CharacterAnimStateH15::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kReachedParameter, Base::kHangingParameter});
    // Without a hang variant the value is a fixed 1. With one it follows the move input: a
    // magnitude of 0.5 and a scale of 1.6 give 0.8.
    c.SetFloat(Base::kLedgeAheadParameter, c.Ledges().HangVariant ? c.get_MoveMagnitude() * c.hangVariantMoveScale : 1.0f);
    c.SetLookEnabled(false);
    Motor().SetActiveMode(true);
    c.StartHangMove();
    // Stays set past this state; the start of the exit from #17 clears it, and so does the wind
    // stagger.
    c.hangBlocked = true;
    c.speedOverride = -1.0f;
    c.airborneFlag = false;
}

bool CharacterAnimStateH15::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    // A lost hang point withdraws the hang request from the animator, but the hang move is still
    // updated in this pass.
    if (!c.Ledges().HangPoint) c.SetBool(Base::kHangParameter, false);
    c.UpdateHangMove();
    return true;
}

// ---- ledge hang (#16) ----------------------------------------------------------------------

void CharacterAnimStateH16::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kJumpParameter, Base::kHangingParameter, Base::kReleaseParameter});
    c.SetLookEnabled(false);
    Motor().SetActiveMode(true);
    Motor().set_GravityScaleOverride(-1.0f);
    c.SetAIStateFlag(false);
    // The writes below go through a plain reference, so they may run only while the character
    // still exists.
    if (!Alive()) return;
    // A drop from #17 leaves hangLock and LastDroppedLedge set. Hanging again ends that drop, so
    // both are reset here.
    c.hangLock = c.airControlDisabled = false;
    c.Ledges().LastDroppedLedge = nullptr;
}

void CharacterAnimStateH16::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.isOnLedge = true;
    // The result can be ignored because nothing touches the character afterwards. Code added below
    // this call would have to test it.
    LedgePair(c, 0, false);
}

bool CharacterAnimStateH16::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (c.Water().swimEnabled && c.Water().PrimaryWaterVolume) c.TurnToSide();
    // In a transition the state turns to the side at most; the hang move and the climb wait until
    // the blend is over.
    if (InTransition) return true;
    c.UpdateHangMove();
    // The climb needs the ledge's permission, a climb or jump input, and enough of the hang
    // animation played. With climbUpDelay at 0.3, a press at loop time 0.25 does nothing, while
    // one at 0.35 climbs.
    if (c.Ledges().climbUpAllowed && (c.WantsClimbUp() || c.WantsJump()) && c.GetNormalizedTimeLoop() > c.climbUpDelay) {
        c.SetBool(Base::kClimbUpParameter, true);
        c.ResetActions();
        if (!Alive()) return false;
        c.EndHang();
        // Sends the same two kinds that #17 sends when it settles and when it starts to exit. The
        // || stops after a first pair that destroyed the character, so the second pair is never
        // sent for a dead one.
        if (!LedgePair(c, 1, false) || !LedgePair(c, 2, false)) return false;
    }
    return true;
}

void CharacterAnimStateH16::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().FaceLedge();
}

// ---- hang with turn-around -------------------------------------------------------------------

void CharacterAnimStateHangTurn::Enter() {
    CharacterAnimStateH16::Enter();
    // The Enter of #16 can return early because the character is gone, so its survival has to be
    // tested again here.
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kReachedParameter, Base::kHangingParameter});
    Motor().SetActiveMode(true);
    c.StartHangMove();
    // The push is off for the whole turn and comes back in ExitBegin.
    c.Wind().SetPushActive(false);
    c.hangBlocked = true;
    c.hangTurnActive = false;
    c.speedOverride = -1.0f;
    // The angle count starts at zero for each turn, since a remainder from an earlier turn would
    // otherwise carry over.
    c.rotatedDegrees = 0.0f;
}

void CharacterAnimStateHangTurn::EnterComplete() {
    CharacterAnimStateH16::EnterComplete();
    // The ledge events sent by #16 just before may have destroyed the character.
    if (Alive()) Character().useCurrentStateLength = true;
}

bool CharacterAnimStateHangTurn::EnsureEntered() {
    // The result of #16 is dropped and Alive() alone decides whether to go on. Rotation therefore
    // also runs during a transition, where #16 returns early with true.
    CharacterAnimStateH16::EnsureEntered();
    if (!Alive()) return false;
    CharacterAnimBase& c = Character();
    // True only between the two turn events of the animation. The axis is read again on each pass,
    // so the turn follows the character's current up direction.
    if (c.hangTurnActive) {
        c.rotateAxis = c.transform()->up();
        c.rotateAroundPivot = false;
        c.RotateStep(true, true, false, c.hangTurnFraction);
    }
    return true;
}

void CharacterAnimStateHangTurn::ExitBegin() {
    CharacterAnimStateH16::ExitBegin();
    CharacterAnimBase& c = Character();
    // Stops the rotation even if the state is left before the second turn event. The logical
    // facing flips once, here, and not during the rotation steps.
    c.hangTurnActive = false;
    c.Wind().SetPushActive(true);
    c.ToggleFacing();
}

void CharacterAnimStateHangTurn::OnAnimationEvent(const std::string& name) {
    CharacterAnimStateH16::OnAnimationEvent(name);
    if (name != Names::kHangTurnEvent || !Alive()) return;
    CharacterAnimBase& c = Character();
    // One event name marks both ends of the turn. The first event finds hangTurnActive false, sets
    // it and returns; the second finds it true, clears it, turns looking back on and reports kind
    // 0 with the flag true, whereas the settled hang reports kind 0 with false.
    const bool ended = c.hangTurnActive;
    c.hangTurnActive = !c.hangTurnActive;
    if (!ended) return;
    c.SetLookEnabled(true);
    LedgePair(c, 0, true);
}

// ---- ledge hold (#17) ----------------------------------------------------------------------

void CharacterAnimStateH17::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.ResetActions();
    if (!Alive()) return;
    Motor().set_GroundProbeEnabled(true);
    // With wind enabled, an input action still active from before is cancelled, so the hold starts
    // without strong mode.
    if (c.Wind().windEnabled) {
        c.SetBool(Base::kInputActionParameter, false);
        c.Wind().SetStrongMode(false);
    }
}

void CharacterAnimStateH17::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.isOnLedge = true;
    c.SetInWater(false, true, 0.0f);
    if (!Alive()) return;
    if (c.hangStopsSlide) {
        c.StopSlideTimer();
        c.SetBool(Base::kSlideDoneParameter, false);
    }
    if (c.SlideDrive().resetSlideFloats) c.SetFloat(Base::kSlideParameter, 0.0f);
    LedgePair(c, 1, false);
}

// After the hang move the requests are tested in a fixed order, climb, then drop, then water, and
// the first match ends the pass. Pressing jump while the stick is at -0.8 therefore climbs if
// climbing is allowed, and drops if only dropping is.
bool CharacterAnimStateH17::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.CachePositionY();
    // While blending, no climb, drop or water request is read. If the state is not current the
    // hang move goes on; if it is, StepBack runs only with hangLock set, as the drop and the water
    // release below leave it.
    if (InTransition) {
        if (!IsCurrent)
            c.UpdateHangMove();
        else if (c.hangLock)
            c.StepBack();
        return true;
    }
    c.FaceLedge();
    // A drop sets kReleaseParameter, and from then on the hang move rests, so it cannot work
    // against the drop before the animator changes state.
    if (!c.GetBool(Base::kReleaseParameter)) c.UpdateHangMove();
    // Climb.
    if (c.Ledges().climbUpAllowed && (c.WantsClimbUp() || c.WantsJump())) {
        c.SetBool(Base::kClimbUpParameter, true);
        return true;
    }
    // Drop.
    if (c.Ledges().dropAllowed && c.get_InputY() < -0.5f) {
        c.SetBool(Base::kReleaseParameter, true);
        c.SetBool(Base::kHangingParameter, false);
        c.Ledges().LastDroppedLedge = c.Ledges().CurrentLedge;
        // Only the hang point is given up. CurrentLedge stays, because the drop event at the end
        // of this branch still needs it.
        c.Ledges().HangPoint = nullptr;
        c.hangLock = true;
        c.StartDropTimer();
        c.LaunchJump();
        if (!Alive()) return false;
        // Comes after LaunchJump, so it replaces any vertical speed the launch set. A tracked
        // speed of -2 with a scale of 0.5 starts the drop at -1.
        c.SetVerticalSpeed(c.GetTrackedVelocityY() * c.dropSpeedScale);
        c.SuppressOverlapRevert();
        Motor().SetActiveMode(true);
        c.SetFlagBool(false);
        c.DetachFromPlatform();
        if (!Alive()) return false;
        // Read again after the detach, because the ledge may have gone by now. The drop goes to
        // the bus alone and does not raise the controller's own LedgeEvent.
        if (const Ref<LedgeTrigger> ledge = c.Ledges().CurrentLedge) DispatchLedge(c, ledge, 3, false);
        return Alive();
    }
    // Under water.
    if (c.IsLedgeUnderWater()) {
        c.SetFlagBool(false);
        c.Ledges().HangPoint = nullptr;
        const Ref<SwimZoneTrigger> water = c.GetActiveWaterVolume();
        // Water with a secondary volume leads to a dive. Without one, or with no active volume at
        // all, the character is released under water and hangLock is set, which lets StepBack run
        // during the blend.
        if (water && water->secondaryWater) {
            c.SetBool(Base::kDiveParameter, true);
        } else {
            c.hangLock = true;
            c.SetBool(Base::kUnderWaterReleaseParameter, true);
        }
        c.DetachFromPlatform();
        return Alive();
    }
    if (c.Water().swimEnabled && c.Water().PrimaryWaterVolume) c.TurnToSide();
    return true;
}

void CharacterAnimStateH17::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    if (c.hangStopsSlide) {
        c.StopSlideTimer();
        c.SetBool(Base::kSlideDoneParameter, false);
    }
    // Cleared before the event goes out, so handlers of kind 2 already see the character off the
    // ledge.
    c.hangBlocked = c.isOnLedge = false;
    LedgePair(c, 2, false);
}

void CharacterAnimStateH17::Exit() {
    CharacterAnimState::Exit();
    Character().EndHang();
}

// ---- fast-follow hang (#18) ----------------------------------------------------------------

void CharacterAnimStateH18::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kClimbUpParameter, Base::kFallParameter, Base::kLandFromSlideParameter});
    c.SetFlagBool(false);
    // Held for the whole state and cleared in Exit.
    c.FastHangFollow = true;
    c.SetVerticalSpeed(0.0f);
    c.SetInWater(false, true, 0.0f);
    if (!Alive()) return;
    // Closed until the animation's probe event opens it, so an early jump or action press has no
    // effect on the way down yet.
    c.Ledges().ProbeBelowHang = false;
    c.Ledges().LastDroppedLedge = nullptr;
    c.actionHoldLatch = false;
    // One static object serves each entry, so anything a handler wrote into it would still be
    // there the next time.
    static GameEventArgs empty;
    EventManager::Raise(GameEventId::FastHangBegan, c.gameObject(), &empty);
}

bool CharacterAnimStateH18::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    // Skipped only when the state is current and in a transition at once. In all other cases the
    // character keeps following the hang point unless jumpFlag is set.
    if (!(IsCurrent && InTransition)) {
        if (!c.jumpFlag) c.FollowHangPoint();
        if (c.Ledges().ProbeBelowHang && c.WantsJump()) c.groundBelowFlag = true;
    }
    IPlayableCharacter* source = Source(c);
    const bool held = source != nullptr && source->IsButton2Held();
    // While the state is current the latch copies the button; otherwise it keeps its last value.
    // That lets a press survive until the code below uses it.
    if (IsCurrent) {
        if (!c.actionHoldLatch && held)
            c.actionHoldLatch = true;
        else if (c.actionHoldLatch && !held)
            c.actionHoldLatch = false;
    }
    if (InTransition && c.IsLedgeUnderWater() && c.Water().swimEnabled) c.SetBool(Base::kUnderWaterReleaseParameter, true);
    // A button held before the probe event is not lost: the latch stays set while ProbeBelowHang
    // is false, and the first pass after the event sets the parameter and clears the latch. If the
    // button is still held, the next current pass latches it again.
    if (c.Ledges().ProbeBelowHang && c.actionHoldLatch) {
        c.SetBool(Base::kInputActionParameter, true);
        c.actionHoldLatch = false;
    }
    return true;
}

void CharacterAnimStateH18::ExitBegin() {
    CharacterAnimState::ExitBegin();
    Character().SetBool(Base::kJumpParameter, false);
}

void CharacterAnimStateH18::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    Motor().SetActiveMode(false);
    Motor().set_GroundProbeEnabled(true);
    c.RestoreGroundMovement();
    c.SetLookEnabled(true);
    c.SetVerticalSpeed(0.0f);
    c.InvalidateJumpStart();
    c.FastHangFollow = false;
    ClearBools(c, {Base::kHangingParameter, Base::kLedgeActionParameter});
    c.EndHang();
    if (c.hangStopsSlide) c.StopSlideTimer();
    // Without swimming enabled, kInWaterParameter is left as it is.
    if (c.Water().swimEnabled) {
        c.StopHoldBreath();
        c.SetBool(Base::kInWaterParameter, false);
    }
    if (c.Wind().windEnabled && c.inputActionEnabled) {
        IPlayableCharacter* source = Source(c);
        // An AI character, or a player still holding the button, keeps the input action and strong
        // mode beyond this state. With no input source at all, both are ended.
        const bool keeps = source != nullptr && (source->IsAIControlled() || source->IsButton2Held());
        if (!keeps) {
            c.SetBool(Base::kInputActionParameter, false);
            c.Wind().SetStrongMode(false);
        }
    }
    c.actionHoldLatch = false;
    c.ReleaseLedgeHang();
    // #16 and #17 turn to the side while this volume is set, so a leftover one would affect the
    // next hang.
    c.Water().PrimaryWaterVolume = nullptr;
    RendererReset(c);
}

void CharacterAnimStateH18::OnAnimationEvent(const std::string& name) {
    CharacterAnimState::OnAnimationEvent(name);
    if (name == Names::kHangProbeEvent && Alive()) Character().Ledges().ProbeBelowHang = true;
}

// ---- hang from the grab point (#19) ----------------------------------------------------------

void CharacterAnimStateH19::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    // Set for the length of the state; Exit clears it, and the wind stagger does so as well.
    c.ledgeCatchBlocked = true;
    Motor().SetActiveMode(true);
    Motor().set_GravityActive(false);
    // Set before StartHangMove, so the move begins with the grab point as its target. Without a
    // current ledge the previous hang point stays in place.
    if (c.Ledges().CurrentLedge) c.Ledges().HangPoint = c.Ledges().CurrentLedge->GrabPoint;
    c.StartHangMove();
    c.SetBool(Base::kLedgeActionParameter, false);
    c.SetFloat(Base::kLedgeAheadParameter, 0.0f);
    DispatchCharacterEvent(c, 2);
}

void CharacterAnimStateH19::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    c.SetFlagBool(true);
    // Opened as soon as the entry is complete, whereas #18 waits for an animation event.
    c.Ledges().ProbeBelowHang = true;
}

bool CharacterAnimStateH19::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    // Gravity is already off, but speed added from elsewhere would still carry the character away
    // from the point, so it is zeroed on each pass.
    Motor().set_VerticalSpeed(0.0f);
    if (!InTransition) Character().FollowHangPoint();
    return true;
}

namespace {
// The exits of #19 and #21 share the motor's return to the ground.
void LeaveGrabPoint(CharacterAnimBase& c, CharacterMotor& m) {
    // Reverses the motor changes made on entry to #19 and #21. RestoreGroundMovement is left to
    // the callers, because #21 must skip it after a jump.
    c.ledgeReadyFlag = false;
    m.SetActiveMode(false);
    m.set_GravityActive(true);
    m.set_GroundProbeEnabled(true);
    c.SetApplyRootMotion(true);
    c.SetFlagBool(false);
    c.speedOverride = -1.0f;
    c.fixedJumpSpeedX = -1.0f;
    c.InvalidateJumpStart();
}

void EndWaterHold(CharacterAnimBase& c) {
    if (!c.Water().swimEnabled) return;
    c.StopHoldBreath();
    c.SetBool(Base::kInWaterParameter, false);
}
}  // namespace

void CharacterAnimStateH19::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    c.ledgeCatchBlocked = false;
    LeaveGrabPoint(c, Motor());
    c.RestoreGroundMovement();
    if (c.Ledges().ledgeClimbEnabled) c.SetBool(Base::kClimbParameter, false);
    EndWaterHold(c);
    ClearBools(c, {Base::kLedgeActionParameter, Base::kLandParameter, Base::kReachedParameter, Base::kJumpParameter,
                   Base::kPushParameter});
    c.ReleaseLedgeHang();
    RendererReset(c);
}

// ---- slide to the grab point (#21) -----------------------------------------------------------

void CharacterAnimStateH21::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    if (c.Ledges().ledgeClimbEnabled) {
        c.SetBool(Base::kClimbParameter, false);
        // Facing ignores the input until the animation's grab event sets this flag.
        c.hangFacingFromInput = false;
    }
    c.SetBool(Base::kReleaseParameter, false);
    c.SetFlagBool(false);
    // Held until Exit, or until a wind stagger interrupts the slide.
    c.interactionLock = true;
    CharacterMotor& m = Motor();
    m.SetActiveMode(true);
    m.set_GravityActive(false);
    m.set_GroundProbeEnabled(true);
    c.SetHorizontalSpeed(0.0f);
    c.ClearSlideDrive();
    c.SampleTracker();
    if (const Ref<LedgeTrigger> ledge = c.Ledges().CurrentLedge) {
        c.Ledges().HangPoint = ledge->GrabPoint;
        // A handler of LedgeClimbStarted may destroy the character, and the dispatch below reads
        // its motor, so this Ref decides whether to go on.
        const Ref<CharacterAnimBase> alive(&c);
        RaiseCharacterEvent(c.LedgeClimbStarted, &c, [&] { return LedgeEventArgs(ledge->gameObject(), 4, false); });
        if (!alive) return;
    }
    DispatchCharacterEvent(c, 3);
}

bool CharacterAnimStateH21::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.set_MoveValue(0.0f);
    // Until the jump the slide holds the vertical speed at zero. The pass that detects the jump
    // has already zeroed it; from the next pass on it is left alone, so the jump can rise.
    if (!c.hangSlideJumped) Motor().set_VerticalSpeed(0.0f);
    if (!(IsCurrent && InTransition)) c.SlideHangToPoint();
    // A jump takes priority over turning: in a pass with both, the facing is not updated.
    if (c.WantsJump()) {
        c.hangSlideJumped = true;
        c.SampleTracker();
        c.SetBool(Base::kJumpParameter, true);
    } else if (c.Ledges().ledgeClimbEnabled && c.hangFacingFromInput) {
        c.UpdateFacingFromInput(true);
    }
    return true;
}

void CharacterAnimStateH21::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    c.interactionLock = false;
    LeaveGrabPoint(c, Motor());
    // After a jump the character is in the air, so restoring ground movement and zeroing the
    // horizontal speed would kill its momentum. The flag is cleared only after this test.
    if (!c.hangSlideJumped) {
        c.RestoreGroundMovement();
        c.SetHorizontalSpeed(0.0f);
        c.SampleTracker();
    }
    c.hangSlideJumped = false;
    ClearBools(c, {Base::kReachedParameter, Base::kJumpParameter, Base::kReleaseParameter, Base::kLedgeActionParameter,
                   Base::kInWaterParameter});
    if (c.Ledges().ledgeClimbEnabled) {
        c.SetBool(Base::kClimbParameter, false);
        c.hangFacingFromInput = false;
    }
    EndWaterHold(c);
    c.ClearSlideDrive();
    c.ReleaseLedgeHang();
    RendererReset(c);
}

void CharacterAnimStateH21::OnAnimationEvent(const std::string& name) {
    CharacterAnimState::OnAnimationEvent(name);
    if (name == Names::kGrabSlideEvent && Alive()) Character().hangFacingFromInput = true;
}

// ---- wind stagger --------------------------------------------------------------------------

void CharacterAnimStateWindStagger::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.jumpFlag = true;
    c.jumpGrabOption = false;
    c.SetApplyRootMotion(true);
    // Wind can break off a hang before its own exit has tidied up, so the flags that #15, #16,
    // #17, #19 and #21 set are all dropped here.
    c.hangBlocked = c.isSliding = c.ledgeCatchBlocked = c.interactionLock = c.isOnLedge = false;
    c.SetFlagBool(true);
    c.StartStaggerTimer();
    ClearBools(c, {Base::kArrivedParameter, Base::kWindDropParameter, Base::kWindDropBParameter});
}

void CharacterAnimStateWindStagger::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    // The motor goes back to gravity only when the entry is complete, not in Enter.
    Motor().SetActiveMode(false);
    Motor().set_GravityActive(true);
    // Reports the start with true; Exit reports the end with false, so listeners can treat the two
    // as a pair.
    RaiseCharacterEvent(c.WindStaggerChanged, &c, [&] { return StaggerStateEventArgs(true, c.Wind().motionVariant); });
}

bool CharacterAnimStateWindStagger::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (Motor().IsGroundedFree()) c.RevertIfBlockedAhead();
    c.TryStartFall();
    // TryStartFall may cost the character its life, so the push must not run before this test.
    if (!Alive()) return false;
    c.WindPushBack();
    // Enter has already set these. Repeating them on each pass keeps root motion on and the hang
    // and slide flags down for as long as the stagger lasts.
    c.SetApplyRootMotion(true);
    c.hangBlocked = c.isSliding = false;
    ClearBools(c, {Base::kWindDropParameter, Base::kWindDropBParameter});
    return true;
}

void CharacterAnimStateWindStagger::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kJumpParameter, Base::kLandParameter, Base::kLedgeActionParameter, Base::kClimbParameter,
                   Base::kReleaseParameter});
    c.WindDropFlag = false;
    c.jumpFlag = c.jumpOption = false;
    const Ref<CharacterAnimBase> alive(&c);
    RaiseCharacterEvent(c.WindStaggerChanged, &c, [&] { return StaggerStateEventArgs(false, c.Wind().motionVariant); });
    // alive is tested first, so the wind settings are not read through a reference to a character
    // that a handler destroyed.
    if (alive && c.Wind().windEnabled) c.SetBool(Base::kInputActionParameter, false);
}

void CharacterAnimStateWindStagger::OnAnimationEvent(const std::string& name) {
    CharacterAnimState::OnAnimationEvent(name);
    if (name == Names::kWindGrabEvent && Alive()) Character().jumpGrabOption = true;
}

// ---- surface swim --------------------------------------------------------------------------

void CharacterAnimStateSurfaceSwim::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    // From land or air only: a swim state hands over an already overridden motor.
    if (!c.IsMotorOverridden) {
        c.SetFloat(Base::kSwimDirectionParameter, 1.0f);
        c.StartSurfaceDip();
    }
    c.Water().waterEntered = false;
    // Must come after the test above, which uses this flag to tell an entry from land or air from
    // a change between swim states.
    c.IsMotorOverridden = true;
    c.SetSwimMode(false);
    if (!Alive()) return;
    c.diveRequested = false;
    CharacterMotor& m = Motor();
    // Ground, gravity and probe are switched off for floating. Exit turns them on again only when
    // the character really leaves the water.
    m.set_GroundingEnabled(false);
    m.set_GravityActive(false);
    m.set_GroundProbeEnabled(false);
    m.set_SlideOnHit(false);
    m.set_UprightSuppressed(true);
    c.SetApplyRootMotion(false);
    c.SetLookActive(false);
    ClearBools(c, {Base::kInWaterParameter, Base::kUnderWaterReleaseParameter});
    c.ResetFallHeight();
    if (c.SlideDrive().resetSlideFloats) c.SetFloat(Base::kSlideParameter, 0.0f);
    c.speedOverride = c.secondarySpeedOverride = -1.0f;
    c.Water().IsSwimming = false;
    c.Water().swimSpeed = 0.0f;
}

void CharacterAnimStateSurfaceSwim::EnterComplete() {
    CharacterAnimState::EnterComplete();
    CharacterAnimBase& c = Character();
    Motor().SetActiveMode(false);
    c.SetFlagBool(true);
    // Stores the facing as it was on arrival, so it has to stay ahead of the turn below. Arriving
    // while facing left stores false, sets the swim direction to -1, turns the body and then marks
    // it as facing right.
    c.Water().lastSwimRight = c.IsFacingRight();
    c.ForwardMotorFlag(false);
    ClearBools(c, {Base::kFallParameter, Base::kLandFromSlideParameter});
    if (!c.IsFacingRight()) {
        c.SetFloat(Base::kSwimDirectionParameter, -1.0f);
        c.Turn180();
        c.SetFacingRight(true);
    }
}

bool CharacterAnimStateSurfaceSwim::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.UpdateSurfaceDip();
    // Passes true once the blend is over and false during it.
    c.FloatAtSurface(!InTransition);
    if (!Alive()) return false;
    ClearBools(c, {Base::kWindDropParameter, Base::kWindDropBParameter});
    if (InTransition) return true;
    c.SwimTurnUpright(true, c.surfaceUprightScale);
    if (!Alive()) return false;
    const float y = c.get_InputY();
    // -0.5 itself does nothing; -0.6 asks for a dive, and 0.6 climbs out if traversal is enabled
    // and the tracker is outside its band. diveRequested stays set after this, because both exit
    // hooks use it to tell a dive from a return to land.
    if (y < -0.5f) {
        c.SetBool(Base::kSwimPoseParameter, true);
        c.diveRequested = true;
    } else if (c.Traversal().traversalEnabled && y > 0.5f && c.Traversal().traversalTracker.IsOutsideBand()) {
        c.SetBool(Base::kClimbOutParameter, true);
    }
    return true;
}

void CharacterAnimStateSurfaceSwim::ExitBegin() {
    CharacterAnimState::ExitBegin();
    CharacterAnimBase& c = Character();
    // A dive stays in the water, so the preparations for land below do not apply.
    if (c.diveRequested) return;
    c.ForwardMotorFlag(true);
    c.SwimTurnUpright(true, c.surfaceExitUprightScale);
    if (!Alive()) return;
    c.StartHangMove();
    if (const Ref<LedgeTrigger> ledge = c.Ledges().CurrentLedge) {
        // For this side the character is turned and marked as facing left; for other sides it
        // keeps the facing it has.
        if (ledge->Side == 1) {
            c.SetFloat(Base::kSwimDirectionParameter, 1.0f);
            c.Turn180();
            c.SetFacingRight(false);
        }
    } else {
        DebugLog::Log("surface swim left toward land without a current ledge");
    }
}

void CharacterAnimStateSurfaceSwim::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    c.EndSurfaceDip();
    const Ref<Health> health = c.GetComponent<Health>();
    const bool dead = health && health->IsDead();
    // On a dive, on death or under the AI flag the motor stays overridden, and a later surface
    // entry then skips its dip. A character without a Health component counts as alive here.
    if (c.diveRequested || dead || c.aiStateFlag) return;
    CharacterMotor& m = Motor();
    m.set_GroundingEnabled(true);
    m.set_GravityActive(true);
    m.set_GroundProbeEnabled(true);
    m.set_UprightSuppressed(false);
    c.SetApplyRootMotion(true);
    c.SetLookActive(true);
    c.IsMotorOverridden = false;
    c.Water().IsSwimming = true;
    c.ResetFallHeight();
    c.SetBool(Base::kInWaterParameter, false);
}

// ---- swim states ---------------------------------------------------------------------------

bool WantsClimbOutOfWater(CharacterAnimBase& c) {
    // Sets the climb parameter as well as testing for it, so callers may ignore the result. Both
    // limits are strict: with a minimum input of 0.5 and a maximum angle of 45, an input of 0.6 on
    // an axis tilted 30 degrees climbs, while 0.5 or 45 degrees does not. The tracker must be
    // inside its band here, unlike in the surface swim.
    if (!c.Traversal().traversalEnabled || !c.Traversal().traversalTracker.IsInBand() || c.get_InputY() <= c.climbOutInputMin) return false;
    if (Vector3::Angle(c.GetSwimAxis(), Vector3::up) >= c.climbOutMaxAngle) return false;
    c.SetBool(Base::kClimbOutParameter, true);
    return true;
}

void CharacterAnimStateH29::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    // The surface swim turned sliding on hits off; it is turned on again here.
    Motor().set_SlideOnHit(true);
    c.LatchSwimInput();
    c.SetBool(Base::kHangingParameter, false);
    c.Ledges().HangPoint = nullptr;
}

bool CharacterAnimStateH29::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    // A state that is not current leaves steering alone and still reports success.
    if (!IsCurrent) return true;
    CharacterAnimBase& c = Character();
    c.SwimSteer(true);
    // Steering may destroy the character, so motion is updated only if it survived, and the return
    // value reports the same check once more.
    if (Alive()) c.UpdateSwimMotion(0.0f);
    return Alive();
}

void CharacterAnimStateH30::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    // H30 and H31 clear this flag before BeginSwimming, while H32 sets it.
    c.Water().swimAnimatorDrive = false;
    c.BeginSwimming();
}

bool CharacterAnimStateH30::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (!InTransition) c.TryJumpFromWater();
    // Steers only while current and in a transition; outside one, the pass tries the jump and the
    // climb instead. H31 steers in each pass in which it is current.
    if (IsCurrent && InTransition) {
        c.SwimSteer(false);
        if (!Alive()) return false;
        c.UpdateSwimMotion(0.0f);
        if (!Alive()) return false;
    }
    if (IsCurrent) WantsClimbOutOfWater(c);
    return true;
}

void CharacterAnimStateH31::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.Water().swimAnimatorDrive = false;
    c.Water().IsSwimming = false;
    c.BeginSwimming();
}

bool CharacterAnimStateH31::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    c.TryJumpFromWater();
    if (!IsCurrent) return true;
    // Tested before steering, so the climb is judged by the swim axis as it was before this pass
    // turned it.
    WantsClimbOutOfWater(c);
    c.SwimSteer(false);
    if (Alive()) c.UpdateSwimMotion(0.0f);
    return Alive();
}

void CharacterAnimStateH32::Enter() {
    CharacterAnimState::Enter();
    Character().Water().swimAnimatorDrive = true;
}

bool CharacterAnimStateH32::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    IPlayableCharacter* source = Source(c);
    // Releasing jump withdraws the request and skips steering for this pass. Without an input
    // source the state simply goes on steering while it is current.
    if (source != nullptr && source->WasJumpReleased()) {
        c.SetBool(Base::kJumpOutParameter, false);
    } else if (IsCurrent) {
        c.SwimSteer(false);
        if (Alive()) c.UpdateSwimMotion(0.0f);
    }
    return Alive();
}

void CharacterAnimStateH32::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    // Also covers an exit that happened without the button being released, where the request would
    // otherwise stay set.
    c.SetBool(Base::kJumpOutParameter, false);
    c.RaiseEvent(Names::kSwimExitEvent);
}

void CharacterAnimStateH33::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    c.SetBool(Base::kAIStateParameter, false);
    c.Water().swimSpeed = 0.0f;
}

void CharacterAnimStateH33::Exit() {
    CharacterAnimState::Exit();
    Character().StartPulse();
}

void CharacterAnimStateH34::Exit() {
    CharacterAnimState::Exit();
    Character().SetBool(Base::kPulseParameter, false);
}

bool CharacterAnimStateH36::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    if (InTransition) return true;
    // Turning upright and swim motion can each end the character, so each is followed by its own
    // test before the next step.
    c.SwimTurnUpright(false, c.jumpOutUprightScale);
    if (!Alive()) return false;
    c.UpdateSwimMotion(0.0f);
    if (!Alive()) return false;
    if (c.WantsJump()) c.SetBool(Base::kJumpOutParameter, true);
    return true;
}

void CharacterAnimStateH37::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    Motor().set_GravityActive(false);
    // kDiveParameter is the request that the water branch of #17 sets. Clearing it here, as H38
    // does too, keeps it from starting a second dive.
    ClearBools(c, {Base::kDiveParameter, Base::kSinkParameter});
}

void CharacterAnimStateH38::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = Character();
    ClearBools(c, {Base::kDiveParameter, Base::kReleaseParameter});
    // Remains set until Exit, so both hooks must stay in step.
    c.locomotionSuspended = true;
}

void CharacterAnimStateH38::EnterComplete() {
    CharacterAnimState::EnterComplete();
    Motor().SetActiveMode(true);
}

bool CharacterAnimStateH38::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered() || !Alive()) return false;
    CharacterAnimBase& c = Character();
    // Passes false even when settled, unlike the surface swim, which does so only during a
    // transition.
    c.FloatAtSurface(false);
    if (!Alive()) return false;
    c.UpdateBreath();
    return Alive();
}

void CharacterAnimStateH38::Exit() {
    CharacterAnimState::Exit();
    Character().locomotionSuspended = false;
}

// ---- rule action and the small members ------------------------------------------------------

void CharacterAnimStateRuleAction::Enter() {
    CharacterAnimState::Enter();
    Character().SetRuleLayerActive(true, false);
}

void CharacterAnimStateRuleAction::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = Character();
    // The action number goes back to 0 before the layer is switched off, so the finished action is
    // not still selected afterwards.
    c.SetInteger(Base::kRuleActionParameter, 0);
    c.SetRuleLayerActive(false, false);
    if (!Alive()) return;
    c.ScheduleNextRule();
    // Releases the lock even if the animation was cut short before its unlock event.
    c.inputLocked = false;
}

void CharacterAnimStateRuleAction::OnAnimationEvent(const std::string& name) {
    CharacterAnimState::OnAnimationEvent(name);
    if (!Alive()) return;
    if (name == Names::kRuleLockEvent)
        Character().inputLocked = true;
    else if (name == Names::kRuleUnlockEvent)
        Character().inputLocked = false;
}

// The three constructors from here on differ only in the bool names they hand to BoolResetState:
// one name each for the first two, and two for H42.
CharacterAnimStateH26::CharacterAnimStateH26(Ref<GameObject> owner) : BoolResetState(std::move(owner), Names::kResetABool) {}

CharacterAnimStateParamReset::CharacterAnimStateParamReset(Ref<GameObject> owner)
    : BoolResetState(std::move(owner), Names::kResetBBool) {}

CharacterAnimStateH42::CharacterAnimStateH42(Ref<GameObject> owner)
    : BoolResetState(std::move(owner), Names::kResetC1Bool, Names::kResetC2Bool) {}

void CharacterAnimStateH46::Enter() {
    CharacterAnimState::Enter();
    // Active mode lasts exactly as long as this state, since Exit switches it off without looking
    // at its earlier value.
    Motor().SetActiveMode(true);
}

void CharacterAnimStateH46::Exit() {
    CharacterAnimState::Exit();
    Motor().SetActiveMode(false);
}

}  // namespace game
