#pragma once
// Binds a two-value selector of an options panel to the game options' first switch: shown, the
// panel's selector takes the stored switch; applied, the switch stores the selector's value.
// It sits on the panel's object.
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanel.h"

namespace game {

class OptionsMenu;

class BoolOptionASelector : public MonoBehaviour {
    ENGINE_COMPONENT(BoolOptionASelector, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The panel's shown callback: the selector shows the stored switch.
    void Refresh(Ref<MenuPanel> shownPanel);
    // Stores the switch: on only while the selector shows trueIndex.
    void Apply();
    // Scene data reaches these two.
    void ApplyA() { Apply(); }
    void ApplyB() { Apply(); }

    Ref<OptionsMenu> selector;
    int trueIndex = 0;
    int falseIndex = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
