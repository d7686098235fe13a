#pragma once
// The touch layout selector of an options panel: at each show of the panel the selector shows
// the touch controls' current layout; choosing a value requests that layout from the controls
// (nothing when it is the current one; otherwise the requested layout is stored and message
// 1001 goes out, and the controls apply it).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuPanel;
class OptionsMenu;

class TouchLayoutOption : public MonoBehaviour {
    ENGINE_COMPONENT(TouchLayoutOption, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void OnMenuRefresh(Ref<MenuPanel> shownPanel);
    // The selector's selected value index becomes the requested layout.
    static void OnLayoutChosen(const Ref<OptionsMenu>& optionsMenu);

    Ref<MenuPanel> Menu;
    Ref<OptionsMenu> Option;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The selector's step messages (sent upwards from the selector): scene wiring of the choice.
    void OnOptionStepped(Ref<Component> option);
};

}  // namespace game
