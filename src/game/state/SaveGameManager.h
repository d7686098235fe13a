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
//
// Progress lives in the storage as text values under text keys: a key prefix followed by a slot
// or save number (the save slots), or by an item's id or name (unlocked levels and insights);
// lists are comma-joined. Setting keys touches memory only; the file is written when a save
// asks, and when the application quits (unlocks and play time would be lost otherwise).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Lighting.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/state/Insight.h"

namespace game {

class AsyncSaveWriter;
class CharacterSpawnPoint;
class Checkpoint;
class PairFramingCamera;

// Orders checkpoints by their order index; two with the same index are equal.
struct CheckpointComparer {
    bool operator()(const Ref<Checkpoint>& a, const Ref<Checkpoint>& b) const;
};

// One save slot as the menus list it.
struct SaveSlotInfo {
    int saveNumber = 0;
    int slot = 0;
    std::string displayText;
    int levelId = 0;
    int checkpointIndex = 0;
    std::string dateText;
};

class SaveGameManager : public MonoBehaviour, public IPlatformMessageHandler {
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

    int get_RespawnReason() const { return respawnReason; }
    // The current checkpoint (a Checkpoint), null before the first activation.
    Ref<Component> get_CurrentCheckpoint() const { return currentCheckpoint; }
    void set_CurrentCheckpoint(Ref<Component> checkpoint) { currentCheckpoint = std::move(checkpoint); }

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
    // The framing camera's snapshot that the camera reset writes back.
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

    // ==== Save slots and progress ====

    // The storage keys: prefixes followed by a slot number, a save number, an insight id or a
    // level name (see the operations), or alone. Only slot 1 is written, under its own save
    // number (1 for a first game), never under a number another slot points at.
    static inline const std::string KeyLastSaveNumber = "LastSaveNumber";
    // Shared with the storage's own slot test (HasSlot).
    static inline const std::string KeySlot = "Slot";
    static inline const std::string KeySlotLevel = "SlotLevel";
    static inline const std::string KeySlotCheckpoint = "SlotCheckpoint";
    static inline const std::string KeyUnlockedInsights = "UnlockedInsights";
    static inline const std::string KeyViewedInsights = "ViewedInsights";
    static inline const std::string KeyInsightUnlockTime = "InsightUnlockTime";
    static inline const std::string KeyInsightProgress = "InsightProgress";
    static inline const std::string KeyUnlockedLevels = "UnlockedLevels";
    static inline const std::string KeyLevelUnlockTime = "LevelUnlockTime";
    static inline const std::string KeyPlayTime = "PlayTime";
    // Set (to anything) when an item of a list counts as completed.
    static inline const std::string KeyItemCompleted = "ItemCompleted";
    static inline const std::string KeySlotDate = "SlotDate";
    static constexpr const char* KeySlotVariables = "SlotVariables";
    // The slot display texts: "Slot 1: Demo (checkpoint 2)", "Slot 3 (empty)".
    static constexpr const char* kSlotLabel = "Slot ";
    static constexpr const char* kSlotLevelSeparator = ": ";
    static constexpr const char* kSlotCheckpointSeparator = " (checkpoint ";
    static constexpr const char* kSlotClosing = ")";
    static constexpr const char* kEmptySlotText = " (empty)";
    // The insights every player has.
    static constexpr const char* kDefaultInsightA = "1";
    static constexpr const char* kDefaultInsightB = "2";

    // The wall clock of unlock times and save dates; tests put their own in its place.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static WallClock& wallClock();
    // 100-nanosecond ticks since 1601-01-01 UTC.
    static int64_t ToFileTime(std::chrono::system_clock::time_point time);
    // The local date and time, "2024-05-01 17:30:05" (7-bit, as the save file needs).
    static std::string ToDateText(std::chrono::system_clock::time_point time);

