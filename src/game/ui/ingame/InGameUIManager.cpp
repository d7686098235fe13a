/*
 * Runs the in-game interface: popups, notices, the pause menu, the loading screen and the hold
 * between levels. Awake registers the manager and fills function links through which other systems
 * reach it, and OnDestroy empties them. Control comes in two ways, from game events handled in
 * OnGameEvent and from Update, which polls timers, console variables and buttons. Both work on the
 * same flags (menuOpen_, popupShown_, levelTransition_, noticeHoldsTime_ and others), so the order
 * in which a flag is set and the game is paused matters. Level changes run from load started
 * through level ready to zone entered, and the last step releases what the earlier ones held.
 */
#include "game/ui/ingame/InGameUIManager.h"

#include <cctype>
#include <utility>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/data/diagnostics/DebugLog.h"
#include "game/data/diagnostics/FrameRateMonitor.h"
#include "game/data/diagnostics/SetupFault.h"
#include "game/frontend/OptionPages.h"
#include "game/frontend/insights/Insight.h"
#include "game/frontend/menus/MenuPanel.h"
#include "game/frontend/menus/TitleScreens.h"
#include "game/frontend/options/LabelFontStyle.h"
#include "game/fx/quality/QualityManager.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/VirtualInputState.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/presentation/audio/AudioDynamicsProcessor.h"
#include "game/state/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTables.h"
#include "game/ui/ingame/MenuFlowController.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "game/ui/stack/StackScreen.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

namespace {

// A static inside a function is built at its first use, so code that runs during static start-up
// can reach it whatever the order of the source files. The reset hook below puts it back to false.
bool& PauseMenuSuppressed() {
    static bool suppressed = false;
    return suppressed;
}

// State of the class rather than of one manager, so it outlives a manager that is replaced. The
// menu panels keep pointers to confirmPending and dialogOpen, which is why the reset assigns fresh
// values into this same object and does not make a new one.
struct ClassFlags {
    bool confirmPending = false;
    bool dialogOpen = false;
    bool fontsApplied = false;
};
ClassFlags& Flags() {
    static ClassFlags flags;
    return flags;
}

// The manager that answers the neighbours' links while it lives.
const InGameUIManager*& LinkedManager() {
    // Only compared, not followed: when a newer manager has filled the links before an older one
    // is destroyed, EmptyLinks sees that the older one is no longer the owner and leaves the newer
    // links alone.
    static const InGameUIManager* linked = nullptr;
    return linked;
}

// Looked up again at each call, so the links below hold no pointer to a particular manager and can
// answer with a default when none is registered.
Ref<InGameUIManager> Registered() { return GameRoot::Find<InGameUIManager>(); }

void EmptyLinks(const InGameUIManager* manager);

// The neighbours ask the registered interface through their links; a manager fills them when it
// wakes and empties them when it goes, so that without one they answer as before it came.
void FillLinks(const InGameUIManager* manager) {
    LinkedManager() = manager;
    GameManagerLinks& game = GameManager::links();
    game.interfaceExists = [] { return static_cast<bool>(Registered()); };
    game.interfaceBusy = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->IsBusy();
    };
    game.interfaceClearPauseLock = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->PauseToggle(false);
    };
    game.interfaceTogglePause = [](int player) {
        if (const Ref<InGameUIManager> ui = Registered()) ui->TogglePauseForPlayer(player);
    };
    // Without an interface the answer is yes, unlike the other queries here: nobody would be there
    // to remember the request and carry it out later, so the caller must not be told to wait.
    game.interfaceTryConsumeContinue = [] {
        const Ref<InGameUIManager> ui = Registered();
        return !ui || ui->TryExitNow();
    };
    game.interfaceCloseMenus = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->CloseMenus();
    };
    game.insightOpen = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->IsInsightOpen();
    };
    // The number passed first is not used; only the error text goes on, as the detail of the
    // message the player sees.
    ZoneManager::loadFailureHandler() = [](int, const std::string& error) {
        if (const Ref<InGameUIManager> ui = Registered()) ui->OnLevelLoadFailed(error);
    };
    FrameRateMonitorLinks& monitor = FrameRateMonitor::links();
    monitor.inGameUiExists = [] { return static_cast<bool>(Registered()); };
    // The answer comes from the loading screen's flag, not from the hint card.
    monitor.inputHintShown = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->IsLoadingScreenShown();
    };
    monitor.isAnyPanelOpen = [] { return MenuPanel::IsAnyPanelOpen(); };
    CauseAndEffectSystem::InsightOpenQuery = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->IsInsightOpen();
    };
    GameOptions::links().refreshPrompts = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->RelocaliseLabels();
    };
    GameOptions::links().applyLanguageFonts = [](const LanguageInfo& language) {
        LanguagePage::ApplyLanguageFonts(language, nullptr);
    };
    GameOptions::links().languageChosen = [](const LanguageInfo& language) { LanguagePage::TakeLanguage(language); };
    MenuPanelLinks& panels = MenuPanel::links();
    panels.closeMenus = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->CloseMenus();
    };
    panels.resumeGame = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->ResumeGame();
    };
    panels.developerOverlayShown = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->IsDeveloperOverlayShown();
    };
    panels.hideDeveloperWidget = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->HideDeveloperWidget();
    };
    panels.popupMenuOpen = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->IsPopupMenuOpen();
    };
    panels.destroyPopupMenu = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->DestroyPopupMenu();
    };
    panels.setHudReady = [](bool ready) {
        if (const Ref<InGameUIManager> ui = Registered()) ui->set_HudReady(ready);
    };
    // Reads as 0 without a manager or without the tween. Its partner below silently drops the
    // value in the same cases, so a panel can use both without asking first whether there is a
    // dimmer.
    panels.dimValue = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->dimTween ? ui->dimTween->value() : 0.0f;
    };
    panels.setDimValue = [](float value) {
        const Ref<InGameUIManager> ui = Registered();
        if (ui && ui->dimTween) ui->dimTween->set_value(value);
    };
    // These two are addresses of class-wide flags, not functions. They stay valid when a manager
    // goes, because the flags live in a function static.
    panels.confirmPending = &InGameUIManager::confirmPending();
    panels.dialogOpen = &InGameUIManager::dialogOpen();
    InputHooks::Get().showControllerCard = [](bool show, float seconds) {
        if (const Ref<InGameUIManager> ui = Registered()) ui->SetHintTimer(show, seconds);
    };
    // An insight played from a menu: its overlay, and the level held while it shows.
    panels.insightWidgetPrefab = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui ? ui->insightWidgetPrefab : Ref<GameObject>();
    };
    panels.hudReady = [] {
        const Ref<InGameUIManager> ui = Registered();
        return ui && ui->HudReady();
    };
    panels.insightShown = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->OnInsightShown();
    };
    panels.insightClosed = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->OnInsightClosed();
    };
    game.closeInsightIfOpen = [] { MenuPanel::CloseInsightIfOpen(); };
}

void EmptyLinks(const InGameUIManager* manager) {
    // Called with a manager that does not own the links, this does nothing. A second call for the
    // same manager ends here too, since the first one cleared the owner.
    if (LinkedManager() != manager) return;
    LinkedManager() = nullptr;
    GameManagerLinks& game = GameManager::links();
    game.interfaceExists = nullptr;
    game.interfaceBusy = nullptr;
    game.interfaceClearPauseLock = nullptr;
    game.interfaceTogglePause = nullptr;
    game.interfaceTryConsumeContinue = nullptr;
    game.interfaceCloseMenus = nullptr;
    game.insightOpen = nullptr;
    game.closeInsightIfOpen = nullptr;
    ZoneManager::loadFailureHandler() = nullptr;
    FrameRateMonitorLinks& monitor = FrameRateMonitor::links();
    monitor.inGameUiExists = nullptr;
    monitor.inputHintShown = nullptr;
    monitor.isAnyPanelOpen = nullptr;
    CauseAndEffectSystem::InsightOpenQuery = nullptr;
    GameOptions::links().refreshPrompts = nullptr;
    GameOptions::links().applyLanguageFonts = nullptr;
    // Assigning an empty set drops the functions and the two flag pointers at once, so a link
    // added to MenuPanelLinks later needs no line of its own here.
    MenuPanel::links() = MenuPanelLinks{};
    // Goes back to what a newly built InputHooks holds rather than to null, so the caller finds
    // the default behaviour again.
    InputHooks::Get().showControllerCard = InputHooks().showControllerCard;
}

// The constant exists only so that its initialiser runs once at start-up and registers the hook.
// On a reset the hook passes the current owner to EmptyLinks, which makes the ownership check
// there succeed.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] {
        PauseMenuSuppressed() = false;
        Flags() = ClassFlags{};
        if (LinkedManager() != nullptr) EmptyLinks(LinkedManager());
    });
    return true;
}();

// A missing object or an object without a tween is accepted and does nothing, so callers pass
// optional content fields straight in.
void PlayTween(const Ref<GameObject>& object, bool forward) {
    if (!object) return;
    if (const Ref<kits::widgets::UITweener> tween = object->GetComponent<kits::widgets::UITweener>()) tween->Play(forward);
}

}  // namespace

// Returned by reference because FillLinks takes the address and hands it to the menu panels, which
// then read and write the same flag.
bool& InGameUIManager::confirmPending() { return Flags().confirmPending; }
bool& InGameUIManager::dialogOpen() { return Flags().dialogOpen; }
bool& InGameUIManager::fontsApplied() { return Flags().fontsApplied; }

