/*
 * Pins the scalar maths helpers: rounding, interpolation, angles, damping, powers of two, noise
 * and colour space curves. Most tests compare a table of inputs with hand-computed results, while
 * damping and noise are run over many steps and checked for bounds. SmoothDamp keeps its state in
 * a velocity passed by reference, so a caller must hand the same variable back on the next step.
 * The default time step comes from a static hook that is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathTestUtil.h"
#include "engine/object/Exception.h"

using namespace engine;

TEST(Mathf, Constants) {
    EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_EQ(Mathf::PI, static_cast<float>(M_PI));
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::NegativeInfinity < 0);
}

// The camera numbers the game's framing relies on, computed the way the game does.
TEST(Mathf, CameraFramingNumbers) {
    const float baseFov = 40.0f;
    // Scales the angle by the ratio of the two aspects: 40 * 1.7778 / 1.3333 = 53.33.
    const float adjustedFov = baseFov * (16.0f / 9.0f) / (4.0f / 3.0f);
    EXPECT_NEAR(adjustedFov, 53.333332f, 1e-5f);

    // The two forms agree because sin(30) is 0.5: 4.5 * cos(30) equals 4.5 * 0.5 / tan(30).
    EXPECT_NEAR(4.5f * Mathf::Cos(30.0f * Mathf::Deg2Rad), 3.8971143f, 1e-5f);
    EXPECT_NEAR(2.25f / Mathf::Tan(30.0f * Mathf::Deg2Rad), 3.8971143f, 1e-5f);

    const float viewWidth = 2.0f * 10.0f * Mathf::Tan(30.0f * Mathf::Deg2Rad);
    EXPECT_NEAR(viewWidth, 11.547005f, 1e-5f);
    EXPECT_NEAR(viewWidth * 16.0f / 9.0f, 20.528009f, 1e-5f);
}

TEST(Mathf, RoundingHalvesToEven) {
    struct Case { float in; int round, floor, ceil; };
    // Ties go to the even neighbour, so 2.5 and 3.5 become 2 and 4. The negative rows tell floor
    // and ceil apart from truncation: -2.5 floors to -3.
    const Case cases[] = {
        {2.5f, 2, 2, 3},   {3.5f, 4, 3, 4},   {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3},
        {2.4f, 2, 2, 3},   {2.6f, 3, 2, 3},   {0.0f, 0, 0, 0},     {-0.5f, 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.round)) << c.in;
    }
    // Values an int cannot hold saturate instead of being undefined.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    // NaN has no nearest integer and becomes 0.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, SignClampAndLerp) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // An empty range yields 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(10, 10, 15), 0.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
}

TEST(Mathf, AnglesWrapAndMoveTheShortWay) {
    struct Case { float a, b, delta; };
    // The difference is wrapped into the range above -180 up to and including 180: 340 becomes
    // -20, 181 becomes -179, and exactly half a turn stays positive.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {-90, 90, 180}, {0, 181, -179}};
    for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << "->" << c.b;
    // The result is not wrapped back: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step covers the remaining 20 degrees, so the target is returned as given, 10 rather than
    // 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    // Repeat stays non-negative for negative input, unlike fmod, which would give -1.
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(7, 3), 1.0f, 1e-6f);
    // PingPong runs up to 3 and back down, so 4 is one past the top and gives 2.
    EXPECT_NEAR(Mathf::PingPong(4, 3), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(7, 3), 1.0f, 1e-6f);
}

TEST(Mathf, Approximately) {
    // The tolerance grows with the operands: 0.5 passes at a million, while 0.00001 fails at 1.
    // Near zero a fixed floor takes over, lying between 1e-38 and 1e-37.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-38f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-37f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float velocity = 0, current = 0;
    for (int i = 0; i < 600; ++i) {
        // 600 steps of 1/60 second simulate ten seconds, many times the 0.25 second smoothing
        // time.
        current = Mathf::SmoothDamp(current, 10, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(current, 10.0f);
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);

    // Capped speed: never faster than maxSpeed, and it gets there.
    velocity = 0;
    current = 0;
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        const float next = Mathf::SmoothDamp(current, -100, velocity, 0.5f, 4.0f, 1.0f / 60.0f);
        // Speed is measured from the distance actually moved per step, times 60 steps a second.
        // The lower bound below makes sure the cap was really reached.
        fastest = Mathf::Max(fastest, std::fabs(next - current) * 60.0f);
        current = next;
    }
    EXPECT_LE(fastest, 4.0f * 1.01f);
    EXPECT_GT(fastest, 4.0f * 0.95f);

    // Angles go the short way: from 350 towards 10 passes 360, not 180.
    velocity = 0;
    const float a = Mathf::SmoothDampAngle(350, 10, velocity, 0.1f, Mathf::Infinity, 0.05f);
    EXPECT_GT(a, 350.0f);
}

TEST(Mathf, DefaultDeltaTimeHook) {
    float velocity = 0;
    // Cleared first so that the missing hook is what gets tested, and cleared again at the end so
    // the lambda does not leak into other tests.
    Mathf::DefaultDeltaTime = nullptr;
    EXPECT_THROW(Mathf::SmoothDamp(0, 1, velocity, 0.3f), InvalidOperationException);
    Mathf::DefaultDeltaTime = [] { return 0.02f; };
    // SmoothDamp updates the velocity it is given, so the two calls need separate variables, both
    // starting at 0.
    float explicitVelocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.3f), Mathf::SmoothDamp(0, 1, explicitVelocity, 0.3f, Mathf::Infinity, 0.02f));
    Mathf::DefaultDeltaTime = nullptr;
}

TEST(Mathf, PowersOfTwo) {
    struct Case { int v, next, closest; bool power; };
    // 5 is 1 away from 4 and 3 away from 8, so it goes down; 6 is 2 away from both and the tie
    // goes up. Zero counts as a power of two, and negative input gives 0.
    const Case cases[] = {{0, 0, 0, true}, {1, 1, 1, true}, {5, 8, 4, false}, {6, 8, 8, false},
                          {64, 64, 64, true}, {100, 128, 128, false}, {-3, 0, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.v), c.next) << c.v;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.v), c.closest) << c.v;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.v), c.power) << c.v;
    }
}

TEST(Mathf, PerlinNoiseIsDeterministicSmoothAndInRange) {
    // The limits start at the opposite ends of the range so that samples can pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        // x runs from -200 to about 348, so negative coordinates and the crossing of zero are
        // covered too.
        const float x = i * 0.137f - 200.0f, y = i * 0.071f + 3.3f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        EXPECT_NEAR(n, Mathf::PerlinNoise(x + 0.001f, y), 0.01f);
        lo = Mathf::Min(lo, n);
        hi = Mathf::Max(hi, n);
    }
    EXPECT_LT(lo, 0.3f);  // it actually varies
    EXPECT_GT(hi, 0.7f);
    // Gradient noise vanishes at whole-number coordinates, which is the middle of the 0 to 1
    // range.
    EXPECT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1), 0.5f);
    EXPECT_GE(Mathf::PerlinNoise(1e30f, -1e30f), 0.0f);
}

TEST(Mathf, GammaAndLogs) {
    // 0.02 lies on the straight part of the sRGB curve near black and the larger values on the
    // power part, so both branches are inverted.
    for (float v : {0.0f, 0.02f, 0.2f, 0.5f, 1.0f})
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
    EXPECT_NEAR(Mathf::Log(8, 2), 3.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Log10(1000), 3.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Atan2(1, 1) * Mathf::Rad2Deg, 45.0f, 1e-4f);
}
