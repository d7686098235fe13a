/*
 * Evaluates and edits a float curve held as a time-sorted vector of keys. Evaluate folds the time
 * into the key range with WrapTime, finds the two keys around it by binary search and blends them
 * in HermiteSegment. That search relies on the sort order, which set_keys establishes and AddKey
 * keeps by inserting in place; MoveKey goes through AddKey for the same reason. Editing by index
 * returns the key's new position, because a changed time can reorder the keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"

namespace engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float HermiteSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    // Tested before the blend, as an infinite tangent times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;  // coincident keys (set through set_keys)
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit time, so the blend scales them by dt. Halfway (s = 0.5) the
    // weights are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

float SafeSlope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}
}  // namespace

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With both facing tangents equal to the slope the cubic becomes a straight line: from (0, 0)
    // to (2, 4) the slope is 2 and time 1 gives 2. The outward tangents play no part in the
    // segment.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Zero tangents flatten both ends: a quarter of the way through, 0.15625 of the rise is done.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

// Needs at least one key. A time inside the range takes the post mode, which matters only at the
// last key: under Loop it maps back to the first.
float AnimationCurve::WrapTime(float time) const {
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    const float span = last - first;
    const WrapMode mode = time < first ? preWrapMode_ : postWrapMode_;
    if (span > 0.0f) {
        if (mode == WrapMode::Loop) return first + Mathf::Repeat(time - first, span);
        if (mode == WrapMode::PingPong) return first + Mathf::PingPong(time - first, span);
    }
    return Mathf::Clamp(time, first, last);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    time = WrapTime(time);
    // The segment [k0, k1] with k0.time <= time < k1.time; the last key ends the last one.
    auto it = std::upper_bound(keys_.begin() + 1, keys_.end() - 1, time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The search leaves out the first and last keys, so it - 1 and it are both valid even at the
    // very end: for keys at 0, 1, 2 and time 2 the segment is [1, 2] with s = 1.
    return HermiteSegment(*(it - 1), *it, time);
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0 || keys_.size() < 2) return index;
    // Smooth tangent: the average of the slopes to the neighbours (one-sided at the ends).
    Keyframe& k = keys_[static_cast<size_t>(index)];
    float slope;
    if (index == 0) slope = SafeSlope(k, keys_[1]);
    else if (index == length() - 1) slope = SafeSlope(keys_[static_cast<size_t>(index) - 1], k);
    else slope = 0.5f * (SafeSlope(keys_[static_cast<size_t>(index) - 1], k) +
                         SafeSlope(k, keys_[static_cast<size_t>(index) + 1]));
    // Only the new key changes; the neighbours keep their tangents. Adding (1, 2) between (0, 0)
    // and (2, 2) averages the slopes 2 and 0 to 1.
    k.inTangent = k.outTangent = slope;
    return index;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (std::isnan(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    Keyframe moved = key;
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<size_t>(i)].time == key.time) moved.time = keys_[static_cast<size_t>(index)].time;
    // The old key goes first, or AddKey would refuse a move that keeps its time.
    keys_.erase(keys_.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // NaN times must be gone by now, since they have no consistent order. Unlike AddKey this
    // admits equal times, and the stable sort leaves those in the order given.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length())
        throw IndexOutOfRangeException("AnimationCurve key index " + std::to_string(index) + " out of range");
    return keys_[static_cast<size_t>(index)];
}

}  // namespace engine
