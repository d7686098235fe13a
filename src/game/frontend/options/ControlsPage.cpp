/*
 * Runs two option pages: one for devices and vibration, and one for rebinding keyboard keys. The
 * first keeps entries locked according to the connected devices, and passes the vibration choice
 * to the input service and the store on Apply. The second changes bindings on the live device as
 * soon as a captured key arrives as a platform message. It takes a snapshot when its panel is
 * shown, against which HasChanges compares and from which Discard restores; Apply only writes the
 * bindings file.
 */
#include "game/frontend/options/ControlsPage.h"

#include <vector>

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/ui/panels/MenuCommandEventArgs.h"
#include "game/frontend/options/OptionPageSupport.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputPaths.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "game/ui/widgets/ThumbnailWidget.h"

namespace game {

using OptionPageSupport::ItemAt;

namespace {

const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { ControlsPage::ResetForTests(); });
    return true;
}();

constexpr const char* kControlsPageName = "ControlsPage";

// May be null, so callers check it before use.
InputService* Service() { return GameRoot::Find<InputService>(); }

}  // namespace

// ---- ControlsPage ----

void ControlsPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("remapItem", remapItem);
    r.Field("player1DeviceItem", player1DeviceItem);
    r.Field("player2DeviceItem", player2DeviceItem);
    r.Field("secondPlayerItem", secondPlayerItem);
    r.Field("vibrationItem", vibrationItem);
    r.Field("isSecondPlayer", isSecondPlayer);
    r.Method("RefreshFromSettings", &ControlsPage::RefreshFromSettings);
    r.Method(MenuPanel::kDefaultActionMessage, &ControlsPage::OnEntryActivated);
}

void ControlsPage::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &ControlsPage::RefreshFromSettings);
}

void ControlsPage::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &ControlsPage::RefreshFromSettings);
}

// Caches the entries that Update locks each frame. RefreshFromSettings repeats this on each show;
// while a reference is empty, Update leaves that entry alone.
void ControlsPage::TakeEntries() {
    secondPlayerEntry = ItemAt<ThumbnailWidget>(panel, secondPlayerItem);
    player2DeviceEntry = ItemAt<ThumbnailWidget>(panel, player2DeviceItem);
    remapEntry = ItemAt<ThumbnailWidget>(panel, remapItem);
}

void ControlsPage::RefreshFromSettings(Ref<MenuPanel> shownPanel) {
    isSecondPlayer = shownPanel && shownPanel->forSecondPlayer;
    TakeEntries();
    // Only locks; unlocking when a second controller is present is left to Update.
    if (player2DeviceEntry && InputWrapper::GetSecondPlayerController() == nullptr) player2DeviceEntry->locked = true;
    if (remapEntry) remapEntry->locked = !OptionPageSupport::IsKeyboard(OptionPageSupport::PlayerDevice(isSecondPlayer));
    // The service's own state wins over the remembered one, so HasChanges later compares with what
    // is in force. Without a service the remembered value stays.
    if (InputService* service = Service()) vibrationEnabled = service->get_Enabled();
    // Position 0 is on in this list, the other way round from the switches of
    // ControllerSettingsPage.
    if (const Ref<OptionsMenu> vibration = ItemAt<OptionsMenu>(panel, vibrationItem)) vibration->Setup(vibrationEnabled ? 0 : 1);
}

// Checked every frame, so that a second controller or a change of device while the panel is open
// is reflected in the locks.
void ControlsPage::Update() {
    const bool noSecond = InputWrapper::GetSecondPlayerController() == nullptr;
    if (secondPlayerEntry) secondPlayerEntry->locked = noSecond;
    if (player2DeviceEntry) player2DeviceEntry->locked = noSecond;
    if (remapEntry) remapEntry->locked = !OptionPageSupport::IsKeyboard(OptionPageSupport::PlayerDevice(isSecondPlayer));
}

