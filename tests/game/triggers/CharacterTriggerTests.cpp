// The facing filter of the character triggers, and the slide zone's hold on a character.
#include "game/triggers/CharacterTrigger.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"

using namespace chartest;

namespace {

class CharacterTriggerTest : public ControllerTest {};

}  // namespace

// Mode filtering is checked on Accepts alone: both characters stand clear of each other and no
// step runs, so no collision or trigger callback is involved.
TEST_F(CharacterTriggerTest, TheFacingFilterAcceptsByItsMode) {
    Character right = Standing(-2.0f, true);
    Character left = Standing(2.0f, false);
    Ref<CharacterTrigger> trigger = GameObject::Create("Trigger")->AddComponent<CharacterTrigger>();
    struct Case {
        int mode;
        bool none, facingRight, facingLeft;
    };
    // Mode 0 takes a character facing right, mode 1 one facing left, mode 2 takes either and mode
    // 3 takes neither. A null character passes in mode 2 only, so a handler that relies on Accepts
    // in mode 2 still has to reckon with an empty reference.
    const Case cases[] = {{0, false, true, false}, {1, false, false, true}, {2, true, true, true}, {3, false, false, false}};
    for (const Case& k : cases) {
        trigger->facingMode = k.mode;
        EXPECT_EQ(trigger->Accepts(Ref<CharacterAnimBase>()), k.none) << k.mode;
        EXPECT_EQ(trigger->Accepts(Ref<CharacterAnimBase>(right.controller)), k.facingRight) << k.mode;
        EXPECT_EQ(trigger->Accepts(Ref<CharacterAnimBase>(left.controller)), k.facingLeft) << k.mode;
    }
}

// Holding a character and letting it slide are separate results. The zone accepts only a character
// facing left, yet both get the zone and a drive value of 1; the facing decides only the permit
// parameter.
TEST_F(CharacterTriggerTest, ASlideZoneHoldsTheCharactersInItAndLetsThemSlideOnlyFacingItsWay) {
    Character right = Standing(-1.0f, true);
    Character left = Standing(1.0f, false);
    Ref<CharacterProbeTrigger> zone = MakeSlideZone(Vector3(0, 0.5f, 0), Vector3(4, 1, 4), 0.0f);
    zone->facingMode = 1;
    zone->probeFlag = true;
    Step(2);
    for (const Character* c : {&right, &left}) {
        EXPECT_TRUE(c->controller->get_SlideZone().SameHandle(zone));
        EXPECT_EQ(c->controller->SlideDrive().slideZoneValue, 1.0f);
        // With facingMode 1 only the left-facing character may slide, so the expected value is
        // true for that one and false for the other.
        EXPECT_EQ(c->controller->GetBool(CharacterAnimBase::kSlidePermitParameter), c == &left);
    }
    // The progress runs across the zone's width.
    EXPECT_NEAR(zone->GetProgress(-2.0f), 0.0f, 1e-5f);
    // The box is 4 wide around x = 0 and so runs from -2 to 2: x = 1 gives (1 + 2) / 4 = 0.75.
    EXPECT_NEAR(zone->GetProgress(1.0f), 0.75f, 1e-5f);
    // Walking out lets go.
    right.controller->walkVelocity = Vector3(-3, 0, 0);
    // From x = -1 the character has one unit to the zone's left edge, and at speed 3 the sixty
    // steps carry it well past. The other one stands still and has to keep its zone, which shows
    // that an exit releases only the character that left.
    Step(60);
    EXPECT_FALSE(right.controller->get_SlideZone());
    EXPECT_FALSE(right.controller->GetBool(CharacterAnimBase::kSlidePermitParameter));
    EXPECT_TRUE(left.controller->get_SlideZone());
}

TEST_F(CharacterTriggerTest, AStayOnlySlideZoneActsOnlyOnCharactersFacingAgainstIt) {
    // Mode 1 (stay only): entering does nothing and neither does staying while facing the
    // zone's way (the entry step acts in modes 0 and 2 only); facing the other way the stay
    // step holds the character.
    struct Case {
        int mode;
        bool facingRight;
        bool held;
    };
    // With facingMode 1, facing right is the refused way. Mode 0 acts on entry and holds only the
    // accepted character; mode 1 acts on staying and holds only the refused one. In mode 2 the
    // entry step refuses a right-facing character, and the stay step then holds it.
    const Case cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {0, false, true}, {2, true, true}};
    for (const Case& k : cases) {
        Character c = Standing(0.0f, k.facingRight);
        Ref<CharacterProbeTrigger> zone = MakeSlideZone(Vector3(0, 0.5f, 0), Vector3(4, 1, 4), 0.0f);
        zone->facingMode = 1;  // accepts a character facing -x
        zone->probeMode = k.mode;
        zone->motorProbeScale = 0.5f;
        // More than one step, so that a stay can follow the entry; modes 1 and 2 get their hold on
        // a right-facing character from the stay.
        Step(3);
        EXPECT_EQ(static_cast<bool>(c.controller->get_SlideZone()), k.held) << k.mode << " " << k.facingRight;
        // Only the entry step scales the motor's probe.
        const bool entered = !k.facingRight && k.mode != 1;
        EXPECT_EQ(c.motor->get_ProbeScale(), entered ? 0.5f : 1.0f) << k.mode << " " << k.facingRight;
        // Each row puts its character and zone at the same place, so both must be gone, and a step
        // run, before the next row; otherwise the old zone could hold the new character.
        Object::Destroy(zone->gameObject());
        Object::Destroy(c.go);
        Step();
    }
}

