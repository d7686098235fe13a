/*
 * Holds a clip's curves, events and settings, reads them from JSON, and connects each curve to the
 * value it drives. A binding names a child path, a component type and a property;
 * PropertyTarget::Resolve turns that into a Transform channel, a direct float pointer or a field
 * set through reflection. Resolve has to succeed before Read and Write do anything. The Animation
 * component keeps its resolved targets between frames, while SampleAnimation resolves them afresh
 * on each call.
 */
#include "engine/animation/AnimationClip.h"

#include <cctype>

#include "engine/animation/AnimationJson.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

using animation::JsonWhere;

// A length of zero or more is taken as given; a negative one, the JSON default, means the latest
// last key of the curves. Curves ending at 0.5 and 1.25 give 1.25, and a clip without keys gives
// 0. Reading only the last key relies on keys being in time order.
float AnimationClip::length() const {
    if (length_ >= 0.0f) return length_;
    float end = 0.0f;
    for (const auto& c : curves_)
        if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
    return end;
}

void AnimationClip::SetCurve(const std::string& relativePath, const std::string& typeName,
                             const std::string& propertyName, const AnimationCurve& curve) {
    // Path, type and property together identify a curve. Replacing it in place keeps its index, so
    // targets an Animation has already resolved by index still fit.
    for (auto& c : curves_)
        if (c.path == relativePath && c.type == typeName && c.propertyName == propertyName) {
            c.curve = curve;
            return;
        }
    curves_.push_back({relativePath, typeName, propertyName, curve});
}

// Writes the curves at full weight and takes the time as it is, without applying the wrap mode.
// Bindings that do not resolve are skipped.
void AnimationClip::SampleAnimation(const Ref<GameObject>& go, float time) const {
    GameObject* g = go.get();
    if (!g) return;
    for (const auto& b : curves_) {
        animation::PropertyTarget target;
        if (target.Resolve(g->transformPtr_(), b)) target.Write(b.curve.Evaluate(time));
    }
}

Ref<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& sourceName) {
    return FromJson(animation::ParseJsonText(text, sourceName), sourceName);
}

Ref<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& sourceName) {
    JsonWhere root{sourceName, ""};
    animation::RequireObject(j, root);
    // Everything is parsed into a local clip first; the engine object is created only after that,
    // so input that makes the parsing throw leaves no half-filled object behind.
    AnimationClip built;
    built.set_name(animation::JsonStringOr(j, "name", "", root));
    built.length_ = animation::JsonFloatOr(j, "length", -1.0f, root);
    built.frameRate_ = animation::JsonFloatOr(j, "frameRate", 60.0f, root);
    // Written as a negated comparison so that NaN is refused too.
    if (!(built.frameRate_ > 0.0f)) root.Child("frameRate").Fail("a frame rate must be above 0");
    built.wrapMode_ = animation::JsonWrapModeOr(j, "wrapMode", WrapMode::Default, root);
    if (const Json* cs = animation::JsonArray(j, "curves", root))
        for (size_t i = 0; i < cs->size(); ++i) {
            const Json& c = (*cs)[i];
            JsonWhere w = root.Index("curves", i);
            animation::RequireObject(c, w);
            AnimationCurveBinding b;
            b.path = animation::JsonStringOr(c, "path", "", w);
            b.type = animation::JsonStringOr(c, "type", "", w);
            b.propertyName = animation::JsonStringOr(c, "property", "", w);
            if (b.propertyName.empty()) w.Fail("a curve needs a \"property\"");
            if (!c.contains("keys")) w.Fail("a curve needs \"keys\"");
            b.curve = animation::JsonCurve(c["keys"], w.Child("keys"));
            built.curves_.push_back(std::move(b));
        }
    if (const Json* es = animation::JsonArray(j, "events", root))
        for (size_t i = 0; i < es->size(); ++i) built.events_.push_back(animation::JsonEvent((*es)[i], root.Index("events", i)));

    Ref<AnimationClip> clip = Object::CreateObject<AnimationClip>();
    std::string name = built.name();
    if (name.empty()) {
        // Without a name in the data the file name serves, less its last extension:
        // "clips/walk.anim.json" becomes "walk.anim". With no slash, npos + 1 wraps to 0 and the
        // whole string is used. A name whose only dot comes first is kept whole.
        name = sourceName.substr(sourceName.find_last_of("/\\") + 1);
        if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    }
    clip->set_name(name);
    clip->length_ = built.length_;
    clip->frameRate_ = built.frameRate_;
    clip->wrapMode_ = built.wrapMode_;
    clip->curves_ = std::move(built.curves_);
    clip->events_ = std::move(built.events_);
    return clip;
}

