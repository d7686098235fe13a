// The girl's companion AI: the glances she offers when the fox passes in front of her or
// another leader is above and in front of her, their chance and the pause between them.
#include "game/ai/GirlCompanionAI.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "engine/math/Random.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/girl/GirlAnimController.h"

using namespace chartest;

namespace {

class GirlCompanionAITest : public ControllerTest {
protected:
    // The girl at 0 facing +x, her AI, and a leader (the fox's AI or another companion).
    void MakeGirlAndLeader(bool foxLeads) {
        girl = MakeCharacterOf<GirlAnimController>(Vector3(0, kRadius * 0.1f, 0), "Girl");
        girl->SetFacing(0);
        ai = girl->gameObject()->AddComponent<GirlCompanionAI>();
        leader = MakeCharacter(Vector3(-1, kRadius * 0.1f, 0), true,
                               [&](TestCharacter& t) {
                                   if (foxLeads) t.gameObject()->AddComponent<FoxCompanionAI>();
                                   else t.gameObject()->AddComponent<CompanionAI>();
                               },
                               "Leader");
        ai->SetOtherCharacter(leader.go);
        Step(20);
        ai->AcquireLeader();
        ASSERT_EQ(ai->IsFoxLeader(), foxLeads);
    }
    void PlaceLeader(float x, float y) { leader.go->transform()->set_position(Vector3(x, y, 0)); }
    // Ends any glance and its pause.
    void ResetGlance() {
        ai->glanceTimer.Stop();
        ai->pauseTimer.Stop();
    }

    Ref<GirlAnimController> girl;
    Ref<GirlCompanionAI> ai;
    Character leader;
};

}  // namespace

TEST_F(GirlCompanionAITest, TheFoxPassingInFrontOfHerWithinRangeOffersAGlance) {
    MakeGirlAndLeader(true);
    struct Case {
        float passX, chance;
        bool glance;
    };
    for (const Case& k : {Case{2.9f, 1.0f, true}, Case{3.0f, 1.0f, false}, Case{2.9f, 0.0f, false}, Case{-2.9f, 1.0f, false}}) {
        ResetGlance();
        ai->glanceChance = k.chance;
        const float y = girl->transform()->position().y;
        PlaceLeader(-1.0f, y);
        ai->DecideGlance();
        PlaceLeader(k.passX, y);
        ai->DecideGlance();
        EXPECT_EQ(ai->IsGlancing(), k.glance) << k.passX << " " << k.chance;
    }
    // The default chance takes about half of the offers.
    ai->glanceChance = 0.5f;
    int taken = 0;
    for (int i = 0; i < 400; ++i) {
        ResetGlance();
        taken += ai->TryStartGlance(false) ? 1 : 0;
    }
    EXPECT_GT(taken, 140);
    EXPECT_LT(taken, 260);
}

TEST_F(GirlCompanionAITest, AnotherLeaderAboveAndInFrontForcesAGlanceUpToItsClimbRange) {
    MakeGirlAndLeader(false);
    ai->glanceChance = 0.0f;  // forced glances ignore the chance
    const float y = girl->transform()->position().y;
    struct Case {
        float x, above;
        bool glance;
    };
    for (const Case& k : {Case{1.0f, 4.9f, true}, Case{1.0f, 5.0f, false}, Case{-1.0f, 4.9f, false}, Case{1.0f, 0.0f, false}}) {
        ResetGlance();
        PlaceLeader(k.x, y + k.above);
        ai->DecideGlance();
        EXPECT_EQ(ai->IsGlancing(), k.glance) << k.x << " " << k.above;
    }
}

TEST_F(GirlCompanionAITest, ANewGlanceWaitsFiveSecondsAfterTheLastOneEnded) {
    MakeGirlAndLeader(false);
    ResetGlance();
    ASSERT_TRUE(ai->TryStartGlance(true));
    EXPECT_FALSE(ai->TryStartGlance(true)) << "one glance at a time";
    Step(int(60 * ai->GetGlanceTime()) + 2);
    EXPECT_FALSE(ai->IsGlancing());
    EXPECT_TRUE(ai->IsGlancePaused());
    Step(60 * 5 - 10);
    EXPECT_FALSE(ai->TryStartGlance(true)) << "still pausing";
    Step(12);
    EXPECT_TRUE(ai->TryStartGlance(true));
}
