// The zone blender: anchors from the curve's flat keys, the segment of an input, the pair a step
// or a resync hands its target and the factor between them; and the clocks it listens to.
#include "game/level/props/ZoneCurveBlender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../fx/timeofday/TimeOfDayTestSupport.h"

using namespace timeofdaytest;

namespace {

// Holds the pair as numbers and records every push.
class PairBlender : public ZoneCurveBlender<int> {
    ENGINE_COMPONENT(PairBlender, ZoneCurveBlender<int>)
public:
    void PushForward(const int& v) override {
        start = end;
        end = v;
        pushes.push_back("+" + std::to_string(v));
    }
    void PushBackward(const int& v) override {
        end = start;
        start = v;
        pushes.push_back("-" + std::to_string(v));
    }
    void Blend(float f) override {
        t = f;
        ++blends;
    }
    int start = -1, end = -1, blends = 0;
    float t = -1.0f;
    std::vector<std::string> pushes;
};

class BlenderTest : public TimeOfDayTest {
protected:
    // Four values 10, 11, 12, 13 over the day's anchors, wrapping; its zone entered at `hour`.
    Ref<PairBlender> MakeBlender(float hour, AnimationCurve curve = DayCurve(), std::vector<int> values = {10, 11, 12, 13}) {
        clock = MakeZone("Zone", hour);
        const Ref<PairBlender> blender = GameObject::Create("Blender")->AddComponent<PairBlender>();
        blender->Curve = std::move(curve);
        blender->Values = std::move(values);
        Step();  // the start: anchors built, listening to zone entries
        Enter(clock);
        return blender;
    }
    // One frame at `hour` (the clock is stopped: the hour is placed, not set).
    void At(float hour) {
        clock->Hour = hour;
        Step();
    }
    Ref<TimeOfDayClock> clock;
};

TEST_F(BlenderTest, TheMorningPairBlendsInTheCurvesShape) {
    const Ref<PairBlender> b = MakeBlender(9.0f);
    EXPECT_EQ(b->FlatKeys.size(), 5u);
    EXPECT_FLOAT_EQ(b->get_EndTime(), 24.0f);
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(11, 12)) << "9:00 lies between anchors 1 and 2";
    EXPECT_NEAR(b->t, 0.5f, 1e-5f);
    At(7.0f);
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(11, 12));
    EXPECT_NEAR(b->t, Eased(1.0f / 6.0f), 1e-5f);
    EXPECT_EQ(b->CurrentIndex, 1);
}

// The value after the last wraps to the first: from 18:00 the pair is (value 3, value 0), blended
// toward the anchor at 24:00, and midnight steps on continuously.
TEST_F(BlenderTest, TheEveningBlendsTowardTheFirstValueAndMidnightStepsOn) {
    const Ref<PairBlender> b = MakeBlender(17.5f);
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(12, 13));
    b->pushes.clear();
    At(18.0f);
    EXPECT_EQ(b->pushes, std::vector<std::string>{"+10"});
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(13, 10));
    EXPECT_NEAR(b->t, 0.0f, 1e-5f);
    At(21.0f);
    EXPECT_NEAR(b->t, 0.5f, 1e-5f) << "half-way to the anchor at 24:00";
    At(0.5f);
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(10, 11)) << "after midnight the next value comes forward";
    EXPECT_EQ(b->CurrentIndex, 0);
}

TEST_F(BlenderTest, SegmentsOfInputsAtAndBeforeTheAnchors) {
    const Ref<PairBlender> b = MakeBlender(12.0f, DayCurve(2.0f));
    struct Case {
        float x;
        int segment;
    } cases[] = {{1.0f, 4}, {2.0f, 0}, {7.99f, 0}, {8.0f, 1}, {20.0f, 3}, {26.0f, 4}, {30.0f, 4}};
    for (const Case& c : cases) EXPECT_EQ(b->FindSegment(c.x), c.segment) << c.x;
}

TEST_F(BlenderTest, GoingBackPushesThePreviousValueAndAJumpOnlyOne) {
    const Ref<PairBlender> b = MakeBlender(13.0f);
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(12, 13));
    b->pushes.clear();
    At(11.0f);
    EXPECT_EQ(b->pushes, std::vector<std::string>{"-11"});
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(11, 12)) << "one segment back, still continuous";
    // A jump of two segments pushes one value only: the pair is off until the next resync.
    b->pushes.clear();
    At(19.0f);
    EXPECT_EQ(b->pushes, std::vector<std::string>{"-10"});
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(10, 11));
    clock->SetTime(0, 19.0f);
    EXPECT_EQ(std::pair(b->start, b->end), std::pair(13, 10)) << "a set time resyncs";
}

TEST_F(BlenderTest, OneValueOrEqualAnchorsGiveAFactorNotNaN) {
    const Ref<PairBlender> one = MakeBlender(9.0f, AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(24, 1, 0, 0)}), {7});
    EXPECT_EQ(std::pair(one->start, one->end), std::pair(7, 7));
    EXPECT_FALSE(std::isnan(one->t));
    At(15.0f);
    EXPECT_EQ(std::pair(one->start, one->end), std::pair(7, 7));
    // Anchors of one value: nothing to blend between, the factor is 0.
    const Ref<PairBlender> flat = GameObject::Create("Flat")->AddComponent<PairBlender>();
    flat->Curve = AnimationCurve({Keyframe(0, 2, 0, 0), Keyframe(12, 2, 0, 0), Keyframe(24, 2, 0, 0)});
    flat->Values = {1, 2};
    Step();
    clock->Hour = 15.0f;
    Enter(clock);
    EXPECT_EQ(std::pair(flat->start, flat->end), std::pair(2, 1));
    EXPECT_FLOAT_EQ(flat->t, 0.0f);
    At(16.0f);
    EXPECT_FLOAT_EQ(flat->t, 0.0f);
}

TEST_F(BlenderTest, AnAnchorNeedsBothTangentsExactlyZero) {
    AnimationCurve curve = DayCurve();
    std::vector<Keyframe> keys = curve.keys();
    keys[2].outTangent = 0.0001f;
    const Ref<PairBlender> b = MakeBlender(9.0f, AnimationCurve(keys), {10, 11, 12});
    ASSERT_EQ(b->FlatKeys.size(), 4u);
    EXPECT_FLOAT_EQ(b->FlatKeys[2].time, 18.0f) << "the key at 12:00 is no anchor";
}

// One handler, on the current zone's clock: a time set on a zone left behind is not heard, and
// a destroyed blender is heard by no clock and no zone entry.
TEST_F(BlenderTest, ItListensOnlyToTheCurrentZonesClockAndLetsGoWhenDestroyed) {
    const Ref<PairBlender> b = MakeBlender(9.0f);
    const Ref<TimeOfDayClock> first = clock;
    const Ref<TimeOfDayClock> second = MakeZone("Second zone", 15.0f);
    Step();
    Enter(second);
    Enter(second);
    EXPECT_EQ(b->get_ListenedClock(), second);
    clock = second;
    const int blends = b->blends;
    first->SetTime(0, 3.0f);
    EXPECT_EQ(b->blends, blends) << "the first zone's clock is no longer heard";
    second->SetTime(0, 3.0f);
    EXPECT_EQ(b->blends, blends + 1) << "heard once, not once per entry";
    Object::Destroy(b->gameObject());
    Step();
    second->SetTime(0, 4.0f);
    Enter(first);
    Step();
}

}  // namespace
