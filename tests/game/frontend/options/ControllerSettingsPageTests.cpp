// The controller settings page: its values through the settings store and into play, and its
// entries following the device of its player.
#include "game/frontend/options/ControllerSettingsPage.h"

#include <gtest/gtest.h>

#include "InputOptionsTestSupport.h"
#include "game/core/AsyncSaveWriter.h"

namespace {

using namespace inputoptionstest;
using Keys = ControllerSettingsPage;

class ControllerSettingsPageTest : public InputOptionsTest {
protected:
    // The base SetUp runs before the store is asked for. A null store is a fatal failure here, so
    // the test body is skipped and the tests may use the pointer unchecked.
    void SetUp() override {
        InputOptionsTest::SetUp();
        store = SaveGameManager::GetSaveStorage();
        ASSERT_NE(store, nullptr);
    }
    // The page's panel: switches 1 to 5, then the slider.
    Ref<MenuPanel> OpenPage(bool secondPlayer) {
        const Ref<GameObject> prefab = EmptyPanel(secondPlayer ? "Controller page 2" : "Controller page");
        // The order of adding fixes the indexes the tests use: the switches become items 0 to 4
        // and the slider item 5, so "Switch 2" is items[1].
        for (int k = 1; k <= 5; ++k) AddOffOn(GridOf(prefab), "Switch " + std::to_string(k));
        AddSlider(GridOf(prefab), "Sensitivity");
        const Ref<ControllerSettingsPage> page = prefab->AddComponent<ControllerSettingsPage>();
        page->panel = prefab->GetComponent<MenuPanel>();
        prefab->GetComponent<MenuPanel>()->forSecondPlayer = secondPlayer;
        const Ref<MenuPanel> panel = Open(prefab);
        // The page is taken from the opened panel, not from the prefab, because the tests need the
        // component that is on screen.
        this->page = panel->GetComponent<ControllerSettingsPage>();
        return panel;
    }
    AsyncSaveWriter* store = nullptr;
    Ref<ControllerSettingsPage> page;
};

TEST_F(ControllerSettingsPageTest, StoredValuesComeBackAndAMissingSensitivityLoadsAsOneHalf) {
    Keys::player2Switches = {false, false, true, false, false};
    Keys::player2Sensitivity = 0.7f;
    Keys::SaveSettings();
    Keys::ResetForTests();
    // This makes memory differ from the store, so a load that skipped stored false values would be
    // noticed.
    Keys::player2Switches[3] = true;  // a stored false must replace it
    // Emptied after the save, so that the count below covers the load alone.
    messages.codes.clear();
    Keys::LoadSettings();
    EXPECT_EQ(Keys::player2Switches, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_FLOAT_EQ(Keys::player2Sensitivity, 0.7f);
    EXPECT_EQ(messages.Count(PlatformMessage::kControllerSettingsApplied), 1) << "a load is announced";

    // Each player has six keys in a row, five switches and then the sensitivity: 0 to 5 for player
    // 1, 6 to 11 for player 2. The three deleted here are both sensitivities and player 1's first
    // switch.
    store->DeleteKey(Keys::kSettingKeys[5]);
    store->DeleteKey(Keys::kSettingKeys[11]);
    store->DeleteKey(Keys::kSettingKeys[0]);
    Keys::player1Switches[0] = true;
    Keys::LoadSettings();
    EXPECT_FLOAT_EQ(Keys::player1Sensitivity, 0.5f);
    EXPECT_FLOAT_EQ(Keys::player2Sensitivity, 0.5f);
    EXPECT_TRUE(Keys::player1Switches[0]) << "a missing switch key keeps the value";
}

TEST_F(ControllerSettingsPageTest, AStoredZeroPlaysAsTheCurveAtTheFloorDoubledAndIsSavedRaised) {
    ui->sensitivityCurve = AnimationCurve();
    ui->sensitivityCurve.AddKey(0.0f, 0.2f);
    ui->sensitivityCurve.AddKey(1.0f, 1.2f);
    // Taken from the curve itself, so the test does not depend on how the curve runs between its
    // two keys.
    const float expected = ui->sensitivityCurve.Evaluate(0.05f) * 2.0f;
    store->Set(Keys::kSettingKeys[5], 0.0f);
    // Key 4 is player 1's fifth switch, which reaches the keyboard as the inverted mouse axis.
    store->Set(Keys::kSettingKeys[4], true);
    UseKeyboard(true);
    Keys::LoadSettings();
    // Message 23 as the desktop input manager answers it: the controller at position 0 reads
    // player 1's settings.
    keyboard->ApplyPlayerSettings(0);
    EXPECT_FLOAT_EQ(keyboard->get_MouseSensitivity(), expected) << "reaches play";
    EXPECT_TRUE(keyboard->get_InvertMouseY());
    EXPECT_FLOAT_EQ(Keys::player1Sensitivity, 0.05f) << "raised by the question";
    // The raise changed the value in memory, so this save replaces the stored 0 with 0.05.
    Keys::SaveSettings();
    EXPECT_FLOAT_EQ(store->GetFloat(Keys::kSettingKeys[5]), 0.05f);

    struct Case {
        int index;
        bool answers;
    } cases[] = {{-1, false}, {2, false}, {0, true}, {1, true}};
    for (const Case& c : cases) {
        // The start values are the opposite of what a refusal must leave: true has to become false
        // and -1 has to become 1, so outputs left untouched fail.
        bool s[5] = {true, true, true, true, true};
        float sensitivity = -1.0f;
        EXPECT_EQ(Keys::GetPlayerSettings(c.index, s[0], s[1], s[2], s[3], s[4], sensitivity), c.answers) << c.index;
        if (c.answers) continue;
        EXPECT_EQ(std::vector<bool>(s, s + 5), std::vector<bool>(5, false)) << c.index;
        EXPECT_FLOAT_EQ(sensitivity, 1.0f) << c.index;
    }
}

TEST_F(ControllerSettingsPageTest, SwitchingToTheKeyboardWhileOpenTurnsTheEntriesAndDeselectsAll) {
    const Ref<MenuPanel> panel = OpenPage(false);
    // Reads the locks afresh at each call, so the same lambda serves before and after the change
    // of device.
    auto lockedSwitches = [&] {
        std::vector<bool> out;
        for (int k = 0; k < 5; ++k) out.push_back(panel->items[size_t(k)]->GetComponent<OptionsMenu>()->locked);
        return out;
    };
    const Ref<MenuSliderItem> slider = panel->items[5]->GetComponent<MenuSliderItem>();
    EXPECT_EQ(lockedSwitches(), (std::vector<bool>{false, false, false, false, true})) << "a pad";
    EXPECT_FALSE(slider->isEnabled);
    Press(InputAction::MenuDown);
    ASSERT_EQ(panel->GetSelectionIndex(), 1);
    ASSERT_EQ(Highlighted(), (std::vector<std::string>{"Switch 2", "Switch 2 off"})) << "the selection is painted";

    UseKeyboard(true);
    // The page takes up the new device during a frame, so the entries are checked after a step.
    Step();
    EXPECT_EQ(lockedSwitches(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_TRUE(slider->isEnabled);
    EXPECT_TRUE(Highlighted().empty()) << "every entry shows unselected";
    const float before = slider->get_Value();
    slider->Next();
    EXPECT_FLOAT_EQ(slider->get_Value(), before + 0.1f) << "the enabled slider steps";
}

TEST_F(ControllerSettingsPageTest, ASwitchOnPlayerTwosPageStoresOnlyThatAndIsAnnounced) {
    Keys::player1Switches = {false, false, false, false, false};
    Keys::player2Switches = {false, false, false, false, false};
    const Ref<MenuPanel> panel = OpenPage(true);
    // The helper marked just the panel as player 2's; the page has to have taken that over.
    ASSERT_TRUE(page->isSecondPlayer);
    messages.codes.clear();
    Press(InputAction::MenuDown);
    Press(InputAction::MenuRight);  // switch 2: off -> on
    EXPECT_EQ(Keys::player2Switches, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(Keys::player1Switches, (std::array<bool, 5>{}));
    // Player 2's second switch is key 6 + 1 = 7; key 1 is the same switch of player 1 and must
    // stay false.
    EXPECT_TRUE(store->GetBool(Keys::kSettingKeys[7]));
    EXPECT_FALSE(store->GetBool(Keys::kSettingKeys[1]));
    EXPECT_EQ(messages.Count(PlatformMessage::kControllerSettingsApplied), 1);
    EXPECT_TRUE(Visible("Switch 2 on"));
    EXPECT_FALSE(page->HasChanges(*panel)) << "a switch is stored as it changes";
    panel->items[5]->GetComponent<MenuSliderItem>()->set_Value(0.9f);
    EXPECT_TRUE(page->HasChanges(*panel)) << "the slider waits for the commit";
    // The commit moves the slider's value into the static setting and into key 11, player 2's
    // sensitivity.
    page->Apply(*panel);
    EXPECT_FLOAT_EQ(Keys::player2Sensitivity, 0.9f);
    EXPECT_FLOAT_EQ(store->GetFloat(Keys::kSettingKeys[11]), 0.9f);
}

}  // namespace
