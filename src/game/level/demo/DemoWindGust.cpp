#include "game/level/demo/DemoWindGust.h"

#include <cmath>
#include <vector>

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

bool DemoWindGust::AnyOtherOccupied() {
    // One list for every gust's frame: the search walks only the gusts and, refilled in place,
    // allocates nothing. IsOccupied calls no game code, so nothing refills it under the loop.
    static std::vector<Ref<DemoWindGust>> gusts;
    Object::FindObjectsOfType(gusts);
    const Ref<DemoWindGust> self(this);
    bool any = false;
    for (const Ref<DemoWindGust>& gust : gusts)
        if (gust && !gust.SameHandle(self) && gust->isActiveAndEnabled() && gust->IsOccupied()) {
            any = true;
            break;
        }
    gusts.clear();
    return any;
}

void DemoWindGust::Update() {
    float sample = 0.0f;
    if (IsOccupied()) {
        const float period = gustPeriod > 0.0f ? gustPeriod : 1.0f;
        const float ease = 0.5f * (1.0f + std::sin(Time::timeSinceLevelLoad() * 2.0f * Mathf::PI / period));
        sample = value * (1.0f - gustShare * ease);
    } else if (AnyOtherOccupied()) {
        // The wind is the mean of the frame's samples: an empty stretch's calm would halve the
        // gust blowing where the characters are.
        return;
    }
    WindManager::AddWindSample(sample);
    WindManager::UpdateSmoothedStrength(sample);
}

}  // namespace game
