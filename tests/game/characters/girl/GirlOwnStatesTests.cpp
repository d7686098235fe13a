// The girl's own base-layer states and her action-layer states, their hooks called as the layer
// state map calls them: the release kinds, the carry bool at the hand contact, the traversal
// hold and drive, and what the action-layer states mark, end and raise.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../animation/controller/CharacterTestSupport.h"
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"
#include "engine/scene/Time.h"
#include "game/characters/girl/GirlStates.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/level/water/TraversalSegment.h"

namespace {

using namespace chartest;
using G = GirlAnimController;

// Adds the held interact button to the stub. A test writes the field directly, and the next read
// by a state sees the new value.
class HoldInput : public animtest::StubInput {
public:
    bool held = false;
    bool IsInteractHeld() override { return held; }
};

class GirlOwnStatesTest : public ControllerTest {
protected:
    Ref<G> MakeGirl() {
        // Uses the shipped controller, so state and parameter names in these tests have to match
        // that asset.
        const std::string json = File::ReadAllText(std::string(TANDEM_SOURCE_DIR) + "/assets/controllers/Girl.controller.json");
        Ref<GameObject> go = MakeBody(Vector3(0, kRadius * 0.1f, 0), true, "Girl", json);
        go->AddComponent<AttachmentSlots>();
        go->AddComponent<Inventory>();
        Ref<G> girl = go->AddComponent<G>();
        girl->SetFacing(0);
        go->SetActive(true);
        // Her start-up frames run before the scripted source is installed, so it replaces the one
        // she begins with and not the other way round.
        Step(2);
        auto source = std::make_unique<HoldInput>();
        // Taken before the move. She owns the source from the next line on, and this pointer just
        // lets the test set its fields.
        input = source.get();
        girl->SetInputProvider(std::move(source));
        return girl;
    }
    // Null until MakeGirl has run. It is not owned here and must not be used once she gets another
    // source.
    HoldInput* input = nullptr;
};

// The shipped animator playing her: the states it reaches through her parameters.
class GirlAnimatorTest : public GirlOwnStatesTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, as it prepares the scene that MakeGirl builds her in.
        GirlOwnStatesTest::SetUp();
        girl = MakeGirl();
    }
    bool In(const char* state) const { return girl->GetCurrentStateHash() == Animator::StringToHash(state); }
    // Steps until she is in the state, at most the given frames.
    template <class Done>
    bool StepUntil(Done done, int maxFrames) {
        // The condition is tested before each step, so no frame is spent if it already holds. It
        // is tested once more after the loop, so a state reached on the last allowed frame still
        // counts.
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    bool StepInto(const char* state, int maxFrames = 90) {
        return StepUntil([&] { return In(state); }, maxFrames);
    }
    Ref<G> girl;
};

TEST_F(GirlOwnStatesTest, TheThirdReleaseKeepsItsKindAndTheHandContactCarriesInTheLiftAndLetsGoInTheReleases) {
    Ref<G> girl = MakeGirl();
    G::StateGirlHash0 lift(girl->gameObject());
    lift.Enter();
    lift.OnAnimationEvent(G::kHandContactEvent);
    EXPECT_TRUE(girl->GetBool(G::kCarryParameter));
    G::StateGirlHash1 putDown(girl->gameObject());
    G::StateGirlHash2 throwForward(girl->gameObject());
    G::StateGirlHash3 throwBack(girl->gameObject());
    struct Case {
        // The two throw states derive from the put-down state, so one pointer type serves all
        // three and the calls reach each subclass's own version.
        G::StateGirlHash1* state;
        int kind;
    };
    for (const Case& c : {Case{&putDown, 1}, Case{&throwForward, 2}, Case{&throwBack, 3}}) {
        SCOPED_TRACE(c.kind);
        girl->SetAnimatorFlag(true);
        c.state->Enter();
        EXPECT_EQ(girl->get_ScriptValue(), c.kind) << "the subclass's kind, although the first's Enter wrote 1";
        c.state->OnAnimationEvent(G::kHandContactEvent);
        EXPECT_FALSE(girl->GetBool(G::kCarryParameter));
        // Raised by hand, so that Exit has something to clear.
        girl->SetBool(G::kSharedActionParameter, true);
        c.state->Exit();
        EXPECT_FALSE(girl->GetBool(G::kSharedActionParameter));
    }
}

