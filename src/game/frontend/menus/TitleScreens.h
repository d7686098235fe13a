#pragma once
// The screens that greet the player when the game starts. The launcher waits until the game is
// past its intro (game state 2 or later) and opens the title on the in-game interface's page
// stack. The title answers two controller buttons: start continues the game saved in slot 1, or
// (nothing worth continuing there) opens the new-game panel whose confirmation loads the first
// level; menu pauses and opens the pause menu. The press-any-key screen turns any key into a
// click on its one button; the backdrop stays visible under a page opened over it without
// animation and frees unused memory when it comes back to the top.
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/ui/panels/MenuScreenBase.h"

namespace game {

class TitleScreen;

class TitleScreenLauncher : public MonoBehaviour {
    ENGINE_COMPONENT(TitleScreenLauncher, MonoBehaviour)
public:
    static constexpr const char* kMissingPrefabMessage = "TitleScreenLauncher: the title screen prefab is not assigned";

    void Reflect(Reflector& r) override;

    // The title screen to open (a prefab whose root carries a TitleScreen).
    Ref<GameObject> titleScreenPrefab;
    // Seconds of scaled game time between the game reaching state 2 and the title opening.
    float delay = 1.0f;
    // The opening has been started (once per lifetime).
    bool started = false;
    // The title is still to come (its delay runs, or the intro has not ended): a page pushed now
    // would end up under it.
    bool get_TitlePending() const { return !delayOver_; }

protected:
    void Awake() override;
    void Update() override;
    // The title lives with the scene that opened it: a level load that replaces the scene takes
    // it off the interface's stack (which outlives scenes).
    void OnDestroy() override;

private:
    Coroutine OpenTitleAfterDelay();

    Ref<TitleScreen> opened_;
    bool delayOver_ = false;
};

class TitleScreen : public MenuScreenBase {
    ENGINE_COMPONENT(TitleScreen, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;

    void OnPushed(bool animate) override;
    void OnRevealed(bool animate) override;

    // Continues slot 1, unless a level load is under way; a slot that is empty, holds one of the
    // two skip levels or can't be continued opens the new-game panel instead.
    void ContinueOrNewGame();
    void OpenNewGamePanel();
    // The new-game panel's answer: game input off (the loaded level lets it in again), then the
    // new game's level loads.
    void StartNewGame();
    // Pauses, and opens the pause menu when no menu is open.
    static void OpenPauseMenu();
    // Puts back the game that a new game kept aside (its button's and its key's action): Start
    // then continues it, and the status line says so (or why it could not).
    void BringBackKeptGame();

    // Build index of the level a new game loads.
    int newGameLevel = 13;
    InputAction startButton = InputAction::Jump;
    InputAction menuButton = InputAction::Interact;
    // Level ids whose saved game is not continued (treated as no save).
    int skipLevelIdA = 1538092569;
    int skipLevelIdB = 1756512083;
    // The panel that confirms a new game (a prefab whose root carries an ActionShortcut).
    Ref<GameObject> newGamePanelPrefab;
    // Optional: a page opened over the title when it is first shown (the press-any-key screen),
    // so the title's buttons wait until it is gone.
    Ref<GameObject> firstPagePrefab;
    // Optional: the button that brings back a kept game, shown while one is kept, its key, and
    // the line that tells what it did (localisation keys below).
    Ref<GameObject> keptGameButton;
    int keptGameKey = 114;  // R
    Ref<Text> keptGameStatus;
    static constexpr const char* kKeptGameBackKey = "TITLE_KEPT_GAME_BACK";
    static constexpr const char* kKeptGameFailedKey = "TITLE_KEPT_GAME_FAILED";

protected:
    void Update() override;

private:
    // Scene events reach the static operation through these.
    void OpenPauseMenuFromButton() { OpenPauseMenu(); }
    // The game holds paused under the title, as the intro left it: a page over the title that
    // resumed play on its way out (its Back is the game's resume over a level) is undone here.
    static void KeepTitlePaused();
    void ShowKeptGameOffer();

    // The frame the title last became the top page: the press that uncovered it is not a start.
    int shownFrame_ = -1;
    bool firstPageOpened_ = false;
    bool keptGameBroughtBack_ = false;
};

class PressAnyKeyScreen : public MenuScreenBase {
    ENGINE_COMPONENT(PressAnyKeyScreen, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;

    void OnRevealed(bool animate) override;
    void OnCovered(bool animate) override;
    // The button's click target: fades the screen out and deactivates it (while it is the top).
    void Dismiss();

    // The button the screen clicks when any key goes down.
    Ref<Selectable> button;

protected:
    void Update() override;
};

class BackdropScreen : public MenuScreenBase {
    ENGINE_COMPONENT(BackdropScreen, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;

    // Animated: fades towards full opacity and then frees unused memory; otherwise nothing (the
    // screen never left the view).
    void OnRevealed(bool animate) override;
    // Animated: the base fade-out; otherwise nothing, so it stays visible under the new page.
    void OnCovered(bool animate) override;
    // Pushes the interface's quit page, when there is an interface.
    static void OpenQuitPanel();
    // Unloads the engine's unused assets, then collects garbage.
    static void ReleaseMemory();

private:
    void OpenQuitPanelFromButton() { OpenQuitPanel(); }
    void ReleaseMemoryFromEvent() { ReleaseMemory(); }
};

}  // namespace game
