#include "game/triggers/NextLevelTrigger.h"

#include <exception>
#include <string>

#include "engine/object/Debug.h"
#include "game/state/ZoneManager.h"

namespace game {

void NextLevelTrigger::OnAcceptedEnter(const Ref<Collider>& /*other*/) {
    ZoneManager* zones = ZoneManager::Get();
    if (!zones || zones->get_IsLoading()) return;
    try {
        zones->LoadNextLevel();
    } catch (const std::exception& e) {
        // A refused change must not escape the physics step's trigger messages.
        Debug::Log(std::string("NextLevelTrigger: ") + e.what());
    }
}

}  // namespace game