// The string is the name a field is known by outside the code, and it need not match the member:
// hudElement reaches hudElement_, and fontOther reaches a field inside fonts_. Renaming a member
// is free, while changing a string changes what content must use.
void InGameUIManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("noticeRoot", noticeRoot);
    r.Field("noticeKeyLabel", noticeKeyLabel);
    r.Field("noticeKeyIcon", noticeKeyIcon);
    r.Field("noticeTween", noticeTween);
    r.Field("noticeThumbnail", noticeThumbnail);
    r.Field("noticeHintLabel", noticeHintLabel);
    r.Field("insightWidgetPrefab", insightWidgetPrefab);
    r.Field("dimTween", dimTween);
    r.Field("popup", popup);
    r.Field("popupMessageLabel", popupMessageLabel);
    r.Field("popupPlainLabel", popupPlainLabel);
    r.Field("popupKeyLabel", popupKeyLabel);
    r.Field("popupFirstKeyLabel", popupFirstKeyLabel);
    r.Field("popupSecondKeyLabel", popupSecondKeyLabel);
    r.Field("popupSingleKeyIcon", popupSingleKeyIcon);
    r.Field("popupFirstKeyIcon", popupFirstKeyIcon);
    r.Field("popupSecondKeyIcon", popupSecondKeyIcon);
    r.Field("subtitleLabel", subtitleLabel);
    r.Field("pauseMenuPrefab", pauseMenuPrefab);
    r.Field("transitionMenuPrefab", transitionMenuPrefab);
    r.Field("achievementsFailedPrefab", achievementsFailedPrefab);
    r.Field("controllerRemovedPrefab", controllerRemovedPrefab);
    r.Field("quitPanelPrefab", quitPanelPrefab);
    r.Field("achievementsScreenPrefab", achievementsScreenPrefab);
    r.Field("panelStack", panelStack);
    r.Field("menuRoot", menuRoot);
    r.Field("panelRoot", panelRoot);
    r.Field("checkpointIndicator", checkpointIndicator);
    r.Field("hintCard", hintCard);
    r.Field("loadingScreen", loadingScreen);
    r.Field("loadingInsightLayout", loadingInsightLayout);
    r.Field("loadingPlainLayout", loadingPlainLayout);
    r.Field("loadingPlainTitle", loadingPlainTitle);
    r.Field("loadingInsightTitle", loadingInsightTitle);
    r.Field("loadingPlainSubtitle", loadingPlainSubtitle);
    r.Field("loadingInsightSubtitle", loadingInsightSubtitle);
    r.Field("loadingThumbnail", loadingThumbnail);
    r.Field("loadingPanelPrefab", loadingPanelPrefab);
    r.Field("inputPopup", inputPopup);
    r.Field("inputPopupKeyIcon", inputPopupKeyIcon);
    r.Field("inputPopupKeyLabel", inputPopupKeyLabel);
    r.Field("fontOther", fonts_.fontOther);
    r.Field("fontDefault", fonts_.fontDefault);
    r.Field("fontStyle1", fonts_.fontStyle1);
    r.Field("ttfStyle2", fonts_.ttfStyle2);
    r.Field("ttfOther", fonts_.ttfOther);
    r.Field("cardSeconds", cardSeconds);
    r.Field("hudElement", hudElement_);
    r.Field("hudSeconds", hudSeconds);
    r.Field("fontLabel", fontLabel);
    r.Field("developerWidget", developerWidget);
    r.Field("insightOpen", insightOpen_);
    r.Field("menuOpen", menuOpen_);
    r.Field("confirmDialogPrefab", confirmDialogPrefab);
    r.Field("confirmTitleKey", confirmTitleKey);
    r.Field("confirmTextKey", confirmTextKey);
    r.Field("messagePopupPrefab", messagePopupPrefab);
    r.Field("checkpointImageA", checkpointImageA);
    r.Field("checkpointImageB", checkpointImageB);
    r.Field("insightOverlay", insightOverlay);
    r.Field("developerOverlay", developerOverlay);
    r.Field("developerOverlayHideSeconds", developerOverlayHideSeconds);
    r.Field("sensitivityCurve", sensitivityCurve);
    r.Field("developerOverlayPeriod", developerOverlayPeriod);
    // The popup menu (its prefab and parent), and the popup's and input popup's objects when they
    // have no tween.
    r.Field("menuWidgetPrefab", menuWidgetPrefab_);
    r.Field("widgetParent", widgetParent_);
    // Second names for the two members just registered: menuWidgetPrefab and popupMenuPrefab both
    // lead to menuWidgetPrefab_, and widgetParent and popupMenuParent both lead to widgetParent_.
    // Each pair is one value, not two.
    r.Field("popupMenuPrefab", menuWidgetPrefab_);
    r.Field("popupMenuParent", widgetParent_);
    r.Field("insightWidget", insightWidget);
    r.Field("controlPrompt", controlPrompt_);
    r.Field("switchPopup", switchPopup_);
    r.Method("NotifyPopupAction", &InGameUIManager::NotifyPopupAction);
    r.Method("ShowFixedLoadingContent", &InGameUIManager::ShowFixedLoadingContent);
    r.Method("HideLoadingInsightLayout", &InGameUIManager::HideLoadingInsightLayout);
    // Content may open the pause menu with every pause from the start (else the hint card's
    // end allows it).
    r.Field("pauseMenuOnPause", pauseMenuOnPause_);
}

// ---- Lifecycle ----

void InGameUIManager::Awake() {
    // Whether the registration happened is kept in registered_, so that OnDestroy takes the
    // manager off the stack only if it was put on.
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    } else {
        DebugLog::Log("InGameUIManager: no handler stack");
    }
    // Variable 11 is made here and not with the others in Start, because the prompt layout chosen
    // just below already depends on its value.
    variables_[11].emplace(kVariableNames[11], 0, 1);
    // Done once for the class and not for each manager: a manager that wakes in a later level
    // finds the flag set and skips it. The prompt layout is chosen before the language is applied.
    // The flag goes back to false with the reset hook.
    if (!fontsApplied()) {
        const bool developerPrompts = variables_[11]->get_IntValue() > 0;
        ControlPromptText::SetAlternateLayout(developerPrompts);
        InputManager::set_PromptDebugFlag(developerPrompts);
        LanguagePage::EnsureApplied(this);
        fontsApplied() = true;
    }
    // Subtitles are written by the dialog manager, which borrows this label. When there is no
    // dialog manager yet the step is skipped, and Start tries again.
    if (subtitleLabel)
        if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->set_Label(subtitleLabel);
    if (fontLabel) fontLabel->set_bitmapFont(Resources::Load<kits::widgets::UIFont>(kFontLabelResource));
    CreateTouchControls();
    FillLinks(this);
}

void InGameUIManager::CreateTouchControls() {
    // Off the touch platforms the controls' prefab switches itself off as it wakes: nothing is
    // made there, and no content is loaded for it.
    if (!Application::isMobilePlatform()) return;
    // The controls keep class-wide input state: a set that already runs (a level that brings
    // its own) is the one the interface keeps.
    if (const Ref<TouchControlsController> existing = Object::FindObjectOfType<TouchControlsController>()) {
        touchControls_ = existing;
        return;
    }
    // What comes back is the prefab to copy, not a running set of controls. Null means that this
    // device has none, and play goes on without them.
    const Ref<TouchControlsController> prefab = QualityManager::DescribeSettings<TouchControlsController>(true);
    if (!prefab) {
        DebugLog::Log("InGameUIManager: no touch controls for this device");
        return;
    }
    const Ref<GameObject> made = Object::Instantiate(prefab->gameObject()).As<GameObject>();
    if (!made) return;
    // The component is taken from the copy. Keeping the prefab's own component would leave
    // touchControls_ pointing at something that is not in the scene.
    touchControls_ = made->GetComponent<TouchControlsController>();
    // The controls go under the game root and not under this object, so they do not hang on the
    // interface's own place in the scene.
    if (GameRoot::get_HasInstance()) made->transform()->SetParent(GameRoot::get_Instance()->transform(), true);
}

// Gives half of one black bar's height for a picture of 16 to 9 fitted to the screen's width. At
// 1024 by 768, r is 1 - 0.5625 * 1024 / 768 = 0.25, one bar is 768 * 0.25 * 0.5 = 96 pixels high,
// and the result is 48. At 1920 by 1080, r is 0 and so is the offset.
int InGameUIManager::SubtitleOffset(int screenWidth, int screenHeight) {
    // Guards the division below, and answers 0 for a screen that has no size yet.
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    const float r = 1.0f - 0.5625f * float(screenWidth) / float(screenHeight);
    // A screen of 16 to 9 or wider has no bars above and below, so the label stays where the
    // content put it.
    if (r <= 0.0f) return 0;
    return int(float(screenHeight) * r * 0.5f) / 2;
}

void InGameUIManager::Start() {
    // Outside insights the loading screen comes and goes by its activation and its tween, so its
    // own alpha has to be at full from the start.
    if (loadingScreen) loadingScreen->set_alpha(1.0f);
    if (subtitleLabel) {
        // A root made after this interface woke gets the label now.
        if (DialogManager* dialog = GameRoot::Find<DialogManager>(); dialog && !dialog->get_Label().IsSet())
            dialog->set_Label(subtitleLabel);
        // The offset raises both anchored edges: the label keeps the height the content gave it
        // (an offset written over both edges alike would leave it no height at all).
        if (const int offset = SubtitleOffset(Screen::width(), Screen::height()); offset != 0) {
            subtitleLabel->bottomAnchor.absolute += float(offset);
            subtitleLabel->topAnchor.absolute += float(offset);
        }
    }
    // The number is used directly as the index of the slot and of the name. Number 7 holds text
    // and starts empty, number 6 starts at 1, and the others in the list start at 0, which
    // TakeCommand reads as nothing to do.
    for (const int number : kStartVariableOrder) {
        if (number == 7) variables_[7].emplace(kVariableNames[7], std::string());
        else variables_[size_t(number)].emplace(kVariableNames[size_t(number)], number == 6 ? 1 : 0);
    }
    // The labels take their keys when they start; from the first update on they show the
    // current device's keys (a new controller or language relabels them).
    relabelPending_ = true;
}

void InGameUIManager::OnEnable() { Listen(true); }

void InGameUIManager::OnDisable() { Listen(false); }

// Undoes what Awake and OnEnable set up. Each step can run when its counterpart never did:
// registered_, listening_ and the owner of the links tell whether there is something to undo.
void InGameUIManager::OnDestroy() {
    StopAllCoroutines();
    // A notice holding time must not outlive the interface that would end it.
    if (noticeHoldsTime_) {
        noticeHoldsTime_ = false;
        Time::set_timeScale(1.0f);
    }
    Listen(false);
    if (registered_) {
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
        registered_ = false;
    }
    EmptyLinks(this);
}

// Keeps listening_ equal to what the bus knows, so repeated calls neither add a listener twice nor
// remove one twice. OnDestroy relies on this, since OnDisable may already have removed the
// listeners.
void InGameUIManager::Listen(bool add) {
    if (add == listening_) return;
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) {
        if (add) DebugLog::Log("InGameUIManager: no event bus");
        // Without a bus nothing was added, or the bus went and took its listeners along. Staying
        // at false lets the next OnEnable try again.
        listening_ = false;
        return;
    }
    // The handler is bound afresh for removal as well as for adding, so removal works by two
    // bindings of the same object and method counting as equal. Binding something different in one
    // of the cases would leave the old listener behind.
    listener_ = GameEventHandler::Bind(this, &InGameUIManager::OnGameEvent);
    for (const GameEventId id : kListenedEvents) {
        if (add) bus->AddListener(listener_, id);
        else bus->RemoveListener(listener_, id);
    }
    listening_ = add;
}

void InGameUIManager::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs* args) {
    // The loading screen holds a ready level (time scale 0) until the player goes on from the
    // level-ready page; without that page the level lets itself in as soon as it is ready, and
    // a hold would stop the very physics that take the characters into its first zone.
    const bool levelEvent = id == GameEventId::LevelLoadStarted || id == GameEventId::LevelLoadReady || id == GameEventId::ZoneChanged;
    if (levelEvent && !loadingPanelPrefab) return;
    switch (id) {
        case GameEventId::LevelLoadStarted: OnLevelLoadStarted(args); break;
        case GameEventId::LevelLoadReady: OnLevelReady(args); break;
        case GameEventId::ZoneChanged: OnZoneEntered(); break;
        case GameEventId::GamePaused: OnGamePaused(); break;
        case GameEventId::AchievementsUnavailable: OnAchievementsFailed(); break;
        default:
            // This is the reply to the question TogglePause raises; it decides whether the game
            // resumes or a confirmation is shown first.
            if (id == kPanelChangesAnswer) OnPanelChangesAnswer(args);
            break;  // load progress: nothing
    }
}

