// The controls page and the remapping page: the tables a captured key rewrites, the commit,
// the discard and the defaults, the entries' locks and the vibration switch.
#include "game/frontend/options/ControlsPage.h"

#include <gtest/gtest.h>

#include "InputOptionsTestSupport.h"
#include "game/ui/panels/MenuCommandEventArgs.h"
#include "game/input/InputService.h"

namespace {

using namespace inputoptionstest;
using engine::KeyCode;

// The binding tables and the message arguments hold key codes as plain integers.
constexpr int Key(KeyCode k) { return static_cast<int>(k); }

class RemapPageTest : public InputOptionsTest {
protected:
    // The remapping panel: nine entries, each a caption and the key's value text.
    Ref<MenuPanel> OpenRemap() {
        const Ref<GameObject> prefab = EmptyPanel("Remap page");
        // The value text starts as a question mark, so a key name seen on screen was put there by
        // the page.
        for (int i = 0; i < ButtonRemapPage::kEntryCount; ++i) AddSwitch(GridOf(prefab), "Entry " + std::to_string(i), {"?"}, {0});
        prefab->AddComponent<ButtonRemapPage>()->panel = prefab->GetComponent<MenuPanel>();
        const Ref<MenuPanel> panel = Open(prefab);
        page = panel->GetComponent<ButtonRemapPage>();
        return panel;
    }
    // The captured key, as the key-capture popup sends it, for the selected entry.
    void Capture(const Ref<MenuPanel>& panel, int entry, int key) {
        // The message carries a key but no entry, so the selection decides which binding is
        // rewritten and has to be set first.
        panel->SelectIndex(entry);
        // The arguments live on the stack and are passed by address, so the message has to be
        // handled within the broadcast. The tests rely on this too: they read the tables straight
        // after a capture, without a step.
        MenuCommandEventArgs args(key);
        BroadcastPlatformMessage(PlatformMessage::kRemapKeyPressed, 0, &args);
    }
    // Lists the keys in the order the device returns them, and the comparisons depend on it: the
    // pad button comes before the newly captured key.
    static std::vector<int> KeysOf(int table, int action, float scale) {
        std::vector<int> keys;
        for (const ButtonBinding* b : Device().FindBindingsByActionAndScale(table, action, scale)) keys.push_back(b->key);
        return keys;
    }
    // Counts bindings of the key whatever their action, so a key that serves two entries gives 2.
    static int CountKey(int table, int key) { return int(Device().FindBindingsByKey(table, key).size()); }
    // Returns a copy that later captures do not change, for comparing the device before and after.
    static InputDevice::TableLists Tables() {
        InputDevice::TableLists lists;
        Device().CopyTo(lists);
        return lists;
    }
    Ref<ButtonRemapPage> page;
};

TEST_F(RemapPageTest, ACapturedKeyServesOnlyItsEntryAndReleasesTheEntrysOldKeyboardKeys) {
    UseKeyboard(true);
    const Ref<MenuPanel> panel = OpenRemap();
    Step();
    EXPECT_TRUE(Visible("SPACE")) << "entry 4 shows the jump key";
    Capture(panel, 4, Key(KeyCode::Q));  // jump onto the action key
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(KeysOf(t, 1, 1.0f), (std::vector<int>{Key(KeyCode::JoystickButton0), Key(KeyCode::Q)}))
            << "table " << t << ": the pad button above 322 stays, Space and Return go";
        // Q belonged to action 2 until now. Taking it for the jump leaves that action with its pad
        // button alone.
        EXPECT_EQ(KeysOf(t, 2, 1.0f), (std::vector<int>{Key(KeyCode::JoystickButton1)})) << "table " << t;
    }
    Step();
    EXPECT_TRUE(Visible("Q"));
    EXPECT_FALSE(Visible("SPACE"));

    Capture(panel, 4, Key(KeyCode::Q));  // the entry's own key again
    // Capturing the key an entry already has must neither drop it nor bind it twice.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(CountKey(t, Key(KeyCode::Q)), 1) << "table " << t;

