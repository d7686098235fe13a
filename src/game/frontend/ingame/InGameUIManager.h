#pragma once
// The in-game interface's root component, registered with the game root and reached by type
// (GameRoot::Find). It owns the stack of in-game pages, the loading screen, the popups
// and prompts of the level logic, the HUD element and the checkpoint indicator, and it makes the
// touch controls. Its neighbours read its state: whether an insight video is shown (the
// character motors, timed morphs and the dialog manager then stand still), whether the pause
// menu is open, whether a modal UI is open (event 66 on a change) and the mask of the input
// buttons the interface blocks (event 67 on a change; 1-based ids, InputButtonMask), which the
// touch buttons follow. Its work is done by four parts it owns and coordinates: the pause and
// menus (InGameUIPauseMenus), the popups and prompts (InGameUIPopups), the notices and HUD
// (InGameUINotices) and the level transitions (InGameUILevelTransitions).
//
// Wake registers it with the handler stack (messages 1 and 22), makes its developer variable 11,
// applies the language's fonts once per program, hands the subtitle label to the dialog manager
// and makes the touch controls under the game root. Start makes its other developer variables.
// While enabled it hears the level loading (51, 52, 53, 49), the open panel's answer about
// pending changes (58), the pause (43) and the achievements failure (73).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameEventId.h"
#include "game/core/GameTimer.h"
#include "game/core/InterfacePort.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/ConsoleVariable.h"
#include "game/frontend/ingame/InGameUILevelTransitions.h"
#include "game/frontend/ingame/InGameUINotices.h"
#include "game/frontend/ingame/InGameUIPauseMenus.h"
#include "game/frontend/ingame/InGameUIPopups.h"
#include "game/input/InputAction.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"

namespace kits::widgets {
class UITweener;
class TweenAlpha;
class UIWidget;
class UIRect;
}  // namespace kits::widgets

namespace game {

class MenuPanel;
class Insight;
class InputController;
class TouchControlsController;
class NguiScreenTransition;
class StackScreen;

class InGameUIManager : public MonoBehaviour, public IPlatformMessageHandler, public InterfacePort {
    ENGINE_COMPONENT(InGameUIManager, MonoBehaviour)
public:
    // The developer variables, numbered as the interface documents them: 1 to 5 and 8 to 10
    // are commands (run once when above 0, then set back to 0).
    static constexpr int kVariableCount = 12;
    static constexpr std::array<const char*, kVariableCount + 1> kVariableNames = {
        "",
        "ui_unlock_all_insights",     // 1
        "ui_forget_viewed_insights",  // 2
        "ui_unlock_all_levels",       // 3
        "ui_lock_all_levels",         // 4
        "ui_clear_save_storage",      // 5
        "ui_extra_switch",            // 6 (default 1)
        "ui_extra_text",              // 7 (a text)
        "ui_show_dev_overlay",        // 8
        "ui_hide_dev_overlay",        // 9
        "ui_back_to_parent_panel",    // 10
        "ui_dev_prompts",             // 11 (made at wake, flag 1)
        "ui_display_overlay_flag",    // 12
    };
    // Start makes the variables in this order (11 is made at wake).
    static constexpr std::array<int, 11> kStartVariableOrder = {1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 12};
    // The save commands run in this order.
    static constexpr std::array<int, 5> kSaveCommandOrder = {2, 1, 4, 3, 5};
    // The events heard while enabled, in the order they are added.
    static constexpr std::array<GameEventId, 7> kListenedEvents = {
        GameEventId::LevelLoadStarted, GameEventId::LevelLoadProgress,  GameEventId::LevelLoadReady,
        GameEventId::ZoneChanged,      GameEventId::PanelChangesAnswer, GameEventId::GamePaused,
        GameEventId::AchievementsUnavailable};
    // The bitmap font of fontLabel, under the resources.
    static constexpr const char* kFontLabelResource = "Fonts/InterfaceBitmap";
    // The localisation key of the developer overlay's text.
    static constexpr const char* kDeveloperOverlayKey = "UI_DEVELOPER_OVERLAY";
    // The menus set the dim tween to this when it is above 0.1.
    static constexpr float MenuDimAlpha = 0.85f;

