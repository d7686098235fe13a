// The moving-platform volume: loose bodies parented and given back, characters handed to their
// controllers and reported.
#include "game/characters/vitals/AutoparentCharacter.h"

#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "engine/physics/Joint.h"

using namespace chartest;

namespace {

// The volume is a child of a lift at x = 20, so the target it resolves is a different object from
// the one that carries the trigger. The tests call OnTriggerEnter, OnTriggerStay and OnTriggerExit
// by hand, and the bodies they pass start far away at x = -20.
class AutoparentCharacterTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Ref<GameObject> lift = GameObject::Create("Lift");
        lift->transform()->set_position(Vector3(20, 0, 0));
        Ref<GameObject> volume = GameObject::Create("Volume");
        // With false the volume keeps its local position, so it lands on the lift instead of
        // staying at the world origin.
        volume->transform()->SetParent(lift->transform(), false);
        volume->set_layer(12);
        Ref<BoxCollider> box = volume->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        platform = volume->AddComponent<AutoparentCharacter>();
        // Every object outside the trigger layer passes the filter.
        platform->options = TriggerBase::kExcludeLayer;
        // Each report is stored in order, as 1 for an attach and 0 for a detach, so a test can
        // compare the whole sequence.
        platform->OccupantChanged += [this](AutoparentCharacter* sender, AutoparentEventArgs* args) {
            EXPECT_EQ(sender, platform.get());
            reports.push_back(args->Attached);
        };
        Step();
    }
    // Whether a body is kinematic or has a joint decides which path the volume takes. Gravity is
    // off so that a body does not fall while a test steps.
    Ref<BoxCollider> MakeBody(const char* name, bool kinematic, bool jointed) {
        Ref<BoxCollider> box = MakeBox(name, Vector3(-20, 10, 0), Vector3(1, 1, 1));
        Ref<Rigidbody> body = box->gameObject()->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_isKinematic(kinematic);
        if (jointed) box->gameObject()->AddComponent<FixedJoint>();
        return box;
    }

    Ref<AutoparentCharacter> platform;
    std::vector<int> reports;
};

}  // namespace

TEST_F(AutoparentCharacterTest, TheVolumeResolvesItsTargetAndMeasuresThePlatform) {
    EXPECT_TRUE(platform->HasTarget());
    EXPECT_TRUE(platform->Target() == platform->transform()->parent());
    EXPECT_TRUE(platform->GetComponent<VelocityTracker>());
    EXPECT_EQ(platform->PlatformVelocity(), Vector3::zero);
    // The tracker measures movement between steps, so the velocity stays zero until the step after
    // this move. The move has a y part so that the XZ variant has something to drop.
    platform->Target()->set_position(platform->Target()->position() + Vector3(0.5f, 0.25f, 0));
    Step();
    EXPECT_GT(platform->PlatformVelocity().x, 0.0f);
    EXPECT_GT(platform->PlatformVelocity().y, 0.0f);
    EXPECT_EQ(platform->PlatformVelocityXZ().y, 0.0f);
}

TEST_F(AutoparentCharacterTest, ALooseBodyIsParentedAndRestoredQuietlyAndParentedAgainWhenItComesBack) {
    const Ref<BoxCollider> crate = MakeBody("Crate", false, false);
    // A parent of its own lets the test tell a real restore from merely clearing the parent.
    Ref<GameObject> shelf = GameObject::Create("Shelf");
    crate->transform()->SetParent(shelf->transform());
    // The second visit would fail if the first exit left a stale record of the crate or forgot its
    // old parent.
    for (int visit = 0; visit < 2; ++visit) {
        platform->OnTriggerEnter(crate);
        EXPECT_TRUE(crate->transform()->parent() == platform->Target()) << visit;
        EXPECT_TRUE(platform->IsHoldingBody(crate->attachedRigidbody()));
        platform->OnTriggerExit(crate);
        EXPECT_TRUE(crate->transform()->parent() == shelf->transform()) << visit;
        EXPECT_FALSE(platform->IsHoldingBody(crate->attachedRigidbody()));
    }
    // Two enters and two exits raised no event: a loose body is parented without a report.
    EXPECT_TRUE(reports.empty());

    platform->charactersOnly = true;
    platform->OnTriggerEnter(crate);
    EXPECT_TRUE(crate->transform()->parent() == shelf->transform()) << "volumes for characters only";
}

TEST_F(AutoparentCharacterTest, KinematicAndJointedBodiesGoThePathOfCharactersAndAreReported) {
    // Each round sets exactly one of the two conditions: first kinematic without a joint, then
    // jointed but not kinematic. Either one alone must keep the body from being parented.
    for (const bool jointed : {false, true}) {
        reports.clear();
        const Ref<BoxCollider> body = MakeBody(jointed ? "Jointed" : "Kinematic", !jointed, jointed);
        platform->OnTriggerEnter(body);
        EXPECT_FALSE(body->transform()->parent().IsSet()) << jointed;
        // Its exit is not reported: it has no controller to unlink.
        platform->OnTriggerExit(body);
        EXPECT_EQ(reports, (std::vector<int>{1})) << jointed;
    }
    reports.clear();
    // A kinematic body gave a report of 1 above, so an empty list here shows that the filter is
    // asked first.
    platform->options = 0;
    platform->OnTriggerEnter(MakeBody("Refused", true, false));
    EXPECT_TRUE(reports.empty()) << "a body the filter refuses";
}

TEST_F(AutoparentCharacterTest, ACharacterIsLinkedByItsControllerAndNotUnlinkedWhileItHangs) {
    struct Case {
        bool blocking;
        bool unlinked;
    };
    float x = -12.0f;
    for (const Case& k : {Case{true, false}, Case{false, true}}) {
        reports.clear();
        // The characters stand at x = -8 and x = -4, since the first is still in the scene when
        // the second is made.
        Character c = Standing(x += 4.0f);
        const Ref<Collider> capsule = c.go->GetComponent<CapsuleCollider>();
        platform->OnTriggerEnter(capsule);
        ASSERT_TRUE(c.controller->get_CurrentPlatform() == platform);
        EXPECT_TRUE(c.go->transform()->parent() == platform->Target());
        // The state is set after the enter, so the link exists in both cases and only the exit
        // depends on it. State 16 holds the link and the reports stay {1}; state 0 lets go and
        // they become {1, 0}.
        c.controller->SetCurrentRecord(CharacterAnimBase::StateHash(k.blocking ? 16 : 0));
        platform->OnTriggerExit(capsule);
        EXPECT_EQ(!c.controller->get_CurrentPlatform().IsSet(), k.unlinked) << k.blocking;
        EXPECT_EQ(reports, k.unlinked ? (std::vector<int>{1, 0}) : (std::vector<int>{1})) << k.blocking;
    }
}

TEST_F(AutoparentCharacterTest, StaysRepeatTheLinkOnlyWhenAsked) {
    for (const bool reattach : {false, true}) {
        Character c = Standing(reattach ? -4.0f : -8.0f);
        platform->reattachOnStay = reattach;
        // The flag makes the enter fail, so a link found later can come only from the stay.
        c.controller->Ground().PlatformAttachDisabled = true;
        const Ref<Collider> capsule = c.go->GetComponent<CapsuleCollider>();
        platform->OnTriggerEnter(capsule);
        // The controller refused the link; a stay tries again only with reattachOnStay.
        c.controller->Ground().PlatformAttachDisabled = false;
        platform->OnTriggerStay(capsule);
        EXPECT_EQ(c.controller->get_CurrentPlatform().IsSet(), reattach);
    }
}
