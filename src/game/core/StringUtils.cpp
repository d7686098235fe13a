/*
 * Converts between text and numbers, booleans or bytes without consulting the locale, and offers
 * clipping and a few reversible character transforms. The TryParse functions trim the text first
 * and write their output only on success; the OrDefault forms wrap them and turn a failure into
 * the caller's default. Plain int parsing goes through the 64-bit parser and then checks the
 * range, while float parsing first rewrites the text into a form that from_chars accepts.
 */
#include "game/core/StringUtils.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/object/Exception.h"

namespace game {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only A to Z, so bytes outside ASCII must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Rewrites a culture-free number into the plain form that from_chars reads (group
// separators dropped, no '+'); false when the text is not a number.
bool CleanFloatText(std::string_view s, std::string& clean) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false;
    // A comma counts as a separator only after a digit, and group sizes are not checked: "1,234.5"
    // becomes "1234.5", while ",5" stops here and is refused for having no digits.
    for (; i < n && (IsDigit(s[i]) || (s[i] == ',' && digits)); ++i) {
        if (s[i] != ',') {
            clean += s[i];
            digits = true;
        }
    }
    if (i < n && s[i] == '.') {
        clean += '.';
        for (++i; i < n && IsDigit(s[i]); ++i) {
            clean += s[i];
            digits = true;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (!digits) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            if (s[i] == '-') clean += '-';
            ++i;
        }
        bool exponentDigits = false;
        for (; i < n && IsDigit(s[i]); ++i) {
            clean += s[i];
            exponentDigits = true;
        }
        if (!exponentDigits) return false;
    }
    // Leftover characters make the text invalid, as in "1.5f".
    return i == n;
}

}  // namespace

// The result is a view into the caller's text, which must outlive it; text of nothing but white
// space gives an empty view.
std::string_view StringUtils::Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Counts UTF-8 characters but reports the remainder in bytes. Each step takes a lead byte and its
// continuation bytes, so the cut never splits a character: "aéb" clipped to 2 keeps 3 bytes and
// reports 1 more.
std::string StringUtils::Clip(std::string_view text, std::size_t maxChars) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    if (end >= text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size() - end) + " more bytes)";
}

int StringUtils::ParseIntOrDefault(std::string_view text, int defaultValue) {
    int value = 0;
    return TryParseInt(text, value) ? value : defaultValue;
}