TEST_F(GirlOwnStatesTest, TheHoldIsSetOnlyOnALiveSegmentAndReleasingDoesNotClearItThere) {
    Ref<G> girl = MakeGirl();
    G::StateGirlHash48 grab(girl->gameObject());
    input->held = true;
    grab.EnsureEntered();
    EXPECT_FALSE(girl->GetBool(G::kTraversalHoldParameter)) << "no segment";
    Ref<GameObject> seg = GameObject::Create("Segment");
    // Assigned directly and not through EnterTraversal, so nothing but the segment reference
    // changes between the two checks.
    girl->Traversal().CurrentTraversal = seg->AddComponent<TraversalSegment>();
    grab.EnsureEntered();
    EXPECT_TRUE(girl->GetBool(G::kTraversalHoldParameter));
    // Letting go leaves the bool up in the grab state; the hold state built below is the one that
    // lowers it.
    input->held = false;
    grab.EnsureEntered();
    EXPECT_TRUE(girl->GetBool(G::kTraversalHoldParameter)) << "this state does not clear it";
    G::StateGirlHash50 hold(girl->gameObject());
    hold.EnsureEntered();
    EXPECT_FALSE(girl->GetBool(G::kTraversalHoldParameter));
    Object::Destroy(seg);
    // The girl still refers to the segment after this frame, but it is destroyed. The bool is
    // false at this point, so a wrong grab would show as true.
    Step();
    input->held = true;
    grab.EnsureEntered();
    EXPECT_FALSE(girl->GetBool(G::kTraversalHoldParameter)) << "a destroyed segment is not live";
}

TEST_F(GirlOwnStatesTest, DrivingTheSegmentUsesItsTwoRatesAndStopsAtItsMaximum) {
    Ref<G> girl = MakeGirl();
    Ref<GameObject> seg = GameObject::Create("Segment");
    const Ref<TraversalSegment> segment = seg->AddComponent<TraversalSegment>();
    // The final check compares with 3.0, so a changed default has to fail here first and not look
    // like a fault of the drive.
    ASSERT_EQ(segment->maxSpeed, 3.0f);
    girl->Traversal().CurrentTraversal = segment;
    // A scale of 1 lets the two rates appear unchanged in the speeds below.
    girl->SetFloat(G::kTraversalSpeedScaleParameter, 1.0f);
    input->held = true;
    const float dt = Time::deltaTime();
    G::StateGirlHash49 first(girl->gameObject());
    first.EnsureEntered();
    // Facing +x: the first drive pushes toward +x at rate 6.
    EXPECT_NEAR(segment->get_Speed(), 6.0f * dt, 1e-5f);
    G::StateGirlHash53 second(girl->gameObject());
    second.EnsureEntered();
    // The second drive pushes the opposite way at rate 5, so one call of each leaves a net 1 * dt.
    // With a frame time of 0.02, for example, the speed goes from 0.12 to 0.02.
    EXPECT_NEAR(segment->get_Speed(), 6.0f * dt - 5.0f * dt, 1e-5f);
    for (int i = 0; i < 200; ++i) first.EnsureEntered();
    // Compared exactly, because the speed is capped at the maximum: at rate 6, 200 calls would
    // otherwise carry it well past 3.
    EXPECT_EQ(segment->get_Speed(), 3.0f);
    girl->Traversal().CurrentTraversal = nullptr;
    // With no segment, this bool is what makes the call a fault; with it down the same call passes
    // quietly, as the next test shows.
    girl->SetBool(CharacterAnimBase::kTraversalParameter, true);
    EXPECT_THROW(first.EnsureEntered(), NullReferenceException) << "the animator reaches it only on a segment";
}

