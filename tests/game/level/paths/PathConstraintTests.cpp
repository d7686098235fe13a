// The path constraint: looking off and on, the weight, and each frame's point on the path (by
// weight or by projection), the turn along it, the kept axes and the motor that takes the move.
#include "game/level/paths/PathConstraint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/level/LookAtController.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::BezierPath;
using game::BezierPathLink;
using game::PathConstraint;

namespace {

// Runs a constraint for a frame at a time and checks where its body ends up. The constraint
// reaches the path through a link, takes a point by weight (path modes 1 and 2) or by projecting
// the body (mode 0), and moves either the transform or a motor. Tests set position, mode and
// weight first and then call Step, which does the work. Settings stay on the constraint between
// steps, so the table cases set anew what they depend on.
class PathConstraintTest : public testsupport::EngineTest {};

// A straight path from (0, 0, 0) to (30, 0, 0) behind a link, started; a constraint whose
// object goes all the way to the path point (and turns all the way) in one frame.
class PathFollowTest : public testsupport::EngineTest {
protected:
    // The path is made before the constraint that links to it, and the closing Step starts both,
    // so a test's own Step is a plain frame with samples and lengths ready.
    void SetUp() override {
        EngineTest::SetUp();
        link = MakeLink();
        const Ref<GameObject> go = GameObject::Create("Follower");
        constraint = go->AddComponent<PathConstraint>();
        constraint->set_PathLink(link);
        constraint->followSpeed = 120.0f;
        constraint->turnSpeed = 120.0f;
        Step();
    }
    static Ref<BezierPathLink> MakeLink() {
        const Ref<GameObject> go = GameObject::Create("Path");
        const Ref<BezierPath> path = go->AddComponent<BezierPath>();
        // Even spacing puts the handles at the thirds, so x grows evenly with the weight: x = 30 *
        // weight.
        for (float x : {0.0f, 10.0f, 20.0f, 30.0f}) {
            const Ref<GameObject> node = GameObject::Create("Node");
            node->transform()->set_position(Vector3(x, 0, 0));
            path->nodes.push_back(node->transform());
        }
        const Ref<BezierPathLink> l = go->AddComponent<BezierPathLink>();
        l->set_Path(path);
        return l;
    }
    Ref<Transform> Body() const { return constraint->transform(); }

    Ref<BezierPathLink> link;
    Ref<PathConstraint> constraint;
};

}  // namespace

// Switching off stores projectionMode. A second switch-off must not store again, or the off value
// would replace the 1 and SetLookActive(true) could not bring it back.
TEST_F(PathConstraintTest, LookingOffKeepsTheModeAsideAndASecondOffKeepsIt) {
    Ref<PathConstraint> c = GameObject::Create("Rope body")->AddComponent<game::LookAtController>();
    EXPECT_TRUE(c->IsLooking());  // projection along the tangent by default
    c->projectionMode = 1;
    c->SetLookActive(false);
    EXPECT_FALSE(c->IsLooking());
    c->SetLookActive(false);
    c->SetLookActive(true);
    EXPECT_EQ(c->projectionMode, 1);
}

// A link is enough for a target, though no path has been set on it here. AddWeight holds its
// result to 0..1, so 1 - 1.5 ends at 0, while set_Weight stores 1.25 until a frame brings it into
// range.
TEST_F(PathConstraintTest, ATargetNeedsTheSwitchAndALinkAndTheWeightStaysInRangeWhenAdded) {
    Ref<GameObject> go = GameObject::Create("Character");
    Ref<PathConstraint> c = go->AddComponent<PathConstraint>();
    EXPECT_FALSE(c->get_HasTarget());
    c->set_PathLink(go->AddComponent<game::BezierPathLink>());
    EXPECT_TRUE(c->get_HasTarget());
    c->set_Enabled(false);
    EXPECT_FALSE(c->get_HasTarget());
    c->SetWeightOn(true);
    c->AddWeight(0.5f);
    EXPECT_EQ(c->get_Weight(), 1.0f);
    c->AddWeight(-1.5f);
    EXPECT_EQ(c->get_Weight(), 0.0f);
    c->set_Weight(1.25f);  // written as it is
    EXPECT_EQ(c->get_Weight(), 1.25f);
}

