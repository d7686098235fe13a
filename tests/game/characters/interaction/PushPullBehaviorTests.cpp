// Push and pull: the input's dead zone and the direction's hysteresis, the effort steps of the
// weight classes and their pause, the ground rays between the handles, the tilt limit, the
// zone's limits and the screen edges, the push-off refusal, the hand-over to physics when the
// ground disappears, the start and end events, and what End gives back to the motor.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"

using namespace interacttest;

namespace {

class PushPullBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        girl = MakeGirl();
        push = girl.Get<PushPullBehavior>();
        push->Moved += PushPullBehaviorHandler::Handler([this](PushPullBehavior*, PushPullEventArgs* args) {
            moved.push_back({args->Flag, args->Active});
        });
    }

    template <class C = GirlAnimController>
    Actor MakeGirl(const std::string& name = "Girl") {
        return MakeActor<C>(0.0f, true, AddPushHands, name);
    }

    Interactable Crate(float width = 0.5f, const std::function<void(InteractionZone&)>& configure = nullptr) {
        return PushCrate(width, configure);
    }

    // Grips with the control held and the input at x. The control is pressed only now: held
    // meanwhile it would let the sensor start the push itself.
    void Grip(const Interactable& crate, float x = 0.0f) {
        girl.In().held = false;
        girl.In().x = 0.0f;
        Step(2);
        girl.In().held = true;
        girl.In().x = x;
        Start(girl, crate);
        ASSERT_TRUE(push->get_IsActive());
    }

    // The ground under the crate only (the girl keeps hers): the floor is split in two.
    Ref<BoxCollider> SplitFloor() {
        floor->gameObject()->SetActive(false);
        MakeBox("Girl Floor", Vector3(-5.0f, -0.5f, 0), Vector3(10.2f, 1, 4));
        return MakeBox("Crate Floor", Vector3(2.0f, -0.5f, 0), Vector3(3.6f, 1, 4));
    }

    float AnimatorSpeed() { return girl.controller->GetAnimatorSpeed(); }

    struct Moved {
        bool flag, active;
        bool operator==(const Moved& o) const { return flag == o.flag && active == o.active; }
    };

    Actor girl;
    Ref<PushPullBehavior> push;
    std::vector<Moved> moved;
};

TEST_F(PushPullBehaviorTest, InputInsideTheDeadZoneNeitherPushesNorMovesAndHoldsTheAnimation) {
    Interactable crate = Crate();
    Grip(crate);
    girl.In().x = 0.15f;
    Step();
    EXPECT_FALSE(push->get_IsPushing());
    EXPECT_FALSE(push->get_IsMoving());
    EXPECT_EQ(AnimatorSpeed(), 0.0f);
    girl.In().x = 0.5f;
    Step();
    EXPECT_TRUE(push->get_IsPushing());
    EXPECT_TRUE(push->get_IsMoving());
    EXPECT_EQ(AnimatorSpeed(), 1.0f);
}

TEST_F(PushPullBehaviorTest, ThePushDirectionKeepsItsSideUntilLastFramesInputPassesTheOtherThreshold) {
    Interactable crate = Crate();
    Grip(crate, 0.3f);
    EXPECT_TRUE(push->get_PushDirection());
    // (input this frame, direction after the frame): the frame reads last frame's input.
    const std::pair<float, bool> frames[] = {{0.3f, true}, {-0.1f, true}, {-0.1f, true}, {-0.2f, true},
                                             {-0.2f, false}, {0.1f, false}, {0.25f, false}, {0.0f, true}};
    for (const auto& [x, direction] : frames) {
        girl.In().x = x;
        Step();
        EXPECT_EQ(push->get_PushDirection(), direction) << "input " << x;
    }
}

TEST_F(PushPullBehaviorTest, TheEffortRisesInStepsOfMotionAndTheStepTimerPausesWhileTheObjectStands) {
    // Standing reads the pull's durations (the input pushes no more): the same here.
    push->PushStepDurations = push->PullStepDurations = {1.0f, 1.5f, 0.0f};
    Interactable crate = Crate(0.5f, [](InteractionZone& z) { z.animationSetIndex = 2; });
    Grip(crate, 0.5f);
    EXPECT_EQ(push->get_EffortTarget(), 0.0f);
    EXPECT_TRUE(push->get_StepTimer().IsRunning());
    // Half a second of motion, half a second standing (paused), then the rest of the second.
    Step(30);
    EXPECT_EQ(push->get_EffortTarget(), 0.0f);
    girl.In().x = 0.0f;
    Step(30);
    EXPECT_TRUE(push->get_StepTimer().IsPaused());
    EXPECT_EQ(push->get_EffortTarget(), 0.0f);
    girl.In().x = 0.5f;
    const int toFirst = FramesUntil([&] { return push->get_EffortTarget() == 0.5f; }, 60);
    EXPECT_NEAR(toFirst, 30, 1);
    const int toSecond = FramesUntil([&] { return push->get_EffortTarget() == 1.0f; }, 120);
    EXPECT_NEAR(toSecond, 90, 1);
    EXPECT_FALSE(push->get_StepTimer().IsRunning());
    // The effort follows its target at 3.5 per second.
    const float before = push->get_Effort();
    Step();
    EXPECT_NEAR(push->get_Effort(), before + (1.0f - before) * 3.5f / 60.0f, 1e-4f);
}

