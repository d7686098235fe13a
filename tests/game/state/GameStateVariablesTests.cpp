/*
 * Exercises the store of game variables: its setters and their change reports, the base and play
 * tables, and the text format that files and save slots share. Values are read from and set in the
 * play table; committing puts them into the base table, and a reset rebuilds the play table from
 * there. Boot() writes the file before it makes the root, as the store loads it at that point, and
 * then collects the reported changes for the test to inspect.
 */
#include "game/state/GameStateVariables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/io/JSONObject.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using Kind = GameVariableKind;

class GameStateVariablesTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
    }
    void TearDown() override {
        // The flag is static, so a test that ends early would otherwise leave later file writes
        // failing.
        engine::File::SetCrashBeforeRenameForTests(false);
        PlatformTest::TearDown();
    }
    // The root, after the variables file was written (the store reads it when it is made).
    GameStateVariables& Boot(const std::string& file = {}) {
        // An empty text writes no file at all, so the store starts without one; it does not stand
        // for an empty file.
        if (!file.empty()) WriteFile(file);
        MakeRoot();
        GameStateVariables& v = *testsupport::RootManager<GameStateVariables>();
        // Added after the root is made, so the changes of the first load are not in the list.
        v.VariableChanged += VariableChangedHandler([this](const VariableChange& c) { changes.push_back(c); });
        return v;
    }
    static void WriteFile(const std::string& text) {
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
        // Binary mode keeps the bytes as given, with no translation of line ends. The temporary
        // stream closes at the end of the statement, so the file is complete for the next reader.
        std::ofstream(PlatformPaths::GetGameStateVariablesPath(), std::ios::binary) << text;
    }
    // Builds one member without the outer braces. Callers join several with commas into an object
    // that repeats the "variable" key. Nothing is escaped, so a quote in an argument would break
    // the text.
    static std::string Entry(const std::string& name, const std::string& value, const std::string& kind) {
        return R"("variable": {"name": ")" + name + R"(", "value": ")" + value + R"(", "kind": ")" + kind + R"("})";
    }
    static std::vector<std::string> Names(const GameVariableTable& table) {
        std::vector<std::string> names;
        // Keeps the order of the table, which the tests compare along with the names.
        for (const auto& e : table.Entries()) names.push_back(e.first);
        return names;
    }

    std::vector<VariableChange> changes;
};

TEST_F(GameStateVariablesTest, ChangesAreReportedOnlyWhenTheValueMoves) {
    struct Case {
        const char* name;
        std::function<void(GameStateVariables&)> setUp;
        std::function<void(GameStateVariables&)> change;
        bool reported;
        Kind kind;  // the reported kind: the one before the change
        std::string after;
    };
    // Setting the value already held is silent, but AddInt reports even when it adds 0. An add of
    // the wrong kind, or a text that does not parse as the variable's kind, changes nothing and
    // reports nothing. An int wraps, so the largest plus 1 gives the smallest, and a number text
    // may have group commas: "1,250.5" reads as 1250.5. For a missing variable the reported kind
    // is that of the new one.
    const Case cases[] = {
        {"the int it holds", [](auto& v) { v.SetInt("a", 2, false); }, [](auto& v) { v.SetInt("a", 2, false); }, false,
         Kind::Int, "2"},
        {"add 0", [](auto& v) { v.SetInt("a", 2, false); }, [](auto& v) { v.AddInt("a", 0); }, true, Kind::Int, "2"},
        {"subtract", [](auto& v) { v.SetInt("a", 2, false); }, [](auto& v) { v.SubtractInt("a", 5); }, true, Kind::Int,
         "-3"},
        {"add past the top", [](auto& v) { v.SetInt("a", std::numeric_limits<int>::max(), false); },
         [](auto& v) { v.AddInt("a", 1); }, true, Kind::Int, std::to_string(std::numeric_limits<int>::min())},
        {"add to a float", [](auto& v) { v.SetFloat("a", false, 1.5f); }, [](auto& v) { v.AddInt("a", 1); }, false,
         Kind::Float, "1.5"},
        {"add a float to an int", [](auto& v) { v.SetInt("a", 1, false); }, [](auto& v) { v.AddFloat("a", 1.0f); },
         false, Kind::Int, "1"},
        {"add a float", [](auto& v) { v.SetFloat("a", false, 1.5f); }, [](auto& v) { v.SubtractFloat("a", 0.25f); },
         true, Kind::Float, "1.25"},
        {"the float it holds", [](auto& v) { v.SetFloat("a", false, 1.5f); },
         [](auto& v) { v.SetFromText("a", "1.50", false); }, false, Kind::Float, "1.5"},
        {"a word on an int", [](auto& v) { v.SetInt("a", 2, false); },
         [](auto& v) { v.SetFromText("a", "open", false); }, false, Kind::Int, "2"},
        {"a number text on a float", [](auto& v) { v.SetFloat("a", false, 1.5f); },
         [](auto& v) { v.SetFromText("a", "1,250.5", false); }, true, Kind::Float, "1250.5"},
        {"the text it holds", [](auto& v) { v.SetFromText("a", "open", false); },
         [](auto& v) { v.SetFromText("a", "open", false); }, false, Kind::String, "open"},
        {"missing", [](auto&) {}, [](auto& v) { v.AddInt("a", 0); }, true, Kind::Int, "0"},
        {"missing text", [](auto&) {}, [](auto& v) { v.SetFromText("a", "", false); }, true, Kind::String, ""},
    };
    GameStateVariables& v = Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the name "a" in one store, so each has to start from empty tables.
        v.ClearTables();
        c.setUp(v);
        // Drops what the case's own set-up reported, leaving only the change under test.
        changes.clear();
        c.change(v);
        EXPECT_EQ(changes.size(), c.reported ? 1u : 0u);
        // The size check above is not fatal, so this guards the access when no change came in.
        if (!changes.empty()) {
            EXPECT_EQ(changes[0].Name, "a");
            EXPECT_EQ(changes[0].Kind, c.kind);
        }
        EXPECT_EQ(v.GetString("a"), c.after);
    }
}

