#pragma once
// Conversions between texts, numbers and bytes, and the keyed character mixing of the save
// text. Numbers are read and written culture-free: '.' is the decimal point, ',' may group
// thousands, whatever the machine's locale. Game text is UTF-8 in std::string; routines
// that are defined on UTF-16 code units also take std::u16string.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/Encoding.h"
#include "game/core/Prelude.h"

namespace game {

class StringUtils {
public:
    // Optional white space, an optional sign and decimal digits that fit an int; otherwise
    // the default. A null text gives the default.
    static int ParseIntOrDefault(std::string_view text, int defaultValue);
    static bool TryParseInt(std::string_view text, int& value);
    // The same for a 64-bit integer.
    static bool TryParseInt64(std::string_view text, int64_t& value);
    static int ParseIntOrDefault(const char* text, int defaultValue);
    // Optional white space and sign, digits with optional ',' group separators, an optional
    // fraction and exponent, or "Infinity", "-Infinity", "NaN" (any case). A value beyond
    // the float range, or any other text, gives the default; a value too small becomes 0.
    static float ParseFloatOrDefault(std::string_view text, float defaultValue);
    static float ParseFloatOrDefault(const char* text, float defaultValue);
    static bool TryParseFloat(std::string_view text, float& value);
    // "true" or "false" in any case, surrounding white space ignored; otherwise the default.
    static bool ParseBoolOrDefault(std::string_view text, bool defaultValue);
    static bool ParseBoolOrDefault(const char* text, bool defaultValue);
    static bool TryParseBool(std::string_view text, bool& value);

    // Culture-free texts that the parsers above read back to the same value: the shortest
    // round-trip float form ("Infinity", "-Infinity", "NaN" for the special values), and
    // "True" / "False".
    static std::string ToInvariantString(float value);
    static std::string ToInvariantString(int value);
    static std::string ToInvariantString(bool value);

    // The UTF-16 code units of the text, low byte first (two bytes per code unit).
    static Bytes CharsToBytes(std::string_view text);
    static Bytes CharsToBytes(std::u16string_view text);
    // The reverse of CharsToBytes. An odd byte count throws ArgumentException; an unpaired
    // surrogate becomes U+FFFD, as UTF-8 cannot hold it.
    static std::string BytesToString(const Bytes& bytes);
    // One byte per character; anything above 127 becomes '?'.
    static Bytes ToAsciiBytes(std::string_view text);

    // Each unit XOR the key's unit at the same position, the key repeating from its start.
    // Its own inverse. The UTF-8 form mixes bytes: for ASCII text and key it equals the
    // code-unit mixing, units stay below 128, and any bytes come back exactly. An empty key
    // with a non-empty text throws ArgumentException.
    static std::string MixWithKey(std::string_view text, std::string_view key);
    static std::u16string MixWithKey(std::u16string_view text, std::u16string_view key);

    // Every code unit moved up or down by amount, modulo 65536.
    static std::u16string ShiftChars(std::u16string_view text, bool up, int amount);
    // ASCII letters rotated by 13; everything else (UTF-8 sequences included) unchanged.
    static std::string Rot13(std::string_view text);

    // The white space that the parsers skip: tab to carriage return, and space.
    static bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);
    // Text from outside, shortened for a log line: at most `maxChars` characters (UTF-8 code
    // points), followed by how much was left out.
    static std::string Clip(std::string_view text, std::size_t maxChars);
};

}  // namespace game
