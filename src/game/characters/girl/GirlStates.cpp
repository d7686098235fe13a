/*
 * Drives the girl's behaviour state by state: each state's hooks run as the animator enters it,
 * steps it and leaves it, and they act on the one GirlAnimController that all the states share.
 * EnsureEntered is the per-frame step; there a state reads input and raises or drops animator
 * bools, and another state often takes a bool back when it is entered or left. Several settings
 * are likewise opened in one state and closed in another, such as the glide, which StateGirlHash15
 * starts, StateGirlHash13 and StateGirlHash14 step and StateGirlHash16 ends. Calls into the
 * controller and raised events may end her life, so Alive is asked again between steps.
 */
#include "game/characters/girl/GirlStates.h"

#include <cmath>
#include <functional>
#include <memory>

#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/girl/HandsOnStates.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/DebugTracePort.h"
#include "game/level/water/TraversalSegment.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/fx/LightColorTransition.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

namespace {

constexpr int kTraceLevel = 3;

// Gives the states a plain reference and turns a missing controller into an exception that says
// what is absent. Hooks that call it without testing Alive first rely on the controller being
// there.
GirlAnimController& G(const Ref<GirlAnimController>& girl) {
    if (!girl) throw NullReferenceException("girl state: the owner has no girl controller");
    return *girl;
}

}  // namespace

// ---- the glide --------------------------------------------------------------------------

void GirlAnimController::StateGirlHash15::Enter() {
    GirlState::Enter();
    GirlAnimController& g = G(girl);
    g.SetBool(kSpecialJumpParameter, false);
    // A tilt of 1 means an angle of 0 in UpdateGlideLook, so the glide begins with her body close
    // to level and leans from there.
    g.glideTilt = 1.0f;
    // Not undone in this state's Exit: gravity stays off through the whole glide until
    // StateGirlHash16::Enter turns it on again.
    Motor().set_GravityActive(false);
    g.SetBool(SharedCharacterStates::kAirborneParameter, true);
    launched = false;
}

bool GirlAnimController::StateGirlHash15::EnsureEntered() {
    if (!GirlState::EnsureEntered() || !Alive()) return false;
    // The launch lifts her until the glide takes over.
    if (launched) G(girl).SetVerticalSpeed(G(girl).launchImpulse);
    return true;
}

void GirlAnimController::StateGirlHash15::Exit() {
    GirlState::Exit();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // Gives back the fall check that the take-off event switched off. Grounding and gravity stay
    // off, since the glide still needs them so.
    g.fallCheckEnabled = true;
    g.SetFacing(g.get_FacingLeft());
}

void GirlAnimController::StateGirlHash15::OnAnimationEvent(const std::string& name) {
    GirlState::OnAnimationEvent(name);
    // The launch hangs on the clip's event and not on entry, so she stays down through the
    // wind-up. The glide mode is set before launched, and the next EnsureEntered is the first to
    // lift her.
    if (name != kTakeOffEvent) return;
    GirlAnimController& g = G(girl);
    g.SetGlideMode(true);
    Motor().set_GroundingEnabled(false);
    g.fallCheckEnabled = false;
    launched = true;
}

void GirlAnimController::StateGirlHash13::Enter() {
    GirlState::Enter();
    GirlAnimController& g = G(girl);
    // Takes back the request that StateGirlHash14 raised; left on, it would ask for another repeat
    // straight after this one.
    g.SetBool(kRepeatRequestParameter, false);
    g.SetFloat(kGlideEffortParameter, g.GetGlideEffort());
}

bool GirlAnimController::StateGirlHash13::EnsureEntered() {
    if (!GirlState::EnsureEntered() || !Alive()) return false;
    // On its way out, still current but in transition, this state stops stepping the glide. While
    // it is blending in it is not yet current, so it steps already.
    if (IsCurrent && InTransition) return true;
    GirlAnimController& g = G(girl);
    g.GlideStep(true);
    if (Alive()) g.UpdateGlideLook();
    if (Alive()) g.CheckGlideGround();
    return true;
}

void GirlAnimController::StateGirlHash13::OnMotorCollision(const MotorCollisionInfo& info) {
    GirlState::OnMotorCollision(info);
    // The motor's contact and the ray in CheckGlideGround are two ways to the same bool. Both can
    // only raise it; StateGirlHash16::Exit takes it down.
    if (info.Kind == MotorCollisionInfo::kGround) G(girl).SetBool(kContactParameter, true);
}

void GirlAnimController::StateGirlHash13::OnAnimationEvent(const std::string& name) {
    GirlState::OnAnimationEvent(name);
    if (name != kRepeatEvent) return;
    // Counts the repeats within one glide, since SetGlideMode(true) sets the count back to 0.
    ++G(girl).glideRepeatCount;
    EventManager::Raise(GameEventId::GirlGlideRepeated);
}

void GirlAnimController::StateGirlHash14::EnterComplete() {
    GirlState::EnterComplete();
    G(girl).SetBool(kGlideEndParameter, false);
}

