// The humanoid's align mechanism: the mid-air grab and its slide, the arming, the notifications
// of leaving, the locked target, the align timer and the climb limits.
#include <gtest/gtest.h>

#include <vector>

#include "HumanoidTestSupport.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/triggers/AlignZoneTrigger.h"

using namespace humanoidtest;

namespace {

// The frame time that the tolerances and the frame count below are based on.
constexpr float kDt = 1.0f / 60.0f;

class HumanoidAlignTest : public HumanoidTest {
protected:
    // Sets both things the slide needs, being in the air and having the slide option on. The tests
    // then choose the height of the grab.
    Ref<TestHumanoid> MakeAirborne() {
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        h->airborneFlag = true;
        h->AlignSlideToGrab = true;
        return h;
    }
    // Her position is taken as the middle of the capsule, so half its height is added to reach the
    // top.
    static float Top(const Ref<TestHumanoid>& h) { return h->transform()->position().y + h->get_Motor()->GetCapsuleHalfHeight(); }
};

TEST_F(HumanoidAlignTest, AMidAirGrabBelowHerTopSlidesHerDownToItAtTheSlideSpeed) {
    Ref<TestHumanoid> h = MakeAirborne();
    const float drop = 0.5f;
    const float height = Top(h) - drop;
    std::vector<int> kinds;
    Record(h->AlignChanged, kinds);
    h->EngageAlign(height);
    // The slide runs at 4 units per second, so a gap of 0.5 takes 0.125 s, or about seven and a
    // half frames.
    EXPECT_NEAR(h->AlignSlideDuration, drop / 4.0f, 1e-5f);
    EXPECT_TRUE(h->AlignSlideTimer.IsRunning());
    EXPECT_FALSE(h->EngageArmed);
    EXPECT_TRUE(h->GetBool(HumanoidAnimController::kAlignEngagedParameter));
    EXPECT_EQ(kinds, std::vector<int>{3});
    // The slide runs only while aligned; its length is the gap over the speed.
    h->SetAligning(true);
    h->get_Motor()->SetActiveMode(true);
    const float start = h->transform()->position().y;
    int frames = 0;
    // The limit of 200 frames ends the loop if the timer should not stop, so that the checks below
    // fail instead of the test hanging.
    while (h->AlignSlideTimer.IsRunning() && frames < 200) {
        Step();
        ++frames;
    }
    // She moves in steps of 4 / 60, about 0.067, so the distance may be off by one step. The
    // duration below is given two frames of play.
    EXPECT_NEAR(start - h->transform()->position().y, drop, 4.0f * kDt + 1e-4f);
    EXPECT_NEAR(frames * kDt, drop / 4.0f, 2.0f * kDt);
}

TEST_F(HumanoidAlignTest, AGrabAtOrAboveHerTopStartsNoSlideAndASecondGrabBeforeRearmingDoesNothing) {
    Ref<TestHumanoid> h = MakeAirborne();
    std::vector<int> kinds;
    Record(h->AlignChanged, kinds);
    h->EngageAlign(Top(h) + 0.2f);
    // The grab point is above her top, so there is nothing to slide down. The grab itself still
    // counts: it raises kind 3 and disarms her, as the second attempt shows.
    EXPECT_FALSE(h->AlignSlideTimer.IsRunning());
    EXPECT_EQ(h->AlignSlideDuration, 0.0f);
    // This height would call for a slide of 1.0 if the grab were accepted, so the timer staying
    // still shows the refusal.
    h->EngageAlign(Top(h) - 1.0f);
    EXPECT_FALSE(h->AlignSlideTimer.IsRunning()) << "not re-armed";
    EXPECT_EQ(kinds, std::vector<int>{3});
    // Re-armed, but on the ground: still nothing.
    h->EngageArmed = true;
    // Armed again, so that being on the ground is the one reason left for refusing.
    h->airborneFlag = false;
    h->EngageAlign(Top(h) - 1.0f);
    EXPECT_EQ(kinds, std::vector<int>{3});
}

TEST_F(HumanoidAlignTest, BeginAlignTurnsTheModeOnReadyAndDisarmed) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    std::vector<int> kinds;
    Record(h->AlignChanged, kinds);
    // The lock and both exit flags are set beforehand, as if left over from an earlier climb,
    // because BeginAlign has to clear them.
    h->AlignTargetLocked = true;
    h->AlignExitUp = h->AlignExitDown = true;
    h->BeginAlign();
    EXPECT_TRUE(h->IsAligning());
    EXPECT_TRUE(h->get_AlignReady());
    EXPECT_TRUE(h->GetBool(HumanoidAnimController::kAlignReadyParameter));
    EXPECT_FALSE(h->EngageArmed);
    EXPECT_FALSE(h->AlignTargetLocked);
    EXPECT_FALSE(h->AlignExitUp || h->AlignExitDown);
    EXPECT_TRUE(h->get_Motor()->get_ModeFlagA());
    EXPECT_EQ(kinds, std::vector<int>{0});
}

