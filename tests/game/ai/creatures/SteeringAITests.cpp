// The segmented creature on its path: the weight's wrap, the wrapping marker ranges, parking
// at the stop point with the segments straightening one by one, and one hit per grab.
#include <gtest/gtest.h>

#include <vector>

#include "../NpcAIFixture.h"
#include "game/ai/creatures/SteeringAI.h"
#include "game/level/paths/PathConstraint.h"

namespace {

using namespace npctest;

// Counts the hurts it deals instead of looking up a damage record.
class CountingSteeringAI : public SteeringAI {
    ENGINE_COMPONENT(CountingSteeringAI, SteeringAI)
public:
    void HurtWithDamageRecord(const Ref<GameObject>& target) override {
        hurt.push_back(target);
    }
    std::vector<Ref<GameObject>> hurt;
};
using Ai = CountingSteeringAI;

class SteeringAITest : public NpcAITest {
protected:
    Ref<Ai> MakeCreature(int segments = 0) {
        return MakeNpc<Ai>(0.0f, 0.0f, [&](Ai& a) {
            path = a.gameObject()->AddComponent<PathConstraint>();
            for (int i = 0; i < segments; ++i) {
                const Ref<GameObject> s = GameObject::Create("Segment");
                s->transform()->SetParent(a.transform(), false);
                s->transform()->set_localEulerAngles(Vector3(0, 0, 40));
                a.bodySegments.push_back(s->transform());
            }
        });
    }
    static float Z(const Ref<Transform>& t) { return t->localEulerAngles().z; }
    Ref<PathConstraint> path;
};

TEST_F(SteeringAITest, FractionsWrapOnceAndAWeightOfOneCountsAsTheStart) {
    EXPECT_EQ(SteeringAI::WrapFraction(1.0f), 0.0f);
    EXPECT_NEAR(SteeringAI::WrapFraction(-0.1f), 0.9f, 1e-6f);
    EXPECT_NEAR(SteeringAI::WrapFraction(0.4f), 0.4f, 1e-6f);
    EXPECT_EQ(SteeringAI::WrapAngle(-10.0f), 350.0f);
    EXPECT_EQ(SteeringAI::WrapAngle(370.0f), 10.0f);
}

TEST_F(SteeringAITest, AMarkerRangeFromNineTenthsToOneTenthWrapsPastTheEnd) {
    const Ref<Ai> ai = MakeCreature();
    ai->markerRanges = {SteeringMarkerRange{0.2f, 0.4f}, SteeringMarkerRange{0.9f, 0.1f}};
    struct Case {
        float w;
        int index;
    };
    for (const Case& k : {Case{0.95f, 2}, Case{0.05f, 2}, Case{0.5f, 0}, Case{0.3f, 1}, Case{0.2f, 0}, Case{0.9f, 0}}) {
        path->set_Weight(k.w);
        EXPECT_EQ(ai->RangeIndex(), k.index) << k.w;
    }
}

TEST_F(SteeringAITest, TheGrabParksItStrictlyNearTheStopPointThenTheSegmentsStraightenOneByOne) {
    const Ref<Ai> ai = MakeCreature(3);
    ai->pathFollowing = true;
    ai->ChangeState(SteeringAI::kGrabState);
    Frames(1);  // a frame time for the steps below
    for (const float w : {0.47f, 0.525f, 0.475f, 0.6f}) {
        path->set_Weight(w);
        ai->MovementStep();
        EXPECT_FALSE(ai->get_Parked()) << w;
    }
    path->set_Weight(0.476f);
    ai->MovementStep();
    ASSERT_TRUE(ai->get_Parked());
    EXPECT_FALSE(path->get_Enabled());
    // The parking step straightens the first segment only; each next one a stagger later.
    const std::vector<Ref<Transform>>& s = ai->bodySegments;
    EXPECT_LT(Z(s[0]), 40.0f);
    EXPECT_FLOAT_EQ(Z(s[1]), 40.0f);
    EXPECT_FLOAT_EQ(Z(s[2]), 40.0f);
    Frames(1);  // 0.25 s
    ai->MovementStep();
    EXPECT_LT(Z(s[1]), 40.0f);
    EXPECT_FLOAT_EQ(Z(s[2]), 40.0f);
    Frames(1);
    ai->MovementStep();
    EXPECT_LT(Z(s[2]), 40.0f);
    EXPECT_LT(Z(s[0]), Z(s[1]));
    EXPECT_LT(Z(s[1]), Z(s[2]));
}

TEST_F(SteeringAITest, AGrabHitsItsCharacterOnceAndCarriesItOn) {
    const Ref<Ai> ai = MakeCreature();
    ai->approachPoint = Point(0.0f);
    ai->carryPoint = Point(6.0f);
    Place(girl, 1.0f);
    ai->OnTarget(girl.go);
    ASSERT_TRUE(ai->IsGrabbing());
    EXPECT_TRUE(girl.go->transform()->parent() == ai->transform());
    for (int i = 0; i < 5; ++i) ai->GrabStep();
    ASSERT_EQ(ai->hurt.size(), 1u);
    EXPECT_TRUE(ai->hurt[0].SameHandle(girl.go));
    EXPECT_TRUE(ai->get_Carrying());
    // A new grab hits once more.
    ai->ChangeState(0);
    ai->OnTarget(girl.go);
    for (int i = 0; i < 3; ++i) ai->GrabStep();
    EXPECT_EQ(ai->hurt.size(), 2u);
}

}  // namespace