bool StringUtils::TryParseInt(std::string_view text, int& value) {
    int64_t wide = 0;
    // 2147483648 parses as 64-bit but is refused here, so the cast below cannot change the value.
    if (!TryParseInt64(text, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

bool StringUtils::TryParseInt64(std::string_view text, int64_t& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign both end up empty here.
    if (text.empty()) return false;
    // Accumulated as a magnitude so that the minimum parses without overflow.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tests magnitude * 10 + digit against the limit without computing it, since the product
        // itself could wrap. With magnitude 922337203685477580 and digit 8, the positive limit
        // allows only 922337203685477579 and refuses, while the negative limit, one higher,
        // accepts the minimum.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // Subtracting from 0 wraps modulo 2^64, so the cast gives the right negative value even for
    // the minimum, whose magnitude has no positive int64_t.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// The null test comes first because a string_view must not be built from a null pointer.
int StringUtils::ParseIntOrDefault(const char* text, int defaultValue) {
    return text ? ParseIntOrDefault(std::string_view(text), defaultValue) : defaultValue;
}

// A failed parse would be reported to the debug log, whose plain entry points write nothing.
float StringUtils::ParseFloatOrDefault(std::string_view text, float defaultValue) {
    float value = 0.0f;
    return TryParseFloat(text, value) ? value : defaultValue;
}

bool StringUtils::TryParseFloat(std::string_view text, float& value) {
    text = Trim(text);
    std::string_view magnitude = text;
    bool negative = false;
    if (!magnitude.empty() && (magnitude.front() == '+' || magnitude.front() == '-')) {
        negative = magnitude.front() == '-';
        magnitude.remove_prefix(1);
    }
    if (EqualsIgnoreCase(magnitude, "Infinity")) {
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    // Compared with its sign still attached, so "-NaN" is refused, unlike "-Infinity".
    if (EqualsIgnoreCase(text, "NaN")) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }

    std::string clean;
    if (!CleanFloatText(text, clean)) return false;
    const char* first = clean.data();
    const char* last = first + clean.size();
    float parsed = 0.0f;
    auto [end, ec] = std::from_chars(first, last, parsed);
    if (ec == std::errc() && end == last) {
        value = parsed;
        return true;
    }
    // Only a range error earns the second, wider read: "1e-50" passes it and becomes 0, while
    // "1e39" fails because its magnitude is not below 1.
    if (ec != std::errc::result_out_of_range) return false;
    // Out of range: too large is a failure, too small rounds to (signed) zero or a subnormal.
    long double wide = 0.0L;
    auto wideResult = std::from_chars(first, last, wide);
    // (Beyond even long double's range, either way, the text is refused.)
    if (wideResult.ec == std::errc() && std::fabs(wide) < 1.0L) {
        value = static_cast<float>(wide);
        return true;
    }
    return false;
}

float StringUtils::ParseFloatOrDefault(const char* text, float defaultValue) {
    return text ? ParseFloatOrDefault(std::string_view(text), defaultValue) : defaultValue;
}

bool StringUtils::ParseBoolOrDefault(std::string_view text, bool defaultValue) {
    bool value = false;
    return TryParseBool(text, value) ? value : defaultValue;
}

bool StringUtils::TryParseBool(std::string_view text, bool& value) {
    text = Trim(text);
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (EqualsIgnoreCase(text, "true")) value = true;
    else if (EqualsIgnoreCase(text, "false")) value = false;
    else return false;
    return true;
}

bool StringUtils::ParseBoolOrDefault(const char* text, bool defaultValue) {
    return text ? ParseBoolOrDefault(std::string_view(text), defaultValue) : defaultValue;
}

// to_chars, unlike printf, never looks at the locale.
std::string StringUtils::ToInvariantString(float value) {
    // These spellings are the ones TryParseFloat accepts; to_chars would write "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0f ? "-Infinity" : "Infinity";
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // which fits easily in 32 characters.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // 1e20 comes out of to_chars as "1e+20" and is returned as "1E+20".
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}
std::string StringUtils::ToInvariantString(int value) { return std::to_string(value); }
std::string StringUtils::ToInvariantString(bool value) { return value ? "True" : "False"; }

Bytes StringUtils::CharsToBytes(std::string_view text) { return Encoding::UTF16LE_GetBytes(text); }

// Writes the low byte first, whatever the machine's byte order: U+20AC becomes AC 20. Units are
// copied unchecked, so unpaired surrogates pass through.
Bytes StringUtils::CharsToBytes(std::u16string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string StringUtils::BytesToString(const Bytes& bytes) {
    if (bytes.size() % 2 != 0) throw ArgumentException("UTF-16 bytes must come in pairs");
    return Encoding::UTF16LE_GetString(bytes);
}

Bytes StringUtils::ToAsciiBytes(std::string_view text) { return Encoding::ASCII_GetBytes(text); }

namespace {
// XORs the text with the key repeated along it, so mixing again with the same key restores the
// text. Empty text returns before the key is checked and therefore never throws.
template <class Char>
std::basic_string<Char> Mix(std::basic_string_view<Char> text, std::basic_string_view<Char> key) {
    std::basic_string<Char> mixed(text);
    if (mixed.empty()) return mixed;
    if (key.empty()) throw ArgumentException("the mixing key must not be empty");
    for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = static_cast<Char>(mixed[i] ^ key[i % key.size()]);
    return mixed;
}
}  // namespace

// This overload mixes single bytes, so the result need not be valid UTF-8.
std::string StringUtils::MixWithKey(std::string_view text, std::string_view key) { return Mix(text, key); }
std::u16string StringUtils::MixWithKey(std::u16string_view text, std::u16string_view key) { return Mix(text, key); }

// Calling again with the same amount and the opposite direction restores the text. A negative
// amount shifts the other way.
std::u16string StringUtils::ShiftChars(std::u16string_view text, bool up, int amount) {
    // Unsigned arithmetic wraps modulo 2^32, which agrees with modulo 65536 on the low 16 bits.
    const auto delta = static_cast<std::uint32_t>(amount);
    std::u16string shifted(text);
    // The cast keeps the low 16 bits: 0xFFFF shifted up by 1 becomes 0.
    for (char16_t& unit : shifted) unit = static_cast<char16_t>(up ? unit + delta : unit - delta);
    return shifted;
}

// Applying it twice gives the text back: "Hello" becomes "Uryyb" and then "Hello" again. Bytes
// other than ASCII letters stay as they are, so UTF-8 sequences survive.
std::string StringUtils::Rot13(std::string_view text) {
    std::string rotated(text);
    for (char& c : rotated) {
        if ((c >= 'a' && c <= 'm') || (c >= 'A' && c <= 'M'))
            c = static_cast<char>(c + 13);
        else if ((c >= 'n' && c <= 'z') || (c >= 'N' && c <= 'Z'))
            c = static_cast<char>(c - 13);
    }
    return rotated;
}

}  // namespace game
