/*
 * Drives a state machine through its changes and compares a log of strings with the exact order
 * expected. Logging states write their enter, update and exit lines, and a subscriber to the AI's
 * StateChanged event can write into the same log, so one comparison covers the order of both.
 * States 2, 3 and 8 are registered before each test, while ids such as 5 and 99 have no state.
 */
#include "game/ai/AIStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Exception.h"
#include "game/ai/BaseAI.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Writes what happens to it into the shared log ("enter 3 from -1", "update 3", "exit 3").
class LoggingState : public AIState {
public:
    LoggingState(int id, const Ref<GameObject>& owner, std::vector<std::string>& log) : AIState(id, owner), log_(log) {}
    void Enter(int previousId) override {
        // The base class raises the AI's event, so it is called before logging; the expected logs
        // rely on the event line coming ahead of the enter line. Exit keeps the same order.
        AIState::Enter(previousId);
        log_.push_back("enter " + std::to_string(Id) + " from " + std::to_string(previousId));
    }
    void Update() override { log_.push_back("update " + std::to_string(Id)); }
    void Exit() override {
        AIState::Exit();
        log_.push_back("exit " + std::to_string(Id));
    }

private:
    // Not owned. The fixture's log is declared after the machine and so is destroyed before the
    // states are; a state must not write to it from a destructor.
    std::vector<std::string>& log_;
};

class AIStateMachineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ai = GameObject::Create("AI")->AddComponent<BaseAI>();
        for (int id : {2, 3, 8}) machine.AddState(id, std::make_unique<LoggingState>(id, ai->gameObject(), log));
    }
    // The AI's state-change event joins the log ("event 3 entered").
    void ListenToTheEvent() {
        ai->StateChanged += [this](BaseAI*, BaseAIStateChangedEventArgs* args) {
            log.push_back("event " + std::to_string(args->StateId) + (args->Entered ? " entered" : " left"));
        };
    }

    Ref<BaseAI> ai;
    AIStateMachine machine;
    std::vector<std::string> log;
};

TEST_F(AIStateMachineTest, FromNoStateTheFirstChangeOnlyEntersWithPreviousMinusOne) {
    ListenToTheEvent();
    machine.Update();
    machine.NotifyMoveEnded(true);
    EXPECT_TRUE(log.empty()) << "nothing runs before the first state";
    EXPECT_EQ(machine.CurrentStateId(), -1);
    EXPECT_FALSE(machine.IsInState(3));
    machine.ChangeState(3);
    // There is no state to leave, hence no "left" event and no exit line. The previous id handed
    // to Enter is the -1 that CurrentStateId gave until now.
    EXPECT_EQ(log, (std::vector<std::string>{"event 3 entered", "enter 3 from -1"}));
    EXPECT_EQ(machine.CurrentStateId(), 3);
}

TEST_F(AIStateMachineTest, AChangeLeavesTheOldStateBeforeEnteringTheNew) {
    machine.ChangeState(2);
    ListenToTheEvent();
    log.clear();
    machine.ChangeState(8);
    machine.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"event 2 left", "exit 2", "event 8 entered", "enter 8 from 2", "update 8"}));
}

TEST_F(AIStateMachineTest, TheCurrentIdAndALockedMachineChangeNothing) {
    machine.ChangeState(2);
    ListenToTheEvent();
    log.clear();
    machine.ChangeState(2);
    EXPECT_TRUE(log.empty()) << "the current id: no exit, no enter, no event";
    machine.set_Locked(true);
    // These are two ids with states, the current id and an id without a state. Unlocked, the last
    // would still exit the current state, so the lock has to act before that.
    for (int id : {3, 8, 2, 99}) machine.ChangeState(id);
    EXPECT_TRUE(log.empty()) << "locked: every id is ignored";
    EXPECT_TRUE(machine.IsInState(2));
    machine.set_Locked(false);
    machine.ChangeState(3);
    EXPECT_TRUE(machine.IsInState(3));
}

TEST_F(AIStateMachineTest, AnIdWithoutAStateExitsTheCurrentOneWhichKeepsUpdating) {
    machine.ChangeState(2);
    ListenToTheEvent();
    log.clear();
    machine.ChangeState(5);
    machine.Update();
    // State 2 is told that it was left and gets no new Enter, yet it receives the next Update. A
    // state's Exit is therefore not proof that its updates have ended.
    EXPECT_EQ(log, (std::vector<std::string>{"event 2 left", "exit 2", "update 2"}));
    EXPECT_TRUE(machine.IsInState(2));
    log.clear();
    machine.ChangeState(2);
    EXPECT_TRUE(log.empty()) << "still current, so changing to it is ignored";
}

TEST_F(AIStateMachineTest, ADuplicateIdThrowsAndTheFirstStateStays) {
    std::vector<std::string> other;
    // The refused state writes to a log of its own, so a line in it would show that it had taken
    // the place of the first state 8.
    EXPECT_THROW(machine.AddState(8, std::make_unique<LoggingState>(8, ai->gameObject(), other)), ArgumentException);
    machine.ChangeState(8);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 8 from -1"}));
    EXPECT_TRUE(other.empty());
}

TEST_F(AIStateMachineTest, StatesKnowTheirAIAndNeedItsObject) {
    // The constructor is given the object and finds the BaseAI on it, which is why it throws for
    // an empty reference.
    AIState state(4, ai->gameObject());
    EXPECT_TRUE(state.AI.SameHandle(ai));
    EXPECT_EQ(state.get_Id(), 4);
    EXPECT_THROW(AIState(4, Ref<GameObject>()), ArgumentNullException);
    // Without subscribers entering and leaving tell nobody and do not fail.
    state.Enter(-1);
    state.Exit();
}

// A listener that asks for another state when one is left (the level logic's state trigger
// linked to its state-change effect): that change follows the one under way, once.
TEST_F(AIStateMachineTest, AChangeAskedForWhileAStateExitsFollowsTheChangeUnderWay) {
    machine.ChangeState(2);
    int asked = 0;
    ai->StateChanged += [&](BaseAI*, BaseAIStateChangedEventArgs* args) {
        // This runs inside ChangeState(3), while state 2 is being left, so the call is nested. A
        // machine that carried it out at once would leave state 2 again, call this listener again
        // and recurse; the limit of 100 turns that into a failed check instead of a stack
        // overflow.
        if (args->StateId == 2 && !args->Entered && ++asked < 100) machine.ChangeState(8);
    };
    log.clear();
    machine.ChangeState(3);
    EXPECT_EQ(asked, 1);
    // The change to 3 is completed first, then the one asked for starts from there, so state 8 is
    // entered from 3 and not from 2. No event lines appear because ListenToTheEvent was not
    // called.
    EXPECT_EQ(log, (std::vector<std::string>{"exit 2", "enter 3 from 2", "exit 3", "enter 8 from 3"}));
    EXPECT_TRUE(machine.IsInState(8));
}

}  // namespace