    InGameUIManager() = default;
    void Reflect(Reflector& r) override;

    // ---- Queries and small operations of the game around it ----
    bool IsInsightOpen() const override { return insightOpen_; }
    bool get_IsInsightOpen() const { return IsInsightOpen(); }
    void set_IsInsightOpen(bool open) { insightOpen_ = open; }
    // A level loads behind the loading screen, or the level waits between ready and entered.
    bool IsBusy() const override { return transitions_.IsBusy(); }
    bool IsMenuOpen() const override { return menus_.menuOpen; }
    bool get_MenuDisabled() const { return IsMenuOpen(); }
    void set_MenuDisabled(bool open) { menus_.menuOpen = open; }
    bool IsPopupMenuOpen() const override { return static_cast<bool>(menuWidget_); }
    bool IsLoadingScreenShown() const override { return transitions_.loadingScreenShown; }
    bool get_InputHintFlag() const { return IsLoadingScreenShown(); }
    int BlockMask() const override { return popups_.blockMask; }
    int get_BlockMask() const { return BlockMask(); }
    void set_BlockMask(int mask);
    bool IsModal() const override { return popups_.modalOpen; }
    bool get_IsModalOpen() const { return IsModal(); }
    void set_IsModalOpen(bool open);
    bool HudReady() const override { return hudReady_; }
    void set_HudReady(bool ready) override { hudReady_ = ready; }
    // Written by the game manager: it clears the toggle on every resume.
    void PauseToggle(bool on) override { menus_.pauseToggle = on; }
    void set_PauseLock(bool on) { PauseToggle(on); }
    bool get_PauseToggle() const { return menus_.pauseToggle; }
    bool IsDeveloperOverlayShown() const override { return developerOverlayShown_; }
    Ref<Transform> PanelRoot() const { return panelRoot; }
    Ref<TouchControlsController> TouchControls() const { return touchControls_; }
    void set_TouchControls(const Ref<TouchControlsController>& controls) { touchControls_ = controls; }
    // Developer variable 11 is above 0.
    bool DeveloperPromptFlag() const;
    // With the developer switch on, the developer widget goes transparent.
    void HideDeveloperWidget() override;
    // Back to the parent of the open menu panel.
    void BackToParentPanel() override;
    // A trigger and the save manager tell the interface; it has nothing to do.
    void Notify() {}
    void NotifySave() {}
    // Re-localises every active label under the interface, prompts replaced by the current
    // device's keys (after a language change).
    void RelocaliseLabels();
    void RefreshPrompts() { RelocaliseLabels(); }
    // Re-localises every label under the interface, inactive ones too, prompts in keyboard
    // style (a controller was added).
    void RelocaliseAllLabels();
    // The fonts of the current language; the language page replaces them.
    InGameUIFonts& get_Fonts() { return fonts_; }
    InGameUIFonts* Fonts() override { return &fonts_; }
    // Raises ScriptedNotice, for the interface's own event bindings.
    void NotifyPopupAction();

    // The handler stack's messages: 1 (a local player was removed) and 22 (a controller
    // was added).
    void Handle(int code, int value, GameEventArgs* payload) override;

    // The developer variable of that number (1 to 12); null before it is made.
    ConsoleVariable* Variable(int number);
    // The class-wide flags: the menus' pending confirmation, a dialog of the menus is open, and
    // the first wake of the program has applied the language and its fonts.
    static bool& confirmPending();
    static bool& dialogOpen();
    static bool& fontsApplied();

