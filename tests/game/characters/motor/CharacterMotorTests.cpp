// The character motor stepped frame by frame against boxes: gravity and landing, steps and
// walls, edge slides, slopes, overlaps, one-way platforms, modes, and callbacks that destroy
// what the motor is working on.
#include "game/characters/motor/CharacterMotor.h"

#include <cmath>
#include <limits>

#include "engine/math/LayerMask.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneFile.h"
#include "game/tools/diagnostics/DebugInspectorPanel.h"
#include "game/characters/motor/MotorTestSupport.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/motor/RootMotionCharacterMotor.h"

namespace motortest {
namespace {

// ---- gravity, landing and the frame ----

TEST_F(MotorTest, GravityWaitsAfterStartAndAfterEachEnable) {
    Character c = MakeCharacter(Vector3(0, 3, 0));
    Step(11);  // 0.17 s after start
    EXPECT_FLOAT_EQ(c.Position().y, 3.0f);
    EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), 0.0f);
    // Twenty steps in all are 20 / 60 = 0.33 s, well past the wait.
    Step(9);
    EXPECT_LT(c.Position().y, 3.0f) << "falls once 0.2 s have passed";

    // Off and on again with no step between, so it is the enabling itself that starts the wait
    // over. The height is read afresh because the capsule has already fallen a little.
    c.motor->set_enabled(false);
    c.motor->set_enabled(true);
    const float y = c.Position().y;
    Step(11);
    EXPECT_FLOAT_EQ(c.Position().y, y) << "enabling pauses gravity again";
    Step(9);
    EXPECT_LT(c.Position().y, y);
}

TEST_F(MotorTest, GravityIntegratesInHalfStepsWithTheScaleOrItsOverride) {
    // Set here so that the expected numbers below do not depend on the gravity the fixture uses.
    Physics::set_gravity(Vector3(0, -9.81f, 0));
    Character c = MakeCharacter(Vector3(0, 5, 0));
    // The wait after the start has to be over first, or the measured step would have no gravity in
    // it. The speed is then zeroed so that the step begins from rest.
    ASSERT_TRUE(StepUntil([&] { return c.motor->get_GravityApplies(); }));
    c.motor->set_VerticalSpeed(0.0f);
    Step();
    // From rest, one step of 1/60 s gives -9.81 / 60 = -0.1635. The drop uses the mean of the old
    // and new speed, -0.08175, and so comes to about -0.00136.
    EXPECT_NEAR(c.motor->get_VerticalSpeed(), -9.81f * kDt, 1e-5f);
    EXPECT_NEAR(c.motor->get_LastGravityDrop(), -9.81f * kDt * 0.5f * kDt, 1e-7f);

    c.motor->set_GravityScaleOverride(0.0f);
    // The speed gained so far has to stay as it is: an override of 0 stops the acceleration, not
    // the fall.
    const float speed = c.motor->get_VerticalSpeed();
    Step();
    EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), speed) << "an override of 0 switches gravity off";
    c.motor->set_GravityScaleOverride(-1.0f);
    c.motor->GravityScale = 2.0f;
    EXPECT_FLOAT_EQ(c.motor->GetGravity().y, -19.62f) << "-1 uses the scale again";
}

TEST_F(MotorTest, OneStepOfTwoHundredthsFromRestFallsByHalfStepIntegration) {
    Physics::set_gravity(Vector3(0, -9.81f, 0));
    Character c = MakeCharacter(Vector3(0, 5, 0));
    ASSERT_TRUE(StepUntil([&] { return c.motor->get_GravityApplies(); }));
    // The fixed step and the frame time passed to Step are both 0.02, so the frame runs one fixed
    // step. The speed becomes -9.81 * 0.02 = -0.1962, and the drop is half of that times 0.02, or
    // -0.001962.
    Time::set_fixedDeltaTime(0.02f);
    c.motor->set_VerticalSpeed(0.0f);
    Step(1, 0.02f);
    EXPECT_NEAR(c.motor->get_VerticalSpeed(), -0.1962f, 1e-5f);
    EXPECT_NEAR(c.motor->get_LastGravityDrop(), -0.001962f, 1e-7f);
    // The step length is static and would carry over into later tests. The ASSERT above stands
    // before the change, so leaving early cannot skip this line.
    Time::set_fixedDeltaTime(kDt);
}

TEST_F(MotorTest, AFallingCapsuleLandsGroundedAtRestWithAGroundContact) {
    Character c = MakeCharacter(Vector3(0, 2, 0));
    // Waits for the contact as well as the flag, because calling back() on an empty list below
    // would be undefined.
    ASSERT_TRUE(StepUntil([&] { return c.motor->get_IsGrounded() && c.log->CountKind(1) > 0; }));
    EXPECT_NEAR(c.Position().y, kSkin, 1e-3f) << "rests a skin above the floor";
    EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), 0.0f);
    EXPECT_TRUE(c.motor->IsGroundedFree());
    const MotorCollisionInfo& contact = c.log->contacts.back();
    EXPECT_EQ(contact.Kind, MotorCollisionInfo::kGround);
    EXPECT_EQ(contact.Collider, floor);
    EXPECT_EQ(contact.Motor, c.motor);
    EXPECT_TRUE(contact.HasTransform());
    EXPECT_NEAR(contact.Normal.y, 1.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(c.Position().y, kSkin, 1e-3f) << "and stays there";
}

TEST_F(MotorTest, StepsInTheFixedStepAfterTheFixedUpdates) {
    Character c = StandingCharacter();
    const float x = c.Position().x;
    // At 0.6 m/s one step of 1/60 s covers 0.01. A motor that stepped before the driver's
    // FixedUpdate would not have moved yet.
    c.driver->velocity = Vector3(0.6f, 0, 0);
    Step();
    EXPECT_NEAR(c.Position().x - x, 0.01f, 1e-4f) << "the offset handed over in FixedUpdate moves in the same step";
    EXPECT_EQ(c.motor->get_PendingMove(), Vector3::zero);
}

TEST_F(MotorTest, AnOpenInsightFreezesEverythingAndKeepsTheVerticalSpeed) {
    Character c = MakeCharacter(Vector3(0, 5, 0));
    // Long enough for the wait to pass and the fall to begin, so that there is a speed to keep.
    Step(30);
    const float speed = c.motor->get_VerticalSpeed();
    const float y = c.Position().y;
    ASSERT_LT(speed, 0.0f);
    ui->set_IsInsightOpen(true);
    Step(20);
    EXPECT_FLOAT_EQ(c.Position().y, y);
    EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), speed);
    ui->set_IsInsightOpen(false);
    Step();
    EXPECT_LT(c.Position().y, y);
    // Just one step of gravity is added, about 0.16. The 20 frozen steps are not made up for;
    // catching up on them would leave the speed more than 3 m/s lower.
    EXPECT_NEAR(c.motor->get_VerticalSpeed(), speed - 9.81f * kDt, 1e-4f) << "resumes from the same speed";
}

