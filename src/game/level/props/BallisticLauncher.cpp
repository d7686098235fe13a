#include "game/level/props/BallisticLauncher.h"

#include "engine/object/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"

namespace game {

void BallisticLauncher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("projectile", projectile);
    r.Field("target", target);
    r.Field("speed", speed);
    r.Field("interval", interval);
}

void BallisticLauncher::set_Active(bool on) {
    active_ = on;
    if (on)
        timer_.Start();
    else
        timer_.Stop();
}

void BallisticLauncher::Update() {
    if (!active_ || !timer_.HasElapsed(interval)) return;
    timer_.Start();
    Launch();
}

Ref<GameObject> BallisticLauncher::Launch() {
    ++launchCount_;
    if (!projectile) return nullptr;
    const Ref<GameManager> manager = GameManager::get_Instance();
    const Ref<GameObject> thrown = manager ? manager->SpawnPrefab(projectile, false) : Object::Instantiate(projectile);
    if (!thrown) return nullptr;
    const Vector3 from = transform()->position();
    thrown->transform()->set_position(from);
    if (const Ref<Rigidbody> body = thrown->GetComponent<Rigidbody>(); body && target)
        body->set_velocity((target->position() - from).normalized() * speed);
    return thrown;
}

}  // namespace game
