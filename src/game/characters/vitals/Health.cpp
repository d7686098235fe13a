#include "game/characters/vitals/Health.h"

#include <algorithm>
#include <cstdint>

#include "engine/object/Reflection.h"
#include "game/data/DamageInfo.h"

namespace game {

void Health::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maxHealth", maxHealth_);
    r.Field("immunityMask", immunityMask_);
}

void Health::Awake() { currentHealth_ = maxHealth_; }

void Health::set_CurrentHealth(float value) { currentHealth_ = std::clamp(value, 0.0f, maxHealth_); }

bool Health::Accepts(const DamageInfo& info) const {
    // Negative types wrap like their bit pattern, so every type names one of the 32 bits.
    const unsigned bit = static_cast<unsigned>(info.Type) % 32u;
    if ((static_cast<std::uint32_t>(immunityMask_) >> bit) & 1u) return false;
    for (int i = 0; i < DamageInfo::kExclusionFlagCount; ++i)
        if (info.GetExclusionFlag(i) && IsInExcludedState(i)) return false;
    return true;
}

bool Health::TakeDamage(const Ref<GameObject>& /*source*/, const DamageInfo& info, float amount) {
    if (get_IsDead() || !Accepts(info)) return false;
    const float before = currentHealth_;
    set_CurrentHealth(currentHealth_ - amount);
    const float taken = before - currentHealth_;
    if (Damaged) Damaged(this, taken);
    return true;
}

}  // namespace game
