/*
 * Looks up the settings store in two steps, manager first and storage second, logging which was
 * absent. Callers must be ready for null.
 */
#include "game/ui/panels/OptionsPage.h"

#include <string>

#include "game/core/DebugLog.h"
#include "game/state/SaveGameManager.h"

namespace game {

AsyncSaveWriter* OptionsPage::SettingsStore(const char* page) {
    if (!SaveGameManager::GetRegistered()) {
        DebugLog::Log(std::string(page) + ": no save game manager");
        return nullptr;
    }
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    if (store == nullptr) DebugLog::Log(std::string(page) + ": no settings store");
    return store;
}

}  // namespace game
