/*
 * Moves two class-wide sets of controller values between the page's entries, the settings store
 * and the input layer. Showing the panel fixes isSecondPlayer, which decides the set that the
 * entries read and write, while loading and saving handle both sets together. A switch takes
 * effect through OnOptionChanged as soon as it is moved; the slider's value waits for Apply. The
 * broadcast message carries no values, so the class-wide ones have to be set before it is sent.
 */
#include "game/frontend/options/ControllerSettingsPage.h"
#include "game/input/InputHooks.h"

#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/HandlerStack.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/frontend/options/OptionPageSupport.h"
#include "game/input/InputController.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/MenuSliderItem.h"

namespace game {

using OptionPageSupport::ItemAt;

namespace {

// Registered during static initialisation, so the class-wide values are cleared in the Reset phase
// without any page having been created.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { ControllerSettingsPage::ResetForTests(); });
    return true;
}();

constexpr const char* kPageName = "ControllerSettingsPage";

// Turns a stored sensitivity into the one used in play. Without a curve, a stored 0.5 gives 1.0;
// with one, the curve's result at 0.5 is doubled instead.
float SensitivityForPlay(float stored) {
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    const float curved = ui && ui->sensitivityCurve.length() > 0 ? ui->sensitivityCurve.Evaluate(stored) : stored;
    return curved * 2.0f;
}

}  // namespace

// The sensitivities go to 0 here, not to kDefaultSensitivity; the default comes from LoadSettings
// when the store has no key.
void ControllerSettingsPage::ResetForTests() {
    player1Switches = {};
    player2Switches = {};
    player1Sensitivity = 0.0f;
    player2Sensitivity = 0.0f;
}

void ControllerSettingsPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("switchItems", switchItems);
    r.Field("sensitivityItem", sensitivityItem);
    r.Field("isSecondPlayer", isSecondPlayer);
    r.Method("RefreshFromSettings", &ControllerSettingsPage::RefreshFromSettings);
    // Both directions of a selector arrive at one handler, which reads the resulting entry and so
    // needs no direction.
    r.Method(OptionsMenu::kPreviousMessage, &ControllerSettingsPage::OnOptionChanged);
    r.Method(OptionsMenu::kNextMessage, &ControllerSettingsPage::OnOptionChanged);
}

void ControllerSettingsPage::OnEnable() {
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &ControllerSettingsPage::RefreshFromSettings);
}

void ControllerSettingsPage::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &ControllerSettingsPage::RefreshFromSettings);
}

Ref<OptionsMenu> ControllerSettingsPage::SwitchItem(int k) const { return ItemAt<OptionsMenu>(panel, switchItems[size_t(k)]); }

void ControllerSettingsPage::RefreshFromSettings(Ref<MenuPanel> shownPanel) {
    // Has to come first, since Switches() and Sensitivity() pick the player's set by this flag. A
    // null panel counts as player 1.
    isSecondPlayer = shownPanel && shownPanel->forSecondPlayer;
    for (int k = 0; k < kSwitchCount; ++k)
        if (const Ref<OptionsMenu> item = SwitchItem(k)) item->Setup(Switches()[size_t(k)] ? 1 : 0);
    if (const Ref<MenuSliderItem> slider = ItemAt<MenuSliderItem>(panel, sensitivityItem)) slider->set_Value(Sensitivity());
}

// Refits the entries only when the player's device differs from the one seen last, so on most
// frames it returns early.
void ControllerSettingsPage::Update() {
    InputController* device = OptionPageSupport::PlayerDevice(isSecondPlayer);
    // The first frame counts as a change even without a device, so that the entries start right.
    if (watching_ && device == lastDevice) return;
    watching_ = true;
    const bool keyboard = OptionPageSupport::IsKeyboard(device);
    // The first four switches are locked while the device is a keyboard; the fifth, and the slider
    // below, are usable only then.
    for (int k = 0; k < kSwitchCount; ++k)
        if (const Ref<OptionsMenu> item = SwitchItem(k)) item->SetLocked(k < 4 ? keyboard : !keyboard);
    if (const Ref<MenuSliderItem> slider = ItemAt<MenuSliderItem>(panel, sensitivityItem)) slider->SetDisabled(!keyboard);
    // Clears the highlight on every entry below this object, inactive ones included, after the
    // locks have changed. Entries that don't handle the message are passed over.
    for (const Ref<MenuPanelItem>& entry : GetComponentsInChildren<MenuPanelItem>(true))
        if (entry) entry->gameObject()->SendMessage(MenuPanel::kHighlightMessage, false, SendMessageOptions::DontRequireReceiver);
    lastDevice = device;
}

// The switch is found by the panel's selected position, not by the option that was passed in; the
// option only supplies the new value. With the default switchItems, selection 3 writes the fourth
// switch.
void ControllerSettingsPage::OnOptionChanged(Ref<Component> option) {
    const Ref<OptionsMenu> changed(dynamic_cast<OptionsMenu*>(option.get()));
    if (!changed || !panel) return;
    const int selected = panel->GetSelectionIndex();
    for (int k = 0; k < kSwitchCount; ++k) {
        if (switchItems[size_t(k)] != selected) continue;
        Switches()[size_t(k)] = OptionPageSupport::CurrentEntryOn(changed);
        break;
    }
    // Runs even when the selection matched no switch, and then writes the values as they were. A
    // slider position not yet applied is not included.
    SaveSettings();
    if (GameRoot::get_HasInstance() && SaveGameManager::GetRegistered()) {
        OptionPageSupport::BroadcastStoreToManagers();
        BroadcastChanged();
    }
}

