/*
 * Turns a button press or a call into one answer for two small pop-up pages. Each Update polls a
 * controller while the panel flag is up and hands over to Confirm, Cancel or Close, which test the
 * flag again because Reflect also exposes them by name. The dialog raises its event first, then
 * plays the sound and shuts its input through Answered. The popup has no event: it plays its sound
 * and leaves the stack.
 */
#include "game/ui/stack/ConfirmDialog.h"

#include "engine/object/Reflection.h"
#include "engine/ui/Text.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/audio/AudioController.h"

namespace game {

void ConfirmDialog::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("messageLabel", messageLabel);
    r.Field("confirmed", confirmed);
    r.Field("cancelled", cancelled);
    r.Field("confirmSoundId", confirmSoundId);
    r.Field("cancelSoundId", cancelSoundId);
    r.Field("confirmButton", confirmButton);
    r.Field("cancelButton", cancelButton);
    r.Method("Confirm", &ConfirmDialog::Confirm);
    r.Method("Cancel", &ConfirmDialog::Cancel);
    r.Method("SetMessageKey", &ConfirmDialog::SetMessageKey);
}

void ConfirmDialog::Awake() {
    MenuScreenBase::Awake();
    canvasGroup = GetComponent<CanvasGroup>();
}

void ConfirmDialog::SetMessageKey(const std::string& key) {
    if (!messageLabel) return;
    messageLabel->set_Key(key);
    messageLabel->Refresh();
}

void ConfirmDialog::Answered() {
    // The group is whatever Awake found on this object and may be unset; clearing the flag alone
    // already stops Confirm, Cancel and Update.
    if (canvasGroup) canvasGroup->set_interactable(false);
    panelEnabled = false;
}

void ConfirmDialog::Confirm() {
    if (!panelEnabled) return;
    confirmed.Invoke();
    kits::audio::AudioController::PlayById(confirmSoundId);
    Answered();
}

void ConfirmDialog::Cancel() {
    if (!panelEnabled) return;
    cancelled.Invoke();
    kits::audio::AudioController::PlayById(cancelSoundId);
    Answered();
    ClosePanel();
}

void ConfirmDialog::Update() {
    if (!panelEnabled) return;
    const InputController* controller = CurrentButtonController();
    if (controller == nullptr) return;
    // Confirm is tested first, so when both buttons go down in the same frame the dialog confirms
    // and Cancel is not called.
    if (controller->GetButtonDown(confirmButton)) Confirm();
    else if (controller->GetButtonDown(cancelButton)) Cancel();
}

void MessagePopup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("closeSoundId", closeSoundId);
    r.Field("closeButton", closeButton);
    r.Field("messageLabel", messageLabel);
    r.Field("detailLabel", detailLabel);
    r.Method("Close", &MessagePopup::Close);
}

void MessagePopup::SetMessage(const std::string& key, const std::string& detail) {
    // An empty key keeps the label's present text, while the detail below is written even when
    // empty, which blanks its label.
    if (messageLabel && !key.empty()) {
        messageLabel->set_Key(key);
        messageLabel->Refresh();
    }
    if (detailLabel) detailLabel->set_text(detail);
}

void MessagePopup::Close() {
    if (!panelEnabled) return;
    kits::audio::AudioController::PlayById(closeSoundId);
    ClosePanel();
}

void MessagePopup::Update() {
    if (!panelEnabled) return;
    const InputController* controller = InputWrapper::GetCurrentController();
    if (controller != nullptr && controller->GetButtonDown(closeButton)) Close();
}

}  // namespace game
