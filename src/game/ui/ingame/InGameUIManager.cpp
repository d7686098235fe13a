#include "game/ui/ingame/InGameUIManager.h"

#include <cctype>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/core/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/data/diagnostics/SetupFault.h"
#include "game/frontend/menus/MenuPanel.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/VirtualInputState.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "kits/widgets/UITweener.h"

namespace game {

namespace {

bool& PauseMenuSuppressed() {
    static bool suppressed = false;
    return suppressed;
}

const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { PauseMenuSuppressed() = false; });
    return true;
}();

}  // namespace

void InGameUIManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insightOpen", insightOpen_);
    r.Field("menuDisabled", menuDisabled_);
    r.Field("hudElement", hudElement_);
    r.Field("menuWidgetPrefab", menuWidgetPrefab_);
    r.Field("widgetParent", widgetParent_);
    r.Field("checkpointIndicator", checkpointIndicator);
    r.Field("checkpointImageA", checkpointImageA);
    r.Field("checkpointImageB", checkpointImageB);
    r.Field("subtitleLabel", subtitleLabel);
    r.Field("controlPrompt", controlPrompt_);
    r.Field("promptKeyboardLabel", promptKeyboardLabel_);
    r.Field("promptOtherLabel", promptOtherLabel_);
    r.Field("promptSingleKeyLabel", promptSingleKeyLabel_);
    r.Field("promptFirstKeyLabel", promptFirstKeyLabel_);
    r.Field("promptSecondKeyLabel", promptSecondKeyLabel_);
    r.Field("promptJoinLabel", promptJoinLabel_);
    r.Field("switchPopup", switchPopup_);
    r.Field("switchPopupKeyIcon", switchPopupKeyIcon_);
    r.Field("switchPopupKeyLabel", switchPopupKeyLabel_);
}

void InGameUIManager::Awake() {
    if (!subtitleLabel) return;
    if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->set_Label(subtitleLabel);
}

int InGameUIManager::SubtitleOffset(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    const float r = 1.0f - 0.5625f * float(screenWidth) / float(screenHeight);
    if (r <= 0.0f) return 0;
    return int(float(screenHeight) * r * 0.5f) / 2;
}

void InGameUIManager::Start() {
    if (!subtitleLabel) return;
    // A root made after this interface woke gets the label now.
    if (DialogManager* dialog = GameRoot::Find<DialogManager>(); dialog && !dialog->get_Label().IsSet())
        dialog->set_Label(subtitleLabel);
    // The offset raises both anchored edges: the label keeps the height the content gave it (an
    // offset written over both edges alike would leave it no height at all).
    const int offset = SubtitleOffset(Screen::width(), Screen::height());
    if (offset == 0) return;
    subtitleLabel->bottomAnchor.absolute += float(offset);
    subtitleLabel->topAnchor.absolute += float(offset);
}

Ref<MenuPanel> InGameUIManager::AddMenuWidget() {
    if (menuWidget_ || !menuWidgetPrefab_) return {};
    menuWidget_ = Object::Instantiate(menuWidgetPrefab_).As<GameObject>();
    if (!menuWidget_) return {};
    if (widgetParent_) menuWidget_->transform()->SetParent(widgetParent_, false);
    return menuWidget_->GetComponentInChildren<MenuPanel>();
}

void InGameUIManager::ShowHudElement() {
    hudShowing_ = true;
    hudTimer_.Start();
    if (hudElement_) hudElement_->gameObject()->SetActive(true);
}

void InGameUIManager::HideHudElement() {
    hudShowing_ = false;
    hudTimer_.Stop();
    if (hudElement_) hudElement_->gameObject()->SetActive(false);
}

void InGameUIManager::ShowPrompt(const std::string& name, const Ref<Object>&) { lastPrompt_ = name; }

void InGameUIManager::set_IsModalOpen(bool open) {
    if (open == modalOpen_) return;
    modalOpen_ = open;
    Announce(GameEventId::InterfaceModalChanged);
}

void InGameUIManager::set_BlockMask(int mask) {
    if (mask == blockMask_) return;
    blockMask_ = mask;
    Announce(GameEventId::InterfaceBlockMaskChanged);
}

void InGameUIManager::Announce(GameEventId id) { EventManager::Raise(id, gameObject()); }

// ---- The control prompt, the switch-character popup and the UI blocks ----

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// A label's object shows only while it has something to say.
void ShowLabel(const Ref<kits::widgets::UILabel>& label, const std::string& text) {
    if (!label) return;
    label->set_text(text);
    label->gameObject()->SetActive(!text.empty());
}

// The popups open and close at once: their tweens come with the interface's panels.
void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

void PauseGame(bool pause) {
    if (!GameManager::get_HasInstance()) return;
    GameManager::get_Instance()->SetPaused(pause, false);
}

}  // namespace

int InGameUIManager::ParseBlockNames(const std::string& text) {
    std::uint32_t mask = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWordChar(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        for (int action = 1; action < kInputActionCount; ++action)
            if (InputActionName(action) == word) mask |= InputButtonMask::BitFor(action);
        at = end;
    }
    return static_cast<int>(mask);
}

void InGameUIManager::SetBlocks(const std::string& text, bool enable) { set_BlockMask(enable ? ParseBlockNames(text) : 0); }

