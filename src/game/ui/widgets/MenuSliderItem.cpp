/*
 * Joins a panel entry to its slider in both directions. Steps and loaded values are written to the
 * slider, and its change callback leads back to OnValueChanged, which rewrites the text. The
 * callback is attached in Start and OnEnable and detached in OnDisable. A frame countdown, run
 * down by Update, delays a forced slider update after each of the events that set it.
 */
#include "game/ui/widgets/MenuSliderItem.h"

#include <cfenv>
#include <cmath>

#include "engine/object/Reflection.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "kits/widgets/UITweener.h"

namespace game {

using kits::widgets::EventDelegate;
using kits::widgets::TweenColor;

void MenuSliderItem::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("titleLabel", titleLabel);
    r.Field("valueLabel", valueLabel);
    r.Field("slider", slider);
    r.Field("isEnabled", isEnabled);
    r.Field("highlightColour", highlightColour);
    r.Field("refreshCountdown", refreshCountdown);
    r.Method("SetHighlighted", &MenuSliderItem::SetHighlighted);
    r.Method("StepDown", &MenuSliderItem::StepDown);
    r.Method("StepUp", &MenuSliderItem::StepUp);
    r.Method("Previous", &MenuSliderItem::Previous);
    r.Method("Next", &MenuSliderItem::Next);
    r.Method("SetDisabled", &MenuSliderItem::SetDisabled);
    r.Method("RequestRefresh", &MenuSliderItem::RequestRefresh);
    r.Method("OnValueChanged", &MenuSliderItem::OnValueChanged);
}

std::string MenuSliderItem::PercentText(float value) {
    // lrint follows the current rounding mode, so the mode is fixed for this call and then
    // restored for other code. With it, 0.125 gives 12.5 and prints 12%, while 0.375 gives 37.5
    // and prints 38%.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long percent = std::lrint(double(value) * 100.0);
    std::fesetround(saved);
    return std::to_string(percent) + kPercentText;
}

void MenuSliderItem::Register() {
    if (slider) slider->onChange.Add(EventDelegate(this, &MenuSliderItem::OnValueChanged));
}

void MenuSliderItem::Start() {
    Register();
    if (valueLabel && slider) {
        char text[32];
        // Writes the raw value, so a slider at 0.5 reads "0.5" until OnValueChanged replaces it
        // with "50%".
        std::snprintf(text, sizeof text, "%g", double(slider->value()));
        valueLabel->set_text(text);
    }
    if (const InGameUIFonts* fonts = InGameUIFonts::OfManager(); fonts != nullptr && fonts->fontDefault) {
        if (titleLabel) titleLabel->set_bitmapFont(fonts->fontDefault);
        if (valueLabel) valueLabel->set_bitmapFont(fonts->fontDefault);
    }
    refreshCountdown = kRefreshFrames;
}

void MenuSliderItem::OnEnable() {
    if (slider) slider->set_enabled(true);
    Register();
    refreshCountdown = kRefreshFrames;
}

void MenuSliderItem::OnDisable() {
    // The delegate is built anew, so object and method must stay the same as in Register for the
    // removal to match.
    if (slider) slider->onChange.Remove(EventDelegate(this, &MenuSliderItem::OnValueChanged));
}

void MenuSliderItem::Update() {
    // Zero means idle. From 3 the count runs 2, 1, 0 and the third update refreshes; a new request
    // meanwhile starts again at 3.
    if (refreshCountdown < 1) return;
    --refreshCountdown;
    if (refreshCountdown == 0 && slider) slider->ForceUpdate();
}

void MenuSliderItem::OnValueChanged() {
    if (valueLabel && slider) valueLabel->set_text(PercentText(slider->value()));
    MenuPanel::cuePlayer()(kClickSound);
}

void MenuSliderItem::Step(float direction) {
    // A slider needs two steps or more for a step to exist.
    if (!isEnabled || !slider || slider->numberOfSteps < 2) return;
    // N steps have N - 1 gaps between them: with 11 steps one press moves the value by 0.1, from
    // 0.5 to 0.6 or 0.4.
    slider->set_value(slider->value() + direction / float(slider->numberOfSteps - 1));
}

void MenuSliderItem::StepDown() { Step(-1.0f); }
void MenuSliderItem::StepUp() { Step(1.0f); }

void MenuSliderItem::SetHighlighted(bool on) {
    std::vector<Ref<GameObject>> tinted;
    if (titleLabel) tinted.push_back(titleLabel->gameObject());
    if (valueLabel) tinted.push_back(valueLabel->gameObject());
    if (slider && slider->foregroundWidget) tinted.push_back(slider->foregroundWidget->gameObject());
    if (slider && slider->backgroundWidget) tinted.push_back(slider->backgroundWidget->gameObject());
    for (const Ref<GameObject>& go : tinted) {
        const Ref<TweenColor> tween = go->GetComponent<TweenColor>();
        if (!tween) continue;
        // The end colours are set before Play so that this run already uses them.
        if (isEnabled) {
            tween->to = highlightColour;
        } else {
            tween->from = kDisabledFrom;
            tween->to = kDisabledTo;
        }
        tween->Play(on);
    }
    SetLabelShadows(*gameObject(), on && isEnabled);
}

}  // namespace game
