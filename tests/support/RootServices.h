#pragma once
// Services for tests that build partial worlds. The game never creates its root from a lookup
// (the level's root object or Boot makes it at start-up); a test without a level asks through
// these, which make the game root first when there is none (its awake builds every service in
// the game's order) and then find the service as the game does.
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace testsupport {

// The game root, made (with every service) when there is none; null once it is destroyed.
inline game::GameRoot* MakeGameRoot() { return game::GameRoot::get_Instance().get(); }

// The first manager that is a T.
template <class T>
T* RootManager() {
    MakeGameRoot();
    return game::GameRoot::Find<T>();
}

// The root-prefab component registered under exactly T (unset when there is none).
template <class T>
engine::Ref<T> RootComponent() {
    const game::GameRoot* root = MakeGameRoot();
    const game::GameRoot::RootComponentMap* components = root != nullptr ? root->get_RootComponents() : nullptr;
    if (components == nullptr) return engine::Ref<T>();
    const auto it = components->find(&T::StaticType());
    return it == components->end() ? engine::Ref<T>() : it->second.template As<T>();
}

// The first root object that is a T.
template <class T>
T* RootObjectOf() {
    MakeGameRoot();
    return game::GameRoot::Find<T>();
}

// The root's event bus.
inline game::EventManager* Bus() { return RootManager<game::EventManager>(); }

}  // namespace testsupport
