// The root-motion motor: the animator's root displacement joins the pending move, bent along
// the ground, and its rotation is taken over.
#include "game/characters/motor/RootMotionCharacterMotor.h"

#include <cmath>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "game/characters/motor/MotorTestSupport.h"

namespace motortest {
namespace {

// Drives a character with an animator clip that moves and turns its root at constant rates, and
// compares the resulting motion with those rates. The controller is built as JSON text from two
// vectors, so a test picks its own speeds. Root velocity is in the character's own axes, and
// because the character faces +x, a clip velocity along z shows up as world x. Most tests first
// run some steps to settle and then measure a difference, which keeps the start-up out of the
// result.
std::string Controller(Vector3 velocity, Vector3 angular = Vector3::zero) {
    auto v = [](Vector3 a) {
        return "[" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) + "]";
    };
    return R"({"layers": [{"name": "Base", "defaultState": "Walk", "states": [{"name": "Walk", "length": 1,
      "loop": true, "rootVelocity": )" +
           v(velocity) + R"(, "rootAngularVelocity": )" + v(angular) + "}]}]}";
}

class RootMotionTest : public MotorTest {
protected:
    // The animator has its controller and its apply flag before the first step, so no frame runs
    // without the clip.
    Character Walker(Vector3 feet, Vector3 velocity, bool applyRootMotion, Vector3 angular = Vector3::zero) {
        Character c = MakeCharacter<RootMotionCharacterMotor>(feet, true, true);
        animator = c.go->GetComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(Controller(velocity, angular), "walk"));
        animator->set_applyRootMotion(applyRootMotion);
        return c;
    }
    Ref<Animator> animator;
};

TEST_F(RootMotionTest, WithoutApplyRootMotionOnlyTheRotationIsTaken) {
    Character c = Walker(Vector3(0, kSkin, 0), Vector3(0, 0, 1), false, Vector3(0, 90, 0));
    Step(20);
    const Vector3 feet = c.Position();
    const float yaw = c.go->transform()->eulerAngles().y;
    Step(30);
    // 30 steps of a sixtieth of a second at 90 degrees a second make 45 degrees. The plain
    // subtraction holds only while the yaw does not wrap at 360 between the two readings.
    EXPECT_NEAR(c.go->transform()->eulerAngles().y - yaw, 45.0f, 0.5f);
    EXPECT_NEAR(c.Position().x, feet.x, 1e-4f);
    EXPECT_NEAR(c.Position().z, feet.z, 1e-4f);
    EXPECT_EQ(c.motor->get_PendingMove(), Vector3::zero);
}

TEST_F(RootMotionTest, TheRootMotionGoesThroughTheMotorAndStopsAtAWall) {
    MakeBox("Wall", Vector3(1.5f, 1.5f, 0), Vector3(0.4f, 3, 4));
    Character c = Walker(Vector3(0, kSkin, 0), Vector3(0, 0, 1), true);
    Step(20);
    const float x = c.Position().x;
    Step(30);
    EXPECT_NEAR(c.Position().x - x, 0.5f, 0.02f) << "walks at the clip's speed";
    Step(90);
    // The wall's near face is at 1.5 - 0.2 = 1.3, and the character's centre must stay a radius
    // short of it. Unhindered, 140 steps at speed 1 would have taken it to about 2.33.
    EXPECT_LT(c.Position().x, 1.3f - kRadius + 1e-3f) << "but not through the wall";
}

TEST_F(RootMotionTest, InActiveModeTheObjectFollowsTheRootThroughWalls) {
    MakeBox("Wall", Vector3(0.8f, 1.5f, 0), Vector3(0.4f, 3, 4));
    Character c = Walker(Vector3(0, kSkin, 0), Vector3(0, 0, 2), true);
    Step(2);
    c.motor->SetActiveMode(true);
    const float x = c.Position().x;
    Step(60);
    // The wall spans x from 0.6 to 1.0, and 60 steps at speed 2 cover the full 2 units, so it did
    // not slow the object at all.
    EXPECT_NEAR(c.Position().x - x, 2.0f, 1e-3f);
    EXPECT_NEAR(c.Position().y, kSkin, 1e-4f);
}

TEST_F(RootMotionTest, OnTheGroundTheDisplacementFollowsTheSlope) {
    const struct {
        const char* name;
        float degrees;
        Vector3 velocity;
        bool airborne;
        bool bent;
    } cases[] = {
        {"up a gentle slope", 20.0f, Vector3(0, 0, 1), false, true},
        {"rising over a gentle slope that falls away", -20.0f, Vector3(0, 0.5f, 1), false, true},
        {"rising over a steep slope that falls away", -40.0f, Vector3(0, 0.5f, 1), false, false},
        {"in the air", 20.0f, Vector3(0, 0, 1), true, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The flat floor must go, or it could serve as the ground instead of the slope. After the
        // first case the handle is empty and the test skips this.
        if (floor) Object::DestroyImmediate(floor->gameObject());
        Ref<BoxCollider> slope = MakeSlope(tc.degrees, Vector3::zero, 0.0f, 20.0f);
        const float a = tc.degrees * Mathf::Deg2Rad;
        // A vertical gap of kSkin / cos(a) is a gap of kSkin measured at right angles to the
        // slope.
        Character c = Walker(Vector3(0, kSkin / std::cos(a), 0), tc.velocity, true);
        Step();
        // The first step runs with grounding on in all cases; switching it off before the measured
        // step makes the airborne case differ in that alone.
        if (tc.airborne) c.motor->set_GroundingEnabled(false);
        Step();
        const Vector3 delta = c.motor->get_PendingMove();
        const Vector3 raw = Vector3(tc.velocity.z, tc.velocity.y, 0) * kDt;  // forward is +x
        if (tc.bent) {
            const Vector3 along(std::cos(a), std::sin(a), 0);
            // The raw step is projected onto the slope direction. At 20 degrees 1/60 forward
            // becomes about 0.0147 along x and 0.0054 up. At -20 degrees the rising step of 0.0083
            // turns into a descent of about 0.0044, while at -40 degrees the step stays as it was.
            EXPECT_NEAR(delta.x, along.x * Vector3::Dot(raw, along), 1e-4f);
            EXPECT_NEAR(delta.y, along.y * Vector3::Dot(raw, along), 1e-4f);
        } else {
            EXPECT_NEAR(delta.x, raw.x, 1e-5f);
            EXPECT_NEAR(delta.y, raw.y, 1e-5f);
        }
        // Removed at once and not at the end of a frame, so the next case does not meet this
        // character or slope.
        Object::DestroyImmediate(c.go);
        Object::DestroyImmediate(slope->gameObject());
    }
}

TEST_F(RootMotionTest, AnOpenInsightStopsTheRootMotionToo) {
    Character c = Walker(Vector3(0, kSkin, 0), Vector3(0, 0, 1), true, Vector3(0, 90, 0));
    Step(20);
    const Quaternion rotation = c.go->transform()->rotation();
    const Vector3 feet = c.Position();
    const Vector3 pending = c.motor->get_PendingMove();
    ui->set_IsInsightOpen(true);
    Step(10);
    EXPECT_EQ(c.go->transform()->rotation(), rotation);
    // The pending move is frozen, not cleared: it must equal the value from before the insight
    // opened.
    EXPECT_EQ(c.motor->get_PendingMove(), pending) << "nothing added, nothing moved";
    EXPECT_EQ(c.Position(), feet);
}

}  // namespace
}  // namespace motortest
