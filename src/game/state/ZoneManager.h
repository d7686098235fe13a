#pragma once
// The zones of a level and the level loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JSONObject.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/scene/AsyncOperation.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/ZonePort.h"
#include "game/core/ConsoleVariable.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneLoadStateMachine.h"
#include "game/state/ZoneTables.h"

namespace game {

class ZoneTrigger;

class ZoneManager : public ManagerBase, public ZonePort {
public:
    // The progress at which the engine holds a load whose activation is not allowed.
    static constexpr float kLoadReadyProgress = 0.9f;
    // Console switch (default 0) of the on-screen zone-load state box.
    static constexpr const char* kLoadDisplaySwitchName = "show_zone_loads";

    // Reads the zone table and the level list.
    ZoneManager();

    // The root's zone manager; null while there is no root (never creates one) or it has none.
    static ZoneManager* Get();
    // The level of build index 1, activated at once and without the transition level; a refusal
    // is logged. Without a zone manager the engine loads it directly.
    static void LoadFirstLevel();

    // The zone the player is in; -1 for none.
    int get_CurrentZoneId() const { return currentZoneId_; }
    // Makes the id current and dispatches event 45 (no sender, no arguments), also for -1 and
    // for the id already current.
    void SetZone(int zoneId);
    // The zone volume last entered, or null.
    Ref<ZoneTrigger> get_CurrentZone() const;
    // The root's manager's current zone; none without a root.
    static Ref<ZoneTrigger> CurrentZoneOfRoot();
    // SetZone with the volume's id, then OnZoneEnter (so event 45 goes out twice).
    void EnterZoneTrigger(const Ref<ZoneTrigger>& zone);
    // SetZone with the volume's id; the volume becomes the current zone; the zone event
    // (entered, the id) and the zone's record follow. Always true.
    bool OnZoneEnter(const Ref<ZoneTrigger>& zone);
    // SetZone(-1), then the zone event (left, -1). The volumes' own exits do not call it.
    void OnZoneExit();
    // A live volume clears the current zone (id -1, no volume) without an event.
    void ClearCurrentZone(const Ref<ZoneTrigger>& zone);
    // The zone-load state machine, then event 49 once the current zone differs from the one
    // announced last (none for -1).
    void OnUpdate() override;
    // The current zone's record gives the game manager its setting text; nothing for a zone
    // the table lacks.
    void ApplyZoneSettings();
    // The game options changed: nothing to do.
    void OnOptionsChanged() {}
    // The zone-load display switch, and the game manager's answers about zones.
    void OnInitialise() override;
    void OnShutdown() override;
    // The zone-load state box while the display switch is on.
    void OnDrawGui() override;

    // Listeners of zone entries and exits; components add themselves directly.
    ZoneEventHandler ZoneEvent;
    // The current zone is the zone table's default zone (-1 when the table flags none, so with
    // no current zone and no default zone this is true).
    bool IsOnDefaultLevel() const override { return currentZoneId_ == GetDefaultZoneId(); }
    bool IsCurrentZoneRestricted() const override;

    // ---- the level list ----
    std::vector<LevelRecord>& get_Levels() { return levels_; }
    LevelRecord* FindLevelByBuildIndex(int buildIndex);
    LevelRecord* FindLevelByZoneId(int id);
    // The name of the level of that build index; null when the list has none.
    const std::string* GetLevelNameByBuildIndex(int buildIndex);
    // -1 (logged) for a position outside the list.
    int GetZoneIdByListIndex(int index) const;
    int GetBuildIndexByZoneId(int id) const;
    // The build index of the transition level; -1 for none.
    int get_TransitionLevelIndex() const { return transitionLevelIndex_; }
    void LoadLevelList();
    void ClearLevels() { levels_.clear(); }
    // A level entry joins the list; a transition-level entry names the transition level.
    void AddLevelFromJson(const JSONObject& entry);
    ZoneRecordTable& get_ZoneTable() { return *zoneTable_; }

