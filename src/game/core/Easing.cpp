/*
 * Maps time to progress with stateless functions, so calls may come in any order. Plain In and Out
 * curves mostly work on the fraction t / d. Most two-part curves count in half durations instead:
 * h runs from 0 to 2, the formula switches at h = 1, and both parts meet there at 0.5. The bounce
 * curves all derive from BounceOut.
 */
#include "game/core/Easing.h"

#include <cmath>

namespace game {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

float Pow2(float x) { return std::pow(2.0f, x); }

}  // namespace

float Easing::Linear(float t, float d) { return d == 0.0f ? 1.0f : t / d; }

// The exact test is needed because the power alone would start at 2^-10, about 0.001, instead of
// 0.
float Easing::ExpoIn(float t, float d) { return t == 0.0f ? 0.0f : Pow2((t / d - 1.0f) * 10.0f); }

float Easing::ExpoOut(float t, float d) { return t == d ? 1.0f : 1.0f - Pow2((t * -10.0f) / d); }

// Both ends need their own return, since the halves only come within about 0.0005 of 0 and 1.
float Easing::ExpoInOut(float t, float d) {
    if (t == 0.0f) return 0.0f;
    if (t == d) return 1.0f;
    const float h = t / (d * 0.5f);
    if (h < 1.0f) return 0.5f * Pow2((h - 1.0f) * 10.0f);
    return 0.5f * (2.0f - Pow2((h - 1.0f) * -10.0f));
}

float Easing::CubicIn(float t, float d) {
    const float tau = t / d;
    return tau * (tau * tau);
}

float Easing::CubicOut(float t, float d) {
    const float s = t / d - 1.0f;
    return s * (s * s) + 1.0f;
}

// At t = 0.75d, h is 1.5 and s is -0.5, giving (-0.125 + 2) * 0.5 = 0.9375.
float Easing::CubicInOut(float t, float d) {
    const float h = t / (d * 0.5f);
    if (h < 1.0f) return h * (h * (h * 0.5f));
    const float s = h - 2.0f;
    return (s * (s * s) + 2.0f) * 0.5f;
}

float Easing::QuadIn(float t, float d) {
    const float tau = t / d;
    return tau * tau;
}

float Easing::QuadOut(float t, float d) {
    const float tau = t / d;
    return -(tau * (tau - 2.0f));
}

float Easing::QuadInOut(float t, float d) {
    const float h = t / (d * 0.5f);
    if (h < 1.0f) return h * (h * 0.5f);
    return -0.5f * ((h - 1.0f) * (h - 3.0f) - 1.0f);
}

float Easing::SineIn(float t, float d) { return 1.0f - std::cos(t / d * kHalfPi); }

float Easing::SineOut(float t, float d) { return std::sin(t / d * kHalfPi); }

float Easing::SineOutIn(float t, float d) {
    const float h = t / (d * 0.5f);
    if (h < 1.0f) return std::sin(h * kPi * 0.5f) * 0.5f;
    return (std::cos((h - 1.0f) * kPi * 0.5f) - 2.0f) * -0.5f;
}

// The two constants differ by exactly 1, which makes the curve end at 1. Halfway it is still
// negative: 0.25 * (1.35079 - 1.70158) is about -0.088.
float Easing::BackIn(float t, float d) {
    const float tau = t / d;
    return (tau * tau) * (tau * 2.70158f - 1.70158f);
}

float Easing::BackOut(float t, float d) {
    const float s = t / d - 1.0f;
    return (s * s) * (s * 2.70158f + 1.70158f) + 1.0f;
}

float Easing::BackInOut(float t, float d) {
    const float h = t / (d * 0.5f);
    if (h < 1.0f) return 0.5f * (h * h) * (h * 3.59491f - 2.59491f);
    const float s = h - 2.0f;
    return 0.5f * ((s * s) * (s * 3.59491f + 2.59491f) + 2.0f);
}

// BounceOut run backwards in time and flipped, so a change there alters this curve too.
float Easing::BounceIn(float t, float d) { return 1.0f - BounceOut(d - t, d); }

float Easing::BounceOut(float t, float d) {
    const float tau = t / d;
    // The range limits are compared in double precision, the offsets subtracted in single.
    const double wide = tau;
    if (wide < 0.36363636363636365) return tau * (tau * 7.5625f);
    if (wide < 0.7272727272727273) {
        const float s = tau - 0.54545456f;
        return s * (s * 7.5625f) + 0.75f;
    }
    if (wide < 0.9090909090909091) {
        const float s = tau - 0.8181818f;
        return s * (s * 7.5625f) + 0.9375f;
    }
    const float s = tau - 0.95454544f;
    return s * (s * 7.5625f) + 0.984375f;
}

// Each half plays a whole bounce at double speed, scaled to half height; at t = d / 2 both give
// 0.5.
float Easing::BounceInOut(float t, float d) {
    if (t < d * 0.5f) return (1.0f - BounceOut(d - (t + t), d)) * 0.5f;
    return BounceOut((t + t) - d, d) * 0.5f + 0.5f;
}

float Easing::ElasticIn(float t, float d) {
    const float tau = t / d;
    if (tau == 1.0f) return 1.0f;
    // The wave's period is 0.3d, and the quarter-period shift puts its peak at t = d.
    const float p = d * 0.3f;
    const float s = tau - 1.0f;
    return Pow2(s * 10.0f) * std::sin((s * d - p * 0.25f) * -kTwoPi / p);
}

float Easing::ElasticOut(float t, float d) {
    const float tau = t / d;
    // Without this return the curve would end near 1.0005, as the decayed wave is not zero there.
    if (tau == 1.0f) return 1.0f;
    const float p = d * 0.3f;
    return Pow2(tau * -10.0f) * std::sin((tau * d - p * 0.25f) * kTwoPi / p) + 1.0f;
}

float Easing::ElasticInOut(float t, float d) {
    const float h = t / (d * 0.5f);
    if (h == 2.0f) return 1.0f;
    const float p = d * 0.45000002f;
    const float s = h - 1.0f;
    const float wave = std::sin((s * d - p * 0.25f) * kTwoPi / p);
    if (h < 1.0f) return -0.5f * Pow2(s * 10.0f) * wave;
    return Pow2(s * -10.0f) * wave * 0.5f + 1.0f;
}

}  // namespace game
