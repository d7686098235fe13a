// The humanoid versions of the shared states, their hooks called as the layer state map calls
// them: the flags that allow starting a climb or a rope, and the leaving of both modes.
#include "game/characters/girl/HumanoidStates.h"

#include <gtest/gtest.h>

#include "HumanoidTestSupport.h"

using namespace humanoidtest;

namespace {

class HumanoidStatesTest : public HumanoidTest {};

// AlignEnabled is clear while both modes are on, so the two halves of the state can be told apart:
// the action half must run and the align half must leave its flag and mode alone. Starting an
// action is allowed only between EnterComplete and ExitBegin.
TEST_F(HumanoidStatesTest, TheGroundStateAllowsStartingOnlyOnceSettledAndLeavesOnlyTheEnabledModes) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    h->AlignEnabled = false;
    h->SetAligning(true);
    h->SetInAction(true);
    HumanoidAnimController::StateBaseHash0 state(h->gameObject());
    ASSERT_EQ(state.Humanoid, h);
    state.Enter();
    EXPECT_TRUE(h->get_FlagG());
    EXPECT_FALSE(h->get_FlagH());
    state.EnsureEntered();
    EXPECT_FALSE(h->AlignAllowed) << "align disabled: never written";
    EXPECT_FALSE(h->ActionAllowed) << "blending in";
    // Set by hand because the flag was already false; if the state wrote false on a later frame,
    // the check after EnterComplete would show it.
    h->AlignAllowed = true;
    state.EnterComplete();
    EXPECT_TRUE(h->IsAligning()) << "the align half does not run with AlignEnabled clear";
    EXPECT_FALSE(h->IsInAction());
    EXPECT_TRUE(state.EnsureEntered());
    EXPECT_TRUE(h->ActionAllowed) << "the first settled frame";
    EXPECT_TRUE(h->AlignAllowed) << "left as it was";
    state.ExitBegin();
    EXPECT_FALSE(h->get_FlagG());
    state.EnsureEntered();
    EXPECT_FALSE(h->ActionAllowed) << "blending out";
}

// Recording starts before SetInAction, so the list covers going into the mode as well as Enter.
// Kind 2 is expected in both cases, while 0 and 1 come only when the mode was on.
TEST_F(HumanoidStatesTest, TheDropStateStopsARopedCharacterDeadAndLeavesTheRopeWithNotice) {
    struct Case {
        const char* name;
        bool inAction;
        std::vector<int> kinds;
        bool suspended;
    };
    const Case cases[] = {{"in action mode", true, {0, 2, 1}, true}, {"not in action", false, {2}, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        std::vector<int> kinds;
        Record(h->ActionChanged, kinds);
        h->SetInAction(k.inAction);
        // Speeds other than zero, so that the zeros read after Enter can only come from the stop.
        h->SetHorizontalSpeed(2.0f);
        h->SetVerticalSpeed(3.0f);
        HumanoidAnimController::StateBaseHash22 state(h->gameObject());
        state.Enter();
        EXPECT_EQ(kinds, k.kinds);
        EXPECT_EQ(h->get_LocomotionSuspended(), k.suspended);
        EXPECT_FALSE(h->IsInAction());
        if (k.inAction) {
            EXPECT_EQ(h->horizontalSpeed, 0.0f);
            EXPECT_EQ(h->verticalSpeed, 0.0f);
        }
        state.Exit();
        EXPECT_FALSE(h->get_LocomotionSuspended());
        // Both cases build their humanoid at x = 0, so the old body goes and a frame runs before
        // the next is made.
        Object::Destroy(h->gameObject());
        Step();
    }
}

// AlignAllowed is cleared in both cases. ActionAllowed and the two animator bools, the align one
// included, depend on ActionEnabled: with it set they end false, without it they keep the true
// written here.
TEST_F(HumanoidStatesTest, TheTurnClearsBothMechanismsBoolsOnlyWithTheActionMechanism) {
    for (const bool actionEnabled : {true, false}) {
        SCOPED_TRACE(actionEnabled ? "action enabled" : "action disabled");
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        h->ActionEnabled = actionEnabled;
        h->AlignAllowed = h->ActionAllowed = true;
        h->SetBool(HumanoidAnimController::kAlignUpParameter, true);
        h->SetBool(HumanoidAnimController::kActionStartAParameter, true);
        HumanoidAnimController::StateBaseHash2 state(h->gameObject());
        state.EnsureEntered();
        EXPECT_FALSE(h->AlignAllowed);
        EXPECT_EQ(h->ActionAllowed, !actionEnabled);
        EXPECT_EQ(h->GetBool(HumanoidAnimController::kAlignUpParameter), !actionEnabled);
        EXPECT_EQ(h->GetBool(HumanoidAnimController::kActionStartAParameter), !actionEnabled);
        Object::Destroy(h->gameObject());
        Step();
    }
}

}  // namespace
