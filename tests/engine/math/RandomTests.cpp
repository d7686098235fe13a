/*
 * Checks the random generator's repeatability, ranges and geometric draws. Random keeps one static
 * state that the draws advance, so each test seeds it first and the order of calls decides the
 * values. Fixed seeds also make the statistical checks repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

using namespace engine;

TEST(Random, SameSeedSameSequenceAndStateRestores) {
    Random::InitState(1234);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::value());
    Random::InitState(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::value(), first[static_cast<size_t>(i)]);

    Random::InitState(1235);
    EXPECT_NE(Random::value(), first[0]);

    // The snapshot is taken mid-sequence. The replay must draw the int and the float in the same
    // order, as both advance the same state.
    const Random::State saved = Random::get_state();
    const int a = Random::Range(0, 1000);
    const float b = Random::Range(-5.0f, 5.0f);
    Random::set_state(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), b);

    Random::set_state(Random::State{});  // all-zero would stick: refused
    EXPECT_NE(Random::get_state(), Random::State{});
}

TEST(Random, IntRangeExcludesMaxFloatRangeIncludesBoth) {
    Random::InitState(7);
    std::set<int> seen;
    // With four possible values, 5000 draws leave practically no chance of missing one.
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        // The first bound stays included and the second excluded, so 8, 9 and 10 are possible.
        const int v = Random::Range(10, 7);  // reversed: (7, 10]
        ASSERT_GT(v, 7);
        ASSERT_LE(v, 10);
    }
    // Extreme bounds do not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span here is 2^32 - 1, which does not fit in an int.
        const int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }

    float lo = 1, hi = 0;
    // About 20 of 200000 uniform draws should fall within 0.0001 of either end, enough to show
    // that the range is filled.
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        const float u = Random::value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(Random, GeometricDraws) {
    Random::InitState(99);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = Random::rotationUniform();
        // The dot of a quaternion with itself is its squared length, so 1 means a valid rotation.
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        const Quaternion r = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(r, r), 1.0f, 1e-5f);
        // The largest component of an HSV colour equals its value, which is capped at 1 here.
        const Color c = Random::ColorHSV(0, 1, 0.5f, 1, 0.5f, 1);
        ASSERT_EQ(c.a, 1.0f);
        ASSERT_LE(c.maxColorComponent(), 1.0f + 1e-6f);
    }
}