// Handles only the two device entries; activating another entry ends at the return below. The
// selection is read before a popup is opened.
void ControlsPage::OnEntryActivated() {
    if (!panel) return;
    const Ref<MenuFlowController> popups = MenuFlowController::Instance();
    const int selected = panel->GetSelectionIndex();
    InputController* device = nullptr;
    if (selected == player1DeviceItem) {
        device = InputWrapper::GetCurrentController();
        if (popups) popups->ShowPopup(kPlayer1DevicePopup);
    } else if (selected == player2DeviceItem) {
        device = InputWrapper::GetSecondPlayerController();
        if (popups) popups->ShowPopup(kPlayer2DevicePopup);
    } else {
        return;
    }
    const std::string deviceText = LocalisedText(OptionPageSupport::IsKeyboard(device) ? kKeyboardNameKey : kControllerNameKey);
    // Follows ShowPopup, with the title left empty and the device's name put after the heading in
    // the second label.
    if (popups) popups->SetLabels("", LocalisedText(kDeviceTitleKey) + kSeparator + deviceText);
}

// Switching on enables the service before sending the feedback; switching off sends none. The
// broadcast at the end runs in every case, even without a service or a usable option.
void ControlsPage::ApplyVibration(const Ref<OptionsMenu>& option) {
    InputService* service = Service();
    if (service != nullptr && option && !option->values.empty()) {
        if (OptionPageSupport::CurrentEntryOn(option)) {
            service->SetEnabled(true);
            service->SendFeedbackToControllers({}, 2.0f, 1.0f, 1.0f);
        } else {
            service->SetEnabled(false);
        }
    }
    OptionPageSupport::BroadcastStoreToManagers();
}

// A missing entry, or one without values, reports no change.
bool ControlsPage::HasChanges(MenuPanel& /*onPanel*/) {
    const Ref<OptionsMenu> vibration = ItemAt<OptionsMenu>(panel, vibrationItem);
    return vibration && !vibration->values.empty() && OptionPageSupport::CurrentEntryOn(vibration) != vibrationEnabled;
}

void ControlsPage::Apply(MenuPanel& /*onPanel*/) {
    const Ref<OptionsMenu> vibration = ItemAt<OptionsMenu>(panel, vibrationItem);
    if (!vibration || vibration->values.empty()) return;
    // Without an input service this sets nothing, yet the choice is still remembered and saved
    // below, for LoadSettings to hand to the service later.
    ApplyVibration(vibration);
    vibrationEnabled = OptionPageSupport::CurrentEntryOn(vibration);
    SaveSettings();
}

void ControlsPage::LoadSettings() {
    AsyncSaveWriter* store = OptionPageSupport::SettingsStore(kControlsPageName);
    if (store == nullptr) return;
    // Vibration is on when the store has no key for it. Without a store this line isn't reached,
    // and both the remembered value and the service stay as they are.
    vibrationEnabled = true;
    if (store->HasKey(vibrationKey)) vibrationEnabled = store->GetBool(vibrationKey);
    if (InputService* service = Service()) service->SetEnabled(vibrationEnabled);
}

void ControlsPage::SaveSettings() {
    AsyncSaveWriter* store = OptionPageSupport::SettingsStore(kControlsPageName);
    if (store == nullptr) return;
    store->Set(vibrationKey, vibrationEnabled);
    store->Save();
}

// ---- ButtonRemapPage ----

void ButtonRemapPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("isSecondPlayer", isSecondPlayer);
    r.Field("actions", actions);
    r.Field("scales", scales);
    r.Method("OnPanelShown", &ButtonRemapPage::OnPanelShown);
    // Both messages lead to the same handler, so an entry opens the key capture whichever of them
    // the panel sends.
    r.Method(MenuPanel::kDefaultActionMessage, &ButtonRemapPage::OnEntryActivated);
    r.Method(MenuPanel::kOptionEntryMessage, &ButtonRemapPage::OnEntryActivated);
}

// Hooked and registered while enabled (the panel's hide disables it, a new show enables it
// again), so that a page shown a second time still hears the captured keys.
void ButtonRemapPage::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &ButtonRemapPage::OnPanelShown);
    Listen(true);
}

void ButtonRemapPage::OnDisable() {
    // OnPanelShown sets the focused dim through InterfacePort, outside this object, so it has to
    // be put back here when the page goes away.
    SetBackdropFocus(false);
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &ButtonRemapPage::OnPanelShown);
    Listen(false);
}

// OnDisable also stops listening, so a second stop in a row has to stay harmless.
void ButtonRemapPage::OnDestroy() { Listen(false); }

void ButtonRemapPage::Listen(bool on) { OptionPageSupport::ListenToPlatformMessages(this, on, listening_); }

