/*
 * Checks how JSON data files are found, read through callbacks, queried by type and written back.
 * Load takes a begin callback, which clears the caller's table, and an element callback, which
 * runs for the members of the root object in file order. The tests use the small Table below as
 * that caller and tell apart a load that left the table alone, one that emptied it and one that
 * stopped half way. Resource text is looked up through a static hook that the fixture resets after
 * each test.
 */
#include "game/data/JsonDataFile.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"

#include <stdexcept>

#include "engine/object/Exception.h"
#include "game/data/TestTempFolder.h"

using namespace game;

namespace {

// A reader's table: the begin callback clears it, each element adds a record.
struct Table {
    std::vector<std::string> names;
    // Tells an untouched table from one that was cleared and got no records: 0 in the first case,
    // 1 in the second.
    int begins = 0;
    // The number of records already held when the element callback throws. With 2 the third
    // element throws and two names stay; -1 matches no size, so nothing throws.
    int throwAt = -1;

    bool Load(JsonDataFile& file, const std::string& path) {
        return file.Load(path, JsonLoadBeginHandler([this] {
                             ++begins;
                             names.clear();
                         }),
                         JsonElementHandler([this](const JSONObject& node) {
                             if (static_cast<int>(names.size()) == throwAt) throw std::runtime_error("bad record");
                             names.push_back(JsonDataFile::GetString(&node, "name", "?"));
                         }));
    }
};

class JsonDataFileTest : public ::testing::Test {
protected:
    // The hook is static and may hold a lambda that refers to a test's locals, so it must not
    // outlive the test.
    void TearDown() override { JsonDataFile::resourceTextLookup = nullptr; }
    testsupport::TempFolder folder;
};

TEST_F(JsonDataFileTest, ResourceTextNamedLikeTheFileShadowsIt) {
    const std::string path = folder.Write("Tables/Damage.json", R"({"a":{"name":"disk"}})");
    std::vector<std::string> asked;
    JsonDataFile::resourceTextLookup = [&](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (name == "Damage") return std::string(R"({"a":{"name":"resource"}})");
        return std::nullopt;
    };
    EXPECT_EQ(JsonDataFile::LoadText(path), R"({"a":{"name":"resource"}})");
    // No such file is needed: the lookup name is the path without folder and extension, so this
    // path also asks for "Damage".
    EXPECT_EQ(JsonDataFile::LoadText("/elsewhere/Damage.txt"), R"({"a":{"name":"resource"}})");
    EXPECT_EQ(asked.front(), "Damage");
    JsonDataFile::resourceTextLookup = [](const std::string&) { return std::nullopt; };
    EXPECT_EQ(JsonDataFile::LoadText(path), R"({"a":{"name":"disk"}})");
}

TEST_F(JsonDataFileTest, LoadTextSkipsAByteOrderMarkAndAnswersEmptyForNothing) {
    EXPECT_EQ(JsonDataFile::LoadText(folder.Write("bom.json", "\xEF\xBB\xBF{}")), "{}");
    EXPECT_EQ(JsonDataFile::LoadText(folder.path() + "/missing.json"), "");
    EXPECT_EQ(JsonDataFile::LoadText(""), "");
    EXPECT_EQ(JsonDataFile::LoadText(folder.path()), "");  // a folder is not a file
}

TEST_F(JsonDataFileTest, EmptyOrMissingFileLeavesTheTableAsItWas) {
    for (const std::string& path : {folder.Write("empty.json", ""), folder.path() + "/absent.json"}) {
        Table table;
        table.names = {"kept"};
        JsonDataFile file;
        EXPECT_TRUE(table.Load(file, path)) << path;
        // Load answers true here without calling begin, which is why the old record survives.
        EXPECT_EQ(table.begins, 0);
        EXPECT_EQ(table.names, std::vector<std::string>{"kept"});
    }
}

TEST_F(JsonDataFileTest, RootsThatAreNotObjectsClearTheTableAndDeliverNothing) {
    // The array holds an object with a name, yet it is not delivered: elements are taken from a
    // root object alone.
    for (const char* text : {"[{\"name\":\"x\"}]", "42", "not json at all"}) {
        Table table;
        table.names = {"old"};
        JsonDataFile file;
        EXPECT_TRUE(table.Load(file, folder.Write("root.json", text))) << text;
        EXPECT_EQ(table.begins, 1);
        EXPECT_TRUE(table.names.empty());
    }
}

TEST_F(JsonDataFileTest, RepeatedKeysDeliverEveryMemberInOrder) {
    Table table;
    JsonDataFile file;
    EXPECT_TRUE(table.Load(file, folder.Write("rep.json", R"({"e":{"name":"a"},"e":{"name":"b"},"x":{"name":"c"}})")));
    // Both members called "e" arrive, so delivery goes by position and not by looking keys up,
    // which would find "a" twice.
    EXPECT_EQ(table.names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(JsonDataFileTest, AThrowingCallbackKeepsWhatWasDeliveredAndAnswersFalse) {
    Table table;
    table.throwAt = 2;
    JsonDataFile file;
    // The third element throws, so "d" is not reached; it has no name and would have added "?".
    const std::string path = folder.Write("t.json", R"({"a":{"name":"1"},"b":{"name":"2"},"c":{"name":"3"},"d":{}})");
    EXPECT_FALSE(table.Load(file, path));
    EXPECT_EQ(table.names, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(file.Load(path, JsonLoadBeginHandler(), JsonElementHandler()));  // callbacks are required
}

TEST_F(JsonDataFileTest, ADamagedOrFailingFileIsReportedOnTheEngineLogWithFileAndReason) {
    Table table;
    JsonDataFile file;
    engine::Debug::ClearEntries();
    const std::string cut = folder.Write("cut.json", R"({"a":{"name":"1"},"b":{"name")");
    // Damage is logged but does not make the load fail, unlike a callback that throws.
    EXPECT_TRUE(table.Load(file, cut));
    ASSERT_FALSE(table.names.empty());
    // Just the first record is checked, as the text breaks off inside the second.
    EXPECT_EQ(table.names.front(), "1");  // what came before the damage is still read
    EXPECT_TRUE(engine::Debug::Contains("Data file " + cut + " is damaged"));

    // The table still holds names from the load above. The begin callback clears them first, so
    // the size is 0 at the first element and the throw happens there.
    table.throwAt = 0;
    const std::string failing = folder.Write("failing.json", R"({"a":{"name":"1"}})");
    EXPECT_FALSE(table.Load(file, failing));
    EXPECT_TRUE(engine::Debug::Contains("Data file " + failing + " could not be loaded: bad record"));
}

TEST_F(JsonDataFileTest, TypedReadersGiveDefaultsForOtherKindsAndMissingKeys) {
    const auto node = JSONObject::Parse(
        R"({"pos":2.7,"neg":-2.7,"str":"5","flag":true,"word":"true","dup":1,"dup":2})");
    // A plain pointer into the tree that node owns, valid while node lives.
    const JSONObject* n = node.get();
    EXPECT_EQ(JsonDataFile::GetInt(n, "pos", 9), 2);
    // Fractions are cut towards zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(JsonDataFile::GetInt(n, "neg", 9), -2);
    // Text is not converted, even when it spells a number, so the default 9 comes back.
    EXPECT_EQ(JsonDataFile::GetInt(n, "str", 9), 9);
    EXPECT_EQ(JsonDataFile::GetInt(n, "dup", 9), 1);  // the first of repeated keys
    EXPECT_FLOAT_EQ(JsonDataFile::GetFloat(n, "flag", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(JsonDataFile::GetFloat(n, "neg", 0.0f), -2.7f);
    EXPECT_TRUE(JsonDataFile::GetBool(n, "flag", false));
    EXPECT_FALSE(JsonDataFile::GetBool(n, "word", false));
    EXPECT_EQ(JsonDataFile::GetString(n, "pos", "d"), "d");
    EXPECT_EQ(JsonDataFile::GetString(n, "str", "d"), "5");
    EXPECT_EQ(JsonDataFile::GetString(n, "missing", "d"), "d");
    EXPECT_EQ(JsonDataFile::GetString(n, "Str", "d"), "d");  // keys are case-sensitive
    const auto array = JSONObject::Parse("[1]");
    // An array's elements have no keys, so "0" is a missing key and not an index.
    EXPECT_EQ(JsonDataFile::GetInt(array.get(), "0", 7), 7);
    // A missing key gives the default, but a missing node is an error.
    EXPECT_THROW(JsonDataFile::GetInt(nullptr, "pos", 0), ArgumentNullException);
}

TEST_F(JsonDataFileTest, SavedEntriesShareTheEntryKeyAndLoadBackInOrder) {
    JsonDataFile writer;
    writer.AddObject()->AddField("name", "first");
    writer.AddObject()->AddField("name", "second");
    const std::string path = folder.path() + "/out.json";
    ASSERT_TRUE(writer.Save(path));
    const auto root = JSONObject::Parse(JsonDataFile::LoadText(path));
    ASSERT_EQ(root->Count(), 2);
    // Both entries are written under one key, so reading them back depends on repeated keys being
    // kept apart and in order.
    EXPECT_EQ(root->keys[0], JsonDataFile::kEntryKey);
    EXPECT_EQ(root->keys[1], JsonDataFile::kEntryKey);
    Table table;
    JsonDataFile reader;
    EXPECT_TRUE(table.Load(reader, path));
    EXPECT_EQ(table.names, (std::vector<std::string>{"first", "second"}));
    // Save does not create missing folders; it answers false.
    EXPECT_FALSE(writer.Save(folder.path() + "/no/such/folder/out.json"));
}

}  // namespace
