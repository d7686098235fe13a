/*
 * Runs a stack of modal popups over the menus, built from definitions that pair captions with
 * command numbers. ShowPopup creates a view, pauses the game and puts the view on the stack;
 * Update passes the players' input to the top popup, and HandleCommand carries out the answer and
 * usually closes it. A closing popup leaves the stack at once but lives on in closingPopup until
 * its tween ends, and input is off for that time. While popups are open, MenuPanel::inputLocked
 * keeps the menu pages from reacting, so the paths that end a popup have to release it.
 */
#include "game/frontend/ingame/MenuFlowController.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/input/ControlPromptText.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/SaveSlot.h"
#include "game/core/DebugLog.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/MenuCommandEventArgs.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

namespace {

using kits::widgets::UILabel;
using kits::widgets::UITweener;

void Log(const char* what) { DebugLog::Log(std::string("popups: ") + what); }

bool GamePaused() { return GameManager::get_HasInstance() && GameManager::get_ExistingInstance()->IsPaused(); }

// A game manager that cannot pause (no overlay hooks, no interface) leaves the popup shown.
void SetGamePaused(bool pause) {
    if (!GameManager::get_HasInstance()) return;
    try {
        GameManager::get_ExistingInstance()->SetPaused(pause, true);
    } catch (const Exception& e) {
        Log(e.what());
    }
}

// The captions a popup fills: the setter may be missing on a prefab that leaves one out.
void SetCaption(const Ref<LabelTextSetter>& setter, const std::string& key, const std::string& prefix, bool glyphs) {
    if (setter) setter->SetText(key, prefix, glyphs);
}

}  // namespace

void PopupDefinition::Reflect(Reflector& r) {
    r.Field("id", id);
    r.Field("titleKey", titleKey);
    r.Field("bodyKey", bodyKey);
    r.Field("acceptCommand", acceptCommand);
    r.Field("acceptLabelKey", acceptLabelKey);
    r.Field("backCommand", backCommand);
    r.Field("backLabelKey", backLabelKey);
    r.Field("panel", panel);
    r.Field("acceptUsesJoystickGlyphs", acceptUsesJoystickGlyphs);
}

void PopupView::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("titleLabel", titleLabel);
    r.Field("bodyLabel", bodyLabel);
    r.Field("extraLabel1", extraLabel1);
    r.Field("extraLabel2", extraLabel2);
    r.Field("acceptLabel", acceptLabel);
    r.Field("backLabel", backLabel);
}

// Both components are looked up on the popup's own object and may be missing; callers check before
// use.
Ref<UITweener> PopupView::Tween() const { return GetComponent<UITweener>(); }
Ref<kits::widgets::UIWidget> PopupView::Widget() const { return GetComponent<kits::widgets::UIWidget>(); }

void MenuFlowController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("popupRoot", popupRoot);
    r.Field("definitions", definitions);
    r.Field("levelIndex", levelIndex);
    r.Field("popupPrefab", popupPrefab);
    r.Field("inputLockDuration", inputLockDuration);
    r.Method("DismissTopPopup", &MenuFlowController::DismissTopPopup);
}

// Looks on the object that carries the interface manager, so a controller placed elsewhere is not
// found. Null before the game root exists.
Ref<MenuFlowController> MenuFlowController::Instance() {
    if (!GameRoot::get_HasInstance()) return Ref<MenuFlowController>();
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    return ui ? ui->gameObject()->GetComponent<MenuFlowController>() : Ref<MenuFlowController>();
}

// A popup that is still tweening out no longer counts as open; IsPopupClosing covers that time.
bool MenuFlowController::IsPopupOpen() {
    const Ref<MenuFlowController> flow = Instance();
    return flow && !flow->openPopups.empty();
}

bool MenuFlowController::IsPopupClosing() {
    const Ref<MenuFlowController> flow = Instance();
    return flow && static_cast<bool>(flow->closingPopup);
}

void MenuFlowController::Awake() {
    openPopupVariable = std::make_unique<ConsoleVariable>(kOpenPopupVariableName, 0);
    // The game manager's menu-state request opens popups through whichever controller lives.
    GameManager::links().changeMenuState = [](int state) {
        if (const Ref<MenuFlowController> flow = Instance()) flow->ShowPopup(state);
    };
}

