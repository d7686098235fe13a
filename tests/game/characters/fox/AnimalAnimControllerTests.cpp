// The four-legged controller: the vertical-speed blend, the idle timer, the head, the input-angle
// mapping, the checked turn, the grab and the small four-legged states.
#include "game/characters/fox/AnimalAnimController.h"

#include <gtest/gtest.h>

#include "FoxTestSupport.h"
#include "engine/physics/Joint.h"
#include "game/core/EventManager.h"
#include "game/characters/fox/GripPoint.h"
#include "support/RootServices.h"

using namespace foxtest;

namespace {

using Animal = AnimalAnimController;

class AnimalTest : public FoxTest {
protected:
    Ref<Animal> MakeFourLegged() { return MakeAnimal<Animal>(0.0f, 1); }
};

}  // namespace

// PushLocomotion takes the motor's vertical speed, divides it by the larger of 3.5 and the blend
// scale, limits the result and smooths the animator float towards it. At a speed of exactly zero
// the float is left alone.
TEST_F(AnimalTest, TheVerticalBlendSkipsAStillMotorAndDividesByTheLargerScale) {
    Ref<Animal> a = MakeFourLegged();
    // With almost no smoothing time, one PushLocomotion call brings the float within the 1e-3
    // tolerance of its target, so no case needs several frames.
    a->VerticalBlendSmoothTime = 1e-5f;
    struct Case {
        const char* name;
        float speed;
        float scale;
        float expected;
    };
    // For example, speed 1 with scale 5 gives 1 / 5 = 0.2, while speed -20 with scale 0 gives -20
    // / 3.5 = -5.7, which is cut to -1. The tiny speed shows that the skip has no wide dead zone:
    // the float must move from 0.42 to about 0.0003.
    const Case cases[] = {
        {"still: the float keeps its value", 0.0f, 0.0f, 0.42f},
        {"tiny speed moves it", 0.001f, 0.0f, 0.001f / 3.5f},
        {"scale 0 divides by 3.5", 1.0f, 0.0f, 1.0f / 3.5f},
        {"scale 5 divides by 5", 1.0f, 5.0f, 0.2f},
        {"clamped to -1", -20.0f, 0.0f, -1.0f},
    };
    for (const Case& k : cases) {
        // 0.42 is a target of none of the moving cases, so a skipped write can be told from a
        // written zero.
        a->SetFloat(Animal::kVerticalSpeedParameter, 0.42f);
        // The smoothing keeps its velocity between calls. Without this reset a case would start
        // with the motion of the one before.
        a->VerticalBlendVelocity = 0.0f;
        a->set_VerticalBlendScale(k.scale);
        a->get_Motor()->set_VerticalSpeed(k.speed);
        a->PushLocomotion();
        EXPECT_NEAR(a->GetFloat(Animal::kVerticalSpeedParameter), k.expected, 1e-3f) << k.name;
    }
}

TEST_F(AnimalTest, TheIdleWaitSpreadsAroundItsIntervalAndAZeroIntervalNeverElapses) {
    Ref<Animal> a = MakeFourLegged();
    a->set_IdleInterval(10.0f);
    for (int i = 0; i < 200; ++i) {
        // The wait is drawn at random within a quarter of the interval on either side, 7.5 to 12.5
        // for an interval of 10. The 200 draws give a value outside those bounds many chances to
        // show.
        a->RestartIdleTimer();
        ASSERT_GE(a->get_IdleWait(), 7.5f);
        ASSERT_LE(a->get_IdleWait(), 12.5f);
    }
    // Interval 0: no wait drawn, and a running timer never counts as elapsed.
    a->IdleWait = 0.0f;
    a->set_IdleInterval(0.0f);
    a->RestartIdleTimer();
    EXPECT_EQ(a->get_IdleWait(), 0.0f);
    // Started by hand with a wait of 0, the timer has run past its wait after the steps below, so
    // the zero interval is the one thing that can still hold it back.
    a->IdleTimer.Start();
    Step(5);
    EXPECT_FALSE(a->IsIdleTimerElapsed());
    // Changing the interval draws no new wait. The wait is still 0, so the same running timer
    // counts as elapsed at once; a fresh draw would have been at least 7.5 seconds.
    a->set_IdleInterval(10.0f);
    EXPECT_TRUE(a->IsIdleTimerElapsed());
    // The idle action raises the rest bool (not while resting) and stops the timer.
    a->TryStartIdleAction();
    EXPECT_TRUE(a->GetBool(Animal::kRestParameter));
    EXPECT_FALSE(a->IdleTimer.IsRunning());
}

