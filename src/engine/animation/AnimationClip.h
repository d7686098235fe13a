#pragma once
// Legacy animation clips: float curves bound to properties of the object's hierarchy, and
// events at times in seconds.
//
// File format (JSON):
//   { "name": "DoorOpen", "length": 1.0, "frameRate": 30, "wrapMode": "Once",
//     "curves": [ { "path": "Hinge", "type": "Transform", "property": "localPosition.x",
//                   "keys": [[0, 0], [1, 2]] },
//                 { "path": "", "type": "Light", "property": "intensity", "keys": [[0, 1]] } ],
//     "events": [ {"time": 0.5, "function": "Creak", "string": "loud"} ] }
// "path" is relative to the animated object ("" for itself); "type" is optional (the first
// component with the property); properties are localPosition, localScale, localEulerAngles
// and localRotation with .x/.y/.z(/.w) (also written m_LocalPosition...), or a reflected
// float field of a component, or one channel of a reflected vector or colour field
// ("m_Color.a").
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Reflection.h"

namespace engine {

class GameObject;
class Transform;

struct AnimationCurveBinding {
    std::string path;
    std::string type;
    std::string propertyName;
    AnimationCurve curve;
};

class AnimationClip : public Object {
    ENGINE_TYPE(AnimationClip, Object)
public:
    AnimationClip() = default;

    // Throws FormatException naming `sourceName` and the element at fault.
    static Ref<AnimationClip> FromJson(const std::string& text, const std::string& sourceName);
    static Ref<AnimationClip> FromJson(const Json& json, const std::string& sourceName);
    static Ref<AnimationClip> FromJson(const char* text, const std::string& sourceName) {
        return FromJson(std::string(text), sourceName);
    }
    static Ref<AnimationClip> LoadFromFile(const std::string& path);

    // The given length, else the time of the last key of any curve.
    float length() const;
    void set_length(float seconds) { length_ = seconds; }
    float frameRate() const { return frameRate_; }
    void set_frameRate(float f) { frameRate_ = f; }
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode m) { wrapMode_ = m; }
    bool legacy() const { return true; }

    void SetCurve(const std::string& relativePath, const std::string& typeName, const std::string& propertyName,
                  const AnimationCurve& curve);
    void ClearCurves() { curves_.clear(); }
    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }
    void AddEvent(const AnimationEvent& e) { events_.push_back(e); }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Writes the curves at `time` seconds onto the object and its children.
    void SampleAnimation(const Ref<GameObject>& go, float time) const;

private:
    float length_ = -1.0f;
    float frameRate_ = 60.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimationCurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

namespace animation {

// Where one curve writes, found once and kept while its component lives.
class PropertyTarget {
public:
    // False when the path or property does not exist (logged once).
    bool Resolve(Transform* root, const AnimationCurveBinding& b);
    bool Valid() const;
    void Write(float value) const;
    float Read() const;
    // Identity of the written value, for blending several clips onto one property.
    const void* Key() const { return key_; }

private:
    enum class Kind { None, Float, Position, Scale, Euler, Rotation, Json };
    Kind kind_ = Kind::None;
    Ref<Component> component_;
    float* value_ = nullptr;
    int axis_ = 0;
    std::string field_;
    const void* key_ = nullptr;
};

}  // namespace animation
}  // namespace engine
