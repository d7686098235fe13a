// The humanoid controller: its smoothed look-at, the foot placement's slope test and the leaving
// of its two modes (its game-wide flag: CharacterLookupTests).
#include "game/characters/girl/HumanoidAnimController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "HumanoidTestSupport.h"

using namespace humanoidtest;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class HumanoidAnimControllerTest : public HumanoidTest {};

TEST_F(HumanoidAnimControllerTest, TheFirstLookAtJumpsToThePointAndLaterOnesMoveAShareOfTheWay) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    ASSERT_EQ(h->LookAtPosition, Vector3::zero);
    h->UpdateLookAt(2.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(h->LookAtPosition, Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_NEAR(h->AppliedLookAtWeight, h->LookAtSmoothing * kDt, 1e-5f) << "the weight is smoothed, not set";
    h->UpdateLookAt(4.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(h->LookAtPosition.x, 2.0f + 2.0f * h->LookAtSmoothing * kDt, 1e-5f);
    EXPECT_EQ(h->get_Animator()->lookAtPosition(), h->LookAtPosition);
}

TEST_F(HumanoidAnimControllerTest, ALostLookTargetsWeightDecaysAndIsNoLongerPushedOnceNearZero) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    h->TargetLookAtWeight = 0.5f;
    h->AppliedLookAtWeight = 0.5f;
    Step();
    EXPECT_LT(h->TargetLookAtWeight, 0.5f);
    EXPECT_LT(h->AppliedLookAtWeight, 0.5f);
    // Within 0.00001 of 0 nothing is pushed any more: the applied weight stays where it is.
    h->TargetLookAtWeight = 0.00001f;
    h->AppliedLookAtWeight = 0.25f;
    Step(5);
    EXPECT_EQ(h->TargetLookAtWeight, 0.00001f);
    EXPECT_EQ(h->AppliedLookAtWeight, 0.25f);
}

// Both feet over a ground tilted 20 degrees along the walk; the stored slope limit is compared
// after multiplying it by 57.29578, as stored levels were tuned with.
TEST_F(HumanoidAnimControllerTest, FootPlacementEndsThePassOnlyWhenTheStoredSlopeLimitIsSmall) {
    struct Case {
        const char* name;
        float limit;
        bool placed;
    };
    const Case cases[] = {{"the default 60 never ends the pass", 60.0f, true},
                          {"a limit of 1 still allows 57 degrees", 1.0f, true},
                          {"0.2 (11.5 degrees) ends it at the left foot", 0.2f, false}};
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    MakeBox("Slope", Vector3(3.0f, 0.3f, 0.0f), Vector3(2.0f, 0.2f, 2.0f), 0, Vector3(0, 0, 20.0f));
    for (const char* side : {"Left", "Right"}) {
        Ref<GameObject> bone = GameObject::Create(std::string(side) + "Foot");
        bone->transform()->SetParent(h->transform(), false);
        bone->transform()->set_position(Vector3(3.0f, 1.0f, side[0] == 'L' ? 0.1f : -0.1f));
        (side[0] == 'L' ? h->LeftFootBone : h->RightFootBone) = bone->transform();
    }
    h->feetAlways = true;
    Step();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h->FootMaxSlopeAngle = k.limit;
        h->get_Animator()->SetIKPosition(AvatarIKGoal::RightFoot, Vector3::zero);
        h->ApplyIK();
        EXPECT_EQ(h->get_FootHitFound(), k.placed);
        const Vector3 right = h->GetIKPosition(AvatarIKGoal::RightFoot);
        if (k.placed) {
            EXPECT_NEAR(right.y, h->get_FootHit().point.y + 0.1f, 1e-4f);
            EXPECT_NEAR(right.z, -0.1f, 1e-4f);
        } else {
            EXPECT_EQ(right, Vector3::zero) << "the right foot is not placed in that frame";
            EXPECT_GT(h->GetIKPosition(AvatarIKGoal::LeftFoot).y, 0.0f) << "the left foot was placed before the test";
        }
    }
}

TEST_F(HumanoidAnimControllerTest, LeavingAModeRaisesNoticeThenOffAndOnlyWhatChanged) {
    Ref<TestHumanoid> h = Make<TestHumanoid>();
    std::vector<int> align, action;
    Record(h->AlignChanged, align);
    Record(h->ActionChanged, action);
    // Neither aligned nor roped: ReleaseAll does nothing.
    h->ReleaseAll();
    EXPECT_TRUE(align.empty());
    EXPECT_TRUE(action.empty());
    // A quiet exit from no mode raises nothing, but re-arms the engagement.
    h->EngageArmed = false;
    h->ExitActionMode(false);
    EXPECT_TRUE(action.empty());
    EXPECT_TRUE(h->EngageArmed);
    h->SetAligning(true);
    h->ExitAlignMode(true);
    EXPECT_EQ(align, (std::vector<int>{0, 2, 1}));
    // A locked target survives the exit.
    h->AlignTargetLocked = true;
    h->AlignTarget = h->transform();
    h->ExitAlignMode(false);
    EXPECT_EQ(h->AlignTarget, h->transform());
    // ReleaseAll takes a roped character off the rope with notice; the align exit leaves EngageArmed.
    h->SetInAction(true);
    h->ReleaseAll();
    EXPECT_EQ(action, (std::vector<int>{0, 2, 1}));
    EXPECT_FALSE(h->IsInAction());
}

}  // namespace
