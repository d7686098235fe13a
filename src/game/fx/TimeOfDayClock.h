#pragma once
// A zone's clock: the hour runs at `secondsPerHour` while `running`, wraps at 24 (a new day)
// and announces the phases it crosses (midnight, dawn, noon, dusk) and an explicit setting.
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class TimeOfDayClock;

class TimeOfDayEventArgs : public GameEventArgs {
public:
    static constexpr int kMidnight = 0;
    static constexpr int kDawn = 1;
    static constexpr int kNoon = 2;
    static constexpr int kDusk = 3;
    static constexpr int kSet = 4;
    explicit TimeOfDayEventArgs(int phase) : Phase(phase) {}
    int Phase = 0;
};

using TimeOfDayEventHandler = Delegate<void(TimeOfDayClock*, TimeOfDayEventArgs*)>;

class TimeOfDayClock : public MonoBehaviour {
    ENGINE_COMPONENT(TimeOfDayClock, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float get_Hour() const { return hour; }
    float GetHour() const { return hour; }
    int get_DayCount() const { return dayCount; }
    bool IsDaytime() const { return dawnHour <= hour && hour < duskHour; }
    void set_ReactionsSuspended(bool v) { reactionsSuspended = v; }
    // Hour and previous hour become `hourOfDay`; the day count grows by `days`; phase 4.
    void SetTime(int days, float hourOfDay);

    bool running = true;
    bool reactionsSuspended = false;
    float hour = 12.0f;
    float secondsPerHour = 10.0f;
    float previousHour = -1.0f;
    int dayCount = 1;
    float dawnHour = 6.0f;
    float duskHour = 18.0f;

    TimeOfDayEventHandler PhaseChanged;

protected:
    void Update() override;

private:
    void Raise(int phase);
};

}  // namespace game