TEST_F(PathFollowTest, TheWeightPicksThePointAlongThePath) {
    struct Case {
        const char* name;
        int pathMode;
        float weight;
        int fromStart;
        float storedWeight;
        float x;
    };
    const Case cases[] = {
        {"mode 2 wraps 1.25", 2, 1.25f, 1, 0.25f, 7.5f},
        {"mode 1 clamps 1.25", 1, 1.25f, 1, 1.0f, 30.0f},
        {"mode 2 wraps exactly 1 to the start", 2, 1.0f, 1, 0.0f, 0.0f},
        {"mode 1 below 0", 1, -0.5f, 1, 0.0f, 0.0f},
        {"measured from the end", 1, 0.25f, 0, 0.25f, 22.5f},
    };
    for (const Case& c : cases) {
        Body()->set_position(Vector3(5, 3, 0));
        constraint->set_PathMode(c.pathMode);
        // 0 changes the place on the path but not the stored weight: 0.25 from the end is 30 *
        // 0.75 = 22.5.
        constraint->fromStart = c.fromStart;
        constraint->set_Weight(c.weight);
        Step();
        EXPECT_FLOAT_EQ(constraint->get_Weight(), c.storedWeight) << c.name;
        EXPECT_NEAR(Body()->position().x, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(Body()->position().y, 0.0f, 1e-4f) << c.name;
    }
}

// The turning modes choose the tangent's sign by the body's own facing. At yaw 80 its forward x is
// about 0.98 and it turns to +x; at 260 it is -0.98 and it turns to -x.
TEST_F(PathFollowTest, TheProjectionTurnsAlongThePathUnlessItsModeIsZero) {
    struct Case {
        const char* name;
        int projectionMode;
        float yaw;  // the body's start rotation about y
        Vector3 forward;
    };
    const Case cases[] = {
        {"mode 0 keeps the rotation", 0, 30.0f, Quaternion::Euler(0, 30.0f, 0) * Vector3::forward},
        {"along the path: the tangent", 3, 80.0f, Vector3(1, 0, 0)},
        {"against the path: the reversed tangent", 3, 260.0f, Vector3(-1, 0, 0)},
        {"flat tangent against the path", 1, 250.0f, Vector3(-1, 0, 0)},
        {"flat about the body's own up", 2, 100.0f, Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        Body()->set_position(Vector3(12, 2, 0));
        Body()->set_rotation(Quaternion::Euler(0, c.yaw, 0));
        constraint->set_PathMode(0);
        constraint->projectionMode = c.projectionMode;
        Step();
        const Vector3 f = Body()->forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3f) << c.name;
        EXPECT_NEAR(f.z, c.forward.z, 1e-3f) << c.name;
        // The nearest sample of the segment holding x = 12 (samples every 1.875).
        EXPECT_NEAR(Body()->position().x, 11.25f, 1e-3f) << c.name;
        EXPECT_NEAR(Body()->position().y, 0.0f, 1e-4f) << c.name;
    }
}

// 3.75 is itself a sample, 2 * 1.875, so x has nothing to move and exact comparison works; y and z
// show which axes were written.
TEST_F(PathFollowTest, KeptAxesOffsetsAndABrokenTargetHoldTheBody) {
    // Keep z, as the rope bodies do: x and y follow the path, the depth stays.
    Body()->set_position(Vector3(3.75f, 1, 2));
    constraint->set_PathMode(0);
    constraint->projectionMode = 0;
    constraint->keepZ = true;
    Step();
    EXPECT_EQ(Body()->position(), Vector3(3.75f, 0, 2));
    constraint->keepZ = false;
    constraint->keepY = true;
    constraint->offset = Vector3(0, 0, -1);
    Body()->set_position(Vector3(3.75f, 1, 2));
    Step();
    EXPECT_EQ(Body()->position(), Vector3(3.75f, 1, -1));

    // A target that is not a number leaves the body where it is.
    constraint->keepY = false;
    // One bad component drops the whole move: y and z are not written either. A NaN in the
    // position would also spoil the next frame's projection.
    constraint->offset = Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    Body()->set_position(Vector3(4, 4, 4));
    Step();
    EXPECT_EQ(Body()->position(), Vector3(4, 4, 4));

    // Without a path on the link, or switched off, nothing moves.
    constraint->offset = Vector3::zero;
    link->set_Path(nullptr);
    Step();
    EXPECT_EQ(Body()->position(), Vector3(4, 4, 4));
    link->set_Path(GameObject::Find("Path")->GetComponent<BezierPath>());
    constraint->set_Enabled(false);
    Step();
    EXPECT_EQ(Body()->position(), Vector3(4, 4, 4));
    // Moving again shows that the missing path and the switch only held the body while they
    // lasted.
    constraint->set_Enabled(true);
    Step();
    EXPECT_NE(Body()->position(), Vector3(4, 4, 4));
}

namespace {
class PathConstraintMotorTest : public motortest::MotorTest {};
}  // namespace

TEST_F(PathConstraintMotorTest, AFreeMotorTakesTheMoveALockedOneLeavesItToTheTransform) {
    motortest::Character c = MakeCharacter(Vector3(2, 3, 0));
    c.motor->UseGravity = false;
    Step(2);
    const Ref<BezierPath> path = GameObject::Create("Path")->AddComponent<BezierPath>();
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f}) {
        const Ref<GameObject> node = GameObject::Create("Node");
        node->transform()->set_position(Vector3(x, 3, 0));
        path->nodes.push_back(node->transform());
    }
    const Ref<BezierPathLink> link = path->gameObject()->AddComponent<BezierPathLink>();
    link->set_Path(path);
    const Ref<PathConstraint> constraint = c.go->AddComponent<PathConstraint>();
    constraint->set_PathLink(link);
    constraint->motor = c.motor;
    constraint->set_PathMode(1);
    constraint->set_Weight(0.5f);
    constraint->followSpeed = 120.0f;
    Step();
    const Vector3 at = c.Position();
    // Half of the path is x = 15. The motor gets the missing distance, about 13, as a pending
    // move, so after this frame the body is still near its start at x = 2.
    EXPECT_LT(at.x, 3.0f) << "the transform is not written";
    EXPECT_NEAR(c.motor->get_PendingMove().x, 15.0f - at.x, 1e-3f);

    // From here the constraint writes the transform directly. The pending move is cleared first,
    // so that the one left from the frame before cannot add to the result.
    c.motor->SetActiveMode(true);
    c.motor->ClearPendingMove();
    Step();
    EXPECT_NEAR(c.Position().x, 15.0f, 1e-3f);
}
