/*
 * Checks small text and bit helpers: HTTP status parsing, digit extraction, layer masks, query
 * strings, trimming and path cutting. Bad input gives a default value instead of an exception, and
 * for status parsing also an error in the engine's log. The fixture empties that log before each
 * test so that errors can be counted.
 */
#include "game/core/MiscUtils.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"

using game::MiscUtils;

namespace {

class MiscUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::ClearEntries(); }
    int Errors() const { return engine::Debug::CountOf(engine::LogType::Error); }
};

}  // namespace

TEST_F(MiscUtilsTest, ParseStatusLine) {
    struct Case {
        const char* line;
        int code;
        int errors;
    };
    // The line needs three parts, so "HTTP/1.1 404" without a reason text is rejected just like a
    // code that is not a number. Each rejection returns 0 and logs one error.
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found", 404, 0},
        {"HTTP/1.1 200 OK", 200, 0},
        {"HTTP/1.1 404", 0, 1},
        {"HTTP/1.1 abc OK", 0, 1},
        {"", 0, 1},
    };
    for (const auto& c : cases) {
        // Cleared for each row, since the expected count covers a single call.
        engine::Debug::ClearEntries();
        EXPECT_EQ(MiscUtils::ParseStatusLine(c.line), c.code) << c.line;
        EXPECT_EQ(Errors(), c.errors) << c.line;
    }
}

TEST_F(MiscUtilsTest, ParseWebStatusNeedsTheStatusHeader) {
    EXPECT_EQ(MiscUtils::ParseWebStatus(nullptr), 0);
    MiscUtils::HeaderMap headers{{"CONTENT-TYPE", "text/plain"}};
    EXPECT_EQ(MiscUtils::ParseWebStatus(&headers), 0);
    // One error for the null map and one for the map without the status header.
    EXPECT_EQ(Errors(), 2);
    headers[std::string(MiscUtils::kStatusHeader)] = "HTTP/1.0 503 Service Unavailable";
    EXPECT_EQ(MiscUtils::ParseWebStatus(&headers), 503);
}

TEST_F(MiscUtilsTest, DigitsToInt) {
    struct Case {
        const char* text;
        int expected;
    };
    // All digits are joined and everything else is dropped, the minus sign included, so "-5" gives
    // 5. Without digits, or when the number exceeds the int range as 12345678901 does, the default
    // 9 comes back.
    const Case cases[] = {{"a1b2c3", 123}, {"abc", 9}, {"-5", 5}, {"", 9}, {"v0007", 7}, {"12345678901", 9}};
    for (const auto& c : cases) EXPECT_EQ(MiscUtils::DigitsToInt(c.text, 9), c.expected) << c.text;
}

TEST_F(MiscUtilsTest, FirstLayerInMask) {
    struct Case {
        int mask;
        int layer;
    };
    // The lowest set bit wins: 6 is binary 110 and gives 1. Bit 31 gives 0, as an empty mask does,
    // so a result of 0 does not prove that layer 0 is set.
    const Case cases[] = {{(1 << 3) | (1 << 5), 3}, {0, 0}, {1, 0}, {1 << 30, 30}, {int(1u << 31), 0}, {-1, 0}, {6, 1}};
    for (const auto& c : cases) EXPECT_EQ(MiscUtils::FirstLayerInMask(engine::LayerMask(c.mask)), c.layer) << c.mask;
}

TEST_F(MiscUtilsTest, ParseQueryString) {
    using List = std::vector<std::string>;
    // Brackets mark a list: both b[] parts are collected under the key "b", without the brackets.
    auto q = MiscUtils::ParseQueryString("a=1&b[]=2&b[]=3");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(std::get<std::string>(q["a"]), "1");
    EXPECT_EQ(std::get<List>(q["b"]), (List{"2", "3"}));

    // A later plain value replaces an earlier one; a list replaces a plain value.
    q = MiscUtils::ParseQueryString("x=1&x=2&y=plain&y[0]=first&z=a=b");
    EXPECT_EQ(std::get<std::string>(q["x"]), "2");
    EXPECT_EQ(std::get<List>(q["y"]), List{"first"});
    // The value ends at a second '=', so "z=a=b" keeps only "a".
    EXPECT_EQ(std::get<std::string>(q["z"]), "a");

    // Plus signs and %20 both become spaces, and escapes are decoded in keys as well as values,
    // here into UTF-8 bytes. Malformed escapes such as %zz or a cut-off %4 stay as written.
    q = MiscUtils::ParseQueryString("name=Fox+and%20Girl&caf%C3%A9=%E2%82%AC&bad=%zz%4");
    EXPECT_EQ(std::get<std::string>(q["name"]), "Fox and Girl");
    EXPECT_EQ(std::get<std::string>(q["caf\xC3\xA9"]), "\xE2\x82\xAC");
    EXPECT_EQ(std::get<std::string>(q["bad"]), "%zz%4");

    // Parts without '=' are skipped instead of failing the whole text.
    for (const char* text : {"", "&", "a=1&", "a=1&&b=2", "flag&a=1"}) {
        q = MiscUtils::ParseQueryString(text);
        EXPECT_EQ(q.count("flag"), 0u) << text;
        if (std::string(text).find("a=1") != std::string::npos) {
            EXPECT_EQ(std::get<std::string>(q["a"]), "1");
        }
    }
    EXPECT_TRUE(MiscUtils::ParseQueryString("").empty());
}

TEST_F(MiscUtilsTest, TextHelpers) {
    std::string text = "  padded\t";
    // Trims the text in place and reports whether anything is left.
    EXPECT_TRUE(MiscUtils::TrimAndTest(text));
    EXPECT_EQ(text, "padded");
    text = " \n ";
    EXPECT_FALSE(MiscUtils::TrimAndTest(text));
    EXPECT_EQ(text, "");

    struct Case {
        const char* text;
        const char* expected;
    };
    // Only the last separator counts: "trailing/" loses just its slash, "/root" becomes empty, and
    // text without a separator is returned unchanged.
    const Case cases[] = {{"", ""}, {"levels/forest/zone2", "levels/forest"}, {"noseparator", "noseparator"},
                          {"trailing/", "trailing"}, {"/root", ""}};
    for (const auto& c : cases) EXPECT_EQ(MiscUtils::CutAtLastSeparator(c.text), c.expected) << c.text;
}
