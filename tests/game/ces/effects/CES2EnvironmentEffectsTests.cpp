/*
 * Runs effect nodes of a graph in a small level and checks what they leave in lights, time scale,
 * wind, zones, clocks, animations, materials and particles. A test writes the graph as JSON
 * through Load or LoadGraph, starts a node with an event or with the graph itself, steps to a
 * chosen real time, then reads the driven object and the node's Completed flag. Objects described
 * in the JSON can be looked up once the load has returned, so lookups and late wiring follow it.
 * Time scale, wind and ambient light are reached through static calls, so the nodes of one graph
 * share them. Timed checks sit slightly before and after the expected moment, because time
 * advances in steps.
 */
#include "game/ces/effects/CES2EnvironmentEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/core/TimedMorphBase.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace cestest {
namespace {

// Two settings a dual-curve effect drives.
class DualTarget : public MonoBehaviour, public ICES2DualValueTarget {
    ENGINE_COMPONENT(DualTarget, MonoBehaviour)
public:
    // The index goes straight into the array, so 0 and 1 are the valid values.
    void SetDrivenValue(int index, float value) override { values[index] = value; }
    // Starts at -1, which no check expects, so a value that was never driven cannot pass for a
    // driven one.
    float values[2] = {-1.0f, -1.0f};
};

// Seconds per step. An effect can end up to one step late, which is why the end checks below wait
// about 0.15 s past the nominal time: more than one step, less than two.
constexpr float kDt = 0.1f;

// Environment effects on a level with the girl and the fox. Each effect starts at the graph's
// start, or, `triggered`, on its own bus event (90 + index) through Go.
class EnvironmentEffectTest : public CharacterSceneTest {
protected:
    void SetUp() override {
        CharacterSceneTest::SetUp();
        PlaceCharacters();
        // Play in a level: no zone volume here makes a zone current, which would count as the front end.
        GameManager::links().isOnDefaultLevel = [] { return false; };
    }
    // Builds one node per pair of effect type and component fields. Effects get the ids 10, 11,
    // ... and their triggers 20, 21, ..., so an eleventh effect in a triggered graph would collide
    // with the first trigger. `objects` and `node` are pasted in as raw JSON behind existing
    // entries, so they must begin with a comma when not empty. Without `triggered` no node has
    // InputIds, and the effects have already run their start when Load returns.
    void Load(const std::vector<std::pair<int, std::string>>& effects, bool triggered, const std::string& objects = "",
              const std::string& node = "") {
        std::string triggers, nodes;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const std::string trigger = std::to_string(20 + i);
            if (triggered)
                triggers += std::string(i ? "," : "") + R"({"Id": )" + trigger +
                            R"(, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": )" + std::to_string(90 + i) + "}}}";
            nodes += std::string(i ? "," : "") + R"({"Id": )" + std::to_string(10 + i) + R"(, "Name": "e", "EffectType": )" +
                     std::to_string(effects[i].first) + (triggered ? R"(, "InputIds": [)" + trigger + "]" : std::string()) + node +
                     R"(, "Component": {"fields": {)" + effects[i].second + "}}}";
        }
        LoadGraph((triggered ? R"("triggers": [)" + triggers + "], " : std::string()) + R"("effects": [)" + nodes + "]", objects);
    }
    // Starts effect i; answers the real time of its execution.
    float Go(std::size_t i = 0) {
        // The event number mirrors the one Load wrote for trigger i. Graphs written by hand for
        // LoadGraph must use event 90 for their start trigger if they want to call Go.
        Dispatch(90 + static_cast<int>(i));
        Step(1, kDt);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot stand in a function that returns a float. After a failure the test goes on with
        // the returned time.
        EXPECT_TRUE(Effect(i)->get_Fired()) << "executed";
        return Time::realtimeSinceStartup();
    }
    // Steps until the real time is `t`.
    void StepTo(float t) {
        while (Time::realtimeSinceStartup() < t - 1e-4f) Step(1, kDt);
    }
    // Relies on the system keeping its effects in the order of the JSON list, so that i means the
    // same here as in Load and Go. The pointer does not own the effect.
    CES2Effect* Effect(std::size_t i = 0) const { return system->GetEffects()[i].get(); }
    template <class T>
    T* Of(std::size_t i = 0) const {
        // T has to be the component type that belongs to effect i's EffectType.
        return Comp<T>(Effect(i));
    }
};

