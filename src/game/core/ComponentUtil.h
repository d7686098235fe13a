#pragma once
// Switching components on and off by type, and copying one component's values onto another's
// of the same type on another object, member by member through the fields the class declares in
// Reflect. The engine reflects one list of members, so a component's "fields" and "properties"
// are that list: the whole-component copies take every member, the named copy the members whose
// name matches ignoring case (a name also matches the engine's serialised "m_" form, so
// "enabled" names m_Enabled).
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/InterfaceRef.h"
#include "game/core/TransformExtensions.h"
#include "game/core/Prelude.h"

namespace game {

class ComponentUtil {
public:
    static constexpr const char* kMissingTargetWarning = "ComponentUtil: the target has no component ";
    static constexpr const char* kMissingSourceWarning = "ComponentUtil: the source has no component ";

    // With the owner's component T present: enables it when wanted, else destroys it. Absent:
    // adds an enabled one when asked to add, else nothing.
    template <class T>
    static void EnsureComponentEnabled(const Ref<Component>& owner, bool wanted, bool addWhenMissing) {
        if (Ref<T> c = owner->GetComponent<T>()) {
            if (wanted) Enable(c);
            else Object::Destroy(c);
        } else if (addWhenMissing) {
            Enable(owner->gameObject()->AddComponent<T>());
        }
    }

    // Nothing without both objects or without the target's T; a source without T takes the
    // target's T away. A disabled source behaviour disables the target's; then every member is
    // copied (a member that fails is skipped).
    template <class T>
    static void CopyComponentValues(const Ref<GameObject>& target, const Ref<GameObject>& source) {
        CopyWhole(target, source, T::StaticType());
    }
    // The same: the reflected members are the fields.
    template <class T>
    static void CopyComponentFields(const Ref<GameObject>& target, const Ref<GameObject>& source) {
        CopyWhole(target, source, T::StaticType());
    }
    // Only the members of that name (ignoring case); no destroy or enable step.
    template <class T>
    static void CopyComponentProperty(const std::string& name, const Ref<GameObject>& target,
                                      const Ref<GameObject>& source) {
        CopyNamed(name, target, source, T::StaticType());
    }
    // Both must carry T (a warning otherwise, and nothing is copied).
    template <class T>
    static void CopyComponentChecked(const Ref<GameObject>& target, const Ref<GameObject>& source) {
        if (BothCarry(target, source, T::StaticType())) CopyComponentValues<T>(target, source);
    }
    template <class T>
    static void CopyComponentChecked(const std::string& name, const Ref<GameObject>& target,
                                     const Ref<GameObject>& source) {
        if (BothCarry(target, source, T::StaticType())) CopyComponentProperty<T>(name, target, source);
    }

private:
    template <class T>
    static void Enable(const Ref<T>& c) {
        if constexpr (std::is_base_of_v<Behaviour, T>) c->set_enabled(true);
    }
    static void CopyWhole(const Ref<GameObject>& target, const Ref<GameObject>& source, const TypeInfo& type);
    static void CopyNamed(const std::string& name, const Ref<GameObject>& target, const Ref<GameObject>& source,
                          const TypeInfo& type);
    static bool BothCarry(const Ref<GameObject>& target, const Ref<GameObject>& source, const TypeInfo& type);
    // Each member of the source that the target has under the same name and type, in the
    // source's order (all of them, or those of one name); a member whose copy throws is skipped.
    static void CopyMembers(Component& target, Component& source, const std::string* onlyName);
};

class InterfaceQuery {
public:
    static constexpr const char* kNotAnInterface = "InterfaceQuery: the type is not an interface";

    // The components of the component's object that implement I, in order. I must be an
    // interface (a class that is not an engine object); another type throws ArgumentException.
    template <class I>
    static std::vector<InterfaceRef<I>> GetComponentsImplementing(const Ref<Component>& c) {
        if constexpr (std::is_base_of_v<Object, I>) {
            throw ArgumentException(kNotAnInterface);
        } else {
            return TransformExtensions::GetInterfaces<I>(c);
        }
    }
};

}  // namespace game
