/*
 * Wires small graphs of triggers, logic nodes and effects, then drives them by hand to pin the
 * rules nodes share. An input's fired event arms a node that listens to it. A later Update checks
 * which inputs are complete, handles stop and reenable links, waits out the input delay and fires.
 * Other tests cover what nodes keep outside that cycle: input lists, the parameter map, clones,
 * timers and link points. Nodes find their inputs by id in the shared system, so inputs must exist
 * before linking, and setting Completed directly does not arm a follower.
 */
#include "game/ces/CES2Object.h"

#include <gtest/gtest.h>

#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

// The logic node is owned by the fixture rather than by the system, so the tests call its Update
// themselves. The inputs are plain pointers that the fixture does not own.
class NodeModelTest : public GraphTest {
protected:
    // A logic node fed by three hand-driven inputs (ids 1, 2, 3).
    CES2LogicNode& Fed(bool requireAll) {
        // Appends to the list without clearing it, so a test that calls this more than once must
        // empty inputs first, or the low indexes would still name the earlier triggers.
        for (int id : {1, 2, 3}) inputs.push_back(Input(id));
        // Assigning a new node destroys the one from a previous call, which ends any reference
        // returned earlier.
        logic = std::make_unique<CES2LogicNode>("logic", system);
        logic->Id = 50;
        for (int id : {1, 2, 3}) logic->AddInput(id);
        logic->RequireAllInputs = requireAll;
        Start({logic.get()});
        return *logic;
    }
    std::vector<CES2Trigger*> inputs;
    std::unique_ptr<CES2LogicNode> logic;
};

TEST_F(NodeModelTest, AllAndAnyInputRules) {
    // One completed input of three is enough when any will do, while two of three are too few when
    // all are required. The last row separates arming from completion: the node is armed, but with
    // nothing completed even the any rule is not met.
    struct Case {
        bool requireAll;
        int completed;
        bool fires;
    } cases[] = {{false, 1, true}, {true, 2, false}, {true, 3, true}, {false, 0, false}};
    for (const Case& c : cases) {
        inputs.clear();
        // A fresh system for each row lets ids 1, 2 and 3 be used again without meeting the
        // triggers of the row before.
        system = GameObject::Create("G")->AddComponent<CauseAndEffectSystem>();
        system->SetRunning(true);
        CES2LogicNode& node = Fed(c.requireAll);
        inputs[0]->set_Fired(true);  // arms the node
        // Writes the flag directly. Arming was done above by the fired event, so the number of
        // completed inputs is what differs between rows with the same rule.
        for (int i = 0; i < c.completed; ++i) inputs[static_cast<size_t>(i)]->Completed = true;
        node.Update();
        EXPECT_EQ(node.Fired, c.fires) << "requireAll " << c.requireAll << " completed " << c.completed;
    }
}

TEST_F(NodeModelTest, StaysUnarmedUntilAnInputFires) {
    CES2LogicNode& node = Fed(false);
    inputs[0]->Completed = true;  // completed before Link and never fires again
    node.Update();
    EXPECT_FALSE(node.IsArmed());
    EXPECT_FALSE(node.Fired);
    // The input that arms the node need not be the one that satisfies it. Here the second input
    // only fires, and the completion of the first, ignored until now, meets the any rule on the
    // next Update.
    inputs[1]->set_Fired(true);
    EXPECT_TRUE(node.IsArmed());
    node.Update();
    EXPECT_TRUE(node.Fired);
}

TEST_F(NodeModelTest, MissingInputIsAnEmptyEntryThatNeverCounts) {
    Input(1);
    CES2LogicNode node("logic", system);
    node.AddInput(1);
    node.AddInput(99);
    Start({&node});
    // An id that finds no node still takes a slot, so the resolved list keeps the same positions
    // as the id list. Code that walks it must expect null entries.
    ASSERT_EQ(node.GetInputNodes().size(), 2u);
    EXPECT_EQ(node.GetInputNodes()[1], nullptr);
    Complete(system->FindNodeById(1));
    node.Update();
    EXPECT_FALSE(node.Fired);  // all inputs required, the missing one never active
    node.Teardown();            // skips the empty entry
}