// ---- moves ----

TEST_F(MotorTest, MovesShorterThanTheMinimumAreDroppedAndOthersAddUp) {
    Character c = StandingCharacter();
    // The two lengths lie on either side of the 0.001 minimum. The first leaves nothing pending,
    // so the next two of 0.0011 add up to exactly 0.0022.
    c.motor->Move(Vector3(0.0009f, 0, 0));
    EXPECT_EQ(c.motor->get_PendingMove(), Vector3::zero);
    c.motor->Move(Vector3(0.0011f, 0, 0));
    c.motor->AddMove(Vector3(0.0011f, 0, 0));
    EXPECT_NEAR(c.motor->get_PendingMove().x, 0.0022f, 1e-7f);
    const float x = c.Position().x;
    Step();
    EXPECT_NEAR(c.Position().x - x, 0.0022f, 1e-5f);
}

TEST_F(MotorTest, AStepMovesAHorizontalRequestOnlyWhenItIsLongerThanTheMinimum) {
    Character c = StandingCharacter();
    struct Case {
        float dx;
        bool moves;
    };
    // The minimum itself counts as too short: 0.001 does not move and 0.0011 does. Both cases use
    // one character, which is why x is read again before each move.
    for (const Case& k : {Case{0.001f, false}, Case{0.0011f, true}}) {
        const float x = c.Position().x;
        c.motor->Move(Vector3(k.dx, 0, 0));
        Step();
        if (k.moves) EXPECT_NEAR(c.Position().x - x, k.dx, 1e-5f);
        else EXPECT_FLOAT_EQ(c.Position().x, x) << k.dx;
    }
}

// A bad x or z drops the whole horizontal part, so a finite x beside a bad z does not move either.
// A bad height leaves the horizontal part alone, and x still advances by 0.05.
TEST_F(MotorTest, PartsThatAreNotNumbersAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Vector3 move;
        bool movesAlongX;
    } cases[] = {
        {"NaN everywhere", Vector3(nan, nan, nan), false},
        {"infinite x", Vector3(inf, 0, 0), false},
        {"NaN depth beside a finite x", Vector3(0.05f, 0, nan), false},
        {"infinite depth beside a finite x", Vector3(0.05f, 0, -inf), false},
        {"NaN height beside a finite x", Vector3(0.05f, nan, 0), true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Character c = StandingCharacter();
        const Vector3 before = c.Position();
        c.motor->Move(tc.move);
        Step();
        const Vector3 after = c.Position();
        // Checked on all three axes, since one NaN written to the position would stay in every
        // later step that builds on it.
        EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
        EXPECT_NEAR(after.x - before.x, tc.movesAlongX ? 0.05f : 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(after.z, before.z);
        EXPECT_NEAR(after.y, kSkin, 1e-3f);
        // Each case makes its own character at the same place, so the old one has to be gone
        // before the next is made.
        Object::DestroyImmediate(c.go);
    }
}

// ---- steps, walls and slopes ----

TEST_F(MotorTest, AGroundedMoveClimbsALowKerbAndStopsAtAHighOne) {
    // The two heights lie on either side of the step height. The kerb's face is at x = 2.5 - 1 =
    // 1.5 and its top at the kerb's full height.
    const struct {
        float kerb;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.3f, false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.kerb);
        Ref<BoxCollider> kerb = MakeBox("Kerb", Vector3(2.5f, tc.kerb / 2, 0), Vector3(2, tc.kerb, 4));
        Character c = StandingCharacter(0.004f);
        c.driver->velocity = Vector3(1.0f, 0, 0);
        // 150 steps at 1 m/s are 2.5 m, enough to end well on top of the kerb when nothing stops
        // the capsule.
        Step(150);
        if (tc.climbs) {
            EXPECT_GT(c.Position().x, 2.0f);
            EXPECT_NEAR(c.Position().y, tc.kerb + kSkin, 1e-3f);
        } else {
            // The capsule's front is a radius ahead of its centre, so the centre has to stay that
            // much short of the face.
            EXPECT_LT(c.Position().x, 1.5f - kRadius + 1e-3f);
            EXPECT_NEAR(c.Position().y, kSkin, 1e-3f);
            ASSERT_GT(c.log->CountKind(MotorCollisionInfo::kWallAhead), 0);
            EXPECT_EQ(c.log->contacts.back().Collider, kerb);
        }
        Object::DestroyImmediate(c.go);
        Object::DestroyImmediate(kerb->gameObject());
    }
}

TEST_F(MotorTest, AKerbAboveTheStepHeightStopsTheCapsuleWhereverItsStepsFall) {
    // Each start offset puts the step that reaches the kerb at another place. Above the step
    // height the capsule stops within one move of the kerb, never touching it, and never
    // settles onto it (its round bottom may hang over the kerb's edge).
    const struct {
        const char* name;
        float radius, height, rayStart;
    } bodies[] = {{"radius 0.3", kRadius, kHeight, 0.5f}, {"the demo girl", 0.25f, 1.3f, 0.35f}};
    const float kerbs[] = {0.2f, 0.26f, 0.3f, 0.33f, 0.4f};
    constexpr int kOffsets = 16;
    constexpr float kFace = 1.5f, kSpeed = 1.0f;
    // Two bodies, five kerbs and sixteen offsets make 160 walks, each with a character of its own.
    for (const auto& body : bodies)
        for (const float kerb : kerbs) {
            // Of the five heights only 0.2 is climbed. The next, 0.26, is just above the limit,
            // where a small error in the height check would show first.
            const bool climbs = kerb < 0.25f;
            Ref<BoxCollider> box = MakeBox("Kerb", Vector3(kFace + 1.0f, kerb / 2, 0), Vector3(2, kerb, 4));
            for (int k = 0; k < kOffsets; ++k) {
                SCOPED_TRACE(testing::Message() << body.name << ", kerb " << kerb << ", offset " << k);
                const float skin = body.radius * 0.1f;
                // Starts 0.05 short of touching the face, then moves back by k sixteenths of one
                // step's travel, about 0.001 each. Over the sixteen runs the last step before the
                // kerb ends at evenly spread distances from it.
                const float x = kFace - body.radius - 0.05f - kSpeed * kDt * float(k) / kOffsets;
                Character c = MakeCharacter(Vector3(x, skin, 0));
                const Ref<CapsuleCollider> capsule = c.go->GetComponent<CapsuleCollider>();
                // The body is reshaped before the first step, with the centre at half the height
                // so that the feet stay at the object's origin. The ray start is lowered to suit
                // the shorter body.
                capsule->set_radius(body.radius);
                capsule->set_height(body.height);
                capsule->set_center(Vector3(0, body.height / 2, 0));
                c.motor->RayStartHeight = body.rayStart;
                Step(20);
                c.driver->velocity = Vector3(kSpeed, 0, 0);
                // The capsule's clearance from the kerb: its lowest sphere is the nearest part.
                float clearance = 1e9f;
                for (int frame = 0; frame < 40; ++frame) {
                    Step();
                    const Vector3 p = c.Position();
                    // Height of the lowest sphere's centre above the kerb's top edge, or 0 when
                    // the centre is below it and the vertical face is nearest.
                    const float dy = std::max(0.0f, p.y + body.radius - kerb);
                    // Distance from that centre to the kerb, less the radius. With radius 0.3,
                    // feet at 0.03, a kerb of 0.3 and x = 1.2 it is hypot(0.3, 0.03) - 0.3 =
                    // 0.0015. Once the centre has passed the face the formula no longer holds, so
                    // those frames are left out.
                    if (p.x < kFace) clearance = std::min(clearance, std::hypot(kFace - p.x, dy) - body.radius);
                }
                if (climbs) {
                    EXPECT_NEAR(c.Position().y, kerb + skin, 2e-3f);
                    EXPECT_GT(c.Position().x, kFace);
                } else {
                    EXPECT_NEAR(c.Position().y, skin, 1e-4f);
                    EXPECT_GE(clearance, -1e-5f) << "never in the kerb";
                    // One move is 1 / 60 = 0.0167. A larger gap would mean that the capsule was
                    // stopped before the step that would have touched.
                    EXPECT_LE(clearance, kSpeed * kDt + 1e-4f) << "stopped within one move of it";
                    ASSERT_GT(c.log->CountKind(MotorCollisionInfo::kWallAhead), 0);
                    EXPECT_EQ(c.log->contacts.back().Collider, box);
                }
                Object::DestroyImmediate(c.go);
            }
            Object::DestroyImmediate(box->gameObject());
        }
}