void MenuFlowController::OnDestroy() {
    // The link is cleared when this is the current controller or none can be found. If another one
    // has taken over, the link is left for it.
    if (Instance().identity() == Ref<MenuFlowController>(this).identity() || !Instance())
        GameManager::links().changeMenuState = nullptr;
    // A popup that dies with the controller must not leave the menus locked.
    if (!openPopups.empty() || closingPopup.IsSet()) MenuPanel::inputLocked = false;
    MonoBehaviour::OnDestroy();
}

// The first definition wins when ids repeat. The pointer goes into the definitions vector and is
// good only while that is unchanged, which is why ShowPopup copies what it finds.
const PopupDefinition* MenuFlowController::FindDefinition(int id) const {
    for (const PopupDefinition& d : definitions)
        if (d.id == id) return &d;
    return nullptr;
}

// The refusals come before the pause and the lock, so a popup that cannot be shown leaves play and
// menus as they were. Asking for a popup that is already on the stack does nothing, even when
// another one covers it.
void MenuFlowController::ShowPopup(int id) {
    if (id == kDisabledPopupA || id == kDisabledPopupB) return;
    const PopupDefinition* found = FindDefinition(id);
    if (found == nullptr) {
        Log("no such popup");
        return;
    }
    for (const Ref<PopupView>& open : openPopups)
        if (open && open->definition.id == id) return;
    if (!popupPrefab || !popupRoot) {
        Log("no popup prefab or root");
        return;
    }
    const Ref<GameObject> go = kits::widgets::WidgetTools::AddChild(popupRoot->gameObject(), popupPrefab);
    if (!go) return;
    go->set_name(kPopupObjectName);
    const Ref<PopupView> view = go->GetComponent<PopupView>();
    if (!view) {
        Log("the popup prefab has no view");
        Object::Destroy(go);
        return;
    }
    // The view keeps its own copy, and def refers to that copy rather than to the list.
    view->definition = *found;
    const PopupDefinition& def = view->definition;

    // The two extra lines start empty; a caller that wants them filled calls SetLabels after this
    // method.
    SetCaption(view->extraLabel1, std::string(), std::string(), false);
    SetCaption(view->extraLabel2, std::string(), std::string(), false);
    SetCaption(view->titleLabel, def.titleKey, std::string(), false);
    SetCaption(view->bodyLabel, def.bodyKey, std::string(), false);
    if (def.acceptCommand == PopupCommand::kNoButton) {
        SetCaption(view->acceptLabel, std::string(), std::string(), false);
    } else {
        // Popup 6 gets its accept caption here only on the default level. The other popups get it
        // on every level.
        const ZoneManager* zones = ZoneManager::Get();
        if ((zones != nullptr && zones->IsOnDefaultLevel()) || def.id != 6)
            SetCaption(view->acceptLabel, def.acceptLabelKey, kAcceptPrefix, false);
    }
    // The controller prefix needs both a plain back command and a current controller. Any other
    // command on the back button takes the default prefix.
    if (def.backCommand == PopupCommand::kNoButton)
        SetCaption(view->backLabel, std::string(), std::string(), false);
    else if (def.backCommand == PopupCommand::kBack && InputWrapper::GetCurrentController() != nullptr)
        SetCaption(view->backLabel, def.backLabelKey, kControllerBackPrefix, false);
    else
        SetCaption(view->backLabel, def.backLabelKey, kDefaultBackPrefix, false);

    if (const Ref<kits::widgets::UIWidget> widget = view->Widget()) {
        widget->SetAnchor(popupRoot->gameObject(), 0, 0, 0, 0);
        // Over the whole screen it takes every click: nothing of the page under it hears one.
        widget->set_touchable(true);
    }
    if (const Ref<UITweener> tween = view->Tween()) tween->PlayForward();
    // The popup underneath plays out but stays on the stack; CloseTopPopup plays it in again.
    if (!openPopups.empty() && openPopups.back())
        if (const Ref<UITweener> below = openPopups.back()->Tween()) below->PlayReverse();
    // Closing a popup does not by itself resume the game. Among the answers, starting a level
    // lifts the pause directly.
    if (!GamePaused()) SetGamePaused(true);
    RelocaliseLabels(view);

    openPopups.push_back(view);
    KeepPopupsOnTop();
    MenuPanel::inputLocked = true;
    // Input may still be off because an earlier popup is hiding, and the new one must not wait for
    // that tween.
    inputEnabled = true;
    // Update does nothing until inputLockDuration has passed, so the press that opened the popup
    // does not answer it as well. This matters most for popup 0, which reads held buttons.
    inputLockTimer.Start();
    PreparePlayers(def.id);
}

