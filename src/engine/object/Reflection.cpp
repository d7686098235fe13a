/*
 * Walks the field list that an object's or value's Reflect declares and saves, loads or copies
 * each entry through its FieldType. Nested structs come back into the same helpers from their
 * field traits, so one load recurses through LoadFields, and a failure gains one path step at each
 * level on its way out. Field lists are gathered anew on each call, while method tables are built
 * once per type and kept.
 */
#include "engine/object/Reflection.h"

#include <algorithm>
#include <map>

namespace engine {

namespace detail {
namespace {
// Bounded recursion: containers below this depth print as "[...]" / "{...}".
constexpr int kExcerptDepth = 4;

void AppendExcerpt(std::string& out, const Json& j, int depth, size_t limit) {
    if (!j.is_structured()) {
        out += j.dump();
        return;
    }
    const bool object = j.is_object();
    out += object ? '{' : '[';
    if (depth >= kExcerptDepth && !j.empty()) {
        out += "...";
    } else {
        bool first = true;
        // The limit is tested between members only, so one long string can overshoot it; Excerpt
        // makes the final cut.
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (!first) out += ", ";
            first = false;
            if (object) out += Json(it.key()).dump() + ": ";
            AppendExcerpt(out, *it, depth + 1, limit);
        }
    }
    out += object ? '}' : ']';
}
}  // namespace

// With the default limit of 60, a cut text is 63 characters long, dots included.
std::string Excerpt(const Json& j, size_t limit) {
    std::string out;
    AppendExcerpt(out, j, 0, limit);
    if (out.size() > limit) {
        out.resize(limit);
        out += "...";
    }
    return out;
}

// Must be called from inside a catch handler, since the bare throw needs an exception in flight.
// If x fails in element 2 of points, the path grows from "x" to "[2].x" to "points[2].x"; a step
// starting with a bracket gets no dot before it.
void RethrowAtStep(const std::string& step, const LoadContext& ctx) {
    try {
        throw;
    } catch (const FieldError& e) {
        const std::string& inner = e.path();
        throw FieldError(step + (inner.empty() || inner[0] == '[' ? "" : ".") + inner, e.reason(), e.where());
    } catch (const ArgumentException& e) {
        throw FieldError(step, e.what(), ctx.where);
    }
}

std::string IndexStep(size_t index) {
    std::string step(1, '[');
    step += std::to_string(index);
    step += ']';
    return step;
}

// A string given to a bool field reads: expected bool, found string ("yes").
void ThrowFieldMismatch(const std::string& type, const Json& j) {
    throw ArgumentException("expected " + type + ", found " + std::string(j.type_name()) + " (" + Excerpt(j) + ")");
}

Json SaveFields(const std::vector<FieldInfo>& fields, const SaveContext& ctx) {
    // Starting from an explicit object makes a type without fields save as {} and not as null.
    Json o = Json::object();
    for (const auto& f : fields) o[f.name] = f.type->Save(f.ptr, ctx);
    return o;
}

bool IsCommentKey(const std::string& key) { return key.rfind("//", 0) == 0 || key.rfind('_', 0) == 0; }

namespace {
[[noreturn]] void ThrowUnknownMember(const std::string& key, const std::vector<std::string>& names,
                                     const LoadContext& ctx, const std::string& owner) {
    if (!owner.empty()) throw FieldError(key, owner + " has no such field", ctx.where);
    // A nested value's few fields are worth listing.
    std::string reason = "no such field";
    if (!names.empty()) {
        reason += " (fields:";
        for (size_t i = 0; i < names.size(); ++i) reason += (i ? ", " : " ") + names[i];
        reason += ")";
    }
    throw FieldError(key, reason, ctx.where);
}
}  // namespace

void CheckMembers(const Json& j, const std::vector<std::string>& names, const LoadContext& ctx) {
    if (!ctx.strict || !j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsCommentKey(it.key()) && std::find(names.begin(), names.end(), it.key()) == names.end())
            ThrowUnknownMember(it.key(), names, ctx, {});
}

// The caller must have checked that j is an object. Fields load in declared order, whatever the
// order in j, and a field missing from j keeps its value.
void LoadFields(const std::vector<FieldInfo>& fields, const Json& j, const LoadContext& ctx, const std::string& owner) {
    // All keys of this level are checked before the first field is written. A nested struct is
    // checked only when its own field loads, so earlier fields may already have changed by then.
    if (ctx.strict) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            bool known = std::any_of(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
            if (known || IsCommentKey(key)) continue;
            std::vector<std::string> names;
            for (const auto& f : fields) names.push_back(f.name);
            ThrowUnknownMember(key, names, ctx, owner);
        }
    }
    for (const auto& f : fields) {
        auto it = j.find(f.name);
        if (it == j.end()) continue;
        LoadStep(f.name, ctx, [&] { f.type->Load(f.ptr, *it, ctx); });
    }
}

