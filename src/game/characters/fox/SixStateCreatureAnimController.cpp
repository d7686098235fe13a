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

SS::SixStateCreatureAnimController() {
    for (size_t i = 0; i < CreatureStateHashes.size(); ++i) CreatureStateHashes[i] = Animator::StringToHash(kStateNames[i]);
}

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

void SS::EnsureInputSource() {
    if (!InputProvider && Ai) InputProvider = Ai->MakeInputSource();
}

void SS::UpdateAnimation() {
    const Ref<SS> alive(this);
    EnsureInputSource();
    CharacterAnimBase::UpdateAnimation();
    if (!alive) return;
    FrameHookA();
    if (alive) FrameHookB();
}

void SS::BuildStates() {
    if (GetLayerCount() < 1) return;
    const Ref<GameObject> o = gameObject();
    const auto& h = CreatureStateHashes;
    RegisterState(0, StateHash(0), std::make_unique<StateBaseHash0>(o));
    RegisterState(0, StateHash(1), std::make_unique<StateBaseHash1>(o));
    RegisterState(0, StateHash(3), std::make_unique<CharacterAnimStateH2>(o));
    RegisterState(0, StateHash(2), std::make_unique<CharacterAnimStateH2>(o));
    RegisterState(0, h[0], std::make_unique<StateCreatureHash0>(o));
    RegisterState(0, h[1], std::make_unique<StateCreatureHash1>(o));
    RegisterState(0, h[2], std::make_unique<StateCreatureHash2>(o));
    RegisterState(0, h[3], std::make_unique<StateCreatureHash3>(o));
    RegisterState(0, h[4], std::make_unique<StateCreatureHash3>(o));
    RegisterState(0, h[5], std::make_unique<StateCreatureHash5>(o));
    RegisterState(0, StateHash(4), std::make_unique<CharacterAnimStateH4>(o));
    RegisterState(0, StateHash(5), std::make_unique<CharacterAnimStateH5>(o));
    RegisterState(0, StateHash(6), std::make_unique<CharacterAnimStateH6>(o));
    if (GetLayerCount() < 2) return;
    RegisterState(1, StateHash(25), std::make_unique<CharacterAnimStateH25>(o));
    for (int k : {47, 48, 49, 50}) RegisterState(1, StateHash(k), std::make_unique<CharacterAnimStateRuleAction>(o));
}

bool SS::GroundStep(bool inTransition, bool recordStart) {
    const Ref<SS> alive(this);
    if (WantsJump()) {
        if (!alive) return false;
        if (recordStart && !GetBool(kJumpParameter)) SetJumpStartPosition(transform()->position());
        SetBool(kJumpParameter, true);
        return true;
    }
    if (!alive) return false;
    if (inTransition) {
        RotateTowardsStep();
        return static_cast<bool>(alive);
    }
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
    if (Creature && Creature->get_Motor()) Creature->get_Motor()->SetActiveMode(true);
}

void SS::StateCreatureHash3::Enter() {
    SixStateCreatureState::Enter();
    if (!Creature) return;
    Creature->SetBool(kRequestB, false);
    if (Creature) Creature->SetBool(kRequestC, false);
}

void SS::StateCreatureHash5::Enter() {
    SixStateCreatureState::Enter();
    if (Creature) Creature->SetBool(kRequestD, false);
}

}  // namespace game
