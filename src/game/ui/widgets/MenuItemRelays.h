#pragma once
// Touch and centring relays of the menu panels: each finds the panel above it (or on its own
// object) and makes a menu element the panel's selection as keys or a controller would.
// MenuItemSelectable selects and activates its entry; OptionStepButton selects the option value
// selector above it and steps it down (Mode 0) or up (Mode 1); SliderSelectOnTouch selects the
// slider entry above it; CenteredItemSelector selects the element a scroll list centres, once,
// in the update after the centring (the last centred element of a frame wins). A missing panel
// or entry is logged with the object's name and the touch ignored.
#include <string>

#include "game/core/Prelude.h"
#include "kits/widgets/UIScrollView.h"

namespace game {

class MenuPanel;

class MenuItemSelectable : public MonoBehaviour {
    ENGINE_COMPONENT(MenuItemSelectable, MonoBehaviour)
public:
    static constexpr const char* kNoPanelError = "No menu panel above ";

    void Reflect(Reflector& r) override;
    void Select();
    bool get_Selectable() const { return Selectable; }
    void set_Selectable(bool value) { Selectable = value; }

    // Kept for scene data; nothing reads them.
    bool selectOnPress = true;
    bool selectOnClick = true;
    bool Selectable = true;
};

class OptionStepButton : public MonoBehaviour {
    ENGINE_COMPONENT(OptionStepButton, MonoBehaviour)
public:
    static constexpr const char* kNoOptionError = "No option selector above ";

    void Reflect(Reflector& r) override;
    void Press();

    // 0 steps the value down, 1 up; other values do nothing.
    int Mode = 0;
};

class SliderSelectOnTouch : public MonoBehaviour {
    ENGINE_COMPONENT(SliderSelectOnTouch, MonoBehaviour)
public:
    static constexpr const char* kNoSliderError = "No slider entry above ";

    void Reflect(Reflector& r) override;
    void Press();
};

class CenteredItemSelector : public MonoBehaviour {
    ENGINE_COMPONENT(CenteredItemSelector, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void OnCentered(Ref<GameObject> centred);
    void OnCenterFinished();

    Ref<kits::widgets::UICenterOnChild> CenterSource;
    Ref<MenuPanel> Panel;
    Ref<GameObject> Target;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
