#pragma once
// The slider entry of the menu panels: a title, a value text in percent and a widget-kit slider.
// The panel's decrease and increase messages step the slider by one of its steps (while the
// item is enabled); a change of the slider plays a click and rewrites the percent text. The
// highlight tweens the two labels and the slider's two widgets to the highlight colour (between
// two greys while disabled) and shadows the labels. Three frames after start, enable or a
// refresh request the slider is refreshed once, so the text follows a value set meanwhile.
#include <string>

#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanelItem.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIProgressBar.h"

namespace game {

class MenuSliderItem : public MenuPanelItem {
    ENGINE_COMPONENT(MenuSliderItem, MenuPanelItem)
public:
    static constexpr const char* kPercentText = "%";
    static constexpr const char* kClickSound = "ui_click";
    static constexpr int kRefreshFrames = 3;
    static constexpr Color kDisabledFrom{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr Color kDisabledTo{0.3f, 0.3f, 0.3f, 1.0f};

    void Reflect(Reflector& r) override;

    void SetHighlighted(bool on);
    void StepDown();
    void StepUp();
    // The panel's decrease and increase messages.
    void Previous() { StepDown(); }
    void Next() { StepUp(); }
    void SetDisabled(bool disabled) { isEnabled = !disabled; }
    void RequestRefresh() { refreshCountdown = kRefreshFrames; }
    // The slider's change callback.
    void OnValueChanged();
    // The percent text of a value: halves round to even.
    static std::string PercentText(float value);
    // The slider's value (0 without a slider), for the pages that load and store it.
    float get_Value() const { return slider ? slider->value() : 0.0f; }
    void set_Value(float v) {
        if (slider) slider->set_value(v);
    }

    Ref<kits::widgets::UILabel> titleLabel;
    Ref<kits::widgets::UILabel> valueLabel;
    Ref<kits::widgets::UIProgressBar> slider;
    bool isEnabled = true;
    Color highlightColour = Color::white;
    int refreshCountdown = 0;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float direction);
    // Added once while enabled, whichever of start and enable comes first.
    void Register();
};

}  // namespace game
