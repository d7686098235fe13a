#pragma once
// The health of a character or a destructible object: the receiving end of ApplyDamage. A hit
// is refused when its damage type is in the immunity mask, or when one of its six exclusion
// flags is set while the receiver is in the matching state; otherwise the amount comes off
// the current health, which stops at 0.
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class DamageInfo;

class Health : public MonoBehaviour {
    ENGINE_COMPONENT(Health, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Applies the hit; true when it was taken.
    virtual bool TakeDamage(const Ref<GameObject>& source, const DamageInfo& info, float amount);
    // The acceptance test of TakeDamage.
    virtual bool Accepts(const DamageInfo& info) const;
    // The receiver's state that exclusion flag index (0..5) tests; none by default.
    virtual bool IsInExcludedState(int /*index*/) const { return false; }

    float get_CurrentHealth() const { return currentHealth_; }
    void set_CurrentHealth(float value);
    float get_MaxHealth() const { return maxHealth_; }
    bool get_IsDead() const { return currentHealth_ <= 0.0f; }
    int get_ImmunityMask() const { return immunityMask_; }
    void set_ImmunityMask(int mask) { immunityMask_ = mask; }

    // Raised after a hit was taken, with the amount taken.
    Delegate<void(Health* health, float amount)> Damaged;

protected:
    void Awake() override;

private:
    float maxHealth_ = 100.0f;
    float currentHealth_ = 100.0f;
    // Bit (type mod 32) set: damage of that type is ignored.
    int immunityMask_ = 0;
};

// The health of a playable character. So far a Health like any other; its hits will go to the
// shared health pool.
class PlayerHealth : public Health {
    ENGINE_COMPONENT(PlayerHealth, Health)
public:
    PlayerHealth() = default;
};

}  // namespace game