bool GirlAnimController::StateGirlHash14::EnsureEntered() {
    if (!GirlState::EnsureEntered() || !Alive()) return false;
    GirlAnimController& g = G(girl);
    // A repeat can be asked for only outside a transition. The bool then stays up until
    // StateGirlHash13::Enter answers it.
    if (!InTransition && g.WantsJump() && g.CanRepeatGlide()) g.SetBool(kRepeatRequestParameter, true);
    // Steps for as long as it is current, its own way out included, unlike StateGirlHash13. The
    // false leaves out the lift, so the gravity factor heads for glideGravityMin.
    if (Alive() && IsCurrent) {
        g.GlideStep(false);
        if (Alive()) g.UpdateGlideLook();
        if (Alive()) g.CheckGlideGround();
    }
    return true;
}

void GirlAnimController::StateGirlHash14::OnMotorCollision(const MotorCollisionInfo& info) {
    GirlState::OnMotorCollision(info);
    if (info.Kind == MotorCollisionInfo::kGround) G(girl).SetBool(kContactParameter, true);
}

void GirlAnimController::StateGirlHash16::Enter() {
    GirlState::Enter();
    GirlAnimController& g = G(girl);
    // Undoes the take-off: root motion comes back first, then grounding and gravity. All three
    // must be restored here, as no other glide state does it.
    g.SetGlideMode(false);
    CharacterMotor& m = Motor();
    m.set_GroundingEnabled(true);
    m.set_GravityActive(true);
    g.SetLookActive(true);
    g.SetBool(SharedCharacterStates::kAirborneParameter, false);
    // The arguments live on the stack and are passed by address, so a handler may read them during
    // the call but must not keep the pointer.
    CharacterGameEventArgs args(m.GetAttachedBody(), 1);
    EventManager::Raise(GameEventId::GirlLanded, Ref<GameObject>(), &args);
}

bool GirlAnimController::StateGirlHash16::EnsureEntered() {
    if (!GirlState::EnsureEntered() || !Alive()) return false;
    GirlAnimController& g = G(girl);
    // A steer held at 1 draws the tilt to 1 and the angle to 0, which levels her out over several
    // frames. With a smoothing of 0.9, a tilt of 0.4 becomes 0.46 after one step.
    g.glideSteer = 1.0f;
    g.UpdateGlideLook();
    return true;
}

void GirlAnimController::StateGirlHash16::Exit() {
    GirlState::Exit();
    if (!Alive()) return;
    // Contact is only ever raised during the glide, so without this the next glide would begin as
    // if she had already landed.
    G(girl).SetBool(kContactParameter, false);
    G(girl).SetBool(kGlideEndParameter, false);
}

// ---- idle and move ----------------------------------------------------------------------

namespace {

// The jump and hold requests both ground states take first; true when one was taken.
bool TakeHoldRequest(GirlAnimController& g) {
    IPlayableCharacter* source = g.get_InputProvider();
    // A missing input provider counts as no press. The same button also enters a traversal, and
    // because callers ask here first, a press taken as a hold never reaches TakeTraversalEnter.
    if (!g.holdEnabled || g.IsInteractionBlocked() || source == nullptr || !source->WasButton2Pressed()) return false;
    g.SetBool(SharedCharacterStates::kHoldParameter, true);
    return true;
}

void TakeTraversalEnter(GirlAnimController& g, bool inTransition) {
    IPlayableCharacter* source = g.get_InputProvider();
    if (g.HasCurrentTraversal() && !inTransition && source != nullptr && source->WasButton2Pressed())
        g.SetBool(GirlAnimController::kTraversalEnterParameter, true);
}

void FinishGroundStep(GirlAnimController& g, bool inTransition) {
    // While she blends between the two ground states, their own steps may skip the facing update,
    // so it is done here to let her turn without a gap.
    if (g.IsInTransitionH0H1()) {
        g.SyncFacingWithTransform();
        g.UpdateFacingFromInput(true);
    }
    // On the ground her body follows the ground (a half turn turns it itself).
    if (!inTransition && !g.GetBool(CharacterAnimBase::kTurnParameter) && !g.GetBool(CharacterAnimBase::kJumpParameter))
        g.AlignToGround();
}

}  // namespace

void GirlAnimController::StateBaseHash0::EnterComplete() {
    GirlPart::EnterComplete();
    if (!Alive()) return;
    G(girl).SetBool(SharedCharacterStates::kTraversalExitJumpParameter, false);
    G(girl).ForwardMotorFlag(true);
}

