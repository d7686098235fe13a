#include "game/frontend/ingame/InGameUIPauseMenus.h"

#include <string>

#include "engine/io/Application.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "game/core/DebugLog.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameManager.h"
#include "game/core/SetupFault.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/Insight.h"
#include "game/state/ZoneManager.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/stack/PageCopy.h"
#include "game/ui/stack/StackScreen.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"

namespace game {

namespace {

GameManager* Game() { return Singleton<GameManager>::get_ExistingInstance(); }

bool ButtonDown(const InputController* controller, InputAction action) { return controller != nullptr && controller->GetButtonDown(action); }

void DestroyChildren(const Ref<Transform>& root) {
    if (!root) return;
    for (int i = root->childCount() - 1; i >= 0; --i) {
        const Ref<Transform> child = root->GetChild(i);
        child->SetParent(Ref<Transform>(), true);
        Object::Destroy(child->gameObject());
    }
}

void SetWidgetAlpha(const Ref<GameObject>& object, float alpha) {
    if (!object) return;
    if (const Ref<kits::widgets::UIWidget> widget = object->GetComponent<kits::widgets::UIWidget>()) widget->set_alpha(alpha);
}

}  // namespace

void InGameUIPauseMenus::UpdatePauseButton() {
    const auto pauseDown = [](const auto& controller) {
        return ButtonDown(controller, InGameUIManager::kPauseButton) || ButtonDown(controller, InGameUIManager::kBoundPauseButton);
    };
    const bool firstDown = pauseDown(InputWrapper::GetCurrentController());
    const bool secondDown = pauseDown(InputWrapper::GetSecondPlayerController());
    if (!(firstDown || secondDown) || quitPanel || resumedThisFrame) return;
    // A child panel or a dialog over a menu panel takes the press as its own Back: it returns to
    // the panel that opened it instead of the game resuming under it.
    if (MenuPanel::IsChildOrDialogOpen()) return;
    // So does a page over the title that goes back on the pause button.
    const Ref<MenuPanelStack>& stack = owner_.panelStack;
    if (const MenuPanelRef top = stack && stack->Count() > 0 ? stack->Top() : MenuPanelRef())
        if (const auto* page = dynamic_cast<const StackScreen*>(top.get()); page && page->pauseButtonIsBack) return;
    // From the game's state rather than inverted: a press the game refuses (mid-transition,
    // or the other player's) must not turn the next press around.
    const GameManager* game = Game();
    pauseToggle = game == nullptr || !game->IsPaused();
    TogglePause(firstDown);
}

void InGameUIPauseMenus::TogglePause(bool firstPlayer) {
    GameManager* game = Game();
    if (game == nullptr) return;
    if (pauseToggle) {
        if (game->get_State() == PlayState::Playing) game->SetPaused(true, firstPlayer);
        return;
    }
    if (!game->IsPaused()) return;
    // Only the controller that paused resumes with the button.
    if (game->get_PausedWithMenu() != firstPlayer) return;
    if (!CanUnpause()) return;
    if (InGameUIManager::dialogOpen()) {
        InGameUIManager::dialogOpen() = false;
        game->SetPaused(false, true);
        return;
    }
    GameEventArgs question;
    EventManager::Raise(GameEventId::PanelChangesQuery, owner_.gameObject(), &question);
}

bool InGameUIPauseMenus::CanUnpause() const {
    // An open modal popup keeps the game paused until it is answered.
    return !(owner_.insightOpen_ || owner_.popups_.inputPopupOpen || owner_.popups_.popupPause || owner_.notices_.noticeHoldsTime ||
             owner_.developerOverlayShown_ || MenuFlowController::IsPopupOpen() || MenuFlowController::IsPopupClosing());
}

void InGameUIPauseMenus::OnGamePaused() {
    if (transitionMenuOpen || menuOpen || owner_.popups_.inputPopupOpen || owner_.popups_.popupPause || !pauseMenuOnPause) return;
    if (InGameUIManager::get_PauseMenuSuppressed()) return;
    pausingPlay = true;
    OpenPauseMenu();
    pausingPlay = false;
}

Ref<StackScreen> InGameUIPauseMenus::InstantiateMenuPage(const Ref<GameObject>& prefab, const char* missingScreen) {
    if (!prefab) throw InvalidOperationException(missingScreen);
    const PageCopy<StackScreen> copy = CopyPage<StackScreen>(prefab, owner_.panelRoot);
    owner_.AttachPagesToUiCamera();
    if (!copy.page) throw InvalidOperationException(missingScreen);
    return copy.page;
}

void InGameUIPauseMenus::OpenPauseMenu() {
    // An interface without a pause menu has nothing to show.
    if (!owner_.pauseMenuPrefab) {
        SetupFault::Report(owner_, "InGameUIManager: no pause menu prefab");
        return;
    }
    menuOpen = true;
    DestroyChildren(owner_.menuRoot);
    Insight::LoadCatalogue();
    const Ref<StackScreen> page = InstantiateMenuPage(owner_.pauseMenuPrefab, InGameUIManager::kPauseMenuWithoutScreen);
    if (!owner_.panelStack) {
        SetupFault::Report(owner_, "InGameUIManager without its panel stack");
        return;
    }
    pauseMenuWithoutPlay = !pausingPlay;
    owner_.panelStack->Push(page.get(), PanelAnimation::Both);
    pauseMenuPage = page;
    if (owner_.popups_.popupShown && owner_.popup) owner_.popup->PlayReverse();
    PauseAmbient(true);
}

void InGameUIPauseMenus::CloseMenus() {
    HideMenuPanels(owner_.menuRoot);
    // The pause page's own menu panels go with it (widgets fade apart from the page's canvas).
    if (pauseMenuPage) HideMenuPanels(pauseMenuPage->transform());
    transitionMenuOpen = false;
    if (owner_.dimTween) owner_.dimTween->PlayReverse();
    owner_.HideDeveloperWidget();
    if (owner_.popups_.popupShown && owner_.popup) owner_.popup->PlayForward();
    PauseAmbient(false);
    menuOpen = false;
    // The page the pause menu pushed leaves the stack wherever it lies, and no other page does:
    // a title screen under it stays.
    const Ref<MenuPanelStack>& stack = owner_.panelStack;
    if (pauseMenuPage && stack) {
        const MenuPanelRef pushed(pauseMenuPage.get());
        for (int i = stack->Count() - 1; i >= 0; --i) {
            if (stack->panels[size_t(i)] != pushed) continue;
            stack->RemoveAt(i, PanelAnimation::Both);
            break;
        }
    }
    pauseMenuPage = {};
    Resources::UnloadUnusedAssets();
}

void InGameUIPauseMenus::ResumeGame() {
    // A pause menu opened without a pause of play (the title's Menu) has no play to resume: the
    // menu only closes.
    const bool noPlay = menuOpen && pauseMenuWithoutPlay;
    if (GameManager* game = Game(); game != nullptr && !noPlay) game->SetPaused(false, true);
    CloseMenus();
    resumedThisFrame = true;
}

void InGameUIPauseMenus::CloseMenusWhenRunning() {
    const GameManager* game = Game();
    if ((game != nullptr && game->IsPaused()) || owner_.transitions_.levelTransition) return;
    // The pause menu the interface built; the menu flag alone (set by the menus' owners) is
    // left to them.
    if (menuOpen && pauseMenuPage.IsSet()) {
        CloseMenus();
        InputWrapper::SetMenuInputMode(false);
    }
    if (transitionMenuOpen) {
        CloseTransitionMenu();
        InputWrapper::SetMenuInputMode(false);
    }
}

void InGameUIPauseMenus::BuildTransitionMenu(bool firstPlayer) {
    if (transitionMenuOpen) return;
    transitionMenuOpen = true;
    if (owner_.IsBusy()) {
        if (!owner_.transitions_.levelTransition || !transitionMenuAllowed) return;
        menuOpenedByFirstPlayer = firstPlayer;
        Insight::LoadCatalogue();
        const Ref<StackScreen> page = InstantiateMenuPage(owner_.transitionMenuPrefab, InGameUIManager::kTransitionMenuWithoutScreen);
        if (owner_.panelStack) owner_.panelStack->Push(page.get(), PanelAnimation::Both);
        SetWidgetAlpha(owner_.menuWidget_, 0.0f);
    } else {
        menuOpen = true;
        DestroyChildren(owner_.menuRoot);
        Insight::LoadCatalogue();
        const Ref<StackScreen> page = InstantiateMenuPage(owner_.pauseMenuPrefab, InGameUIManager::kPauseMenuWithoutScreen);
        if (owner_.panelStack) {
            pauseMenuWithoutPlay = false;
            owner_.panelStack->Push(page.get(), PanelAnimation::Both);
            pauseMenuPage = page;
        }
        if (owner_.popups_.popupShown && owner_.popup) owner_.popup->PlayReverse();
        if (GameManager* game = Game()) game->SetPaused(true, true);
    }
    PauseAmbient(true);
}

void InGameUIPauseMenus::CloseTransitionMenu() {
    transitionMenuOpen = false;
    SetWidgetAlpha(owner_.menuWidget_, 1.0f);
    if (owner_.transitions_.levelTransition) return;
    PauseAmbient(false);
    StopAmbientLoop(true);
}

void InGameUIPauseMenus::UpdateTransitionMenuInput() {
    const ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || !(ZoneManager::get_LoadedLevel() > 0 || zones->get_LoadingLevelIndex() > 0)) return;
    if (menuOpen || owner_.popups_.inputPopupOpen || owner_.popups_.popupPause) return;
    const GameManager* game = Game();
    const bool firstPlayer = game != nullptr && game->IsPaused() ? game->get_PausedWithMenu() : true;
    const InputController* controller = firstPlayer ? InputWrapper::GetCurrentController() : InputWrapper::GetSecondPlayerController();
    constexpr InputAction kButtonA = InGameUIManager::kTransitionMenuButtonA;
    if (!owner_.IsBusy()) {
        if (!owner_.notices_.noticeShown) return;
        const bool down = firstPlayer ? ButtonDown(controller, InGameUIManager::kNoticeMenuButton) || ButtonDown(controller, kButtonA)
                                      : ButtonDown(controller, kButtonA);
        if (down) BuildTransitionMenu(firstPlayer);
        return;
    }
    if (ButtonDown(controller, kButtonA) || ButtonDown(controller, InGameUIManager::kTransitionMenuButtonB)) BuildTransitionMenu(firstPlayer);
}

