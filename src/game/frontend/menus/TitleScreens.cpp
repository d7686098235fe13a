/*
 * Carries the player from the end of the intro to a running game. The launcher waits for the game
 * state, then for its delay, and pushes the title on the interface's stack; when its scene goes,
 * it takes the title off again. The title reads buttons only while it is the enabled page, and
 * leads to a continued slot, the new-game panel or the pause menu. Each time it is pushed or
 * uncovered it notes the frame and refreshes the kept-game offer. The press-any-key and backdrop
 * pages add their own handling of being covered and revealed.
 */
#include "game/frontend/menus/TitleScreens.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/PageCopy.h"
#include "game/ui/widgets/LabelTextSetter.h"

namespace game {

namespace {

Ref<InGameUIManager> Interface() { return GameRoot::Find<InGameUIManager>(); }

// A copy of the prefab under `parent` (its local placement kept) and the component of type T on
// its root; a copy without one is destroyed again and the fault logged.
template <class T>
Ref<T> InstantiatePage(const Ref<GameObject>& prefab, const Ref<Transform>& parent, const char* owner) {
    // Null comes back both when no copy was made and when the copy lacks the component; only the
    // second is logged here, so callers just test the result.
    const PageCopy<T> copy = CopyPage<T>(prefab, parent);
    if (copy.object && !copy.page) {
        Debug::LogError(std::string(owner) + ": the page " + prefab->name() + " has no " + T::StaticType().name);
        Object::Destroy(copy.object);
    }
    return copy.page;
}

}  // namespace

// ---- the launcher ---------------------------------------------------------------------------

void TitleScreenLauncher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("titleScreenPrefab", titleScreenPrefab);
    r.Field("delay", delay);
    r.Field("started", started);
}

void TitleScreenLauncher::Awake() {
    if (!titleScreenPrefab.IsSet()) throw MissingReferenceException(kMissingPrefabMessage);
}

void TitleScreenLauncher::Update() {
    if (started) return;
    const Ref<GameManager> game = GameRoot::Find<GameManager>();
    // Compared as numbers so that any later state passes too: a launcher that wakes when the game
    // is already past the intro still opens the title.
    if (!game || static_cast<int>(game->get_State()) < static_cast<int>(PlayState::Intro)) return;
    // Set before the coroutine starts, so the Updates that run during the delay don't start
    // another one.
    started = true;
    StartCoroutine(OpenTitleAfterDelay());
}

Coroutine TitleScreenLauncher::OpenTitleAfterDelay() {
    co_await WaitForSeconds(delay);
    // Set ahead of the early exits below, so get_TitlePending turns false even when no title can
    // be opened.
    delayOver_ = true;
    const Ref<InGameUIManager> ui = Interface();
    // No interface to show it on: the title is not opened, and not tried again.
    if (!ui || !titleScreenPrefab) co_return;
    if (!ui->panelStack) {
        Debug::LogError("TitleScreenLauncher: the in-game interface has no panel stack");
        co_return;
    }
    if (const Ref<TitleScreen> title = InstantiatePage<TitleScreen>(titleScreenPrefab, ui->panelRoot, "TitleScreenLauncher")) {
        // Remembered for OnDestroy, which has to find this very page on the stack.
        opened_ = title;
        ui->panelStack->Push(title.get(), PanelAnimation::Both);
    }
}

void TitleScreenLauncher::OnDestroy() {
    if (!opened_) return;
    const Ref<InGameUIManager> ui = Interface();
    const Ref<MenuPanelStack> stack = ui ? ui->panelStack : Ref<MenuPanelStack>();
    if (stack) {
        const MenuPanelRef title(opened_.get());
        // Searched for rather than popped, since other pages may lie on top of the title. The
        // return right after the removal matters, as the indices are no longer valid for the loop.
        for (int i = stack->Count() - 1; i >= 0; --i)
            if (stack->panels[size_t(i)] == title) {
                stack->RemoveAt(i, PanelAnimation::Out);
                return;
            }
    }
    // Off the stack already (or no stack): only its object is left.
    Object::Destroy(opened_->gameObject());
}

// ---- the title ------------------------------------------------------------------------------

void TitleScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("newGameLevel", newGameLevel);
    r.Field("startButton", startButton);
    r.Field("menuButton", menuButton);
    r.Field("skipLevelIdA", skipLevelIdA);
    r.Field("skipLevelIdB", skipLevelIdB);
    r.Field("newGamePanelPrefab", newGamePanelPrefab);
    r.Field("firstPagePrefab", firstPagePrefab);
    r.Field("keptGameButton", keptGameButton);
    r.Field("keptGameKey", keptGameKey);
    r.Field("keptGameStatus", keptGameStatus);
    r.Method("ContinueOrNewGame", &TitleScreen::ContinueOrNewGame);
    r.Method("BringBackKeptGame", &TitleScreen::BringBackKeptGame);
    r.Method("OpenNewGamePanel", &TitleScreen::OpenNewGamePanel);
    r.Method("StartNewGame", &TitleScreen::StartNewGame);
    r.Method("OpenPauseMenu", &TitleScreen::OpenPauseMenuFromButton);
}

