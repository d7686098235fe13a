// The rope body link with the rope's attach and release: kinematic while attached, handed back
// to physics with the release impulse only when it was dynamic at wake, no motion from a zero
// direction, no rigidbody steps without a body, and the character link driving its
// controller's on-rope bool.
#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/level/ropes/RopeBuilder.h"

using namespace chartest;

namespace {

// Hangs bodies on a rope and lets them go, checking what the link, the rope's climber list and the
// rigidbody say after each change. The fixture lays a straight path from x = 0 to x = 4 at height
// 6, and test bodies hang at x = 1. Whether a body was dynamic is settled when the link wakes, and
// that decides what a release gives back. Attach and release act at once, so the results are read
// without stepping the simulation.
class RopeBodyLinkTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        const Ref<GameObject> go = GameObject::Create("Rope");
        rope = go->AddComponent<RopeBuilder>();
        rope->releaseStrength = 2.0f;
        rope->pathLink = go->AddComponent<BezierPathLink>();
        // Goes through pointers to the two path fields, so that the assignment in the loop fills
        // the rope's own members.
        for (Ref<Transform>* end : {&rope->pathStart, &rope->pathEnd}) {
            const Ref<GameObject> point = GameObject::Create("End");
            *end = point->transform();
        }
        rope->pathStart->set_position(Vector3(0, 6, 0));
        rope->pathEnd->set_position(Vector3(4, 6, 0));
    }

    // A body at (1, 6, 0), with a rigidbody (kinematic or not) or none.
    static Ref<RopeBodyLink> Body(bool withBody, bool kinematic) {
        const Ref<GameObject> go = GameObject::Create("Body");
        // The object is inactive while it is put together, so the link wakes only after the
        // rigidbody exists and has its kinematic flag. Waking earlier, it could not tell which
        // kind of body it has.
        go->SetActive(false);
        go->transform()->set_position(Vector3(1, 6, 0));
        go->AddComponent<SphereCollider>()->set_radius(0.2f);
        if (withBody) {
            const Ref<Rigidbody> body = go->AddComponent<Rigidbody>();
            body->set_isKinematic(kinematic);
            // Without gravity, any velocity after the release comes from the release itself.
            body->set_useGravity(false);
        }
        const Ref<RopeBodyLink> link = go->AddComponent<RopeBodyLink>();
        go->SetActive(true);
        return link;
    }

    Ref<RopeBuilder> rope;
};

