/*
 * Drives a four-legged creature's animation through state objects keyed by animator state hash, on
 * top of the shared four-legged controller. BuildStates ties names, hashes and state classes
 * together; from then on the hooks of a state (Enter, EnterComplete, EnsureEntered, ExitBegin,
 * Exit) write animator parameters and call back into the controller. The timers, the half-turn
 * flag and the fall latch live on the controller rather than in the states, so they carry over
 * from one state to the next. Input comes from the AI that Start looks up, until a player takes
 * the creature and the AI is switched off.
 */
#include "game/characters/fox/AnimalCreatureAnimController.h"

#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/ai/BaseAI.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

// ---- hashes and names --------------------------------------------------------------------

const std::array<const char*, AnimalCreatureAnimController::kCreatureHashCount>& AnimalCreatureAnimController::CreatureStateNames() {
    // The position in this list is the state's number: entry 14 is "Wait", which BuildStates pairs
    // with StateCreatureHash14. Inserting or reordering a name shifts the hashes after it away
    // from their state classes, so a new name belongs at the end, together with a higher
    // kCreatureHashCount.
    static const std::array<const char*, kCreatureHashCount> names = {
        "CreatureSwim",     "CreatureClimbA",  "CreatureClimbB",    "CreatureHold",     "CreatureIdleA",
        "CreatureIdleB",    "CreatureIdleC",   "CreatureIdleD",     "CreatureTurnLeft", "CreatureIdleE",
        "CreatureIdleF",    "CreatureIdleG",   "CreatureWake",      "WaitBegin",        "Wait",
        "WaitEnd",          "CreatureActionA", "CreatureActionB",   "CreatureActionC",  "TurnToRight",
        "CreatureAction20", "CreatureAction21", "CreatureAction22", "CreatureAction23", "CreatureCarried",
        "CreatureAction25", "CreatureAction26", "CreatureActive",   "CreatureRideA",    "CreatureRideB",
        "CreatureRideC",    "Crouch",          "CrouchLoop",        "HalfTurnBack",     "HalfTurn",
        "CreatureAction35", "CreaturePlain",   "CreatureAction37",  "CreatureAction38", "CreatureRideD",
    };
    return names;
}

int AnimalCreatureAnimController::CreatureHash(int index) {
    return NamedStateHash<&AnimalCreatureAnimController::CreatureStateNames>(index);
}

const std::array<const char*, 7>& AnimalCreatureAnimController::CurveEventNames() {
    // The last entry is the same constant that StateCreatureHash34::OnAnimationEvent compares
    // with, so the registered name and the tested one cannot drift apart.
    static const std::array<const char*, 7> names = {"CreatureEvent1", "CreatureEvent2", "CreatureEvent3", "CreatureEvent4",
                                                      "CreatureEvent5", "CreatureEvent6", kHalfTurnEvent};
    return names;
}

const std::array<const char*, 10>& AnimalCreatureAnimController::OwnActionParameters() {
    // BuildStates and StateCreatureHash27 spell these bools again as literals, so a renamed
    // parameter has to change in both places.
    static const std::array<const char*, 10> names = {"CreatureAction20", "CreatureAction21", "CreatureAction22",
                                                      "CreatureAction23", "CreatureAction25", "CreatureAction27",
                                                      "CreatureAction35", "CreatureAction37", "CreatureAction38",
                                                      "CreatureAction38End"};
    return names;
}

// ---- the controller ----------------------------------------------------------------------

void AnimalCreatureAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    // Only the six tunable values are reflected; the timers, the AI handle and the flags are
    // run-time state and stay out.
    r.Field("FallBlendThreshold", FallBlendThreshold);
    r.Field("FallVariantMax", FallVariantMax);
    r.Field("ReachNormaliser", ReachNormaliser);
    r.Field("ActionDuration", ActionDuration);
    r.Field("LongWaitDuration", LongWaitDuration);
    r.Field("TurnFraction", TurnFraction);
}