TEST_F(GirlOwnStatesTest, WithoutASegmentADriveFaultsUnlessSheIsLeavingIt) {
    Ref<G> girl = MakeGirl();
    struct Case {
        const char* what;
        bool onSegmentBool;
        bool exiting;
        bool faults;
    };
    // A missing segment is a fault only while the traversal bool is up and the state has not begun
    // to leave. Either sign of leaving, the bool lowered or ExitBegin called, is enough for the
    // drive to do nothing.
    const Case cases[] = {{"reached without one", true, false, true},
                          {"just left it", false, false, false},
                          {"on the way out", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh states for each case, since the mark that ExitBegin leaves must not reach the next
        // one.
        G::StateGirlHash49 first(girl->gameObject());
        G::StateGirlHash53 second(girl->gameObject());
        for (AnimStateBase* drive : std::vector<AnimStateBase*>{&first, &second}) {
            drive->Enter();
            drive->EnterComplete();
            if (c.exiting) drive->ExitBegin();
            // Set after the entry hooks and right before the call under test, so it holds the
            // value of this case whatever those hooks did.
            girl->SetBool(CharacterAnimBase::kTraversalParameter, c.onSegmentBool);
            if (c.faults)
                EXPECT_THROW(drive->EnsureEntered(), NullReferenceException) << drive->StateClassName();
            else
                EXPECT_NO_THROW(drive->EnsureEntered()) << drive->StateClassName();
        }
    }
}

TEST_F(GirlOwnStatesTest, TheMiddleOfTheSequenceMarksNoActionAndShared29EndsNone) {
    Ref<G> girl = MakeGirl();
    G::StateGirlHash25 middle(girl->gameObject());
    // layerBlendUp is how a marked action shows. It is put to the opposite value before each hook,
    // so that a state wrongly marking or ending the action would flip it.
    girl->layerBlendUp = false;
    middle.Enter();
    EXPECT_FALSE(girl->layerBlendUp) << "no action marked";
    girl->layerBlendUp = true;
    middle.Exit();
    EXPECT_TRUE(girl->layerBlendUp) << "no action ended";
    std::vector<bool> exited;
    girl->SharedState29Exited += GirlStateEventHandler::Handler([&exited](G*, GameEventArgs* args) {
        // The cast is unchecked, so this event has to be raised with BehaviorEventArgs.
        exited.push_back(static_cast<BehaviorEventArgs*>(args)->Active);
    });
    G::StateSharedHash29 s29(girl->gameObject());
    s29.Enter();
    EXPECT_TRUE(girl->layerBlendUp) << "its entry marks the action";
    s29.Exit();
    // One entry means the event came once, from Exit and not also from Enter.
    EXPECT_EQ(exited, std::vector<bool>{true});
    EXPECT_TRUE(girl->layerBlendUp) << "its exit ends none";
}

TEST_F(GirlOwnStatesTest, Shared32RaisesOneAsTheTransitionInStartsAndZeroAsTheOneOutStarts) {
    Ref<G> girl = MakeGirl();
    std::vector<bool> values;
    girl->SharedState32Changed += GirlStateEventHandler::Handler([&values](G*, GameEventArgs* args) {
        values.push_back(static_cast<BehaviorEventArgs*>(args)->Active);
    });
    G::StateSharedHash32 state(girl->gameObject());
    // The second pass runs the same object again, which shows that nothing left from the first
    // pass suppresses its events.
    for (int pass = 0; pass < 2; ++pass) {
        state.Enter();
        state.EnterComplete();
        state.ExitBegin();
        state.Exit();
    }
    // Four hooks run per pass but just two events come of them, a true followed by a false.
    EXPECT_EQ(values, (std::vector<bool>{true, false, true, false}));
}

TEST_F(GirlOwnStatesTest, TheSequenceHoldsThenLowersTheActionBoolOnExitAndLetsGoWhileTheLastPlays) {
    Ref<G> girl = MakeGirl();
    G::StateGirlHash24 first(girl->gameObject());
    first.Enter();
    EXPECT_TRUE(girl->get_IsHoldingObject());
    EXPECT_TRUE(girl->layerBlendUp) << "the action is marked";
    // Raised by hand, because the check is that Exit lowers it while the action itself goes on
    // into the next state.
    girl->SetBool(CharacterAnimBase::kActionParameter, true);
    first.Exit();
    EXPECT_FALSE(girl->GetBool(CharacterAnimBase::kActionParameter));
    EXPECT_TRUE(girl->layerBlendUp) << "not ended mid-sequence";
    G::StateGirlHash26 last(girl->gameObject());
    last.Enter();
    // The entry is completed before the late tick, so the tick runs as it would while the state
    // plays in full.
    last.EnterComplete();
    girl->SetBool(G::kCompanionParameter, true);
    last.LateTick();
    EXPECT_FALSE(girl->GetBool(G::kCompanionParameter));
    // The hold taken by the first state's Enter ends here, in the last state's late tick and
    // before its Exit.
    EXPECT_FALSE(girl->get_IsHoldingObject());
    last.Exit();
    EXPECT_FALSE(girl->layerBlendUp) << "the parent's exit ends the action";
}

TEST_F(GirlAnimatorTest, TheLiftCarriesAtTheHandContactTurnsAndPutsDown) {
    ASSERT_TRUE(StepInto("Locomotion"));
    girl->SetAnimatorFlag(false);
    girl->SetBool(LiftCarryBehavior::kLiftParameter, true);
    // A short limit for a transition that a parameter triggers; the limit of 60 on the next line
    // leaves time for the lift to play through.
    ASSERT_TRUE(StepInto("Lift", 5));
    ASSERT_TRUE(StepInto("Carry", 60));
    EXPECT_TRUE(girl->GetBool(G::kCarryParameter)) << "the hands met the load";
    girl->SetBool(CharacterAnimBase::kTurnParameter, true);
    // Either turn is accepted, as the test does not fix which way she turns.
    ASSERT_TRUE(StepUntil([&] { return In("CarryTurnLeft") || In("CarryTurnRight"); }, 5));
    ASSERT_TRUE(StepInto("Carry", 60)) << "back to the carry once turned";
    girl->SetBool(LiftCarryBehavior::kPutDownParameter, true);
    // Set before any further frame runs, so the animator sees the request and the choice together.
    // Choice 1 leads to PutDown, and the same number is read back at the end as the kind of
    // release.
    girl->SetInteger(G::kReleaseChoiceParameter, 1);
    ASSERT_TRUE(StepInto("PutDown", 5));
    ASSERT_TRUE(StepInto("Locomotion", 60));
    EXPECT_FALSE(girl->GetBool(G::kCarryParameter)) << "the hands left the load";
    EXPECT_EQ(girl->get_ScriptValue(), 1);
}

TEST_F(GirlAnimatorTest, OnASegmentSheCarriesAlongItTakesHoldDrivesItAndLetsGo) {
    ASSERT_TRUE(StepInto("Locomotion"));
    Ref<GameObject> seg = GameObject::Create("Segment");
    const Ref<TraversalSegment> segment = seg->AddComponent<TraversalSegment>();
    // Switched on before the first EnterTraversal below; the flag belongs to her traversal data
    // and not to the segment.
    girl->Traversal().traversalEnabled = true;
    girl->SetFloat(G::kTraversalSpeedScaleParameter, 1.0f);
    // Carrying onto the segment and off it.
    girl->SetBool(LiftCarryBehavior::kLiftParameter, true);
    // Passes through the lift on the way, so the wait is as long as for a clip to play.
    ASSERT_TRUE(StepInto("Carry", 60));
    girl->EnterTraversal(segment);
    ASSERT_TRUE(StepInto("CarryOnSegment", 5));
    girl->ExitTraversal(segment);
    ASSERT_TRUE(StepInto("Carry", 5));
    girl->SetBool(LiftCarryBehavior::kPutDownParameter, true);
    girl->SetInteger(G::kReleaseChoiceParameter, 1);
    ASSERT_TRUE(StepInto("Locomotion", 60));
    // Empty-handed: she stands by it, takes hold with the stick behind her (facing +x) and drives
    // it while held.
    girl->EnterTraversal(segment);
    ASSERT_TRUE(StepInto("SegmentIdle", 5));
    // Set against her facing, this picks the first hold. The stick chooses between the two holds,
    // and the interact button then starts the drive.
    input->x = -1.0f;
    ASSERT_TRUE(StepInto("SegmentHold", 5));
    input->held = true;
    ASSERT_TRUE(StepInto("SegmentPush", 5));
    Step(10);
    EXPECT_GT(segment->get_Speed(), 0.0f) << "driven";
    // Only the button is let go. With the stick still over she walks and then stands, and she goes
    // back to idle once the stick is centred too.
    input->held = false;
    ASSERT_TRUE(StepInto("SegmentWalk", 5));
    ASSERT_TRUE(StepInto("SegmentStand", 60));
    input->x = 0.0f;
    ASSERT_TRUE(StepInto("SegmentIdle", 60));
    // The stick the way she faces: the second hold and drive.
    input->x = 1.0f;
    ASSERT_TRUE(StepInto("SegmentHoldB", 5));
    input->held = true;
    ASSERT_TRUE(StepInto("SegmentPushB", 5));
    // Here the button and the stick are released together, and she ends in the idle state without
    // a check on the states between.
    input->held = false;
    input->x = 0.0f;
    ASSERT_TRUE(StepInto("SegmentIdle", 90));
    girl->ExitTraversal(segment);
    ASSERT_TRUE(StepInto("Locomotion", 5));
    // Counts what was logged, so that an error or exception during the stepped frames fails the
    // test even though the states were reached.
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(GirlAnimatorTest, LeavingTheSegmentMidPushFinishesTheExitWithoutIt) {
    struct Case {
        float stick;
        const char* hold;
        const char* push;
    };
    for (const Case c : {Case{-1.0f, "SegmentHold", "SegmentPush"}, Case{1.0f, "SegmentHoldB", "SegmentPushB"}}) {
        SCOPED_TRACE(c.push);
        // The pass before leaves the stick over and the button held, so both are cleared before
        // waiting for Locomotion.
        input->x = 0.0f;
        input->held = false;
        ASSERT_TRUE(StepInto("Locomotion", 60));
        // The stick values in the cases are meant relative to a +x facing, and the pass before may
        // have turned her.
        girl->SetFacing(0);
        Step(5);
        Ref<GameObject> seg = GameObject::Create("Segment");
        const Ref<TraversalSegment> segment = seg->AddComponent<TraversalSegment>();
        girl->Traversal().traversalEnabled = true;
        girl->SetFloat(G::kTraversalSpeedScaleParameter, 1.0f);
        girl->EnterTraversal(segment);
        ASSERT_TRUE(StepInto("SegmentIdle", 60));
        input->x = c.stick;
        ASSERT_TRUE(StepInto(c.hold, 5));
        input->held = true;
        ASSERT_TRUE(StepInto(c.push, 5));
        Step(3);
        // The button is still held, so the push state is interrupted and goes on running without a
        // segment while it blends out.
        girl->ExitTraversal(segment);
        ASSERT_TRUE(StepInto("Locomotion", 10));
        // This is where a drive faulting during that blend would show, because the state change
        // alone could still succeed.
        EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
        Object::Destroy(seg);
    }
}

}  // namespace
