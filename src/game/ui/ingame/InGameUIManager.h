#pragma once
// The in-game interface's root component, registered with the game root and reached by type
// (GameRoot::GetManager). For now it holds what its neighbours read: whether an insight video is
// shown (while it is, the character motors stand still), whether the menus are disabled (the
// activation volume overlay shows only then), whether a modal UI is open (event 66 on a change)
// and the mask of shown UI elements (event 67 on a change; 1-based ids, InputButtonMask) that
// the touch buttons follow, whether the HUD shows, and the class-wide switch that suppresses its
// pause menu (the touch controls then stay visible during a pause).
#include <cstdint>

#include <string>

#include "engine/object/Component.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEventId.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "engine/render/Texture.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"

namespace game {

class MenuPanel;
class InputController;

// The control prompt as the interface last laid it out.
struct ControlPromptLayout {
    enum class Keys { None, Single, Two };
    bool shown = false;
    bool keyboard = false;  // the text went to the keyboard label (else to the other one)
    std::string text;
    Keys keys = Keys::None;
    std::string singleKey, firstKey, secondKey, join;
};

class InGameUIManager : public MonoBehaviour {
    ENGINE_COMPONENT(InGameUIManager, MonoBehaviour)
public:
    InGameUIManager() = default;
    void Reflect(Reflector& r) override;

    bool get_IsInsightOpen() const { return insightOpen_; }
    void set_IsInsightOpen(bool open) { insightOpen_ = open; }
    bool get_MenuDisabled() const { return menuDisabled_; }
    void set_MenuDisabled(bool disabled) { menuDisabled_ = disabled; }
    // Back to the parent of the open menu panel; the menus' open-panel stack comes with the front
    // end, so there is none to go back in yet.
    void BackToParentPanel() {}
    bool get_IsModalOpen() const { return modalOpen_; }
    void set_IsModalOpen(bool open);
    int get_BlockMask() const { return blockMask_; }
    void set_BlockMask(int mask);
    bool IsHudShowing() const { return hudShowing_; }
    void set_HudShowing(bool showing) { hudShowing_ = showing; }

    // The heads-up button a confirm prompt listens to, and how long it has shown (0 hidden).
    Ref<Button> get_HudElement() const { return hudElement_; }
    void ShowHudElement();
    void HideHudElement();
    float get_HudTimerElapsed() const { return hudTimer_.IsRunning() ? hudTimer_.get_Elapsed() : 0.0f; }
    // A transition runs or the busy flag is set.
    bool IsBusy() const { return busy_; }
    void set_Busy(bool busy) { busy_ = busy; }
    // Nothing while a menu widget shows or without a widget prefab; otherwise the widget is made
    // under the widget parent, marked shown, and its MenuPanel returned (null when it has none).
    Ref<MenuPanel> AddMenuWidget();
    bool get_MenuWidgetShown() const { return static_cast<bool>(menuWidget_); }
    // The last prompt asked for by name (its panel comes with the in-game interface).
    void ShowPrompt(const std::string& name, const Ref<Object>& other);
    // The prompt of a volume, with the flag it passes (kept with the name).
    void ShowPrompt(const std::string& name, bool flag) {
        lastPrompt_ = name;
        lastPromptFlag_ = flag;
    }
    bool get_LastPromptFlag() const { return lastPromptFlag_; }
    // Prompts close themselves; nothing to do.
    void ClosePrompt() {}
    const std::string& get_LastPrompt() const { return lastPrompt_; }

    static bool get_PauseMenuSuppressed();
    static void set_PauseMenuSuppressed(bool suppressed);

    // The prompt card: shown or hidden, with its tweens played (animate) or jumped to their end.
    // So far the card's state; its panel comes with the in-game interface.
    void ShowCard(bool show, bool animate) {
        cardShown_ = show;
        cardAnimated_ = animate;
    }
    bool get_CardShown() const { return cardShown_; }
    bool get_CardAnimated() const { return cardAnimated_; }
    // ---- The control prompt, the switch-character popup and the UI blocks ----

