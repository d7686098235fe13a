/*
 * Takes hits for a game object in two steps: ApplyDamage filters a hit and stores it in last, then
 * the virtual TakeDamage spends it. The order matters, because TakeDamage reads last.source for
 * the log line and for the death relay. The base class subtracts from its own current, while
 * PlayerHealth passes the amount to the HealthPool found in Awake and measures its ratio there.
 * HealthPool later reads the stored hit back through GetLastDamage to decide who dies.
 */
#include "game/characters/vitals/Health.h"

#include <cstdint>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterDeathRelay.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/GameRoot.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"

namespace game {

namespace {

// Only the low five bits of a type name its bit, so every int names one of the 32.
std::uint32_t TypeBit(int type) { return 1u << (static_cast<std::uint32_t>(type) & 31u); }

std::string DamageLine(const GameObject& receiver, float amount, const DamageInfo& damage, const Ref<GameObject>& source) {
    return receiver.name() + " takes " + std::to_string(amount) + " of " + damage.Name + " from " +
           (source ? source->name() : std::string("nothing"));
}

}  // namespace

void Health::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maximum", maximum);
    r.Field("current", current);
    r.Field("immunityMask", immunityMask);
}

void Health::Awake() {
    // A current set before this point does not last: it is overwritten with maximum.
    ResetToMax();
    damageLogSwitch = std::make_unique<ConsoleVariable>(kDamageLogSwitch, 0);
}

// The switch exists only from Awake on; until then the log counts as off.
bool Health::IsDamageLogOn(int threshold) const { return damageLogSwitch && damageLogSwitch->get_IntValue() >= threshold; }

// The early answer avoids a division by zero. Since current is not clamped, the ratio can fall
// below 0: -20 of 100 gives -0.2.
float Health::GetRatio() const { return maximum < 1 ? 1.0f : current / static_cast<float>(maximum); }

void Health::SetRatio(float ratio) { current = Mathf::Clamp01(ratio) * static_cast<float>(maximum); }

float Health::ResetToMax() {
    current = static_cast<float>(maximum);
    return current;
}

void Health::OnDamaged(const Ref<GameObject>& /*source*/, const std::shared_ptr<const DamageInfo>& /*damage*/) {}

void Health::Damage(float amount) {
    // This path skips the immunity mask and the minimum amount and leaves last untouched. The
    // message goes out on each call that ends at 0 or less, not just on the first.
    current -= amount;
    if (current <= 0.0f) SendMessage(kDepletedMessage);
}

bool Health::CanTakeDamage(const DamageInfo& damage) {
    // Type 3 tests bit value 8, so a mask of 8 refuses it, and type 35 as well, because 35 & 31 is
    // 3.
    return (static_cast<std::uint32_t>(immunityMask) & TypeBit(damage.Type)) == 0;
}

bool Health::ApplyDamage(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage, float amount) {
    // A hit without a record has no type to test: refused like any other hit that cannot apply.
    // Written so that a NaN amount (which would spoil the health for good) is refused too.
    if (!damage || !CanTakeDamage(*damage) || !(amount >= kMinimumAmount)) return false;
    const int frame = Time::frameCount();
    // Records are compared by address with the last accepted hit, so two equal records in separate
    // objects count as two hits. Because last shares ownership, that address cannot be reused by a
    // new record in the meantime.
    if (last.frame == frame && last.damage.get() == damage.get()) return false;
    // Stored before TakeDamage runs, so a hit that an override then drops still becomes the last
    // one, and the caller still gets true.
    last = HealthHit{source, damage, amount, frame};
    TakeDamage(damage, amount);
    return true;
}

void Health::TakeDamage(const std::shared_ptr<const DamageInfo>& damage, float amount) {
    // Only the log line needs the record; without one the amount still comes off.
    if (damage && IsDamageLogOn(1)) DebugLog::Log(DamageLine(*gameObject(), amount, *damage, last.source));
    current -= amount;
}