TEST_F(MotorTest, AWallHitStopsTheMoveOnThatAxisForTheStep) {
    // The gap is less than one step's move: the capsule stays where it was rather than
    // creeping up to the wall, and never gets any closer.
    MakeBox("Wall", Vector3(1.0f + 0.5f, 1.5f, 0), Vector3(1, 3, 4));
    // The wall's face is at x = 1, so the gap is 0.02, while a step at 3 m/s asks for 0.05.
    Character c = StandingCharacter(1.0f - kRadius - 0.02f);
    const float x = c.Position().x;
    c.driver->velocity = Vector3(3.0f, 0, 0);
    Step(10);
    EXPECT_FLOAT_EQ(c.Position().x, x);
    EXPECT_EQ(c.log->CountKind(MotorCollisionInfo::kWallAhead), 10) << "one contact per step";
    c.driver->velocity = Vector3(-3.0f, 0, 0);
    Step();
    // The block holds for one step only: the first step away covers its full 3 / 60 = 0.05.
    EXPECT_NEAR(c.Position().x, x - 0.05f, 1e-4f) << "moving away is free";
}

TEST_F(MotorTest, ContactKindsFollowWhereTheCapsuleIsTouched) {
    const struct {
        const char* name;
        Vector3 feet;
        // The two wall cases share their velocity and box and differ in this flag alone, so ahead
        // and behind are judged from the character's facing and not from the direction of the
        // move.
        bool facingRight;
        Vector3 velocity;
        float verticalSpeed;
        // The falling case puts its box ten metres down, out of the way, so that the fixture's
        // floor is what it lands on.
        Vector3 boxCentre, boxSize;
        int kind;
    } cases[] = {
        {"falling onto the floor", Vector3(0, 1.5f, 0), true, Vector3::zero, 0.0f, Vector3(0, -10, 0), Vector3(1, 1, 1),
         MotorCollisionInfo::kGround},
        {"rising into a ceiling", Vector3(0, kSkin, 0), true, Vector3::zero, 5.0f, Vector3(0, 2.5f, 0),
         Vector3(4, 0.5f, 4), MotorCollisionInfo::kHead},
        {"walking into a wall ahead", Vector3(0, kSkin, 0), true, Vector3(2, 0, 0), 0.0f, Vector3(1.0f, 1.5f, 0),
         Vector3(0.5f, 3, 4), MotorCollisionInfo::kWallAhead},
        {"backing into a wall behind", Vector3(0, kSkin, 0), false, Vector3(2, 0, 0), 0.0f, Vector3(1.0f, 1.5f, 0),
         Vector3(0.5f, 3, 4), MotorCollisionInfo::kWallBehind},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Ref<BoxCollider> box = MakeBox("Box", tc.boxCentre, tc.boxSize);
        Character c = MakeCharacter(tc.feet, tc.facingRight);
        Step(20);
        // Settling on the floor logs ground contacts of its own. They are dropped so that front()
        // below is the first contact of the case's motion; the falling character is still in the
        // air at this point.
        c.log->contacts.clear();
        if (tc.verticalSpeed > 0.0f) {
            c.motor->set_GroundingEnabled(false);
            c.motor->set_VerticalSpeed(tc.verticalSpeed);
        }
        c.driver->velocity = tc.velocity;
        ASSERT_TRUE(StepUntil([&] { return !c.log->contacts.empty(); }, 120));
        EXPECT_EQ(c.log->contacts.front().Kind, tc.kind);
        if (tc.kind == MotorCollisionInfo::kHead) {
            EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), 0.0f);
        }
        Object::DestroyImmediate(c.go);
        Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(MotorTest, SlopesSteeperThanTheLimitBlockAGroundedMove) {
    const struct {
        // The angles lie on either side of the slope limit, which ProbeQueriesReadTheLastStep
        // shows to be 35 degrees by default.
        float degrees;
        bool climbs;
    } cases[] = {{25.0f, true}, {45.0f, false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.degrees);
        // A ramp whose top face rises from the floor at x = 1.
        Ref<BoxCollider> ramp = MakeSlope(tc.degrees, Vector3(1, 0, 0), -4.0f, 8.0f);
        Character c = StandingCharacter(0.0f);
        c.driver->velocity = Vector3(1.0f, 0, 0);
        // Two seconds at 1 m/s. On the 25 degree ramp, x = 1.5 is 0.5 past its foot, where the
        // surface is 0.5 * tan 25 = 0.23 high, so the two bounds below fit each other.
        Step(120);
        if (tc.climbs) {
            EXPECT_GT(c.Position().x, 1.5f);
            EXPECT_GT(c.Position().y, 0.2f);
        } else {
            EXPECT_LT(c.Position().x, 1.0f);
            EXPECT_NEAR(c.Position().y, kSkin, 1e-3f);
        }
        Object::DestroyImmediate(c.go);
        Object::DestroyImmediate(ramp->gameObject());
    }
}

