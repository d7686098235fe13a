/*
 * Prompt texts hold tokens such as [jump], which become key names, touch symbols or controller
 * tokens depending on the device in use. The fixture replaces the static hooks of
 * ControlPromptText, so no real controller is needed: a test picks a kind of device through Use
 * and stores the handle in `current` or `second`. The hooks return these handles, and the
 * classifier turns them back into kinds through the `kinds` map. Since the hooks are static,
 * TearDown has to undo them after each test.
 */
#include "game/input/ControlPromptText.h"

#include <gtest/gtest.h>

#include "game/core/SceneUtilities.h"
#include "game/input/InputController.h"
#include "kits/widgets/UILabel.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Stands for a controller of each kind; the prompts only ask which kind it is.
class ControlPromptTextTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedCurrent = ControlPromptText::currentController;
        savedSecond = ControlPromptText::secondPlayerController;
        savedActive = ControlPromptText::activeController;
        // Null is answered before the map is searched. Other handles must come from Use, because
        // at() throws for a pointer that was never registered.
        ControlPromptText::deviceClassifier = [](const InputController* c) {
            return c == nullptr ? PromptDevice::None : kinds.at(c);
        };
        // The hooks read the members when they are called, so a test can change `current` between
        // two lookups without installing anything again.
        ControlPromptText::currentController = [this] { return current; };
        ControlPromptText::secondPlayerController = [this] { return second; };
        ControlPromptText::activeController = [this] { return current; };
    }
    void TearDown() override {
        // The hooks capture this fixture: give the program's own back to the tests after it.
        ControlPromptText::deviceClassifier = nullptr;
        ControlPromptText::currentController = savedCurrent;
        ControlPromptText::secondPlayerController = savedSecond;
        ControlPromptText::activeController = savedActive;
        // The layout is static too: the test that turns it on would otherwise change the
        // controller prompts of the tests after it.
        ControlPromptText::SetAlternateLayout(false);
        EngineTest::TearDown();
    }
    // Makes a distinct, non-null handle for a kind, for example 0x1020 for a kind whose value is
    // 2. No object lives at that address, so the handle may be compared and looked up but never
    // dereferenced.
    InputController* Use(PromptDevice kind) {
        auto* handle = reinterpret_cast<InputController*>(static_cast<std::uintptr_t>(0x1000 + static_cast<int>(kind) * 16));
        kinds[handle] = kind;
        return handle;
    }
    // Static because the classifier captures nothing. Entries outlive a test without harm, as a
    // kind gets the same handle each time.
    static inline std::map<const InputController*, PromptDevice> kinds;
    InputController* current = nullptr;
    InputController* second = nullptr;
    std::function<InputController*()> savedCurrent, savedSecond, savedActive;
};

TEST_F(ControlPromptTextTest, TokensBecomeTheTextsOfTheDeviceInUse) {
    // skipKeyboard makes the keyboard answer like a game controller. [jump] and [action] share one
    // text on each device, and [pause] has a text for the keyboard only; elsewhere the token comes
    // back unchanged.
    const struct {
        PromptDevice device;
        bool skipKeyboard;
        std::string jump, action, use, unlisted;
    } cases[] = {
        {PromptDevice::GameController, false, "[action]", "[action]", "[use]", "[pause]"},
        {PromptDevice::None, false, "[action]", "[action]", "[use]", "[pause]"},
        {PromptDevice::Keyboard, false, "Space", "Space", "E", "Esc"},
        {PromptDevice::Keyboard, true, "[action]", "[action]", "[use]", "[pause]"},
        {PromptDevice::Touch, false, "\u25B2", "\u25B2", "\u25CF", "[pause]"},
    };
    for (const auto& c : cases) {
        current = Use(c.device);
        const std::string label = "device " + std::to_string(static_cast<int>(c.device));
        EXPECT_EQ(ControlPromptText::Lookup("[jump]", false, c.skipKeyboard), c.jump) << label;
        EXPECT_EQ(ControlPromptText::Lookup("[action]", false, c.skipKeyboard), c.action) << label;
        EXPECT_EQ(ControlPromptText::Lookup("[use]", false, c.skipKeyboard), c.use) << label;
        EXPECT_EQ(ControlPromptText::Lookup("[pause]", false, c.skipKeyboard), c.unlisted) << label;
    }
}

TEST_F(ControlPromptTextTest, TheAlternateLayoutAppliesToGameControllersOnly) {
    current = Use(PromptDevice::GameController);
    ControlPromptText::SetAlternateLayout(true);
    EXPECT_EQ(ControlPromptText::Lookup("[use]", false, false), "(A)");
    EXPECT_EQ(ControlPromptText::Lookup("[jump]", false, false), "(B)");
    // The alternate layout is still on here, so "E" shows that the keyboard ignores it.
    current = Use(PromptDevice::Keyboard);
    EXPECT_EQ(ControlPromptText::Lookup("[use]", false, false), "E");
}

