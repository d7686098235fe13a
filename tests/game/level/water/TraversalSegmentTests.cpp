// What a traversal segment answers its riders (the near end, the facing, the band, the ledge
// probe off the near end and the ground probe) and how it moves: drive, drift, stops, the sag
// under its load and the bumps at its ends.
#include "game/level/water/TraversalSegment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/core/GameManager.h"
#include "game/triggers/AutoparentEventTrigger.h"

using namespace motortest;

namespace {

// A segment over x from -1.9 to 1.9 (its volume), ends at -2 and 2, approach point A at x = 3; the
// floor of the level (top 0) lies below it and it floats at height 5.
class TraversalSegmentTest : public MotorTest {
protected:
    // The volume's box is centred at height 6 and two units tall, so it reaches from 5, where the
    // segment floats, up to 7. The object is already active when its fields are filled, so they
    // must all be set before the first step runs it.
    void SetUp() override {
        MotorTest::SetUp();
        Ref<BoxCollider> box = MakeBox("Volume", Vector3(0, 6, 0), Vector3(3.8f, 2, 2), 12);
        box->set_isTrigger(true);
        volume = box->gameObject()->AddComponent<AutoparentEventTrigger>();
        segment = GameObject::Create("Segment")->AddComponent<TraversalSegment>();
        segment->transform()->set_position(Vector3(0, 5, 0));
        segment->platformTrigger = volume;
        segment->positiveEndPoint = Point(Vector3(2, 5, 0));
        segment->negativeEndPoint = Point(Vector3(-2, 5, 0));
        segment->approachPointA = Point(Vector3(3, 5, 0));
        Step();
    }
    // A bare transform that serves as end point, approach point or rider. The default yaw of 90
    // turns its forward direction to +x, along the segment.
    static Ref<Transform> Point(Vector3 at, float yaw = 90.0f) {
        Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->set_position(at);
        go->transform()->set_rotation(Quaternion::Euler(0, yaw, 0));
        return go->transform();
    }

    Ref<AutoparentEventTrigger> volume;
    Ref<TraversalSegment> segment;
};

}  // namespace

TEST_F(TraversalSegmentTest, TheNearEndAndTheFacingFollowWhereTheRiderStands) {
    // At x 1 the ends at 2 and -2 are 1 and 3 away; at x -1 it is the other way round.
    EXPECT_TRUE(segment->GetEndNear(Point(Vector3(1, 5, 0))) == segment->positiveEndPoint);
    EXPECT_TRUE(segment->GetEndNear(Point(Vector3(-1, 5, 0))) == segment->negativeEndPoint);
    EXPECT_TRUE(segment->IsFacingAlong(Point(Vector3(0, 5, 0), 90.0f)));
    // Half a turn from the case before: the same spot, but looking toward -x.
    EXPECT_FALSE(segment->IsFacingAlong(Point(Vector3(0, 5, 0), -90.0f)));
    EXPECT_TRUE(segment->IsInCentralBandAt(0.0f));
    // x 1.5 is (1.5 + 1.9) / 3.8, about 0.89 of the way through the volume, too near its end to be
    // central.
    EXPECT_FALSE(segment->IsInCentralBand(Point(Vector3(1.5f, 5, 0))));
}

