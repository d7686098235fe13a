#pragma once
// The demo level's widget screen: counts the button's clicks into a label and shows the
// slider's value in percent. The scene wires the button's click list and the slider's change
// list to the two methods by name.
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIProgressBar.h"

namespace game {

class DemoWidgetScreen : public MonoBehaviour {
    ENGINE_COMPONENT(DemoWidgetScreen, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<kits::widgets::UILabel> clickLabel;
    Ref<kits::widgets::UILabel> valueLabel;
    int clicks = 0;

    void OnButtonClicked();
    // Reads the slider that is reporting the change.
    void OnSliderChanged();
};

}  // namespace game
