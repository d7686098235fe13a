/*
 * Pins AnimationCurve's evaluation, wrapping, key editing and factories against values worked out
 * by hand. Evaluation runs from a list of keys, through the wrap modes, to a cubic Hermite segment
 * between two neighbouring keys. The editing test runs one curve through a sequence of changes, so
 * its expected indices depend on the order of the calls above them.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"

using namespace engine;

TEST(AnimationCurve, HermiteBetweenKeys) {
    const AnimationCurve ease({Keyframe(0, 0), Keyframe(1, 1)});  // zero tangents: an ease
    struct Case { float t, value; };
    // With zero tangents the curve reduces to 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 =
    // 0.15625.
    for (Case c : {Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.84375f}, Case{0, 0}, Case{1, 1}})
        EXPECT_NEAR(ease.Evaluate(c.t), c.value, 1e-6f) << c.t;

    // Tangents are slopes per unit time, scaled by the segment's duration.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 4, 8);
    for (float t : {0.5f, 1.0f, 2.7f, 3.9f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f) << t;

    // The left key's out tangent and the right key's in tangent drive a segment.
    const AnimationCurve curve({Keyframe(0, 0, 99, 2), Keyframe(2, 1, 0.5f, -99)});
    // The segment's midpoint works out as 0.5 + 0.5 - 0.125 = 0.875. The outer tangents 99 and -99
    // would throw it far off if they were read by mistake.
    const float s = 0.5f, dt = 2;
    const float expected = (s * s * s - 2 * s * s + s) * 2 * dt + (-2 * s * s * s + 3 * s * s) * 1 +
                           (s * s * s - s * s) * 0.5f * dt;
    EXPECT_NEAR(curve.Evaluate(1), expected, 1e-6f);
}

TEST(AnimationCurve, EdgeCasesAndWrapModes) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-5), 7.0f);

    AnimationCurve c({Keyframe(1, 10), Keyframe(3, 20)});
    EXPECT_EQ(c.Evaluate(-100), 10.0f);  // clamped before and after
    EXPECT_EQ(c.Evaluate(100), 20.0f);
    c.set_postWrapMode(WrapMode::Loop);
    // The keys span 2 units from time 1, so 5.5 is 4.5 past the start, wraps to 0.5 and lands on
    // time 1.5.
    EXPECT_NEAR(c.Evaluate(5.5f), c.Evaluate(1.5f), 1e-5f);
    c.set_preWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(c.Evaluate(0.5f), c.Evaluate(1.5f), 1e-5f);
    // PingPong has a period of 4 here: -1.5 is -2.5 from the first key, which repeats to 1.5 and
    // lands on time 2.5.
    EXPECT_NEAR(c.Evaluate(-1.5f), c.Evaluate(2.5f), 1e-5f);
    c.set_postWrapMode(WrapMode::Clamp);
    EXPECT_EQ(c.Evaluate(100), 20.0f);

    // An infinite tangent holds the left key's value for the whole segment.
    const AnimationCurve stepped({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5), Keyframe(2, 3)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
    EXPECT_NE(stepped.Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, KeyEditingKeepsKeysSorted) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(Keyframe(2, 20)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1, 5)), 1);
    EXPECT_EQ(c.AddKey(Keyframe(1, 99)), -1);  // time taken
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 5.0f);
    EXPECT_THROW(c[3], IndexOutOfRangeException);

    // Smooth tangents: the average of the slopes to the neighbours.
    AnimationCurve smooth({Keyframe(0, 0), Keyframe(2, 4)});
    const int i = smooth.AddKey(1, 1);
    EXPECT_EQ(i, 1);
    EXPECT_FLOAT_EQ(smooth[1].inTangent, 0.5f * (1.0f + 3.0f));
    EXPECT_FLOAT_EQ(smooth[1].outTangent, smooth[1].inTangent);

    // The returned index is the one after re-sorting: times 0, 1, 2 become 1, 2, 5.
    EXPECT_EQ(c.MoveKey(0, Keyframe(5, 50)), 2);
    EXPECT_EQ(c[2].time, 5.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(5, 7)), 0);  // 5 is taken: keeps its old time 1
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_EQ(c[0].value, 7.0f);
    EXPECT_EQ(c.MoveKey(10, Keyframe()), -1);
    c.RemoveKey(0);
    // An index out of range is ignored here, unlike reading c[3], which throws.
    c.RemoveKey(42);
    EXPECT_EQ(c.length(), 2);

    // The key with a NaN time is dropped, since it has no place in a sorted list.
    c.set_keys({Keyframe(3, 1), Keyframe(std::nanf(""), 0), Keyframe(-1, 2)});
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_EQ(c.keys()[0].time, -1.0f);
}

TEST(AnimationCurve, FactoryCurves) {
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::EaseInOut(2, 10, 4, 20).Evaluate(3), 15.0f, 1e-5f);
    EXPECT_EQ(AnimationCurve::Constant(0, 5, 3).Evaluate(2.5f), 3.0f);
    // Equal start and end times would give a slope divided by zero, so a single key with the start
    // value remains.
    const AnimationCurve degenerate = AnimationCurve::Linear(1, 2, 1, 9);
    EXPECT_EQ(degenerate.length(), 1);
    EXPECT_EQ(degenerate.Evaluate(4), 2.0f);
}
