// The demo's game state: the variables file holds the demo graphs' variables, the quest file its
// two quests, and the variables display lists them.
#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/tools/console/DevConsole.h"
#include "game/level/DemoLevelSupport.h"
#include "game/state/GameStateDebugDisplay.h"
#include "game/state/GameStateVariables.h"
#include "game/state/QuestLog.h"

namespace {

using namespace engine;
using game::GameVariableKind;

// Checks that the demo's variables and quests come from their files, follow changes and return to
// the files' values when the level is loaded again. Variable writes drive the quest log, which the
// tests read through the name of the current quest. The display is checked through the text
// commands it leaves in the GUI's draw list after a step. The quest log is a single shared
// instance, so the fixture resets it around each test.
class DemoGameStateTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        // Reset before the load, so that the level starts its quests on a fresh log and not on
        // progress left by an earlier test.
        game::QuestLog::ResetInstance();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
    }
    void TearDown() override {
        // The level goes first and the log after it, so nothing the level does while closing is
        // left in the log for the next test.
        DemoLevelTest::TearDown();
        game::QuestLog::ResetInstance();
    }
    static game::GameStateVariables& Variables() { return *game::GameStateVariables::FindInRoot(); }
    // Gives an empty name when no quest is current, which lets a test check that the quests have
    // run out.
    static std::string CurrentQuest() {
        const game::QuestRecord* quest = game::QuestLog::get_Instance()->GetCurrentQuest();
        return quest ? quest->Name : std::string();
    }
    // Keeps the label texts in drawing order; the display test relies on that order to find a
    // variable's kind and value behind its name.
    static std::vector<std::string> Labels() {
        std::vector<std::string> texts;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.style == "label") texts.push_back(c.text);
        return texts;
    }
};

TEST_F(DemoGameStateTest, TheVariablesComeFromTheFileAndTheDisplayListsThem) {
    const struct {
        const char* name;
        GameVariableKind kind;
        const char* kindName;
    } expected[] = {{"gate.open", GameVariableKind::Int, "Int"},         {"demo.lever_pulls", GameVariableKind::Int, "Int"},
                    {"fox_switches", GameVariableKind::Int, "Int"},      {"demo.switch_goal", GameVariableKind::Int, "Int"},
                    {"fox_distance", GameVariableKind::Float, "Float"}, {"fox_calls", GameVariableKind::Int, "Int"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const game::GameVariable* base = Variables().BaseTable.Find(e.name);
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->get_IsPersistent());
        EXPECT_EQ(Variables().GetKind(e.name), e.kind);
    }

    std::shared_ptr<game::GameVariable> display;
    ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(game::GameStateDebugDisplay::kSwitchVariable, display));
    // The display is off until its console variable is set, and the step lets it draw before the
    // labels are read.
    display->SetInt(1);
    Step();
    const std::vector<std::string> labels = Labels();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        // A variable takes three labels in a row: name, kind, value. For fox_calls at 0 that is
        // "fox_calls", "Int", "0".
        const auto at = std::find(labels.begin(), labels.end(), e.name);
        ASSERT_NE(at, labels.end());
        ASSERT_LT(at + 2, labels.end());
        EXPECT_EQ(*(at + 1), e.kindName);
        EXPECT_EQ(*(at + 2), Variables().GetString(e.name));
    }
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

TEST_F(DemoGameStateTest, TheGateQuestLeadsToTheSwitchQuestAndALevelStartPutsTheFileBack) {
    EXPECT_EQ(game::QuestLog::get_Instance()->QuestCount(), 2);
    EXPECT_EQ(CurrentQuest(), "Open the gate");
    Variables().SetInt("gate.open", 1, false);
    Step(5);
    EXPECT_EQ(CurrentQuest(), "Switch to the fox three times") << "the gate quest is done";
    Variables().SetInt("fox_switches", 3, false);
    // Read without a step in between: the third switch ends the quest as the variable is written.
    // With both quests done, none is current.
    EXPECT_EQ(CurrentQuest(), "");

    Variables().SetInt("fox_calls", 9, false);
    // Loading the level again must undo the writes above, so the gate goes from 1 and the switches
    // from 3 back to 0, and the first quest is current again.
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(30);
    EXPECT_EQ(Variables().GetInt("gate.open"), 0) << "the level starts from the file";
    EXPECT_EQ(Variables().GetInt("fox_switches"), 0);
    EXPECT_EQ(CurrentQuest(), "Open the gate");
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

}  // namespace
