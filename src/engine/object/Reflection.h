#pragma once
// Serialised fields and methods callable by name. A class declares both once, in
// Reflect(Reflector&); the same declaration serves scene loading, cloning, the console's
// field listing and SendMessage. Field values travel as JSON.
#include <any>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object/Coroutine.h"
#include "engine/object/Object.h"

namespace engine {

using Json = nlohmann::json;

// How references become JSON and back; given by the scene loader and the inspector.
struct SaveContext {
    std::function<Json(const Object*)> refToJson;  // null object -> JSON null by default
};
struct LoadContext {
    // Resolves a reference written in a file to an object of (at least) `wanted`.
    std::function<Object*(const Json&, const TypeInfo* wanted)> resolve;
    std::string where;  // "file: object/field" for error messages
    // Hand-written files: a member that names no field is an error at every depth (nested
    // structs, lists of structs, the maths types' object forms). Members starting with "//"
    // or "_" are comments. Off, unknown members are ignored.
    bool strict = false;
};
// Cloning: references to objects inside the copied hierarchy map to their copies.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

struct FieldType {
    virtual ~FieldType() = default;
    virtual std::string Name() const = 0;
    virtual Json Save(const void* field, const SaveContext& ctx) const = 0;
    // Throws ArgumentException when the JSON does not fit the field.
    virtual void Load(void* field, const Json& j, const LoadContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src, const CloneContext& ctx) const = 0;
};

// Traits of a field type: specialised per supported value type below.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
[[noreturn]] void ThrowFieldMismatch(const std::string& type, const Json& j);
// A short, single-line excerpt of a value for error messages: at most about `limit` characters
// and a few levels deep, ending in "..." where it was cut. Safe on values of any size or depth.
std::string Excerpt(const Json& j, size_t limit = 60);

// A field that would not load, with its path from the loaded object ("limits.bounciness",
// "points[2].x"); each level of nesting puts its own name in front.
class FieldError : public ArgumentException {
public:
    FieldError(std::string path, std::string reason, std::string where)
        : ArgumentException("field '" + path + "'" + (where.empty() ? "" : " of " + where) + ": " + reason),
          path_(std::move(path)), reason_(std::move(reason)), where_(std::move(where)) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    const std::string& where() const { return where_; }

private:
    std::string path_, reason_, where_;
};
// Rethrows the load error being handled as a FieldError with `step` in front of its path.
[[noreturn]] void RethrowAtStep(const std::string& step, const LoadContext& ctx);
// The step of element i, "[i]".
std::string IndexStep(size_t index);
// Runs load(), naming `step` ("name" or "[i]") in front of whatever field it fails on. The texts
// are put together out of line, and an element's step only when it fails: every list field
// instantiates these, and GCC 12 misreads the inlined `"[" + std::to_string(i)` as an oversized
// copy (-Wstringop-overflow) in each of them.
template <class F>
void LoadStep(const std::string& step, const LoadContext& ctx, F&& load) {
    try {
        load();
    } catch (const ArgumentException&) {
        RethrowAtStep(step, ctx);
    }
}
template <class F>
void LoadElementStep(size_t index, const LoadContext& ctx, F&& load) {
    try {
        load();
    } catch (const ArgumentException&) {
        RethrowAtStep(IndexStep(index), ctx);
    }
}
// In strict loading, refuses members of `j` other than `names` (and comments).
void CheckMembers(const Json& j, const std::vector<std::string>& names, const LoadContext& ctx);
bool IsCommentKey(const std::string& key);
template <class T>
struct FieldTypeImpl final : FieldType {
    std::string Name() const override { return FieldTraits<T>::Name(); }
    Json Save(const void* f, const SaveContext& ctx) const override {
        return FieldTraits<T>::Save(*static_cast<const T*>(f), ctx);
    }
    void Load(void* f, const Json& j, const LoadContext& ctx) const override {
        FieldTraits<T>::Load(*static_cast<T*>(f), j, ctx);
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), ctx);
    }
};
}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const detail::FieldTypeImpl<T> instance;
    return instance;
}

// Plain values copy by assignment.
template <class T>
struct PlainCopy {
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static std::string Name() { return "bool"; }
    static Json Save(bool v, const SaveContext&) { return v; }
    static void Load(bool& v, const Json& j, const LoadContext&) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
        else detail::ThrowFieldMismatch("bool", j);
    }
};

