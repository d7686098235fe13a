/*
 * Holds the in-game interface together as one scene component that other systems reach through
 * links and game events. Awake registers it, applies fonts and prompts once and fills the links;
 * Start makes the numbered console variables; OnDestroy gives back held time, registration and
 * links. Game events are handed to the parts for transitions and menus, which work on the scene
 * objects reflected here. Update runs its steps in a fixed order: waiting messages, developer
 * commands, popups, save commands, then menus and timers, and a shown developer overlay cuts the
 * frame short. Its own pages go through PushPage onto one panel stack.
 */
#include "game/frontend/ingame/InGameUIManager.h"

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
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/frontend/OptionPages.h"
#include "game/state/Insight.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/frontend/menus/TitleScreens.h"
#include "game/ui/panels/LabelFontStyle.h"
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
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneEventArgs.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTables.h"
#include "game/frontend/ingame/InGameUIMessageTools.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "game/ui/stack/PageCopy.h"
#include "game/ui/stack/StackScreen.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using namespace ingameui;

namespace {

// Shared by every manager of the run, not kept per object: a second manager finds the fonts
// already applied. The Reset hook below puts the flags back to false.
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
    // Does not own the manager; EmptyLinks compares against it and sets it back to null as that
    // manager goes.
    static const InGameUIManager* linked = nullptr;
    return linked;
}

Ref<InGameUIManager> Registered() { return GameRoot::Find<InGameUIManager>(); }

void EmptyLinks(const InGameUIManager* manager);

// The neighbours that are not below the interface ask the registered one through their links
// (the floors below ask the InterfacePort); a manager fills them when it wakes and empties them
// when it goes, so that without one they answer as before it came.
void FillLinks(const InGameUIManager* manager) {
    LinkedManager() = manager;
    InterfacePort::Woke(manager);
    // The lambdas capture nothing: those that need a manager look up the registered one when
    // called, and do nothing if there is none.
    ZoneManager::loadFailureHandler() = [](int, const std::string& error) {
        if (const Ref<InGameUIManager> ui = Registered()) ui->OnLevelLoadFailed(error);
    };
    GameOptions::links().refreshPrompts = [] {
        if (const Ref<InGameUIManager> ui = Registered()) ui->RelocaliseLabels();
    };
    GameOptions::links().applyLanguageFonts = [](const LanguageInfo& language) {
        LanguagePage::ApplyLanguageFonts(language, nullptr);
    };
    GameOptions::links().languageChosen = [](const LanguageInfo& language) { LanguagePage::TakeLanguage(language); };
    InputHooks::Get().showControllerCard = [](bool show, float seconds) {
        if (const Ref<InGameUIManager> ui = Registered()) ui->SetHintTimer(show, seconds);
    };
    GameManager::links().closeInsightIfOpen = [] { MenuPanel::CloseInsightIfOpen(); };
}

void EmptyLinks(const InGameUIManager* manager) {
    // Links filled by a later manager stay: if A wakes, then B, the links belong to B, and A's end
    // changes nothing here.
    if (LinkedManager() != manager) return;
    LinkedManager() = nullptr;
    InterfacePort::Gone(manager);
    GameManager::links().closeInsightIfOpen = nullptr;
    ZoneManager::loadFailureHandler() = nullptr;
    GameOptions::links().refreshPrompts = nullptr;
    GameOptions::links().applyLanguageFonts = nullptr;
    // This hook goes back to what a freshly made InputHooks holds, not to null as the links above.
    InputHooks::Get().showControllerCard = InputHooks().showControllerCard;
}

// The bool exists for its initialiser, which adds the hook during static initialisation.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] {
        Flags() = ClassFlags{};
        // Passing the linked manager itself meets the test at the top of EmptyLinks, so a manager
        // that is still linked at the reset does not keep its place.
        if (LinkedManager() != nullptr) EmptyLinks(LinkedManager());
    });
    return true;
}();

}  // namespace

bool& InGameUIManager::confirmPending() { return Flags().confirmPending; }
bool& InGameUIManager::dialogOpen() { return Flags().dialogOpen; }
bool& InGameUIManager::fontsApplied() { return Flags().fontsApplied; }

