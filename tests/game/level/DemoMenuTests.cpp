#include "game/level/demo/DemoMenu.h"

#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/EventSystem.h"
#include "game/input/InputWrapper.h"

using namespace engine;

namespace {

// The shipped demo level's menu canvas, on a screen of its reference size.
class DemoMenuTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        Screen::SetResolution(1024, 576, false);
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        menu = GameObject::Find("Menu Canvas")->GetComponent<game::DemoMenu>();
        ASSERT_TRUE(menu);
        Step(2);
    }
    std::string Selected() const {
        Ref<GameObject> s = EventSystem::current()->currentSelectedGameObject();
        return s ? s->name() : std::string();
    }
    Ref<game::DemoMenu> menu;
};

TEST_F(DemoMenuTest, KeyboardAndPadDriveTheMenu) {
    EXPECT_EQ(Selected(), "Play");
    CanvasDrawList::Build();
    const auto texts = CanvasDrawList::DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Tandem"), texts.end());
    input->ConnectJoystick(1, "pad");
    // Until M hands the keys to the menu, the stick and the keys are the characters'.
    input->SetJoystickAxis(1, 1, 1.0f);
    Step(2);
    input->SetJoystickAxis(1, 1, 0.0f);
    input->Tap(KeyCode::Return);
    Step(8);
    EXPECT_EQ(Selected(), "Play");
    EXPECT_NE(menu->status->text(), "Play pressed");
    input->Tap(KeyCode::M);
    Step();
    EXPECT_TRUE(menu->keysOnMenu());
    EXPECT_TRUE(game::InputWrapper::Instance()->IsBlockedBy(game::InputBlockSource::Game)) << "the characters stand";
    input->SetJoystickAxis(1, 1, 1.0f);  // stick down
    Step();
    input->SetJoystickAxis(1, 1, 0.0f);
    Step();
    EXPECT_EQ(Selected(), "Options");
    input->Tap(KeyCode::Return);
    Step();
    EXPECT_EQ(menu->status->text(), "Options pressed");
    // Down twice more reaches the toggle; submit turns subtitles off.
    Step(8);  // moves come at most ten a second
    for (int i = 0; i < 2; ++i) {
        input->Tap(KeyCode::DownArrow);
        Step(8);
    }
    EXPECT_EQ(Selected(), "Subtitles");
    input->Tap(KeyCode::Space);
    Step();
    EXPECT_EQ(menu->status->text(), "Subtitles off");
    input->Tap(KeyCode::M);
    Step();
    EXPECT_FALSE(menu->keysOnMenu());
    EXPECT_FALSE(game::InputWrapper::Instance()->IsBlockedBy(game::InputBlockSource::Game));
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

TEST_F(DemoMenuTest, ThePagerStepsAndADraggedPageSettles) {
    // "Next" sits at the pager's bottom-right corner.
    input->MoveMouse({939, 321});
    input->Press(KeyCode::Mouse0);
    Step();
    input->Release(KeyCode::Mouse0);
    Step(30);
    EXPECT_EQ(menu->page(), 1);
    EXPECT_NEAR(menu->pages->horizontalNormalizedPosition(), 0.5f, 1e-3f);
    // A quick drag to the left (starting on the page's button) and a release: the view goes on
    // to the next page and settles there.
    input->MoveMouse({850, 450});
    input->Press(KeyCode::Mouse0);
    Step();
    for (int i = 1; i <= 5; ++i) {
        input->MoveMouse({850.0f - 30.0f * float(i), 450});
        Step();
    }
    input->Release(KeyCode::Mouse0);
    Step(90);
    EXPECT_EQ(menu->page(), 2);
    EXPECT_NEAR(menu->pages->horizontalNormalizedPosition(), 1.0f, 1e-3f);
}

}  // namespace
