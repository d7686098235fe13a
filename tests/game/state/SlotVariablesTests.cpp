// The variables a save slot keeps: every committed variable, written and read back with its
// kind, and a clear refusal of text the save file should not hold.
#include "game/state/SlotVariables.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/state/GameStateVariables.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class SlotVariablesTest : public testsupport::EngineTest {};

TEST_F(SlotVariablesTest, EveryCommittedVariableGoesOutAndComesBackWithItsKind) {
    // Tables without the variables file's entries.
    GameStateVariables played, restored, empty;
    for (GameStateVariables* table : {&played, &restored, &empty}) table->ClearTables();
    played.SetInt("count", -3, 0);
    played.SetFloat("level", 0, 0.125f);
    played.SetFromText("quote", "say \"hi\"\\\nnext line", 0);
    played.CommitAll();
    played.SetInt("later", 9, 0);
    played.SetInt("count", 8, 0);  // changed after the commit: the committed value goes out
    const std::string text = SlotVariables::Write(played);

    restored.SetFloat("level", 0, 4.0f);  // from the variables file: keeps its place and kind
    ASSERT_TRUE(SlotVariables::Read(text, restored));
    EXPECT_EQ(restored.GetNames(), (std::vector<std::string>{"level", "count", "quote"}));
    EXPECT_EQ(restored.GetKind("count"), GameStateVariables::Kind::Integer);
    EXPECT_EQ(restored.GetInt("count"), -3);
    EXPECT_FLOAT_EQ(restored.GetFloat("level"), 0.125f);
    EXPECT_EQ(restored.GetString("quote"), "say \"hi\"\\\nnext line");
    EXPECT_FALSE(restored.Has("later"));
    EXPECT_EQ(SlotVariables::Write(empty), "{}");
}

TEST_F(SlotVariablesTest, BrokenTextIsRefusedWithAWarningAndWhatCameBeforeStays) {
    struct Case {
        const char* why;
        std::string text;
        bool keptFirst;
    } cases[] = {
        {"no object", R"(["a"])", false},
        {"damaged", R"({"variable": {"name": "a", "value": "1", "kind": "int"}, "variable": {"name": "b", )", true},
        {"a member without a name", R"({"variable": {"name": "a", "value": "1", "kind": "int"}, "variable": {"value": "2"}})", true},
        {"too long", std::string(SlotVariables::kMaxTextLength + 1, ' '), false},
    };
    for (const Case& c : cases) {
        engine::Debug::ClearEntries();
        GameStateVariables variables;
        EXPECT_FALSE(SlotVariables::Read(c.text, variables)) << c.why;
        EXPECT_EQ(variables.Has("a"), c.keptFirst) << c.why;
        EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Warning), 1) << c.why;
    }
    engine::Debug::ClearEntries();
    GameStateVariables variables;
    EXPECT_TRUE(SlotVariables::Read("", variables));
    // A value that is not of its kind is read as text by the variable's own kind.
    variables.SetInt("n", 5, 0);
    EXPECT_TRUE(SlotVariables::Read(R"({"variable": {"name": "n", "value": "2.5", "kind": "int"}, "variable": {"name": "m", "value": "x", "kind": "float"}})", variables));
    EXPECT_EQ(variables.GetKind("m"), GameStateVariables::Kind::String);
}

}  // namespace