// Compares without tolerance, alpha included. That suits colours that were left alone or have
// arrived at their target; a colour in mid-blend needs a near comparison on its channels.
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// ---- 37 ----

struct LightRow {
    const char* name;
    const char* fields;
    // When the node completes (0: in the update that executes it, whose first update follows
    // its execution), and what the light and the ambient light hold at 2.5 s.
    float completesAfter;
    Color colorAfter;
    float intensityAfter;
    Color ambientAfter;
};

// Each row supplies the end of the component's fields; the light, the targets and the curves are
// the same for all rows.
class LightTransitionCases : public EnvironmentEffectTest, public ::testing::WithParamInterface<LightRow> {};

const Color kStart{0.5f, 0.5f, 0.5f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Both curves run straight from 0 to 1, so an end value is the plain target: red and intensity 3.
// The lamp starts grey at intensity 1 and the ambient light starts in the same grey, so an
// untouched value is easy to tell from a driven one.
TEST_P(LightTransitionCases, ColourAndIntensityReachTheirTargetsAsTimed) {
    const LightRow& row = GetParam();
    Load({{37, std::string(R"("light": {"ref": 50}, "targetColor": [1, 0, 0, 1], "targetIntensity": 3,
                             "colorCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "intensityCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], )") + row.fields}},
         true, R"(, {"id": 50, "name": "Lamp", "components": [{"type": "Light", "fields": {"color": [0.5, 0.5, 0.5, 1], "intensity": 1}}]})");
    RenderSettings::set_ambientLight(kStart);
    const Ref<Light> light = GameObject::Find("Lamp")->GetComponent<Light>();
    const float start = Go();
    // Go has already stepped once, and that step covers both the execution and the first update. A
    // row with 0 must therefore be complete here, and a timed row must not be.
    EXPECT_EQ(Effect()->Completed, row.completesAfter == 0.0f);
    if (row.completesAfter > 0.0f) {
        StepTo(start + row.completesAfter - 0.15f);
        EXPECT_FALSE(Effect()->Completed);
        StepTo(start + row.completesAfter + 0.15f);
        EXPECT_TRUE(Effect()->Completed);
    }
    // Later than the longest row, which ends at 2.0 s, so the values read below are final ones.
    StepTo(start + 2.5f);
    EXPECT_TRUE(SameColor(light->color(), row.colorAfter)) << light->color().r << " " << light->color().g;
    EXPECT_FLOAT_EQ(light->intensity(), row.intensityAfter);
    EXPECT_TRUE(SameColor(RenderSettings::ambientLight(), row.ambientAfter));
}

// A zero duration means "set at once" only when both are zero. With colour 0 and intensity 2.0 the
// colour part is skipped and the lamp stays grey while its intensity reaches 3. In ambient mode
// the colour duration alone counts: the row with an intensity duration of 3.0 still completes at
// once and changes nothing, and the last row turns the ambient light red while the lamp keeps its
// colour and intensity.
INSTANTIATE_TEST_SUITE_P(
    Light, LightTransitionCases,
    ::testing::Values(
        LightRow{"BothDurationsZeroSetAtOnce", R"("colorDuration": 0, "intensityDuration": 0)", 0.0f, kRed, 3.0f, kStart},
        LightRow{"ColourZeroIntensityTwoKeepsTheColour", R"("colorDuration": 0, "intensityDuration": 2.0)", 2.0f, kStart, 3.0f,
                 kStart},
        LightRow{"AmbientWithoutColourDurationChangesNothing", R"("ambient": true, "colorDuration": 0, "intensityDuration": 3.0)",
                 0.0f, kStart, 1.0f, kStart},
        LightRow{"AmbientBlendsTheAmbientLight", R"("ambient": true, "colorDuration": 1.0)", 1.0f, kStart, 1.0f, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

// The first node has neither a light nor the ambient flag, so it fires but stays incomplete. The
// second names no duration, so its blend has to finish on the default within the three steps after
// its start.
TEST_F(EnvironmentEffectTest, LightTransitionWithoutALightDoesNothingUnlessAmbient) {
    RenderSettings::set_ambientLight(kStart);
    Load({{37, R"("targetIntensity": 3)"}, {37, R"("ambient": true, "targetColor": [1, 0, 0, 1])"}}, true);
    Go(0);
    Go(1);
    Step(3, kDt);
    EXPECT_FALSE(Effect(0)->Completed);
    EXPECT_TRUE(Effect(1)->Completed);
    EXPECT_TRUE(SameColor(RenderSettings::ambientLight(), kRed));
}

// The value node holds 0.25 and is linked to Progress, which replaces the timers. Red becomes 0 +
// (1 - 0) * 0.25 = 0.25 and intensity 1 + (3 - 1) * 0.25 = 1.5.
TEST_F(EnvironmentEffectTest, LightTransitionFollowsABoundProgressAndDoesNotCompleteByItself) {
    LoadGraph(R"("values": [{"Id": 5, "Name": "v", "ValueType": 9, "Component": {"fields": {"value": 0.25}}}],
        "effects": [{"Id": 10, "Name": "e", "EffectType": 37,
                     "ValueLinks": [{"ParameterName": "Progress", "ValueNodeId": 5, "Operation": 0}],
                     "Component": {"fields": {"light": {"ref": 50}, "targetColor": [1, 0, 0, 1], "targetIntensity": 3,
                                              "colorDuration": 1.0, "intensityDuration": 1.0}}}])",
              R"(, {"id": 50, "name": "Lamp", "components": [{"type": "Light", "fields": {"color": [0, 0, 0, 1], "intensity": 1}}]})");
    const Ref<Light> light = GameObject::Find("Lamp")->GetComponent<Light>();
    // Thirty steps are 3 s, three times both durations. A node still running on its own time would
    // have reached the targets and completed by now.
    Step(30, kDt);
    EXPECT_FALSE(Effect()->Completed);
    EXPECT_FLOAT_EQ(light->intensity(), 1.5f) << "a quarter of the way, whatever the time";
    EXPECT_FLOAT_EQ(light->color().r, 0.25f);
}

// ---- 84 ----

TEST_F(EnvironmentEffectTest, TimeScaleBlendsInHoldsAndBlendsBackOnRealTime) {
    // Both blends lie inside the 3.0 s: in from 0 to 0.5 s, hold until 3.0 - 1.0 = 2.0 s, out
    // until 3.0 s. The checkpoints are real times, since scaled time runs at a fifth of the speed
    // during the hold.
    Load({{84, R"("timeScale": 0.2, "duration": 3.0, "blendInTime": 0.5, "blendOutTime": 1.0,
                  "blendInCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "blendOutCurve": [[0, 0, 1, 1], [1, 1, 1, 1]])"}},
         true);
    const float start = Go();
    StepTo(start + 0.3f);
    EXPECT_GT(Time::timeScale(), 0.2f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    StepTo(start + 0.6f);
    EXPECT_EQ(Time::timeScale(), 0.2f) << "exactly, from the first update after 0.5 s";
    StepTo(start + 2.0f);
    EXPECT_EQ(Time::timeScale(), 0.2f);
    StepTo(start + 2.5f);
    EXPECT_GT(Time::timeScale(), 0.2f) << "blending back";
    EXPECT_LT(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Effect()->Completed);
    StepTo(start + 3.15f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Effect()->Completed);
}

// InputKinds tells the two inputs apart: event 90 starts the node and event 91 stops it. The stop
// comes about 1 s into a 3 s run, so the restored scale can't come from the run's normal end.
TEST_F(EnvironmentEffectTest, TimeScaleStoppedRestoresTheSavedScaleAtOnce) {
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
                             {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
                "effects": [{"Id": 10, "Name": "e", "EffectType": 84, "InputIds": [1, 2], "InputKinds": [0, 1], "StopMode": 2,
                             "Component": {"fields": {"timeScale": 0.2, "duration": 3.0}}}])");
    const float start = Go();
    EXPECT_EQ(Time::timeScale(), 0.2f) << "no blend in";
    StepTo(start + 1.0f);
    Dispatch(91);
    Step(1, kDt);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Effect()->Completed);
}

// The short run on effect 1 has to finish before effect 0 begins, so that effect 0 saves a scale
// of 1.
TEST_F(EnvironmentEffectTest, TimeScaleTornDownInARunRestoresTheSavedScale) {
    Load({{84, R"("timeScale": 0.25, "duration": 3.0)"}, {84, R"("timeScale": 0.5, "duration": 0.2)"}}, true);
    Go(1);
    Step(3, kDt);
    ASSERT_TRUE(Effect(1)->Completed);
    Go(0);
    ASSERT_EQ(Time::timeScale(), 0.25f);
    // Moves the scale off both the effect's 0.25 and the saved 1. The check after the teardown can
    // then tell a real restore from a scale that was merely left alone.
    Time::set_timeScale(0.75f);
    system->Teardown();
    // Teardown puts the scale back but does not count as finishing, so the interrupted node stays
    // incomplete.
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the run's saved scale; the finished run writes nothing";
    EXPECT_FALSE(Effect(0)->Completed);
}

// The single step inside Go executes the node and gives it its first update, so the 0.5 is already
// gone when Go returns.
TEST_F(EnvironmentEffectTest, TimeScaleWithoutDurationRestoresAtItsFirstUpdate) {
    Load({{84, R"("timeScale": 0.5, "duration": 0)"}}, true);
    Go();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Effect()->Completed);
}

// The 2.0 s run spends 1.0 s before the pause and must still have 1.0 s left after it: not
// complete 0.85 s after resuming, complete by 1.2 s.
TEST_F(EnvironmentEffectTest, TimeScaleWritesNothingWhileTheGameIsPausedAndHoldsItsTimers) {
    manager->set_StateDirect(game::PlayState::Playing);
    Load({{84, R"("timeScale": 0.5, "duration": 2.0)"}}, true);
    const float start = Go();
    ASSERT_EQ(Time::timeScale(), 0.5f);
    StepTo(start + 1.0f);
    manager->SetPaused(true, true);
    ASSERT_TRUE(manager->IsPaused());
    const float pausedAt = Time::realtimeSinceStartup();
    // Five seconds exceed the whole run. If the pause counted, the node would be complete and
    // progress would be 1 instead of about 0.5.
    StepTo(pausedAt + 5.0f);
    EXPECT_TRUE(manager->IsPaused()) << "the effect did not unpause the game";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Effect()->Completed) << "the pause is not the effect's time";
    EXPECT_NEAR(Of<CES2TimeScaleEffect>()->GetProgress(), 0.5f, 0.06f);
    manager->SetPaused(false, true);
    // No step lies between the unpause and this check, so the 0.5 comes back through SetPaused
    // itself, not through another update of the effect.
    EXPECT_EQ(Time::timeScale(), 0.5f) << "play resumes at the effect's scale";
    const float resumedAt = Time::realtimeSinceStartup();
    StepTo(resumedAt + 0.85f);
    EXPECT_FALSE(Effect()->Completed);
    StepTo(resumedAt + 1.2f);
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Covers both edges of a run: a start requested during a pause waits for play, and a stop during a
// pause completes the node without touching the paused scale of 0.
TEST_F(EnvironmentEffectTest, TimeScaleBegunOrStoppedInAPauseLeavesThePauseAlone) {
    manager->set_StateDirect(game::PlayState::Playing);
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
                             {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
                "effects": [{"Id": 10, "Name": "e", "EffectType": 84, "InputIds": [1, 2], "InputKinds": [0, 1], "StopMode": 2,
                             "Component": {"fields": {"timeScale": 0.5, "duration": 3.0}}}])");
    manager->SetPaused(true, true);
    Dispatch(90);
    Step(3, kDt);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The request is kept, not dropped. The first step after the unpause begins the run and sets
    // 0.5.
    EXPECT_TRUE(Of<CES2TimeScaleEffect>()->get_StartPending());
    manager->SetPaused(false, true);
    Step(1, kDt);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "the run starts with play";
    manager->SetPaused(true, true);
    Dispatch(91);
    Step(1, kDt);
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
    manager->SetPaused(false, true);
    // The pause began at 0.5 and no step has run since the unpause. The stop must therefore have
    // replaced the scale that play returns to, or this would read 0.5.
    EXPECT_EQ(Time::timeScale(), 1.0f) << "play resumes at the scale the effect saved";
}

// ---- 43 ----

constexpr const char* kWindObjects = R"(, {"id": 60, "name": "Wind", "components": [{"type": "WindManager"}]})";

// Strength is ten times the global scalar. The curve climbs evenly to 0.5, so halfway through the
// 4 s the scalar is 0.25 and the strength 2.5, and at the end 0.5 gives 5.
TEST_F(EnvironmentEffectTest, WindRisingToHalfGivesStrengthFive) {
    Load({{43, R"("duration": 4.0, "windCurve": [[0, 0, 0.5, 0.5], [1, 0.5, 0.5, 0.5]])"}}, true, kWindObjects);
    const float start = Go();
    StepTo(start + 2.0f);
    EXPECT_NEAR(WindManager::GetWindStrength(), 2.5f, 0.15f);
    StepTo(start + 4.3f);
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_FLOAT_EQ(WindManager::GetWindStrength(), 5.0f);
    Step(5, kDt);
    EXPECT_FLOAT_EQ(WindManager::GetWindStrength(), 5.0f) << "the value holds without samples";
}

// Both nodes start with the graph and so sample in the same frames. The result is (0.2 + 0.4) / 2
// = 0.3, neither the sum 0.6 nor the later sample 0.4. The flat curves make the exact moment
// irrelevant.
TEST_F(EnvironmentEffectTest, TwoWindsInOneFrameAreAveraged) {
    Load({{43, R"("duration": 2.0, "windCurve": [[0, 0.2], [1, 0.2]])"}, {43, R"("duration": 2.0, "windCurve": [[0, 0.4], [1, 0.4]])"}},
         false, kWindObjects);
    Step(3, kDt);
    EXPECT_NEAR(WindManager::get_GlobalWindScalar(), 0.3f, 1e-6f);
}

// A target is needed for object weights only. With none given, the node still drives the global
// scalar and keeps running for its full 1.0 s.
TEST_F(EnvironmentEffectTest, WindWithoutTargetBlowsAndCompletesOnceAtTheEnd) {
    Load({{43, R"("duration": 1.0, "windCurve": [[0, 0.3], [1, 0.3]])"}}, true, kWindObjects);
    const float start = Go();
    EXPECT_FALSE(Effect()->Completed) << "not at once";
    Step(2, kDt);
    EXPECT_NEAR(WindManager::get_GlobalWindScalar(), 0.3f, 1e-6f) << "the global part runs";
    StepTo(start + 0.85f);
    EXPECT_FALSE(Effect()->Completed);
    StepTo(start + 1.2f);
    EXPECT_TRUE(Effect()->Completed);
}

// Weights run parallel to affectedObjects: index 0 is the leaf, index 1 the twig. Aimed at the
// leaf, the node writes 1 * |-0.5| = 0.5 to that entry alone. Aimed at the object that carries the
// manager, it writes 0.75 to every entry.
TEST_F(EnvironmentEffectTest, WindWeightsOfOneObjectOrOfAWholeManager) {
    const std::string objects = R"(, {"id": 60, "name": "Gust", "components": [{"type": "WindManager", "fields": {
            "affectedObjects": [{"ref": 61}, {"ref": 62}], "weights": [0, 0]}}]},
        {"id": 61, "name": "Leaf", "parent": 60}, {"id": 62, "name": "Twig", "parent": 60})";
    Load({{43, R"("target": {"ref": 61}, "duration": 0.5, "weightScale": -0.5, "weightCurve": [[0, 1], [1, 1]])"},
          {43, R"("target": {"ref": 60}, "duration": 0.5, "weightCurve": [[0, 0.75], [1, 0.75]])"}},
         true, objects);
    const Ref<WindManager> gust = GameObject::Find("Gust")->GetComponent<WindManager>();
    Go(0);
    Step(2, kDt);
    EXPECT_EQ(gust->get_Weights(), (std::vector<float>{0.5f, 0.0f})) << "only the leaf, by |scale|";
    // The first run must be over before the second starts, as both write the leaf's weight.
    Step(5, kDt);
    ASSERT_TRUE(Effect(0)->Completed);
    Go(1);
    Step(2, kDt);
    EXPECT_EQ(gust->get_Weights(), (std::vector<float>{0.75f, 0.75f})) << "every object of the target's own manager";
}

