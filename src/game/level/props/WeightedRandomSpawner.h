#pragma once
// A volume that, while a character is inside it (or always), spawns objects picked by weight
// from its entries at jittered intervals, with optional bursts of repeats, a cap on how many
// are listed at once and an optional cap on how many in all. Each spawn is placed at its
// entry's point or just off the screen edge the character faces, handed the spawner's path,
// parented under the spawner and announced on the event bus (event 64).
// A character leaving pauses the interval; coming back finishes it. After as many spawns as the
// alive cap the intervals switch to the alternate one until the next activation.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class BezierPathLink;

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
    // The name answered for an entry outside the list or without a prefab.
    static constexpr const char* kNoEntryName = "(none)";
    // How far below an off-screen spawn the ground is looked for.
    static constexpr float kGroundProbeLength = 20.0f;

    WeightedRandomSpawner() = default;
    void Reflect(Reflector& r) override;

    void ResetDefaults() override;
    void Awake() override;
    void Update() override;
    void OnAcceptedEnter(const Ref<Collider>& collider) override;
    void OnAcceptedExit(const Ref<Collider>& collider) override;
    // The occupant notification: clears what it spawned first (when so set).
    void OnDisable() override;

    bool get_IsActive() const { return active_; }
    void SetActive(bool active);
    const std::vector<Ref<GameObject>>& get_Spawned() const { return spawned_; }
    bool get_HasSpawned() const { return !spawned_.empty(); }
    int get_EntryCount() const { return static_cast<int>(entries.size()); }
    std::string GetEntryName(int index) const;
    float get_CurrentInterval() const { return currentInterval_; }
    bool get_Exhausted() const { return exhausted_; }
    bool get_UsesAlternateInterval() const { return alternate_; }
    int get_SpawnCounter() const { return spawnCounter_; }
    Ref<GameObject> get_Character() const { return character_; }
    Ref<GameObject> get_LastSpawned() const { return lastSpawned_; }

    // Spawns the entry at the index; nothing outside the list.
    void SpawnEntry(int index);
    // Picks an entry by weight and spawns it; nothing while the alive cap is reached or while
    // the spawner clears what it spawned.
    void SpawnOne();
    void RemoveSpawned(const Ref<GameObject>& object);
    // Destroys what it spawned and empties the list. The spawned objects' own going away asks for
    // no replacement meanwhile: a clearing (a checkpoint restore) must leave the level empty.
    void DestroyAllSpawned();

    // 0: at the entry's spawn point; otherwise just off the screen edge the character faces.
    int placement = 0;
    bool alwaysActive = false;
    float interval = 5.0f;
    // 0 takes the interval on awake.
    float alternateInterval = 0.0f;
    float jitter = 0.25f;
    int maximumAlive = 10;
    // 0: no limit.
    int maximumTotal = 0;
    float screenMargin = 3.0f;
    bool destroySpawnedOnNotify = true;
    bool burst = false;
    int burstMinimum = 3;
    int burstMaximum = 3;
    float burstInterval = 0.5f;
    std::vector<WeightedSpawnEntry> entries;
    Ref<BezierPathLink> pathLink;

protected:
    // Right after a new object joined the spawned list: announces it.
    virtual void OnSpawned(const Ref<GameObject>& spawned);

private:
    void Spawn(const WeightedSpawnEntry& entry);
    void ScheduleNext();
    bool PlaceOffScreen(const WeightedSpawnEntry& entry, Vector3& position) const;

    std::vector<Ref<GameObject>> spawned_;
    GameTimer spawnTimer_;
    GameTimer burstTimer_;
    float totalWeight_ = 0.0f;
    float currentInterval_ = 0.0f;
    bool active_ = false;
    bool alternate_ = false;
    int spawnCounter_ = 0;
    int totalSpawned_ = 0;
    bool exhausted_ = false;
    int burstCount_ = 0;
    int burstTarget_ = 0;
    int burstEntry_ = -1;
    float pausedElapsed_ = -1.0f;
    Ref<GameObject> character_;
    Ref<GameObject> lastSpawned_;
    bool clearing_ = false;
};

}  // namespace game