TEST_F(AnimalTest, TheHeadTurnsAtMostItsLimitFromTheAnimatedPose) {
    Ref<Animal> a = MakeFourLegged();
    Ref<GameObject> head = GameObject::Create("Head");
    head->transform()->SetParent(a->transform(), false);
    head->transform()->set_localPosition(Vector3(0, 1.5f, 0.3f));
    a->HeadPivot = head->transform();
    // The rate is high enough for a single UpdateHeadAlignment call to finish the turn, so the
    // angle measured is the limit and not the progress of one frame.
    a->HeadTurnRate = 1e6f;
    // Kept while an AI drives: the target position is the AI's.
    in->ai = true;
    const Vector3 pivot = head->transform()->position();
    struct Case {
        const char* name;
        Vector3 target;
        float expected;
    };
    // The head aims along its negated right axis. A target three units along that line needs no
    // turn; one five units straight up lies well over 40 degrees away, so the expected value there
    // is the limit itself.
    const Case cases[] = {
        {"on the line of the negated right axis", pivot - head->transform()->right() * 3.0f, 0.0f},
        {"far off that line", pivot + Vector3(0, 5.0f, 0), 40.0f},
    };
    for (const Case& k : cases) {
        // Both the bone's pose and the controller's own HeadRotation go back to identity. If
        // either kept the previous case's turn, the next angle would not be measured from the
        // animated pose.
        head->transform()->set_localRotation(Quaternion::identity);
        a->HeadRotation = Quaternion::identity;
        a->set_TargetPosition(k.target);
        a->UpdateHeadAlignment();
        EXPECT_TRUE(a->get_FlagD()) << k.name;
        EXPECT_NEAR(Quaternion::Angle(head->transform()->localRotation(), Quaternion::identity), k.expected, 0.05f) << k.name;
    }
    // No target: back to the pose and not aiming.
    a->set_TargetSuppressed(true);
    a->UpdateHeadAlignment();
    EXPECT_FALSE(a->get_FlagD());
}

TEST_F(AnimalTest, TheInputAngleIsMappedByTheInputsSide) {
    Ref<Animal> a = MakeFourLegged();
    struct Case {
        float x, y, angle, mapped, centre, base;
    };
    // An angle of 30 becomes 360 - 30 = 330 for x = 1, 30 - 180 = -150 for x = -1, -30 for y = -1
    // and 180 + 30 = 210 for y = 1. Negative results are not wrapped into 0 to 360. Of these four
    // inputs, x = 1 alone gets centre 90 and base 0.
    const Case cases[] = {{1, 0, 30, 330, 90, 0}, {-1, 0, 30, -150, 270, 180}, {0, -1, 30, -30, 270, 180}, {0, 1, 30, 210, 270, 180}};
    for (const Case& k : cases) {
        float mapped = 0, centre = 0, base = 0;
        a->MapInputAngle(k.angle, k.x, k.y, mapped, centre, base);
        EXPECT_EQ(mapped, k.mapped) << k.x << "," << k.y;
        EXPECT_EQ(centre, k.centre) << k.x << "," << k.y;
        EXPECT_EQ(base, k.base) << k.x << "," << k.y;
    }
}

