// An insight played from the extras over the title, as a player plays it: the pad opens the
// extras, a touch steps the insight row to the fox and plays it; the overlay paints the
// insight's picture, the caption and its subtitle line, hears only cancel until its minimum
// time, closes when the clip is done and gives the extras back with the fox still chosen. In the
// level, the pause menu's Extras do the same by the mouse and the keys while the level holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/TempDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "engine/io/Device.h"
#include "game/state/SaveGameManager.h"
#include "kits/widgets/WidgetDrawList.h"
#include "kits/widgets/WidgetTools.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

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
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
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

namespace {

// Every row of the extras, opened as a child over the level's pause page, takes its click and
// paints over the pause page's own menu: from the pause menu's Extras entry, and from another
// panel over the pause page while the pause menu stays up under it.
TEST_F(DemoPausedInsightPlaybackTest, EveryRowOfTheExtrasOverThePausePageTakesItsClick) {
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui && ui->menuRoot);
    for (const bool fromAnotherPanel : {false, true}) {
        SCOPED_TRACE(fromAnotherPanel ? "opened by a panel over the pause page" : "opened by the pause menu's Extras");
        input->Tap(KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return CanvasPainted("Paused") && Painted("Extras") != nullptr; }, 60));
        Step(20);
        const Ref<MenuPanel> pauseMenu = MenuPanel::currentPanel;
        ASSERT_TRUE(pauseMenu);
        Ref<MenuPanel> opener = pauseMenu;
        if (fromAnotherPanel) {
            const Ref<GameObject> made = kits::widgets::WidgetTools::AddChild(
                ui->menuRoot->gameObject(), Assets::Load("prefabs/Credits", &GameObject::StaticType()).As<GameObject>());
            ASSERT_TRUE(made);
            opener = made->GetComponent<MenuPanel>();
            opener->Setup();
            Step(20);
            opener->OpenChild(Assets::Load("prefabs/ExtrasMenu", &GameObject::StaticType()).As<GameObject>());
        } else {
            Click("Extras Entry");
        }
        ASSERT_TRUE(StepUntil([] { return Painted("Watch") && Painted("First steps") && Painted("Back"); }, 60));
        Step(30);
        const Ref<MenuPanel> extras = MenuPanel::currentPanel;
        ASSERT_TRUE(extras && extras != opener);
        if (fromAnotherPanel) ASSERT_TRUE(Painted("Leave to the title")) << "the pause menu stays up under the extras";

        // The rows in their order (the selected index each click makes), Back last.
        const char* rows[] = {"Insight gallery", "Level select", "Insights watched", "Levels unlocked", "Play time", "Credits", "Watch", "Back"};
        for (int row = 0; row < int(std::size(rows)); ++row) {
            SCOPED_TRACE(rows[row]);
            const WidgetDrawCommand* label = Painted(rows[row]);
            ASSERT_NE(label, nullptr);
            const Rect at = label->rect;
            // Nothing of the pause menu paints over the row.
            const std::vector<WidgetDrawCommand>& commands = WidgetDrawList::Commands();
            const auto labelAt = std::find_if(commands.begin(), commands.end(), [&](const WidgetDrawCommand& c) { return &c == label; });
            for (auto c = labelAt; c != commands.end(); ++c)
                if (c->widget && c->color.a > 0.5f && c->widget->transform()->IsChildOf(pauseMenu->transform()))
                    EXPECT_FALSE(c->rect.Overlaps(at)) << "painted over by " << c->widget->gameObject()->name();
            ClickScreenAt(at.center(), 10);
            if (row + 1 == int(std::size(rows))) {
                EXPECT_TRUE(StepUntil([&] { return MenuPanel::currentPanel == opener && !Painted("Watch"); }, 60)) << "Back returns to the opener";
                break;
            }
            EXPECT_EQ(extras->selectedIndex, row) << "the click reached the row";
            EXPECT_TRUE(MenuPanel::currentPanel == extras || MenuPanel::currentPanel == extras->childPanel)
                << "no panel under the extras took it: " << (MenuPanel::currentPanel ? MenuPanel::currentPanel->gameObject()->name() : "none");
            if (std::string(rows[row]) == "Watch") {
                EXPECT_TRUE(OverlayShown("first_steps_thumb")) << "Watch plays the insight";
                ASSERT_TRUE(StepUntil([] { return !OverlayShown("first_steps_thumb"); }, 120));
            }
            // The page a row opened goes back to the extras (its own keys are not under test here).
            if (MenuPanel::currentPanel != extras) MenuPanel::currentPanel->Close(false);
            ASSERT_TRUE(StepUntil([&] { return MenuPanel::currentPanel == extras && extras->ready && Painted("Back"); }, 90))
                << "back to the extras";
            Step(10);
        }
        // Out of the menus and the pause for the next opener.
        if (fromAnotherPanel && opener) kits::widgets::WidgetTools::Destroy(opener->gameObject());
        ui->ResumeGame();
        ASSERT_TRUE(StepUntil([] { return !CanvasPainted("Paused"); }, 60));
        Step(20);
    }
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace

