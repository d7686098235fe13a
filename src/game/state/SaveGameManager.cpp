/*
 * Keeps the player's progress in slot 1 of the current store, continues a saved slot, and starts a
 * zone either fresh or at a saved checkpoint. A slot key holds only a save number; the level,
 * checkpoint, date and variables sit under that number, so reading, writing and deleting a slot go
 * through it. ContinueFromSlot records what to restore and starts the load, and HandleLevelLoaded
 * acts on that record when the zone event arrives; without one, a zone's first start resets the
 * world and calls SaveProgress. While slotClaimed_ is false, a save first copies a different game
 * out of slot 1. Putting that copy back swaps files on disk, so the store has to be loaded again
 * afterwards.
 */
#include "game/state/SaveGameManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <set>
#include <string>

#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/SaveSlot.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/core/DebugLog.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2CameraEffects.h"
#include "game/core/EventManager.h"
#include "game/core/InterfacePort.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/OptionSettings.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenAspectFitter.h"
#include "game/presentation/camera/SmoothLookAt.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SlotVariables.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void SaveGameManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    // The method and the field are reached by the quoted text, so renaming the C++ member must
    // leave the text as it is.
    r.Method("RestartFromCheckpoint", &SaveGameManager::RestartFromCheckpoint);
    r.Field("slotCount", slotCount);
}

AsyncSaveWriter* SaveGameManager::GetSaveStorage() {
    SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
    return slot != nullptr ? slot->get_Store() : nullptr;
}

Ref<SaveGameManager> SaveGameManager::GetRegistered() {
    return GameRoot::Find<SaveGameManager>();
}

namespace {

// Platform messages of the menu flow.
constexpr int kMenuFlowMessageA = 10;
constexpr int kMenuFlowMessageB = 11;

// The number follows the prefix directly: KeySlotLevel with 5 gives "SlotLevel5". "Slot1" and
// "SlotLevel1" therefore stay distinct although one prefix begins with the other.
std::string Key(const std::string& prefix, int number) { return prefix + std::to_string(number); }

std::string Prefixed(const char* text) { return std::string("[frame ") + std::to_string(Time::frameCount()) + "] SaveGameManager: " + text; }

// Falls back to the id as text when there is no zone manager or its list lacks the level, so a
// slot saved in such a level can still be labelled.
std::string LevelName(int levelId) {
    ZoneManager* zones = ZoneManager::Get();
    const LevelRecord* level = zones != nullptr ? zones->FindLevelByZoneId(levelId) : nullptr;
    return level != nullptr ? level->sceneName : std::to_string(levelId);
}

// The front-end level's developer switch forgets the viewed insights; a release build keeps the
// player's progress whatever the console holds.
bool DeveloperSwitchClearsInsights() { return Debug::isDebugBuild() && FeatureQuery::IsSwitchOn(); }

// A save that outlives the program: sent, and waited for (a save asked for while one was in
// flight goes out after it).
void SaveAndWait(AsyncSaveWriter& store) {
    store.Save();
    store.WaitForWrite();
    store.Update();
    store.WaitForWrite();
}

}  // namespace

// Returns the function itself by reference, so assigning to the result replaces the clock for
// later callers; reading the time takes a second pair of parentheses, as in SaveProgress.
SaveGameManager::WallClock& SaveGameManager::wallClock() {
    static WallClock clock = [] { return std::chrono::system_clock::now(); };
    return clock;
}

int64_t SaveGameManager::ToFileTime(std::chrono::system_clock::time_point time) {
    // The ticks from 1601-01-01 to 1970-01-01.
    constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    // The cast drops what is finer than a tick. One second after the Unix epoch is 10,000,000
    // ticks, which gives 116444736010000000.
    return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}

std::string SaveGameManager::ToDateText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // A time that can't be converted gives an empty text, as does a strftime that returns 0. The
    // usual result is 19 characters and a terminator, well within the 32 bytes.
    if (localtime_r(&seconds, &local) == nullptr) return {};
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0 ? std::string(text) : std::string();
}

