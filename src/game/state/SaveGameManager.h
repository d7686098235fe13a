#pragma once
// The save game manager: the root-prefab component that keeps the player's progress in the
// settings storage of the current save slot, and puts the characters back after an exhaustion
// or a death.
//
// A respawn starts the game manager's respawn countdown (state 8; 7 first waits for a confirm)
// with game input blocked. When the countdown ends the game manager calls the lighting restore,
// BeginCheckpointRestart: with no checkpoints yet, each character goes back to its spawn point,
// the shared health pool is full and alive again, the camera is handed back and the girl is the
// active character; then the game manager releases input.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Lighting.h"
#include "game/core/Prelude.h"

namespace game {

class AsyncSaveWriter;
class Checkpoint;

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

    // The respawn request (the endurance pool's, the menus', the console's): only while playing
    // and the selected character exists. It keeps the reason, blocks game input, resets the
    // shared health pool, lets both characters leave their replacement bodies when asked and
    // starts the countdown (waiting for a confirm first with waitForInput).
    void PlaceCharactersAtCheckpoint(int selector, int reason, bool spawnBodies, bool waitForInput);
    // After a death: the countdown with game input blocked, at normal speed; only while playing
    // or paused (a pause with the menus disabled is ended first).
    void RestartFromCheckpoint();
    // When the countdown ends (before the game manager releases input).
    void BeginCheckpointRestart();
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
    // What a restart at the checkpoint goes back to: so far the mark that a snapshot exists and
    // the stopped states of the tracked systems that keep them.
    void SnapshotLighting(const Ref<Checkpoint>& checkpoint, const Ref<GameObject>& activator);
    // The light whose place and colour the restart puts back (null: none).
    void RecordCheckpointLight(const Ref<Light>& light);
    // The objects of the enabled cause-and-effect systems.
    void AddTrackedObject(const Ref<Component>& component);
    void RemoveTrackedObject(const Ref<Component>& component);
    const std::vector<Ref<GameObject>>& get_TrackedObjects() const { return trackedObjects; }
    bool get_SnapshotTaken() const { return snapshotTaken; }
    Ref<Light> get_SnapshotLight() const { return snapshotLight; }
    Color get_LightColor() const { return lightColor; }

private:
    std::vector<Ref<GameObject>> trackedObjects;
    bool snapshotTaken = false;
    Ref<Light> snapshotLight;
    Vector3 lightPosition;
    Quaternion lightRotation;
    Color lightColor;

    int respawnReason = 0;
    Ref<Component> currentCheckpoint;
    std::string unlockedInsights;  // without a save store
};

}  // namespace game
