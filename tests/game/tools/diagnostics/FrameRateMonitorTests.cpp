#include "game/tools/diagnostics/FrameRateMonitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "support/InterfacePortStub.h"
#include "support/RootServices.h"

namespace {

using engine::Application;
using engine::QualitySettings;
using engine::Time;
using game::FrameRateHistogram;
using game::FrameRateMonitor;
using game::GameRoot;

class FrameRateMonitorTest : public gametest::DiagnosticsTest {
protected:
    FrameRateMonitor& Monitor() {
        if (!GameRoot::get_HasInstance()) BootWithSampler();
        return *testsupport::RootManager<FrameRateMonitor>();
    }
    // The in-game interface, up and idle (a stand-in).
    gametest::InterfacePortStub& Interface() {
        if (!port) port = gametest::InterfacePortStub::Install();
        return *port;
    }
    // A level whose in-game interface is up and idle.
    FrameRateMonitor& InLevel() {
        Interface();
        // No zone volume here makes a zone current, which the zone manager counts as the front end.
        FrameRateMonitor::links().isOnDefaultLevel = [] { return false; };
        return Monitor();
    }
    // The front end with a playing game manager, a controller and the front-end panel.
    FrameRateMonitor& OnFrontEnd() {
        auto& links = FrameRateMonitor::links();
        links.isOnDefaultLevel = [] { return true; };
        links.hasCurrentController = [] { return true; };
        links.currentPanelIsFrontEnd = [] { return true; };
        FrameRateMonitor& monitor = Monitor();
        Manager().set_StateDirect(game::PlayState::Playing);
        return monitor;
    }
    engine::Ref<gametest::InterfacePortStub> port;
};

TEST_F(FrameRateMonitorTest, TheFirstFramesAreAveragedAgainstTheSixtyPrefill) {
    FrameRateMonitor& monitor = InLevel();
    EXPECT_FLOAT_EQ(monitor.GetAverage(), 60.0f);
    Step(1, 1.0f / 30.0f);
    EXPECT_NEAR(monitor.get_PerformanceRatio(), 0.5f, 1e-5f);
    // Ten samples, not sixty: the window is full of 30s after ten frames.
    Step(9, 1.0f / 30.0f);
    EXPECT_NEAR(monitor.GetAverage(), 30.0f, 1e-3f);
    EXPECT_NEAR(monitor.get_PerformanceRatio(), 30.0f / 33.0f, 1e-5f);
    Step(1, 1.0f / 30.0f);
    EXPECT_NEAR(monitor.get_PerformanceRatio(), 1.0f, 1e-5f);
}

TEST_F(FrameRateMonitorTest, ALowAverageInALevelForTenSecondsSetsLowPerformance) {
    FrameRateMonitor& monitor = InLevel();
    // At 20 fps the average drops to 24 (at or below 25) on the tenth frame (t = 0.5); the
    // window restarted on the frame before (t = 0.45), so it completes at t = 10.45.
    Step(208, 0.05f);  // t = 10.40
    EXPECT_FALSE(monitor.get_LowPerformanceDetected());
    Step(2, 0.05f);    // t = 10.50
    EXPECT_TRUE(monitor.get_LowPerformanceDetected());
    // Once set it stays, whatever the rate does afterwards.
    Step(30, 1.0f / 60.0f);
    EXPECT_TRUE(monitor.get_LowPerformanceDetected());
    EXPECT_FALSE(FrameRateMonitor::get_LowPerformanceMode());
}

TEST_F(FrameRateMonitorTest, TheLevelThresholdIsStrict) {
    const struct {
        float dt;
        bool low;
    } cases[] = {{0.04f, true}, {1.0f / 26.0f, false}};  // exactly 25 fps is low, 26 is not
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        player.reset();
        player = std::make_unique<engine::Player>();
        Time::set_maximumDeltaTime(1.0f);
        FrameRateMonitor& monitor = InLevel();
        Step(static_cast<int>(11.0f / c.dt) + 12, c.dt);
        EXPECT_EQ(monitor.get_LowPerformanceDetected(), c.low);
    }
}

TEST_F(FrameRateMonitorTest, PausingRestartsTheWindows) {
    FrameRateMonitor& monitor = InLevel();
    Step(160, 0.05f);  // 8 s, most of it low
    Time::set_timeScale(0.0f);
    Step(5, 0.05f);
    Time::set_timeScale(1.0f);
    Step(180, 0.05f);  // 9 s more: 17 s of low rate, but only 9 since the pause
    EXPECT_FALSE(monitor.get_LowPerformanceDetected());
    Step(25, 0.05f);
    EXPECT_TRUE(monitor.get_LowPerformanceDetected());
}

