// The controller's side of the vitals: it hears its character's PlayerHealth. (The replacement
// body it leaves when the character dies is in CharacterAnimBaseReplacement.cpp.)
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/Health.h"

namespace game {

namespace {

// Drowning's damage type in the damage table.
constexpr int kDrowningType = 3;

}  // namespace

void CharacterAnimBase::ConnectHealth() {
    health = GetComponent<PlayerHealth>();
    if (health) health->Damaged += PlayerHealthEventHandler::Bind(this, &CharacterAnimBase::OnHealthChanged);
}

void CharacterAnimBase::DisconnectHealth() {
    if (health) health->Damaged -= PlayerHealthEventHandler::Bind(this, &CharacterAnimBase::OnHealthChanged);
    health = Ref<PlayerHealth>();
}

void CharacterAnimBase::OnHealthChanged(PlayerHealth* sender, PlayerHealthEventArgs* args) {
    if (sender == nullptr || args == nullptr || !health || health.get() != sender) return;
    if (args->healthRatio > 0.0f || args->damageType != kDrowningType) return;
    if (!water_.swimEnabled || !IsMotorOverridden || !IsUnderwater()) return;
    SetBool(kDiveParameter, true);
    SetBool(kSinkParameter, true);
}

}  // namespace game
