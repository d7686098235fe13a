#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include "engine/object/Reflection.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using namespace physicstest;

class TriggerTest : public testsupport::EngineTest {
protected:
    // A trigger volume at the origin and a kinematic body inside it.
    void SetUpVolume() {
        volume = MakeBox("Volume", {0, 0, 0}, {4, 4, 4});
        volume->set_isTrigger(true);
        volumeLog = volume->gameObject()->AddComponent<MessageLog>();
        Ref<GameObject> body = GameObject::Create("Visitor");
        visitor = body->AddComponent<SphereCollider>();
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        visitorLog = body->AddComponent<MessageLog>();
    }
    Ref<BoxCollider> volume;
    Ref<SphereCollider> visitor;
    Ref<MessageLog> volumeLog, visitorLog;
};

TEST_F(TriggerTest, EnterThenStayOnEveryFixedStepThenExitOnLeaving) {
    SetUpVolume();
    Step(1, 0.02f);  // one fixed step
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter Visitor"}));
    EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"TriggerEnter Volume"}));
    Step(1, 0.1f);  // five fixed steps
    EXPECT_EQ(volumeLog->Count("TriggerStay Visitor"), 5);
    visitor->transform()->set_position({10, 0, 0});
    Step(1, 0.02f);
    EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerExit Volume"), 1);
    Step(5, 0.02f);
    EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(volumeLog->Count("TriggerStay Visitor"), 5);
}

TEST_F(TriggerTest, ExitWhenTheTriggerIsDisabledDeactivatedOrDestroyed) {
    enum Way { Disable, Deactivate, Destroy };
    for (Way way : {Disable, Deactivate, Destroy}) {
        player.reset();
        player = std::make_unique<Player>();
        SetUpVolume();
        Step(3, 0.02f);
        ASSERT_EQ(visitorLog->Count("TriggerEnter Volume"), 1);
        if (way == Disable) volume->set_enabled(false);
        if (way == Deactivate) volume->gameObject()->SetActive(false);
        if (way == Destroy) Object::Destroy(volume->gameObject());
        Step(3, 0.02f);
        const char* expected = way == Destroy ? "TriggerExit <gone>" : "TriggerExit Volume";
        EXPECT_EQ(visitorLog->Count(expected), 1) << int(way);
        // Destruction waits for the end of the frame, so one more step still sees the volume.
        EXPECT_EQ(visitorLog->Count("TriggerStay Volume"), way == Destroy ? 3 : 2) << int(way);
        if (way == Disable) {
            // The volume's own object is still active and hears the exit too.
            EXPECT_EQ(volumeLog->Count("TriggerExit Visitor"), 1);
            volume->set_enabled(true);
            Step(1, 0.02f);
            EXPECT_EQ(visitorLog->Count("TriggerEnter Volume"), 2);
        }
    }
}

TEST_F(TriggerTest, NoMessagesWithoutARigidbodyOrAcrossIgnoredPairs) {
    SetUpVolume();
    Object::DestroyImmediate(visitor->GetComponent<Rigidbody>());
    Step(3, 0.02f);
    EXPECT_TRUE(volumeLog->events.empty());
    visitor->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
    Physics::IgnoreCollision(volume, visitor);
    Step(3, 0.02f);
    EXPECT_TRUE(volumeLog->events.empty());
    Physics::IgnoreCollision(volume, visitor, false);
    Step(1, 0.02f);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter Visitor"}));
    // A layer pair switched off stops the pair: it leaves.
    visitor->gameObject()->set_layer(9);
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
    EXPECT_TRUE(Physics::GetIgnoreCollision(crate, floor));
    Step(60);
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
    EXPECT_NEAR(cap->bounds().size().z, 3.0f, 1e-3f);
}

}  // namespace