    // ---- The rest of what the floors below ask (InterfacePort) ----
    Ref<GameObject> InterfaceObject() const override { return gameObject(); }
    void EnableInterface(bool enabled) override { set_enabled(enabled); }
    // The popup menu kept open (the menu-widget node's), and the menu flow's numbered popups.
    Ref<GameObject> ShowMenuWidget() override;
    void ShowMenuPopup(int id) override;
    void DismissTopPopup() override;
    float DimValue() const override;
    void SetDimValue(float value) override;
    bool& ConfirmPendingFlag() override { return confirmPending(); }
    bool& DialogOpenFlag() override { return dialogOpen(); }
    Ref<GameObject> InsightWidgetPrefab() const override { return insightWidgetPrefab; }

    // ---- Pause, menus and level transitions (the pause and menus are InGameUIPauseMenus) ----
    // The input controllers' actions the manager reads.
    static constexpr InputAction kPauseButton = InputAction::InterfacePause;
    // The shipped bindings' pause (Escape, a pad's Start, Tab): pauses and resumes as well.
    static constexpr InputAction kBoundPauseButton = InputAction::Pause;
    static constexpr InputAction kTransitionMenuButtonA = InputAction::Pause;
    static constexpr InputAction kTransitionMenuButtonB = InputAction::Interact;
    static constexpr InputAction kNoticeMenuButton = InputAction::PageForward;
    // The ambient sound the menus pause, the second ambient loop a transition stops, and the two
    // audio categories the level loading fades (towards 1 while loading, back to 0 after).
    static constexpr const char* kAmbientAudioName = "Ambience";
    static constexpr const char* kAmbientLoopAudioName = "AmbienceLoop";
    static constexpr std::array<const char*, 2> kAmbientCategories = {"Ambience", "AmbienceLoop"};
    static constexpr float kAmbientFadeSeconds = 1.0f;
    // The insight the loading screen unlocks, and the thumbnail's resource path around an
    // insight's image name.
    static constexpr const char* kLoadingInsightId = "1";
    // The message popup's texts for a level that could not load and a save that could not be written.
    static constexpr const char* kLevelLoadFailedKey = "MESSAGE_LEVEL_FAILED";
    static constexpr const char* kSaveFailedKey = "MESSAGE_SAVE_FAILED";
    static constexpr const char* kThumbnailPrefix = "Insights/Thumbnails/";
    static constexpr const char* kThumbnailSuffix = "_thumb";
    static constexpr const char* kPauseMenuWithoutScreen = "The pause menu prefab has no stack screen.";
    static constexpr const char* kTransitionMenuWithoutScreen = "The transition menu prefab has no stack screen.";

    // The pause state machine of the pause button (true: the first player's controller).
    void TogglePause(bool firstPlayer) { menus_.TogglePause(firstPlayer); }
    // The game manager's pause-button path for a player (1 the first).
    void TogglePauseForPlayer(int player) override { TogglePause(player == 1); }
    void OpenPauseMenu() { menus_.OpenPauseMenu(); }
    // During a level transition the transition menu, else the pause menu (pausing the game).
    void BuildTransitionMenu(bool firstPlayer) { menus_.BuildTransitionMenu(firstPlayer); }
    // Closes the pause menu: its page leaves the stack.
    void CloseMenus() override { menus_.CloseMenus(); }
    void CloseTransitionMenu() { menus_.CloseTransitionMenu(); }
    // Resumes the game and closes the menus; a pause press in the same frame is ignored.
    void ResumeGame() override { menus_.ResumeGame(); }
    void DestroyPopupMenu() override;
    // Pushes the quit page; its confirmation quits.
    void OpenQuitPanel() { menus_.OpenQuitPanel(); }
    // Pushes the local achievements screen (flags 1), the local social platform's stand-in for
    // Game Center's own; nothing without its prefab.
    void ShowLocalAchievements() override { menus_.ShowLocalAchievements(); }
    Ref<GameObject> achievementsScreenPrefab;
    void Quit();
    // Shows (a level id of 0 or more) or hides the loading screen; the page stack is cleared
    // first in both cases.
    void ShowLoadingScreen(bool show, int levelId) { transitions_.ShowLoadingScreen(show, levelId); }
    // An exit to level 1 may happen now (no level loads and no transition runs); otherwise the
    // exit is remembered for the end of the transition and the answer is false.
    bool TryExitNow() override { return transitions_.TryExitNow(); }
    bool TryConsumeContinue() { return TryExitNow(); }
    void PauseAmbient(bool pause) { InGameUIPauseMenus::PauseAmbient(pause); }
    void StopAmbientLoop(bool stop) { InGameUIPauseMenus::StopAmbientLoop(stop); }
    // No insight, popup, notice or queued popup command holds the game, and no developer
    // overlay shows.
    bool CanUnpause() const { return menus_.CanUnpause(); }
    // The game is paused with the menu on event 43 only while this is set.
    bool get_PauseMenuOnPause() const { return menus_.pauseMenuOnPause; }
    void set_PauseMenuOnPause(bool on) { menus_.pauseMenuOnPause = on; }
    bool get_LevelTransition() const { return transitions_.levelTransition; }
    bool get_TransitionMenuOpen() const { return menus_.transitionMenuOpen; }
    bool get_ExitRequested() const { return transitions_.exitRequested; }
    Ref<GameObject> get_QuitPanel() const { return menus_.quitPanel; }
    // The page the pause menu pushed while it is open.
    Ref<StackScreen> get_PauseMenuPage() const { return menus_.pauseMenuPage; }
    // The first player opened the transition menu (the game manager's menu flag).
    bool get_MenuOpenedByFirstPlayer() const { return menus_.menuOpenedByFirstPlayer; }

