// The jump launch, the jump hold, air steering and the start of a fall.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "engine/physics/Physics.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "../../vitals/VitalsTestSupport.h"
#include "game/core/GameManager.h"

using namespace chartest;

namespace {

// The fixture adds only the expected launch speed of a standing jump. The tests switch the motor's
// grounding off where a character has to stay in the air, call the launch or set the airborne
// flags themselves, and then step frame by frame, because the hold timer, the air steering and the
// apex all depend on how many frames have passed.
class CharacterJumpTest : public ControllerTest {
protected:
    // The jump of a character standing still: its vertical speed, from the height term alone.
    static float StandingLaunch(float height) { return height * -Physics::gravity().y; }
};

}  // namespace

// A launch writes its speeds in several places: the motor's vertical speed, the controller's
// vertical and horizontal speeds and the stored launch speed. Each is compared, so a factor
// applied to only one of them shows. Forward and backward slides of the same size must give the
// same factor.
TEST_F(CharacterJumpTest, LaunchSpeedsComeFromTheHeightTheRequestsAndTheSlide) {
    struct Case {
        const char* name;
        float secondary;
        float slide;
        bool aiWithSpeedRequest;
        float vertical;
        float horizontal;
    };
    const float w = StandingLaunch(0.3f);
    const Case cases[] = {
        {"standing", -1.0f, 0.0f, false, w, 0.0f},
        // The second speed request doubles the height term: 0.3 -> 0.6.
        {"second request 2.0", 2.0f, 0.0f, false, StandingLaunch(0.6f), 0.0f},
        // A slide float of 0.5 scales both by lerp(1, 0.8, 0.5) = 0.9 (the AI's launch uses the
        // air speed, 3.5, times its speed request, 1.0).
        {"slide forward 0.5", -1.0f, 0.5f, true, w * 0.9f, 3.5f * 0.9f},
        {"slide back -0.5", -1.0f, -0.5f, true, w * 0.9f, 3.5f * 0.9f},
        {"slide below the dead zone", -1.0f, 0.1f, true, w, 3.5f},
    };
    float x = -8.0f;
    for (const Case& k : cases) {
        Character c = Standing(x += 3.0f);
        // -1 means no request, and the height term then stays at 0.3.
        c.controller->set_SecondarySpeedOverride(k.secondary);
        c.animator->SetFloat(CharacterAnimBase::kSlideParameter, k.slide);
        if (k.aiWithSpeedRequest) {
            // With the AI flag and a speed request a character launches forward even from
            // standing, which gives the slide factor a horizontal speed to act on.
            c.controller->Input().ai = true;
            c.controller->set_SpeedOverride(1.0f);
        }
        c.controller->LaunchJump();
        EXPECT_NEAR(c.motor->get_VerticalSpeed(), k.vertical, 1e-4f) << k.name;
        EXPECT_NEAR(c.controller->verticalSpeed, k.vertical, 1e-4f) << k.name;
        EXPECT_NEAR(c.controller->horizontalSpeed, k.horizontal, 1e-4f) << k.name;
        EXPECT_NEAR(c.controller->launchSpeedX, k.horizontal, 1e-4f) << k.name;
        EXPECT_FALSE(c.controller->jumpHoldMaxReached) << k.name;
    }
}

// Until the hold limit a release raises the gravity scale, and from then on it changes nothing. -1
// stands for no override, which is also what has to be back after the apex.
TEST_F(CharacterJumpTest, ReleasingTheJumpEarlyMakesTheRestOfTheRiseHeavier) {
    struct Case {
        const char* name;
        int releaseFrame;  // 0: never released
        float scaleAfterRelease;
        bool maxReached;
    };
    // The hold timer starts at the first air step; frame 7 comes 0.1 s later, frame 16 0.25 s.
    const Case cases[] = {{"released at 0.1 s", 7, 3.5f, false},
                          {"held", 0, -1.0f, true},
                          {"released at 0.25 s", 16, -1.0f, true}};
    float x = -6.0f;
    for (const Case& k : cases) {
        Character c = Standing(x += 3.0f);
        // The launch starts from the floor, and active grounding could hold the character there.
        c.motor->set_GroundingEnabled(false);
        c.controller->LaunchJump();
        // LaunchJump is called directly, so the test marks the pending start and grants air
        // control itself.
        c.controller->jumpStartPending = true;
        c.controller->airControl = true;
        // The launch speed of 0.3 times gravity is used up after 0.3 s, 18 frames at normal
        // gravity. Twenty frames therefore carry all cases past the apex, and a heavier rise ends
        // sooner.
        for (int frame = 1; frame <= 20; ++frame) {
            // Set before the step, so the release is seen in that same frame.
            if (frame == k.releaseFrame) c.controller->Input().jumpReleased = true;
            Step();
            // The held case has no release to check at, so it is checked at frame 14, 13 frames or
            // 0.22 s after the hold timer started, when the hold must have run out.
            if (frame == k.releaseFrame || (k.releaseFrame == 0 && frame == 14)) {
                EXPECT_FLOAT_EQ(c.motor->get_GravityScaleOverride(), k.scaleAfterRelease) << k.name;
                EXPECT_FALSE(c.controller->IsJumpHoldRunning()) << k.name;
                EXPECT_EQ(c.controller->jumpHoldMaxReached, k.maxReached) << k.name;
            }
        }
        // Past the apex the normal gravity is back.
        EXPECT_TRUE(c.controller->pastApex) << k.name;
        EXPECT_FLOAT_EQ(c.motor->get_GravityScaleOverride(), -1.0f) << k.name;
    }
}

