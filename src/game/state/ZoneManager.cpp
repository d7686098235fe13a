#include "game/state/ZoneManager.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/state/ZoneTrigger.h"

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

Ref<ZoneTrigger> ZoneManager::get_CurrentZone() const { return currentZone_.As<ZoneTrigger>(); }

void ZoneManager::EnterZoneTrigger(const Ref<ZoneTrigger>& zone) {
    if (!zone) return;
    SetZone(zone->get_ZoneId());
    OnZoneEnter(zone);
}

bool ZoneManager::OnZoneEnter(const Ref<ZoneTrigger>& zone) {
    if (!zone) return false;
    SetZone(zone->get_ZoneId());
    currentZone_ = Ref<Object>(zone.get());
    return true;
}

void ZoneManager::ClearCurrentZone(const Ref<ZoneTrigger>& zone) {
    if (!zone) return;
    currentZoneId_ = -1;
    currentZone_ = Ref<Object>();
}

void ZoneManager::OnUpdate() {
    if (currentZoneId_ == announcedZoneId_) return;
    announcedZoneId_ = currentZoneId_;
    if (currentZoneId_ == -1) return;
    if (EventManager* bus = EventManager::Get())
        bus->Dispatch(GameEventId(kZoneChangedEvent), Ref<GameObject>(), EventManager::get_EmptyArgs());
}

}  // namespace game