void TitleScreen::OnPushed(bool animate) {
    MenuScreenBase::OnPushed(animate);
    shownFrame_ = Time::frameCount();
    ShowKeptGameOffer();
    if (firstPageOpened_ || !firstPagePrefab) return;
    // Marked before the page opens, so the title brings it up once in its lifetime, however often
    // it is pushed.
    firstPageOpened_ = true;
    OpenPanel(firstPagePrefab);
}

void TitleScreen::OnRevealed(bool animate) {
    MenuScreenBase::OnRevealed(animate);
    shownFrame_ = Time::frameCount();
    ShowKeptGameOffer();
    // Needed only on a reveal: a page that lay over the title may have resumed play as it closed.
    KeepTitlePaused();
}

void TitleScreen::ShowKeptGameOffer() {
    // Once brought back, the game it replaced is the kept one: this title offers no swap back.
    if (keptGameButton) keptGameButton->SetActive(!keptGameBroughtBack_ && SaveGameManager::HasKeptGame());
}

void TitleScreen::BringBackKeptGame() {
    const Ref<SaveGameManager> saves = GameRoot::Find<SaveGameManager>();
    const ZoneManager* zones = ZoneManager::Get();
    // Refused during a level load, so the saved game isn't swapped while a level is coming in.
    if (!saves || !SaveGameManager::HasKeptGame() || (zones != nullptr && zones->get_IsLoading())) return;
    std::string problem;
    const bool back = saves->BringBackKeptGame(problem);
    if (!back) Debug::LogWarning("TitleScreen: the kept game was not put back: " + problem);
    // One try per title: the offer goes away on failure too, and the status line tells which it
    // was.
    keptGameBroughtBack_ = true;
    ShowKeptGameOffer();
    if (keptGameStatus) {
        keptGameStatus->set_text(LocalisedText(back ? kKeptGameBackKey : kKeptGameFailedKey));
        keptGameStatus->gameObject()->SetActive(true);
    }
}

void TitleScreen::KeepTitlePaused() {
    GameManager* game = GameManager::get_ExistingInstance();
    if (game == nullptr || !game->get_IsPlaying()) return;
    // A level on its way in (the new game, a continued slot) brings its own state.
    if (const ZoneManager* zones = ZoneManager::Get(); zones != nullptr && zones->get_IsLoading()) return;
    // Back to the title's pause, not to a pause menu over it.
    const bool suppressed = InGameUIManager::get_PauseMenuSuppressed();
    InGameUIManager::set_PauseMenuSuppressed(true);
    game->SetPaused(true, true);
    // Restores the earlier value instead of plain false, so a suppression that was already in
    // force stays in force.
    InGameUIManager::set_PauseMenuSuppressed(suppressed);
}

void TitleScreen::Update() {
    // Example: a press closes the page above in frame 500, so shownFrame_ is 500 and the title
    // ignores that frame. In frame 501 the same press no longer counts as a button going down.
    if (!panelEnabled || shownFrame_ == Time::frameCount()) return;
    const InputController* controller = CurrentButtonController();
    if (controller == nullptr) return;
    // One action a frame at most: start wins over menu, and the key counts only while its button
    // is on show.
    if (controller->GetButtonDown(startButton)) ContinueOrNewGame();
    else if (controller->GetButtonDown(menuButton)) OpenPauseMenu();
    else if (keptGameButton && keptGameButton->activeSelf() && InputWrapper::GetKeyDown(KeyCode(keptGameKey), false))
        BringBackKeptGame();
}

void TitleScreen::ContinueOrNewGame() {
    ZoneManager* zones = ZoneManager::Get();
    const Ref<SaveGameManager> saves = GameRoot::Find<SaveGameManager>();
    // The start needs both: without them there is neither a game to continue nor one to start.
    if (zones == nullptr || !saves) {
        Debug::LogError("TitleScreen: no zone manager or save game manager to start a game");
        return;
    }
    if (zones->get_IsLoading()) return;
    const std::optional<SaveSlotInfo> slot = saves->ReadSlotInfo(1);
    // The tests run left to right, so a continue is tried only for a slot that was read and holds
    // neither skip level. With the default ids, a slot whose levelId is 1538092569 falls through
    // to the new-game panel, as does one where ContinueFromSlot returns false.
    if (slot && slot->levelId != skipLevelIdA && slot->levelId != skipLevelIdB && saves->ContinueFromSlot(1)) return;
    OpenNewGamePanel();
}

