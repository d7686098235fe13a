// The humanoid's action mechanism on a rope of rigidbody segments: the segment search, the kick
// on a catch, the grab jolt, the turnaround, the drag, and her body let go with her hands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HumanoidTestSupport.h"
#include "game/characters/girl/HumanoidStates.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/HumanoidActionZone.h"

using namespace humanoidtest;

namespace {

// The ropes have neither gravity nor drag, so a segment's speed after one fixed step comes from
// the push under test.
class HumanoidRopeTest : public HumanoidTest {
protected:
    // A rope at x with segments at the given heights (top first), weightless and undamped.
    Ref<RopeBuilder> MakeRope(float x, const std::vector<float>& heights, const std::vector<float>& xs = {}) {
        // The segments become children of the rope object in the order of the heights, so index 0
        // is the top one. When xs is given it needs an entry for each height; otherwise all
        // segments hang at x.
        Ref<GameObject> rope = GameObject::Create("Rope");
        rope->transform()->set_position(Vector3(x, 0, 0));
        Ref<GameObject> top = GameObject::Create("Top");
        // The anchor sits 0.5 above the first segment. An empty list is allowed and must not read
        // heights[0].
        top->transform()->set_position(Vector3(x, heights.empty() ? 0.0f : heights[0] + 0.5f, 0));
        for (size_t i = 0; i < heights.size(); ++i) {
            Ref<GameObject> s = GameObject::Create("Segment");
            s->transform()->SetParent(rope->transform(), false);
            s->transform()->set_position(Vector3(xs.empty() ? x : xs[i], heights[i], 0));
            Ref<Rigidbody> body = s->AddComponent<Rigidbody>();
            body->set_useGravity(false);
            body->set_drag(0.0f);
        }
        Ref<RopeBuilder> builder = rope->AddComponent<RopeBuilder>();
        builder->topAnchor = top->transform();
        return builder;
    }
    // The speed a force or impulse gave a unit mass over one fixed step.
    float SpeedAfterStep(const Ref<Rigidbody>& body) {
        // Exactly one fixed step: a force F on a unit mass gives F times the step, while an
        // impulse J gives J at once. More steps would add up or let the rope disturb the result.
        Step(1, Time::fixedDeltaTime());
        return body->velocity().magnitude();
    }
};

TEST_F(HumanoidRopeTest, FindSegmentStopsAtTheFirstSegmentThatDoesNotComeCloser) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    // By x: 0 at 3.0, 1 at 2.0 (closer), 2 at 2.5 (farther: the walk stops), 3 at 1.0 (closest, missed).
    h->ActionAnchor = MakeRope(0.0f, {4.0f, 3.5f, 3.0f, 2.5f}, {3.0f, 2.0f, 2.5f, 1.0f});
    // Searching by x for 1.0, the distances are 2, 1 and 1.5, so the walk ends with index 1
    // although index 3 lies exactly there.
    EXPECT_EQ(h->FindSegment(true, 1.0f, 0.0f), h->ActionAnchor->GetSegmentBody(1));
    // Searching by height for 3.4, the distances are 0.6, 0.1 and 0.4, which again ends at index
    // 1. The first argument selects the axis, and the value for the other axis is not used.
    EXPECT_EQ(h->FindSegment(false, 0.0f, 3.4f), h->ActionAnchor->GetSegmentBody(1));
    h->ActionAnchor = nullptr;
    EXPECT_FALSE(h->FindSegment(false, 0.0f, 3.4f).IsSet()) << "no rope, no segment";
}

