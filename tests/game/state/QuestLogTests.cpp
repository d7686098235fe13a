/*
 * Exercises a quest log that takes a current quest, completes it when a variable change arrives,
 * and reads and writes its list as text. Choosing a quest looks up its target among the root's
 * variables, so the tests fill those first. Completion is driven by handing changes directly to
 * OnVariableChanged. The log is one shared instance with public state, which the fixture resets
 * before and after each test.
 */
#include "game/state/QuestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace game;

// A reported change of a float variable to `value`.
VariableChange FloatChange(const std::string& name, float value) {
    VariableChange change(name, GameVariableKind::Float);
    change.NewFloat = value;
    return change;
}

class QuestLogTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
        MakeRoot();
        Reset();
    }
    void TearDown() override {
        Reset();
        PlatformTest::TearDown();
    }
    // Brings the log to a known state: no quests, ids starting again at 0, and -1 for no current
    // and no checkpoint quest. The handler is dropped as well, because a test's handler captures
    // its locals by reference and must not be called after that test ends.
    static void Reset() {
        QuestLog& log = Log();
        log.Quests.clear();
        log.NextId = 0;
        log.CurrentQuestId = -1;
        log.CheckpointQuestId = -1;
        log.QuestCompleted = QuestCompletedHandler();
    }
    static QuestLog& Log() { return *QuestLog::get_Instance(); }
    static GameStateVariables& Vars() { return *testsupport::RootManager<GameStateVariables>(); }
    static void WriteQuestFile(const std::string& text) {
        // An ofstream makes no folders, so the data folder must exist first. The stream below is a
        // temporary that closes at the end of its statement, which puts the whole text on disk
        // before a load reads it.
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        std::ofstream(PlatformPaths::GetGameStateFilePath()) << text;
    }
};

TEST_F(QuestLogTest, RefusalsComeInTheirOrderAndLeaveTheCurrentQuest) {
    // "count" at 0 leaves a quest open, while "done" at 1 has its target reached before the quest
    // is chosen.
    Vars().SetInt("count", 0, false);
    Vars().SetInt("done", 1, false);
    Vars().SetFloat("ratio", false, 0.5f);
    Vars().SetFromText("label", "x", false);
    Log().AddQuest("no target", "", "", "");
    Log().AddQuest("missing", "", "nowhere", "");
    Log().AddQuest("kinds", "", "count", "ratio");
    // Comparison makes the kinds matter: an integer "count" cannot be held against a float
    // "ratio".
    Log().FindQuestByName("kinds")->CompareWithVariable = true;
    Log().AddQuest("reached", "", "done", "");
    Log().AddQuest("text", "", "label", "");
    Log().AddQuest("open", "", "count", "");
    // A valid quest is made current first, so a refusal shows as an unchanged id and not merely as
    // -1.
    Log().SetCurrentQuest(Log().FindQuestByName("open")->Id);
    const int open = Log().get_CurrentQuestId();
    for (const char* name : {"no target", "missing", "kinds", "reached", "text"}) {
        Log().SetCurrentQuest(Log().FindQuestByName(name)->Id);
        EXPECT_EQ(Log().get_CurrentQuestId(), open) << name;
    }
    // This same quest was refused a moment ago while active, so only the flag makes the
    // difference.
    Log().FindQuestByName("text")->Active = false;
    Log().SetCurrentQuest(Log().FindQuestByName("text")->Id);
    EXPECT_EQ(Log().get_CurrentQuestId(), Log().FindQuestByName("text")->Id) << "an inactive quest is taken untested";
    Log().SetCurrentQuest(-1);
    EXPECT_FALSE(Log().get_HasCurrentQuest());
}

TEST_F(QuestLogTest, ASmallFloatIsNotYetReachedAndCompletesOnTheNextPositiveChange) {
    // Choosing and completing use different limits: 0.0005 is above zero, yet still counts as not
    // reached when the quest is chosen, whereas a change to 0.0001 completes it.
    Vars().SetFloat("light", false, 0.0005f);
    Log().AddQuest("shine", "", "light", "");
    Log().AddQuest("next", "", "light", "");
    // Ids start at 0 after the reset, so "shine" is 0 and "next" is 1.
    Log().SetCurrentQuest(0);
    ASSERT_EQ(Log().get_CurrentQuestId(), 0);
    std::vector<int> completed;
    Log().QuestCompleted = QuestCompletedHandler([&](QuestCompletionArgs* args) {
        completed.push_back(args->QuestId);
        EXPECT_FALSE(Log().get_HasCurrentQuest()) << "cleared before the handler runs";
        Log().CurrentQuestId = 1;  // a handler may set the next quest
    });
    // The stored variable still holds 0.0005; the value carried by the change is what gets tested.
    Log().OnVariableChanged(FloatChange("light", 0.0f));
    EXPECT_TRUE(completed.empty()) << "zero is not above zero";
    Log().OnVariableChanged(FloatChange("other", 1.0f));
    EXPECT_TRUE(completed.empty()) << "another variable";
    Log().OnVariableChanged(FloatChange("light", 0.0001f));
    EXPECT_EQ(completed, std::vector<int>{0});
    // The handler's choice survives, so the log must clear the current quest before the call and
    // not touch it afterwards.
    EXPECT_EQ(Log().get_CurrentQuestId(), 1);
}

