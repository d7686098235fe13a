/*
 * Keeps the shared state of the in-game interface and announces changes to the modal flag and the
 * block mask as events. Both setters store the value before calling Announce, so a listener that
 * reads the getter sees the new one. Pause menu suppression is a static shared by all instances
 * and cleared by a reset hook.
 */
#include "game/ui/InGameUIManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/frontend/MenuPanel.h"

namespace game {

namespace {

bool& PauseMenuSuppressed() {
    static bool suppressed = false;
    return suppressed;
}

const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { PauseMenuSuppressed() = false; });
    return true;
}();

}  // namespace

void InGameUIManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insightOpen", insightOpen_);
    r.Field("menuDisabled", menuDisabled_);
    r.Field("hudElement", hudElement_);
    r.Field("menuWidgetPrefab", menuWidgetPrefab_);
    r.Field("widgetParent", widgetParent_);
}

// Null can mean a refusal, a failed instantiation or a widget without a MenuPanel. In the last
// case the widget still exists and blocks further calls, so get_MenuWidgetShown tells them apart.
Ref<MenuPanel> InGameUIManager::AddMenuWidget() {
    if (menuWidget_ || !menuWidgetPrefab_) return {};
    menuWidget_ = Object::Instantiate(menuWidgetPrefab_).As<GameObject>();
    if (!menuWidget_) return {};
    if (widgetParent_) menuWidget_->transform()->SetParent(widgetParent_, false);
    return menuWidget_->GetComponentInChildren<MenuPanel>();
}

// The flag and timer change even without a HUD element to activate.
void InGameUIManager::ShowHudElement() {
    hudShowing_ = true;
    hudTimer_.Start();
    if (hudElement_) hudElement_->gameObject()->SetActive(true);
}

void InGameUIManager::HideHudElement() {
    hudShowing_ = false;
    hudTimer_.Stop();
    if (hudElement_) hudElement_->gameObject()->SetActive(false);
}

void InGameUIManager::ShowPrompt(const std::string& name, const Ref<Object>&) { lastPrompt_ = name; }

void InGameUIManager::set_IsModalOpen(bool open) {
    // Setting the same value again sends no event.
    if (open == modalOpen_) return;
    modalOpen_ = open;
    Announce(kModalChangedEvent);
}

void InGameUIManager::set_BlockMask(int mask) {
    if (mask == blockMask_) return;
    blockMask_ = mask;
    Announce(kBlockMaskChangedEvent);
}

// Without a game root or event manager the event is dropped and not sent later, though the state
// has changed. The arguments are empty, so listeners must read the new value from the getters.
void InGameUIManager::Announce(int eventId) {
    if (!GameRoot::get_HasInstance()) return;
    if (EventManager* bus = EventManager::Get()) bus->Dispatch(GameEventId(eventId), gameObject(), EventManager::get_EmptyArgs());
}

bool InGameUIManager::get_PauseMenuSuppressed() { return PauseMenuSuppressed(); }
void InGameUIManager::set_PauseMenuSuppressed(bool suppressed) { PauseMenuSuppressed() = suppressed; }

}  // namespace game