// There is room for one waiting message. A second one that arrives before the first could be shown
// takes its place. It is tried at once, and Update tries again every frame until nothing stands in
// the way.
void InGameUIManager::ShowMessage(const std::string& key, const std::string& detail) {
    pendingMessageKey_ = key;
    pendingMessageDetail_ = detail;
    ShowPendingMessage();
}

void InGameUIManager::ShowPendingMessage() {
    // Both strings empty means that nothing waits. A message with only a key or only a detail
    // still counts and is shown.
    if (pendingMessageKey_.empty() && pendingMessageDetail_.empty()) return;
    // A level change clears the page stack as it goes: the message waits for its end.
    if (const ZoneManager* zones = ZoneManager::Get(); zones != nullptr && zones->get_IsLoading()) return;
    if (Application::isLoadingLevel()) return;
    // The title's intro card would cover it, and the key that skips the card would close it;
    // nor under the title, which comes a moment after the card.
    for (const Ref<TitleScreenLauncher>& launcher : Object::FindObjectsOfType<TitleScreenLauncher>())
        if (launcher && launcher->isActiveAndEnabled() && launcher->get_TitlePending()) return;
    // The slot is emptied before the page is made. If the popup prefab is missing, the message is
    // then logged once, instead of once per frame from Update.
    const std::string key = std::exchange(pendingMessageKey_, std::string());
    const std::string detail = std::exchange(pendingMessageDetail_, std::string());
    if (!messagePopupPrefab) {
        DebugLog::Log("InGameUIManager: no message popup for: " + detail);
        return;
    }
    const Ref<StackScreen> page = PushPage(messagePopupPrefab, PanelAnimation::In);
    if (const Ref<MessagePopup> popup = page ? page->GetComponent<MessagePopup>() : Ref<MessagePopup>()) popup->SetMessage(key, detail);
}

// Takes back what the loading screen and the level hold set up: flags, timers, time scale, menus
// and finally the screen itself. The message has to come last, because ShowLoadingScreen clears
// the panel stack and would take a page pushed earlier with it.
void InGameUIManager::OnLevelLoadFailed(const std::string& error) {
    // What the ready point and the loading screen held goes: the title plays on as it was.
    levelTransition_ = false;
    exitRequested_ = false;
    transitionTimer_.Stop();
    loadingTimer_.Stop();
    Time::set_timeScale(1.0f);
    CloseMenus();
    menuOpen_ = false;
    ClearOpenMenuPanels();
    ShowLoadingScreen(false, -1);
    ShowMessage(kLevelLoadFailedKey, error);
}

void InGameUIManager::OnAchievementsFailed() {
    if (achievementsFailedPrefab) PushPage(achievementsFailedPrefab, PanelAnimation::In);
}

// Copies a page, places it under the panel root and pushes it. The result is null when the prefab,
// the stack or the page's StackScreen is missing, so callers that go on to use the page must check
// it.
Ref<StackScreen> InGameUIManager::PushPage(const Ref<GameObject>& prefab, PanelAnimation flags) {
    if (!prefab || !panelStack) {
        SetupFault::Report(*this, "InGameUIManager: a page or the panel stack is missing");
        return {};
    }
    const Ref<GameObject> page = Object::Instantiate(prefab).As<GameObject>();
    if (!page) return {};
    // With false the page keeps its local position and scale, so it is laid out relative to the
    // panel root just as the prefab was.
    if (panelRoot) page->transform()->SetParent(panelRoot, false);
    AttachPagesToUiCamera();
    const Ref<StackScreen> screen = page->GetComponent<StackScreen>();
    if (!screen) {
        SetupFault::Report(*this, "InGameUIManager: the page " + prefab->name() + " is not a stack screen");
        return {};
    }
    panelStack->Push(screen.get(), flags);
    return screen;
}

// A controller that joins can change which keys the prompts must name, so the labels are rewritten
// then, the hidden ones too, since they may be shown later without another pass.
void InGameUIManager::Handle(int code, int, GameEventArgs*) {
    if (code == PlatformMessage::kLocalPlayerRemoved) OnLocalPlayerRemoved();
    else if (code == PlatformMessage::kControllerJoined) RelocaliseAllLabels();
}

// Numbers run from 1 to kVariableCount, and slot 0 is not used. Null also means that the variable
// does not exist yet: Awake makes number 11, the others wait for Start. Callers must therefore
// check the result even for a valid number.
ConsoleVariable* InGameUIManager::Variable(int number) {
    if (number < 1 || number > kVariableCount) return nullptr;
    std::optional<ConsoleVariable>& variable = variables_[size_t(number)];
    return variable ? &*variable : nullptr;
}

bool InGameUIManager::DeveloperPromptFlag() const {
    const std::optional<ConsoleVariable>& variable = variables_[11];
    return variable && variable->get_IntValue() > 0;
}

// Hides by alpha and leaves the object active. It does nothing unless the feature switch is on.
void InGameUIManager::HideDeveloperWidget() {
    if (FeatureQuery::IsSwitchOn() && developerWidget) developerWidget->set_alpha(0.0f);
}

void InGameUIManager::BackToParentPanel() { BackToParentMenuPanel(); }

// Reaches the labels that are active now. RelocaliseAllLabels below passes true and also rewrites
// those on inactive objects, which matters for text that is shown later without being relabelled.
void InGameUIManager::RelocaliseLabels() {
    for (const Ref<kits::widgets::UILabel>& label : gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(false))
        ControlPromptText::SetLabelText(label, false);
}

void InGameUIManager::RelocaliseAllLabels() {
    for (const Ref<kits::widgets::UILabel>& label : gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(true))
        ControlPromptText::SetLabelText(label, false);
}

void InGameUIManager::NotifyPopupAction() { EventManager::Raise(GameEventId::ScriptedNotice, gameObject()); }

// The existence of a game manager is checked first, so without one the game counts as not paused.
bool InGameUIManager::GamePaused() {
    return GameManager::get_HasInstance() && GameManager::get_Instance()->IsPaused();
}

// ---- The per-frame work ----

void InGameUIManager::Update() {
    // Pages made by others (the title and its pages) go on the same canvas: it stands in front
    // of the level's UI camera too, so that the widget menus over them take their clicks.
    AttachPagesToUiCamera();
    if (relabelPending_) {
        relabelPending_ = false;
        RelocaliseAllLabels();
    }
    // An empty string means that there is no failed save to report. A reported one goes through
    // ShowMessage and so may wait behind a level change or the title.
    if (AsyncSaveWriter* store = SaveGameManager::GetSaveStorage())
        if (const std::string failure = store->TakeUntoldFailure(); !failure.empty()) ShowMessage(kSaveFailedKey, failure);
    ShowPendingMessage();
    UpdateDeveloperCommands();
    // While the developer overlay is up the rest of the frame's work is left out: popup input,
    // save commands, the transition menu, the timers and the pause button.
    if (UpdateDeveloperOverlay()) return;
    UpdatePopupInput();
    RunSaveCommands();
    UpdateTransitionMenuInput();
    UpdateTimers();
    // Read before CloseMenusWhenRunning, so that a pause taken in this frame is already known when
    // that step asks whether the game runs.
    UpdatePauseButton();
    CloseMenusWhenRunning();
    // Cleared at the very end: a resume earlier in this frame has by then kept UpdatePauseButton
    // from taking the same press as a new pause, and the next frame starts fresh.
    resumedThisFrame_ = false;
}

namespace {

// A command variable above 0 runs once and goes back to 0.
bool TakeCommand(ConsoleVariable* variable) {
    // Null stands for a variable that has not been made yet, and counts as no command.
    if (variable == nullptr || variable->get_IntValue() <= 0) return false;
    variable->SetInt(0);
    return true;
}

}  // namespace

// Numbers 8, 9 and 10 are commands that run once: show the overlay, start its countdown to hide,
// go back a panel. Number 12 is a setting instead: it is passed on every frame and keeps its
// value. Since 8 is taken before 9, setting both shows the overlay and starts its countdown in the
// same frame.
void InGameUIManager::UpdateDeveloperCommands() {
    if (TakeCommand(Variable(8))) ShowDeveloperOverlay();
    if (TakeCommand(Variable(9))) developerOverlayHideTimer_.Start();
    if (TakeCommand(Variable(10))) BackToParentPanel();
    if (ConsoleVariable* flag = Variable(12)) DisplayOptionsPage::SetOverlayFlag(flag->get_IntValue() >= 1);
}

void InGameUIManager::ShowDeveloperOverlay() {
    // A repeated command must not replay the tween or restart the refresh timer of an overlay that
    // is already up.
    if (developerOverlayShown_) return;
    PlayTween(developerOverlay, true);
    developerOverlayTimer_.Start();
    developerOverlayShown_ = true;
    InputWrapper::SetMenuInputMode(true);
}

void InGameUIManager::HideDeveloperOverlay() {
    developerOverlayHideTimer_.Stop();
    PlayTween(developerOverlay, false);
    developerOverlayTimer_.Stop();
    developerOverlayShown_ = false;
    // In a paused game the menus still need menu input, so the mode is given back only when play
    // is running.
    if (!GamePaused()) InputWrapper::SetMenuInputMode(false);
}

// Returns true for as long as the overlay takes over the frame, including the frame in which it
// hides, so normal input comes back one Update later.
bool InGameUIManager::UpdateDeveloperOverlay() {
    if (!developerOverlayShown_) return false;
    if (developerOverlayHideTimer_.HasElapsed(developerOverlayHideSeconds)) {
        HideDeveloperOverlay();
        return true;
    }
    if (developerOverlayTimer_.HasElapsed(developerOverlayPeriod)) {
        if (developerOverlay)
            if (const Ref<kits::widgets::UILabel> label = developerOverlay->GetComponentInChildren<kits::widgets::UILabel>(true))
                label->set_text(LocalisedText(kDeveloperOverlayKey));
        // Restarted even when there was no label to refresh, so the next attempt comes a full
        // period later and not in the next frame.
        developerOverlayTimer_.Start();
    }
    return true;
}

void InGameUIManager::RunSaveCommands() {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    for (const int number : kSaveCommandOrder) {
        // The command is taken before the save manager is checked. Without one it is used up all
        // the same, and does not lie in wait to wipe or unlock something when a save manager
        // appears later.
        if (!TakeCommand(Variable(number)) || !save) continue;
        switch (number) {
            case 1: save->UnlockAllInsights(); break;
            case 2: save->DeleteViewedInsightKeys(); break;
            case 3: save->UnlockAllLevels(); break;
            case 4: save->LockAllLevels(); break;
            case 5: save->ClearStorage(); break;
            default: break;
        }
    }
}


// ---- Queries and small operations ----