// Written through the owner's setter; a file loading into a sleeping object changes only the
// flag, since the setter sends nothing before the object wakes.
template <>
struct FieldTraits<SwitchField> {
    static std::string Name() { return "bool"; }
    static Json Save(const SwitchField& f, const SaveContext&) { return *f.value; }
    static void Load(SwitchField& f, const Json& j, const LoadContext& ctx) {
        bool on = *f.value;
        FieldTraits<bool>::Load(on, j, ctx);
        f.set(f.owner, on);
    }
    static void Copy(SwitchField& d, const SwitchField& s, const CloneContext&) { d.set(d.owner, *s.value); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static std::string Name() { return std::is_signed_v<T> ? "int" : "uint"; }
    static Json Save(T v, const SaveContext&) { return v; }
    static void Load(T& v, const Json& j, const LoadContext&) {
        if (j.is_number_integer()) v = static_cast<T>(j.get<long long>());
        else if (j.is_number_float()) v = static_cast<T>(j.get<double>());
        else if (j.is_boolean()) v = j.get<bool>() ? 1 : 0;
        else detail::ThrowFieldMismatch(Name(), j);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static std::string Name() { return std::is_same_v<T, float> ? "float" : "double"; }
    static Json Save(T v, const SaveContext&) { return v; }
    static void Load(T& v, const Json& j, const LoadContext&) {
        if (j.is_number()) v = static_cast<T>(j.get<double>());
        else detail::ThrowFieldMismatch(Name(), j);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static std::string Name() { return "enum"; }
    static Json Save(T v, const SaveContext&) { return static_cast<long long>(v); }
    static void Load(T& v, const Json& j, const LoadContext&) {
        if (j.is_number()) v = static_cast<T>(j.get<long long>());
        else detail::ThrowFieldMismatch("enum", j);
    }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static std::string Name() { return "string"; }
    static Json Save(const std::string& v, const SaveContext&) { return v; }
    static void Load(std::string& v, const Json& j, const LoadContext&) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else detail::ThrowFieldMismatch("string", j);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string Name() { return "List<" + FieldTraits<T>::Name() + ">"; }
    static Json Save(const std::vector<T>& v, const SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Save(e, ctx));
        return a;
    }
    static void Load(std::vector<T>& v, const Json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) detail::ThrowFieldMismatch(Name(), j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            detail::LoadElementStep(i, ctx, [&] { FieldTraits<T>::Load(v[i], j[i], ctx); });
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], ctx);
    }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static std::string Name() { return FieldTraits<T>::Name() + "[" + std::to_string(N) + "]"; }
    static Json Save(const std::array<T, N>& v, const SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Save(e, ctx));
        return a;
    }
    static void Load(std::array<T, N>& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) detail::ThrowFieldMismatch(Name(), j);
        for (size_t i = 0; i < N; ++i)
            detail::LoadElementStep(i, ctx, [&] { FieldTraits<T>::Load(v[i], j[i], ctx); });
    }
    static void Copy(std::array<T, N>& d, const std::array<T, N>& s, const CloneContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldTraits<T>::Copy(d[i], s[i], ctx);
    }
};