TEST_F(AnimalTest, ABlockedTurnKeepsTheRotationAndPushesAlongTheSideAxis) {
    Ref<Animal> a = MakeFourLegged();
    const Quaternion before = a->transform()->rotation();
    a->ClearExternalOffset();
    // Checked turns: in the air without FlagM, or with FlagN.
    a->FlagN = true;
    // Lying down into the floor is refused.
    a->SetRotation(Quaternion::Euler(0, 90, 90));
    EXPECT_TRUE(Quaternion::Angle(a->transform()->rotation(), before) < 0.01f);
    // The push is two units per second, scaled to one frame. The absolute value leaves open to
    // which side it goes.
    EXPECT_NEAR(std::fabs(a->get_ExternalOffset().x), 2.0f * Time::deltaTime(), 1e-5f);
    EXPECT_EQ(a->get_ExternalOffset().y, 0.0f);
    // Unchecked, the rotation is set.
    a->FlagN = false;
    // The blocked turn left its push in the offset. It has to be cleared here, or the zero check
    // below would see the old push.
    a->ClearExternalOffset();
    a->SetRotation(Quaternion::Euler(0, -90, 0));
    // A yaw of -90 reads back as 270, since eulerAngles reports angles from 0 up to 360.
    EXPECT_NEAR(a->transform()->rotation().eulerAngles().y, 270.0f, 0.01f);
    EXPECT_EQ(a->get_ExternalOffset(), Vector3::zero);
}

TEST_F(AnimalTest, TheGrabJointsAGripBelowTheMouthAndTwoEventsTakeAndLetGo) {
    Ref<Animal> a = MakeFourLegged();
    Ref<GameObject> mouth = GameObject::Create("Mouth");
    mouth->transform()->set_position(Vector3(0.5f, 1.0f, 0));
    a->GrabAnchor = mouth->transform();
    Ref<GameObject> stick = GameObject::Create("Stick");
    stick->AddComponent<Rigidbody>();
    Ref<GameObject> grip = GameObject::Create("Grip");
    grip->transform()->SetParent(stick->transform(), false);
    // This is a world position, set after parenting, so the grip starts at height 1.2, above the
    // mouth at 1.0.
    grip->transform()->set_position(Vector3(0.6f, 1.2f, 0));
    grip->AddComponent<Rigidbody>();
    grip->AddComponent<GripPoint>();
    // The target is the stick, yet Enter has to come up with the grip: it looks for the GripPoint
    // below the target object.
    a->SetGrabTarget(stick);

    Animal::StateAnimalHash8 grab(a->gameObject());
    grab.Enter();
    EXPECT_EQ(a->get_GripPoint(), grip->transform());
    // This event only marks the grab as wanted. The joint is made later, by EnsureEntered, once
    // the grip's height has dropped under the mouth's.
    grab.OnAnimationEvent(Animal::AnimalCurveEvent(7));
    ASSERT_TRUE(a->get_IsGrabbing());
    // Above the mouth: no joint yet; once below, the first frame joins it.
    grab.EnsureEntered();
    EXPECT_FALSE(grip->GetComponent<Joint>());
    grip->transform()->set_position(Vector3(0.6f, 0.8f, 0));
    grab.EnsureEntered();
    const Ref<Joint> joint = grip->GetComponent<Joint>();
    ASSERT_TRUE(joint);
    ASSERT_TRUE(a->get_GrabBody());
    // The joint sits on the grip and ties it to a body owned by the controller, not to the mouth.
    // That body is kinematic, so the mouth's movement drives it and the stick's weight cannot pull
    // it away.
    EXPECT_TRUE(joint->connectedBody() == a->get_GrabBody());
    EXPECT_TRUE(a->get_GrabBody()->isKinematic());
    // The carrier body follows the mouth.
    mouth->transform()->set_position(Vector3(1.5f, 1.0f, 0));
    Step();
    EXPECT_NEAR(a->get_GrabBody()->position().x, 1.5f, 1e-4f);
    // The second event lets go; other names do nothing.
    grab.OnAnimationEvent("Other");
    EXPECT_TRUE(a->get_IsGrabbing());
    // The same event serves for both directions: it takes when nothing is held and lets go when
    // something is, removing the joint as well.
    grab.OnAnimationEvent(Animal::AnimalCurveEvent(7));
    EXPECT_FALSE(a->get_IsGrabbing());
    EXPECT_FALSE(grip->GetComponent<Joint>());
    // Entering anew while holding drops the hold first.
    grab.OnAnimationEvent(Animal::AnimalCurveEvent(7));
    // The grip is still at 0.8, below the mouth, so this one frame is enough to join it again.
    grab.EnsureEntered();
    ASSERT_TRUE(grip->GetComponent<Joint>());
    grab.Exit();
    grab.Enter();
    EXPECT_FALSE(a->get_IsGrabbing());
    EXPECT_FALSE(grip->GetComponent<Joint>());
}