Ref<MenuPanel> InGameUIManager::OpenPopupMenu() {
    // Null is returned when a popup menu is already open, so one exists at a time, and also when
    // there is no prefab. The caller cannot tell the two cases apart.
    if (menuWidget_ || !menuWidgetPrefab_) return {};
    const Ref<GameObject> parent = widgetParent_ ? widgetParent_->gameObject() : Ref<GameObject>();
    menuWidget_ = kits::widgets::WidgetTools::AddChild(parent, menuWidgetPrefab_);
    if (!menuWidget_) return {};
    const Ref<MenuPanel> panel = menuWidget_->GetComponentInChildren<MenuPanel>(true);
    if (!panel) return {};
    // Opened in play: it takes input with the game running.
    panel->activeWhenUnpaused = true;
    // The set-up, without the missing-root error of a popup menu that lists no entries.
    panel->FindItemRoot();
    // ShowContent is called only once an item root is known, which is why FindItemRoot has to come
    // first.
    if (panel->itemRoot) panel->ShowContent(false);
    panel->Reveal();
    if (const Ref<kits::widgets::UIWidget> widget = menuWidget_->GetComponent<kits::widgets::UIWidget>()) {
        // A horizontal menu is stretched over the transform three levels above its widget, any
        // other over its direct parent.
        AnchorToParent(widget, panel->horizontal ? 3 : 1);
        widget->UpdateAnchors();
    }
    // Its close tween (the panel's tween played back) destroys it at its end.
    if (const Ref<kits::widgets::UITweener> tween = menuWidget_->GetComponent<kits::widgets::UITweener>()) {
        const Ref<InGameUIManager> self(this);
        const Ref<kits::widgets::UITweener> closing = tween;
        tween->AddOnFinished(kits::widgets::EventDelegate([self, closing] {
            // The same handler also runs when the opening play ends. Only the direction tells the
            // two apart; without the check the menu would destroy itself as soon as it had come
            // in.
            if (self && closing && closing->direction() == kits::widgets::TweenDirection::Reverse) self->DestroyPopupMenu();
        }));
    }
    return panel;
}

// Builds the overlay under the menu root and keeps its transition in insightWidget before the
// insight is shown with it. A null insight is allowed: the overlay is then made and returned
// without being shown through it.
Ref<GameObject> InGameUIManager::ShowInsightWidget(const Ref<Insight>& shown) {
    if (!insightWidgetPrefab) return {};
    const Ref<GameObject> made = kits::widgets::WidgetTools::AddChild(menuRoot ? menuRoot->gameObject() : Ref<GameObject>(), insightWidgetPrefab);
    if (!made) return {};
    if (const Ref<kits::widgets::UIWidget> widget = made->GetComponent<kits::widgets::UIWidget>()) AnchorToParent(widget, 1);
    insightWidget = made->GetComponent<NguiScreenTransition>();
    if (shown) shown->Show(insightWidget);
    return made;
}

namespace {

// The HUD element fades through its canvas group's transition when it has one (interactable only
// while shown); one without opens and closes by its activation.
void ShowHud(const Ref<Button>& element, bool show) {
    if (!element) return;
    const Ref<GameObject> object = element->gameObject();
    const Ref<CanvasGroupTransition> fade = object->GetComponent<CanvasGroupTransition>();
    // When hiding with a fade the object is left active, because the fade still has to run on it.
    // Without a fade, switching it off is the whole of hiding.
    if (show || !fade) object->SetActive(show);
    // Set at once rather than at the end of the fade, so a button that is fading out takes no more
    // clicks.
    if (const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>()) group->set_interactable(show);
    if (fade) fade->Play(ActionHandler(), show ? 1.0f : 0.0f);
}

}  // namespace

// The timer started here is what ends the display: UpdateTimers hides the element once hudSeconds
// have passed. Showing it again starts the time anew.
void InGameUIManager::ShowHudElement() {
    hudTimer_.Start();
    ShowHud(hudElement_, true);
}

void InGameUIManager::HideHudElement() {
    hudTimer_.Stop();
    ShowHud(hudElement_, false);
}

void InGameUIManager::set_IsModalOpen(bool open) { SetModal(open); }

void InGameUIManager::set_BlockMask(int mask) { SetBlockMask(mask); }

void InGameUIManager::Announce(GameEventId id) { EventManager::Raise(id, gameObject()); }

// ---- Popups, prompts, notices and the HUD ----

namespace {

// The cast matters: isalnum is undefined for negative values, and a plain char may be negative for
// bytes outside ASCII.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The game manager's developer switch 15 at 1 silences the interface's messages.
bool InterfaceSuppressed() { return GameManager::get_HasInstance() && GameManager::get_ExistingInstance()->IsDebugModeOne(); }

// A controller with key bindings, whose keys the messages name.
bool NamesKeys(const InputController* controller) { return ControlPromptText::DeviceOf(controller) == PromptDevice::Keyboard; }

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The text is written even when the label is being hidden, which lets ShowPopup blank a label that
// is not in use.
void SetLabel(const Ref<kits::widgets::UILabel>& label, const std::string& text, bool shown) {
    if (!label) return;
    label->set_text(text);
    label->gameObject()->SetActive(shown);
}

// A message object comes in through its tween (its object active first) and goes out through it;
// one without a tween opens and closes by its activation.
void PlayMessage(const Ref<kits::widgets::UITweener>& tween, const Ref<GameObject>& object, bool show) {
    if (show) SetActive(object, true);
    if (tween) tween->Play(show);
    else if (!show) SetActive(object, false);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Empty without a controller, so callers need no check of their own before they write a key label.
std::string KeyName(const InputController* controller, InputAction action) {
    return controller != nullptr ? LocalisedKeyName(controller->GetKeyForAction(ActionId(action))) : std::string();
}

}  // namespace

// The object to show and hide: the one that carries the popup's tween, or else the plain object
// set for content without a tween. Null means that the popup is not set up at all.
Ref<GameObject> InGameUIManager::PopupObject() const { return popup ? popup->gameObject() : controlPrompt_; }

Ref<GameObject> InGameUIManager::InputPopupObject() const { return inputPopup ? inputPopup->gameObject() : switchPopup_; }

// Chooses between two label sets. With a keyboard the message goes to the message label, and key
// icons may be added; with other devices it goes to the plain label alone. For keyboard keys "A"
// and "D" with join true, both key icons show A and D, with kPromptJoinText between them. A single
// key, when given, wins over a pair.
void InGameUIManager::ShowPopup(const std::string& message, InputController* controller, const std::string& singleKey,
                                const std::string& firstKey, const std::string& secondKey, bool join) {
    if (InterfaceSuppressed()) {
        Debug::LogWarning("InGameUIManager: the interface is suppressed; no popup \"" + message + "\"");
        return;
    }
    // The message and plain labels are both required, since either may be the one that shows,
    // depending on the device. The key icons and key labels may be missing, and are then just
    // skipped.
    if (!PopupObject() || !popupMessageLabel || !popupPlainLabel) {
        SetupFault::Report(*this, "InGameUIManager without its popup and its message and plain labels");
        return;
    }
    ControlPromptLayout layout;
    layout.keyboard = NamesKeys(controller);
    layout.text = message;
    if (layout.keyboard) {
        if (!singleKey.empty()) {
            layout.keys = ControlPromptLayout::Keys::Single;
            // A pair needs both names. With only one of them filled the layout stays without keys,
            // and the message shows alone.
            layout.singleKey = singleKey;
        } else if (!firstKey.empty() && !secondKey.empty()) {
            layout.keys = ControlPromptLayout::Keys::Two;
            layout.firstKey = firstKey;
            layout.secondKey = secondKey;
            layout.join = join ? kPromptJoinText : kPromptAltJoinText;
        }
    }
    layout.shown = true;
    // Kept as a record of what the popup shows, with its keys and its layout. HidePopup only
    // clears its shown flag and leaves the rest in place.
    prompt_ = layout;
    using Keys = ControlPromptLayout::Keys;
    // The label that does not show is left empty: nothing of an older message lingers in it.
    SetLabel(popupMessageLabel, layout.keyboard ? message : std::string(), layout.keyboard);
    SetLabel(popupPlainLabel, layout.keyboard ? std::string() : message, !layout.keyboard);
    SetActive(popupSingleKeyIcon, layout.keys == Keys::Single);
    SetActive(popupFirstKeyIcon, layout.keys == Keys::Two);
    SetActive(popupSecondKeyIcon, layout.keys == Keys::Two);
    // This label does two jobs: it names the key in the layout with a single key, and holds the
    // joining text in the layout with two. With no keys it is hidden.
    SetLabel(popupKeyLabel, layout.keys == Keys::Single ? layout.singleKey : layout.join, layout.keys != Keys::None);
    SetLabel(popupFirstKeyLabel, layout.firstKey, layout.keys == Keys::Two);
    SetLabel(popupSecondKeyLabel, layout.secondKey, layout.keys == Keys::Two);
    // Under an open pause menu or an insight it waits hidden; the menu's close brings it in.
    popupShown_ = true;
    if (!menuOpen_ && !insightOpen_) PlayMessage(popup, PopupObject(), true);
    else SetActive(PopupObject(), true);
    // The buttons that the message names become the block mask, so the mask follows the popup: a
    // new message replaces it, and HidePopup clears it.
    SetBlocksFromText(message);
}

void InGameUIManager::HidePopup() {
    if (!PopupObject()) {
        SetupFault::Report(*this, "InGameUIManager without its popup");
        return;
    }
    PlayMessage(popup, PopupObject(), false);
    // With the flag cleared, closing a menu later does not bring the popup back in.
    popupShown_ = false;
    prompt_.shown = false;
    ClearBlocks();
}

// Pauses or resumes play for a popup that waits for a button. popupPause_ is set before the game
// is paused, because OnGamePaused reads it and then opens no pause menu over the popup. The button
// is kept for UpdatePopupPause, which resumes by itself only for 1 and 10; after another value the
// caller has to resume.
void InGameUIManager::SetPopupPause(bool pause, int button) {
    popupPause_ = pause;
    popupPauseArgument_ = button;
    if (GameManager* game = Singleton<GameManager>::get_ExistingInstance()) game->SetPaused(pause, true);
    SetModal(pause);
}

// The other block functions all end here, so listeners hear of a change once and are not told when
// the mask stays the same.
void InGameUIManager::SetBlockMask(int mask) {
    if (mask == blockMask_) return;
    blockMask_ = mask;
    Announce(GameEventId::InterfaceBlockMaskChanged);
}

void InGameUIManager::AddBlock(int button) { SetBlockMask(blockMask_ | int(InputButtonMask::BitFor(button))); }

void InGameUIManager::RemoveBlock(int button) {
    if (!InputButtonMask::IsSet(button, std::uint32_t(blockMask_))) return;
    SetBlockMask(int(InputButtonMask::ClearBit(button, std::uint32_t(blockMask_))));
}

void InGameUIManager::ClearBlocks() { SetBlockMask(0); }

// Bits are joined with or, so a button that the text names twice counts once. A text without
// buttons gives 0, which blocks nothing.
int InGameUIManager::PromptBlockMask(const std::string& text) {
    std::uint32_t mask = 0;
    for (const int button : ControlPromptText::GetPromptButtons(text)) mask |= InputButtonMask::BitFor(button);
    return static_cast<int>(mask);
}

// Starts from the buttons that the prompt markup names, then adds the actions whose names stand in
// the text as plain words. "Jump, Interact" is cut into the words Jump and Interact. A word must
// match a name in full and in the same case, so Jump2 does not count as Jump.
int InGameUIManager::ParseBlockNames(const std::string& text) {
    auto mask = static_cast<std::uint32_t>(PromptBlockMask(text));
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWordChar(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        // Starts at 1, so action 0 cannot be blocked by its name.
        for (int action = 1; action < kInputActionCount; ++action)
            if (InputActionName(action) == word) mask |= InputButtonMask::BitFor(action);
        at = end;
    }
    return static_cast<int>(mask);
}

// Reads prompt markup only, so an action name that appears in ordinary message text blocks
// nothing. SetBlocks, meant for lists, reads plain names as well.
void InGameUIManager::SetBlocksFromText(const std::string& text) {
    if (text.empty()) ClearBlocks();
    else SetBlockMask(PromptBlockMask(text));
}

void InGameUIManager::SetBlocks(const std::string& text, bool enable) {
    if (enable && !text.empty()) SetBlockMask(ParseBlockNames(text));
    else ClearBlocks();
}

// One flag and not a count: closing once ends the modal state, however many callers had opened it.
// The event goes out only on a change.
void InGameUIManager::SetModal(bool modal) {
    if (modal == modalOpen_) return;
    modalOpen_ = modal;
    Announce(GameEventId::InterfaceModalChanged);
}

// Opens the popup that waits for the second player or for a switch. inputPopupOpen_ is set before
// the game is paused, so that OnGamePaused does not put a pause menu over it and CanUnpause
// refuses the pause button.
void InGameUIManager::ShowInputPopup() {
    inputPopupOpen_ = true;
    PlayMessage(inputPopup, InputPopupObject(), true);
    // Comes after the popup's object has been activated, because this pass reaches active labels
    // only.
    if (const Ref<GameObject> object = InputPopupObject()) RelocaliseLabels(object->transform());
    // Until its close buttons have been up (then -1): the press that opened it may still read
    // as down, whatever the order of this update and the controllers'.
    inputPopupFrame_ = Time::frameCount();
    InputController* controller = InputWrapper::GetCurrentController();
    const bool keys = NamesKeys(controller);
    // With key bindings the name of the bound key is shown on its icon. On other devices the icon
    // is hidden and the prompt text is turned into that device's form.
    inputPopupKeyText_ = keys ? KeyName(controller, kSwitchButton) : ControlPromptText::ReplaceAll(kSwitchPromptText, false, false);
    SetActive(inputPopupKeyIcon, keys);
    if (inputPopupKeyLabel) inputPopupKeyLabel->set_text(inputPopupKeyText_);
    if (GameManager* game = Singleton<GameManager>::get_ExistingInstance()) game->SetPaused(true, true);
    SetModal(true);
    AddBlock(ActionId(kSwitchButton));
}

void InGameUIManager::HideInputPopup() {
    // Without this guard a stray call would resume a game that was paused for another reason.
    if (!inputPopupOpen_) return;
    inputPopupOpen_ = false;
    if (GameManager* game = Singleton<GameManager>::get_ExistingInstance()) game->SetPaused(false, true);
    PlayMessage(inputPopup, InputPopupObject(), false);
    SetModal(false);
    RemoveBlock(ActionId(kSwitchButton));
}

// Closes the input popup on a press of either player, after the waits of the pausing popup and of
// the insight notice have been looked at, which happens whether or not the input popup is open.
void InGameUIManager::UpdatePopupInput() {
    UpdatePopupPause();
    UpdateNoticeInput();
    if (!inputPopupOpen_) return;
    InputController* current = InputWrapper::GetCurrentController();
    InputController* second = InputWrapper::GetSecondPlayerController();
    constexpr InputAction kSecondPlayerButtons[] = {InputAction::Jump, InputAction::Action, InputAction::Interact, kSwitchButton};
    // A press counts once its buttons were up since the popup opened.
    if (inputPopupFrame_ >= 0) {
        // Say the popup opens with the switch button still down. Each frame in which a button is
        // held only returns here. The first frame with all of them up sets inputPopupFrame_ to -1
        // and returns as well, so a new press counts from the frame after that.
        bool held = current != nullptr && current->GetButton(kSwitchButton);
        for (const InputAction button : kSecondPlayerButtons) held = held || (second != nullptr && second->GetButton(button));
        if (!held) inputPopupFrame_ = -1;
        return;
    }
    // Any of the four buttons from the second player closes the popup without a switch. This is
    // looked at first, so when both players press in the same frame no switch happens.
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
            // A switch needs both characters present; with one of them missing the popup just
            // closes.
            if (game->GetCharacter(CharacterId::Girl) && game->GetCharacter(CharacterId::Fox)) game->SwitchCharacter(false);
        }
    }
}

