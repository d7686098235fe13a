// The controller's side of the vitals: it hears its character's PlayerHealth, and it leaves a
// replacement body when the character dies (none until replacement bodies exist).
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
    if (!swimEnabled || !IsMotorOverridden || !IsUnderwater()) return;
    SetBool(kDiveParameter, true);
    SetBool(kSinkParameter, true);
}

Ref<GameObject> CharacterAnimBase::SpawnReplacementBody(float /*force*/, const Vector3& /*direction*/) {
    return Ref<GameObject>();
}

}  // namespace game
