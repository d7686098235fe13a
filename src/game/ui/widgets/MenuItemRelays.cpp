/*
 * Turns touches and list centring into calls on the nearest MenuPanel, which holds the selection.
 * The three touch relays act within the call and look the panel up afresh each time, so they keep
 * no reference to it. The centring relay works in two stages: callbacks hooked in Start record the
 * centred element in Target, and Update passes it to the panel. Its own enabled flag marks that an
 * element is waiting.
 */
#include "game/ui/widgets/MenuItemRelays.h"

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/ui/widgets/MenuSliderItem.h"

namespace game {

namespace {
// The panel above the relay, or an error line naming it.
Ref<MenuPanel> PanelAbove(const MonoBehaviour& relay) {
    const Ref<MenuPanel> panel = relay.GetComponentInParent<MenuPanel>();
    if (!panel) Debug::LogError(std::string(MenuItemSelectable::kNoPanelError) + relay.gameObject()->name());
    return panel;
}

void BroadcastHighlight(const Ref<GameObject>& go) {
    go->BroadcastMessage(MenuPanel::kHighlightMessage, true, SendMessageOptions::DontRequireReceiver);
}
}  // namespace

void MenuItemSelectable::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("selectOnPress", selectOnPress);
    r.Field("selectOnClick", selectOnClick);
    r.Field("Selectable", Selectable);
    r.Method("Select", &MenuItemSelectable::Select);
}

void MenuItemSelectable::Select() {
    // Tested before the lookup, so an entry that can't be selected logs nothing even without a
    // panel above it.
    if (!Selectable) return;
    if (const Ref<MenuPanel> panel = PanelAbove(*this)) panel->SelectItemAndUpdate(gameObject());
}

void OptionStepButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Mode", Mode);
    r.Method("Press", &OptionStepButton::Press);
}

void OptionStepButton::Press() {
    const Ref<MenuPanel> panel = PanelAbove(*this);
    if (!panel) return;
    const Ref<OptionsMenu> option = GetComponentInParent<OptionsMenu>();
    if (!option) {
        Debug::LogError(std::string(kNoOptionError) + gameObject()->name());
        return;
    }
    // The selector's object is passed, not the button's, so the whole option becomes the
    // selection.
    if (Mode == 0) panel->SelectAndSend1(option->gameObject());
    else if (Mode == 1) panel->SelectAndSend2(option->gameObject());
}

void SliderSelectOnTouch::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Press", &SliderSelectOnTouch::Press);
}

void SliderSelectOnTouch::Press() {
    const Ref<MenuPanel> panel = PanelAbove(*this);
    if (!panel) return;
    const Ref<MenuSliderItem> slider = GetComponentInParent<MenuSliderItem>();
    if (!slider) {
        Debug::LogError(std::string(kNoSliderError) + gameObject()->name());
        return;
    }
    panel->SelectItem(slider->gameObject());
}

void CenteredItemSelector::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("CenterSource", CenterSource);
    r.Field("Panel", Panel);
    r.Field("Target", Target);
    r.Method("OnCenterFinished", &CenteredItemSelector::OnCenterFinished);
}

void CenteredItemSelector::Start() {
    if (!Panel) Panel = GetComponent<MenuPanel>();
    if (!CenterSource) CenterSource = GetComponentInChildren<kits::widgets::UICenterOnChild>();
    const Ref<CenteredItemSelector> self(this);
    // Assigning null drops every handler already on the callback, so from here this component is
    // its sole listener.
    CenterSource->onCenter = nullptr;
    CenterSource->onCenter += [self](Ref<GameObject> centred) {
        if (self) self->OnCentered(centred);
    };
    CenterSource->onFinished = nullptr;
    CenterSource->onFinished += [self] {
        if (self) self->OnCenterFinished();
    };
    BroadcastHighlight(gameObject());
    // Stays disabled until OnCentered has something for Update to deliver.
    set_enabled(false);
}

void CenteredItemSelector::OnCentered(Ref<GameObject> centred) {
    // Centring the current Target again is ignored, so the panel isn't asked to select it twice.
    if (centred == Target) return;
    Target = centred;
    if (Target) BroadcastHighlight(Target);
    set_enabled(true);
}

void CenteredItemSelector::OnCenterFinished() {
    // Highlights again once the movement ends; the selection itself is left to Update.
    if (Target) BroadcastHighlight(Target);
}

void CenteredItemSelector::Update() {
    if (Target) Panel->SelectAndBroadcast(Target);
    set_enabled(false);
}

}  // namespace game
