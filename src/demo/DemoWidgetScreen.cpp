/*
 * Turns widget callbacks into label text; Reflect publishes both handlers under the names a scene
 * binds to. An unset label is skipped, though clicks are still counted.
 */
#include "demo/DemoWidgetScreen.h"

#include <string>

#include "engine/math/Mathf.h"

namespace game {

void DemoWidgetScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("clickLabel", clickLabel);
    r.Field("valueLabel", valueLabel);
    r.Method("OnButtonClicked", &DemoWidgetScreen::OnButtonClicked);
    r.Method("OnSliderChanged", &DemoWidgetScreen::OnSliderChanged);
}

void DemoWidgetScreen::OnButtonClicked() {
    ++clicks;
    if (clickLabel) clickLabel->set_text("Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times"));
}

void DemoWidgetScreen::OnSliderChanged() {
    const Ref<kits::widgets::UIProgressBar> bar = kits::widgets::UIProgressBar::current();
    if (!bar || !valueLabel) return;
    // Rounded to the nearest whole percent: a bar value of 0.456 shows as 46%.
    valueLabel->set_text("Volume " + std::to_string(Mathf::RoundToInt(bar->value() * 100.0f)) + "%");
}

}  // namespace game