// ---- edge slide ----

class EdgeSlideTest : public MotorTest {
protected:
    // Swaps the shared floor for a ledge from x = -10 to 0 with its top at height 0. From here on
    // floor refers to a destroyed object, so the tests of this fixture must use ledge.
    void SetUp() override {
        MotorTest::SetUp();
        // A ledge ending at x = 0 with nothing below it.
        Object::DestroyImmediate(floor->gameObject());
        ledge = MakeBox("Ledge", Vector3(-5, -0.5f, 0), Vector3(10, 1, 4));
    }
    Ref<BoxCollider> ledge;
};

TEST_F(EdgeSlideTest, SlidesOffAtTheEdgeSlideSpeedFacingEitherWay) {
    for (const bool facingRight : {true, false}) {
        SCOPED_TRACE(facingRight ? "facing the drop" : "facing away");
        // Ground ray and one side ray over the void, the other side ray on the ledge.
        Character c = MakeCharacter(Vector3(0.1f, kSkin, 0), facingRight);
        // No slide starts while gravity still waits, so x is read right after the wait and the
        // next step is the first to slide.
        ASSERT_TRUE(StepUntil([&] { return c.motor->get_GravityApplies(); }));
        const float x = c.Position().x;
        Step();
        EXPECT_TRUE(c.motor->get_IsEdgeSliding());
        // The direction is told relative to the facing: the drop is on the +x side, which is
        // forward when facing right and backward when facing left.
        EXPECT_EQ(c.motor->get_EdgeSlideForward(), facingRight);
        EXPECT_TRUE(c.motor->get_NoGroundFrontOuter() == c.motor->get_NoGroundFront() &&
                    c.motor->get_NoGroundRearOuter() == c.motor->get_NoGroundRear())
            << "without separate outer rays the outer flags copy the side ones";
        // 2 / 60 = 0.033 along +x in both cases. The sign does not turn with the character.
        EXPECT_NEAR(c.Position().x - x, 2.0f * kDt, 1e-4f) << "off the ledge, whichever way it faces";
        EXPECT_NEAR(c.Position().y, kSkin, 3e-3f) << "held on the edge (its corner is rounded a little)";
        ASSERT_TRUE(StepUntil([&] { return c.Position().y < -1.0f; }, 240)) << "and then falls";
        Object::DestroyImmediate(c.go);
    }
}

TEST_F(EdgeSlideTest, StartsOnlyBelowTheMaximumSpeed) {
    const struct {
        float speed;
        bool slides;
    } cases[] = {{0.5f, true}, {1.5f, false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.speed);
        Character c = MakeCharacter(Vector3(-2.0f, kSkin, 0), true);
        Step(20);
        c.driver->velocity = Vector3(tc.speed, 0, 0);
        bool slid = false;
        // From x = -2 the slower walk needs 2 / 0.5 = 4 s, or 240 steps, to reach the edge. 360
        // leaves room for the slide and the fall, and the loop ends early once the capsule is a
        // metre down.
        for (int i = 0; i < 360 && c.Position().y > -1.0f; ++i) {
            Step();
            // Collected over all steps, because the slide lasts for a short while and would be
            // over by the time the capsule has fallen.
            slid |= c.motor->get_IsEdgeSliding();
        }
        EXPECT_EQ(slid, tc.slides);
        Object::DestroyImmediate(c.go);
    }
}

TEST_F(EdgeSlideTest, SomethingAheadOfTheUpperEndBlocksTheSlide) {
    // Its near face is 0.05 ahead of the capsule's side, and it spans heights from 1.25 to 1.75
    // above the feet. The feet themselves have nothing in front of them.
    MakeBox("Overhang", Vector3(0.1f + kRadius + 0.05f + 0.5f, kSkin + 1.5f, 0), Vector3(1, 0.5f, 4));
    Character c = MakeCharacter(Vector3(0.1f, kSkin, 0), true);
    ASSERT_TRUE(StepUntil([&] { return c.motor->get_GravityApplies(); }));
    const float x = c.Position().x;
    Step(5);
    EXPECT_FALSE(c.motor->get_IsEdgeSliding());
    // The capsule stays on the edge without sliding and without falling, although the place is the
    // same one that slides in the test above.
    EXPECT_FLOAT_EQ(c.Position().x, x);
}

TEST_F(EdgeSlideTest, LosingTheGroundUnderTheLedgeRaySendsTheLedgeMessageOnce) {
    Character c = MakeCharacter(Vector3(-1.0f, kSkin, 0), true);
    Step(20);
    // Fast enough that no slide starts, as StartsOnlyBelowTheMaximumSpeed shows, so the capsule
    // simply walks off.
    c.driver->velocity = Vector3(1.5f, 0, 0);
    ASSERT_TRUE(StepUntil([&] { return c.Position().y < -1.0f; }, 240));
    // Many steps without ground follow before it is a metre down, so the message marks the loss of
    // the ground and not its absence.
    EXPECT_EQ(c.log->ledges, 1);
}

// ---- overlaps ----

TEST_F(MotorTest, AnOverlapReturnsToTheLastFreePositionWithOneMessagePerStep) {
    Character c = StandingCharacter(0.0f);
    const Vector3 free = c.Position();
    EXPECT_EQ(c.motor->get_LastFreePosition(), free);
    MakeBox("Crate", Vector3(3, 0.5f, 0), Vector3(1, 1, 1));
    // SetPosition puts the capsule inside the crate without a check. The next step finds the
    // overlap and sends the capsule back.
    c.motor->SetPosition(Vector3(3, kSkin, 0));
    Step();
    EXPECT_EQ(c.Position(), free);
    EXPECT_EQ(c.log->overlaps, 1);
    Step(3);
    EXPECT_EQ(c.log->overlaps, 1) << "free again";

    // A box that stays on the capsule: reverted (in place) and told once every step.
    MakeBox("Falling crate", free + Vector3(0, 1.0f, 0), Vector3(1, 1, 1));
    Step(3);
    // One from the crate and one for each of the three steps here. The last free place is now
    // blocked as well, so going back to it frees nothing and the overlap is found again.
    EXPECT_EQ(c.log->overlaps, 4);
    EXPECT_TRUE(c.motor->get_IsOverlapping());
    EXPECT_EQ(c.Position(), free);
}