// Ties the names used in content to members. The strings are the contract: a member can be renamed
// freely, while a changed string would cut existing content off from its field.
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
    // The fonts live in fonts_ and two menu flags in menus_, yet content sees them as the
    // manager's own fields.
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
    r.Field("menuOpen", menus_.menuOpen);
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
    // A second name for the same two members: content that uses either pair of names fills
    // menuWidgetPrefab_ and widgetParent_.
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
    r.Field("pauseMenuOnPause", menus_.pauseMenuOnPause);
}

// ---- Lifecycle ----

void InGameUIManager::Awake() {
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        // Records that the registration took place, so that OnDestroy unregisters just what was
        // registered.
        registered_ = true;
    } else {
        SetupFault::Report(*this, "InGameUIManager: no handler stack");
    }
    // Made ahead of Start's variables because the prompt layout below reads it; above 0 means
    // developer prompts.
    variables_[11].emplace(kVariableNames[11], 0, 1);
    // Runs for the first manager after a reset; later ones find the flag set and leave fonts and
    // prompts as they are.
    if (!fontsApplied()) {
        const bool developerPrompts = variables_[11]->get_IntValue() > 0;
        ControlPromptText::SetAlternateLayout(developerPrompts);
        InputManager::set_PromptDebugFlag(developerPrompts);
        LanguagePage::EnsureApplied(this);
        fontsApplied() = true;
    }
    if (subtitleLabel)
        if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->set_Label(subtitleLabel);
    if (fontLabel) fontLabel->set_bitmapFont(Resources::Load<kits::widgets::UIFont>(kFontLabelResource));
    CreateTouchControls();
    // Last, so that a neighbour's call through the links meets an interface that has done its own
    // set-up.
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
    const Ref<TouchControlsController> prefab = QualityManager::DescribeSettings<TouchControlsController>(true);
    if (!prefab) {
        DebugLog::Log("InGameUIManager: no touch controls for this device");
        return;
    }
    const Ref<GameObject> made = Object::Instantiate(prefab->gameObject()).As<GameObject>();
    if (!made) return;
    touchControls_ = made->GetComponent<TouchControlsController>();
    if (const Ref<GameRoot> root = GameRoot::Find<GameRoot>(); root.IsSet()) made->transform()->SetParent(root->transform(), true);
}

// Half the height of the band below a centred 16:9 picture (0.5625 is 9/16), cut to whole pixels.
// For 1024 x 768 the ratio is 1 - 0.75 = 0.25, the band 768 * 0.25 * 0.5 = 96 and the offset 48.
// For 1920 x 1080 the ratio is 0 and so is the offset, as it is for wider screens and for sizes of
// 0 or less.
int InGameUIManager::SubtitleOffset(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    const float r = 1.0f - 0.5625f * float(screenWidth) / float(screenHeight);
    if (r <= 0.0f) return 0;
    return int(float(screenHeight) * r * 0.5f) / 2;
}

void InGameUIManager::Start() {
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
    // Variable 7 holds a text; the others here hold numbers, 6 starting at 1 and the rest at 0.
    // Until a variable is made, Variable returns null for it, so a command on it does nothing.
    for (const int number : kStartVariableOrder) {
        if (number == 7) variables_[7].emplace(kVariableNames[7], std::string());
        else variables_[size_t(number)].emplace(kVariableNames[size_t(number)], number == 6 ? 1 : 0);
    }
    // The labels take their keys when they start; from the first update on they show the
    // current device's keys (a new controller or language relabels them).
    relabelPending_ = true;
}

void InGameUIManager::OnEnable() {
    if (!events_.Subscribe(kListenedEvents, GameEventHandler::Bind(this, &InGameUIManager::OnGameEvent)))
        DebugLog::Log("InGameUIManager: no event bus");
}

void InGameUIManager::OnDisable() { events_.Unsubscribe(); }

void InGameUIManager::OnDestroy() {
    StopAllCoroutines();
    // A notice holding time must not outlive the interface that would end it.
    notices_.ReleaseTime();
    // Also done in OnDisable; repeated so that no bound handler outlives the object.
    events_.Unsubscribe();
    if (registered_) {
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
        registered_ = false;
    }
    EmptyLinks(this);
}