// ---- 35, 38, 115 ----

constexpr const char* kZoneObjects = R"(, {"id": 70, "name": "Zone", "components": [{"type": "ZoneTrigger", "fields": {"zoneId": 3}},
    {"type": "TimeOfDayClock", "fields": {"Hour": 18.0, "Day": 1}}]})";

// Trigger and clock sit on the same object, which is how an effect on the current zone finds its
// clock here. EnterZone makes that zone current and has to come after Load, which creates the
// object, and before Go.
class ZoneEffectTest : public EnvironmentEffectTest {
protected:
    void EnterZone() { ZoneManager::Get()->EnterZoneTrigger(zone()); }
    Ref<ZoneTrigger> zone() const { return GameObject::Find("Zone")->GetComponent<ZoneTrigger>(); }
    Ref<TimeOfDayClock> clock() const { return GameObject::Find("Zone")->GetComponent<TimeOfDayClock>(); }
};

// The clock already stands at 18 on day 1. Setting 18 again means the next 18 o'clock, so the day
// count becomes 2. stopClock is what allows the exact comparison of the hour, because a running
// clock would move on during the step in Go.
TEST_F(ZoneEffectTest, SettingHourEighteenAddsADayAlsoWhenItWasEighteen) {
    Load({{35, R"("stopClock": true, "setHour": true, "hour": 18.0)"}}, true, kZoneObjects);
    EnterZone();
    Go();
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_FALSE(clock()->running);
    EXPECT_EQ(clock()->get_Hour(), 18.0f);
    EXPECT_EQ(clock()->get_DayCount(), 2);
}

