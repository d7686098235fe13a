/*
 * Checks the voice line table: parsing entries, sorting and finding them, handing out ids, and
 * writing the table back. The helpers build JSON text in which lists are objects with a repeated
 * "item" key, one item per variant. Some tests give that text to Parse, while others put it in the
 * data file that the constructor loads. Values that do not fit are replaced by a default or get
 * their entry skipped, and several tests look for the reason in the engine log, which the fixture
 * clears beforehand.
 */
#include "game/data/VoiceLineTable.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "game/data/JsonDataFile.h"
#include "game/data/TestTempFolder.h"

using namespace game;

namespace {

// One entry with N variants; extra members are spliced in as given.
std::string Entry(int id, const std::string& name, int n, const std::string& extra = "") {
    // Entry(1, "a", 2) gets count 2, keys k0 and k1, clips c0 and c1 and numbers 0 and 1, so the
    // three lists match the count.
    std::string keys, clips, numbers;
    for (int j = 0; j < n; ++j) {
        const std::string sep = j ? "," : "";
        keys += sep + "\"item\":\"k" + std::to_string(j) + "\"";
        clips += sep + "\"item\":\"c" + std::to_string(j) + "\"";
        numbers += sep + "\"item\":" + std::to_string(j);
    }
    std::string text = "{\"id\":" + std::to_string(id);
    // An empty name leaves the member out, which makes an entry without a name, not one with an
    // empty name.
    if (!name.empty()) text += ",\"name\":\"" + name + "\"";
    // The extra text follows a closing brace directly, so it has to start with its own comma.
    text += ",\"count\":" + std::to_string(n) + ",\"keys\":{" + keys + "},\"clips\":{" + clips + "},\"numbers\":{" +
            numbers + "}" + extra + "}";
    return text;
}

std::string Table(const std::vector<std::string>& entries) {
    std::string text = "{";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? ",\"entry\":" : "\"entry\":") + entries[i];
    return text + "}";
}

class VoiceLineTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        JsonDataFile::resourceTextLookup = nullptr;
        // The folder is empty at first, so a table constructed in a test starts with no entries
        // unless the test writes the data file beforehand.
        engine::Application::SetAssetsDirectory(folder.path());
        engine::Debug::ClearEntries();
    }
    void TearDown() override { engine::Application::ResetForTests(); }
    testsupport::TempFolder folder;
};

TEST_F(VoiceLineTableTest, NextIdIsOneAboveTheLargestId) {
    const struct {
        // In {5, 2} the largest id is not the last, so counting on from the last one would give 3
        // and not 6. With no entries the ids start at 1.
        std::vector<int> ids;
        int next;
    } cases[] = {{{1, 2, 3}, 4}, {{5, 2}, 6}, {{}, 1}};
    for (const auto& c : cases) {
        std::vector<std::string> entries;
        for (int id : c.ids) entries.push_back(Entry(id, "e" + std::to_string(id), 1));
        VoiceLineTable table;
        ASSERT_TRUE(table.Parse(Table(entries)));
        EXPECT_EQ(table.get_NextId(), c.next);
        // The new entry takes the next id and moves it on by one: after 1, 2 and 3 it gets 4, and
        // the following one would get 5.
        EXPECT_EQ(table.AddNew()->id, c.next);
        EXPECT_EQ(table.get_NextId(), c.next + 1);
    }
}

