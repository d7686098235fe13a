#include "game/state/ZoneTrigger.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/object/ReflectionMath.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/GameManager.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/core/CullingMarkers.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/presentation/camera/AvatarReattachListener.h"
#include "game/state/ZoneManager.h"

namespace game {

void ZoneTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("zoneId", zoneId);
    r.Field("avatarTarget", avatarTarget);
    r.Field("isRestricted", isRestricted);
    r.Field("usesAlternateVariant", usesAlternateVariant);
    r.Field("colour", colour);
    r.Field("trace", trace);
    r.Field("traceExtra", traceExtra);
    r.Field("noCullingGroup", noCullingGroup);
}

void ZoneTrigger::Trace(const std::string& text) const {
    if (trace) DebugLog::Log(text);
}

void ZoneTrigger::Awake() {
    Trace("ZoneTrigger start: " + gameObject()->name());
    timeOfDay = FindClock();
    if (noCullingGroup) return;
    cullingSwitch = std::make_unique<ConsoleVariable>(kCullingSwitchName, 1, 1);
    if (cullingSwitch->get_IntValue() > 0 && !GetComponent<DistanceCullingGroup>())
        gameObject()->AddComponent<DistanceCullingGroup>();
}

Ref<TimeOfDayClock> ZoneTrigger::FindClock() const {
    // While the volume wakes, the engine may not count its children active yet: what counts is
    // that every object from the clock's up to the volume is switched on.
    for (const Ref<TimeOfDayClock>& clock : GetComponentsInChildren<TimeOfDayClock>(true)) {
        bool switchedOn = true;
        for (Ref<Transform> t = clock->transform(); switchedOn && t && t != transform(); t = t->parent())
            switchedOn = t->gameObject()->activeSelf();
        if (switchedOn) return clock;
    }
    return Ref<TimeOfDayClock>();
}

void ZoneTrigger::OnEnable() { Trace("ZoneTrigger enabled: " + gameObject()->name()); }

void ZoneTrigger::OnDisable() {
    Trace("ZoneTrigger disabled: " + gameObject()->name());
    // The engine ends the pairs without exits; a volume switched on again is refilled by entries.
    inside_.clear();
    // Nor does a level replaced (leaving to the title) send its volumes exits: the zone they made
    // current goes with the last of them, else entering it again (that level continued) would
    // look like staying in it, never be announced, and the loading screen would wait for good.
    ZoneManager* zones = ZoneManager::Get();
    if (zones != nullptr && zones->get_CurrentZoneId() == zoneId && !ZoneHeldElsewhere())
        zones->ClearCurrentZone(Ref<ZoneTrigger>(this));
}

void ZoneTrigger::OnTriggerStay(Ref<Collider> /*other*/) {
    if (traceExtra) Trace("ZoneTrigger stay: " + gameObject()->name());
}

void ZoneTrigger::PruneInside() {
    std::erase_if(inside_, [](const Ref<Collider>& c) {
        return !c || !c->enabled() || !c->gameObject()->activeInHierarchy();
    });
}

bool ZoneTrigger::HasCollidersInside() { return CollidersInside() > 0; }

int ZoneTrigger::CollidersInside() {
    PruneInside();
    return static_cast<int>(inside_.size());
}

bool ZoneTrigger::ZoneHeldElsewhere() const {
    for (const Ref<ZoneTrigger>& volume : Object::FindObjectsOfType<ZoneTrigger>())
        if (volume && volume.get() != this && volume->zoneId == zoneId && volume->isActiveAndEnabled() &&
            volume->HasCollidersInside())
            return true;
    return false;
}

void ZoneTrigger::OnTriggerEnter(Ref<Collider> other) {
    Trace("ZoneTrigger enter: " + gameObject()->name());
    // Counted whatever follows: the zone stays current until the last of them has left.
    if (other && std::find(inside_.begin(), inside_.end(), other) == inside_.end()) inside_.push_back(other);
    if (!avatarTarget) {
        SetupFault::Report(*this, "ZoneTrigger without an avatar target: entries are ignored");

        return;
    }
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || zones->get_CurrentZoneId() == zoneId) return;
    const Ref<ZoneTrigger> self(this);
    zones->EnterZoneTrigger(self);
    // The zone's handlers may have switched this volume off or destroyed it.
    if (!self) return;
    AvatarReattachListener::AttachTo(avatarTarget);
    if (PlayerAvatarManager* avatars = AvatarReattachListener::GetManager()) avatars->RefreshNow();
    if (GameManager::get_HasInstance()) GameManager::get_Instance()->set_SwitchingBlocked(false);
    if (const Ref<HealthPool> vitals = CharacterLookup::GetHealthPool()) vitals->set_Enabled(true);
}

void ZoneTrigger::OnTriggerExit(Ref<Collider> other) {
    Trace("ZoneTrigger exit: " + gameObject()->name());
    const auto it = std::find(inside_.begin(), inside_.end(), other);
    if (it != inside_.end()) inside_.erase(it);
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || zones->get_CurrentZoneId() != zoneId) return;
    // Something still inside keeps the zone: a character, or one in another volume of it.
    if (HasCollidersInside() || ZoneHeldElsewhere()) return;
    zones->ClearCurrentZone(Ref<ZoneTrigger>(this));
}

}  // namespace game