// EnterZone is left out on purpose, so there is no current zone. The two clock effects stay
// incomplete, while the colour effect completes without having coloured anything.
TEST_F(ZoneEffectTest, WithoutAZoneTheClockEffectsDoNothingAndTheColourStillCompletes) {
    Load({{35, R"("setHour": true, "hour": 6.0)"}, {38, R"("reactionsEnabled": false)"}, {115, R"("color": [1, 0, 0, 1])"}}, false,
         kZoneObjects);
    EXPECT_FALSE(Effect(0)->Completed);
    EXPECT_FALSE(Effect(1)->Completed);
    EXPECT_TRUE(Effect(2)->Completed);
    EXPECT_NEAR(clock()->get_Hour(), 18.0f, 0.01f) << "running on from 18, not set";
    EXPECT_EQ(clock()->get_DayCount(), 1);
    EXPECT_FALSE(clock()->reactionsSuspended);
    EXPECT_TRUE(SameColor(zone()->get_Color(), Color(1, 1, 1, 1)));
}

TEST_F(ZoneEffectTest, ReactionsAndColourOfTheCurrentZone) {
    Load({{38, R"("reactionsEnabled": false)"}, {115, R"("color": [1, 0, 0, 1])"}}, true, kZoneObjects);
    EnterZone();
    Go(0);
    Go(1);
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_TRUE(clock()->reactionsSuspended);
    EXPECT_TRUE(SameColor(zone()->get_Color(), kRed));
}

