// The body's orientation on the ground: tilting along the ground, the upright step, the
// sideways swing, and the one rotation operation a controller can redirect.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"

using namespace chartest;

namespace {

// Records every rotation handed to SetRotation instead of applying it.
class RotationRecorder : public TestCharacter {
    ENGINE_COMPONENT(RotationRecorder, TestCharacter)
public:
    int rotations = 0;
    void SetRotation(const Quaternion& /*rotation*/) override { ++rotations; }
};

class CharacterAlignmentTest : public ControllerTest {
protected:
    // A character standing on a slope rising toward +x, high above the floor at x (so that rays
    // past its end find nothing), facing +x with its body upright.
    Character OnSlope(float degrees, float x = 0.0f) {
        MakeSlope(degrees, Vector3(x, 8, 0), 0.0f, 8.0f);
        Character c = MakeCharacter(Vector3(x, 8.05f, 0));
        Step(20);
        return c;
    }
    static float Tilt(const Character& c) { return Vector3::Angle(c.go->transform()->up(), Vector3::up); }
};

}  // namespace

TEST_F(CharacterAlignmentTest, WithTheSlopeLimitOffATiltedGroundIsRefusedAndFlatGroundStillAligns) {
    // Tilted: the front rays reach past the slope's end, so the normal is the ground ray's.
    {
        Character c = OnSlope(15.0f);
        c.motor->SeparateOuterRays = true;
        c.motor->FrontOuterOffset = 4.5f;
        Step(2);
        ASSERT_TRUE(c.motor->IsGroundedFree());
        ASSERT_TRUE(c.motor->get_NoGroundFrontOuter());
        c.motor->set_SlopeLimitEnabled(false);
        c.animator->SetFloat(CharacterAnimBase::kSlopeAlignParameter, 1.0f);
        c.controller->Slope().IsRealigning = true;
        const Quaternion before = c.go->transform()->rotation();
        c.controller->AlignToGround();
        EXPECT_FALSE(c.controller->Slope().IsRealigning);
        EXPECT_EQ(c.go->transform()->rotation(), before);
    }
    // Flat: the angle 0 is not above the limit 0, so the body turns toward its heading.
    Character c = MakeCharacter(Vector3(10, 0.03f, 0));
    Step(20);
    c.motor->set_SlopeLimitEnabled(false);
    c.go->transform()->set_rotation(Quaternion::Euler(0, 70, 0));
    c.controller->AlignToGround();
    EXPECT_TRUE(c.controller->Slope().IsRealigning);
    EXPECT_GT(c.go->transform()->rotation().eulerAngles().y, 70.0f);
}

TEST_F(CharacterAlignmentTest, TheRealignTestReadsTheRawEulerDifferenceOnBothSidesOfZero) {
    // The difference (wanted x inverse current) read in 0..360: 3 degrees one way is small, 3
    // degrees the other way reads 357 and counts as large.
    struct Case {
        float yaw;  // the body's yaw; the heading wanted is 90 (facing +x)
        bool realigning;
    };
    const Case cases[] = {{87.0f, false}, {93.0f, true}, {84.0f, true}, {90.0f, false}};
    float x = -10.0f;
    for (const Case& k : cases) {
        Character c = MakeCharacter(Vector3(x += 5.0f, 0.03f, 0));
        Step(20);
        c.go->transform()->set_rotation(Quaternion::Euler(0, k.yaw, 0));
        c.controller->AlignToSurface(Vector3::up);
        EXPECT_EQ(c.controller->Slope().IsRealigning, k.realigning) << k.yaw;
        // The motor's overlap revert is kept off for a turn above 15 degrees, with the same reading.
        EXPECT_EQ(c.motor->get_NoOverlapRevert(), k.yaw > 90.5f) << k.yaw;
    }
}

TEST_F(CharacterAlignmentTest, TheSlopeWeightBlendsBetweenLevelAndTheGround) {
    struct Case {
        float weight;
        float tilt;  // of the body once it settled, degrees
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 20.0f}, {0.5f, 10.0f}};
    float x = -12.0f;
    for (const Case& k : cases) {
        Character c = OnSlope(20.0f, x += 10.0f);
        c.animator->SetFloat(CharacterAnimBase::kSlopeAlignParameter, k.weight);
        // Start tilted the other way, so that even weight 0 has something to do.
        c.go->transform()->set_rotation(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(12, 0, 0));
        for (int i = 0; i < 90; ++i) {
            c.controller->AlignToGround();
            Step();
        }
        EXPECT_NEAR(Tilt(c), k.tilt, 1.0f) << k.weight;
        // Measured against the orientation wanted, which it has reached.
        EXPECT_FALSE(c.controller->Slope().IsRealigning) << k.weight;
    }
}

TEST_F(CharacterAlignmentTest, TheFastUprightStepTurnsThreeTimesAsFar) {
    Character c = Standing(0.0f);
    c.controller->Slope().turnRate = 6.0f;  // a tenth of the way per frame, unclamped at three times that
    const Quaternion tilted = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(60, 0, 0);
    float turned[2] = {0.0f, 0.0f};
    for (const bool fast : {false, true}) {
        c.go->transform()->set_rotation(tilted);
        c.controller->RotateTowardsStep(fast);
        turned[fast] = Quaternion::Angle(tilted, c.go->transform()->rotation());
    }
    EXPECT_NEAR(turned[0], 60.0f * 6.0f * Time::deltaTime(), 0.01f);
    EXPECT_NEAR(turned[1], 3.0f * turned[0], 0.01f);
    // The heading is kept: only the tilt goes.
    EXPECT_NEAR(c.go->transform()->rotation().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(CharacterAlignmentTest, AnOverridingSetRotationReceivesEveryStepButTheSidewaysSwing) {
    Ref<RotationRecorder> r = MakeCharacterOf<RotationRecorder>(Vector3(0, 0.03f, 0), "Recorder");
    r->Input();
    Step(20);
    const Ref<Transform> t = r->transform();
    t->set_rotation(Quaternion::Euler(0, 60, 0));
    r->AlignToGround();
    r->AlignToSurface(Vector3::up);
    r->RotateTowardsStep(false);
    r->RotateTowardsStep(true);
    EXPECT_EQ(r->rotations, 4);
    EXPECT_EQ(t->rotation(), Quaternion::Euler(0, 60, 0));
    // The sideways swing sets the transform itself.
    r->TurnToSide();
    EXPECT_EQ(r->rotations, 4);
    EXPECT_GT(t->rotation().eulerAngles().y, 60.0f);
    r->SetFacingRight(false);
    for (int i = 0; i < 120; ++i) r->TurnToSide();
    EXPECT_NEAR(t->rotation().eulerAngles().y, 270.0f, 0.5f);
}