// Requests are taken in order of rank: jump, then hold, then the actions of a current state. While
// it is not current the state merely goes on rotating her. The ground step at the end runs in all
// of these cases.
bool GirlAnimController::StateBaseHash0::EnsureEntered() {
    if (!GirlPart::EnsureEntered() || !Alive()) return false;
    GirlAnimController& g = G(girl);
    IPlayableCharacter* source = g.get_InputProvider();
    if (g.WantsJump()) {
        // The jump's start is where the jump was asked for (the landing measures from it).
        if (!g.GetBool(kJumpParameter)) g.SetJumpStartPosition(g.transform()->position());
        if (g.holdVariantFlag) g.SetBool(kJumpParameter, true);
        else g.SetBool(g.TraversalExitTest() ? SharedCharacterStates::kTraversalExitJumpParameter : kJumpParameter, true);
    } else if (!TakeHoldRequest(g)) {
        if (IsCurrent) {
            TakeTraversalEnter(g, InTransition);
            if (source != nullptr && source->IsTopAction(kReachAction) && !InTransition) g.TryStartReach();
            // The slot is put down on every current frame, after the test above has had its look.
            // It goes up again below only for a press made while there is a reach target, and such
            // a press takes the place of the facing update.
            g.SetActionSlot(kReachAction, false);
            if (g.GetAnimatorFlag()) g.UpdateRootMotion();
            if (!InTransition) {
                if (g.reachTarget && source != nullptr && source->WasInteractPressed()) {
                    g.SetActionSlot(kReachAction, true);
                } else {
                    g.SyncFacingWithTransform();
                    g.UpdateFacingFromInput(true);
                }
            }
        } else {
            g.RotateTowardsStep();
        }
    }
    if (Alive()) FinishGroundStep(g, InTransition);
    return true;
}

void GirlAnimController::StateBaseHash1::EnterComplete() {
    GirlPart::EnterComplete();
    if (!Alive()) return;
    G(girl).ApplyCapsuleCurves(false, true, true, true);
    G(girl).ForwardMotorFlag(true);
}

bool GirlAnimController::StateBaseHash1::EnsureEntered() {
    if (!GirlPart::EnsureEntered() || !Alive()) return false;
    GirlAnimController& g = G(girl);
    // A jump returns at once here, so the frame in which it is asked for has no hold, no facing
    // update and no ground step. StateBaseHash0 still finishes its ground step in that case.
    if (g.WantsJump()) {
        if (g.holdVariantFlag) {
            g.SetBool(kJumpParameter, true);
            return true;
        }
        if (!g.GetBool(kJumpParameter)) g.SetJumpStartPosition(g.transform()->position());
        if (!g.TraversalExitTest()) {
            g.SetBool(kJumpParameter, true);
            if (DebugTracePort* tracer = GameRoot::Find<DebugTracePort>()) tracer->Trace(kTraceLevel, g.gameObject(), "jump");
        } else {
            g.SetBool(SharedCharacterStates::kTraversalExitJumpParameter, true);
        }
        return true;
    }
    if (!TakeHoldRequest(g)) {
        if (IsCurrent) {
            TakeTraversalEnter(g, InTransition);
            if (g.GetAnimatorFlag()) g.UpdateRootMotion();
            // A trigger with its flag and a target takes over this branch even when the tests
            // below refuse it, and the facing is then not updated in that frame.
            const Ref<CharacterTrigger> trigger = g.currentTrigger;
            if (InTransition) {
                // settled in the base state: the capsule follows the clip's curves
                g.ApplyCapsuleCurves(false, true, true, true);
            } else if (trigger && trigger->targetFlag && trigger->target) {
                // The vector has length 1, so d.y is the sine of the slope to the target and not a
                // height. With a half height of 0.9 the limit is 0.45, about 27 degrees up or
                // down.
                Vector3 d = (trigger->target->position() - g.transform()->position()).normalized();
                const float halfHeight = Motor().GetCapsuleHalfHeight();
                if (trigger->Accepts(&g) && Vector3::Dot(g.transform()->forward(), d) > 0.0f &&
                    std::fabs(d.y) < 0.5f * halfHeight) {
                    // The request goes up and the result of an earlier alignment goes down
                    // together, so an old result cannot pass for the new one.
                    g.SetBool(kAlignObjectParameter, true);
                    g.SetBool(kAlignedParameter, false);
                }
            } else {
                g.SyncFacingWithTransform();
                g.UpdateFacingFromInput(true);
            }
        } else {
            g.RotateTowardsStep();
        }
    }
    if (Alive()) FinishGroundStep(g, InTransition);
    return true;
}

bool GirlAnimController::StateBaseHash12::EnsureEntered() {
    // Tested before the base step, so nothing at all runs while the state is blending in.
    if (!IsCurrent) return true;
    if (!GirlPart::EnsureEntered() || !Alive()) return true;
    GirlAnimController& g = G(girl);
    g.AlignToGround();
    g.ApplyCapsuleCurves(false, false, true, true);
    return true;
}

// ---- her versions of the character base's states -----------------------------------------

GirlAnimController::StateBaseHash7::StateBaseHash7(Ref<GameObject> owner) : GirlPart(std::move(owner)) {
    // Checked on construction, so an owner with the wrong controller fails when the state is made
    // and not at some later frame.
    if (!girl.IsSet()) throw InvalidCastException("StateBaseHash7: the owner's controller is not a GirlAnimController");
}

