/*
 * Ties a selector to the touch controls' layout in both directions: showing the panel writes the
 * current layout into the selector, and a step of the selector sends its index out as a request.
 */
#include "game/frontend/options/TouchLayoutOption.h"

#include "engine/object/Reflection.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/input/touch/TouchControlsController.h"

namespace game {

void TouchLayoutOption::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Menu", Menu);
    r.Field("Option", Option);
    r.Method("OnMenuRefresh", &TouchLayoutOption::OnMenuRefresh);
    r.Method(OptionsMenu::kPreviousMessage, &TouchLayoutOption::OnOptionStepped);
    r.Method(OptionsMenu::kNextMessage, &TouchLayoutOption::OnOptionStepped);
}

void TouchLayoutOption::OnEnable() {
    if (Menu) Menu->onShown += MenuPanelHandler::Bind(this, &TouchLayoutOption::OnMenuRefresh);
}

void TouchLayoutOption::OnDisable() {
    if (Menu) Menu->onShown -= MenuPanelHandler::Bind(this, &TouchLayoutOption::OnMenuRefresh);
}

void TouchLayoutOption::OnMenuRefresh(Ref<MenuPanel> /*shownPanel*/) {
    if (Option) Option->Setup(TouchControlsController::get_CurrentLayout());
}

void TouchLayoutOption::OnLayoutChosen(const Ref<OptionsMenu>& optionsMenu) {
    if (optionsMenu) TouchControlsController::RequestLayout(optionsMenu->selectedValue);
}

void TouchLayoutOption::OnOptionStepped(Ref<Component> option) {
    // The message carries a Component, so the selector is cast to the same base before the
    // addresses are compared; a step of another selector, or an unset Option, is ignored.
    if (Option && option.get() == static_cast<Component*>(Option.get())) OnLayoutChosen(Option);
}

}  // namespace game