void InGameUIManager::UpdatePopupPause() {
    if (!popupPause_) return;
    const InputController* first = InputWrapper::GetCurrentController();
    if (first == nullptr) return;
    // Button 1 must be pressed anew, while button 10 also counts when it is already held. Only the
    // current controller is asked, not the second player's.
    const bool release = (popupPauseArgument_ == 1 && first->GetButtonDown(1)) ||
                         (popupPauseArgument_ == 10 && (first->GetButtonDown(10) || first->GetButton(10)));
    if (release) SetPopupPause(false, 0);
}

// Announces an insight by name, and with stopTime also shows the hint and thumbnail and freezes
// the game until a button is pressed. An unknown id ends the call before anything appears or time
// stops.
void InGameUIManager::ShowInsightNotice(const std::string& insightId, bool stopTime) {
    if (InterfaceSuppressed()) return;
    InputController* controller = InputWrapper::GetCurrentController();
    const bool keys = NamesKeys(controller);
    SetActive(noticeKeyIcon, keys);
    if (noticeKeyLabel)
        noticeKeyLabel->set_text(keys ? KeyName(controller, InputAction::Pause) : ControlPromptText::ReplaceAll(kNoticeKeyText, false, false));
    // The catalogue is loaded when first needed; an empty one is taken as not loaded yet.
    if (Insight::GetCatalogue().empty()) Insight::LoadCatalogue();
    const InsightRecord* record = nullptr;
    for (const InsightRecord& insight : Insight::GetCatalogue())
        if (insight.Id == insightId) {
            record = &insight;
            break;
        }
    // Without a record there is no name to announce: the notice stays away.
    if (record == nullptr) {
        DebugLog::Log("InGameUIManager: no insight " + insightId + " to announce");
        return;
    }
    if (noticeRoot)
        if (const Ref<kits::widgets::UILabel> title = noticeRoot->GetComponentInChildren<kits::widgets::UILabel>(true))
            title->set_text(ControlPromptText::ReplaceAll(LocalisedText(kNoticeTitleKey), false, false) + kNoticeSeparator +
                            Upper(LocalisedText(record->TitleKey)) + kNoticeEnding);
    // True while the notice comes in. In that time UpdateTransitionMenuInput lets the menu button
    // open the pause menu straight from play.
    noticeShown_ = true;
    const Ref<kits::widgets::UITweener> rootTween = noticeRoot ? noticeRoot->GetComponent<kits::widgets::UITweener>() : Ref<kits::widgets::UITweener>();
    SetActive(noticeRoot, true);
    if (rootTween) {
        rootTween->ResetToBeginning();
        kits::widgets::EventDelegate done(this, &InGameUIManager::OnNoticeShown);
        // A one-shot handler removes itself after it has run. Otherwise each further notice would
        // add one more to the same tween.
        done.set_oneShot(true);
        rootTween->AddOnFinished(done);
        rootTween->PlayForward();
    } else {
        // Without a tween OnNoticeShown would never be called and the flag would stay set, so it
        // is cleared at once.
        noticeShown_ = false;
    }
    if (!stopTime) return;
    if (noticeHintLabel) ControlPromptText::SetLabelText(noticeHintLabel, false);
    if (noticeTween) {
        SetActive(noticeTween->gameObject(), true);
        noticeTween->ResetToBeginning();
        noticeTween->PlayForward();
    }
    // The picture is found by the record's Name, while the title above comes from its TitleKey;
    // the two need not agree.
    if (noticeThumbnail) noticeThumbnail->set_mainTexture(Resources::Load<Texture>(kThumbnailPrefix + record->Name + kThumbnailSuffix));
    Time::set_timeScale(0.0f);
    // Remembers that this notice stopped the time. UpdateNoticeInput and OnDestroy restore it only
    // when this is set, and CanUnpause refuses to resume while it is.
    noticeHoldsTime_ = true;
}

void InGameUIManager::OnNoticeShown() { noticeShown_ = false; }

void InGameUIManager::UpdateNoticeInput() {
    // Under the pause menu the skip waits: the resume restores the time scale the pause found,
    // so a skip taken behind the menu would run play there and freeze it again after.
    if (!noticeHoldsTime_ || GamePaused()) return;
    const InputController* first = InputWrapper::GetCurrentController();
    if (first == nullptr) return;
    if (!(first->GetButtonDown(kNoticeSkipButton) || first->GetButtonDown(InputAction::Jump) || first->GetButtonDown(InputAction::Pause)))
        return;
    // Time runs again at once and does not wait for the hint to finish going out.
    if (noticeTween) noticeTween->PlayReverse();
    noticeHoldsTime_ = false;
    Time::set_timeScale(1.0f);
}

// The object passed along is not used. This form always stops the time, while the one below lets
// its flag decide.
void InGameUIManager::ShowPrompt(const std::string& name, const Ref<Object>&) {
    lastPrompt_ = name;
    lastPromptFlag_ = true;
    ShowInsightNotice(name, true);
}

void InGameUIManager::ShowPrompt(const std::string& name, bool flag) {
    lastPrompt_ = name;
    lastPromptFlag_ = flag;
    ShowInsightNotice(name, flag);
}

void InGameUIManager::ShowHintCard(bool show) {
    // Kept even when the content has no hint card, so the state can still be read.
    cardShown_ = show;
    if (!hintCard) return;
    if (const Ref<kits::widgets::UILabel> label = hintCard->GetComponentInChildren<kits::widgets::UILabel>(true)) {
        SetLabelFont(label);
        const bool joystick = ControlPromptText::DeviceOf(InputWrapper::GetCurrentController()) == PromptDevice::GameController;
        ControlPromptText::SetLabelText(label, joystick);
    }
    const Ref<kits::widgets::UITweener> tween = hintCard->GetComponent<kits::widgets::UITweener>();
    if (show) {
        if (dimTween) dimTween->PlayForward();
        PlayMessage(tween, hintCard, true);
        return;
    }
    PlayMessage(tween, hintCard, false);
    // In a paused game the dimmer stays, because the menu on top still needs it; CloseMenus takes
    // it back later.
    if (dimTween && !GamePaused()) dimTween->PlayReverse();
}

// Besides timing the card, this decides when a pause may open the pause menu: pauseMenuOnPause_
// becomes true when the card ends, or at once when the feature switch is on or a panel is already
// open. Until then, OnGamePaused opens nothing unless content set the flag from the start.
void InGameUIManager::SetHintTimer(bool show, float seconds) {
    if (FeatureQuery::IsSwitchOn()) {
        pauseMenuOnPause_ = true;
        return;
    }
    if (show) {
        if (MenuPanel::IsAnyPanelOpen()) {
            pauseMenuOnPause_ = true;
            return;
        }
        cardSeconds = seconds;
        // A running timer is not started again, only its length changes. A card begun with 5
        // seconds and asked for again with 8 after 3 seconds ends 8 seconds after its first start,
        // not 11.
        if (!cardTimer_.IsRunning()) cardTimer_.Start();
        return;
    }
    cardTimer_.Stop();
    ShowHintCard(false);
    pauseMenuOnPause_ = true;
}

