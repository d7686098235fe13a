// The save game manager's restart at the current checkpoint and its lighting snapshot: the
// respawn request, the death path, the end of the countdown, the pending restart two checks
// later, the snapshot a checkpoint takes and the restore after a continue.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/ActiveCharacterWatcher.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/InventoryItem.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/level/culling/ActivationVolume.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"
#include "game/fx/UniqueObjectId.h"
#include "game/input/InputWrapper.h"
#include "game/level/LookAtController.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/cinematics/CinematicTimelineObject.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/CheckpointRestorer.h"
#include "game/state/QuestLog.h"
#include "game/state/SaveGameManager.h"
#include "game/state/SlotVariables.h"
#include "game/state/GameStateVariables.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/TriggerBase.h"
#include "game/triggers/TriggerProgress.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

namespace {

// The culling registry refreshes this many frames after the level was rebuilt.
constexpr int kCullingRefreshFrames = 2;

Ref<HealthPool> Pool() { return GameRoot::Find<HealthPool>(); }

// Does nothing when no pool is found.
void ResetPool() {
    if (const Ref<HealthPool> pool = Pool()) pool->Reset();
}

Ref<CharacterAnimBase> ControllerOf(int id) { return CharacterLookup::GetCharacterComponent<CharacterAnimBase>(id); }

// Empty when there is no zone manager or no current zone; callers treat both alike.
Ref<ZoneTrigger> CurrentZone() {
    const ZoneManager* zones = ZoneManager::Get();
    return zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
}

Ref<GameObject> CurrentZoneObject() {
    const Ref<ZoneTrigger> zone = CurrentZone();
    return zone ? zone->gameObject() : Ref<GameObject>();
}

// The action on every T under the current zone that takes part in it; nothing without a zone.
template <class T, class F>
void ForEachInCurrentZone(F&& action) {
    if (const Ref<GameObject> zone = CurrentZoneObject()) ZoneActivity::ForEachInZone<T>(zone, action);
}

// One step's fault must not keep the rest of the restart from running: the game manager
// releases input only after it, and the level would be left half rebuilt.
template <class F>
void Guarded(F&& step) {
    // Catches std::exception and what derives from it, logs it and goes on with the next step.
    // Work left inside the failed step is skipped, which is why the restart wraps its steps
    // separately rather than as one block.
    try {
        step();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void ResetPlayValues() {
    if (GameStateVariables* variables = GameStateVariables::FindInRoot()) variables->ResetPlayValues();
}

// The look-at controller's path link follows the path the object carries; false without a link
// or a path.
bool LinkLookPath(const Ref<LookAtController>& look, const Ref<GameObject>& pathObject) {
    // Both ends are looked up before anything is set, so a false result leaves the link on its
    // former path.
    const Ref<BezierPathLink> link = look->get_PathLink();
    const Ref<BezierPath> path = pathObject->GetComponent<BezierPath>();
    if (!link || !path) return false;
    link->set_Path(path);
    return true;
}

void RestoreCheckpointLists(const Ref<Checkpoint>& checkpoint) {
    // Copies: halting a system runs its nodes' handlers, which may change the lists.
    const std::vector<Ref<CheckpointRestoreClone>> settled = checkpoint->resetObjects;
    for (const Ref<CheckpointRestoreClone>& clone : settled) {
        if (!clone) continue;
        // Stopping a system runs handlers that may destroy the clone, so the clone is tested again
        // before its flag is set.
        if (const Ref<CauseAndEffectSystem> system = clone->GetComponent<CauseAndEffectSystem>()) system->PauseAndStop();
        if (clone) clone->keepState = true;
    }
    // The handlers above may also have destroyed the checkpoint, whose second list is read next.
    if (!checkpoint) return;
    const std::vector<Ref<UniqueObjectId>> removed = checkpoint->removedObjects;
    for (const Ref<UniqueObjectId>& id : removed)
        if (id) id->set_KeptByCheckpoint(true);
}

// The character at the position, at rest, facing the reference's way (or its spawn point's).
void PlaceCharacter(int id, const Vector3& position, const Ref<Transform>& facingReference) {
    const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
    if (!character) return;
    character->transform()->set_position(position);
    // Cleared after the move, so the jump to the new position does not stay in the tracker as
    // speed.
    if (const Ref<VelocityTracker> tracker = character->GetComponent<VelocityTracker>()) tracker->Reset();
    SettleCharacterController(character);
    // Settling the controller may destroy the character, hence the second test.
    const Ref<CharacterAnimBase> controller = character ? character->GetComponent<CharacterAnimBase>() : nullptr;
    if (!controller) return;
    if (facingReference) {
        // The sign of the reference's x direction picks the facing: a forward of (-1, 0, 0) gives
        // 1, while (1, 0, 0) or an x of exactly 0 gives 0.
        controller->SetFacing(facingReference->forward().x < 0.0f ? 1 : 0);
    } else if (const Ref<GameObject> anchor = CharacterLookup::GetSpawnPoint(id)) {
        if (const Ref<CharacterSpawnPoint> point = anchor->GetComponent<CharacterSpawnPoint>()) controller->SetFacing(point->facing);
    }
}

// The level start's spawn points of the zone. When it found none that still exist (a level whose
// spawn points lie outside its zone volume, or a restart before any level start) the characters,
// already destroyed, would never come back: the spawn points registered with the game manager
// bring them instead.
std::vector<Ref<CharacterSpawnPoint>> SpawnPointsForRestart(const std::vector<Ref<CharacterSpawnPoint>>& levelPoints) {
    // One living point is enough to keep the level's list, which is returned whole with its dead
    // entries, so callers still have to test each point.
    if (std::any_of(levelPoints.begin(), levelPoints.end(), [](const Ref<CharacterSpawnPoint>& p) { return static_cast<bool>(p); }))
        return levelPoints;
    std::vector<Ref<CharacterSpawnPoint>> registered;
    // At most two points, the girl's before the fox's. A character without a registered anchor, or
    // whose anchor has no spawn point component, is left out.
    for (const int id : {CharacterId::Girl, CharacterId::Fox})
        if (const Ref<GameObject> anchor = CharacterLookup::GetSpawnPoint(id))
            if (const Ref<CharacterSpawnPoint> point = anchor->GetComponent<CharacterSpawnPoint>()) registered.push_back(point);
    return registered;
}

}  // namespace

namespace SaveLinks {
// Does more than its name says: it starts the whole checkpoint restart, of which the lighting is
// one part.
void RestoreLighting() {
    if (const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered()) saves->BeginCheckpointRestart();
}
}  // namespace SaveLinks

// Both refs are dereferenced untested, so they must be set. Equal indexes compare as false both
// ways, which sorting needs, and the stable sort then keeps such checkpoints in the order the zone
// gave them. The handle test keeps a checkpoint compared with itself out of the log.
bool CheckpointComparer::operator()(const Ref<Checkpoint>& a, const Ref<Checkpoint>& b) const {
    if (a->orderIndex == b->orderIndex && !a.SameHandle(b))
        DebugLog::Log("Checkpoints " + a->name() + " and " + b->name() + " share an order index");
    return a->orderIndex < b->orderIndex;
}

// Drives the last stage of a restart. PlaceCharactersAtCheckpoint or RestartFromCheckpoint puts
// the game into a respawn state, BeginCheckpointRestart later tears the level down and raises two
// flags, and this check spawns the characters once the flags allow it.
void SaveGameManager::Update() { PerformRestart(); }

// ---- the respawn request and the death ----

void SaveGameManager::PlaceCharactersAtCheckpoint(int selector, int reason, bool spawnBodies, bool waitForInput) {
    // Only a request made while playing is accepted, so a second one during the countdown is
    // refused and cannot start it again.
    GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr || manager->get_State() != PlayState::Playing) {
        DebugLog::Log("respawn refused: not playing");
        return;
    }
    const Ref<ZoneTrigger> zone = CurrentZone();
    // Without a usable zone the respawn state is still entered and input blocked, but the
    // character, quest and pool steps are skipped and respawnReason keeps its former value.
    if (!zone || zone->get_IsRestricted()) {
        manager->SetState(PlayState::Respawn);
        InputWrapper::SetInputBlocked(true);
        return;
    }
    // A selector that matches none of the three cases leaves kNone for the lookup below.
    int id = CharacterLookup::kNone;
    if (selector == kGirlCharacter) id = CharacterId::Girl;
    else if (selector == kFoxCharacter) id = CharacterId::Fox;
    else if (selector == kActiveCharacter) id = manager->get_ActiveCharacterKind();
    // Tested again near the end, since the calls in between run other objects' code, which may
    // destroy this manager.
    const Ref<SaveGameManager> self(this);
    if (CharacterLookup::HasCharacter(id)) {
        // The state is set before the bodies and resets below, so code they run already sees the
        // respawn under way. With waitForInput the state is RespawnPrompt instead of Respawn.
        manager->SetState(waitForInput ? PlayState::RespawnPrompt : PlayState::Respawn);
        respawnReason = reason;
        // Blocked for the countdown; the game manager gives it back when the level is rebuilt.
        InputWrapper::SetInputBlocked(true);
        if (spawnBodies) {
            // Done while the characters still exist; BeginCheckpointRestart removes the
            // replacement bodies through the same controllers.
            if (const Ref<CharacterAnimBase> girl = ControllerOf(CharacterId::Girl)) girl->SpawnReplacementBodyAtRest();
            if (const Ref<CharacterAnimBase> fox = ControllerOf(CharacterId::Fox)) fox->SpawnReplacementBodyAtRest();
        }
        ResetPlayValues();
        if (QuestLog* quests = QuestLog::get_Instance()) quests->RestoreCheckpointState();
        ResetPool();
    } else {
        const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        // Not while the girl is in her special state: the fox stays where it is then.
        const Ref<GirlAnimController> controller = girl ? girl->GetComponent<GirlAnimController>() : Ref<GirlAnimController>();
        if (controller && fox && !controller->IsInStateBase38()) fox->transform()->set_position(girl->transform()->position());
    }
    if (!self) return;
    // Fetched again rather than reusing the earlier pointer, which the steps above may have left
    // dangling.
    if (GameManager* m = GameManager::get_ExistingInstance()) {
        m->ResetToGirl();
        m->set_SavedTimeScale(1.0f);
    }
    // The live scale and the manager's saved one both go to 1, so neither keeps a slowed or
    // stopped value.
    Time::set_timeScale(1.0f);
}

// Accepted while playing or paused. Unlike PlaceCharactersAtCheckpoint it looks at neither zone
// nor characters and leaves the health pool alone; PerformRestart resets the pool later.
void SaveGameManager::RestartFromCheckpoint() {
    GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr) return;
    if (manager->get_State() == PlayState::Paused) {
        const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
        // The pause ends before the Respawn state is set below, so that state is the one that
        // remains.
        if (ui && ui->IsMenuOpen()) manager->SetPaused(false, false);
    } else if (manager->get_State() != PlayState::Playing) {
        DebugLog::Log("restart refused in state " + std::to_string(static_cast<int>(manager->get_State())));
        return;
    }
    InputWrapper::SetInputBlocked(true);
    if (GameManager* m = GameManager::get_ExistingInstance()) m->SetState(PlayState::Respawn);
    ResetPlayValues();
    if (QuestLog* quests = QuestLog::get_Instance()) quests->RestoreCheckpointState();
    if (GameManager* m = GameManager::get_ExistingInstance()) m->set_SavedTimeScale(1.0f);
    Time::set_timeScale(1.0f);
}