void ButtonRemapPage::OnPanelShown(Ref<MenuPanel> shownPanel) {
    SetBackdropFocus(true);
    isSecondPlayer = shownPanel && shownPanel->forSecondPlayer;
    device = OptionPageSupport::PlayerDevice(isSecondPlayer);
    // Emptied first so that nothing from an earlier show remains. Discard therefore returns to the
    // bindings at the latest show, not to those in the file.
    snapshot = InputDevice::TableLists{};
    hasSnapshot = device != nullptr;
    if (device != nullptr) device->CopyBindingsTo(snapshot);
}

// Entries 0 to 3 are the two directions of each move axis and need a scale to tell them apart:
// entry 0 is MoveY at 1, entry 1 MoveY at -1. The others are found by action alone. Remap goes by
// the page's actions and scales fields instead, so the two lists have to agree for an entry to
// show the key it binds. Returns 0 without a device or for an entry out of range.
int ButtonRemapPage::KeyForEntry(const InputController* on, int entry) {
    static constexpr std::array<InputAction, kEntryCount> kActions{
        InputAction::MoveY, InputAction::MoveY,   InputAction::MoveX,   InputAction::MoveX, InputAction::Jump,
        InputAction::Action, InputAction::Interact, InputAction::Special, InputAction::Pause};
    static constexpr std::array<float, 4> kAxisScales{1.0f, -1.0f, -1.0f, 1.0f};
    if (on == nullptr || entry < 0 || entry >= kEntryCount) return 0;
    const InputAction action = kActions[size_t(entry)];
    return entry < 4 ? on->GetKeyForActionAndScale(action, kAxisScales[size_t(entry)]) : on->GetKeyForAction(action);
}

void ButtonRemapPage::Update() {
    // Looked up again each frame because the player may change device; Remap, HasChanges and
    // Discard work on the one found here.
    device = OptionPageSupport::PlayerDevice(isSecondPlayer);
    if (!OptionPageSupport::IsKeyboard(device)) return;
    for (int i = 0; i < kEntryCount; ++i) {
        // The entry number is also the position in the panel, so the rebindable entries have to be
        // the panel's first kEntryCount items.
        const Ref<OptionsMenu> entry = ItemAt<OptionsMenu>(panel, i);
        if (!entry || entry->values.empty()) continue;
        OptionValue& value = entry->values[0];
        value.text = LocalisedKeyName(KeyForEntry(device, i));
        // The label is touched only when its text differs, which spares setting it every frame.
        if (value.label && value.label->text() != value.text) value.label->set_text(value.text);
    }
}

void ButtonRemapPage::OnEntryActivated() {
    if (!panel) return;
    const int i = panel->GetSelectionIndex();
    if (i < 0 || i >= kEntryCount) return;
    const Ref<MenuFlowController> popups = MenuFlowController::Instance();
    if (!popups) return;
    popups->ShowPopup(kKeyCapturePopup);
    std::string title;
    // The title is the entry's caption, or else the panel's text for that item; with neither it
    // stays empty.
    if (const Ref<OptionsMenu> entry = ItemAt<OptionsMenu>(panel, i); entry && entry->captionLabel) title = entry->captionLabel->text();
    else if (i < int(panel->itemInfos.size())) title = panel->itemInfos[size_t(i)].text;
    InputController* on = OptionPageSupport::PlayerDevice(isSecondPlayer);
    // Shows the key bound now, found by the same action and scale that Remap will use; 0 stands in
    // without a device.
    const int key = on != nullptr ? on->GetKeyForActionAndScale(InputAction(actions[size_t(i)]), scales[size_t(i)]) : 0;
    popups->SetLabels(title, LocalisedKeyName(key));
}

void ButtonRemapPage::Handle(int code, int /*value*/, GameEventArgs* payload) {
    if (code != PlatformMessage::kRemapKeyPressed) return;
    const auto* captured = dynamic_cast<MenuCommandEventArgs*>(payload);
    if (captured == nullptr || !panel) return;
    // The entry is not remembered when the popup opens: the selection at the moment the key
    // arrives decides what is bound, so it must not move in between.
    Remap(panel->GetSelectionIndex(), captured->get_Value());
}

