#pragma once
// Lists of flags as serialised fields: std::vector<bool> hands out proxies, so it is read and
// written element by element (a JSON array of booleans).
#include <string>
#include <vector>

#include "engine/object/Reflection.h"

namespace engine {

template <>
struct FieldTraits<std::vector<bool>> : PlainCopy<std::vector<bool>> {
    static std::string Name() { return "List<bool>"; }
    static Json Save(const std::vector<bool>& v, const SaveContext&) {
        Json a = Json::array();
        for (bool e : v) a.push_back(e);
        return a;
    }
    static void Load(std::vector<bool>& v, const Json& j, const LoadContext& ctx) {
        v.clear();
        if (j.is_null()) return;
        if (!j.is_array()) detail::ThrowFieldMismatch(Name(), j);
        for (size_t i = 0; i < j.size(); ++i) {
            bool e = false;
            detail::LoadStep("[" + std::to_string(i) + "]", ctx, [&] { FieldTraits<bool>::Load(e, j[i], ctx); });
            v.push_back(e);
        }
    }
};

}  // namespace engine
