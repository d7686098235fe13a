// An insight played from the extras over the title, as a player plays it: the pad opens the
// extras, a touch steps the insight row to the fox and plays it; the overlay paints the
// insight's picture, the caption and its subtitle line, hears only cancel until its minimum
// time, closes when the clip is done and gives the extras back with the fox still chosen. In the
// level, the pause menu's Extras do the same by the mouse and the keys while the level holds.
#include <gtest/gtest.h>

#include <string>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/TempDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/frontend/menus/MenuPanel.h"
#include "game/frontend/menus/OptionsMenu.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/ui/ingame/InGameUIManager.h"
#include "engine/io/Device.h"
#include "game/state/SaveGameManager.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

namespace {

constexpr int kFrontEnd = 1;
constexpr int kPadA = 0, kPadB = 1, kPadRB = 5;

class InsightPlaybackTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp.str());
        DemoLevelTest::SetUp();
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
        Application::SetDataDirectory("");
    }
    static bool CanvasPainted(const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    // The widget text of that content, mostly opaque, or null.
    static const WidgetDrawCommand* Painted(const std::string& text) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return &c;
        return nullptr;
    }
    static bool PictureShown(const std::string& texture) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Texture && c.texture && c.texture->name() == texture && c.color.a > 0.5f)
                return true;
        return false;
    }
    // A touch on the widget of that object.
    void Touch(const std::string& objectName) {
        const WidgetDrawCommand* c = WidgetDrawList::Find(objectName);
        ASSERT_NE(c, nullptr) << objectName;
        input->BeginTouch(1, c->rect.center());
        Step();
        input->EndTouch(1);
        Step();
    }
    static bool OverlayShown(const char* picture = "the_fox_thumb") {
        return Painted("Now playing...") != nullptr && PictureShown(picture);
    }

    engine::testing::TempDir temp;
};

class DemoInsightPlaybackTest : public InsightPlaybackTest {
protected:
    void SetUp() override {
        InsightPlaybackTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd));
        ASSERT_TRUE(StepUntil([] { return CanvasPainted("Press any key"); }, 600));
        JoinPad();
        ASSERT_TRUE(StepUntil([] { return CanvasPainted("Extras") && !CanvasPainted("Press any key"); }, 60));
        Step(30);
    }
};

// In the level: the pause menu's Extras, by the keyboard and the mouse.
class DemoPausedInsightPlaybackTest : public InsightPlaybackTest {
protected:
    void SetUp() override {
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        InsightPlaybackTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        input->Tap(KeyCode::Q);  // a key that does nothing in play lets the keyboard join
        Step(2);
    }
    void Click(const std::string& objectName) {
        const WidgetDrawCommand* c = WidgetDrawList::Find(objectName);
        ASSERT_NE(c, nullptr) << objectName;
        ClickScreenAt(c->rect.center(), 10);
    }
};

TEST_F(DemoInsightPlaybackTest, TheExtrasPlayTheChosenInsightWithItsPictureAndSubtitlesAndComeBack) {
    GameRoot::Find<GameOptions>()->SetBoolOptionC(true);  // the options page's insight subtitles
    TapPadButton(kPadRB);
    ASSERT_TRUE(StepUntil([] { return Painted("Watch") && Painted("First steps"); }, 60)) << "the extras' insight row";

    Touch("Insight Selector Right");
    ASSERT_TRUE(StepUntil([] { return Painted("The fox"); }, 30)) << "the row steps to the next insight";
    EXPECT_FALSE(OverlayShown());
    Touch("Insight Selector Caption");
    EXPECT_FALSE(OverlayShown()) << "a touch selects the row";
    const Ref<MenuPanel> extras = MenuPanel::currentPanel;
    ASSERT_TRUE(extras);
    EXPECT_TRUE(extras->items.at(size_t(extras->selectedIndex))->GetComponent<OptionsMenu>());
    TapPadButton(kPadA);
    ASSERT_TRUE(StepUntil([] { return OverlayShown(); }, 30)) << "the pad's A plays the fox";
    EXPECT_TRUE(Painted("The fox found the ways we could not see.")) << "its first subtitle line";
    ASSERT_TRUE(extras->HasInsight());

    // Cancel within the minimum time is refused; once the clip is done the insight closes.
    TapPadButton(kPadB);
    Step();
    EXPECT_TRUE(OverlayShown()) << "cancel before 1.0 s";
    EXPECT_TRUE(extras->HasInsight());
    ASSERT_TRUE(StepUntil([&] { return !extras->HasInsight(); }, 60));
    Step(5);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Painted("The fox found the ways we could not see."));
    EXPECT_TRUE(Painted("Watch") && Painted("The fox")) << "the extras come back on the chosen insight";
    EXPECT_TRUE(extras->ready);
    const std::vector<std::string> viewed = SaveGameManager::GetRegistered()->GetViewedInsightIds();
    EXPECT_NE(std::find(viewed.begin(), viewed.end(), "2"), viewed.end()) << "the fox is marked viewed";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace

namespace {

TEST_F(DemoPausedInsightPlaybackTest, ThePauseMenusExtrasPlayAnInsightWhileTheLevelHolds) {
    GameRoot::Find<GameOptions>()->SetBoolOptionC(true);
    input->Tap(KeyCode::Escape);
    Step(30);
    Click("Extras Entry");
    ASSERT_TRUE(StepUntil([] { return Painted("Watch") && Painted("First steps"); }, 60)) << "the extras over the pause page";
    // The arrow keys walk down to the insight row; Return plays the insight it shows.
    const Ref<MenuPanel> extras = MenuPanel::currentPanel;
    ASSERT_TRUE(extras);
    for (int i = 0; i < 10 && !extras->items.at(size_t(extras->selectedIndex))->GetComponent<OptionsMenu>(); ++i) {
        input->Tap(KeyCode::DownArrow);
        Step(3);
    }
    ASSERT_TRUE(extras->items.at(size_t(extras->selectedIndex))->GetComponent<OptionsMenu>());
    input->Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return OverlayShown("first_steps_thumb"); }, 30)) << "Return plays the insight shown";
    EXPECT_TRUE(Painted("We learned to walk before we learned to look."));
    const Ref<InGameUIManager> ui = GameRoot::GetManager<InGameUIManager>();
    EXPECT_TRUE(ui->get_IsInsightOpen()) << "the level holds";
    EXPECT_TRUE(GameManager::get_Instance()->IsPaused());
    ASSERT_TRUE(StepUntil([] { return !OverlayShown("first_steps_thumb"); }, 90));
    Step(5);
    EXPECT_FALSE(ui->get_IsInsightOpen());
    EXPECT_TRUE(Painted("Watch") && Painted("First steps")) << "back to the extras";
    EXPECT_TRUE(GameManager::get_Instance()->IsPaused()) << "still paused under them";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace
