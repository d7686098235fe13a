#include "game/core/GameRoot.h"

#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/ai/AIRegistry.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/ComponentRegistry.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameOptions.h"
#include "game/core/OverlayHooks.h"
#include "game/frontend/insights/InsightGallery.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/data/DamageInfoTableManager.h"
#include "game/data/LocalisationManager.h"
#include "game/data/VoiceLineTable.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DebugEventTracer.h"
#include "game/tools/diagnostics/DebugGuiWindow.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"
#include "game/tools/diagnostics/RuntimeObjectBrowser.h"
#include "game/fx/quality/QualityManager.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "game/level/paths/NamedObjectRegistry.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/GameStateDebugDisplay.h"
#include "game/state/GameStateVariables.h"
#include "game/state/GameVariables.h"
#include "game/state/SaveEventListener.h"
#include "game/state/ZoneManager.h"

namespace game {

void GameRoot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rootGameObject", rootGameObject_);
    r.Field("rootPrefabs", rootPrefabs_);
}

GameRoot::PrefabInstantiator& GameRoot::prefabInstantiator() {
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
    rootObjects_.push_back(std::make_unique<DamageInfoTableManager>());
    Bootstrap();
    InstantiateRootPrefabs();
    managers_->InitialiseAll();
    managers_->StartAll();
}

void GameRoot::Bootstrap() {
    // Each manager joins the list as soon as its constructor returns, so a constructor that
    // looks up an earlier manager finds it and one that looks up a later manager finds nothing.
    auto add = [this](auto made) { managers_->Add(std::move(made)); };
    add(std::make_unique<QualityManager>());
    add(std::make_unique<InsightGallery>());
    add(std::make_unique<GameOptions>());
    add(std::make_unique<FrameRateMonitor>());
    add(std::make_unique<GameVariables>());
    add(std::make_unique<DevConsole>());
    add(std::make_unique<EventTraceRecorder>());
    add(std::make_unique<DebugEventTracer>());
    add(std::make_unique<DelayedCallScheduler>());
    add(std::make_unique<LocalPlayerManager>());
    add(std::make_unique<EventManager>());
    add(std::make_unique<InputWrapper>());
    add(std::make_unique<DebugGuiWindow>());
    add(PlatformServicesFactory::Create());
    add(std::make_unique<HandlerStack>());
    add(std::make_unique<GameStateVariables>());
    add(std::make_unique<InputService>());
    add(std::make_unique<TargetPointRegistry>());
    add(std::make_unique<PlayerAvatarManager>());
    add(std::make_unique<CESUpdateScheduler>());
    add(std::make_unique<AIRegistry>());
    add(std::make_unique<AiAreaMarkerRegistry>());
    add(std::make_unique<PlainComponentRegistry>());
    add(std::make_unique<LocalisationManager>());
    add(std::make_unique<VoiceLineTable>());
    add(std::make_unique<CharacterLookup>());
    add(std::make_unique<ZoneManager>());
    add(std::make_unique<NamedObjectRegistry>());
    add(std::make_unique<CharacterTargetPointRegistry>());
    add(std::make_unique<DialogManager>());
    add(std::make_unique<OverlayHooks>());
    add(std::make_unique<SaveEventListener>());
    if (!PlatformInfo::IsEditorOrDesktop()) return;
    add(std::make_unique<RuntimeObjectBrowser>());
    add(std::make_unique<GameStateDebugDisplay>());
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