TEST_F(MotorTest, AnOverlapOnAMovingParentReturnsToTheFreePlaceOnIt) {
    // Free on the platform at x 0; the platform then carries her 2 east while she is pushed into
    // a crate. On it she goes back to her place on it; one she has left since puts her back in
    // the world.
    const struct {
        const char* name;
        bool leavesFirst;
        float backTo;
    } cases[] = {{"still carried", false, 2.0f}, {"left the platform", true, 0.0f}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Ref<GameObject> home = GameObject::Create("Characters");
        Ref<GameObject> platform = GameObject::Create("Platform");
        Character c = MakeCharacter(Vector3(0, kSkin, 0));
        // Parented before the first step, so this is the start parent that the character returns
        // to when it leaves the platform.
        c.go->transform()->SetParent(home->transform());
        Step(20);
        c.motor->SetConnectedBody(platform->transform());
        // This step records the free place while the character is on the platform. Without it
        // there would be no place on the platform to go back to.
        Step();
        // An empty parent means the start parent. No step follows before the platform moves, so
        // the recorded place still dates from the ride.
        if (tc.leavesFirst) c.motor->AttachToParent({});
        Ref<BoxCollider> crate = MakeBox("Crate", Vector3(6, 0.5f, 0), Vector3(1, 1, 1));
        platform->transform()->set_position(Vector3(2, 0, 0));
        c.motor->SetPosition(Vector3(6, kSkin, 0));
        Step();
        // Still carried, the place at 0 has moved on with the platform to 0 + 2 = 2. After
        // leaving, the same record is read as a place in the world and gives 0.
        EXPECT_NEAR(c.Position().x, tc.backTo, 1e-4f);
        EXPECT_NEAR(c.Position().y, kSkin, 1e-3f);
        EXPECT_EQ(c.log->overlaps, 1);
        for (const Ref<GameObject>& go : {c.go, platform, home, crate->gameObject()}) Object::DestroyImmediate(go);
    }
}

TEST_F(MotorTest, WhatStaysInTheCharacterIsNotTheLevel) {
    // A stone stuck into her (a collider of her own, under her transform, on a layer the motor
    // collides with) neither holds her as an overlap nor stops her walk.
    Character c = StandingCharacter(0.0f);
    Ref<GameObject> stone = GameObject::Create("Stuck stone");
    stone->transform()->SetParent(c.go->transform());
    // Inside the capsule's outline at chest height, so it would count as an overlap if the
    // character's own colliders were not left out.
    stone->transform()->set_localPosition(Vector3(0, 1.2f, 0.2f));
    stone->AddComponent<SphereCollider>()->set_radius(0.1f);
    Step();
    EXPECT_FALSE(c.motor->get_IsOverlapping());
    c.driver->velocity = Vector3(1.5f, 0, 0);
    Step(30);
    // Thirty free steps at 1.5 m/s are 0.75 m. The bound of 0.6 fails if the stone blocks even a
    // few of them.
    EXPECT_GT(c.Position().x, 0.6f);
    EXPECT_NEAR(c.Position().y, kSkin, 1e-3f);
    EXPECT_EQ(c.log->overlaps, 0);
    // Nor does it refuse her a turn (the stone turns with her).
    EXPECT_TRUE(c.motor->TryRotate(Quaternion::Euler(0, 180, 0)));
}

TEST_F(MotorTest, ACharacterMadeInsideABoxStaysWhereItWasMade) {
    const Vector3 spawn(6, kSkin, 0);
    MakeBox("Crate", Vector3(6, 0.5f, 0), Vector3(1, 1, 1));
    // The character has not been free in any step, so there is no earlier place to return to and
    // it must hold the one it started from.
    Character c = MakeCharacter(spawn);
    Step(3);
    EXPECT_EQ(c.Position(), spawn) << "not at the world's origin";
    EXPECT_EQ(c.log->overlaps, 3);
}

TEST_F(MotorTest, AnOverlapIsToleratedOnThePassThroughLayerAndWithoutRevert) {
    const struct {
        const char* name;
        // The layer and the revert switch act separately: the pass-through layer silences the
        // message as well, while switching off the revert keeps the message and only lets the
        // capsule stay.
        int layer;
        bool revert;
        bool moved;
        int messages;
    } cases[] = {
        {"one-way platform", kPassThroughLayer, true, true, 0},
        {"reverting switched off", 0, false, true, 1},
        {"solid", 0, true, false, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Ref<BoxCollider> box = MakeBox("Box", Vector3(3, 0.5f, 0), Vector3(1, 1, 1), tc.layer);
        Character c = StandingCharacter(0.0f);
        c.motor->RevertOnOverlap = tc.revert;
        c.motor->SetPosition(Vector3(3, kSkin, 0));
        Step();
        // Compared exactly: SetPosition writes 3.0, and a tolerated overlap must not shift it at
        // all.
        EXPECT_EQ(c.Position().x == 3.0f, tc.moved);
        EXPECT_EQ(c.log->overlaps, tc.messages);
        Object::DestroyImmediate(c.go);
        Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(MotorTest, ALowCeilingOverTheHeadIsNotTakenForGround) {
    // The settle's raised capsule starts inside the ceiling; that hit has no point, and taking
    // it would drop the character to the height of the world's origin.
    MakeBox("Shelf", Vector3(0, 1.95f, 0), Vector3(4, 0.1f, 4));
    // Its underside is 0.2 above the head, the extra 0.5 being half the box's height. The shelf's
    // top is at 1.95 + 0.05 = 2, so a fall to the origin's height would show clearly in the
    // position.
    MakeBox("Ceiling", Vector3(0, 2.0f + kHeight + 0.2f + 0.5f, 0), Vector3(4, 1, 4));
    Character c = MakeCharacter(Vector3(0, 2.0f + kSkin, 0));
    Step(40);
    EXPECT_NEAR(c.Position().y, 2.0f + kSkin, 1e-3f);
    EXPECT_TRUE(c.motor->get_IsGrounded());
}

TEST_F(MotorTest, AProbeHistoryOfNoneKeepsTheNewestLength) {
    Character c = MakeCharacter(Vector3(0, kSkin, 0));
    // Set before the first step, so the history has no older lengths to fall back on.
    c.motor->ProbeHistory = 0;
    Step(30);
    EXPECT_GT(c.motor->get_CurrentProbeLength(), 0.5f);
    EXPECT_NEAR(c.Position().y, kSkin, 1e-3f) << "still finds the ground";
}

// ---- one-way platforms ----

TEST_F(MotorTest, ARisingCapsulePassesThroughAOneWayPlatformAndLandsOnIt) {
    Ref<BoxCollider> platform = MakeBox("Platform", Vector3(0, 2.0f, 0), Vector3(4, 0.2f, 4), kPassThroughLayer);
    Character c = StandingCharacter(0.0f);
    // The platform spans heights 1.9 to 2.1. Leaving at 8 m/s, the feet would rise about 64 / (2 *
    // 9.81) = 3.3 m under normal gravity, well clear of its top.
    c.motor->set_GroundingEnabled(false);
    c.motor->set_VerticalSpeed(8.0f);
    float highest = 0.0f;
    bool fell = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition also gathers: it runs along with the steps and keeps the peak height
            // and whether the capsule has started to fall.
            highest = std::max(highest, c.Position().y);
            fell |= c.motor->get_VerticalSpeed() < 0.0f;
            // Having fallen is required too, because the character starts out grounded and the
            // wait could otherwise end before the jump does.
            return fell && c.motor->get_IsGrounded();
        },
        240));
    EXPECT_GT(highest, 2.1f);
    EXPECT_NEAR(c.Position().y, 2.1f + kSkin, 1e-3f) << "stands on the platform";
    EXPECT_EQ(c.log->contacts.back().Collider, platform);
    EXPECT_TRUE(c.motor->get_IgnoreList().empty()) << "forgotten once it fell free";
}

