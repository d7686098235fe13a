#pragma once
// A point of progress in a zone. Its trigger volume (CheckpointTrigger) or level logic calls
// Activate; every activation announces the attempt (bus event 70), and one that ranks above the
// save game manager's current checkpoint (or finds none) makes this checkpoint current and
// records what a later restart needs: the spawn positions, the game-state variables that hold
// from here on, the lighting snapshot, which resettable objects keep their state, which objects
// are gone, and which stopped graphs react once. Then it tells its subscribers and, when it
// shows the indicator during play, saves the progress on the next frame (outside the trigger
// message that caused it). The checkpoint indicator tells the player the game was saved, so it
// shows once that save has reached the file, and never for a save that failed.
//
// The object lists are scene references; RecordObjectIds keeps their unique ids at the level
// start so that RelinkObjects can point them at the fresh copies a restart makes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"
#include "game/core/CharacterId.h"
#include "game/core/Prelude.h"

namespace game {

class Checkpoint;
class CauseAndEffectSystem;
class CharacterSpawnPoint;
class CheckpointRestoreClone;
class UniqueObjectId;

using CheckpointHandler = Delegate<void(Checkpoint*)>;

// A game-state variable value the checkpoint sets. Both flags clear: at activation; onRestart:
// when the level restarts at the checkpoint during play; onContinue: when a saved game goes on
// from it.
struct CheckpointVariableSetting {
    std::string name;
    std::string value;
    bool onRestart = false;
    bool onContinue = false;

    void Reflect(Reflector& r);
};

class Checkpoint : public MonoBehaviour {
    ENGINE_COMPONENT(Checkpoint, MonoBehaviour)
public:
    static constexpr const char* kDeadPlayerError = "Checkpoint: a dead player cannot activate a checkpoint";

    void Reflect(Reflector& r) override;

    // The game object that reached it, or null (level logic).
    void Activate(const Ref<GameObject>& activator);
    // For level logic that sends "Activate" (no activator).
    void ActivateByMessage();

    // Forgets which checkpoint was activated last (a new game starts).
    static void ClearLastCheckpointId();
    static const std::string& get_LastCheckpointId();
    // A continue or a developer jump names the checkpoint that restarts go back to.
    static void set_LastCheckpointId(const std::string& id);

    // At the level start: the checkpoint's own unique id (made when missing), the ids of its
    // three lists, and the zone's character spawn points.
    void RecordObjectIds();
    // After a restart re-created the objects: the lists point at the objects now registered
    // under the recorded ids, and the checkpoint is current again when it was activated last.
    void RelinkObjects();
    // Where the character respawns: the fox at its own point when it has one, else both at the
    // girl's point, else at the checkpoint.
    Vector3 GetSpawnPosition(int characterId) const;
    // A restart at the checkpoint during play: the zone's spawn points move to the spawn
    // positions, the restart settings apply and the variables are committed.
    void PrepareRestart();
    // A saved game goes on from here: the continue settings apply.
    void ApplyRestoreValues();

    // The save game manager's current checkpoint; null without one (or without the manager).
    static Ref<Checkpoint> GetCurrent();
    int get_OrderIndex() const { return orderIndex; }
    const std::vector<Ref<CharacterSpawnPoint>>& get_SpawnPoints() const { return spawnPoints; }

    // Scene settings.
    Ref<Transform> girlSpawnPoint;
    Ref<Transform> foxSpawnPoint;
    Ref<Transform> facingReference;
    std::vector<Ref<CheckpointRestoreClone>> resetObjects;
    std::vector<Ref<UniqueObjectId>> removedObjects;
    std::vector<Ref<CauseAndEffectSystem>> pulsedSystems;
    // Recorded at the level start.
    std::vector<std::string> removedObjectIds;
    std::vector<std::string> resetObjectIds;
    std::vector<std::string> pulsedSystemIds;
    std::vector<CheckpointVariableSetting> variableSettings;
    Ref<Light> checkpointLight;
    int orderIndex = 0;
    bool showIndicator = false;
    bool savePending = false;
    bool forceAlternateStart = false;

    // Raised with the checkpoint when it becomes current. Handlers may destroy it.
    CheckpointHandler Activated;

protected:
    void Update() override;

private:
    // The settings whose flags match, in array order; entries without a name are skipped.
    void ApplySettings(bool onRestart, bool onContinue) const;
    // The zone's spawn points of the character move to the position.
    void MoveSpawnPoints(int characterId, const Vector3& position);

    std::vector<Ref<CharacterSpawnPoint>> spawnPoints;
    // The store's revision the indicator waits for; 0 while it waits for none.
    uint64_t indicatorRevision_ = 0;
};

}  // namespace game
