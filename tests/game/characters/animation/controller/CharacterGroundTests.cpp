// After the animator: ground parenting and tagged ground bodies, attraction points, the
// character target points, and the probes ahead of the character.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterTestSupport.h"
#include "engine/object/Layers.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/level/paths/TargetPoint.h"

using namespace chartest;

namespace {

// The fixture extends the shared controller fixture with a tag for ground that may be pushed and
// with a gravity-free body to stand on. A test places a character, runs enough steps for it to
// settle on the ground, then arranges an obstacle, point or platform next to it. The result is
// read either from the state the next steps leave behind or from one controller method called
// directly, so the arrangement has to come after the settling.
class CharacterGroundTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Added again for each test, because TearDown resets the tag table.
        Tags::AddTag(CharacterAnimBase::kPushedGroundTag);
    }
    void TearDown() override {
        ControllerTest::TearDown();
        Tags::ResetForTests();
    }
    // A body floating without gravity, its top at `top`.
    Ref<Rigidbody> MakeRaft(float x, float top, bool kinematic = false) {
        // The box is 0.5 thick, so its centre lies 0.25 under the requested top: a top of 2.0 puts
        // the centre at 1.75.
        Ref<BoxCollider> box = MakeBox("Raft", Vector3(x, top - 0.25f, 0), Vector3(3, 0.5f, 2));
        Ref<Rigidbody> body = box->gameObject()->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_isKinematic(kinematic);
        body->set_constraints(122);  // held in x and z, no rotation: only y is free
        return body;
    }
};

}  // namespace

// The push is a force, so the raft's mass and one fixed step turn it into the speed that is
// compared. With gravity off and x and z held, nothing else in the setup is meant to change that
// speed, and the untagged raft must stay at rest.
TEST_F(CharacterGroundTest, ACharacterPushesATaggedBodyUnderfootDownByTenTimesTheScale) {
    struct Case {
        bool tagged;
        float scale;
        float push;
    };
    float x = -10.0f;
    // x runs -5, 0, 5 and a raft is 3 wide, which leaves 2 between neighbours.
    for (const Case& k : {Case{true, 1.0f, 10.0f}, Case{true, 2.0f, 20.0f}, Case{false, 1.0f, 0.0f}}) {
        // Kinematic while the character settles, so its weight and landing cannot set the raft
        // moving before the measured push.
        const Ref<Rigidbody> raft = MakeRaft(x += 5.0f, 2.0f, true);
        Character c = MakeCharacter(Vector3(x, 2.0f + kRadius * 0.1f, 0), true,
                                    [&](TestCharacter& t) { t.Ground().contactPushScale = k.scale; });
        Step(20);
        ASSERT_TRUE(c.motor->IsGroundedFree());
        // The body turns dynamic and gets its tag only after the settling steps, so the speed read
        // below starts from zero and holds no earlier pushes.
        raft->set_isKinematic(false);
        if (k.tagged) raft->gameObject()->set_tag(CharacterAnimBase::kPushedGroundTag);
        // One frame's push (its late update), integrated by the next physics step.
        Step(2);
        // For a scale of 2 the expected speed is -20 / mass * fixed step, twice that of scale 1.
        EXPECT_NEAR(raft->velocity().y, -k.push / raft->mass() * Time::fixedDeltaTime(), 2e-3f) << k.tagged << k.scale;
    }
}

TEST_F(CharacterGroundTest, JumpingOffAPlatformThatDoesNotLetGoKeepsTheParent) {
    struct Case {
        bool detach;
        bool keepsPlatform;
    };
    float x = -10.0f;
    for (const Case& k : {Case{false, true}, Case{true, false}}) {
        const Ref<Rigidbody> platform = MakeRaft(x += 6.0f, 1.0f, true);
        // The volume on the platform makes the character a child of the platform while it stands
        // there. Its detachWhenOffGround decides whether that ends once the character is in the
        // air.
        const Ref<AutoparentCharacter> volume = platform->gameObject()->AddComponent<AutoparentCharacter>();
        volume->detachWhenOffGround = k.detach;
        Character c = MakeCharacter(Vector3(x, 1.0f + kRadius * 0.1f, 0));
        Step(20);
        // Both the controller's ground parent and the transform's parent are checked, before and
        // after, since they are separate records that have to agree.
        ASSERT_TRUE(c.controller->get_GroundParent() == platform->gameObject());
        ASSERT_TRUE(c.go->transform()->parent() == platform->transform());

        // Setting the flag stands for the jump itself; one step is enough for the parenting to
        // react.
        c.controller->airborneFlag = true;
        Step();
        // A character that is let go is not left without a parent: it moves under this container,
        // and the container also becomes its ground parent.
        const Ref<GameObject> root = GameManager::get_ExistingInstance()->get_ContainerB();
        EXPECT_TRUE(c.go->transform()->parent() == (k.keepsPlatform ? platform->transform() : root->transform())) << k.detach;
        EXPECT_TRUE(c.controller->get_GroundParent() == (k.keepsPlatform ? platform->gameObject() : root)) << k.detach;
    }
}

