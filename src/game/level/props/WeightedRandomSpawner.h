#pragma once
// A volume that spawns objects from a list of weighted entries and announces each one on the
// event bus (event 64). So far the spawning by entry and by weight, the list of what it spawned
// and the announcement; the timed spawning while a character is inside, the caps, bursts and
// off-screen placement come with the spawner's own work.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

// The argument of bus event 64: what was spawned and by whom.
class SpawnEventArgs : public GameEventArgs {
public:
    SpawnEventArgs(Ref<GameObject> subject, Ref<Component> source, Ref<GameObject> other, float value)
        : Subject(std::move(subject)), Source(std::move(source)), Other(std::move(other)), Value(value) {}

    Ref<GameObject> Subject;
    Ref<Component> Source;
    Ref<GameObject> Other;
    float Value = 0.0f;
};

struct WeightedSpawnEntry {
    void Reflect(Reflector& r) {
        r.Field("prefab", prefab);
        r.Field("weight", weight);
        r.Field("spawnPoint", spawnPoint);
        r.Field("snapToGround", snapToGround);
        r.Field("enabled", enabled);
    }
    Ref<GameObject> prefab;
    float weight = 1.0f;
    // The spawner's own transform when empty.
    Ref<Transform> spawnPoint;
    bool snapToGround = false;
    bool enabled = true;
};

class WeightedRandomSpawner : public TriggerBase {
    ENGINE_COMPONENT(WeightedRandomSpawner, TriggerBase)
public:
    void Reflect(Reflector& r) override;
    bool get_IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    const std::vector<Ref<GameObject>>& get_Spawned() const { return spawned_; }
    bool get_HasSpawned() const { return !spawned_.empty(); }
    int get_EntryCount() const { return static_cast<int>(entries.size()); }

    // Spawns the entry at the index; nothing outside the list.
    void SpawnEntry(int index);
    // Picks an entry by weight and spawns it; nothing while the alive cap is reached.
    void SpawnOne();
    void RemoveSpawned(const Ref<GameObject>& object);
    void DestroyAllSpawned();

    int maximumAlive = 10;
    std::vector<WeightedSpawnEntry> entries;

protected:
    // Right after a new object joined the spawned list: announces it.
    virtual void OnSpawned(const Ref<GameObject>& spawned);

private:
    void Spawn(const WeightedSpawnEntry& entry);
    int AliveCount() const;

    std::vector<Ref<GameObject>> spawned_;
    bool active_ = false;
};

}  // namespace game