// ---- 29 ----

struct ProgressRow {
    const char* name;
    bool relativeEnd;
    // An offset from the start progress when relativeEnd is set, otherwise the end position
    // itself.
    float endProgress;
    float halfway;
    float atEnd;
};

class CurveProgressCases : public EnvironmentEffectTest, public ::testing::WithParamInterface<ProgressRow> {};

TEST_P(CurveProgressCases, MovesFromTheStartToItsEnd) {
    const ProgressRow& row = GetParam();
    Load({{29, std::string(R"("animation": {"ref": 80}, "duration": 2.0, "startProgress": 0.2, "endProgress": )") +
                   std::to_string(row.endProgress) + R"(, "relativeEnd": )" + (row.relativeEnd ? "true" : "false")}},
         true, R"(, {"id": 80, "name": "Gate", "components": [{"type": "CurveTimerAnimation"}]})");
    const Ref<CurveTimerAnimation> gate = GameObject::Find("Gate")->GetComponent<CurveTimerAnimation>();
    const float start = Go();
    StepTo(start + 1.0f);
    EXPECT_NEAR(gate->get_Progress(), row.halfway, 0.06f);
    EXPECT_FALSE(Effect()->Completed);
    StepTo(start + 2.15f);
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_FLOAT_EQ(gate->get_Progress(), row.atEnd);
}