TEST_F(MotorTest, ARisingCapsuleStopsUnderASolidCeiling) {
    MakeBox("Ceiling", Vector3(0, 2.0f + 0.1f, 0), Vector3(4, 0.2f, 4));
    Character c = StandingCharacter(0.0f);
    c.motor->set_GroundingEnabled(false);
    c.motor->set_VerticalSpeed(8.0f);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        highest = std::max(highest, c.Position().y);
    }
    // The ceiling's underside is at 2, and the head is kHeight above the feet. The peak over all
    // steps is tested, so passing through and coming back would not go unnoticed.
    EXPECT_LT(highest + kHeight, 2.0f + 1e-3f);
    EXPECT_GT(c.log->CountKind(MotorCollisionInfo::kHead), 0);
}

// ---- modes ----

TEST_F(MotorTest, ActiveModeFreezesTheMotorOnItsOwnLayerUntilItEnds) {
    Character c = MakeCharacter(Vector3(0, 3, 0));
    // The fall has to be under way, so that there is a speed for the switch to zero.
    Step(30);
    ASSERT_LT(c.motor->get_VerticalSpeed(), 0.0f);
    c.motor->SetActiveMode(true);
    EXPECT_EQ(c.go->layer(), kActiveLayer);
    EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), 0.0f);
    // Gives the second call something to lose: a repeated request while the mode is already on
    // must leave the speed alone.
    c.motor->set_VerticalSpeed(-2.0f);
    c.motor->SetActiveMode(true);
    EXPECT_FLOAT_EQ(c.motor->get_VerticalSpeed(), -2.0f) << "only switching on zeroes the speed";

    const Vector3 held = c.Position();
    c.motor->Move(Vector3(1, 0, 0));
    EXPECT_EQ(c.motor->get_PendingMove(), Vector3::zero) << "moves are refused";
    Step(10);
    EXPECT_EQ(c.Position(), held) << "no gravity, no move";
    // Moved through the transform, since the motor refuses moves in this mode. The ground ray must
    // then start above the new place, so probing goes on while movement is frozen.
    c.go->transform()->set_position(Vector3(4, 3, 0));
    Step();
    EXPECT_NEAR(c.motor->GetGroundRay().origin().x, 4.0f, 1e-4f) << "the probes still follow";
    EXPECT_FALSE(c.motor->SweepTest(Vector3::down, 0.1f));

    c.motor->SetActiveMode(false);
    EXPECT_EQ(c.go->layer(), kCharacterLayer);
    // The grounded flag is set right after the mode ends, although the feet are 3 m up. The next
    // step falls all the same, without another wait for gravity.
    EXPECT_TRUE(c.motor->get_IsGrounded());
    Step();
    EXPECT_LT(c.Position().y, 3.0f) << "falls again";
}

TEST_F(MotorTest, EndingActiveModeLeavesAnUnnamedStartLayerAlone) {
    Character c = MakeCharacter(Vector3(0, kSkin, 0));
    // Set before the first step, so it is the layer the character starts from.
    c.go->set_layer(21);  // no name: nothing to go back to
    Step(2);
    c.motor->SetActiveMode(true);
    c.motor->SetActiveMode(false);
    // The character keeps the active layer rather than being put on a default one, because its
    // start layer had no name to restore by.
    EXPECT_EQ(c.go->layer(), kActiveLayer);
}

