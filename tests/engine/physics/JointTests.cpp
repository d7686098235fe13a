/*
 * Checks that joints hold, limit and break as configured, by stepping a small scene and reading
 * positions, forces and messages back. The fixture builds a pendulum and keeps its body and
 * message log in members for the two tests that use it; the fixed joint test builds its own pair
 * of boxes. HangLink has to run before anything reads those members.
 */
#include "engine/physics/Joint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using namespace physicstest;

class JointTest : public testsupport::EngineTest {
protected:
    // A 1 kg link hanging 1 m below a world anchor at (0, 5, 0), held by a configurable joint.
    Ref<ConfigurableJoint> HangLink(float swingLimit) {
        Ref<GameObject> go = GameObject::Create("Link");
        go->transform()->set_position({0, 4, 0});
        Ref<CapsuleCollider> cap = go->AddComponent<CapsuleCollider>();
        cap->set_radius(0.1f);
        cap->set_height(1.0f);
        link = go->AddComponent<Rigidbody>();
        log = go->AddComponent<MessageLog>();
        Ref<ConfigurableJoint> j = go->AddComponent<ConfigurableJoint>();
        // The joint's own X axis points along world z, so the angular X limits bound a swing in
        // the xy plane.
        j->set_axis({0, 0, 1});
        j->set_secondaryAxis({0, 1, 0});
        j->set_xMotion(ConfigurableJointMotion::Locked);
        j->set_yMotion(ConfigurableJointMotion::Locked);
        j->set_zMotion(ConfigurableJointMotion::Locked);
        j->set_angularXMotion(ConfigurableJointMotion::Limited);
        j->set_angularYMotion(ConfigurableJointMotion::Locked);
        j->set_angularZMotion(ConfigurableJointMotion::Locked);
        j->set_lowAngularXLimit({-swingLimit});
        j->set_highAngularXLimit({swingLimit});
        // The anchor is local to the link: (0, 4, 0) plus (0, 1, 0) is the world point (0, 5, 0).
        // No connected body is set, so the joint holds on to the world.
        j->set_anchor({0, 1, 0});
        return j;
    }
    // Swing angle of the link about the world anchor, in degrees.
    float SwingDegrees() const {
        // Hanging straight down gives d = (0, -1, 0) and atan2(0, 1) = 0; the absolute x makes a
        // swing to either side count as positive.
        Vector3 d = link->transform()->position() - Vector3(0, 5, 0);
        return std::atan2(std::fabs(d.x), -d.y) * Mathf::Rad2Deg;
    }
    Ref<Rigidbody> link;
    Ref<MessageLog> log;
};

TEST_F(JointTest, ConfigurableJointLimitsTheSwing) {
    HangLink(20.0f);
    Step(2, 0.02f);
    link->set_velocity({6, 0, 0});  // would swing far past 20 degrees when free
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        Step(1, 0.02f);
        widest = std::max(widest, SwingDegrees());
        // The anchor holds: the link stays 1 m from it.
        EXPECT_NEAR((link->transform()->position() - Vector3(0, 5, 0)).magnitude(), 1.0f, 0.02f);
    }
    // The lower bound proves that the link did swing; the upper one leaves 3 degrees for
    // overshooting the limit.
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 23.0f);
    EXPECT_NEAR(link->transform()->position().z, 0.0f, 1e-3f);
}

TEST_F(JointTest, JointBreaksAboveItsBreakForceAndIsRemoved) {
    Ref<ConfigurableJoint> j = HangLink(20.0f);
    j->set_breakForce(30.0f);  // holds the 9.81 N weight
    Step(10, 0.02f);
    EXPECT_TRUE(log->jointBreaks.empty());
    EXPECT_NEAR(j->currentForce().magnitude(), 9.81f, 0.5f);
    EXPECT_NEAR(link->transform()->position().y, 4.0f, 0.02f);
    j->set_breakForce(5.0f);
    Step(1, 0.02f);
    ASSERT_EQ(log->jointBreaks.size(), 1u);
    EXPECT_GT(log->jointBreaks[0], 5.0f);
    EXPECT_FALSE(j);  // destroyed at the end of the frame
    Step(30, 0.02f);
    // 30 steps are 0.6 s, a fall of about 1.8 m from y = 4.
    EXPECT_LT(link->transform()->position().y, 3.0f);  // falls freely
    EXPECT_EQ(log->jointBreaks.size(), 1u);
}

TEST_F(JointTest, FixedJointCarriesTheConnectedBody) {
    Ref<BoxCollider> a = MakeBox("A", {0, 3, 0}, {1, 1, 1});
    Ref<Rigidbody> ra = a->gameObject()->AddComponent<Rigidbody>();
    ra->set_isKinematic(true);
    Ref<BoxCollider> b = MakeBox("B", {1.5f, 3, 0}, {1, 1, 1});
    Ref<Rigidbody> rb = b->gameObject()->AddComponent<Rigidbody>();
    // Only the joint can move B: the 1 m boxes have centres 1.5 m apart, and the 0.5 m gap rules
    // out a push by contact.
    b->gameObject()->AddComponent<FixedJoint>()->set_connectedBody(ra);
    for (int i = 0; i < 50; ++i) {
        a->transform()->set_position({0.02f * i, 3, 0});
        Step(1, 0.02f);
    }
    Vector3 offset = b->transform()->position() - a->transform()->position();
    EXPECT_NEAR(offset.x, 1.5f, 0.05f);
    EXPECT_NEAR(offset.y, 0.0f, 0.05f);
}

}  // namespace