// Called on opening and again from Update while a popup is open, so a panel that gains a higher
// depth in the meantime does not stay above the popups.
void MenuFlowController::KeepPopupsOnTop() {
    const Ref<kits::widgets::UIPanel> panel = popupRoot ? popupRoot->GetComponent<kits::widgets::UIPanel>() : Ref<kits::widgets::UIPanel>();
    if (panel) panel->set_depth(kits::widgets::UiPaintOrder::DepthAboveOthers(*panel));
}

// Goes through the active labels under the popup root, which can include those of other popups.
// The accept caption is recognised by its game object and is the one label that can get joystick
// glyphs, provided the definition asks for them and a joystick is connected.
void MenuFlowController::RelocaliseLabels(const Ref<PopupView>& shown) {
    const InGameUIFonts* fonts = InGameUIFonts::OfManager();
    const bool joystickGlyphs = shown->definition.acceptUsesJoystickGlyphs && InputWrapper::HasConnectedJoystick();
    for (const Ref<UILabel>& label : popupRoot->gameObject()->GetComponentsInChildren<UILabel>(false)) {
        if (fonts != nullptr && fonts->fontDefault) label->set_bitmapFont(fonts->fontDefault);
        const bool acceptCaption = shown->acceptLabel && shown->acceptLabel->gameObject().identity() == label->gameObject().identity();
        if (label->GetComponent<LocalizedLabel>()) ControlPromptText::SetLabelText(label, acceptCaption && joystickGlyphs);
        else if (acceptCaption && joystickGlyphs)
            shown->acceptLabel->SetText(shown->acceptLabel->key, shown->acceptLabel->prefix, true);
    }
}

// Popup 10 drops the players after the first. Popup 9 makes the first player's id the active one
// for input, if there are both a first player and an input manager.
void MenuFlowController::PreparePlayers(int popup) {
    if (popup == 10) {
        if (LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>()) players->RemoveAllButFirst();
    } else if (popup == 9) {
        LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>();
        InputManager* input = InputWrapper::get_InputManager();
        if (players != nullptr && input != nullptr && players->get_First() != nullptr)
            input->set_ActiveId(players->get_First()->get_Id());
    }
}

// Writes to the first popup view found under the root, inactive ones included, and does nothing
// when there is none.
void MenuFlowController::SetLabels(const std::string& text1, const std::string& text2) {
    if (!popupRoot) return;
    const std::vector<Ref<PopupView>> views = popupRoot->gameObject()->GetComponentsInChildren<PopupView>(true);
    if (views.empty()) return;
    SetCaption(views.front()->extraLabel1, text1, std::string(), false);
    SetCaption(views.front()->extraLabel2, text2, std::string(), false);
}

// Closes without running a command, so neither the accept nor the back action takes place.
void MenuFlowController::DismissTopPopup() {
    if (openPopups.empty()) return;
    CloseTopPopup();
}

// The order matters: the opening delay holds back everything else, then come the console request,
// the recovery from a lost closing popup, the clean-up of the stack and finally input.
void MenuFlowController::Update() {
    if (inputLockTimer.IsRunning() && !inputLockTimer.HasElapsed(inputLockDuration)) return;
    if (openPopupVariable) {
        // The variable is a position counted from 1, not a popup id: 3 opens definitions[2]. It
        // goes back to 0 even when the number is too high, so one request is handled once.
        const int n = openPopupVariable->get_IntValue();
        if (n > 0) {
            if (n > static_cast<int>(definitions.size())) Log("no popup of that number");
            else ShowPopup(definitions[static_cast<size_t>(n - 1)].id);
            openPopupVariable->SetInt(0);
        }
    }
    // A popup destroyed while it hid never reports the end of its tween: input comes back all
    // the same.
    if (!inputEnabled && closingPopup.IsSet() && !closingPopup) OnPopupHidden();
    // A popup is still hiding. The lock stays as it is until OnPopupHidden has run.
    if (!inputEnabled) return;
    // A popup destroyed from outside (its object taken down with a scene) is forgotten.
    while (!openPopups.empty() && !openPopups.back()) openPopups.pop_back();
    // With no popup left the menus are unlocked in every such frame, which also covers popups that
    // were destroyed rather than closed.
    if (openPopups.empty()) {
        MenuPanel::inputLocked = false;
        return;
    }
    MenuPanel::inputLocked = true;
    KeepPopupsOnTop();
    // Taken by value because an answer can close the popup while the definition is still needed
    // for the second player.
    const PopupDefinition definition = openPopups.back()->definition;
    HandleInput(InputWrapper::GetCurrentController(), definition);
    if (definition.id == 0 || definition.id == 10) {
        // The second player may answer these too; only a popup still open hears it.
        const LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>();
        if (players == nullptr) {
            Log("no local player manager");
        } else if (inputEnabled && !openPopups.empty() && openPopups.back() &&
                   openPopups.back()->definition.id == definition.id) {
            // With one player the controller is null, and HandleInput then reads just the
            // interface's confirm and second buttons.
            HandleInput(players->get_Count() > 1 ? InputWrapper::GetSecondPlayerController() : nullptr, definition);
        }
    }
}

