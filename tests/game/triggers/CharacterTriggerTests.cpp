// The facing filter of the character triggers, and the slide zone's hold on a character.
#include "game/triggers/CharacterTrigger.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"

using namespace chartest;

namespace {

class CharacterTriggerTest : public ControllerTest {};

}  // namespace

TEST_F(CharacterTriggerTest, TheFacingFilterAcceptsByItsMode) {
    Character right = Standing(-2.0f, true);
    Character left = Standing(2.0f, false);
    Ref<CharacterTrigger> trigger = GameObject::Create("Trigger")->AddComponent<CharacterTrigger>();
    struct Case {
        int mode;
        bool none, facingRight, facingLeft;
    };
    const Case cases[] = {{0, false, true, false}, {1, false, false, true}, {2, true, true, true}, {3, false, false, false}};
    for (const Case& k : cases) {
        trigger->facingMode = k.mode;
        EXPECT_EQ(trigger->Accepts(Ref<CharacterAnimBase>()), k.none) << k.mode;
        EXPECT_EQ(trigger->Accepts(Ref<CharacterAnimBase>(right.controller)), k.facingRight) << k.mode;
        EXPECT_EQ(trigger->Accepts(Ref<CharacterAnimBase>(left.controller)), k.facingLeft) << k.mode;
    }
}

TEST_F(CharacterTriggerTest, ASlideZoneHoldsTheCharactersInItAndLetsThemSlideOnlyFacingItsWay) {
    Character right = Standing(-1.0f, true);
    Character left = Standing(1.0f, false);
    Ref<CharacterProbeTrigger> zone = MakeSlideZone(Vector3(0, 0.5f, 0), Vector3(4, 1, 4), 0.0f);
    zone->facingMode = 1;
    zone->probeFlag = true;
    Step(2);
    for (const Character* c : {&right, &left}) {
        EXPECT_TRUE(c->controller->get_SlideZone().SameHandle(zone));
        EXPECT_EQ(c->controller->slideZoneValue, 1.0f);
        EXPECT_EQ(c->controller->GetBool(CharacterAnimBase::kSlidePermitParameter), c == &left);
    }
    // The progress runs across the zone's width.
    EXPECT_NEAR(zone->GetProgress(-2.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(zone->GetProgress(1.0f), 0.75f, 1e-5f);
    // Walking out lets go.
    right.controller->walkVelocity = Vector3(-3, 0, 0);
    Step(60);
    EXPECT_FALSE(right.controller->get_SlideZone());
    EXPECT_FALSE(right.controller->GetBool(CharacterAnimBase::kSlidePermitParameter));
    EXPECT_TRUE(left.controller->get_SlideZone());
}