TEST_F(CharacterJumpTest, AirSteeringFollowsTheCurvesUnlessAnEdgeBlocksTheAir) {
    float x = -3.0f;
    for (const bool blocked : {false, true}) {
        Character c = Standing(x += 3.0f, true, [](TestCharacter& t) {
            // Both direction curves are flat at 1, so the target is the full air speed and does
            // not depend on where along a curve the character is.
            t.airCurveForward = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
            t.airCurveBackward = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
            t.airCurveBlend = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        });
        c.motor->set_GroundingEnabled(false);
        c.controller->airborneFlag = true;
        c.controller->airControl = true;
        c.controller->Input().x = 1.0f;
        // The edge lies in the direction of the input, +x. The event is delivered by hand, without
        // a camera.
        if (blocked)
            c.controller->OnScreenEdgeArgs(ScreenEdgeEventArgs(c.go, true, false, Vector2(1, 0), Vector2(1, 0)));
        Step(90);
        // The same target is expected with and without the edge: the block acts on the actual
        // speed, not on what the steering asks for.
        EXPECT_NEAR(c.controller->targetAirSpeedX, c.controller->airSpeed, 1e-4f) << blocked;
        // Blocked, the speed is exactly 0. Free, it approaches the air speed over the 1.5 s, hence
        // the tolerance.
        if (blocked) EXPECT_EQ(c.controller->horizontalSpeed, 0.0f);
        else EXPECT_NEAR(c.controller->horizontalSpeed, c.controller->airSpeed, 0.05f);
    }
}

TEST_F(CharacterJumpTest, AFallStartsOnlyOverAGapDeeperThanTheGapDistance) {
    // Rays well ahead of the feet see the drop while the capsule still stands on the step.
    for (const float height : {0.9f, 1.1f}) {
        // The box is 1 thick and its centre half of that under `height`, so the top is at
        // `height`. It ends at x = 0, 2.5 ahead of the character.
        Ref<BoxCollider> step = MakeBox("Step", Vector3(-5, height - 0.5f, 0), Vector3(10, 1, 4));
        Character c = MakeCharacter(Vector3(-2.5f, height + 0.03f, 0), true, [](TestCharacter& t) { t.checkFall = true; });
        c.motor->ProbeLength = 2.0f;
        // With rays 1 ahead of the feet and a walk of 1 a second, the drop comes into view after
        // about 1.5 s of the 3 s walk. The rays are 2 long, enough to measure either depth.
        c.motor->RayForwardOffset = 1.0f;
        c.motor->SeparateOuterRays = true;
        Step(20);
        c.controller->walkVelocity = Vector3(1, 0, 0);
        Step(180);
        // Taken from the controller's own threshold, which has to lie between the two heights for
        // the test to cover both outcomes.
        const bool falls = height > c.controller->fallGapDistance;
        EXPECT_EQ(c.controller->fallStarted, falls) << height;
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kReleaseParameter), falls) << height;
        // Both cases use the same place, so the character and the step are removed, and a frame
        // passes, before the next pair is built.
        Object::DestroyImmediate(c.go);
        Object::DestroyImmediate(step->gameObject());
        Step();
    }
}

TEST_F(CharacterJumpTest, ADeveloperTeleportStopsAJumpAndTakesTheNewHeight) {
    Character c = Standing(0.0f);
    gametest::AddGirlComponents(c.go);
    // The teleport is given only a destination, so the character has to be known to the game
    // manager beforehand.
    GameManager::get_Instance()->SetCharacter(game::CharacterId::Girl, c.go);
    ASSERT_EQ(GameManager::get_Instance()->GetCharacter(game::CharacterId::Girl), c.go);
    c.motor->set_GroundingEnabled(false);
    c.controller->LaunchJump();
    c.controller->SetHorizontalSpeed(2.0f);
    // Three frames into the rise the character still moves in both directions, so the zeros below
    // come from the teleport.
    Step(3);
    ASSERT_GT(c.motor->get_VerticalSpeed(), 0.0f);
    Ref<GameObject> target = GameObject::Create("Checkpoint");
    target->transform()->set_position(Vector3(5.0f, 4.0f, 0.0f));
    DebugTeleport::TeleportCharactersTo(target->transform());
    // The character arrives 2 above the target: 4 becomes 6.
    EXPECT_EQ(c.Position(), Vector3(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(c.motor->get_VerticalSpeed(), 0.0f);
    EXPECT_EQ(c.controller->horizontalSpeed, 0.0f);
    // The top height is the arrival height, not the highest point of the interrupted jump.
    EXPECT_EQ(c.controller->topHeight, 6.0f);
}