// Reads in two steps: the slot key gives the save number, and that number gives the rest. If
// "Slot2" holds 5, the details come from "SlotLevel5", "SlotCheckpoint5" and "SlotDate5", and the
// text still says slot 2.
std::optional<SaveSlotInfo> SaveGameManager::ReadSlotInfo(int slot) const {
    const AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr || !store->HasKey(Key(KeySlot, slot))) return std::nullopt;
    SaveSlotInfo info;
    info.saveNumber = store->GetInt(Key(KeySlot, slot));
    info.slot = slot;
    info.dateText = store->GetString(Key(KeySlotDate, info.saveNumber));
    info.checkpointIndex = store->GetInt(Key(KeySlotCheckpoint, info.saveNumber));
    info.levelId = store->GetInt(Key(KeySlotLevel, info.saveNumber));
    info.displayText = kSlotLabel + std::to_string(slot) + kSlotLevelSeparator + LevelName(info.levelId) +
                       kSlotCheckpointSeparator + std::to_string(info.checkpointIndex) + kSlotClosing;
    return info;
}

std::vector<SaveSlotInfo> SaveGameManager::ListSlots() const {
    std::vector<SaveSlotInfo> slots;
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (std::optional<SaveSlotInfo> info = ReadSlotInfo(slot)) {
            slots.push_back(std::move(*info));
            continue;
        }
        // Only the text of an empty entry names its slot; its slot and saveNumber fields stay 0.
        // The position in the list identifies it: entry 0 is slot 1.
        SaveSlotInfo empty;
        empty.displayText = kSlotLabel + std::to_string(slot) + kEmptySlotText;
        slots.push_back(std::move(empty));
    }
    return slots;
}

void SaveGameManager::DeleteSlot(int slot) {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return;
    // Read before anything is deleted, because the detail keys can only be formed from this
    // number.
    const int saveNumber = store->GetInt(Key(KeySlot, slot));
    store->DeleteKey(Key(KeySlotDate, saveNumber));
    store->DeleteKey(Key(KeySlotCheckpoint, saveNumber));
    store->DeleteKey(Key(KeySlotLevel, saveNumber));
    store->DeleteKey(Key(KeySlot, slot));
}

void SaveGameManager::DeleteAllSlots() {
    for (int slot = 1; slot <= slotCount; ++slot) DeleteSlot(slot);
}

bool SaveGameManager::SaveProgress(const Ref<Checkpoint>& checkpoint) {
    AsyncSaveWriter* store = GetSaveStorage();
    ZoneManager* zones = ZoneManager::Get();
    // A zone id of -1 means that no zone is current, so there is no level to save under.
    if (store == nullptr || zones == nullptr || zones->get_CurrentZoneId() == -1) return false;
    const int levelId = zones->get_CurrentZoneId();
    // A null checkpoint stands for the start of the level and is stored as 0, which
    // HandleLevelLoaded later treats as nothing to restore.
    const int checkpointIndex = checkpoint ? checkpoint->get_OrderIndex() : 0;
    // Runs before the first Set on the slot's keys, so that the copy still holds the previous
    // game's slot. The flag is set only on success; after a failure the next save tries again.
    if (!slotClaimed_) {
        if (!KeepPreviousGame(*store, levelId, checkpointIndex)) return false;
        slotClaimed_ = true;
    }
    const int number = SlotOneSaveNumber(*store);
    store->Set(Key(KeySlotLevel, number), SaveValue(int32_t(levelId)));
    store->Set(Key(KeySlotCheckpoint, number), SaveValue(int32_t(checkpointIndex)));
    store->Set(Key(KeySlotDate, number), SaveValue(ToDateText(wallClock()())));
    if (const GameStateVariables* variables = GameStateVariables::FindInRoot())
        store->Set(Key(KeySlotVariables, number), SaveValue(SlotVariables::Write(*variables)));
    // Before the timer has started (the first zone start saves before it starts), the stored
    // total is the one to keep.
    AccumulatePlayTime();
    // Points slot 1 at the number its details were just written under. The two differ whenever the
    // number isn't 1, so readers must not use the slot number for the details.
    store->Set(Key(KeySlot, 1), SaveValue(int32_t(number)));
    store->Set(KeyLastSaveNumber, SaveValue(int32_t(number)));
    store->Save();
    return true;
}

