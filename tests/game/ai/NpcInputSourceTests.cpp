// The command source of the non-player characters: the steering held within the speed scale,
// not quantised; the vertical axis up; the controller's one-shot requests, each used up by its
// read (the interact release only when asked to), and the AI's climb request as a jump press.
#include "game/ai/NpcInputSource.h"

#include <gtest/gtest.h>

#include "NpcAIFixture.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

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
    EXPECT_FALSE(source->SuppressesDirectionEvents());
    EXPECT_FALSE(source->WasJumpPressed() || source->IsJumpHeld() || source->WasInteractPressed() || source->IsButton2Held());
    EXPECT_FALSE(source->WasJumpReleased() || source->WasInteractReleased(true)) << "no controller: nothing queued";
}

TEST_F(NpcAITest, TheNpcSourceUsesUpTheControllersRequestsAsItReadsThem) {
    Ref<CharacterAnimBase> c;
    const Ref<HumanoidNpcAIBase> ai =
        MakeNpc<HumanoidNpcAIBase>(0, 0, [&](HumanoidNpcAIBase& a) { c = a.gameObject()->AddComponent<CharacterAnimBase>(); });
    ASSERT_TRUE(ai->get_Controller().SameHandle(c));
    const std::unique_ptr<IPlayableCharacter> source = ai->MakeInputSource();

    c->get_queuedJump() = true;
    EXPECT_TRUE(source->WasJumpPressed());
    EXPECT_FALSE(c->get_queuedJump());
    EXPECT_FALSE(source->WasJumpPressed()) << "one call only";

    c->set_queuedJumpRelease(true);
    EXPECT_TRUE(source->WasJumpReleased());
    EXPECT_FALSE(source->WasJumpReleased());

    c->set_queuedInteractPress(true);
    EXPECT_TRUE(source->WasInteractPressed());
    EXPECT_FALSE(source->WasInteractPressed());

    c->set_queuedInteractRelease(true);
    EXPECT_TRUE(source->WasInteractReleased(false));
    EXPECT_TRUE(source->WasInteractReleased(true)) << "kept by a read that does not consume";
    EXPECT_FALSE(source->WasInteractReleased(true));
}

}  // namespace
