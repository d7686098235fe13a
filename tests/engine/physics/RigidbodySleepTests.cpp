// Bodies at rest fall asleep, as the engine's physics lets them, and whatever moves one, or takes
// away what it rests on, or touches it, wakes it: a body that stays asleep then is a crate
// floating in the air or a rope hanging still while pushed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;
using namespace physicstest;

// Gives each test a crate already asleep on a floor, and a bounded wait for sleep. The tests then
// disturb a body and look at how far it moved, rather than at its sleep flag alone.
class RigidbodySleepTest : public testsupport::EngineTest {
protected:
    // A 1 m crate dropped from 2 m onto a floor whose top is at y = 0, left until it sleeps.
    Ref<Rigidbody> SleepingCrate() {
        // Kept in the member, not a local, because some wake-up cases destroy, disable or move
        // this floor later.
        floor = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        const Ref<BoxCollider> box = MakeBox("Crate", {0, 2, 0}, {1, 1, 1});
        const Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
        EXPECT_TRUE(StepUntilAsleep(rb)) << "left alone on the floor, it falls asleep";
        return rb;
    }
    // Looks before each step, so a body already asleep costs no frame, and once more after the
    // loop, so sleep that begins on the last step still counts.
    bool StepUntilAsleep(const Ref<Rigidbody>& rb, int maxFrames = kFramesToSleep) {
        for (int i = 0; i < maxFrames; ++i) {
            if (rb->IsSleeping()) return true;
            Step();
        }
        return rb->IsSleeping();
    }
    // It lands in under a second; then two seconds at rest put it to sleep.
    static constexpr int kFramesToSleep = 4 * 60;
    // Set by SleepingCrate and replaced on each call; empty in tests that do not call it.
    Ref<BoxCollider> floor;
};

TEST_F(RigidbodySleepTest, ACrateLeftAloneFallsAsleepWhereItLandedAndStaysThere) {
    const Ref<Rigidbody> rb = SleepingCrate();
    // Taken once the crate sleeps, so the exact comparisons below catch even the smallest drift
    // over the next 120 frames.
    const Vector3 at = rb->position();
    EXPECT_NEAR(at.y, 0.5f, 0.02f);
    Step(120);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->position(), at);
    EXPECT_EQ(rb->velocity(), Vector3::zero);
}