// With no normal input there is nothing to wait for, so Begin itself fires the node if the system
// is running. In a stopped system Begin leaves it unfired, but linking has armed it and the first
// Update catches up.
TEST_F(NodeModelTest, NodeWithoutNormalInputsFiresAtResetOnlyWhileSystemRuns) {
    CES2LogicNode node("logic", system);
    node.Begin();
    EXPECT_TRUE(node.Fired);
    system->SetRunning(false);
    CES2LogicNode idle("idle", system);
    idle.Link();
    idle.Begin();
    EXPECT_FALSE(idle.Fired);
    idle.Update();  // armed by Link (no normal inputs), satisfied on its first update
    EXPECT_TRUE(idle.Fired);
}

// Both inputs are complete before the single Update, so one evaluation sees them together. The
// stop still wins although the normal input comes first in the list, and ForwardWhenStopped does
// not turn a node that had not fired into a fired one.
TEST_F(NodeModelTest, StopListedAfterNormalStopsWithoutFiring) {
    CES2Trigger* normal = Input(1);
    CES2Trigger* stop = Input(2);
    CES2Effect* effect = Effect(10, {1});
    effect->AddInput(2, CES2LinkKind::Stop);
    effect->ForwardWhenStopped = true;
    Start({effect});
    Complete(normal);
    Complete(stop);
    effect->Update();
    EXPECT_TRUE(effect->Stopped);
    EXPECT_FALSE(effect->Fired);
    EXPECT_EQ(Comp<CountingEffect>(effect)->executes, 0);
}

TEST_F(NodeModelTest, StopTearsDownAFiredNodeAndForwardsWhenAsked) {
    CES2Trigger* stop = Input(2);
    CES2Effect* effect = Effect(10);
    effect->AddInput(2, CES2LinkKind::Stop);
    effect->ForwardWhenStopped = false;
    Start({effect});
    ASSERT_TRUE(effect->Fired);  // no normal inputs: fired at Begin
    Complete(stop);
    // The effect already ran at Begin, so stopping it now has something to undo: its component is
    // torn down once and the node drops its subscription to the stop input.
    effect->Update();
    EXPECT_TRUE(effect->Stopped);
    EXPECT_TRUE(effect->Fired);  // kept: a fired, stopped node forwarding nothing
    EXPECT_EQ(Comp<CountingEffect>(effect)->teardowns, 1);
    EXPECT_EQ(stop->FiredEvent.Count(), 0u);  // teardown unsubscribed

    // A stopped node that stays fired with ForwardWhenStopped counts as active for followers.
    CES2LogicNode follower("follower", system);
    follower.AddInput(10);
    // Changed after the effect has stopped, yet the follower below sees it, so the flag is read
    // when a follower evaluates its inputs and not fixed at the moment of stopping.
    effect->ForwardWhenStopped = true;
    follower.Link();
    follower.Begin();
    // Armed by hand because the effect raised its fired event before this follower subscribed, and
    // linking does not replay a past event.
    follower.Armed = true;
    follower.Update();
    EXPECT_TRUE(follower.Fired);
}

// The normal input stands before the reenable input in the list and is already complete when the
// node is restarted. One Update must both clear Stopped and honour that input, and the effect runs
// exactly once.
TEST_F(NodeModelTest, ReenableRestartsAndFiresInTheSameEvaluation) {
    CES2Trigger* normal = Input(1);
    CES2Trigger* reenable = Input(3);
    CES2Effect* effect = Effect(10, {1});
    effect->AddInput(3, CES2LinkKind::Reenable);
    // Without a wait the firing can be seen in the same Update as the restart.
    effect->InputDelay = 0.0f;
    Start({effect});
    effect->Stopped = true;
    Complete(normal);
    Complete(reenable);
    effect->Update();
    EXPECT_FALSE(effect->Stopped);
    EXPECT_TRUE(effect->Fired);
    EXPECT_EQ(Comp<CountingEffect>(effect)->executes, 1);
}

