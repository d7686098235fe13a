#pragma once
// Text encodings, after .NET's System.Text.Encoding as the game calls them.
// Text in the engine is UTF-8 in std::string; these turn it into and out of other byte forms.
// Nothing here throws: a broken sequence decodes to a replacement, as .NET's encoders do.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

class Encoding {
public:
    // What a broken UTF-8 or UTF-16 sequence decodes to.
    static constexpr char32_t kReplacement = U'\uFFFD';

    // Splits UTF-8 into code points. A byte that does not start a well-formed sequence
    // (stray continuation, truncated, overlong, surrogate, above U+10FFFF) is one kReplacement,
    // and decoding resumes at the next byte.
    static std::u32string DecodeUtf8(std::string_view utf8);
    // Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF become kReplacement.
    static void AppendUtf8(std::string& out, char32_t codePoint);
    static std::string EncodeUtf8(std::u32string_view codePoints);
    // True when the text is well-formed UTF-8.
    static bool IsValidUtf8(std::string_view text);

    // Every code point above 127 becomes one '?' (and so does every broken UTF-8 byte).
    static Bytes ASCII_GetBytes(std::string_view utf8);
    // Bytes above 127 become '?'.
    static std::string ASCII_GetString(const Bytes& bytes);

    // UTF-8 bytes as they are (no BOM); GetString repairs broken sequences with U+FFFD.
    static Bytes UTF8_GetBytes(std::string_view utf8);
    static std::string UTF8_GetString(const Bytes& bytes);

    // UTF-16 without a BOM; code points above U+FFFF become surrogate pairs.
    static Bytes UTF16LE_GetBytes(std::string_view utf8);
    static Bytes UTF16BE_GetBytes(std::string_view utf8);
    // An unpaired surrogate or a trailing odd byte decodes to U+FFFD.
    static std::string UTF16LE_GetString(const Bytes& bytes);
    static std::string UTF16BE_GetString(const Bytes& bytes);
};

}  // namespace engine
