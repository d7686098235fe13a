#pragma once
// What the floors below the in-game interface ask of it: the characters, effects, node graphs,
// saves, input and the menu panels. The in-game UI manager implements it; the game root holds
// that manager (a root-prefab component), and Find answers it from there, so that a caller
// never includes the interface and nothing here makes a game root.
//
// Every caller treats a missing interface as one that has nothing open and nothing to do.
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/InterfaceRef.h"
#include "game/core/Prelude.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class InputController;
struct InGameUIFonts;

class InterfacePort {
public:
    virtual ~InterfacePort() = default;

    // The interface the game root holds (a stand-in while one lives); unset without either.
    static InterfaceRef<InterfacePort> Find();
    // Tests: a component that answers instead of the root's interface while it lives.
    static void SetStandIn(const InterfaceRef<InterfacePort>& standIn);
    // The root's own interface, passing over a stand-in.
    static InterfaceRef<InterfacePort> FindInRoot();
    // The interface's wake and destroy. An interface awake that the root does not hold is a
    // set-up fault the pause reports (Missing).
    static void Woke(const InterfacePort* port);
    static void Gone(const InterfacePort* port);
    static bool Missing();
    // The pause menu is kept from opening on a pause (class-wide, with or without an interface).
    static bool& PauseMenuSuppressed();

    // ---- What the level asks ----
    // An insight video is shown: the motors, morphs, dialog and node graphs stand still.
    virtual bool IsInsightOpen() const = 0;
    // A level loads behind the loading screen, or waits between ready and entered.
    virtual bool IsBusy() const = 0;
    // A modal UI is open (the touch buttons follow it).
    virtual bool IsModal() const = 0;
    // A menu is open: the menus are disabled for the level.
    virtual bool IsMenuOpen() const = 0;
    virtual bool IsLoadingScreenShown() const = 0;
    // The interface's own object and its enabled switch.
    virtual Ref<GameObject> InterfaceObject() const = 0;
    virtual void EnableInterface(bool enabled) = 0;
    // The fonts of the current language; null without them.
    virtual InGameUIFonts* Fonts() = 0;

    // ---- The HUD element and the hint card ----
    virtual bool IsHudShowing() const = 0;
    virtual void ShowHudElement() = 0;
    virtual void HideHudElement() = 0;
    virtual float HudTimerElapsed() const = 0;
    virtual Ref<Button> HudElement() const = 0;
    virtual void ShowCard(bool show, bool animate) = 0;

    // ---- Popups, prompts and blocks ----
    // The block mask: button n in bit n - 1.
    virtual int BlockMask() const = 0;
    // enable: the blocks become those the block text names (an empty text clears); disable: none.
    virtual void SetBlocks(const std::string& text, bool enable) = 0;
    virtual void ShowControlPrompt(const std::string& text, InputController* controller, const std::string& singleKeyName,
                                   const std::string& firstKeyName, const std::string& secondKeyName, bool joinFlag) = 0;
    virtual void HidePopup() = 0;
    virtual void SetPopupPause(bool pause, int button) = 0;
    virtual void ShowInputPopup() = 0;
    // The insight notice, by the unlock node (with its sender) and the insight volume (its flag).
    virtual void ShowPrompt(const std::string& name, const Ref<Object>& other) = 0;
    virtual void ShowPrompt(const std::string& name, bool flag) = 0;
    virtual void ClosePrompt() = 0;
    virtual void ShowCheckpointIndicator(bool useImageB) = 0;
    // The popup menu, kept open; its object (null when none opened).
    virtual Ref<GameObject> ShowMenuWidget() = 0;
    // The numbered message popups of the menu flow: open one, close the top one.
    virtual void ShowMenuPopup(int id) = 0;
    virtual void DismissTopPopup() = 0;
    virtual void ShowLocalAchievements() = 0;

    // ---- What the game manager asks ----
    // An exit to level 1 may happen now; otherwise it waits for the transition's end (false).
    virtual bool TryExitNow() = 0;
    virtual void PauseToggle(bool on) = 0;
    virtual void CloseMenus() = 0;
    virtual void TogglePauseForPlayer(int player) = 0;

    // ---- What the menu panels ask ----
    virtual void ResumeGame() = 0;
    virtual bool IsDeveloperOverlayShown() const = 0;
    virtual void HideDeveloperWidget() = 0;
    virtual void BackToParentPanel() = 0;
    virtual bool IsPopupMenuOpen() const = 0;
    virtual void DestroyPopupMenu() = 0;
    virtual bool HudReady() const = 0;
    virtual void set_HudReady(bool ready) = 0;
    // The menu dim tween's value (0 without one) and setting it (nothing without one).
    virtual float DimValue() const = 0;
    virtual void SetDimValue(float value) = 0;
    // The menu dim becomes `value` while the menus dim (a dim at 0.1 or below is left as it is).
    static void SetMenuDim(float value);
    // The interface's class-wide flags: a pause-triggered question is pending, a confirmation
    // dialog is open.
    virtual bool& ConfirmPendingFlag() = 0;
    virtual bool& DialogOpenFlag() = 0;
    // The overlay an insight plays into (none: no insight plays); an insight shown, closed.
    virtual Ref<GameObject> InsightWidgetPrefab() const = 0;
    virtual void OnInsightShown() = 0;
    virtual void OnInsightClosed() = 0;
};

}  // namespace game