// All rows start at 0.2. A relative 0.5 ends at 0.7 and passes 0.45 halfway; an absolute 0.5 ends
// at 0.5 and passes 0.35. A relative 0.9 aims at 1.1, passes 0.65 halfway and is held at 1.0.
INSTANTIATE_TEST_SUITE_P(Progress, CurveProgressCases,
                         ::testing::Values(ProgressRow{"RelativeEnd", true, 0.5f, 0.45f, 0.7f},
                                           ProgressRow{"AbsoluteEnd", false, 0.5f, 0.35f, 0.5f},
                                           ProgressRow{"PastOneIsHeld", true, 0.9f, 0.65f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 108 ----

constexpr const char* kPanelObjects = R"(, {"id": 90, "name": "Panel", "components": [{"type": "MeshRenderer"}]})";

TEST_F(EnvironmentEffectTest, MaterialPropertyOfAnUnknownModeIsReportedAndCompletes) {
    // Empties the log first, so that the message found below must come from this run.
    Debug::ClearEntries();
    Load({{108, R"("target": {"ref": 90}, "duration": 1.0, "materialMode": 2)"}}, true, kPanelObjects);
    EXPECT_NO_THROW(Go());
    // The duration is 1.0 s, yet the node is complete after one step: an unknown mode ends the run
    // instead of leaving the graph waiting.
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_TRUE(Debug::Contains("unknown material mode 2"));
}

// Mode 0 writes to the material that the renderer shares, so the test reads the results from
// `shared` and checks that the renderer still holds the same handle.
TEST_F(EnvironmentEffectTest, MaterialPropertyAnimatesTheSharedMaterial) {
    Load({{108, R"("target": {"ref": 90}, "duration": 1.0, "materialMode": 0, "floatProperty": "_Glow")"},
          {108, R"("target": {"ref": 90}, "duration": 0)"}},
         true, kPanelObjects);
    const Ref<Material> shared = Object::CreateObject<Material>();
    const Ref<Renderer> panel = GameObject::Find("Panel")->GetComponent<Renderer>();
    panel->set_sharedMaterial(shared);
    shared->SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 1.0f));
    // The node without a duration goes first, while the material holds only the colour set above,
    // so a stray write would show.
    Go(1);
    EXPECT_TRUE(Effect(1)->Completed) << "no duration: nothing applied";
    EXPECT_FALSE(shared->HasProperty("_Blend"));
    const float start = Go(0);
    StepTo(start + 0.5f);
    EXPECT_NEAR(shared->GetFloat("_Glow"), 0.5f, 0.06f);
    StepTo(start + 1.15f);
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_TRUE(panel->sharedMaterial().SameHandle(shared)) << "no instance made";
    // Green was set to 0.2, which is neither 0 nor 1, so a run that replaced the whole colour
    // instead of its alpha would be noticed.
    EXPECT_FLOAT_EQ(shared->GetColor("_Color").g, 0.2f);
    EXPECT_GE(shared->GetColor("_Color").a, 1.0f);
}

// The node names both a target, the panel, and a character, the girl. The character decides: the
// cape below her is changed, and includeChildren is what brings it in. Her renderers get their own
// material instances, so other users of the shared material see no change.
TEST_F(EnvironmentEffectTest, MaterialPropertyOnTheNodesCharacterChangesItsOwnMaterialInstances) {
    const Ref<GameObject> cape = GameObject::Create("Cape");
    cape->transform()->set_parent(girl->transform());
    const Ref<Renderer> renderer = cape->AddComponent<MeshRenderer>();
    const Ref<Material> shared = Object::CreateObject<Material>();
    renderer->set_sharedMaterial(shared);
    Load({{108, R"("target": {"ref": 90}, "includeChildren": true, "duration": 0.5, "floatProperty": "_Glow")"}}, true,
         kPanelObjects, kGirlNode);
    const float start = Go();
    EXPECT_FALSE(Effect()->Completed) << "the girl resolved, the run under way";
    StepTo(start + 0.65f);
    EXPECT_TRUE(Effect()->Completed);
    EXPECT_FALSE(renderer->sharedMaterial().SameHandle(shared)) << "an instance of its own";
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetFloat("_Glow"), 1.0f);
    EXPECT_FALSE(shared->HasProperty("_Glow")) << "the shared one untouched";
}

