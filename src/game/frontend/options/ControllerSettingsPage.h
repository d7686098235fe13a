#pragma once
// The per-player controller options of the options menu: five on/off switches (the inversion of
// axes 10 to 13 for controllers, the mouse's vertical inversion for the keyboard) and the
// keyboard's sensitivity slider, for each of the two local players. The values are class-wide,
// loaded from the settings store when the save game manager loads, stored at once when a switch
// changes and on a commit, and announced to the input controllers with platform message 23,
// whose controllers then ask GetPlayerSettings. The page shows the values of its panel's player
// and enables the entries that fit that player's device.
#include <array>
#include <string>

#include "game/core/Prelude.h"
#include "game/ui/panels/OptionsPage.h"

namespace game {

class InputController;
class MenuPanel;
class OptionsMenu;

class ControllerSettingsPage : public OptionsPage {
    ENGINE_COMPONENT(ControllerSettingsPage, OptionsPage)
public:
    int get_PanelRank() const override { return 2; }
    static constexpr int kSwitchCount = 5;
    // The store keys: player 1's five switches and sensitivity, then player 2's.
    static constexpr std::array<const char*, 12> kSettingKeys = {
        "controller_p1_invert_move_x", "controller_p1_invert_move_y", "controller_p1_invert_look_x",
        "controller_p1_invert_look_y", "controller_p1_invert_mouse_y", "controller_p1_sensitivity",
        "controller_p2_invert_move_x", "controller_p2_invert_move_y", "controller_p2_invert_look_x",
        "controller_p2_invert_look_y", "controller_p2_invert_mouse_y", "controller_p2_sensitivity"};
    // A missing sensitivity key loads as this; a stored value at or below 0 plays as the floor.
    static constexpr float kDefaultSensitivity = 0.5f;
    static constexpr float kSensitivityFloor = 0.05f;

    // The class-wide values (one set per player).
    static inline std::array<bool, kSwitchCount> player1Switches{};
    static inline float player1Sensitivity = 0.0f;
    static inline std::array<bool, kSwitchCount> player2Switches{};
    static inline float player2Sensitivity = 0.0f;

    void Reflect(Reflector& r) override;

    // The options panel's shown callback: the shown panel's player's values into the entries.
    void RefreshFromSettings(Ref<MenuPanel> shownPanel);
    // The panel's option-changed message: the selected switch takes the option's value, is
    // stored and announced.
    void OnOptionChanged(Ref<Component> option);
    bool HasChanges(MenuPanel& panel) override;
    void Apply(MenuPanel& panel) override;

    static void LoadSettings();
    static void SaveSettings();
    static void BroadcastChanged();
    // The input layer's question: false, with every switch off and sensitivity 1, for a player
    // index outside 0 and 1. The sensitivity is the interface's sensitivity curve at the stored
    // value, doubled (an empty curve, or no interface, reads the value itself).
    static bool GetPlayerSettings(int playerIndex, bool& switch1, bool& switch2, bool& switch3, bool& switch4,
                                  bool& switch5, float& sensitivity);

    static void ResetForTests();

    // Fields, in declared order.
    Ref<MenuPanel> panel;
    std::array<int, kSwitchCount> switchItems{0, 1, 2, 3, 4};
    int sensitivityItem = 5;
    bool isSecondPlayer = false;
    InputController* lastDevice = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::array<bool, kSwitchCount>& Switches() const { return isSecondPlayer ? player2Switches : player1Switches; }
    float& Sensitivity() const { return isSecondPlayer ? player2Sensitivity : player1Sensitivity; }
    Ref<OptionsMenu> SwitchItem(int k) const;
    bool watching_ = false;
};

}  // namespace game