TEST_F(RigidbodySleepTest, WhatMovesASleepingBodyOrItsSupportWakesIt) {
    struct Case {
        const char* name;
        // Runs on a sleeping crate and may step the world itself; the loop below adds another 60
        // frames before it looks at the result.
        std::function<void(const Ref<Rigidbody>&)> act;
        // After a second: how the crate's position has changed.
        std::function<bool(const Vector3& before, const Vector3& after)> moved;
    };
    const auto sideways = [](const Vector3& a, const Vector3& b) { return b.x > a.x + 0.05f; };
    // The resting crate's centre is at y = 0.5, so a drop of more than 0.5 puts it below where the
    // floor's top was, which settling or jitter cannot do.
    const auto fell = [](const Vector3& a, const Vector3& b) { return b.y < a.y - 0.5f; };
    const auto rose = [](const Vector3& a, const Vector3& b) { return b.y > a.y + 0.05f; };
    const Case cases[] = {
        {"a force, step by step",
         [this](const Ref<Rigidbody>& rb) {
             // A plain force lasts for one step, so it has to be added again before each one to
             // act as a steady push.
             for (int i = 0; i < 30; ++i) {
                 rb->AddForce({40, 0, 0});
                 Step();
             }
         },
         sideways},
        {"an impulse", [](const Ref<Rigidbody>& rb) { rb->AddForce({5, 0, 0}, ForceMode::Impulse); }, sideways},
        {"a force at a point", [](const Ref<Rigidbody>& rb) { rb->AddForceAtPosition({0, 60, 0}, rb->position(), ForceMode::Impulse); }, rose},
        {"a velocity set", [](const Ref<Rigidbody>& rb) { rb->set_velocity({2, 0, 0}); }, sideways},
        {"its floor taken away", [this](const Ref<Rigidbody>&) { Object::DestroyImmediate(floor->gameObject()); }, fell},
        {"its floor switched off", [this](const Ref<Rigidbody>&) { floor->set_enabled(false); }, fell},
        {"its floor moved down", [this](const Ref<Rigidbody>&) { floor->transform()->set_position({0, -3, 0}); }, fell},
        {"a teleport into the air", [](const Ref<Rigidbody>& rb) { rb->transform()->set_position({0, 3, 0}); },
         [](const Vector3&, const Vector3& b) { return b.y < 2.9f; }},
        {"a kinematic body pushed into it",
         [this](const Ref<Rigidbody>&) {
             // The pusher's right face starts at x = -1.5 and the crate's left face is at -0.5.
             // Forty moves of 0.05 add up to 2 units: the first closes the gap, the second shoves
             // the crate.
             const Ref<BoxCollider> pusher = MakeBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
             const Ref<Rigidbody> body = pusher->gameObject()->AddComponent<Rigidbody>();
             body->set_isKinematic(true);
             for (int i = 0; i < 40; ++i) {
                 // The target is worked out from where the last step left the pusher, so the moves
                 // add up.
                 body->MovePosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
                 Step();
             }
         },
         sideways},
        {"WakeUp, with gravity switched off and a push",
         [](const Ref<Rigidbody>& rb) {
             // Without gravity nothing pulls the crate back, so an upward speed of 1 unit a second
             // is still lifting it when the result is read.
             rb->set_useGravity(false);
             rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
         },
         rose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old player is destroyed before the new one is built, so two never exist together and
        // no crate or floor is left over from the case before.
        player.reset();
        player = std::make_unique<Player>();
        const Ref<Rigidbody> rb = SleepingCrate();
        // Stops here if the crate is awake, since its moving would then prove nothing about
        // waking.
        ASSERT_TRUE(rb->IsSleeping());
        // Read before the action, so movement during the steps that some actions take counts too.
        const Vector3 before = rb->position();
        c.act(rb);
        Step(60);
        EXPECT_TRUE(c.moved(before, rb->position())) << "at " << rb->position().x << ", " << rb->position().y;
    }
}

TEST_F(RigidbodySleepTest, ABodyHeldAtRestByASteadyForceStillFallsAsleepAndTheForceWakesItWhenItChanges) {
    // No gravity, a steady push against a wall: at rest against it, as a float holds a raft.
    const Ref<BoxCollider> wall = MakeBox("Wall", {1.5f, 0, 0}, {1, 4, 4});
    // The crate's right face is at x = 0.5 and the wall's left face at 1, so the crate slides half
    // a unit and then rests with its centre near 0.5.
    const Ref<BoxCollider> box = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    const Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
    rb->set_useGravity(false);
    bool asleep = false;
    // StepUntilAsleep cannot serve here, because the push has to be renewed before every step. The
    // loop ends as soon as the crate sleeps, and the reversed force then meets a sleeping body.
    for (int i = 0; i < kFramesToSleep && !asleep; ++i) {
        rb->AddForce({10, 0, 0});
        Step();
        asleep = rb->IsSleeping();
    }
    EXPECT_TRUE(asleep) << "pressed to the wall, it rests";
    // From about x = 0.5 the crate has to pass -0.2, so it must really travel; merely coming off
    // the wall is not enough.
    for (int i = 0; i < 30; ++i) {
        rb->AddForce({-30, 0, 0});
        Step();
    }
    EXPECT_LT(rb->position().x, -0.2f) << "pushed the other way, it wakes and goes";
}

TEST_F(RigidbodySleepTest, ABodyHangingOnAJointWakesWhenTheKinematicBodyItHangsFromMovesOrTheJointGoes) {
    for (const bool dropTheJoint : {false, true}) {
        SCOPED_TRACE(dropTheJoint ? "the joint destroyed" : "the anchor moved");
        player.reset();
        player = std::make_unique<Player>();
        const Ref<GameObject> anchor = GameObject::Create("Anchor");
        anchor->transform()->set_position({0, 3, 0});
        const Ref<Rigidbody> held = anchor->AddComponent<Rigidbody>();
        // Kinematic, so gravity does not pull it down and the weight has something fixed to hang
        // from.
        held->set_isKinematic(true);
        const Ref<BoxCollider> box = MakeBox("Weight", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
        const Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
        const Ref<ConfigurableJoint> joint = box->gameObject()->AddComponent<ConfigurableJoint>();
        joint->set_connectedBody(held);
        // Given in the weight's own space, above its centre, on the side of the body that holds
        // it.
        joint->set_anchor({0, 1, 0});
        // Locking all three linear axes pins the joint's point to the held body, so the weight
        // neither falls nor drifts while the joint exists.
        joint->set_xMotion(ConfigurableJointMotion::Locked);
        joint->set_yMotion(ConfigurableJointMotion::Locked);
        joint->set_zMotion(ConfigurableJointMotion::Locked);
        ASSERT_TRUE(StepUntilAsleep(rb)) << "hanging still, it falls asleep";
        const Vector3 before = rb->position();
        // Neither branch touches the weight itself: its support changes, and the wake-up has to
        // reach it through the joint.
        if (dropTheJoint) Object::DestroyImmediate(joint);
        else anchor->transform()->set_position({1, 3, 0});
        // Half a second is enough for a free fall of about 1.2 units under ordinary gravity, well
        // past the 0.3 asked for. The moved anchor shifts by 1 unit, so 0.3 leaves the weight time
        // to lag or swing.
        Step(30);
        if (dropTheJoint) EXPECT_LT(rb->position().y, before.y - 0.3f) << "it falls";
        else EXPECT_GT(rb->position().x, before.x + 0.3f) << "it follows its anchor";
    }
}

}  // namespace