void AnimalCreatureAnimController::Start() {
    // Timers and the turn flag are reset before the base start, so nothing left from an earlier
    // run is visible to it.
    ActionTimer = GameTimer();
    LongTimer = GameTimer();
    halfTurnRunning_ = false;
    // The base start may end with this component destroyed. The handle is tested after calls that
    // could do so, before a member is touched again.
    const Ref<AnimalCreatureAnimController> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    // Until this lookup has run CreatureAI is empty, and EnsureInputSource does nothing.
    CreatureAI = GetComponent<BaseAI>();
    if (CreatureAI) CreatureAI->set_IsActive(true);
    if (!alive) return;
    // Layer 1 carries the states #16 to #18 and gets full weight here. An animator with a single
    // layer is left as it is.
    if (GetLayerCount() >= 2) SetLayerWeight(1, 1.0f);
}

void AnimalCreatureAnimController::UpdateAnimation() {
    const Ref<AnimalCreatureAnimController> alive(this);
    // Comes before the base frame, so that frame already finds the AI's source if one could be
    // made. Making it runs AI code, hence the test on the next line.
    EnsureInputSource();
    if (alive) AnimalAnimController::UpdateAnimation();
}

void AnimalCreatureAnimController::EnsureInputSource() {
    // An existing provider is never replaced here. Because UpdateAnimation calls this each frame,
    // a provider that becomes empty is made anew from the AI.
    if (!InputProvider && CreatureAI) InputProvider = CreatureAI->MakeInputSource();
}

void AnimalCreatureAnimController::SetInputSource(int player) {
    const Ref<AnimalCreatureAnimController> alive(this);
    AnimalAnimController::SetInputSource(player);
    // A creature placed without an AI has nothing to switch off.
    if (alive && CreatureAI) CreatureAI->set_IsActive(false);
}

void AnimalCreatureAnimController::ResetActionState() {
    const Ref<AnimalCreatureAnimController> alive(this);
    AnimalAnimController::ResetActionState();
    if (alive && CreatureAI) CreatureAI->ResumeDefaultState();
}

void AnimalCreatureAnimController::PushLocomotion() {
    const Ref<AnimalCreatureAnimController> alive(this);
    AnimalAnimController::PushLocomotion();
    // FallVariantChosen is a latch: one variant is drawn per fall and then kept, because drawing
    // again each frame would make the blend jitter. With the default threshold of -0.6, a vertical
    // speed parameter of -0.5 changes nothing, while -0.7 draws a value between 0 and 0.5 and
    // closes the latch until set_VerticalBlendScale opens it.
    if (!alive || FlagN || FallVariantChosen || !get_Animator()) return;
    if (GetFloat(kVerticalSpeedParameter) < FallBlendThreshold) {
        FallVariantChosen = true;
        SetFloat(kFallVariantParameter, Random::Range(0.0f, FallVariantMax));
    }
}

void AnimalCreatureAnimController::set_VerticalBlendScale(float v) {
    AnimalAnimController::set_VerticalBlendScale(v);
    // The latch opens on any call, even one that passes the value already set.
    FallVariantChosen = false;
    if (get_Animator()) SetFloat(kFallVariantParameter, 0.0f);
}

// More than a query: on success it also stores the trigger's target through SetTriggerTarget. On
// failure the target set earlier stays untouched.
bool AnimalCreatureAnimController::CanUseTriggerTarget() {
    const Ref<CharacterTrigger> trigger = CurrentTrigger;
    if (!trigger || FlagO || !trigger->Accepts(this) || !trigger->target) return false;
    // A trigger with targetFlag set waives the motor conditions altogether, so it works in the air
    // and without a motor. Otherwise a motor is required, grounded and with no missing ground at a
    // ledge.
    if (!trigger->targetFlag && (!motor || motor->get_NoGroundLedge() || !motor->get_IsGrounded())) return false;
    SetTriggerTarget(trigger->target);
    return true;
}

void AnimalCreatureAnimController::PickRandomVariant() { SetInteger(kVariantParameter, Random::Range(0, 3)); }

// StateCreatureHash4 calls this each frame, so the value the animator sees keeps changing until it
// takes a transition.
void AnimalCreatureAnimController::PickRandomIdleVariant() { SetInteger(kIdleVariantParameter, Random::Range(0, 3)); }

