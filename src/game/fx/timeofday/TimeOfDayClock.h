#pragma once
// A zone's clock: the hour runs at `SecondsPerHour` while `Running`, wraps at 24 (a new day),
// announces at most one phase a frame (midnight, dawn, noon, dusk) and every explicit setting,
// wears health down by its exposure curve of the hour, keeps its follower on the girl and holds
// the flag that freezes the ambient light and fog.
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class TimeOfDayClock;

// The phase codes of the clock's events.
enum class TimeOfDayPhase : int { Midnight = 0, Dawn = 1, Noon = 2, Dusk = 3, TimeSet = 4 };

class TimeOfDayEventArgs : public GameEventArgs {
public:
    static constexpr int kMidnight = 0;
    static constexpr int kDawn = 1;
    static constexpr int kNoon = 2;
    static constexpr int kDusk = 3;
    static constexpr int kSet = 4;
    explicit TimeOfDayEventArgs(int phase) : Phase(phase) {}
    int GetPhase() const { return Phase; }
    int Phase = 0;
};

using TimeOfDayEventHandler = Delegate<void(TimeOfDayClock*, TimeOfDayEventArgs*)>;

class TimeOfDayClock : public MonoBehaviour {
    ENGINE_COMPONENT(TimeOfDayClock, MonoBehaviour)
public:
    static constexpr const char* kPhaseLogText = "Time of day: ";

    TimeOfDayClock() = default;
    void Reflect(Reflector& r) override;

    float GetHour() const { return Hour; }
    float get_Hour() const { return Hour; }
    int get_Day() const { return Day; }
    void set_Day(int day) { Day = day; }
    int get_DayCount() const { return Day; }
    bool IsDaytime() const { return DawnHour <= Hour && Hour < DuskHour; }
    bool get_LightingFrozen() const { return LightingFrozen; }
    void set_LightingFrozen(bool frozen) { LightingFrozen = frozen; }
    void set_ReactionsSuspended(bool frozen) { set_LightingFrozen(frozen); }
    // Hour and previous hour become `hourOfDay` (wrapped by the next running frame); the day
    // count grows by `days`; phase 4 for the listeners.
    void SetTime(int days, float hourOfDay);
    // The current zone's clock drains health; clocks of other loaded zones only keep time.
    bool IsCurrentZoneClock() const;
    static const char* PhaseName(int phase);

    bool Running = true;
    bool LightingFrozen = false;
    float Hour = 12.0f;
    float SecondsPerHour = 10.0f;
    AnimationCurve ExposureCurve;
    float PreviousHour = -1.0f;
    int Day = 1;
    float DawnHour = 6.0f;
    float DuskHour = 18.0f;
    Ref<GameObject> Follower;

    TimeOfDayEventHandler PhaseChanged;

    // The names the node graphs were written with.
    bool& running = Running;
    bool& reactionsSuspended = LightingFrozen;
    float& hour = Hour;
    float& secondsPerHour = SecondsPerHour;
    float& previousHour = PreviousHour;
    int& dayCount = Day;
    float& dawnHour = DawnHour;
    float& duskHour = DuskHour;

protected:
    void Update() override;

private:
    void LogPhase(int phase);
    void Drain();
    void Raise(int phase);
};

}  // namespace game