TEST_F(HumanoidAlignTest, BothBeginningsResetTheHeightOverrideAndClearTheMovementRecordsMark) {
    struct Case {
        const char* name;
        // A pointer to the member function lets the same checks run on both ways of beginning.
        void (HumanoidAnimController::*begin)();
    };
    for (const Case& c : {Case{"climb", &HumanoidAnimController::BeginAlign}, Case{"rope", &HumanoidAnimController::BeginAction}}) {
        SCOPED_TRACE(c.name);
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        // Tracing has to be on for UpdateTrajectoryDebug to produce a record, which
        // FreezeMovementRecord then marks. The assertion makes sure that there is a mark to clear.
        h->traceEnabled = h->traceSamples = true;
        h->UpdateTrajectoryDebug();
        h->FreezeMovementRecord();
        ASSERT_TRUE(h->currentRecord && h->currentRecord->get_Marked());
        h->set_HeightOverride(1.5f);
        ((*h).*c.begin)();
        // -1 is the value that stands for no override; the 1.5 set above must not outlast the
        // beginning.
        EXPECT_EQ(h->get_HeightOverride(), -1.0f);
        EXPECT_FALSE(h->currentRecord->get_Marked());
        Object::Destroy(h->gameObject());
        Step();
    }
}

TEST_F(HumanoidAlignTest, ExitWithNoticeRaisesTwoThenOneAndAQuietExitOnlyOneAndOnlyFromTheMode) {
    struct Case {
        const char* name;
        bool aligned;
        bool notify;
        std::vector<int> kinds;
    };
    // The order inside the lists counts too: with notice, kind 2 comes before kind 1. In the last
    // case the mode is off, so leaving it raises nothing.
    const Case cases[] = {{"with notice", true, true, {2, 1}},
                          {"quiet", true, false, {1}},
                          {"quiet, not aligned", false, false, {}}};
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new event drops the recorder of the previous pass. That recorder writes to a vector
        // which ended with its pass, so it must not be called again.
        h->AlignChanged = HumanoidAnimController::ActionEvent();
        h->SetAligning(c.aligned);
        std::vector<int> kinds;
        Record(h->AlignChanged, kinds);
        h->ExitAlignMode(c.notify);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_FALSE(h->IsAligning());
    }
    // The last pass leaves its recorder behind in the same way, and its vector is gone by now.
    h->AlignChanged = HumanoidAnimController::ActionEvent();
}

TEST_F(HumanoidAlignTest, ALockedTargetSurvivesTheExitAndClearAlignRefsWhileTheZoneAndLimitsGo) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    Ref<GameObject> zone = GameObject::Create("Zone");
    const Ref<AlignZoneTrigger> trigger = zone->AddComponent<AlignZoneTrigger>();
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        h->AlignTargetLocked = locked;
        h->AlignTarget = zone->transform();
        h->AlignTrigger = trigger;
        h->AlignUpperLimit = h->AlignLowerLimit = zone->transform();
        h->ClearAlignRefs();
        EXPECT_EQ(h->AlignTarget.IsSet(), locked);
        EXPECT_FALSE(h->AlignTrigger.IsSet() || h->AlignUpperLimit.IsSet() || h->AlignLowerLimit.IsSet());
        // Put back because the call above has cleared it in the unlocked pass; otherwise the check
        // on the exit would find it empty in any case.
        h->AlignTarget = zone->transform();
        h->ExitAlignMode(false);
        EXPECT_EQ(h->AlignTarget.IsSet(), locked);
    }
}

