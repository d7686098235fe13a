// The replacement body, traversal segments and carried objects.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/AutoparentEventTrigger.h"

using namespace chartest;

namespace {

constexpr int kVolumeLayer = 12;

// The body prefab and the character's skeleton are built with the same child names and nesting,
// which gives the pose copy matching parts to work on. The segment helper serves the traversal
// tests.
class CharacterReplacementTest : public ControllerTest {
protected:
    // The body prefab: a rigid root with a spine and a rigid head below it, far from the level.
    static Ref<GameObject> MakeBodyPrefab() {
        Ref<GameObject> root = GameObject::Create("Body");
        root->transform()->set_position(Vector3(100, 50, 0));
        // Its box clear of the floor where it is spawned.
        root->AddComponent<BoxCollider>()->set_center(Vector3(0, 1, 0));
        // Gravity is off on both rigid parts so that their velocities can be compared with exact
        // expected values after a step.
        root->AddComponent<Rigidbody>()->set_useGravity(false);
        Ref<GameObject> spine = GameObject::Create("Spine");
        spine->transform()->SetParent(root->transform(), false);
        Ref<GameObject> head = GameObject::Create("Head");
        head->transform()->SetParent(spine->transform(), false);
        head->transform()->set_localPosition(Vector3(0, 3, 0));
        head->AddComponent<BoxCollider>();
        head->AddComponent<Rigidbody>()->set_useGravity(false);
        return root;
    }
    // The character's own spine and head, the spine turned and raised.
    static void GiveSkeleton(const Ref<GameObject>& character) {
        // The prefab's spine has no offset or turn of its own, so a spawned spine raised by 1 and
        // turned by 30 degrees can only have got that pose from the character.
        Ref<GameObject> spine = GameObject::Create("Spine");
        spine->transform()->SetParent(character->transform(), false);
        spine->transform()->set_localPosition(Vector3(0, 1, 0));
        spine->transform()->set_localRotation(Quaternion::Euler(0, 0, 30));
        Ref<GameObject> head = GameObject::Create("Head");
        head->transform()->SetParent(spine->transform(), false);
    }
    // A segment whose platform volume (4 wide) is centred at (0, 1, z), with its ground probe
    // reference at the given height.
    Ref<TraversalSegment> MakeSegment(float z, float probeHeight) {
        Ref<BoxCollider> box = MakeBox("Platform volume", Vector3(0, 1, z), Vector3(4, 2, 2), kVolumeLayer);
        box->set_isTrigger(true);
        const Ref<AutoparentEventTrigger> volume = box->gameObject()->AddComponent<AutoparentEventTrigger>();
        Ref<GameObject> go = GameObject::Create("Segment");
        const Ref<TraversalSegment> segment = go->AddComponent<TraversalSegment>();
        // Both references are in place before the step below, so whatever the segment does in its
        // first frame already finds them.
        segment->platformTrigger = volume;
        Ref<GameObject> reference = GameObject::Create("Probe reference");
        reference->transform()->set_position(Vector3(0, probeHeight, z));
        segment->groundProbeReference = reference->transform();
        Step();
        return segment;
    }
};

}  // namespace