// Gathers the interface buttons and the controller's buttons into one accept and one back answer.
// The controller may be null. The command numbers are passed on unchecked, so HandleCommand has to
// cope with those of an absent button.
void MenuFlowController::HandleInput(InputController* controller, const PopupDefinition& definition) {
    constexpr InputAction kSubmitButton = InputAction::Jump, kCancelButton = InputAction::Action,
                          kPauseButton = InputAction::InterfacePause;
    // This popup takes keys instead of answers: the pause button backs out, and any other frame
    // looks for a key to capture.
    if (definition.id == kKeyCapturePopup) {
        if (controller != nullptr && controller->GetButtonDown(kPauseButton)) HandleCommand(controller, definition.backCommand);
        else CaptureKey();
        return;
    }
    bool accept, back;
    // Popup 0 accepts a controller button that is merely held, while the other popups need a fresh
    // press.
    if (definition.id == 0) {
        accept = InputWrapper::GetButtonDownIfEnabled(GameManager::kConfirmButton, false) ||
                 (controller != nullptr && controller->GetButton(kSubmitButton));
        back = InputWrapper::GetButtonDownIfEnabled(GameManager::kSecondButton, false) ||
               (controller != nullptr && controller->GetButton(kCancelButton));
    } else {
        accept = InputWrapper::GetButtonDownIfEnabled(GameManager::kConfirmButton, false) ||
                 (controller != nullptr && controller->GetButtonDown(kSubmitButton));
        back = InputWrapper::GetButtonDownIfEnabled(GameManager::kSecondButton, false) ||
               (controller != nullptr && controller->GetButtonDown(kCancelButton));
    }
    if (accept) HandleCommand(controller, definition.acceptCommand);
    if (back) HandleCommand(controller, definition.backCommand);
}

// Takes one key per call. If several go down in the same frame, the lowest code wins. Escape is
// skipped and so cannot be captured.
void MenuFlowController::CaptureKey() {
    for (int code = 0; code <= kLastCapturedKey; ++code) {
        if (code == kEscapeKey || !Input::GetKeyDown(static_cast<KeyCode>(code))) continue;
        // The arguments live on this stack frame, so a receiver must copy the code rather than
        // keep the pointer. The message goes out while the popup is still open.
        MenuCommandEventArgs args(code);
        BroadcastPlatformMessage(PlatformMessage::kRemapKeyPressed, 0, &args);
        CloseTopPopup();
        return;
    }
}

