#pragma once
// The damage receiver of the game. Hazards, falls, drowning, particles and the developer console
// describe a hit with a damage record (DamageInfo) and an amount and hand it to ApplyDamage,
// which refuses immune types and amounts below 1e-5, lets one record hit a receiver at most once
// per frame, remembers the hit and passes it to the overridable TakeDamage.
//
// PlayerHealth, on the two playable characters, keeps no value of its own: it forwards hits to
// the shared HealthPool, refuses them while its character's controller is in the situations the
// record's six flags name, tells its subscribers after each hit that reached the pool and, once
// the pool is down, hands a lethal hit to the character's death relay when the partner is dead
// too.
//
// Records are shared: the receiver keeps the last one, and the pool's death check and the death
// relay read it later in the frame or the next one.
#include <memory>

#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/DebugInspectable.h"

namespace game {

class DamageInfo;
class HealthPool;

// The last accepted hit: its source, record, amount and the engine frame it came in (0: none).
struct HealthHit {
    Ref<GameObject> source;
    std::shared_ptr<const DamageInfo> damage;
    float amount = 0.0f;
    int frame = 0;
};

class Health : public MonoBehaviour {
    ENGINE_COMPONENT(Health, MonoBehaviour)
public:
    // Refused below this amount (and with a null record).
    static constexpr float kMinimumAmount = 1e-5f;
    // Sent to the own object, a receiver required, when Damage leaves nothing.
    static constexpr const char* kDepletedMessage = "OnHealthDepleted";
    // While above 0, every hit is logged.
    static constexpr const char* kDamageLogSwitch = "health_log_damage";

    Health() = default;
    void Reflect(Reflector& r) override;

    // ---- overridable operations ----
    virtual float get_Current() const { return current; }
    // Stores the value as it is (no clamp).
    virtual void set_Current(float value) { current = value; }
    // 1.0 with a maximum below 1.
    virtual float GetRatio() const;
    virtual void SetRatio(float ratio);
    virtual float ResetToMax();
    virtual bool IsDead() const { return current <= 0.0f; }
    // After a knock-down by the death relay; nothing here.
    virtual void OnDamaged(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage);
    // Takes the amount off without a record (exposure); at 0 or less the depletion message goes
    // to the own object.
    virtual void Damage(float amount);
    // False for a type in the immunity mask (only its low five bits count).
    virtual bool CanTakeDamage(const DamageInfo& damage);
    // The entry point for hits: true when the hit was taken.
    virtual bool ApplyDamage(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage,
                             float amount);
    // Applies a hit that passed the entry point: the amount comes off (no clamp, no death).
    virtual void TakeDamage(const std::shared_ptr<const DamageInfo>& damage, float amount);
    virtual HealthHit GetLastDamage() const { return last; }
    virtual void AddImmunity(int type);
    virtual void RemoveImmunity(int type);

    // The three-argument call of hazards written elsewhere; the same as ApplyDamage.
    bool TakeDamage(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage, float amount) {
        return ApplyDamage(source, damage, amount);
    }

    int get_Maximum() const { return maximum; }
    int get_ImmunityMask() const { return immunityMask; }
    void set_ImmunityMask(int mask) { immunityMask = mask; }

    int maximum = 100;
    float current = 100.0f;
    int immunityMask = 0;

protected:
    void Awake() override;
    bool IsDamageLogOn(int threshold) const;

    HealthHit last;
    std::unique_ptr<ConsoleVariable> damageLogSwitch;
};

class PlayerHealth;

// What PlayerHealth::Damaged carries: the hit's amount and the pool's value after it, both
// divided by 100, and the record's type.
class PlayerHealthEventArgs : public GameEventArgs {
public:
    PlayerHealthEventArgs(float amount, int type, float health)
        : amountRatio(amount), damageType(type), healthRatio(health) {}
    float amountRatio = 0.0f;
    int damageType = 0;
    float healthRatio = 0.0f;
};

using PlayerHealthEventHandler = Delegate<void(PlayerHealth* sender, PlayerHealthEventArgs* args)>;

class PlayerHealth : public Health, public IDebugInspectable {
    ENGINE_COMPONENT(PlayerHealth, Health)
public:
    // The condition after the death relay knocked the character down.
    static constexpr int kKnockedDown = 2;
    static constexpr const char* kInspectorLabel = "Health";

    PlayerHealth() = default;
    using Health::TakeDamage;

    // The pool's value / 100; 1.0 without a pool.
    float GetRatio() const override;
    float ResetToMax() override { return Health::ResetToMax(); }
    void OnDamaged(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage) override;
    // The immunity mask, then the record's flags and type against the controller's situation,
    // as the character's death relay reports it.
    bool CanTakeDamage(const DamageInfo& damage) override;
    void TakeDamage(const std::shared_ptr<const DamageInfo>& damage, float amount) override;
    void AddDebugFields(DebugWatchFields& panel) override;

    Ref<HealthPool> get_Pool() const { return pool; }
    int get_Condition() const { return condition; }

    // Raised after each hit that reached the pool.
    PlayerHealthEventHandler Damaged;

protected:
    void Awake() override;

private:
    Ref<HealthPool> pool;
    int condition = 0;
};

}  // namespace game
