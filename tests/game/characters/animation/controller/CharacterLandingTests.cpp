// Around leaving and touching the ground: the late-jump window, the airborne ground probe, the
// landing, fall heights, slides, the step back and the pull zones.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/MotorSettingTrigger.h"

using namespace chartest;

namespace {

// Characters here run on the shared animator controller, and a helper supplies a zone that pulls
// toward a point. Most tests bring a character to rest, set the flags or motor values that
// describe one moment, call a single controller method and read what it changed. The few that
// depend on trigger volumes run whole frames instead, so the zone's own reports drive the
// controller.
class CharacterLandingTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Set after the base SetUp and before a test makes its first character, so that the
        // characters are created with this controller.
        controllerJson = kSharedController;
    }
    // The point pulled toward is an object of its own, so it can lie off the zone's centre or
    // outside the zone.
    static Ref<MotorSettingTrigger> MakePullZone(Vector3 centre, float targetX) {
        Ref<MotorSettingTrigger> zone = MakeZone<MotorSettingTrigger>("Pull zone", centre, Vector3(4, 3, 4));
        zone->centerTarget = GameObject::Create("Centre")->transform();
        zone->centerTarget->set_position(Vector3(targetX, 0, 0));
        return zone;
    }
};

}  // namespace

// The window is 0.25 s, 15 frames: a press after 6 frames falls inside, one after 18 does not. An
// accepted press also stops the fall and closes the window, so it yields one jump.
TEST_F(CharacterLandingTest, TheLateJumpWindowTakesAJumpForAQuarterOfASecond) {
    struct Case {
        const char* name;
        bool enabled;
        bool airborne;
        int pressFrame;  // frames after the window opened
        bool jumps;
    };
    const Case cases[] = {{"pressed at 0.1 s", true, false, 6, true},
                          {"pressed at 0.3 s", true, false, 18, false},
                          {"in a jump", true, true, 6, false},
                          {"the window unused", false, false, 6, false}};
    float x = -9.0f;
    for (const Case& k : cases) {
        Character c = Standing(x += 4.0f, true, [&](TestCharacter& t) { t.launchResetEnabled = k.enabled; });
        c.controller->StartLaunchWindow();
        // Without the option the start call has no effect, which is what the last case relies on.
        EXPECT_EQ(c.controller->IsLaunchWindowOpen(), k.enabled) << k.name;
        c.controller->airborneFlag = k.airborne;
        Step(k.pressFrame);
        // A known falling speed tells the outcomes apart: an accepted jump zeroes it, a refused
        // one leaves -2. It is set after the steps so that they cannot change it.
        c.motor->set_VerticalSpeed(-2.0f);
        c.controller->Input().jumpPressed = true;
        c.controller->TryLateJump();
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kLateJumpParameter), k.jumps) << k.name;
        EXPECT_EQ(c.motor->get_VerticalSpeed(), k.jumps ? 0.0f : -2.0f) << k.name;
        if (k.jumps) {
            EXPECT_FALSE(c.controller->IsLaunchWindowOpen()) << k.name;
        }
        // Earlier characters stay in the scene while later cases step, so this one is returned to
        // its grounded state.
        c.controller->airborneFlag = false;
    }
}

TEST_F(CharacterLandingTest, TheAirborneGroundProbeRunsForAPlayerButNeverForAnAI) {
    float x = -6.0f;
    for (const bool ai : {false, true}) {
        Character c = Standing(x += 4.0f, true, [](TestCharacter& t) { t.groundProbeEnabled = true; });
        c.controller->Input().ai = ai;
        // Both flags are set by hand, so the probe runs as if in the falling part of a jump
        // although the floor is right below.
        c.controller->airborneFlag = c.controller->pastApex = true;
        c.controller->Input().jumpPressed = true;
        c.controller->ProbeGroundBelow();
        // The player's press is used up by the probe, while the AI's survives, so the two
        // expectations are opposites.
        EXPECT_EQ(c.controller->groundBelowFlag, !ai) << ai;
        // The AI's jump request is left to whoever asks next.
        EXPECT_EQ(c.controller->Input().jumpPressed, ai) << ai;
    }
    // Nothing within the probe's length: no ground below.
    Character high = MakeCharacter(Vector3(8, 3, 0), true, [](TestCharacter& t) { t.groundProbeEnabled = true; });
    high.controller->airborneFlag = high.controller->pastApex = true;
    high.controller->Input().jumpPressed = true;
    high.controller->ProbeGroundBelow();
    EXPECT_FALSE(high.controller->groundBelowFlag);
}

