// The printable records: Base64 text present, empty, missing and broken, and their JSON form.
#include "game/fx/tools/DataRecords.h"

#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "engine/object/Exception.h"
#include "kits/json/JsonKit.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

using RecordsTest = testsupport::EngineTest;

// Missing text and empty text are two states. An unset field gives no value at all, while an empty
// string counts as data and decodes to a present vector of length zero.
TEST_F(RecordsTest, Base64TextDecodesAndAnEmptyTextIsPresentData) {
    Base64DataRecord record;
    EXPECT_FALSE(record.HasData());
    EXPECT_FALSE(record.GetBytes().has_value()) << "missing text gives no bytes at all";
    record.data = "";
    EXPECT_TRUE(record.HasData());
    ASSERT_TRUE(record.GetBytes().has_value());
    EXPECT_TRUE(record.GetBytes()->empty());
    // Four characters carry three bytes, less one for each padding sign: eight characters with one
    // sign give five bytes, and four with two signs give one. The last row breaks the text with a
    // newline, which decoding has to skip.
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"Zm94", {'f', 'o', 'x'}},
        {"Zm94ZXM=", {'f', 'o', 'x', 'e', 's'}},
        {"Zg==", {'f'}},
        {"AP8=", {0, 255}},
        {"Zm94\nZXM=", {'f', 'o', 'x', 'e', 's'}},
    };
    for (const auto& c : cases) {
        record.data = c.text;
        ASSERT_TRUE(record.GetBytes().has_value()) << c.text;
        EXPECT_EQ(*record.GetBytes(), c.bytes) << c.text;
        // The round trip starts from the bytes, not the text, because encoding again need not
        // bring back a line break that the text held.
        EXPECT_EQ(engine::Convert::FromBase64String(engine::Convert::ToBase64String(c.bytes)), c.bytes);
    }
}

TEST_F(RecordsTest, TextThatIsNotBase64IsAClearError) {
    Base64DataRecord record;
    // In turn: a length that is no multiple of four, a character outside the alphabet, too much
    // padding, padding before the end, and no valid character at all.
    for (const char* broken : {"Zm9", "Zm9*", "Z===", "Zg==Zg==", "!!!!"}) {
        record.data = broken;
        EXPECT_THROW((void)record.GetBytes(), engine::FormatException) << broken;
    }
}

TEST_F(RecordsTest, RecordsPrintTheirFieldsAsIndentedJson) {
    JsonTextRecord named;
    named.name = "lantern";
    named.version = 3;
    const std::optional<std::string> text = named.ToJsonText();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\n  \"name\": \"lantern\",\n  \"version\": 3\n}");
    Base64DataRecord record;
    // An unset field still prints its key, with null as the value. Only a record without fields,
    // like the plain one below, prints as empty braces.
    EXPECT_EQ(record.ToJsonText(), std::optional<std::string>("{\n  \"data\": null\n}"));
    record.data = "Zm94";
    EXPECT_EQ(record.ToJsonText(), std::optional<std::string>("{\n  \"data\": \"Zm94\"\n}"));
    PlainDataRecord plain;
    EXPECT_EQ(kits::json::JsonKit::Encode(plain, "PlainDataRecord"), std::optional<std::string>("{}"));
}

TEST_F(RecordsTest, AFailingEncoderGivesNoTextAndSaysSo) {
    Base64DataRecord record;
    record.data = std::string("\xff\xfe", 2);  // not UTF-8: the encoder cannot write it
    EXPECT_FALSE(record.ToJsonText().has_value());
    // The failure reaches the caller as a missing value and leaves a log message naming the record
    // type; no exception is thrown.
    EXPECT_TRUE(engine::Debug::Contains("JSON encoding failed for Base64DataRecord"));
    EXPECT_FALSE(kits::json::JsonKit::Reformat(std::string("{not json")).has_value());
    EXPECT_FALSE(kits::json::JsonKit::Reformat(std::nullopt).has_value());
}

}  // namespace
