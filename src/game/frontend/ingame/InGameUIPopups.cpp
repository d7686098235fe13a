/*
 * Turns messages into a control prompt popup and runs the input popup, through scene objects that
 * the owning manager holds. A message is first worked out as a layout, then written to the labels
 * and key icons, and its prompt tokens become the mask of blocked input buttons. Mask and modal
 * flag change through one setter each, which announces a change and stays silent when the value is
 * the same. Both kinds of popup can pause the game, and the two update methods look in each frame
 * for the button that ends that pause.
 */
#include "game/frontend/ingame/InGameUIPopups.h"

#include <cctype>
#include <cstdint>

#include "engine/object/Debug.h"
#include "engine/scene/Time.h"
#include "game/input/ControlPromptText.h"
#include "game/core/GameManager.h"
#include "game/core/SetupFault.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/InGameUIMessageTools.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"

namespace game {

using namespace ingameui;

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text is written even when the label is being hidden, so a caller can empty a label and hide
// it in one call. A label the scene leaves out is skipped.
void SetLabel(const Ref<kits::widgets::UILabel>& label, const std::string& text, bool shown) {
    if (!label) return;
    label->set_text(text);
    label->gameObject()->SetActive(shown);
}

}  // namespace

Ref<GameObject> InGameUIPopups::PopupObject() const { return owner_.popup ? owner_.popup->gameObject() : owner_.controlPrompt_; }

Ref<GameObject> InGameUIPopups::InputPopupObject() const {
    return owner_.inputPopup ? owner_.inputPopup->gameObject() : owner_.switchPopup_;
}

// The layout is built in full and stored in prompt before a widget is touched, so prompt and
// screen describe the same message. Key names count only for a controller with keys. A single key
// wins over a pair, and a pair needs both names: with singleKey "E", firstKey "A" and secondKey
// "D" only "E" is shown, and with firstKey alone no key is.
void InGameUIPopups::ShowPopup(const std::string& message, InputController* controller, const std::string& singleKey,
                               const std::string& firstKey, const std::string& secondKey, bool join) {
    // Leaving here keeps the previous prompt, its shown flag and the block mask as they were.
    if (InterfaceSuppressed()) {
        Debug::LogWarning("InGameUIManager: the interface is suppressed; no popup \"" + message + "\"");
        return;
    }
    if (!PopupObject() || !owner_.popupMessageLabel || !owner_.popupPlainLabel) {
        SetupFault::Report(owner_, "InGameUIManager without its popup and its message and plain labels");
        return;
    }
    ControlPromptLayout layout;
    layout.keyboard = NamesKeys(controller);
    layout.text = message;
    if (layout.keyboard) {
        if (!singleKey.empty()) {
            layout.keys = ControlPromptLayout::Keys::Single;
            layout.singleKey = singleKey;
        } else if (!firstKey.empty() && !secondKey.empty()) {
            layout.keys = ControlPromptLayout::Keys::Two;
            layout.firstKey = firstKey;
            layout.secondKey = secondKey;
            layout.join = join ? InGameUIManager::kPromptJoinText : InGameUIManager::kPromptAltJoinText;
        }
    }
    layout.shown = true;
    prompt = layout;
    using Keys = ControlPromptLayout::Keys;
    // The label that does not show is left empty: nothing of an older message lingers in it.
    SetLabel(owner_.popupMessageLabel, layout.keyboard ? message : std::string(), layout.keyboard);
    SetLabel(owner_.popupPlainLabel, layout.keyboard ? std::string() : message, !layout.keyboard);
    SetActive(owner_.popupSingleKeyIcon, layout.keys == Keys::Single);
    SetActive(owner_.popupFirstKeyIcon, layout.keys == Keys::Two);
    SetActive(owner_.popupSecondKeyIcon, layout.keys == Keys::Two);
    // This label has two uses: it holds the key's name for a single key and the joining text
    // between the two keys of a pair.
    SetLabel(owner_.popupKeyLabel, layout.keys == Keys::Single ? layout.singleKey : layout.join, layout.keys != Keys::None);
    SetLabel(owner_.popupFirstKeyLabel, layout.firstKey, layout.keys == Keys::Two);
    SetLabel(owner_.popupSecondKeyLabel, layout.secondKey, layout.keys == Keys::Two);
    // Under an open pause menu or an insight it waits hidden; the menu's close brings it in.
    popupShown = true;
    if (!owner_.IsMenuOpen() && !owner_.IsInsightOpen()) PlayMessage(owner_.popup, PopupObject(), true);
    else SetActive(PopupObject(), true);
    // Replaces the whole mask, so blocks added earlier with AddBlock are gone, and a message
    // without prompt tokens leaves nothing blocked.
    SetBlocksFromText(message);
}