TEST_F(VoiceLineTableTest, EntriesAreSortedByNameAndStillFoundById) {
    VoiceLineTable table;
    ASSERT_TRUE(table.Parse(Table({Entry(1, "b", 1), Entry(2, "a", 1), Entry(3, "", 1), Entry(4, "a", 1)})));
    EXPECT_EQ(table.GetNames(), (std::vector<std::string>{"", "a", "a", "b"}));  // no name first; ties keep file order
    // Sorted by name the ids run 3, 2, 4, 1. Positions therefore differ from ids, and id 1 ends up
    // at index 3.
    EXPECT_EQ(table.IdAt(1), 2);
    EXPECT_EQ(table.IdAt(2), 4);
    ASSERT_NE(table.FindById(1), nullptr);
    EXPECT_EQ(*table.FindById(1)->name, "b");
    // GetNames shows this entry as an empty string, but the entry itself keeps the difference
    // between no name and an empty one.
    EXPECT_FALSE(table.FindById(3)->name.has_value());
    EXPECT_EQ(table.FindById(99), nullptr);
    EXPECT_EQ(table.IndexOf(table.FindById(1)), 3);
}

TEST_F(VoiceLineTableTest, VariantValuesAreTheirJsonTextWithoutQuotes) {
    VoiceLineTable table;
    const std::string entry = R"({"id":1,"name":"n","count":3,
        "keys":{"item":"say \"hi\"","item":7,"item":"plain"},
        "clips":{"item":"c0","item":"c1","item":"c2"},
        "subtitles":{"item":"Subtitles/one","item":"elsewhere","item":""},
        "numbers":{"item":2.5,"item":"letters","item":"3"},
        "kinds":{"item":2,"item":2.5,"item":"4"},
        "flags":{"item":true,"item":false}})";
    ASSERT_TRUE(table.Parse(Table({entry})));
    const VoiceLineEntry* e = table.FindById(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*e->localisationKeys)[0], "say \\hi\\");  // quotes gone, backslashes kept
    EXPECT_EQ((*e->localisationKeys)[1], "7");
    // A path outside the folder is logged and still kept as it was given.
    EXPECT_EQ((*e->subtitleResources)[1], "elsewhere");
    EXPECT_TRUE(engine::Debug::Contains("\"elsewhere\" is outside the subtitle folder"));
    // Quoted numbers are parsed too, so "3" gives 3; "letters" gives 0 and a log entry, and its
    // variant keeps its place in the list.
    EXPECT_EQ(*e->numbers, (std::vector<float>{2.5f, 0.0f, 3.0f}));
    EXPECT_TRUE(engine::Debug::Contains("number \"letters\" does not parse"));
    // A kind code must be a whole number: 2.5 becomes 0 and is not cut to 2, while the quoted "4"
    // is accepted.
    EXPECT_EQ(e->kindCodes, (std::vector<int>{2, 0, 4}));
    EXPECT_TRUE(engine::Debug::Contains("kind code \"2.5\" does not parse"));
    // Two flags are given for a count of 3, and the third reads false.
    EXPECT_EQ(e->flags, (std::vector<bool>{true, false, false}));
}

TEST_F(VoiceLineTableTest, MissingKindCodesReadZeroAndAreLogged) {
    VoiceLineTable table;
    ASSERT_TRUE(table.Parse(Table({Entry(1, "a", 2)})));
    EXPECT_EQ(table.FindById(1)->kindCodes, (std::vector<int>{0, 0}));
    // Missing subtitles stay absent as a whole, whereas missing kind codes are filled with one 0
    // per variant.
    EXPECT_FALSE(table.FindById(1)->subtitleResources.has_value());
    EXPECT_TRUE(engine::Debug::Contains("has no kind code for variant 1"));
}

TEST_F(VoiceLineTableTest, MalformedEntriesAreSkippedAndTheRestLoads) {
    VoiceLineTable table;
    // The first four entries fail in turn for a missing id, a count of 2 with one item per list, a
    // huge count with empty lists, and no clips. The huge one also shows that a count has to be
    // checked against the lists before it is relied on.
    ASSERT_TRUE(table.Parse(Table({
        R"({"name":"no id","count":1,"keys":{"item":"k"},"clips":{"item":"c"},"numbers":{"item":1}})",
        R"({"id":2,"name":"short","count":2,"keys":{"item":"k"},"clips":{"item":"c"},"numbers":{"item":1}})",
        R"({"id":3,"name":"huge","count":2000000000,"keys":{},"clips":{},"numbers":{}})",
        R"({"id":4,"name":"no clips","count":1,"keys":{"item":"k"},"numbers":{"item":1}})",
        Entry(5, "good", 1),
    })));
    EXPECT_EQ(table.GetNames(), (std::vector<std::string>{"good"}));
    EXPECT_EQ(table.get_NextId(), 6);
}

TEST_F(VoiceLineTableTest, ARootThatIsNotAnObjectGivesAnEmptyTable) {
    VoiceLineTable table;
    EXPECT_FALSE(table.Parse("[1,2]"));
    EXPECT_TRUE(table.get_Entries().empty());
    // A table without entries serializes to an empty string, not to an empty object.
    EXPECT_EQ(table.Serialize(), "");
}

TEST_F(VoiceLineTableTest, SerializeWritesWhatParseReadsBack) {
    VoiceLineTable table;
    ASSERT_TRUE(table.Parse(Table({Entry(3, "x", 2, R"(,"flag":true,"subtitles":{"item":"Subtitles/a","item":"Subtitles/b"},"kinds":{"item":1,"item":2},"flags":{"item":false,"item":true})"),
                                   Entry(8, "y", 1, R"(,"kinds":{"item":0})")})));
    // The largest id read is 8, so this one gets 9. It has no variants, and the read-back below
    // shows that an entry with count 0 is written and accepted again.
    VoiceLineEntry* fresh = table.AddNew();
    EXPECT_EQ(fresh->id, 9);
    const std::string text = table.Serialize();
    VoiceLineTable back;
    ASSERT_TRUE(back.Parse(text));
    ASSERT_EQ(back.get_Entries().size(), 3u);
    const VoiceLineEntry* x = back.FindById(3);
    EXPECT_TRUE(x->flag);
    EXPECT_EQ(*x->localisationKeys, (std::vector<std::string>{"k0", "k1"}));
    EXPECT_EQ(*x->audioClipNames, (std::vector<std::string>{"c0", "c1"}));
    EXPECT_EQ(*x->subtitleResources, (std::vector<std::string>{"Subtitles/a", "Subtitles/b"}));
    EXPECT_EQ(x->kindCodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(x->flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(back.FindById(9)->count, 0);
    EXPECT_EQ(back.get_NextId(), 10);
}

TEST_F(VoiceLineTableTest, TheManagerLoadsItsFileAndSavesItBack) {
    // Written before the table is constructed, because the constructor is what reads it.
    folder.Write("Data/VoiceLines.json", Table({Entry(4, "hello", 1)}));
    VoiceLineTable table;
    ASSERT_NE(table.FindById(4), nullptr);
    table.AddNew();
    table.Save();
    VoiceLineTable again;
    // The loaded entry has id 4 and the added one got 5, so the file holds two entries and the
    // next id is 6. Save takes no path and writes to where the constructor reads.
    EXPECT_EQ(again.get_Entries().size(), 2u);
    EXPECT_EQ(again.get_NextId(), 6);
}

TEST_F(VoiceLineTableTest, ABrokenFileDoesNotStopTheStart) {
    // The text ends where the id's value should be. The constructor still completes and leaves an
    // empty table whose ids start at 1.
    folder.Write("Data/VoiceLines.json", "{\"entry\": {\"id\": ");
    VoiceLineTable table;
    EXPECT_TRUE(table.get_Entries().empty());
    EXPECT_EQ(table.get_NextId(), 1);
}

TEST(ShippedVoiceLineTableTest, TheDemoLevelsLinesLoad) {
    JsonDataFile::resourceTextLookup = nullptr;
    engine::Application::ResetForTests();
    // Cleared before the table is constructed, since loading happens there and the warnings
    // counted below must be its own.
    engine::Debug::ClearEntries();
    VoiceLineTable table;
    EXPECT_GE(table.get_Entries().size(), 2u);
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Warning), 0);
}

}  // namespace
