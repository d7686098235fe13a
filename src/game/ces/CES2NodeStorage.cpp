/*
 * Fills a node's component from the inline `fields` of its stored record in two passes: names are
 * checked first and values loaded after, so an unknown name throws before the component is
 * changed.
 */
#include "game/ces/CES2NodeStorage.h"

#include <algorithm>

#include "engine/object/Component.h"

namespace game::detail {

void LoadComponentFields(engine::Component& component, const CES2Object& node, const engine::Json& record,
                         const engine::LoadContext& ctx) {
    const std::string typeName = component.GetType().name;
    // A copy of the context, so that strict loading and the longer location text stay confined to
    // this component.
    engine::LoadContext inner = ctx;
    inner.where = ctx.where + ", node " + node.DescribeForErrors() + ", component " + typeName;
    inner.strict = true;
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!engine::detail::IsCommentKey(it.key()) && it.key() != "fields")
            throw engine::detail::FieldError("Component." + it.key(),
                                             "a node's Component is {\"ref\": id} or {\"fields\": {...}}", inner.where);
    // LoadNodeRecord comes here just with a record that contains this key.
    const engine::Json& fields = record["fields"];
    if (!fields.is_object())
        throw engine::detail::FieldError("Component.fields", "expected an object of field values", inner.where);
    const std::vector<engine::FieldInfo> declared = engine::Reflection::Fields(component);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (engine::detail::IsCommentKey(it.key())) continue;
        if (std::none_of(declared.begin(), declared.end(), [&](const engine::FieldInfo& f) { return f.name == it.key(); }))
            throw engine::detail::FieldError("Component.fields." + it.key(), typeName + " has no such field", inner.where);
    }
    // Values load in declaration order, whatever order the record has; a declared field absent
    // from the record keeps the value the component already has.
    for (const engine::FieldInfo& f : declared) {
        auto it = fields.find(f.name);
        if (it == fields.end()) continue;
        engine::detail::LoadStep("Component.fields." + f.name, inner, [&] { f.type->Load(f.ptr, *it, inner); });
    }
}

}  // namespace game::detail
