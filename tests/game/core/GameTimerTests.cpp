#include "game/core/GameTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/EngineFixture.h"

namespace {

using game::FixedGameTimer;
using game::GameTimer;
using game::RealtimeGameTimer;

// Quarter-second frames keep every clock reading exact.
constexpr float kDt = 0.25f;

class GameTimerTest : public testsupport::EngineTest {
protected:
    void AdvanceTo(float time) {
        while (engine::Time::time() < time) Step(1, kDt);
    }
};

TEST_F(GameTimerTest, NewTimerIsStoppedAndNeverElapsed) {
    GameTimer timer;
    AdvanceTo(10.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.IsPaused());
    for (float d : {-1.0f, 0.0f, 1.0f, 100.0f}) {
        EXPECT_FALSE(timer.HasElapsed(d)) << d;
        EXPECT_FALSE(timer.IsRunningAndNotElapsed(d)) << d;
    }
    // A stopped timer reads now - (-1); only the tests without the running check see it.
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 11.0f);
    EXPECT_TRUE(timer.HasElapsedAny(11.0f));
    EXPECT_FALSE(timer.HasElapsedAny(11.25f));
    EXPECT_FLOAT_EQ(timer.Ratio(22.0f), 0.5f);
}

TEST_F(GameTimerTest, TimedActionRunsFromStartUntilStop) {
    GameTimer timer;
    AdvanceTo(1.0f);
    timer.Start();
    AdvanceTo(2.0f);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FALSE(timer.HasElapsed(1.25f));
    EXPECT_TRUE(timer.IsRunningAndNotElapsed(1.25f));
    EXPECT_TRUE(timer.HasElapsed(1.0f));
    EXPECT_FLOAT_EQ(timer.Ratio(4.0f), 0.25f);
    AdvanceTo(9.0f);
    EXPECT_FLOAT_EQ(timer.Ratio(4.0f), 2.0f);  // not clamped
    timer.Stop();
    EXPECT_FALSE(timer.HasElapsed(0.0f));
    EXPECT_FALSE(timer.IsRunningAndNotElapsed(100.0f));
}

// A pause taken while the clock still reads 0 is a real pause.
TEST_F(GameTimerTest, PauseOnTheFirstFrameHolds) {
    GameTimer timer;
    timer.Start();
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_FALSE(timer.IsRunning());
    AdvanceTo(2.0f);
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 0.0f);
    EXPECT_FALSE(timer.HasElapsed(0.0f));
    timer.Resume();
    AdvanceTo(3.0f);
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 1.0f);
}

TEST_F(GameTimerTest, ResumeContinuesFromTheFrozenElapsedTime) {
    GameTimer timer;
    AdvanceTo(1.0f);
    timer.Start();
    AdvanceTo(2.0f);
    timer.Pause();
    AdvanceTo(5.0f);
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 1.0f);
    timer.Resume();
    AdvanceTo(6.0f);
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 2.0f);

    // A second pause moves the mark: the span between the two pauses counts.
    timer.Pause();
    AdvanceTo(7.0f);
    timer.Pause();
    AdvanceTo(9.0f);
    timer.Resume();
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 3.0f);
    timer.Resume();  // not paused: nothing
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 3.0f);
}

// Pausing, resuming or delaying never starts a timer that was not running.
TEST_F(GameTimerTest, StoppedTimerStaysStoppedThroughPauseResumeAndDelay) {
    GameTimer timer;
    AdvanceTo(1.0f);
    timer.Pause();
    EXPECT_FALSE(timer.IsPaused());
    AdvanceTo(4.0f);
    timer.Resume();
    EXPECT_FALSE(timer.IsRunning());
    timer.Delay(5.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.HasElapsed(0.0f));

    timer.Start();
    timer.Pause();
    timer.Stop();  // clears the pause too
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(GameTimerTest, DelayedAndElapsedStarts) {
    GameTimer timer;
    AdvanceTo(5.0f);
    timer.StartDelayed(2.0f);
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), -2.0f);
    EXPECT_LT(timer.Ratio(4.0f), 0.0f);
    AdvanceTo(6.75f);
    EXPECT_FALSE(timer.HasElapsed(0.0f));
    AdvanceTo(7.0f);
    EXPECT_TRUE(timer.HasElapsed(0.0f));

    timer.Delay(1.0f);  // a running timer moves its start
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), -1.0f);

    AdvanceTo(12.0f);
    timer.StartElapsed(30.0f);  // clamped to clock 0
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 12.0f);

    timer.Pause();
    timer.StartElapsed(5.0f);  // the pause stays in force
    EXPECT_TRUE(timer.IsPaused());
    AdvanceTo(13.0f);
    EXPECT_FLOAT_EQ(timer.get_Elapsed(), 5.0f);
    timer.StartDelayed(0.0f);  // StartDelayed and Start clear a pause
    EXPECT_TRUE(timer.IsRunning());
}

TEST_F(GameTimerTest, OffsetShortensTheElapsedTestsButNotTheRatio) {
    GameTimer timer;
    timer.set_Offset(2.0f);
    EXPECT_FLOAT_EQ(timer.get_Offset(), 2.0f);
    AdvanceTo(1.0f);
    timer.Start();
    EXPECT_TRUE(timer.HasElapsed(1.0f));  // d <= offset: due from the start
    EXPECT_TRUE(timer.HasElapsed(2.0f));
    EXPECT_FALSE(timer.HasElapsed(2.25f));
    AdvanceTo(2.0f);
    EXPECT_TRUE(timer.HasElapsed(3.0f));
    EXPECT_FALSE(timer.IsRunningAndNotElapsed(3.0f));
    EXPECT_FLOAT_EQ(timer.Ratio(2.0f), 0.5f);
    timer.StartDelayed(1.0f);
    // Started delayed, elapsed is -1: due only while d - offset <= -1.
    EXPECT_TRUE(timer.HasElapsed(1.0f));
    EXPECT_FALSE(timer.HasElapsed(1.25f));
}

TEST_F(GameTimerTest, RatioOfANonPositiveDurationIsZeroAndNaNNeverCountsAsElapsed) {
    GameTimer timer;
    AdvanceTo(3.0f);
    timer.Start();
    AdvanceTo(4.0f);
    EXPECT_EQ(timer.Ratio(0.0f), 0.0f);
    EXPECT_EQ(timer.Ratio(-1.0f), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(timer.HasElapsed(nan));
    EXPECT_FALSE(timer.HasElapsedAny(nan));
    EXPECT_TRUE(timer.IsRunningAndNotElapsed(nan));
}

TEST_F(GameTimerTest, GameTimerStandsStillAtTimeScaleZeroWhileRealtimeCounts) {
    GameTimer game;
    RealtimeGameTimer real;
    FixedGameTimer fixed;
    AdvanceTo(1.0f);
    game.Start();
    real.Start();
    fixed.Start();
    engine::Time::set_timeScale(0.0f);
    Step(40, kDt);  // ten real seconds
    EXPECT_FLOAT_EQ(game.get_Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(fixed.get_Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(real.get_Elapsed(), 10.0f);
    engine::Time::set_timeScale(1.0f);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(game.get_Elapsed(), 1.0f);
    EXPECT_NEAR(fixed.get_Elapsed(), 1.0f, 0.021f);  // the fixed clock moves in fixed steps
    EXPECT_FLOAT_EQ(real.get_Elapsed(), 11.0f);
}

}  // namespace
