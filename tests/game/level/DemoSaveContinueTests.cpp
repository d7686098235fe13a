// The demo's saved game, played as two runs of the program on one data folder: in the first the
// girl walks east to checkpoint 2, slot 1 is written and the run quits; the second starts on the
// title as the program does, the player skips the intro, presses a pad button at "press any key"
// and Start, which continues slot 1: both characters, the variables and the current checkpoint
// are as they were at checkpoint 2; a death then restarts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "kits/widgets/WidgetDrawList.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/GameManager.h"
#include "game/core/platform/SaveSlot.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/frontend/menus/TitleScreens.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/Checkpoint.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kJumpButton = 0;  // pad A: the title's Start
// The program starts on the front end, the title.
constexpr int kFrontEnd = 1;
// Checkpoint 2 lies in the dip before the ramp, without spawn points of its own.
const Vector3 kCheckpoint2(4.75f, -0.82f, 0.0f);

class DemoSaveContinueTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp.str());
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
    }
    // The program quits (its last save waits for the write) and starts again on the same data
    // folder, in the level it continues from.
    void NewRun(int level) {
        player.reset();
        player = std::make_unique<Player>();
        input = &ScriptedInput::Install();
        ASSERT_TRUE(SceneManager::LoadLevelNow(level));
    }
    static std::string CurrentName() {
        const Ref<Checkpoint> current = Checkpoint::GetCurrent();
        return current ? current->gameObject()->name() : std::string();
    }
    // The page on top of the interface's stack is a T.
    template <class T>
    static bool TopPageIs() {
        const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
        if (!ui || !ui->panelStack || ui->panelStack->Count() == 0) return false;
        return ui->panelStack->Top().component().As<T>().IsSet();
    }
    // A tap of the pad's button, and a frame to answer it.
    void TapPad(int button) {
        TapPadButton(button);
        Step();
    }
    static Ref<GameObject> Character(int id) { return CharacterLookup::GetCharacterObject(id); }
    // The slot's level waits behind the loading screen: the player continues once it is ready.
    static void ContinueWhenReady() {
        for (const Ref<LevelReadyScreen>& screen : Object::FindObjectsOfType<LevelReadyScreen>())
            if (screen && screen->levelReady) screen->Continue();
    }
    static float DistanceToCheckpoint2(int id) {
        const Ref<GameObject> c = Character(id);
        return c ? Vector3::Distance(c->transform()->position(), kCheckpoint2) : 1e9f;
    }
    // The game plays again once the level is in and its checkpoint restored.
    bool PlayingWithBoth() {
        const Ref<GameManager> manager = GameManager::get_Instance();
        return manager && manager->get_State() == game::PlayState::Playing && Character(CharacterId::Girl) &&
               Character(CharacterId::Girl)->activeSelf() && Character(CharacterId::Fox);
    }

    engine::testing::TempDir temp;
};