TEST_F(RopeBodyLinkTest, AttachAndReleaseByTheKindOfBodyAtWake) {
    struct Case {
        const char* name;
        bool withBody, kinematic;
        Vector3 direction;
        bool dynamicAfter;
        Vector3 velocityAfter;
    };
    // The release strength of 2 along (0, 1, 0) gives an impulse of (0, 2, 0). A body that was
    // kinematic at wake stays kinematic and gets no push; a zero direction still hands the body
    // back to physics, but at rest.
    const Case cases[] = {
        {"dynamic", true, false, Vector3(0, 1, 0), true, Vector3(0, 2, 0)},
        {"kinematic in the scene", true, true, Vector3(0, 1, 0), false, Vector3::zero},
        {"zero direction", true, false, Vector3::zero, true, Vector3::zero},
        {"no rigidbody", false, false, Vector3(0, 1, 0), false, Vector3::zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<RopeBodyLink> link = Body(c.withBody, c.kinematic);
        link->set_ReleaseDirection(c.direction);
        // Empty in the case without a rigidbody, which is why the body checks below are guarded;
        // the link and the rope must behave the same there.
        const Ref<Rigidbody> body = link->GetComponent<Rigidbody>();
        EXPECT_EQ(link->get_WasDynamic(), c.withBody && !c.kinematic);
        EXPECT_EQ(link->get_PathMode(), 1);
        EXPECT_FALSE(link->IsLooking());
        EXPECT_TRUE(link->keepZ);

        ASSERT_TRUE(rope->AttachClimber(link));
        EXPECT_EQ(link->get_AttachedRope(), rope);
        EXPECT_EQ(link->get_PathLink(), rope->pathLink);
        EXPECT_TRUE(link->get_PathLink().IsSet());
        // The body at x = 1 is a quarter of the way along the path of length 4.
        EXPECT_NEAR(link->get_Weight(), 0.25f, 1e-5f);
        if (body) {
            EXPECT_TRUE(body->isKinematic());
        }
        // A second attach is refused and must not list the climber twice.
        EXPECT_FALSE(rope->AttachClimber(link));  // already hanging
        EXPECT_EQ(rope->get_Climbers().size(), 1u);

        rope->ReleaseClimber(link);
        EXPECT_FALSE(link->get_AttachedRope());
        EXPECT_FALSE(link->get_PathLink().IsSet());
        EXPECT_EQ(link->get_Weight(), 0.0f);
        EXPECT_TRUE(rope->get_Climbers().empty());
        if (body) {
            EXPECT_EQ(!body->isKinematic(), c.dynamicAfter);
            const Vector3 v = body->velocity();
            // The expected value is an impulse, so it is divided by the mass to get a velocity.
            EXPECT_NEAR((v - c.velocityAfter / body->mass()).magnitude(), 0.0f, 1e-4f);
        }
        // Destroyed at once, since the next case puts its body in the same place.
        Object::DestroyImmediate(link->gameObject());
    }
}

TEST_F(RopeBodyLinkTest, AReleaseFromAnotherRopeOnlyTakesTheLinkOffTheList) {
    const Ref<RopeBodyLink> link = Body(true, false);
    const Ref<RopeBuilder> other = GameObject::Create("Other Rope")->AddComponent<RopeBuilder>();
    ASSERT_TRUE(rope->AttachClimber(link));
    EXPECT_FALSE(other->AttachClimber(link));
    // The other rope does not hold this link, so its release must leave the attachment and the
    // kinematic state alone; otherwise one rope could drop a body hanging on another.
    other->ReleaseClimber(link);
    EXPECT_EQ(link->get_AttachedRope(), rope);
    EXPECT_TRUE(link->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(RopeBodyLinkTest, ACharacterLinkDrivesItsControllersOnRopeBoolAndAnswersWithTheMotorPosition) {
    // The controller has just the one parameter, so a true reading below can come only from the
    // on-rope bool.
    const char* controllerJson = R"({"parameters": [{"name": "OnRope", "type": "Bool"}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "loop": true}]}]})";
    const Ref<GameObject> go = MakeBody(Vector3(1, 0.03f, 0), true, "Climber", controllerJson);
    go->AddComponent<TestCharacter>();
    const Ref<CharacterRopeBodyLink> link = go->AddComponent<CharacterRopeBodyLink>();
    // Activated after the character and the link have both been added, so neither depends on a
    // component that is added later.
    go->SetActive(true);
    Step(2);
    const Ref<CharacterAnimBase> controller = go->GetComponent<CharacterAnimBase>();
    EXPECT_EQ(link->GetAnimation(), controller);
    EXPECT_TRUE(link->HasAnimation());
    EXPECT_EQ(link->GetCurrentPosition(), controller->GetMotorPosition());
    EXPECT_EQ(link->GetPositionOffset(), controller->GetMotorPosition() - go->transform()->position());
    // The character stands near the ground while the rope hangs at height 6; attaching does not
    // require them to be close.
    ASSERT_TRUE(rope->AttachClimber(link));
    // Read without a step, so the bool is set within the attach call, and cleared in the same way
    // by the release.
    EXPECT_TRUE(controller->GetBool(RopeBuilder::kOnRopeParameter));
    rope->ReleaseClimber(link);
    EXPECT_FALSE(controller->GetBool(RopeBuilder::kOnRopeParameter));
    // The character's motor body stays kinematic: it was so at wake.
    EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic());
}

}  // namespace
