#pragma once
// The input pages of the options menu. ControlsPage lists the input entries: key remapping (the
// keyboard's only), the device of player 1 and of player 2 (each opens the popup that assigns a
// device to the player), the second-player entry and the vibration switch, applied through the
// input service. ButtonRemapPage binds a new key to each of nine actions: the popup controller
// captures the next key (message 92) and the page rewrites the device's three binding tables so
// that the key serves only this action and the entry's old keyboard keys are released. A commit
// writes the user's bindings file; closing without one puts back the tables of the last show.
#include <array>

#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/ui/panels/OptionsPage.h"
#include "game/input/InputBindings.h"

namespace game {

class InputController;
class MenuPanel;
class OptionsMenu;
class ThumbnailWidget;

class ControlsPage : public OptionsPage {
    ENGINE_COMPONENT(ControlsPage, OptionsPage)
public:
    int get_PanelRank() const override { return 1; }
    // The store key is the input service's own, so that both write one flag.
    static constexpr const char* vibrationKey = "input_vibration";
    static constexpr int kPlayer1DevicePopup = 9;
    static constexpr int kPlayer2DevicePopup = 10;
    static constexpr const char* kDeviceTitleKey = "OPTIONS_CONTROLS_DEVICE";
    static constexpr const char* kKeyboardNameKey = "OPTIONS_CONTROLS_KEYBOARD";
    static constexpr const char* kControllerNameKey = "OPTIONS_CONTROLS_CONTROLLER";
    static constexpr const char* kSeparator = ": ";

    // On until loaded.
    static inline bool vibrationEnabled = true;

    void Reflect(Reflector& r) override;

    void RefreshFromSettings(Ref<MenuPanel> shownPanel);
    // The panel's activation of a button entry: the device popup of the player's entry.
    void OnEntryActivated();
    bool HasChanges(MenuPanel& panel) override;
    void Apply(MenuPanel& panel) override;

    // On: the input service is enabled and plays its test pulse (2, 1, 1) on every controller;
    // off: it is disabled (its effects stop). Then the store goes to every manager.
    static void ApplyVibration(const Ref<OptionsMenu>& option);
    static void LoadSettings();
    static void SaveSettings();
    static void ResetForTests() { vibrationEnabled = true; }

    // Fields, in declared order.
    Ref<MenuPanel> panel;
    int remapItem = 0;
    int player1DeviceItem = 1;
    int player2DeviceItem = 2;
    int secondPlayerItem = 3;
    int vibrationItem = 4;
    bool isSecondPlayer = false;
    Ref<ThumbnailWidget> secondPlayerEntry;
    Ref<ThumbnailWidget> player2DeviceEntry;
    Ref<ThumbnailWidget> remapEntry;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TakeEntries();
};

// Its bindings change on the device at once: closing without a commit puts the snapshot back.
class ButtonRemapPage : public OptionsPage, public IPlatformMessageHandler {
    ENGINE_COMPONENT(ButtonRemapPage, OptionsPage)
public:
    int get_PanelRank() const override { return 5; }
    void DiscardChanges(MenuPanel& panel) override { Discard(panel); }
    void RestoreDefaults(MenuPanel& panel) override { ResetToDefaults(panel); }
    static constexpr int kEntryCount = 9;
    static constexpr int kKeyCapturePopup = 11;
    // Key codes up to this one are keyboard keys; the higher ones joystick buttons.
    static constexpr int kLastKeyboardKey = 322;
    // The dim behind the page while it is shown, and the menus' own dim.
    static constexpr float kFocusedDim = 0.975f;
    static constexpr float kUnfocusedDim = 0.85f;

    void Reflect(Reflector& r) override;

    void OnPanelShown(Ref<MenuPanel> shownPanel);
    // The panel's activation of entry i: the key-capture popup, titled with the entry's caption
    // and its key now.
    void OnEntryActivated();
    // Message 92 with a MenuCommandEventArgs: the captured key goes to the selected entry.
    void Handle(int code, int value, GameEventArgs* payload) override;
    bool HasChanges(MenuPanel& panel) override;
    // Writes the user's bindings file (its one fixed path).
    void Apply(MenuPanel& panel) override;
    virtual void Discard(MenuPanel& panel);
    // The shipped default bindings, applied as data.
    virtual void ResetToDefaults(MenuPanel& panel);
    // Binds key code `key` to entry `entry` on the device (a code outside 0 to 322 binds nothing).
    void Remap(int entry, int key);

    static void SetBackdropFocus(bool focused);
    // The key named for entry i now (table 1), code 0 when none.
    static int KeyForEntry(const InputController* device, int entry);

    // Fields, in declared order.
    Ref<MenuPanel> panel;
    bool isSecondPlayer = false;
    InputController* device = nullptr;
    InputDevice::TableLists snapshot{};
    bool hasSnapshot = false;
    std::array<int, kEntryCount> actions{11, 11, 10, 10, 1, 2, 3, 5, 19};
    // The shipped key bindings of the five buttons are stored with scale 1.
    std::array<float, kEntryCount> scales{1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Listen(bool on);
    bool listening_ = false;
};

}  // namespace game
