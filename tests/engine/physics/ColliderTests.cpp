/*
 * Steps a small physics world and reads back which trigger and collision messages each object got.
 * The trigger tests build a volume and a visitor, put a MessageLog on the objects they watch,
 * advance by a chosen number of frames, and count the recorded texts, such as "TriggerEnter
 * Visitor". Pairs are judged during a fixed step, so a change to a collider, layer or ignore rule
 * shows in the logs only after the next Step. The closest-point tests need no stepping: they query
 * box, sphere and capsule shapes directly and compare with points worked out by hand.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include "engine/object/Reflection.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using namespace physicstest;

// Shares one volume and visitor between tests through SetUpVolume. Tests that need another
// arrangement build their own, and some declare locals that hide the members of the same name.
class TriggerTest : public testsupport::EngineTest {
protected:
    // A trigger volume at the origin and a kinematic body inside it.
    void SetUpVolume() {
        volume = MakeBox("Volume", {0, 0, 0}, {4, 4, 4});
        volume->set_isTrigger(true);
        volumeLog = volume->gameObject()->AddComponent<MessageLog>();
        Ref<GameObject> body = GameObject::Create("Visitor");
        visitor = body->AddComponent<SphereCollider>();
        // Kinematic, so gravity does not pull the visitor out of the volume; it stays until the
        // test moves it.
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        visitorLog = body->AddComponent<MessageLog>();
    }
    // Unset until SetUpVolume runs, so a test that skips it must assign these before use.
    Ref<BoxCollider> volume;
    Ref<SphereCollider> visitor;
    Ref<MessageLog> volumeLog, visitorLog;
};

TEST_F(TriggerTest, EnterThenStayOnEveryFixedStepThenExitOnLeaving) {
    SetUpVolume();
    Step(1, 0.02f);  // one fixed step
    // The whole list is compared, so this also shows that the step that sends the enter sends no
    // stay.
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter Visitor"}));
    EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"TriggerEnter Volume"}));
    Step(1, 0.1f);  // five fixed steps
    // 0.1 s at 0.02 s a step makes five fixed steps within one frame, each with its own stay.
    EXPECT_EQ(volumeLog->Count("TriggerStay Visitor"), 5);
    // The volume reaches only 2 units from the origin on each axis, so x = 10 is well outside it.
    visitor->transform()->set_position({10, 0, 0});
    Step(1, 0.02f);
    EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerExit Volume"), 1);
    // Further steps apart must add neither a second exit nor another stay.
    Step(5, 0.02f);
    EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(volumeLog->Count("TriggerStay Visitor"), 5);
}

// A collider that goes away inside a trigger, or off a floor, ends its pairs silently: the
// game's volumes run their own exit handling from OnDisable and prune destroyed occupants.
TEST_F(TriggerTest, NoExitWhenEitherColliderIsDisabledDeactivatedOrDestroyed) {
    enum Way { Disable, Deactivate, Destroy, DestroyNow };
    // Runs 16 combinations: trigger or collision, host or visitor going away, and four ways to go.
    for (bool trigger : {true, false})
        for (bool hostGoes : {true, false})
            for (Way way : {Disable, Deactivate, Destroy, DestroyNow}) {
                SCOPED_TRACE(std::string(trigger ? "trigger" : "collision") + (hostGoes ? ", host" : ", visitor") +
                             " way " + std::to_string(int(way)));
                // The old world is torn down before the new one is built. Assigning directly would
                // construct the new Player while the old one was still alive.
                player.reset();
                player = std::make_unique<Player>();
                Ref<BoxCollider> host = MakeBox("Host", {0, -0.5f, 0}, {20, 1, 20});
                host->set_isTrigger(trigger);
                // The host's top face is at y = 0. As a trigger pair the visitor is centred there
                // and overlaps it; as a collision pair it is centred at 0.5, so its bottom face
                // rests on the floor.
                Ref<BoxCollider> visitor = MakeBox("Visitor", {0, trigger ? 0.0f : 0.5f, 0}, {1, 1, 1});
                Ref<Rigidbody> rb = visitor->gameObject()->AddComponent<Rigidbody>();
                // A collision needs a body that physics moves, while the trigger case wants one
                // that stays in place.
                rb->set_isKinematic(trigger);
                Ref<MessageLog> hostLog = host->gameObject()->AddComponent<MessageLog>();
                Ref<MessageLog> visitorLog = visitor->gameObject()->AddComponent<MessageLog>();
                const std::string enter = trigger ? "TriggerEnter " : "CollisionEnter ";
                const std::string exit = trigger ? "TriggerExit " : "CollisionExit ";
                Step(3, 0.02f);
                // Asserted first, because the absence of an exit means nothing unless the pair was
                // entered.
                ASSERT_EQ(visitorLog->Count(enter + "Host"), 1);
                ASSERT_EQ(hostLog->Count(enter + "Visitor"), 1);
                Ref<BoxCollider> going = hostGoes ? host : visitor;
                switch (way) {
                    case Disable: going->set_enabled(false); break;
                    case Deactivate: going->gameObject()->SetActive(false); break;
                    case Destroy: Object::Destroy(going->gameObject()); break;
                    case DestroyNow: Object::DestroyImmediate(going->gameObject()); break;
                }
                Step(3, 0.02f);
                // The first three steps gave one enter and two stays. The three ways that act at
                // once add nothing, so the total stays at 2; Destroy lets one more step through
                // and makes it 3.
                if (trigger && hostGoes) {
                    // Destruction waits for the end of the frame, so one more step still sees the volume.
                    EXPECT_EQ(visitorLog->Count("TriggerStay Host"), way == Destroy ? 3 : 2);
                }
                for (const Ref<MessageLog>& log : {hostLog, visitorLog}) {
                    // The log on a destroyed object is gone too, and reading through its Ref would
                    // throw.
                    if (!log) continue;
                    // rfind with position 0 returns 0 only when the text starts with the prefix,
                    // so an exit naming any object is caught.
                    for (const std::string& e : log->events) EXPECT_NE(e.rfind(exit, 0), 0u) << e;
                }
                // Only a disabled or deactivated collider can come back. A second enter then shows
                // that the pair had really ended and was not merely paused.
                if (way == Disable || way == Deactivate) {
                    if (way == Disable) going->set_enabled(true);
                    else going->gameObject()->SetActive(true);
                    if (!trigger) visitor->transform()->set_position({0, 0.5f, 0});  // back on the floor
                    Step(1, 0.02f);
                    EXPECT_EQ(visitorLog->Count(enter + "Host"), 2);
                    EXPECT_EQ(hostLog->Count(enter + "Visitor"), 2);
                }
            }
}

// A pair that ends while both colliders stay in the world still sends its exit: here the visitor
// turns into a trigger, a new kind of pair.
TEST_F(TriggerTest, ExitWhenTheColliderTurnsIntoATrigger) {
    Ref<BoxCollider> volume = MakeBox("Volume", {0, 0, 0}, {4, 4, 4});
    volume->set_isTrigger(true);
    Ref<MessageLog> volumeLog = volume->gameObject()->AddComponent<MessageLog>();
    Ref<BoxCollider> visitor = MakeBox("Visitor", {0, 0, 0}, {1, 1, 1});
    visitor->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
    Step(1, 0.02f);
    ASSERT_EQ(volumeLog->Count("TriggerEnter Visitor"), 1);
    visitor->set_isTrigger(true);
    Step(1, 0.02f);
    EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
    // The first enter came from the solid visitor and the second from the new trigger pair, which
    // starts in the same step that ends the old one.
    EXPECT_EQ(volumeLog->Count("TriggerEnter Visitor"), 2);
}

TEST_F(TriggerTest, NoMessagesWithoutARigidbodyOrAcrossIgnoredPairs) {
    SetUpVolume();
    // Removed at once, before the first step, so no step ever sees the pair with a body.
    Object::DestroyImmediate(visitor->GetComponent<Rigidbody>());
    Step(3, 0.02f);
    EXPECT_TRUE(volumeLog->events.empty());
    visitor->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
    // Set before stepping: the body is back and would otherwise cause an enter on the next step.
    Physics::IgnoreCollision(volume, visitor);
    Step(3, 0.02f);
    EXPECT_TRUE(volumeLog->events.empty());
    Physics::IgnoreCollision(volume, visitor, false);
    Step(1, 0.02f);
    // The list holds this one entry and nothing else, so nothing was queued up while the pair was
    // ignored.
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter Visitor"}));
    // A layer pair switched off stops the pair: it leaves.
    visitor->gameObject()->set_layer(9);
    // The volume is still on layer 0 and the visitor is now on 9. Both colliders stay in the
    // world, so this ending does send an exit, unlike disabling one of them.
    Physics::IgnoreLayerCollision(0, 9);
    Step(1, 0.02f);
    EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
}

TEST_F(TriggerTest, ChildColliderMessagesReachTheRigidbodyObjectToo) {
    volume = MakeBox("Volume", {0, 0, 0}, {4, 4, 4});
    volume->set_isTrigger(true);
    Ref<GameObject> root = GameObject::Create("Root");
    root->AddComponent<Rigidbody>()->set_isKinematic(true);
    Ref<MessageLog> rootLog = root->AddComponent<MessageLog>();
    Ref<GameObject> child = GameObject::Create("Hand");
    child->transform()->SetParent(root->transform());
    // The collider sits on the child while the only Rigidbody is on the root, so the collider's
    // body has to be found up the parent chain.
    child->AddComponent<SphereCollider>();
    Ref<MessageLog> childLog = child->AddComponent<MessageLog>();
    Step(1, 0.02f);
    EXPECT_EQ(childLog->Count("TriggerEnter Volume"), 1);
    EXPECT_EQ(rootLog->Count("TriggerEnter Volume"), 1);
    EXPECT_EQ(child->GetComponent<SphereCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
}

TEST_F(TriggerTest, IgnoredCollisionLetsABodyFallThrough) {
    Ref<BoxCollider> floor = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Ref<BoxCollider> crate = MakeBox("Crate", {0, 2, 0}, {1, 1, 1});
    crate->gameObject()->AddComponent<Rigidbody>();
    Physics::IgnoreCollision(floor, crate);
    // Asked with the arguments the other way round: the ignore rule belongs to the pair, not to an
    // order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(crate, floor));
    Step(60);
    // The floor spans y from -1 to 0, and a crate resting on it would have its centre at 0.5.
    // Below -1 it must have passed right through.
    EXPECT_LT(crate->transform()->position().y, -1.0f);
}

TEST_F(TriggerTest, ShapeFieldsLoadFromTheirFileNames) {
    Ref<GameObject> go = GameObject::Create("Pill");
    Ref<CapsuleCollider> cap = go->AddComponent<CapsuleCollider>();
    Reflection::SetField(*cap, "m_Radius", 0.25f);
    Reflection::SetField(*cap, "m_Height", 3.0f);
    Reflection::SetField(*cap, "m_Direction", 2);
    Reflection::SetField(*cap, "m_IsTrigger", true);
    EXPECT_FLOAT_EQ(cap->radius(), 0.25f);
    EXPECT_FLOAT_EQ(cap->height(), 3.0f);
    EXPECT_EQ(cap->direction(), 2);
    EXPECT_TRUE(cap->isTrigger());
    // Direction 2 lays the capsule along z, so its full height of 3, caps included, appears as the
    // z size of the bounds.
    EXPECT_NEAR(cap->bounds().size().z, 3.0f, 1e-3f);
}

}  // namespace

namespace {

class ClosestPointTest : public testsupport::EngineTest {};

// The nearest point of a collider's own shape: a point inside answers itself, one outside the
// surface point toward it, in the collider's rotation and scale.
TEST_F(ClosestPointTest, FollowsTheShapeItsRotationAndScale) {
    Ref<BoxCollider> box = MakeBox("Box", {10, 0, 0}, {2, 2, 2});
    box->transform()->set_rotation(Quaternion::Euler(0, 0, 45));
    box->transform()->set_localScale({2, 1, 1});  // 4 long along its own x
    const Vector3 inside(10 + 1.3f, 1.3f, 0.2f);   // 1.84 out along the box's x, inside it
    // Compared exactly: a point inside comes back as given, without rounding from a trip through
    // the box's own frame.
    EXPECT_EQ(box->ClosestPoint(inside), inside);
    // Straight above the centre, 45 degrees off the box's axes: its corner (2, 1) in its own frame.
    const Vector3 nearest = box->ClosestPoint({10, 3, 0});
    // In the box's frame {0, 3} from the centre is about {2.12, 2.12}, which clamps to the half
    // sizes {2, 1}. Turned back by 45 degrees, x is (2 - 1) * 0.7071 = 0.7071 and y is (2 + 1) *
    // 0.7071 = 2.1213.
    EXPECT_NEAR(nearest.x, 10 + 0.7071f, 1e-3f);
    EXPECT_NEAR(nearest.y, 2.1213f, 1e-3f);

    Ref<GameObject> ball = GameObject::Create("Ball");
    ball->transform()->set_position({0, 5, 0});
    Ref<SphereCollider> sphere = ball->AddComponent<SphereCollider>();
    sphere->set_radius(1.0f);
    EXPECT_EQ(sphere->ClosestPoint({0.5f, 5, 0}), Vector3(0.5f, 5, 0));
    // The centre is at y = 5 and the radius is 1, so the surface point towards y = 8 is at 6.
    EXPECT_NEAR(Vector3::Distance(sphere->ClosestPoint({0, 8, 0}), Vector3(0, 6, 0)), 0.0f, 1e-4f);

    Ref<GameObject> pill = GameObject::Create("Pill");
    pill->transform()->set_position({0, -5, 0});
    Ref<CapsuleCollider> capsule = pill->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.5f);
    // The height includes both caps: half of 3 less the radius of 0.5 leaves 1 on each side of the
    // centre.
    capsule->set_height(3.0f);  // segment from y -1 to 1 around the centre
    EXPECT_EQ(capsule->ClosestPoint({0.4f, -5 + 0.9f, 0}), Vector3(0.4f, -5 + 0.9f, 0)) << "beside the segment";
    EXPECT_NEAR(Vector3::Distance(capsule->ClosestPoint({0, -5 + 3.0f, 0}), Vector3(0, -5 + 1.5f, 0)), 0.0f, 1e-4f)
        << "past the end: on the cap";
    // Level with the centre, so the nearest point is on the straight side, one radius out from the
    // axis.
    EXPECT_NEAR(Vector3::Distance(capsule->ClosestPoint({2, -5, 0}), Vector3(0.5f, -5, 0)), 0.0f, 1e-4f);

    sphere->set_enabled(false);
    EXPECT_EQ(sphere->ClosestPoint({3, 3, 3}), Vector3(0, 5, 0)) << "an off collider answers its position";
}

}  // namespace