TEST_F(HumanoidRopeTest, BeginActionKicksOnlyAboveHalfAMagnitudeWithSwingingAllowed) {
    struct Case {
        const char* name;
        float magnitude;
        bool swing;
        bool kicked;
    };
    // The limit itself does not count: 0.5 gives no kick. Full input without the swing flag gives
    // none either, so both conditions are needed.
    const Case cases[] = {{"strong push, swinging", 0.6f, true, true},
                          {"at 0.5", 0.5f, true, false},
                          {"swinging not allowed", 1.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        const float y = h->transform()->position().y;
        // The heights are laid around her own position, so there are segments within reach
        // whatever height she was created at.
        h->ActionAnchor = MakeRope(0.0f, {y + 1.0f, y + 0.5f, y, y - 0.5f});
        h->SetActionAnimatorFlag(c.swing);
        h->SetReadInput(0.0f, 0.0f, c.magnitude);
        std::vector<int> kinds;
        Record(h->ActionChanged, kinds);
        h->BeginAction();
        EXPECT_TRUE(h->IsInAction());
        EXPECT_TRUE(h->get_ActionReady());
        EXPECT_FALSE(h->EngageArmed);
        EXPECT_EQ(kinds, std::vector<int>{0});
        // The segment is held only when a kick was given. Without one she is still in action,
        // ready, and has raised the same single event.
        EXPECT_EQ(h->HeldSegment.IsSet(), c.kicked);
        if (c.kicked) {
            // An impulse of 20 on a unit mass along her forward (+x).
            EXPECT_NEAR(SpeedAfterStep(h->HeldSegment), h->RopeKickImpulse, 1e-2f);
        }
        Object::Destroy(h->gameObject());
        Object::Destroy(h->ActionAnchor->gameObject());
        Step();
    }
}

TEST_F(HumanoidRopeTest, TheGrabJoltPushesWith150InActionAnd30OutOfIt) {
    for (const bool inAction : {true, false}) {
        SCOPED_TRACE(inAction ? "in action" : "out of action");
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        Ref<GameObject> body = GameObject::Create("Body");
        // At 2.95 the body is 0.05 from the top segment and 0.45 from the next, so index 0 is the
        // body's segment and the one below it, index 1, receives the push.
        body->transform()->set_position(Vector3(0, 2.95f, 0));
        h->ActionBodyPoint = body->transform();
        h->ActionAnchor = MakeRope(0.0f, {3.0f, 2.5f, 2.0f});
        // The field is set directly, so neither the entry event nor the kick of BeginAction takes
        // part in the result.
        h->InAction = inAction;
        h->RopeGrabJolt();
        const Ref<Rigidbody> pushed = h->ActionAnchor->GetSegmentBody(1);
        EXPECT_EQ(h->ActionAnchor->GetSegmentBody(0)->isKinematic(), inAction) << "the body's segment holds still";
        EXPECT_FALSE(pushed->isKinematic());
        // The jolt is a force, so the speed is force times step: with a step of 0.02 seconds, 150
        // gives 3 and 30 gives 0.6.
        const float expected = (inAction ? 150.0f : 30.0f) * Time::fixedDeltaTime();
        EXPECT_NEAR(SpeedAfterStep(pushed), expected, expected * 0.05f);
        EXPECT_NEAR(pushed->velocity().y, 0.0f, 1e-3f) << "sideways only";
        Object::Destroy(h->gameObject());
        Object::Destroy(h->ActionAnchor->gameObject());
        Step();
    }
}

TEST_F(HumanoidRopeTest, AZoneWithoutSwingingGivesNoJolt) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    h->ActionAnchor = MakeRope(0.0f, {3.0f, 2.5f});
    Ref<GameObject> zone = GameObject::Create("Zone");
    h->ActionBody = zone->AddComponent<HumanoidActionZone>();
    // The zone's flag overrules being in action: no segment is frozen and none is pushed. An exact
    // 0 can be expected because nothing else acts on the segments.
    h->ActionBody->animatorFlag = false;
    h->InAction = true;
    h->RopeGrabJolt();
    EXPECT_FALSE(h->ActionAnchor->GetSegmentBody(0)->isKinematic());
    EXPECT_EQ(SpeedAfterStep(h->ActionAnchor->GetSegmentBody(1)), 0.0f);
}

