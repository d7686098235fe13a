#pragma once
// The save game manager: the root-prefab component that keeps the player's progress in the
// settings storage of the current save slot, and puts the level back to the current checkpoint
// after an exhaustion, a death or a restart.
//
// A respawn starts the game manager's respawn countdown (state 8; 7 first waits for a confirm)
// with game input blocked. When the countdown ends the game manager calls
// BeginCheckpointRestart: the characters and what was spawned since go, the resettable objects
// are rebuilt from their templates and the lighting of the checkpoint comes back. Two per-frame
// checks later PerformRestart relinks the checkpoints and systems, spawns the characters at the
// checkpoint and resets the cameras.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Lighting.h"
#include "game/core/Prelude.h"

namespace game {

class AsyncSaveWriter;
class CharacterSpawnPoint;
class Checkpoint;
class PairFramingCamera;

// Orders checkpoints by their order index; two with the same index are equal.
struct CheckpointComparer {
    bool operator()(const Ref<Checkpoint>& a, const Ref<Checkpoint>& b) const;
};

class SaveGameManager : public MonoBehaviour {
    ENGINE_COMPONENT(SaveGameManager, MonoBehaviour)
public:
    // Selectors of PlaceCharactersAtCheckpoint.
    static constexpr int kActiveCharacter = 0;
    static constexpr int kGirlCharacter = 1;
    static constexpr int kFoxCharacter = 2;

    SaveGameManager() = default;
    void Reflect(Reflector& r) override;

    // The current save slot's key/value store; null while the platform services, their save
    // slot service or its current slot is missing. Never creates the game root.
    static AsyncSaveWriter* GetSaveStorage();
    // The game root's save game manager; null without a root (never creates one) or without one.
    static Ref<SaveGameManager> GetRegistered();

    // The camera reset of a respawn: the active avatar's target switcher gives the camera back.
    static void ResetCameras();

    int get_RespawnReason() const { return respawnReason; }
    // True when the id is new: it joins the unlocked list (in the current slot's store when one
    // is open). The insight catalogue comes with the insights; until then every id counts.
    bool UnlockInsight(const std::string& id, bool flagA, bool flagB);
    std::vector<std::string> GetUnlockedInsightIds() const;
    static constexpr const char* kUnlockedInsightsKey = "unlocked_insights";
    // The current checkpoint (a Checkpoint), null before the first activation.
    Ref<Component> get_CurrentCheckpoint() const { return currentCheckpoint; }
    void set_CurrentCheckpoint(Ref<Component> checkpoint) { currentCheckpoint = std::move(checkpoint); }

    // ---- What the checkpoints and the cause-and-effect systems call (SaveGameManagerSeams.cpp) ----
    // Slot 1 gets the current zone and the checkpoint's order index (0 without one), then the
    // storage is saved; nothing without a storage or a current zone.
    void SaveProgress(const Ref<Checkpoint>& checkpoint);
    // The objects of the enabled cause-and-effect systems.
    void AddTrackedObject(const Ref<Component>& component);
    void RemoveTrackedObject(const Ref<Component>& component);
    const std::vector<Ref<GameObject>>& get_TrackedObjects() const { return trackedObjects; }
    bool get_SnapshotTaken() const { return snapshotTaken; }
    Ref<Light> get_SnapshotLight() const { return snapshotLight; }
    Color get_LightColor() const { return lightColor; }

    // ---- Restart at the checkpoint and the lighting snapshot (SaveGameManagerRestart.cpp) ----

    // The respawn request (the endurance pool's, the menus', the console's), only while playing.
    // Without a current zone, or in a restricted one, only the countdown starts. Otherwise, for
    // the selected character (0 the active one, 1 the girl, 2 the fox): the reason is kept, game
    // input is blocked for the countdown (waiting for a confirm first with waitForInput), both
    // characters leave replacement bodies when spawnBodies is set, the play values, the quest and
    // the shared health go back to the checkpoint's. Without that character the fox joins the
    // girl. Either way the girl becomes active at normal speed.
    void PlaceCharactersAtCheckpoint(int selector, int reason, bool spawnBodies, bool waitForInput);
    // After a death: the countdown, the play values and the quest back to the checkpoint's, at
    // normal speed; only while playing or paused (a pause with the menus disabled is ended first).
    void RestartFromCheckpoint();
    // When the countdown ends (before the game manager releases input): the characters and what
    // was spawned since go, the zone's resettable objects are rebuilt, the objects a checkpoint
    // removed are destroyed, the systems refresh their references and the lighting comes back.
    void BeginCheckpointRestart();
    // Every frame: the second check after BeginCheckpointRestart rebuilds the level around the
    // characters, spawned again at the current checkpoint.
    void PerformRestart();
    // At a checkpoint's activation (and a continue or a developer jump): the spawn positions, the
    // committed variables, the kept systems' stopped states, the framing camera and the render
    // settings that restarts go back to, and the alternate-start record of the activator.
    void SnapshotLighting(const Ref<Checkpoint>& checkpoint, const Ref<GameObject>& activator);
    void RecordCheckpointLight(const Ref<Light>& light);
    // After a continue: the checkpoints up to the saved one settle their lists, the saved
    // variables come back, the saved checkpoint becomes current (no event, no save) and the
    // characters stand at it.
    void RestoreCheckpointState();
    // The active checkpoints under the current zone, by order index.
    std::vector<Ref<Checkpoint>> GetCheckpointsInCurrentZone() const;
    // Every trigger volume under the current zone drops its destroyed occupants.
    static void ClearTriggerOccupants();
    // The saved variables of a save number: this prefix followed by the number.
    static constexpr const char* KeySlotVariables = "slot_variables_";

    // The snapshot (taken by SnapshotLighting; the render settings are put back by restarts).
    bool snapshotTaken = false;
    bool fogEnabled = false;
    Color fogColor;
    int fogMode = 0;
    float fogDensity = 0.0f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 0.0f;
    Color ambientLight;
    Ref<Light> snapshotLight;
    Vector3 lightPosition;
    Quaternion lightRotation;
    Color lightColor;
    Vector3 framingVectorA, framingVectorB, framingVectorC;
    float framingFieldOfView = 0.0f;
    // The alternate start: what the activator's controller held at the checkpoint.
    Ref<GameObject> girlOverrideAnchor, foxOverrideAnchor;
    bool girlAlternateStart = false, foxAlternateStart = false;
    // The pending restart and the one check it waits.
    bool restartRequested = false;
    bool restartHold = false;
    // Found when a level starts: the zone's spawn points, the objects of its systems, the
    // framing camera on the active avatar.
    std::vector<Ref<CharacterSpawnPoint>> levelSpawnPoints;
    std::vector<Ref<GameObject>> trackedObjects;
    Ref<PairFramingCamera> framingCamera;
    // Set in the scene: the objects carrying the paths the characters look along after a restart.
    Ref<GameObject> girlLookPathObject, foxLookPathObject;
    // What a continue restores when the zone of the loaded level is entered; -1 for nothing.
    int restoreOrderIndex = -1;
    int restoreSaveNumber = -1;

protected:
    void Update() override;

private:
    int respawnReason = 0;
    Ref<Component> currentCheckpoint;
    std::string unlockedInsights;  // without a save store
};

}  // namespace game
