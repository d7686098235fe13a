// The character's reactions to the wind: the threshold, the lean and the slowed walk, the push
// on the ground and in the air, the lee-side screen edge and the stagger.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/level/wind/WindManager.h"

using namespace chartest;

namespace {

class CharacterWindTest : public ControllerTest {};

}  // namespace

// The strength is ten times the size of the wind, without its sign, and the threshold itself
// counts: 0.15 gives 1.5, while 0.14 gives 0.
TEST_F(CharacterWindTest, StrengthsBelowTheThresholdCountAsNoWind) {
    struct Case {
        float value, strength;
    };
    Character c = Standing();
    for (const Case& k : {Case{0.14f, 0.0f}, Case{-0.14f, 0.0f}, Case{0.15f, 1.5f}, Case{-0.15f, 1.5f}, Case{0.3f, 3.0f}}) {
        WindManager::SetWind(k.value);
        EXPECT_NEAR(c.controller->GetEffectiveWindStrength(), k.strength, 1e-5f) << k.value;
    }
}

// The character walks into the wind when its facing and the wind's sign are opposed. A full lean
// of 1 then cuts a move of 1.0 to 0.25; with the wind behind, the lean is -1 and the move stays at
// 1.0.
TEST_F(CharacterWindTest, WalkingIntoAFullLeanLeavesAQuarterOfTheMoveAndWithTheWindAllOfIt) {
    struct Case {
        bool facingRight;
        float wind;
        float adjusted;
    };
    float x = -6.0f;
    for (const Case& k : {Case{false, 0.5f, 0.25f}, Case{true, -0.5f, 0.25f}, Case{true, 0.5f, 1.0f}}) {
        Character c = Standing(x += 3.0f, k.facingRight);
        WindManager::SetWind(k.wind);
        const bool into = k.adjusted < 1.0f;
        c.controller->Wind().windLean = into ? 1.0f : -1.0f;
        // The lean starts at its extreme with no velocity, so a single update has no leftover
        // motion to carry it away from that value.
        c.controller->Wind().windLeanVelocity = 0.0f;
        c.controller->set_MoveMagnitude(1.0f);
        c.controller->UpdateWindLean();
        EXPECT_NEAR(c.controller->Wind().windAdjustedMagnitude, k.adjusted, 1e-5f) << k.facingRight << k.wind;
        EXPECT_NEAR(c.animator->GetFloat(CharacterAnimBase::kWindLeanParameter), c.controller->Wind().windLean, 1e-6f);
    }
}

TEST_F(CharacterWindTest, AShelterEasesTheLeanBackOverAboutItsSmoothingTime) {
    Character c = Standing(0.0f, false);
    WindManager::SetWind(0.5f);
    Step(240);
    // Facing -x into a wind toward +x: leaning fully into it.
    ASSERT_GT(c.controller->Wind().windLean, 0.95f);
    // Only the shelter flag changes and the wind stays at 0.5, so the lean has to fall because of
    // the shelter.
    c.controller->Wind().inWindShelter = true;
    float previous = c.controller->Wind().windLean;
    const int frames = 54;  // 0.9 s
    for (int i = 0; i < frames; ++i) {
        Step();
        EXPECT_LE(c.controller->Wind().windLean, previous);
        previous = c.controller->Wind().windLean;
    }
    EXPECT_LT(c.controller->Wind().windLean, 0.5f);
    Step(120);
    EXPECT_LT(c.controller->Wind().windLean, 0.02f);
    // Together with the check that the lean never rises from frame to frame, this rules out a
    // swing past zero into the opposite lean.
    EXPECT_GE(c.controller->Wind().windLean, 0.0f);
    EXPECT_FLOAT_EQ(c.controller->GetWindPush(), 0.0f);
}

// The push is measured along the facing, not along the world's x axis. Facing left it is -1.25,
// which is still movement toward +x, so the speed check multiplies by the facing's sign.
TEST_F(CharacterWindTest, ThePushMovesTheCharacterDownwindOnTheGroundAndSteersItInTheAir) {
    struct Case {
        bool facingRight;
        float push;
    };
    float x = -8.0f;
    for (const Case& k : {Case{true, 1.25f}, Case{false, -1.25f}}) {
        Character c = Standing(x += 6.0f, k.facingRight);
        WindManager::SetWind(0.5f);
        // Two seconds let the lean build up first, since a lean that is too small gives no push at
        // all.
        Step(120);
        const float start = c.Position().x;
        EXPECT_NEAR(c.controller->GetWindPush(), k.push, 1e-4f) << k.facingRight;
        Step(60);
        // Along the facing with the wind (+1.25), against it into the wind: downwind either way.
        EXPECT_GT(c.controller->SlideDrive().forwardSpeed * (k.facingRight ? 1.0f : -1.0f), 0.1f) << k.facingRight;
        EXPECT_GT(c.Position().x, start + 0.05f) << k.facingRight;
    }
    Character air = Standing(9.0f);
    WindManager::SetWind(0.0f);
    air.controller->UpdateAirControl(true);
    // The calm value is the baseline, so only the wind's share is compared: a wind of 0.5 has
    // strength 5 and adds 5 to the target speed.
    const float calm = air.controller->targetAirSpeedX;
    WindManager::SetWind(0.5f);
    air.controller->UpdateAirControl(true);
    EXPECT_NEAR(air.controller->targetAirSpeedX - calm, 5.0f, 1e-4f);
    // Only steering by the input feels the wind.
    air.controller->UpdateAirControl(false);
    EXPECT_NEAR(air.controller->targetAirSpeedX, calm, 1e-4f);
}

