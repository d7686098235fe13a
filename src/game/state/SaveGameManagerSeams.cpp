// The save game manager's operations that the checkpoints and the cause-and-effect systems
// call: the slot save (in its least form) and the list of tracked objects.
#include <algorithm>
#include <string>

#include "engine/object/Transform.h"
#include "game/state/AsyncSaveWriter.h"
#include "game/state/Checkpoint.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"

namespace game {

namespace {
constexpr const char* kKeySlotLevel = "slot_level";
constexpr const char* kKeySlotCheckpoint = "slot_checkpoint";
constexpr const char* kKeySlot = "slot";
constexpr const char* kKeyLastSaveNumber = "last_save_number";
constexpr int kWrittenSlot = 1;
}  // namespace

void SaveGameManager::SaveProgress(const Ref<Checkpoint>& checkpoint) {
    AsyncSaveWriter* storage = GetSaveStorage();
    ZoneManager* zones = ZoneManager::Get();
    if (storage == nullptr || zones == nullptr || !zones->get_CurrentZone()) return;
    const std::string number = std::to_string(kWrittenSlot);
    storage->Set(kKeySlotLevel + number, SaveValue(int32_t(zones->get_CurrentZoneId())));
    storage->Set(kKeySlotCheckpoint + number, SaveValue(int32_t(checkpoint ? checkpoint->orderIndex : 0)));
    storage->Set(kKeySlot + number, SaveValue(int32_t(kWrittenSlot)));
    storage->Set(kKeyLastSaveNumber, SaveValue(int32_t(kWrittenSlot)));
    storage->Save();
}

void SaveGameManager::AddTrackedObject(const Ref<Component>& component) {
    if (!component) return;
    const Ref<GameObject> object = component->gameObject();
    if (std::find(trackedObjects.begin(), trackedObjects.end(), object) == trackedObjects.end())
        trackedObjects.push_back(object);
}

void SaveGameManager::RemoveTrackedObject(const Ref<Component>& component) {
    if (!component) return;
    // A system whose object still takes part in its zone (its component alone was switched off,
    // or an activation volume hides it) stays tracked.
    if (ZoneActivity::IsComponentActiveInZone(component)) return;
    const auto it = std::find(trackedObjects.begin(), trackedObjects.end(), component->gameObject());
    if (it != trackedObjects.end()) trackedObjects.erase(it);
}

}  // namespace game
