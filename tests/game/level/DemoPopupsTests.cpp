// The demo's modal popups: the game manager's return-to-title request (T) and the developer
// variable open them over play, and the keys, a controller or a click answer them; the line
// under a popup follows the device in use. A marker follows Lantern A on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/render/Renderer.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/ConsoleVariable.h"
#include "game/ui/panels/MenuPanel.h"
#include "demo/DemoMover.h"
#include "demo/DemoPopupKeys.h"
#include "game/input/InputWrapper.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "game/presentation/camera/ViewportFollower.h"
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

// The word names a lantern that is drawn under it, inside the picture: at 16:9 and in the 4:3
// letterbox, where the picture is a part of the screen, the word keeps to the lantern and out of
// the bars, and it waits hidden while it would stick out of the picture.
TEST_F(DemoPopupsTest, AMarkerFollowsTheLanternOnScreenAndHidesWhenItLeavesTheView) {
    const engine::Ref<engine::GameObject> lantern = engine::GameObject::Find("Lantern A");
    ASSERT_TRUE(lantern);
    ASSERT_FALSE(lantern->GetComponentsInChildren<engine::Renderer>().empty()) << "a lantern is drawn";
    const engine::Ref<engine::Camera> view = game::ViewportFollower::FindCameraForLayer(lantern->layer());
    ASSERT_TRUE(view);
    struct Size {
        int width, height;
    };
    const Size before{engine::Screen::width(), engine::Screen::height()};
    for (const Size size : {Size{1024, 576}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::SetResolution(size.width, size.height, false);
        lantern->GetComponent<game::DemoMover>()->set_enabled(true);
        const auto markerUnderLantern = [&] {
            const WidgetDrawCommand* marker = WidgetDrawList::Find("Lantern Marker Label");
            if (marker == nullptr) return false;
            const engine::Vector3 at = view->WorldToScreenPoint(lantern->transform()->position());
            const engine::Rect picture = view->pixelRect();
            const float x = marker->rect.x + marker->rect.width / 2;
            // Centred under the lantern, a little below it, and inside the picture.
            return std::abs(x - at.x) < 4.0f && marker->rect.yMax() < at.y && marker->rect.yMax() > at.y - 60.0f &&
                   marker->rect.yMin() >= picture.yMin() && marker->rect.yMax() <= picture.yMax();
        };
        // The camera looks a little higher: the lantern stays in the picture.
        for (int i = 0; i < 3; ++i) {  // the lantern bobs: the marker goes with it
            Step(20);
            const engine::Vector3 at = view->WorldToScreenPoint(lantern->transform()->position());
            if (at.y > view->pixelRect().yMax() - 8.0f) continue;  // at the picture's top the word waits
            EXPECT_TRUE(markerUnderLantern()) << "frame " << i;
        }
        // Held still, then taken up to the picture's top edge: the lantern still in the picture,
        // its word would stick out of it and waits hidden; down again, it shows.
        lantern->GetComponent<game::DemoMover>()->set_enabled(false);
        const engine::Vector3 home = lantern->transform()->position();
        const engine::Rect picture = view->pixelRect();
        const engine::Vector3 screenHome = view->WorldToScreenPoint(home);
        const engine::Vector3 nearTop = view->ScreenToWorldPoint(engine::Vector3(screenHome.x, picture.yMax() - 4.0f, screenHome.z));
        lantern->transform()->set_position(home);
        Step(2);
        ASSERT_TRUE(markerUnderLantern());
        // Near the bottom edge the word, below the lantern, would stick out into the bar.
        const engine::Vector3 nearBottom = view->ScreenToWorldPoint(engine::Vector3(screenHome.x, picture.yMin() + 6.0f, screenHome.z));
        lantern->transform()->set_position(nearBottom);
        Step(2);
        EXPECT_EQ(WidgetDrawList::Find("Lantern Marker Label"), nullptr) << "it would leave the picture: hidden";
        lantern->transform()->set_position(nearTop);
        Step(2);
        EXPECT_TRUE(markerUnderLantern()) << "at the top the word below the lantern stays in the picture";
        lantern->transform()->set_position(home + engine::Vector3(400.0f, 0.0f, 0.0f));
        Step(2);
        EXPECT_EQ(WidgetDrawList::Find("Lantern Marker Label"), nullptr) << "out of view, hidden";
        lantern->transform()->set_position(home);
        Step(2);
        EXPECT_TRUE(Painted("lantern")) << "back in view";
    }
    engine::Screen::SetResolution(before.width, before.height, false);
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
