// The grabbing humanoid: what is grabbable, no grab while triggered, the drag speeds and the hurt
// after the hold time, the walk to a body once it rests, one body-event subscription at a time,
// and the throw along its facing.
#include "game/ai/PairedPropNpcAI.h"

#include <gtest/gtest.h>

#include <vector>

#include "NpcAIFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/vitals/ThrownProjectile.h"

namespace {

using namespace npctest;
using Ai = PairedPropNpcAI;

// Counts the hurts it deals.
class HurtCountingPairedAI : public PairedPropNpcAI {
    // This subclass is what MakeGrabber creates, so the tests can see each hurt without reading
    // the girl's vitals.
    ENGINE_COMPONENT(HurtCountingPairedAI, PairedPropNpcAI)
public:
    // Recorded before the base call, so the entry exists whatever the hurt then does to the
    // target. The base still runs, which keeps the real behaviour under test.
    void HurtWithDamageRecord(const Ref<GameObject>& target) override {
        hurts.push_back({target, Time::time()});
        PairedPropNpcAI::HurtWithDamageRecord(target);
    }
    struct Hurt {
        Ref<GameObject> target;
        float at;
    };
    std::vector<Hurt> hurts;
};

// No animation plays here. The AI enters its grab state by itself, and the test then sends the
// grab message by hand at the moment the clip would. Until that message nobody is held.
class PairedPropNpcAITest : public NpcAITest {
protected:
    // The NPC at the origin facing +x (or -x).
    Ref<HurtCountingPairedAI> MakeGrabber(bool facePlusX = true) {
        return MakeNpc<HurtCountingPairedAI>(0, 0, {}, facePlusX);
    }
    static void GrabMessage(const Ref<Ai>& ai) {
        // The arguments live on the stack, so they are valid only during the call. There is no
        // sender.
        BasicAnimationEventArgs args{Ai::kGrabMessage};
        ai->OnAnimationEvent(nullptr, &args);
    }
    // A yaw of 90 degrees faces +x and -90 faces -x, as in MakeNpc.
    void Face(vitalstest::Character& c, bool plusX) {
        c.go->transform()->set_rotation(Quaternion::Euler(0, plusX ? 90.0f : -90.0f, 0));
    }
};

TEST_F(PairedPropNpcAITest, AGirlIsGrabbableWithinReachInFrontOrCloseBehind) {
    const Ref<HurtCountingPairedAI> ai = MakeGrabber();
    ai->SetTargetObject(girl.go);
    struct Case {
        float dx, dy;
        bool grabbable;
    };
    // The NPC faces +x, so a negative dx is behind it. In front, 3.9 is within reach and 4.0 is
    // not. Behind, 1.4 is close enough and 3.9 is not. A height difference of 1.9 passes and 2.0
    // fails even at a dx of 1.
    for (const Case& k : {Case{-3.9f, 1.9f, false}, Case{-1.4f, 0.0f, true}, Case{3.9f, 1.9f, true}, Case{4.0f, 0.0f, false},
                          Case{1.0f, 2.0f, false}}) {
        Place(girl, k.dx, k.dy);
        EXPECT_EQ(ai->IsGrabbable(), k.grabbable) << k.dx << ", " << k.dy;
    }
}

TEST_F(PairedPropNpcAITest, WhileTriggeredItChasesButDoesNotGrab) {
    // Two units in front is within reach, so the trigger alone keeps it from grabbing.
    Place(girl, 2.0f);
    const Ref<HurtCountingPairedAI> ai = MakeGrabber();
    ai->SetTriggered(true);
    Frames(3);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Chase);
    EXPECT_TRUE(ai->GetTargetObject().SameHandle(girl.go));
    EXPECT_TRUE(ai->get_HasDestination());
    // Nothing else changes, and one frame later the grab begins.
    ai->SetTriggered(false);
    Frames(1);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Grab);
}

TEST_F(PairedPropNpcAITest, TheGrabDragsAtTheSpeedOfTheGirlsFacingAndHurtsAfterTheHoldTime) {
    struct Case {
        bool girlFacesPlusX;
        float speed;
    };
    // Facing -x the girl looks toward the NPC and is dragged at 2.5. Facing +x, away from it, she
    // is dragged at 1.0.
    for (const Case& k : {Case{false, 2.5f}, Case{true, 1.0f}}) {
        Place(girl, 1.0f);
        Face(girl, k.girlFacesPlusX);
        // Both cases use the same girl, and the drag adds to this offset each frame. Without the
        // reset the second case would start from the first one's distance.
        girl.controller->ClearExternalOffset();
        const Ref<HurtCountingPairedAI> ai = MakeGrabber();
        Frames(2);
        ASSERT_EQ(ai->CurrentStateId(), Ai::Grab);
        GrabMessage(ai);
        EXPECT_TRUE(ai->get_GrabbedController().SameHandle(girl.controller));
        const float start = Time::time();
        Frames(2);
        // Two frames of 0.25 s give 2.5 * 0.5 = 1.25, or 1.0 * 0.5 = 0.5 in the second case.
        EXPECT_NEAR(girl.controller->get_ExternalOffset().x, k.speed * 2 * kDt, 1e-4f) << k.speed;
        // Two frames make 0.5 s, still short of the 0.6 s hold. The third brings 0.75 s and the
        // hurt.
        Frames(1);
        ASSERT_EQ(ai->hurts.size(), 1u) << k.speed;
        EXPECT_TRUE(ai->hurts[0].target.SameHandle(girl.go));
        EXPECT_NEAR(ai->hurts[0].at - start, 0.75f, 1e-4f) << "the first frame past 0.6 s";
        // Removed before the next case, or this NPC would still be there to act on the same girl.
        Object::DestroyImmediate(ai->gameObject());
    }
}

