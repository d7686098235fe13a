#pragma once
// Class-wide single instances: Singleton<T> for scene components (created on demand),
// PersistentSingleton<T> for components that survive scene loads and refuse duplicates, and
// PlainSingleton<T> for plain classes.
//
// Instance tests are plain reference tests: a destroyed component whose reference is still
// stored counts as present (callers that need a live object use the engine's alive test).
// The references live for the whole run of a player; tearing the player down forgets them,
// so that the next run (a test, say) starts without instances.
#include <functional>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

namespace detail {
// Adds a function that forgets one class's instance when the player is torn down.
void AddSingletonReset(std::function<void()> reset);
}  // namespace detail

template <class T>
class Singleton : public MonoBehaviour {
public:
    static bool get_HasInstance() { return instance().IsSet(); }
    // The live instance, or null; never creates one.
    static T* get_ExistingInstance() { return instance().get(); }

    // Creates an object named after T carrying a T when there is none. The component's awake
    // runs inside AddComponent, so one that stores itself is already the instance afterwards.
    static Ref<T> get_Instance() {
        if (!instance().IsSet()) {
            Ref<GameObject> go = GameObject::Create(T::StaticType().name);
            Ref<T> added = go->template AddComponent<T>();
            set_Instance(added);
        }
        return instance();
    }

    static void set_Instance(const Ref<T>& value) {
        EnsureReset();
        instance() = value;
    }

protected:
    Singleton() = default;

private:
    static Ref<T>& instance() {
        static Ref<T> ref;
        return ref;
    }
    static void EnsureReset() {
        static const bool registered = [] {
            detail::AddSingletonReset([] { instance().reset(); });
            return true;
        }();
        (void)registered;
    }
};

template <class T>
class PersistentSingleton : public MonoBehaviour {
public:
    static bool get_HasInstance() { return instance().IsSet(); }

    // The created object is not marked here: the component's own awake registers it.
    static Ref<T> get_Instance() {
        if (!instance().IsSet()) {
            Ref<GameObject> go = GameObject::Create(T::StaticType().name);
            Ref<T> added = go->template AddComponent<T>();
            if (!instance().IsSet()) Store(added);
        }
        return instance();
    }

    // Called from the component's awake with itself twice. A second component destroys its own
    // game object and answers false; otherwise the candidate becomes the instance and its object
    // survives scene loads.
    static bool RegisterInstance(const Ref<T>& component, const Ref<T>& candidate) {
        if (instance().IsSet() && instance().identity() != candidate.identity()) {
            Object::Destroy(component->gameObject());
            return false;
        }
        Store(candidate);
        Object::DontDestroyOnLoad(component->gameObject());
        return true;
    }

protected:
    PersistentSingleton() = default;

    // True when this component is the registered instance (a duplicate must not act).
    bool IsRegisteredInstance() const { return instance().identity() == static_cast<const T*>(this); }

private:
    static Ref<T>& instance() {
        static Ref<T> ref;
        return ref;
    }
    static void Store(const Ref<T>& value) {
        static const bool registered = [] {
            detail::AddSingletonReset([] { instance().reset(); });
            return true;
        }();
        (void)registered;
        instance() = value;
    }
};

template <class T>
class PlainSingleton {
public:
    static T* get_Instance() {
        if (!instance()) {
            static const bool registered = [] {
                detail::AddSingletonReset([] { instance().reset(); });
                return true;
            }();
            (void)registered;
            instance() = std::make_unique<T>();
        }
        return instance().get();
    }
    static bool get_HasInstance() { return instance() != nullptr; }
    static void ResetInstance() { instance().reset(); }

protected:
    PlainSingleton() = default;

private:
    static std::unique_ptr<T>& instance() {
        static std::unique_ptr<T> ptr;
        return ptr;
    }
};

}  // namespace game