TEST_F(NodeModelTest, StoppedNodeFiresWithoutItsInputDelay) {
    CES2Trigger* normal = Input(1);
    CES2LogicNode unused("x", system);
    CES2Effect* effect = Effect(10, {1});
    effect->InputDelay = 5.0f;
    Start({effect});
    // Stopping the node before its input completes makes the five second delay irrelevant: no time
    // is advanced, yet one Update marks it fired so that the chain can go on past it.
    effect->Stopped = true;
    Complete(normal);
    effect->Update();
    EXPECT_TRUE(effect->Fired);
    EXPECT_EQ(Comp<CountingEffect>(effect)->executes, 0);  // a stopped effect does not run
}

TEST_F(NodeModelTest, RandomisedInputDelayStaysWithinItsSpread) {
    for (int seed : {1, 7, 42, 1000, 31337}) {
        Random::InitState(seed);
        // The spread is a fraction of the delay, so 2.0 with 0.5 may give anything from 2 * 0.5 =
        // 1 to 2 * 1.5 = 3.
        const float expected = CES2Object::RandomisedDelay(2.0f, 0.5f);
        ASSERT_GE(expected, 1.0f);
        ASSERT_LE(expected, 3.0f);
        system = GameObject::Create("G")->AddComponent<CauseAndEffectSystem>();
        system->SetRunning(true);
        CES2Trigger* normal = Input(1);
        CES2Effect* effect = Effect(10, {1});
        effect->InputDelay = 2.0f;
        effect->InputDelaySpread = 0.5f;
        Start({effect});
        // Seeding again replays the random sequence, so the node's own draw equals the value
        // computed above. It must come after the graph is built, in case building it draws numbers
        // too.
        Random::InitState(seed);
        Complete(normal);
        // This Update starts the wait and does not fire. For a draw of 1.4 the next check comes at
        // 1.35 seconds, too early, and the last at 1.45, just past the end.
        effect->Update();
        EXPECT_FLOAT_EQ(effect->EffectiveInputDelay, expected);
        EXPECT_FALSE(effect->Fired);
        EXPECT_TRUE(effect->IsDelaying());
        Advance(expected - 0.05f);
        effect->Update();
        EXPECT_FALSE(effect->Fired) << "seed " << seed;
        Step(1, 0.1f);
        effect->Update();
        EXPECT_TRUE(effect->Fired) << "seed " << seed;
    }
}

TEST_F(NodeModelTest, SpreadIsClampedOnlyWhenResetCreatesTheTimer) {
    // Reset brings the spreads into 0 to 1 here, turning 2 into 1 and -1 into 0. The effect built
    // by the helper already has its timers, so its out-of-range spread passes through Reset
    // unchanged.
    CES2Effect fresh;  // read from a scene: no timers yet
    fresh.InputDelaySpread = 2.0f;
    fresh.FireDelaySpread = -1.0f;
    fresh.Reset();
    EXPECT_FLOAT_EQ(fresh.InputDelaySpread, 1.0f);
    EXPECT_FLOAT_EQ(fresh.FireDelaySpread, 0.0f);
    CES2Effect* built = Effect(10);
    built->InputDelaySpread = 2.0f;
    built->Reset();
    EXPECT_FLOAT_EQ(built->InputDelaySpread, 2.0f);
}

TEST_F(NodeModelTest, FiredEventArmsFollowersEvenWhenTheChanceFails) {
    CES2Effect* effect = Effect(10);
    // A chance of zero makes the roll fail. Raising the event and becoming fired are separate
    // steps: followers are armed, but the effect neither runs nor counts as fired.
    effect->Chance = 0.0f;
    CES2LogicNode follower("follower", system);
    follower.AddInput(10);
    // Must come before the effect begins, since the follower hears the event only if it is already
    // subscribed.
    follower.Link();
    int raised = 0;
    effect->FiredEvent += [&raised](CES2Object* sender, GameEventArgs* args) {
        ++raised;
        EXPECT_EQ(args, nullptr);
        EXPECT_NE(sender, nullptr);
    };
    effect->Begin();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(follower.IsArmed());
    EXPECT_FALSE(effect->Fired);
    EXPECT_EQ(Comp<CountingEffect>(effect)->executes, 0);
}