// Replaces the entry's keyboard keys with one key in every table, taking that key from whatever
// held it. The change is live at once. Keys outside 0 to kLastKeyboardKey are refused before
// anything is removed.
void ButtonRemapPage::Remap(int entry, int key) {
    if (device == nullptr || entry < 0 || entry >= kEntryCount) return;
    if (key < 0 || key > kLastKeyboardKey) {
        Debug::LogWarning("ButtonRemapPage: key code " + std::to_string(key) + " is not a keyboard key; nothing bound");
        return;
    }
    const InputAction action = InputAction(actions[size_t(entry)]);
    const float scale = scales[size_t(entry)];
    // Keys first, then removals: the bindings found are pointers into the tables being changed.
    auto keyboardKeys = [](const std::vector<ButtonBinding*>& bindings) {
        std::vector<int> keys;
        for (const ButtonBinding* b : bindings)
            if (b != nullptr && b->key <= kLastKeyboardKey) keys.push_back(b->key);
        return keys;
    };
    // The old keys are looked up in table 1 but removed from all tables. Bindings above
    // kLastKeyboardKey are not collected, so they survive. Choosing a key the entry already has in
    // table 1 removes it here and adds it back at the end.
    for (const int old : keyboardKeys(device->FindBindingsByScale(1, action, scale)))
        for (int t = 0; t < InputDevice::kTableCount; ++t) device->RemoveBindingByKey(t, old);
    for (int t = 0; t < InputDevice::kTableCount; ++t) {
        const ButtonBinding* holder = device->FindBinding(t, key);
        if (holder == nullptr) continue;
        // Copied out before the removals, since holder points into the table they change.
        const InputAction otherAction = InputAction(holder->action);
        const float otherScale = holder->scale;
        // The previous holder loses all its keyboard keys for that action and scale in this table,
        // not just the contested one. If Jump takes one of two keys of Interact at the same scale,
        // both go, and Interact has no keyboard key there until it is bound again.
        for (const int other : keyboardKeys(device->FindBindingsByScale(t, otherAction, otherScale))) device->RemoveBindingByKey(t, other);
    }
    for (int t = 0; t < InputDevice::kTableCount; ++t) device->AddBinding(t, action, key, scale);
}

bool ButtonRemapPage::HasChanges(MenuPanel& /*onPanel*/) { return device != nullptr && !device->BindingsEqual(snapshot); }

// Remap has already changed the device, so only the file is written here, and only while the game
// root and the platform services exist.
void ButtonRemapPage::Apply(MenuPanel& /*onPanel*/) {
    if (!GameRoot::get_HasInstance() || PlatformServicesManager::Get() == nullptr) return;
    InputWrapper::SaveBindings(InputPaths::UserBindingsFile());
}

void ButtonRemapPage::Discard(MenuPanel& /*onPanel*/) {
    // Without the hasSnapshot check, an empty snapshot would be copied over the device and wipe
    // its bindings.
    if (hasSnapshot && device != nullptr) device->CopyBindingsFrom(snapshot);
}

// Works on the input manager's device and doesn't write the user's file; that is left to Apply.
void ButtonRemapPage::ResetToDefaults(MenuPanel& /*onPanel*/) {
    InputManager* manager = InputWrapper::get_InputManager();
    if (manager == nullptr) return;
    // The shipped file binds on top of what is there: the keys bound by the player would stay
    // bound beside the defaults, so the key bindings start empty. A missing file changes nothing.
    InputDevice& target = manager->get_Device();
    InputDevice::TableLists before;
    target.CopyTo(before);
    // Kept aside and set again on both paths, so that replacing the tables doesn't change which
    // one is active.
    const int activeTable = target.get_ActiveTable();
    target.CopyFrom(InputDevice::TableLists{});
    // A negative result means the file could not be applied; the copy taken above then refills the
    // emptied tables.
    if (InputWrapper::ApplyBindingsFile(InputPaths::DefaultBindingsFile()) < 0) {
        Debug::LogWarning("ButtonRemapPage: no shipped bindings at " + InputPaths::DefaultBindingsFile() + "; bindings kept");
        target.CopyFrom(before);
    }
    target.set_ActiveTable(activeTable);
}

void ButtonRemapPage::SetBackdropFocus(bool focused) {
    InterfacePort::SetMenuDim(focused ? kFocusedDim : kUnfocusedDim);
}

}  // namespace game
