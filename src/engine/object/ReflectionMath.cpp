/*
 * Reads JSON into the engine's value types and writes out the ones too long for the header. Most
 * loaders pass their node through JsonFloats, which turns either an array or an object with named
 * members into one ordered list of floats, and then build the value from that list by position.
 * Loaders that also take another form, such as a colour string or a list of layer names, test for
 * it first. A node of the wrong shape ends in ThrowFieldMismatch with the type's name, and the
 * target is assigned only after its numbers have been read.
 */
#include "engine/object/ReflectionMath.h"

#include "engine/object/Layers.h"

namespace engine {

namespace detail {
float JsonFloat(const Json& j, const char* type) {
    if (!j.is_number()) ThrowFieldMismatch(type, j);
    return j.get<float>();
}

// The result is a prefix of `names`: entry i belongs to names[i], and its length lies between
// minCount and maxCount, so callers test f.size() to see which optional numbers came. `names` must
// hold at least maxCount entries, because both the member check and the loop read that many.
std::vector<float> JsonFloats(const Json& j, size_t minCount, size_t maxCount, const char* type,
                              const char* const* names, const LoadContext& ctx) {
    std::vector<float> out;
    if (j.is_array()) {
        if (j.size() < minCount || j.size() > maxCount) ThrowFieldMismatch(type, j);
        for (const auto& e : j) out.push_back(JsonFloat(e, type));
        return out;
    }
    if (j.is_object()) {
        CheckMembers(j, std::vector<std::string>(names, names + maxCount), ctx);
        for (size_t i = 0; i < maxCount; ++i) {
            auto it = j.find(names[i]);
            // The first absent optional name ends the list, since skipping over it would shift
            // later numbers into the wrong position. With a minimum of 3 and a maximum of 4, r, g
            // and b without a give three floats, while a missing g is a mismatch.
            if (it == j.end()) {
                if (i < minCount) ThrowFieldMismatch(type, j);
                break;
            }
            out.push_back(JsonFloat(*it, type));
        }
        return out;
    }
    ThrowFieldMismatch(type, j);
}

// Expects two hex digits at `at`; std::stoi throws on text that is not a number, so the caller
// checks the digits first. "80" gives 128.
int HexByte(const std::string& s, size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16); }
}  // namespace detail

void FieldTraits<Quaternion>::Load(Quaternion& q, const Json& j, const LoadContext& ctx) {
    static const char* const n[] = {"x", "y", "z", "w"};
    auto f = detail::JsonFloats(j, 3, 4, "Quaternion", n, ctx);
    // The count alone picks the meaning, so an object with x, y and z but no w is read as Euler
    // angles too. Save writes four numbers and so comes back through the other branch, where
    // normalising makes hand-written values a unit rotation.
    if (f.size() == 3) q = Quaternion::Euler(f[0], f[1], f[2]);  // written as Euler angles
    else q = Quaternion::Normalize(Quaternion(f[0], f[1], f[2], f[3]));
}

void FieldTraits<Color>::Load(Color& c, const Json& j, const LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The leading '#' is optional. "#FF8000" becomes "FF8000", whose bytes 255, 128 and 0 give
        // about (1, 0.502, 0), with alpha 1 because no fourth pair follows.
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            detail::ThrowFieldMismatch("Color", j);
        int a = s.size() == 8 ? detail::HexByte(s, 6) : 255;
        c = Color(detail::HexByte(s, 0) / 255.0f, detail::HexByte(s, 2) / 255.0f, detail::HexByte(s, 4) / 255.0f,
                  a / 255.0f);
        return;
    }
    static const char* const n[] = {"r", "g", "b", "a"};
    auto f = detail::JsonFloats(j, 3, 4, "Color", n, ctx);
    c = Color(f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f);
}

void FieldTraits<Color32>::Load(Color32& c, const Json& j, const LoadContext& ctx) {
    static const char* const n[] = {"r", "g", "b", "a"};
    auto f = detail::JsonFloats(j, 3, 4, "Color32", n, ctx);
    // Clamps before the cast, since converting a float outside the range of uint8_t is undefined.
    // The fraction is cut off, not rounded: 300 gives 255, -5 gives 0 and 127.9 gives 127.
    auto b = [](float v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    c = Color32(b(f[0]), b(f[1]), b(f[2]), f.size() > 3 ? b(f[3]) : 255);
}

Json FieldTraits<Bounds>::Save(const Bounds& b, const SaveContext& ctx) {
    return Json{{"center", FieldTraits<Vector3>::Save(b.center, ctx)},
                {"size", FieldTraits<Vector3>::Save(b.size(), ctx)}};
}
void FieldTraits<Bounds>::Load(Bounds& b, const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) detail::ThrowFieldMismatch("Bounds", j);
    detail::CheckMembers(j, {"center", "size"}, ctx);
    Vector3 center, size;
    // Either member may be absent and then keeps the default Vector3. The contains test must come
    // first, because operator[] on a const Json needs an existing key.
    if (j.contains("center")) FieldTraits<Vector3>::Load(center, j["center"], ctx);
    if (j.contains("size")) FieldTraits<Vector3>::Load(size, j["size"], ctx);
    b = Bounds(center, size);
}