TEST_F(NodeModelTest, RelinkingAfterAPauseDoesNotPileUpSubscriptions) {
    CES2Trigger* input = Input(1);
    CES2Effect* effect = Effect(10, {1});
    // Starting again without a teardown is what a pause and resume does. Linking has to replace
    // the old subscription, or the input would hold three and notify the effect three times.
    for (int begin = 0; begin < 3; ++begin) Start({effect});
    EXPECT_EQ(input->FiredEvent.Count(), 1u);
    effect->Teardown();
    EXPECT_EQ(input->FiredEvent.Count(), 0u);
    effect->Link();
    EXPECT_EQ(input->FiredEvent.Count(), 1u);
}

TEST_F(NodeModelTest, InputListEditing) {
    CES2LogicNode node;
    node.AddInput(4);
    node.AddInput(5);
    node.AddInput(4);  // present: nothing
    EXPECT_EQ(node.InputIds, (std::vector<int>{4, 5}));
    // An id that is not listed and positions outside the list are ignored without error, so both
    // entries survive these three calls.
    node.RemoveInput(9);
    node.RemoveInputAt(7);
    node.SetInputIdAt(-1, 3);
    EXPECT_EQ(node.InputCount(), 2);
    // The accessor hands out the live list, so a caller can leave it shorter than the ids.
    // Normalising brings it back to one kind for each input, here from one entry to two.
    node.GetInputKinds().pop_back();
    node.NormaliseInputKinds();
    EXPECT_EQ(node.InputKinds.size(), 2u);
    node.RemoveInput(4);
    EXPECT_EQ(node.InputIds, (std::vector<int>{5}));
    node.AddLinkedId(3);  // a logic node takes no linked ids
    EXPECT_EQ(node.LinkedIdCount(), 0);
}

