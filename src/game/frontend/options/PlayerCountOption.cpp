/*
 * Changes the number of local players from a menu entry, with a dialog in between. OnOptionChanged
 * compares the chosen entry with the mode in play and either opens a dialog or, on the message
 * after it, carries out the removal. Update finishes what cannot end inside a message: the wait
 * for a second controller and the redraw that Handle asks for. The three flags hold the state
 * between those calls, and the dialog prefab is set on the entry before each dialog opens.
 */
#include "game/frontend/options/PlayerCountOption.h"

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/frontend/options/OptionPageSupport.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"

namespace game {

namespace {

// A named input that content does not set up counts as not pressed.
bool NamedDown(const char* name) {
    try {
        return InputWrapper::GetButtonDownIfEnabled(name, false);
    } catch (const ArgumentException&) {
        return false;
    }
}

}  // namespace

void PlayerCountOption::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("waitingForController", waitingForController);
    r.Field("awaitingAnswer", awaitingAnswer);
    r.Field("refreshPending", refreshPending);
    r.Field("connectPromptPrefab", connectPromptPrefab);
    r.Field("removeConfirmPrefab", removeConfirmPrefab);
    r.Field("optionItem", optionItem);
    r.Method(OptionsMenu::kPreviousMessage, &PlayerCountOption::OnOptionChanged);
    r.Method(OptionsMenu::kNextMessage, &PlayerCountOption::OnOptionChanged);
    r.Method(MenuPanel::kOptionEntryMessage, &PlayerCountOption::OnOptionChanged);
}

// Registered while enabled, so that the option hears the messages while its panel is shown,
// however often it is shown.
void PlayerCountOption::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &PlayerCountOption::OnShown);
    Listen(true);
}

void PlayerCountOption::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &PlayerCountOption::OnShown);
    Listen(false);
}

// Does nothing when OnDisable has already unregistered, since listening_ is false by then.
void PlayerCountOption::OnDestroy() { Listen(false); }

void PlayerCountOption::Listen(bool on) { OptionPageSupport::ListenToPlatformMessages(this, on, listening_); }

Ref<OptionsMenu> PlayerCountOption::Option() const { return OptionPageSupport::ItemAt<OptionsMenu>(panel, optionItem); }

void PlayerCountOption::SetDialogPrefab(const Ref<GameObject>& prefab) {
    // The prefab is kept in two places, the entry's own info and the panel's record at the same
    // index, so both are written together; an index outside itemInfos skips the second.
    if (const Ref<OptionsMenu> option = Option()) option->info.dialogPrefab = prefab;
    if (panel && optionItem >= 0 && optionItem < int(panel->itemInfos.size())) panel->itemInfos[size_t(optionItem)].dialogPrefab = prefab;
}

void PlayerCountOption::LeaveMenusAndResume() {
    MenuPanel::ClearOpenPanels();
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->CloseMenus();
    if (GameManager* game = GameManager::get_ExistingInstance()) game->SetPaused(false, true);
}

void PlayerCountOption::OnOptionChanged(Ref<Component> option) {
    const Ref<OptionsMenu> changed(dynamic_cast<OptionsMenu*>(option.get()));
    if (!changed || changed->values.empty() || !panel) return;
    // Other selectors on the same panel (vibration, layouts) send the same messages.
    if (const Ref<OptionsMenu> own = Option(); own && own.get() != changed.get()) return;
    const bool onePlayer = OptionPageSupport::CurrentEntryOn(changed);
    const bool twoPlayers = CharacterLookup::IsTwoPlayerMode();
    if (onePlayer) {
        if (!twoPlayers) return;
        // Two passes through this branch: with two players, the first message for entry 0 finds
        // awaitingAnswer false, shows the dialog and sets it; the next one finds it true and
        // removes player 2. ClearAwaitingAnswer between them makes the next choice ask again.
        if (awaitingAnswer) {
            RemoveSecondPlayer();
            LeaveMenusAndResume();
            awaitingAnswer = false;
            return;
        }
        SetDialogPrefab(removeConfirmPrefab);
        MenuPanel::ShowDialog(panel, removeConfirmPrefab, kRemoveTitleKey, kRemoveTextKey);
        awaitingAnswer = true;
        return;
    }
    if (twoPlayers) return;
    SetDialogPrefab(connectPromptPrefab);
    MenuPanel::ShowDialog(panel, connectPromptPrefab, kConnectTitleKey, kConnectTextKey);
    waitingForController = true;
}

void PlayerCountOption::Update() {
    // The flag drops before the menus close, so one connection resumes the game once.
    if (waitingForController && InputWrapper::GetSecondPlayerController() != nullptr) {
        waitingForController = false;
        Debug::Log("PlayerCountOption: a second controller is connected, back to the game");
        LeaveMenusAndResume();
    }
    // Several messages in one frame end in a single Setup; the request is dropped even when the
    // entry is not found.
    if (refreshPending) {
        if (const Ref<OptionsMenu> option = Option()) SetupFromMode(option);
        refreshPending = false;
    }
    const InputController* current = InputWrapper::GetCurrentController();
    // Cancel or the action button takes the dialog prefab off the entry again, which the next
    // choice sets anew.
    if (NamedDown(kCancelButton) || (current != nullptr && current->GetButtonDown(InputAction::Action)))
        if (Option()) SetDialogPrefab({});
}

void PlayerCountOption::Handle(int code, int /*value*/, GameEventArgs* /*payload*/) {
    if (code == PlatformMessage::kPlayerCountRefresh || code == PlatformMessage::kControllerJoined) refreshPending = true;
}

void PlayerCountOption::SetupFromMode(const Ref<OptionsMenu>& option) {
    if (option) option->Setup(CharacterLookup::IsTwoPlayerMode() ? 1 : 0);
}

void PlayerCountOption::RemoveSecondPlayer() {
    // Index 1 is the second player, counted from 0.
    if (LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>()) players->RemovePlayerAt(1);
}

}  // namespace game
