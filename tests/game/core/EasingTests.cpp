/*
 * Checks the easing curves as pure functions of elapsed time and duration, which return progress
 * from 0 at the start to 1 at the end. One table of curves is looped over for end values and for
 * scaling with the duration. The other tests cover exact end values, sample points and the
 * symmetries that tie the In, Out and InOut forms together, mostly with a duration of 1.
 */
#include "game/core/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using game::Easing;

namespace {

using Curve = float (*)(float, float);

// The name serves only to identify the curve in a failure message.
struct Named {
    const char* name;
    Curve f;
};

// A new curve gets the end value and scaling checks only once it is listed here.
const Named kCurves[] = {
    {"Linear", Easing::Linear},         {"ExpoIn", Easing::ExpoIn},         {"ExpoOut", Easing::ExpoOut},
    {"ExpoInOut", Easing::ExpoInOut},   {"CubicIn", Easing::CubicIn},       {"CubicOut", Easing::CubicOut},
    {"CubicInOut", Easing::CubicInOut}, {"QuadIn", Easing::QuadIn},         {"QuadOut", Easing::QuadOut},
    {"QuadInOut", Easing::QuadInOut},   {"SineIn", Easing::SineIn},         {"SineOut", Easing::SineOut},
    {"SineOutIn", Easing::SineOutIn},   {"BackIn", Easing::BackIn},         {"BackOut", Easing::BackOut},
    {"BackInOut", Easing::BackInOut},   {"BounceIn", Easing::BounceIn},     {"BounceOut", Easing::BounceOut},
    {"BounceInOut", Easing::BounceInOut}, {"ElasticIn", Easing::ElasticIn}, {"ElasticOut", Easing::ElasticOut},
    {"ElasticInOut", Easing::ElasticInOut},
};

}  // namespace

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    // With a duration of 1 alone, a curve that ignored its duration would still pass; 2.5 rules
    // that out.
    for (float d : {1.0f, 2.5f}) {
        for (const auto& c : kCurves) {
            SCOPED_TRACE(c.name);
            // The elastic curves are not special-cased at 0: ElasticIn gives -2^-10 * 0.5 and
            // ElasticInOut's longer period leaves a little positive wobble.
            const float start = c.f == Easing::ElasticIn ? -0.00048828125f : c.f == Easing::ElasticInOut ? 8.4789e-5f : 0.0f;
            // The tolerance is far smaller than the two elastic offsets, so they must be given as
            // expected values and cannot hide in the rounding.
            EXPECT_NEAR(c.f(0, d), start, 1e-6f) << d;
            EXPECT_NEAR(c.f(d, d), 1.0f, 1e-5f) << d;
            // The time scales with the duration.
            EXPECT_NEAR(c.f(0.3f * d, d), c.f(0.3f, 1), 1e-5f) << d;
        }
    }
}

TEST(Easing, ExactEndValuesWhereTheyAreSpecialCases) {
    // Compared exactly, because the bare power does not reach the ends: 2^(10(t - 1)) is about
    // 0.00098 at t = 0, not 0.
    EXPECT_EQ(Easing::ExpoIn(0, 3), 0.0f);
    EXPECT_EQ(Easing::ExpoOut(3, 3), 1.0f);
    EXPECT_EQ(Easing::ExpoIn(3, 3), 1.0f);
    EXPECT_EQ(Easing::ExpoOut(0, 3), 0.0f);
    EXPECT_EQ(Easing::ElasticOut(2, 2), 1.0f);
    EXPECT_EQ(Easing::ElasticInOut(2, 2), 1.0f);
    // The bounce ends come out of arithmetic, so they get a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(Easing::BounceOut(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(Easing::BounceIn(0, 1), 0.0f, 1e-6f);
}

TEST(Easing, ValuesInBetween) {
    struct Case {
        const char* name;
        Curve f;
        float t, expected;
    };
    // InOut curves squeeze the In form into the first half at half height: QuadInOut at 0.25 is
    // QuadIn(0.5) / 2 = 0.125, and ExpoInOut is (1/32) / 2 = 1/64. SineOutIn does the same with
    // the Out form, 0.7071 / 2 = 0.35355. BackIn dips below zero, and the rows outside 0 to 1 show
    // that Linear and QuadIn do not clamp, so their callers must.
    const Case cases[] = {
        {"QuadInOut mid", Easing::QuadInOut, 0.5f, 0.5f},
        {"QuadInOut quarter", Easing::QuadInOut, 0.25f, 0.125f},
        {"QuadIn", Easing::QuadIn, 0.5f, 0.25f},
        {"QuadOut", Easing::QuadOut, 0.5f, 0.75f},
        {"CubicIn", Easing::CubicIn, 0.5f, 0.125f},
        {"CubicOut", Easing::CubicOut, 0.5f, 0.875f},
        {"CubicInOut", Easing::CubicInOut, 0.25f, 0.0625f},
        {"SineIn", Easing::SineIn, 0.5f, 1.0f - std::sqrt(0.5f)},
        {"SineOut", Easing::SineOut, 0.5f, std::sqrt(0.5f)},
        {"SineOutIn mid", Easing::SineOutIn, 0.5f, 0.5f},
        {"SineOutIn quarter (above the line)", Easing::SineOutIn, 0.25f, 0.35355339f},
        {"ExpoIn", Easing::ExpoIn, 0.5f, 1.0f / 32.0f},
        {"ExpoInOut quarter", Easing::ExpoInOut, 0.25f, 1.0f / 64.0f},
        {"BackIn minimum", Easing::BackIn, 0.41997f, -0.100004f},
        {"BounceOut first arc", Easing::BounceOut, 0.2f, 0.3025f},
        {"BounceOut second arc top", Easing::BounceOut, 0.54545456f, 0.75f},
        {"BounceOut third arc top", Easing::BounceOut, 0.8181818f, 0.9375f},
        {"BounceInOut mid", Easing::BounceInOut, 0.5f, 0.5f},
        {"Linear", Easing::Linear, 0.3f, 0.3f},
        {"Linear past the end", Easing::Linear, 1.5f, 1.5f},
        {"QuadIn before the start", Easing::QuadIn, -1.0f, 1.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t, 1), c.expected, 2e-5f) << c.name;
    // Code that uses the result as a blend factor must cope with values above 1.
    EXPECT_GT(Easing::BackOut(0.6f, 1), 1.0f);  // overshoot
    EXPECT_EQ(Easing::Linear(5, 0), 1.0f);      // the only guarded zero duration
    // 1 / 0 is infinite in floating point and squaring keeps it so; the duration given to QuadIn
    // must not be zero.
    EXPECT_FALSE(std::isfinite(Easing::QuadIn(1, 0)));
}

TEST(Easing, InCurvesMirrorTheirOutCurves) {
    struct Pair {
        const char* name;
        Curve in, out;
    };
    const Pair pairs[] = {
        {"Quad", Easing::QuadIn, Easing::QuadOut},       {"Cubic", Easing::CubicIn, Easing::CubicOut},
        {"Sine", Easing::SineIn, Easing::SineOut},       {"Back", Easing::BackIn, Easing::BackOut},
        {"Expo", Easing::ExpoIn, Easing::ExpoOut},       {"Elastic", Easing::ElasticIn, Easing::ElasticOut},
        {"Bounce", Easing::BounceIn, Easing::BounceOut},
    };
    // Quad at 0.25, for example: In gives 0.0625 and Out at 0.75 gives 0.9375, which add up to 1.
    // Sampling stays off the ends because ElasticIn(0) is about -0.00049 while ElasticOut(1) is 1,
    // a gap beyond the tolerance.
    for (const auto& p : pairs)
        for (float t = 0.05f; t < 1.0f; t += 0.1f) EXPECT_NEAR(p.in(t, 1), 1.0f - p.out(1.0f - t, 1), 1e-5f) << p.name << " " << t;
}

TEST(Easing, InOutCurvesArePointSymmetricAboutTheMiddle) {
    const Named curves[] = {{"QuadInOut", Easing::QuadInOut},     {"CubicInOut", Easing::CubicInOut},
                            {"SineOutIn", Easing::SineOutIn},     {"BackInOut", Easing::BackInOut},
                            {"ExpoInOut", Easing::ExpoInOut},     {"BounceInOut", Easing::BounceInOut},
                            {"ElasticInOut", Easing::ElasticInOut}};
    // Each check pairs t with 1 - t, so sampling the first half covers the second: CubicInOut
    // gives 0.0625 at 0.25 and must give 0.9375 at 0.75. Starting at 0.05 avoids ElasticInOut's
    // small offset at 0.
    for (const auto& c : curves)
        for (float t = 0.05f; t < 0.5f; t += 0.1f) EXPECT_NEAR(c.f(t, 1) + c.f(1.0f - t, 1), 1.0f, 1e-5f) << c.name << " " << t;
}