void InGameUIManager::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs* args) {
    // The loading screen holds a ready level (time scale 0) until the player goes on from the
    // level-ready page; without that page the level lets itself in as soon as it is ready, and
    // a hold would stop the very physics that take the characters into its first zone.
    const bool levelEvent = id == GameEventId::LevelLoadStarted || id == GameEventId::LevelLoadReady || id == GameEventId::ZoneChanged;
    if (levelEvent && !loadingPanelPrefab) return;
    switch (id) {
        case GameEventId::LevelLoadStarted: transitions_.OnLevelLoadStarted(args); break;
        case GameEventId::LevelLoadReady: transitions_.OnLevelReady(args); break;
        case GameEventId::ZoneChanged: transitions_.OnZoneEntered(); break;
        case GameEventId::GamePaused: menus_.OnGamePaused(); break;
        case GameEventId::AchievementsUnavailable: OnAchievementsFailed(); break;
        default:
            if (id == GameEventId::PanelChangesAnswer) menus_.OnPanelChangesAnswer(args);
            break;  // load progress: nothing
    }
}

// One message is kept at a time: a second call before the first is shown replaces it. It is tried
// at once and then again from Update until nothing stands in its way.
void InGameUIManager::ShowMessage(const std::string& key, const std::string& detail) {
    pendingMessageKey_ = key;
    pendingMessageDetail_ = detail;
    ShowPendingMessage();
}

void InGameUIManager::ShowPendingMessage() {
    // A message may have a detail without a key, or the reverse; both empty means nothing waits.
    if (pendingMessageKey_.empty() && pendingMessageDetail_.empty()) return;
    // A level change clears the page stack as it goes: the message waits for its end.
    if (const ZoneManager* zones = ZoneManager::Get(); zones != nullptr && zones->get_IsLoading()) return;
    if (Application::isLoadingLevel()) return;
    // The title's intro card would cover it, and the key that skips the card would close it;
    // nor under the title, which comes a moment after the card.
    for (const Ref<TitleScreenLauncher>& launcher : Object::FindObjectsOfType<TitleScreenLauncher>())
        if (launcher && launcher->isActiveAndEnabled() && launcher->get_TitlePending()) return;
    // Emptied before the page is made: with no prefab the message is logged once and dropped, not
    // retried each frame.
    const std::string key = std::exchange(pendingMessageKey_, std::string());
    const std::string detail = std::exchange(pendingMessageDetail_, std::string());
    if (!messagePopupPrefab) {
        DebugLog::Log("InGameUIManager: no message popup for: " + detail);
        return;
    }
    const Ref<StackScreen> page = PushPage(messagePopupPrefab, PanelAnimation::In);
    if (const Ref<MessagePopup> popup = page ? page->GetComponent<MessagePopup>() : Ref<MessagePopup>()) popup->SetMessage(key, detail);
}

// Works for either stage of a load, whether the loading screen was up or the level already stood
// ready with time at 0. The order matters at the end: hiding the loading screen clears the page
// stack, so the message has to come after it or its popup would be cleared with the rest.
void InGameUIManager::OnLevelLoadFailed(const std::string& error) {
    // What the ready point and the loading screen held goes: the title plays on as it was.
    transitions_.Abandon();
    Time::set_timeScale(1.0f);
    CloseMenus();
    menus_.menuOpen = false;
    InGameUIPauseMenus::ClearOpenMenuPanels();
    transitions_.ShowLoadingScreen(false, -1);
    ShowMessage(kLevelLoadFailedKey, error);
}

void InGameUIManager::OnAchievementsFailed() {
    if (achievementsFailedPrefab) PushPage(achievementsFailedPrefab, PanelAnimation::In);
}