void FieldTraits<LayerMask>::Load(LayerMask& m, const Json& j, const LoadContext& ctx) {
    if (j.is_number()) {
        m.value = j.get<int>();
        return;
    }
    if (!j.is_array()) detail::ThrowFieldMismatch("LayerMask", j);
    // Collected in a local so that an unknown name throws with m unchanged. Layers 3 and 5 give 8
    // | 32 = 40, and an empty list gives 0.
    int mask = 0;
    for (const auto& e : j) {
        if (!e.is_string()) detail::ThrowFieldMismatch("LayerMask", j);
        int layer = Layers::Index(e.get<std::string>());
        if (layer < 0) throw ArgumentException("unknown layer '" + e.get<std::string>() + "' at " + ctx.where);
        mask |= 1 << layer;
    }
    m.value = mask;
}

Json FieldTraits<AnimationCurve>::Save(const AnimationCurve& c, const SaveContext& ctx) {
    Json keys = Json::array();
    for (const auto& k : c.keys()) keys.push_back(FieldTraits<Keyframe>::Save(k, ctx));
    return Json{{"keys", keys}, {"preWrapMode", int(c.preWrapMode())}, {"postWrapMode", int(c.postWrapMode())}};
}
void FieldTraits<AnimationCurve>::Load(AnimationCurve& c, const Json& j, const LoadContext& ctx) {
    // Points at the node that holds the key list: j itself for the bare form, its "keys" member
    // for the object form.
    const Json* keys = &j;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) detail::ThrowFieldMismatch("AnimationCurve", j);
        detail::CheckMembers(j, {"keys", "preWrapMode", "postWrapMode"}, ctx);
        keys = &*it;
    }
    if (!keys->is_array()) detail::ThrowFieldMismatch("AnimationCurve", j);
    std::vector<Keyframe> ks;
    for (const auto& e : *keys) {
        Keyframe k;
        FieldTraits<Keyframe>::Load(k, e, ctx);
        ks.push_back(k);
    }
    // Replaces the whole curve, wrap modes included, so the modes from the file have to be set
    // after it.
    c = AnimationCurve(std::move(ks));
    if (j.is_object()) {
        if (j.contains("preWrapMode")) c.set_preWrapMode(WrapMode(j["preWrapMode"].get<int>()));
        if (j.contains("postWrapMode")) c.set_postWrapMode(WrapMode(j["postWrapMode"].get<int>()));
    }
}

Json FieldTraits<Gradient>::Save(const Gradient& g, const SaveContext&) {
    Json colors = Json::array(), alphas = Json::array();
    // The fourth number is the key's time, not an alpha; the colour key's own alpha is not
    // written, and Load fills in 1.
    for (const auto& k : g.colorKeys()) colors.push_back(Json::array({k.color.r, k.color.g, k.color.b, k.time}));
    for (const auto& k : g.alphaKeys()) alphas.push_back(Json::array({k.alpha, k.time}));
    return Json{{"colors", colors}, {"alphas", alphas}, {"mode", int(g.mode())}};
}
void FieldTraits<Gradient>::Load(Gradient& g, const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) detail::ThrowFieldMismatch("Gradient", j);
    detail::CheckMembers(j, {"colors", "alphas", "mode"}, ctx);
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    static const char* const cn[] = {"r", "g", "b", "time"};
    static const char* const an[] = {"alpha", "time"};
    if (j.contains("colors"))
        for (const auto& e : j["colors"]) {
            auto f = detail::JsonFloats(e, 4, 4, "GradientColorKey", cn, ctx);
            colors.push_back(GradientColorKey(Color(f[0], f[1], f[2], 1.0f), f[3]));
        }
    if (j.contains("alphas"))
        for (const auto& e : j["alphas"]) {
            auto f = detail::JsonFloats(e, 2, 2, "GradientAlphaKey", an, ctx);
            alphas.push_back(GradientAlphaKey(f[0], f[1]));
        }
    // An absent list arrives here as an empty vector, so the old keys are not kept, whereas an
    // absent "mode" sets nothing.
    g.SetKeys(std::move(colors), std::move(alphas));
    if (j.contains("mode")) g.set_mode(GradientMode(j["mode"].get<int>()));
}

}  // namespace engine
