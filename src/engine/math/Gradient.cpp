/*
 * Builds and samples a gradient whose colour and alpha run on separate key lists. SetKeys makes
 * each list non-empty and ordered by time, which Evaluate depends on, because Sample reads the end
 * keys unchecked and finds the others by binary search. Evaluate samples both lists at one clamped
 * time and joins the results.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
template <typename Key>
void SortKeys(std::vector<Key>& keys, Key fallback) {
    if (keys.empty()) keys.push_back(fallback);
    // Stable, so keys sharing a time keep the caller's order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Evaluates one channel set; Get reads the key's value, Mix blends two values.
template <typename Key, typename Get, typename Mix>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Mix mix) {
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    auto right = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    // t lies strictly between the end keys here, so right is neither begin nor end. With keys at
    // 0.2 and 0.6, t 0.3 blends with weight 0.25, or takes the key at 0.6 in Fixed mode.
    auto left = right - 1;
    if (left->time == t) return get(*left);
    if (mode == GradientMode::Fixed) return get(*right);
    const float span = right->time - left->time;
    return mix(get(*left), get(*right), span > 0.0f ? (t - left->time) / span : 1.0f);
}
}  // namespace

Gradient::Gradient() { SetKeys({}, {}); }

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SortKeys(colorKeys, GradientColorKey(Color::white, 0.0f));
    SortKeys(alphaKeys, GradientAlphaKey(1.0f, 0.0f));
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // NaN would pass through Clamp01 and both end tests in Sample, leaving upper_bound at end().
    const float t = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    Color c = Sample(
        colorKeys_, t, mode_, [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float s) { return Color::LerpUnclamped(a, b, s); });
    // Replaces whatever alpha the colour keys carried.
    c.a = Sample(
        alphaKeys_, t, mode_, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float s) { return Mathf::LerpUnclamped(a, b, s); });
    return c;
}

}  // namespace engine
