/*
 * Carries a checkpoint from activation, which records progress, through the save on a following
 * frame, to the restart or continue that reads the record back. The save game manager holds the
 * current checkpoint, while a static id remembers the last one across level loads. RecordObjectIds
 * has to run while the original scene objects exist, and RelinkObjects once their fresh copies are
 * in the id registry, because it looks them up there. ApplySettings is the shared filter by which
 * activation, restart and continue pick their own variables.
 */
#include "game/state/Checkpoint.h"

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/fx/UniqueObjectId.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {

// The unique id of the checkpoint activated last: it outlives level loads, so that the fresh
// copy a restart makes of that checkpoint becomes current again.
std::string& LastCheckpointId() {
    static std::string id;
    return id;
}

// The constant exists for its initialiser, which installs the hook. Without it an id would survive
// a runtime reset and RelinkObjects could make a checkpoint current that was not reached since.
const bool lastIdReset = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { LastCheckpointId().clear(); });
    return true;
}();

// The shared health is spent (a player being killed has not reached anything).
bool PlayerIsDead() {
    // A missing root or health pool counts as alive, so activation still works where there is no
    // health to ask about.
    if (!GameRoot::get_HasInstance()) return false;
    const Ref<HealthPool> pool = GameRoot::Find<HealthPool>();
    return pool && pool->Value() <= 0.0f;
}

GameStateVariables* Variables() { return GameRoot::Find<GameStateVariables>(); }

Ref<ZoneTrigger> CurrentZone() {
    ZoneManager* zones = GameRoot::Find<ZoneManager>();
    return zones != nullptr ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
}

// Blank stands both for no object and for an object without an id component. RelinkObjects skips
// blank entries, so it leaves such a slot alone.
std::string IdOf(const Ref<GameObject>& object) {
    if (!object) return {};
    const Ref<UniqueObjectId> id = object->GetComponent<UniqueObjectId>();
    return id ? id->get_Id() : std::string();
}

// Writes at a fixed slot, growing the list when needed, so that it stays aligned with its id list.
// Storing at index 3 of a two-entry list makes it four long with slot 2 null, which is one reason
// why Activate tests each entry.
template <class T>
void StoreAt(std::vector<Ref<T>>& list, size_t index, const Ref<T>& value) {
    if (list.size() <= index) list.resize(index + 1);
    list[index] = value;
}

}  // namespace

void CheckpointVariableSetting::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("value", value);
    r.Field("onRestart", onRestart);
    r.Field("onContinue", onContinue);
}

void Checkpoint::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("girlSpawnPoint", girlSpawnPoint);
    r.Field("foxSpawnPoint", foxSpawnPoint);
    r.Field("facingReference", facingReference);
    r.Field("resetObjects", resetObjects);
    r.Field("removedObjects", removedObjects);
    r.Field("pulsedSystems", pulsedSystems);
    r.Field("removedObjectIds", removedObjectIds);
    r.Field("resetObjectIds", resetObjectIds);
    r.Field("pulsedSystemIds", pulsedSystemIds);
    r.Field("variableSettings", variableSettings);
    r.Field("checkpointLight", checkpointLight);
    r.Field("orderIndex", orderIndex);
    r.Field("showIndicator", showIndicator);
    r.Field("savePending", savePending);
    r.Field("forceAlternateStart", forceAlternateStart);
    r.Method("Activate", &Checkpoint::ActivateByMessage);
}

Ref<Checkpoint> Checkpoint::GetCurrent() {
    const Ref<SaveGameManager> manager = SaveGameManager::GetRegistered();
    return manager ? manager->get_CurrentCheckpoint().As<Checkpoint>() : Ref<Checkpoint>();
}

void Checkpoint::ClearLastCheckpointId() { LastCheckpointId().clear(); }
const std::string& Checkpoint::get_LastCheckpointId() { return LastCheckpointId(); }
// Stores the id and nothing else; the manager's current checkpoint changes when RelinkObjects runs
// on the checkpoint that bears this id.
void Checkpoint::set_LastCheckpointId(const std::string& id) { LastCheckpointId() = id; }

