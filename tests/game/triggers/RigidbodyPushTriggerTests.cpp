// The gather-and-launch volume: a body entering at the gather point is made kinematic and held on
// the first frame; a second body is drawn in (its depth kept) and announced on every frame it
// touches the held one; the launch frees the held body before pushing it; listeners that destroy
// bodies from inside the announcements are survived.
#include "game/triggers/RigidbodyPushTrigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../characters/vitals/VitalsFixture.h"
#include "VolumeTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace volumetest;

// Lets the physics carry bodies into a gather-and-launch volume and checks what it announces on
// the event bus. The fixture makes the volume and adds its listener before a test makes any body,
// so the first capture is not missed. The listener copies each event into a record with its frame
// number and then runs the test's own action, if set, inside the announcement. The tests step
// frames, then compare the records with the state of the bodies.
struct Announced {
    int frame;
    int kind;
    Ref<GameObject> held, other;
};

class RigidbodyPushTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        volume = MakeVolume<RigidbodyPushTrigger>("Push", Vector3::zero, Vector3(4, 4, 4), [](const Ref<RigidbodyPushTrigger>& v) {
            v->trackOccupants = true;
            const Ref<GameObject> point = GameObject::Create("Point");
            // The point keeps a zero local offset under the volume, so it sits at the origin,
            // where the tests put the body that is to be held.
            point->transform()->SetParent(v->transform(), false);
            v->gatherPoint = point->transform();
        });
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
            auto* push = dynamic_cast<RigidbodyPushEventArgs*>(args);
            ASSERT_NE(push, nullptr);
            EXPECT_TRUE(sender == volume->gameObject());
            announced.push_back({Time::frameCount(), push->Kind, push->Held, push->Other});
            // Called after the record is stored, so an action that destroys one of the bodies
            // cannot cost the test its entry.
            if (onAnnounce) onAnnounce(*push);
        }), GameEventId::RigidbodyPushed);
    }
    // The first physics step comes with the frame whose time reaches the fixed step.
    void StepUntilEntered() {
        // Stops at the first listed occupant, so no later frame adds announcements before the test
        // counts them; after five frames it gives up and leaves the failure to the caller's
        // checks.
        for (int i = 0; i < 5 && volume->OccupantCount() == 0; ++i) Step();
    }
    int Count(int kind) const {
        int n = 0;
        for (const Announced& a : announced) n += a.kind == kind;
        return n;
    }

    Ref<RigidbodyPushTrigger> volume;
    std::vector<Announced> announced;
    std::function<void(RigidbodyPushEventArgs&)> onAnnounce;
};

TEST_F(RigidbodyPushTest, ABodyEnteringAtThePointIsHeldOnTheFirstFrame) {
    const Ref<GameObject> ball = MakeBody("Ball", Vector3::zero, 0.2f, false);
    StepUntilEntered();
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->isKinematic()) << "made kinematic on entry";
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].kind, RigidbodyPushEventArgs::kCaptured);
    EXPECT_TRUE(announced[0].held == ball);
    EXPECT_FALSE(announced[0].other.IsSet());
    EXPECT_TRUE(volume->HasBody());
    EXPECT_EQ(volume->gizmoColor, volume->holdingColor);
}

TEST_F(RigidbodyPushTest, ASecondBodyIsDrawnInAndAnnouncedOnEveryFrameItTouches) {
    // Kinematic already: the volume's switch is shown above.
    const Ref<GameObject> first = MakeBody("First", Vector3::zero);
    StepUntilEntered();
    const Ref<GameObject> second = MakeBody("Second", Vector3(1.5f, 1.0f, 0.1f));
    int touchingFrames = 0;
    // The loop leaves up to 59 of its 120 frames for the second body to travel in from x 1.5
    // before it touches the held one.
    for (int i = 0; i < 120; ++i) {
        const size_t before = announced.size();
        Step();
        // Counts frames, not events, so several announcements within one step still add one.
        if (announced.size() > before) ++touchingFrames;
    }
    EXPECT_EQ(Count(RigidbodyPushEventArgs::kCaptured), 1) << "one body held at a time";
    EXPECT_GT(touchingFrames, 60) << "once they overlap, every frame";
    ASSERT_FALSE(announced.empty());
    EXPECT_TRUE(announced.back().held == first);
    EXPECT_TRUE(announced.back().other == second);
    EXPECT_NEAR(second->transform()->position().x, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(second->transform()->position().z, 0.1f) << "the depth stays";
}

TEST_F(RigidbodyPushTest, TheLaunchFreesTheHeldBodyBeforePushingIt) {
    volume->Launch();
    EXPECT_TRUE(announced.empty()) << "nothing held: no launch, no event";
    const Ref<GameObject> ball = MakeBody("Ball", Vector3::zero, 0.2f, false);
    StepUntilEntered();
    ASSERT_TRUE(volume->HasBody());
    volume->launchForce = 6.0f;
    volume->Launch();
    const Ref<Rigidbody> body = ball->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1].kind, RigidbodyPushEventArgs::kLaunched);
    EXPECT_TRUE(announced[1].held == ball);
    EXPECT_FALSE(volume->HasBody());
    EXPECT_FALSE(volume->Contains(ball)) << "it rejoins only through a new entry or stay";
    // The push shows in the velocity only once the physics has stepped. A kinematic body does not
    // react to forces, so pushing before freeing it would leave y at 0.
    Step();
    EXPECT_GT(body->velocity().y, 1.0f) << "pushed up";
}

TEST_F(RigidbodyPushTest, ListenersMayDestroyBodiesFromInsideTheAnnouncements) {
    const Ref<GameObject> first = MakeBody("First", Vector3::zero, 0.2f, false);
    const Ref<GameObject> second = MakeBody("Second", Vector3(0.05f, 0, 0), 0.2f, false);
    const Ref<GameObject> third = MakeBody("Third", Vector3(-0.05f, 0, 0), 0.2f, false);
    onAnnounce = [&](RigidbodyPushEventArgs& args) {
        // DestroyImmediate takes effect within the call, so the body is gone while the volume is
        // still in the middle of announcing.
        if (args.Kind == RigidbodyPushEventArgs::kTouched) Object::DestroyImmediate(args.Other);
    };
    Step(5);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    EXPECT_TRUE(volume->HasBody());
}

}  // namespace