// Picks the label's font from its LabelFontStyle: style 0, or no style component at all, gives the
// default font, 1 gives fontStyle1, and any other number gives fontOther. With useDynamicFont set
// the bitmap font is removed instead and the text set in bold.
void InGameUIManager::SetLabelFont(const Ref<kits::widgets::UILabel>& label) {
    if (!label) return;
    const InGameUIFonts* fonts = InGameUIFonts::OfManager();
    const Ref<LabelFontStyle> style = label->GetComponent<LabelFontStyle>();
    if (style && style->useDynamicFont) {
        // The kit's labels keep their own true-type font; the kept ones are the screen texts'.
        label->set_bitmapFont({});
        label->set_fontStyle(kits::widgets::FontStyle::Bold);
        return;
    }
    // Without a registered manager there is no font set, and the label keeps what it has.
    if (fonts == nullptr) return;
    if (style) label->set_trueTypeFont({});
    const int number = style ? style->style : 0;
    label->set_bitmapFont(number == 0 ? fonts->fontDefault : number == 1 ? fonts->fontStyle1 : fonts->fontOther);
}

void InGameUIManager::RelocaliseLabels(const Ref<Component>& component) {
    if (!component) return;
    for (const Ref<kits::widgets::UILabel>& label : component->gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(false))
        ControlPromptText::SetLabelText(label, false);
}

// Stretches a widget over an ancestor counted from itself: levels 1 is its parent, 3 its parent's
// parent's parent. If the hierarchy ends before that, nothing is changed.
void InGameUIManager::AnchorToParent(const Ref<kits::widgets::UIWidget>& widget, int levels) {
    if (!widget) return;
    Ref<Transform> target = widget->transform();
    for (int i = 0; i < levels && target; ++i) target = target->parent();
    if (!target) return;
    widget->SetAnchor(target);
    // Relative 0 and 1 are the two opposite edges of the target, so the widget covers its full
    // width and height. The absolute distances are not set here.
    widget->leftAnchor.relative = 0.0f;
    widget->rightAnchor.relative = 1.0f;
    widget->bottomAnchor.relative = 0.0f;
    widget->topAnchor.relative = 1.0f;
    widget->ResetAnchors();
}

// Clears the screen for an insight. The popup and the loading screen are hidden by alpha and not
// switched off, so their tweens and active states stay as they were and OnInsightClosed can bring
// them back.
void InGameUIManager::OnInsightShown() {
    if (insightOverlay) insightOverlay->set_alpha(1.0f);
    insightOpen_ = true;
    if (const Ref<GameObject> object = PopupObject())
        if (const Ref<kits::widgets::UIWidget> widget = object->GetComponent<kits::widgets::UIWidget>()) {
            // The popup may be partly faded at this moment, so its alpha is kept and given back
            // later, rather than set to 1.
            savedPopupAlpha_ = widget->alpha();
            widget->set_alpha(0.0f);
        }
    if (subtitleLabel) subtitleLabel->set_text("");
    // The dialog manager may have been given another label than this interface's own, and that one
    // has to be emptied too.
    if (DialogManager* dialog = GameRoot::Find<DialogManager>())
        if (const Ref<kits::widgets::UILabel> label = dialog->get_Label(); label && label != subtitleLabel) label->set_text("");
    if (loadingScreen) loadingScreen->set_alpha(0.0f);
}

void InGameUIManager::OnInsightClosed() {
    insightOpen_ = false;
    if (insightOverlay)
        if (const Ref<kits::widgets::UITweener> tween = insightOverlay->GetComponent<kits::widgets::UITweener>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    if (const Ref<GameObject> object = PopupObject())
        if (const Ref<kits::widgets::UIWidget> widget = object->GetComponent<kits::widgets::UIWidget>()) widget->set_alpha(savedPopupAlpha_);
    if (subtitleLabel) subtitleLabel->set_text("");
    if (DialogManager* dialog = GameRoot::Find<DialogManager>())
        if (const Ref<kits::widgets::UILabel> label = dialog->get_Label(); label && label != subtitleLabel) label->set_text("");
    // The loading screen comes back only if a load or transition is still going on; otherwise its
    // alpha stays at 0.
    if (loadingScreen && IsBusy()) loadingScreen->set_alpha(1.0f);
}

void InGameUIManager::ShowFixedLoadingContent() {
    if (const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>()) save->UnlockInsight(kFixedLoadingInsightId, false, true);
    // The two layouts lie in the same loading screen and are told apart by alpha alone, so they
    // must be set together: one at 1 and the other at 0.
    if (loadingInsightLayout) loadingInsightLayout->set_alpha(1.0f);
    if (loadingPlainLayout) loadingPlainLayout->set_alpha(0.0f);
    const auto keyed = [](const Ref<kits::widgets::UILabel>& label, const char* key) {
        if (!label) return;
        if (const Ref<LocalizedLabel> localized = label->GetComponent<LocalizedLabel>()) localized->set_Key(key);
        // The text is also written directly, so a label without a LocalizedLabel shows the right
        // words too.
        label->set_text(LocalisedText(key));
    };
    keyed(loadingInsightTitle, kFixedLoadingTitleKey);
    keyed(loadingInsightSubtitle, kFixedLoadingSubtitleKey);
    if (loadingThumbnail) loadingThumbnail->set_mainTexture(Resources::Load<Texture>(kFixedLoadingThumbnail));
    if (loadingInsightLayout)
        if (const Ref<kits::widgets::UITweener> tween = loadingInsightLayout->GetComponent<kits::widgets::UITweener>()) tween->PlayForward();
}

void InGameUIManager::HideLoadingInsightLayout() {
    if (loadingInsightLayout)
        if (const Ref<kits::widgets::UITweener> tween = loadingInsightLayout->GetComponent<kits::widgets::UITweener>()) tween->PlayReverse();
}

bool InGameUIManager::get_PauseMenuSuppressed() { return PauseMenuSuppressed(); }
void InGameUIManager::set_PauseMenuSuppressed(bool suppressed) { PauseMenuSuppressed() = suppressed; }

void InGameUIManager::ShowCheckpointIndicator(bool useImageB) {
    if (!checkpointIndicator || InterfaceSuppressed()) return;
    checkpointIndicator->set_mainTexture(useImageB ? checkpointImageB : checkpointImageA);
    const Ref<GameObject> indicator = checkpointIndicator->gameObject();
    // The first tween is the indicator's own (it fades it in and out).
    if (const Ref<kits::widgets::UITweener> tween = indicator->GetComponent<kits::widgets::UITweener>()) {
        // A tween that has already played stands at its end. Without the reset a second checkpoint
        // would show nothing.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (const Ref<kits::widgets::TweenRotation> spin = indicator->GetComponent<kits::widgets::TweenRotation>()) {
        // Loops from 0 to 180 degrees and then jumps back to 0, so the turn looks unbroken only
        // with an image that is the same after half a turn.
        spin->style = kits::widgets::TweenStyle::Loop;
        spin->ResetToBeginning();
        spin->from = Vector3(0, 0, 0);
        spin->to = Vector3(0, 0, 180);
        spin->PlayForward();
    }
}

}  // namespace game

// ---- Pause, menus and level transitions ----

