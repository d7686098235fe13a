#include "game/state/SaveGameManager.h"

#include "game/core/platform/SaveSlot.h"

namespace game {

AsyncSaveWriter* SaveGameManager::GetSaveStorage() {
    SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
    return slot != nullptr ? slot->get_Store() : nullptr;
}

}  // namespace game
