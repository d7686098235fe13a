// The transition menu between levels: on the level-ready page, while the next level waits, the
// interact or the pause key pushes the transition menu, which opens the interface's popup menu (a
// card saying the level is ready) and leaves the stack once the card has faded in; the card stays
// until the level starts. Played on the keyboard from the demo's way out into the next level.
#include <gtest/gtest.h>

#include <string>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameRoot.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/state/ZoneManager.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

namespace {

constexpr int kHillside = 2;
constexpr float kWayOut = 76.5f;  // the demo's east end, short of the next-level volume
constexpr float kSquareTop = -0.5f;
constexpr const char* kCardTitle = "The next level is ready";

class TransitionMenuTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        UseDesktopKeyboard();
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        JoinKeyboard();
        ui = testsupport::RootComponent<InGameUIManager>();
        ASSERT_TRUE(ui);
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        ForgetDesktopKeyboard();
    }
    // The girl walks east into the next-level volume; the level-ready page comes up.
    void WalkIntoTheNextLevel() {
        PlaceCharacter(CharacterLookup::GetCharacterObject(CharacterId::Girl), Vector3(kWayOut, kSquareTop + 0.05f, 0.0f));
        // The fox beside her, as the pair comes: the camera holds her at the screen's edge else.
        PlaceCharacter(CharacterLookup::GetCharacterObject(CharacterId::Fox), Vector3(kWayOut - 1.5f, kSquareTop + 0.05f, 0.0f));
        Step(20);
        ZoneManager* zones = ZoneManager::Get();
        ASSERT_NE(zones, nullptr);
        input->Press(KeyCode::D);
        ASSERT_TRUE(StepUntil([&] { return zones->get_IsLoading(); }, 240)) << "she reaches the volume";
        input->Release(KeyCode::D);
        ASSERT_TRUE(StepUntil([&] { return zones->get_LevelReady(); }, 120));
        Step(30);  // the continue prompt fades in
    }
    static bool CardShown() {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* c = WidgetDrawList::Find("Popup Menu Title");
        return c != nullptr && c->text == kCardTitle && c->color.a > 0.9f;
    }

    Ref<InGameUIManager> ui;
};

TEST_F(TransitionMenuTest, TheInteractOrPauseKeyOnTheReadyPageShowsTheCardUntilTheLevelStarts) {
    for (const KeyCode key : {KeyCode::E, KeyCode::Escape}) {
        SCOPED_TRACE(int(key));
        if (key != KeyCode::E) {
            ASSERT_TRUE(SceneManager::LoadLevelNow(0));
            Step(10);
            ui = testsupport::RootComponent<InGameUIManager>();
        }
        WalkIntoTheNextLevel();
        ASSERT_EQ(ui->panelStack->Count(), 1) << "the level-ready page";
        EXPECT_FALSE(CardShown());
        input->Tap(key);
        ASSERT_TRUE(StepUntil([] { return CardShown(); }, 40)) << "the transition menu opens the popup menu";
        EXPECT_TRUE(ui->IsPopupMenuOpen());
        Step(10);
        EXPECT_EQ(ui->panelStack->Count(), 1) << "the transition menu left once the card had faded in";
        EXPECT_TRUE(CardShown()) << "the card stays";
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the level still waits";
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* line = WidgetDrawList::Find("Popup Menu Line");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text, "It waits, and the time with it, until you go on");

        input->Tap(KeyCode::Space);  // the level-ready page's continue
        ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == kHillside; }, 120));
        ASSERT_TRUE(StepUntil([&] { return !ui->IsBusy(); }, 240)) << "the characters enter the next level";
        Step(2);
        EXPECT_FALSE(ui->IsPopupMenuOpen());
        EXPECT_FALSE(CardShown()) << "gone as the level starts";
    }
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

}  // namespace