TEST_F(GameStateVariablesTest, AChangeCarriesTheOldKindAndValue) {
    GameStateVariables& v = Boot();
    // The flag comes before the value here, unlike in SetInt() and SetFromText(). Swapping the two
    // would still compile, turning 2.5 into true and false into 0.
    v.SetFloat("a", false, 2.5f);
    changes.clear();
    v.SetInt("a", 4, false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Kind, Kind::Float);
    EXPECT_FLOAT_EQ(changes[0].OldFloat, 2.5f);
    EXPECT_EQ(changes[0].NewInt, 4);
    // The old value is given only in the field of its own kind: the former 2.5 is not converted to
    // an int 2.
    EXPECT_EQ(changes[0].OldInt, 0);
    EXPECT_EQ(v.GetKind("a"), Kind::Int) << "the set switches the kind";

    v.SetFromText("s", "open", false);
    v.SetFromText("s", "shut", false);
    // One from SetInt(), one from creating "s" and one from "open" to "shut", so the new text
    // variable is at index 1 and its change at index 2.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].OldString, std::optional<std::string>("open"));
    EXPECT_EQ(changes[2].NewString, std::optional<std::string>("shut"));
    EXPECT_EQ(changes[1].OldString, std::nullopt) << "a new variable has no old value";
}

TEST_F(GameStateVariablesTest, ReadsOfMissingOrOtherKindsGiveTheirZero) {
    GameStateVariables& v = Boot();
    v.SetFromText("s", "open", false);
    changes.clear();
    // "s" exists but holds text; it is neither parsed nor converted, and its value stays as it is.
    EXPECT_EQ(v.GetInt("s"), 0);
    EXPECT_FLOAT_EQ(v.GetFloat("s"), 0.0f);
    EXPECT_EQ(v.GetInt("none"), 0);
    EXPECT_EQ(v.GetString("none"), "");
    EXPECT_EQ(v.GetKind("none"), Kind::Unset);
    EXPECT_EQ(v.GetVariable("none"), nullptr);
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0) << "nothing is reported";
    // Reading a missing name must not create it, which would show up here as a change.
    EXPECT_TRUE(changes.empty());
}