void Checkpoint::Activate(const Ref<GameObject>& activator) {
    // Turns false once the checkpoint is destroyed, which the event's handlers and the later
    // callbacks may cause. Members may be touched after such a call only when this still holds.
    const Ref<Checkpoint> self(this);
    EventManager::Raise(GameEventId::CheckpointReached, gameObject());
    if (!self) return;
    Ref<SaveGameManager> manager = SaveGameManager::GetRegistered();
    if (!manager) return;
    // Tested before taking over: a dying player's checkpoint would become current without its
    // spawn points, variables and lists, and the restart would go back to it.
    if (PlayerIsDead()) {
        Debug::LogError(kDeadPlayerError, Ref<Object>(self));
        return;
    }
    const Ref<Checkpoint> previous = GetCurrent();
    // Equal rank is refused too: with a checkpoint of order 3 current, another 3 or a 2 ends here
    // and a 4 goes on. This also stops a repeated activation of the current checkpoint, so its
    // settings are not applied twice.
    if (previous && previous->orderIndex >= orderIndex) return;
    manager->set_CurrentCheckpoint(self);
    if (const Ref<UniqueObjectId> id = GetComponent<UniqueObjectId>()) LastCheckpointId() = id->get_Id();

    // The fallbacks are written into the fields, and the girl's must be settled first because the
    // fox's may copy it. With neither set, both end up as the checkpoint's own transform.
    if (!girlSpawnPoint) girlSpawnPoint = transform();
    if (!foxSpawnPoint) foxSpawnPoint = girlSpawnPoint;
    ApplySettings(false, false);

    if (manager) manager->SnapshotLighting(self, activator);
    if (manager) manager->RecordCheckpointLight(checkpointLight);

    // The lists are walked on copies: the systems' calls run graph code.
    for (const Ref<CheckpointRestoreClone>& clone : std::vector<Ref<CheckpointRestoreClone>>(resetObjects)) {
        if (!clone) continue;
        // A listed object is settled as it stands: its graph is halted and marked stopped, and
        // keepState makes ResetFromTemplate return before it replaces the object.
        if (const Ref<CauseAndEffectSystem> system = clone->GetComponent<CauseAndEffectSystem>()) {
            system->SetRunning(false);
            if (system) system->SetStopped(true);
        }
        if (clone) clone->keepState = true;
    }
    // Activation only marks these ids and destroys nothing. The mark makes ResetFromTemplate
    // return early, so no fresh copy of a removed object appears.
    for (const Ref<UniqueObjectId>& removed : std::vector<Ref<UniqueObjectId>>(removedObjects))
        if (removed) removed->set_KeptByCheckpoint(true);

    const std::vector<Ref<CauseAndEffectSystem>> pulsed(pulsedSystems);
    std::vector<Ref<CauseAndEffectSystem>> started;
    // Only graphs switched on here enter the started list, and only those are switched off at the
    // end. One that ran already gets the extra Update and keeps running.
    for (const Ref<CauseAndEffectSystem>& system : pulsed) {
        if (!system || system->IsRunning()) continue;
        system->SetRunning(true);
        started.push_back(system);
    }
    // Called through a local copy, since a handler may destroy the checkpoint and the member
    // delegate with it. The two loops that follow use local lists for the same reason.
    const CheckpointHandler handlers = Activated;
    if (handlers) handlers(this);
    // Stopped graphs react once to the variables and the event above without staying on.
    for (const Ref<CauseAndEffectSystem>& system : pulsed)
        if (system) system->Update();
    for (const Ref<CauseAndEffectSystem>& system : started)
        if (system) system->SetRunning(false);
    if (!self) return;

    // The indicator waits for the save (Update): shown here it would claim one that may never
    // be written, or that was never asked for.
    const GameManager* game = GameManager::get_ExistingInstance();
    // The flag governs the save as well as the indicator: without it this activation requests no
    // save.
    if (self && showIndicator && game != nullptr && game->get_State() == PlayState::Playing && previous != self)
        savePending = true;
}

void Checkpoint::ActivateByMessage() { Activate(Ref<GameObject>()); }

void Checkpoint::Update() {
    // An earlier save is polled before a new one is requested, so a revision noted at the end of
    // this method is first looked at on the next frame.
    if (indicatorRevision_ != 0) {
        const AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
        // The field holds the revision plus one, leaving 0 free to mean no wait: revision 4 is
        // kept as 5 and asked for as 4. No value means the outcome is still open and the wait goes
        // on; false, used also when there is no store, ends it without showing anything.
        const std::optional<bool> saved = store != nullptr ? store->SaveOutcome(indicatorRevision_ - 1) : false;
        if (saved.has_value()) {
            indicatorRevision_ = 0;
            if (*saved)
                if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find())
                    ui->ShowCheckpointIndicator(showIndicator);
        }
    }
    if (!savePending) return;
    const Ref<SaveGameManager> manager = SaveGameManager::GetRegistered();
    // The request stays set without a manager, so it is tried again on the next frame. Once there
    // is one it is cleared before saving, so a refused save is not repeated every frame.
    if (!manager) return;
    savePending = false;
    if (!manager->SaveProgress(Ref<Checkpoint>(this))) return;
    if (const AsyncSaveWriter* store = SaveGameManager::GetSaveStorage()) indicatorRevision_ = store->get_Revision() + 1;
}

void Checkpoint::ApplySettings(bool onRestart, bool onContinue) const {
    GameStateVariables* variables = Variables();
    if (variables == nullptr) return;
    for (const CheckpointVariableSetting& setting : variableSettings) {
        if (setting.name.empty()) continue;
        // On a continue the restart flag is ignored; otherwise a setting marked for continue is
        // left out and the restart flag must match exactly. A setting with both flags therefore
        // applies on a continue only.
        const bool applies = onContinue ? setting.onContinue
                                        : (!setting.onContinue && setting.onRestart == onRestart);
        if (applies) variables->SetFromText(setting.name, setting.value, 0);
    }
}