TEST_F(TraversalSegmentTest, ThePathOffTheNearEndIsClearOnlyOntoWalkableGroundWithNothingInTheWay) {
    struct Case {
        const char* name;
        bool landing;       // walkable ground just past the positive end
        bool plainGround;   // ground there that is not walkable
        bool obstacle;      // something solid right past the end at probe height
        bool volume;        // a volume's box stands over the landing
        bool clear;
    };
    // A clear path needs a landing and no obstacle. Ground by itself is not enough, and a volume's
    // box does not count as an obstacle.
    for (const Case& k : {Case{"nothing past the end", false, false, false, false, false},
                          Case{"a landing", true, false, false, false, true},
                          Case{"plain ground", false, true, false, false, false},
                          Case{"an obstacle", true, false, true, false, false},
                          Case{"a volume over the landing", true, false, false, true, true}}) {
        std::vector<Ref<GameObject>> made;
        if (k.landing || k.plainGround) {
            // The box spans x 3 to 5 with its top at height 5, level with the segment and beyond
            // its end at 2.
            Ref<BoxCollider> ground = MakeBox("Ground", Vector3(4, 4.5f, 0), Vector3(2, 1, 2));
            // This component is the whole difference between a landing and plain ground; the box
            // is the same in both cases.
            if (k.landing) ground->gameObject()->AddComponent<TraversalLanding>();
            made.push_back(ground->gameObject());
        }
        if (k.obstacle) made.push_back(MakeBox("Obstacle", Vector3(3, 6, 0), Vector3(0.5f, 0.5f, 2))->gameObject());
        if (k.volume) {
            // Solid, not set as a trigger, and standing on the spot where the ground is probed.
            // The TriggerBase beside it is what marks it as a volume to be looked past.
            Ref<BoxCollider> box = MakeBox("Volume", Vector3(4, 5.4f, 0), Vector3(0.5f, 1, 0.5f));
            box->gameObject()->AddComponent<TriggerBase>();
            made.push_back(box->gameObject());
        }
        EXPECT_EQ(segment->IsPathClear(Point(Vector3(1, 5, 0))), k.clear) << k.name;
        // Removed at once because no frame runs between cases; a deferred destroy would leave
        // these boxes in the way of the next probe.
        for (const Ref<GameObject>& go : made) Object::DestroyImmediate(go);
    }
}

TEST_F(TraversalSegmentTest, TheGroundProbeStartsAtTheReferenceHeight) {
    const Ref<Transform> rider = Point(Vector3(0, 5, 0));
    EXPECT_TRUE(segment->IsClearAt(rider)) << "from the segment's height 5 down 2: nothing";
    // The probe is two units long: from 5 it ends at 3, above the floor at 0, while from 1 it
    // would reach -1 and meets the floor on the way.
    segment->groundProbeReference = Point(Vector3(0, 1, 0));
    EXPECT_FALSE(segment->IsClearAt(rider)) << "from 1 down: the floor";
}

TEST_F(TraversalSegmentTest, TheEndsAreTheApproachPoints) {
    // Placed apart from the end point at -2, so an answer that mixed up end points and approach
    // points would fail.
    segment->approachPointB = Point(Vector3(-3, 5, 0));
    EXPECT_TRUE(segment->GetEnd(true) == segment->approachPointA);
    EXPECT_TRUE(segment->GetEnd(false) == segment->approachPointB);
}

TEST_F(TraversalSegmentTest, ARiderIsParentedToWhatThePlatformVolumeCarriesItsRidersOn) {
    // A deck under the segment's own object carries the volume: the riders go with the deck.
    const Ref<GameObject> deck = GameObject::Create("Deck");
    deck->transform()->SetParent(segment->transform(), false);
    Ref<BoxCollider> box = MakeBox("Deck Volume", Vector3(0, 6, 0), Vector3(3.8f, 2, 2), 12);
    box->set_isTrigger(true);
    // The world pose is kept, so the box stays around height 6 although the deck sits at 5.
    box->transform()->SetParent(deck->transform(), true);
    // Added once the box hangs under the deck, so that the deck can become its target.
    segment->platformTrigger = box->gameObject()->AddComponent<AutoparentEventTrigger>();
    Step();
    // The rest of the test means nothing unless the volume carries its riders on the deck, so a
    // failure stops it here.
    ASSERT_TRUE(segment->platformTrigger->Target() == deck->transform());
    const Ref<Transform> rider = Point(Vector3(0.5f, 5, 0));
    segment->ParentToSegment(rider);
    EXPECT_TRUE(rider->parent() == deck->transform()) << "the volume's target, not the segment";
    // Parenting keeps the rider's world position.
    EXPECT_NEAR(rider->position().x, 0.5f, 1e-5f) << "in its place";

    // Without a platform volume nothing changes.
    const Ref<Transform> other = Point(Vector3(0.5f, 5, 0));
    segment->platformTrigger = nullptr;
    segment->ParentToSegment(other);
    EXPECT_FALSE(other->parent().IsSet());
}

// ---- the motion ----