void AnimalCreatureAnimController::SetReachParameter() {
    const Ref<CharacterTrigger> trigger = CurrentTrigger;
    // Without a trigger, a target or a motor the parameter keeps its last value; it is not reset
    // to zero.
    if (!trigger || !trigger->target || !motor) return;
    const float dx = std::fabs(get_ProbeRayOrigin().x - trigger->target->position().x);
    // The ratio is not clamped: with the origin at x = 1, the target at x = 4 and a normaliser of
    // 2.5, it is 3 / 2.5 = 1.2. A normaliser of zero gives 0 instead of a division by zero.
    SetFloat(kReachParameter, ReachNormaliser != 0.0f ? dx / ReachNormaliser : 0.0f);
}

void AnimalCreatureAnimController::StartLongTimer() {
    // A running timer is left alone. Restarting it would reset the count at each change between
    // idle variants, and a creature that switches variants often would not reach the long wait.
    if (!LongTimer.IsRunning()) LongTimer.Start();
}

void AnimalCreatureAnimController::CheckLongTimer() {
    if (!LongTimer.HasElapsed(LongWaitDuration)) return;
    SetBool(kLongWaitParameter, true);
    // Stopping here lets the next entry of an idle variant begin a new count. The bool raised
    // above is lowered by the entry of StateCreatureHash12.
    LongTimer.Stop();
}

// The override flag and root motion are set even without a motor. The values are absolute, not
// toggled, so a repeated call with the same argument asks for the same state. The motor's FlagB is
// unrelated to this class's own FlagB, which marks a running half turn.
void AnimalCreatureAnimController::ReleaseBody(bool released) {
    set_IsMotorOverridden(released);
    if (motor) {
        motor->set_GroundingEnabled(!released);
        motor->set_GravityActive(!released);
        motor->set_ModeFlagA(!released);
        motor->set_FlagB(released);
    }
    SetApplyRootMotion(!released);
}

