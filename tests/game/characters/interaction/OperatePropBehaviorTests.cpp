// Operating a prop (its running timer refuses, each release advances it, the first release
// after the approach ends the operation) and the fox's curve drive (its duration from the
// progress it starts at, the fox's event, a release that keeps the progress, the fox's path
// and the shrinking box).
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/core/TimedMorphBase.h"
#include "game/level/props/AnimatedPropBehaviour.h"

using namespace interacttest;

namespace {

// Tests two hold-to-operate behaviours: a girl turning a prop whose play count rises with her
// releases, and a fox driving a curve from its current progress to 1. Both fixtures press the hold
// input before anything starts, and the tests then begin the interaction and send releases. For
// the prop a release is progress, while for the curve it interrupts the drive and leaves the
// progress where it was. Refused starts must leave the actor's sensor free.
class OperatePropBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        girl = MakeActor<GirlAnimController>(0.0f, true, nullptr, "Girl");
        operate = girl.Get<OperatePropBehavior>();
        anchor = GameObject::Create("Anchor");
        // The grip is placed exactly where the girl stands and faces, so the approach has no
        // distance or turn to make up.
        anchor->transform()->set_position(girl.Position());
        anchor->transform()->set_rotation(girl.go->transform()->rotation());
        crank = MakeInteractable("Crank", Vector3(0.8f, 0.5f, 0), 3, false, Vector3(0.3f, 0.3f, 0.3f), Vector3(2, 2, 2),
                                 [this](InteractionZone& z) {
                                     z.gripMode = InteractionZone::kGripAtTransforms;
                                     z.gripA = anchor->transform();
                                 });
        prop = crank.go->AddComponent<AnimatedPropBehaviour>();
        // One second is 60 steps, which is why the timer test below allows 70 for it to run out.
        prop->playbackTime = 1.0f;
        prop->playLimit = 5;
        girl.In().held = true;
        Step();
    }

    Actor girl;
    Ref<OperatePropBehavior> operate;
    Ref<GameObject> anchor;
    Interactable crank;
    Ref<AnimatedPropBehaviour> prop;
};

TEST_F(OperatePropBehaviorTest, EachReleaseAdvancesThePropAndTheFirstAfterTheApproachEndsIt) {
    Start(girl, crank);
    ASSERT_TRUE(operate->get_IsActive());
    EXPECT_EQ(prop->get_Actor(), girl.go);
    EXPECT_TRUE(operate->IsTurning());
    // Releases during the approach advance the prop; the operation waits for the approach.
    girl.In().released = true;
    Step();
    EXPECT_EQ(prop->get_PlayCount(), 1);
    EXPECT_TRUE(operate->get_IsActive());
    Step();
    girl.In().released = true;
    Step();
    // The count is 2 and not 3 although another step ran in between, so a release set once is used
    // for a single step.
    EXPECT_EQ(prop->get_PlayCount(), 2);
    EXPECT_TRUE(StepUntil([&] { return !operate->get_IsActive(); }, 30));
    EXPECT_FALSE(operate->IsTurning());
    EXPECT_FALSE(operate->enabled());
    EXPECT_TRUE(girl.lookAt->get_Enabled());
}

TEST_F(OperatePropBehaviorTest, APropStillRunningItsTimerRefusesAndTakesTheNextOperationOnceItStops) {
    // Starts the prop's timer directly, without an actor, so the refusal below can come only from
    // the running timer.
    prop->UpdatePlayback();
    ASSERT_TRUE(prop->IsTimerRunning());
    Start(girl, crank);
    EXPECT_FALSE(operate->get_IsActive());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    // The refusal has to come before the prop takes on an actor; otherwise it would keep a girl
    // who is not operating it.
    EXPECT_FALSE(prop->get_Actor());
    ASSERT_TRUE(StepUntil([&] { return !prop->IsTimerRunning(); }, 70));
    Start(girl, crank);
    EXPECT_TRUE(operate->get_IsActive());
}