// Done unsigned because type 31 lands on the sign bit. The stored int then turns negative, which
// does not affect the bit tests.
void Health::AddImmunity(int type) { immunityMask = static_cast<int>(static_cast<std::uint32_t>(immunityMask) | TypeBit(type)); }

void Health::RemoveImmunity(int type) {
    immunityMask = static_cast<int>(static_cast<std::uint32_t>(immunityMask) & ~TypeBit(type));
}

// ---- PlayerHealth ---------------------------------------------------------------------------

void PlayerHealth::Awake() {
    Health::Awake();
    // Looked up once. If nothing is found, TakeDamage drops hits and GetRatio answers 1.
    pool = GameRoot::Find<HealthPool>();
}

float PlayerHealth::GetRatio() const {
    // Without the shared pool there is nothing to measure: as full as a receiver can be.
    return pool ? pool->Value() / HealthPool::kFull : 1.0f;
}

void PlayerHealth::OnDamaged(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage) {
    Health::OnDamaged(source, damage);
    condition = kKnockedDown;
}

bool PlayerHealth::CanTakeDamage(const DamageInfo& damage) {
    if (!Health::CanTakeDamage(damage)) return false;
    const Ref<CharacterDeathRelay> relay = GetComponent<CharacterDeathRelay>();
    if (!relay) {
        SetupFault::Report(*this, "PlayerHealth without a CharacterDeathRelay: every hit counts");
        return true;
    }
    // Each flag refuses the hit in one situation, and one match is enough. A refusal here happens
    // before ApplyDamage stores the hit, so the pool's death check does not see it either.
    if (damage.Flag1 && relay->IsOnLedge()) return false;
    if (damage.Flag2 && relay->IsFastHangFollow()) return false;
    if (damage.Flag3 && relay->IsInStayZone()) return false;
    if (damage.Flag4 && relay->IsOverriddenAboveWater()) return false;
    if (damage.Flag5 && relay->IsMotorOverridden()) return false;
    if (damage.Flag6 && relay->IsUnderwater()) return false;
    // These types are refused even with their flags clear: 8 shares its situation with Flag3, 7
    // with Flag4 and 6 with Flag6.
    switch (damage.Type) {
        case 8: return !relay->IsInStayZone();
        case 7: return !relay->IsOverriddenAboveWater();
        case 6: return !relay->IsUnderwater();
        default: return true;
    }
}

void PlayerHealth::TakeDamage(const std::shared_ptr<const DamageInfo>& damage, float amount) {
    if (!pool || !damage) return;
    if (pool->IsDown() && !IsDead()) {
        // Only a knock-down hit after the pool ran out matters, and only once the partner is
        // down as well; in normal play the own value never falls, so this is logged and dropped.
        if (!damage->FlagB) return;
        const Ref<GameObject> other = CharacterLookup::GetOtherCharacter(gameObject());
        const Ref<PlayerHealth> otherHealth = other ? other->GetComponent<PlayerHealth>() : Ref<PlayerHealth>();
        if (!otherHealth || !otherHealth->IsDead()) {
            DebugLog::Log(name() + ": the pool is down and the partner lives; hit dropped");
            return;
        }
        if (const Ref<CharacterDeathRelay> relay = GetComponent<CharacterDeathRelay>()) relay->Kill(last.source, damage);
        return;
    }
    if (IsDamageLogOn(1)) DebugLog::Log(DamageLine(*gameObject(), amount, *damage, last.source));
    // Guards the members read after the pool call: if this component is gone by then, Damaged must
    // not be touched.
    const Ref<PlayerHealth> self(this);
    pool->ApplyDamage(damage, amount);
    if (!self || !Damaged) return;
    // Built after the pool call so that it carries the new value. The amount is the one asked for,
    // not the one taken: 25 against a pool of 10 reports 0.25 and 0.
    PlayerHealthEventArgs args(amount / 100.0f, damage->Type, pool ? pool->Value() / 100.0f : 0.0f);
    Damaged(this, &args);
}

void PlayerHealth::AddDebugFields(DebugWatchFields& panel) { panel.AddFloat(kInspectorLabel, GetRatio(), 2); }

}  // namespace game