// Each row gives a layer, a state hash and the factory for its state object. One class may serve
// several hashes: StateCreatureHash4 covers #4 to #7 and #9 to #11, while #8 in between is a turn
// with its own class. An unqualified name such as StateBaseHash0 means the class nested in this
// controller, which hides the four-legged one of the same name; the qualified names pick the
// four-legged class on purpose.
void AnimalCreatureAnimController::BuildStates() {
    using BS = BaseState;
    // A layer the animator does not have is skipped.
    const StateRow rows[] = {
        {0, StateHash(BS::Locomotion), MakeState<StateBaseHash0>},
        {0, StateHash(BS::Idle), MakeState<StateBaseHash1>},
        {0, StateHash(BS::TurnRight), MakeState<AnimalAnimController::StateBaseHash2>},
        {0, StateHash(BS::TurnLeft), MakeState<AnimalAnimController::StateBaseHash2>},
        {0, StateHash(BS::SlideNpc), MakeState<AnimalAnimController::StateBaseHash7>},
        {0, StateHash(BS::Jump), MakeState<StateBaseHash4>},
        {0, StateHash(BS::Airborne), MakeState<CharacterAnimStateH5>},
        {0, StateHash(BS::Land), MakeState<AnimalAnimController::StateBaseHash6>},
        {0, StateHash(BS::MoveToHang), MakeState<CharacterAnimStateH15>},
        {0, StateHash(BS::LedgeHang), MakeState<AnimalAnimController::StateBaseHash16>},
        {0, StateHash(BS::LedgeHold), MakeState<CharacterAnimStateH17>},
        {0, StateHash(BS::FastFollowHang), MakeState<StateBaseHash18>},
        {0, StateHash(BS::GrabPointHang), MakeState<StateBaseHash19>},
        {0, StateHash(BS::SurfaceSwim), MakeState<StateBaseHash28>},
        {0, CreatureHash(0), MakeState<StateBaseHash28>},
        {0, CreatureHash(1), MakeState<StateCreatureHash1>},
        {0, CreatureHash(2), MakeState<StateCreatureHash1>},
        {0, CreatureHash(3), MakeState<StateCreatureHash3>},
        {0, CreatureHash(28), MakeState<StateCreatureHash28>},
        {0, CreatureHash(29), MakeState<StateCreatureHash28>},
        {0, CreatureHash(30), MakeState<StateCreatureHash28>},
        {0, AnimalHash(8), MakeState<AnimalAnimController::StateAnimalHash8>},
        {0, CreatureHash(24), MakeState<StateCreatureHash24>},
        {0, CreatureHash(4), MakeState<StateCreatureHash4>},
        {0, CreatureHash(5), MakeState<StateCreatureHash4>},
        {0, CreatureHash(6), MakeState<StateCreatureHash4>},
        {0, CreatureHash(7), MakeState<StateCreatureHash4>},
        {0, CreatureHash(8), MakeState<StateCreatureHash8>},
        {0, CreatureHash(9), MakeState<StateCreatureHash4>},
        {0, CreatureHash(10), MakeState<StateCreatureHash4>},
        {0, CreatureHash(11), MakeState<StateCreatureHash4>},
        {0, CreatureHash(12), MakeState<StateCreatureHash12>},
        {0, CreatureHash(13), MakeState<StateCreatureHash13>},
        {0, CreatureHash(14), MakeState<StateCreatureHash14>},
        {0, CreatureHash(15), MakeState<StateCreatureHash15>},
        {0, CreatureHash(19), MakeState<StateCreatureHash19>},
        {0, CreatureHash(20), MakeStateWith<StateClearingBools>("CreatureAction20")},
        {0, StateHash(BS::FallWatch), MakeState<CharacterAnimStateH27>},
        {0, CreatureHash(25), MakeStateWith<StateClearingBools>("CreatureAction25")},
        {0, CreatureHash(26), MakeStateWith<StateClearingBools>("CreatureAction25")},
        {0, CreatureHash(21), MakeStateWith<StateClearingBools>("CreatureAction21")},
        {0, CreatureHash(22), MakeStateWith<StateClearingBools>("CreatureAction22", "CreatureAction23")},
        {0, CreatureHash(23), MakeStateWith<StateClearingBools>("CreatureAction22", "CreatureAction23")},
        {0, CreatureHash(27), MakeState<StateCreatureHash27>},
        {0, CreatureHash(31), MakeState<StateCreatureHash31>},
        {0, CreatureHash(32), MakeState<StateCreatureHash31>},
        {0, CreatureHash(33), MakeState<StateCreatureHash33>},
        {0, CreatureHash(34), MakeState<StateCreatureHash34>},
        {0, CreatureHash(38), MakeStateWith<StateClearingBools>("CreatureAction38", "CreatureAction38End")},
        {0, CreatureHash(39), MakeState<StateCreatureHash39>},
        {0, CreatureHash(35), MakeStateWith<StateClearingBools>("CreatureAction35")},
        {0, CreatureHash(36), MakeState<AnimalCreatureState>},
        {0, CreatureHash(37), MakeStateWith<StateClearingBools>("CreatureAction37")},
        {1, CreatureHash(16), MakeState<StateCreatureHash16>},
        {1, CreatureHash(17), MakeState<StateCreatureHash16>},
        {1, CreatureHash(18), MakeState<StateCreatureHash16>},
    };
    // In the clearing rows the bool need not carry the number of the hash: #25 and #26 both lower
    // "CreatureAction25", and #22 and #23 each lower both of their bools.
    RegisterStates(rows);
}

// ---- the states --------------------------------------------------------------------------

AnimalCreatureState::AnimalCreatureState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)) {
    // Looked up once, at construction. The handle stays empty when there is no owner or the owner
    // has no such controller, which is why many hooks test it before use.
    if (Owner) Creature = Owner->GetComponent<AnimalCreatureAnimController>();
}

using AC = AnimalCreatureAnimController;

// The ground states: the jump bool on a jump request, else the facing follows the input.
bool AC::StateBaseHash0::EnsureEntered() {
    // A false result from the base stops this frame's work. Unlike in StateBaseHash1, a jump
    // request here does not skip the facing update below.
    if (!CreatureStateOn::EnsureEntered() || !Creature) return false;
    if (Creature->WantsJump()) Creature->SetBool(CharacterAnimBase::kJumpParameter, true);
    if (!Creature) return false;
    // The facing is left alone while the animator blends. Afterwards it is first matched to the
    // transform, so that the input acts on the direction the body really has.
    if (!InTransition) {
        Creature->SyncFacingWithTransform();
        Creature->UpdateFacingFromInput(true);
    }
    return true;
}

