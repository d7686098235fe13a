#include "game/state/ZoneTrigger.h"

#include "engine/object/Reflection.h"
#include "engine/object/GameObject.h"
#include "game/fx/TimeOfDayClock.h"
#include "game/state/ZoneManager.h"

namespace game {

Ref<TimeOfDayClock> ZoneTrigger::get_TimeOfDay() const { return gameObject()->GetComponent<TimeOfDayClock>(); }

void ZoneTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("zoneId", zoneId);
    r.Field("isRestricted", isRestricted);
    r.Field("usesAlternateVariant", usesAlternateVariant);
}

void ZoneTrigger::OnTriggerEnter(Ref<Collider> /*other*/) {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || zones->get_CurrentZoneId() == zoneId) return;
    zones->EnterZoneTrigger(Ref<ZoneTrigger>(this));
}

void ZoneTrigger::OnTriggerExit(Ref<Collider> /*other*/) {
    ZoneManager* zones = ZoneManager::Get();
    if (zones != nullptr && zones->get_CurrentZoneId() == zoneId) zones->ClearCurrentZone(Ref<ZoneTrigger>(this));
}

}  // namespace game
