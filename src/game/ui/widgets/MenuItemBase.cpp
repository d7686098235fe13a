/*
 * Gives menu pages and menu rows their shared behaviour. A page notes whether it is the current
 * one and may sound when it becomes so; a row tints its graphics when selected and turns
 * controller buttons into calls to its handlers. Both depend on an owner screen, and a disabled
 * screen makes pages non-interactable and rows deaf to input.
 */
#include "game/ui/widgets/MenuItemBase.h"

#include "engine/io/Application.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "kits/audio/AudioController.h"

namespace game {

InputController* MenuInputController() {
    InputController* controller = InputWrapper::GetCurrentController();
    // A touch controller counts as none, so callers need a single null test and rows do not react
    // to buttons under touch.
    if (controller == nullptr || dynamic_cast<TouchInputController*>(controller) != nullptr) return nullptr;
    return controller;
}

// ---- MenuItemBase --------------------------------------------------------------------------

void MenuItemBase::Reflect(Reflector& r) {
    SnapPageItem::Reflect(r);
    r.Field("selectSoundId", selectSoundId);
    r.Field("ownerScreen", ownerScreen);
}

void MenuItemBase::Start() {
    // A page without a screen fails at its start, with its name in the message. IsInteractable can
    // be asked earlier, so it tests the reference itself and answers false.
    if (!ownerScreen) throw MissingReferenceException("MenuItemBase '" + gameObject()->name() + "': no owner screen assigned");
}

bool MenuItemBase::IsInteractable() const { return ownerScreen && ownerScreen->get_enabled(); }

void MenuItemBase::OnBecameCurrent() {
    isCurrent = true;
    // Only a page the user flicked onto sounds; buttons, clicks and the start do not.
    if (Application::isPlaying() && scrollView && scrollView->State() == ScrollState::Coasting)
        kits::audio::AudioController::PlayById(selectSoundId);
}

void MenuItemBase::OnLostCurrent() { isCurrent = false; }

// ---- MenuRowBase ---------------------------------------------------------------------------

void MenuRowBase::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("submitButton", submitButton);
    r.Field("previousButton", previousButton);
    r.Field("nextButton", nextButton);
    r.Field("highlightColor", highlightColor);
    r.Field("normalColor", normalColor);
    r.Field("graphics", graphics);
    r.Field("ownerScreen", ownerScreen);
    r.Field("isSelected", isSelected);
}

void MenuRowBase::Tint(const Color& color) {
    // Empty entries in the list are skipped.
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic) graphic->set_color(color);
}

void MenuRowBase::Select() {
    isSelected = true;
    // Outside play only the flag changes, so the authored colours are not overwritten.
    if (Application::isPlaying()) Tint(highlightColor);
}

void MenuRowBase::Deselect() {
    isSelected = false;
    if (Application::isPlaying()) Tint(normalColor);
}

void MenuRowBase::Update() {
    if (!isSelected) return;
    // A selected row must have its owner screen assigned by now.
    if (!ownerScreen->get_enabled()) return;
    InputController* controller = MenuInputController();
    if (controller == nullptr) return;
    // Submit fires once per press, but previous and next fire on every update while held, so any
    // pacing of repeats is up to the handlers. The three tests are independent, and one update may
    // call several.
    if (controller->GetButtonDown(submitButton)) OnSubmit();
    if (controller->GetButton(previousButton)) OnPreviousHeld();
    if (controller->GetButton(nextButton)) OnNextHeld();
}

}  // namespace game