    // ---- The HUD element: it shows for hudSeconds and reads as showing only while no menu is open ----
    bool IsHudShowing() const override {
        return notices_.hudTimer.IsRunning() && !menus_.menuOpen && !menus_.transitionMenuOpen;
    }
    // Tests: as if shown (or hidden).
    void set_HudShowing(bool showing) {
        if (showing) notices_.hudTimer.Start();
        else notices_.hudTimer.Stop();
    }

    // The heads-up button a confirm prompt listens to, and how long it has shown (0 hidden).
    Ref<Button> get_HudElement() const { return hudElement_; }
    void ShowHudElement() override { notices_.ShowHudElement(); }
    void HideHudElement() override { notices_.HideHudElement(); }
    float get_HudTimerElapsed() const { return HudTimerElapsed(); }
    float HudTimerElapsed() const override { return notices_.hudTimer.IsRunning() ? notices_.hudTimer.get_Elapsed() : 0.0f; }
    Ref<Button> HudElement() const override { return hudElement_; }
    void set_HudElement(const Ref<Button>& element) { hudElement_ = element; }
    // The popup menu: nothing while one is open or without its prefab (null); otherwise a copy of
    // popupMenuPrefab is added under popupMenuParent (the kit's add-child), its panel takes input
    // in play, is set up and anchored (to its parent, or three levels up for a horizontal panel),
    // and its tween played back (its close) destroys it at the end. Returns its panel (null when
    // the copy has none).
    Ref<MenuPanel> OpenPopupMenu();
    Ref<MenuPanel> AddMenuWidget() { return OpenPopupMenu(); }
    // For the interface's event bindings: a copy of insightWidgetPrefab under the menu root,
    // anchored to it, its screen transition kept in insightWidget; the insight, when given, shows
    // through it. Returns the copy (null without the prefab).
    Ref<GameObject> ShowInsightWidget(const Ref<Insight>& shown);
    Ref<NguiScreenTransition> insightWidget;
    bool get_MenuWidgetShown() const { return static_cast<bool>(menuWidget_); }
    // The callers' names of the insight notice: the unlock-insight node (time stops) and the
    // insight volume (its flag says whether time stops); the last id is kept for them.
    void ShowPrompt(const std::string& name, const Ref<Object>&) override { notices_.ShowPrompt(name, true); }
    void ShowPrompt(const std::string& name, bool flag) override { notices_.ShowPrompt(name, flag); }
    bool get_LastPromptFlag() const { return notices_.lastPromptFlag; }
    // Notices close themselves; nothing to do.
    void ClosePrompt() override {}
    const std::string& get_LastPrompt() const { return notices_.lastPrompt; }

