/*
 * Runs a creature that its AI steers through ground, jump and action states. Start finds the AI
 * and switches it on, and each animation update makes sure there is an input source before the
 * base class runs the states. The two ground states hand their decisions to GroundStep on the
 * controller, while the creature's own states set its flag, clear request bools or switch the
 * motor's mode.
 */
#include "game/characters/fox/SixStateCreatureAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

using SS = SixStateCreatureAnimController;

SixStateCreatureState::SixStateCreatureState(Ref<GameObject> owner) : CharacterAnimState(std::move(owner)) {
    if (Owner) Creature = Owner->GetComponent<SixStateCreatureAnimController>();
}

SS::SixStateCreatureAnimController() : CreatureStateHashes(HashStateNames(kStateNames)) {}

void SS::Start() {
    const Ref<SS> alive(this);
    CharacterAnimBase::Start();
    if (!alive) return;
    Ai = GetComponent<BaseAI>();
    if (Ai) Ai->set_IsActive(true);
    if (!alive) return;
    Flag = false;
    AddCurveEvent(kCurveEvent);
}

// Without an AI the source stays empty; an existing source is never replaced.
void SS::EnsureInputSource() {
    if (!InputProvider && Ai) InputProvider = Ai->MakeInputSource();
}

// The source comes first so that the states updated by the base class already have input in the
// same frame.
void SS::UpdateAnimation() {
    const Ref<SS> alive(this);
    EnsureInputSource();
    CharacterAnimBase::UpdateAnimation();
    if (!alive) return;
    FrameHookA();
    if (alive) FrameHookB();
}

void SS::BuildStates() {
    using BS = BaseState;
    // h[3] and h[4] share one state class, so entering either clears both of its request bools.
    const auto& h = CreatureStateHashes;
    // Layer 1 only when the animator has it.
    const StateRow rows[] = {
        {0, StateHash(BS::Locomotion), MakeState<StateBaseHash0>},
        {0, StateHash(BS::Idle), MakeState<StateBaseHash1>},
        {0, StateHash(BS::TurnRight), MakeState<CharacterAnimStateH2>},
        {0, StateHash(BS::TurnLeft), MakeState<CharacterAnimStateH2>},
        {0, h[0], MakeState<StateCreatureHash0>},
        {0, h[1], MakeState<StateCreatureHash1>},
        {0, h[2], MakeState<StateCreatureHash2>},
        {0, h[3], MakeState<StateCreatureHash3>},
        {0, h[4], MakeState<StateCreatureHash3>},
        {0, h[5], MakeState<StateCreatureHash5>},
        {0, StateHash(BS::Jump), MakeState<CharacterAnimStateH4>},
        {0, StateHash(BS::Airborne), MakeState<CharacterAnimStateH5>},
        {0, StateHash(BS::Land), MakeState<CharacterAnimStateH6>},
        {1, StateHash(BS::Plain), MakeState<CharacterAnimStateH25>},
        {1, StateHash(BS::RuleAction1), MakeState<CharacterAnimStateRuleAction>},
        {1, StateHash(BS::RuleAction2), MakeState<CharacterAnimStateRuleAction>},
        {1, StateHash(BS::RuleAction3), MakeState<CharacterAnimStateRuleAction>},
        {1, StateHash(BS::RuleAction4), MakeState<CharacterAnimStateRuleAction>},
    };
    RegisterStates(rows);
}

// Returns true while the creature still exists, also when a jump was requested; false tells the
// calling state to stop.
bool SS::GroundStep(bool inTransition, bool recordStart) {
    const Ref<SS> alive(this);
    if (WantsJump()) {
        if (!alive) return false;
        // The position is stored only while the jump bool is still down, so a repeated request
        // does not move the start point. Idle asks for this, locomotion does not.
        if (recordStart && !GetBool(kJumpParameter)) SetJumpStartPosition(transform()->position());
        SetBool(kJumpParameter, true);
        return true;
    }
    if (!alive) return false;
    if (inTransition) {
        RotateTowardsStep();
        return static_cast<bool>(alive);
    }
    // The facing is first taken from the transform, so that input turns the creature from where it
    // really points.
    SyncFacingWithTransform();
    if (alive) UpdateFacingFromInput(true);
    return static_cast<bool>(alive);
}

bool SS::StateBaseHash0::EnsureEntered() {
    if (!SixStateOn::EnsureEntered() || !Creature) return false;
    return Creature->GroundStep(InTransition, false);
}

bool SS::StateBaseHash1::EnsureEntered() {
    if (!SixStateOn::EnsureEntered() || !Creature) return false;
    return Creature->GroundStep(InTransition, true);
}

// The flag rises only once entry is complete, but Exit lowers it even if entry was cut short.
void SS::StateCreatureHash1::EnterComplete() {
    SixStateCreatureState::EnterComplete();
    if (Creature) Creature->set_Flag(true);
}

void SS::StateCreatureHash1::Exit() {
    SixStateCreatureState::Exit();
    if (Creature) Creature->set_Flag(false);
}

void SS::StateCreatureHash2::Enter() {
    SixStateCreatureState::Enter();
    if (!Creature) return;
    Creature->SetBool(kRequestA, false);
    // Creature is tested again because SetBool may have ended its life.
    if (Creature && Creature->get_Motor()) Creature->get_Motor()->SetActiveMode(true);
}

void SS::StateCreatureHash3::Enter() {
    SixStateCreatureState::Enter();
    if (!Creature) return;
    Creature->SetBool(kRequestB, false);
    if (Creature) Creature->SetBool(kRequestC, false);
}

}  // namespace game
