#pragma once
// The slider entry of the menu panels: the panel's decrease and increase messages step its
// value by `step` within 0 to 1. Its bar and touch handling are not here yet.
#include "game/core/Prelude.h"
#include "game/frontend/menus/MenuPanelItem.h"

namespace game {

class MenuSliderItem : public MenuPanelItem {
    ENGINE_COMPONENT(MenuSliderItem, MenuPanelItem)
public:
    void Reflect(Reflector& r) override;

    void Previous();
    void Next();
    // The pages that own a slider turn it off for devices it does not serve: it no longer steps.
    void SetDisabled(bool disabled) { isEnabled = !disabled; }

    float value = 0.0f;
    float step = 0.1f;
    bool isEnabled = true;
};

}  // namespace game
