// The demo's modal popups: the game manager's return-to-title request (T) and the developer
// variable open them over play, and the keys, a controller or a click answer them; the line
// under a popup follows the device in use. A marker follows Lantern A on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/data/console/ConsoleVariable.h"
#include "game/frontend/menus/MenuPanel.h"
#include "game/level/demo/DemoMover.h"
#include "game/level/demo/DemoPopupKeys.h"
#include "game/input/InputWrapper.h"
#include "game/ui/ingame/MenuFlowController.h"
#include "game/ui/widgets/ViewportFollower.h"
#include "kits/widgets/WidgetDrawList.h"

namespace {

using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

class DemoPopupsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        engine::SystemInfo::SetProfile(engine::DeviceProfile::Desktop());
        DemoLevelTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        Step(2);
        flow = game::MenuFlowController::Instance();
        ASSERT_TRUE(flow) << "the popup controller lives beside the in-game interface";
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        game::MenuPanel::inputLocked = false;
    }
    // Mostly opaque painted text.
    static bool Painted(const std::string& text) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    void Press(engine::KeyCode key) {
        input->Press(key);
        Step();
        input->Release(key);
        Step();
    }

    engine::Ref<game::MenuFlowController> flow;
};

TEST_F(DemoPopupsTest, TheTitleRequestAsksFirstAndAClickClosesTheQuestion) {
    EXPECT_FALSE(Painted("Return to the title?")) << "no popup over play";
    Press(game::DemoPopupKeys::kTitleKey);
    Step(20);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_EQ(flow->get_TopPopup()->definition.id, 1);
    EXPECT_TRUE(Painted("Return to the title?"));
    EXPECT_TRUE(Painted("Play since the last checkpoint is lost."));
    EXPECT_TRUE(game::MenuPanel::inputLocked);
    // The shade covers the picture.
    const WidgetDrawCommand* shade = WidgetDrawList::Find("Popup Shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_GE(shade->rect.width, float(engine::Screen::width()) - 1.0f);

    Press(engine::KeyCode::Mouse0);
    Step(30);
    EXPECT_EQ(flow->get_OpenCount(), 0);
    EXPECT_FALSE(Painted("Return to the title?"));
    EXPECT_FALSE(game::MenuPanel::inputLocked);
}

TEST_F(DemoPopupsTest, TheDeveloperVariableOpensAPopupThatTheKeysAnswer) {
    game::ConsoleVariable variable(game::MenuFlowController::kOpenPopupVariableName);
    ASSERT_TRUE(variable.get_IsBound());
    variable.SetInt(4);  // the fourth popup: the save's notice
    Step(20);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_TRUE(Painted("Saved game"));
    EXPECT_TRUE(Painted("Tap or click anywhere to close")) << "no controller yet: the touch line";
    EXPECT_FALSE(Painted("Answer with the keys or the controller's buttons"));

    Press(engine::KeyCode::Return);
    Step(30);
    EXPECT_EQ(flow->get_OpenCount(), 0) << "the keys' accept closes it";
    EXPECT_FALSE(Painted("Saved game"));

    // A game controller joins with a press; the next popup shows the controller line and the
    // controller's first button answers it.
    input->ConnectJoystick(1, "Pad");
    input->PressJoystickButton(1, 0);
    Step(2);
    input->ReleaseJoystickButton(1, 0);
    Step(2);
    ASSERT_NE(game::InputWrapper::GetCurrentController(), nullptr);
    variable.SetInt(4);
    Step(30);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_TRUE(Painted("Answer with the keys or the controller's buttons")) << "a controller is in use now";
    EXPECT_FALSE(Painted("Tap or click anywhere to close"));
    input->PressJoystickButton(1, 0);
    Step(2);
    input->ReleaseJoystickButton(1, 0);
    Step(30);
    EXPECT_EQ(flow->get_OpenCount(), 0) << "the controller's accept closes it";
}

}  // namespace

namespace {

TEST_F(DemoPopupsTest, AMarkerFollowsTheLanternOnScreenAndHidesWhenItLeavesTheView) {
    const engine::Ref<engine::GameObject> lantern = engine::GameObject::Find("Lantern A");
    ASSERT_TRUE(lantern);
    const engine::Ref<engine::Camera> view = game::ViewportFollower::FindCameraForLayer(lantern->layer());
    ASSERT_TRUE(view);
    const auto markerOverLantern = [&] {
        const WidgetDrawCommand* marker = WidgetDrawList::Find("Lantern Marker Label");
        if (marker == nullptr) return false;
        const engine::Vector3 at = view->WorldToScreenPoint(lantern->transform()->position());
        const float x = marker->rect.x + marker->rect.width / 2;
        // Centred over the lantern, a little above it.
        return std::abs(x - at.x) < 4.0f && marker->rect.y > at.y && marker->rect.y < at.y + 80.0f;
    };
    for (int i = 0; i < 3; ++i) {  // the lantern bobs: the marker goes with it
        Step(20);
        EXPECT_TRUE(markerOverLantern()) << "frame " << i;
    }
    EXPECT_TRUE(Painted("lantern"));
    // Held still (its mover bobs it about its place), then taken out of the view.
    lantern->GetComponent<game::DemoMover>()->set_enabled(false);
    const engine::Vector3 home = lantern->transform()->position();
    lantern->transform()->set_position(home + engine::Vector3(400.0f, 0.0f, 0.0f));
    Step(2);
    EXPECT_EQ(WidgetDrawList::Find("Lantern Marker Label"), nullptr) << "out of view, hidden";
    lantern->transform()->set_position(home);
    Step(2);
    EXPECT_TRUE(Painted("lantern")) << "back in view";
}

}  // namespace

namespace {

class DemoPopupsOnPhoneTest : public demotest::DemoLevelTest {
protected:
    void TearDown() override {
        DemoLevelTest::TearDown();
        engine::Application::ResetForTests();
        game::MenuPanel::inputLocked = false;
    }
};

TEST_F(DemoPopupsOnPhoneTest, ThePopupsLineSwapsBetweenTouchAndControllerAsTheDeviceChanges) {
    engine::Application::set_platform(engine::RuntimePlatform::IPhonePlayer);
    engine::SystemInfo::SetProfile(engine::DeviceProfile::Handheld());
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(2);
    const engine::Ref<game::MenuFlowController> flow = game::MenuFlowController::Instance();
    ASSERT_TRUE(flow);
    const auto painted = [](const std::string& text) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return true;
        return false;
    };
    game::ConsoleVariable(game::MenuFlowController::kOpenPopupVariableName).SetInt(4);
    Step(20);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_TRUE(painted("Tap or click anywhere to close"));
    // A pad's button (not one that answers) hands the input to the pad: the line follows at once.
    input->ConnectJoystick(1, "Pad");
    input->PressJoystickButton(1, 2);
    Step(2);
    input->ReleaseJoystickButton(1, 2);
    Step(2);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_TRUE(painted("Answer with the keys or the controller's buttons"));
    EXPECT_FALSE(painted("Tap or click anywhere to close"));
}

}  // namespace