TEST_F(CharacterTriggerTest, LeavingASlideZoneResetsTheMotorProbeScaleEvenWhenItWasNeverScaled) {
    Character c = Standing(0.0f, true);
    // 0.3 differs from the value 1 that leaving writes, so the two checks below can tell an
    // untouched scale from a reset one. A scale set from elsewhere does not survive a walk through
    // a slide zone.
    c.motor->set_ProbeScale(0.3f);
    Ref<CharacterProbeTrigger> zone = MakeSlideZone(Vector3(0, 0.5f, 0), Vector3(2, 1, 4), 0.0f);
    zone->facingMode = 3;  // accepts nobody: the scale is never applied
    Step(3);
    EXPECT_EQ(c.motor->get_ProbeScale(), 0.3f);
    c.controller->walkVelocity = Vector3(3, 0, 0);
    Step(60);
    EXPECT_EQ(c.motor->get_ProbeScale(), 1.0f);
    EXPECT_FALSE(c.controller->get_SlideZone());
}

namespace {
constexpr const char* kStanceSwitch = CharacterAnimBase::kStanceSwitchParameter;
}  // namespace

// Being listed in the volume and being asked for its stance are separate: the count and the volume
// reference are set for both rows, while the delay timer starts only when the character's stance
// differs from insideStance.
TEST_F(CharacterTriggerTest, AStanceVolumeAsksForItsStanceAfterTheDelayOnlyWhenTheStanceDiffers) {
    struct Case {
        int stance;
        bool asked;
    };
    // insideStance is 1 below, so stance 0 differs and is asked to switch, while stance 1 already
    // fits and is left alone.
    for (const Case& k : {Case{0, true}, Case{1, false}}) {
        Character c = Standing(0.0f, true);
        c.controller->StanceValue = k.stance;
        Ref<CharacterTimedFlagTrigger> zone = MakeZone<CharacterTimedFlagTrigger>("Stance zone", Vector3(0, 0.5f, 0), Vector3(4, 1, 4));
        zone->options = TriggerOptions::ExcludeLayer;
        zone->facingMode = 2;
        zone->trackOccupants = true;
        zone->insideStance = 1;
        Step(2);
        EXPECT_EQ(c.controller->InStanceVolume, 1);
        EXPECT_TRUE(c.controller->get_StanceVolume().SameHandle(zone));
        EXPECT_EQ(zone->delayTimer.IsRunning(), k.asked) << k.stance;
        EXPECT_FALSE(c.controller->GetBool(kStanceSwitch)) << "not before the delay";
        // These steps come on top of the two above. The early check would catch a request made at
        // once, this later one a request that never comes.
        Step(8);  // past 0.1 s
        EXPECT_EQ(c.controller->GetBool(kStanceSwitch), k.asked) << k.stance;
        Object::Destroy(zone->gameObject());
        Object::Destroy(c.go);
        Step();
    }
}

TEST_F(CharacterTriggerTest, LeavingAStanceVolumeAsksForTheOutsideStanceAndBlendsOnlyWithADuration) {
    // exitBlend is on in both rounds, so the sign of the duration alone decides: 1 starts the
    // blend, -1 leaves without one.
    for (const float duration : {1.0f, -1.0f}) {
        Character c = Standing(0.0f, true);
        Ref<CharacterTimedFlagTrigger> zone = MakeZone<CharacterTimedFlagTrigger>("Stance zone", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
        zone->options = TriggerOptions::ExcludeLayer;
        zone->facingMode = 2;
        zone->trackOccupants = true;
        zone->outsideStance = 0;
        zone->exitBlend = true;
        zone->exitBlendDuration = duration;
        Step(2);
        c.controller->walkVelocity = Vector3(3, 0, 0);
        Step(60);
        EXPECT_EQ(c.controller->InStanceVolume, 0);
        EXPECT_FALSE(c.controller->get_StanceVolume());
        EXPECT_EQ(c.controller->IsStanceExitBlendRunning(), duration >= 0.0f) << duration;
        // Its stance already is the outside one: it stays listed until that changes.
        EXPECT_FALSE(c.controller->GetBool(kStanceSwitch));
        // The size check is an assertion because the rest of the round rests on it: the character
        // has left the box and its volume reference is empty, yet the zone still lists it for a
        // later stance change.
        ASSERT_EQ(zone->enteredCharacters.size(), 1u);
        // Stance 1 now differs from outsideStance 0, so the next step sends the request and takes
        // the character off the list, although it is no longer inside.
        c.controller->StanceValue = 1;
        Step();
        EXPECT_TRUE(c.controller->GetBool(kStanceSwitch));
        EXPECT_TRUE(zone->enteredCharacters.empty());
        Object::Destroy(zone->gameObject());
        Object::Destroy(c.go);
        Step();
    }
}
