/*
 * Drives triggers through their component's events to show how the two node flags divide the work.
 * Fired means the trigger is listening, which Begin switches on for a trigger without inputs,
 * while Completed means its event has happened. Fire reports an event, at once or through the fire
 * delay, and Update runs the component, ends the delay and clears a repeating trigger.
 */
#include "game/ces/CES2Trigger.h"

#include <gtest/gtest.h>

#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

class TriggerNodeTest : public GraphTest {};

TEST_F(TriggerNodeTest, ListensFromTheStartAndCompletesOnItsEvent) {
    CES2Trigger* trigger = Trigger(40);
    trigger->Link();
    trigger->Begin();
    EXPECT_TRUE(trigger->Fired);
    trigger->Update();
    EXPECT_EQ(Comp<CountingTrigger>(trigger)->updates, 1);
    // An event reported as false leaves the trigger listening and incomplete.
    trigger->Fire(false);
    EXPECT_FALSE(trigger->Completed);
    trigger->Fire(true);
    EXPECT_TRUE(trigger->Completed);
    for (int i = 0; i < 3; ++i) trigger->Update();
    EXPECT_TRUE(trigger->Completed);  // no repeat: stays completed
}

TEST_F(TriggerNodeTest, RepeatClearsAndCompletesAgainEveryOtherUpdate) {
    CES2Trigger* trigger = Trigger(40);
    trigger->Repeat = true;
    Comp<CountingTrigger>(trigger)->fireEveryUpdate = true;
    trigger->Begin();
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        trigger->Update();
        seen.push_back(trigger->Completed);
    }
    // Fired in its own update, marked, cleared at the next start and fired again at once.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true}));
    // With the component silent, nothing sets the flag again after Update clears it, so the
    // clearing becomes visible.
    Comp<CountingTrigger>(trigger)->fireEveryUpdate = false;
    trigger->Update();
    EXPECT_FALSE(trigger->Completed);
}

TEST_F(TriggerNodeTest, RepeatWithAnOutsideEventClearsOnTheSecondUpdate) {
    CES2Trigger* trigger = Trigger(40);
    trigger->Repeat = true;
    trigger->Begin();
    trigger->Fire(true);
    // The first Update after an outside event keeps the completion, which gives other nodes a
    // chance to read it before the second clears it.
    trigger->Update();
    EXPECT_TRUE(trigger->Completed);
    trigger->Update();
    EXPECT_FALSE(trigger->Completed);
    EXPECT_TRUE(trigger->Fired);  // still listening
}

TEST_F(TriggerNodeTest, FireDuringTheDelayRestartsItWithANewDraw) {
    CES2Trigger* trigger = Trigger(40);
    trigger->FireDelay = 1.0f;
    trigger->FireDelaySpread = 0.5f;
    trigger->Begin();
    trigger->Fire(true);
    const float first = trigger->EffectiveFireDelay;
    Step(2, 0.3f);
    // By now 0.6 seconds have passed. If the timer kept running, that time would count towards the
    // new delay and the trigger would complete before the first check, 0.05 seconds short of the
    // full wait.
    trigger->Fire(true);
    EXPECT_NE(trigger->EffectiveFireDelay, first);
    Advance(trigger->EffectiveFireDelay - 0.05f);
    trigger->Update();
    EXPECT_FALSE(trigger->Completed);
    Step(1, 0.1f);
    trigger->Update();
    EXPECT_TRUE(trigger->Completed);
}

TEST_F(TriggerNodeTest, StoppedTriggerIgnoresItsEvent) {
    CES2Trigger* trigger = Trigger(40);
    trigger->Begin();
    trigger->Stopped = true;
    // A stopped trigger drops the event, and its Update does not reach the component, so the count
    // stays at 0.
    trigger->Fire(true);
    EXPECT_FALSE(trigger->Completed);
    trigger->Update();
    EXPECT_EQ(Comp<CountingTrigger>(trigger)->updates, 0);
}

}  // namespace
}  // namespace cestest
