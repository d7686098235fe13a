/*
 * Pins down when the machine changes state and which hooks run. A request takes effect in the next
 * Update, which exits the old state, enters the new one and updates it in a single pass. The
 * recording states write to one shared journal, and each expectation covers the calls of one pass.
 * The current id and the running state can differ: an id with no state becomes current while the
 * earlier state goes on being updated.
 */
#include "game/core/EnumStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Idle has to be zero, because a new machine reports the zero value as its current id.
enum class Mode { Idle = 0, Walk = 1, Run = 2, Unregistered = 7 };

// Records every hook as "<name>.<hook>" in one shared journal.
class RecordingState : public game::FsmState {
public:
    RecordingState(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void Enter() override { journal_.push_back(name_ + ".Enter"); }
    void Update() override { journal_.push_back(name_ + ".Update"); }
    void Exit() override { journal_.push_back(name_ + ".Exit"); }

private:
    std::string name_;
    // Held by reference, so the journal must outlive the state.
    std::vector<std::string>& journal_;
};

// Turns the template's constraint into a true or false answer, so a rejected type can be asserted
// on instead of breaking the build.
template <class T>
concept MachineFor = requires { typename game::EnumStateMachine<T>; };

class EnumStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine.AddState(Mode::Idle, std::make_unique<RecordingState>("idle", journal));
        machine.AddState(Mode::Walk, std::make_unique<RecordingState>("walk", journal));
        machine.AddState(Mode::Run, std::make_unique<RecordingState>("run", journal));
    }
    // Clearing first limits the result to one Update, and returning a copy keeps it unaffected by
    // later passes.
    std::vector<std::string> Pass() {
        journal.clear();
        machine.Update();
        return journal;
    }

    // Declared before the machine so that it is destroyed after it, since the machine's states
    // refer to it.
    std::vector<std::string> journal;
    game::EnumStateMachine<Mode> machine;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(EnumStateMachine, OnlyEnumerationsAndStartsEmptyAtZero) {
    static_assert(MachineFor<Mode>);
    static_assert(!MachineFor<int>);
    game::EnumStateMachine<Mode> empty;
    EXPECT_EQ(empty.get_Count(), 0);
    EXPECT_EQ(empty.get_Current(), Mode::Idle);
    EXPECT_EQ(empty.CurrentState(), nullptr);
}

TEST_F(EnumStateMachineTest, RequestingTheStartingIdEntersNothing) {
    // The id already matches, so no transition happens. The registered idle state is neither
    // entered nor updated, because the machine starts with an id but no running state.
    machine.RequestState(Mode::Idle);
    EXPECT_EQ(Pass(), Calls{});
    EXPECT_EQ(Pass(), Calls{});
}

TEST_F(EnumStateMachineTest, TransitionsEnterAndUpdateInOnePassThenExitTheOldState) {
    machine.RequestState(Mode::Walk);
    EXPECT_EQ(Pass(), (Calls{"walk.Enter", "walk.Update"}));
    EXPECT_EQ(Pass(), Calls{"walk.Update"});
    machine.RequestState(Mode::Walk);  // the current id again: no re-entry
    EXPECT_EQ(Pass(), Calls{"walk.Update"});
    machine.RequestState(Mode::Run);
    EXPECT_EQ(Pass(), (Calls{"walk.Exit", "run.Enter", "run.Update"}));
    EXPECT_EQ(machine.get_Current(), Mode::Run);
}

TEST_F(EnumStateMachineTest, OnlyTheLastRequestBeforeAnUpdateCounts) {
    machine.RequestState(Mode::Walk);
    machine.RequestState(Mode::Run);
    EXPECT_EQ(Pass(), (Calls{"run.Enter", "run.Update"}));
}

TEST_F(EnumStateMachineTest, AnUnregisteredIdBecomesCurrentWhileTheOldStateKeepsRunning) {
    machine.RequestState(Mode::Run);
    Pass();
    machine.RequestState(Mode::Unregistered);
    // The pass that meets the missing state runs no hook at all, not even an update of the run
    // state. Its Exit comes only when a registered state takes over.
    EXPECT_EQ(Pass(), Calls{});
    EXPECT_EQ(machine.get_Current(), Mode::Unregistered);
    EXPECT_EQ(Pass(), Calls{"run.Update"});
    machine.RequestState(Mode::Walk);
    EXPECT_EQ(Pass(), (Calls{"run.Exit", "walk.Enter", "walk.Update"}));
}

TEST_F(EnumStateMachineTest, ADuplicateRegistrationKeepsTheFirstState) {
    // A separate journal would reveal any hook that reached the second state.
    std::vector<std::string> other;
    machine.AddState(Mode::Walk, std::make_unique<RecordingState>("second", other));
    EXPECT_EQ(machine.get_Count(), 3);
    machine.RequestState(Mode::Walk);
    EXPECT_EQ(Pass(), (Calls{"walk.Enter", "walk.Update"}));
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(machine.FindState(Mode::Walk), machine.CurrentState());
    EXPECT_EQ(machine.FindState(Mode::Unregistered), nullptr);
}