TEST_F(FrameRateMonitorTest, AFailedConditionAtTheEndOfTheWindowNeedsAFullNewWindow) {
    bool hint = true;
    Interface().isLoadingScreenShown = [&hint] { return hint; };
    FrameRateMonitor& monitor = InLevel();
    Step(220, 0.05f);  // 11 s: the window completed while the hint was shown
    EXPECT_FALSE(monitor.get_LowPerformanceDetected());
    hint = false;
    Step(180, 0.05f);  // restarted every frame while the hint showed; 9 s since
    EXPECT_FALSE(monitor.get_LowPerformanceDetected());
    Step(30, 0.05f);
    EXPECT_TRUE(monitor.get_LowPerformanceDetected());
}

TEST_F(FrameRateMonitorTest, WithoutTheInGameInterfaceTheLevelRuleNeverFires) {
    FrameRateMonitor& monitor = Monitor();
    Step(300, 0.05f);
    EXPECT_FALSE(monitor.get_LowPerformanceDetected());
}

TEST_F(FrameRateMonitorTest, TheFrontEndRuleFollowsTheTargetFrameRate) {
    const struct {
        int target;
        float dt;
        bool low;
    } cases[] = {
        {60, 1.0f / 60.0f, false},  // a device that meets its target is not slow
        {30, 1.0f / 30.0f, false},  // nor one held at 30
        {-1, 1.0f / 60.0f, false},  // no target: as for 60
        {60, 1.0f / 40.0f, true},   // 40 is below 50
        {30, 1.0f / 20.0f, true},   // 20 is below 25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.dt);
        player.reset();
        player = std::make_unique<engine::Player>();
        Time::set_maximumDeltaTime(1.0f);
        FrameRateMonitor::set_LowPerformanceMode(false);
        Application::set_targetFrameRate(c.target);
        OnFrontEnd();
        Step(static_cast<int>(5.0f / c.dt), c.dt);
        EXPECT_EQ(FrameRateMonitor::get_LowPerformanceMode(), c.low);
    }
}

TEST_F(FrameRateMonitorTest, TheFrontEndRuleFiresAfterThreeSecondsOnlyWhenItsConditionsHold) {
    Application::set_targetFrameRate(60);
    OnFrontEnd();
    Step(120, 1.0f / 40.0f);  // 3.0 s: the average falls to 50 on frame 6, the window began at 0.125 s
    EXPECT_FALSE(FrameRateMonitor::get_LowPerformanceMode());
    Step(20, 1.0f / 40.0f);
    EXPECT_TRUE(FrameRateMonitor::get_LowPerformanceMode());

    const struct {
        const char* name;
        void (*spoil)();
    } spoilers[] = {
        {"vsync", [] { QualitySettings::set_vSyncCount(1); }},
        {"no controller", [] { FrameRateMonitor::links().hasCurrentController = [] { return false; }; }},
        {"another panel", [] { FrameRateMonitor::links().currentPanelIsFrontEnd = [] { return false; }; }},
        // The manager's own frame update would move on from state 2: hold it there.
        {"not playing", [] {
             gametest::DiagnosticsTest::Manager().set_StateDirect(game::PlayState::Intro);
             gametest::DiagnosticsTest::Manager().set_enabled(false);
         }},
        {"loading", [] { FrameRateMonitor::links().isLoading = [] { return true; }; }},
    };
    for (const auto& s : spoilers) {
        SCOPED_TRACE(s.name);
        player.reset();
        player = std::make_unique<engine::Player>();
        Time::set_maximumDeltaTime(1.0f);
        QualitySettings::set_vSyncCount(0);
        FrameRateMonitor::links() = {};
        FrameRateMonitor::set_LowPerformanceMode(false);
        OnFrontEnd();
        s.spoil();
        Step(400, 1.0f / 40.0f);
        EXPECT_FALSE(FrameRateMonitor::get_LowPerformanceMode());
    }
}

