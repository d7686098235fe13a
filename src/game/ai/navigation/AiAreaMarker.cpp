#include "game/ai/navigation/AiAreaMarker.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameRoot.h"

namespace game {

void AiAreaMarkerRegistry::Add(const Ref<AiAreaMarker>& marker) {
    for (const Ref<AiAreaMarker>& m : markers_)
        if (m.SameHandle(marker)) return;
    markers_.push_back(marker);
}

void AiAreaMarkerRegistry::Remove(const Ref<AiAreaMarker>& marker) {
    const auto it =
        std::find_if(markers_.begin(), markers_.end(), [&](const Ref<AiAreaMarker>& m) { return m.SameHandle(marker); });
    if (it != markers_.end()) markers_.erase(it);
}

void AiAreaMarker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Kind", Kind);
    r.Field("anchor", anchor);
    r.Method(kStuckMessage, &AiAreaMarker::OnProjectileStuck);
}

Vector3 AiAreaMarker::get_Position() const { return anchor ? anchor->position() : transform()->position(); }

void AiAreaMarker::Remove() {
    const Ref<GameObject> go = gameObject();
    if (const Ref<CharacterMotor> motor = go->GetComponent<CharacterMotor>()) {
        Object::Destroy(motor);
        return;
    }
    if (const Ref<Rigidbody> body = go->GetComponent<Rigidbody>()) Object::Destroy(body);
}

void AiAreaMarker::OnProjectileStuck(Ref<Object> /*projectile*/) { ++stuckCount_; }

void AiAreaMarker::Awake() {
    if (AiAreaMarkerRegistry* registry = GameRoot::GetFromRoot<AiAreaMarkerRegistry>())
        registry->Add(Ref<AiAreaMarker>(this));
}

void AiAreaMarker::OnDestroy() {
    if (!GameRoot::get_HasInstance()) return;
    if (AiAreaMarkerRegistry* registry = GameRoot::GetFromRoot<AiAreaMarkerRegistry>())
        registry->Remove(Ref<AiAreaMarker>(this));
}

}  // namespace game