bool AC::StateBaseHash1::EnsureEntered() {
    if (!CreatureStateOn::EnsureEntered() || !Creature) return false;
    if (Creature->WantsJump()) {
        // The start position is recorded only while the jump bool is still down. If the request
        // lasts several frames, the position from the first one stands, even if the body has moved
        // since.
        if (!Creature || !Creature->GetBool(CharacterAnimBase::kJumpParameter)) {
            if (Creature) Creature->SetJumpStartPosition(Creature->transform()->position());
        }
        if (Creature) Creature->SetBool(CharacterAnimBase::kJumpParameter, true);
    } else if (!InTransition) {
        Creature->SyncFacingWithTransform();
        Creature->UpdateFacingFromInput(true);
    }
    return static_cast<bool>(Creature);
}

void AC::StateBaseHash4::Enter() {
    CreatureStateOn::Enter();
    if (!Creature) return;
    const float speed = Creature->get_SecondarySpeedOverride();
    // Only a positive override reaches the parameter: 0.3 passes unchanged, 1.4 becomes 1, and
    // zero or less leaves the earlier value in place.
    if (speed > 0.0f) Creature->SetFloat(kSpeedParameter, Mathf::Clamp(speed, 0.0f, 1.0f));
}

void AC::StateBaseHash19::Enter() {
    CreatureStateOn::Enter();
    if (!Creature) return;
    Creature->SetBool(kActionAParameter, false);
    Creature->SetReachParameter();
}

// While this state is not yet the current one, the body is moved by hand along its forward
// direction. The absolute value is taken because forward already carries the direction: a tracked
// x velocity of -3 over a 0.02 second frame gives 0.06 units forward, not backward.
bool AC::StateBaseHash19::EnsureEntered() {
    if (!CreatureStateOn::EnsureEntered() || !Creature) return false;
    // Blending in, the body keeps the speed it came with.
    if (!IsCurrent) Creature->transform()->Translate(Creature->transform()->forward() * (std::fabs(Creature->GetTrackedVelocity().x) * Time::deltaTime()), Space::World);
    return true;
}

void AC::StateBaseHash28::Enter() {
    AnimalCreatureState::Enter();
    if (!Creature) return;
    Creature->SetBool(kActionAParameter, false);
    Creature->SetBool(kActionBParameter, false);
    // Paired with the call in ExitBegin, so the body is free of the motor from the start of the
    // blend in to the start of the blend out.
    Creature->ReleaseBody(true);
    Creature->SetFlagBool(true);
}

void AC::StateBaseHash28::EnterComplete() {
    AnimalCreatureState::EnterComplete();
    // Set once more after the blend in, so a value changed during the blend does not last.
    if (Creature) Creature->SetFlagBool(true);
}

bool AC::StateBaseHash28::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    // Alignment and facing wait until the blend is over. Ground alignment comes first, so the
    // facing is read from the transform as aligned.
    if (!InTransition) {
        Creature->AlignToGround();
        Creature->SyncFacingWithTransform();
        Creature->UpdateFacingFromInput(true);
    }
    return true;
}

void AC::StateBaseHash28::ExitBegin() {
    AnimalCreatureState::ExitBegin();
    if (Creature) Creature->ReleaseBody(false);
}

void AC::StateBaseHash28::Exit() {
    AnimalCreatureState::Exit();
    // Enter has lowered this bool already; lowering it again covers a request raised while the
    // state was playing, which would otherwise outlive it.
    if (Creature) Creature->SetBool(kActionAParameter, false);
}

void AC::StateCreatureHash1::Enter() {
    CreatureStateOn::Enter();
    if (Creature) Creature->ReleaseBody(true);
}

void AC::StateCreatureHash3::Enter() {
    AnimalCreatureState::Enter();
    if (!Creature) return;
    Creature->SetBool(kActionCParameter, false);
    Creature->ReleaseBody(true);
}