namespace game {

namespace {

// Null when there is no game manager, so each user below checks the result before calling it.
GameManager* Game() { return Singleton<GameManager>::get_ExistingInstance(); }

bool ButtonDown(const InputController* controller, int id) { return controller != nullptr && controller->GetButtonDown(id); }

// Runs from the last child to the first, because detaching one moves the later ones down. Each
// child is detached before it is destroyed, so the root is empty at once, whenever the destruction
// itself takes effect.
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

void ShowKeyText(const Ref<kits::widgets::UILabel>& label, const std::string& key) {
    if (!label) return;
    if (const Ref<LocalizedLabel> keyed = label->GetComponent<LocalizedLabel>()) keyed->set_Key(key);
    label->set_text(LocalisedText(key));
}

}  // namespace

// The hint card's timer stops after its seconds; the HUD element goes after its own.
void InGameUIManager::UpdateTimers() {
    if (cardTimer_.IsRunning() && cardTimer_.HasElapsed(cardSeconds)) cardTimer_.Stop();
    if (hudTimer_.IsRunning() && hudTimer_.HasElapsed(hudSeconds)) HideHudElement();
}

void InGameUIManager::UpdatePauseButton() {
    const auto pauseDown = [](const auto& controller) {
        return ButtonDown(controller, kPauseButton) || ButtonDown(controller, kBoundPauseButton);
    };
    const bool firstDown = pauseDown(InputWrapper::GetCurrentController());
    const bool secondDown = pauseDown(InputWrapper::GetSecondPlayerController());
    // An open quit question keeps the pause button from acting, and so does a resume made earlier
    // in this frame, whose press would otherwise pause the game again.
    if (!(firstDown || secondDown) || quitPanel_ || resumedThisFrame_) return;
    // A child panel or a dialog over a menu panel takes the press as its own Back: it returns to
    // the panel that opened it instead of the game resuming under it.
    if (MenuPanel::IsChildOrDialogOpen()) return;
    // So does a page over the title that goes back on the pause button.
    if (const MenuPanelRef top = panelStack && panelStack->Count() > 0 ? panelStack->Top() : MenuPanelRef())
        if (const auto* page = dynamic_cast<const StackScreen*>(top.get()); page && page->pauseButtonIsBack) return;
    // From the game's state rather than inverted: a press the game refuses (mid-transition,
    // or the other player's) must not turn the next press around.
    const GameManager* game = Game();
    pauseToggle_ = game == nullptr || !game->IsPaused();
    // When both players press in the same frame the press counts as the first player's.
    TogglePause(firstDown);
}

// Pauses or asks to resume, depending on pauseToggle_, which has to be set before the call.
// Pausing is possible only from the playing state. Resuming does not happen here directly: the
// open panels are first asked whether they hold unsaved changes.
void InGameUIManager::TogglePause(bool firstPlayer) {
    GameManager* game = Game();
    if (game == nullptr) return;
    if (pauseToggle_) {
        if (game->get_State() == PlayState::Playing) game->SetPaused(true, firstPlayer);
        return;
    }
    if (!game->IsPaused()) return;
    // Only the controller that paused resumes with the button.
    if (game->get_PausedWithMenu() != firstPlayer) return;
    if (!CanUnpause()) return;
    // With a dialog flagged as open the panels are not asked again: the flag is cleared and play
    // resumes.
    if (dialogOpen()) {
        dialogOpen() = false;
        game->SetPaused(false, true);
        return;
    }
    GameEventArgs question;
    // The reply comes back as an event of its own in OnPanelChangesAnswer. Until then the game
    // stays paused.
    EventManager::Raise(kPanelChangesQuery, gameObject(), &question);
}

bool InGameUIManager::CanUnpause() const {
    // An open modal popup keeps the game paused until it is answered.
    return !(insightOpen_ || inputPopupOpen_ || popupPause_ || noticeHoldsTime_ || developerOverlayShown_ ||
             MenuFlowController::IsPopupOpen());
}

// Opens the pause menu for a pause that has no screen of its own yet. The flags in the first check
// belong to menus and popups that pause the game themselves and set their flag beforehand.
void InGameUIManager::OnGamePaused() {
    if (transitionMenuOpen_ || menuOpen_ || inputPopupOpen_ || popupPause_ || !pauseMenuOnPause_) return;
    if (get_PauseMenuSuppressed()) return;
    // True only around the call, so OpenPauseMenu can tell a pause of running play from a menu
    // opened on the title. ResumeGame later depends on the difference.
    pausingPlay_ = true;
    OpenPauseMenu();
    pausingPlay_ = false;
}

// Makes a page but does not push it; the caller does that. Unlike PushPage, which reports and
// returns null, it throws when the prefab or its StackScreen is missing, with the text the caller
// gives.
Ref<StackScreen> InGameUIManager::InstantiateMenuPage(const Ref<GameObject>& prefab, const char* missingScreen) {
    if (!prefab) throw InvalidOperationException(missingScreen);
    const Ref<GameObject> page = Object::Instantiate(prefab).As<GameObject>();
    if (panelRoot) page->transform()->SetParent(panelRoot, false);
    AttachPagesToUiCamera();
    const Ref<StackScreen> screen = page->GetComponent<StackScreen>();
    if (!screen) throw InvalidOperationException(missingScreen);
    return screen;
}

void InGameUIManager::AttachPagesToUiCamera() {
    // The pages' canvas stands in front of the camera that paints the interface's widgets, so
    // that the widget popups over it stay on top; each level brings its own camera (none: the
    // canvas paints over everything).
    const Ref<Canvas> canvas = panelRoot ? panelRoot->gameObject()->GetComponent<Canvas>() : Ref<Canvas>();
    // A canvas that already has a camera is left alone, which makes the call cheap enough for
    // every frame. When a level takes its camera away and the canvas has none, the next call finds
    // the new one.
    if (!canvas || canvas->renderMode() != RenderMode::ScreenSpaceCamera || canvas->worldCamera()) return;
    if (const Ref<kits::widgets::UICamera> ui = kits::widgets::UICamera::FindCameraForLayer(canvas->gameObject()->layer()))
        canvas->set_worldCamera(ui->GetComponent<Camera>());
}

void InGameUIManager::OpenPauseMenu() {
    // An interface without a pause menu has nothing to show.
    if (!pauseMenuPrefab) {
        DebugLog::Log("InGameUIManager: no pause menu prefab");
        return;
    }
    menuOpen_ = true;
    // Widgets left over from an earlier menu go first, so the new page does not open over them.
    DestroyChildren(menuRoot);
    Insight::LoadCatalogue();
    const Ref<StackScreen> page = InstantiateMenuPage(pauseMenuPrefab, kPauseMenuWithoutScreen);
    if (!panelStack) {
        SetupFault::Report(*this, "InGameUIManager without its panel stack");
        return;
    }
    // Set from the mark that OnGamePaused and OnLocalPlayerRemoved put around this call: opened
    // from elsewhere, the menu has no paused play behind it.
    pauseMenuWithoutPlay_ = !pausingPlay_;
    panelStack->Push(page.get(), PanelAnimation::Both);
    pauseMenuPage_ = page;
    // The popup goes out but popupShown_ stays true, and that is how CloseMenus knows to bring it
    // back in.
    if (popupShown_ && popup) popup->PlayReverse();
    PauseAmbient(true);
}

// Takes down what OpenPauseMenu and BuildTransitionMenu put up, and is the common end for
// resuming, a ready level and a failed load. It does not resume the game, so callers do that
// themselves. With nothing open it finds no page to remove.
void InGameUIManager::CloseMenus() {
    HideMenuPanels(menuRoot);
    // The pause page's own menu panels go with it (widgets fade apart from the page's canvas).
    if (pauseMenuPage_) HideMenuPanels(pauseMenuPage_->transform());
    transitionMenuOpen_ = false;
    if (dimTween) dimTween->PlayReverse();
    HideDeveloperWidget();
    if (popupShown_ && popup) popup->PlayForward();
    PauseAmbient(false);
    menuOpen_ = false;
    // The page the pause menu pushed leaves the stack wherever it lies, and no other page does:
    // a title screen under it stays.
    if (pauseMenuPage_ && panelStack) {
        const MenuPanelRef pushed(pauseMenuPage_.get());
        // Searched from the top down. With a title, the pause page and a quit page on the stack,
        // index 2 does not match, index 1 does and is removed, and the title and the quit page
        // stay.
        for (int i = panelStack->Count() - 1; i >= 0; --i) {
            if (panelStack->panels[size_t(i)] != pushed) continue;
            panelStack->RemoveAt(i, PanelAnimation::Both);
            break;
        }
    }
    // Cleared whether or not the page was found on the stack, so CloseMenusWhenRunning does not
    // close the same menu again.
    pauseMenuPage_ = {};
    Resources::UnloadUnusedAssets();
}

void InGameUIManager::ResumeGame() {
    // A pause menu opened without a pause of play (the title's Menu) has no play to resume: the
    // menu only closes.
    const bool noPlay = menuOpen_ && pauseMenuWithoutPlay_;
    // Uses noPlay, which is worked out before CloseMenus, because that call clears menuOpen_.
    if (GameManager* game = Game(); game != nullptr && !noPlay) game->SetPaused(false, true);
    CloseMenus();
    resumedThisFrame_ = true;
}

// Catches a game that resumed by another way than ResumeGame. OnPanelChangesAnswer, for one, only
// lifts the pause, and the menu is then closed here. During a level transition the game is not
// paused but a menu may be open on purpose, so nothing is closed.
void InGameUIManager::CloseMenusWhenRunning() {
    const GameManager* game = Game();
    if ((game != nullptr && game->IsPaused()) || levelTransition_) return;
    // The pause menu the interface built; the menu flag alone (set by the menus' owners) is
    // left to them.
    if (menuOpen_ && pauseMenuPage_.IsSet()) {
        CloseMenus();
        InputWrapper::SetMenuInputMode(false);
    }
    if (transitionMenuOpen_) {
        CloseTransitionMenu();
        InputWrapper::SetMenuInputMode(false);
    }
}

// Opens one of two menus: during a level transition the transition page, otherwise the normal
// pause menu together with a pause of the game. transitionMenuOpen_ is set first and stops a
// second call as well as a second menu from OnGamePaused.
void InGameUIManager::BuildTransitionMenu(bool firstPlayer) {
    if (transitionMenuOpen_) return;
    transitionMenuOpen_ = true;
    if (IsBusy()) {
        if (!levelTransition_ || !transitionMenuAllowed_) return;
        menuOpenedByFirstPlayer_ = firstPlayer;
        Insight::LoadCatalogue();
        const Ref<StackScreen> page = InstantiateMenuPage(transitionMenuPrefab, kTransitionMenuWithoutScreen);
        if (panelStack) panelStack->Push(page.get(), PanelAnimation::Both);
        // An open popup menu is made invisible and not destroyed; CloseTransitionMenu sets its
        // alpha back to 1.
        SetWidgetAlpha(menuWidget_, 0.0f);
    } else {
        menuOpen_ = true;
        DestroyChildren(menuRoot);
        Insight::LoadCatalogue();
        const Ref<StackScreen> page = InstantiateMenuPage(pauseMenuPrefab, kPauseMenuWithoutScreen);
        if (panelStack) {
            pauseMenuWithoutPlay_ = false;
            panelStack->Push(page.get(), PanelAnimation::Both);
            pauseMenuPage_ = page;
        }
        if (popupShown_ && popup) popup->PlayReverse();
        // The game is paused after menuOpen_ was set, so the pause event finds a menu already open
        // and adds no other.
        if (GameManager* game = Game()) game->SetPaused(true, true);
    }
    PauseAmbient(true);
}

void InGameUIManager::CloseTransitionMenu() {
    transitionMenuOpen_ = false;
    SetWidgetAlpha(menuWidget_, 1.0f);
    // Within a transition the ambient sound stays paused.
    if (levelTransition_) return;
    PauseAmbient(false);
    StopAmbientLoop(true);
}

void InGameUIManager::UpdateTransitionMenuInput() {
    const ZoneManager* zones = ZoneManager::Get();
    // Needs a level that is loaded or being loaded; on the title, with neither, these buttons open
    // nothing.
    if (zones == nullptr || !(ZoneManager::get_LoadedLevel() > 0 || zones->get_LoadingLevelIndex() > 0)) return;
    if (menuOpen_ || inputPopupOpen_ || popupPause_) return;
    const GameManager* game = Game();
    // In a paused game only the player who paused is listened to, otherwise the first player.
    const bool firstPlayer = game != nullptr && game->IsPaused() ? game->get_PausedWithMenu() : true;
    const InputController* controller = firstPlayer ? InputWrapper::GetCurrentController() : InputWrapper::GetSecondPlayerController();
    if (!IsBusy()) {
        // Outside a load the menu opens this way only while an insight notice is coming in. At
        // other times the pause button does that work.
        if (!noticeShown_) return;
        // The first player may use either of two buttons here, the second player only the one they
        // share.
        const bool down = firstPlayer ? ButtonDown(controller, kNoticeMenuButton) || ButtonDown(controller, kTransitionMenuButtonA)
                                      : ButtonDown(controller, kTransitionMenuButtonA);
        if (down) BuildTransitionMenu(firstPlayer);
        return;
    }
    if (ButtonDown(controller, kTransitionMenuButtonA) || ButtonDown(controller, kTransitionMenuButtonB)) BuildTransitionMenu(firstPlayer);
}

void InGameUIManager::DestroyPopupMenu() {
    if (!menuWidget_) return;
    const Ref<GameObject> widget = menuWidget_;
    // The member is cleared before the widget is destroyed, so a second call that comes in
    // meanwhile finds nothing left to destroy.
    menuWidget_ = {};
    kits::widgets::WidgetTools::Destroy(widget);
}

void InGameUIManager::OpenQuitPanel() {
    // One question at a time: a second Quit while it is up asks nothing more.
    if (quitPanel_) return;
    const Ref<StackScreen> page = PushPage(quitPanelPrefab, PanelAnimation::In);
    if (!page) return;
    // Kept so that a second request, and the pause button, can see that the question is up.
    quitPanel_ = page->gameObject();
    const Ref<ConfirmDialog> dialog = page->GetComponent<ConfirmDialog>();
    if (!dialog) {
        SetupFault::Report(*this, "InGameUIManager: the quit page " + quitPanelPrefab->name() + " is not a confirmation dialog");
        return;
    }
    dialog->get_Confirmed().AddListener([self = Ref<InGameUIManager>(this)] {
        // The manager may be gone by the time the player answers, so the captured reference is
        // tested first.
        if (self) self->Quit();
    });
}

void InGameUIManager::Quit() { Application::Quit(); }

void InGameUIManager::ShowLocalAchievements() {
    if (!achievementsScreenPrefab) {
        DebugLog::Log("InGameUIManager: no local achievements screen");
        return;
    }
    PushPage(achievementsScreenPrefab, PanelAnimation::In);
}

// Holds the game under the pause menu when a player's controller goes, then puts the notice about
// it on top. In a menu, during a load or without a pause menu prefab only the notice is pushed.
void InGameUIManager::OnLocalPlayerRemoved() {
    // The game leaving a level takes its players away itself: no controller went.
    if (GameManager::get_ResettingPlayers()) return;
    GameManager* game = Game();
    // Without a pause menu to show the game is not held.
    if (!menuOpen_ && game != nullptr && !IsBusy() && pauseMenuPrefab) {
        pausingPlay_ = true;
        OpenPauseMenu();
        pausingPlay_ = false;
        // Paused after the menu is open: OnGamePaused then finds menuOpen_ set and does not open a
        // second one.
        game->SetPaused(true, true);
    }
    if (controllerRemovedPrefab) PushPage(controllerRemovedPrefab, PanelAnimation::In);
}

// Ends what TogglePause began. With unsaved changes the game stays paused and a confirmation is
// shown; without them play resumes, and the pause menu is closed by CloseMenusWhenRunning.
// Arguments of another type are ignored.
void InGameUIManager::OnPanelChangesAnswer(GameEventArgs* args) {
    Ref<MenuPanel> panel;
    bool pendingChanges = false;
    if (!ReadPanelAnswer(args, panel, pendingChanges)) return;
    if (pendingChanges) {
        ShowConfirmDialog(panel);
        return;
    }
    if (GameManager* game = Game()) game->SetPaused(false, true);
    dialogOpen() = false;
}

// ---- Level transitions ----

bool InGameUIManager::TryExitNow() {
    const ZoneManager* zones = ZoneManager::Get();
    if ((zones == nullptr || zones->get_LoadingLevelIndex() <= 0) && !levelTransition_) return true;
    exitRequested_ = true;
    return false;
}

// Starts one coroutine for each category. The level events stop all running coroutines before they
// call it, so a fade up and a fade down do not pull at the same category together.
void InGameUIManager::FadeAmbience(float target) {
    for (const char* category : kAmbientCategories)
        StartCoroutine(AudioCategoryFade::Run(AudioCategoryFade::Create(category, target, kAmbientFadeSeconds)));
}

void InGameUIManager::PauseAmbient(bool pause) {
    if (pause) kits::audio::AudioController::PauseById(kAmbientAudioName);
    else kits::audio::AudioController::UnpauseById(kAmbientAudioName);
}

void InGameUIManager::StopAmbientLoop(bool stop) {
    // Passing false does nothing; it does not start the loop again.
    if (stop) kits::audio::AudioController::StopById(kAmbientLoopAudioName);
}

void InGameUIManager::OnLevelLoadStarted(GameEventArgs* args) {
    // Arguments of another type leave the id at -1. ShowLoadingScreen then clears the page stack
    // but brings up no screen.
    const auto* zone = dynamic_cast<const ZoneEventArgs*>(args);
    int levelId = zone != nullptr ? zone->get_ZoneId() : -1;
    // The zone manager's load event carries the build index it loads: the loading screen shows
    // the level record of that build index (the demo, build index 0, is level 1).
    if (ZoneManager* zones = ZoneManager::Get(); zones != nullptr && levelId >= 0)
        if (const LevelRecord* record = zones->FindLevelByBuildIndex(levelId)) levelId = record->id;
    ShowLoadingScreen(true, levelId);
    if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->Stop();
    StopAllCoroutines();
    FadeAmbience(1.0f);
}

void InGameUIManager::ShowLoadingScreen(bool show, int levelId) {
    // Cleared in both directions, so pages of the level being left do not stay over the loading
    // screen, nor the level-ready page over the new level.
    if (panelStack) panelStack->Clear();
    if (!show) {
        // The screen is sent out by its tween and not switched off here.
        if (loadingScreen) PlayTween(loadingScreen->gameObject(), false);
        InputWrapper::SetMenuInputMode(false);
        loadingScreenShown_ = false;
        return;
    }
    if (levelId < 0) return;
    loadingTimer_.Start();
    transitionTimer_.Start();
    if (subtitleLabel) {
        if (const Ref<LocalizedLabel> keyed = subtitleLabel->GetComponent<LocalizedLabel>()) keyed->set_Key("");
        subtitleLabel->set_text("");
    }
    if (loadingScreen) {
        loadingScreen->gameObject()->SetActive(true);
        PlayTween(loadingScreen->gameObject(), true);
    }
    // The level's texts are filled in after the screen is active but before the waiting page goes
    // on top.
    FillLoadingScreen(levelId);
    // The page waits for the player to go on into the ready level.
    if (loadingPanelPrefab) PushPage(loadingPanelPrefab, PanelAnimation::Both);
    InputWrapper::SetMenuInputMode(true);
    loadingScreenShown_ = true;
}

// Fills one of two layouts from the level's record: the one with an insight, a title and a
// thumbnail, or the plain one when the record names no insight or the feature switch is on.
// Without a save manager, a valid id or a record, the layouts stay as they were.
void InGameUIManager::FillLoadingScreen(int levelId) {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    if (!save) return;
    save->UnlockInsight(kLoadingInsightId, false, true);
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || levelId <= 0) return;
    const LevelRecord* record = nullptr;
    for (const LevelRecord& level : zones->get_Levels())
        if (level.id == levelId) {
            record = &level;
            break;
        }
    if (record == nullptr) {
        DebugLog::Log("InGameUIManager: no level record " + std::to_string(levelId));
        return;
    }
    auto setAlpha = [](const Ref<kits::widgets::UIWidget>& widget, float alpha) {
        if (widget) widget->set_alpha(alpha);
    };
    if (record->insightId.empty() || FeatureQuery::IsSwitchOn()) {
        setAlpha(loadingInsightLayout, 0.0f);
        setAlpha(loadingPlainLayout, 1.0f);
        ShowKeyText(loadingPlainTitle, record->titleText);
        ShowKeyText(loadingPlainSubtitle, record->bodyText);
        return;
    }
    setAlpha(loadingInsightLayout, 1.0f);
    setAlpha(loadingPlainLayout, 0.0f);
    ShowKeyText(loadingInsightTitle, record->titleText);
    ShowKeyText(loadingInsightSubtitle, record->bodyText);
    // An insight id that the catalogue does not hold leaves the thumbnail unchanged; the texts
    // have already been set by then.
    for (const InsightRecord& insight : Insight::GetCatalogue()) {
        if (insight.Id != record->insightId) continue;
        if (loadingThumbnail) {
            loadingThumbnail->set_mainTexture(Resources::Load<Texture>(kThumbnailPrefix + insight.Name + kThumbnailSuffix));
            loadingThumbnail->gameObject()->SetActive(true);
        }
        break;
    }
}