bool GirlAnimController::StateBaseHash7::EnsureEntered() {
    GirlPart::EnsureEntered();
    // Raised on each step and not once per slide, so a subscriber hears it repeatedly for as long
    // as the state runs. StateHumanoidInstanceHash calls this step and raises it too.
    EventManager::Raise(GameEventId::GirlSlid);
    return true;
}

bool GirlAnimController::StateHumanoidInstanceHash::EnsureEntered() {
    StateBaseHash7::EnsureEntered();
    if (Alive()) G(girl).AlignToGround();
    return true;
}

// The common step of the states built on it: ground alignment, then the capsule curves. The base
// result is ignored and true is returned even when she is no longer alive, so derived steps must
// test Alive for themselves.
bool GirlAnimController::StateCurveMoveBase::EnsureEntered() {
    GirlState::EnsureEntered();
    if (!Alive()) return true;
    G(girl).AlignToGround();
    G(girl).ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void GirlAnimController::StateBaseHash9::Enter() {
    StateCurveMoveBase::Enter();
    // Stays set when this state is left; StateBaseHash14::Enter is what releases it, so the lock
    // spans whatever plays between the two.
    G(girl).startLock = 1;
}

bool GirlAnimController::StateBaseHash9::EnsureEntered() {
    StateCurveMoveBase::EnsureEntered();
    if (Alive()) G(girl).ProbeAhead();
    return true;
}

void GirlAnimController::StateBaseHash14::Enter() {
    StateCurveMoveBase::Enter();
    G(girl).startLock = 0;
}

bool GirlAnimController::StateBaseHash10::EnsureEntered() {
    GirlState::EnsureEntered();
    // Acts only once current, whereas StateCurveMoveBase also aligns her during the blend in.
    if (!Alive() || !IsCurrent) return true;
    G(girl).ApplyCapsuleCurves(false, false, true, true);
    G(girl).AlignToGround();
    return true;
}

void GirlAnimController::StateBaseHash11::EnterComplete() {
    GirlState::EnterComplete();
    G(girl).ApplyCapsuleCurves(false, true, true, true);
}

bool GirlAnimController::StateBaseHash11::EnsureEntered() {
    GirlState::EnsureEntered();
    if (Alive() && IsCurrent) G(girl).AlignToGround();
    return true;
}

void GirlAnimController::StateBaseHash4::Enter() {
    GirlPart::Enter();
    if (!Alive()) return;
    // Her alignment references are dropped before the event, so a subscriber to the jump finds her
    // already free of them.
    G(girl).ClearAlignRefs();
    EventManager::Raise(GameEventId::GirlJumped);
}

bool GirlAnimController::StateBaseHash4::EnsureEntered() {
    GirlPart::EnsureEntered();
    // Asked on each step and not just at entry, so that a behaviour begun while the state is
    // running is ended as well.
    if (Alive()) G(girl).EndCurrentBehaviour();
    return true;
}

bool GirlAnimController::StateBaseHash5::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (Alive()) G(girl).EndCurrentBehaviour();
    return true;
}

bool GirlAnimController::StateBaseHash16::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (Alive() && !InTransition) G(girl).ApplyCapsuleCurves(false, true, true, false);
    return true;
}

bool GirlAnimController::StateBaseHash17::EnsureEntered() {
    GirlPart::EnsureEntered();
    // The first argument turns false as soon as the state is on its way out, while the call itself
    // goes on until the state is no longer current.
    if (Alive() && IsCurrent) G(girl).LookAtBehind(!InTransition, G(girl).stateTuningA);
    return true;
}

void GirlAnimController::StateBaseHash18::ExitBegin() {
    GirlPart::ExitBegin();
    if (Alive()) EventManager::Raise(GameEventId::GirlFlagChanged, G(girl).gameObject());
}

bool GirlAnimController::StateBaseHash19::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (Alive()) G(girl).EndCurrentBehaviour();
    return true;
}

void GirlAnimController::StateBaseHash19::Exit() {
    GirlPart::Exit();
    // Dropped on leaving; a request still standing would outlive the state that served it.
    if (Alive()) G(girl).SetBool(kRequest19Parameter, false);
}

bool GirlAnimController::StateBaseHash21::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (Alive()) G(girl).EndCurrentBehaviour();
    return true;
}

