/*
 * Tells the reflection system how to name, save and load each math and animation value type,
 * through one FieldTraits specialisation per type. Save writes a compact JSON form that the
 * matching Load accepts, and Load also takes looser hand-written forms, such as objects with named
 * members or fewer numbers. Short loaders are inline and share detail::JsonFloats, while those
 * with several input forms are defined in the .cpp file. An explicit specialisation must be
 * declared before its first use, so code that reflects a field of these types needs this header
 * first.
 */
#pragma once
// Field traits of the engine's value types. Files write them compactly: vectors as arrays,
// a rotation as [x, y, z, w] or as three Euler angles, colours as [r, g, b(, a)] or "#RRGGBB(AA)".
#include "engine/math/Math.h"
#include "engine/object/Reflection.h"

namespace engine {

namespace detail {
// Throws a field mismatch naming `type` unless j is a number; integers are accepted and converted.
float JsonFloat(const Json& j, const char* type);
// A list of numbers, or an object naming them (`names`; strict loading refuses other members).
std::vector<float> JsonFloats(const Json& j, size_t minCount, size_t maxCount, const char* type,
                              const char* const* names, const LoadContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<Vector2> : PlainCopy<Vector2> {
    static std::string Name() { return "Vector2"; }
    static Json Save(const Vector2& v, const SaveContext&) { return Json::array({v.x, v.y}); }
    static void Load(Vector2& v, const Json& j, const LoadContext& ctx) {
        // The order of this table is the order of the floats in f, so it must match both the
        // constructor call below and the array Save writes. The same holds for the other tables
        // here.
        static const char* const n[] = {"x", "y"};
        auto f = detail::JsonFloats(j, 2, 2, "Vector2", n, ctx);
        v = Vector2(f[0], f[1]);
    }
};
template <>
struct FieldTraits<Vector3> : PlainCopy<Vector3> {
    static std::string Name() { return "Vector3"; }
    static Json Save(const Vector3& v, const SaveContext&) { return Json::array({v.x, v.y, v.z}); }
    static void Load(Vector3& v, const Json& j, const LoadContext& ctx) {
        static const char* const n[] = {"x", "y", "z"};
        // Two numbers are enough, so [4, 7] loads as (4, 7, 0). The minimum of 2 is why f[2] is
        // read only after a size check.
        auto f = detail::JsonFloats(j, 2, 3, "Vector3", n, ctx);
        v = Vector3(f[0], f[1], f.size() > 2 ? f[2] : 0.0f);
    }
};
template <>
struct FieldTraits<Vector4> : PlainCopy<Vector4> {
    static std::string Name() { return "Vector4"; }
    static Json Save(const Vector4& v, const SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Load(Vector4& v, const Json& j, const LoadContext& ctx) {
        static const char* const n[] = {"x", "y", "z", "w"};
        auto f = detail::JsonFloats(j, 4, 4, "Vector4", n, ctx);
        v = Vector4(f[0], f[1], f[2], f[3]);
    }
};
// Save writes the raw components in x, y, z, w order. Four numbers are normalised on loading, so a
// quaternion that was not of unit length does not come back with the same components.
template <>
struct FieldTraits<Quaternion> : PlainCopy<Quaternion> {
    static std::string Name() { return "Quaternion"; }
    static Json Save(const Quaternion& q, const SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
    static void Load(Quaternion& q, const Json& j, const LoadContext&);
};
// Channels are floats and are not clamped here, so values above 1 survive saving and loading.
// Alpha may be left out and is then 1.
template <>
struct FieldTraits<Color> : PlainCopy<Color> {
    static std::string Name() { return "Color"; }
    static Json Save(const Color& c, const SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Load(Color& c, const Json& j, const LoadContext&);
};
// Channels are whole numbers from 0 to 255, unlike the 0 to 1 floats of Color, and no hex string
// is accepted. A missing alpha loads as 255.
template <>
struct FieldTraits<Color32> : PlainCopy<Color32> {
    static std::string Name() { return "Color32"; }
    static Json Save(const Color32& c, const SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Load(Color32& c, const Json& j, const LoadContext&);
};
template <>
struct FieldTraits<Rect> : PlainCopy<Rect> {
    static std::string Name() { return "Rect"; }
    static Json Save(const Rect& r, const SaveContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
    static void Load(Rect& r, const Json& j, const LoadContext& ctx) {
        static const char* const n[] = {"x", "y", "width", "height"};
        auto f = detail::JsonFloats(j, 4, 4, "Rect", n, ctx);
        r = Rect(f[0], f[1], f[2], f[3]);
    }
};
// Stored as centre and full size, not as minimum and maximum corners or half extents. Unlike the
// vectors it has no array form.
template <>
struct FieldTraits<Bounds> : PlainCopy<Bounds> {
    static std::string Name() { return "Bounds"; }
    static Json Save(const Bounds& b, const SaveContext& ctx);
    static void Load(Bounds& b, const Json& j, const LoadContext& ctx);
};
template <>
struct FieldTraits<LayerMask> : PlainCopy<LayerMask> {
    static std::string Name() { return "LayerMask"; }
    // Saves the raw bits, so a mask that was written as layer names in a file turns into a number
    // once it is saved again.
    static Json Save(const LayerMask& m, const SaveContext&) { return m.value; }
    // A number, or a list of layer names.
    static void Load(LayerMask& m, const Json& j, const LoadContext&);
};
template <>
struct FieldTraits<Keyframe> : PlainCopy<Keyframe> {
    static std::string Name() { return "Keyframe"; }
    static Json Save(const Keyframe& k, const SaveContext&) {
        return Json::array({k.time, k.value, k.inTangent, k.outTangent});
    }
    static void Load(Keyframe& k, const Json& j, const LoadContext& ctx) {
        static const char* const n[] = {"time", "value", "inTangent", "outTangent"};
        // Time and value are required and a tangent left out is 0: [1, 5] loads as time 1, value 5
        // and two flat tangents.
        auto f = detail::JsonFloats(j, 2, 4, "Keyframe", n, ctx);
        k = Keyframe(f[0], f[1], f.size() > 2 ? f[2] : 0.0f, f.size() > 3 ? f[3] : 0.0f);
    }
};
// Save writes the object form, because a bare list of keys has no place for the wrap modes.
template <>
struct FieldTraits<AnimationCurve> : PlainCopy<AnimationCurve> {
    static std::string Name() { return "AnimationCurve"; }
    static Json Save(const AnimationCurve& c, const SaveContext& ctx);
    // A list of keys, or {"keys": [...], "preWrapMode": n, "postWrapMode": n}.
    static void Load(AnimationCurve& c, const Json& j, const LoadContext& ctx);
};
// Colour and alpha keys are separate lists with their own times, so they may differ in number.
// Each colour key needs exactly four numbers and each alpha key exactly two.
template <>
struct FieldTraits<Gradient> : PlainCopy<Gradient> {
    static std::string Name() { return "Gradient"; }
    static Json Save(const Gradient& g, const SaveContext& ctx);
    // {"colors": [[r, g, b, time], ...], "alphas": [[alpha, time], ...], "mode": n}
    static void Load(Gradient& g, const Json& j, const LoadContext& ctx);
};

}  // namespace engine
