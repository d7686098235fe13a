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
    engine::FieldTraits<T>::Load(node, j, ctx);
    node.CheckStoredLinks();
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