TEST_F(MotorTest, PhysicsDrivenHandsTheBodyToThePhysicsStep) {
    Character c = StandingCharacter(0.0f);
    Ref<Rigidbody> body = c.go->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    // The impulse switches to physics by itself; no earlier call to SetPhysicsDriven is needed.
    // The body stops being kinematic, since a kinematic one does not answer to forces.
    c.motor->AddImpulse(Vector3(0, 5, 0));
    EXPECT_TRUE(c.motor->get_IsPhysicsDriven());
    EXPECT_FALSE(body->isKinematic());
    c.motor->Move(Vector3(1, 0, 0));
    // While physics moves the body a move is dropped at once, not kept for later, so nothing jumps
    // when the motor takes over again.
    EXPECT_EQ(c.motor->get_PendingMove(), Vector3::zero);
    Step(5);
    EXPECT_GT(c.Position().y, kSkin) << "the impulse lifts it";
    c.motor->SetPhysicsDriven(false);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(MotorTest, ParentingFollowsThePlatformAndGoesBackToTheStartParent) {
    Ref<GameObject> home = GameObject::Create("Characters");
    Ref<GameObject> platform = GameObject::Create("Platform");
    Character c = MakeCharacter(Vector3(0, kSkin, 0));
    // Done before the first step so that it counts as the start parent, the one an empty argument
    // returns to below.
    c.go->transform()->SetParent(home->transform());
    Step();
    c.motor->SetConnectedBody(platform->transform());
    EXPECT_EQ(c.go->transform()->parent(), platform->transform());
    EXPECT_TRUE(c.motor->get_IsParented());
    c.motor->AttachToParent({});
    EXPECT_EQ(c.go->transform()->parent(), home->transform());
    EXPECT_FALSE(c.motor->get_IsParented());

    // Only a player avatar is put back by RestoreParent.
    c.motor->AttachToParent(platform->transform());
    // For this character the call leaves the transform under the platform but still clears the
    // parented flag, so the flag and the hierarchy no longer agree afterwards.
    c.motor->RestoreParent();
    EXPECT_EQ(c.go->transform()->parent(), platform->transform());
    EXPECT_FALSE(c.motor->get_IsParented());
}

TEST_F(MotorTest, GuardedRotationsPutTheCapsuleBackWhenItWouldTouch) {
    Character c = StandingCharacter(0.0f);
    // Lying down would reach into a wall close ahead.
    MakeBox("Wall", Vector3(1.0f, 1.5f, 0), Vector3(0.4f, 3, 4));
    const Quaternion upright = c.go->transform()->rotation();
    // A quarter turn about -z takes the up axis to +x. The capsule would then reach its full
    // height towards the wall, whose face is at 1.0 - 0.2 = 0.8.
    const Quaternion lying = Quaternion::AngleAxis(90.0f, Vector3(0, 0, -1)) * upright;
    // A result other than 0 means that something was touched. The old rotation must then be back
    // exactly, which the equality below checks.
    EXPECT_NE(c.motor->RotateChecked(lying), 0);
    EXPECT_EQ(c.go->transform()->rotation(), upright);
    EXPECT_FALSE(c.motor->TryRotate(lying));
    EXPECT_EQ(c.go->transform()->rotation(), upright);
    // A turn about the upright axis leaves a capsule's outline as it is, so the wall nearby does
    // not matter.
    const Quaternion turned = Quaternion::Euler(0, -90, 0);
    EXPECT_EQ(c.motor->SetRotationSafe(turned), 0) << "turning in place is free";
    EXPECT_EQ(c.go->transform()->rotation(), turned);
    EXPECT_TRUE(c.motor->TryRotate(Quaternion::Euler(0, -90.1f, 0))) << "within a quarter degree";
}

TEST_F(MotorTest, AnUprightCapsuleTurnsBackUpright) {
    Character c = StandingCharacter(0.0f);
    // Turned to face +x and tilted by 20 degrees. Only the tilt may be taken away; the facing has
    // to survive, which the last check reads from the forward axis.
    c.go->transform()->set_rotation(Quaternion::Euler(0, 90, 20));
    Step(60);
    EXPECT_LT(Vector3::Angle(c.go->transform()->up(), Vector3::up), 1.0f);
    EXPECT_GT(c.go->transform()->forward().x, 0.99f);
}

TEST_F(MotorTest, ProbeQueriesReadTheLastStep) {
    Character c = StandingCharacter(0.0f);
    EXPECT_EQ(c.motor->GetGroundCollider(), floor);
    EXPECT_EQ(c.motor->GetAttachedBody(), floor->transform());
    EXPECT_NEAR(c.motor->GetGroundClearance(), 0.0f, 1e-3f);
    EXPECT_NEAR(c.motor->GetGroundSlopeAngle(), 0.0f, 1e-3f);
    EXPECT_NEAR(c.motor->GetAverageOuterNormal().y, 1.0f, 1e-4f);
    EXPECT_GT(c.motor->get_FlatCount(), 5);
    EXPECT_FALSE(c.motor->IsSteeperThanLimit(Vector3(0, 1, 0)));
    // This normal is 45 degrees from vertical, beyond the limit of 35, and it is passed without
    // being scaled to length one.
    EXPECT_TRUE(c.motor->IsSteeperThanLimit(Vector3(1, 1, 0)));
    // Only the sign of the argument counts: -2 gives a unit vector leaning to -x by the slope
    // limit, (-sin 35, cos 35), or about (-0.574, 0.819).
    const Vector3 limit = c.motor->GetSlopeLimitDirection(-2.0f);
    EXPECT_NEAR(limit.x, -std::sin(35.0f * Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(limit.y, std::cos(35.0f * Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(c.motor->GetSkinWidth(), kSkin, 1e-6f);
    // The method returns the capsule's whole height, not half of it: the ends checked below lie
    // within the same kHeight.
    EXPECT_NEAR(c.motor->GetCapsuleHalfHeight(), kHeight, 1e-6f);
    Vector3 lower, upper;
    c.motor->GetCapsuleEnds(lower, upper);
    // The ends are the centres of the two end spheres, a radius in from the tips, and include the
    // skin between the feet and the floor.
    EXPECT_NEAR(lower.y, kSkin + kRadius, 1e-4f);
    EXPECT_NEAR(upper.y, kSkin + kHeight - kRadius, 1e-4f);
    EXPECT_TRUE(c.motor->IsCapsuleFree(0.99f));
}

TEST_F(MotorTest, TheInspectorLinesShowTheParentTheSwitchesAndTheGroundBelow) {
    Character c = StandingCharacter(0.0f);
    const Ref<DebugInspectorPanel> panel = c.go->AddComponent<DebugInspectorPanel>();
    Step();
    ASSERT_EQ(panel->get_Inspectables().size(), 1u) << "a panel on the character lists its motor";
    EXPECT_EQ(panel->get_Inspectables()[0], Ref<Component>(c.motor));
    // Returns all the lines the panel holds at that moment, including those of earlier fills.
    const auto lines = [&] {
        std::vector<std::string> text;
        for (const WatchLine& line : panel->get_Lines()) text.push_back(line.text);
        return text;
    };
    c.motor->FillInspector(*panel);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Parent: (none)", "Active mode: False", "Gravity: True",
                                                 "Vertical speed: 0.00", "Grounding: True", "Grounded free: True",
                                                 "Ground probe: True", "Collision resolve: True",
                                                 "Ground contact: True", "No overlap revert: False",
                                                 "Slope limit: True", "Ground: Floor"}));
    EXPECT_EQ(panel->get_Lines()[1].colour, Color::cyan);

    // Lifted off the floor onto a platform's hierarchy, rising, in active mode: no ground line.
    const Ref<GameObject> platform = GameObject::Create("Platform");
    c.motor->AttachToParent(platform->transform());
    c.motor->SetPosition(Vector3(0, 5, 0));
    Step();
    c.motor->SetActiveMode(true);
    // Set after the switch to active mode, which zeroes the speed. The value also shows the
    // rounding to two places, 1.256 to 1.26.
    c.motor->set_VerticalSpeed(1.256f);
    c.motor->set_CollisionResolveEnabled(false);
    c.motor->set_NoOverlapRevert(true);
    // FillInspector appends without clearing, so the second batch starts at this index. It has 11
    // lines where the first had 12, the ground line being left out.
    const size_t before = panel->get_Lines().size();
    c.motor->FillInspector(*panel);
    const std::vector<std::string> all = lines();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()),
              (std::vector<std::string>{"Parent: Platform", "Active mode: True", "Gravity: True",
                                        "Vertical speed: 1.26", "Grounding: True", "Grounded free: False",
                                        "Ground probe: True", "Collision resolve: False", "Ground contact: True",
                                        "No overlap revert: True", "Slope limit: True"}));
}

// ---- callbacks that destroy what the motor works on ----