void GirlAnimController::StateBaseHash22::OnMotorCollision(const MotorCollisionInfo& info) {
    // Other kinds of contact end here and do not reach the base handler either.
    if (info.Kind != MotorCollisionInfo::kGround) return;
    GirlAnimController& g = G(girl);
    if (!g.GetBool(kLandedParameter)) {
        // Measured from the start of the fall to the contact point: a start at 12 and a contact at
        // 4 make 8, which is hard against a limit of 6. A fall of exactly the limit is soft. Once
        // the landed bool is up, later contacts leave the verdict alone.
        const float fallHeight = g.get_FallStartHeight() - info.Point.y;
        g.SetFloat(kHardLandingParameter, fallHeight > g.get_HardLandingHeight() ? 1.0f : 0.0f);
    }
    EventManager::Raise(GameEventId::GirlGroundContact);
    // The event may have ended her life, and neither the probe nor the base handler should run
    // after that. The base handler comes last, when the landing value and the ground probe are
    // already in place.
    if (!Alive()) return;
    if (g.AlignGrip) {
        const Vector3 grip = g.AlignGrip->position();
        g.ProbeGround(grip.x, grip.y, grip.z);
    }
    if (Alive()) GirlPart::OnMotorCollision(info);
}

void GirlAnimController::StateBaseHash23::ExitBegin() {
    GirlPart::ExitBegin();
    if (Alive()) G(girl).ForwardMotorFlag(true);
}

void GirlAnimController::StateBaseHash23::Exit() {
    GirlPart::Exit();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    g.SetFloat(kHardLandingParameter, 0.0f);
    // Clears what the landing built up: the speed raised in EnsureEntered would otherwise carry
    // over into whatever clip follows. The hard landing value comes from StateBaseHash22.
    g.SetAnimatorSpeed(1.0f);
    g.groundTilted = false;
}

bool GirlAnimController::StateBaseHash23::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    // In a transition there is no snapping and no speeding up; on the way out she only keeps
    // rotating.
    if (InTransition) {
        if (IsCurrent) g.RotateTowardsStep();
        return true;
    }
    // The clip's own curve opens the window for snapping: she is drawn to the ground only while
    // its value is above 0.
    if (Motor().IsGroundedFree() && g.GetFloat(kLandingProbeParameter) > 0.0f) g.SnapToGround();
    // A jump held through the landing keeps shortening it.
    if (g.WantsJump()) g.SetAnimatorSpeed(g.GetAnimatorSpeed() + g.landingSpeedUp);
    return true;
}

void GirlAnimController::StateBaseHash23::OnAnimationEvent(const std::string& name) {
    GirlPart::OnAnimationEvent(name);
    if (name != kLandingEndEvent || !Alive()) return;
    GirlAnimController& g = G(girl);
    g.moveMode = 5;
    g.groundTilted = false;
    g.ForwardMotorFlag(false);
}

void GirlAnimController::StateBaseHash28::EnterComplete() {
    GirlPart::EnterComplete();
    if (!Alive()) return;
    G(girl).PlayNamedEffect();
    // The effect comes first, and she is tested again because playing it may have ended her.
    if (Alive()) EventManager::Raise(GameEventId::GirlFlagChanged, G(girl).gameObject());
}

void GirlAnimController::StateLightOutBase::Enter() {
    GirlPart::Enter();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    if (const Ref<LightColorTransition> light = g.GetComponent<LightColorTransition>()) {
        // The animator bool and her own flag are put down before the light goes out, so whatever
        // Extinguish sets off already sees her without a light. With no light component this part
        // is skipped and the modes below are still left.
        g.SetBool(kLightParameter, false);
        g.set_LightOn(false);
        light->Extinguish();
    }
    if (!Alive()) return;
    g.ExitAlignMode(false);
    g.ExitActionMode(false);
    g.ForwardMotorFlag(true);
}

bool GirlAnimController::StateLightOutBase::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (Alive() && !InTransition) G(girl).AlignToGround();
    return true;
}

void GirlAnimController::StateLightOutBase::ExitBegin() {
    GirlPart::ExitBegin();
    if (!Alive()) return;
    G(girl).groundTilted = false;
    // Takes back the motor flag set in Enter as soon as the way out begins, not when it has
    // finished.
    G(girl).ForwardMotorFlag(false);
}

void GirlAnimController::StateBaseHash39::EnterComplete() {
    // Set before the shared step, so that step already runs with this variant. StateBaseHash40
    // differs only in the value 0.
    if (Alive()) G(girl).SetStateVariant(1.0f);
    StateLightOutBase::EnterComplete();
}

void GirlAnimController::StateBaseHash40::EnterComplete() {
    if (Alive()) G(girl).SetStateVariant(0.0f);
    StateLightOutBase::EnterComplete();
}

// ---- her own base-layer states ------------------------------------------------------------

void GirlAnimController::StateGirlHash0::Enter() {
    GirlState::Enter();
    G(girl).SetBool(LiftCarryBehavior::kLiftParameter, false);
}

void GirlAnimController::StateGirlHash1::Enter() {
    GirlState::Enter();
    GirlAnimController& g = G(girl);
    g.SetBool(LiftCarryBehavior::kPutDownParameter, false);
    g.set_ScriptValue(ReleaseKind());
}

bool GirlAnimController::StateGirlHash1::EnsureEntered() {
    GirlState::EnsureEntered();
    if (Alive()) G(girl).UpdateRootMotion();
    return true;
}

