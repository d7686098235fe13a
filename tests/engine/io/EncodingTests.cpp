/*
 * Checks Encoding's conversions between UTF-8 text and bytes in ASCII, UTF-8 and UTF-16 of both
 * byte orders. Input that is broken or can't be represented does not make a conversion fail: ASCII
 * output gets a question mark and decoded text gets U+FFFD in its place.
 */
#include <gtest/gtest.h>

#include "engine/io/Encoding.h"

using engine::Bytes;
using engine::Encoding;

namespace {

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(Encoding, AsciiMapsEachNonAsciiCodePointToOneQuestionMark) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // A well-formed sequence gives one mark, but the malformed surrogate gives one for each of its
    // three bytes. The literal before b is split because b is a hex digit and would be read as
    // part of the escape.
    const Case cases[] = {
        {"hello", "hello"},
        {"h\xC3\xA9llo", "h?llo"},                  // é: two bytes, one '?'
        {"\xF0\x9F\x98\x80", "?"},                  // emoji: four bytes, one '?'
        {"a\xE2\x82\xAC" "b", "a?b"},               // €
        {"\x7F", "\x7F"},                           // 127 is still ASCII
        {"x\x80y", "x?y"},                          // stray continuation byte
        {"\xC3", "?"},                              // truncated sequence
        {"\xC0\xAF", "??"},                         // overlong: each byte broken
        {"\xED\xA0\x80", "???"},                    // encoded surrogate
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsText(Encoding::ASCII_GetBytes(c.input)), c.expected) << "input: " << c.input;
    }
}

TEST(Encoding, Utf16LeOfAsciiEuroAndEmoji) {
    // For the emoji, 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, go onto 0xD800 and
    // its lower ten, 0x200, onto 0xDC00. Each unit is then stored low byte first.
    const Bytes expected = {0x41, 0x00,               // A
                            0xAC, 0x20,               // € U+20AC
                            0x3D, 0xD8, 0x00, 0xDE};  // 😀 U+1F600 as D83D DE00
    EXPECT_EQ(Encoding::UTF16LE_GetBytes("A\xE2\x82\xAC\xF0\x9F\x98\x80"), expected);
    EXPECT_EQ(Encoding::UTF16LE_GetString(expected), "A\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(Encoding, Utf16BigEndianMirrorsLittleEndian) {
    const Bytes be = Encoding::UTF16BE_GetBytes("A\xF0\x9F\x98\x80");
    EXPECT_EQ(be, (Bytes{0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}));
    EXPECT_EQ(Encoding::UTF16BE_GetString(be), "A\xF0\x9F\x98\x80");
}

TEST(Encoding, BrokenUtf16DecodesToReplacement) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A lone high surrogate followed by 'B'; a lone low surrogate; an odd trailing byte.
    EXPECT_EQ(Encoding::UTF16LE_GetString({0x3D, 0xD8, 0x42, 0x00}), replacement + "B");
    EXPECT_EQ(Encoding::UTF16LE_GetString({0x00, 0xDE}), replacement);
    EXPECT_EQ(Encoding::UTF16LE_GetString({0x41, 0x00, 0x42}), "A" + replacement);
}

TEST(Encoding, Utf8RoundTripsAndRepairsBrokenBytes) {
    const std::string text = "caf\xC3\xA9 \xF0\x9F\x98\x80";
    EXPECT_TRUE(Encoding::IsValidUtf8(text));
    EXPECT_EQ(Encoding::UTF8_GetString(Encoding::UTF8_GetBytes(text)), text);
    EXPECT_EQ(Encoding::EncodeUtf8(Encoding::DecodeUtf8(text)), text);

    EXPECT_FALSE(Encoding::IsValidUtf8("a\xFF" "b"));
    EXPECT_EQ(Encoding::UTF8_GetString({'a', 0xFF, 'b'}), "a\xEF\xBF\xBD" "b");
    // F4 90 80 80 would decode to 0x110000, one past the last code point, so its bytes are not
    // joined.
    EXPECT_EQ(Encoding::DecodeUtf8("\xF4\x90\x80\x80").size(), 4u);  // above U+10FFFF: four broken bytes
}