namespace {

// A segment that rides on its own: no volumes, full drive and full friction at every speed.
class TraversalMotionTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        segment = GameObject::Create("Raft")->AddComponent<TraversalSegment>();
        // A flat curve of 1, so the friction is not scaled down at any speed and the expected
        // losses are plain numbers.
        segment->frictionCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
        Step();
    }
    // An end volume at x that accepts anything off the volumes' layer.
    Ref<TriggerBase> EndVolume(float x) {
        Ref<BoxCollider> box = MakeBox("End", Vector3(x, 0, 0), Vector3(1, 2, 2), 12);
        box->set_isTrigger(true);
        const Ref<TriggerBase> end = box->gameObject()->AddComponent<TriggerBase>();
        end->options = TriggerBase::kExcludeLayer;
        end->trackOccupants = true;
        return end;
    }
    // A kinematic body that the end volumes see coming and going.
    Ref<Rigidbody> Visitor(Vector3 at) {
        Ref<BoxCollider> box = MakeBox("Visitor", at, Vector3(0.5f, 0.5f, 0.5f));
        Ref<Rigidbody> body = box->gameObject()->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        return body;
    }

    Ref<TraversalSegment> segment;
};

}  // namespace

TEST_F(TraversalMotionTest, ABlockedEndTakesTheDriveTowardItAtTheNextDrift) {
    segment->endABlocked = true;
    // The first argument gives the direction, true for positive; the second chooses the drive,
    // whose rate is 6 for true and 5 for false; the last scales the step.
    segment->UpdateSpeed(true, true, 1.0f);
    EXPECT_NEAR(segment->get_Speed(), 6.0f * kDt, 1e-5f) << "the drive step itself is not held back";
    const float x = segment->transform()->position().x;
    // The block is applied here, in the segment's own frame update, not in UpdateSpeed: speed
    // toward the blocked end is dropped before the segment is moved.
    Step();
    EXPECT_EQ(segment->get_Speed(), 0.0f);
    EXPECT_FALSE(segment->get_Moving());
    EXPECT_FLOAT_EQ(segment->transform()->position().x, x) << "nothing moved toward the blocked end";

    // Away from the blocked end it drifts: friction 0.035 per frame, then the move.
    segment->set_Speed(-1.0f);
    Step();
    EXPECT_NEAR(segment->get_Speed(), -0.965f, 1e-5f);
    // The move uses the speed after friction: 1 - 0.035 = 0.965, not the 1.0 that was set.
    EXPECT_NEAR(segment->transform()->position().x, x - 0.965f * kDt, 1e-5f);
    EXPECT_TRUE(segment->get_Moving());
}

TEST_F(TraversalMotionTest, WithoutAFrictionCurveAMovingSegmentKeepsItsSpeed) {
    const Ref<TraversalSegment> raft = GameObject::Create("Glider")->AddComponent<TraversalSegment>();
    raft->set_Speed(0.5f);
    Step(30);
    EXPECT_FLOAT_EQ(raft->get_Speed(), 0.5f);
    // Half a unit per second over 30 frames of 1/60 s is 0.25.
    EXPECT_NEAR(raft->transform()->position().x, 0.25f, 1e-3f);
}

TEST_F(TraversalMotionTest, DriveStepsKeepTheSpeedWithinTheLimitBothWays) {
    // No frame runs in this test, so the drive calls alone change the speed.
    segment->friction = 0.0f;
    // At 6/60 = 0.1 a call, 200 calls would add up to 20, so the result of 3 comes from the limit.
    for (int i = 0; i < 200; ++i) segment->UpdateSpeed(true, true, 1.0f);
    EXPECT_FLOAT_EQ(segment->get_Speed(), 3.0f);
    // Going from 3 to -3 at 5/60 a call takes 72 calls; the rest push against the lower limit.
    for (int i = 0; i < 400; ++i) segment->UpdateSpeed(false, false, 1.0f);
    EXPECT_FLOAT_EQ(segment->get_Speed(), -3.0f);
    EXPECT_FLOAT_EQ(segment->get_AbsoluteSpeed(), 3.0f);
    // The first rate is the first drive's, the second the second's.
    segment->set_Speed(0.0f);
    segment->UpdateSpeed(true, false, 0.5f);
    EXPECT_NEAR(segment->get_Speed(), 5.0f * kDt * 0.5f, 1e-6f);
}

