// The shipped front end as a player meets it when the program starts: the intro, the title over
// its backdrop asking for a key, the title's actions, and a new game that begins the demo level
// with the player's input on. Read from what the canvases paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/gui/GUI.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/input/InputWrapper.h"
#include "game/state/ZoneManager.h"
#include "game/core/GameManager.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/WidgetDrawList.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kFrontEnd = 1;

class FrontEndTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp.str());
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd));
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
    }
    // The text is painted, mostly opaque.
    static bool Painted(const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    // A tap of the pad's button, and a frame to answer it.
    void TapPad(int button) {
        TapPadButton(button);
        Step();
    }
    static constexpr int kPadA = 0;  // the title's Start and the new-game panel's action
    static constexpr int kPadX = 2;  // the title's Menu

    engine::testing::TempDir temp;
};

TEST_F(FrontEndTest, TheTitleAsksForAKeyThenStartOffersANewGameThatBeginsTheDemo) {
    Step(60);
    EXPECT_TRUE(Painted("Tandem")) << "the backdrop, under the intro card";
    EXPECT_FALSE(Painted("Press any key")) << "the intro plays first";
    ASSERT_TRUE(StepUntil([] { return Painted("Press any key"); }, 400)) << "the title comes after the intro";
    EXPECT_FALSE(Painted("Start"));

    JoinPad();  // the pad's button is the key, and the pad joins
    ASSERT_TRUE(StepUntil([] { return Painted("Start") && Painted("Menu") && !Painted("Press any key"); }, 60));
    EXPECT_FALSE(Painted("Start a new game?")) << "the key that uncovered the title started nothing";

    TapPad(kPadA);  // Start: nothing saved, so a new game is offered
    ASSERT_TRUE(StepUntil([] { return Painted("Start a new game?"); }, 60));
    EXPECT_FALSE(ZoneManager::Get()->get_IsLoading());

    TapPad(kPadA);  // Begin
    ASSERT_TRUE(StepUntil([] { return Painted("Continue"); }, 600)) << "the demo waits behind the loading screen";
    TapPad(kPadA);  // Continue
    ASSERT_TRUE(StepUntil(
        [] { return Application::loadedLevel() == 0 && CharacterLookup::GetCharacterObject(CharacterId::Girl); }, 600))
        << "the demo loads";
    Step(30);
    for (const char* text : {"Tandem", "Start", "Menu", "Start a new game?", "Press any key"})
        EXPECT_FALSE(Painted(text)) << text << ": the front end is gone";
    EXPECT_FALSE(InputWrapper::IsInputBlocked()) << "the demo lets the player in";
}

// The intro card says at its foot that a key skips it, and a key does.
TEST_F(FrontEndTest, TheIntroSaysThatAKeySkipsIt) {
    const auto hinted = [] {
        const std::vector<std::string> texts = GUI::DrawnTexts();
        return std::find(texts.begin(), texts.end(), "Press any key to skip") != texts.end();
    };
    Step(20);
    EXPECT_TRUE(hinted()) << "the hint shows from the start";
    Step(60);
    EXPECT_TRUE(hinted()) << "and stays while the card shows";
    input->Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Painted("Press any key"); }, 200)) << "the key skipped to the title";
    EXPECT_FALSE(hinted());
}