void GirlAnimController::StateGirlHash1::Exit() {
    GirlState::Exit();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // The hand contact event normally puts the flag down earlier; this covers a clip that is left
    // before its event. The ground states read the flag to decide on root motion, so it must not
    // stay up.
    g.SetAnimatorFlag(false);
    g.SetBool(kSharedActionParameter, false);
}

void GirlAnimController::StateGirlHash5::Enter() {
    GirlState::Enter();
    GirlAnimController& g = G(girl);
    g.SetBool(LiftCarryBehavior::kLiftParameter, false);
    // Raised here as well as by StateGirlHash0's hand contact event, so carrying has the flag even
    // if that event never came.
    g.SetAnimatorFlag(true);
}

bool GirlAnimController::StateGirlHash5::EnsureEntered() {
    if (!GirlState::EnsureEntered() || !Alive()) return false;
    if (InTransition) return true;
    GirlAnimController& g = G(girl);
    // True means that the facing changed, and the new side goes through SetFacing instead of the
    // timed turn that the glide uses.
    if (g.UpdateFacingFromInput(false)) g.SetFacing(g.get_FacingLeft());
    return true;
}

void GirlAnimController::StateGirlHash11::Enter() {
    GirlState::Enter();
    EngageHands(Character(), kGripParameter);
}

void GirlAnimController::StateGirlHash11::Exit() {
    GirlState::Exit();
    // The counterpart of EngageHands in Enter; the hands would stay engaged without it.
    if (Alive()) ReleaseHands(Character());
}

void GirlAnimController::StateGirlHash28::EnterComplete() {
    GirlState::EnterComplete();
    G(girl).set_ScriptFlag(false);
}

bool GirlAnimController::StateGirlHash28::EnsureEntered() {
    if (!GirlState::EnsureEntered() || !Alive()) return false;
    GirlAnimController& g = G(girl);
    // Makes the input relative to her facing: with a facing sign of -1, an input of -0.5 becomes
    // 0.5.
    g.SetFloat(kWindInputParameter, g.get_InputX() * g.GetFacingSign());
    return true;
}

namespace {

IPlayableCharacter* SourceOf(GirlAnimController& g) { return g.get_InputProvider(); }

bool Button2Pressed(GirlAnimController& g) {
    IPlayableCharacter* source = SourceOf(g);
    return source != nullptr && source->WasButton2Pressed();
}

bool InteractHeld(GirlAnimController& g) {
    IPlayableCharacter* source = SourceOf(g);
    return source != nullptr && source->IsInteractHeld();
}

// Raised only to subscribers, with the girl as sender.
void RaiseGirlEvent(GirlAnimController& g, const GirlStateEventHandler& event, const std::function<std::unique_ptr<GameEventArgs>()>& make) {
    if (!event) return;
    // Built only when someone listens, and destroyed when this function returns, so a handler must
    // not hold on to the pointer.
    const std::unique_ptr<GameEventArgs> args = make();
    event(&g, args.get());
}

// Value 1 as active, 0 as not.
std::unique_ptr<GameEventArgs> BehaviorArgs(int value) { return std::make_unique<BehaviorEventArgs>(nullptr, value != 0); }

}  // namespace

// ---- lifting, carrying, letting go ------------------------------------------------------

void GirlAnimController::StateGirlHash0::OnAnimationEvent(const std::string& name) {
    if (name == kHandContactEvent) G(girl).SetAnimatorFlag(true);
}

void GirlAnimController::StateGirlHash1::OnAnimationEvent(const std::string& name) {
    if (name == kHandContactEvent) G(girl).SetAnimatorFlag(false);
}

bool GirlAnimController::StateGirlHash4::EnsureEntered() {
    StateGirlHash5::EnsureEntered();
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    // Without a segment the parameter keeps its last value; it is not reset.
    if (const Ref<TraversalSegment> segment = g.get_CurrentTraversal())
        g.SetFloat(kTraversalBandParameter, segment->GetCentralBandWeight(g.transform()));
    return true;
}

void GirlAnimController::StateGirlHash8::Enter() {
    GirlState::Enter();
    if (Alive()) G(girl).SetBool(kSharedActionParameter, false);
}

void GirlAnimController::StateGirlHash8::Exit() {
    GirlState::Exit();
    // Cleared on entry and again here, so a request made while the state was running does not
    // start the action over.
    if (Alive()) G(girl).SetBool(kSharedActionParameter, false);
}

// ---- using and gripping ------------------------------------------------------------------

void GirlAnimController::StateGirlHash9::Enter() {
    GirlState::Enter();
    if (Alive()) G(girl).SetBool(kUseRequestParameter, false);
}

bool GirlAnimController::StateGirlHash9::EnsureEntered() {
    GirlState::EnsureEntered();
    // Every frame: nothing here switches it back on.
    if (Alive()) G(girl).SetLookEnabled(false);
    return true;
}

