/*
 * Checks the text helpers: parsing with a fallback, culture-free formatting, conversion between
 * UTF-8 text and UTF-16 bytes, mixing with a key, and character shifts. Most tests walk a table of
 * inputs, with a fallback that cannot be mistaken for a proper result. Helpers that undo each
 * other are tested by a round trip, backed by a few fixed results that pin the exact form. No
 * engine is started; the only shared state touched is the process locale, which one test changes
 * and puts back.
 */
#include "game/core/StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/object/Exception.h"

using game::StringUtils;

TEST(StringUtils, ParseIntOrDefault) {
    struct Case {
        const char* text;
        int expected;
    };
    // White space around the number and a single sign are accepted. Anything else, and a value out
    // of range, gives the fallback and is not clamped: 2147483648 is one past the maximum and
    // yields 7.
    const Case cases[] = {
        {"42", 42},          {" \t-17 \n", -17}, {"+8", 8},          {"4x2", 7},          {"", 7},
        {"-", 7},            {"+-5", 7},         {"4.0", 7},         {"1,000", 7},        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()}, {"2147483648", 7}, {"99999999999999999999", 7},
        {nullptr, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ParseIntOrDefault(c.text, 7), c.expected) << (c.text ? c.text : "null");
}

TEST(StringUtils, TryParseInt64TakesTheWholeRange) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // 18446744073709551626 is 2^64 + 10, so a parser that let its 64-bit sum wrap would read it as
    // 10 and accept it.
    const Case cases[] = {
        {" 9223372036854775807 ", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"18446744073709551626", false, 0},
        {"+0", true, 0},
        {"1e3", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(StringUtils::TryParseInt64(c.text, value), c.ok) << c.text;
        // On failure only the returned flag is checked; callers should not count on what the
        // output then holds.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    float f = 1.0f;
    // 1e39 is above the largest float, about 3.4e38, and is refused; infinity is read only when it
    // is spelled out.
    EXPECT_FALSE(StringUtils::TryParseFloat("1e39", f));
    EXPECT_TRUE(StringUtils::TryParseFloat("-Infinity", f));
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
    bool b = false;
    EXPECT_FALSE(StringUtils::TryParseBool("yes", b));
}

TEST(StringUtils, ParseFloatOrDefaultIsCultureFree) {
    // A locale with a decimal comma must not change what is read.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A null result means the locale is not installed and leaves the current one in place, so the
    // cases still run. The previous name was copied into a string because a later setlocale call
    // may overwrite the returned buffer.
    const bool haveGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    struct Case {
        const char* text;
        float expected;
    };
    // Commas after the first digit are skipped as group separators wherever they stand, so "1,5"
    // reads as 15, while a leading comma is refused. A value too small for a float becomes 0, but
    // one too large gives the fallback.
    const Case cases[] = {
        {"1.5", 1.5f},        {" -0.25 ", -0.25f}, {"+3", 3.0f},       {"1,000.5", 1000.5f}, {"1,5", 15.0f},
        {".5", 0.5f},         {"5.", 5.0f},        {"2e3", 2000.0f},   {"2.5E-1", 0.25f},    {"1e-50", 0.0f},
        {"Infinity", INFINITY}, {"-infinity", -INFINITY},
        {"1e39", -1.0f},      {"-3.5e38", -1.0f},  {"abc", -1.0f},     {"", -1.0f},          {"1.2.3", -1.0f},
        {",5", -1.0f},        {"1e", -1.0f},       {"inf", -1.0f},     {"0x10", -1.0f},      {nullptr, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ParseFloatOrDefault(c.text, -1.0f), c.expected) << (c.text ? c.text : "null");
    // NaN is unequal even to itself, so it cannot go in the table.
    EXPECT_TRUE(std::isnan(StringUtils::ParseFloatOrDefault("NaN", -1.0f)));
    // The checks above do not stop the test when they fail, so this restore is reached and later
    // tests keep their locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!haveGerman) GTEST_LOG_(INFO) << "de_DE locale not installed; ran in the C locale only";
}

TEST(StringUtils, ParseBoolOrDefault) {
    struct Case {
        const char* text;
        bool fallback, expected;
    };
    // "yes" appears with both fallbacks to show that unknown text returns the fallback and not
    // simply false.
    const Case cases[] = {
        {" TRUE ", false, true}, {"False", true, false}, {"true", false, true}, {"yes", false, false},
        {"yes", true, true},     {"1", false, false},    {"", true, true},      {nullptr, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ParseBoolOrDefault(c.text, c.fallback), c.expected) << (c.text ? c.text : "null");
}

TEST(StringUtils, InvariantTextsReadBackToTheSameValue) {
    // Takes in the largest float, values below the normal range such as 1e-45, and 16777217, which
    // a float already rounds to 16777216.
    for (float v : {0.0f, -0.0f, 1.5f, 0.1f, -123.456f, 3.4028235e38f, 1.0e-38f, 1e-45f, 16777217.0f, INFINITY,
                    -INFINITY}) {
        const std::string text = StringUtils::ToInvariantString(v);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const float back = StringUtils::ParseFloatOrDefault(text, 42.0f);
        EXPECT_EQ(back, v) << text;
        // 0 and -0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    }
    EXPECT_TRUE(std::isnan(StringUtils::ParseFloatOrDefault(StringUtils::ToInvariantString(NAN), 0.0f)));
    // The fallback is the opposite value, so a failed parse cannot pass for a good one.
    for (bool b : {true, false}) EXPECT_EQ(StringUtils::ParseBoolOrDefault(StringUtils::ToInvariantString(b), !b), b);
    EXPECT_EQ(StringUtils::ToInvariantString(true), "True");
    EXPECT_EQ(StringUtils::ToInvariantString(-2.5f), "-2.5");
    EXPECT_EQ(StringUtils::ToInvariantString(1e20f), "1E+20");
    for (int i : {0, -1, 2147483647, std::numeric_limits<int>::min()})
        EXPECT_EQ(StringUtils::ParseIntOrDefault(StringUtils::ToInvariantString(i), 5), i);
}

TEST(StringUtils, CharsToBytesRoundTrips) {
    struct Case {
        std::string text;
        size_t codeUnits;
    };
    // Sizes count UTF-16 units: an accented letter is one, while the emoji needs a surrogate pair,
    // giving 2 + 4 = 6 with the four characters after it.
    const Case cases[] = {{"", 0}, {"abc", 3}, {"\xC3\xA9t\xC3\xA9", 3}, {"\xF0\x9F\xA6\x8A fox", 6}};
    for (const auto& c : cases) {
        const engine::Bytes bytes = StringUtils::CharsToBytes(c.text);
        EXPECT_EQ(bytes.size(), 2 * c.codeUnits);
        EXPECT_EQ(StringUtils::BytesToString(bytes), c.text);
    }
    // Each code unit is written low byte first.
    EXPECT_EQ(StringUtils::CharsToBytes(std::u16string_view(u"A\u00e9")), (engine::Bytes{0x41, 0x00, 0xE9, 0x00}));
    // Three bytes cannot be split into two-byte units.
    EXPECT_THROW(StringUtils::BytesToString({0x41, 0x00, 0x42}), engine::ArgumentException);
}

TEST(StringUtils, ToAsciiBytesReplacesWideCharacters) {
    EXPECT_EQ(StringUtils::ToAsciiBytes(""), engine::Bytes{});
    // The accented letter is two bytes in UTF-8 but one character, so it gives one question mark.
    EXPECT_EQ(StringUtils::ToAsciiBytes("a\xC3\xA9!"), (engine::Bytes{'a', '?', '!'}));
}

TEST(StringUtils, MixWithKeyRoundTrips) {
    struct Case {
        std::string text, key;
    };
    // An empty key is accepted here only because the text is empty too; with text to mix it
    // throws, as checked at the end. The explicit length 10 keeps the part after the embedded nul.
    const Case cases[] = {
        {"{\"slot\":1,\"checkpoint\":\"c12\"}", "k3y"},
        {"short", "a much longer key than the text"},
        {"", "k"},
        {"", ""},
        {"caf\xC3\xA9 \xF0\x9F\xA6\x8A", "key"},  // any bytes survive the UTF-8 form
        {std::string("nul\0inside", 10), "x"},
    };
    for (const auto& c : cases) {
        const std::string mixed = StringUtils::MixWithKey(c.text, c.key);
        EXPECT_EQ(mixed.size(), c.text.size());
        EXPECT_EQ(StringUtils::MixWithKey(mixed, c.key), c.text);
    }
    // ASCII with an ASCII key stays ASCII, so the save writer can store it byte for byte.
    for (char ch : StringUtils::MixWithKey("Hello, save file ~", "\x7F-key"))
        EXPECT_LT(static_cast<unsigned char>(ch), 128u);
    // Mixing with itself gives zeros; the key repeats from its start.
    EXPECT_EQ(StringUtils::MixWithKey("same", "same"), std::string(4, '\0'));
    // Each byte is XORed with the key byte at its position: 1^1=0, 2^2=0, then the key starts
    // again with 3^1=2, 4^2=6, 5^1=4. The length is given because the expected text begins with a
    // nul.
    EXPECT_EQ(StringUtils::MixWithKey("\x01\x02\x03\x04\x05", "\x01\x02"), std::string("\0\0\x02\x06\x04", 5));
    EXPECT_THROW(StringUtils::MixWithKey("text", ""), engine::ArgumentException);
}

TEST(StringUtils, MixWithKeyOnCodeUnitsMatchesTheByteFormOnAscii) {
    const std::u16string text = u"save \u20ac text", key = u"\u1234k";
    EXPECT_EQ(StringUtils::MixWithKey(StringUtils::MixWithKey(std::u16string_view(text), key), key), text);
    const std::u16string ascii = StringUtils::MixWithKey(std::u16string_view(u"abcdef"), std::u16string_view(u"xy"));
    const std::string bytes = StringUtils::MixWithKey("abcdef", "xy");
    // Widening byte by byte is enough here, as ASCII XOR ASCII stays below 128.
    EXPECT_EQ(std::u16string(bytes.begin(), bytes.end()), ascii);
}

TEST(StringUtils, CharacterShiftsRoundTrip) {
    const std::u16string text = u"Az09 \uFFFF\u0000~";
    // Covers no shift, a shift beyond the full range (70000 acts as 4464) and a negative one.
    for (int amount : {0, 3, 65535, 70000, -5}) {
        const auto up = StringUtils::ShiftChars(text, true, amount);
        EXPECT_EQ(StringUtils::ShiftChars(up, false, amount), text) << amount;
    }
    EXPECT_EQ(StringUtils::ShiftChars(u"\uFFFE", true, 3), u"\u0001");  // wraps modulo 65536

    EXPECT_EQ(StringUtils::Rot13("Hello, World! 123"), "Uryyb, Jbeyq! 123");
    // These letters sit at the edges of the two halves of the alphabet, where an off-by-one would
    // show.
    EXPECT_EQ(StringUtils::Rot13("amnzAMNZ"), "nzamNZAM");
    const std::string mixed = "Fox \xC3\xA9 & girl 42.";
    EXPECT_EQ(StringUtils::Rot13(StringUtils::Rot13(mixed)), mixed);
}
