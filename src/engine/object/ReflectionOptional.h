#pragma once
// A serialised field that may be missing (a null text or object in the data): saved as null
// when empty, loaded as empty from null. Include it where such a field is declared.
#include <optional>

#include "engine/object/Reflection.h"

namespace engine {

template <class T>
struct FieldTraits<std::optional<T>> {
    static std::string Name() { return FieldTraits<T>::Name() + "?"; }
    static Json Save(const std::optional<T>& v, const SaveContext& ctx) {
        return v ? Json(FieldTraits<T>::Save(*v, ctx)) : Json();
    }
    static void Load(std::optional<T>& v, const Json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T value{};
        FieldTraits<T>::Load(value, j, ctx);
        v = std::move(value);
    }
    static void Copy(std::optional<T>& d, const std::optional<T>& s, const CloneContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        T value{};
        FieldTraits<T>::Copy(value, *s, ctx);
        d = std::move(value);
    }
};

}  // namespace engine
