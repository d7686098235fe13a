/*
 * Connects option panels to game services through events that are heard only while a component is
 * enabled. What OnEnable subscribes, OnDisable takes back, so showing a panel again does not stack
 * handlers. The page tab holds no subscription and reacts to a highlight message instead.
 */
#include "game/frontend/options/SmallOptionWidgets.h"

#include "engine/object/Reflection.h"
#include "game/core/GameRoot.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/frontend/options/OptionPageSupport.h"
#include "game/input/InputService.h"
#include "game/ui/widgets/ChildSwitcher.h"

namespace game {

// ---- AchievementsNoticeOpener ----

void AchievementsNoticeOpener::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("noticePrefab", noticePrefab);
}

void AchievementsNoticeOpener::OnEnable() {
    events_.Subscribe({{GameEventId::AchievementsUnavailable,
                        GameEventHandler::Bind(this, &AchievementsNoticeOpener::OnAchievementsUnavailable)}});
}
void AchievementsNoticeOpener::OnDisable() { events_.Unsubscribe(); }
void AchievementsNoticeOpener::OnDestroy() { events_.Unsubscribe(); }

void AchievementsNoticeOpener::OnAchievementsUnavailable(GameEventId, Ref<GameObject>, GameEventArgs*) {
    // The panel is looked up when the event arrives; without a MenuPanel on the same object, or
    // while that panel is not the current one, the event is dropped and not kept for later.
    const Ref<MenuPanel> panel = GetComponent<MenuPanel>();
    if (panel && panel->IsCurrentPanel()) panel->OpenChild(noticePrefab);
}

// ---- PanelShownHook ----

void PanelShownHook::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
}

void PanelShownHook::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &PanelShownHook::OnShown);
}

void PanelShownHook::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &PanelShownHook::OnShown);
}

// ---- VibrationOptionMirror ----

void VibrationOptionMirror::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("optionItem", optionItem);
    r.Method("Refresh", &VibrationOptionMirror::Refresh);
}

void VibrationOptionMirror::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &VibrationOptionMirror::Refresh);
}

void VibrationOptionMirror::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &VibrationOptionMirror::Refresh);
}

void VibrationOptionMirror::Refresh(Ref<MenuPanel> /*shownPanel*/) {
    const Ref<OptionsMenu> option = OptionPageSupport::ItemAt<OptionsMenu>(panel, optionItem);
    InputService* service = GameRoot::Find<InputService>();
    // Entry 0 stands for vibration on and entry 1 for off, so an enabled service gives Setup(0).
    // With the entry or the service missing, the option keeps what it showed.
    if (option && service != nullptr) option->Setup(service->get_Enabled() ? 0 : 1);
}

// ---- OptionsPageTab ----

void OptionsPageTab::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("switcher", switcher);
    r.Field("page", page);
    r.Method("SetHighlighted", &OptionsPageTab::SetHighlighted);
}

void OptionsPageTab::SetHighlighted(bool on) {
    // Losing the highlight changes nothing here, so the page shown last stays chosen.
    if (on && switcher) switcher->Show(page, false);
}

}  // namespace game