namespace {

// While an insight plays from the pause menu's extras, the interface's insight cover darkens
// everything under the insight (play, the pause page): drawn over the whole screen, under the
// insight's own picture and lines. Once the insight closes the cover fades out.
TEST_F(DemoPausedInsightPlaybackTest, WhileAnInsightPlaysTheInterfaceCoversWhatLiesUnderItAndThenFadesTheCoverOut) {
    const auto cover = [] {
        WidgetDrawList::Rebuild();
        return WidgetDrawList::Find("Insight Cover Backdrop");
    };
    const auto coverAlpha = [&] {
        const WidgetDrawCommand* c = cover();
        return c != nullptr ? c->color.a : 0.0f;
    };
    input->Tap(KeyCode::Escape);
    Step(30);
    EXPECT_LT(coverAlpha(), 0.01f) << "no cover before";
    Click("Extras Entry");
    ASSERT_TRUE(StepUntil([] { return Painted("Watch") && Painted("First steps"); }, 60));
    const Ref<MenuPanel> extras = MenuPanel::currentPanel;
    ASSERT_TRUE(extras);
    for (int i = 0; i < 10 && !extras->items.at(size_t(extras->selectedIndex))->GetComponent<OptionsMenu>(); ++i) {
        input->Tap(KeyCode::DownArrow);
        Step(3);
    }
    input->Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return OverlayShown("first_steps_thumb"); }, 30));
    EXPECT_FLOAT_EQ(coverAlpha(), 1.0f) << "the cover is up while the insight shows";
    const WidgetDrawCommand* shown = cover();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->rect.width, float(Screen::width()), 1.0f);
    EXPECT_NEAR(shown->rect.height, float(Screen::height()), 1.0f);
    // Drawn before (under) the insight's lines.
    const std::vector<WidgetDrawCommand>& commands = WidgetDrawList::Commands();
    size_t coverAt = commands.size(), lineAt = commands.size();
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].widget && commands[i].widget->gameObject()->name() == "Insight Cover Backdrop") coverAt = i;
        if (commands[i].kind == WidgetDrawCommand::Kind::Text && commands[i].text == "Now playing...") lineAt = i;
    }
    ASSERT_LT(lineAt, commands.size());
    EXPECT_LT(coverAt, lineAt) << "under the insight";

    ASSERT_TRUE(StepUntil([] { return !OverlayShown("first_steps_thumb"); }, 90));
    EXPECT_GT(coverAlpha(), 0.5f) << "it fades out after the insight";
    Step(40);
    EXPECT_LT(coverAlpha(), 0.01f) << "gone";
    EXPECT_TRUE(Painted("Watch") && Painted("First steps")) << "the extras again";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace
