// The prop-carrying humanoid: its cues (by chance, forced with event 28), the periodic event 27,
// the threat test, the flanking turn, the spawn range of 0 and the knock-down's draws; on the
// shipped prop humanoid, its ledge, traversal and stay answers.
#include "game/ai/PropNpcAI.h"

#include <gtest/gtest.h>

#include <vector>

#include "NpcAIFixture.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace npctest;
using Ai = PropNpcAI;

// Two fixtures test the prop humanoid. The first puts the AI on a bare object, forces states with
// ChangeState and reads the outcome from the AI itself and from a log of three game events, filled
// by a listener on the bus. The second pairs the AI with its real animation controller and calls
// its movement answers directly. Those answers also write to the controller, so its fields are
// reset before each call and read after it.
class PropNpcAITest : public NpcAITest {
protected:
    void SetUp() override {
        // The base set-up comes first, as it builds the level. The listener is added before a test
        // makes its NPC, so no event of that NPC is missed.
        NpcAITest::SetUp();
        testsupport::Bus()->AddGlobalListener(GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) {
            // Other events on the bus are dropped, so the log holds only the three kinds that the
            // tests count.
            if (id == GameEventId::PropNpcKnockedDown || id == GameEventId::PropNpcRepeated || id == GameEventId::PropNpcForcedCue)
                propEvents.push_back({id, Time::time()});
        }),
                                               EventManager::kGlobalListenerMode);
    }
    int Count(GameEventId id) const {
        int n = 0;
        for (const auto& e : propEvents) n += e.id == id ? 1 : 0;
        return n;
    }
    struct Event {
        GameEventId id;
        float at;
    };
    std::vector<Event> propEvents;
};

TEST_F(PropNpcAITest, UnforcedCuesComeByChanceAndAForcedCueAlwaysWithEventTwentyEight) {
    const Ref<Ai> ai = MakeNpc<Ai>(0);
    EXPECT_TRUE(ai->IsIdle());
    int unforced = 0;
    for (int i = 0; i < 200; ++i) {
        // Entering this state draws whether a cue is queued, so the pending flag is read at once,
        // before a frame can use it up.
        ai->ChangeState(Ai::Throw);
        unforced += ai->get_CuePending() ? 1 : 0;
        // Leaving for a state the test does not count, then running 1 s, lets a queued cue come,
        // so that each round starts with none pending.
        ai->ChangeState(Ai::Directed);
        Frames(4);
    }
    // The expected share is 0.7, about 140 of 200. The tolerance accepts roughly 124 to 156, and
    // the seeded generator makes the count the same on each run.
    EXPECT_NEAR(unforced / 200.0f, 0.7f, 0.08f);
    // Cues that come by chance must not raise the forced event, however many there were.
    EXPECT_EQ(Count(GameEventId::PropNpcForcedCue), 0);
    for (int i = 0; i < 10; ++i) {
        // Unlike the throw, this state queues its cue each time and marks it as forced.
        ai->ChangeState(Ai::Flank);
        EXPECT_TRUE(ai->get_CuePending() && ai->get_CueForced()) << i;
        ai->ChangeState(Ai::Directed);
        Frames(4);
        EXPECT_FALSE(ai->get_CuePending()) << "the cue comes within 0.75 s";
    }
    EXPECT_EQ(Count(GameEventId::PropNpcForcedCue), 10);
}

TEST_F(PropNpcAITest, ThePeriodicEventComesEveryTwoAndAHalfToSevenAndAHalfSeconds) {
    const Ref<Ai> ai = MakeNpc<Ai>(0, 0, [](Ai& a) { a.chaseEnabled = false; });
    ai->ChangeState(Ai::Chase);
    // 400 frames are 100 s. Even at the longest interval of about 7.5 s that gives some 13 events,
    // so asking for 10 leaves a margin.
    Frames(400);
    ASSERT_GE(Count(GameEventId::PropNpcRepeated), 10);
    // A negative time means no event seen yet, so the first event only sets the starting point and
    // yields no interval.
    float previous = -1.0f, shortest = 100.0f, longest = 0.0f;
    for (const Event& e : propEvents) {
        if (e.id != GameEventId::PropNpcRepeated) continue;
        if (previous >= 0.0f) {
            shortest = std::min(shortest, e.at - previous);
            longest = std::max(longest, e.at - previous);
        }
        previous = e.at;
    }
    EXPECT_GE(shortest, 2.5f);
    // Timers are noticed on frame ends, so an interval may overrun its drawn length. Two frames,
    // 0.5 s, are allowed for that.
    EXPECT_LE(longest, 7.5f + 2 * kDt);
    // A single interval drawn once and repeated would stay within the bounds above but show almost
    // no spread.
    EXPECT_GT(longest - shortest, 1.0f) << "each interval drawn anew";
}