// Compares the entries with the class-wide values of the shown player. A switch already taken by
// OnOptionChanged no longer counts as a change, and an entry without values is skipped because it
// has no current one to read.
bool ControllerSettingsPage::HasChanges(MenuPanel& /*onPanel*/) {
    for (int k = 0; k < kSwitchCount; ++k)
        if (const Ref<OptionsMenu> item = SwitchItem(k); item && !item->values.empty())
            if (OptionPageSupport::CurrentEntryOn(item) != Switches()[size_t(k)]) return true;
    if (const Ref<MenuSliderItem> slider = ItemAt<MenuSliderItem>(panel, sensitivityItem))
        if (slider->get_Value() != Sensitivity()) return true;
    return false;
}

void ControllerSettingsPage::Apply(MenuPanel& /*onPanel*/) {
    for (int k = 0; k < kSwitchCount; ++k)
        if (const Ref<OptionsMenu> item = SwitchItem(k); item && !item->values.empty())
            Switches()[size_t(k)] = OptionPageSupport::CurrentEntryOn(item);
    if (const Ref<MenuSliderItem> slider = ItemAt<MenuSliderItem>(panel, sensitivityItem)) Sensitivity() = slider->get_Value();
    // Receivers ask GetPlayerSettings for the values, so this follows the assignments above; it
    // does not depend on the store being written.
    BroadcastChanged();
    SaveSettings();
}

void ControllerSettingsPage::BroadcastChanged() { BroadcastPlatformMessage(PlatformMessage::kControllerSettingsApplied); }

// Writes both players' sets whichever one is shown. Without a store nothing is written and the
// values last only in memory.
void ControllerSettingsPage::SaveSettings() {
    AsyncSaveWriter* store = OptionPageSupport::SettingsStore(kPageName);
    if (store == nullptr) return;
    for (int k = 0; k < kSwitchCount; ++k) {
        store->Set(kSettingKeys[size_t(k)], player1Switches[size_t(k)]);
        // Player 2's keys start at index 6 in the same order: k = 2 writes kSettingKeys[8], the
        // counterpart of kSettingKeys[2].
        store->Set(kSettingKeys[size_t(6 + k)], player2Switches[size_t(k)]);
    }
    store->Set(kSettingKeys[5], player1Sensitivity);
    store->Set(kSettingKeys[11], player2Sensitivity);
    store->Save();
}

// A missing switch key keeps the current value, while a missing sensitivity key sets the default.
// Without a store nothing changes and nothing is announced.
void ControllerSettingsPage::LoadSettings() {
    AsyncSaveWriter* store = OptionPageSupport::SettingsStore(kPageName);
    if (store == nullptr) return;
    for (int k = 0; k < kSwitchCount; ++k) {
        if (store->HasKey(kSettingKeys[size_t(k)])) player1Switches[size_t(k)] = store->GetBool(kSettingKeys[size_t(k)]);
        if (store->HasKey(kSettingKeys[size_t(6 + k)])) player2Switches[size_t(k)] = store->GetBool(kSettingKeys[size_t(6 + k)]);
    }
    player1Sensitivity = store->HasKey(kSettingKeys[5]) ? store->GetFloat(kSettingKeys[5]) : kDefaultSensitivity;
    player2Sensitivity = store->HasKey(kSettingKeys[11]) ? store->GetFloat(kSettingKeys[11]) : kDefaultSensitivity;
    BroadcastChanged();
}

bool ControllerSettingsPage::GetPlayerSettings(int playerIndex, bool& switch1, bool& switch2, bool& switch3, bool& switch4,
                                               bool& switch5, float& sensitivity) {
    // The raise is written to the class-wide values, before the index is checked, so a later save
    // stores it too. A sensitivity of 0 becomes 0.05 and, without a curve, plays as 0.1.
    if (player1Sensitivity <= 0.0f) player1Sensitivity = kSensitivityFloor;
    if (player2Sensitivity <= 0.0f) player2Sensitivity = kSensitivityFloor;
    if (playerIndex < 0 || playerIndex > 1) {
        switch1 = switch2 = switch3 = switch4 = switch5 = false;
        sensitivity = 1.0f;
        return false;
    }
    const std::array<bool, kSwitchCount>& s = playerIndex == 1 ? player2Switches : player1Switches;
    switch1 = s[0];
    switch2 = s[1];
    switch3 = s[2];
    switch4 = s[3];
    switch5 = s[4];
    sensitivity = SensitivityForPlay(playerIndex == 1 ? player2Sensitivity : player1Sensitivity);
    return true;
}

// The input hooks' answer for a player's settings (declared with the hooks).
bool InputHookDefaults::PlayerSettings(int playerIndex, PlayerControllerSettings& out) {
    // The order matters: the first four switches fill the axis inversions and the fifth the
    // mouse's.
    return ControllerSettingsPage::GetPlayerSettings(playerIndex, out.invert[0], out.invert[1], out.invert[2], out.invert[3],
                                                     out.invertMouseY, out.sensitivity);
}

}  // namespace game