// Spawning hides the character and puts the body in its place. The event, the returned handle and
// the controller's stored handle must all name the same object.
TEST_F(CharacterReplacementTest, ABodyIsSpawnedOnceInThePoseAndWithTheVelocityOfTheHiddenCharacter) {
    Character c = Standing(0.0f, false, [](TestCharacter& t) {
        t.walkVelocity = Vector3(-1.0f, 0, 0);
        t.mayLeaveBody = true;
    });
    GiveSkeleton(c.go);
    c.controller->replacementPrefab = MakeBodyPrefab();
    // The velocity is tracked over time, so the character has to walk for a while before there is
    // anything to hand over.
    Step(30);
    c.controller->replacementVelocityScale = 0.5f;
    const Vector3 velocity = c.controller->GetTrackedVelocity() * 0.5f;
    // Guards the later comparisons: with a tracked velocity near zero, a body that inherited
    // nothing would pass them too.
    ASSERT_LT(velocity.x, -0.2f);
    std::vector<Ref<GameObject>> heard;
    c.controller->ReplacementBodySpawned += [&](CharacterAnimBase* sender, ReplacementBodyEventArgs* args) {
        EXPECT_EQ(sender, c.controller.get());
        heard.push_back(args->Body);
    };
    // No force and no direction: what the parts get is the scaled velocity plus a small fixed
    // push, checked after the next step.
    const Ref<GameObject> body = c.controller->SpawnReplacementBody(0.0f, Vector3::zero);
    ASSERT_TRUE(body);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].SameHandle(body));
    EXPECT_TRUE(c.controller->get_ReplacementBody() == body);
    EXPECT_FALSE(c.go->activeSelf());
    EXPECT_TRUE(body->transform()->parent() == GameManager::get_ExistingInstance()->get_ContainerB()->transform());
    EXPECT_EQ(body->transform()->position(), c.Position());
    EXPECT_EQ(body->transform()->rotation(), c.go->transform()->rotation());
    const Ref<Transform> spine = body->transform()->GetChild(0);
    EXPECT_EQ(spine->position(), c.go->transform()->GetChild(0)->position());
    EXPECT_EQ(spine->rotation(), c.go->transform()->GetChild(0)->rotation());
    const std::vector<Ref<Rigidbody>> parts = body->GetComponentsInChildren<Rigidbody>(true);
    // The root and the head carry rigid bodies and the spine does not, so two are expected.
    ASSERT_EQ(parts.size(), 2u);
    // Exact equality holds here because no physics step has run since the spawn and the small push
    // has not acted yet.
    for (const Ref<Rigidbody>& part : parts) EXPECT_EQ(part->velocity(), velocity);

    // A second spawn answers none and leaves everything as it is.
    EXPECT_FALSE(c.controller->SpawnReplacementBody(1.0f, Vector3::up).IsSet());
    EXPECT_EQ(heard.size(), 1u);

    // At rest, each part gets only the small push of (0.1, 0.1, 0.1) on top of the velocity.
    Step();
    for (const Ref<Rigidbody>& part : parts) {
        // The push is a force over one fixed step, not an impulse. With a mass of 1 and a step of
        // 0.02 s it would add 0.1 * 0.02 = 0.002 on each axis.
        const Vector3 expected = velocity + Vector3(0.1f, 0.1f, 0.1f) / part->mass() * Time::fixedDeltaTime();
        EXPECT_LT(Vector3::Distance(part->velocity(), expected), 1e-4f);
    }
    c.controller->DestroyReplacementBody();
    EXPECT_FALSE(c.controller->get_ReplacementBody().IsSet());
    // The controller drops its handle at once, but the object itself is gone only after the step.
    Step();
    EXPECT_FALSE(body);
}

// With a force given, the velocity change is force / mass with no step time in it: 4 upward on a
// mass of 1 would give 4. The second character then covers the two refusals one at a time.
TEST_F(CharacterReplacementTest, AForceIsAnImpulseAlongTheDirectionAndNoBodyComesWithoutLeave) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.mayLeaveBody = true; });
    c.controller->replacementPrefab = MakeBodyPrefab();
    const Ref<GameObject> body = c.controller->SpawnReplacementBody(4.0f, Vector3::up);
    ASSERT_TRUE(body);
    Step();
    const Ref<Rigidbody> root = body->GetComponent<Rigidbody>();
    EXPECT_NEAR(root->velocity().y, 4.0f / root->mass(), 1e-3f);

    Character d = Standing(4.0f);
    // The prefab is supplied first so that the missing leave is the sole reason for the refusal.
    // Afterwards the leave is granted and the prefab removed, which swaps the reasons.
    d.controller->replacementPrefab = MakeBodyPrefab();
    EXPECT_FALSE(d.controller->SpawnReplacementBodyAtRest().IsSet()) << "not in the state that leaves a body";
    EXPECT_TRUE(d.go->activeSelf());
    d.controller->mayLeaveBody = true;
    d.controller->replacementPrefab = nullptr;
    EXPECT_FALSE(d.controller->SpawnReplacementBodyAtRest().IsSet()) << "no prefab";
}

// While traversal is disabled, entering a segment puts no load on it and moving to the point
// leaves the position and the animator alone. The same move after enabling shows that the switch
// was what held it back.
TEST_F(CharacterReplacementTest, TraversalCallsChangeNothingWithoutTraversal) {
    Character c = Standing();
    const Ref<TraversalSegment> segment = MakeSegment(0.0f, 5.0f);
    Ref<GameObject> target = GameObject::Create("Traversal point");
    target->transform()->set_position(Vector3(2, 3, 0));
    c.controller->set_TraversalTarget(target->transform());
    const Vector3 before = c.Position();
    c.controller->EnterTraversal(segment);
    c.controller->MoveToTraversalPoint(true);
    EXPECT_FALSE(c.controller->HasCurrentTraversal());
    EXPECT_EQ(segment->get_Load(), 0.0f);
    EXPECT_FALSE(c.controller->TraversalExitTest());
    EXPECT_EQ(c.Position(), before);
    EXPECT_FALSE(c.animator->GetBool(CharacterAnimBase::kTraversalParameter));

    c.controller->Traversal().traversalEnabled = true;
    // The target at (2, 3) lies to the right and above, so both coordinates must grow. No segment
    // has been entered by now, so this move does not depend on a current traversal.
    c.controller->MoveToTraversalPoint(true);
    EXPECT_GT(c.Position().x, before.x);
    EXPECT_GT(c.Position().y, before.y);
}