TEST_F(PropNpcAITest, OnlyAFoxCloseAndFacingItThreatensItWhileTheGirlIsLevel) {
    struct Case {
        const char* what;
        float girlY, foxX;
        bool foxFacesNpc;
        float behindReach;
        bool threatened;
    };
    // The NPC stands at 0 facing +x and the fox at 3, so a fox facing -x looks at it. A behind
    // reach of -1 never covers the fox, while 4 covers a distance of 3. The second case changes
    // only the girl's height.
    const Case cases[] = {
        {"fox facing it", 0.0f, 3.0f, true, -1.0f, true},
        {"girl 2.0 above", 2.0f, 3.0f, true, -1.0f, false},
        {"fox facing away, no behind reach", 0.0f, 3.0f, false, -1.0f, false},
        {"fox facing away within the behind reach", 0.0f, 3.0f, false, 4.0f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Place(girl, -5.0f, k.girlY);
        Place(fox, k.foxX);
        fox.go->transform()->set_rotation(Quaternion::Euler(0, k.foxFacesNpc ? -90.0f : 90.0f, 0));
        const Ref<Ai> ai = MakeNpc<Ai>(0, 0, [&](Ai& a) { a.BehindReachDistance = k.behindReach; });
        // Frames are needed before the question, so that the AI has found the girl and the fox.
        Frames(2);
        EXPECT_EQ(ai->IsThreatened(), k.threatened);
        // The state is forced in both outcomes. What is tested is whether it lasts: without a
        // threat the next frame goes back to the chase.
        ai->ChangeState(Ai::Flee);
        Frames(1);
        EXPECT_EQ(ai->CurrentStateId(), k.threatened ? Ai::Flee : Ai::Chase);
        if (k.threatened) {
            // The fox is on the +x side, so fleeing has to lead to a negative x.
            EXPECT_LT(ai->get_Destination().x, 0.0f) << "away from the fox";
        }
        Object::DestroyImmediate(ai->gameObject());
    }
}

TEST_F(PropNpcAITest, FlankingNearBothFlankPointsOnlyTurnsElseItWalksToTheNearerOne) {
    struct Case {
        float girlX;
        bool walks;
        float goalX;
    };
    // The goal lies 3 short of the girl on the NPC's side: a girl at 10 gives 7, and one at -10
    // gives -7. At 1 the NPC is already near enough, so it gets no destination and only turns.
    for (const Case& k : {Case{1.0f, false, 0.0f}, Case{10.0f, true, 7.0f}, Case{-10.0f, true, -7.0f}}) {
        Place(girl, k.girlX);
        const Ref<Ai> ai = MakeNpc<Ai>(0);
        Frames(1);
        ai->ChangeState(Ai::Flank);
        Frames(4);
        EXPECT_EQ(ai->get_HasDestination(), k.walks) << k.girlX;
        if (k.walks) {
            EXPECT_FLOAT_EQ(ai->get_Destination().x, k.goalX);
        }
        Object::DestroyImmediate(ai->gameObject());
    }
}

TEST_F(PropNpcAITest, ASpawnRangeOfZeroIsNoRangeAndAPositiveOneRemovesItBeyond) {
    Place(girl, 10.0f);
    const Ref<Ai> kept = MakeNpc<Ai>(0);
    // The girl is 10 away, beyond this range of 5, while the NPC with the default range stays at
    // the same distance.
    const Ref<Ai> removed = MakeNpc<Ai>(0, 0, [](Ai& a) { a.spawnRange = 5.0f; });
    Frames(2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept->get_PrimaryTarget().SameHandle(girl.go));
    // The fox is 200 away and still found, so distance does not limit the search for the second
    // target.
    EXPECT_TRUE(kept->get_SecondTarget().SameHandle(fox.go));
    // A reference to a destroyed object tests false, so holding one here does not hide the
    // removal.
    EXPECT_FALSE(removed);
}

TEST_F(PropNpcAITest, TheKnockDownDrawsFromTheSeededGeneratorAndLeavesABody) {
    const Ref<Ai> ai = MakeNpc<Ai>(0);
    // Seeded after the NPC is made, so that draws made while it woke cannot shift the sequence.
    Random::InitState(7);
    // Four values are skipped and the fifth kept. After seeding again, the knock-down must use up
    // exactly four for the next draw to match it. One more or one fewer would give another value.
    for (int i = 0; i < 4; ++i) Random::value();
    const float fifth = Random::value();
    Random::InitState(7);
    ai->Knockdown();
    EXPECT_FLOAT_EQ(Random::value(), fifth) << "four draws of the engine's generator";
    EXPECT_EQ(ai->CurrentStateId(), Ai::KnockedDown);
    EXPECT_EQ(Count(GameEventId::PropNpcKnockedDown), 1);
    EXPECT_TRUE(ai->GetComponent<Rigidbody>());
    // The knock-down adds the physics body and its own component to the same object, so the NPC
    // itself becomes the body instead of being replaced.
    EXPECT_TRUE(ai->GetComponent<KnockedDownBody>());
    EXPECT_TRUE(ai->get_LifetimeSuspended());
}

}  // namespace