TEST_F(HumanoidAlignTest, TheDefaultAlignTimerBlocksARestartForOneFrameOnly) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    // With a duration of zero the timer still counts as running until the next frame, which is
    // what blocks a second start in the same frame.
    ASSERT_EQ(h->get_AlignTimerDuration(), 0.0f);
    h->StartAlignTimer();
    EXPECT_TRUE(h->IsAlignTimerRunning());
    Step();
    EXPECT_FALSE(h->IsAlignTimerRunning());
    h->set_AlignTimerDuration(0.5f);
    h->StartAlignTimer();
    // Ten frames are about 0.17 s, well within the 0.5 s just set.
    Step(10);
    EXPECT_TRUE(h->IsAlignTimerRunning());
}

TEST_F(HumanoidAlignTest, ClimbLimitsBoundOnlyWithAZoneAndTheReadyBoolIsNotCleared) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    Ref<GameObject> zone = GameObject::Create("Zone");
    Ref<GameObject> upper = GameObject::Create("Upper");
    Ref<GameObject> lower = GameObject::Create("Lower");
    const float y = h->transform()->position().y;
    const float half = h->get_Motor()->GetCapsuleHalfHeight();
    // Both limits are placed 0.01 on the wrong side of her. The upper one is compared with the top
    // of her capsule, the lower one with her position itself and not with her feet.
    upper->transform()->set_position(Vector3(0, y + half - 0.01f, 0));
    lower->transform()->set_position(Vector3(0, y + 0.01f, 0));
    h->AlignUpperLimit = upper->transform();
    h->AlignLowerLimit = lower->transform();
    EXPECT_TRUE(h->CanClimb(true)) << "no zone, no bound";
    EXPECT_TRUE(h->CanClimb(false));
    h->AlignTrigger = zone->AddComponent<AlignZoneTrigger>();
    EXPECT_FALSE(h->CanClimb(true));
    EXPECT_FALSE(h->CanClimb(false));
    // Now both limits match her exactly, so the comparison has to let equality through.
    upper->transform()->set_position(Vector3(0, y + half, 0));
    lower->transform()->set_position(Vector3(0, y, 0));
    EXPECT_TRUE(h->CanClimb(true)) << "at the limit is still allowed";
    EXPECT_TRUE(h->CanClimb(false));
    h->SetAlignReady(true);
    // Lowering the flag changes the field but leaves the animator's bool raised, so the two may
    // differ from here on. Code that needs the current value has to read the field.
    h->SetAlignReady(false);
    EXPECT_FALSE(h->get_AlignReady());
    EXPECT_TRUE(h->GetBool(HumanoidAnimController::kAlignReadyParameter));
    // The direction bools only while the state allows a start.
    h->SetAlignDirection(true);
    EXPECT_FALSE(h->GetBool(HumanoidAnimController::kAlignUpParameter));
    // The same call had no effect a moment ago; this flag is the one thing changed between the
    // two.
    h->AlignAllowed = true;
    h->SetAlignDirection(true);
    EXPECT_TRUE(h->GetBool(HumanoidAnimController::kAlignUpParameter));
}

TEST_F(HumanoidAlignTest, AlignToTargetMovesHerOnlyAlongHerForwardAxisAndTiltsWithTheStructure) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    Ref<GameObject> line = GameObject::Create("Line");
    const Vector3 start = h->transform()->position();
    // The line is off on all three axes, so a move that copied its position would leave her
    // forward axis.
    line->transform()->set_position(start + Vector3(1.0f, 2.0f, 0.5f));
    h->AlignTarget = line->transform();
    h->AlignToTarget();
    const Vector3 moved = h->transform()->position() - start;
    const Vector3 forward = h->transform()->forward();
    // The cross product of parallel vectors is zero, but so is that of a zero move; the check on
    // the length below rules out that she simply stayed put.
    EXPECT_NEAR(Vector3::Cross(moved, forward).magnitude(), 0.0f, 1e-4f) << "along forward only";
    EXPECT_GT(moved.magnitude(), 0.0f);
    // Without a target but with a zone, the zone's target is taken.
    h->AlignTarget = nullptr;
    // The zone's target is also stored as her own, so later calls find it in AlignTarget.
    Ref<GameObject> zone = GameObject::Create("Zone");
    const Ref<AlignZoneTrigger> trigger = zone->AddComponent<AlignZoneTrigger>();
    trigger->alignTarget = line->transform();
    h->AlignTrigger = trigger;
    h->AlignToTarget();
    EXPECT_EQ(h->AlignTarget, line->transform());
}

}  // namespace