TEST_F(QuestLogTest, TheQuestFileReadsDefaultsAndNextIdAndRoundTrips) {
    // The order matters: "berries" gets index 0 and "goal" index 1, which the index checks on
    // quest "a" rely on.
    Vars().SetInt("berries", 0, false);
    Vars().SetInt("goal", 3, false);
    WriteQuestFile(R"({"quest": {"id": "0", "name": "a", "targetVariable": "goal", "comparedVariable": "berries"},
                      "quest": {"id": "2", "name": "c", "active": "FALSE", "compareWithVariable": "maybe"},
                      "quest": {"id": "1", "name": "b", "text": "B", "compareWithVariable": "true"},
                      "quest": {"name": "no id"}})");
    // A stale current quest and a stale entry, so that the load has something to discard.
    Log().CurrentQuestId = 5;
    Log().AddQuest("dropped", "", "", "");
    Log().LoadFromFile();
    EXPECT_EQ(Log().get_CurrentQuestId(), -1);
    ASSERT_EQ(Log().QuestCount(), 4) << "the file replaces the list, repeated keys kept in order";
    // The ids are 0, 2, 1 and one missing, so the largest is 2 and the next is 3, although four
    // quests were read.
    EXPECT_EQ(Log().NextId, 3) << "one above the largest id";
    const QuestRecord* a = Log().GetQuestAt(0);
    EXPECT_EQ(a->Name, "a");
    EXPECT_TRUE(a->Active) << "no active member";
    EXPECT_EQ(a->TargetVariableIndex, 1);
    EXPECT_EQ(a->ComparedVariableIndex, 0);
    EXPECT_FALSE(Log().GetQuestAt(1)->Active) << "letter case ignored";
    EXPECT_FALSE(Log().GetQuestAt(1)->CompareWithVariable) << "unparsable";
    // No target was given, so there is no variable to point at.
    EXPECT_EQ(Log().GetQuestAt(1)->TargetVariableIndex, -1);
    EXPECT_TRUE(Log().GetQuestAt(2)->CompareWithVariable);
    EXPECT_EQ(Log().GetQuestAt(2)->Text, "B");
    EXPECT_EQ(Log().GetQuestAt(3)->Id, 0) << "without id";
    EXPECT_EQ(Log().GetQuestAt(4), nullptr);

    const std::string text = Log().ToText();
    Log().SaveToFile();
    EXPECT_EQ(engine::File::ReadAllText(PlatformPaths::GetGameStateFilePath()), text);
    // Holds the records by value, so they outlast ClearQuests() and can be compared with what the
    // text brings back.
    std::vector<QuestRecord> before;
    ASSERT_EQ(Log().GetQuests(before), 4);
    Log().ClearQuests();
    ASSERT_TRUE(Log().LoadFromText(text));
    ASSERT_EQ(Log().QuestCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QuestRecord& q = *Log().GetQuestAt(i);
        EXPECT_EQ(q.Id, before[size_t(i)].Id);
        EXPECT_EQ(q.Name, before[size_t(i)].Name);
        EXPECT_EQ(q.Text, before[size_t(i)].Text);
        EXPECT_EQ(q.TargetVariable, before[size_t(i)].TargetVariable);
        EXPECT_EQ(q.ComparedVariable, before[size_t(i)].ComparedVariable);
        EXPECT_EQ(q.Active, before[size_t(i)].Active);
        EXPECT_EQ(q.CompareWithVariable, before[size_t(i)].CompareWithVariable);
    }
    // Indexes outside the list, 7 and -1, are ignored. Only index 0 removes a quest, which takes
    // the count from 4 to 3 and moves "c" to the front.
    Log().RemoveQuestAt(7);
    Log().RemoveQuestAt(-1);
    Log().RemoveQuestAt(0);
    EXPECT_EQ(Log().QuestCount(), 3);
    EXPECT_EQ(Log().GetQuestAt(0)->Name, "c");
}

TEST_F(QuestLogTest, AQuestFileWithoutAnObjectEmptiesTheListAndKeepsNextId) {
    Log().AddQuest("kept?", "", "", "");
    // With no quest read there is no largest id to count from, so the 9 has to stay.
    Log().NextId = 9;
    // Valid JSON, but an array at the top: its quest is not read, and the list is still emptied.
    WriteQuestFile(R"([{"id": "4"}])");
    Log().LoadFromFile();
    EXPECT_EQ(Log().QuestCount(), 0);
    EXPECT_EQ(Log().NextId, 9);
    // Text that cannot be parsed is reported through the return value.
    EXPECT_FALSE(Log().LoadFromText("not json"));

    Log().AddQuest("kept", "", "", "");
    std::filesystem::remove(PlatformPaths::GetGameStateFilePath());
    Log().LoadFromFile();
    EXPECT_EQ(Log().QuestCount(), 1) << "no file: the list stays";
}

}  // namespace