TEST_F(TraversalMotionTest, ASlowSpeedStopsAMovingSegmentAtOnceAndOnlyAMovingOne) {
    segment->set_Speed(0.5f);
    // Leaves the segment marked as moving, which is what makes the next slow speed count as coming
    // to a stop.
    Step();
    ASSERT_TRUE(segment->get_Moving());
    segment->set_Speed(0.07f);
    Step();
    EXPECT_EQ(segment->get_Speed(), 0.0f) << "below the threshold after moving: stopped at once";
    EXPECT_FALSE(segment->get_Moving());

    // Never above the threshold since it stopped: friction alone brings it to rest.
    segment->set_Speed(0.07f);
    Step();
    // The same 0.07 as before, but the segment is no longer moving, so it loses 0.035 a frame
    // instead of being cut to 0.
    EXPECT_NEAR(segment->get_Speed(), 0.035f, 1e-6f);
    Step();
    EXPECT_NEAR(segment->get_Speed(), 0.0f, 1e-6f);
    // Rounding may leave a tiny speed of either sign after the second frame, and friction can then
    // carry it past zero by one step. Hence a bound just over 0.035 and not an exact 0.
    Step();
    EXPECT_LT(std::fabs(segment->get_Speed()), 0.036f) << "a speed left by friction stays within one step of it";
}

TEST_F(TraversalMotionTest, TheSagFollowsTheLoadUpToTheMaximum) {
    const Ref<GameObject> deck = GameObject::Create("Deck");
    deck->transform()->SetParent(segment->transform(), false);
    // The deck starts at the segment's origin, so its local height is exactly minus the sag.
    segment->sagTransform = deck->transform();
    struct Case {
        float load;
        float sag;
    };
    // The sag is a tenth of the load, held between 0 and 0.5: 12 would give 1.2 and is cut to 0.5,
    // 2 gives 0.2, and a negative load gives none.
    for (const Case& k : {Case{12.0f, 0.5f}, Case{5.0f, 0.5f}, Case{2.0f, 0.2f}, Case{-3.0f, 0.0f}}) {
        // Loads add up, so the previous case's load is taken off first.
        segment->RemoveLoad(segment->get_Load());
        segment->AddLoad(k.load);
        // The sag moves toward its value over time; 240 frames let it settle to within the
        // tolerance.
        Step(240);
        EXPECT_NEAR(segment->get_CurrentSag(), k.sag, 1e-3f) << k.load;
        EXPECT_NEAR(deck->transform()->localPosition().y, -k.sag, 1e-3f) << k.load;
    }
}

TEST_F(TraversalMotionTest, SomethingReachingAnEndBlocksItAndBumpsOncePerCooldown) {
    // The end volumes are heard from the segment's awake on: set up before it wakes.
    const Ref<GameObject> go = GameObject::Create("Raft With Ends");
    go->SetActive(false);
    const Ref<Animator> animator = go->AddComponent<Animator>();
    // The controller has one state and no transitions, so nothing consumes a trigger once it is
    // set and the test can read it back with GetBool.
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(R"({
      "parameters": [{"name": "BumpEndA", "type": "Trigger"}, {"name": "BumpEndB", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "loop": true}]}]})",
                                                                             "raft.controller"));
    const Ref<TraversalSegment> raft = go->AddComponent<TraversalSegment>();
    raft->animation = go->AddComponent<BasicAnimation>();
    // Both volumes lie ten units away, so the visitor's start at x 0 touches neither.
    raft->endTriggerA = EndVolume(10.0f);
    raft->endTriggerB = EndVolume(-10.0f);
    go->SetActive(true);
    const Ref<Rigidbody> visitor = Visitor(Vector3(0, 0, 0));
    Step();
    // The body is moved by physics and its contact is reported after that, so two frames pass
    // before anything is read.
    const auto visit = [&](float x) {
        visitor->MovePosition(Vector3(x, 0, 0));
        Step(2);
    };
    visit(10.0f);
    EXPECT_TRUE(raft->get_EndABlocked());
    EXPECT_FALSE(raft->get_EndBBlocked());
    EXPECT_TRUE(animator->GetBool(TraversalSegment::kEndATrigger)) << "the first arrival bumps";
    // Reset by hand, since no transition does it.
    animator->ResetTrigger(TraversalSegment::kEndATrigger);
    visit(0.0f);
    EXPECT_FALSE(raft->get_EndABlocked()) << "leaving frees the end";
    visit(-10.0f);
    EXPECT_TRUE(raft->get_EndBBlocked()) << "an arrival within the cooldown still blocks";
    // The cooldown is shared by both ends: the bump at end A a few frames ago also silences end B.
    // Blocking has no cooldown.
    EXPECT_FALSE(animator->GetBool(TraversalSegment::kEndBTrigger)) << "but does not bump";
    visit(0.0f);
    // Two seconds, enough for the cooldown to run out. The visitor waits off the end so that the
    // next visit is a new arrival.
    Step(120);
    visit(-10.0f);
    EXPECT_TRUE(animator->GetBool(TraversalSegment::kEndBTrigger)) << "after the cooldown it bumps again";

    // A volume the segment does not own changes nothing.
    raft->endTriggerA = EndVolume(30.0f);
    visit(30.0f);
    EXPECT_FALSE(raft->get_EndABlocked());
}