void GirlAnimController::StateGirlHash9::OnAnimationEvent(const std::string& name) {
    if (name != kUseEvent) return;
    // The candidate is looked up when the event fires, so it may differ from the one she had on
    // entry. With none, nothing is sent.
    if (const Ref<GameObject> candidate = G(girl).GetInteractionCandidate())
        candidate->SendMessage(kUseMessage, engine::SendMessageOptions::RequireReceiver);
}

void GirlAnimController::StateGirlHash11::EnterComplete() {
    GirlState::EnterComplete();
    if (Alive()) G(girl).ApplyCapsuleCurves(false, true, true, false);
}

void GirlAnimController::StateGirlHash11::OnAnimationEvent(const std::string& name) {
    // The clip decides when her hands count as engaged, which is a shorter span than the state
    // itself.
    if (name == kGripOnEvent) G(girl).HandsEngaged = true;
    if (name == kGripOffEvent) G(girl).HandsEngaged = false;
}

// ---- requests, the snap move, holding ----------------------------------------------------

void GirlAnimController::StateHumanoidHash3::Enter() {
    GirlPart::Enter();
    if (Alive()) EventManager::Raise(GameEventId::GirlClimbedOff);
}

void GirlAnimController::StateGirlHash23::EnterComplete() {
    GirlState::EnterComplete();
    if (Alive()) G(girl).BeginSnapMove();
}

bool GirlAnimController::StateGirlHash23::EnsureEntered() {
    GirlState::EnsureEntered();
    // Steps wait until the transition is over, which leaves BeginSnapMove, run when the entry
    // completes, to set up the move first.
    if (Alive() && !InTransition) G(girl).StepSnapMove();
    return true;
}

void GirlAnimController::StateGirlHash27::Enter() {
    GirlState::Enter();
    // Not taken back in a hook of this state: StateGirlHash29::Exit puts it down, so she counts as
    // holding through the states between.
    if (Alive()) G(girl).SetHoldingObject(true);
}

void GirlAnimController::StateGirlHash29::Exit() {
    GirlState::Exit();
    if (Alive()) G(girl).SetHoldingObject(false);
}

// ---- traversal ---------------------------------------------------------------------------

bool GirlAnimController::StateGirlHash46::EnsureEntered() {
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    if (!InTransition && Button2Pressed(g)) g.SetBool(kTraversalReleaseParameter, false);
    // Standing on a segment she may take a climb (a ladder over a raft's stop), as on the ground.
    if (g.AlignEnabled) g.AlignAllowed = !InTransition;
    g.UpdateFacingAnimatorBools();
    return true;
}

bool GirlAnimController::StateGirlHash48::EnsureEntered() {
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    g.UpdateFacingAnimatorBools();
    // Held on a live segment only; letting go is the other traversal states' business.
    if (g.get_CurrentTraversal() && InteractHeld(g)) g.SetBool(kTraversalHoldParameter, true);
    return true;
}

bool GirlAnimController::StateTraversalHoldBase::EnsureEntered() {
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    g.UpdateFacingAnimatorBools();
    // InteractHeld is also false without an input provider, so losing the provider lets go as
    // well.
    if (!InteractHeld(g)) g.SetBool(kTraversalHoldParameter, false);
    return true;
}

bool GirlAnimController::StateGirlHash50::EnsureEntered() {
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    g.UpdateFacingAnimatorBools();
    if (!InteractHeld(g)) g.SetBool(kTraversalHoldParameter, false);
    return true;
}

bool GirlAnimController::StateGirlHash51::EnsureEntered() {
    if (Alive()) G(girl).UpdateFacingAnimatorBools();
    return true;
}

namespace {
// The animator reaches the driving states only on a segment: without one it is a fault, unless
// she left the segment mid-push (its bool is down or the state is on its way out): then there is
// nothing to drive until the exit has finished.
Ref<TraversalSegment> DrivenSegment(GirlAnimController& g, const AnimStateBase& state) {
    Ref<TraversalSegment> segment = g.get_CurrentTraversal();
    // Either sign of leaving is enough to excuse a missing segment. The result can therefore be
    // null, and both callers test it before driving.
    const bool leaving = !g.GetBool(CharacterAnimBase::kTraversalParameter) || (state.InTransition && state.IsCurrent);
    if (segment || leaving) return segment;
    throw NullReferenceException("traversal drive: no current segment");
}
}  // namespace

bool GirlAnimController::StateGirlHash49::EnsureEntered() {
    StateTraversalHoldBase::EnsureEntered();
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    // The shared step before this may already have dropped the hold bool; the segment is still
    // driven in this frame. The first speed rate goes with her facing, while StateGirlHash53
    // passes the opposite direction and the second rate.
    if (const Ref<TraversalSegment> segment = DrivenSegment(g, *this))
        segment->UpdateSpeed(g.IsFacingRight(), segment->get_FirstSpeedRate(), g.GetFloat(kTraversalSpeedScaleParameter));
    return true;
}

