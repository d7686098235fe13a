#pragma once
// A level with zones that carry clocks, for the clock, the zone blenders and the reactions:
// the motor tests' game root (it brings the zone manager), zones made on demand, each with a
// stopped clock unless asked otherwise, and the day's curve with flat anchors every six hours.
#include "../../characters/motor/MotorTestSupport.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace timeofdaytest {

using namespace motortest;

class TimeOfDayTest : public MotorTest {
protected:
    // A zone volume with its clock; not entered.
    Ref<TimeOfDayClock> MakeZone(const std::string& name, float hour, bool running = false) {
        const Ref<GameObject> zoneObject = GameObject::Create(name);
        const Ref<TimeOfDayClock> clock = zoneObject->AddComponent<TimeOfDayClock>();
        clock->Running = running;
        clock->Hour = hour;
        zoneObject->AddComponent<ZoneTrigger>();
        return clock;
    }
    static void Enter(const Ref<TimeOfDayClock>& clock) {
        ZoneManager::Get()->OnZoneEnter(clock->GetComponent<ZoneTrigger>());
    }
    // Flat keys at 0, 6, 12, 18 and 24 with the values 0 to 4: between two anchors the curve
    // eases from one to the next, so at 9:00 it is half-way.
    static AnimationCurve DayCurve(float firstHour = 0.0f) {
        std::vector<Keyframe> keys;
        for (int i = 0; i <= 4; ++i) keys.emplace_back(firstHour + 6.0f * i, float(i), 0.0f, 0.0f);
        return AnimationCurve(keys);
    }
    // The eased factor a flat-keyed segment gives at fraction f of its length.
    static float Eased(float f) { return f * f * (3.0f - 2.0f * f); }
};

}  // namespace timeofdaytest
