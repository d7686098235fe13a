#pragma once
// Keyframed float curves: cubic Hermite between keys using the left key's out
// tangent and the right key's in tangent (slopes per unit time), clamped outside the
// keys unless a wrap mode says otherwise. An infinite tangent makes its segment a
// step holding the left key's value. Key weights are not modelled.
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// Clamp and Once are the same mode, as in the engine.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value) {
        return Linear(timeStart, value, timeEnd, value);
    }

    // 0 for an empty curve, the key's value for a single key.
    float Evaluate(float time) const;

    // Keys stay sorted by time. Adding at a time that already has a key is refused
    // with -1. The (time, value) form gives the key smooth tangents from its neighbours.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index and re-sorts; returns its new index. If another key already
    // sits at key.time, the old key's time is kept. An index out of range does nothing
    // and returns -1.
    int MoveKey(int index, const Keyframe& key);
    // An index out of range does nothing.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Sorts the keys by time; keys whose time is NaN are dropped.
    void set_keys(std::vector<Keyframe> keys);
    // Throws IndexOutOfRangeException outside 0..length()-1.
    const Keyframe& operator[](int index) const;
    int length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode() const { return preWrapMode_; }
    void set_preWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode postWrapMode() const { return postWrapMode_; }
    void set_postWrapMode(WrapMode mode) { postWrapMode_ = mode; }

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::ClampForever;
    WrapMode postWrapMode_ = WrapMode::ClampForever;
};

}  // namespace engine
