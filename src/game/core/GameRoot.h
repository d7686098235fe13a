#pragma once
// The game root: the one persistent component that starts the game. It builds every game-wide
// manager in a fixed order, runs their lifecycle hooks, instantiates the root prefabs (game
// manager, save game manager, in-game interface) and answers lookups by class (Find).
//
// It is made once at start-up: each level scene holds one as its first object, and Boot makes
// one for a level without. No lookup creates it. A second root destroys its own object in its
// awake and builds nothing.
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

    // The one lookup of a service, which never creates anything (not even the root: the root
    // and every service are built once at start-up, by the level's root object or by Boot, in
    // Bootstrap's order). Null (or unset) when the root or the service is not there: the
    // caller reports that as a set-up fault where the service is required. A manager or a root
    // object: the first that is a T (its class or a subclass). A root-prefab component: the one
    // registered under exactly T (unset before the root prefabs were instantiated). A scene or
    // persistent singleton (the game manager, the root itself): its registered instance.
    template <class T>
    static auto Find() {
        if constexpr (std::is_base_of_v<Singleton<T>, T> || std::is_base_of_v<PersistentSingleton<T>, T>) {
            return T::get_HasInstance() ? T::get_Instance() : Ref<T>();
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return get_HasInstance() ? RootComponentOf<T>() : Ref<T>();
        } else if constexpr (std::is_base_of_v<RootObject, T>) {
            return get_HasInstance() ? RootObjectOf<T>() : static_cast<T*>(nullptr);
        } else {
            return get_HasInstance() ? ManagerOf<T>() : static_cast<T*>(nullptr);
        }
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
    // Find's parts, for a root that exists.
    template <class T>
    static T* ManagerOf() {
        GameRoot* root = get_Instance().get();
        return root != nullptr && root->managers_ ? root->managers_->template Get<T>() : nullptr;
    }
    template <class T>
    static Ref<T> RootComponentOf() {
        GameRoot* root = get_Instance().get();
        if (root == nullptr || !root->rootComponents_) return Ref<T>();
        const auto it = root->rootComponents_->find(&T::StaticType());
        return it == root->rootComponents_->end() ? Ref<T>() : it->second.template As<T>();
    }
    template <class T>
    static T* RootObjectOf() {
        GameRoot* root = get_Instance().get();
        if (root == nullptr) return nullptr;
        for (const auto& object : root->rootObjects_)
            if (auto* found = dynamic_cast<T*>(object.get())) return found;
        return nullptr;
    }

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