// Drops the whole block mask along with the popup. The prompt keeps its text and keys, and its
// shown flag alone tells that they are out of date.
void InGameUIPopups::HidePopup() {
    if (!PopupObject()) {
        SetupFault::Report(owner_, "InGameUIManager without its popup");
        return;
    }
    PlayMessage(owner_.popup, PopupObject(), false);
    popupShown = false;
    prompt.shown = false;
    ClearBlocks();
}

// The button is kept for UpdatePopupPause, which knows a release for Jump and MoveX. With another
// button the pause lasts until a caller passes false. The modal flag follows the pause even when
// there is no game manager.
void InGameUIPopups::SetPopupPause(bool pause, int button) {
    popupPause = pause;
    popupPauseArgument = button;
    if (GameManager* game = Singleton<GameManager>::get_ExistingInstance()) game->SetPaused(pause, true);
    SetModal(pause);
}

// The block methods of this class all end here. The new mask is stored before the event goes out,
// so a listener that reads blockMask sees the new value.
void InGameUIPopups::SetBlockMask(int mask) {
    if (mask == blockMask) return;
    blockMask = mask;
    owner_.Announce(GameEventId::InterfaceBlockMaskChanged);
}

void InGameUIPopups::AddBlock(int button) { SetBlockMask(blockMask | int(InputButtonMask::BitFor(button))); }

// A button that is not blocked returns early, so no event is sent.
void InGameUIPopups::RemoveBlock(int button) {
    if (!InputButtonMask::IsSet(button, std::uint32_t(blockMask))) return;
    SetBlockMask(int(InputButtonMask::ClearBit(button, std::uint32_t(blockMask))));
}

// Button n takes bit n - 1: prompts for buttons 3 and 5 give 4 + 16 = 20. Text without prompts
// gives 0.
int InGameUIPopups::PromptBlockMask(const std::string& text) {
    std::uint32_t mask = 0;
    for (const int button : ControlPromptText::GetPromptButtons(text)) mask |= InputButtonMask::BitFor(button);
    return static_cast<int>(mask);
}

// Joins the buttons of the prompt tokens with those of actions written out by name. Names are
// compared as whole words with their case, so "Jump_2" is one word and does not match an action
// called "Jump". Unknown words add nothing.
int InGameUIPopups::ParseBlockNames(const std::string& text) {
    auto mask = static_cast<std::uint32_t>(PromptBlockMask(text));
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWordChar(text[at])) {
            ++at;
            continue;
        }
        // The character at this position is a word character, so end moves at least one on and the
        // outer loop makes progress.
        std::size_t end = at;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        // Starts at 1 because action 0 would have no bit under the n - 1 rule.
        for (int action = 1; action < kInputActionCount; ++action)
            if (InputActionName(action) == word) mask |= InputButtonMask::BitFor(action);
        at = end;
    }
    return static_cast<int>(mask);
}

// Unlike SetBlocks, this reads prompt tokens alone: an action name that merely occurs in a message
// blocks nothing.
void InGameUIPopups::SetBlocksFromText(const std::string& text) {
    if (text.empty()) ClearBlocks();
    else SetBlockMask(PromptBlockMask(text));
}

// Disabling clears the whole mask, whatever the text names.
void InGameUIPopups::SetBlocks(const std::string& text, bool enable) {
    if (enable && !text.empty()) SetBlockMask(ParseBlockNames(text));
    else ClearBlocks();
}

// One flag serves both the popup pause and the input popup. It is not a count, so a single call
// with false lowers it.
void InGameUIPopups::SetModal(bool modal) {
    if (modal == modalOpen) return;
    modalOpen = modal;
    owner_.Announce(GameEventId::InterfaceModalChanged);
}