void InGameUIPauseMenus::OpenQuitPanel() {
    // One question at a time: a second Quit while it is up asks nothing more.
    if (quitPanel) return;
    const Ref<StackScreen> page = owner_.PushPage(owner_.quitPanelPrefab, PanelAnimation::In);
    if (!page) return;
    quitPanel = page->gameObject();
    const Ref<ConfirmDialog> dialog = page->GetComponent<ConfirmDialog>();
    if (!dialog) {
        SetupFault::Report(owner_, "InGameUIManager: the quit page " + owner_.quitPanelPrefab->name() + " is not a confirmation dialog");
        return;
    }
    dialog->get_Confirmed().AddListener([self = Ref<InGameUIManager>(&owner_)] {
        if (self) self->Quit();
    });
}

void InGameUIPauseMenus::ShowLocalAchievements() {
    if (!owner_.achievementsScreenPrefab) {
        SetupFault::Report(owner_, "InGameUIManager: no local achievements screen");
        return;
    }
    owner_.PushPage(owner_.achievementsScreenPrefab, PanelAnimation::In);
}

void InGameUIPauseMenus::OnLocalPlayerRemoved() {
    // The game leaving a level takes its players away itself: no controller went.
    if (GameManager::get_ResettingPlayers()) return;
    GameManager* game = Game();
    // Without a pause menu to show the game is not held.
    if (!menuOpen && game != nullptr && !owner_.IsBusy() && owner_.pauseMenuPrefab) {
        pausingPlay = true;
        OpenPauseMenu();
        pausingPlay = false;
        game->SetPaused(true, true);
    }
    if (owner_.controllerRemovedPrefab) owner_.PushPage(owner_.controllerRemovedPrefab, PanelAnimation::In);
}

