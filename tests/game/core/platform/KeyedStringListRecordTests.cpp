// The keyed string-list record's reader: what it fills, what a missing key leaves, and the
// error of a record without its values.
#include "game/core/platform/KeyedStringListRecord.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/io/JSONObject.h"
#include "engine/object/Exception.h"

using engine::JSONObject;
using game::KeyedStringListRecord;

namespace {

// Parses the text and gives the caller ownership of the tree. Callers dereference the result
// within one expression, so the tree lives until that read has finished and is gone when the
// record's fields are compared.
std::unique_ptr<JSONObject> Parse(const char* text) {
    std::unique_ptr<JSONObject> root;
    EXPECT_TRUE(JSONObject::TryParse(text, root)) << text;
    return root;
}

}  // namespace

TEST(KeyedStringListRecordTest, ReadsTheThreeKeysAndAMissingIdOrNameKeepsItsValue) {
    struct Case {
        const char* name;
        const char* json;
        int id;
        const char* file;
        std::vector<std::string> values;
    };
    // An array entry that is not a string keeps its place as empty text: ["X", 3, null] gives
    // three values, so the positions of later entries do not shift.
    const Case cases[] = {
        {"all keys", R"({"id": 4, "file": "a.bundle", "names": ["A/One", "A/Two"]})", 4, "a.bundle", {"A/One", "A/Two"}},
        {"no id", R"({"file": "b.bundle", "names": []})", 9, "b.bundle", {}},
        {"no name", R"({"id": 2, "names": ["X"]})", 2, "old", {"X"}},
        {"a value that is not a string", R"({"id": 1, "names": ["X", 3, null]})", 1, "old", {"X", "", ""}},
    };
    for (const Case& c : cases) {
        KeyedStringListRecord record;
        // The starting values occur in no row's JSON, which tells a key that was read from one
        // that was skipped. Without an id the 9 stays, and without a file the "old" stays, but
        // "stale" must go even when the array is empty.
        record.set_Id(9);
        record.set_Name("old");
        record.set_Values({"stale"});
        KeyedStringListRecord::ReadJson(record, *Parse(c.json));
        EXPECT_EQ(record.get_Id(), c.id) << c.name;
        EXPECT_EQ(record.get_Name(), c.file) << c.name;
        EXPECT_EQ(record.get_Values(), c.values) << c.name;
    }
}

TEST(KeyedStringListRecordTest, ARecordWithoutItsValuesIsMalformed) {
    // A plain string where the array belongs is refused just like a missing key; it is not taken
    // as a list of one.
    for (const char* json : {R"({"id": 7, "file": "c.bundle"})", R"({"id": 7, "file": "c.bundle", "names": "C/One"})"}) {
        KeyedStringListRecord record;
        EXPECT_THROW(KeyedStringListRecord::Deserialize(record, *Parse(json)), engine::FormatException) << json;
        // What came before the values was read, so an error can name the entry.
        EXPECT_EQ(record.get_Id(), 7) << json;
        EXPECT_EQ(record.get_Name(), "c.bundle") << json;
    }
}
