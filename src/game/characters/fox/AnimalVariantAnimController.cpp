/*
 * Runs a non-player animal on top of the shared four-legged controller. Start looks up the AI, and
 * a frame then takes its input from it, runs the base step and calls the two hooks. The states
 * registered here answer a jump request by raising the jump bool and otherwise turn the animal one
 * step. Base calls may end the component's life, so a Ref to this is tested before members are
 * used again.
 */
#include "game/characters/fox/AnimalVariantAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"

namespace game {

using AV = AnimalVariantAnimController;

AV::AnimalVariantAnimController() : VariantHash(HashStateNames(kVariantStateNames)) {}

void AV::Start() {
    const Ref<AV> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    VariantAI = GetComponent<BaseAI>();
    if (VariantAI) VariantAI->set_IsActive(true);
}

void AV::EnsureInputSource() {
    // An installed source is kept. With neither source nor AI, the base step runs with an empty
    // InputProvider.
    if (!InputProvider && VariantAI) InputProvider = VariantAI->MakeInputSource();
}

void AV::UpdateAnimation() {
    const Ref<AV> alive(this);
    EnsureInputSource();
    AnimalAnimController::UpdateAnimation();
    if (!alive) return;
    FrameHookA();
    if (alive) FrameHookB();
}

void AV::BuildStates() {
    using BS = BaseState;
    const StateRow rows[] = {
        {0, StateHash(BS::Locomotion), MakeState<StateBaseHash0>},
        {0, StateHash(BS::Idle), MakeState<StateBaseHash1>},
        {0, VariantHash[0], MakeState<StateVariant>},
        {0, VariantHash[1], MakeState<StateVariant>},
        {0, StateHash(BS::Jump), MakeState<CharacterAnimStateH4>},
        {0, StateHash(BS::Airborne), MakeState<CharacterAnimStateH5>},
        {0, StateHash(BS::Land), MakeState<CharacterAnimStateH6>},
    };
    RegisterStates(rows);
}

bool AV::StateBaseHash0::EnsureEntered() {
    if (!VariantStateOn::EnsureEntered() || !Variant) return false;
    if (Variant->WantsJump()) {
        if (Variant) Variant->SetBool(CharacterAnimBase::kJumpParameter, true);
    } else {
        Variant->RotateTowardsStep();
    }
    return static_cast<bool>(Variant);
}

bool AV::StateBaseHash1::EnsureEntered() {
    if (!VariantStateOn::EnsureEntered() || !Variant) return false;
    if (!Variant->WantsJump()) {
        if (Variant) Variant->RotateTowardsStep();
        return static_cast<bool>(Variant);
    }
    if (!Variant) return false;
    // Later passes find the bool already raised, so the recorded start does not follow the rising
    // animal.
    if (!Variant->GetBool(CharacterAnimBase::kJumpParameter)) Variant->SetJumpStartPosition(Variant->transform()->position());
    Variant->SetBool(CharacterAnimBase::kJumpParameter, true);
    return true;
}

}  // namespace game
