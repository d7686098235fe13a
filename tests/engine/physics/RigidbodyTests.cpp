/*
 * Checks how rigid bodies move when the world is stepped: falling and resting, pausing,
 * repeatability, force modes, frozen axes, and kinematic against dynamic behaviour. Each test
 * builds a small scene of boxes, steps it a set number of frames and compares positions,
 * velocities or logged messages with values worked out from the setup. Tests that run several
 * scenes destroy the player and create a new one before each, so no body carries over. Changes to
 * a body take effect through the steps that follow them, so the order of setting, stepping and
 * reading matters.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using namespace physicstest;

class RigidbodyTest : public testsupport::EngineTest {
protected:
    // A 1 m box dropped from 3 m onto a 20 x 1 floor whose top is at y = 0.
    Ref<Rigidbody> DropBox(Ref<MessageLog>* log = nullptr) {
        MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        Ref<BoxCollider> box = MakeBox("Crate", {0, 3, 0}, {1, 1, 1});
        // Added before any step runs, so the log cannot miss the first contact.
        if (log) *log = box->gameObject()->AddComponent<MessageLog>();
        return box->gameObject()->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheFloorAndReportsTheContact) {
    Ref<MessageLog> log;
    Ref<Rigidbody> rb = DropBox(&log);
    Ref<MessageLog> floorLog = GameObject::Find("Floor")->AddComponent<MessageLog>();
    // The crate's underside falls 2.5 m, which takes about 0.7 s, so over 3 of these 4 seconds are
    // spent on the floor. That is why more than 100 stays are expected after a single enter.
    Step(240, 1.0f / 60.0f);
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_EQ(log->Count("CollisionEnter Floor"), 1);
    EXPECT_GT(log->Count("CollisionStay Floor"), 100);
    EXPECT_EQ(log->Count("CollisionExit Floor"), 0);
    ASSERT_FALSE(log->contactNormals.empty());
    // The crate's contacts point away from the floor, toward the crate.
    EXPECT_NEAR(log->contactNormals[0].y, 1.0f, 1e-3f);
    // The floor hears about the same collision from its side.
    EXPECT_EQ(floorLog->Count("CollisionEnter Crate"), 1);
}

TEST_F(RigidbodyTest, NothingMovesWhileTimeScaleIsZero) {
    Ref<Rigidbody> rb = DropBox();
    // Lets the crate pick up speed first, so the pause has to hold a moving body, not one that has
    // yet to start.
    Step(10);
    Vector3 before = rb->transform()->position();
    Time::set_timeScale(0.0f);
    Step(60);
    EXPECT_EQ(rb->transform()->position(), before);
    // The time scale is set through a static function, not on this body, so it is put back to 1
    // here, and the fall then has to resume.
    Time::set_timeScale(1.0f);
    Step(5);
    EXPECT_LT(rb->transform()->position().y, before.y);
}

TEST_F(RigidbodyTest, TwoIdenticalRunsGiveIdenticalPositions) {
    // Rebuilds the whole scene in a new player, so the second run can match the first only if
    // nothing left from the first affects it.
    auto run = [this] {
        player.reset();
        player = std::make_unique<Player>();
        MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<Ref<Rigidbody>> bodies;
        for (int i = 0; i < 6; ++i) {
            // Each box is shifted and turned a little more than the one below, so they topple and
            // collide. Small differences in solving order would grow into visible ones.
            Ref<BoxCollider> b = MakeBox("Crate", {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, {1, 1, 1});
            b->transform()->set_rotation(Quaternion::Euler(10.0f * i, 5.0f * i, 0));
            bodies.push_back(b->gameObject()->AddComponent<Rigidbody>());
        }
        Step(120);
        std::vector<float> out;
        for (auto& b : bodies) {
            Vector3 p = b->transform()->position();
            Quaternion q = b->transform()->rotation();
            // Seven numbers a body, 42 in all. They are compared exactly, without a tolerance,
            // because the promise is identical results and not merely close ones.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> a = run();
    std::vector<float> b = run();
    EXPECT_EQ(a, b);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheEngineDefines) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedVx;  // after one 0.02 s step of a 10 N (or 10 m/s^2, ...) push
    };
    // With a mass of 2 and a push of 10, the four modes give 0.1, 0.2, 5 and 10. A mass of 1 would
    // make Force equal Acceleration and Impulse equal VelocityChange, hiding a mix-up.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        player.reset();
        player = std::make_unique<Player>();
        Ref<BoxCollider> box = MakeBox("Body", {0, 5, 0}, {1, 1, 1});
        Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
        rb->set_useGravity(false);
        rb->set_mass(c.mass);
        rb->AddForce(Vector3(10, 0, 0), c.mode);
        // One step of exactly 0.02 s, since the expected values for Force and Acceleration contain
        // that time.
        Step(1, 0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f) << int(c.mode);
    }
}

TEST_F(RigidbodyTest, ConstraintsFreezeRotationAndPositionAxes) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Ref<BoxCollider> box = MakeBox("Crate", {0, 2, 0}, {1, 1, 1});
    // Tilted so that it lands on an edge, where the contact would turn it if rotation were free.
    box->transform()->set_rotation(Quaternion::Euler(0, 0, 30));
    Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
    rb->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
    // At 3 units a second the crate would be far along z after 60 frames, so staying at 0 shows
    // the axis is frozen. Movement along x is left free.
    rb->set_velocity({1, 0, 3});
    Step(60);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), Quaternion::Euler(0, 0, 30)), 0.01f);
    EXPECT_NEAR(rb->transform()->position().z, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Ref<BoxCollider> pusher = MakeBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    Ref<Rigidbody> kin = pusher->gameObject()->AddComponent<Rigidbody>();
    kin->set_isKinematic(true);
    Ref<BoxCollider> crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Ref<Rigidbody> rb = crate->gameObject()->AddComponent<Rigidbody>();
    // Lets both boxes settle on the floor before the push begins.
    Step(10);
    for (int i = 0; i < 60; ++i) {
        // Starts from the position the last step reached, so 60 moves of 0.05 add up to 3 units
        // and take the pusher from x = -2 to 1.
        kin->MovePosition(kin->position() + Vector3(0.05f, 0, 0));
        Step(1, 0.02f);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
    // The pusher's right face ends at x = 1.5, so a crate of half-width 0.5 must have its centre
    // at about 2; 1.9 allows for slight overlap.
    EXPECT_GT(crate->transform()->position().x, 1.9f);
}

TEST_F(RigidbodyTest, RemovingTheRigidbodyAtRunTimeLeavesAStaticCollider) {
    Ref<Rigidbody> rb = DropBox();
    Step(10);
    Ref<GameObject> crate = rb->gameObject();
    Object::Destroy(rb);
    Step(1);  // destruction takes effect at the end of the frame
    // Read after the step that removes the body, because the crate may still fall during that
    // frame. From here on it must hang in the air at this height.
    float y = crate->transform()->position().y;
    Step(30);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    // The ray still hits the crate, so its collider outlived the body, but there is no longer a
    // rigidbody to report.
    EXPECT_FALSE(hit.rigidbody());
}

TEST_F(RigidbodyTest, ABodySwitchedBetweenKinematicAndDynamicMovesAsItsKindSays) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Ref<BoxCollider> box = MakeBox("Crate", {0, 3, 0}, {1, 1, 1});
    Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
    rb->set_isKinematic(true);
    Step(30);  // kinematic in the world for a while
    EXPECT_FLOAT_EQ(box->transform()->position().y, 3.0f);
    rb->set_isKinematic(false);
    // Half a second of free fall covers about 1.2 units, from 3 to about 1.8, just under the limit
    // of 2. The crate is then still in mid-air for the next switch.
    Step(30);
    EXPECT_LT(box->transform()->position().y, 2.0f) << "dynamic again: it falls";
    EXPECT_FALSE(rb->IsSleeping());
    rb->set_isKinematic(true);
    // The crate was falling when it was switched, so staying at this height shows that its earlier
    // speed no longer moves it.
    const float held = box->transform()->position().y;
    Step(10);
    EXPECT_FLOAT_EQ(box->transform()->position().y, held);
    rb->set_isKinematic(false);
    // Four seconds, enough to fall the rest of the way and come to rest with its centre half a
    // unit above the floor.
    Step(240);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f) << "and lands on the floor";
}

}  // namespace
