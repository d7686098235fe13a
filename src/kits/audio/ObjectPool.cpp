/*
 * Reuses copies of prefabs that carry a PoolableObject, and leaves other objects to the engine's
 * ordinary Instantiate and Destroy. Destroy deactivates a copy and parks it under its prefab's
 * instance id; Instantiate takes a parked copy back before making a new one. The tag on the copy
 * remembers that id and whether it is parked.
 */
#include "kits/audio/ObjectPool.h"

#include <algorithm>
#include <unordered_map>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"

namespace kits::audio {

using namespace engine;

namespace {

// Parked copies by the instance id of their prefab. Destroyed copies (a level unload takes
// them along) are dropped when met.
std::unordered_map<int, std::vector<Ref<GameObject>>>& Parked() {
    static std::unordered_map<int, std::vector<Ref<GameObject>>> parked;
    return parked;
}

}  // namespace

void PoolableObject::Reflect(Reflector& r) { Super::Reflect(r); }

Ref<GameObject> ObjectPoolController::Instantiate(const Ref<GameObject>& prefab, const Vector3& position,
                                                  const Quaternion& rotation) {
    if (!prefab) return Ref<GameObject>();
    if (!prefab->GetComponent<PoolableObject>())
        return Object::Instantiate(Ref<Object>(prefab), position, rotation).As<GameObject>();
    auto& parked = Parked()[prefab->GetInstanceID()];
    while (!parked.empty()) {
        Ref<GameObject> copy = parked.back();
        parked.pop_back();
        if (!copy) continue;
        const Ref<PoolableObject> tag = copy->GetComponent<PoolableObject>();
        if (!tag) continue;
        tag->inPool_ = false;
        ++tag->useCount_;
        // Moved while still inactive, so code that runs on activation finds the new place.
        copy->transform()->SetPositionAndRotation(position, rotation);
        copy->SetActive(true);
        return copy;
    }
    Ref<GameObject> copy = Object::Instantiate(Ref<Object>(prefab), position, rotation).As<GameObject>();
    if (!copy) return copy;
    if (const Ref<PoolableObject> tag = copy->GetComponent<PoolableObject>()) {
        // Destroy has just the copy in hand and finds the right list through this id.
        tag->prefabId_ = prefab->GetInstanceID();
        tag->useCount_ = 1;
    }
    return copy;
}

void ObjectPoolController::Destroy(const Ref<GameObject>& object) {
    if (!object) return;
    const Ref<PoolableObject> tag = object->GetComponent<PoolableObject>();
    if (!tag || !tag->IsPooledInstance()) {
        Object::Destroy(object);
        return;
    }
    // Parking a copy twice would let two Instantiate calls hand out the same object.
    if (tag->inPool_) return;
    tag->inPool_ = true;
    object->SetActive(false);
    // Detached so that destroying the former parent does not take the parked copy along.
    object->transform()->SetParent(Ref<Transform>(), true);
    Parked()[tag->prefabId_].push_back(object);
}

int ObjectPoolController::PooledCount(const Ref<GameObject>& prefab) {
    if (!prefab) return 0;
    auto it = Parked().find(prefab->GetInstanceID());
    if (it == Parked().end()) return 0;
    // Destroyed copies stay in the list until Instantiate meets them, so they are skipped rather
    // than counted.
    return int(std::count_if(it->second.begin(), it->second.end(), [](const Ref<GameObject>& g) { return bool(g); }));
}

void ObjectPoolController::Clear() {
    // The lists are taken out first, so the pool is already empty while the copies are destroyed.
    auto parked = std::move(Parked());
    Parked().clear();
    for (auto& [id, copies] : parked)
        for (const Ref<GameObject>& g : copies)
            if (g) Object::Destroy(g);
}

}  // namespace kits::audio