// Side 0 stops a positive wind and side 1 a negative one; an edge on the other side leaves the
// push alone.
TEST_F(CharacterWindTest, NoPushThroughAScreenEdgeOnTheLeeSide) {
    struct Case {
        float wind;
        int edgeSide;
        bool pushes;
    };
    Character c = Standing();
    for (const Case& k : {Case{0.5f, 0, false}, Case{0.5f, 1, true}, Case{-0.5f, 1, false}, Case{-0.5f, 0, true}}) {
        WindManager::SetWind(k.wind);
        c.controller->Wind().windLean = 1.0f;
        c.controller->ScreenEdges().edgeBlockX = true;
        c.controller->ScreenEdges().edgeSideX = k.edgeSide;
        // GetWindPush does more than return a value: when an edge refuses the push, it also clears
        // forwardSpeed. The speed is set again for each case, so that a zero can only come from
        // the current call.
        c.controller->SlideDrive().forwardSpeed = c.controller->SlideDrive().forwardSpeedOut = 0.7f;
        const float push = c.controller->GetWindPush();
        EXPECT_EQ(push != 0.0f, k.pushes) << k.wind << " " << k.edgeSide;
        if (!k.pushes) EXPECT_EQ(c.controller->SlideDrive().forwardSpeed, 0.0f);
    }
    c.controller->ScreenEdges().edgeBlockX = false;
    // The edge is lifted and the wind of -0.5 from the last case still blows, so the small lean
    // alone explains the missing push.
    c.controller->Wind().windLean = 0.1f;
    EXPECT_EQ(c.controller->GetWindPush(), 0.0f) << "below the least lean";
}

TEST_F(CharacterWindTest, AStrongWindStaggersWhateverTheMotionOnceTheTimerRan) {
    struct Case {
        float wind;
        bool staggers;
    };
    float x = -6.0f;
    // Standing still, the wind from behind: only above the stagger strength of 10.
    for (const Case& k : {Case{1.1f, true}, Case{0.5f, false}}) {
        // Calm while the character is made: a strong wind staggers a fresh one at once.
        WindManager::SetWind(0.0f);
        Character c = Standing(x += 4.0f, true, [](TestCharacter& t) { t.Wind().windStaggerEnabled = true; });
        WindManager::SetWind(k.wind);
        c.controller->StartStaggerTimer();
        // 20 steps are about 0.33 s and the 15 below bring it to about 0.58 s, on either side of
        // the 0.5 s timer. Wind 1.1 has strength 11 and staggers then; 0.5 has strength 5 and does
        // not.
        Step(20);
        EXPECT_FALSE(c.animator->GetBool(CharacterAnimBase::kStaggerBehindParameter)) << "before 0.5 s";
        EXPECT_FALSE(c.controller->Wind().windStaggerActive);
        Step(15);
        EXPECT_EQ(c.animator->GetBool(CharacterAnimBase::kStaggerBehindParameter), k.staggers) << k.wind;
        EXPECT_FALSE(c.animator->GetBool(CharacterAnimBase::kStaggerFrontParameter));
        EXPECT_EQ(c.controller->Wind().windStaggerActive, k.staggers);
        EXPECT_EQ(c.controller->Wind().motionVariant, k.staggers);
        EXPECT_EQ(c.animator->GetFloat(CharacterAnimBase::kMotionVariantParameter), k.staggers ? 1.0f : 0.0f);
    }
}

TEST_F(CharacterWindTest, TheFirstStaggerNeedsNoTimerStartedBefore) {
    // A character that never staggered: a strong wind throws it at once, and the next stagger
    // waits for the timer the first one started.
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Wind().windStaggerEnabled = true; });
    WindManager::SetWind(1.1f);
    Step(2);
    EXPECT_TRUE(c.animator->GetBool(CharacterAnimBase::kStaggerBehindParameter));
    EXPECT_TRUE(c.controller->Wind().windStaggerActive);
    // The parameter is cleared by hand so that a second stagger would be visible as a new true.
    c.animator->SetBool(CharacterAnimBase::kStaggerBehindParameter, false);
    c.controller->StartStaggerTimer();
    Step(5);
    EXPECT_FALSE(c.animator->GetBool(CharacterAnimBase::kStaggerBehindParameter)) << "before 0.5 s";
}

// Each condition is put back before the next is tried, so holding an object, lacking permission
// and being on a ledge are each shown to block the stagger alone.
TEST_F(CharacterWindTest, TheStaggerIsBlockedByHeldObjectsAndWithoutPermission) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Wind().windStaggerEnabled = true; });
    EXPECT_FALSE(c.controller->IsStaggerBlocked());
    c.controller->isHoldingObject = true;
    EXPECT_TRUE(c.controller->IsStaggerBlocked());
    c.controller->isHoldingObject = false;
    c.controller->Wind().windStaggerAllowed = false;
    EXPECT_TRUE(c.controller->IsStaggerBlocked());
    c.controller->Wind().windStaggerAllowed = true;
    c.controller->isOnLedge = true;
    EXPECT_TRUE(c.controller->IsStaggerBlocked());
}