TEST_F(DemoSaveContinueTest, ASlotSavedAtCheckpoint2ContinuesThereInANewRunAndADeathRestartsThere) {
    JoinPad();
    const Ref<GameObject> girl = Character(CharacterId::Girl);
    ASSERT_TRUE(girl);
    input->SetJoystickAxis(1, 0, 1.0f);
    demotest::StepJump step;
    ASSERT_TRUE(StepUntil(
        [&] {
            step.Update(*input, girl->transform()->position());
            return CurrentName() == "Checkpoint 2";
        },
        900))
        << "the girl got to " << girl->transform()->position().x;
    input->SetJoystickAxis(1, 0, 0.0f);
    Step();  // the checkpoint saves on the frame after
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Slot1"), "1");
    EXPECT_EQ(store->GetString("SlotLevel1"), "1");
    EXPECT_EQ(store->GetString("SlotCheckpoint1"), "3") << "checkpoint 2's order index";
    // Made during play after the checkpoint: the slot keeps what the checkpoint settled.
    GameStateVariables::FindInRoot()->SetInt("demo.after_checkpoint", 7, false);

    NewRun(kFrontEnd);
    Step(30);
    input->Tap(KeyCode::Return);  // skips the intro
    ASSERT_TRUE(StepUntil([] { return TopPageIs<PressAnyKeyScreen>(); }, 300)) << "the title asks for a key";
    JoinPad();  // the pad's button is that key, and the pad joins
    ASSERT_TRUE(StepUntil([] { return TopPageIs<TitleScreen>(); }, 60));
    Step(20);
    const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
    ASSERT_TRUE(saves);
    EXPECT_FALSE(ZoneManager::Get()->get_IsLoading());
    TapPad(kJumpButton);  // Start
    ASSERT_TRUE(ZoneManager::Get()->get_IsLoading()) << "Start continues slot 1";
    EXPECT_EQ(saves->get_RestoreOrderIndex(), 3);
    ASSERT_TRUE(StepUntil(
        [&] {
            ContinueWhenReady();
            return saves->get_RestoreOrderIndex() == -1 && PlayingWithBoth();
        },
        600))
        << "restore index " << saves->get_RestoreOrderIndex();
    EXPECT_FALSE(ZoneManager::Get()->get_IsLoading());
    EXPECT_EQ(CurrentName(), "Checkpoint 2");
    for (const int id : {CharacterId::Girl, CharacterId::Fox})
        EXPECT_LT(DistanceToCheckpoint2(id), 0.6f) << "character " << id;
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    EXPECT_EQ(variables->GetString("demo.checkpoint"), "2") << "from the slot: the checkpoint was not reached again";
    EXPECT_FALSE(variables->Has("demo.after_checkpoint"));
    store = SaveGameManager::GetSaveStorage();
    EXPECT_EQ(store->GetString("SlotCheckpoint1"), "3") << "the continue saves nothing over the slot";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0)
        << testsupport::LoggedText(LogType::Error) << testsupport::LoggedText(LogType::Exception);

    // A death: both come back at checkpoint 2 (dying in its volume, the girl's activation is refused
    // with an error line).
    const Ref<GameObject> died = Character(CharacterId::Girl);
    const Ref<Health> health = died->GetComponent<Health>();
    ASSERT_TRUE(health);
    health->ApplyDamage(Ref<GameObject>(), std::make_shared<DamageInfo>("fall"), 1000.0f);
    ASSERT_TRUE(StepUntil([&] { return !died && PlayingWithBoth(); }, 900)) << "the restart makes the girl afresh";
    Step(10);
    EXPECT_EQ(CurrentName(), "Checkpoint 2");
    for (const int id : {CharacterId::Girl, CharacterId::Fox})
        EXPECT_LT(DistanceToCheckpoint2(id), 0.6f) << "character " << id;
    EXPECT_EQ(variables->GetString("demo.checkpoint"), "2");
}

// A new game over a saved one says in the window that the saved game was kept; the title then
// offers it back, and Start continues it.
TEST_F(DemoSaveContinueTest, ANewGameOverASavedOneSaysItIsKeptAndTheTitleBringsItBack) {
    const auto canvasPainted = [](const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return true;
        return false;
    };
    const auto widgetPainted = [](const std::string& text) {
        kits::widgets::WidgetDrawList::Rebuild();
        const std::vector<std::string> texts = kits::widgets::WidgetDrawList::Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    Step(60);  // the demo's zone start saves slot 1
    ASSERT_EQ(SaveGameManager::GetSaveStorage()->GetString("SlotLevel1"), "1");
    AsyncFileWrite::WaitForAll();

    NewRun(2);  // a new game in Hillside saves over it
    ASSERT_TRUE(StepUntil([&] { return widgetPainted("The game saved before is kept"); }, 300))
        << "the window says so: " << ::testing::PrintToString(kits::widgets::WidgetDrawList::Texts());
    EXPECT_TRUE(SaveGameManager::HasKeptGame());
    AsyncFileWrite::WaitForAll();

    NewRun(kFrontEnd);
    Step(30);
    input->Tap(KeyCode::Return);  // skips the intro
    ASSERT_TRUE(StepUntil([] { return TopPageIs<PressAnyKeyScreen>(); }, 300));
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return TopPageIs<TitleScreen>(); }, 60));
    Step(20);
    ASSERT_TRUE(canvasPainted("Bring back the previous game (R)")) << "the title offers the kept game";
    input->Tap(KeyCode::R);
    Step(3);
    EXPECT_TRUE(canvasPainted("The previous game is back: Start goes on with it."));
    EXPECT_FALSE(canvasPainted("Bring back the previous game (R)"));
    EXPECT_EQ(SaveGameManager::GetSaveStorage()->GetString("SlotLevel1"), "1") << "the demo's game is back";
    TapPad(kJumpButton);  // Start
    ASSERT_TRUE(ZoneManager::Get()->get_IsLoading()) << "Start continues it";
    ASSERT_TRUE(StepUntil(
        [&] {
            ContinueWhenReady();
            return Application::loadedLevel() == 0 && PlayingWithBoth();
        },
        600));
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

}  // namespace