TEST_F(FrameRateMonitorTest, TheFrontEndWindowKeepsRunningWhileItsRuleIsNotEvaluated) {
    Application::set_targetFrameRate(60);
    OnFrontEnd();
    QualitySettings::set_vSyncCount(1);
    Step(200, 1.0f / 40.0f);  // 5 s with vSync on: the rule is skipped, its window runs on
    EXPECT_FALSE(FrameRateMonitor::get_LowPerformanceMode());
    QualitySettings::set_vSyncCount(0);
    Step(1, 1.0f / 40.0f);
    EXPECT_TRUE(FrameRateMonitor::get_LowPerformanceMode());
}

TEST_F(FrameRateMonitorTest, TheFifthLongFrameIsAHitch) {
    FrameRateMonitor& monitor = InLevel();
    Step(3, 0.35f);  // exactly 0.35 s is not long
    EXPECT_EQ(monitor.get_LongFrameCount(), 0);
    for (int i = 0; i < 4; ++i) {
        Step(1, 0.4f);
        Step(5, 1.0f / 60.0f);
    }
    EXPECT_EQ(monitor.get_LongFrameCount(), 4);
    EXPECT_FALSE(monitor.get_HitchDetected());
    Step(1, 0.4f);
    EXPECT_TRUE(monitor.get_HitchDetected());
}

TEST_F(FrameRateMonitorTest, LongFramesCountOnTheRealFrameTimeUnderTheDefaultCap) {
    Time::set_maximumDeltaTime(1.0f / 3.0f);  // the engine's default, which the fixture raises
    FrameRateMonitor& monitor = InLevel();
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.5f);  // game time advances a third of a second; the frame took half a second
        Step(5, 1.0f / 60.0f);
    }
    EXPECT_EQ(monitor.get_LongFrameCount(), 5);
    EXPECT_TRUE(monitor.get_HitchDetected());
    // The rate is measured on the real clock too: a fast-forwarded game is not a slow one.
    const int slowBefore = monitor.get_SlowFrameCount();
    Time::set_timeScale(4.0f);
    Step(30, 1.0f / 60.0f);
    Time::set_timeScale(1.0f);
    EXPECT_EQ(monitor.get_SlowFrameCount(), slowBefore);
    EXPECT_NEAR(monitor.GetAverage(), 60.0f, 1e-2f);
}

TEST_F(FrameRateMonitorTest, TheHundredAndFirstSlowFrameWithinTenSecondsIsAHitch) {
    FrameRateMonitor& monitor = InLevel();
    auto cycle = [this](int n) {
        for (int i = 0; i < n; ++i) {
            Step(9, 1.0f / 600.0f);
            Step(1, 1.0f / 60.0f);
        }
    };
    cycle(100);  // about 3.2 s
    EXPECT_EQ(monitor.get_SlowFrameCount(), 100);
    EXPECT_FALSE(monitor.get_HitchDetected());
    cycle(1);
    EXPECT_TRUE(monitor.get_HitchDetected());
    EXPECT_EQ(monitor.get_SlowFrameCount(), 100);  // the queue keeps the last hundred
}

TEST_F(FrameRateMonitorTest, WhileALevelLoadsOnlyTheRatioAndSamplesMove) {
    FrameRateMonitor::links().isLoading = [] { return true; };
    FrameRateMonitor& monitor = InLevel();
    for (int i = 0; i < 6; ++i) Step(1, 0.5f);
    EXPECT_EQ(monitor.get_LongFrameCount(), 0);
    EXPECT_EQ(monitor.get_SlowFrameCount(), 0);
    EXPECT_FALSE(monitor.get_HitchDetected());
    // The sixth frame: 2 fps against an average of (5 x 60 + 5 x 2) / 10.
    EXPECT_NEAR(monitor.get_PerformanceRatio(), 2.0f / 31.0f, 1e-5f);
    EXPECT_NEAR(monitor.GetAverage(), (4 * 60.0f + 6 * 2.0f) / 10.0f, 1e-3f);
    Step(300, 0.05f);
    EXPECT_FALSE(monitor.get_LowPerformanceDetected());
}