// Pairs fields by position, not by name, so both lists must come from the same Reflect
// declaration: Copy casts both pointers to one type.
void CopyFields(const std::vector<FieldInfo>& dst, const std::vector<FieldInfo>& src, const CloneContext& ctx) {
    for (size_t i = 0; i < dst.size() && i < src.size(); ++i) dst[i].type->Copy(dst[i].ptr, src[i].ptr, ctx);
}

Object* ResolveRef(const Json& j, const LoadContext& ctx, const TypeInfo* wanted) {
    if (!ctx.resolve) throw ArgumentException("no way to resolve the reference " + Excerpt(j));
    return ctx.resolve(j, wanted);
}

class MethodCollector final : public Reflector {
public:
    MethodCollector() : Reflector(false, true) {}
    MethodTable table;
    void OnMethod(MethodEntry e) override { table.methods.push_back(std::move(e)); }
};
}  // namespace detail

// The entries point into obj, so the list must not outlive it.
std::vector<FieldInfo> Reflection::Fields(Object& obj) {
    detail::FieldCollector c;
    obj.Reflect(c);
    return std::move(c.fields);
}

Json Reflection::GetField(Object& obj, const std::string& name, const SaveContext& ctx) {
    for (const auto& f : Fields(obj))
        if (f.name == name) return f.type->Save(f.ptr, ctx);
    throw ArgumentException("no field '" + name + "' on " + obj.GetType().name);
}

void Reflection::SetField(Object& obj, const std::string& name, const Json& value, const LoadContext& ctx) {
    for (const auto& f : Fields(obj))
        if (f.name == name) {
            f.type->Load(f.ptr, value, ctx);
            return;
        }
    throw ArgumentException("no field '" + name + "' on " + obj.GetType().name);
}

Json Reflection::Save(Object& obj, const SaveContext& ctx) { return detail::SaveFields(Fields(obj), ctx); }

void Reflection::Load(Object& obj, const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) throw ArgumentException("expected an object of fields" + (ctx.where.empty() ? "" : " at " + ctx.where));
    detail::LoadFields(Fields(obj), j, ctx, obj.GetType().name);
}

void Reflection::Copy(Object& dst, Object& src, const CloneContext& ctx) {
    detail::CopyFields(Fields(dst), Fields(src), ctx);
}

const MethodTable& Reflection::Methods(Object& obj) {
    const TypeInfo& type = obj.GetType();
    if (!type.methods) {
        // The table comes from the first object seen of a type and serves all later ones, so
        // Reflect must declare the same methods for every instance.
        static std::map<const TypeInfo*, std::unique_ptr<MethodTable>> tables;
        detail::MethodCollector c;
        obj.Reflect(c);
        auto& slot = tables[&type];
        slot = std::make_unique<MethodTable>(std::move(c.table));
        // The index points at entries of the methods vector, so nothing may be added to the table
        // after this.
        slot->BuildIndex();
        type.methods = slot.get();
    }
    return *type.methods;
}

}  // namespace engine