    // Slots 1 to slotCount in order; an empty slot has its label, number and the empty-slot text.
    std::vector<SaveSlotInfo> ListSlots() const;
    // None without a storage or for a slot the storage does not hold.
    std::optional<SaveSlotInfo> ReadSlotInfo(int slot) const;
    // Forgets the slot's level, checkpoint and date; its variables and the last save number stay.
    // The storage is not saved.
    void DeleteSlot(int slot);
    void DeleteAllSlots();
    // Writes slot 1 (the current zone, the checkpoint's index or 0, the date, the committed
    // variables, the play time; under SlotOneSaveNumber) and saves the storage; false when nothing was sent (no storage,
    // no zone, or a saved game that could not be kept).
    //
    // Until the front end has its slot screens, a game that was not continued is a new game, and
    // its first save must not cost the player the game saved before it: when slot 1 holds
    // another game (another level or checkpoint), that game is first written beside the save file
    // (kPreviousSuffix) and announced, one game kept.
    bool SaveProgress(const Ref<Checkpoint>& checkpoint);
    // Starts loading the slot's level and records what the zone start restores: false without a
    // storage, for an empty slot, and when no level has the slot's level id; get_ContinueProblem
    // then says why.
    bool ContinueFromSlot(int slot);
    const std::string& get_ContinueProblem() const { return continueProblem_; }

