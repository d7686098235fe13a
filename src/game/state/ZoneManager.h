#pragma once
// The zones of a level and the level loads.
#include <memory>
#include <vector>

#include "engine/io/JSONObject.h"
#include "engine/object/Object.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/state/ZoneTables.h"

namespace game {

class ZoneTrigger;

class ZoneManager : public ManagerBase {
public:
    // Zone set (every SetZone).
    static constexpr int kZoneSetEvent = 45;
    // The current zone changed (from the update after the change; not for leaving a zone).
    static constexpr int kZoneChangedEvent = 49;

    // Reads the zone table and the level list.
    ZoneManager();

    // The root's zone manager; null while there is no root (never creates one) or it has none.
    static ZoneManager* Get();
    // The level of build index 1 (through the engine until the level load jobs exist).
    static void LoadFirstLevel();

    // The zone the player is in; -1 for none.
    int get_CurrentZoneId() const { return currentZoneId_; }
    // Makes the id current and dispatches event 45 (no sender, no arguments), also for -1 and
    // for the id already current.
    void SetZone(int zoneId);
    // The zone volume last entered, or null.
    Ref<ZoneTrigger> get_CurrentZone() const;
    // SetZone with the volume's id, then OnZoneEnter (so event 45 goes out twice).
    void EnterZoneTrigger(const Ref<ZoneTrigger>& zone);
    // SetZone with the volume's id; the volume becomes the current zone.
    bool OnZoneEnter(const Ref<ZoneTrigger>& zone);
    // A live volume clears the current zone (id -1, no volume) without an event.
    void ClearCurrentZone(const Ref<ZoneTrigger>& zone);
    // Event 49 once the current zone differs from the one announced last (none for -1).
    void OnUpdate() override;
    // The current zone is the zone table's default zone (-1 when the table flags none, so with
    // no current zone and no default zone this is true).
    bool IsOnDefaultLevel() const { return currentZoneId_ == GetDefaultZoneId(); }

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
    // The levels are the build's scenes, in build order, until the level data table exists.
    // Loads the scene of that build index in place of the loaded ones; an index outside the
    // build throws ArgumentOutOfRangeException.
    void LoadLevel(int buildIndex);
    // From the loaded level to the next one of the list (to build index 0 after the last); with
    // no level loaded, nothing. Prints its status through the developer console.
    void LoadNextLevel();
    // One console line per level: its build index and name.
    void LogLevels() const;

private:
    int GetDefaultZoneId() const { return zoneTable_->GetDefaultZoneId(); }

    int currentZoneId_ = -1;
    // The id whose zone-changed event was last considered.
    int announcedZoneId_ = -1;
    Ref<Object> currentZone_;
    std::unique_ptr<ZoneRecordTable> zoneTable_;
    std::vector<LevelRecord> levels_;
    int transitionLevelIndex_ = -1;
};

}  // namespace game