// Sets a fox at x = 0 before a bridge centred at x = 2 whose curve is already half done. A full
// drive takes the zone's approachTime of 4 s, and the numbers in the tests follow from these
// values.
class CurveDriveBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        fox = MakeActor<FoxAnimController>(0.0f, true, nullptr, "Fox");
        drive = fox.Get<CurveDriveBehavior>();
        bridge = MakeInteractable("Bridge", Vector3(2.0f, 0.5f, 0), 5, false, Vector3(2.0f, 1.0f, 1.0f), Vector3(5, 3, 3),
                                  [](InteractionZone& z) { z.approachTime = 4.0f; });
        curve = bridge.go->AddComponent<CurveTimerAnimation>();
        curve->set_Progress(0.5f);
        fox.controller.As<FoxAnimController>()->FoxEvent +=
            FoxAnimControllerHandler::Handler([this](FoxAnimController*, FoxEventArgs* args) {
                events.push_back({args->get_Kind(), args->get_Object()});
            });
        fox.In().held = true;
        Step();
    }

    Actor fox;
    Ref<CurveDriveBehavior> drive;
    Interactable bridge;
    Ref<CurveTimerAnimation> curve;
    std::vector<std::pair<int, Ref<Object>>> events;
};

TEST_F(CurveDriveBehaviorTest, FromHalfWayTheDriveLastsHalfTheDurationEndsAtOneAndRaisesTheFoxsEvent) {
    Start(fox, bridge);
    ASSERT_TRUE(drive->get_IsActive());
    // Half the progress remains, so the drive takes 4 * (1 - 0.5) = 2 s, or 120 steps at 60 per
    // second.
    EXPECT_FLOAT_EQ(drive->get_DriveDuration(), 2.0f);
    EXPECT_TRUE(fox.controller->GetBool(CurveDriveBehavior::kDriveParameter));
    const int frames = FramesUntil([&] { return !drive->get_IsActive(); }, 150);
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_FLOAT_EQ(curve->get_Progress(), 1.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, CurveDriveBehavior::kDriveCompleted);
    EXPECT_EQ(events[0].second, Ref<Object>(curve));
    EXPECT_FALSE(fox.controller->GetBool(CurveDriveBehavior::kDriveParameter));
    EXPECT_EQ(bridge.go->layer(), kHeldLayer);
    // A drive at its end is refused.
    Start(fox, bridge);
    EXPECT_FALSE(drive->get_IsActive());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(CurveDriveBehaviorTest, AReleaseAfterOneSecondLeavesThreeQuartersAndALaterDriveGoesOnFromThere) {
    Start(fox, bridge);
    Step(60);
    fox.In().released = true;
    Step();
    EXPECT_FALSE(drive->get_IsActive());
    // One second of the 2 s drive covers half of the remaining 0.5, which gives 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(curve->get_Progress(), 0.75f, 0.01f);
    // An interrupted drive raises no event; the fox's event is kept for reaching 1.
    EXPECT_TRUE(events.empty());
    Start(fox, bridge);
    ASSERT_TRUE(drive->get_IsActive());
    // A quarter is left, so 4 * 0.25 = 1 s. The tolerance is 0.04 because an error of 0.01 in
    // progress grows fourfold in the duration.
    EXPECT_NEAR(drive->get_DriveDuration(), 1.0f, 0.04f);
}

TEST_F(CurveDriveBehaviorTest, ThePathEndsThreeQuartersOfTheWayAndTheBoxShrinksToAQuarter) {
    const Vector3 start = fox.Position();
    const Ref<BoxCollider> box = bridge.go->GetComponent<BoxCollider>();
    Start(fox, bridge);
    EXPECT_NEAR((drive->get_DriveEnd() - Vector3::Lerp(start, bridge.go->transform()->position(), 0.75f)).magnitude(),
                0.0f, 1e-4f);
    Step(60);
    // The width follows the curve's total progress, not the share of this drive: at 0.75 it is 2 *
    // (1 - 0.5625) = 0.875, and at 1 it is 0.5.
    EXPECT_NEAR(box->size().x, 2.0f * (1.0f - 0.75f * curve->get_Progress()), 0.01f);
    EXPECT_GT(fox.Position().x, start.x);
    ASSERT_TRUE(StepUntil([&] { return !drive->get_IsActive(); }, 90));
    EXPECT_NEAR(box->size().x, 0.5f, 1e-4f);
    // The box shrinks along x alone, so its height keeps the original 1.
    EXPECT_EQ(box->size().y, 1.0f);
}

TEST_F(CurveDriveBehaviorTest, OnlyTheFoxDrives) {
    Actor girl = MakeActor<GirlAnimController>(-4.0f, true, nullptr, "Girl");
    girl.In().held = true;
    Step();
    Start(girl, bridge);
    EXPECT_FALSE(girl.Get<CurveDriveBehavior>()->get_IsActive());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    // Compared exactly, since a refused start must not move the curve at all.
    EXPECT_EQ(curve->get_Progress(), 0.5f);
}

}  // namespace