bool GirlAnimController::StateGirlHash53::EnsureEntered() {
    StateTraversalHoldBase::EnsureEntered();
    if (!Alive()) return true;
    GirlAnimController& g = G(girl);
    if (const Ref<TraversalSegment> segment = DrivenSegment(g, *this))
        segment->UpdateSpeed(!g.IsFacingRight(), segment->get_SecondSpeedRate(), g.GetFloat(kTraversalSpeedScaleParameter));
    return true;
}

// ---- the action layer and the shared slots -----------------------------------------------

void GirlAnimController::StateGirlHash24::Enter() {
    CharacterAnimStateH47::Enter();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // Active mode is opened here and closed in StateGirlHash26::EnterComplete. An end that skips
    // that state would leave the motor in it.
    g.get_Motor()->SetActiveMode(true);
    g.SetHoldingObject(true);
}

void GirlAnimController::StateGirlHash24::Exit() {
    // Bare: the action this state marked ends with the sequence, not here.
    AnimStateBase::Exit();
    if (Alive()) G(girl).SetBool(kActionParameter, false);
}

// Both hooks go straight to AnimStateBase, so this state leaves the active mode and the holding
// flag as it found them.
void GirlAnimController::StateGirlHash25::Enter() { AnimStateBase::Enter(); }

void GirlAnimController::StateGirlHash25::Exit() { AnimStateBase::Exit(); }

void GirlAnimController::StateGirlHash26::EnterComplete() {
    CharacterAnimStateH47::EnterComplete();
    if (Alive()) G(girl).get_Motor()->SetActiveMode(false);
}

void GirlAnimController::StateGirlHash26::LateTick() {
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    g.SetBool(kCompanionParameter, false);
    // The tick repeats, so the test keeps SetHoldingObject(false) to the one time there is
    // something to put down.
    if (g.get_IsHoldingObject()) g.SetHoldingObject(false);
}

void GirlAnimController::StateSharedHash29::Exit() {
    AnimStateBase::Exit();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    RaiseGirlEvent(g, g.SharedState29Exited, [] { return BehaviorArgs(1); });
}

void GirlAnimController::StateSharedHash31::Enter() {
    AnimStateBase::Enter();
    if (Alive()) G(girl).SetBool(kCompanionBParameter, false);
}

void GirlAnimController::StateSharedHash32::Enter() {
    CharacterAnimStateH47::Enter();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    RaiseGirlEvent(g, g.SharedState32Changed, [] { return BehaviorArgs(1); });
}

void GirlAnimController::StateSharedHash32::ExitBegin() {
    CharacterAnimStateH47::ExitBegin();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // Sent when the way out begins, so subscribers hear of the change before the blend has ended.
    // It pairs with the active event from Enter.
    RaiseGirlEvent(g, g.SharedState32Changed, [] { return BehaviorArgs(0); });
}

void GirlAnimController::StateSharedHash33::Enter() {
    CharacterAnimStateH47::Enter();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // Uses the shared empty arguments, so nothing has to be built and RaiseGirlEvent is not
    // needed.
    if (g.SharedState33Entered) g.SharedState33Entered(&g, EventManager::get_EmptyArgs());
}

void GirlAnimController::StateSharedHash34::EnterComplete() {
    CharacterAnimStateH47::EnterComplete();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // Raised when the entry has completed, unlike StateSharedHash33, which reports as soon as
    // entry begins.
    RaiseGirlEvent(g, g.SharedState34Current, [] { return std::make_unique<GameEventArgs>(); });
}

void GirlAnimController::StateSharedHash34::Exit() { AnimStateBase::Exit(); }

void GirlAnimController::StateSharedHash35::Enter() {
    AnimStateBase::Enter();
    if (Alive()) G(girl).SetBool(kCompanionCParameter, false);
}

void GirlAnimController::StateSharedHash8::EnterComplete() {
    GirlPart::EnterComplete();
    if (Alive()) G(girl).ForwardMotorFlag(true);
}

bool GirlAnimController::StateSharedHash8::EnsureEntered() {
    GirlPart::EnsureEntered();
    // Alignment waits for the transition to end; StateSharedHash9 aligns her during transitions
    // too.
    if (Alive() && !InTransition) G(girl).AlignToGround();
    return true;
}

bool GirlAnimController::StateSharedHash9::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (Alive()) G(girl).AlignToGround();
    return true;
}

bool GirlAnimController::StateSharedHash11::EnsureEntered() {
    GirlPart::EnsureEntered();
    if (!Alive() || !IsCurrent) return true;
    GirlAnimController& g = G(girl);
    // On the way out she rotates instead of being aligned, so the two never steer her body in the
    // same frame.
    if (InTransition)
        g.RotateTowardsStep(true);
    else
        g.AlignToGround();
    return true;
}

void GirlAnimController::StateSharedHash11::Exit() {
    GirlPart::Exit();
    if (!Alive()) return;
    GirlAnimController& g = G(girl);
    // Drops the tilt and the motor flag on leaving, so the next state starts without them.
    g.groundTilted = false;
    g.ForwardMotorFlag(false);
}

}  // namespace game