// ---- the end of the countdown ----

void SaveGameManager::BeginCheckpointRestart() {
    const Ref<SaveGameManager> self(this);
    // The refresh is put off because the zone's objects are about to be destroyed and replaced.
    if (const Ref<CullingRegistry> culling = CullingRegistry::get_Instance()) culling->MarkDirtyIn(kCullingRefreshFrames);

    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        Guarded([&] {
            // The body goes first, while the controller that knows it can still be found through
            // the character.
            if (const Ref<CharacterAnimBase> controller = ControllerOf(id)) controller->DestroyReplacementBody();
            if (const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id)) {
                character->SetActive(false);
                Object::Destroy(character);
            }
        });
    }

    if (const Ref<GameObject> zone = CurrentZoneObject()) {
        // The order of these steps matters: loose items and spawned objects go first, then the
        // clones are replaced, and the registry and system references are renewed after that, so
        // they are built from the new objects.
        Guarded([&] {
            ZoneActivity::ForEachInZone<InventoryItem>(zone, [](const Ref<InventoryItem>& item) { Object::Destroy(item->gameObject()); });
        });
        Guarded([&] {
            ZoneActivity::ForEachInZone<WeightedRandomSpawner>(zone, [](const Ref<WeightedRandomSpawner>& s) { s->DestroyAllSpawned(); });
        });
        Guarded([&] {
            ZoneActivity::ForEachInZone<CheckpointRestoreClone>(zone, [](const Ref<CheckpointRestoreClone>& clone) {
                // One inside an object already replaced goes with it; that object's fresh copy
                // brings its own.
                if (CheckpointRestoreClone::IsRegistrable(clone->gameObject())) clone->ResetFromTemplate();
            });
        });
        // Has to follow the resets, which replace the registered objects.
        Guarded([] { CheckpointRestoreClone::RebuildRegistry(); });
        Guarded([&] {
            // An earlier step may have destroyed the zone object, so this and the following steps
            // test it again.
            if (!zone) return;
            ZoneActivity::ForEachInZone<CheckpointRestoreClone>(zone, [](const Ref<CheckpointRestoreClone>& clone) { clone->ClearSystemStartFlags(); });
        });
        Guarded([&] {
            if (!zone) return;
            ZoneActivity::ForEachInZone<UniqueObjectId>(zone, [](const Ref<UniqueObjectId>& id) {
                // RestoreCheckpointLists sets this mark on a checkpoint's removed objects. A
                // marked object must be absent after the restart; an unmarked one stays.
                if (!id->get_KeptByCheckpoint()) return;
                id->gameObject()->SetActive(false);
                // Switching the object off can run handlers that destroy it, so the id is tested
                // before it is used again.
                if (id) Object::Destroy(id->gameObject());
            });
        });
        Guarded([&] {
            if (!zone) return;
            ZoneActivity::ForEachInZone<CauseAndEffectSystem>(zone, [](const Ref<CauseAndEffectSystem>& system) {
                system->RefreshReferences();
                // Refreshing may destroy the system, hence the first test. A system that is
                // stopped is not rebuilt, so it stays stopped through this step.
                if (system && system->rebuildOnRestore && !system->IsStopped()) system->Rebuild();
            });
        });
    }
    if (!self) return;

    // Before the first snapshot these members hold no recorded scene values, and applying them
    // would overwrite the level's own lighting.
    if (snapshotTaken) {
        RenderSettings::set_ambientLight(ambientLight);
        RenderSettings::set_fog(fogEnabled);
        RenderSettings::set_fogColor(fogColor);
        RenderSettings::set_fogDensity(fogDensity);
        RenderSettings::set_fogEndDistance(fogEndDistance);
        RenderSettings::set_fogMode(static_cast<FogMode>(fogMode));
        RenderSettings::set_fogStartDistance(fogStartDistance);
        // The light may be unset or destroyed since RecordCheckpointLight stored it; fog and
        // ambient light are restored either way.
        if (snapshotLight) {
            snapshotLight->transform()->SetPositionAndRotation(lightPosition, lightRotation);
            snapshotLight->set_color(lightColor);
        }
    }
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->ResetToGirl();
    // With both flags up, the next PerformRestart only lowers the hold and the one after it does
    // the work. This puts a gap between destroying the old objects and spawning the new ones.
    restartRequested = true;
    restartHold = true;
}