// Copies the prefab under panelRoot, gives the canvas its camera and pushes the copy on the stack.
// The result is empty if the prefab, the stack, the copy or its StackScreen is missing, so callers
// have to test it before use.
Ref<StackScreen> InGameUIManager::PushPage(const Ref<GameObject>& prefab, PanelAnimation flags) {
    if (!prefab || !panelStack) {
        SetupFault::Report(*this, "InGameUIManager: a page or the panel stack is missing");
        return {};
    }
    const PageCopy<StackScreen> copy = CopyPage<StackScreen>(prefab, panelRoot);
    if (!copy.object) return {};
    AttachPagesToUiCamera();
    const Ref<StackScreen> screen = copy.page;
    if (!screen) {
        SetupFault::Report(*this, "InGameUIManager: the page " + prefab->name() + " is not a stack screen");
        return {};
    }
    panelStack->Push(screen.get(), flags);
    return screen;
}

void InGameUIManager::Handle(int code, int, GameEventArgs*) {
    // A joined controller relabels inactive labels too, so that a menu switched on later already
    // names the new device's keys.
    if (code == PlatformMessage::kLocalPlayerRemoved) menus_.OnLocalPlayerRemoved();
    else if (code == PlatformMessage::kControllerJoined) RelocaliseAllLabels();
}

// Numbers run from 1 to kVariableCount, both included; 0, numbers beyond and variables not made
// yet give null, which TakeCommand takes as no command.
ConsoleVariable* InGameUIManager::Variable(int number) {
    if (number < 1 || number > kVariableCount) return nullptr;
    std::optional<ConsoleVariable>& variable = variables_[size_t(number)];
    return variable ? &*variable : nullptr;
}

bool InGameUIManager::DeveloperPromptFlag() const {
    const std::optional<ConsoleVariable>& variable = variables_[11];
    return variable && variable->get_IntValue() > 0;
}

void InGameUIManager::HideDeveloperWidget() {
    if (FeatureQuery::IsSwitchOn() && developerWidget) developerWidget->set_alpha(0.0f);
}

void InGameUIManager::BackToParentPanel() { InGameUIPauseMenus::BackToParentMenuPanel(); }

// Takes active labels; RelocaliseAllLabels passes true and reaches inactive ones as well.
void InGameUIManager::RelocaliseLabels() {
    for (const Ref<kits::widgets::UILabel>& label : gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(false))
        ControlPromptText::SetLabelText(label, false);
}

void InGameUIManager::RelocaliseAllLabels() {
    for (const Ref<kits::widgets::UILabel>& label : gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(true))
        ControlPromptText::SetLabelText(label, false);
}

void InGameUIManager::NotifyPopupAction() { EventManager::Raise(GameEventId::ScriptedNotice, gameObject()); }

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
    if (AsyncSaveWriter* store = SaveGameManager::GetSaveStorage())
        if (const std::string failure = store->TakeUntoldFailure(); !failure.empty()) ShowMessage(kSaveFailedKey, failure);
    ShowPendingMessage();
    // Ahead of the overlay test, as the command that hides the overlay has to run while it is
    // shown.
    UpdateDeveloperCommands();
    // While the developer overlay is up, and in the frame that hides it, nothing below runs:
    // popups, save commands and menus wait. Save command variables keep their value and run once
    // the overlay is gone.
    if (UpdateDeveloperOverlay()) return;
    UpdatePopupInput();
    RunSaveCommands();
    menus_.UpdateTransitionMenuInput();
    notices_.UpdateTimers();
    menus_.UpdatePauseButton();
    menus_.CloseMenusWhenRunning();
    // Cleared after the menu steps, which can still see a resume made earlier in the frame.
    menus_.resumedThisFrame = false;
}

namespace {

// A command variable above 0 runs once and goes back to 0.
bool TakeCommand(ConsoleVariable* variable) {
    // The value does not count repeats: 3 runs the command once, like 1, and a negative value runs
    // nothing.
    if (variable == nullptr || variable->get_IntValue() <= 0) return false;
    variable->SetInt(0);
    return true;
}

}  // namespace

void InGameUIManager::UpdateDeveloperCommands() {
    if (TakeCommand(Variable(8))) ShowDeveloperOverlay();
    // Hiding is delayed: the timer starts here and UpdateDeveloperOverlay closes the overlay when
    // developerOverlayHideSeconds have passed.
    if (TakeCommand(Variable(9))) developerOverlayHideTimer_.Start();
    if (TakeCommand(Variable(10))) BackToParentPanel();
    // Variable 12 is a standing setting, not a command: it is passed on each frame and not reset.
    if (ConsoleVariable* flag = Variable(12)) DisplayOptionsPage::SetOverlayFlag(flag->get_IntValue() >= 1);
}