TEST_F(AnimalTest, TheRestHoldEndsAboveAMoveOfOneTenth) {
    Ref<Animal> a = MakeFourLegged();
    Animal::StateAnimalHash3 hold(a->gameObject());
    hold.Enter();
    hold.EnterComplete();
    struct Case {
        float magnitude;
        bool resting;
    };
    // The limit itself still counts as resting: 0.1 keeps the bool and 0.11 lowers it. The bool is
    // raised anew for both cases, so neither depends on what the other left behind.
    for (const Case& k : {Case{0.1f, true}, Case{0.11f, false}}) {
        a->SetBool(Animal::kRestParameter, true);
        a->set_MoveMagnitude(k.magnitude);
        hold.EnsureEntered();
        EXPECT_EQ(a->GetBool(Animal::kRestParameter), k.resting) << k.magnitude;
    }
    // The rest sequence's first and last states hold FlagA between them.
    Animal::StateAnimalHash2 begin(a->gameObject());
    Animal::StateAnimalHash4 end(a->gameObject());
    begin.Enter();
    EXPECT_TRUE(a->get_FlagA());
    end.Enter();
    // The first state is not exited here, so the clearing of FlagA is the work of the last state.
    end.Exit();
    EXPECT_FALSE(a->get_FlagA());
}

TEST_F(AnimalTest, ThePushStateMovesAgainstTheFacingOncePerOwnerMessage) {
    Ref<Animal> a = MakeFourLegged();
    Animal::StateBaseHash2 push(a->gameObject());
    push.Enter();
    EXPECT_FALSE(a->get_GroundAlignEnabled());
    a->ClearExternalOffset();
    // No message, no push.
    push.EnsureEntered();
    EXPECT_EQ(a->get_ExternalOffset(), Vector3::zero);
    // The message itself applies the push, without waiting for a frame: 15 units per second scaled
    // by the frame time, along negative x.
    push.OnOwnerMessage();
    EXPECT_NEAR(a->get_ExternalOffset().x, -15.0f * Time::deltaTime(), 1e-5f);
    push.OnOwnerMessage();
    // The offset adds up until it is cleared. With no step between the two messages, 15 + 15 gives
    // 30 units per second for this frame.
    EXPECT_NEAR(a->get_ExternalOffset().x, -30.0f * Time::deltaTime(), 1e-5f);
    push.Exit();
    EXPECT_TRUE(a->get_GroundAlignEnabled());
}

TEST_F(AnimalTest, TheDispatchStateSendsEvent22OnlyForItsCurveEvent) {
    Ref<Animal> a = MakeFourLegged();
    int count = 0;
    GameEventHandler listener = GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++count; });
    testsupport::Bus()->AddListener(listener, GameEventId::AnimalDispatchCue);
    Animal::StateAnimalHash5 dispatch(a->gameObject());
    a->SetBool(Animal::kDispatchParameter, true);
    dispatch.Enter();
    EXPECT_FALSE(a->GetBool(Animal::kDispatchParameter));
    // The count is still zero after this, which shows that neither entering the state nor a
    // foreign event name sends the cue.
    dispatch.OnAnimationEvent("Other");
    EXPECT_EQ(count, 0);
    dispatch.OnAnimationEvent(Animal::AnimalCurveEvent(6));
    EXPECT_EQ(count, 1);
}

TEST_F(AnimalTest, NamedPointsAnswerTheFourFootEvents) {
    Ref<Animal> a = MakeFourLegged();
    Ref<Transform> feet[4];
    // The four objects share one name, so the comparison below can succeed only through the right
    // object and not through a matching name.
    for (int i = 0; i < 4; ++i) feet[i] = GameObject::Create("Foot")->transform();
    a->FootPoint1 = feet[0];
    a->FootPoint2 = feet[1];
    a->FootPoint3 = feet[2];
    a->FootPoint4 = feet[3];
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(a->GetNamedPoint(Animal::AnimalCurveEvent(n)), feet[n - 1]) << n;
    EXPECT_FALSE(a->GetNamedPoint(""));
    // Five is the first number past the feet: a curve event that exists for another purpose has no
    // point and gives a null reference.
    EXPECT_FALSE(a->GetNamedPoint(Animal::AnimalCurveEvent(5)));
}
