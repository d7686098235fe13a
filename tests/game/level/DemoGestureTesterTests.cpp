// The demo's touch gesture tester: on the phone player its four buttons are painted while the
// developer page is open and replay their gestures into the touch controls; on the desktop they
// never show. The demo's special interface layer is layer 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ConsoleVariable.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/input/touch/TouchControlsController.h"
#include "demo/DemoMenu.h"
#include "game/ui/services/TouchGestureTester.h"
#include "game/ui/widgets/LayerSetter.h"

namespace {

using engine::GUI;
using engine::GuiDrawCommand;

// Loads the demo level as a phone or a desktop player and checks when the gesture tester's buttons
// are painted and what a click on one sets going. The developer page is opened through its console
// variable, and the buttons are found by their captions among the GUI's draw commands, so a step
// must pass before a change can be seen.
class DemoGestureTesterTest : public demotest::DemoLevelTest {
protected:
    // The platform and the menu's input lock are static and outlive the level, so they are put
    // back here; otherwise the next test would start with this one's values.
    void TearDown() override {
        DemoLevelTest::TearDown();
        engine::Application::ResetForTests();
        game::MenuPanel::inputLocked = false;
    }
    // The platform is set before the load, so that the level's objects already find it when they
    // start.
    void Load(engine::RuntimePlatform platform) {
        engine::Application::set_platform(platform);
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        Step(2);
    }
    // Counts button texts that match one of the tester's captions, so other buttons on the
    // developer page don't disturb the result.
    static std::vector<std::string> PaintedCaptions() {
        std::vector<std::string> out;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.style == "button")
                for (const char* caption : game::TouchGestureTester::kCaptions)
                    if (c.text == caption) out.push_back(c.text);
        return out;
    }
    static void OpenDeveloperPage(bool open) {
        game::ConsoleVariable(game::DemoMenu::kDeveloperPageVariable).SetInt(open ? 1 : 0);
    }
};

TEST_F(DemoGestureTesterTest, OnThePhoneTheDeveloperPageShowsTheButtonsAndAClickDrivesTheTouchControls) {
    Load(engine::RuntimePlatform::IPhonePlayer);
    ASSERT_TRUE(engine::Object::FindObjectOfType<game::TouchControlsController>()) << "the phone has touch controls";
    EXPECT_TRUE(PaintedCaptions().empty()) << "not over play";
    OpenDeveloperPage(true);
    Step(2);
    ASSERT_EQ(PaintedCaptions().size(), 4u);
    const engine::Ref<game::TouchGestureTester> tester = engine::Object::FindObjectOfType<game::TouchGestureTester>();
    ASSERT_TRUE(tester);
    // Cleared just before the click, so the log checks below see what the gesture wrote and
    // nothing from loading the level.
    engine::Debug::ClearEntries();
    // The first button: hold, tap, swipe.
    engine::GuiInput::PushMouse(engine::EventType::MouseDown, 100, 50);
    engine::GuiInput::PushMouse(engine::EventType::MouseUp, 100, 50);
    Step();
    EXPECT_TRUE(tester->Busy);
    EXPECT_TRUE(PaintedCaptions().empty()) << "hidden while the gesture plays";
    // Steps of 0.1 s, at most 100 of them, give the gesture up to ten seconds; the loop ends as
    // soon as the tester is no longer busy.
    for (int i = 0; i < 100 && tester->Busy; ++i) Step(1, 0.1f);
    EXPECT_FALSE(tester->Busy);
    // Only the two messages about a press or release that found no receiver fail the test among
    // the errors, while an exception of any kind does.
    const std::string errors = testsupport::LoggedText(engine::LogType::Error);
    EXPECT_EQ(errors.find("PressById has no receiver"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("ReleaseById has no receiver"), std::string::npos) << errors;
    EXPECT_EQ(testsupport::LoggedText(engine::LogType::Exception), "");
    // One more step paints the buttons again after the gesture, as the draw list still holds the
    // last frame.
    Step();
    EXPECT_EQ(PaintedCaptions().size(), 4u);
    OpenDeveloperPage(false);
    Step(2);
    EXPECT_TRUE(PaintedCaptions().empty());
}

TEST_F(DemoGestureTesterTest, OnTheDesktopTheButtonsNeverShowAndTheSpecialLayerIsLayerTwo) {
    Load(engine::RuntimePlatform::LinuxPlayer);
    OpenDeveloperPage(true);
    Step(2);
    EXPECT_TRUE(PaintedCaptions().empty());
    // Reset first, so the layer is worked out for this level and not taken from an earlier lookup.
    game::LayerSetter::ResetSpecialLayer();
    EXPECT_EQ(game::LayerSetter::GetSpecialLayer(), 2);
}

}  // namespace