    static bool get_PauseMenuSuppressed();
    static void set_PauseMenuSuppressed(bool suppressed);

    // ---- Popups, prompts, notices and the HUD ----
    // Every kind of message is one object of the interface: showing it again replaces its texts
    // and replays its tween. A message object with a tween fades in and out through it (and
    // stays active); one without opens and closes by activating its object.

    // The words between the two keys of a two-key popup (join on, off).
    static constexpr const char* kPromptJoinText = "+";
    static constexpr const char* kPromptAltJoinText = "/";
    // The input popup's key text for controllers without keys to name.
    static constexpr const char* kSwitchPromptText = "Press the switch button";
    // The button the input popup waits for (the character switch), and the block it sets.
    static constexpr InputAction kSwitchButton = InputAction::Special;
    static constexpr int kSwitchPopupBlocks = 1 << (ActionId(kSwitchButton) - 1);
    // Besides buttons 1 and 19, the button that skips the insight notice's time stop.
    static constexpr InputAction kNoticeSkipButton = InputAction::Action;
    // The notice's texts: its title key, the separator and ending around the insight's name,
    // and the key text for controllers without keys to name.
    static constexpr const char* kNoticeTitleKey = "NOTICE_INSIGHT_UNLOCKED";
    static constexpr const char* kNoticeSeparator = ": ";
    static constexpr const char* kNoticeEnding = "";
    static constexpr const char* kNoticeKeyText = "[pause]";

    // The message popup. Nothing while the interface is suppressed (the game manager's developer
    // switch 15 at 1) or without `popup` (or the `controlPrompt` object) and its message and
    // plain labels. With a controller that has key bindings (the keyboard) the message label
    // shows with the single key, or the two keys and the join word, or no key; with any other
    // the plain label alone. The buttons the message names are blocked (SetBlocksFromText).
    void ShowPopup(const std::string& message, InputController* controller, const std::string& singleKey,
                   const std::string& firstKey, const std::string& secondKey, bool join) {
        popups_.ShowPopup(message, controller, singleKey, firstKey, secondKey, join);
    }
    void ShowControlPrompt(const std::string& text, InputController* controller, const std::string& singleKeyName,
                           const std::string& firstKeyName, const std::string& secondKeyName, bool joinFlag) override {
        ShowPopup(text, controller, singleKeyName, firstKeyName, secondKeyName, joinFlag);
    }
    // Plays the popup out and clears the blocks (a setup fault without the popup).
    void HidePopup() override { popups_.HidePopup(); }
    // Pauses (or resumes) the game for a popup and sets the modal flag; the pause ends when the
    // first controller's button 1 goes down (button 1) or button 10 is down or held (button 10);
    // other buttons never end it.
    void SetPopupPause(bool pause, int button) override { popups_.SetPopupPause(pause, button); }
    bool get_PopupPaused() const { return popups_.popupPause; }
    int get_PopupPauseArgument() const { return popups_.popupPauseArgument; }
    bool get_PopupShown() const { return popups_.popupShown; }
    const ControlPromptLayout& get_ControlPrompt() const { return popups_.prompt; }
    // The popup's object and its message and plain labels (tests; the scene serialises them).
    void SetControlPromptParts(const Ref<GameObject>& prompt, const Ref<kits::widgets::UILabel>& messageLabel,
                               const Ref<kits::widgets::UILabel>& plainLabel) {
        controlPrompt_ = prompt;
        popupMessageLabel = messageLabel;
        popupPlainLabel = plainLabel;
    }

