/*
 * Moves game time in fixed steps and records which callbacks ran by appending their names to one
 * string, so the string shows both order and count. Most tests own a scheduler and call Update by
 * hand, which puts each pass exactly where the test wants it; the last one lets the game root run
 * it. A call has to be due when a pass begins, and the due calls of a pass run from the newest to
 * the oldest.
 */
#include "game/core/DelayedCallScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/GameRoot.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using game::ActionHandler;
using game::DelayedCallScheduler;
using game::GameEventArgs;
using game::GameEventArgsHandler;

// A quarter is exact in binary, so repeated steps reach 0.5 or 5.0 without rounding and a call
// falls due on the expected step.
constexpr float kDt = 0.25f;

class DelayedCallSchedulerTest : public testsupport::EngineTest {
protected:
    ActionHandler Note(const std::string& name) {
        return ActionHandler([this, name] { fired += name; });
    }
    // Stops at the first step at or past the target and does nothing if that is already reached.
    // The time scale must not be zero here, or the loop would never end.
    void AdvanceTo(float time) {
        while (engine::Time::time() < time) Step(1, kDt);
    }
    DelayedCallScheduler scheduler;
    std::string fired;
};

TEST_F(DelayedCallSchedulerTest, CallsDueOnThePassFireNewestFirst) {
    scheduler.Schedule(Note("1"), 0.5f);
    scheduler.Schedule(Note("2"), 0.5f);
    scheduler.Schedule(Note("3"), 0.5f);
    AdvanceTo(0.25f);
    scheduler.Update();
    EXPECT_EQ(fired, "");
    AdvanceTo(0.5f);
    scheduler.Update();
    EXPECT_EQ(fired, "321");
    EXPECT_EQ(scheduler.get_PendingCount(), 0);
    scheduler.Update();
    EXPECT_EQ(fired, "321");  // each call fires once
}

TEST_F(DelayedCallSchedulerTest, NewestFirstWhateverTheDueTimes) {
    AdvanceTo(4.0f);
    // Due at 4.0 + 1.0 = 5.0, the same moment as the later call at 4.75 + 0.25, so only the order
    // of scheduling separates them.
    scheduler.Schedule(Note("long"), 1.0f);
    AdvanceTo(4.75f);
    scheduler.Schedule(Note("short"), 0.25f);
    AdvanceTo(5.0f);
    scheduler.Update();
    EXPECT_EQ(fired, "shortlong");
}

TEST_F(DelayedCallSchedulerTest, CallScheduledByACallbackWaitsForTheNextPass) {
    scheduler.Schedule(ActionHandler([this] {
                           fired += "outer";
                           // With delay 0 this call is due at once, so only the pass boundary
                           // holds it back. If it ran in the same pass, a callback that
                           // reschedules itself with no delay would keep Update from returning.
                           scheduler.Schedule(Note("inner"), 0.0f);
                       }),
                       0.0f);
    scheduler.Update();  // delay 0 is due on the first pass
    EXPECT_EQ(fired, "outer");
    scheduler.Update();
    EXPECT_EQ(fired, "outerinner");
}

// A call that throws fires once: it is not retried, and the other due calls still fire.
TEST_F(DelayedCallSchedulerTest, ThrowingCallbackFiresOnceAndDoesNotHoldBackOthers) {
    int attempts = 0;
    scheduler.Schedule(Note("older"), 0.0f);
    // Placed between two other calls, so the pass must get past the exception to reach "older".
    scheduler.Schedule(ActionHandler([&] {
                           ++attempts;
                           throw engine::InvalidOperationException("callback failed");
                       }),
                       0.0f);
    scheduler.Schedule(Note("newer"), 0.0f);
    EXPECT_NO_THROW(scheduler.Update());
    EXPECT_EQ(fired, "newerolder");
    EXPECT_EQ(attempts, 1);
    scheduler.Update();
    scheduler.Update();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(scheduler.get_PendingCount(), 0);
}

TEST_F(DelayedCallSchedulerTest, NullCallbacksAreDroppedWhenDueAndArgumentsArePassed) {
    // Scheduling an empty handler is accepted; when due, it leaves the list without being invoked.
    scheduler.Schedule(ActionHandler(), 0.0f);
    scheduler.Update();
    EXPECT_EQ(scheduler.get_PendingCount(), 0);
    scheduler.Update();  // an empty list: nothing

    auto argument = std::make_shared<GameEventArgs>();
    GameEventArgs* seen = nullptr;
    scheduler.ScheduleWithArgument(GameEventArgsHandler([&](GameEventArgs* a) { seen = a; }), argument, 0.25f);
    // No time has passed since scheduling, so the 0.25 second delay still holds the call back.
    scheduler.Update();
    EXPECT_EQ(seen, nullptr);
    Step(1, kDt);
    scheduler.Update();
    EXPECT_EQ(seen, argument.get());
}

// Through the game root: the scheduler runs in its per-frame hook, on game time.
TEST_F(DelayedCallSchedulerTest, CallsStandStillWhileTheGameIsPaused) {
    // This is the root's own scheduler, not the fixture's, and the test never calls its Update
    // directly.
    DelayedCallScheduler* rooted = testsupport::RootManager<DelayedCallScheduler>();
    ASSERT_NE(rooted, nullptr);
    rooted->Schedule(Note("due"), 1.0f);
    engine::Time::set_timeScale(0.0f);
    Step(40, kDt);  // ten real seconds
    EXPECT_EQ(fired, "");
    engine::Time::set_timeScale(1.0f);
    // Three steps give 0.75 seconds of game time, short of the 1.0 delay; the fourth reaches it.
    // Had the paused steps counted, the call would have fired already.
    Step(3, kDt);
    EXPECT_EQ(fired, "");
    Step(1, kDt);
    EXPECT_EQ(fired, "due");
}

}  // namespace
