#pragma once
// The game root: the one persistent component that starts the game. It builds every game-wide
// manager in a fixed order, runs their lifecycle hooks, instantiates the root prefabs (game
// manager, save game manager, in-game interface) and answers lookups by class.
//
// The first lookup while no root exists creates one: its awake builds everything before the
// lookup returns. A second root destroys its own object in its awake and builds nothing.
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/ManagerList.h"
#include "game/core/Prelude.h"
#include "game/core/Singleton.h"

namespace game {

// A system object held by the root that is not a manager (the damage record table).
class RootObject {
public:
    virtual ~RootObject() = default;
};

class GameRoot;
using GameRootBase = PersistentSingleton<GameRoot>;

class GameRoot : public GameRootBase {
    ENGINE_COMPONENT(GameRoot, GameRootBase)
public:
    using RootComponentMap = std::unordered_map<const TypeInfo*, Ref<Component>>;
    // Makes an instance of a root prefab; the result must be a game object (null skips it).
    using PrefabInstantiator = std::function<Ref<Object>(const Ref<GameObject>& prefab)>;

    GameRoot() = default;
    void Reflect(Reflector& r) override;

    // The first manager that is a T (its class or a subclass); null when none is.
    template <class T>
    static T* GetFromRoot() {
        GameRoot* root = get_Instance().get();
        if (root == nullptr || !root->managers_) return nullptr;
        return root->managers_->template Get<T>();
    }

    // The root-prefab component registered under exactly the class T; null when there is none
    // (and before the root prefabs were instantiated).
    template <class T>
    static Ref<T> GetManager() {
        GameRoot* root = get_Instance().get();
        if (root == nullptr || !root->rootComponents_) return Ref<T>();
        const auto it = root->rootComponents_->find(&T::StaticType());
        if (it == root->rootComponents_->end()) return Ref<T>();
        return it->second.template As<T>();
    }

    // The first root object that is a T; null when none is.
    template <class T>
    static T* FindRegistered() {
        GameRoot* root = get_Instance().get();
        if (root == nullptr) return nullptr;
        for (const auto& object : root->rootObjects_)
            if (auto* found = dynamic_cast<T*>(object.get())) return found;
        return nullptr;
    }

    // Whether a service exists, without creating anything (not even the root): the lookup for
    // code that may run before the root or outside it (tests, editors, teardown). A manager or
    // a root object: the first that is a T, null without a root. A root-prefab component: the
    // one registered under exactly T, unset without a root. The game manager, a scene
    // singleton: its registered instance, which does not depend on the root.
    template <class T>
    static auto Find() {
        if constexpr (std::is_base_of_v<Singleton<T>, T>) {
            return T::get_HasInstance() ? T::get_Instance() : Ref<T>();
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return get_HasInstance() ? GetManager<T>() : Ref<T>();
        } else if constexpr (std::is_base_of_v<RootObject, T>) {
            return get_HasInstance() ? FindRegistered<T>() : static_cast<T*>(nullptr);
        } else {
            return get_HasInstance() ? GetFromRoot<T>() : static_cast<T*>(nullptr);
        }
    }

    // The component T of the configured root game object (which must be set).
    template <class T>
    static Ref<T> GetRootComponent() {
        return get_Instance()->rootGameObject_->template GetComponent<T>();
    }

    // Settings passes over every manager in creation order, when a root with managers exists.
    // Not guarded: a manager's fault reaches the caller.
    static void BroadcastSaveSettings(AsyncSaveWriter* store);
    static void BroadcastLoadSettings(AsyncSaveWriter* store);

    const std::vector<std::unique_ptr<RootObject>>& get_RootObjects() const { return rootObjects_; }
    ManagerList<IManager>* get_Managers() const { return managers_.get(); }
    Ref<GameObject> get_RootGameObject() const { return rootGameObject_; }
    const RootComponentMap* get_RootComponents() const { return rootComponents_.get(); }

    void set_RootGameObject(const Ref<GameObject>& go) { rootGameObject_ = go; }
    std::vector<Ref<GameObject>>& rootPrefabs() { return rootPrefabs_; }

    // How root prefabs become instances. The engine's instantiation plugs in here; without one
    // every entry is skipped.
    static PrefabInstantiator& prefabInstantiator();

protected:
    void Awake() override;
    void Update() override;
    // The managers' GUI pass, once per GUI event (not guarded, as the pass itself is not).
    void OnGUI() override;
    void OnDestroy() override;
    // The separate shut-down handler: the shut-down pass only, nothing cleared.
    void OnApplicationQuit() override;

private:
    void Initialise();
    // Builds every manager in order; written on the boot floor (boot/GameRootBootstrap.cpp),
    // which may name every subsystem.
    void Bootstrap();
    void InstantiateRootPrefabs();

    std::vector<std::unique_ptr<RootObject>> rootObjects_;
    std::unique_ptr<ManagerList<IManager>> managers_;
    Ref<GameObject> rootGameObject_;
    std::vector<Ref<GameObject>> rootPrefabs_;
    std::unique_ptr<RootComponentMap> rootComponents_;
};

}  // namespace game
