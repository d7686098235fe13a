#pragma once
// Volumes and bodies for the trigger tests: a trigger box of a volume class that lets every
// object through (or only what its options say), and small boxes with a rigidbody.
#include <concepts>
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/Health.h"
#include "game/triggers/TriggerBase.h"

namespace volumetest {

using namespace game;

// A trigger box of the size at the centre; the volume is made on an inactive object, so that its
// fields are set before it wakes (Configure runs then).
template <class T, class F>
    requires std::invocable<F&, const Ref<T>&>
Ref<T> MakeVolume(const char* name, const Vector3& centre, const Vector3& size, F&& configure,
                  int options = TriggerBase::kExcludeLayer) {
    const Ref<GameObject> go = GameObject::Create(name);
    go->SetActive(false);
    go->transform()->set_position(centre);
    const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
    box->set_isTrigger(true);
    box->set_size(size);
    const Ref<T> volume = go->AddComponent<T>();
    volume->options = options;
    configure(volume);
    go->SetActive(true);
    return volume;
}

template <class T>
Ref<T> MakeVolume(const char* name, const Vector3& centre, const Vector3& size, int options = TriggerBase::kExcludeLayer) {
    return MakeVolume<T>(name, centre, size, [](const Ref<T>&) {}, options);
}

// A box of edge `size` with a rigidbody (kinematic unless said otherwise).
inline Ref<GameObject> MakeBody(const char* name, const Vector3& at, float size = 0.2f, bool kinematic = true) {
    const Ref<GameObject> go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->set_size(Vector3(size, size, size));
    const Ref<Rigidbody> body = go->AddComponent<Rigidbody>();
    body->set_isKinematic(kinematic);
    body->set_useGravity(false);
    return go;
}

// Every hit handed over, whether it applies or not.
class HitCountingHealth : public Health {
    ENGINE_COMPONENT(HitCountingHealth, Health)
public:
    bool ApplyDamage(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage, float amount) override {
        hits.push_back({source, damage, amount});
        return Health::ApplyDamage(source, damage, amount);
    }
    std::vector<HealthHit> hits;
};

inline Ref<Collider> ColliderOf(const Ref<GameObject>& go) { return go->GetComponent<Collider>(); }

}  // namespace volumetest