TEST_F(CharacterGroundTest, AttractionWithAnyInputMovesNothingButStillCaptures) {
    struct Case {
        float input;
        bool pulled;
    };
    float x = -10.0f;
    for (const Case& k : {Case{0.5f, false}, Case{0.0f, true}}) {
        Character c = Standing(x += 6.0f, true, [](TestCharacter& t) {
            t.Ground().attractionEnabled = true;
            t.underwater = true;
        });
        // Both cases run with the motor overridden, so the input on the next line is the only
        // difference between them.
        c.controller->set_IsMotorOverridden(true);
        c.controller->Input().x = k.input;
        Ref<GameObject> pointObject = GameObject::Create("Attractor");
        // One to the right and one up, so a working pull has to show as a positive x and a
        // positive y.
        pointObject->transform()->set_position(c.controller->GetMotorPosition() + Vector3(1, 1, 0));
        const Ref<CharacterAttractorPoint> point = pointObject->AddComponent<CharacterAttractorPoint>();
        Step();
        EXPECT_TRUE(point->get_CapturedCharacter() == c.go) << k.input;
        EXPECT_GT(c.controller->get_AttractionWeight(), 0.1f);
        // Just captured, a character below its point is not pulled for half a second.
        EXPECT_EQ(c.controller->get_ExternalOffset(), Vector3::zero) << k.input;
        // 35 frames at 60 a second are 0.58 s, just past the half second in which a fresh capture
        // is not pulled.
        Step(35);
        const Vector3 pull = c.controller->get_ExternalOffset();
        EXPECT_EQ(pull.x > 0.0f && pull.y > 0.0f, k.pulled) << k.input;
        if (!k.pulled) EXPECT_EQ(pull, Vector3::zero);
        // Destroyed at once, so the next case's character meets only its own point.
        Object::DestroyImmediate(pointObject);
    }
}

TEST_F(CharacterGroundTest, TheNearestTargetPointMeantForTheCharacterAheadOfItWeighs) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Ground().characterTargetsEnabled = true; });
    // The `object` field names the character a point is meant for. The search has to compare it,
    // as the first point below shows.
    const auto point = [&](Vector3 at, const Ref<GameObject>& forWhom) {
        Ref<GameObject> go = GameObject::Create("Target");
        go->transform()->set_position(at);
        Ref<CharacterTargetPoint> p = go->AddComponent<CharacterTargetPoint>();
        p->object = forWhom;
        return p;
    };
    Ref<CharacterTargetPoint> found;
    // With no points in the scene the weight is 0, the same answer as for a point behind the
    // character.
    EXPECT_EQ(c.controller->FindCharacterTarget(found), 0.0f);
    // The closest of the three, but meant for another object: a search by distance alone would
    // return it.
    const Ref<CharacterTargetPoint> someoneElse = point(c.Position() + Vector3(0.5f, 0, 0), GameObject::Create("Other"));
    const Ref<CharacterTargetPoint> far = point(c.Position() + Vector3(3, 0, 0), c.go);
    // Created after the farther one, so taking the first match instead of the nearest would fail.
    const Ref<CharacterTargetPoint> near = point(c.Position() + Vector3(2, 0, 0), c.go);
    const float w = c.controller->FindCharacterTarget(found);
    EXPECT_TRUE(found == near);
    // Two ahead, weighed 1 - 2 / 5 on the default curve, times clamp01 of the offset along the facing.
    EXPECT_NEAR(w, near->GetWeight(c.Position()), 1e-5f);
    EXPECT_TRUE(c.controller->get_HasCharacterTarget());
    // Turned to face -x, the character has the same points at a negative offset along its facing.
    // The clamp makes that 0, and the weight with it.
    c.go->transform()->set_rotation(Quaternion::Euler(0, -90, 0));
    EXPECT_EQ(c.controller->FindCharacterTarget(found), 0.0f) << "behind the character";
    EXPECT_FALSE(c.controller->get_HasCharacterTarget());
    (void)someoneElse;
    (void)far;
}