void Checkpoint::RecordObjectIds() {
    Ref<UniqueObjectId> own = GetComponent<UniqueObjectId>();
    if (!own) {
        own = gameObject()->AddComponent<UniqueObjectId>();
        own->EnsureId();
    }
    // Each id list gets the length of its object list, with a blank for a null entry, so index i
    // names the same slot in both. Three objects whose middle one is missing give an id, a blank
    // and an id.
    removedObjectIds.assign(removedObjects.size(), std::string());
    for (size_t i = 0; i < removedObjects.size(); ++i)
        if (removedObjects[i]) removedObjectIds[i] = removedObjects[i]->get_Id();
    resetObjectIds.assign(resetObjects.size(), std::string());
    for (size_t i = 0; i < resetObjects.size(); ++i)
        if (resetObjects[i]) resetObjectIds[i] = IdOf(resetObjects[i]->gameObject());
    pulsedSystemIds.assign(pulsedSystems.size(), std::string());
    for (size_t i = 0; i < pulsedSystems.size(); ++i)
        if (pulsedSystems[i]) pulsedSystemIds[i] = IdOf(pulsedSystems[i]->gameObject());
    spawnPoints.clear();
    if (const Ref<ZoneTrigger> zone = CurrentZone()) ZoneActivity::CollectInZone<CharacterSpawnPoint>(zone, spawnPoints);
}

// A blank id, or one the registry does not know, leaves its slot untouched instead of clearing it.
void Checkpoint::RelinkObjects() {
    for (size_t i = 0; i < removedObjectIds.size(); ++i) {
        if (removedObjectIds[i].empty()) continue;
        const Ref<GameObject> found = CheckpointRestoreClone::FindById(removedObjectIds[i]);
        if (!found) continue;
        if (const Ref<UniqueObjectId> id = found->GetComponent<UniqueObjectId>()) StoreAt(removedObjects, i, id);
    }
    for (size_t i = 0; i < resetObjectIds.size(); ++i) {
        if (resetObjectIds[i].empty()) continue;
        const Ref<GameObject> found = CheckpointRestoreClone::FindById(resetObjectIds[i]);
        if (!found) continue;
        if (const Ref<CheckpointRestoreClone> clone = found->GetComponent<CheckpointRestoreClone>())
            StoreAt(resetObjects, i, clone);
    }
    for (size_t i = 0; i < pulsedSystemIds.size(); ++i) {
        if (pulsedSystemIds[i].empty()) continue;
        const Ref<GameObject> found = CheckpointRestoreClone::FindById(pulsedSystemIds[i]);
        if (!found || !found->GetComponent<UniqueObjectId>()) continue;
        // Stores whatever the lookup gives, so an object without a system leaves a null slot,
        // which Activate passes over.
        StoreAt(pulsedSystems, i, found->GetComponent<CauseAndEffectSystem>());
    }
    const Ref<UniqueObjectId> own = GetComponent<UniqueObjectId>();
    // The test for an empty last id matters: a checkpoint whose own id is blank would otherwise
    // match it and become current without having been reached. The manager is set directly, so no
    // event, rank test, settings or save follow from relinking.
    if (!own || LastCheckpointId().empty() || LastCheckpointId() != own->get_Id()) return;
    if (const Ref<SaveGameManager> manager = SaveGameManager::GetRegistered())
        manager->set_CurrentCheckpoint(Ref<Checkpoint>(this));
}

// Positions are read from the transforms at the time of the call. The fallbacks repeat those of
// Activate because a checkpoint made current by RelinkObjects may not have had its fields filled.
Vector3 Checkpoint::GetSpawnPosition(int characterId) const {
    if (characterId == CharacterId::Fox && foxSpawnPoint) return foxSpawnPoint->position();
    if (girlSpawnPoint) return girlSpawnPoint->position();
    return transform()->position();
}

void Checkpoint::MoveSpawnPoints(int characterId, const Vector3& position) {
    for (const Ref<CharacterSpawnPoint>& point : std::vector<Ref<CharacterSpawnPoint>>(spawnPoints))
        if (point && point->get_CharacterKind() == characterId) point->transform()->set_position(position);
}

void Checkpoint::PrepareRestart() {
    // The zone's spawn points as they are now (the restart may have made new ones).
    spawnPoints.clear();
    if (const Ref<ZoneTrigger> zone = CurrentZone()) ZoneActivity::CollectInZone<CharacterSpawnPoint>(zone, spawnPoints);
    MoveSpawnPoints(CharacterId::Girl, GetSpawnPosition(CharacterId::Girl));
    MoveSpawnPoints(CharacterId::Fox, GetSpawnPosition(CharacterId::Fox));
    // Has to come before the commit: a value set after it would be missing from the state that
    // later restarts go back to.
    ApplySettings(true, false);
    // What holds now becomes what restarts go back to.
    if (GameStateVariables* variables = GameStateVariables::FindInRoot()) variables->CommitAll();
}

// Unlike PrepareRestart this neither moves spawn points nor commits the variables; a caller that
// needs either has to see to it.
void Checkpoint::ApplyRestoreValues() { ApplySettings(false, true); }

}  // namespace game
