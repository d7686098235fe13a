#pragma once
// A checkpoint of the level: activated by a playable character entering its trigger collider
// (or by level logic), it announces the attempt (bus event 70) and, when it ranks above the
// current checkpoint (or there is none), becomes current and raises its own event.
//
// So far: the ranking, the current checkpoint and the events. The lighting snapshot, the
// variable pairs and the object and system lists come with the game state.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"
#include "game/core/Prelude.h"

namespace game {

class CauseAndEffectSystem;
class CharacterSpawnPoint;
class Checkpoint;
class CheckpointRestoreClone;
class UniqueObjectId;

// A game-state variable value a checkpoint sets: at activation (neither flag), when the game
// restarts at it (onRestart) or when a saved game continues at it (onContinue).
struct CheckpointVariableSetting {
    std::string name;
    std::string value;
    bool onRestart = false;
    bool onContinue = false;
};

using CheckpointHandler = Delegate<void(Checkpoint*)>;

class Checkpoint : public MonoBehaviour {
    ENGINE_COMPONENT(Checkpoint, MonoBehaviour)
public:
    static constexpr int kActivatedEvent = 70;

    void Reflect(Reflector& r) override;

    void Activate(const Ref<GameObject>& character);
    int get_OrderIndex() const { return orderIndex; }
    // The save game manager's current checkpoint; null without one (or without the manager).
    static Ref<Checkpoint> GetCurrent();
    // For level logic that sends "Activate" (no character).
    void ActivateByMessage();

    int orderIndex = 0;

    CheckpointHandler CheckpointReached;

    // ---- what a restart at the checkpoint reads and re-links ----
    // Where character 5 (the girl) or 6 (the fox) respawns: the fox at foxSpawnPoint when set,
    // otherwise both at girlSpawnPoint, or at the checkpoint itself without one.
    Vector3 GetSpawnPosition(int characterId) const;
    // Moves the zone's spawn points of each character to its spawn position, applies the restart
    // settings and commits the game-state variables.
    void PrepareRestart();
    // Applies the settings for a saved game continued at this checkpoint.
    void ApplyRestoreValues();
    // Records the unique ids of the three object lists (ids made where missing) and gathers the
    // zone's spawn points.
    void RecordObjectIds();
    // After a restart re-created the zone's objects: the lists point at the new objects by their
    // recorded ids, and the checkpoint activated last becomes current again.
    void RelinkObjects();
    // Forgets which checkpoint was activated last (a new game).
    static void ClearLastCheckpointId();
    static const std::string& get_LastCheckpointId();
    static void set_LastCheckpointId(const std::string& id);

    Ref<Transform> girlSpawnPoint;
    Ref<Transform> foxSpawnPoint;
    // Handed to every spawn point on a restart: the respawned characters face its way.
    Ref<Transform> facingReference;
    // Settled from this checkpoint on: their system halted, no longer reset by restarts.
    std::vector<Ref<CheckpointRestoreClone>> resetObjects;
    // Gone from this checkpoint on: every later restart destroys them.
    std::vector<Ref<UniqueObjectId>> removedObjects;
    std::vector<Ref<CauseAndEffectSystem>> pulsedSystems;
    std::vector<std::string> removedObjectIds;
    std::vector<std::string> resetObjectIds;
    std::vector<std::string> pulsedSystemIds;
    std::vector<CheckpointVariableSetting> variableSettings;
    Ref<Light> checkpointLight;
    bool forceAlternateStart = false;
    std::vector<Ref<CharacterSpawnPoint>> spawnPoints;

protected:
    void OnTriggerEnter(Ref<Collider> other) override;
};

}  // namespace game
