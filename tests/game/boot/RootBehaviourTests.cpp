/*
 * Checks what a level start does to saved state: the variables are read again, the quest file is
 * read once and the current quest is dropped. The fixture writes one variable and one quest that
 * waits for it into a temporary folder, then makes the root that holds the variables. StartLevel
 * stands for one level load. The quest log is a singleton that lives on through the level starts
 * of a test, so it is reset before and after.
 */
#include "game/boot/RootBehaviour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/state/GameStateVariables.h"
#include "game/state/QuestLog.h"

namespace {

using namespace game;

class RootBehaviourTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        QuestLog::ResetInstance();
        engine::Application::SetAssetsDirectory(temp.str());
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        std::ofstream(PlatformPaths::GetGameStateVariablesPath())
            << R"({"variable": {"name": "door", "value": "0", "kind": "int"}})";
        std::ofstream(PlatformPaths::GetGameStateFilePath())
            << R"({"quest": {"id": "4", "name": "Open", "targetVariable": "door"}})";
        MakeRoot();
    }
    void TearDown() override {
        PlatformTest::TearDown();
        QuestLog::ResetInstance();
    }
    static GameStateVariables& Vars() { return *GameStateVariables::FindInRoot(); }
    void StartLevel() {
        // Each call adds another RootBehaviour and leaves the earlier ones in place; the step lets
        // the new one start.
        engine::GameObject::Create("Level Root")->AddComponent<RootBehaviour>();
        Step();
    }
};

TEST_F(RootBehaviourTest, ALevelStartRereadsTheVariablesAndClearsTheQuest) {
    Vars().SetInt("door", 5, false);
    StartLevel();
    EXPECT_EQ(Vars().GetInt("door"), 5) << "no game manager: nothing happens";
    EXPECT_FALSE(QuestLog::get_Instance()->FileLoaded);

    engine::GameObject::Create("Game manager")->AddComponent<GameManager>();
    StartLevel();
    EXPECT_EQ(Vars().GetInt("door"), 0) << "the file's value again";
    QuestLog& log = *QuestLog::get_Instance();
    ASSERT_EQ(log.QuestCount(), 1);
    // One above the highest id in the file, which is 4.
    EXPECT_EQ(log.NextId, 5);

    int completed = 0;
    log.QuestCompleted += QuestCompletedHandler([&](QuestCompletionArgs* args) {
        EXPECT_EQ(args->QuestName, "Open");
        ++completed;
    });
    log.SetCurrentQuest(4);
    log.StoreCheckpointState();
    ASSERT_EQ(log.get_CurrentQuestId(), 4);
    log.AddQuest("Added", "", "door", "");

    StartLevel();  // the next level
    EXPECT_EQ(log.QuestCount(), 2) << "the quest file is read once";
    EXPECT_EQ(log.get_CurrentQuestId(), -1);
    EXPECT_EQ(log.CheckpointQuestId, -1) << "the level's own copy";
    log.SetCurrentQuest(4);
    // The quest's target variable goes from 0 to 1, which completes it. A rule hooked up once per
    // level start would raise the count to 2.
    Vars().SetInt("door", 1, false);
    EXPECT_EQ(completed, 1) << "the completion rule hears the change, once after two level starts";
    EXPECT_FALSE(log.get_HasCurrentQuest());

    // A log made anew is the one that hears.
    QuestLog::ResetInstance();
    QuestLog& fresh = *QuestLog::get_Instance();
    fresh.AddQuest("Again", "", "door", "");
    // Back to 0 first, so that setting 1 below is a change again.
    Vars().SetInt("door", 0, false);
    fresh.SetCurrentQuest(0);
    ASSERT_EQ(fresh.get_CurrentQuestId(), 0);
    Vars().SetInt("door", 1, false);
    EXPECT_FALSE(fresh.get_HasCurrentQuest());
}

}  // namespace
