#include "game/ai/PairedPropNpcAI.h"

#include "engine/object/Reflection.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/GameManager.h"

namespace game {

void PairedPropNpcAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("projectilePrefab", projectilePrefab);
    r.Field("throwPoint", throwPoint);
}

Ref<MovingPickup> PairedPropNpcAI::ThrowProjectileAt(const Ref<GameObject>& target) {
    if (!target) return Ref<MovingPickup>();
    return Launch(target->transform()->position(), target);
}

Ref<MovingPickup> PairedPropNpcAI::ThrowProjectileAt(float x, float y, float z) {
    lastAimPoint_ = Vector3(x, y, z);
    return Launch(lastAimPoint_, Ref<GameObject>());
}

Ref<MovingPickup> PairedPropNpcAI::Launch(const Vector3& point, const Ref<GameObject>& target) {
    if (!projectilePrefab) return Ref<MovingPickup>();
    const Ref<GameManager> manager = GameManager::get_Instance();
    const Ref<GameObject> thrown =
        manager ? manager->SpawnPrefab(projectilePrefab, false) : Object::Instantiate(projectilePrefab);
    if (!thrown) return Ref<MovingPickup>();
    const Vector3 from = (throwPoint ? throwPoint : transform())->position();
    thrown->transform()->set_position(from);
    const Ref<MovingPickup> pickup = thrown->GetComponent<MovingPickup>();
    if (!pickup) return pickup;
    const Vector3 d = (point - from).normalized();
    pickup->Launch(d.x, d.y, d.z);
    pickup->set_Owner(Ref<Object>(this));
    if (target) pickup->set_Target(target);
    return pickup;
}

}  // namespace game
