#pragma once
// Plain data assets: engine objects that are neither game objects nor components, owned by the
// engine like any asset, made in code with CreateInstance.
#include "engine/object/Object.h"
#include "engine/object/TypeInfoImpl.h"

namespace engine {

class ScriptableObject : public Object {
    ENGINE_TYPE(ScriptableObject, Object)
public:
    template <class T>
        requires std::is_base_of_v<ScriptableObject, T>
    static Ref<T> CreateInstance() {
        return Object::CreateObject<T>();
    }

protected:
    ScriptableObject() = default;
};

}  // namespace engine