TEST_F(GameStateVariablesTest, CommitValueSharesOneObjectUntilTheNextReset) {
    GameStateVariables& v = Boot();
    v.SetInt("a", 1, false);
    v.SetInt("b", 1, false);
    EXPECT_EQ(v.GetCommittedString("a"), "") << "play values only";
    v.CommitValue("a");
    // A name that the play table lacks is ignored and adds no empty entry, so the count below
    // stays at 1.
    v.CommitValue("missing");
    // Compares addresses: the commit puts the play table's own object into the base table and
    // makes no copy.
    EXPECT_EQ(v.BaseTable.Find("a"), v.PlayTable.Find("a")) << "one object";
    EXPECT_EQ(v.BaseTable.Count(), 1);
    v.SetInt("a", 2, false);
    EXPECT_EQ(v.GetCommittedString("a"), "2") << "the base value moves with the play value";

    // The reset fills the play table with copies of the base values. "a" is 2 in both but now two
    // objects, so the 3 set below reaches the play value only. "b" was never committed and is
    // lost.
    v.ResetPlayValues();
    EXPECT_NE(v.BaseTable.Find("a"), v.PlayTable.Find("a"));
    EXPECT_FALSE(v.Has("b")) << "the play table is the base table again";
    v.SetInt("a", 3, false);
    EXPECT_EQ(v.GetCommittedString("a"), "2");
}

TEST_F(GameStateVariablesTest, TheFileFillsTheBaseTableAndTheCopiesAreNotPersistent) {
    // "count" claims to be an int but holds "x", so it is left out. "odd" has a kind that is not
    // known, and is kept as text.
    GameStateVariables& v = Boot("{" + Entry("door", "1", "int") + ", " + Entry("light", "0.25", "float") + ", " +
                                 Entry("word", "open", "string") + ", " + Entry("count", "x", "int") + ", " +
                                 Entry("odd", "7", "whatever") + "}");
    EXPECT_EQ(Names(v.BaseTable), (std::vector<std::string>{"door", "light", "word", "odd"})) << "x is skipped";
    EXPECT_EQ(Names(v.PlayTable), Names(v.BaseTable));
    // Only persistent variables are written out. Values read from the file are persistent, while
    // the copies made for play are not.
    for (const auto& e : v.BaseTable.Entries()) EXPECT_TRUE(e.second->get_IsPersistent()) << e.first;
    for (const auto& e : v.PlayTable.Entries()) EXPECT_FALSE(e.second->get_IsPersistent()) << e.first;
    EXPECT_EQ(v.GetKind("odd"), Kind::String) << "another word reads as text";
    EXPECT_FLOAT_EQ(v.GetFloat("light"), 0.25f);

    // The writer gives the same tables back.
    const std::string text = v.ToText();
    // Both tables are emptied so that what is found after reading can only have come from the
    // text.
    v.ClearTables();
    v.IsLoading = true;  // as the file reader does: into the base table
    ASSERT_TRUE(v.LoadFromText(text));
    v.IsLoading = false;
    EXPECT_EQ(Names(v.BaseTable), (std::vector<std::string>{"door", "light", "word", "odd"}));
    EXPECT_EQ(v.ToText(), text);

    // Starts again from copies of the base values. CommitAll() then replaces the base objects by
    // these copies, which are not persistent, so the writer has nothing left to write although all
    // four values are in the base table.
    v.ResetPlayValues();
    v.SetInt("door", 0, false);
    v.CommitAll();
    std::unique_ptr<engine::JSONObject> written = engine::JSONObject::Parse(v.ToText());
    ASSERT_TRUE(written->IsObject());
    EXPECT_EQ(written->Count(), 0) << "committed copies are not persistent";
    EXPECT_EQ(v.GetCommittedString("door"), "0");
    EXPECT_NE(v.Describe().find("play table, 4 base, 4 play"), std::string::npos) << v.Describe();
}

