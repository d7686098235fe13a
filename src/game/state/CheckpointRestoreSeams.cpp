// What a restart at a checkpoint reads of it and re-links on it: its spawn positions, its
// restart and continue settings, and its object lists by unique id.
#include <string>

#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/data/diagnostics/DebugLog.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/GameStateVariables.h"
#include "game/state/RestartNeighbours.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {

// Character kinds as CharacterSpawnPoint::get_CharacterKind reports them; GetSpawnPosition and
// PrepareRestart must agree on the same two values.
constexpr int kGirl = 5;
constexpr int kFox = 6;

// One id shared by all checkpoints, built on first use. The reference lets the static accessors
// below read, replace and clear the same string; empty means that no checkpoint has been recorded.
std::string& LastCheckpointId() {
    static std::string id;
    return id;
}

// The predicate picks which settings count for the caller's phase. Values go in as text, so
// SetFromText parses them to the kind a variable already has. The last argument, 0, makes a
// variable that did not exist yet non-persistent.
void ApplySettings(const std::vector<CheckpointVariableSetting>& settings, bool (*applies)(const CheckpointVariableSetting&)) {
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (variables == nullptr) return;
    for (const CheckpointVariableSetting& setting : settings)
        if (!setting.name.empty() && applies(setting)) variables->SetFromText(setting.name, setting.value, 0);
}

// An empty string stands for both a missing entry and an object without an id component;
// RelinkObjects skips such ids.
template <class T>
std::string IdOf(const Ref<T>& entry) {
    if (!entry) return std::string();
    const Ref<UniqueObjectId> id = entry->template GetComponent<UniqueObjectId>();
    return id ? id->get_Id() : std::string();
}

}  // namespace

const std::string& Checkpoint::get_LastCheckpointId() { return LastCheckpointId(); }
void Checkpoint::set_LastCheckpointId(const std::string& id) { LastCheckpointId() = id; }
void Checkpoint::ClearLastCheckpointId() { LastCheckpointId().clear(); }

// Falls back step by step: a fox without its own spawn point uses the girl's, and without that one
// the checkpoint's own position is used. Any other character id starts at the girl's step.
Vector3 Checkpoint::GetSpawnPosition(int characterId) const {
    if (characterId == kFox && foxSpawnPoint) return foxSpawnPoint->position();
    if (girlSpawnPoint) return girlSpawnPoint->position();
    return transform()->position();
}

void Checkpoint::PrepareRestart() {
    // Copied: moving a spawn point runs no game code, but the settings below may.
    const std::vector<Ref<CharacterSpawnPoint>> points = spawnPoints;
    for (const Ref<CharacterSpawnPoint>& point : points) {
        if (!point) continue;
        // Points of any other kind stay where they are.
        const int kind = point->get_CharacterKind();
        if (kind == kGirl || kind == kFox) point->transform()->set_position(GetSpawnPosition(kind));
    }
    // A setting marked for both restart and continue is left out here; ApplyRestoreValues takes it
    // through its onContinue flag.
    ApplySettings(variableSettings, [](const CheckpointVariableSetting& s) { return s.onRestart && !s.onContinue; });
    // Has to follow the settings, so that the commit finds their new values in place.
    RestartNeighbours::CommitAllVariables();
}

void Checkpoint::ApplyRestoreValues() {
    ApplySettings(variableSettings, [](const CheckpointVariableSetting& s) { return s.onContinue; });
}

// Writes the id lists that RelinkObjects later reads. Slot i of an id list belongs to slot i of
// its object list, so a missing object leaves an empty string in its slot instead of shortening
// the list.
void Checkpoint::RecordObjectIds() {
    Ref<UniqueObjectId> own = GetComponent<UniqueObjectId>();
    if (!own) own = gameObject()->AddComponent<UniqueObjectId>();
    // RelinkObjects compares this id with the last checkpoint's id, so the checkpoint itself needs
    // one as well.
    own->EnsureId();
    removedObjectIds.assign(removedObjects.size(), std::string());
    for (size_t i = 0; i < removedObjects.size(); ++i)
        if (removedObjects[i]) removedObjectIds[i] = removedObjects[i]->get_Id();
    resetObjectIds.assign(resetObjects.size(), std::string());
    for (size_t i = 0; i < resetObjects.size(); ++i) {
        resetObjectIds[i] = IdOf(resetObjects[i]);
        if (resetObjectIds[i].empty()) DebugLog::Log("Checkpoint " + name() + ": settled object " + std::to_string(i) + " has no id");
    }
    pulsedSystemIds.assign(pulsedSystems.size(), std::string());
    for (size_t i = 0; i < pulsedSystems.size(); ++i) pulsedSystemIds[i] = IdOf(pulsedSystems[i]);
    // Collected afresh; without a zone manager or a current zone the list stays empty, and
    // PrepareRestart then moves nothing.
    spawnPoints.clear();
    if (const ZoneManager* zones = ZoneManager::Get())
        if (const Ref<ZoneTrigger> zone = zones->get_CurrentZone()) ZoneActivity::CollectInZone<CharacterSpawnPoint>(zone, spawnPoints);
}

// Turns the recorded ids back into references, slot by slot. An id that is empty or finds no
// object leaves the slot's present reference alone.
void Checkpoint::RelinkObjects() {
    // The list is grown, never cut: with 2 objects and 5 ids it gets 3 empty slots, so index i is
    // valid throughout the loop.
    if (removedObjects.size() < removedObjectIds.size()) removedObjects.resize(removedObjectIds.size());
    for (size_t i = 0; i < removedObjectIds.size(); ++i) {
        if (removedObjectIds[i].empty()) continue;
        if (const Ref<GameObject> found = CheckpointRestoreClone::FindById(removedObjectIds[i]))
            if (const Ref<UniqueObjectId> id = found->GetComponent<UniqueObjectId>()) removedObjects[i] = id;
    }
    if (resetObjects.size() < resetObjectIds.size()) resetObjects.resize(resetObjectIds.size());
    for (size_t i = 0; i < resetObjectIds.size(); ++i) {
        if (resetObjectIds[i].empty()) continue;
        // The object found must also carry the clone component, since that is what the list holds.
        if (const Ref<GameObject> found = CheckpointRestoreClone::FindById(resetObjectIds[i]))
            if (const Ref<CheckpointRestoreClone> clone = found->GetComponent<CheckpointRestoreClone>()) resetObjects[i] = clone;
    }
    if (pulsedSystems.size() < pulsedSystemIds.size()) pulsedSystems.resize(pulsedSystemIds.size());
    for (size_t i = 0; i < pulsedSystemIds.size(); ++i) {
        if (pulsedSystemIds[i].empty()) continue;
        if (const Ref<GameObject> found = CheckpointRestoreClone::FindById(pulsedSystemIds[i]))
            if (found->GetComponent<UniqueObjectId>()) pulsedSystems[i] = found->GetComponent<CauseAndEffectSystem>();
    }
    const Ref<UniqueObjectId> own = GetComponent<UniqueObjectId>();
    // Of all checkpoints that relink, just the one whose id was recorded last reports itself to
    // the save game manager as current.
    if (!own || LastCheckpointId().empty() || own->get_Id() != LastCheckpointId()) return;
    if (const Ref<SaveGameManager> manager = SaveGameManager::GetRegistered()) manager->set_CurrentCheckpoint(Ref<Component>(this));
}

}  // namespace game
