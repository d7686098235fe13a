// The command source of the non-player characters: the steering held within the speed scale,
// not quantised; the vertical axis up; no buttons.
#include "game/ai/NpcInputSource.h"

#include <gtest/gtest.h>

#include "NpcAIFixture.h"
#include "game/ai/HumanoidNpcAIBase.h"

namespace {

using namespace npctest;

TEST_F(NpcAITest, TheNpcSourceHoldsTheSteeringWithinTheSpeedScale) {
    const Ref<HumanoidNpcAIBase> ai = MakeNpc<HumanoidNpcAIBase>(0);
    const std::unique_ptr<IPlayableCharacter> source = ai->MakeInputSource();
    struct Case {
        float steering, scale, answer;
    };
    for (const Case& k : {Case{0.53f, 1.0f, 0.53f}, Case{-2.0f, 0.5f, -0.5f}, Case{0.7f, 0.2f, 0.2f}, Case{0.0f, 1.0f, 0.0f}}) {
        ai->set_MoveInputX(k.steering);
        ai->SetSpeedScale(k.scale);
        EXPECT_FLOAT_EQ(source->GetMoveX(), k.answer) << k.steering << " at " << k.scale;
    }
    EXPECT_FLOAT_EQ(source->GetMoveY(), 1.0f);
    EXPECT_TRUE(source->IsAIControlled());
    EXPECT_FALSE(source->WasJumpPressed() || source->IsJumpHeld() || source->WasInteractPressed() || source->IsButton2Held());
}

}  // namespace
