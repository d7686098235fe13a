// The zone clock: the pace of the hour, the day count, the phases it raises (one a frame), the
// time set, the exposure that wears health down (only the current zone's clock), and the
// follower on the girl.
#include "game/fx/timeofday/TimeOfDayClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "TimeOfDayTestSupport.h"
#include "game/characters/vitals/Health.h"

using namespace timeofdaytest;

namespace {

class ClockTest : public TimeOfDayTest {
protected:
    // Records every phase the clock raises.
    void Listen(const Ref<TimeOfDayClock>& clock) {
        clock->PhaseChanged += [this](TimeOfDayClock*, TimeOfDayEventArgs* e) { phases.push_back(e->GetPhase()); };
    }
    std::vector<int> phases;
};

TEST_F(ClockTest, ADefaultDayLastsFourMinutesAndAPausedClockStandsStill) {
    const Ref<TimeOfDayClock> clock = MakeZone("Zone", 0.0f, true);
    EXPECT_FLOAT_EQ(clock->SecondsPerHour, 10.0f);
    Time::set_fixedDeltaTime(0.25f);
    Step(1, 0.25f);  // the start
    clock->Hour = 0.0f;
    const int day = clock->get_Day();
    Step(959, 0.25f);
    EXPECT_NEAR(clock->GetHour(), 23.975f, 1e-2f) << "a quarter second short of a full day";
    EXPECT_EQ(clock->get_Day(), day);
    Step(2, 0.25f);  // the sum of 960 quarter-seconds falls a hair short of 24 in floats
    EXPECT_EQ(clock->get_Day(), day + 1) << "240 s make a day";
    EXPECT_LT(clock->GetHour(), 0.03f);

    // Time scale 0: neither the hour nor the exposure moves.
    const Ref<Health> health = GameObject::Create("Walker")->AddComponent<Health>();
    health->set_Current(10.0f);
    clock->ExposureCurve = AnimationCurve({Keyframe(0, 5), Keyframe(24, 5)});
    Enter(clock);
    Time::set_timeScale(0.0f);
    const float hour = clock->GetHour();
    Step(20, 0.25f);
    EXPECT_FLOAT_EQ(clock->GetHour(), hour);
    EXPECT_FLOAT_EQ(health->get_Current(), 10.0f);
    Time::set_timeScale(1.0f);
    Step(4, 0.25f);
    EXPECT_NEAR(health->get_Current(), 10.0f - 5.0f * 1.0f / 10.0f, 1e-4f) << "5 an hour, a tenth of an hour";
}

TEST_F(ClockTest, PhasesAreRaisedOnePerFrameInTheirOrder) {
    const Ref<TimeOfDayClock> clock = MakeZone("Zone", 5.99f, true);
    Step();
    Listen(clock);
    // Each case: one frame from `from`, advancing `step` hours.
    struct Case {
        const char* what;
        float from, step;
        std::vector<int> raised;
        int days;
    } cases[] = {
        {"5.99 to 6.0: dawn", 5.99f, 6.0f - 5.99f, {TimeOfDayEventArgs::kDawn}, 0},
        {"across dawn and noon: dawn only", 5.5f, 7.0f, {TimeOfDayEventArgs::kDawn}, 0},
        {"11.9 to 12.1: noon", 11.9f, 0.2f, {TimeOfDayEventArgs::kNoon}, 0},
        {"17.9 to 18.1: dusk", 17.9f, 0.2f, {TimeOfDayEventArgs::kDusk}, 0},
        {"23.9 to 0.1: midnight", 23.9f, 0.2f, {TimeOfDayEventArgs::kMidnight}, 1},
        {"22.5 across 24: no midnight, but a day", 22.5f, 2.0f, {}, 1},
        {"within the morning: nothing", 7.0f, 0.2f, {}, 0},
    };
    for (const Case& c : cases) {
        phases.clear();
        clock->Hour = c.from;
        clock->SecondsPerHour = (1.0f / 60.0f) / c.step;
        const int day = clock->get_Day();
        Step();
        EXPECT_EQ(phases, c.raised) << c.what << " at " << clock->GetHour();
        EXPECT_EQ(clock->get_Day(), day + c.days) << c.what;
    }
    // Dawn is inclusive, dusk exclusive.
    clock->Running = false;
    for (const auto& [h, day] : {std::pair{5.99f, false}, {6.0f, true}, {17.99f, true}, {18.0f, false}}) {
        clock->Hour = h;
        EXPECT_EQ(clock->IsDaytime(), day) << h;
    }
}

TEST_F(ClockTest, SettingTheTimeRaisesTimeSetAndCountsADay) {
    const Ref<TimeOfDayClock> clock = MakeZone("Zone", 8.0f, true);
    Step();
    Listen(clock);
    const int day = clock->get_Day();
    clock->SetTime(1, 12.0f);
    EXPECT_EQ(phases, std::vector<int>{TimeOfDayEventArgs::kSet}) << "the time set, not noon";
    EXPECT_EQ(clock->get_Day(), day + 1);
    EXPECT_FLOAT_EQ(clock->PreviousHour, 12.0f);
    phases.clear();
    Step();
    EXPECT_TRUE(phases.empty()) << "the jump itself is no crossing";
    // Stopped, an hour of 24 waits for the clock to run; then it wraps and counts the day.
    clock->Running = false;
    clock->SetTime(0, 24.5f);
    Step();
    EXPECT_FLOAT_EQ(clock->GetHour(), 24.5f);
    clock->Running = true;
    Step();
    EXPECT_NEAR(clock->GetHour(), 0.5f, 0.01f);
    EXPECT_EQ(clock->get_Day(), day + 2);
}

TEST_F(ClockTest, ANegativeHourLengthFallsThenRises) {
    const Ref<TimeOfDayClock> clock = MakeZone("Zone", 0.05f, true);
    clock->SecondsPerHour = -1.0f / 60.0f / 0.02f;  // -0.02 hours a frame
    Step();
    EXPECT_NEAR(clock->GetHour(), 0.03f, 1e-4f);
    Step(2);
    EXPECT_NEAR(clock->GetHour(), 0.01f, 1e-4f);
    Step();
    EXPECT_NEAR(clock->GetHour(), 0.01f, 1e-4f) << "|0.01 - 0.02|";
    Step();
    EXPECT_NEAR(clock->GetHour(), 0.01f, 1e-4f) << "|-0.01|: it climbs again";
    // A zero hour length holds the clock instead of turning the hour into NaN.
    clock->SecondsPerHour = 0.0f;
    Step();
    EXPECT_NEAR(clock->GetHour(), 0.01f, 1e-4f);
}

TEST_F(ClockTest, OnlyTheCurrentZonesClockDrainsAndACurveBelowZeroNeverHeals) {
    const Ref<TimeOfDayClock> east = MakeZone("East", 12.0f);
    const Ref<TimeOfDayClock> west = MakeZone("West", 12.0f);
    for (const Ref<TimeOfDayClock>& clock : {east, west}) {
        clock->SecondsPerHour = 1.0f;
        clock->ExposureCurve = AnimationCurve({Keyframe(0, 6), Keyframe(24, 6)});
    }
    const Ref<Health> health = GameObject::Create("Walker")->AddComponent<Health>();
    health->set_Current(10.0f);
    Step();
    EXPECT_FLOAT_EQ(health->get_Current(), 10.0f) << "no current zone, no drain";
    Enter(east);
    Step(10);
    EXPECT_NEAR(health->get_Current(), 10.0f - 6.0f * 10.0f / 60.0f, 1e-4f) << "one drain a frame, not two";
    // An inactive health is not found.
    health->gameObject()->SetActive(false);
    Step(10);
    EXPECT_NEAR(health->get_Current(), 9.0f, 1e-4f);
    health->gameObject()->SetActive(true);
    east->ExposureCurve = AnimationCurve({Keyframe(0, -6), Keyframe(24, -6)});
    Step(10);
    EXPECT_NEAR(health->get_Current(), 9.0f, 1e-4f) << "below 0 the amount is 0";
}

TEST_F(ClockTest, TheFollowerStaysOnTheGirl) {
    const Ref<TimeOfDayClock> clock = MakeZone("Zone", 12.0f);
    const Ref<GameObject> follower = GameObject::Create("Glow");
    clock->Follower = follower;
    Step();
    EXPECT_EQ(follower->transform()->position(), Vector3::zero) << "no girl: the step is skipped";
}

}  // namespace