// Example: slot 1 holds 2, slot 2 holds 1 and slot 3 holds 2. The others are then {1, 2}, slot 1's
// own number is shared, and the search passes 1 and 2 and returns 3. Had slot 3 held 4, slot 1
// would have kept 2.
int SaveGameManager::SlotOneSaveNumber(const AsyncSaveWriter& store) const {
    std::set<int> others;
    for (int slot = 2; slot <= slotCount; ++slot)
        if (store.HasKey(Key(KeySlot, slot))) others.insert(store.GetInt(Key(KeySlot, slot)));
    if (store.HasKey(Key(KeySlot, 1))) {
        const int own = store.GetInt(Key(KeySlot, 1));
        // A stored number below 1 is not accepted as a save number; the search below then picks
        // one from 1 upwards.
        if (own >= 1 && others.count(own) == 0) return own;
    }
    // Writing under a number another slot points at would put this game in that slot's place.
    int number = 1;
    while (others.count(number) != 0) ++number;
    return number;
}

// Only level and checkpoint are compared. With level 4, checkpoint 3 in slot 1, a new game
// starting in level 2 at checkpoint 0 has the old one copied; with level 2, checkpoint 0 already
// there, no copy is made.
bool SaveGameManager::KeepPreviousGame(AsyncSaveWriter& store, int levelId, int checkpointIndex) {
    const std::optional<SaveSlotInfo> saved = ReadSlotInfo(1);
    // An empty slot, or the same start again (a new game begun and left): nothing to lose.
    if (!saved || (saved->levelId == levelId && saved->checkpointIndex == checkpointIndex)) return true;
    KeptGame kept{store.get_Path() + kPreviousSuffix, *saved};
    try {
        store.WriteCopyTo(kept.path);
    } catch (const std::exception& e) {
        Debug::LogWarning(Prefixed("the game saved in slot 1 (") + saved->displayText + ") could not be kept (" + e.what() +
                          "): the new game is not saved over it");
        // SaveProgress stops on this before it changes the slot, so the game in slot 1 stays as it
        // is in the store.
        return false;
    }
    // A handler takes the place of the log line only; the popup below is asked for in both cases.
    if (const KeptGameHandler& handler = keptGameHandler()) handler(kept);
    else Debug::Log("A new game saves over slot 1: the game saved there (" + saved->displayText + ") is kept as " + kept.path);
    // The player hears of it in the window too, and where to bring it back.
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ShowMenuPopup(kKeptGamePopup);
    return true;
}

// Looks beside the same two paths that RestorePreviousGame tries, so the menus can ask before
// offering to bring a game back.
bool SaveGameManager::HasKeptGame() {
    return File::Exists(AsyncSaveWriter::SaveFilePath() + kPreviousSuffix) ||
           File::Exists(AsyncSaveWriter::DefaultSavePath() + kPreviousSuffix);
}

bool SaveGameManager::BringBackKeptGame(std::string& problem) {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) {
        problem = "the game has no save storage here";
        return false;
    }
    // What the store holds goes to disk first: it becomes the kept game, whole.
    store->Save();
    AsyncFileWrite::WaitForAll();
    if (!RestorePreviousGame(problem)) return false;
    // The file under the store's path has been exchanged, while the store still holds the game
    // that was played until now. Without this load, the next save would write that game over the
    // one brought back.
    store->Load(store->get_Path());
    // The slot now holds another game, so this run has no claim on it: a new game started next has
    // to keep it aside again, while continuing slot 1 claims it.
    slotClaimed_ = false;
    ResetOptionsAndDefaults();
    return true;
}