TEST_F(CharacterLandingTest, ALandingSetsTheLandOrTheLandFromSlideBoolAndResetsTheGravityOverride) {
    for (const bool dropping : {false, true}) {
        Character c = Standing(dropping ? 3.0f : -3.0f);
        if (dropping) {
            // A blend of zero length puts the animator into the ledge drop, and the state is
            // confirmed after two frames. This is the state from which the landing has to choose
            // the other bool.
            c.animator->CrossFadeInFixedTime("LedgeDrop", 0.0f);
            Step(2);
            ASSERT_TRUE(c.controller->IsInStateH22());
            c.controller->SetBool(CharacterAnimBase::kFallParameter, true);
        }
        // Any value other than -1 would do: it shows that the landing removes an override that is
        // still active.
        c.motor->set_GravityScaleOverride(3.5f);
        c.controller->Land();
        EXPECT_EQ(c.motor->get_GravityScaleOverride(), -1.0f) << dropping;
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kLandParameter), !dropping) << dropping;
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kLandFromSlideParameter), dropping) << dropping;
        if (dropping) {
            // A landing out of the drop also ends the fall bool that was set above.
            EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kFallParameter));
        }
    }
}

TEST_F(CharacterLandingTest, ALandingAtTheHeightOfTheLastResetIsNoFall) {
    // The last contact was on a platform 1.5 high. Put down onto the floor (as a teleport
    // does), the next ground contact there measures the fall from the platform, unless the fall
    // height was reset where it was put.
    MakeBox("Platform", Vector3(-5, 1.0f, 0), Vector3(12, 1, 4));
    float x = -4.0f;
    for (const bool reset : {false, true}) {
        // Let go at 3, the character drops 1.5 and has 1.5 s to come to rest, which records the
        // platform's height as the last contact.
        Character c = MakeCharacter(Vector3(x += 2.0f, 3.0f, 0));
        Step(90);
        ASSERT_NEAR(c.controller->Ground().lastContactHeight, 1.5f, 0.01f) << reset;
        // x is -2 and then 0, so the new places are 4 and 6, beyond the platform's end and on the
        // floor.
        c.go->transform()->set_position(Vector3(6.0f + x, 0.0f, 0));
        if (reset) c.controller->ResetFallHeight();
        // Drops recorded on the way to the platform are discarded, so the single entry expected
        // below is that of the new contact.
        c.controller->landingDrops.clear();
        // The contact is built by hand and passed in directly, with no step in between that could
        // report one of its own.
        MotorCollisionInfo contact;
        contact.Kind = MotorCollisionInfo::kGround;
        contact.Point = c.Position();
        c.controller->OnMotorCollision(contact);
        ASSERT_EQ(c.controller->landingDrops.size(), 1u);
        EXPECT_NEAR(c.controller->landingDrops.front(), reset ? 0.0f : 1.5f, 0.01f) << reset;
        // Either way the contact's height is the next one measured from.
        EXPECT_EQ(c.controller->Ground().lastContactHeight, 0.0f) << reset;
    }
}

// The request and the speed in use are kept apart: 0.5 is stored as the target, yet the slide runs
// at the minimum of 2. A request of 3 is above the minimum and is used as it is.
TEST_F(CharacterLandingTest, ARequestedSlideSpeedStartsAtTheMinimumAndTheSlideNeverStops) {
    Character c = Standing(0.0f);
    for (const float requested : {0.5f, 1.99f, 3.0f}) {
        c.controller->SetSlideTargetSpeed(requested);
        EXPECT_EQ(c.controller->SlideDrive().SlideTargetSpeed, requested);
        EXPECT_EQ(c.controller->SlideDrive().slideCurrentSpeed, std::max(2.0f, requested));
    }
    // A zone that brakes hard: the speed stays at 0.1, and the character still slides.
    Ref<CharacterProbeTrigger> zone = MakeSlideZone(Vector3(0, 1, 0), Vector3(6, 3, 4), -500.0f);
    c.controller->SetSlideZone(zone);
    // What remains in the offset afterwards is this slide's movement alone.
    c.controller->ClearExternalOffset();
    c.controller->UpdateSlide();
    EXPECT_FLOAT_EQ(c.controller->SlideDrive().slideCurrentSpeed, 0.1f);
    EXPECT_NEAR(c.controller->SlideDrive().slideVelocity.magnitude(), 0.1f, 1e-5f);
    EXPECT_GT(c.controller->get_ExternalOffset().x, 0.0f);  // forward, along the flat floor
    // An accelerating zone adds its rate times the curve each frame.
    zone->probeRange = 6.0f;
    // Restarted, because braking left the speed at 0.1.
    c.controller->SetSlideTargetSpeed(2.0f);
    c.controller->UpdateSlide();
    EXPECT_NEAR(c.controller->SlideDrive().slideCurrentSpeed, 2.0f + 6.0f * Time::deltaTime(), 1e-5f);
}

