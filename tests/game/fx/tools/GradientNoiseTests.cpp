// Gradient noise and its octave sums: the lattice zeros, the period, the octave weights, the
// one-octave forms, the origin, and tables that repeat when the tick repeats.
#include "game/fx/tools/GradientNoise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Environment.h"
#include "engine/object/Exception.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// The noise tables are seeded from the tick count. Feeding the ticks from a member makes the
// tables repeatable and lets a test choose another seed.
class GradientNoiseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Environment::set_tickSource([this] { return tick; });
    }
    void TearDown() override {
        // The source captures this fixture, so it must be removed before the fixture is destroyed.
        engine::Environment::set_tickSource(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<GradientNoise> Noise() { return std::make_shared<GradientNoise>(); }

    int tick = 1234;
};

TEST_F(GradientNoiseTest, IsZeroAtEveryLatticePoint) {
    const auto noise = Noise();
    // The range takes in negative coordinates and goes past 256, where the tables wrap. At whole
    // coordinates the offset to the lattice point is zero, and so is its product with any
    // gradient, which allows exact comparison.
    for (int x = -5; x <= 300; x += 7)
        for (int y = -3; y <= 20; y += 5) {
            EXPECT_EQ(noise->Noise1D(float(x)), 0.0f) << x;
            EXPECT_EQ(noise->Noise2D(float(x), float(y)), 0.0f) << x << "," << y;
            EXPECT_EQ(noise->Noise3D(float(x), float(y), float(x + y)), 0.0f) << x << "," << y;
        }
    // Between the lattice points it moves.
    int nonZero = 0;
    for (int i = 0; i < 20; ++i) nonZero += noise->Noise2D(0.37f + float(i), 0.61f) != 0.0f;
    // More than 15 of 20 samples must differ from zero, so up to four may still happen to be zero.
    EXPECT_GT(nonZero, 15);
}

TEST_F(GradientNoiseTest, RepeatsEvery256UnitsAboveTheOffset) {
    const auto noise = Noise();
    EXPECT_FLOAT_EQ(noise->Noise1D(0.5f), noise->Noise1D(256.5f));
    EXPECT_FLOAT_EQ(noise->Noise2D(0.5f, 0.25f), noise->Noise2D(256.5f, 0.25f));
    EXPECT_FLOAT_EQ(noise->Noise2D(0.5f, 0.25f), noise->Noise2D(0.5f, 256.25f));
    EXPECT_FLOAT_EQ(noise->Noise3D(0.5f, 0.25f, 0.75f), noise->Noise3D(0.5f, 0.25f, 256.75f));
    // The period holds across zero too: -100.5 + 256 = 155.5.
    EXPECT_FLOAT_EQ(noise->Noise2D(-100.5f, 3.25f), noise->Noise2D(155.5f, 3.25f));
    // Below the offset the split truncates toward zero: still a finite value.
    EXPECT_TRUE(std::isfinite(noise->Noise2D(-5000.3f, 1.7f)));
}

TEST_F(GradientNoiseTest, OctaveWeightsFallByTheLacunarityToThePowerMinusH) {
    // The arguments are H, lacunarity and octave count. Weight i is 2 to the power -i here, and
    // four octaves give five weights, indices 0 to 4.
    const OctaveNoise octaves(1.0f, 2.0f, 4.0f, Noise());
    ASSERT_EQ(octaves.Weights().size(), 5u);
    const float expected[] = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f};
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(octaves.Weights()[i], expected[i]) << i;
    // The first weight has exponent zero, so it is 1 whatever H and the lacunarity are.
    for (float h : {0.0f, 0.7f, 3.0f}) EXPECT_FLOAT_EQ(OctaveNoise(h, 2.9f, 2.5f, Noise()).Weights()[0], 1.0f) << h;
}