// ---- the pending restart ----

void SaveGameManager::PerformRestart() {
    // Runs the second half of the restart: clean up references, spawn the characters, then reset
    // what depends on them. The order counts, because the look-at paths and trigger progress need
    // the new characters.
    if (restartRequested && !restartHold) {
        const Ref<SaveGameManager> self(this);
        const Ref<GameObject> zone = CurrentZoneObject();
        if (GameRoot::get_HasInstance())
            if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->SetBlocks(std::string(), false);
        // Drops the destroyed characters from the triggers before new ones are spawned.
        Guarded([] { ClearTriggerOccupants(); });
        if (zone) {
            Guarded([&] { ZoneActivity::ForEachInZone<Checkpoint>(zone, [](const Ref<Checkpoint>& c) { c->RelinkObjects(); }); });
            Guarded([&] {
                ZoneActivity::ForEachInZone<CheckpointRestorer>(zone, [](const Ref<CheckpointRestorer>& r) { r->RefreshCheckpointList(); });
            });
        }
        if (!self) return;
        // May be empty, for example before any checkpoint was reached; the spawn points then keep
        // their own positions and facing.
        const Ref<Checkpoint> checkpoint = currentCheckpoint.As<Checkpoint>();
        if (checkpoint) Guarded([&] { checkpoint->PrepareRestart(); });

        // Copied: a spawn runs the new character's wake-up and the spawn listeners.
        const std::vector<Ref<CharacterSpawnPoint>> points = SpawnPointsForRestart(levelSpawnPoints);
        for (const Ref<CharacterSpawnPoint>& point : points) {
            Guarded([&] {
                // Returns from the lambda only, so a dead or inactive point is skipped and the
                // loop goes on with the next.
                if (!point || !ZoneActivity::IsActiveInZone(point->gameObject())) return;
                const int kind = point->get_Kind();
                // Either a living override anchor or the flag recorded by the last snapshot
                // selects the alternate start.
                if (kind == CharacterId::Fox) point->alternateStart = foxOverrideAnchor.IsAlive() || foxAlternateStart;
                else if (kind == CharacterId::Girl) point->alternateStart = girlOverrideAnchor.IsAlive() || girlAlternateStart;
                if (checkpoint) {
                    point->transform()->set_position(checkpoint->GetSpawnPosition(kind));
                    point->facingReference = checkpoint->facingReference;
                }
                // Comes last because the start choice, position and facing reference set above
                // have to be in place when the character appears.
                point->Spawn();
            });
            // A spawn runs foreign code that may destroy this manager, and the next round reads
            // its members.
            if (!self) return;
        }

        Guarded([&] {
            // Spawning made new look-at controllers, so their links have to be set again. A
            // character with no path object is passed over silently; a missing character,
            // controller, link or path is logged.
            for (const auto& [id, pathObject] : {std::pair{CharacterId::Girl, girlLookPathObject}, std::pair{CharacterId::Fox, foxLookPathObject}}) {
                if (!pathObject) continue;
                const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
                const Ref<LookAtController> look = character ? character->GetComponentInChildren<LookAtController>(true) : nullptr;
                if (!look || !LinkLookPath(look, pathObject))
                    DebugLog::Log("restart: no look-at path for character " + std::to_string(id));
            }
        });
        if (zone) {
            Guarded([&] {
                // Looked up after the spawn, so this is the new girl. If she was not spawned the
                // target is empty, and the triggers are still called with it.
                const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
                const Ref<Transform> target = girl ? girl->transform() : Ref<Transform>();
                ZoneActivity::ForEachInZone<TriggerProgress>(zone, [&](const Ref<TriggerProgress>& p) { p->SnapProgress(target); });
            });
            Guarded([&] { ZoneActivity::ForEachInZone<SpiritObject>(zone, [](const Ref<SpiritObject>& s) { s->ResetToStart(); }); });
            // A cinematic replayed after the restart fires its entries again.
            Guarded([&] {
                ZoneActivity::ForEachInZone<CinematicTimelineObject>(zone, [](const Ref<CinematicTimelineObject>& t) { t->ResetState(); });
            });
        }
        if (!self) return;
        // Built afresh from the zone's systems, since the old entries may name replaced objects.
        // SnapshotLighting walks this list at the next checkpoint; without a zone it stays empty.
        trackedObjects.clear();
        if (zone) {
            Guarded([&] {
                ZoneActivity::ForEachInZone<CauseAndEffectSystem>(zone, [&](const Ref<CauseAndEffectSystem>& system) {
                    system->RefreshReferences();
                    // The refresh may destroy the system or this manager, and both are used here.
                    if (system && self) trackedObjects.push_back(system->gameObject());
                });
            });
        }
        if (!self) return;
        WindManager::SetWind(0.0f);
        // Needed even though PlaceCharactersAtCheckpoint may have reset the pool already, because
        // RestartFromCheckpoint does not.
        ResetPool();
        // Puts back the offsets that SnapshotLighting read from the same camera.
        if (framingCamera) framingCamera->SetScriptedOffsets(framingVectorA, framingVectorB, framingVectorC);
        ActiveCharacterWatcher::set_SwitchSoundEnabled(true);
        // Lowered only when the rebuild is through, so later updates do not repeat it until
        // BeginCheckpointRestart raises it again.
        restartRequested = false;
        Guarded([this] { ResetCameras(); });
        // Left to the end, when the replaced objects have been let go and the new ones already
        // hold the assets they need.
        Resources::UnloadUnusedAssets();
    }
    // Outside the condition, so a call made while the hold is up lowers it and the following call
    // gets through.
    restartHold = false;
}