// ---- the movement answers, on the shipped prop humanoid ----------------------------------

#include "../characters/girl/ShippedControllerSupport.h"
#include "game/characters/girl/HumanoidPropControllers.h"
#include "game/triggers/FlagControlTriggers.h"
#include "game/triggers/HumanoidActionZone.h"
#include "support/RootServices.h"

namespace {

// Here the AI's questions depend on the controller's state, so a real controller is built and put
// in that state by hand.
class PropNpcMovementTest : public chartest::ControllerTest {
protected:
    // The prop humanoid at x facing +x with its AI; the AI's target position is the origin.
    Ref<HumanoidPropAnimController> MakeProp(float x) {
        // The object is activated only after both components are on it, so each can find the other
        // when it wakes. The two steps then let the controller settle before a test sets any
        // state.
        Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Npc", shippedtest::Shipped("HumanoidProp"));
        go->AddComponent<PropNpcAI>();
        Ref<HumanoidPropAnimController> c = go->AddComponent<HumanoidPropAnimController>();
        go->SetActive(true);
        Step(2);
        return c;
    }
    static Ref<Transform> At(const Vector3& p) {
        const Ref<GameObject> go = GameObject::Create("Target");
        go->transform()->set_position(p);
        return go->transform();
    }
};

TEST_F(PropNpcMovementTest, TheLedgeAnswerHoldsTheWalkToArmTheClimbAndSteersItWhileClimbing) {
    struct Case {
        const char* what;
        float npcX;
        // Zero stands for none, so a case cannot place the target exactly at the NPC.
        float alignDx;  // the align target's x from the NPC; 0: none
        bool aligning;
        bool blocked, armed;
        float inputY;
    };
    // The walk goal is the origin. From -5 it lies ahead of an NPC facing +x, and from 5 it lies
    // behind. The walk is held only when the align target and the goal are both ahead, and holding
    // it also arms the climb. In the last case the climb has begun, so the answer steers down
    // instead of holding.
    const Case cases[] = {
        {"no align target", -5.0f, 0.0f, false, false, false, 0.0f},
        {"the align target behind", -5.0f, -1.0f, false, false, false, 0.0f},
        {"ahead with the target ahead", -5.0f, 1.0f, false, true, true, 0.0f},
        {"ahead with the target behind", 5.0f, 1.0f, false, false, false, 0.0f},
        {"climbing toward a target below", -5.0f, 1.0f, true, false, false, -1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Ref<HumanoidPropAnimController> c = MakeProp(k.npcX);
        const Ref<PropNpcAI> ai = c->GetComponent<PropNpcAI>();
        if (k.alignDx != 0.0f) c->SetAlignTargetUnlessLocked(At(c->transform()->position() + Vector3(k.alignDx, 0.5f, 0)));
        // Comes after the target is set, since aligning needs something to align to.
        if (k.aligning) c->BeginAlign();
        // The question below has side effects: it may arm the climb and set the vertical input.
        // Clearing both first means that what is read afterwards came from that one call.
        c->set_EngageArmed(false);
        c->set_InputY(0.0f);
        EXPECT_EQ(ai->IsMoveBlocked(), k.blocked);
        EXPECT_EQ(c->get_EngageArmed(), k.armed);
        EXPECT_EQ(c->get_InputY(), k.inputY);
        Object::DestroyImmediate(c->gameObject());
    }
}

TEST_F(PropNpcMovementTest, TheTraversalAnswerHoldsTheWalkAtALevelActionAheadAndWhileActing) {
    struct Case {
        const char* what;
        bool body;
        float targetDx;  // 0: no action target
        bool inAction;
        bool held, armed;
    };
    // Holding and arming are separate here. A level action ahead does both, while an action
    // already under way holds the walk without arming again. A target without an action body does
    // neither.
    const Case cases[] = {
        {"no action body", false, 1.0f, false, false, false},
        {"a level action ahead", true, 1.0f, false, true, true},
        {"its target behind", true, -1.0f, false, false, false},
        {"acting without a target", true, 0.0f, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Ref<HumanoidPropAnimController> c = MakeProp(-5.0f);
        const Ref<PropNpcAI> ai = c->GetComponent<PropNpcAI>();
        if (k.body) {
            const Ref<GameObject> zone = GameObject::Create("Action zone");
            c->set_ActionBody(zone->AddComponent<HumanoidActionZone>());
        }
        if (k.targetDx != 0.0f) c->set_ActionTarget(At(c->transform()->position() + Vector3(k.targetDx, 0, 0)));
        // Set last, after the body and target are in place, because a controller already acting
        // may not accept them.
        if (k.inAction) c->SetInAction(true);
        // Cleared right before the question, so an armed flag afterwards can only come from it.
        c->set_EngageArmed(false);
        EXPECT_EQ(ai->IsMoveHeld(), k.held);
        EXPECT_EQ(c->get_EngageArmed(), k.armed);
        Object::DestroyImmediate(c->gameObject());
    }
}

TEST_F(PropNpcMovementTest, TheStayAnswerStartsTheActionTimerOnceForAWaypointBehindAndWaitsForOneInFront) {
    const Ref<HumanoidPropAnimController> c = MakeProp(-5.0f);
    const Ref<PropNpcAI> ai = c->GetComponent<PropNpcAI>();
    const Ref<GameObject> go = GameObject::Create("Stay volume");
    const Ref<StayOnlyTrigger> stay = go->AddComponent<StayOnlyTrigger>();
    struct Case {
        const char* what;
        bool inAction;
        int count, stayValue;
        float waypointDx;  // 0: no waypoint
        bool pending, timer, delay;
    };
    // Nothing happens unless the NPC is acting, its count differs from the volume's value and it
    // has a waypoint. The side of the waypoint then decides: at -2, behind, the action becomes
    // pending and the timer starts, while at 2, in front, only the response delay is set.
    const Case cases[] = {
        {"not acting", false, 0, 1, -2.0f, false, false, false},
        {"the count matches the value", true, 1, 1, -2.0f, false, false, false},
        {"no waypoint", true, 0, 1, 0.0f, false, false, false},
        {"a waypoint behind", true, 0, 1, -2.0f, true, true, false},
        {"a waypoint in front", true, 0, 1, 2.0f, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The waypoint first: in action the AI takes no new one.
        c->SetInAction(false);
        if (k.waypointDx != 0.0f)
            ai->MoveTo(true, c->transform()->position() + Vector3(k.waypointDx, 0, 0));
        else
            ai->ResetTargets();
        c->SetInAction(k.inAction);
        c->set_ActionCount(k.count);
        stay->stayValue = k.stayValue;
        // The cases share one character, so the three results are cleared before each call.
        // Otherwise the pending flag from the fourth case would carry into the fifth.
        ai->set_ActionPending(false);
        c->ActionTimer.Stop();
        c->set_AwaitingResponse(false);
        ai->OnVolumeStay(stay);
        EXPECT_EQ(ai->get_ActionPending(), k.pending);
        EXPECT_EQ(c->IsActionTimerRunning(), k.timer);
        EXPECT_EQ(c->get_AwaitingResponse(), k.delay) << "the response delay";
    }
    // Pending already: a second stay does not restart the timer.
    c->SetInAction(false);
    // The last case left the count at 0 and the volume's value at 1, so only the waypoint has to
    // move behind again for the action to start.
    ai->MoveTo(true, c->transform()->position() + Vector3(-2.0f, 0, 0));
    c->SetInAction(true);
    ai->OnVolumeStay(stay);
    ASSERT_TRUE(ai->get_ActionPending());
    // Stopped by hand while the action stays pending, so a timer found running after the second
    // call could only be a restart.
    c->ActionTimer.Stop();
    ai->OnVolumeStay(stay);
    EXPECT_FALSE(c->IsActionTimerRunning());
}

}  // namespace