void AC::StateCreatureHash28::Enter() {
    AnimalCreatureState::Enter();
    if (Creature) Creature->SetBool(kActionDParameter, false);
}

void AC::StateCreatureHash28::Exit() {
    AnimalCreatureState::Exit();
    // Catches a ride request raised after the entry, so it is not still up once the state has been
    // left.
    if (Creature) Creature->SetBool(kActionDParameter, false);
}

void AC::StateCreatureHash24::Enter() {
    // Calls the ride state's entry for its bool, and inherits that state's Exit unchanged.
    StateCreatureHash28::Enter();
    if (Creature) Creature->ReleaseBody(true);
}

void AC::StateCreatureHash4::Enter() {
    AnimalCreatureState::Enter();
    if (!Creature) return;
    Creature->StartLongTimer();
    // Holds until ExitBegin, so the head may take a target again as soon as the blend out starts.
    Creature->set_TargetSuppressed(true);
}

bool AC::StateCreatureHash4::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    Creature->PickRandomIdleVariant();
    // Polled here, so the long wait is raised only from within an idle variant, even though the
    // timer itself runs on between them.
    Creature->CheckLongTimer();
    return true;
}

void AC::StateCreatureHash4::ExitBegin() {
    AnimalCreatureState::ExitBegin();
    if (Creature) Creature->set_TargetSuppressed(false);
}

void AC::StateCreatureHash8::Enter() {
    CreatureStateOn::Enter();
    if (!Creature) return;
    Creature->SetFacingRight(false);
    // Turning away ends the idle spell: the next idle variant starts its 30 seconds from zero. The
    // opposite turn, #19, leaves the timer running.
    Creature->StopLongTimer();
    Creature->SetBool(kIdleActionParameter, false);
    Creature->SetBool(kTurnResetParameter, false);
}

AC::StateCreatureHash27::StateCreatureHash27(Ref<GameObject> owner) : StateClearingBools(std::move(owner), "CreatureAction27") {}

void AC::StateCreatureHash27::Enter() {
    StateClearingBools::Enter();
    // The motor is optional, and without one only the bool is lowered.
    if (Creature && Creature->get_Motor()) Creature->get_Motor()->SetActiveMode(true);
}

void AC::StateCreatureHash27::Exit() {
    StateClearingBools::Exit();
    if (!Creature) return;
    if (Creature->get_Motor()) Creature->get_Motor()->SetActiveMode(false);
    // Root motion is switched on whatever it was before; Enter records no earlier value to
    // restore.
    Creature->SetApplyRootMotion(true);
}

void AnimalCreatureAnimController::StateCreatureHash13::Enter() {
    AnimalCreatureState::Enter();
    // Hands over from the request to the wait itself: the wait bool raised here stays up until
    // StateCreatureHash14 lowers it.
    Creature->SetBool(kPreWaitParameter, false);
    Creature->SetBool(kWaitParameter, true);
}

void AnimalCreatureAnimController::StateCreatureHash14::Enter() {
    AnimalCreatureState::Enter();
    Creature->StartActionTimer();
}

bool AnimalCreatureAnimController::StateCreatureHash14::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    // The timer is polled once per frame, so the wait ends on the first frame that finds
    // ActionDuration elapsed, slightly late rather than early. There is no exit hook: if the state
    // is left sooner, the timer is not stopped here, and the next entry starts it again.
    if (Creature->IsActionTimerElapsed()) {
        Creature->StopActionTimer();
        Creature->SetBool(kWaitParameter, false);
    }
    return true;
}

void AnimalCreatureAnimController::StateCreatureHash19::Enter() {
    CreatureStateOn::Enter();
    if (!Creature) return;
    Creature->SetFacingRight(true);
    // Lowers the two bools that #8 lowers, and the variant gate as well.
    for (const auto name : {kIdleActionParameter, kTurnResetParameter, kVariantGateParameter}) Creature->SetBool(name, false);
}

void AnimalCreatureAnimController::StateCreatureHash31::Enter() {
    AnimalCreatureState::Enter();
    // The posture flag lasts from here to ExitBegin, so it covers the blend in but not the blend
    // out.
    Creature->set_PostureFlag(true);
}

