/*
 * Starts the game's managers and root prefabs once and then passes engine callbacks on to the
 * manager list. Awake registers the instance and creates the list, and Initialise takes it through
 * building, prefab instantiation, initialisation and start. The per-frame, GUI, destroy and quit
 * handlers return at once unless this object is the registered instance and has a list, so a
 * duplicate root touches nothing. The two static broadcasts reach the same list through the
 * registered instance.
 */
#include "game/core/GameRoot.h"

#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"

namespace game {

void GameRoot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rootGameObject", rootGameObject_);
    r.Field("rootPrefabs", rootPrefabs_);
}

GameRoot::PrefabInstantiator& GameRoot::prefabInstantiator() {
    // This lambda is only the starting value. The reference returned below lets a caller replace
    // it for later calls, which matters only if done before Awake instantiates the prefabs.
    static PrefabInstantiator instantiator = [](const Ref<GameObject>& prefab) {
        return prefab ? Object::Instantiate(Ref<Object>(prefab)) : Ref<Object>();
    };
    return instantiator;
}

void GameRoot::Awake() {
    const Ref<GameRoot> self(this);
    if (!RegisterInstance(self, self)) return;  // a duplicate: its object goes at the end of the frame
    managers_ = std::make_unique<ManagerList<IManager>>();
    Initialise();
}

void GameRoot::Initialise() {
    // The prefabs come before InitialiseAll, so a manager can already find root components while
    // it initialises.
    Bootstrap();
    InstantiateRootPrefabs();
    managers_->InitialiseAll();
    managers_->StartAll();
}

void GameRoot::InstantiateRootPrefabs() {
    rootComponents_ = std::make_unique<RootComponentMap>();
    const PrefabInstantiator& instantiate = prefabInstantiator();
    for (const Ref<GameObject>& prefab : rootPrefabs_) {
        const Ref<Object> instance = instantiate ? instantiate(prefab) : Ref<Object>();
        if (!instance) continue;
        const Ref<GameObject> go = instance.As<GameObject>();
        if (!go) throw InvalidOperationException("GameRoot: a root prefab instance is not a game object");
        go->transform()->SetParent(transform(), true);
        // Keyed by exact class: a later component of the same class replaces an earlier one.
        for (const Ref<MonoBehaviour>& component : go->GetComponents<MonoBehaviour>())
            (*rootComponents_)[&component->GetType()] = component;
    }
}

void GameRoot::Update() {
    if (!IsRegisteredInstance() || !managers_) return;
    managers_->UpdateAll();
}

void GameRoot::OnGUI() {
    if (!IsRegisteredInstance() || !managers_) return;
    managers_->DrawGuiAll();
}

void GameRoot::OnDestroy() {
    if (!IsRegisteredInstance() || !managers_) return;
    if (rootComponents_) {
        // A prefab instance registered under several components is destroyed once per entry;
        // destroying an object already on its way does nothing.
        for (const auto& [type, component] : *rootComponents_)
            if (component) Object::Destroy(component->gameObject());
        // The emptied map stays allocated, so a component lookup during the shutdown below finds
        // no entry and returns unset.
        rootComponents_->clear();
    }
    managers_->ShutdownAllReverse();
    managers_->Clear();
    rootObjects_.clear();
}

void GameRoot::OnApplicationQuit() {
    if (!IsRegisteredInstance() || !managers_) return;
    managers_->ShutdownAllReverse();
}

void GameRoot::BroadcastSaveSettings(AsyncSaveWriter* store) {
    if (!get_HasInstance()) return;
    GameRoot* root = get_Instance().get();
    if (root != nullptr && root->managers_) root->managers_->SaveSettingsAll(store);
}

void GameRoot::BroadcastLoadSettings(AsyncSaveWriter* store) {
    if (!get_HasInstance()) return;
    GameRoot* root = get_Instance().get();
    if (root != nullptr && root->managers_) root->managers_->LoadSettingsAll(store);
}

}  // namespace game