    // The block mask (button n in bit n - 1; event 67 on every change) and the modal flag
    // (event 66 on every change).
    void SetBlockMask(int mask) { popups_.SetBlockMask(mask); }
    void AddBlock(int button) { popups_.AddBlock(button); }
    void RemoveBlock(int button) { popups_.RemoveBlock(button); }
    void ClearBlocks() { popups_.ClearBlocks(); }
    // The buttons a popup's message names: its prompt tokens (and the touch symbols that
    // replace them). A plain word of the message blocks nothing.
    static int PromptBlockMask(const std::string& text) { return InGameUIPopups::PromptBlockMask(text); }
    // The buttons an effect's block text names: its prompt tokens as above, and the input action
    // names it holds as whole words (exact case: the effects' block names, "Jump Interact").
    static int ParseBlockNames(const std::string& text) { return InGameUIPopups::ParseBlockNames(text); }
    // An empty text clears the blocks, any other replaces them by those its prompt tokens name.
    void SetBlocksFromText(const std::string& text) { popups_.SetBlocksFromText(text); }
    // enable: the blocks become those the block text names (ParseBlockNames; an empty text
    // clears); disable: ClearBlocks.
    void SetBlocks(const std::string& text, bool enable) override { popups_.SetBlocks(text, enable); }
    void SetModal(bool modal) { popups_.SetModal(modal); }

    // The input popup: pauses, goes modal and blocks the switch button until the first player's
    // switch button (which also switches the characters) or the second player's button 1, 2, 3
    // or 5 closes it.
    void ShowInputPopup() override { popups_.ShowInputPopup(); }
    void HideInputPopup() { popups_.HideInputPopup(); }
    void CloseInputPopup() { HideInputPopup(); }
    bool get_InputPopupOpen() const { return popups_.inputPopupOpen; }
    const std::string& get_InputPopupKeyText() const { return popups_.inputPopupKeyText; }

    // The insight notice. With stopTime the game's time scale goes to 0 until the notice's skip
    // (its skip button, or the first controller's button 1 or 19, read only while the game is not
    // paused, so that a pause menu never takes it).
    void ShowInsightNotice(const std::string& insightId, bool stopTime) { notices_.ShowInsightNotice(insightId, stopTime); }
    bool get_NoticeShown() const { return notices_.noticeShown; }
    bool get_NoticeHoldsTime() const { return notices_.noticeHoldsTime; }
    // The hint card: its label in the language's font with the device's prompts; shown with the
    // dim behind it; hidden, the dim stays while the game is paused.
    void ShowHintCard(bool show) { notices_.ShowHintCard(show); }
    // The callers' name: the animate flag is kept for them.
    void ShowCard(bool show, bool animate) override {
        notices_.cardAnimated = animate;
        ShowHintCard(show);
    }
    bool get_CardShown() const { return notices_.cardShown; }
    bool get_CardAnimated() const { return notices_.cardAnimated; }
    // The input's no-controller card timer. With the developer switch, or a menu panel open on
    // a show, only the pause menu's opening on pause is allowed.
    void SetHintTimer(bool show, float seconds) { notices_.SetHintTimer(show, seconds); }
    void ShowTimedCard(bool show, float seconds) { SetHintTimer(show, seconds); }
    bool get_CardTimerRunning() const { return notices_.cardTimer.IsRunning(); }

    // The fonts of the current language on a label, by its LabelFontStyle (none: the default
    // bitmap font).
    static void SetLabelFont(const Ref<kits::widgets::UILabel>& label);
    // Every active label under the component, from its key with prompts (keyboard style).
    static void RelocaliseLabels(const Ref<Component>& component);
    // Anchors the widget to its ancestor `levels` up (1 the parent), all four sides relative.
    static void AnchorToParent(const Ref<kits::widgets::UIWidget>& widget, int levels);

    // ---- The checkpoint indicator ----
    // Nothing without the indicator or while the interface is suppressed; otherwise it shows
    // image B (shown with true) or A and plays its tween from the start; a rotation tween on it
    // spins it half a turn, over and over.
    void ShowCheckpointIndicator(bool useImageB) override { notices_.ShowCheckpointIndicator(useImageB); }
    Ref<kits::widgets::UITexture> checkpointIndicator;
    Ref<Texture> checkpointImageA;
    Ref<Texture> checkpointImageB;