TEST_F(GameStateVariablesTest, RepeatedNamesKeepTheFirstPlaceAndTheSettersRules) {
    GameStateVariables& v = Boot("{" + Entry("a", "1", "int") + ", " + Entry("b", "x", "string") + ", " +
                                 Entry("a", "2.5", "float") + ", " + Entry("c", "3", "int") + ", " +
                                 Entry("c", "7", "string") + ", " + Entry("c", "seven", "string") + "}");
    // "a" comes again after "b" but keeps its first place. For "c" the value goes from 3 to 7 and
    // stays there, as "seven" is no int.
    EXPECT_EQ(Names(v.BaseTable), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(v.GetKind("a"), Kind::Float) << "a float member sets the kind";
    EXPECT_FLOAT_EQ(v.GetFloat("a"), 2.5f);
    EXPECT_EQ(v.GetKind("c"), Kind::Int) << "a text member is read by the kind";
    EXPECT_EQ(v.GetInt("c"), 7) << "and one that does not parse changes nothing";
}

TEST_F(GameStateVariablesTest, ATopLevelArrayEmptiesBothTables) {
    GameStateVariables& v = Boot("{" + Entry("a", "1", "int") + "}");
    v.SetInt("b", 1, false);
    // Valid JSON of the wrong shape: the entry itself is fine, but the top level has to be an
    // object.
    WriteFile("[" + std::string(R"({"name": "a", "value": "1", "kind": "int"})") + "]");
    EXPECT_FALSE(v.LoadFromFile());
    // The load fails and still empties both tables, even of "b", which never was in the file.
    // LoadFromText() differs: a text it refuses leaves them alone.
    EXPECT_EQ(v.BaseTable.Count(), 0);
    EXPECT_EQ(v.PlayTable.Count(), 0);
    // The failing path has to drop the flag as well, or later sets would be taken for part of a
    // load.
    EXPECT_FALSE(v.get_IsLoading());

    std::filesystem::remove(PlatformPaths::GetGameStateVariablesPath());
    v.SetInt("kept", 1, false);
    EXPECT_FALSE(v.LoadFromFile());
    EXPECT_TRUE(v.Has("kept")) << "no file: the tables stay";
}

// A broken variables file is named in its error; a slot's text (no file) is not given a name.
TEST_F(GameStateVariablesTest, ABrokenVariablesFileIsNamedInItsError) {
    GameStateVariables& v = Boot("{" + Entry("a", "1", "int") + "}");
    const std::string path = PlatformPaths::GetGameStateVariablesPath();
    // Three ways to fail: a text that is cut off, a top level that is no object, and a member that
    // is no object. Each takes its own way to an error, and each error has to name the file.
    for (const char* broken : {"{ \"variable\": ", "[1, 2]", "{\"variable\": 3}"}) {
        SCOPED_TRACE(broken);
        WriteFile(broken);
        // Without this an error of the round before could satisfy the check of the log.
        engine::Debug::ClearEntries();
        v.LoadFromFile();
        EXPECT_NE(v.get_LastError().find(path), std::string::npos) << v.get_LastError();
        EXPECT_TRUE(engine::Debug::Contains(path)) << testsupport::LoggedText(engine::LogType::Error);
    }
    EXPECT_FALSE(v.LoadFromText("[1, 2]"));
    // The last error before this call did hold the path, so this also shows that a new failure
    // replaces the old message.
    EXPECT_EQ(v.get_LastError().find(path), std::string::npos) << v.get_LastError();
}

TEST_F(GameStateVariablesTest, AMemberWithoutItsKindEndsTheReading) {
    // The middle member has no kind. What was read before it stays, and "c" after it is never
    // reached. Members are counted from 1, so the error names member 2.
    GameStateVariables& v = Boot("{" + Entry("a", "1", "int") + R"(, "variable": {"name": "b", "value": "2"}, )" +
                                 Entry("c", "3", "int") + "}");
    EXPECT_EQ(Names(v.BaseTable), std::vector<std::string>{"a"});
    EXPECT_FALSE(v.get_IsLoading());
    EXPECT_NE(v.get_LastError().find("member 2"), std::string::npos) << v.get_LastError();
    engine::Debug::ClearEntries();

    // A kind that is no text reads the value as text.
    ASSERT_TRUE(v.LoadFromText(R"({"variable": {"name": "d", "value": "4", "kind": 1}})"));
    EXPECT_EQ(v.GetKind("d"), Kind::String);
    // A read that works clears the error left by the one before.
    EXPECT_TRUE(v.get_LastError().empty());
}

// The variables text also comes from save slots: bad text is refused whole, never half read.
TEST_F(GameStateVariablesTest, BadTextIsRefusedAndLeavesTheTables) {
    GameStateVariables& v = Boot("{" + Entry("a", "1", "int") + "}");
    // The play value now differs from the base value of 1, so a refusal that reset the play table
    // would show as 1 instead of 5.
    v.SetInt("a", 5, false);
    // The brackets balance, so depth is the only thing wrong. A reader that calls itself for each
    // level without a limit could run out of stack here.
    const std::string deep = "{" + std::string(R"("variable": )") + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The value alone is as long as the whole text may be, so the braces and names around it take
    // the text over the limit.
    const std::string huge = "{" + std::string(R"("variable": {"name": "big", "value": ")") +
                             std::string(GameStateVariables::kMaxTextBytes, 'x') + R"(", "kind": "string"}})";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"cut off", "{" + Entry("b", "1", "int") + R"(, "variable": {"name": "c")", "parse error"},
        {"not JSON", "door=1", "parse error"},
        {"garbage after the object", "{" + Entry("b", "1", "int") + "} x", "parse error"},
        {"nested too deep", deep, "deeper than"},
        {"too long", huge, "longer than"},
        {"no object", R"("a")", "no JSON object"},
        {"empty", "", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::ClearEntries();
        EXPECT_FALSE(v.LoadFromText(c.text));
        EXPECT_NE(v.get_LastError().find(c.error), std::string::npos) << v.get_LastError();
        // Each refusal logs exactly one error, even for the text with 100000 levels.
        EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 1);
        // Some of the bad texts begin with a sound entry for "b". Finding only "a" shows that
        // nothing is stored before the whole text has been accepted.
        EXPECT_EQ(Names(v.PlayTable), std::vector<std::string>{"a"});
        EXPECT_EQ(v.GetInt("a"), 5);
        EXPECT_EQ(Names(v.BaseTable), std::vector<std::string>{"a"});
    }
    // A good slot text after them reads as usual.
    EXPECT_TRUE(v.LoadFromText("{" + Entry("b", "2", "int") + "}"));
    // Outside a file load the text goes to the play table, which is where GetInt() looks.
    EXPECT_EQ(v.GetInt("b"), 2);
    EXPECT_TRUE(v.get_LastError().empty());
}

