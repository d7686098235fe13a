#pragma once
// How the node lists of a system are stored: each node is a JSON object of its reflected
// fields, in the list of its kind. Loading makes a fresh node of the list's kind and refuses
// a member that names no field of it, so a mistyped field in a hand-written graph is an error
// rather than a silent default; then the record's links are checked (CheckStoredLinks).
// Copies (Instantiate) copy field by field, references remapped.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "game/ces/CES2Object.h"

namespace game::detail {

// Loads the inline fields of a node's component strictly into the given component, naming the
// file, the system's object, the node and the field when one does not load. The members other
// than "fields" (comments aside) are refused.
void LoadComponentFields(engine::Component& component, const CES2Object& node, const engine::Json& record,
                         const engine::LoadContext& ctx);

// Makes the component of the node's type id now (hidden and inactive; the system adopts it
// when it wakes) and fills it from the record; on a failure the new object goes again.
template <class T>
void LoadInlineComponent(T& node, const engine::Json& record, const engine::LoadContext& ctx) {
    node.CreateComponent();
    if (!node.Component)
        throw engine::ArgumentException(node.DescribeForErrors() + ": its type id has no component class to take \"fields\", at " +
                                        ctx.where);
    try {
        LoadComponentFields(*node.Component, node, record, ctx);
    } catch (...) {
        engine::Object::DestroyImmediate(node.Component->gameObject());
        node.Component = {};
        throw;
    }
}

// Fills a fresh node from its stored record. Shared by the node lists and the members of
// compound values, so that both refuse the same mistakes.
template <class T>
    requires std::is_base_of_v<CES2Object, T>
void LoadNodeRecord(T& node, const engine::Json& j, const engine::LoadContext& ctx) {
    if (!j.is_object())
        throw engine::ArgumentException("a node is a JSON object of its fields, found " + j.dump() + " at " + ctx.where);
    const auto fields = engine::Reflection::Fields(node);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key.rfind("//", 0) == 0 || key.rfind('_', 0) == 0) continue;  // comments
        bool known = false;
        for (const engine::FieldInfo& f : fields) known = known || f.name == key;
        if (!known) throw engine::ArgumentException("node field '" + key + "' is unknown at " + ctx.where);
    }
    // "Component": {"fields": {...}} gives the node's component its values in the record.
    const engine::Json* inlineComponent = nullptr;
    if constexpr (requires { node.Component; node.CreateComponent(); }) {
        auto c = j.find("Component");
        if (c != j.end() && c->is_object() && c->contains("fields")) inlineComponent = &*c;
    }
    if (inlineComponent) {
        engine::Json rest = j;
        rest.erase("Component");
        engine::FieldTraits<T>::Load(node, rest, ctx);
    } else {
        engine::FieldTraits<T>::Load(node, j, ctx);
    }
    node.CheckStoredLinks();
    if constexpr (requires { node.Component; node.CreateComponent(); })
        if (inlineComponent) LoadInlineComponent(node, *inlineComponent, ctx);
}

}  // namespace game::detail

namespace engine {

template <class T>
    requires std::is_base_of_v<game::CES2Object, T>
struct FieldTraits<std::unique_ptr<T>, void> {
    static std::string Name() { return "node"; }
    static Json Save(const std::unique_ptr<T>& v, const SaveContext& ctx) {
        return v ? FieldTraits<T>::Save(*v, ctx) : Json();
    }
    static void Load(std::unique_ptr<T>& v, const Json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto node = std::make_unique<T>();
        game::detail::LoadNodeRecord(*node, j, ctx);
        v = std::move(node);
    }
    static void Copy(std::unique_ptr<T>& d, const std::unique_ptr<T>& s, const CloneContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        d = std::make_unique<T>();
        FieldTraits<T>::Copy(*d, *s, ctx);
    }
};

}  // namespace engine
