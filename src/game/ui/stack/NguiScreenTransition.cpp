/*
 * Runs a full-screen transition from enable to PlayOut. Start dresses the widget and its labels,
 * and OnEnable plays the tweens forward and starts the timer after which Update takes the texture
 * off the screen widget. PlayOut reverses the tweens and puts that texture back. In between,
 * Update watches the skip buttons, but only to show and hide the hint; ending the transition is
 * left to whoever calls PlayOut.
 */
#include "game/ui/stack/NguiScreenTransition.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/input/ControlPromptText.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "game/ui/widgets/LabelTextSetter.h"

namespace game {

namespace {

// Accepts an unset tween, so callers can pass the optional ones without testing them.
void PlayTween(const Ref<kits::widgets::UITweener>& tween, bool forward) {
    if (tween) tween->Play(forward);
}

// Serves ShowSkipHint and PlayOut, which reach the hint through its object. Update works on the
// separate hintTween reference with hintTimer, so a hint shown by ShowSkipHint starts no timer.
Ref<kits::widgets::UITweener> HintTweenOf(const Ref<GameObject>& hint) {
    return hint ? hint->GetComponent<kits::widgets::UITweener>() : Ref<kits::widgets::UITweener>();
}

}  // namespace

std::function<bool(InputAction)> NguiScreenTransition::controllerButtonDown = [](InputAction button) {
    const InputController* controller = InputWrapper::GetCurrentController();
    return controller != nullptr && controller->GetButtonDown(button);
};

void NguiScreenTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("transitionTexture", transitionTexture);
    r.Field("transitionMaterial", transitionMaterial);
    r.Field("screenTexture", screenTexture);
    r.Field("skipHintObject", skipHintObject);
    r.Field("extraTween", extraTween);
    r.Field("clearDelay", clearDelay);
    r.Field("hintDuration", hintDuration);
    r.Field("hintTween", hintTween);
    r.Field("titleLabel", titleLabel);
    r.Field("subtitleLabel", subtitleLabel);
    r.Method("PlayOut", &NguiScreenTransition::PlayOut);
    r.Method("ShowSkipHint", &NguiScreenTransition::ShowSkipHint);
}

void NguiScreenTransition::Start() {
    if (const Ref<kits::widgets::UITexture> own = GetComponent<kits::widgets::UITexture>()) {
        own->set_mainTexture(transitionTexture);
        own->set_material(transitionMaterial);
    }
    if (titleLabel) titleLabel->set_text(std::string(kTitlePrefix) + LocalisedText(kTitleKey));
    if (subtitleLabel) subtitleLabel->set_text(std::string(kSubtitlePrefix) + LocalisedText(kSubtitleKey));
    const InGameUIFonts* fonts = InGameUIFonts::OfManager();
    // Runs after the title and subtitle are set, so those labels, when they are children of this
    // object, are visited with their texts in place. Without a font set each label keeps its own
    // font.
    for (const Ref<kits::widgets::UILabel>& label : GetComponentsInChildren<kits::widgets::UILabel>(true)) {
        if (!label) continue;
        if (fonts != nullptr) label->set_bitmapFont(fonts->fontDefault);
        ControlPromptText::SetLabelText(label, false);
    }
}

void NguiScreenTransition::OnEnable() {
    for (const Ref<kits::widgets::UITweener>& tween : gameObject()->GetComponents<kits::widgets::UITweener>())
        PlayTween(tween, true);
    PlayTween(extraTween, true);
    if (screenTexture) screenTexture->set_material(transitionMaterial);
    clearTimer.Start();
}

bool NguiScreenTransition::SkipPressed() const {
    if (Input::GetButtonDown(kSkipButton)) return true;
    // The hook is a replaceable static and may be empty; calling an empty std::function would
    // throw.
    if (!controllerButtonDown) return false;
    for (InputAction button : {InputAction::MoveY, InputAction::MoveX, InputAction::Jump})
        if (controllerButtonDown(button)) return true;
    return false;
}

void NguiScreenTransition::Update() {
    if (hintTween) {
        if (SkipPressed()) {
            // Only the press that finds the timer stopped plays the tween; further presses while
            // the hint is up start the timer but do not replay it.
            if (!hintTimer.IsRunning()) hintTween->PlayForward();
            hintTimer.Start();
        }
        if (hintTimer.HasElapsed(hintDuration)) {
            hintTween->PlayReverse();
            hintTimer.Stop();
        }
    }
    if (clearTimer.HasElapsed(clearDelay)) {
        // Taking the texture off leaves the widget and its material in place. The timer is then
        // stopped, and OnEnable starts it for the next showing.
        if (screenTexture) screenTexture->set_mainTexture(Ref<Texture>());
        clearTimer.Stop();
    }
}

void NguiScreenTransition::PlayOut() {
    for (const Ref<kits::widgets::UITweener>& tween : gameObject()->GetComponents<kits::widgets::UITweener>()) {
        if (!tween) continue;
        // The callbacks are removed for good, not just for this run: if the object is enabled
        // again, its tweens play forward without them unless they are added anew.
        tween->onFinished.Clear();
        tween->PlayReverse();
    }
    PlayTween(extraTween, false);
    PlayTween(HintTweenOf(skipHintObject), false);
    // Needed because Update has removed the texture once clearDelay has passed; the way out would
    // otherwise have none to show.
    if (screenTexture) screenTexture->set_mainTexture(transitionTexture);
}

void NguiScreenTransition::ShowSkipHint() { PlayTween(HintTweenOf(skipHintObject), true); }

Ref<Material> NguiScreenTransition::ScreenMaterial() const {
    return screenTexture ? screenTexture->material() : Ref<Material>();
}

}  // namespace game
