/*
 * Holds the longer scalar routines: damping, list minima and maxima, gradient noise, power-of-two
 * rounding and gamma conversion. They keep no state between calls except the velocity that
 * SmoothDamp's caller passes back in. The noise reads a permutation table built at compile time,
 * so its output depends on the coordinates alone.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <functional>

#include "engine/object/Exception.h"

namespace engine {

float Mathf::DeltaTimeOrDefault() {
    if (!DefaultDeltaTime) throw InvalidOperationException("Mathf: no time source for the default deltaTime");
    return DefaultDeltaTime();
}

namespace {
template <typename T, typename Pick>
T PickOf(std::initializer_list<T> values, Pick better) {
    if (values.size() == 0) return T{};
    T best = *values.begin();
    // Ties keep the earlier value. NaN survives only in first place, since comparisons with it are
    // false: {1, NaN} gives 1, {NaN, 1} gives NaN.
    for (T v : values)
        if (better(v, best)) best = v;
    return best;
}
}  // namespace

float Mathf::Min(std::initializer_list<float> values) { return PickOf(values, std::less<float>{}); }
int Mathf::Min(std::initializer_list<int> values) { return PickOf(values, std::less<int>{}); }
float Mathf::Max(std::initializer_list<float> values) { return PickOf(values, std::greater<float>{}); }
int Mathf::Max(std::initializer_list<int> values) { return PickOf(values, std::greater<int>{}); }

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap, accurate stand-in for exp(-x) on the range a frame step covers.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;

    // Limits speed by pulling the target closer: with maxSpeed 10 and smoothTime 0.5, moving from
    // 0 towards 100 aims at 5 in this step.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Tested against the caller's target, not the shortened one. Passing it snaps to it and drops
    // the velocity, so the next call does not carry on beyond.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

namespace {
// A fixed permutation of 0..255, shuffled once by a small LCG so the noise is the same
// on every machine and every run.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 512> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // The shift skips the generator's low bits, which repeat with short periods.
        int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    // The second copy lets PerlinNoise index up to 255 + 255 + 1 = 511 without wrapping.
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    return p;
}
constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of a corner offset with one of eight directions, picked by the low three bits of
// hash.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// The lattice cell of a coordinate, wrapped to the permutation's period; non-finite
// input lands on cell 0.
int Cell(double floored) {
    if (!std::isfinite(floored)) return 0;
    double wrapped = std::fmod(floored, 256.0);
    // fmod keeps the sign, so cell -1 becomes 255 and the pattern continues across zero.
    if (wrapped < 0) wrapped += 256.0;
    return static_cast<int>(wrapped) & 255;
}
}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const int xi = Cell(fx);
    const int yi = Cell(fy);
    const float xf = static_cast<float>(static_cast<double>(x) - fx);
    const float yf = static_cast<float>(static_cast<double>(y) - fy);
    const float u = Fade(xf);
    const float v = Fade(yf);

    // Hashes the four corners, x first and then y. Cell 255 meets cell 0 through the table's
    // second copy, so the noise repeats every 256 units.
    const int aa = kPerm[kPerm[xi] + yi];
    const int ab = kPerm[kPerm[xi] + yi + 1];
    const int ba = kPerm[kPerm[xi + 1] + yi];
    const int bb = kPerm[kPerm[xi + 1] + yi + 1];

    const float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1.0f, yf), u);
    const float x2 = LerpUnclamped(Grad(ab, xf, yf - 1.0f), Grad(bb, xf - 1.0f, yf - 1.0f), u);
    const float n = LerpUnclamped(x1, x2, v);  // within [-1, 1] for these gradients
    return Clamp01((n + 1.0f) * 0.5f);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Subtracting first lets exact powers map to themselves: 8 becomes 7 and gives 8, while 9
    // becomes 8, fills to 15 and gives 16.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);  // wraps to INT_MIN above 2^30, as the engine's does
}

int Mathf::ClosestPowerOfTwo(int value) {
    const int next = NextPowerOfTwo(value);
    // A negative next means the rounding wrapped; 2^30 is the largest power an int holds.
    if (next <= 0) return next == 0 ? 0 : (1 << 30);
    const int prev = next >> 1;
    // Ties go up: 6 is 2 away from both 4 and 8 and gives 8.
    return (value - prev < next - value) ? prev : next;
}

float Mathf::GammaToLinearSpace(float value) {
    // The linear part also takes negative input, which could turn into NaN in pow.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