TEST_F(TraversalMotionTest, TheSpeedParameterWaitsForASpeedTableLongEnoughToScaleIt) {
    const Ref<GameObject> go = GameObject::Create("Driven Raft");
    go->SetActive(false);
    const Ref<Animator> animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(R"({
      "parameters": [{"name": "SegmentSpeed", "type": "Float"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "loop": true}]}]})",
                                                                             "raft.controller"));
    // The mover sits on the raft's own object, and its speed is what the parameter is checked
    // against.
    const Ref<SegmentVolumeMover> drive = go->AddComponent<SegmentVolumeMover>();
    const Ref<TraversalSegment> raft = go->AddComponent<TraversalSegment>();
    raft->animation = go->AddComponent<BasicAnimation>();
    go->SetActive(true);
    // A marker value: while it is still there, the raft has not written the parameter.
    animator->SetFloat(TraversalSegment::kSpeedParameter, 7.0f);
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    // The speed table belongs to the manager, so nothing below can run without one.
    ASSERT_TRUE(manager);
    manager->speedTable = {0.5f, 1.0f};
    Step();
    EXPECT_EQ(animator->GetFloat(TraversalSegment::kSpeedParameter), 7.0f) << "no third entry: left unset";
    manager->speedTable = {0.5f, 1.0f, 2.0f};
    // With the third entry present the parameter is written: the drive's speed divided by that
    // entry, 2.
    Step();
    EXPECT_FLOAT_EQ(animator->GetFloat(TraversalSegment::kSpeedParameter), drive->get_Speed() / 2.0f);
}

TEST_F(TraversalSegmentTest, TheCentralBandIsOpenAndItsWeightFallsToItsEdges) {
    // A width of 0.4 around the middle of the volume covers progress 0.3 to 0.7.
    volume->bandWidth = 0.4f;
    // The volume spans x -1.9 .. 1.9: progress p lies at x = -1.9 + 3.8 p.
    const auto at = [](float p) { return Point(Vector3(-1.9f + 3.8f * p, 5, 0)); };
    EXPECT_TRUE(segment->IsInCentralBand(at(0.31f)));
    // The weight rises evenly from 0 at the edge to 1 in the middle: (0.31 - 0.3) / 0.2 = 0.05.
    EXPECT_NEAR(segment->GetCentralBandWeight(at(0.31f)), 0.05f, 1e-3f);
    EXPECT_FALSE(segment->IsInCentralBand(at(0.3f))) << "the band's edge is outside";
    // Membership and weight agree at the edge: outside the band the weight is exactly 0.
    EXPECT_EQ(segment->GetCentralBandWeight(at(0.3f)), 0.0f);
    EXPECT_NEAR(segment->GetCentralBandWeight(at(0.5f)), 1.0f, 1e-4f);
}