// The volume spans x from -2 to 2. At the centre, full downward input leaves when the probe at
// height 5 finds no floor, but not when it starts at height 1 and the floor blocks that end. An
// input of -0.4 is too weak to count as down, and at x = -1.8, 0.2 from the edge, the character
// stays with no input.
TEST_F(CharacterReplacementTest, PushingDownInTheCentralBandLeavesOnlyOverAClearEnd) {
    struct Case {
        const char* name;
        float x;            // the character's place along the 4-wide volume centred at 0
        float inputY;
        float probeHeight;  // low: the floor is under the ground probe (a blocked end)
        bool leaves;
    };
    for (const Case& k : {Case{"band, down, blocked end", 0.0f, -1.0f, 1.0f, false},
                          Case{"band, down, clear end", 0.0f, -1.0f, 5.0f, true},
                          Case{"band, not down", 0.0f, -0.4f, 5.0f, false},
                          Case{"side strip facing along", -1.8f, 0.0f, 5.0f, false}}) {
        Character c = MakeCharacter(Vector3(k.x, kRadius * 0.1f, 0), true, [](TestCharacter& t) { t.Traversal().traversalEnabled = true; });
        // Lets the character settle on the floor before the segment appears around it.
        Step(20);
        Ref<TraversalSegment> segment = MakeSegment(0.0f, k.probeHeight);
        Ref<GameObject> end = GameObject::Create("Approach A");
        end->transform()->set_position(Vector3(3, 0, 0));
        segment->approachPointA = end->transform();
        c.controller->EnterTraversal(segment);
        ASSERT_TRUE(c.controller->HasCurrentTraversal());
        // Entering puts the controller's load on the segment, and ExitTraversal below takes it
        // back to 0, whatever the exit test answered.
        EXPECT_EQ(segment->get_Load(), c.controller->Traversal().traversalLoad);
        c.controller->set_InputY(k.inputY);
        EXPECT_EQ(c.controller->TraversalExitTest(), k.leaves) << k.name;
        c.controller->ExitTraversal(segment);
        EXPECT_EQ(segment->get_Load(), 0.0f);
        // Destroyed immediately because the next case builds its character and volume in the same
        // place, where leftovers would overlap them.
        for (const Ref<GameObject>& go : {c.go, segment->gameObject(), segment->platformTrigger->gameObject(), end})
            Object::DestroyImmediate(go);
    }
}

// Each call compares the object's position with the one stored by the call before. A difference in
// x marks a pending move, and the next step turns it into an external offset.
TEST_F(CharacterReplacementTest, ACarriedObjectMovesTheCharacterAlongOnlyWhenItMovedInX) {
    Character c = Standing();
    Ref<BoxCollider> crate = MakeBox("Crate", Vector3(1, 0.5f, 0), Vector3(1, 1, 1));
    // Kinematic, so the crate moves just where the test puts it and the offsets stay exact.
    crate->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
    ControllerColliderHit hit;
    hit.gameObject = crate->gameObject();
    hit.transform = crate->transform();
    hit.collider = crate;
    // The first contact has nothing to compare with and gives the starting position, (1, 0.5, 0).
    c.controller->TrackCarriedObject(hit);
    crate->transform()->set_position(Vector3(1, 3.5f, 0));
    c.controller->TrackCarriedObject(hit);
    // Emptied so that the offset read after the step can come from the carried object alone.
    c.controller->ClearExternalOffset();
    Step();
    EXPECT_EQ(c.controller->get_ExternalOffset().y, 0.0f) << "a move without x is not applied";
    EXPECT_TRUE(c.controller->carriedPending == false);
    crate->transform()->set_position(Vector3(1.25f, 3.5f, 0));
    // The stored position moved along with the skipped lift, so the difference is (1.25 - 1, 3.5 -
    // 3.5, 0) = (0.25, 0, 0) and the earlier rise of 3 does not come back.
    c.controller->TrackCarriedObject(hit);
    EXPECT_TRUE(c.controller->carriedPending);
    // The next frame's update adds it to the external offset once.
    Step();
    EXPECT_LT(Vector3::Distance(c.controller->get_ExternalOffset(), Vector3(0.25f, 0, 0)), 1e-5f);
    // The flag is cleared once the move has been applied, which keeps later updates from adding
    // the same 0.25 again.
    EXPECT_FALSE(c.controller->carriedPending);
}