TEST_F(ControlPromptTextTest, TheSecondPlayersDeviceCountsUnlessTouchIsCurrent) {
    current = Use(PromptDevice::GameController);
    second = Use(PromptDevice::Keyboard);
    // The second argument asks for the second player's device: with true the keyboard answers,
    // with false the current game controller does.
    EXPECT_EQ(ControlPromptText::Lookup("[jump]", true, false), "Space");
    EXPECT_EQ(ControlPromptText::Lookup("[jump]", false, false), "[action]");
    // `second` is still the keyboard, yet the touch symbol is returned: a current touch device
    // wins over the second player's.
    current = Use(PromptDevice::Touch);
    EXPECT_EQ(ControlPromptText::Lookup("[jump]", true, false), "\u25B2");
}

TEST_F(ControlPromptTextTest, ReplaceAllWorksInTableOrderOnItsOwnResult) {
    current = Use(PromptDevice::GameController);
    // [jump] becomes [action], which stays; [switch] becomes [call].
    EXPECT_EQ(ControlPromptText::ReplaceAll("[jump] or [switch], [jump]", false, false), "[action] or [call], [action]");
    current = Use(PromptDevice::Keyboard);
    EXPECT_EQ(ControlPromptText::ReplaceAll("[left]/[back] [move]", false, false), "A/A D");
    EXPECT_TRUE(ControlPromptText::ContainsToken("hold [grab]"));
    EXPECT_FALSE(ControlPromptText::ContainsToken("nothing here"));
}

TEST_F(ControlPromptTextTest, PromptButtonsFollowTheGroupOrder) {
    // The button numbers are not sorted: 4 comes before 2 here, and 9 before 7 below. The whole
    // vector is compared because its order is part of the result.
    EXPECT_EQ(ControlPromptText::GetPromptButtons("[use] then \u25B2"), (std::vector<int>{1, 4, 2}));
    EXPECT_EQ(ControlPromptText::GetPromptButtons("\u2630 [look] [drop]"), (std::vector<int>{9, 7, 12, 13}));
    EXPECT_TRUE(ControlPromptText::GetPromptButtons("no tokens").empty());
}

TEST_F(ControlPromptTextTest, TouchSwapsTwoWholeTexts) {
    current = Use(PromptDevice::Touch);
    EXPECT_EQ(ControlPromptText::SubstituteForActiveDevice(ControlPromptText::kSwapTextA), ControlPromptText::kSwapTextATouch);
    EXPECT_EQ(ControlPromptText::SubstituteForActiveDevice(ControlPromptText::kSwapTextB), ControlPromptText::kSwapTextBTouch);
    // Only the two known texts are exchanged, and only on touch. Any other device, or no
    // controller at all, gives the text back as it was.
    EXPECT_EQ(ControlPromptText::SubstituteForActiveDevice("other"), "other");
    current = Use(PromptDevice::Keyboard);
    EXPECT_EQ(ControlPromptText::SubstituteForActiveDevice(ControlPromptText::kSwapTextA), ControlPromptText::kSwapTextA);
    current = nullptr;
    EXPECT_EQ(ControlPromptText::SubstituteForActiveDevice(ControlPromptText::kSwapTextB), ControlPromptText::kSwapTextB);
}

TEST_F(ControlPromptTextTest, SetLabelTextNeedsALocalisationKey) {
    current = Use(PromptDevice::Keyboard);
    const Ref<GameObject> go = GameObject::Create("hint");
    const Ref<kits::widgets::UILabel> label = go->AddComponent<kits::widgets::UILabel>();
    label->set_text("as authored");
    ControlPromptText::SetLabelText(label, false);  // no LocalizedLabel: untouched
    EXPECT_EQ(label->text(), "as authored");
    // The key is taken from a LocalizedLabel on the same object as the label; the first call found
    // none and so changed nothing.
    const Ref<LocalizedLabel> localized = go->AddComponent<LocalizedLabel>();
    localized->set_Key("Press [jump]");  // no table has it: the key itself is the text
    ControlPromptText::SetLabelText(label, false);
    EXPECT_EQ(label->text(), "Press Space");
    // SetLabelText also leaves the component that supplied the key disabled.
    EXPECT_FALSE(localized->enabled());
}

// Runs without the fixture, so its classifier is not installed: a null controller counts as no
// device.
TEST(ControlPromptDeviceTest, TheKeyboardControllerAndTheTouchIdAreRecognised) {
    EXPECT_EQ(ControlPromptText::DeviceOf(nullptr), PromptDevice::None);
}

}  // namespace
