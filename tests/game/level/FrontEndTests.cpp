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

TEST_F(FrontEndTest, TheTitlesMenuOpensThePauseMenuPanelWhoseResumeClosesItBackToTheTitle) {
    ASSERT_TRUE(StepUntil([] { return Painted("Press any key"); }, 400));
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return Painted("Start") && Painted("Menu") && !Painted("Press any key"); }, 60));
    EXPECT_EQ(kits::widgets::WidgetDrawList::Find("Jump Hint"), nullptr) << "no play: no jump hint over the title";
    TapPad(kPadX);  // Menu
    ASSERT_TRUE(StepUntil([] { return Painted("Paused"); }, 60));
    Step(20);
    const std::vector<std::string> texts = kits::widgets::WidgetDrawList::Texts();
    for (const char* text : {"Resume", "Continue", "Load slot 1", "Options", "Extras", "Leave to the title", "Quit"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    const PlayState state = GameManager::get_Instance()->get_State();
    // A on the first entry, Resume: no play to resume here, the menu closes over the title.
    TapPad(kPadA);
    ASSERT_TRUE(StepUntil([] { return !Painted("Paused"); }, 60));
    Step(10);
    EXPECT_TRUE(Painted("Start") && Painted("Menu")) << "back on the title";
    EXPECT_EQ(GameManager::get_Instance()->get_State(), state) << "nothing started playing";
    EXPECT_FALSE(Painted("Start a new game?")) << "the press that resumed started nothing";
    // The menu opens again.
    TapPad(kPadX);
    EXPECT_TRUE(StepUntil([] { return Painted("Paused"); }, 60));
}

}  // namespace
