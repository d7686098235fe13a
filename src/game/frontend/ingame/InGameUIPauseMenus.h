#pragma once
// The in-game interface's pause and menus, a part of the in-game UI manager: the pause button's
// state machine, the pause menu and the transition menu on the manager's page stack, their
// closing once play runs again, the quit question, the pages the platform messages open (the
// local achievements, a removed controller) and the open panel's answer about pending changes.
// The manager keeps the menus' scene objects (its serialised fields) and answers for the part.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class GameEventArgs;
class InGameUIManager;
class MenuPanel;
class StackScreen;

class InGameUIPauseMenus {
public:
    explicit InGameUIPauseMenus(InGameUIManager& owner) : owner_(owner) {}
    InGameUIPauseMenus(const InGameUIPauseMenus&) = delete;
    InGameUIPauseMenus& operator=(const InGameUIPauseMenus&) = delete;

    // Step 4 of the frame, after the save commands: the transition menu's buttons.
    void UpdateTransitionMenuInput();
    // Step 6: the pause button.
    void UpdatePauseButton();
    // Step 7: with the game running and no level transition, the open menus close.
    void CloseMenusWhenRunning();
    // The pause state machine of the pause button (true: the first player's controller).
    void TogglePause(bool firstPlayer);
    // No insight, popup, notice or queued popup command holds the game, and no developer
    // overlay shows.
    bool CanUnpause() const;
    // Event 43: the pause menu opens when allowed.
    void OnGamePaused();
    void OpenPauseMenu();
    // During a level transition the transition menu, else the pause menu (pausing the game).
    void BuildTransitionMenu(bool firstPlayer);
    // Closes the pause menu: its page leaves the stack.
    void CloseMenus();
    void CloseTransitionMenu();
    // Resumes the game and closes the menus; a pause press in the same frame is ignored.
    void ResumeGame();
    // Pushes the quit page; its confirmation quits.
    void OpenQuitPanel();
    void ShowLocalAchievements();
    // A local player was removed (handler-stack message 1).
    void OnLocalPlayerRemoved();
    // Event 58: the open panel's answer (confirm or resume).
    void OnPanelChangesAnswer(GameEventArgs* args);
    static void PauseAmbient(bool pause);
    static void StopAmbientLoop(bool stop);

    // What the pause and the level transitions ask of the menu panels (the open-panel stack,
    // their hide, set-up and dialog), kept together until the panel offers them.
    static void HideMenuPanels(const Ref<Transform>& root);
    static void ClearOpenMenuPanels();
    static void BackToParentMenuPanel();

    bool menuOpen = false;
    bool pauseToggle = false;
    bool resumedThisFrame = false;
    bool transitionMenuOpen = false;
    bool transitionMenuAllowed = true;
    bool pauseMenuOnPause = false;
    bool menuOpenedByFirstPlayer = false;
    Ref<GameObject> quitPanel;
    Ref<StackScreen> pauseMenuPage;
    // The pause menu opened without a pause of play (the title's Menu): its resume only closes
    // it. pausingPlay is set while a pause of play opens it.
    bool pauseMenuWithoutPlay = false;
    bool pausingPlay = false;

private:
    Ref<StackScreen> InstantiateMenuPage(const Ref<GameObject>& prefab, const char* missingScreen);
    // The panel's answer to the pending-changes question: false for arguments of another kind.
    static bool ReadPanelAnswer(GameEventArgs* args, Ref<MenuPanel>& panel, bool& pendingChanges);
    void ShowConfirmDialog(const Ref<MenuPanel>& panel);

    InGameUIManager& owner_;
};

}  // namespace game
