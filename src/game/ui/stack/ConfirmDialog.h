#pragma once
// The two small pages other screens open over themselves: a yes/no question whose opener hears
// its `confirmed` or `cancelled` event, and a message the player acknowledges. Each answers at
// most once: the answer clears the page's panel flag and stops its canvas group taking clicks.
// A confirmation leaves the dialog on the stack (its listeners close it); a cancel, like an
// acknowledgement, closes the top of the stack.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/UnityEvent.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/ui/panels/MenuScreenBase.h"

namespace engine {
class Text;
}

namespace game {

class LocalizedUiText;

class ConfirmDialog : public MenuScreenBase {
    ENGINE_COMPONENT(ConfirmDialog, MenuScreenBase)
public:
    static constexpr const char* kAcceptSoundId = "ui_accept";
    static constexpr const char* kBackSoundId = "ui_back";

    void Reflect(Reflector& r) override;

    UnityEvent<>& get_Confirmed() { return confirmed; }
    void set_Confirmed(const UnityEvent<>& e) { confirmed = e; }
    UnityEvent<>& get_Cancelled() { return cancelled; }
    void set_Cancelled(const UnityEvent<>& e) { cancelled = e; }
    // The question's text key, shown in the current language.
    void SetMessageKey(const std::string& key);
    void Confirm();
    void Cancel();

    Ref<LocalizedUiText> messageLabel;
    UnityEvent<> confirmed;
    UnityEvent<> cancelled;
    std::string confirmSoundId = kAcceptSoundId;
    std::string cancelSoundId = kBackSoundId;
    InputAction confirmButton = InputAction::Jump;
    InputAction cancelButton = InputAction::Action;
    Ref<CanvasGroup> canvasGroup;

protected:
    void Awake() override;
    void Update() override;

private:
    // Both answers end the same way: no more clicks, no more buttons.
    void Answered();
};

// Unlike the dialog, it also hears the buttons of the touch screen's controller.
class MessagePopup : public MenuScreenBase {
    ENGINE_COMPONENT(MessagePopup, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;
    void Close();
    // For the openers that say what went wrong: the message's text key, shown in the current
    // language, and a line of detail shown as it is (a file name and the fault). A popup
    // without the labels keeps its prefab's texts.
    void SetMessage(const std::string& key, const std::string& detail);

    std::string closeSoundId = ConfirmDialog::kAcceptSoundId;
    InputAction closeButton = InputAction::Jump;
    Ref<LocalizedUiText> messageLabel;
    Ref<engine::Text> detailLabel;

protected:
    void Update() override;
};

}  // namespace game