    // The game a new game saved over, kept beside the save file: "<save file>.previous".
    static constexpr const char* kPreviousSuffix = ".previous";
    struct KeptGame {
        std::string path;   // where it is kept
        SaveSlotInfo slot;  // what it was
    };
    using KeptGameHandler = std::function<void(const KeptGame&)>;
    // Hears that a new game kept the game it saves over (the program tells the player how to go
    // back to it); without one, the engine log says so.
    static KeptGameHandler& keptGameHandler();
    // Before the save slot loads: puts the kept game back as the save file, and the save file it
    // replaces where the kept game was, so that nothing is lost. False, with `problem` set, when
    // no game is kept or the files can't be moved (they are then as they were).
    static bool RestorePreviousGame(std::string& problem);
    // A game that a new game kept aside waits beside the save file.
    static bool HasKeptGame();
    // In the run, on the title: the save goes to disk, the kept game takes its place (as
    // RestorePreviousGame), and the storage reads it again and applies its options, so that the
    // title's Start continues it. False, with `problem` set, when nothing was put back.
    bool BringBackKeptGame(std::string& problem);
    // The popup that tells the player a new game kept the game saved before it.
    static constexpr int kKeptGamePopup = 13;
    // The listener of event 49 (zone changed): the default level turns game input off; a zone's
    // first start after a level load resets the world, unlocks the level and writes slot 1, or
    // restores a continued checkpoint; the play timer starts with the first zone.
    void HandleLevelLoaded(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // Prepares the current zone's objects for a level start (ids, links, templates, spawn points,
    // tracked systems, framing camera), calms the wind and makes the girl active.
    void ResetWorldState();
    void AddTrackedObject(const Ref<Component>& component);
    // Kept while the component still takes part in its zone.
    void RemoveTrackedObject(const Ref<Component>& component);
    // Resets the camera components on the active avatar (logged without one).
    void ResetCameras();
    // Deletes every key and saves the empty storage.
    void ClearStorage();
    void OnHandlerMessage(int message);
    void Handle(int code, int /*value*/, GameEventArgs* /*payload*/) override { OnHandlerMessage(code); }
    // The option pages and the managers reload from the storage; the default insights unlock.
    void ResetOptionsAndDefaults();

    int get_RestoreOrderIndex() const { return restoreOrderIndex; }
    int get_RestoreSaveNumber() const { return restoreSaveNumber; }
    void set_RestoreOrderIndex(int index) { restoreOrderIndex = index; }
    void set_RestoreSaveNumber(int number) { restoreSaveNumber = number; }
    const std::vector<Ref<CharacterSpawnPoint>>& get_LevelSpawnPoints() const { return levelSpawnPoints; }
    const std::vector<Ref<GameObject>>& get_TrackedObjects() const { return trackedObjects; }
    bool get_SnapshotTaken() const { return snapshotTaken; }
    Ref<Light> get_SnapshotLight() const { return snapshotLight; }
    Color get_LightColor() const { return lightColor; }
    Ref<PairFramingCamera> get_FramingCamera() const { return framingCamera; }

    // ==== Unlocked levels, insights and play time ====

    // Unlocks a catalogue insight; false for an unknown id and (unless refreshTime) for one
    // unlocked already. The storage is not saved.
    bool UnlockInsight(const std::string& id, bool refreshTime, bool withoutTime);
    // Adds the id to the viewed list, keeps the greatest progress, and saves.
    void MarkInsightViewed(const std::string& id, float progress);
    // The stored lists; unlocked ids that do not read as positive numbers are dropped.
    std::vector<std::string> GetUnlockedInsightIds() const;
    std::vector<std::string> GetViewedInsightIds() const;
    std::vector<UnlockedInsightEntry> GetUnlockedInsights() const;
    std::map<std::string, UnlockedInsightEntry> GetInsightStates() const;
    // The first entry with the greatest unlock time; 0 for an empty list.
    static int FindNewestInsightIndex(const std::vector<UnlockedInsightEntry>& entries);
    // Unlocked insights viewed beyond 0.001 over the catalogue's size (0 for an empty catalogue).
    float GetInsightCompletion() const;
    static const InsightRecord* FindInsight(const std::string& id);
    bool HasUnviewedInsights() const;
    int CountUnviewedInsights() const;
    void UnlockAllInsights();
    // Forgets the viewed insights' progress and unlock times and both lists (not saved).
    void DeleteViewedInsightKeys();

    bool UnlockLevel(const std::string& name);
    bool IsLevelUnlocked(const std::string& name) const;
    std::vector<std::string> GetUnlockedLevels() const;
    // Progress levels of the level list that are unlocked, and their share (at most 1; 0 when
    // the list has none).
    int CountUnlockedProgressLevels() const;
    float GetLevelCompletion() const;
    // The items of the list whose completion key is set; 0 without storage.
    int CountFlaggedItems(const std::vector<std::string>& items) const;
    bool get_HasSeveralUnlockedLevels() const;
    // The position of the last name unlocked (with a stored unlock time); 0 when none is.
    int FindLastUnlockedIndex(const std::vector<std::string>& names) const;
    // The item ids of the level of that build index; none without such a level or items.
    std::optional<std::vector<std::string>> GetLevelItemIds(int buildIndex) const;
    void LockAllLevels();
    void UnlockAllLevels();

    // The stored total play time in seconds (0 without a storage).
    float GetPlayTime() const;
    // Stores the total while the play timer runs (not saved).
    void AccumulatePlayTime();
    float get_BasePlayTime() const { return basePlayTime; }
    const GameTimer& get_PlayTimer() const { return playTimer; }

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // A zone of the new level starts afresh again.
    void OnLevelWasLoaded(int level) override;
    // The last save: unlocks, viewed insights and the play time since the last save.
    void OnApplicationQuit() override;

private:
    int respawnReason = 0;
    Ref<Component> currentCheckpoint;
    int slotCount = 4;
    GameTimer playTimer;
    float basePlayTime = 0.0f;
    // The zones started since the last level load: entering one again is no fresh start.
    std::set<int> startedZones_;
    EventSubscription events_;
    bool registered_ = false;
    // Slot 1 is this run's game: it was continued, or a first save has kept what it held.
    bool slotClaimed_ = false;
    std::string continueProblem_;

    // Keeps the game of slot 1 aside when the first save of a new game would replace it; false
    // when it could not be kept (the save must then not be written).
    bool KeepPreviousGame(AsyncSaveWriter& store, int levelId, int checkpointIndex);
    // The save number slot 1 is written under: its own, unless another slot points at it too (or
    // it has none); then the smallest number no other slot uses.
    int SlotOneSaveNumber(const AsyncSaveWriter& store) const;
};

}  // namespace game