SaveGameManager::KeptGameHandler& SaveGameManager::keptGameHandler() {
    static KeptGameHandler handler;
    return handler;
}

bool SaveGameManager::RestorePreviousGame(std::string& problem) {
    std::vector<std::string> candidates{AsyncSaveWriter::SaveFilePath()};
    // When both paths are the same, it is listed once, so the message at the end doesn't name one
    // file twice.
    if (AsyncSaveWriter::DefaultSavePath() != candidates.front()) candidates.push_back(AsyncSaveWriter::DefaultSavePath());
    for (const std::string& save : candidates) {
        const std::string previous = save + kPreviousSuffix;
        // The first path with a kept game decides the outcome: whether its moves succeed or fail,
        // the other path isn't tried.
        if (!File::Exists(previous)) continue;
        // Three moves, each of which leaves every game under some name: the save goes to a
        // third name, the kept game takes its place, and the save becomes the kept one.
        const std::string parked = save + ".restoring";
        // Without a current save there is nothing to exchange: the kept game simply becomes the
        // save, and no kept game is left under that path.
        const bool hadSave = File::Exists(save);
        try {
            if (hadSave) {
                File::Delete(parked);
                File::Move(save, parked);
            }
            try {
                File::Move(previous, save);
            } catch (...) {
                // The kept game did not move, so the save goes back to its own name before the
                // rethrow lets the outer handler fill in the problem.
                if (hadSave) File::Move(parked, save);
                throw;
            }
            if (hadSave) File::Move(parked, previous);
        } catch (const std::exception& e) {
            problem = "the kept game " + previous + " could not be put back: " + e.what();
            return false;
        }
        return true;
    }
    problem = "no game is kept (there is no " + candidates.front() + kPreviousSuffix;
    for (size_t i = 1; i < candidates.size(); ++i) problem += " nor " + candidates[i] + kPreviousSuffix;
    problem += ")";
    return false;
}

// True means only that the level load was started. The checkpoint is restored later, when
// HandleLevelLoaded sees restoreOrderIndex above 0.
bool SaveGameManager::ContinueFromSlot(int slot) {
    // Cleared first, so that a reason left by an earlier attempt can't be shown for this one.
    continueProblem_.clear();
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) {
        continueProblem_ = "the game has no save storage here";
        Debug::LogError(Prefixed("no save storage to continue slot ") + std::to_string(slot));
        return false;
    }
    if (!store->HasKey(Key(KeySlot, slot))) {
        const std::string& path = store->get_Path();
        // The most telling reason wins: a store that failed to load its file says so, then a file
        // that doesn't exist, and last a file that simply lacks this slot.
        if (!store->get_LoadProblem().empty()) continueProblem_ = "it holds no saved game: " + store->get_LoadProblem();
        else if (!File::Exists(path)) continueProblem_ = "it holds no saved game: there is no save file " + path;
        else continueProblem_ = "it holds no saved game in " + path;
        DebugLog::Log("continue: slot " + std::to_string(slot) + " is empty");
        return false;
    }
    const int saveNumber = store->GetInt(Key(KeySlot, slot));
    const int levelId = store->GetInt(Key(KeySlotLevel, saveNumber));
    ZoneManager* zones = ZoneManager::Get();
    if (zones != nullptr)
        for (const LevelRecord& level : zones->get_Levels()) {
            // The slot stores the level's id, as SaveProgress took it from the zone manager,
            // whereas LoadLevel wants the build index; the level list translates one into the
            // other.
            if (level.id != levelId) continue;
            restoreOrderIndex = store->GetInt(Key(KeySlotCheckpoint, saveNumber));
            restoreSaveNumber = saveNumber;
            Debug::Log("Continuing in " + level.sceneName + " (build index " + std::to_string(level.buildIndex) +
                       ") at checkpoint " + std::to_string(restoreOrderIndex));
            try {
                zones->LoadLevel(level.buildIndex);
            } catch (const std::exception& e) {
                // A level change under way, or a level the build lacks: nothing to restore into.
                restoreOrderIndex = restoreSaveNumber = -1;
                continueProblem_ = "its level " + level.sceneName + " can't be loaded: " + e.what();
                Debug::LogWarning(Prefixed("can't continue slot ") + std::to_string(slot) + ": " + e.what());
                return false;
            }
            // Slot 1's game goes on: saving over it keeps nothing aside. (Saves go to slot 1
            // only, so another slot's game continued still keeps slot 1's aside.)
            if (slot == 1) slotClaimed_ = true;
            return true;
        }
    continueProblem_ = "it names level " + std::to_string(levelId) + ", which the level list lacks";
    Debug::LogWarning(Prefixed("slot ") + std::to_string(slot) + " names level " + std::to_string(levelId) +
                      ", which the level list lacks");
    return false;
}

