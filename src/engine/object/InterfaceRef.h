#pragma once
// A handle to a component seen through one of the interfaces its class implements (a class
// that is not an engine object: `IPlayableCharacter`, a handler interface). It holds the
// component's Ref, so it has the Ref's rules: `if (r)` is the alive test, `r->` throws
// NullReferenceException when unset and MissingReferenceException once the component is gone,
// and a destroyed component equals null. The interface pointer is taken once, when the handle
// is made, and is only handed out while the component lives.
#include <cstddef>
#include <type_traits>

#include "engine/object/Component.h"

namespace engine {

template <class I>
class InterfaceRef {
    static_assert(std::is_polymorphic_v<I>, "an interface is a class with virtual members");

public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // The component as an I; unset when it is null or does not implement I.
    explicit InterfaceRef(Component* c) {
        if (I* i = c ? dynamic_cast<I*>(c) : nullptr) {
            component_ = Ref<Component>(c);
            interface_ = i;
        }
    }
    explicit InterfaceRef(const Ref<Component>& c) : InterfaceRef(c.get()) {}

    bool IsSet() const { return component_.IsSet(); }
    bool IsAlive() const { return component_.IsAlive(); }
    explicit operator bool() const { return IsAlive(); }

    I* operator->() const {
        (void)component_.operator->();  // throws for an unset or destroyed component
        return interface_;
    }
    I& operator*() const { return *operator->(); }
    // The interface, or null when unset or destroyed.
    I* get() const { return IsAlive() ? interface_ : nullptr; }
    // The component that implements the interface.
    const Ref<Component>& component() const { return component_; }

    friend bool operator==(const InterfaceRef& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator!=(const InterfaceRef& a, std::nullptr_t) { return a.IsAlive(); }
    // Engine equality of the components (two destroyed ones are equal, like null).
    bool operator==(const InterfaceRef& other) const { return component_ == other.component_; }
    bool operator!=(const InterfaceRef& other) const { return !(*this == other); }

private:
    Ref<Component> component_;
    I* interface_ = nullptr;
};

}  // namespace engine