TEST_F(PairedPropNpcAITest, AGrabMessageWithTheGirlNotCloseGoesBackToTheChase) {
    Place(girl, 1.0f);
    const Ref<HurtCountingPairedAI> ai = MakeGrabber();
    Frames(2);
    ASSERT_EQ(ai->CurrentStateId(), Ai::Grab);
    // Three units is near enough to start a grab but too far for the message to take hold, so the
    // two distances must stay separate.
    Place(girl, 3.0f);
    GrabMessage(ai);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Chase);
    EXPECT_FALSE(ai->get_GrabbedController().IsSet());
}

TEST_F(PairedPropNpcAITest, ItWalksToTheGirlsBodyOnlyOnceTheBodyRestsAndHearsOnlyTheLastGrabbed) {
    Place(girl, 1.0f);
    // The fox stands close as well, so that the first message really takes hold of it.
    Place(fox, 1.2f);
    const Ref<HurtCountingPairedAI> ai = MakeGrabber();
    Frames(2);
    // A grab of the fox first, then of the girl: only her body counts.
    ai->SetTargetObject(fox.go);
    GrabMessage(ai);
    // With the given target cleared, the second message takes the girl instead, as the assertion
    // below confirms.
    ai->SetTargetObject(Ref<GameObject>());
    GrabMessage(ai);
    ASSERT_TRUE(ai->get_GrabbedController().SameHandle(girl.controller));
    // One second is past the 0.6 s hold counted from the second grab. A hold left over from the
    // first would have added a second hurt.
    Frames(4);
    ASSERT_EQ(ai->hurts.size(), 1u) << "the second grab restarted the hold";
    const Ref<GameObject> foxBody = GameObject::Create("Fox body");
    foxBody->AddComponent<Rigidbody>();
    ReplacementBodyEventArgs foxArgs(foxBody);
    // Raised by hand with the fox's controller as the sender. The grab of the girl must have
    // dropped this subscription, or the fox's body would become the anchor.
    fox.controller->ReplacementBodySpawned(fox.controller.get(), &foxArgs);
    EXPECT_FALSE(ai->get_BodyAnchor().IsSet()) << "the fox's event is left";
    const Ref<GameObject> body = GameObject::Create("Girl body");
    body->transform()->set_position(Vector3(3, 0, 0));
    const Ref<Rigidbody> part = body->AddComponent<Rigidbody>();
    // Without this, falling would add speed and the body would not move at exactly the velocity
    // set below.
    part->set_useGravity(false);
    ReplacementBodyEventArgs args(body);
    girl.controller->ReplacementBodySpawned(girl.controller.get(), &args);
    ASSERT_TRUE(ai->get_BodyAnchor().SameHandle(body->transform()));
    // Resting is slower than 0.1.
    for (const float speed : {0.2f, 0.1f}) {
        // The limit is strict: at exactly 0.1 the body still counts as moving.
        part->set_velocity(Vector3(speed, 0, 0));
        Frames(1);
        EXPECT_EQ(ai->CurrentStateId(), Ai::Grab) << "still sliding at " << speed;
    }
    part->set_velocity(Vector3::zero);
    Frames(1);
    EXPECT_EQ(ai->CurrentStateId(), Ai::WalkToBody);
    EXPECT_FLOAT_EQ(ai->get_SpeedScale(), ai->approachSpeedScale);
    // Exactly one handler remains after two grabs, and destroying the NPC must remove it, or the
    // girl's event would go on calling an object that is gone.
    EXPECT_EQ(girl.controller->ReplacementBodySpawned.Count(), 1u);
    Object::DestroyImmediate(ai->gameObject());
    EXPECT_EQ(girl.controller->ReplacementBodySpawned.Count(), 0u);
    EXPECT_EQ(fox.controller->ReplacementBodySpawned.Count(), 0u);
}

TEST_F(PairedPropNpcAITest, AThrowFacingMinusXGoesTowardMinusXAtTheThrowAngle) {
    Ref<GameObject> prefab = GameObject::Create("PickupPrefab");
    // Inactive before the component is added, so the template itself does not wake and fly.
    prefab->SetActive(false);
    prefab->AddComponent<MovingPickup>();
    for (const bool plusX : {true, false}) {
        const Ref<HurtCountingPairedAI> ai = MakeGrabber(plusX);
        ai->projectilePrefab = prefab;
        const Ref<MovingPickup> p = ai->ThrowProjectileAt(1, 2, 0);
        ASSERT_TRUE(p);
        // The facing flips only the horizontal part: x is about 0.906 or -0.906, while y stays at
        // about 0.423 both ways.
        EXPECT_NEAR(p->direction.x, (plusX ? 1.0f : -1.0f) * std::cos(25.0f * Mathf::Deg2Rad), 1e-4f);
        EXPECT_NEAR(p->direction.y, std::sin(25.0f * Mathf::Deg2Rad), 1e-4f);
        EXPECT_EQ(p->transform()->position(), Vector3(1, 2, 0));
        Object::DestroyImmediate(ai->gameObject());
    }
}

}  // namespace