void SaveGameManager::HandleLevelLoaded(GameEventId, Ref<GameObject>, GameEventArgs*) {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return;
    // Resetting or restoring the world can destroy this manager. The reference is tested after
    // such calls, before a member is touched again.
    const Ref<SaveGameManager> self(this);
    if (zones->IsOnDefaultLevel()) {
        // Arriving on the default level drops a pending continue, so a game started from there
        // later isn't put at an old checkpoint.
        restoreOrderIndex = -1;
        InputWrapper::SetMenuInputMode(false);
        InputWrapper::SetInputEnabled(false);
        if (DeveloperSwitchClearsInsights()) DeleteViewedInsightKeys();
    } else if (zones->get_IsLoading()) {
        // The level is being left: a continue waiting for the next level must not be restored
        // into this one, nor slot 1 written for it.
        return;
    } else {
        const int zoneId = zones->get_CurrentZoneId();
        // A zone is entered again (back through its volume, or after a respawn) in the same level:
        // that is no fresh start, and slot 1 keeps its checkpoint.
        const bool firstStart = startedZones_.insert(zoneId).second;
        // An index of 0 is not restored: a game saved before its first checkpoint takes the fresh
        // start below, provided the zone hasn't been started since the load.
        if (restoreOrderIndex > 0) {
            ResetWorldState();
            if (self) RestoreCheckpointState();
        } else if (firstStart) {
            ResetWorldState();
            if (!self) return;
            UnlockLevel(std::to_string(zoneId));
            restoreOrderIndex = -1;
            // The null checkpoint writes index 0 for the zone just entered.
            SaveProgress(Ref<Checkpoint>());
            ResetCameras();
            // SaveProgress can return false before it saves, for instance when the previous game
            // couldn't be kept. This call still sends the level unlock made above.
            if (AsyncSaveWriter* store = GetSaveStorage()) store->Save();
        }
    }
    if (!self) return;
    // Reached from the default level as well as from a zone, and it acts only while the timer
    // isn't running. The stored total is read before the timer starts, and a negative one counts
    // as 0.
    if (!playTimer.IsRunning()) {
        basePlayTime = std::max(0.0f, GetPlayTime());
        playTimer.Start();
    }
}