void InGameUIPauseMenus::OnPanelChangesAnswer(GameEventArgs* args) {
    Ref<MenuPanel> panel;
    bool pendingChanges = false;
    if (!ReadPanelAnswer(args, panel, pendingChanges)) return;
    if (pendingChanges) {
        ShowConfirmDialog(panel);
        return;
    }
    if (GameManager* game = Game()) game->SetPaused(false, true);
    InGameUIManager::dialogOpen() = false;
}

void InGameUIPauseMenus::PauseAmbient(bool pause) {
    if (pause) kits::audio::AudioController::PauseById(InGameUIManager::kAmbientAudioName);
    else kits::audio::AudioController::UnpauseById(InGameUIManager::kAmbientAudioName);
}

void InGameUIPauseMenus::StopAmbientLoop(bool stop) {
    if (stop) kits::audio::AudioController::StopById(InGameUIManager::kAmbientLoopAudioName);
}

// ---- What the menu panels are asked (wired to their operations as they come) ----

void InGameUIPauseMenus::HideMenuPanels(const Ref<Transform>& root) {
    if (!root) return;
    // Each panel removes itself once its hide tween has run.
    for (const Ref<MenuPanel>& panel : root->gameObject()->GetComponentsInChildren<MenuPanel>(false))
        if (panel) panel->Hide(true);
}

void InGameUIPauseMenus::ClearOpenMenuPanels() { MenuPanel::ClearOpenPanels(); }

bool InGameUIPauseMenus::ReadPanelAnswer(GameEventArgs* args, Ref<MenuPanel>& panel, bool& pendingChanges) {
    const auto* answer = dynamic_cast<MenuPanelEventArgs*>(args);
    if (answer == nullptr) return false;
    panel = answer->get_Panel();
    pendingChanges = answer->get_HasChanges();
    return true;
}

void InGameUIPauseMenus::ShowConfirmDialog(const Ref<MenuPanel>& panel) {
    MenuPanel::ShowDialog(panel, owner_.confirmDialogPrefab, owner_.confirmTitleKey, owner_.confirmTextKey);
}

void InGameUIPauseMenus::BackToParentMenuPanel() { MenuPanel::BackToParent(); }

}  // namespace game
