/*
 * Connects canvas widgets to render, touch and quality settings that live in static managers, so
 * the widgets keep no copy of a value and read it back after each change. The cyclers share one
 * path: a press steps the setting through Cycle, then the label is filled from ValueName. The
 * effects toggle shows the inverse of the quality manager's switch and writes it back inverted.
 * The options panel resets the settings first and refreshes its texts and toggle afterwards.
 */
#include "game/frontend/menus/SettingWidgets.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/fx/quality/QualityManager.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/state/ZoneTrigger.h"
#include "game/ui/widgets/DeveloperWidgets.h"

namespace game {

namespace {

// A missing text is allowed: the setting still changes, it just isn't shown.
void Show(const Ref<Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// The effects switch re-applies the quality switches of the loaded zone, and the quality manager
// refuses it without one (over the title): there the switch is left alone.
bool ZoneLoaded() { return static_cast<bool>(Object::FindObjectOfType<ZoneTrigger>()); }

}  // namespace

// ---- SettingCycler ----

void SettingCycler::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
    r.Method("OnPress", &SettingCycler::OnPress);
    r.Method("Show", &SettingCycler::Show);
}

void SettingCycler::Start() {
    button_ = GetComponent<Button>();
    if (button_) {
        const Ref<SettingCycler> self(this);
        // The listener is kept in a member because OnDestroy must remove this same one; the
        // reference is tested on each call in case the cycler is gone by then.
        pressListener_ = UnityEvent<>::Listener([self] {
            if (self) self->OnPress();
        });
        button_->onClick().AddListener(pressListener_);
    }
    // Outside the button check, so the label is filled even on an object without a button.
    Show();
}

void SettingCycler::OnDestroy() {
    if (button_) button_->onClick().RemoveListener(pressListener_);
    MonoBehaviour::OnDestroy();
}

void SettingCycler::OnPress() {
    // The step must come first, since ValueName reads the live setting and would otherwise give
    // the old name.
    Cycle();
    Show();
}

// The qualified name is needed: inside the class a plain Show finds the member, which hides the
// free function that takes a text.
void SettingCycler::Show() { ::game::Show(label, ValueName()); }

void RenderModeButton::Cycle() { RenderToTextureEffect::CycleMode(); }
std::string RenderModeButton::ValueName() const { return RenderModeCycleButton::MemberName(RenderToTextureEffect::GetMode()); }

void TouchOptionButton::Cycle() { TouchControlsController::CycleLayoutOption(); }
std::string TouchOptionButton::ValueName() const { return TouchLayoutCycleButton::MemberName(TouchControlsController::get_CurrentLayout()); }

void RenderOptionAButton::Cycle() { RenderTextureManager::CycleOptionA(); }
std::string RenderOptionAButton::ValueName() const { return RenderOptionACycleButton::MemberName(RenderTextureManager::get_OptionA()); }

void RenderOptionBButton::Cycle() { RenderTextureManager::CycleOptionB(); }
std::string RenderOptionBButton::ValueName() const { return RenderOptionBCycleButton::MemberName(RenderTextureManager::get_OptionB()); }

// ---- EffectsToggleBinding ----

void EffectsToggleBinding::Start() {
    toggle_ = GetComponent<Toggle>();
    if (!toggle_) return;
    // Shown before listening, so that showing the state switches nothing.
    toggle_->set_isOn(!QualityManager::get_EffectsToggle());
    // Decided once, here; a zone that loads or leaves later doesn't change it, which is why
    // OnToggleChanged asks again.
    toggle_->set_interactable(ZoneLoaded());
    const Ref<EffectsToggleBinding> self(this);
    changedListener_ = UnityEvent<bool>::Listener([self](bool isOn) {
        if (self) self->OnToggleChanged(isOn);
    });
    toggle_->onValueChanged().AddListener(changedListener_);
}

void EffectsToggleBinding::OnDestroy() {
    if (toggle_) toggle_->onValueChanged().RemoveListener(changedListener_);
    MonoBehaviour::OnDestroy();
}

void EffectsToggleBinding::OnToggleChanged(bool isOn) {
    if (ZoneLoaded()) {
        // Inverted like the display: turning the toggle on passes false, turning it off passes
        // true.
        QualityManager::SetEffectsToggle(!isOn);
        return;
    }
    // Nothing to switch: the toggle goes back to the switch it shows.
    if (toggle_) toggle_->SetIsOnWithoutNotify(!QualityManager::get_EffectsToggle());
}

// ---- GraphicsOptionsPanel ----

void GraphicsOptionsPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("qualityFlagText", qualityFlagText);
    r.Field("effectsToggle", effectsToggle);
    r.Field("optionBText", optionBText);
    r.Field("optionAText", optionAText);
    r.Field("renderModeText", renderModeText);
    r.Method("ResetOptions", &GraphicsOptionsPanel::ResetOptions);
    r.Method("ShowQualityFlag", &GraphicsOptionsPanel::ShowQualityFlag);
}

void GraphicsOptionsPanel::ShowQualityFlag() {
    Show(qualityFlagText, QualityManager::get_ExtraFlag() ? kQualityFlagOnText : kQualityFlagOffText);
}

void GraphicsOptionsPanel::ResetOptions() {
    if (ZoneLoaded()) {
        QualityManager::ResetEffectOptions();
    } else {
        // The reset without its first step, the effects switch, which needs a zone.
        RenderTextureManager::SetOptionB(0);
        RenderTextureManager::SetOptionA(1);
        RenderToTextureEffect::SetMode(0);
    }
    ShowQualityFlag();
    // This raises the toggle's change event when the state differs. With a zone loaded, a
    // listening EffectsToggleBinding then only writes back the value just read: switch false,
    // toggle set on, SetEffectsToggle(false).
    if (effectsToggle) effectsToggle->set_isOn(!QualityManager::get_EffectsToggle());
    Show(optionBText, RenderOptionBCycleButton::MemberName(RenderTextureManager::get_OptionB()));
    Show(optionAText, RenderOptionACycleButton::MemberName(RenderTextureManager::get_OptionA()));
    Show(renderModeText, RenderModeCycleButton::MemberName(RenderToTextureEffect::GetMode()));
}

}  // namespace game