TEST_F(PushPullBehaviorTest, TheLightestClassHasNoEffortSteps) {
    push->PushStepDurations = {0.5f, 0.5f, 0.5f};
    Interactable crate = Crate();
    Grip(crate, 0.5f);
    EXPECT_FALSE(push->get_StepTimer().IsRunning());
    Step(120);
    EXPECT_EQ(push->get_StepIndex(), 0);
    EXPECT_EQ(push->get_Effort(), 0.0f);
}

TEST_F(PushPullBehaviorTest, HandlesOneApartCastTwoRaysBetweenThemAtAQuarterAndAtHalf) {
    Interactable crate = Crate(1.0f);
    Grip(crate);
    EXPECT_EQ(push->get_RayCount(), 4);
    // The far handle is the other bottom corner.
    EXPECT_EQ(push->get_NearHandle(), crate.zone->handlePoints[0]);
    EXPECT_EQ(push->get_FarHandle(), crate.zone->handlePoints[1]);
    girl.controller->HandsEngaged = true;
    Step();
    const Vector3 nearHandle = push->get_NearHandle()->position();
    const Vector3 farHandle = push->get_FarHandle()->position();
    const std::vector<Vector3>& origins = push->get_IntermediateRayOrigins();
    ASSERT_EQ(origins.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Vector3 expected = Vector3::Lerp(nearHandle, farHandle, (i + 1) / 4.0f) + Vector3::up * push->RayHeight;
        EXPECT_NEAR((origins[i] - expected).magnitude(), 0.0f, 1e-4f) << i;
    }
    EXPECT_TRUE(push->get_IsActive());
}