// References to engine objects: saved through the context, remapped when cloned.
template <class T>
struct FieldTraits<Ref<T>> {
    static std::string Name() {
        if constexpr (requires { T::StaticType(); }) return "Ref<" + T::StaticType().name + ">";
        else return "Ref";
    }
    static Json Save(const Ref<T>& v, const SaveContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        return ctx.refToJson ? ctx.refToJson(static_cast<const Object*>(p)) : Json(static_cast<const Object*>(p)->GetInstanceID());
    }
    static void Load(Ref<T>& v, const Json& j, const LoadContext& ctx);
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) {
        T* p = s.get();
        if (!p) {
            d = s;
            return;
        }
        Object* mapped = ctx.Remap(static_cast<Object*>(p));
        d = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

// A plain serialisable struct or class: anything with `void Reflect(Reflector&)` that is
// not an engine object. Saved as a JSON object of its fields.
template <class T>
concept ReflectableValue = !std::is_base_of_v<Object, T> && requires(T& t, Reflector& r) { t.Reflect(r); };

template <ReflectableValue T>
struct FieldTraits<T> {
    static std::string Name() { return "struct"; }
    static Json Save(const T& v, const SaveContext& ctx);
    static void Load(T& v, const Json& j, const LoadContext& ctx);
    static void Copy(T& d, const T& s, const CloneContext& ctx);
};

// One method callable by name, with at most one argument.
struct MethodEntry {
    std::string name;
    int argCount = 0;
    std::function<void(Object*, const std::any*)> call;
    // Set for methods that return a Coroutine: SendMessage and StartCoroutine start them.
    std::function<Coroutine(Object*, const std::any*)> coroutine;
};
struct MethodTable {
    std::vector<MethodEntry> methods;

    // A message hashes its name once and looks it up in each component's table with that hash.
    static size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
    // Indexes the first method of each name, once the table is complete; until then Find scans.
    void BuildIndex() {
        size_t capacity = 2;
        while (capacity < methods.size() * 2) capacity <<= 1;  // at most half full: probes end
        index.assign(capacity, IndexSlot{});
        for (const auto& m : methods) {
            const size_t h = Hash(m.name);
            for (size_t i = h & (capacity - 1);; i = (i + 1) & (capacity - 1)) {
                if (!index[i].entry) {
                    index[i] = {h, &m};
                    break;
                }
                if (index[i].hash == h && index[i].entry->name == m.name) break;  // the first keeps the name
            }
        }
    }
    const MethodEntry* Find(std::string_view n, size_t hash) const {
        if (index.empty()) {
            for (const auto& m : methods)
                if (m.name == n) return &m;
            return nullptr;
        }
        const size_t mask = index.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const IndexSlot& s = index[i];
            if (!s.entry) return nullptr;
            if (s.hash == hash && s.entry->name == n) return s.entry;
        }
    }
    const MethodEntry* Find(const std::string& n) const { return Find(n, Hash(n)); }

private:
    struct IndexSlot {
        size_t hash = 0;
        const MethodEntry* entry = nullptr;
    };
    std::vector<IndexSlot> index;  // open addressing by hash; empty until BuildIndex
};

namespace detail {
// Converts a SendMessage argument to the parameter type, allowing the numeric and text
// conversions the engine allows; throws ArgumentException otherwise.
template <class A>
std::decay_t<A> ArgumentAs(const std::any& a) {
    using D = std::decay_t<A>;
    if (const D* p = std::any_cast<D>(&a)) return *p;
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto p = std::any_cast<int>(&a)) return static_cast<D>(*p);
        if (auto p = std::any_cast<float>(&a)) return static_cast<D>(*p);
        if (auto p = std::any_cast<double>(&a)) return static_cast<D>(*p);
        if (auto p = std::any_cast<bool>(&a)) return static_cast<D>(*p);
    }
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto p = std::any_cast<const char*>(&a)) return std::string(*p);
    }
    if constexpr (requires(D d) { d.template As<Object>(); }) {
        using Target = std::remove_pointer_t<decltype(std::declval<D>().get())>;
        if (auto p = std::any_cast<Ref<Object>>(&a)) return p->template As<Target>();
        if (auto p = std::any_cast<Ref<Component>>(&a)) return p->template As<Target>();
    }
    throw ArgumentException("argument of the wrong type for the method");
}
}  // namespace detail

class Reflector {
public:
    virtual ~Reflector() = default;

    template <class T>
    void Field(const char* name, T& value) {
        if (visitFields_) OnField(name, &value, FieldTypeOf<T>());
    }

