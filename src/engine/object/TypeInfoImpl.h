#pragma once
// Builds a class's TypeInfo; included after Component so the message mask can be found.
#include <string>
#include <type_traits>

#include "engine/object/Component.h"

namespace engine::detail {

template <class T>
const char* QualifiedName() {
    return __PRETTY_FUNCTION__;
}

template <class T, class Base>
TypeInfo MakeTypeInfo(const char* shortName, bool isComponent, uint64_t messageMask) {
    TypeInfo info;
    info.name = ShortName(shortName);
    info.fullName = DottedName(QualifiedName<T>());
    info.SetBase(Base::StaticType());
    info.isComponent = isComponent;
    // What a base class overrides is inherited, even where the base keeps it private.
    info.messageMask = messageMask | (isComponent ? Base::StaticType().messageMask : 0);
    if constexpr (!kAbstract<T>) info.factory = [] { return static_cast<Object*>(new T()); };
    return info;
}

}  // namespace engine::detail