    const InputDevice::TableLists before = Tables();
    Capture(panel, 4, 400);
    Capture(panel, 4, -1);
    EXPECT_TRUE(Device().Equals(before)) << "codes outside 0 to 322 bind nothing";
    // The entry is selected again so that the kind of argument is the one thing wrong with the
    // next message.
    panel->SelectIndex(4);
    IntEventArgs wrongArgs(Key(KeyCode::E));
    BroadcastPlatformMessage(PlatformMessage::kRemapKeyPressed, 0, &wrongArgs);
    BroadcastPlatformMessage(PlatformMessage::kRemapKeyPressed, 0, nullptr);
    EXPECT_TRUE(Device().Equals(before)) << "message 92 without its argument object is ignored";
}

TEST_F(RemapPageTest, DiscardRestoresTheTablesApplyWritesTheFileAndTheDefaultsComeBack) {
    UseKeyboard(true);
    // Copied before the page opens, as the reference for both the discard and the defaults.
    const InputDevice::TableLists shipped = Tables();
    const Ref<MenuPanel> panel = OpenRemap();
    EXPECT_FALSE(page->HasChanges(*panel));
    Capture(panel, 4, Key(KeyCode::J));
    // A second entry is changed as well, so a discard that undid just the latest capture would
    // fail.
    Capture(panel, 0, Key(KeyCode::I));
    EXPECT_TRUE(page->HasChanges(*panel));
    page->Discard(*panel);
    EXPECT_TRUE(Device().Equals(shipped)) << "all three tables exactly";

    Capture(panel, 4, Key(KeyCode::J));
    page->Apply(*panel);
    ASSERT_TRUE(engine::File::Exists(InputPaths::UserBindingsFile()));
    // The next start: a fresh device takes the player's file.
    Device().CopyFrom(InputDevice::TableLists{});
    // The device was emptied just before, so the bindings found below were read back by this
    // script.
    InputWrapper::RunBindingsScript();
    EXPECT_EQ(Device().ActionForKey(1, Key(KeyCode::J)), 1) << "the saved jump key plays after a restart";
    // Space was released when J was captured, and the saved file must carry that loss too, not
    // merely the added key.
    EXPECT_EQ(Device().FindButtonBinding(1, Key(KeyCode::Space)), nullptr);

    page->ResetToDefaults(*panel);
    EXPECT_TRUE(Device().Equals(shipped)) << "the shipped defaults, without the player's key";
}

TEST_F(RemapPageTest, WithoutADeviceTheSnapshotIsEmptyAndDiscardChangesNothing) {
    // Has to happen before the page opens, because the snapshot for the discard is taken from the
    // player's device at that time.
    LocalPlayerManager::get_Instance()->RemovePlayerAt(0);
    const Ref<MenuPanel> panel = OpenRemap();
    // Changes the tables after the snapshot. A discard that copied the empty snapshot back would
    // wipe them, this binding included.
    Device().AddButtonBinding(1, 1, Key(KeyCode::K), 1.0f);
    const InputDevice::TableLists now = Tables();
    page->Discard(*panel);
    EXPECT_TRUE(Device().Equals(now));
}

class ControlsPageTest : public InputOptionsTest {
protected:
    // The entries are found by position: 0 is the remapping and 4 the vibration switch. That
    // switch lists its "on" text first with the value 1, then "off" with 0.
    Ref<MenuPanel> OpenControls() {
        const Ref<GameObject> prefab = EmptyPanel("Controls page");
        const Ref<GameObject> grid = GridOf(prefab);
        AddButton(grid, "Remap keys", MenuCommand(20));
        AddButton(grid, "Player 1 device", MenuCommand(20));
        AddButton(grid, "Player 2 device", MenuCommand(20));
        AddButton(grid, "Second player", MenuCommand(20));
        AddSwitch(grid, "Vibration", {"Vibration on", "Vibration off"}, {1, 0});
        prefab->AddComponent<ControlsPage>()->panel = prefab->GetComponent<MenuPanel>();
        const Ref<MenuPanel> panel = Open(prefab);
        page = panel->GetComponent<ControlsPage>();
        return panel;
    }
    Ref<ControlsPage> page;
};