    // ---- An insight video over the interface ----
    // Shown: the overlay covers, the popup and the loading screen go transparent and the
    // subtitles empty. Closed: the overlay plays, the popup comes back and, mid-transition only,
    // the loading screen.
    void OnInsightShown() override;
    void OnInsightClosed() override;
    // For the interface's event bindings: the loading screen's insight layout with its fixed
    // insight (unlocked), texts and thumbnail, played in; and played out.
    static constexpr const char* kFixedLoadingInsightId = "2";
    static constexpr const char* kFixedLoadingTitleKey = "LOADING_INSIGHT_TITLE";
    static constexpr const char* kFixedLoadingSubtitleKey = "LOADING_INSIGHT_SUBTITLE";
    static constexpr const char* kFixedLoadingThumbnail = "Insights/Thumbnails/the_fox_thumb";
    void ShowFixedLoadingContent();
    void HideLoadingInsightLayout();
    // The label the dialog manager shows subtitles in (handed over when the interface wakes).
    Ref<kits::widgets::UILabel> subtitleLabel;
    // How far the subtitles rise on a screen taller than 16:9 (0 on 16:9 and wider ones), in UI
    // units, so that they stay clear of the letterboxed picture's bottom.
    static int SubtitleOffset(int screenWidth, int screenHeight);

    // ---- Scene data of the interface prefab (any may be missing) ----
    Ref<GameObject> noticeRoot;
    Ref<kits::widgets::UILabel> noticeKeyLabel;
    Ref<GameObject> noticeKeyIcon;
    Ref<kits::widgets::UITweener> noticeTween;
    Ref<kits::widgets::UITexture> noticeThumbnail;
    Ref<kits::widgets::UILabel> noticeHintLabel;
    Ref<GameObject> insightWidgetPrefab;
    Ref<kits::widgets::TweenAlpha> dimTween;
    Ref<kits::widgets::UITweener> popup;
    Ref<kits::widgets::UILabel> popupMessageLabel, popupPlainLabel, popupKeyLabel, popupFirstKeyLabel, popupSecondKeyLabel;
    Ref<GameObject> popupSingleKeyIcon, popupFirstKeyIcon, popupSecondKeyIcon;
    Ref<GameObject> pauseMenuPrefab;
    Ref<GameObject> transitionMenuPrefab;
    Ref<GameObject> achievementsFailedPrefab;
    Ref<GameObject> controllerRemovedPrefab;
    Ref<GameObject> quitPanelPrefab;
    // The stack of in-game pages, and the parent of every page made for it.
    Ref<MenuPanelStack> panelStack;
    Ref<Transform> menuRoot;
    Ref<Transform> panelRoot;
    Ref<GameObject> hintCard;
    Ref<kits::widgets::UIWidget> loadingScreen;
    Ref<kits::widgets::UIWidget> loadingInsightLayout, loadingPlainLayout;
    Ref<kits::widgets::UILabel> loadingPlainTitle, loadingInsightTitle, loadingPlainSubtitle, loadingInsightSubtitle;
    Ref<kits::widgets::UITexture> loadingThumbnail;
    Ref<GameObject> loadingPanelPrefab;
    Ref<kits::widgets::UITweener> inputPopup;
    Ref<GameObject> inputPopupKeyIcon;
    Ref<kits::widgets::UILabel> inputPopupKeyLabel;
    float cardSeconds = 5.0f;
    float hudSeconds = 2.5f;
    Ref<kits::widgets::UILabel> fontLabel;
    Ref<kits::widgets::UIRect> developerWidget;
    Ref<GameObject> confirmDialogPrefab;
    std::string confirmTitleKey, confirmTextKey;
    // The message popup that tells the player what went wrong (a level that could not load, a
    // save that could not be written).
    Ref<GameObject> messagePopupPrefab;
    Ref<kits::widgets::UIWidget> insightOverlay;
    Ref<GameObject> developerOverlay;
    float developerOverlayHideSeconds = 1.0f;
    // Read by the controller settings page: sensitivity = 2 x curve(value).
    AnimationCurve sensitivityCurve;
    float developerOverlayPeriod = 0.3f;