TEST_F(GameStateVariablesTest, AWatchedNamePausesTheGameButNotWhileTheFileLoads) {
    GameStateVariables& v = Boot("{" + Entry("door", "1", "int") + "}");
    const engine::Ref<GameManager> manager = engine::GameObject::Create("Game manager")->AddComponent<GameManager>();
    // Has to be playing first, so that a pause can be told from the state it began in.
    manager->set_StateDirect(PlayState::Playing);
    // The result says whether the list changed: a second add of the same name gives false, and so
    // does a second removal at the end.
    EXPECT_TRUE(v.AddTracked("door"));
    EXPECT_FALSE(v.AddTracked("door"));
    EXPECT_TRUE(v.IsTracked("door"));

    // Loading sets "door" again while it is watched, and the pause must not follow from that.
    v.Reload();
    EXPECT_FALSE(manager->IsPaused()) << "the file's own values are no change to watch";
    changes.clear();
    v.SetInt("other", 1, false);
    EXPECT_FALSE(manager->IsPaused());
    v.SetInt("door", 2, false);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(engine::Debug::Contains("door"));
    // The list was cleared after the reload, so the two are "other" and "door". Pausing does not
    // hold back the report.
    EXPECT_EQ(changes.size(), 2u) << "the change is still reported";

    std::vector<std::string> names;
    EXPECT_EQ(v.GetTrackedNames(names), 1);
    EXPECT_TRUE(v.RemoveTracked("door"));
    EXPECT_FALSE(v.RemoveTracked("door"));
}

TEST_F(GameStateVariablesTest, TheWriterReplacesTheFileOnlyWhenTheWriteWorked) {
    GameStateVariables& v = Boot("{" + Entry("a", "1", "int") + "}");
    v.SaveToFile();
    const std::string first = engine::File::ReadAllText(PlatformPaths::GetGameStateVariablesPath());
    EXPECT_EQ(first, v.ToText());

    v.SetInt("b", 2, false);
    v.CommitValue("b");  // game code's variables are not persistent...
    v.BaseTable.Put("c", GameVariable::CreateInt(3, true));  // ...one made persistent is written
    // Makes the write fail after the new text is written but before it takes the place of the old
    // file, as a crash at that moment would.
    engine::File::SetCrashBeforeRenameForTests(true);
    EXPECT_THROW(v.SaveToFile(), engine::IOException);
    engine::File::SetCrashBeforeRenameForTests(false);
    EXPECT_EQ(engine::File::ReadAllText(PlatformPaths::GetGameStateVariablesPath()), first) << "the old file stays";
    v.SaveToFile();
    // Reading the file back drops "b", which was committed but not written, and keeps "c", whose
    // persistent flag was set.
    v.Reload();
    EXPECT_EQ(v.GetNames(), (std::vector<std::string>{"a", "c"}));
}

}  // namespace
