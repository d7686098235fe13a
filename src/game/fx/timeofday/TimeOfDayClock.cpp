#include "game/fx/timeofday/TimeOfDayClock.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/CharacterId.h"
#include "game/core/DebugLog.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void TimeOfDayClock::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("Running", Running);
    r.Field("LightingFrozen", LightingFrozen);
    r.Field("Hour", Hour);
    r.Field("SecondsPerHour", SecondsPerHour);
    r.Field("ExposureCurve", ExposureCurve);
    r.Field("PreviousHour", PreviousHour);
    r.Field("Day", Day);
    r.Field("DawnHour", DawnHour);
    r.Field("DuskHour", DuskHour);
    r.Field("Follower", Follower);
}

void TimeOfDayClock::Update() {
    PreviousHour = Hour;
    // An hour of zero seconds would turn the hour into NaN: the clock holds still instead.
    if (Running && SecondsPerHour != 0.0f) {
        Hour = std::fabs(Hour + Time::deltaTime() / SecondsPerHour);
        if (Hour >= 24.0f) {
            Hour = std::fmod(Hour, 24.0f);
            ++Day;
        }
    }
    if (ExposureCurve.length() > 0 && IsCurrentZoneClock()) Drain();

    if (Hour >= 0.0f && Hour < 1.0f && PreviousHour > 23.0f) Raise(TimeOfDayEventArgs::kMidnight);
    else if (Hour >= DawnHour && PreviousHour < DawnHour) Raise(TimeOfDayEventArgs::kDawn);
    else if (Hour >= 12.0f && PreviousHour < 12.0f) Raise(TimeOfDayEventArgs::kNoon);
    else if (Hour >= DuskHour && PreviousHour < DuskHour) Raise(TimeOfDayEventArgs::kDusk);

    if (Follower) {
        if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl))
            Follower->transform()->set_position(girl->transform()->position());
    }
}

bool TimeOfDayClock::IsCurrentZoneClock() const {
    const Ref<ZoneTrigger> zone = ZoneManager::CurrentZoneOfRoot();
    return zone && zone->get_TimeOfDay().get() == this;
}

void TimeOfDayClock::Drain() {
    if (SecondsPerHour == 0.0f) return;
    const float amount = ExposureCurve.Evaluate(Hour) * Time::deltaTime() / SecondsPerHour;
    // The cold wears health down; a curve below 0 never heals.
    if (!(amount > 0.0f)) return;
    // A copy of its own: a depleted health may load or destroy objects.
    const std::vector<Ref<Health>> found = Object::FindObjectsOfType<Health>();
    for (const Ref<Health>& health : found)
        if (health && health->isActiveAndEnabled()) health->Damage(amount);
}

void TimeOfDayClock::SetTime(int days, float hourOfDay) {
    Hour = PreviousHour = hourOfDay;
    Day += days;
    Raise(TimeOfDayEventArgs::kSet);
}

const char* TimeOfDayClock::PhaseName(int phase) {
    switch (phase) {
        case TimeOfDayEventArgs::kMidnight: return "Midnight";
        case TimeOfDayEventArgs::kDawn: return "Dawn";
        case TimeOfDayEventArgs::kNoon: return "Noon";
        case TimeOfDayEventArgs::kDusk: return "Dusk";
        case TimeOfDayEventArgs::kSet: return "TimeSet";
        default: return "?";
    }
}

void TimeOfDayClock::LogPhase(int phase) { DebugLog::Log(std::string(kPhaseLogText) + PhaseName(phase)); }

// Every phase is logged; the clock writes its line itself rather than listening to its own event,
// so the event's listeners are only the ones that came from outside.
void TimeOfDayClock::Raise(int phase) {
    LogPhase(phase);
    if (!PhaseChanged) return;
    TimeOfDayEventArgs args(phase);
    PhaseChanged(this, &args);
}

}  // namespace game