TEST_F(ControlsPageTest, TheRemapEntryNeedsTheKeyboardAndPlayerTwosEntriesASecondController) {
    while (LocalPlayerManager::get_Instance()->get_Count() > 1) LocalPlayerManager::get_Instance()->RemovePlayerAt(1);
    // With a second controller present the locks below would not be expected, so the test stops
    // here if one is left.
    ASSERT_EQ(InputWrapper::GetSecondPlayerController(), nullptr);
    const Ref<MenuPanel> panel = OpenControls();
    EXPECT_TRUE(page->remapEntry->locked) << "a pad";
    EXPECT_TRUE(page->player2DeviceEntry->locked);
    EXPECT_TRUE(page->secondPlayerEntry->locked);
    panel->SelectIndex(0);
    Step();
    EXPECT_TRUE(Visible("Remap keys"));
    EXPECT_TRUE(Highlighted().empty()) << "a locked entry is drawn without the highlight";
    // The count is compared with its own earlier value, so closes from before the key press do not
    // matter.
    const int closes = closeAll;
    Press(InputAction::Jump);
    EXPECT_EQ(closeAll, closes) << "and does nothing";

    UseKeyboard(true);
    Step();
    EXPECT_FALSE(page->remapEntry->locked);
    auto pad = std::make_unique<ScriptedPad>(kPadB + 10, &Device());
    // The manager takes ownership of the pad, and the player is then added under the same id,
    // which ties the two together.
    InputWrapper::get_InputManager()->AddController(std::move(pad));
    LocalPlayerManager::get_Instance()->AddPlayer(kPadB + 10);
    EXPECT_TRUE(page->player2DeviceEntry->locked) << "until the next frame";
    Step();
    EXPECT_FALSE(page->player2DeviceEntry->locked);
    EXPECT_FALSE(page->secondPlayerEntry->locked);
}

TEST_F(ControlsPageTest, VibrationOnPlaysTheTestPulseOnceOnEveryControllerAndIsStored) {
    InputService* service = InputService::Get();
    ASSERT_NE(service, nullptr);
    // Switched off before the page opens, so that the entry starts on "Vibration off" and has
    // something to turn on.
    service->SetEnabled(false);
    const Ref<MenuPanel> panel = OpenControls();
    EXPECT_TRUE(Visible("Vibration off"));
    // Out of the pause (the front end's menus): a paused game holds every rumble.
    game->SetPaused(false, true);
    ASSERT_FALSE(service->get_Suspended());
    // The switch stands on its second text, so the step forward wraps round to the first,
    // "Vibration on". The change is pending until Apply.
    panel->items[4]->GetComponent<OptionsMenu>()->Next();
    EXPECT_TRUE(page->HasChanges(*panel));
    page->Apply(*panel);
    EXPECT_TRUE(service->get_Enabled());
    for (InputController* c : InputWrapper::get_InputManager()->GetControllers()) {
        EXPECT_TRUE(c->get_Rumble().get_Active()) << c->get_Name();
        EXPECT_FLOAT_EQ(c->get_Rumble().get_Duration(), 1.0f) << c->get_Name();
    }
    EXPECT_TRUE(ControlsPage::vibrationEnabled);
    EXPECT_TRUE(SaveGameManager::GetSaveStorage()->GetBool(ControlsPage::vibrationKey));
    // After the commit the entry and the stored flag agree again, so nothing is left to apply.
    EXPECT_FALSE(page->HasChanges(*panel));

    // Written past the page, while the static flag is still true, so the load has to take the
    // value from the store. Turning the service off must also end the pulses still running.
    SaveGameManager::GetSaveStorage()->Set(ControlsPage::vibrationKey, false);
    ControlsPage::LoadSettings();
    EXPECT_FALSE(service->get_Enabled()) << "the stored flag reaches the service";
    for (InputController* c : InputWrapper::get_InputManager()->GetControllers()) EXPECT_FALSE(c->get_Rumble().get_Active());
}

}  // namespace