    // The developer overlay (variable 8 shows it, variable 9 hides it a second later); while it
    // shows, the rest of the update waits.
    void ShowDeveloperOverlay();
    // The game manager's paused-by-first-player flag aside, the game is paused.
    static bool GamePaused();
    // The message popup with a text key and a line of detail; shown once no level is loading
    // (a load would clear the page stack under it). One message waits at a time: a newer one
    // replaces it.
    void ShowMessage(const std::string& key, const std::string& detail);
    // A level change that failed: the loading screen goes, play and time run again, and the
    // message names what failed (the zone manager then loads the title).
    void OnLevelLoadFailed(const std::string& error);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnLevelWasLoaded(int) override { transitions_.OnLevelWasLoaded(); }

private:
    // ---- The per-frame steps and the event handlers the pause, menus, level transitions,
    // popups and notices fill in ----
    // Step 3: the input prompt popup, the popup pause and the insight notice. Step 4 (after the
    // save commands) is the transition menu's buttons (InGameUIPauseMenus), step 5 the notices'
    // timers (InGameUINotices::UpdateTimers), steps 6 and 7 the pause button and the closing of
    // the menus once the game runs (InGameUIPauseMenus).
    void UpdatePopupInput();
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // 51, 53 and 49 are the level transitions' (InGameUILevelTransitions); 58 (the open panel's
    // answer) and 43 (the pause menu opens when allowed) the pause and menus'; 73: the
    // achievements failure page.
    void OnAchievementsFailed();
    // A copy of the page prefab under panelRoot (keeping its local placement), pushed on
    // panelStack; null (an error) without the prefab, the stack or a screen on the copy.
    Ref<StackScreen> PushPage(const Ref<GameObject>& prefab, PanelAnimation flags);

    // A camera canvas on panelRoot without a live camera takes the UI camera of its layer.
    void AttachPagesToUiCamera();
    void Announce(GameEventId id);
    void CreateTouchControls();
    void UpdateDeveloperCommands();
    bool UpdateDeveloperOverlay();
    void RunSaveCommands();
    void HideDeveloperOverlay();

    bool insightOpen_ = false;
    bool hudReady_ = false;
    bool developerOverlayShown_ = false;
    bool relabelPending_ = false;
    RealtimeGameTimer developerOverlayHideTimer_;
    GameTimer developerOverlayTimer_;
    Ref<TouchControlsController> touchControls_;
    InGameUIFonts fonts_;
    std::array<std::optional<ConsoleVariable>, kVariableCount + 1> variables_;
    EventSubscription events_;
    bool registered_ = false;

    Ref<Button> hudElement_;
    Ref<GameObject> menuWidgetPrefab_;
    Ref<Transform> widgetParent_;
    Ref<GameObject> menuWidget_;
    // The message waiting for ShowMessage's popup: its key and detail.
    std::string pendingMessageKey_, pendingMessageDetail_;
    void ShowPendingMessage();
    // The popup's and the input popup's objects when they have no tween.
    Ref<GameObject> controlPrompt_;
    Ref<GameObject> switchPopup_;
    float savedPopupAlpha_ = 0.0f;

    Ref<GameObject> PopupObject() const { return popups_.PopupObject(); }

    friend class InGameUIPopups;
    friend class InGameUINotices;
    friend class InGameUILevelTransitions;
    friend class InGameUIPauseMenus;
    InGameUIPauseMenus menus_{*this};
    InGameUIPopups popups_{*this};
    InGameUINotices notices_{*this};
    InGameUILevelTransitions transitions_{*this};
    void OnNoticeShown() { notices_.OnNoticeShown(); }
};

}  // namespace game