TEST_F(FrameRateMonitorTest, WithoutAZoneManagerTheUpdateFaultsAndTheListGoesOn) {
    FrameRateMonitor::links().zoneManagerExists = [] { return false; };
    FrameRateMonitor& monitor = InLevel();
    Step(20, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(monitor.GetAverage(), 60.0f);  // no sample taken
}

TEST(FrameRateHistogramTest, BucketsCountsAndFractions) {
    const struct {
        float fps;
        int bucket;  // 0 = >=60 ... 4 = <12
    } cases[] = {{60.0f, 0}, {200.0f, 0}, {59.99f, 1}, {30.0f, 1}, {29.99f, 2}, {20.0f, 2},
                 {19.99f, 3}, {12.0f, 3},  {11.99f, 4}, {0.0f, 4},   {-5.0f, 4},
                 {std::numeric_limits<float>::quiet_NaN(), 4}};
    FrameRateHistogram all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        FrameRateHistogram h;
        h.AddSample(c.fps);
        all.AddSample(c.fps);
        const int counts[5] = {h.get_AtLeast60(), h.get_AtLeast30(), h.get_AtLeast20(), h.get_AtLeast12(),
                               h.get_Below12()};
        for (int b = 0; b < 5; ++b) EXPECT_EQ(counts[b], b == c.bucket ? 1 : 0);
        EXPECT_EQ(h.get_Total(), 1);
    }
    EXPECT_EQ(all.get_Total(), 12);
    EXPECT_EQ(all.get_AtLeast60() + all.get_AtLeast30() + all.get_AtLeast20() + all.get_AtLeast12() + all.get_Below12(),
              all.get_Total());
    EXPECT_FLOAT_EQ(all.FractionBelow12(), 4.0f / 12.0f);
    EXPECT_FLOAT_EQ(all.DivideByTotal(6.0f), 0.5f);

    all.Reset();
    EXPECT_EQ(all.get_Total(), 0);
    EXPECT_EQ(all.FractionAtLeast60(), 0.0f);
    EXPECT_EQ(all.DivideByTotal(5.0f), 0.0f);
    EXPECT_EQ(all.ToText(), "[frames 0 >=60: 0 >=30: 0 >=20: 0 >=12: 0 <12: 0]");
    all.AddSample(100.0f);
    all.AddSample(10.0f);
    EXPECT_EQ(all.ToText(), "[frames 2 >=60: 0.5 >=30: 0 >=20: 0 >=12: 0 <12: 0.5]");
}

class FrameRateSamplerTest : public gametest::DiagnosticsTest {};

TEST_F(FrameRateSamplerTest, CountsPlayedFramesOnly) {
    BootWithSampler();
    Step(10, 1.0f / 45.0f);
    EXPECT_EQ(Sampler().GetHistogram().get_Total(), 0);  // not playing yet
    Manager().set_StateDirect(game::PlayState::Playing);
    Step(30, 1.0f / 45.0f);
    Step(10, 1.0f / 100.0f);
    EXPECT_EQ(Sampler().GetHistogram().get_AtLeast30(), 30);
    EXPECT_EQ(Sampler().GetHistogram().get_AtLeast60(), 10);
    Manager().set_StateDirect(game::PlayState::Paused);  // paused
    Step(10, 1.0f / 45.0f);
    EXPECT_EQ(Sampler().GetHistogram().get_Total(), 40);
    Sampler().ResetHistogram();
    EXPECT_EQ(Sampler().GetHistogram().get_Total(), 0);
}

class FrameStallSimulatorTest : public gametest::DiagnosticsTest {};

TEST_F(FrameStallSimulatorTest, HoldsEverySecondFrameAlongTheCurveAndCycles) {
    auto go = engine::GameObject::Create("stall");
    auto stall = go->AddComponent<game::FrameStallSimulator>();
    stall->curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    stall->scale = 0.02f;
    std::vector<float> holds;
    for (int i = 0; i < 21; ++i) {
        holds.push_back(stall->CurrentStall());
        Step(1);
    }
    // Frame counters 0..19 then 0 again: held on even counters for curve(c / 20) * 0.02 s.
    ASSERT_EQ(holds.size(), 21u);
    for (int c = 0; c < 20; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(holds[static_cast<size_t>(c)], c % 2 == 0 ? c / 20.0f * 0.02f : 0.0f, 1e-6f);
    }
    EXPECT_EQ(holds[20], 0.0f);  // counter 0 again: curve(0) = 0

    // The hold is real time on the wall clock.
    stall->frameCounter = 18;
    const auto start = std::chrono::system_clock::now();
    Step(1);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::system_clock::now() - start).count(), 0.9 * 0.02 * 0.9);
    EXPECT_EQ(stall->frameCounter, 19);

    stall->period = 0;  // would divide by zero: holds nothing and counts nothing
    Step(1);
    EXPECT_EQ(stall->frameCounter, 19);
}

}  // namespace