// Within the switch, return leaves the popup open because the command is not one of its answers,
// and break goes on to close it. Popup 2, for example, maps to row 5: kStorageAction requests the
// clearing of the save slot and closes, and any other command is ignored.
void MenuFlowController::HandleCommand(InputController* sender, int command) {
    if (openPopups.empty() || !openPopups.back()) return;
    const int id = openPopups.back()->definition.id;
    // One row per popup: rows 8 and 9 do nothing but close.
    static constexpr int kRows[13] = {3, 4, 5, 6, 7, 8, 9, 8, 10, 11, 12, 8, 13};
    // An id outside 0 to 12 gets -1 and ends in the default case, where any command closes the
    // popup.
    const int row = id >= 0 && id <= 12 ? kRows[id] : -1;
    switch (row) {
        case 3:
            if (command != PopupCommand::kConfirm) return;
            // The other players are removed only when the confirming controller is the current one
            // and a second player is active. A confirmation from the second player's controller
            // just closes the popup.
            if (sender != nullptr && sender == InputWrapper::GetCurrentController() && GameManager::get_HasInstance() &&
                GameManager::get_ExistingInstance()->get_SecondPlayerActive())
                if (LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>()) players->RemoveAllButFirst();
            break;
        case 4:
            // The back answer says no: it closes the question and the game stays where it was
            // (keys and pads have no other way to refuse it).
            if (command == PopupCommand::kBack) break;
            if (command != PopupCommand::kReturnToTitle) return;
            // Resets players and input, unpauses, closes the menus and loads the title level when
            // the interface grants it.
            if (GameManager::get_HasInstance()) GameManager::get_ExistingInstance()->ExitToLevelOne();
            break;
        case 5:
            if (command != PopupCommand::kStorageAction) return;
            if (SaveSlot* slot = SaveSlotStartup::FindCurrentSlot()) slot->RequestClear();
            else Log("no save slot to clear");
            break;
        case 6:
            if (command != PopupCommand::kConfirm) return;
            break;
        case 7:
            // Any other command closes popup 4 without starting a level.
            if (command == PopupCommand::kStartLevel) {
                // The pause is lifted and the menus are closed before the load starts. A refused
                // load is logged, and the popup still closes.
                SetGamePaused(false);
                if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->CloseMenus();
                ZoneManager* zones = ZoneManager::Get();
                if (zones == nullptr) Log("no zone manager to load the level");
                // A level that is not in the build, or a load already under way, refuses.
                else try {
                    zones->LoadLevel(levelIndex);
                } catch (const Exception& e) {
                    DebugLog::Log(std::string("popups: ") + e.what());
                }
            }
            break;
        case 11:
        case 12:
            // Rows 11 and 12 belong to popups 9 and 10. Every command closes them, but only a
            // confirmation renews the prompts.
            if (command == PopupCommand::kConfirm) RefreshPromptLabels();
            break;
        default: break;
    }
    CloseTopPopup();
}

// Includes inactive labels, so pages that are hidden now show the renewed prompts when they open.
// Without an interface manager it covers the labels under this controller's own object.
void MenuFlowController::RefreshPromptLabels() {
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    const Ref<GameObject> under = ui ? ui->gameObject() : gameObject();
    for (const Ref<UILabel>& label : under->GetComponentsInChildren<UILabel>(true))
        if (label->GetComponent<LocalizedLabel>()) ControlPromptText::SetLabelText(label, false);
}

// Moves the top popup from the stack to closingPopup and turns input off until OnPopupHidden turns
// it on again. With a tween that happens when the tween finishes, without one straight away. A top
// popup that was already destroyed takes the second way.
void MenuFlowController::CloseTopPopup() {
    if (openPopups.empty()) return;
    const Ref<PopupView> top = openPopups.back();
    inputEnabled = false;
    // A popup still hiding when the next one closes goes at once: one callback at a time.
    if (closingPopup && closingPopup.identity() != top.identity()) {
        // closingPopup holds a single view, so an older one would otherwise be overwritten here
        // and its object left in the scene.
        kits::widgets::WidgetTools::Destroy(closingPopup->gameObject());
    }
    openPopups.pop_back();
    closingPopup = top;
    const Ref<UITweener> tween = top ? top->Tween() : Ref<UITweener>();
    if (tween) {
        // Registered for this closing alone; OnPopupHidden removes it again.
        tween->AddOnFinished(kits::widgets::EventDelegate(this, &MenuFlowController::OnPopupHidden));
        tween->PlayReverse();
    } else {
        OnPopupHidden();
    }
    if (!openPopups.empty() && openPopups.back())
        if (const Ref<UITweener> below = openPopups.back()->Tween()) below->PlayForward();
    // The menus' open panel was destroyed under the popup: nothing is open any more.
    if (MenuPanel::currentPanel.IsSet() && !MenuPanel::currentPanel) MenuPanel::currentPanel = Ref<MenuPanel>();
}

void MenuFlowController::OnPopupHidden() {
    // The view was destroyed before its tween ended, so there is nothing to unhook or destroy. The
    // reference is still reset, since Update would otherwise take it for a lost popup again.
    if (!closingPopup) {
        Log("the hidden popup is gone");
        closingPopup = Ref<PopupView>();
        MenuPanel::inputLocked = !openPopups.empty();
        inputEnabled = true;
        return;
    }
    if (const Ref<UITweener> tween = closingPopup->Tween())
        tween->RemoveOnFinished(kits::widgets::EventDelegate(this, &MenuFlowController::OnPopupHidden));
    kits::widgets::WidgetTools::Destroy(closingPopup->gameObject());
    closingPopup = Ref<PopupView>();
    // Released even when other popups remain on the stack: Update sets the lock again as soon as
    // it gets past the opening delay and finds one open.
    MenuPanel::inputLocked = false;
    inputEnabled = true;
}

}  // namespace game