TEST_F(PushPullBehaviorTest, ASlopeChangeBelowTheLimitIsBlendedInAndOneAtTheLimitIsNotFollowed) {
    for (const float degrees : {59.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        const Ref<BoxCollider> pad = SplitFloor();
        Interactable crate = Crate();
        Grip(crate);
        EXPECT_NEAR(push->get_BaseTilt(), 0.0f, 1e-3f);
        // The ground under the crate turns into a slope rising toward +x.
        pad->gameObject()->SetActive(false);
        const Ref<BoxCollider> slope = MakeSlope(degrees, Vector3(0.6f, -0.5f, 0), 0.0f, 6.0f);
        girl.controller->HandsEngaged = true;
        Step();
        const float tilt = Mathf::DeltaAngle(0.0f, crate.go->transform()->localEulerAngles().z);
        const float expected = degrees < push->MaxTiltChange ? degrees * 3.0f / 60.0f : 0.0f;
        EXPECT_NEAR(tilt, expected, 1e-3f);
        girl.In().held = false;
        Step(2);
        for (const Ref<GameObject>& go : {crate.go, slope->gameObject(), pad->gameObject()}) Object::DestroyImmediate(go);
        Step(2);
    }
}

TEST_F(PushPullBehaviorTest, TheLimitsAndTheScreenEdgesBlockTheirSide) {
    struct Case {
        const char* name;
        float leftLimit, rightLimit;
        bool edge;
        int edgeSide;
        bool blockedLeft, blockedRight;
    };
    // The crate's handles span x 0.35 to 0.85.
    const Case cases[] = {
        {"left limit reached", 0.36f, 10.0f, false, 0, true, false},
        {"right limit reached", -10.0f, 0.84f, false, 0, false, true},
        {"free", -10.0f, 10.0f, false, 0, false, false},
        {"right screen edge", -10.0f, 10.0f, true, 0, false, true},
        {"left screen edge", -10.0f, 10.0f, true, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<GameObject> left = GameObject::Create("Left Limit");
        const Ref<GameObject> right = GameObject::Create("Right Limit");
        left->transform()->set_position(Vector3(c.leftLimit, 0, 0));
        right->transform()->set_position(Vector3(c.rightLimit, 0, 0));
        Interactable crate = Crate(0.5f, [&](InteractionZone& z) {
            z.leftLimit = left->transform();
            z.rightLimit = right->transform();
        });
        Grip(crate);
        girl.controller->ScreenEdges().edgeBlockX = c.edge;
        girl.controller->ScreenEdges().edgeSideX = c.edgeSide;
        for (const float x : {0.5f, -0.5f}) {
            girl.In().x = x;
            Step();
            const bool blocked = x > 0 ? c.blockedRight : c.blockedLeft;
            EXPECT_EQ(push->get_BlockedLeft(), c.blockedLeft);
            EXPECT_EQ(push->get_BlockedRight(), c.blockedRight);
            EXPECT_EQ(AnimatorSpeed(), blocked ? 0.0f : 1.0f) << "input " << x;
        }
        girl.controller->ScreenEdges().edgeBlockX = false;
        girl.In().held = false;
        Step(2);
        for (const Ref<GameObject>& go : {crate.go, left, right}) Object::DestroyImmediate(go);
        Step(2);
    }
}

TEST_F(PushPullBehaviorTest, AZoneStillPushingItsObjectOffRefuses) {
    Interactable crate = Crate();
    crate.zone->StartPush(1.0f, 0.0f, 0.0f);
    girl.In().held = true;
    Step(2);
    Start(girl, crate);
    EXPECT_FALSE(push->get_IsActive());
    EXPECT_FALSE(push->enabled());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    EXPECT_TRUE(moved.empty());
}

TEST_F(PushPullBehaviorTest, NoGroundUnderTheCentreHandsTheObjectToPhysicsWithAPushOffAndEnds) {
    const Ref<BoxCollider> pad = SplitFloor();
    Interactable crate = Crate();
    Grip(crate, 0.5f);
    girl.controller->HandsEngaged = true;
    Step();
    ASSERT_TRUE(push->get_IsActive());
    pad->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(push->get_IsActive());
    EXPECT_FALSE(push->enabled());
    EXPECT_FALSE(crate.body->isKinematic());
    EXPECT_TRUE(crate.zone->IsTimerRunning());
    EXPECT_EQ(moved, (std::vector<Moved>{{true, true}, {true, false}}));
}

TEST_F(PushPullBehaviorTest, MovedReportsTheStartAndTheEndAndTheReleaseGivesTheControllerBack) {
    Interactable crate = Crate();
    Grip(crate, -0.5f);
    EXPECT_EQ(moved, (std::vector<Moved>{{false, true}}));
    EXPECT_TRUE(girl.motor->get_NoOverlapRevert());
    // Standing until her push state has her (she would turn to the input before).
    girl.In().x = 0.0f;
    Step();
    girl.In().x = -0.5f;
    EXPECT_TRUE(crate.zone->get_PushPullStarted());
    EXPECT_TRUE(girl.controller->GetBool(PushPullBehavior::kPushParameter));
    Step(3);
    girl.In().held = false;
    Step();
    EXPECT_EQ(moved, (std::vector<Moved>{{false, true}, {false, false}}));
    EXPECT_FALSE(push->enabled());
    EXPECT_FALSE(girl.controller->GetBool(PushPullBehavior::kPushParameter));
    EXPECT_EQ(girl.controller->get_SpeedOverride(), -1.0f);
    EXPECT_EQ(AnimatorSpeed(), 1.0f);
    EXPECT_TRUE(girl.motor->IsCollisionResolveOn());
}

TEST_F(PushPullBehaviorTest, EndGivesTheMotorBackItselfOnlyToAPusherWithoutHandsOnStates) {
    // The girl's hands-on states undo the overlap revert when her push animation ends; the test
    // character has none, so its End does. (Asked right after End: the ground alignment writes
    // the flag too, every frame.)
    Actor other = MakeActor<chartest::TestCharacter>(-4.0f, true, [](const Ref<GameObject>& go) {
        const Ref<GameObject> point = GameObject::Create("Hand");
        point->transform()->SetParent(go->transform(), false);
        point->transform()->set_localPosition(Vector3(0, 0.6f, 0.35f));
        go->GetComponent<PushPullBehavior>()->HandPointRight = point->transform();
    }, "Other");
    const Ref<PushPullBehavior> otherPush = other.Get<PushPullBehavior>();
    Interactable crate = MakeInteractable("Box", Vector3(-3.4f, 0.25f, 0), InteractionZone::kPushPullIndex, true);
    other.In().held = true;
    Start(other, crate);
    ASSERT_TRUE(otherPush->get_IsActive());
    EXPECT_TRUE(other.motor->get_NoOverlapRevert());
    otherPush->End();
    EXPECT_FALSE(otherPush->get_IsActive());
    EXPECT_FALSE(other.motor->get_NoOverlapRevert());

    Interactable girlCrate = Crate();
    Grip(girlCrate);
    push->End();
    EXPECT_FALSE(push->get_IsActive());
    EXPECT_TRUE(girl.motor->get_NoOverlapRevert());

    // Her push state holds her hands while the push runs and lets go when it ends.
    Step(5);
    Grip(girlCrate);
    Step(3);
    EXPECT_TRUE(girl.controller->get_HandsEngaged());
    girl.In().held = false;
    Step(3);
    EXPECT_FALSE(push->get_IsActive());
    EXPECT_FALSE(girl.controller->get_HandsEngaged());
    EXPECT_FALSE(girl.motor->get_NoOverlapRevert());
}

}  // namespace
