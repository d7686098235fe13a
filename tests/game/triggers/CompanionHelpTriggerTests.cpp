// The companion help volume: the conditions (none, the default, distance, the repeated wind
// samples, velocity), the hold time, and the companion's claim, help state and return.
#include "game/triggers/CompanionHelpTrigger.h"

#include <gtest/gtest.h>

#include "CompanionVolumeFixture.h"
#include "game/core/VelocityTracker.h"
#include "game/level/wind/WindManager.h"

namespace {

using namespace companionvolumetest;

// Readiness is polled over frames, while the claim on the companion goes through trigger handlers
// that the test calls by hand. Most tests here need only the polling half.
class CompanionHelpTriggerTest : public CompanionVolumeTest {
protected:
    void TearDown() override {
        // The wind is global to the process rather than part of the scene, so a value left behind
        // would reach the tests that follow.
        WindManager::SetWind(0.0f);
        CompanionVolumeTest::TearDown();
    }
    // A help volume whose subject and reference are two markers at the given x.
    Ref<CompanionHelpTrigger> MakeHelp(int conditions, float subjectX = 0.0f, float referenceX = 0.0f,
                                       float holdTime = 0.0f) {
        const Ref<GameObject> go = GameObject::Create("Help");
        go->SetActive(false);
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<CompanionHelpTrigger> help = go->AddComponent<CompanionHelpTrigger>();
        help->options = TriggerBase::kExcludeLayer;
        help->facingMode = 2;
        // Supplies the subject and reference objects placed just below. It runs before the
        // conditions and the hold time are written, so its defaults cannot overwrite them, and the
        // object is activated last so that the volume wakes with its final setup.
        help->ResetDefaults();
        help->subjectObject->transform()->set_position(Vector3(subjectX, 0, 0));
        help->referenceObject->transform()->set_position(Vector3(referenceX, 0, 0));
        help->conditions = conditions;
        help->holdTime = holdTime;
        go->SetActive(true);
        return help;
    }
};

TEST_F(CompanionHelpTriggerTest, WithoutConditionsItIsReadyAfterTheHoldTime) {
    // A frame here is a quarter of a second. Without a hold the first frame is enough; with 0.5
    // the frames fall at 0, 0.25 and 0.5 s, so the third one is the first to be ready.
    for (const float hold : {0.0f, 0.5f}) {
        SCOPED_TRACE(hold);
        const Ref<CompanionHelpTrigger> help = MakeHelp(0, 0, 0, hold);
        Frames(1);
        EXPECT_EQ(help->get_Ready(), hold == 0.0f);
        Frames(2);
        EXPECT_TRUE(help->get_Ready());
    }
    // A missing point keeps it not ready.
    const Ref<CompanionHelpTrigger> help = MakeHelp(0);
    Object::DestroyImmediate(help->referenceObject->gameObject());
    // Woken again by hand so that the volume takes stock of its points after one is destroyed.
    // Even with no condition set it needs both.
    help->Awake();
    Frames(2);
    EXPECT_FALSE(help->get_Ready());
}

TEST_F(CompanionHelpTriggerTest, TheDefaultWaitsForBothPointsToBeActive) {
    const Ref<CompanionHelpTrigger> help = MakeHelp(HelpConditions::BothActiveInZone);
    EXPECT_EQ(help->conditions, HelpConditions::BothActiveInZone);
    Frames(1);
    EXPECT_TRUE(help->get_Ready());
    // Readiness is not latched: it is worked out again as frames pass and drops once one of the
    // points is inactive.
    help->referenceObject->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(help->get_Ready());
}

TEST_F(CompanionHelpTriggerTest, TheDefaultDistanceTestNeverPasses) {
    // The comparison is strict, so with the default threshold of 0 even two points in the same
    // place fail. With a threshold of 1, the distances 0 and 0.5 pass and 30 does not.
    for (const float x : {0.0f, 0.5f, 30.0f}) {
        SCOPED_TRACE(x);
        const Ref<CompanionHelpTrigger> help = MakeHelp(HelpConditions::Distance, 0.0f, x);
        Frames(2);
        EXPECT_FALSE(help->get_Ready()) << "less than 0 in space";
        help->distanceThreshold = 1.0f;
        Frames(1);
        EXPECT_EQ(help->get_Ready(), x < 1.0f);
    }
}

TEST_F(CompanionHelpTriggerTest, TheRepeatedWindPassesOnTheThirdSampleAndAFailingFrameRestarts) {
    const Ref<CompanionHelpTrigger> help = MakeHelp(HelpConditions::Wind);
    help->windRepeat = true;
    help->windCompare = 1;  // wind above 1 (a value above 0.1)
    help->windThreshold = 1.0f;
    WindManager::SetWind(0.5f);
    // Steps of a quarter second: the samples fall on 0, 0.25 and 0.5 s.
    Frames(1);
    // The wind already holds in this frame, but the volume counts as blocked until the repeated
    // samples are complete.
    EXPECT_TRUE(help->get_WindBlocked());
    Frames(1);
    EXPECT_FALSE(help->get_Ready());
    Frames(1);
    EXPECT_TRUE(help->get_Ready()) << "0.5 s after the first holding frame";
    EXPECT_FALSE(help->get_WindBlocked());
    // One calm frame is enough to lose the readiness and the samples gathered so far.
    WindManager::SetWind(0.0f);
    Frames(1);
    EXPECT_FALSE(help->get_Ready());
    EXPECT_TRUE(help->get_WindBlocked());
    WindManager::SetWind(0.5f);
    // Three new samples are needed, so two frames after the calm one are still too few; a count
    // that had merely paused would be ready here.
    Frames(2);
    EXPECT_FALSE(help->get_Ready()) << "the count started again";
    Frames(1);
    EXPECT_TRUE(help->get_Ready());
}

TEST_F(CompanionHelpTriggerTest, TheSubjectsVelocityTestCountsWhileItHasATracker) {
    const Ref<CompanionHelpTrigger> help = MakeHelp(HelpConditions::Velocity);
    help->subjectObject->gameObject()->AddComponent<VelocityTracker>();
    help->referenceObject->gameObject()->AddComponent<VelocityTracker>();
    help->subjectSpeedTest = 4;    // faster: fails, both stand still
    // This test would pass by itself, which shows that it is not consulted while the subject has a
    // tracker.
    help->referenceSpeedTest = 1;  // slower: would pass
    Frames(2);
    EXPECT_FALSE(help->get_Ready());
    // Removed at once rather than at the end of the frame, so the next frame already finds the
    // subject without a tracker.
    Object::DestroyImmediate(help->subjectObject->GetComponent<VelocityTracker>());
    Frames(1);
    EXPECT_TRUE(help->get_Ready()) << "without a tracker on the subject the reference's test counts";
}

TEST_F(CompanionHelpTriggerTest, TheCompanionWaitsInItsHelpStateUntilReadyAndReturns) {
    foxAI->set_IsActive(true);
    // Gives the companion a known state to come back to; the returns below are checked against it.
    foxAI->ChangeState(CompanionAI::kSideOffsetState);
    const Ref<CompanionHelpTrigger> help = MakeHelp(HelpConditions::Distance, 0.0f, 10.0f);
    help->distanceThreshold = 2.0f;
    // The entry claims the companion in both directions: it gets the volume as its help target,
    // and the volume keeps it as its companion.
    help->OnTriggerEnter(ColliderOf(fox.go));
    EXPECT_TRUE(foxAI->IsInWaitState());
    EXPECT_TRUE(foxAI->get_HelpTarget().SameHandle(help));
    EXPECT_TRUE(help->get_Companion().SameHandle(foxAI));
    Frames(3);
    help->OnTriggerStay(ColliderOf(fox.go));
    EXPECT_TRUE(foxAI->IsInWaitState()) << "the reference is too far";
    // The distance falls from 10 to 1, below the threshold of 2. No handler is called before the
    // checks, so the volume's own frame update sends the companion back.
    help->referenceObject->transform()->set_position(Vector3(1, 0, 0));
    Frames(2);
    EXPECT_TRUE(help->get_Ready());
    EXPECT_EQ(foxAI->CurrentStateId(), CompanionAI::kSideOffsetState) << "back to the state before";
    EXPECT_FALSE(foxAI->get_HelpTarget());
    help->OnTriggerStay(ColliderOf(fox.go));
    EXPECT_FALSE(foxAI->IsInWaitState()) << "a ready volume is not claimed again";
    // Leaving while it waits returns it too, and unregisters the volume.
    help->referenceObject->transform()->set_position(Vector3(10, 0, 0));
    Frames(1);
    // A Stay claims as well as an entry does, so a companion that never left is taken again once
    // the volume is no longer ready.
    help->OnTriggerStay(ColliderOf(fox.go));
    ASSERT_TRUE(foxAI->IsInWaitState());
    // The volume is still not ready, so here the exit itself ends the wait. It has to remove the
    // registration too, or the companion would keep a hint to a volume it has left.
    help->OnTriggerExit(ColliderOf(fox.go));
    EXPECT_EQ(foxAI->CurrentStateId(), CompanionAI::kSideOffsetState);
    EXPECT_FALSE(foxAI->HasHints());
}

}  // namespace