void InGameUIManager::ShowDeveloperOverlay() {
    // A repeated command does not replay the tween or restart the text timer.
    if (developerOverlayShown_) return;
    PlayTween(developerOverlay, true);
    developerOverlayTimer_.Start();
    developerOverlayShown_ = true;
    InputWrapper::SetMenuInputMode(true);
}

void InGameUIManager::HideDeveloperOverlay() {
    // Stopped so that the next overlay is not closed by this one's timer.
    developerOverlayHideTimer_.Stop();
    PlayTween(developerOverlay, false);
    developerOverlayTimer_.Stop();
    developerOverlayShown_ = false;
    // A paused game still has menus that need the menu input, so the mode stays on then.
    if (!GamePaused()) InputWrapper::SetMenuInputMode(false);
}

// True means the overlay had the frame, and Update stops there.
bool InGameUIManager::UpdateDeveloperOverlay() {
    if (!developerOverlayShown_) return false;
    if (developerOverlayHideTimer_.HasElapsed(developerOverlayHideSeconds)) {
        HideDeveloperOverlay();
        return true;
    }
    // The label is written at the end of each period, not as the overlay opens.
    if (developerOverlayTimer_.HasElapsed(developerOverlayPeriod)) {
        if (developerOverlay)
            if (const Ref<kits::widgets::UILabel> label = developerOverlay->GetComponentInChildren<kits::widgets::UILabel>(true))
                label->set_text(LocalisedText(kDeveloperOverlayKey));
        developerOverlayTimer_.Start();
    }
    return true;
}