TEST_F(CharacterLandingTest, ASlideOverGroundSteeperThanSixtyDegreesGoesLevel) {
    struct Case {
        float degrees;
        bool level;
    };
    const Case cases[] = {{30.0f, false}, {70.0f, true}};
    float x = -8.0f;
    for (const Case& k : cases) {
        x += 8.0f;
        // A plank under the front outer ray only (1.1 ahead of the feet), falling away toward +x,
        // its top face 0.2 high there.
        const float a = k.degrees * Mathf::Deg2Rad;
        // The normal of a plane that falls toward +x by this angle. Stepping back along it by
        // 0.15, half the plank's thickness, puts the top face through the chosen point.
        const Vector3 normal(std::sin(a), std::cos(a), 0);
        MakeBox("Plank", Vector3(x + 1.1f, 0.2f, 0) - normal * 0.15f, Vector3(1.0f, 0.3f, 4), 0, Vector3(0, 0, -k.degrees));
        Character c = Standing(x);
        c.motor->SeparateOuterRays = true;
        c.motor->FrontOuterOffset = 0.8f;
        Step(3);
        // The ray must really hit the plank, and at the intended angle; otherwise the slide would
        // follow the flat floor and the case would prove nothing.
        ASSERT_FALSE(c.motor->get_NoGroundFrontOuter()) << k.degrees;
        ASSERT_NEAR(Vector3::Angle(c.motor->GetFrontOuterHit().normal, Vector3::up), k.degrees, 0.5f);
        // A rate of 0 leaves the speed at 2, so only the direction can differ.
        c.controller->SetSlideZone(MakeSlideZone(Vector3(x, 1, 0), Vector3(4, 3, 4), 0.0f));
        c.controller->SetSlideTargetSpeed(2.0f);
        c.controller->UpdateSlide();
        const Vector3 v = c.controller->SlideDrive().slideVelocity;
        EXPECT_NEAR(v.magnitude(), 2.0f, 1e-4f) << k.degrees;
        // At 30 degrees the slide follows the slope and descends at 2 * sin 30 = 1. At 70 it has
        // no vertical part, but keeps its full speed of 2.
        const float down = k.level ? 0.0f : -2.0f * std::sin(k.degrees * Mathf::Deg2Rad);
        EXPECT_NEAR(v.y, down, 1e-3f) << k.degrees;
        EXPECT_GT(v.x, 0.0f) << k.degrees;
    }
}

TEST_F(CharacterLandingTest, AStepBackAgainstACloseWallStaysButStillSnapsToTheGround) {
    // Without a wall the character moves back by one frame of the step speed; with one it stays.
    // The ground snap is expected in both cases.
    for (const bool wall : {false, true}) {
        const float x = wall ? 5.0f : -5.0f;
        Character c = Standing(x, true, [](TestCharacter& t) { t.jumpFlag = true; });
        // The wall's near face is 0.38 behind the character, which faces +x.
        if (wall) MakeBox("Wall", Vector3(x - 0.43f, 1, 0), Vector3(0.1f, 2, 4));
        // In active mode the motor leaves the ground to the controller's snap.
        c.motor->SetActiveMode(true);
        // Slightly above the floor, lower than its last position and falling: the character is on
        // its way down when the step back is called. The vertical speed of 0 afterwards shows that
        // the snap took place.
        c.go->transform()->set_position(Vector3(x, 0.05f, 0));
        c.controller->SetLastPosition(Vector3(x, 0.12f, 0));
        c.motor->set_VerticalSpeed(-3.0f);
        c.controller->StepBack();
        const float step = c.controller->stepBackSpeed * Time::deltaTime();
        EXPECT_NEAR(c.Position().x, wall ? x : x - step, 1e-4f) << wall;
        EXPECT_EQ(c.motor->get_VerticalSpeed(), 0.0f) << wall;
    }
}

