#include "game/state/ZoneManager.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

ZoneManager* ZoneManager::Get() {
    return GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<ZoneManager>() : nullptr;
}

void ZoneManager::SetZone(int zoneId) {
    // Re-entering the zone announced last announces it again.
    if (zoneId == announcedZoneId_) announcedZoneId_ = -1;
    currentZoneId_ = zoneId;
    if (EventManager* bus = EventManager::Get())
        bus->Dispatch(GameEventId(kZoneSetEvent), Ref<GameObject>(), EventManager::get_EmptyArgs());
}

}  // namespace game