// ---- the snapshot ----

void SaveGameManager::SnapshotLighting(const Ref<Checkpoint>& checkpoint, const Ref<GameObject>& activator) {
    // Records more than lighting: spawn positions, state variables, stopped systems, camera
    // offsets and start choices are all taken here, for BeginCheckpointRestart and PerformRestart
    // to use.
    if (!checkpoint) return;
    snapshotTaken = true;
    const Vector3 girlPosition = checkpoint->GetSpawnPosition(CharacterId::Girl);
    const Vector3 foxPosition = checkpoint->GetSpawnPosition(CharacterId::Fox);
    for (const Ref<CharacterSpawnPoint>& point : levelSpawnPoints) {
        if (!point) continue;
        // The points themselves are moved, so a later spawn from them happens at this checkpoint
        // even without a further lookup.
        if (point->get_Kind() == CharacterId::Fox) point->transform()->set_position(foxPosition);
        else if (point->get_Kind() == CharacterId::Girl) point->transform()->set_position(girlPosition);
    }
    if (GameStateVariables* variables = GameStateVariables::FindInRoot()) variables->CommitAll();

    // Walks backwards so that erasing a dead entry shifts only entries already visited.
    for (size_t i = trackedObjects.size(); i-- > 0;) {
        // Calls in the body may shrink the list: if it drops from 5 entries to 2 while i is 4,
        // then 3 and 2 are skipped and the walk resumes at 1.
        if (i >= trackedObjects.size()) continue;
        const Ref<GameObject> object = trackedObjects[i];
        if (!object) {
            trackedObjects.erase(trackedObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Ref<CauseAndEffectSystem> system = object->GetComponent<CauseAndEffectSystem>();
        // Systems that are inactive in the zone or not set to keep their state stay in the list
        // but get no mark.
        if (!system || !ZoneActivity::IsActiveInZone(object) || !system->keepStateAcrossRestore) continue;
        // The system and its groups are marked separately, so a running system can still have
        // single groups recorded as stopped.
        if (system->IsStopped()) system->SetStoppedAtCheckpoint(true);
        for (const auto& group : system->GetGroups())
            if (group && group->Stopped) group->SetStoppedAtCheckpoint(true);
    }

    if (framingCamera) {
        framingVectorA = framingCamera->get_ScriptedPositionOffset();
        framingVectorB = framingCamera->get_ScriptedRotationOffset();
        framingVectorC = framingCamera->get_ScriptedLookOffset();
        framingFieldOfView = framingCamera->get_BaseFieldOfView();
    }

    fogEnabled = RenderSettings::fog();
    fogColor = RenderSettings::fogColor();
    // Kept as an int and cast back to FogMode in BeginCheckpointRestart.
    fogMode = static_cast<int>(RenderSettings::fogMode());
    fogDensity = RenderSettings::fogDensity();
    fogStartDistance = RenderSettings::fogStartDistance();
    fogEndDistance = RenderSettings::fogEndDistance();
    ambientLight = RenderSettings::ambientLight();

    // The controllers keep no override reference yet: an activator's anchor is none.
    const auto record = [&](int id, Ref<GameObject>& anchor, bool& alternate) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        // The character that set off the checkpoint takes its start from its own motor; the other
        // one follows forceAlternateStart and keeps its anchor. If the fox arrives with its motor
        // overridden and forceAlternateStart is off, the fox gets true and the girl false.
        if (activator && character && activator == character) {
            anchor = Ref<GameObject>();
            const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
            alternate = controller && controller->get_IsMotorOverridden();
        } else if (checkpoint->forceAlternateStart) {
            alternate = true;
        } else {
            alternate = false;
        }
    };
    record(CharacterId::Girl, girlOverrideAnchor, girlAlternateStart);
    record(CharacterId::Fox, foxOverrideAnchor, foxAlternateStart);
}

void SaveGameManager::RecordCheckpointLight(const Ref<Light>& light) {
    snapshotLight = light;
    // Without a light the old colour and pose stay in the members, but the restart tests
    // snapshotLight and does not apply them.
    if (!light) return;
    lightColor = light->color();
    lightPosition = light->transform()->position();
    lightRotation = light->transform()->rotation();
}

// ---- the continue ----

void SaveGameManager::RestoreCheckpointState() {
    const std::vector<Ref<Checkpoint>> checkpoints = GetCheckpointsInCurrentZone();
    if (checkpoints.empty()) return;
    // The target first: a saved index that names no checkpoint of the zone leaves the level as
    // it was loaded, its lists unsettled, for the next zone.
    const auto found = std::find_if(checkpoints.begin(), checkpoints.end(),
                                    [&](const Ref<Checkpoint>& c) { return c && c->orderIndex == restoreOrderIndex; });
    if (found == checkpoints.end()) return;
    const Ref<Checkpoint> target = *found;
    const Ref<SaveGameManager> self(this);
    // The list is sorted, so this settles the checkpoints up to the target and stops there. With
    // indexes 1, 2, 2, 3 and a saved index of 2, it handles 1 and the first 2.
    for (auto it = checkpoints.begin(); it != checkpoints.end(); ++it) {
        // Settling one checkpoint may destroy a later one, so the entry is tested again here.
        if (*it && (*it)->orderIndex <= restoreOrderIndex) RestoreCheckpointLists(*it);
        if (it == found) break;
    }
    if (!self || !target) return;

    // Comes before SnapshotLighting, which commits the variables, so that the values read from the
    // slot are what gets committed. The number is then set to -1, so a later restore does not read
    // the slot again.
    if (restoreSaveNumber >= 0) {
        const AsyncSaveWriter* store = GetSaveStorage();
        if (GameStateVariables* variables = GameStateVariables::FindInRoot(); store != nullptr && variables != nullptr)
            SlotVariables::Read(store->GetString(KeySlotVariables + std::to_string(restoreSaveNumber)), *variables);
        restoreSaveNumber = -1;
    }
    restoreOrderIndex = -1;
    // The saved checkpoint is where restarts go from now on, and only a later one takes over;
    // reaching it again must not announce it or save over the slot.
    currentCheckpoint = target;
    if (const Ref<UniqueObjectId> id = target->GetComponent<UniqueObjectId>()) Checkpoint::set_LastCheckpointId(id->get_Id());

    // With no activator, neither character counts as the one that arrived, so both start choices
    // come from the target's forceAlternateStart.
    SnapshotLighting(target, Ref<GameObject>());
    if (!self || !target) return;
    target->ApplyRestoreValues();
    if (!self || !target) return;
    // The registered spawn points too, when the zone holds none: characters that spawn after the
    // restore come at the target.
    for (const Ref<CharacterSpawnPoint>& point : SpawnPointsForRestart(levelSpawnPoints)) {
        // The snapshot has already moved the level's own points; repeating it here covers
        // registered ones and adds the start choice.
        if (!point) continue;
        point->alternateStart = target->forceAlternateStart;
        point->transform()->set_position(target->GetSpawnPosition(point->get_Kind()));
    }
    // The characters came with the level start, before the snapshot moved the spawn points.
    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        // Guarded for each character, so a fault while placing the girl does not keep the fox from
        // being placed or the state from returning to Playing.
        Guarded([&] {
            if (target) PlaceCharacter(id, target->GetSpawnPosition(id), target->facingReference);
        });
    }
    // Set after both characters stand at the target, so play does not resume with them at the
    // level start.
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->SetState(PlayState::Playing);
    if (framingCamera) framingCamera->ResetState();
}

std::vector<Ref<Checkpoint>> SaveGameManager::GetCheckpointsInCurrentZone() const {
    std::vector<Ref<Checkpoint>> list;
    // Without a current zone the list stays empty, which RestoreCheckpointState takes as nothing
    // to restore.
    if (const Ref<GameObject> zone = CurrentZoneObject()) ZoneActivity::FillInZone<Checkpoint>(zone, list);
    // RestoreCheckpointState relies on this ascending order to stop at its target.
    std::stable_sort(list.begin(), list.end(), CheckpointComparer());
    return list;
}

void SaveGameManager::ClearTriggerOccupants() {
    ForEachInCurrentZone<TriggerBase>([](const Ref<TriggerBase>& volume) { volume->RemoveDestroyedOccupants(); });
}

}  // namespace game
