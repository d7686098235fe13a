// The ground snapper: a character that fell through the floor is put back onto it; one standing
// or falling above the ground is left alone; the snap height rises onto a side ground near the
// middle one; the clearance comes from the capsule.
#include "game/level/props/GroundSnapper.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"

using namespace motortest;

namespace {

class GroundSnapperTest : public MotorTest {};

}  // namespace

TEST_F(GroundSnapperTest, ACharacterStandingOnTheGroundCastsNoRays) {
    Character c = StandingCharacter();
    const Ref<GroundSnapper> snapper = c.go->AddComponent<GroundSnapper>();
    Step(30);
    ASSERT_TRUE(c.motor->get_IsGrounded());
    EXPECT_EQ(snapper->get_RaysCast(), 0);
    EXPECT_NEAR(snapper->get_Clearance(), 3.0f * (kHeight / 2 + kHeight / 2) / 2, 1e-4f) << "an upright capsule";
}

TEST_F(GroundSnapperTest, OneFallingAboveTheGroundIsLeftToFall) {
    Character c = MakeCharacter(Vector3(0, 3.0f, 0));
    const Ref<GroundSnapper> snapper = c.go->AddComponent<GroundSnapper>();
    Step(25);
    ASSERT_TRUE(c.motor->get_IsAirborne());
    float height = -1.0f;
    EXPECT_FALSE(snapper->FindGround(height));
    EXPECT_GT(snapper->get_RaysCast(), 0) << "it looked while falling";
    EXPECT_LT(c.go->transform()->position().y, 3.0f) << "still falling";
    EXPECT_GT(c.go->transform()->position().y, 0.0f);
}

TEST_F(GroundSnapperTest, OneFallenThroughTheFloorIsPutBackOnItWithItsFallStopped) {
    Character c = MakeCharacter(Vector3(0, 3.0f, 0));
    c.go->AddComponent<GroundSnapper>();
    Step(20);
    ASSERT_TRUE(c.motor->get_IsAirborne());
    // Below the floor (top y = 0) by more than the clearance (2.7).
    c.go->transform()->set_position(Vector3(0, -4.0f, 0));
    c.motor->set_VerticalSpeed(-8.0f);
    Step();
    EXPECT_NEAR(c.go->transform()->position().y, 2.0f * kSkin, 1e-3f) << "on the floor, its skin above it";
    EXPECT_GE(c.motor->get_VerticalSpeed(), -1.0f) << "its fall stopped";
    Step(30);
    EXPECT_NEAR(c.go->transform()->position().y, 0.0f, 0.05f) << "it stands there";
}

TEST_F(GroundSnapperTest, TheHeightRisesOntoASideGroundWithinTheTolerance) {
    struct Case {
        float middle, a, b, expected;
    };
    const Case cases[] = {
        {0.0f, 0.8f, 3.0f, 0.8f},   // one side within 1: raised onto it
        {0.0f, 3.0f, 0.8f, 0.8f},   // the other side
        {0.0f, 1.5f, 2.0f, 0.0f},   // both more than 1 above: the middle ground
        {0.0f, 0.4f, 0.9f, 0.9f},   // both within: the highest
        {0.0f, -2.0f, 3.0f, 0.0f},  // a side below the middle never lowers it
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GroundSnapper::PickHeight(c.middle, c.a, c.b, 1.0f), c.expected) << c.a << ", " << c.b;
}

TEST_F(GroundSnapperTest, ACapsuleLyingAlongXTakesItsClearanceFromTheSlopeLimit) {
    Character c = StandingCharacter();
    c.go->GetComponent<CapsuleCollider>()->set_direction(0);
    const Ref<GroundSnapper> snapper = c.go->AddComponent<GroundSnapper>();
    Step();
    EXPECT_NEAR(snapper->get_Clearance(), 3.0f * std::sin(35.0f * Mathf::Deg2Rad) * kHeight, 1e-4f);
}
