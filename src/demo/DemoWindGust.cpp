/*
 * Each frame tests whether the girl or the fox stands in the collider's box and, if so, feeds
 * WindManager a sample that follows a sine of the level's time. The occupied_ flag remembers the
 * last frame, which is how leaving is told from being empty all along.
 */
#include "demo/DemoWindGust.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/wind/WindManager.h"

namespace game {

void DemoWindGust::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("value", value);
    r.Field("gustShare", gustShare);
    r.Field("gustPeriod", gustPeriod);
}

bool DemoWindGust::IsOccupied() const {
    const Ref<Collider> box = GetComponent<Collider>();
    if (!box) return false;
    const Bounds bounds = box->bounds();
    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        if (character && character->activeInHierarchy() && bounds.Contains(character->transform()->position())) return true;
    }
    return false;
}

void DemoWindGust::Update() {
    float sample = 0.0f;
    if (IsOccupied()) {
        // A period of zero or less counts as one second, which keeps the division below defined.
        const float period = gustPeriod > 0.0f ? gustPeriod : 1.0f;
        // The ease runs between 0 and 1, so with the defaults the sample swings between 0.45 and
        // 0.45 * 0.7 = 0.315.
        const float ease = 0.5f * (1.0f + std::sin(Time::timeSinceLevelLoad() * 2.0f * Mathf::PI / period));
        sample = value * (1.0f - gustShare * ease);
        occupied_ = true;
    } else if (occupied_) {
        // Left: one calm sample stills the wind (a frame without samples keeps the value).
        occupied_ = false;
    } else {
        // Empty, it adds nothing, so it does not weaken a wind blowing elsewhere.
        return;
    }
    WindManager::AddWindSample(sample);
    WindManager::UpdateSmoothedStrength(sample);
}

}  // namespace game