void SaveGameManager::ResetWorldState() {
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones != nullptr ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (zone) {
        const Ref<GameObject> root = zone->gameObject();
        // Ids are ensured before the other passes, since the checkpoints record object ids two
        // lines further on. The clone registry is rebuilt last, once the templates have been
        // prepared.
        ZoneActivity::ForEachInZone<UniqueObjectId>(root, [](const Ref<UniqueObjectId>& id) { id->EnsureId(); });
        ZoneActivity::ForEachInZone<CauseAndEffectSystem>(root, [](const Ref<CauseAndEffectSystem>& s) { s->RefreshReferences(); });
        ZoneActivity::ForEachInZone<Checkpoint>(root, [](const Ref<Checkpoint>& c) { c->RecordObjectIds(); });
        ZoneActivity::ForEachInZone<CheckpointRestoreClone>(root, [](const Ref<CheckpointRestoreClone>& c) { c->PrepareTemplate(); });
        CheckpointRestoreClone::RebuildRegistry();
    }
    girlAlternateStart = foxAlternateStart = false;
    girlOverrideAnchor = foxOverrideAnchor = Ref<GameObject>();
    WindManager::SetWind(0.0f);
    // Switching characters runs game code that may take the zone (or this manager) away.
    const Ref<SaveGameManager> self(this);
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->ResetToGirl();
    if (!self) return;
    // Emptied even when there is no zone, so that objects of an earlier level don't stay listed.
    levelSpawnPoints.clear();
    trackedObjects.clear();
    // Tested a second time because the character switch above may have destroyed the zone.
    if (zone) {
        ZoneActivity::FillInZone<CharacterSpawnPoint>(zone->gameObject(), levelSpawnPoints);
        ZoneActivity::ForEachInZone<CauseAndEffectSystem>(
            zone->gameObject(), [this](const Ref<CauseAndEffectSystem>& s) { trackedObjects.push_back(s->gameObject()); });
    }
    // Looked up after ResetToGirl, so that the camera is taken from the avatar that is active once
    // the switch is done.
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
    framingCamera = avatar ? avatar->GetComponent<PairFramingCamera>() : Ref<PairFramingCamera>();
    CES2ReturnCameraShotEffect::ResetShotInProgress();
}

// Keeps one entry per game object: adding a second component of an object already listed changes
// nothing.
void SaveGameManager::AddTrackedObject(const Ref<Component>& component) {
    if (!component) return;
    const Ref<GameObject> go = component->gameObject();
    if (std::find(trackedObjects.begin(), trackedObjects.end(), go) == trackedObjects.end()) trackedObjects.push_back(go);
}

void SaveGameManager::RemoveTrackedObject(const Ref<Component>& component) {
    // A component still active in its zone keeps its object listed, so the removal has an effect
    // only once the component has stopped taking part.
    if (!component || ZoneActivity::IsComponentActiveInZone(component)) return;
    const auto it = std::find(trackedObjects.begin(), trackedObjects.end(), component->gameObject());
    if (it != trackedObjects.end()) trackedObjects.erase(it);
}

void SaveGameManager::ResetCameras() {
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
    if (!avatar) {
        Debug::LogError("SaveGameManager: no active avatar to reset the cameras of");
        return;
    }
    if (const Ref<PairFramingCamera> camera = avatar->GetComponent<PairFramingCamera>()) {
        camera->set_FramingEnabled(true);
        // Back to its first-frame state, so that the next frame lands on the pair where they
        // start rather than gliding over from where the camera last was.
        camera->ResetIfEnabled();
        camera->SetScriptedOffsets(framingVectorA, framingVectorB, framingVectorC);
        // The field of view stays 0 until a snapshot supplies one, and applying 0 would be
        // meaningless; the camera then keeps the view it has.
        if (framingFieldOfView > 0.0f)
            if (const Ref<ScreenAspectFitter> fitter = avatar->GetComponentInChildren<ScreenAspectFitter>(true))
                fitter->ApplyAspectFieldOfView(framingFieldOfView);
        // A copy: removing edits the camera's list.
        const std::vector<Ref<GameObject>> extras = camera->get_ExtraTargets();
        // The camera is tested on each pass, as removing a target may run code that destroys it.
        // The avatar is tested again between the steps below for the same reason.
        for (const Ref<GameObject>& target : extras)
            if (camera) camera->RemoveTarget(target);
    } else {
        Debug::LogError("SaveGameManager: the active avatar has no framing camera");
    }
    if (!avatar) return;
    if (const Ref<SmoothLookAt> look = avatar->GetComponent<SmoothLookAt>()) look->ResetMotion();
    if (const Ref<OverlayController> overlays = avatar->GetComponentInChildren<OverlayController>(true)) {
        overlays->ResetOverlays();
        if (const Ref<OverlayQuad> quad = overlays ? overlays->get_Quad() : Ref<OverlayQuad>()) quad->ApplyTexture();
    }
    if (!avatar) return;
    if (const Ref<CameraTargetSwitcher> switcher = avatar->GetComponent<CameraTargetSwitcher>()) switcher->End();
    if (!avatar) return;
    if (const Ref<CameraShot> shot = avatar->GetComponent<CameraShot>()) shot->Prepare();
}

