#include "game/characters/fox/AnimalCreatureAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"

namespace game {

// ---- hashes and names --------------------------------------------------------------------

const std::array<const char*, AnimalCreatureAnimController::kCreatureHashCount>& AnimalCreatureAnimController::CreatureStateNames() {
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
    static const std::array<int, kCreatureHashCount> hashes = [] {
        std::array<int, kCreatureHashCount> h{};
        for (int i = 0; i < kCreatureHashCount; ++i) h[size_t(i)] = Animator::StringToHash(CreatureStateNames()[size_t(i)]);
        return h;
    }();
    return index >= 0 && index < kCreatureHashCount ? hashes[size_t(index)] : 0;
}

const std::array<const char*, 7>& AnimalCreatureAnimController::CurveEventNames() {
    static const std::array<const char*, 7> names = {"CreatureEvent1", "CreatureEvent2", "CreatureEvent3", "CreatureEvent4",
                                                      "CreatureEvent5", "CreatureEvent6", kHalfTurnEvent};
    return names;
}

// ---- the controller ----------------------------------------------------------------------

void AnimalCreatureAnimController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ActionDuration", ActionDuration);
    r.Field("TurnFraction", TurnFraction);
}

void AnimalCreatureAnimController::Start() {
    actionTimer_.Stop();
    halfTurnRunning_ = false;
    const Ref<AnimalCreatureAnimController> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    if (GetLayerCount() >= 2) SetLayerWeight(1, 1.0f);
}

void AnimalCreatureAnimController::BuildStates() {
    using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
    struct Entry {
        int layer;
        int hash;
        Factory make;
    };
#define STATE(T) [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<T>(o); }
    const Entry table[] = {
        {0, StateHash(3), STATE(AnimalAnimController::StateBaseHash2)},
        {0, StateHash(2), STATE(AnimalAnimController::StateBaseHash2)},
        {0, StateHash(5), STATE(CharacterAnimStateH5)},
        {0, CreatureHash(13), STATE(StateCreatureHash13)},
        {0, CreatureHash(14), STATE(StateCreatureHash14)},
        {0, CreatureHash(15), STATE(StateCreatureHash15)},
        {0, CreatureHash(19), STATE(StateCreatureHash19)},
        {0, StateHash(27), STATE(CharacterAnimStateH27)},
        {0, CreatureHash(31), STATE(StateCreatureHash31)},
        {0, CreatureHash(32), STATE(StateCreatureHash31)},
        {0, CreatureHash(33), STATE(StateCreatureHash33)},
        {0, CreatureHash(34), STATE(StateCreatureHash34)},
    };
#undef STATE
    for (const Entry& e : table) RegisterState(e.layer, e.hash, e.make(gameObject()));
}

// ---- the states --------------------------------------------------------------------------

AnimalCreatureState::AnimalCreatureState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)) {
    if (Owner) Creature = Owner->GetComponent<AnimalCreatureAnimController>();
}

void AnimalCreatureAnimController::StateCreatureHash13::Enter() {
    AnimalCreatureState::Enter();
    Creature->SetBool(kPreWaitParameter, false);
    Creature->SetBool(kWaitParameter, true);
}

void AnimalCreatureAnimController::StateCreatureHash14::Enter() {
    AnimalCreatureState::Enter();
    Creature->StartActionTimer();
}

bool AnimalCreatureAnimController::StateCreatureHash14::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    if (Creature->IsActionTimerElapsed()) {
        Creature->StopActionTimer();
        Creature->SetBool(kWaitParameter, false);
    }
    return true;
}

AnimalCreatureAnimController::StateCreatureHash19::StateCreatureHash19(Ref<GameObject> owner) : StateBaseHash2(std::move(owner)) {
    if (Owner) Creature = Owner->GetComponent<AnimalCreatureAnimController>();
}

void AnimalCreatureAnimController::StateCreatureHash19::Enter() {
    StateBaseHash2::Enter();
    if (!Creature) return;
    Creature->SetFacingRight(true);
    for (const char* name : {kIdleActionParameter, kTurnResetParameter, kVariantGateParameter}) Creature->SetBool(name, false);
}

void AnimalCreatureAnimController::StateCreatureHash31::Enter() {
    AnimalCreatureState::Enter();
    Creature->set_PostureFlag(true);
}

bool AnimalCreatureAnimController::StateCreatureHash31::EnsureEntered() {
    if (!AnimalCreatureState::EnsureEntered() || !Creature) return false;
    Creature->ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void AnimalCreatureAnimController::StateCreatureHash31::ExitBegin() {
    AnimalCreatureState::ExitBegin();
    Creature->set_PostureFlag(false);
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
    Creature->set_FlagB(false);
    Creature->SetFacingRight(false);
    Creature->ClearCounter();
    // The body turns itself: the four-legged ground alignment waits until the turn is left.
    Creature->ForwardMotorFlag(false);
}

void AnimalCreatureAnimController::StateCreatureHash34::TurnStep(bool direction) {
    // Nothing before the half-turn event.
    if (!Creature->get_FlagB()) return;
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
    Creature->set_UseCurrentStateLength(false);
    Creature->set_FlagB(false);
    Creature->ForwardMotorFlag(true);
    Creature->SetLookEnabled(true);
    Creature->SetLookActive(true);
}

void AnimalCreatureAnimController::StateCreatureHash34::OnAnimationEvent(const std::string& name) {
    AnimalCreatureState::OnAnimationEvent(name);
    if (name != kHalfTurnEvent) return;
    // The turn spreads over the state the event came from.
    Creature->set_UseCurrentStateLength(true);
    Creature->set_FlagB(true);
    Creature->SetLookEnabled(false);
    Creature->SetLookActive(false);
}

void AnimalCreatureAnimController::StateCreatureHash33::Enter() {
    StateCreatureHash34::Enter();
    Creature->set_FlagK(false);
    Creature->ClearCounter();
}

bool AnimalCreatureAnimController::StateCreatureHash33::EnsureEntered() {
    // Not the base: no pending entry is completed here.
    if (!Owner || !Creature) return false;
    TurnStep(true);
    if (!InTransition) Creature->ApplyCapsuleCurves(false, true, true, true);
    return true;
}

void AnimalCreatureAnimController::StateCreatureHash33::ExitBegin() {
    StateCreatureHash34::ExitBegin();
    Creature->SetFacingRight(true);
}

}  // namespace game