void InGameUIManager::ShowControlPrompt(const std::string& text, InputController* controller, const std::string& singleKeyName,
                                        const std::string& firstKeyName, const std::string& secondKeyName, bool joinFlag) {
    if (!controlPrompt_ || !promptKeyboardLabel_ || !promptOtherLabel_) {
        SetupFault::Report(*this, "InGameUIManager without its control prompt and labels");
        return;
    }
    ControlPromptLayout layout;
    layout.keyboard = ControlPromptText::DeviceOf(controller) == PromptDevice::Keyboard;
    layout.text = text;
    if (layout.keyboard) {
        if (!singleKeyName.empty()) {
            layout.keys = ControlPromptLayout::Keys::Single;
            layout.singleKey = singleKeyName;
        } else if (!firstKeyName.empty() && !secondKeyName.empty()) {
            layout.keys = ControlPromptLayout::Keys::Two;
            layout.firstKey = firstKeyName;
            layout.secondKey = secondKeyName;
            layout.join = joinFlag ? kPromptJoinText : kPromptAltJoinText;
        }
    }
    layout.shown = true;
    prompt_ = layout;
    ShowLabel(promptKeyboardLabel_, layout.keyboard ? text : std::string());
    ShowLabel(promptOtherLabel_, layout.keyboard ? std::string() : text);
    ShowLabel(promptSingleKeyLabel_, layout.singleKey);
    ShowLabel(promptFirstKeyLabel_, layout.firstKey);
    ShowLabel(promptSecondKeyLabel_, layout.secondKey);
    ShowLabel(promptJoinLabel_, layout.join);
    SetShown(controlPrompt_, true);
    set_BlockMask(ParseBlockNames(text));
}

void InGameUIManager::HidePopup() {
    if (!controlPrompt_) SetupFault::Report(*this, "InGameUIManager without its control prompt");
    SetShown(controlPrompt_, false);
    prompt_.shown = false;
    set_BlockMask(0);
}

void InGameUIManager::SetPopupPause(bool pause, int argument) {
    popupPause_ = pause;
    popupPauseArgument_ = argument;
    PauseGame(pause);
    set_IsModalOpen(pause);
}

void InGameUIManager::ShowInputPopup() {
    if (switchPopup_) {
        for (const Ref<kits::widgets::UILabel>& label : switchPopup_->GetComponentsInChildren<kits::widgets::UILabel>(true))
            ControlPromptText::SetLabelText(label, false);
    }
    SetShown(switchPopup_, true);
    inputPopupOpen_ = true;
    // Until its close buttons have been up (then -1): the press that opened it may still read
    // as down, whatever the order of this update and the controllers'.
    inputPopupFrame_ = Time::frameCount();
    InputController* controller = InputWrapper::GetCurrentController();
    const bool keyboard = ControlPromptText::DeviceOf(controller) == PromptDevice::Keyboard;
    inputPopupKeyText_ = keyboard ? InputNames::GetKeyName(controller->GetKeyForAction(ActionId(kSwitchButton)), true) : kSwitchPromptText;
    if (switchPopupKeyIcon_) switchPopupKeyIcon_->SetActive(keyboard);
    if (switchPopupKeyLabel_) switchPopupKeyLabel_->set_text(inputPopupKeyText_);
    PauseGame(true);
    set_IsModalOpen(true);
    set_BlockMask(blockMask_ | kSwitchPopupBlocks);
}

void InGameUIManager::CloseInputPopup() {
    if (!inputPopupOpen_) return;
    inputPopupOpen_ = false;
    PauseGame(false);
    SetShown(switchPopup_, false);
    set_IsModalOpen(false);
    set_BlockMask(blockMask_ & ~kSwitchPopupBlocks);
}

void InGameUIManager::Update() {
    if (!inputPopupOpen_) return;
    InputController* current = InputWrapper::GetCurrentController();
    InputController* second = InputWrapper::GetSecondPlayerController();
    constexpr InputAction kSecondPlayerButtons[] = {InputAction::Jump, InputAction::Action, InputAction::Interact, kSwitchButton};
    // A press counts once its buttons were up since the popup opened.
    if (inputPopupFrame_ >= 0) {
        bool held = current != nullptr && current->GetButton(kSwitchButton);
        for (const InputAction button : kSecondPlayerButtons) held = held || (second != nullptr && second->GetButton(button));
        if (!held) inputPopupFrame_ = -1;
        return;
    }
    if (current != nullptr && current->GetButtonDown(kSwitchButton)) {
        CloseInputPopup();
        if (GameManager::get_HasInstance()) {
            const Ref<GameManager> game = GameManager::get_Instance();
            if (game->GetCharacter(CharacterId::Girl) && game->GetCharacter(CharacterId::Fox)) game->SwitchCharacter(false);
        }
        return;
    }
    if (second == nullptr) return;
    for (const InputAction button : kSecondPlayerButtons) {
        if (!second->GetButtonDown(button)) continue;
        CloseInputPopup();
        return;
    }
}

bool InGameUIManager::get_PauseMenuSuppressed() { return PauseMenuSuppressed(); }
void InGameUIManager::set_PauseMenuSuppressed(bool suppressed) { PauseMenuSuppressed() = suppressed; }

void InGameUIManager::ShowCheckpointIndicator(bool useImageB) {
    if (!checkpointIndicator) return;
    checkpointIndicator->set_mainTexture(useImageB ? checkpointImageB : checkpointImageA);
    const Ref<GameObject> indicator = checkpointIndicator->gameObject();
    // The first tween is the indicator's own (it fades it in and out).
    if (const Ref<kits::widgets::UITweener> tween = indicator->GetComponent<kits::widgets::UITweener>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (const Ref<kits::widgets::TweenRotation> spin = indicator->GetComponent<kits::widgets::TweenRotation>()) {
        spin->style = kits::widgets::TweenStyle::Loop;
        spin->ResetToBeginning();
        spin->from = Vector3(0, 0, 0);
        spin->to = Vector3(0, 0, 180);
        spin->PlayForward();
    }
}

}  // namespace game
