// The turning variant: a touch needs the character's motor taken over, a pulled character is
// let go once its hit recovery runs, and the turn float's target for two headings.
#include <gtest/gtest.h>

#include "../NpcAIFixture.h"
#include "game/ai/creatures/TurningNpcAIVariant.h"
#include "game/characters/vitals/CharacterHitReaction.h"

namespace {

using namespace npctest;
using Ai = TurningNpcAIVariant;

class TurningNpcAIVariantTest : public NpcAITest {
protected:
    Ref<Ai> MakeCreature() {
        const Ref<Ai> ai = MakeNpc<Ai>(0.0f, 0.0f);
        ai->set_IsActive(true);
        return ai;
    }
};

TEST_F(TurningNpcAIVariantTest, ATouchNeedsTheMotorTakenOverAndThePullEndsWhenTheHitTimerRuns) {
    const Ref<Ai> ai = MakeCreature();
    Place(girl, 2.0f);
    ai->OnTouch(girl.go, true);
    EXPECT_FALSE(ai->get_Pulling());
    EXPECT_FALSE(girl.go->GetComponent<CharacterHitReaction>());

    girl.controller->set_IsMotorOverridden(true);
    ai->OnTouch(girl.go, true);
    ASSERT_TRUE(ai->get_Pulling());
    EXPECT_TRUE(ai->get_PulledCharacter().SameHandle(girl.controller));
    const Ref<CharacterHitReaction> reaction = girl.go->GetComponent<CharacterHitReaction>();
    ASSERT_TRUE(reaction);
    EXPECT_TRUE(reaction->get_IsHit());
    Frames(3);
    EXPECT_TRUE(ai->get_Pulling());
    reaction->StartHitTimer();
    Frames(1);
    EXPECT_FALSE(ai->get_Pulling());
    EXPECT_FALSE(ai->get_PulledCharacter());

    // A touch that may not pull hurts without pulling.
    reaction->Clear();
    ai->OnTouch(girl.go, false);
    EXPECT_FALSE(ai->get_Pulling());
    EXPECT_TRUE(reaction->get_IsHit());
}

TEST_F(TurningNpcAIVariantTest, TheTurnTargetWrapsHeadingsAndSignsByTheShorterWay) {
    struct Case {
        float a, b, target;
    };
    for (const Case& k : {Case{-10.0f, 10.0f, 1.0f}, Case{10.0f, 20.0f, 10.0f / 15.0f}, Case{20.0f, 10.0f, -10.0f / 15.0f},
                          Case{0.0f, 0.0f, 0.0f}}) {
        EXPECT_NEAR(Ai::TurnTarget(k.a, k.b, 15.0f), k.target, 1e-5f) << k.a << "," << k.b;
    }
}

}  // namespace