    // ---- whole levels ----
    // Starts a level change on the game root's object: stops the cause-and-effect systems of
    // the current zone, releases unused assets, loads the transition level first when asked
    // (and there is one), then loads the level held at the ready point with events 51, 52, 53,
    // and activates it at once when asked or when the developer switch is on. Refused with
    // InvalidOperationException while a change is under way (started or held), and with
    // ArgumentOutOfRangeException for an index outside the build.
    CoroutineHandle LoadLevelAsync(int buildIndex, bool activateAtOnce, bool useTransition);
    // The menus' and the console's load: through the transition level, held until activated.
    void LoadLevel(int buildIndex) { LoadLevelAsync(buildIndex, false, true); }
    // Lets the held level activate. Refused (InvalidOperationException) without a held load
    // and before it is ready.
    void ActivatePendingLevel();
    bool get_IsLoading() const { return loadingLevelIndex_ != -1; }
    int get_LoadingLevelIndex() const { return loadingLevelIndex_; }
    // The held load reached the ready point (stays set until the next change starts).
    bool get_LevelReady() const { return levelReady_; }
    bool get_HasPendingLevel() const { return pendingLevelLoad_ != nullptr; }
    static int get_LoadedLevel();
    // The level after the current zone's level in the list (build index 0 after the last);
    // nothing without a current zone or when the list lacks it. Prints its steps to the console.
    void LoadNextLevel();
    // The level at that list position; a position outside the list is only logged.
    void LoadLevelByListIndex(int index);
    // One console line per level of the list: its id, build index and name.
    void LogLevels();

    // A held zone-scene load that the zone-load state machine activates once it is ready.
    AsyncOperationPtr get_PendingZoneLoad() const { return pendingZoneLoad_; }
    void set_PendingZoneLoad(AsyncOperationPtr load) { pendingZoneLoad_ = std::move(load); }
    ZoneLoadStateMachine& get_ZoneLoadStateMachine() { return *zoneLoadStateMachine_; }

    // How a level's scene load starts (the engine's asynchronous load by build index); tests
    // put their own operations in its place.
    using LevelLoader = std::function<AsyncOperationPtr(int buildIndex)>;
    static LevelLoader& levelLoader();
    // Hears a level change that ended without its level (its scene, a prefab or a texture of it
    // could not be read or built): the build index and what failed. The interface sets it to
    // tell the player; the manager then takes the player back to the title. Empty: the log only.
    using LoadFailureHandler = std::function<void(int buildIndex, const std::string& error)>;
    static LoadFailureHandler& loadFailureHandler();

private:
    Coroutine LoadLevelRoutine(int buildIndex, bool activateAtOnce, bool useTransition);
    void StopCurrentZoneSystems();
    // Ends a change whose load failed: nothing held or loading, the handler told, the title loaded.
    void EndFailedLoad(int buildIndex, const std::string& error);
    int GetDefaultZoneId() const { return zoneTable_->GetDefaultZoneId(); }

    int currentZoneId_ = -1;
    // The id whose zone-changed event was last considered.
    int announcedZoneId_ = -1;
    Ref<Object> currentZone_;
    std::unique_ptr<ZoneRecordTable> zoneTable_;
    std::vector<LevelRecord> levels_;
    int transitionLevelIndex_ = -1;
    // The build index being loaded, -1 for none.
    int loadingLevelIndex_ = -1;
    AsyncOperationPtr pendingLevelLoad_;
    bool levelReady_ = false;
    // The held load once let in, watched until its scene is in: building it may still fail.
    AsyncOperationPtr activatedLevelLoad_;
    int activatedLevelIndex_ = -1;
    std::unique_ptr<ZoneLoadStateMachine> zoneLoadStateMachine_;
    AsyncOperationPtr pendingZoneLoad_;
    std::unique_ptr<ConsoleVariable> debugDisplaySwitch_;
};

}  // namespace game
