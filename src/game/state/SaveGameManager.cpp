#include "game/state/SaveGameManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/DebugTeleport.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/core/platform/SaveSlot.h"
#include "game/state/AsyncSaveWriter.h"
#include "game/data/diagnostics/DebugLog.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"
#include "game/ui/InGameUIManager.h"

namespace game {

namespace {

constexpr int kPlaying = 3;
constexpr int kPaused = 4;
constexpr int kRespawnPrompt = 7;
constexpr int kRespawnCountdown = 8;

Ref<HealthPool> Pool() { return GameRoot::get_HasInstance() ? GameRoot::GetManager<HealthPool>() : Ref<HealthPool>(); }

Ref<CharacterAnimBase> ControllerOf(int id) { return CharacterLookup::GetCharacterComponent<CharacterAnimBase>(id); }

// A character that left a replacement body takes its place again (the body goes, the
// character is shown), and rides no platform.
void BringBack(int id) {
    const Ref<CharacterAnimBase> controller = ControllerOf(id);
    if (!controller) return;
    if (controller->get_ReplacementBody()) {
        controller->DestroyReplacementBody();
        if (controller) controller->gameObject()->SetActive(true);
    }
    if (controller) controller->LeaveAllPlatforms();
}

// Puts the character where its spawn point stands, facing the spawn point's way, at rest.
void PlaceAtSpawnPoint(int id) {
    const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
    const Ref<GameObject> anchor = CharacterLookup::GetSpawnPoint(id);
    if (!character || !anchor) return;
    const Ref<CharacterSpawnPoint> point = anchor->GetComponent<CharacterSpawnPoint>();
    character->transform()->SetPositionAndRotation(anchor->transform()->position(), anchor->transform()->rotation());
    if (const Ref<VelocityTracker> tracker = character->GetComponent<VelocityTracker>()) tracker->Reset();
    if (!character) return;
    SettleCharacterController(character);
    if (const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>(); controller && point)
        controller->SetFacing(point->facing);
}

}  // namespace

namespace SaveLinks {
void RestoreLighting() {
    if (const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered()) saves->BeginCheckpointRestart();
}
}  // namespace SaveLinks

void SaveGameManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("RestartFromCheckpoint", &SaveGameManager::RestartFromCheckpoint);
}

AsyncSaveWriter* SaveGameManager::GetSaveStorage() {
    SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
    return slot != nullptr ? slot->get_Store() : nullptr;
}

Ref<SaveGameManager> SaveGameManager::GetRegistered() {
    return GameRoot::get_HasInstance() ? GameRoot::GetManager<SaveGameManager>() : Ref<SaveGameManager>();
}

void SaveGameManager::PlaceCharactersAtCheckpoint(int selector, int reason, bool spawnBodies, bool waitForInput) {
    GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr || manager->get_State() != kPlaying) {
        DebugLog::Log("respawn refused: not playing");
        return;
    }
    int id = CharacterLookup::kNone;
    if (selector == kGirlCharacter) id = CharacterLookup::kGirl;
    else if (selector == kFoxCharacter) id = CharacterLookup::kFox;
    else if (selector == kActiveCharacter) id = manager->get_ActiveCharacterKind();
    if (!CharacterLookup::HasCharacter(id)) {
        DebugLog::Log("respawn refused: no such character");
        return;
    }
    const Ref<SaveGameManager> self(this);
    respawnReason = reason;
    InputWrapper::SetInputBlocked(true);
    if (const Ref<HealthPool> pool = Pool()) pool->Reset();
    if (spawnBodies) {
        if (const Ref<CharacterAnimBase> girl = ControllerOf(CharacterLookup::kGirl)) girl->SpawnReplacementBodyAtRest();
        if (const Ref<CharacterAnimBase> fox = ControllerOf(CharacterLookup::kFox)) fox->SpawnReplacementBodyAtRest();
    }
    if (!self) return;
    if (GameManager* m = GameManager::get_ExistingInstance()) {
        m->SetState(waitForInput ? kRespawnPrompt : kRespawnCountdown);
        m->set_SavedTimeScale(1.0f);
    }
    Time::set_timeScale(1.0f);
}

void SaveGameManager::RestartFromCheckpoint() {
    GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr) return;
    if (manager->get_State() == kPaused) {
        const Ref<InGameUIManager> ui = GameRoot::GetManager<InGameUIManager>();
        if (ui && ui->get_MenuDisabled()) manager->SetPaused(false, false);
    } else if (manager->get_State() != kPlaying) {
        DebugLog::Log("restart refused in state " + std::to_string(manager->get_State()));
        return;
    }
    InputWrapper::SetInputBlocked(true);
    if (GameManager* m = GameManager::get_ExistingInstance()) {
        m->SetState(kRespawnCountdown);
        m->set_SavedTimeScale(1.0f);
    }
    Time::set_timeScale(1.0f);
}

void SaveGameManager::BeginCheckpointRestart() {
    // No checkpoint is current yet: the characters start again where their level starts them.
    // Placing one may run game code (the controllers' settling), so each is looked up afresh.
    for (const int id : {CharacterLookup::kGirl, CharacterLookup::kFox}) {
        // One character's fault must not keep the other where it is, nor the game input blocked.
        try {
            BringBack(id);
            PlaceAtSpawnPoint(id);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    if (const Ref<HealthPool> pool = Pool()) pool->Reset();
    ResetCameras();
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->ResetToGirl();
}

void SaveGameManager::ResetCameras() {
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<GameObject> avatar = avatars != nullptr ? avatars->ActiveAvatar() : Ref<GameObject>();
    if (!avatar) return;
    if (const Ref<CameraTargetSwitcher> switcher = avatar->GetComponent<CameraTargetSwitcher>()) switcher->End();
}

}  // namespace game

namespace game {

std::vector<std::string> SaveGameManager::GetUnlockedInsightIds() const {
    const AsyncSaveWriter* store = GetSaveStorage();
    const std::string text = store ? store->GetString(kUnlockedInsightsKey) : unlockedInsights;
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) ids.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

bool SaveGameManager::UnlockInsight(const std::string& id, bool, bool) {
    // A comma would split the id in the stored list.
    if (id.empty() || id.find(',') != std::string::npos) return false;
    const std::vector<std::string> ids = GetUnlockedInsightIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return false;
    AsyncSaveWriter* store = GetSaveStorage();
    std::string text = store ? store->GetString(kUnlockedInsightsKey) : unlockedInsights;
    text += (text.empty() ? "" : ",") + id;
    if (store) store->Set(kUnlockedInsightsKey, SaveValue(text));
    else unlockedInsights = text;
    return true;
}

}  // namespace game
