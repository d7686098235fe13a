// The look-at humanoid (one look per approach, run to its end, the weight clamped) and the
// directed animal (stands until sent, never has a target).
#include "game/ai/LookAtNpcAI.h"

#include <gtest/gtest.h>

#include "NpcAIFixture.h"

namespace {

using namespace npctest;

// The tests place the girl near or far and run frames while RunUntil samples the look-at AI after
// each one, adding to the counters the assertions read. Those counters run on across calls within
// a test, so a second RunUntil continues the first one's totals. The directed animal is tested
// without them, through its state, target and steering alone.
class LookAtNpcAITest : public NpcAITest {
protected:
    Ref<LookAtNpcAI> MakeLooker() {
        return MakeNpc<LookAtNpcAI>(0, 0, [](LookAtNpcAI& a) {
            // The curve runs from -1 to 3, past both ends of the 0 to 1 range, so an unclamped
            // weight would show at either end.
            a.weightCurve = AnimationCurve({Keyframe(0.0f, -1.0f), Keyframe(1.0f, 3.0f)});
        });
    }
    // Frames until the time; counts the looks started and the time spent looking.
    void RunUntil(const Ref<LookAtNpcAI>& ai, float until) {
        // The small slack keeps rounding in the summed frame times from running one frame too
        // many.
        while (Time::time() < until - 1e-4f) {
            // Sampled before the frame, so that a look is counted once, on the frame where it
            // starts.
            const bool was = ai->get_IsLooking();
            Frames(1);
            if (ai->get_IsLooking() && !was) ++looks;
            if (ai->get_IsLooking()) lookedFor += kDt;
            minWeight = std::min(minWeight, ai->get_LastWeight());
            maxWeight = std::max(maxWeight, ai->get_LastWeight());
        }
    }
    int looks = 0;
    float lookedFor = 0.0f;
    // Both start mid-range, so 0 and 1 are reached only if the AI really produced them.
    float minWeight = 0.5f, maxWeight = 0.5f;
};

TEST_F(LookAtNpcAITest, TheGirlStayingNearGetsOneLookOfItsTimeWithTheWeightClamped) {
    const Ref<LookAtNpcAI> ai = MakeLooker();
    Place(girl, 1.5f);
    const float start = Time::time();
    // Twelve seconds leave room for a second 5 s look, so a count of one shows that staying near
    // does not start another.
    RunUntil(ai, start + 12.0f);
    EXPECT_EQ(looks, 1);
    EXPECT_NEAR(lookedFor, 5.0f, kDt + 1e-4f);
    EXPECT_FLOAT_EQ(minWeight, 0.0f);
    EXPECT_FLOAT_EQ(maxWeight, 1.0f);
}

TEST_F(LookAtNpcAITest, ALookRunsToItsEndWhenTheGirlLeavesAndHerReturnStartsAnother) {
    const Ref<LookAtNpcAI> ai = MakeLooker();
    Place(girl, 1.5f);
    const float start = Time::time();
    RunUntil(ai, start + 1.0f);
    ASSERT_TRUE(ai->get_IsLooking());
    Place(girl, 5.0f);
    RunUntil(ai, start + 8.0f);
    EXPECT_EQ(looks, 1);
    EXPECT_NEAR(lookedFor, 5.0f, 2 * kDt + 1e-4f);
    // The flag has to clear once she is away, or her return below would start no look.
    EXPECT_FALSE(ai->get_Looked());
    Place(girl, 1.0f);
    RunUntil(ai, start + 9.0f);
    EXPECT_EQ(looks, 2);
}

TEST_F(LookAtNpcAITest, TheDirectedAnimalStandsUntilSentAndHasNoTarget) {
    const Ref<AnimalVariantNpcAI> ai = MakeNpc<AnimalVariantNpcAI>(0, 0);
    // The girl is offered as a target on purpose: the checks below show that the animal does not
    // keep her.
    ai->SetTargetObject(girl.go);
    Frames(40);
    EXPECT_EQ(ai->CurrentStateId(), 0);
    EXPECT_FALSE(ai->get_HasDestination());
    EXPECT_FALSE(ai->GetTargetObject().IsSet());
    EXPECT_EQ(ai->TargetPosition(), Vector3::zero);
    ai->MoveTo(false, Vector3(10, 0, 0));
    Frames(1);
    EXPECT_GT(ai->get_MoveInputX(), 0.0f);
}

}  // namespace