void InGameUIPopups::ShowInputPopup() {
    inputPopupOpen = true;
    PlayMessage(owner_.inputPopup, InputPopupObject(), true);
    if (const Ref<GameObject> object = InputPopupObject()) InGameUIManager::RelocaliseLabels(object->transform());
    // Until its close buttons have been up (then -1): the press that opened it may still read
    // as down, whatever the order of this update and the controllers'.
    inputPopupFrame = Time::frameCount();
    InputController* controller = InputWrapper::GetCurrentController();
    const bool keys = NamesKeys(controller);
    inputPopupKeyText = keys ? KeyName(controller, InGameUIManager::kSwitchButton)
                             : ControlPromptText::ReplaceAll(LocalisedText(InGameUIManager::kSwitchPromptText), false, false);
    SetActive(owner_.inputPopupKeyIcon, keys);
    if (owner_.inputPopupKeyLabel) owner_.inputPopupKeyLabel->set_text(inputPopupKeyText);
    if (GameManager* game = Singleton<GameManager>::get_ExistingInstance()) game->SetPaused(true, true);
    SetModal(true);
    // Adds one bit and leaves the prompt's blocks alone; HideInputPopup takes the same bit away
    // again.
    AddBlock(ActionId(InGameUIManager::kSwitchButton));
}

void InGameUIPopups::HideInputPopup() {
    // Without this check a second call would unpause a game that something else has paused since.
    if (!inputPopupOpen) return;
    inputPopupOpen = false;
    if (GameManager* game = Singleton<GameManager>::get_ExistingInstance()) game->SetPaused(false, true);
    PlayMessage(owner_.inputPopup, InputPopupObject(), false);
    SetModal(false);
    RemoveBlock(ActionId(InGameUIManager::kSwitchButton));
}

// Works in two stages: it waits for a frame with the closing buttons up, then listens for presses
// from the next frame on. The stored frame number is tested only for being zero or more, and -1
// means the popup is listening.
void InGameUIPopups::UpdateInputPopup() {
    if (!inputPopupOpen) return;
    constexpr InputAction kSwitchButton = InGameUIManager::kSwitchButton;
    InputController* current = InputWrapper::GetCurrentController();
    InputController* second = InputWrapper::GetSecondPlayerController();
    constexpr InputAction kSecondPlayerButtons[] = {InputAction::Jump, InputAction::Action, InputAction::Interact, kSwitchButton};
    // A press counts once its buttons were up since the popup opened.
    if (inputPopupFrame >= 0) {
        // A controller that is not there counts as having its buttons up, so its absence does not
        // hold the popup open.
        bool held = current != nullptr && current->GetButton(kSwitchButton);
        for (const InputAction button : kSecondPlayerButtons) held = held || (second != nullptr && second->GetButton(button));
        if (!held) inputPopupFrame = -1;
        return;
    }
    // The second player is asked first, and the return keeps a switch press in the same frame from
    // also changing the character.
    if (second != nullptr)
        for (const InputAction button : kSecondPlayerButtons)
            if (second->GetButtonDown(button)) {
                HideInputPopup();
                return;
            }
    if (current != nullptr && current->GetButtonDown(kSwitchButton)) {
        // Resumed first: a paused game switches no one.
        HideInputPopup();
        if (GameManager::get_HasInstance()) {
            const Ref<GameManager> game = GameManager::get_Instance();
            // Switching needs both characters present; otherwise the press just closes the popup.
            if (game->GetCharacter(CharacterId::Girl) && game->GetCharacter(CharacterId::Fox)) game->SwitchCharacter(false);
        }
    }
}

void InGameUIPopups::UpdatePopupPause() {
    if (!popupPause) return;
    const InputController* first = InputWrapper::GetCurrentController();
    if (first == nullptr) return;
    // Jump must be pressed anew, while MoveX also counts when held: a stick already pushed as the
    // pause begins ends it at the next update that reads it.
    const bool release = (popupPauseArgument == ActionId(InputAction::Jump) && first->GetButtonDown(InputAction::Jump)) ||
                         (popupPauseArgument == ActionId(InputAction::MoveX) &&
                          (first->GetButtonDown(InputAction::MoveX) || first->GetButton(InputAction::MoveX)));
    if (release) SetPopupPause(false, 0);
}

}  // namespace game