TEST_F(NodeModelTest, ParameterMapReplacesInPlace) {
    CES2LogicNode node;
    node.SetParameter("a", "1");
    node.SetParameter("b", "2");
    // Setting an existing key changes its value and keeps its place, so the key list still has two
    // entries.
    node.SetParameter("a", "3");
    EXPECT_EQ(node.GetParameterKeys(), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(node.GetParameter("a"), nullptr);
    EXPECT_EQ(*node.GetParameter("a"), "3");
    EXPECT_EQ(node.GetParameter("A"), nullptr);  // case-sensitive
    EXPECT_FALSE(node.HasParameter("c"));
}

TEST_F(NodeModelTest, CloneCopiesListsAndTimersButSharesTheParameterMap) {
    CES2Effect* source = Effect(10, {1, 2, 3});
    source->SetParameter("target", "door");
    source->Marked = true;
    CES2LogicNode follower("f", system);
    follower.AddInput(10);
    follower.Link();
    // The follower is subscribed by now, so the source has one listener at the time of cloning.
    // That makes the copy's count of zero below meaningful.
    source->Begin();

    std::unique_ptr<CES2Object> copy = source->Clone();
    auto* effectCopy = dynamic_cast<CES2Effect*>(copy.get());
    ASSERT_NE(effectCopy, nullptr);
    EXPECT_EQ(copy->Name, source->Name + CES2Object::kCloneSuffix);
    // Cloning clears the mark on the source as well as on the copy.
    EXPECT_FALSE(copy->Marked);
    EXPECT_FALSE(source->Marked);

    copy->AddInput(4);
    copy->RemoveInput(1);
    EXPECT_EQ(source->InputIds, (std::vector<int>{1, 2, 3}));
    // Both nodes hold the same map, so a write through either is seen by the other. A copy that
    // needs parameters of its own must be given a separate map.
    copy->SetParameter("target", "gate");
    EXPECT_EQ(*source->GetParameter("target"), "gate");
    source->SetParameter("extra", "x");
    EXPECT_TRUE(copy->HasParameter("extra"));

    // Own timers and subscribers: the copy's delay does not run the source's.
    ASSERT_NE(copy->DelayTimer, nullptr);
    EXPECT_NE(copy->DelayTimer.get(), source->DelayTimer.get());
    EXPECT_NE(copy->ActivityTimer.get(), source->ActivityTimer.get());
    copy->DelayTimer->Start();
    EXPECT_FALSE(source->DelayTimer->IsRunning());
    EXPECT_EQ(copy->FiredEvent.Count(), 0u);
    EXPECT_EQ(source->FiredEvent.Count(), 1u);

    // The component and the system stay shared until the duplicate gives it its own.
    EXPECT_TRUE(effectCopy->Component == source->Component);
    EXPECT_TRUE(copy->System == source->System);
}

TEST_F(NodeModelTest, LinkPointFollowsLayoutMode) {
    CES2LogicNode node("n", system);
    // In the default layout the points sit at the middle of the top and bottom edges: x is 10 +
    // 160 / 2 = 90, y is 20 or 20 + 80 = 100. Layout mode 1 uses the left and right edges at half
    // height, 20 + 80 / 2 = 60.
    node.Rect = ::engine::Rect(10, 20, 160, 80);
    EXPECT_EQ(node.GetLinkPoint(true), Vector2(90, 20));
    EXPECT_EQ(node.GetLinkPoint(false), Vector2(90, 100));
    node.LayoutMode = 1;
    EXPECT_EQ(node.GetLinkPoint(true), Vector2(10, 60));
    EXPECT_EQ(node.GetLinkPoint(false), Vector2(170, 60));
}

TEST_F(NodeModelTest, CategoryNamesAndActivityTimer) {
    EXPECT_EQ(CES2Object::GetCategoryName(8), "Logic and data");
    EXPECT_THROW(CES2Object::GetCategoryName(12), IndexOutOfRangeException);
    EXPECT_THROW(CES2Object::GetCategoryName(-1), IndexOutOfRangeException);
    CES2LogicNode node("n", system);
    node.Begin();
    // -1 means the timer is not running, which keeps it distinct from a timer that has just
    // started at 0.
    EXPECT_FLOAT_EQ(node.ActivityElapsed(), -1.0f);
    node.ActivityTimer->Start();
    Step(1, 0.25f);
    EXPECT_NEAR(node.ActivityElapsed(), 0.25f, 1e-4f);
    // 0.25 seconds have passed, more than the 0.2 limit, so the timer is stopped and the reading
    // returns to -1.
    node.StopActivityTimerIfElapsed(0.2f);
    EXPECT_FLOAT_EQ(node.ActivityElapsed(), -1.0f);
}

TEST_F(NodeModelTest, DelayProgressOfAWaitWithoutLength) {
    CES2LogicNode node("n", system);  // not fired: the input delay's wait
    EXPECT_FLOAT_EQ(node.DelayProgress(), 0.0f) << "no wait running";
    node.EffectiveInputDelay = 2.0f;
    node.DelayTimer->Start();
    Step(1, 0.25f);
    // Progress is elapsed time over the drawn delay: 0.25 / 2 = 0.125. A stopped timer gives 0
    // even when the delay is zero, so whether a wait is running is decided before its length.
    EXPECT_NEAR(node.DelayProgress(), 0.125f, 1e-4f);
    node.EffectiveInputDelay = 0.0f;
    EXPECT_FLOAT_EQ(node.DelayProgress(), 1.0f) << "a zero wait is over at once";
    node.DelayTimer->Stop();
    EXPECT_FLOAT_EQ(node.DelayProgress(), 0.0f);
}

TEST_F(NodeModelTest, LogicNodeFiresInTheUpdateItsFirstInputCompletes) {
    CES2LogicNode& node = Fed(false);
    node.Update();
    EXPECT_FALSE(node.Fired);
    Complete(inputs[1]);
    node.Update();
    EXPECT_TRUE(node.Fired);
    // Firing does not complete a logic node in the same Update.
    EXPECT_FALSE(node.Completed);
}

}  // namespace
}  // namespace cestest
