/*
 * Update advances the hour, then compares it with the hour before the step and raises the phases
 * passed through PhaseChanged. Hour and day count are stored first, so handlers read the new time.
 */
#include "game/fx/TimeOfDayClock.h"

#include <cmath>

#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"

namespace game {

void TimeOfDayClock::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("running", running);
    r.Field("reactionsSuspended", reactionsSuspended);
    r.Field("hour", hour);
    r.Field("secondsPerHour", secondsPerHour);
    r.Field("previousHour", previousHour);
    r.Field("dayCount", dayCount);
    r.Field("dawnHour", dawnHour);
    r.Field("duskHour", duskHour);
}

void TimeOfDayClock::Update() {
    if (!running || secondsPerHour <= 0.0f) return;
    const float before = hour;
    hour = std::fabs(hour + Time::deltaTime() / secondsPerHour);
    bool wrapped = false;
    if (hour >= 24.0f) {
        hour = std::fmod(hour, 24.0f);
        ++dayCount;
        wrapped = true;
    }
    previousHour = before;
    // The start is exclusive and the end inclusive: 5.9 to 6.0 raises dawn, and the next step from
    // 6.0 does not. A wrapped step such as 23.9 to 0.1 covers two ranges, hence the or.
    auto crossed = [&](float mark) { return wrapped ? (before < mark || hour >= mark) : (before < mark && hour >= mark); };
    if (wrapped) Raise(TimeOfDayEventArgs::kMidnight);
    if (crossed(dawnHour)) Raise(TimeOfDayEventArgs::kDawn);
    if (crossed(12.0f)) Raise(TimeOfDayEventArgs::kNoon);
    if (crossed(duskHour)) Raise(TimeOfDayEventArgs::kDusk);
}

void TimeOfDayClock::SetTime(int days, float hourOfDay) {
    hour = previousHour = hourOfDay;
    dayCount += days;
    // Jumping from 5 to 13 raises this phase alone, not dawn or noon.
    Raise(TimeOfDayEventArgs::kSet);
}

void TimeOfDayClock::Raise(int phase) {
    if (!PhaseChanged) return;
    TimeOfDayEventArgs args(phase);
    PhaseChanged(this, &args);
}

}  // namespace game
