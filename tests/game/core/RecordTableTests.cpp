/*
 * Looks records up by id and name in a table that allows duplicates of both, and generates fresh
 * ids from a replaceable random source. Searches run in the order of adding and stop at the first
 * match. The source is static and shared by all tables, so the fixture clears it after each test.
 */
#include "game/core/RecordTable.h"

#include <gtest/gtest.h>

#include <climits>

using namespace game;

namespace {

using Ptr = RecordTable::RecordPtr;

Ptr Rec(int id, const std::string& name) { return std::make_shared<TableRecord>(id, name); }

class RecordTableTest : public ::testing::Test {
protected:
    // A source left set would feed its fixed number to the tests that follow, among them the one
    // that needs none.
    void TearDown() override { RecordTable::randomSource = nullptr; }
};

TEST_F(RecordTableTest, AnEmptyTableAnswersNothingEverywhere) {
    RecordTable table;
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(table.Count(), 0);
    EXPECT_FALSE(table.Exists(0));
    EXPECT_EQ(table.IndexOf(0), -1);
    EXPECT_EQ(table.FindById(0), nullptr);
    EXPECT_EQ(table.FindByName(""), nullptr);
    EXPECT_EQ(table.NameOf(3), RecordTable::kMissingName);
    // The list is replaced, not appended to, so the stale entry must go.
    table.GetNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(table.GetNamesAndIndex(0, names), -1);
    EXPECT_EQ(table.ToString(), "");
}

TEST_F(RecordTableTest, LookupsByIdAndNameTakeTheFirstMatch) {
    RecordTable table;
    const Ptr first = Rec(7, "fall");
    table.Add(first);
    table.Add(Rec(7, "fire"));
    table.Add(Rec(9, "fall"));
    table.Add(std::make_shared<TableRecord>());  // id 0, no name
    EXPECT_EQ(table.FindById(7), first);
    EXPECT_EQ(table.IndexOf(7), 0);
    EXPECT_EQ(table.IndexOf(9), 2);
    EXPECT_EQ(table.NameOf(9), "fall");
    EXPECT_EQ(table.FindByName("fall"), first);
    EXPECT_EQ(table.FindByName("Fall"), nullptr);  // case-sensitive
    EXPECT_EQ(table.FindByName(""), nullptr);      // a record without a name matches nothing
    EXPECT_EQ(table.FindById(0)->Name, "");
    EXPECT_EQ(table.ToString(), "7: fall\n7: fire\n9: fall\n0: \n");
}

// The answer goes from id to name and then to the first entry of that name. Id 2 sits at index 1,
// but its name "spikes" first occurs at index 0, so 0 is returned.
TEST_F(RecordTableTest, NamesAndIndexAnswerTheFirstEntryOfTheFoundName) {
    RecordTable table;
    table.Add(Rec(1, "spikes"));
    table.Add(Rec(2, "spikes"));
    table.Add(Rec(3, "water"));
    std::vector<std::string> names;
    EXPECT_EQ(table.GetNamesAndIndex(2, names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"spikes", "spikes", "water"}));
    EXPECT_EQ(table.GetNamesAndIndex(3, names), 2);
    names.clear();
    EXPECT_EQ(table.GetNamesAndIndex(RecordTable::InvalidId, names), -1);
    EXPECT_EQ(names.size(), 3u);  // filled whatever the id
    EXPECT_EQ(table.GetNamesAndIndex(42, names), -1);
}

TEST_F(RecordTableTest, NextFreeIdSkipsTakenIdsFromTheRandomStart) {
    RecordTable table;
    RecordTable::randomSource = [] { return 500; };
    for (int id : {500, 501, 502}) table.Add(Rec(id, "x"));
    // Asking for an id does not reserve it. AddWithNewId below starts from 500 again and also
    // arrives at 503, because no record has taken it yet.
    EXPECT_EQ(table.NextFreeId(), 503);
    EXPECT_EQ(table.get_LastGeneratedId(), 503);
    auto record = std::make_shared<TableRecord>(std::string("new"));
    table.AddWithNewId(record);
    EXPECT_EQ(record->Id, 503);
    EXPECT_TRUE(table.Exists(503));
}

TEST_F(RecordTableTest, NextFreeIdStaysNonNegativeAtTheEndsOfTheRange) {
    RecordTable table;
    // The minimum integer has no absolute value; it must not come out negative.
    RecordTable::randomSource = [] { return INT_MIN; };
    EXPECT_GE(table.NextFreeId(), 0);
    RecordTable::randomSource = [] { return -12; };
    EXPECT_EQ(table.NextFreeId(), 12);
    // Counting past the maximum wraps to 0, never to InvalidId or below.
    RecordTable::randomSource = [] { return INT_MAX; };
    // With the top id taken, the search has to step past INT_MAX, where adding 1 to an int would
    // overflow.
    table.Add(Rec(INT_MAX, "top"));
    EXPECT_EQ(table.NextFreeId(), 0);
}

// No source is set here, so the table draws its own numbers. Each id is added at once, so later
// ones must avoid all those before.
TEST_F(RecordTableTest, UnseededIdsAreNonNegativeAndFree) {
    RecordTable table;
    for (int i = 0; i < 50; ++i) {
        const int id = table.NextFreeId();
        ASSERT_GE(id, 0);
        ASSERT_FALSE(table.Exists(id));
        table.Add(Rec(id, "r"));
    }
}

TEST_F(RecordTableTest, TheBaseTableLoadsAndSavesNothing) {
    // Even with a path given, construction neither throws nor adds records.
    RecordTable table("/no/such/table.json");
    EXPECT_EQ(table.Count(), 0);
    EXPECT_FALSE(table.Load("x"));
    EXPECT_FALSE(table.Save("x"));
}

}  // namespace
