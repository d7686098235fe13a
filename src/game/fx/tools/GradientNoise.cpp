/*
 * Fills random gradient tables once and reads smooth noise from them afterwards. Each sampler
 * splits its coordinates into a lattice cell and a position inside it, picks corner gradients
 * through the permutation table, and blends what they give at that position. The octave sums call
 * the two-dimensional sampler at rising frequencies, with weights worked out in their constructor.
 * The wobble functions walk one shared octave sum along game time, so for a given speed only the
 * clock changes their result.
 */
#include "game/fx/tools/GradientNoise.h"

#include <cmath>
#include <random>

#include "engine/io/Environment.h"
#include "engine/object/Exception.h"
#include "engine/scene/Time.h"

namespace game {

namespace {

struct Split {
    int b0, b1;
    float r0, r1;
};

// Truncates toward zero rather than flooring: below -4096 the offset goes negative, as the
// lattice was always read.
Split SplitCoordinate(float v) {
    // The offset is 16 times 256, so it moves the lattice by whole periods and leaves the masked
    // cells as they were. For 2.25, b0 is 2, b1 is 3, r0 is 0.25 and r1 is -0.75; for -0.25, b0 is
    // 255, b1 wraps to 0 and r0 is 0.75.
    const float t = v + GradientNoise::kOffset;
    const int k = static_cast<int>(t);
    Split s;
    s.b0 = k & GradientNoise::kMask;
    s.b1 = (k + 1) & GradientNoise::kMask;
    s.r0 = t - static_cast<float>(k);
    s.r1 = s.r0 - 1.0f;
    return s;
}

// Has zero slope at 0 and at 1, so neighbouring cells meet without a crease; 0.25 gives 0.15625.
float Fade(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

}  // namespace

GradientNoise::GradientNoise()
    : permutation_(kTableLength), g1_(kTableLength), g2_(kTableLength), g3_(kTableLength) {
    std::mt19937 generator(static_cast<uint32_t>(engine::Environment::TickCount()));
    std::uniform_int_distribution<int> range512(0, 2 * kSize - 1), range256(0, kSize - 1);
    const auto draw = [&] { return static_cast<float>(range512(generator) - kSize) / static_cast<float>(kSize); };
    for (int i = 0; i < kSize; ++i) {
        permutation_[i] = i;
        g1_[i] = draw();
        Vector2 v2;
        v2.x = draw();
        v2.y = draw();
        // A gradient of zero length has no direction: it stays zero rather than turning to NaN.
        if (const float l = v2.magnitude(); l > 0.0f) v2 = Vector2(v2.x / l, v2.y / l);
        g2_[i] = v2;
        Vector3 v3;
        v3.x = draw();
        v3.y = draw();
        v3.z = draw();
        if (const float l = v3.magnitude(); l > 0.0f) v3 = Vector3(v3.x / l, v3.y / l, v3.z / l);
        g3_[i] = v3;
    }
    // Entries are only swapped, so each value from 0 to 255 stays in the table exactly once.
    for (int i = kSize - 1; i > 0; --i) std::swap(permutation_[i], permutation_[range256(generator)]);
    // Repeats the start of each table behind its end, so that sums such as i + sy.b0, at most 255
    // + 255 = 510, need no further mask. It has to follow the shuffle, or the copies would
    // disagree with the originals.
    for (int i = 0; i < kSize + 2; ++i) {
        permutation_[kSize + i] = permutation_[i];
        g1_[kSize + i] = g1_[i];
        g2_[kSize + i] = g2_[i];
        g3_[kSize + i] = g3_[i];
    }
}

float GradientNoise::Noise1D(float x) const {
    const Split sx = SplitCoordinate(x);
    const float u = sx.r0 * g1_[permutation_[sx.b0]];
    const float v = sx.r1 * g1_[permutation_[sx.b1]];
    return Lerp(Fade(sx.r0), u, v);
}

float GradientNoise::Noise2D(float x, float y) const {
    const Split sx = SplitCoordinate(x), sy = SplitCoordinate(y);
    const int i = permutation_[sx.b0], j = permutation_[sx.b1];
    // The lookup is chained: the entry for x plus the y cell is looked up again, so a corner's
    // gradient depends on both coordinates.
    const int b00 = permutation_[i + sy.b0], b10 = permutation_[j + sy.b0];
    const int b01 = permutation_[i + sy.b1], b11 = permutation_[j + sy.b1];
    const auto at = [&](int b, float rx, float ry) { return rx * g2_[b].x + ry * g2_[b].y; };
    const float fx = Fade(sx.r0);
    const float a = Lerp(fx, at(b00, sx.r0, sy.r0), at(b10, sx.r1, sy.r0));
    const float b = Lerp(fx, at(b01, sx.r0, sy.r1), at(b11, sx.r1, sy.r1));
    return Lerp(Fade(sy.r0), a, b);
}

float GradientNoise::Noise3D(float x, float y, float z) const {
    const Split sx = SplitCoordinate(x), sy = SplitCoordinate(y), sz = SplitCoordinate(z);
    const int i = permutation_[sx.b0], j = permutation_[sx.b1];
    const int b00 = permutation_[i + sy.b0], b10 = permutation_[j + sy.b0];
    const int b01 = permutation_[i + sy.b1], b11 = permutation_[j + sy.b1];
    const auto at = [&](int b, float rx, float ry, float rz) {
        const Vector3& g = g3_[b];
        return rx * g.x + ry * g.y + rz * g.z;
    };
    const float fx = Fade(sx.r0), fy = Fade(sy.r0), fz = Fade(sz.r0);
    const auto plane = [&](int bz, float rz) {
        const float a = Lerp(fx, at(b00 + bz, sx.r0, sy.r0, rz), at(b10 + bz, sx.r1, sy.r0, rz));
        const float b = Lerp(fx, at(b01 + bz, sx.r0, sy.r1, rz), at(b11 + bz, sx.r1, sy.r1, rz));
        return Lerp(fy, a, b);
    };
    return Lerp(fz, plane(sz.b0, sz.r0), plane(sz.b1, sz.r1));
}

// ---- OctaveNoise -----------------------------------------------------------------------

OctaveNoise::OctaveNoise(float h, float lacunarity, float octaves) : OctaveNoise(h, lacunarity, octaves, nullptr) {}

// The count is tested before the cast because converting NaN or a float too large for an int is
// undefined. Such inputs become -1 and end in the same exception as a count of -1 or less.
OctaveNoise::OctaveNoise(float h, float lacunarity, float octaves, std::shared_ptr<GradientNoise> noise)
    : noise_(noise ? std::move(noise) : std::make_shared<GradientNoise>()),
      whole_(std::isfinite(octaves) && octaves > -1.0f && octaves < 1e6f ? static_cast<int>(octaves) : -1),
      octaves_(octaves),
      lacunarity_(lacunarity) {
    if (whole_ < 0) throw engine::IndexOutOfRangeException("octave count below 0");
    // One weight more than there are whole octaves, for the fractional last one: 8.36 octaves give
    // 9 weights. Weight i is lacunarity to the power -i * h, so h 1.27 and lacunarity 2.04 give
    // about 1, 0.404 and 0.164.
    weights_.resize(size_t(whole_) + 1);
    double frequency = 1.0;
    for (int i = 0; i <= whole_; ++i) {
        weights_[size_t(i)] = static_cast<float>(std::pow(frequency, -static_cast<double>(h)));
        frequency *= lacunarity;
    }
}

float OctaveNoise::Weight(int i) const {
    if (i < 0 || i >= static_cast<int>(weights_.size())) throw engine::IndexOutOfRangeException("octave weight out of range");
    return weights_[size_t(i)];
}

float OctaveNoise::FractionalBrownianMotion(float x, float y) const {
    float value = 0.0f;
    for (int i = 0; i < whole_; ++i) {
        value += noise_->Noise2D(x, y) * weights_[size_t(i)];
        x *= lacunarity_;
        y *= lacunarity_;
    }
    // For 8.36 octaves this adds 0.36 of the ninth, so the sum does not jump between whole counts.
    value += (octaves_ - static_cast<float>(whole_)) * noise_->Noise2D(x, y) * Weight(whole_);
    return value;
}

float OctaveNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (noise_->Noise2D(x, y) + offset) * weights_[0];
    float carried = result;
    x *= lacunarity_;
    y *= lacunarity_;
    int i = 1;
    for (; i < whole_; ++i) {
        // Capped before it scales the next octave, so a high running product cannot amplify finer
        // detail, while a low one fades it out.
        carried = Mathf::Min(carried, 1.0f);
        const float signal = (noise_->Noise2D(x, y) + offset) * weights_[size_t(i)];
        carried *= signal;
        result += carried;
        x *= lacunarity_;
        y *= lacunarity_;
    }
    // Evaluated even for a whole octave count: it adds zero then.
    result += (octaves_ - static_cast<float>(whole_)) * noise_->Noise2D(x, y) * Weight(i);
    return result;
}

float OctaveNoise::RidgedMultifractal(float x, float y, float offset, float gain) const {
    const auto ridge = [&] {
        const float r = offset - std::fabs(noise_->Noise2D(x, y));
        return r * r;
    };
    float signal = ridge();
    float result = signal;
    for (int i = 1; i < whole_; ++i) {
        x *= lacunarity_;
        y *= lacunarity_;
        // The previous octave's signal gates this one: with a gain of 2, a signal of 0.25 halves
        // it.
        const float w = Mathf::Clamp(signal * gain, 0.0f, 1.0f);
        signal = ridge() * w;
        result += signal * weights_[size_t(i)];
    }
    return result;
}

// ---- NoiseWobble -----------------------------------------------------------------------

OctaveNoise& NoiseWobble::Shared() {
    static std::unique_ptr<OctaveNoise> shared;
    if (!shared) shared = std::make_unique<OctaveNoise>(1.27f, 2.04f, 8.36f, std::make_shared<GradientNoise>());
    return *shared;
}

Vector3 NoiseWobble::SampleVector3(float speed) {
    const float t = engine::Time::time() * 0.01f * speed;
    const OctaveNoise& n = Shared();
    return {n.HybridMultifractal(t, 15.73f, 0.58f), n.HybridMultifractal(t, 63.94f, 0.58f),
            n.HybridMultifractal(t, 0.2f, 0.58f)};
}

float NoiseWobble::SampleFloat(float speed) {
    // The second factor makes this walk 100 times slower than SampleVector3 at the same speed.
    const float t = engine::Time::time() * 0.01f * speed * 0.01f;
    return Shared().HybridMultifractal(t, 15.7f, 0.65f);
}

}  // namespace game
