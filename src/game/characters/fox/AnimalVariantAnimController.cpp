#include "game/characters/fox/AnimalVariantAnimController.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"

namespace game {

using AV = AnimalVariantAnimController;

AV::AnimalVariantAnimController() {
    for (size_t i = 0; i < VariantHash.size(); ++i) VariantHash[i] = Animator::StringToHash(kVariantStateNames[i]);
}

void AV::Start() {
    const Ref<AV> alive(this);
    AnimalAnimController::Start();
    if (!alive) return;
    VariantAI = GetComponent<BaseAI>();
    if (VariantAI) VariantAI->set_IsActive(true);
}

void AV::EnsureInputSource() {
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
    if (GetLayerCount() < 1) return;
    const Ref<GameObject> o = gameObject();
    RegisterState(0, StateHash(0), std::make_unique<StateBaseHash0>(o));
    RegisterState(0, StateHash(1), std::make_unique<StateBaseHash1>(o));
    RegisterState(0, VariantHash[0], std::make_unique<StateVariant>(o));
    RegisterState(0, VariantHash[1], std::make_unique<StateVariant>(o));
    RegisterState(0, StateHash(4), std::make_unique<CharacterAnimStateH4>(o));
    RegisterState(0, StateHash(5), std::make_unique<CharacterAnimStateH5>(o));
    RegisterState(0, StateHash(6), std::make_unique<CharacterAnimStateH6>(o));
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
    if (!Variant->GetBool(CharacterAnimBase::kJumpParameter)) Variant->SetJumpStartPosition(Variant->transform()->position());
    Variant->SetBool(CharacterAnimBase::kJumpParameter, true);
    return true;
}

}  // namespace game