void InGameUIManager::RunSaveCommands() {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    for (const int number : kSaveCommandOrder) {
        // TakeCommand stands first in the test, so a command given without a save manager is reset
        // and lost, not kept for later.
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
    // One popup menu at a time: while menuWidget_ is set a further call returns empty.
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
    if (panel->itemRoot) panel->ShowContent(false);
    panel->Reveal();
    if (const Ref<kits::widgets::UIWidget> widget = menuWidget_->GetComponent<kits::widgets::UIWidget>()) {
        // A horizontal panel spans the object three levels up, any other its direct parent.
        AnchorToParent(widget, panel->horizontal ? 3 : 1);
        widget->UpdateAnchors();
    }
    // Its close tween (the panel's tween played back) destroys it at its end.
    if (const Ref<kits::widgets::UITweener> tween = menuWidget_->GetComponent<kits::widgets::UITweener>()) {
        // The callback holds references and tests them when it fires. It also fires at the end of
        // the opening, so the direction decides: a forward finish keeps the menu, a reverse one
        // destroys it.
        const Ref<InGameUIManager> self(this);
        const Ref<kits::widgets::UITweener> closing = tween;
        tween->AddOnFinished(kits::widgets::EventDelegate([self, closing] {
            if (self && closing && closing->direction() == kits::widgets::TweenDirection::Reverse) self->DestroyPopupMenu();
        }));
    }
    return panel;
}

Ref<GameObject> InGameUIManager::ShowMenuWidget() {
    // Empty as well when a menu is already open: the first one stays and is not handed out again.
    const Ref<MenuPanel> widget = OpenPopupMenu();
    if (!widget) return {};
    widget->set_KeepOpen(true);
    return widget->gameObject();
}

void InGameUIManager::ShowMenuPopup(int id) {
    if (const Ref<MenuFlowController> flow = MenuFlowController::Instance()) flow->ShowPopup(id);
}

void InGameUIManager::DismissTopPopup() {
    if (const Ref<MenuFlowController> flow = MenuFlowController::Instance()) flow->DismissTopPopup();
}

float InGameUIManager::DimValue() const { return dimTween ? dimTween->value() : 0.0f; }

void InGameUIManager::SetDimValue(float value) {
    if (dimTween) dimTween->set_value(value);
}

Ref<GameObject> InGameUIManager::ShowInsightWidget(const Ref<Insight>& shown) {
    if (!insightWidgetPrefab) return {};
    const Ref<GameObject> made = kits::widgets::WidgetTools::AddChild(menuRoot ? menuRoot->gameObject() : Ref<GameObject>(), insightWidgetPrefab);
    if (!made) return {};
    if (const Ref<kits::widgets::UIWidget> widget = made->GetComponent<kits::widgets::UIWidget>()) AnchorToParent(widget, 1);
    insightWidget = made->GetComponent<NguiScreenTransition>();
    if (shown) shown->Show(insightWidget);
    return made;
}

void InGameUIManager::set_IsModalOpen(bool open) { SetModal(open); }

void InGameUIManager::set_BlockMask(int mask) { SetBlockMask(mask); }

void InGameUIManager::Announce(GameEventId id) { EventManager::Raise(id, gameObject()); }

// ---- Popups, prompts, notices and the HUD ----

namespace ingameui {

// False without a game manager; the test for one comes first because the pointer is used
// unchecked.
bool InterfaceSuppressed() { return GameManager::get_HasInstance() && GameManager::get_ExistingInstance()->IsDebugModeOne(); }

bool NamesKeys(const InputController* controller) { return ControlPromptText::DeviceOf(controller) == PromptDevice::Keyboard; }

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Showing switches the object on before the tween plays. Hiding with a tween plays it back and
// leaves the object active; without a tween the object is switched off at once.
void PlayMessage(const Ref<kits::widgets::UITweener>& tween, const Ref<GameObject>& object, bool show) {
    if (show) SetActive(object, true);
    if (tween) tween->Play(show);
    else if (!show) SetActive(object, false);
}

// Does nothing for an object without a tween, and does not switch it on: a caller that shows
// something inactive has to activate it first.
void PlayTween(const Ref<GameObject>& object, bool forward) {
    if (!object) return;
    if (const Ref<kits::widgets::UITweener> tween = object->GetComponent<kits::widgets::UITweener>()) tween->Play(forward);
}

std::string KeyName(const InputController* controller, InputAction action) {
    return controller != nullptr ? LocalisedKeyName(controller->GetKeyForAction(action)) : std::string();
}

}  // namespace ingameui


void InGameUIManager::UpdatePopupInput() {
    popups_.UpdatePopupPause();
    notices_.UpdateNoticeInput();
    popups_.UpdateInputPopup();
}

// Three cases. A style with useDynamicFont drops the bitmap font and turns bold, keeping its
// true-type font. Another style drops the true-type font and picks by number: 0 gives fontDefault,
// 1 fontStyle1, and 2 or any other value fontOther. A label without a style counts as 0 and its
// true-type font is not touched here.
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
    // Tested late because the dynamic case needs no font set; without a manager the other labels
    // keep the fonts they have.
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

// Stretches the widget over an ancestor: levels 1 takes the parent, 3 the parent of the parent's
// parent. If the chain ends sooner, the widget is left as it was.
void InGameUIManager::AnchorToParent(const Ref<kits::widgets::UIWidget>& widget, int levels) {
    if (!widget) return;
    Ref<Transform> target = widget->transform();
    for (int i = 0; i < levels && target; ++i) target = target->parent();
    if (!target) return;
    widget->SetAnchor(target);
    // 0 ties left and bottom to the target's lower left corner, 1 ties right and top to its upper
    // right, so the widget follows the target's size.
    widget->leftAnchor.relative = 0.0f;
    widget->rightAnchor.relative = 1.0f;
    widget->bottomAnchor.relative = 0.0f;
    widget->topAnchor.relative = 1.0f;
    widget->ResetAnchors();
}

// Clears the view for an insight: popup and loading screen go to alpha 0 and are not switched off.
// OnInsightClosed has to follow before the next call, because the popup's alpha is saved here and
// a second call would save the 0 set by the first.
void InGameUIManager::OnInsightShown() {
    if (insightOverlay) insightOverlay->set_alpha(1.0f);
    insightOpen_ = true;
    if (const Ref<GameObject> object = PopupObject())
        if (const Ref<kits::widgets::UIWidget> widget = object->GetComponent<kits::widgets::UIWidget>()) {
            savedPopupAlpha_ = widget->alpha();
            widget->set_alpha(0.0f);
        }
    if (subtitleLabel) subtitleLabel->set_text("");
    if (DialogManager* dialog = GameRoot::Find<DialogManager>())
        if (const Ref<kits::widgets::UILabel> label = dialog->get_Label(); label && label != subtitleLabel) label->set_text("");
    if (loadingScreen) loadingScreen->set_alpha(0.0f);
}

void InGameUIManager::OnInsightClosed() {
    insightOpen_ = false;
    if (insightOverlay)
        if (const Ref<kits::widgets::UITweener> tween = insightOverlay->GetComponent<kits::widgets::UITweener>()) {
            // Rewound first, so that the closing tween plays in full at each insight.
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    if (const Ref<GameObject> object = PopupObject())
        if (const Ref<kits::widgets::UIWidget> widget = object->GetComponent<kits::widgets::UIWidget>()) widget->set_alpha(savedPopupAlpha_);
    if (subtitleLabel) subtitleLabel->set_text("");
    if (DialogManager* dialog = GameRoot::Find<DialogManager>())
        if (const Ref<kits::widgets::UILabel> label = dialog->get_Label(); label && label != subtitleLabel) label->set_text("");
    // Brought back just while the interface is busy, so closing an insight during play does not
    // turn the screen up.
    if (loadingScreen && IsBusy()) loadingScreen->set_alpha(1.0f);
}

// Fills the insight layout with fixed texts and a fixed picture, without a level record, in
// contrast to the transitions' own filling. It swaps the two layouts by alpha and plays the tween
// that HideLoadingInsightLayout plays back.
void InGameUIManager::ShowFixedLoadingContent() {
    if (const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>()) save->UnlockInsight(kFixedLoadingInsightId, false, true);
    if (loadingInsightLayout) loadingInsightLayout->set_alpha(1.0f);
    if (loadingPlainLayout) loadingPlainLayout->set_alpha(0.0f);
    const auto keyed = [](const Ref<kits::widgets::UILabel>& label, const char* key) {
        if (!label) return;
        if (const Ref<LocalizedLabel> localized = label->GetComponent<LocalizedLabel>()) localized->set_Key(key);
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

// The flag lives in InterfacePort, not in the manager, so it does not depend on a manager being
// there.
bool InGameUIManager::get_PauseMenuSuppressed() { return InterfacePort::PauseMenuSuppressed(); }
void InGameUIManager::set_PauseMenuSuppressed(bool suppressed) { InterfacePort::PauseMenuSuppressed() = suppressed; }

}  // namespace game

// ---- The popup menu and the pages' camera ----

namespace game {

// Called from the closing tween and at zone entry, so it can come twice; the member is emptied
// first, which makes the second call do nothing and lets OpenPopupMenu make a new menu.
void InGameUIManager::DestroyPopupMenu() {
    if (!menuWidget_) return;
    const Ref<GameObject> widget = menuWidget_;
    menuWidget_ = {};
    kits::widgets::WidgetTools::Destroy(widget);
}

void InGameUIManager::Quit() { Application::Quit(); }

void InGameUIManager::AttachPagesToUiCamera() {
    // The pages' canvas stands in front of the camera that paints the interface's widgets, so
    // that the widget popups over it stay on top; each level brings its own camera (none: the
    // canvas paints over everything).
    const Ref<Canvas> canvas = panelRoot ? panelRoot->gameObject()->GetComponent<Canvas>() : Ref<Canvas>();
    // A canvas that already has a camera is left alone, so the call from each update mostly ends
    // here; it looks again once the camera is gone.
    if (!canvas || canvas->renderMode() != RenderMode::ScreenSpaceCamera || canvas->worldCamera()) return;
    // The camera is picked by the canvas's layer; if none is found the canvas stays without one
    // and a later update tries again.
    if (const Ref<kits::widgets::UICamera> ui = kits::widgets::UICamera::FindCameraForLayer(canvas->gameObject()->layer()))
        canvas->set_worldCamera(ui->GetComponent<Camera>());
}

}  // namespace game