    // The texts between the two keys of a two-key prompt (join flag on, off).
    static constexpr const char* kPromptJoinText = "+";
    static constexpr const char* kPromptAltJoinText = "/";
    // The switch popup's text for controllers without a key to name.
    static constexpr const char* kSwitchPromptText = "Press the switch button";
    // The block mask bits the switch popup adds while it is open.
    static constexpr int kSwitchPopupBlocks = 1 | 4;
    // The button that switches the characters (and closes the switch popup).
    static constexpr InputAction kSwitchButton = InputAction::Special;

    // The mask of the UI block names in a text: the input action names (InputActionName, exact
    // case) as whole words; 1-based bits as InputButtonMask numbers them. Others are ignored.
    static int ParseBlockNames(const std::string& text);
    // enable: the mask from the names in `text` (an empty text clears it); disable: cleared.
    void SetBlocks(const std::string& text, bool enable);
    // Lays the prompt out and opens it; nothing (a log line) without the prompt object or its
    // two text labels.
    void ShowControlPrompt(const std::string& text, InputController* controller, const std::string& singleKeyName,
                           const std::string& firstKeyName, const std::string& secondKeyName, bool joinFlag);
    // Closes the prompt and clears the block mask.
    void HidePopup();
    // Pauses or resumes the game for a popup and marks the interface modal.
    void SetPopupPause(bool pause, int argument);
    bool get_PopupPaused() const { return popupPause_; }
    int get_PopupPauseArgument() const { return popupPauseArgument_; }
    const ControlPromptLayout& get_ControlPrompt() const { return prompt_; }
    // The prompt's object and its two text labels (usually serialised with the interface).
    void SetControlPromptParts(const Ref<GameObject>& prompt, const Ref<kits::widgets::UILabel>& keyboardLabel,
                               const Ref<kits::widgets::UILabel>& otherLabel) {
        controlPrompt_ = prompt;
        promptKeyboardLabel_ = keyboardLabel;
        promptOtherLabel_ = otherLabel;
    }
    // Opens the switch-character popup: the game pauses until button 5 (switching the
    // characters) or the second player closes it.
    void ShowInputPopup();
    void CloseInputPopup();
    bool get_InputPopupOpen() const { return inputPopupOpen_; }
    const std::string& get_InputPopupKeyText() const { return inputPopupKeyText_; }

    // ---- The checkpoint indicator ----
    // Nothing without the indicator; otherwise it shows image B (shown with true) or A and plays
    // its tween from the start; a rotation tween on it spins it half a turn, over and over.
    void ShowCheckpointIndicator(bool useImageB);
    Ref<kits::widgets::UITexture> checkpointIndicator;
    Ref<Texture> checkpointImageA;
    Ref<Texture> checkpointImageB;
    // The label the dialog manager shows subtitles in (handed over when the interface wakes).
    Ref<kits::widgets::UILabel> subtitleLabel;
    // How far the subtitles rise on a screen taller than 16:9 (0 on 16:9 and wider ones), in UI
    // units, so that they stay clear of the letterboxed picture's bottom.
    static int SubtitleOffset(int screenWidth, int screenHeight);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Announce(GameEventId id);

    bool insightOpen_ = false;
    bool menuDisabled_ = false;
    bool modalOpen_ = false;
    int blockMask_ = 0;
    bool hudShowing_ = false;
    Ref<Button> hudElement_;
    Ref<GameObject> menuWidgetPrefab_;
    Ref<Transform> widgetParent_;
    Ref<GameObject> menuWidget_;
    GameTimer hudTimer_;
    bool busy_ = false;
    std::string lastPrompt_;
    bool lastPromptFlag_ = false;
    bool cardShown_ = false;
    bool cardAnimated_ = false;
    Ref<GameObject> controlPrompt_;
    Ref<kits::widgets::UILabel> promptKeyboardLabel_, promptOtherLabel_;
    Ref<kits::widgets::UILabel> promptSingleKeyLabel_, promptFirstKeyLabel_, promptSecondKeyLabel_, promptJoinLabel_;
    Ref<GameObject> switchPopup_, switchPopupKeyIcon_;
    Ref<kits::widgets::UILabel> switchPopupKeyLabel_;
    ControlPromptLayout prompt_;
    bool popupPause_ = false;
    int popupPauseArgument_ = 0;
    bool inputPopupOpen_ = false;
    int inputPopupFrame_ = -1;
    std::string inputPopupKeyText_;
};

}  // namespace game