TEST_F(CharacterLandingTest, APullZoneWeakensWithTheMoveAndStopsAtItsFadeMagnitude) {
    Character c = Standing(0.0f);
    // The zone is far from the character, so no trigger report interferes and the pull comes from
    // the direct calls alone.
    Ref<MotorSettingTrigger> zone = MakePullZone(Vector3(20, 0, 20), 5.0f);
    struct Case {
        float magnitude;
        float strength;  // of the pull rate, 5
    };
    // The fade magnitude is 0.25.
    const Case cases[] = {{0.0f, 1.0f}, {0.125f, 0.5f}, {0.25f, 0.0f}, {0.6f, 0.0f}};
    for (const Case& k : cases) {
        c.controller->ClearExternalOffset();
        c.controller->set_MoveMagnitude(k.magnitude);
        c.controller->PullTowardZonePoint(zone);
        // At full strength one frame covers 5 / 60 of the distance of 5, about 0.42; at half
        // strength 0.21.
        const float expected = Mathf::Lerp(0.0f, 5.0f, 5.0f * k.strength * Time::deltaTime());
        EXPECT_NEAR(c.controller->get_ExternalOffset().x, expected, 1e-5f) << k.magnitude;
        // The zone switches the probe off even at a magnitude where it no longer pulls.
        EXPECT_FALSE(c.motor->get_GroundProbeEnabled());
        // Falls start in the zone only while steered.
        EXPECT_EQ(c.controller->fallCheckEnabled, k.magnitude > 0.1f) << k.magnitude;
    }
}

TEST_F(CharacterLandingTest, StandingInAPullZoneDrawsTheCharacterToItsCentreUntilItLeaves) {
    Character c = Standing(0.0f);
    MakePullZone(Vector3(0, 1, 0), 1.0f);
    // At a rate of 5 a second the remaining distance is practically gone after two seconds, so the
    // character rests at the point 1.0, not at the zone's centre.
    Step(120);
    EXPECT_NEAR(c.Position().x, 1.0f, 0.05f);
    EXPECT_FALSE(c.motor->get_GroundProbeEnabled());
    EXPECT_FALSE(c.controller->fallCheckEnabled);
    // Steered, it is not pulled back and walks out: the probe is on again and falls may start.
    c.controller->Input().x = 1.0f;
    c.controller->walkVelocity = Vector3(3, 0, 0);
    // One second at 3 a second leads from 1 to about 4, past the zone's edge at 2. Leaving has to
    // restore both settings that the zone had switched off.
    Step(60);
    EXPECT_GT(c.Position().x, 3.0f);
    EXPECT_TRUE(c.motor->get_GroundProbeEnabled());
    EXPECT_TRUE(c.controller->fallCheckEnabled);
}

// Each tuning value is written and read back under its field name, the way scene data addresses
// it, so renaming a field without keeping its name there fails here.
TEST_F(CharacterLandingTest, TheTuningOfSlidesLandingsAndAlignmentIsSceneData) {
    Character c = Standing(0.0f);
    const std::pair<const char*, float> fields[] = {
        {"slideMinSpeed", 3.0f},   {"slideDefaultSpeed", 2.5f}, {"slideSlopeAngle", 30.0f}, {"slideNormalLimit", 50.0f},
        {"stepBackSpeed", 6.0f},   {"groundProbeLength", 0.3f}, {"airStuckTime", 4.0f},     {"pullUpWindow", 0.4f},
        {"windResistFactor", 0.6f}, {"turnRate", 12.0f},        {"realignThreshold", 4.0f}, {"noRevertTurnThreshold", 10.0f},
        {"sideTurnRate", 9.0f},    {"ledgeReachY", 1.2f}};
    for (const auto& [name, value] : fields) {
        Reflection::SetField(*c.controller, name, value);
        EXPECT_FLOAT_EQ(Reflection::GetField(*c.controller, name).get<float>(), value) << name;
    }
    Reflection::SetField(*c.controller, "airFlatContactLimit", 4);
    EXPECT_EQ(c.controller->airFlatContactLimit, 4);
    Reflection::SetField(*c.controller, "groundProbeEnabled", true);
    EXPECT_TRUE(c.controller->groundProbeEnabled);
    // The minimum was written through the controller and is read from the slide's own object, so
    // both names must lead to the same value.
    EXPECT_FLOAT_EQ(c.controller->SlideDrive().slideMinSpeed, 3.0f);
}