void TitleScreen::OpenNewGamePanel() {
    const Ref<InGameUIManager> ui = Interface();
    if (!newGamePanelPrefab || !ui || !ui->panelStack) {
        Debug::LogError("TitleScreen: no new-game panel or no interface to show it on");
        return;
    }
    // Placed beside the title, under the same parent, not inside it.
    const Ref<ActionShortcut> panel = InstantiatePage<ActionShortcut>(newGamePanelPrefab, transform()->parent(), "TitleScreen");
    if (!panel) return;
    // The panel may outlive the title, so the listener tests its reference before starting
    // anything.
    panel->get_OnAction().AddListener([self = Ref<TitleScreen>(this)] {
        if (self) self->StartNewGame();
    });
    ui->panelStack->Push(panel.get(), PanelAnimation::Both);
}

void TitleScreen::StartNewGame() {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) {
        Debug::LogError("TitleScreen: no zone manager to load the new game's level");
        return;
    }
    // Off before the load begins, so no press acts on the title meanwhile; only a throw from
    // LoadLevel turns it back on here.
    InputWrapper::SetInputEnabled(false);
    try {
        zones->LoadLevel(newGameLevel);
    } catch (const std::exception& e) {
        // A level change under way, or a level the build lacks: the title stays and so does input.
        InputWrapper::SetInputEnabled(true);
        Debug::LogError(std::string("TitleScreen: can't start the new game: ") + e.what());
    }
}

void TitleScreen::OpenPauseMenu() {
    if (const Ref<GameManager> game = GameRoot::Find<GameManager>()) game->SetPaused(true, true);
    const Ref<InGameUIManager> ui = Interface();
    // Asked after pausing, so that a menu already up by then isn't opened a second time. The pause
    // itself holds even without an interface.
    if (ui && !ui->IsMenuOpen()) ui->OpenPauseMenu();
}

// ---- press any key --------------------------------------------------------------------------

void PressAnyKeyScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("button", button);
    r.Method("Dismiss", &PressAnyKeyScreen::Dismiss);
}

void PressAnyKeyScreen::OnRevealed(bool animate) {
    MenuScreenBase::OnRevealed(animate);
    panelEnabled = true;
    if (button) button->set_interactable(true);
}

void PressAnyKeyScreen::OnCovered(bool animate) {
    // Cleared before the fade starts, so Update takes no further key while the screen is on its
    // way out.
    panelEnabled = false;
    MenuScreenBase::OnCovered(animate);
    if (button) button->set_interactable(false);
}

void PressAnyKeyScreen::Update() {
    if (!panelEnabled || !button || !Input::anyKeyDown()) return;
    const Ref<EventSystem> events = EventSystem::current();
    if (!events) return;
    // Sent as a pointer click through the event system, so the button reacts as it would to a real
    // click. Without a current event system the key press is dropped.
    PointerEventData click(events);
    ExecuteEvents::Execute(button->gameObject(), click, ExecuteEvents::pointerClickHandler);
}

void PressAnyKeyScreen::Dismiss() {
    // OnCovered clears panelEnabled, so a second call during the fade does nothing.
    if (panelEnabled) OnCovered(true);
}

// ---- the backdrop ---------------------------------------------------------------------------

void BackdropScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("OpenQuitPanel", &BackdropScreen::OpenQuitPanelFromButton);
    r.Method("ReleaseMemory", &BackdropScreen::ReleaseMemoryFromEvent);
}

void BackdropScreen::OnRevealed(bool animate) {
    if (!animate) return;
    // Put down by an animated cover: up again for its fade in.
    gameObject()->SetActive(true);
    // The release is handed to the fade as its callback, so unloading doesn't hold up the start of
    // the fade. Without a transition the screen is only activated and nothing is released.
    if (const Ref<CanvasGroupTransition> fade = Transition()) fade->Play(ActionHandler([] { ReleaseMemory(); }), 1.0f);
}

void BackdropScreen::OnCovered(bool animate) {
    if (animate) MenuScreenBase::OnCovered(true);
}

void BackdropScreen::OpenQuitPanel() {
    if (const Ref<InGameUIManager> ui = Interface()) ui->OpenQuitPanel();
}

// The engine's memory is its assets: there is no collector to run after them.
void BackdropScreen::ReleaseMemory() { Resources::UnloadUnusedAssets(); }

}  // namespace game
