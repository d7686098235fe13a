#pragma once
// Smooth pseudo-random values for procedural motion: lattice gradient noise in one, two and
// three dimensions on a 256-cell lattice, multi-octave sums of the two-dimensional noise
// (fractional Brownian motion, hybrid and ridged multifractals), and a shared wobble that turns
// the game time into a slowly wandering vector or number. Plain classes, no engine objects.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/Prelude.h"

namespace game {

class GradientNoise {
public:
    // Builds the tables from a generator seeded with the system's millisecond tick count, so
    // two instances made within one tick hold the same tables.
    GradientNoise();

    float Noise1D(float x) const;
    float Noise2D(float x, float y) const;
    float Noise3D(float x, float y, float z) const;

    static constexpr int kSize = 256;
    static constexpr int kMask = 255;
    static constexpr float kOffset = 4096.0f;
    static constexpr int kTableLength = kSize + kSize + 2;

    // The tables, for comparing instances.
    const std::vector<int>& Permutation() const { return permutation_; }
    const std::vector<float>& Gradients1D() const { return g1_; }
    const std::vector<Vector2>& Gradients2D() const { return g2_; }
    const std::vector<Vector3>& Gradients3D() const { return g3_; }

private:
    std::vector<int> permutation_;
    std::vector<float> g1_;
    std::vector<Vector2> g2_;
    std::vector<Vector3> g3_;
};

class OctaveNoise {
public:
    // The sums sample `noise`, or a noise of their own when none is given. An octave count
    // below 0 cannot size the weights and is an out-of-range fault.
    OctaveNoise(float h, float lacunarity, float octaves);
    OctaveNoise(float h, float lacunarity, float octaves, std::shared_ptr<GradientNoise> noise);

    float FractionalBrownianMotion(float x, float y) const;
    // Needs an octave count of at least 1 (its last term reads the second weight).
    float HybridMultifractal(float x, float y, float offset) const;
    float RidgedMultifractal(float x, float y, float offset, float gain) const;

    const std::vector<float>& Weights() const { return weights_; }
    const GradientNoise& Noise() const { return *noise_; }

private:
    float Weight(int i) const;

    std::shared_ptr<GradientNoise> noise_;
    std::vector<float> weights_;
    int whole_ = 0;
    float octaves_ = 0.0f;
    float lacunarity_ = 0.0f;
};

// One octave noise for everything that wobbles, made on first use.
class NoiseWobble {
public:
    static OctaveNoise& Shared();
    // Three rows of the noise plane, walked at the game time's pace.
    static Vector3 SampleVector3(float speed);
    static float SampleFloat(float speed);
};

}  // namespace game