// Over the title the pause menu offers only what applies there: no checkpoint to restart at, no
// title to leave to, and its words speak of the title rather than of a paused game.
TEST_F(FrontEndTest, TheTitlesMenuOpensTheGameMenuWhoseBackClosesItBackToTheTitle) {
    ASSERT_TRUE(StepUntil([] { return Painted("Press any key"); }, 400));
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return Painted("Start") && Painted("Menu") && !Painted("Press any key"); }, 60));
    EXPECT_EQ(kits::widgets::WidgetDrawList::Find("Jump Hint"), nullptr) << "no play: no jump hint over the title";
    TapPad(kPadX);  // Menu
    ASSERT_TRUE(StepUntil([] { return Painted("Game menu"); }, 60));
    Step(20);
    EXPECT_FALSE(Painted("Paused")) << "nothing is paused on the title";
    const std::vector<std::string> texts = kits::widgets::WidgetDrawList::Texts();
    const auto shows = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    for (const char* text : {"Back to the title", "Continue", "Load slot 1", "Options", "Extras", "Quit"})
        EXPECT_TRUE(shows(text)) << text;
    for (const char* text : {"Resume", "Restart at the checkpoint", "Leave to the title"})
        EXPECT_FALSE(shows(text)) << text << ": nothing to act on over the title";
    EXPECT_TRUE(Painted("Back")) << "the first tab goes back";
    const PlayState state = GameManager::get_Instance()->get_State();
    // A on the first entry: the menu closes over the title.
    TapPad(kPadA);
    ASSERT_TRUE(StepUntil([] { return !Painted("Game menu"); }, 60));
    Step(10);
    EXPECT_TRUE(Painted("Start") && Painted("Menu")) << "back on the title";
    EXPECT_EQ(GameManager::get_Instance()->get_State(), state) << "nothing started playing";
    EXPECT_FALSE(Painted("Start a new game?")) << "the press that went back started nothing";
    // The menu opens again, as the title's menu.
    TapPad(kPadX);
    EXPECT_TRUE(StepUntil([] { return Painted("Game menu"); }, 60));
    EXPECT_FALSE(Painted("Paused"));
}

}  // namespace

namespace {

// The loading screen says what loads: the level's name and its line over the dark page, with the
// continue prompt below them; the badge says where the new insights are.
TEST_F(FrontEndTest, TheLoadingScreenNamesTheLevelThatLoads) {
    ASSERT_TRUE(StepUntil([] { return Painted("Press any key"); }, 400));
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return Painted("Start") && !Painted("Press any key"); }, 60));
    TapPad(kPadA);  // Start: a new game is offered
    ASSERT_TRUE(StepUntil([] { return Painted("Start a new game?"); }, 60));
    TapPad(kPadA);  // Begin
    ASSERT_TRUE(StepUntil([] { return Painted("Continue"); }, 600));
    Step(30);  // the fades end
    using kits::widgets::WidgetDrawCommand;
    const auto text = [](const std::string& wanted) -> const WidgetDrawCommand* {
        for (const WidgetDrawCommand& c : kits::widgets::WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == wanted && c.color.a > 0.9f) return &c;
        return nullptr;
    };
    const WidgetDrawCommand* name = text("The demo");
    const WidgetDrawCommand* line = text("The girl and the fox on their first ground.");
    ASSERT_NE(name, nullptr) << "the level's name";
    ASSERT_NE(line, nullptr) << "the level's line";
    EXPECT_GT(name->rect.yMin(), line->rect.yMax()) << "the name above its line";
    // Over the page's dark backdrop, and above the continue prompt (screen y grows upwards).
    CanvasDrawList::Build();
    const CanvasDrawCommand* prompt = nullptr;
    for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
        if (c.text == "Continue") prompt = &c;
    ASSERT_NE(prompt, nullptr);
    EXPECT_GT(line->rect.yMin(), prompt->rect.yMax()) << "the line clears the prompt";
    // The loading screen's dark backdrop first, then the name over it, and the page's prompt too.
    bool backdrop = false, named = false, prompted = false;
    for (const kits::widgets::UiPaintItem& item : kits::widgets::UiPaintOrder::Build()) {
        if (item.widget != nullptr && item.widget->widget && item.widget->widget->gameObject()->name() == "Loading Backdrop") {
            EXPECT_GT(item.widget->color.a, 0.9f);
            EXPECT_EQ(item.widget->rect.width, float(Screen::width()));
            backdrop = true;
        }
        if (item.widget != nullptr && item.widget->text == "The demo") {
            EXPECT_TRUE(backdrop) << "the name is painted over the backdrop";
            named = true;
        }
        if (item.canvas != nullptr && item.canvas->text == "Continue") {
            EXPECT_TRUE(backdrop) << "the prompt is painted over the backdrop";
            prompted = true;
        }
    }
    EXPECT_TRUE(backdrop && named && prompted);
    EXPECT_TRUE(Painted("New insights to watch in Extras")) << "the badge says where they are";
    EXPECT_FALSE(Painted("New insights"));
}

}  // namespace