// Starts the hold between a loaded level and play. The pause is lifted first, since resuming
// restores an earlier time scale, and only later is the scale set to 0; the other way round the
// hold would be lost. The insight of the new level is unlocked at the end.
void InGameUIManager::OnLevelReady(GameEventArgs* args) {
    GameManager* game = Game();
    if (game != nullptr) game->SetPaused(false, true);
    InputWrapper::SetMenuInputMode(true);
    // From here CloseMenusWhenRunning leaves menus alone and TryExitNow puts off leaving, until
    // OnZoneEntered clears the flag.
    levelTransition_ = true;
    CloseMenus();
    menuOpen_ = false;
    ClearOpenMenuPanels();
    Time::set_timeScale(0.0f);
    transitionTimer_.Stop();
    loadingTimer_.Stop();
    if (FeatureQuery::IsSwitchOn()) {
        // With the feature switch on, BuildTransitionMenu opens no transition page during the
        // hold, and the input block is not announced.
        transitionMenuAllowed_ = false;
    } else {
        transitionMenuAllowed_ = true;
        EventManager::Raise(GameEventId::InterfaceInputBlocked, gameObject());
    }
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    ZoneManager* zones = ZoneManager::Get();
    if (!save || zones == nullptr) return;
    const auto* zone = dynamic_cast<const ZoneEventArgs*>(args);
    const int levelId = zone != nullptr ? zone->get_ZoneId() : -1;
    // The event's id is matched against level ids here, without the change from build index made
    // when the load started. Without a usable id the current zone's is taken.
    const int wanted = levelId > 0 ? levelId : zones->get_CurrentZoneId();
    std::string insight;
    for (const LevelRecord& level : zones->get_Levels())
        if (level.id == wanted) {
            insight = level.insightId;
            break;
        }
    save->UnlockInsight(insight, true, false);
}

void InGameUIManager::OnLevelWasLoaded(int) {
    // The level let in after its ready point starts with its characters entering their first
    // zone, which only the physics steps notice: time runs again from here (the transition stays
    // busy until the zone is entered), else the zone change that ends the hold would never come.
    if (levelTransition_) Time::set_timeScale(1.0f);
}

// Ends the hold: time runs, the popup menu and the loading screen go, and the ambience fades the
// other way. The running coroutines are stopped first, so the fade started with the load cannot
// work against the new one.
void InGameUIManager::OnZoneEntered() {
    levelTransition_ = false;
    Time::set_timeScale(1.0f);
    DestroyPopupMenu();
    ShowLoadingScreen(false, -1);
    StopAllCoroutines();
    FadeAmbience(0.0f);
    if (exitRequested_) {
        // Cleared before the load starts, so the request is carried out once and does not throw
        // the player out of the next level too.
        exitRequested_ = false;
        Application::LoadLevel(1);
    }
}

// ---- What the menu panels are asked (wired to their operations as they come) ----

// The question and answer are the menu panels' own events.
static_assert(InGameUIManager::kPanelChangesQuery == MenuPanelEvents::PanelChangesQuery);
// If the ids ever drift apart the build stops here, instead of the panels' answer silently going
// unheard and the game staying paused.
static_assert(InGameUIManager::kPanelChangesAnswer == MenuPanelEvents::PanelChangesAnswer);

// Reaches active panels only, and null is accepted for a root that the content does not have.
void InGameUIManager::HideMenuPanels(const Ref<Transform>& root) {
    if (!root) return;
    // Each panel removes itself once its hide tween has run.
    for (const Ref<MenuPanel>& panel : root->gameObject()->GetComponentsInChildren<MenuPanel>(false))
        if (panel) panel->Hide(true);
}

void InGameUIManager::ClearOpenMenuPanels() { MenuPanel::ClearOpenPanels(); }

// Returns false for arguments of another type and then leaves both outputs untouched, so they may
// be read only after true.
bool InGameUIManager::ReadPanelAnswer(GameEventArgs* args, Ref<MenuPanel>& panel, bool& pendingChanges) {
    const auto* answer = dynamic_cast<MenuPanelEventArgs*>(args);
    if (answer == nullptr) return false;
    panel = answer->get_Panel();
    pendingChanges = answer->get_HasChanges();
    return true;
}

void InGameUIManager::ShowConfirmDialog(const Ref<MenuPanel>& panel) {
    MenuPanel::ShowDialog(panel, confirmDialogPrefab, confirmTitleKey, confirmTextKey);
}

void InGameUIManager::BackToParentMenuPanel() { MenuPanel::BackToParent(); }

}  // namespace game