TEST_F(MotorTest, ReceiversMayDestroyOrSwitchOffTheCharacterOrItsGround) {
    // The ways a receiver can pull something away while the motor is still inside the step that
    // sent the message. They differ in whether the object dies now or at the frame's end, or stays
    // alive but switched off.
    enum class Do { DestroyCharacter, DestroyCharacterLater, DeactivateCharacter, DisableMotor, DestroyGround,
                    DestroyMotor };
    const struct {
        const char* name;
        Do action;
    } cases[] = {
        {"destroy the character at once", Do::DestroyCharacter},
        {"destroy the character at the frame's end", Do::DestroyCharacterLater},
        {"switch the character off", Do::DeactivateCharacter},
        {"disable the motor", Do::DisableMotor},
        {"destroy the motor", Do::DestroyMotor},
        {"destroy the ground", Do::DestroyGround},
    };
    const char* messages[] = {CharacterMotor::kContactMessage, CharacterMotor::kOverlapMessage,
                              CharacterMotor::kLedgeMessage};
    for (const char* message : messages)
        for (const auto& tc : cases) {
            SCOPED_TRACE(std::string(tc.name) + " on " + message);
            Ref<BoxCollider> ground = MakeBox("Ground", Vector3(0, -0.5f, 6), Vector3(4, 1, 4));
            Ref<BoxCollider> crate = MakeBox("Crate", Vector3(-1.2f, 1.0f, 6), Vector3(1, 1, 1));
            Character c = MakeCharacter(Vector3(0, 1.0f, 6));
            Character other = MakeCharacter(Vector3(5, 2.0f, 0));
            const std::string wanted = message;
            // Separate references are taken because c's objects may be gone later. They test false
            // after the destruction, which the checks below rely on.
            const Ref<GameObject> go = c.go;
            const Ref<CharacterMotor> motor = c.motor;
            const Ref<GameObject> groundObject = ground->gameObject();
            int reactions = 0;
            // Everything is captured by value except the counter, so the callback still has its
            // targets when the character has been destroyed. The counter is by reference so that
            // the test can read it.
            c.log->react = [=, &reactions](const std::string& got) {
                if (got != wanted) return;
                ++reactions;
                switch (tc.action) {
                    case Do::DestroyCharacter: Object::DestroyImmediate(go); break;
                    case Do::DestroyCharacterLater: Object::Destroy(go); break;
                    case Do::DeactivateCharacter: go->SetActive(false); break;
                    case Do::DisableMotor: motor->set_enabled(false); break;
                    case Do::DestroyMotor: Object::DestroyImmediate(motor); break;
                    case Do::DestroyGround:
                        // The message can come again on later steps, when the ground is already
                        // gone.
                        if (groundObject) Object::DestroyImmediate(groundObject);
                        break;
                }
            };
            // The three stages bring out the contact, overlap and ledge messages in turn. Each
            // later stage is skipped when an earlier reaction has destroyed the motor.
            Step(25);  // lands: contact messages
            if (motor) motor->SetPosition(Vector3(-1.2f, kSkin, 6));  // into the crate: overlap message
            Step(5);
            if (motor) c.driver->velocity = Vector3(1.5f, 0, 0);  // off the ground's edge: ledge message
            Step(120);
            // Shows that the wanted message was sent and answered; a scene in which it never came
            // would pass without testing anything.
            EXPECT_GE(reactions, 1);
            EXPECT_TRUE(other.motor->get_IsGrounded() || other.Position().y < 2.0f) << "the other motor goes on";
            // Clears what the reaction left. The character or the ground may already be destroyed,
            // so both are asked first.
            if (go) Object::DestroyImmediate(go);
            if (groundObject) Object::DestroyImmediate(groundObject);
            Object::DestroyImmediate(crate->gameObject());
            Object::DestroyImmediate(other.go);
        }
}

TEST_F(MotorTest, AFaultInOneMotorIsLoggedAndTheOthersStillStep) {
    Character broken = MakeCharacter(Vector3(0, 3, 0));
    // Takes away a component that the motor's step relies on, so stepping this character raises an
    // exception.
    Object::DestroyImmediate(broken.go->GetComponent<VelocityTracker>());
    Character fine = MakeCharacter(Vector3(4, 3, 0));
    Step(30);
    EXPECT_LT(fine.Position().y, 3.0f);
    // The exception is caught and written to the log, and the second character has fallen in the
    // same steps.
    EXPECT_GT(Debug::CountOf(LogType::Exception), 0);
}

// ---- content ----

TEST_F(MotorTest, MotorsLoadFromSceneFilesWithTheirSettings) {
    // The motor's fields are given values of their own so that a field that was skipped on loading
    // would show. The two objects are siblings, so roots[1] is the interface.
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Fox", "layer": 8, "transform": {"position": [0, 0.03, 0]}, "components": [
        {"type": "CapsuleCollider", "fields": {"m_Radius": 0.3, "m_Height": 1.0, "m_Center": [0, 0.5, 0]}},
        {"type": "Rigidbody"},
        {"type": "VelocityTracker"},
        {"type": "RootMotionCharacterMotor", "fields": {"SkinFactor": 0.2, "SlopeLimit": 40, "StepReference": 2,
          "SeparateOuterRays": true, "CollisionMode": 1, "ProbeHistory": 5, "RootMotionEnabled": false}},
        {"type": "PhysicsLayerMasks"}]},
      {"id": 2, "name": "Interface", "components": [{"type": "InGameUIManager", "fields": {"insightOpen": true}}]}]})";
    BuiltContent built = SceneFile::Load(text, "motor.scene.json");
    Ref<RootMotionCharacterMotor> motor = built.roots[0]->GetComponent<RootMotionCharacterMotor>();
    ASSERT_TRUE(motor);
    EXPECT_FLOAT_EQ(motor->SkinFactor, 0.2f);
    EXPECT_FLOAT_EQ(motor->SlopeLimit, 40.0f);
    EXPECT_EQ(motor->StepReference, 2);
    EXPECT_TRUE(motor->SeparateOuterRays);
    EXPECT_EQ(motor->CollisionMode, 1);
    // Collision mode 1, as loaded, switches the collision resolve off.
    EXPECT_FALSE(motor->IsCollisionResolveOn());
    EXPECT_EQ(motor->ProbeHistory, 5);
    EXPECT_FALSE(motor->RootMotionEnabled);
    // The scene names no mask, so the motor must end up with the default that PhysicsLayerMasks
    // supplies.
    EXPECT_EQ(motor->get_CollisionMask(), PhysicsLayerMasks::get_DefaultCollisionMask());
    EXPECT_TRUE(built.roots[1]->GetComponent<InGameUIManager>()->get_IsInsightOpen());
    Step(3);
    // The skin is the factor times the loaded capsule's radius: 0.2 * 0.3 = 0.06.
    EXPECT_NEAR(motor->GetSkin(), 0.06f, 1e-6f);

    // The field name lacks a letter. A loader that passed over unknown names would leave the
    // setting at its default without a word.
    const std::string bad = R"({"objects": [{"id": 1, "name": "Girl", "components": [
      {"type": "CharacterMotor", "fields": {"SkinFactr": 0.2}}]}]})";
    try {
        SceneFile::Load(bad, "bad.scene.json");
        // Reached only when Load returns normally; a different type of exception would leave the
        // test and fail it as well.
        ADD_FAILURE() << "an unknown field loads";
    } catch (const FormatException& e) {
        // The message has to carry the misspelled name, so that whoever wrote the scene can find
        // the place.
        EXPECT_NE(std::string(e.what()).find("SkinFactr"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace motortest