Ref<AnimationClip> AnimationClip::LoadFromFile(const std::string& path) {
    if (!File::Exists(path)) throw IOException("animation clip not found: " + path);
    return FromJson(File::ReadAllText(path), path);
}

// ---- property targets ------------------------------------------------------------------

namespace animation {
namespace {

// "m_LocalPosition" and "localPosition" name the same thing.
std::string Normalised(std::string s) {
    if (s.rfind("m_", 0) == 0) s = s.substr(2);
    // The cast matters because tolower is undefined for negative char values.
    if (!s.empty()) s[0] = char(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

// Position and colour letters share the indices, so "g" and "y" are both 1. An unknown channel
// gives -1, which Resolve refuses.
int AxisOf(const std::string& channel) {
    static const char* const names[] = {"x", "y", "z", "w"};
    static const char* const colours[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
        if (channel == names[i] || channel == colours[i]) return i;
    return -1;
}

// Zero marks a type whose channels cannot be addressed as floats.
int ChannelCount(const std::string& type) {
    if (type == "Vector2") return 2;
    if (type == "Vector3") return 3;
    if (type == "Vector4" || type == "Quaternion" || type == "Color") return 4;
    return 0;
}

// Any axis above 1 lands in z; Resolve keeps w away from the Vector3 kinds.
void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}
float GetAxis(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

// Follows the path from root, splits the property at its first dot, then tries the Transform's
// pose before the fields of the object's components. "m_LocalPosition.y" becomes base
// "localPosition" with axis 1. On failure kind_ stays None, which Valid reports and which makes
// Read and Write do nothing.
bool PropertyTarget::Resolve(Transform* root, const AnimationCurveBinding& b) {
    kind_ = Kind::None;
    Transform* t = b.path.empty() ? root : root->Find(b.path).get();
    if (!t) return false;
    std::string prop = b.propertyName, channel;
    if (auto dot = prop.find('.'); dot != std::string::npos) {
        channel = prop.substr(dot + 1);
        prop = prop.substr(0, dot);
    }
    std::string base = Normalised(prop);
    axis_ = channel.empty() ? 0 : AxisOf(channel);
    if (axis_ < 0) return false;
    // A transform's pose goes through its setters, whichever name the binding gives the type.
    if (b.type.empty() || b.type == "Transform" || b.type == Transform::StaticType().fullName) {
        Kind k = base == "localPosition" ? Kind::Position
                 : base == "localScale" ? Kind::Scale
                 : base == "localEulerAngles" || base == "localEulerAnglesRaw" ? Kind::Euler
                 : base == "localRotation" ? Kind::Rotation
                                           : Kind::None;
        if (k != Kind::None) {
            // A pose is driven one channel at a time, so a bare "localPosition" is refused; only a
            // rotation has a fourth channel.
            if (channel.empty() || (k != Kind::Rotation && axis_ > 2)) return false;
            kind_ = k;
            component_ = Ref<Component>(t);
            // An identity for comparing targets, not an address to read. The axis is below 4, so
            // the channels of each kind get their own four values and two clips on one channel
            // produce the same key.
            key_ = reinterpret_cast<const char*>(t) + int(k) * 4 + axis_;
            return true;
        }
    }
    GameObject* go = t->owner_();
    for (Component* c : go->components_()) {
        // An empty type matches any component, and the first one with a field of that name decides
        // the result.
        if (!b.type.empty() && c->GetType().name != b.type && c->GetType().fullName != b.type) continue;
        for (const FieldInfo& f : Reflection::Fields(*c)) {
            if (Normalised(f.name) != base) continue;
            std::string type = f.type->Name();
            component_ = Ref<Component>(c);
            field_ = f.name;
            if (type == "float" && channel.empty()) {
                kind_ = Kind::Float;
                value_ = static_cast<float*>(f.ptr);
            } else if (int n = ChannelCount(type); n > 0 && !channel.empty() && axis_ < n) {
                // These value types are plain runs of floats in channel order.
                kind_ = Kind::Float;
                // For a Color field, "color.g" points at the second float.
                value_ = static_cast<float*>(f.ptr) + axis_;
            } else if (channel.empty()) {
                kind_ = Kind::Json;  // int, bool, ...: through the field's own conversion
            } else {
                return false;
            }
            // The value's own address is the key, so different clips driving the same field or
            // channel meet in one entry.
            key_ = value_ ? static_cast<const void*>(value_) : f.ptr;
            return true;
        }
    }
    return false;
}

bool PropertyTarget::Valid() const { return kind_ != Kind::None && component_.IsAlive(); }

void PropertyTarget::Write(float value) const {
    // value_ points into the component's memory, so the component must be known to be alive before
    // the pointer is followed. Read keeps the same order.
    Component* c = component_.get();
    if (!c) return;
    switch (kind_) {
        case Kind::None: return;
        case Kind::Float: *value_ = value; return;
        case Kind::Json: Reflection::SetField(*c, field_, Json(value)); return;
        default: break;
    }
    auto* t = static_cast<Transform*>(c);
    if (kind_ == Kind::Position) {
        // The whole vector is read, changed in one axis and set again, which keeps the channels
        // this curve does not drive.
        Vector3 p = t->localPosition();
        SetAxis(p, axis_, value);
        t->set_localPosition(p);
    } else if (kind_ == Kind::Scale) {
        Vector3 s = t->localScale();
        SetAxis(s, axis_, value);
        t->set_localScale(s);
    } else if (kind_ == Kind::Euler) {
        Vector3 e = t->localEulerAngles();
        SetAxis(e, axis_, value);
        t->set_localEulerAngles(e);
    } else {
        Quaternion q = t->localRotation();
        (axis_ == 0 ? q.x : axis_ == 1 ? q.y : axis_ == 2 ? q.z : q.w) = value;
        t->set_localRotation(q);
    }
}

// Supplies the present value that Apply mixes in when the total weight is below 1. A dead
// component gives 0.
float PropertyTarget::Read() const {
    Component* c = component_.get();
    if (!c) return 0.0f;
    switch (kind_) {
        case Kind::None: return 0.0f;
        case Kind::Float: return *value_;
        case Kind::Json: {
            Json j = Reflection::GetField(*c, field_);
            // A bool reads as 0 or 1 so that it can be mixed by weight; a value that is neither
            // number nor bool counts as 0.
            return j.is_number() ? j.get<float>() : j.is_boolean() ? float(j.get<bool>()) : 0.0f;
        }
        default: break;
    }
    auto* t = static_cast<Transform*>(c);
    if (kind_ == Kind::Position) return GetAxis(t->localPosition(), axis_);
    if (kind_ == Kind::Scale) return GetAxis(t->localScale(), axis_);
    if (kind_ == Kind::Euler) return GetAxis(t->localEulerAngles(), axis_);
    Quaternion q = t->localRotation();
    return axis_ == 0 ? q.x : axis_ == 1 ? q.y : axis_ == 2 ? q.z : q.w;
}

}  // namespace animation
}  // namespace engine
