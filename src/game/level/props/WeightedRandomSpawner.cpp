#include "game/level/props/WeightedRandomSpawner.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "game/core/EventManager.h"

namespace game {

void WeightedRandomSpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maximumAlive", maximumAlive);
    r.Field("entries", entries);
}

void WeightedRandomSpawner::SpawnEntry(int index) {
    if (index >= 0 && index < get_EntryCount()) Spawn(entries[size_t(index)]);
}

void WeightedRandomSpawner::SpawnOne() {
    if (entries.empty() || AliveCount() >= maximumAlive) return;
    float total = 0.0f;
    for (const WeightedSpawnEntry& e : entries) total += e.weight;
    const float pick = Random::value() * total;
    float sum = 0.0f;
    for (const WeightedSpawnEntry& e : entries) {
        sum += e.weight;
        if (pick <= sum) {
            Spawn(e);
            return;
        }
    }
    Spawn(entries.back());
}

void WeightedRandomSpawner::Spawn(const WeightedSpawnEntry& entry) {
    if (!entry.prefab) return;
    const Ref<Transform> at = entry.spawnPoint ? entry.spawnPoint : transform();
    const Ref<GameObject> made =
        Object::Instantiate(entry.prefab, at->position(), at->rotation()).As<GameObject>();
    if (!made) return;
    made->transform()->SetParent(transform());
    spawned_.push_back(made);
    OnSpawned(made);
}

void WeightedRandomSpawner::OnSpawned(const Ref<GameObject>& spawned) {
    if (EventManager* bus = EventManager::Get()) {
        SpawnEventArgs args(spawned, Ref<Component>(this), {}, 0.0f);
        bus->Dispatch(GameEventId::ObjectSpawned, gameObject(), &args);
    }
}

int WeightedRandomSpawner::AliveCount() const {
    return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [](const Ref<GameObject>& o) { return bool(o); }));
}

void WeightedRandomSpawner::RemoveSpawned(const Ref<GameObject>& object) {
    spawned_.erase(std::remove(spawned_.begin(), spawned_.end(), object), spawned_.end());
}

void WeightedRandomSpawner::DestroyAllSpawned() {
    // Copied first: destroying may reach game code that removes itself from the list.
    const std::vector<Ref<GameObject>> spawned = std::move(spawned_);
    spawned_.clear();
    for (const Ref<GameObject>& o : spawned)
        if (o) Object::Destroy(o);
}

}  // namespace game
