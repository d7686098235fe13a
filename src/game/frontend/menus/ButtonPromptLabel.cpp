/*
 * Subscribes to its panel's shown event while enabled and redraws the controls legend each time
 * that event fires. Refresh picks the language's picture set, asks which device the panel's player
 * uses, and then takes one of two paths: hidden labels over a controller picture, or visible
 * labels over the keyboard picture with key names written in. Nothing is polled, so a device or
 * binding changed while the panel stays open shows only at the next event or direct call of
 * Refresh.
 */
#include "game/frontend/menus/ButtonPromptLabel.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/GameRoot.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/frontend/options/OptionPageSupport.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/LabelTextSetter.h"

namespace game {

using kits::widgets::UILabel;

void PromptPictureSet::Reflect(Reflector& r) {
    r.Field("languageCode", languageCode);
    r.Field("controllerPicture", controllerPicture);
    r.Field("keyboardPicture", keyboardPicture);
    r.Field("controllerPictureAlt", controllerPictureAlt);
}

void ButtonPromptLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("picture", picture);
    r.Field("pictureSets", pictureSets);
    r.Field("axis11PositiveLabel", axis11PositiveLabel);
    r.Field("axis11NegativeLabel", axis11NegativeLabel);
    r.Field("axis10NegativeLabel", axis10NegativeLabel);
    r.Field("axis10PositiveLabel", axis10PositiveLabel);
    r.Field("button1Label", button1Label);
    r.Field("button2Label", button2Label);
    r.Field("button3Label", button3Label);
    r.Field("button5Label", button5Label);
    r.Field("button19Label", button19Label);
    r.Field("button16Label", button16Label);
    r.Method("Refresh", &ButtonPromptLabel::Refresh);
}

void ButtonPromptLabel::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &ButtonPromptLabel::Refresh);
}

// Removes the handler by binding the same object and method again, so the pair here must stay
// equal to the one in OnEnable.
void ButtonPromptLabel::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &ButtonPromptLabel::Refresh);
}

// The pointer leads into pictureSets and is valid only until that vector changes. With sets "en"
// and "fr", a current language "fr" gives the second set, while "de" or no known language gives
// the first.
const PromptPictureSet* ButtonPromptLabel::FindPictureSet() const {
    if (pictureSets.empty()) return nullptr;
    if (const std::optional<LanguageInfo> language = LanguagePage::FindCurrentLanguage())
        for (const PromptPictureSet& set : pictureSets)
            if (set.languageCode == language->languageCode) return &set;
    return &pictureSets.front();
}

void ButtonPromptLabel::Refresh(Ref<MenuPanel> shownPanel) {
    const PromptPictureSet* set = FindPictureSet();
    if (!picture) return;
    // A null shownPanel counts as the first player's panel.
    const InputController* device = OptionPageSupport::PlayerDevice(shownPanel && shownPanel->forSecondPlayer);
    if (device != nullptr && !OptionPageSupport::IsKeyboard(device)) {
        SetLabelsVisible(false);
        if (set != nullptr) {
            const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
            // The alternative picture needs both a living interface and its flag; without the
            // interface the normal controller picture is used.
            picture->set_spriteName(ui && ui->DeveloperPromptFlag() ? set->controllerPictureAlt : set->controllerPicture);
        }
        return;
    }
    // An earlier show with a controller may have switched the labels off, so they are switched on
    // again before their texts are written.
    SetLabelsVisible(true);
    if (set != nullptr) picture->set_spriteName(set->keyboardPicture);
    if (device != nullptr) WriteKeyNames(*device);
}

void ButtonPromptLabel::WriteKeyNames(const InputController& device) {
    auto write = [](const Ref<UILabel>& label, int key) {
        if (label) label->set_text(LocalisedKeyName(key));
    };
    // Each movement axis is asked for twice, because its two directions are separate keys told
    // apart by the sign of the scale.
    write(axis11PositiveLabel, device.GetKeyForActionAndScale(InputAction::MoveY, 1.0f));
    write(axis11NegativeLabel, device.GetKeyForActionAndScale(InputAction::MoveY, -1.0f));
    write(axis10NegativeLabel, device.GetKeyForActionAndScale(InputAction::MoveX, -1.0f));
    write(axis10PositiveLabel, device.GetKeyForActionAndScale(InputAction::MoveX, 1.0f));
    write(button1Label, device.GetKeyForAction(InputAction::Jump));
    write(button2Label, device.GetKeyForAction(InputAction::Action));
    write(button3Label, device.GetKeyForAction(InputAction::Interact));
    write(button5Label, device.GetKeyForAction(InputAction::Special));
    write(button19Label, device.GetKeyForAction(InputAction::Pause));
    write(button16Label, device.GetKeyForAction(InputAction::InterfacePause));
}

void ButtonPromptLabel::SetLabelsVisible(bool visible) {
    // The search has to include inactive labels: those hidden by a previous call would otherwise
    // not be found and could not be shown again.
    for (const Ref<UILabel>& label : GetComponentsInChildren<UILabel>(true))
        if (label) label->gameObject()->SetActive(visible);
}

}  // namespace game
