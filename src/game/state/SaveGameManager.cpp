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
