// The pacing humanoid: the wait-pace cycle (with empty points), a zero wait at either point, the
// stop at a point, the one-way walk to B and the chase's end.
#include "game/ai/HumanoidNpcVariantAI.h"

#include <gtest/gtest.h>

#include <vector>

#include "NpcAIFixture.h"

namespace {

using namespace npctest;
using Ai = HumanoidNpcVariantAI;

// The tests drive one AI through its states by running frames or by calling its methods directly,
// then check its state, its steering and its speed scale. Record subscribes to the AI's state
// changes and adds each entered state with its time to a list shared through the fixture. A test
// that needs the list must call it before running the frames it wants to see. The tests that set
// waits or points do so in the configure callback, which runs before the AI wakes.
class HumanoidNpcVariantAITest : public NpcAITest {
protected:
    // The states entered, and when.
    void Record(const Ref<Ai>& ai) {
        // The event also reports states being left. Keeping just the entries gives one record per
        // change, so neighbouring records can be subtracted to get a duration.
        ai->StateChanged += BaseAIStateChangedHandler([this](BaseAI*, BaseAIStateChangedEventArgs* a) {
            if (a->Entered) entered.push_back({a->StateId, Time::time()});
        });
    }
    struct Entry {
        int id;
        float at;
    };
    std::vector<Entry> entered;
};

TEST_F(HumanoidNpcVariantAITest, WithBothPointsEmptyItAlternatesItsWaitsThroughAPaceThatWalksNowhere) {
    const Ref<Ai> ai = MakeNpc<Ai>(0, 0, [](Ai& a) {
        a.waitAtA = 1.0f;
        a.waitAtB = 2.0f;
    });
    // The first wait began when it woke.
    const float start = Time::time();
    // Recording starts after the AI woke into its first wait, so that wait is absent from the list
    // and the first entry is the pace that ends it.
    Record(ai);
    ai->set_IsActive(true);
    // With frames of 0.25 s this is 10 s. The sixth entry is due after about 1 + 0.25 + 2 + 0.25 +
    // 1 + 0.25 = 4.75 s.
    Frames(40);
    ASSERT_GE(entered.size(), 6u);
    const int expected[] = {Ai::Pace, Ai::WaitAtB, Ai::Pace, Ai::WaitAtA, Ai::Pace, Ai::WaitAtB};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(entered[i].id, expected[i]) << i;
    // Each wait lasts its own time (to the frame); the pace between takes one frame.
    EXPECT_NEAR(entered[0].at - start, 1.0f, kDt + 1e-4f);
    // A state lasts until the next one is entered: entry 1 begins the wait at B and entry 2 is the
    // pace that ends it.
    EXPECT_NEAR(entered[2].at - entered[1].at, 2.0f, kDt + 1e-4f);
    EXPECT_NEAR(entered[4].at - entered[3].at, 1.0f, kDt + 1e-4f);
    EXPECT_NEAR(entered[1].at - entered[0].at, kDt, 1e-4f);
}

TEST_F(HumanoidNpcVariantAITest, AZeroWaitLeavesOnTheFirstUpdateAtEitherPoint) {
    for (const int wait : {Ai::WaitAtA, Ai::WaitAtB}) {
        const Ref<Ai> ai = MakeNpc<Ai>(0, 0, [wait](Ai& a) {
            // The other point gets 5 s, so reading the wrong wait would hold the AI well past the
            // single frame run below.
            a.waitAtA = wait == Ai::WaitAtA ? 0.0f : 5.0f;
            a.waitAtB = wait == Ai::WaitAtB ? 0.0f : 5.0f;
        });
        ai->set_IsActive(true);
        ai->ChangeState(wait);
        Frames(1);
        EXPECT_EQ(ai->CurrentStateId(), Ai::Pace) << wait;
        Object::DestroyImmediate(ai->gameObject());
    }
}

TEST_F(HumanoidNpcVariantAITest, ArrivingAtAPointItStandsThroughTheWait) {
    const Ref<Transform> b = Point(4.0f);
    const Ref<Ai> ai = MakeNpc<Ai>(0, 0, [&](Ai& a) {
        // No wait at A, so two frames are enough to have it walking to B.
        a.waitAtA = 0.0f;
        a.pointB = b;
    });
    ai->set_IsActive(true);
    Frames(2);
    ASSERT_EQ(ai->CurrentStateId(), Ai::Pace);
    ASSERT_GT(ai->get_MoveInputX(), 0.0f);
    // Within the arrival tolerance: the walk ends there.
    ai->transform()->set_position(Vector3(3.9f, 0, 0));
    Frames(1);
    ASSERT_EQ(ai->CurrentStateId(), Ai::WaitAtB);
    EXPECT_EQ(ai->get_MoveInputX(), 0.0f) << "no slow steering left over";
}

TEST_F(HumanoidNpcVariantAITest, TheOneWayWalkAlwaysGoesToBAndTheChaseEndsOnlyWhenItArrives) {
    const Ref<Transform> a = Point(10.0f);
    const Ref<Transform> b = Point(-10.0f);
    const Ref<Ai> ai = MakeNpc<Ai>(0, 0, [&](Ai& npc) {
        npc.pointA = a;
        npc.pointB = b;
    });
    ai->set_IsActive(true);
    // Headed to A first, so that the false below can only come from entering the walk to B.
    ai->SetHeading(true);
    ai->ChangeState(Ai::WalkToB);
    EXPECT_FALSE(ai->get_HeadingToA());
    EXPECT_EQ(ai->get_Destination(), b->position());
    EXPECT_FLOAT_EQ(ai->get_SpeedScale(), ai->walkSpeedScale);

    ai->ChangeState(Ai::Chase);
    // The chase must not inherit the slower scale of the walk before it.
    EXPECT_FLOAT_EQ(ai->get_SpeedScale(), 1.0f);
    Frames(2);
    EXPECT_TRUE(ai->GetTargetObject().SameHandle(girl.go));
    struct Case {
        bool arrived;
        int state;
    };
    // The order matters, since both cases use the same AI: the failed move leaves it chasing, and
    // the arrival then ends that chase.
    for (const Case& k : {Case{false, Ai::Chase}, Case{true, Ai::Caught}}) {
        ai->OnMoveEnded(k.arrived);
        EXPECT_EQ(ai->CurrentStateId(), k.state) << k.arrived;
    }
    Frames(1);
    EXPECT_EQ(ai->get_MoveInputX(), 0.0f) << "caught: it stands";
}

}  // namespace