// The test makes its own sphere cast for the contact point, then checks how far in front of it the
// controller puts its wall target: the 0.25 sphere radius for an upright wall, 1.0 more for one
// slanted by 45 degrees.
TEST_F(CharacterGroundTest, AWallCastStopsARadiusShortAndASlantedWallByTheCastHeightMore) {
    struct Case {
        float slant;
        float back;
    };
    float z = -4.5f;
    for (const Case& k : {Case{0.0f, 0.25f}, Case{45.0f, 1.25f}}) {
        // Lanes 3 apart with walls 1.5 deep: no cast can meet the other case's wall.
        z += 3.0f;
        Character c = MakeCharacter(Vector3(0, kRadius * 0.1f, z));
        Step(20);
        const Vector3 origin = c.Position() + Vector3(0, c.controller->Ground().castHeight, 0);
        // The wall is 1 wide and centred at 1.1, so its upright face is at 0.6. A sphere of 0.25
        // starting near x = 0 touches it after 0.35, inside the 0.525 cast.
        MakeBox("Wall", Vector3(1.1f, 1.0f, z), Vector3(1, 4, 1.5f), 0, Vector3(0, 0, k.slant));
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(origin, 0.25f, Vector3::right, hit, 0.525f, PhysicsLayerMasks::get_DefaultCollisionMask()));
        // Confirms the slant before it is relied on: an upright wall's normal points straight back
        // at the cast, 180 degrees, and a 45 degree slant leaves 135.
        EXPECT_NEAR(Vector3::Angle(Vector3::right, hit.normal), 180.0f - k.slant, 0.5f);
        ASSERT_TRUE(c.controller->CastForwardFrom(1.0f)) << k.slant;
        EXPECT_NEAR(hit.point.x - c.controller->get_WallTarget().x, k.back, 1e-3f) << k.slant;
        EXPECT_FALSE(c.controller->CastForwardFrom(0.01f)) << "too short to reach the wall";
    }
}

// The push points away from the obstacle and is 1 a second. An obstacle behind the character, or
// one whose face is 1.2 ahead, gives none.
TEST_F(CharacterGroundTest, TheForwardProbeOnlyEverPushesBackFromTheObstacle) {
    struct Case {
        bool facingRight;
        float obstacleX;  // the obstacle face nearest the character
        float push;
    };
    float z = -2.5f;
    for (const Case& k : {Case{true, 0.4f, -1.0f}, Case{false, -0.4f, 1.0f}, Case{true, -0.4f, 0.0f}, Case{true, 1.2f, 0.0f}}) {
        z += 1.0f;
        Character c = MakeCharacter(Vector3(0, kRadius * 0.1f, z), k.facingRight);
        Ref<GameObject> origin = GameObject::Create("Probe");
        // Attached without keeping its world position, so the local position set next is measured
        // from the character and turns with it.
        origin->transform()->SetParent(c.go->transform(), false);
        origin->transform()->set_localPosition(Vector3(0, 1.0f, 0));
        c.controller->Ground().probeOrigin = origin->transform();
        Step(20);
        const float half = 0.5f;
        // The centre lies half a width beyond the near face: a face at 0.4 gives 0.9, one at -0.4
        // gives -0.9.
        MakeBox("Obstacle", Vector3(k.obstacleX + (k.obstacleX > 0 ? half : -half), 1.0f, z), Vector3(1, 2, 0.8f));
        // The settling steps may have left an offset; cleared, it holds what this one probe adds.
        c.controller->ClearExternalOffset();
        c.controller->ProbeAhead();
        EXPECT_NEAR(c.controller->get_ExternalOffset().x, k.push * Time::deltaTime(), 1e-6f) << k.facingRight << k.obstacleX;
    }
}

TEST_F(CharacterGroundTest, AStepIntoAWallAlongTheTrackedMotionIsUndone) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.walkVelocity = Vector3(1.0f, 0, 0); });
    // Half a second of walking builds up the tracked velocity, which gives the direction checked
    // for a wall.
    Step(30);
    ASSERT_GT(c.controller->GetTrackedVelocity().x, 0.5f);
    const Vector3 cached = c.controller->get_LastPosition();
    // Its near face is 0.4 ahead of the character, half of the box's width in front of the centre
    // at 0.9.
    MakeBox("Wall", c.Position() + Vector3(0.9f, 1.0f, 0), Vector3(1, 2, 2));
    c.go->transform()->set_position(cached + Vector3(0.05f, 0, 0));
    c.controller->RevertIfBlockedAhead();
    // Compared exactly: the step is undone by going back to the stored position, not by
    // subtracting a movement.
    EXPECT_EQ(c.Position(), cached);
}

TEST_F(CharacterGroundTest, AWallTheCastStartsInKeepsTheCharacterWhereItStands) {
    // The cast reports such a wall without a point: the wall target is the character itself,
    // not the world's origin.
    Character c = Standing(5.0f);
    // The box reaches from 0.2 behind the character to 0.4 ahead and from 0.5 to 1.5 in height, so
    // the cast begins inside it.
    MakeBox("Wall", c.Position() + Vector3(0.1f, 1.0f, 0), Vector3(0.6f, 1, 2));
    ASSERT_TRUE(c.controller->CastForwardFrom(1.0f));
    EXPECT_EQ(c.controller->get_WallTarget(), c.Position());
}