TEST_F(HumanoidRopeTest, TheJumpOffCarriesTheHeldSegmentsSpeedIntoTheAirSteering) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    h->ActionAnchor = MakeRope(0.0f, {3.0f, 2.5f});
    h->HeldSegment = h->ActionAnchor->GetSegmentBody(1);
    h->HeldSegment->set_velocity(Vector3(-2.0f, 1.0f, 0.0f));
    HumanoidAnimController::StateHumanoidHash28 jump(h->gameObject());
    jump.Enter();
    // The velocity (-2, 1, 0) contributes only its horizontal part, 2, with the sign of x. The
    // upward 1 is dropped, and her own forward jump speed is kept apart in horizontalSpeed.
    EXPECT_NEAR(h->platformSpeedX, -2.0f, 1e-5f) << "the segment's horizontal speed, signed by its x";
    EXPECT_NEAR(h->horizontalSpeed, h->RopeJumpForward, 1e-5f) << "facing +x";
}

TEST_F(HumanoidRopeTest, ATurnaroundTakesTheTurnTimeAndHalfATurnThenFlipsTheFacing) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    const float dt = 1.0f / 60.0f;
    const Vector3 forward = h->transform()->forward();
    h->StartRopeTurn();
    ASSERT_TRUE(h->IsActionTimerRunningB());
    int frames = 0;
    // The limit of 100 frames ends the loop should the timer never stop; the duration check below
    // would then fail instead of the test hanging.
    while (h->IsActionTimerRunningB() && frames < 100) {
        EXPECT_TRUE(h->IsFacingRight()) << "the facing flips only at the end";
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames * dt, h->RopeTurnTime, 1.5f * dt);
    EXPECT_FALSE(h->IsFacingRight());
    // The tolerance is one frame's share of the half turn plus 0.5. A turn time of 0.5 seconds
    // means 30 frames of 6 degrees each, so 6.5 degrees are allowed.
    EXPECT_NEAR(Vector3::Angle(forward, h->transform()->forward()), 180.0f, 180.0f / (h->RopeTurnTime * 60.0f) + 0.5f);
    // A zone that forbids turning.
    h->ActionFlagE = true;
    h->StartRopeTurn();
    EXPECT_FALSE(h->IsActionTimerRunningB());
}

TEST_F(HumanoidRopeTest, TheDragIsSpreadOverTheSegmentsAndARopeWithoutSegmentsIsLeftAlone) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    h->ActionAnchor = MakeRope(0.0f, {3.0f, 2.5f, 2.0f, 1.5f});
    h->SetRopeDrag(32.0f);
    // The drag given is a total for the whole rope: 32 over four segments is 8 each.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h->ActionAnchor->GetSegmentBody(i)->drag(), 8.0f);
    h->ActionAnchor = MakeRope(0.0f, {});
    h->SetRopeDrag(32.0f);  // no division by zero
    h->ActionAnchor = nullptr;
    h->SetRopeDrag(32.0f);
    // Without a rope the queries fall back to fixed answers, straight down and speed 0, so callers
    // need no check of their own.
    EXPECT_EQ(h->GetRopeDirection(), Vector3::down);
    EXPECT_EQ(h->GetRopeSpeed(), 0.0f);
}

TEST_F(HumanoidRopeTest, LettingGoOfTheRopeByHandTakesHerBodyOffItButNotOffAnotherRope) {
    const Ref<RopeBuilder> rope = MakeRope(2.0f, {3.0f, 2.0f}), other = MakeRope(5.0f, {3.0f});
    const Ref<TestHumanoid> h = Make<TestHumanoid>();
    const Ref<CharacterRopeBodyLink> body = h->gameObject()->AddComponent<CharacterRopeBodyLink>();
    for (const bool onThisRope : {true, false}) {
        const Ref<RopeBuilder> holder = onThisRope ? rope : other;
        ASSERT_TRUE(holder->AttachClimber(body));
        // The anchor is this rope in both passes, while the body hangs on holder. Leaving the
        // action mode must release the body only when the two are the same rope.
        h->set_ActionAnchor(rope);
        h->ExitActionMode(false);
        EXPECT_EQ(body->get_AttachedRope() == holder, !onThisRope) << onThisRope;
        EXPECT_EQ(holder->get_Climbers().empty(), onThisRope) << onThisRope;
        // Takes the body off the other rope at the end of the second pass. In the first pass the
        // exit has already released it.
        holder->ReleaseClimber(body);
    }
}

}  // namespace
