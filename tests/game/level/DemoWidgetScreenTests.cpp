/*
 * Plays the demo level's widget panel with scripted keys, mouse and touch, and reads the outcome
 * from the widget draw list. The fixture loads level 0 and opens the panel, so the test body
 * starts with it on screen. Widgets are looked up by name, and input is aimed at the rectangles
 * found there. Each input needs a step after it before the list is read again.
 */
#include "demo/DemoWidgetScreen.h"

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneManager.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/EngineFixture.h"

using namespace engine;
using kits::widgets::WidgetDrawList;

namespace {

class DemoWidgetScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Screen profile and assets directory come first, so that they hold when the level loads.
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        EngineTest::SetUp();
        input = &ScriptedInput::Install();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(2);
        // The panel is on the developer page, which M opens.
        EXPECT_EQ(WidgetDrawList::Find("Title"), nullptr) << "not shown over play";
        input->Tap(KeyCode::M);
        Step(2);
    }
    void TearDown() override {
        // These settings are static and outlive the fixture; left set, they would carry over into
        // the next test.
        EngineTest::TearDown();
        Application::SetAssetsDirectory("");
        Tags::ResetForTests();
        Layers::ResetForTests();
        SystemInfo::ResetForTests();
    }
    // A missing widget is a non-fatal failure and yields the zero vector, so the test runs on
    // without a null dereference.
    Vector2 CentreOf(const std::string& name) {
        const auto* cmd = WidgetDrawList::Find(name);
        EXPECT_NE(cmd, nullptr) << name;
        return cmd ? cmd->rect.center() : Vector2();
    }
    std::string TextOf(const std::string& name) {
        const auto* cmd = WidgetDrawList::Find(name);
        return cmd ? cmd->text : std::string("<none>");
    }
    ScriptedInput* input = nullptr;
};

TEST_F(DemoWidgetScreenTest, TheButtonCountsClicksAndTheSliderShowsItsValue) {
    EXPECT_EQ(TextOf("Title"), "Widget kit");
    EXPECT_EQ(TextOf("Value"), "Volume 50%");
    // The panel sits in the bottom-right corner of the screen, clear of the menu canvas.
    const Vector2 button = CentreOf("Button");
    EXPECT_GT(button.x, 1280 - 300);
    EXPECT_LT(button.y, 220);
    for (int i = 0; i < 2; ++i) {
        // Press and release get a step each, so that two rounds count as two clicks.
        input->MoveMouse(button);
        input->Press(KeyCode::Mouse0);
        Step();
        input->Release(KeyCode::Mouse0);
        Step();
    }
    Step();
    EXPECT_EQ(TextOf("Clicks"), "Clicked 2 times");
    // Pressing near the slider's left end sets a low value.
    ASSERT_NE(WidgetDrawList::Find("Slider"), nullptr);
    const Rect track = WidgetDrawList::Find("Slider")->rect;
    // A tenth of the way along the track gives 0.1: "Volume 10%", and a fill a tenth as wide as
    // the track.
    input->BeginTouch(0, {track.x + track.width * 0.1f, track.center().y});
    Step();
    input->EndTouch(0);
    Step(2);
    EXPECT_EQ(TextOf("Value"), "Volume 10%");
    const auto* fill = WidgetDrawList::Find("Slider Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->rect.width, track.width * 0.1f, 1.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