void SaveGameManager::ClearStorage() {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) {
        DebugLog::Log("clear: no save storage");
        return;
    }
    store->DeleteAll();
}

void SaveGameManager::OnHandlerMessage(int message) {
    switch (message) {
        // A performed load and a failed restore are handled alike: the options are read again from
        // whatever the store now holds, and the menu goes back one panel.
        case PlatformMessage::kSaveLoadPerformed:
        case PlatformMessage::kDesktopRestoreFailed:
            ResetOptionsAndDefaults();
            if (GameRoot::get_HasInstance())
                if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->BackToParentPanel();
            break;
        case kMenuFlowMessageA:
            DebugLog::Log("platform message 10");
            if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ShowMenuPopup(3);
            break;
        case kMenuFlowMessageB:
            if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ShowMenuPopup(2);
            DebugLog::Log("platform message 11");
            break;
        case PlatformMessage::kControllerJoined:
            // The reloader may not have been set, and calling an empty std::function throws, hence
            // the test before the call.
            if (const auto& reload = OptionSettings::reloaders().controllers) reload();
            break;
        // A new storage (12) needs nothing: the storage is fetched at each use.
        default: break;
    }
}

void SaveGameManager::ResetOptionsAndDefaults() {
    if (const auto& reload = OptionSettings::reloaders().all) reload();
    if (AsyncSaveWriter* store = GetSaveStorage()) GameRoot::BroadcastLoadSettings(store);
    // With refreshTime false, an insight unlocked already is left as it is, so running this after
    // each load or restore does no harm. The unlocks change the store in memory and go to disk
    // with a later save.
    UnlockInsight(kDefaultInsightA, false, true);
    UnlockInsight(kDefaultInsightB, false, true);
}

void SaveGameManager::OnEnable() {
    // Asking never makes a root: a manager in a scene without the game does nothing.
    if (!GameRoot::get_HasInstance()) return;
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        bus->AddListener(GameEventHandler::Bind(this, &SaveGameManager::HandleLevelLoaded), GameEventId::ZoneChanged);
        listening_ = true;
    }
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    }
}

void SaveGameManager::OnDisable() {
    // During shutdown the root may be gone before this component; there is then nothing to
    // unregister from. The flags are cleared regardless, so a later OnEnable starts from a known
    // state.
    if (listening_ && GameRoot::get_HasInstance())
        if (EventManager* bus = GameRoot::Find<EventManager>())
            bus->RemoveListener(GameEventHandler::Bind(this, &SaveGameManager::HandleLevelLoaded), GameEventId::ZoneChanged);
    listening_ = false;
    if (registered_ && GameRoot::get_HasInstance())
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    registered_ = false;
}

// Loading the same level again therefore also counts as a fresh start for its zones.
void SaveGameManager::OnLevelWasLoaded(int) { startedZones_.clear(); }

void SaveGameManager::OnApplicationQuit() {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return;
    // A quit before the slot's start-up load (a signal during boot): the table is not the
    // player's yet, and saving it would write it over a file.
    if (const SaveSlot* slot = SaveSlotStartup::FindCurrentSlot(); slot != nullptr && slot->get_Request() == SaveSlot::kLoad)
        return;
    // Comes before the save so that the seconds played since the last one are in the file. The
    // save is waited for because no later frame will come to finish it.
    AccumulatePlayTime();
    SaveAndWait(*store);
}

}  // namespace game