bool AnimalCreatureAnimController::StateCreatureHash31::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    // Repeated each frame, since the curve values change as the clip plays.
    Creature->ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void AnimalCreatureAnimController::StateCreatureHash31::ExitBegin() {
    AnimalCreatureState::ExitBegin();
    Creature->set_PostureFlag(false);
    // The head's target is ignored only for the blend out, between this call and Exit, not while
    // the state itself plays.
    Creature->set_TargetSuppressed(true);
}

void AnimalCreatureAnimController::StateCreatureHash31::Exit() {
    AnimalCreatureState::Exit();
    // Once the state is left the head may aim again.
    Creature->set_TargetSuppressed(false);
}

void AnimalCreatureAnimController::StateCreatureHash34::Enter() {
    AnimalCreatureState::Enter();
    Creature->SetBool(kHalfTurnParameter, false);
    // Clears a flag left by an earlier turn; otherwise TurnStep would start rotating before the
    // event of this one.
    Creature->set_FlagB(false);
    Creature->SetFacingRight(false);
    Creature->ClearCounter();
    // The body turns itself: the four-legged ground alignment waits until the turn is left.
    Creature->ForwardMotorFlag(false);
}

// Makes one frame's share of the turn; StateCreatureHash34 passes false and StateCreatureHash33
// true to get opposite senses. With TurnFraction at 0.55 and a state of 2 seconds, the 180 degrees
// take 1.1 seconds, about 164 degrees per second.
void AnimalCreatureAnimController::StateCreatureHash34::TurnStep(bool direction) {
    // Nothing before the half-turn event.
    if (!Creature->get_FlagB()) return;
    // Read again each frame, so the creature turns about its own up direction, also on sloping
    // ground.
    Creature->set_RotateAxis(Creature->transform()->up());
    Creature->set_FlagK(false);
    Creature->RotateStep(true, direction, false, Creature->TurnFraction);
}

bool AnimalCreatureAnimController::StateCreatureHash34::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    TurnStep(false);
    return true;
}

void AnimalCreatureAnimController::StateCreatureHash34::ExitBegin() {
    AnimalCreatureState::ExitBegin();
    // Undoes what Enter and the event set up. It runs whether or not the event arrived, which
    // matters because Enter has already switched the motor flag off.
    Creature->set_UseCurrentStateLength(false);
    Creature->set_FlagB(false);
    Creature->ForwardMotorFlag(true);
    Creature->SetLookEnabled(true);
    Creature->SetLookActive(true);
}

void AnimalCreatureAnimController::StateCreatureHash34::OnAnimationEvent(const std::string& name) {
    AnimalCreatureState::OnAnimationEvent(name);
    // Other events go no further than the base.
    if (name != kHalfTurnEvent) return;
    // The turn spreads over the state the event came from.
    Creature->set_UseCurrentStateLength(true);
    // Only arms the turn; the rotation itself is done by the TurnStep calls in EnsureEntered. The
    // look stays off from here until ExitBegin turns it on again.
    Creature->set_FlagB(true);
    Creature->SetLookEnabled(false);
    Creature->SetLookActive(false);
}

void AnimalCreatureAnimController::StateCreatureHash33::Enter() {
    // The shared entry also sets the facing toward -x, and this state keeps that until ExitBegin.
    StateCreatureHash34::Enter();
    Creature->set_FlagK(false);
    Creature->ClearCounter();
}

bool AnimalCreatureAnimController::StateCreatureHash33::EnsureEntered() {
    // Not the base: no pending entry is completed here.
    if (!Owner || !Creature) return false;
    // The turn also advances during a blend, while the capsule curves on the next line wait for
    // its end.
    TurnStep(true);
    if (!InTransition) Creature->ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void AnimalCreatureAnimController::StateCreatureHash33::ExitBegin() {
    StateCreatureHash34::ExitBegin();
    // Comes after the shared cleanup and replaces the -x facing from the entry, so the creature
    // leaves this turn facing +x.
    Creature->SetFacingRight(true);
}

}  // namespace game