TEST_F(GradientNoiseTest, OneOctaveGivesTheNoiseAndTheRidgeOfIt) {
    const auto noise = Noise();
    const OctaveNoise one(1.0f, 2.0f, 1.0f, noise);
    for (const auto& [x, y] : {std::pair{0.3f, 0.8f}, {12.7f, 4.1f}, {-3.4f, 9.9f}}) {
        const float n = noise->Noise2D(x, y);
        EXPECT_FLOAT_EQ(one.FractionalBrownianMotion(x, y), n);
        // With offset 1 the ridge is the square of 1 - |n|. The gain of 2 has no effect, as it
        // only matters for a following octave.
        EXPECT_FLOAT_EQ(one.RidgedMultifractal(x, y, 1.0f, 2.0f), (1.0f - std::fabs(n)) * (1.0f - std::fabs(n)));
    }
}

TEST_F(GradientNoiseTest, AtTheOriginEveryOctaveSamplesZero) {
    for (float octaves : {1.0f, 3.0f, 5.0f, 4.5f}) {
        // H = 0 keeps every weight at 1, so the expected sum depends on the octave count alone.
        const OctaveNoise sums(0.0f, 2.0f, octaves, Noise());
        EXPECT_EQ(sums.FractionalBrownianMotion(0.0f, 0.0f), 0.0f);
        // The carried weight is capped at 1 before each octave: every whole octave adds 2.
        EXPECT_FLOAT_EQ(sums.HybridMultifractal(0.0f, 0.0f, 2.0f), 2.0f * std::floor(octaves)) << octaves;
    }
}

TEST_F(GradientNoiseTest, InstancesOfOneTickShareTablesAndAnotherTickDiffers) {
    const GradientNoise a, b;
    EXPECT_EQ(a.Permutation(), b.Permutation());
    EXPECT_EQ(a.Gradients1D(), b.Gradients1D());
    EXPECT_FLOAT_EQ(a.Noise3D(1.3f, 2.6f, 0.4f), b.Noise3D(1.3f, 2.6f, 0.4f));
    // Changed only after a and b exist. Tables are built at construction, so a keeps those of the
    // first tick and can be compared with c.
    tick = 99;
    const GradientNoise c;
    EXPECT_NE(a.Permutation(), c.Permutation());
    // Entries past 256 repeat the first ones, so double lookups stay inside.
    for (int k = 256; k < GradientNoise::kTableLength; ++k) {
        EXPECT_EQ(c.Permutation()[size_t(k)], c.Permutation()[size_t(k - 256)]);
        EXPECT_EQ(c.Gradients1D()[size_t(k)], c.Gradients1D()[size_t(k - 256)]);
    }
    for (const engine::Vector2& g : c.Gradients2D())
        if (g != engine::Vector2::zero) EXPECT_NEAR(g.magnitude(), 1.0f, 1e-5f);
}

TEST_F(GradientNoiseTest, TooFewOctavesAreAnOutOfRangeFault) {
    EXPECT_THROW(OctaveNoise(1.0f, 2.0f, -2.0f, Noise()), engine::IndexOutOfRangeException);
    // The hybrid form reads the second weight.
    const OctaveNoise none(1.0f, 2.0f, 0.5f, Noise());
    EXPECT_NO_THROW((void)none.FractionalBrownianMotion(0.2f, 0.3f));
    EXPECT_THROW((void)none.HybridMultifractal(0.2f, 0.3f, 1.0f), engine::IndexOutOfRangeException);
}

TEST_F(GradientNoiseTest, TheWobbleStandsStillWhileTimeDoes) {
    // Time is moved on first, so that the samples are not taken at the very start.
    Step(30);
    const engine::Vector3 a = NoiseWobble::SampleVector3(40.0f);
    EXPECT_EQ(a, NoiseWobble::SampleVector3(40.0f));
    EXPECT_EQ(&NoiseWobble::Shared(), &NoiseWobble::Shared());
    engine::Time::set_timeScale(0.0f);
    // Frames still run at time scale 0, which shows that the wobble follows scaled time and not
    // the number of frames. The scale is set back to 1 before the last samples.
    Step(10);
    EXPECT_EQ(a, NoiseWobble::SampleVector3(40.0f));
    engine::Time::set_timeScale(1.0f);
    Step(30);
    EXPECT_NE(a, NoiseWobble::SampleVector3(40.0f));
    EXPECT_TRUE(std::isfinite(NoiseWobble::SampleFloat(3.0f)));
}

}  // namespace