    template <class C, class R>
    void Method(const char* name, R (C::*m)()) {
        if (!visitMethods_) return;
        MethodEntry e{name, 0, [m](Object* o, const std::any*) { (void)(static_cast<C*>(o)->*m)(); }, {}};
        if constexpr (std::is_same_v<R, Coroutine>)
            e.coroutine = [m](Object* o, const std::any*) { return (static_cast<C*>(o)->*m)(); };
        OnMethod(std::move(e));
    }
    template <class C, class R, class A>
    void Method(const char* name, R (C::*m)(A)) {
        if (!visitMethods_) return;
        auto invoke = [m](Object* o, const std::any* arg) -> R {
            if (!arg || !arg->has_value()) return (static_cast<C*>(o)->*m)(std::decay_t<A>{});
            return (static_cast<C*>(o)->*m)(detail::ArgumentAs<A>(*arg));
        };
        MethodEntry e{name, 1, [invoke](Object* o, const std::any* a) { (void)invoke(o, a); }, {}};
        if constexpr (std::is_same_v<R, Coroutine>) e.coroutine = invoke;
        OnMethod(std::move(e));
    }

protected:
    explicit Reflector(bool fields = true, bool methods = false) : visitFields_(fields), visitMethods_(methods) {}
    virtual void OnField(const char* /*name*/, void* /*ptr*/, const FieldType& /*type*/) {}
    virtual void OnMethod(MethodEntry /*entry*/) {}

private:
    bool visitFields_;
    bool visitMethods_;
};

struct FieldInfo {
    std::string name;
    void* ptr;
    const FieldType* type;
};

// Field access by name on any reflected object or value.
struct Reflection {
    static std::vector<FieldInfo> Fields(Object& obj);
    template <ReflectableValue T>
    static std::vector<FieldInfo> Fields(T& value);
    static Json GetField(Object& obj, const std::string& name, const SaveContext& ctx = {});
    // Throws ArgumentException for an unknown field or a value that does not fit.
    static void SetField(Object& obj, const std::string& name, const Json& value, const LoadContext& ctx = {});
    static Json Save(Object& obj, const SaveContext& ctx = {});
    // Loads the members of `j` that name fields; unknown members are ignored unless ctx.strict.
    // Faults throw detail::FieldError (an ArgumentException) naming the field's path.
    static void Load(Object& obj, const Json& j, const LoadContext& ctx = {});
    static void Copy(Object& dst, Object& src, const CloneContext& ctx);
    static const MethodTable& Methods(Object& obj);
};

namespace detail {
class FieldCollector final : public Reflector {
public:
    std::vector<FieldInfo> fields;
    void OnField(const char* n, void* p, const FieldType& t) override { fields.push_back({n, p, &t}); }
};
Json SaveFields(const std::vector<FieldInfo>& fields, const SaveContext& ctx);
// `owner` names the type in the error for an unknown member ("HingeJoint has no such field").
void LoadFields(const std::vector<FieldInfo>& fields, const Json& j, const LoadContext& ctx,
                const std::string& owner = {});
void CopyFields(const std::vector<FieldInfo>& dst, const std::vector<FieldInfo>& src, const CloneContext& ctx);
Object* ResolveRef(const Json& j, const LoadContext& ctx, const TypeInfo* wanted);
}  // namespace detail

template <ReflectableValue T>
std::vector<FieldInfo> Reflection::Fields(T& value) {
    detail::FieldCollector c;
    value.Reflect(c);
    return std::move(c.fields);
}

template <ReflectableValue T>
Json FieldTraits<T>::Save(const T& v, const SaveContext& ctx) {
    return detail::SaveFields(Reflection::Fields(const_cast<T&>(v)), ctx);
}
template <ReflectableValue T>
void FieldTraits<T>::Load(T& v, const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) detail::ThrowFieldMismatch("struct", j);
    detail::LoadFields(Reflection::Fields(v), j, ctx);
}
template <ReflectableValue T>
void FieldTraits<T>::Copy(T& d, const T& s, const CloneContext& ctx) {
    detail::CopyFields(Reflection::Fields(d), Reflection::Fields(const_cast<T&>(s)), ctx);
}

template <class T>
void FieldTraits<Ref<T>>::Load(Ref<T>& v, const Json& j, const LoadContext& ctx) {
    if (j.is_null()) {
        v = Ref<T>();
        return;
    }
    const TypeInfo* wanted = nullptr;
    if constexpr (requires { T::StaticType(); }) wanted = &T::StaticType();
    Object* o = detail::ResolveRef(j, ctx, wanted);
    T* p = o ? dynamic_cast<T*>(o) : nullptr;
    if (o && !p) throw ArgumentException("reference of the wrong type for " + Name() + " at " + ctx.where);
    v = Ref<T>(p);
}

}  // namespace engine