// ---- 28, 114 ----

TEST_F(EnvironmentEffectTest, EmitParticlesCompletesAlsoWithoutItsSystem) {
    Load({{28, R"("particles": {"ref": 95}, "count": 4)"}, {28, R"("count": 4)"}}, true,
         R"(, {"id": 95, "name": "Sparks", "components": [{"type": "ParticleSystem"}]})");
    const Ref<ParticleSystem> sparks = GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
    const int before = sparks->particleCount();
    Go(0);
    // A lower bound, because the system may emit particles of its own during the same step.
    EXPECT_GE(sparks->particleCount(), before + 4) << "four more than its own emission";
    Go(1);
    EXPECT_TRUE(Effect(1)->Completed);
}

TEST_F(EnvironmentEffectTest, DualCurveWithoutDurationSetsBothScalesAtOnce) {
    Load({{114, R"("duration": 0, "firstScale": 2.0, "secondScale": 3.0)"},
          {114, R"("duration": 1.0, "firstScale": 2.0, "firstCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "applySecond": false)"}},
         true, R"(, {"id": 96, "name": "Dial"})");
    const Ref<DualTarget> dial = GameObject::Find("Dial")->AddComponent<DualTarget>();
    // DualTarget is added in code and has no id in the JSON, so the reference is set by hand,
    // after Load and before Go.
    Of<CES2DualCurveEffect>(0)->target = dial;
    Of<CES2DualCurveEffect>(1)->target = dial;
    Go(0);
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_EQ(dial->values[0], 2.0f);
    EXPECT_EQ(dial->values[1], 3.0f);
    // Halfway along the straight curve the first value is 2.0 * 0.5 = 1.0. The second value still
    // holds the 3.0 from the previous run, which shows that applySecond false leaves it unwritten
    // rather than resetting it.
    const float start = Go(1);
    StepTo(start + 0.5f);
    EXPECT_NEAR(dial->values[0], 1.0f, 0.11f);
    EXPECT_EQ(dial->values[1], 3.0f) << "not driven";
    StepTo(start + 1.15f);
    EXPECT_TRUE(Effect(1)->Completed);
}

}  // namespace
}  // namespace cestest
