/*
 * Converts between UTF-8 text and code points, ASCII bytes, and UTF-16 bytes in either byte order.
 * DecodeOne is the one strict UTF-8 check: DecodeUtf8 and IsValidUtf8 both step through text with
 * it and differ in what they do with a broken byte. The ASCII and UTF-16 encoders start from
 * DecodeUtf8, while EncodeUtf8 and the UTF-16 decoders build their output with AppendUtf8, which
 * replaces values UTF-8 can't hold. No state is kept between calls.
 */
#include "engine/io/Encoding.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one well-formed sequence at text[i]; returns its length, or 0 when broken.
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& codePoint) {
    // The caller must keep i below text.size(); codePoint is written only on success.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length;
    char32_t value;
    // The smallest value that needs this length. Anything below it is an overlong form: C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads text[i + k] without a check of its own.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(next)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

void AppendUnit(Bytes& out, char16_t unit, bool littleEndian) {
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    const auto high = static_cast<std::uint8_t>(unit >> 8);
    if (littleEndian) {
        out.push_back(low);
        out.push_back(high);
    } else {
        out.push_back(high);
        out.push_back(low);
    }
}

Bytes Utf16Bytes(std::string_view utf8, bool littleEndian) {
    Bytes out;
    // Enough for any input, since one UTF-8 byte yields at most one two-byte unit.
    out.reserve(utf8.size() * 2);
    for (char32_t cp : Encoding::DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600; its top bits 0x3D make D83D and its low ten bits 0x200
            // make DE00.
            const char32_t v = cp - 0x10000;
            AppendUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)), littleEndian);
            AppendUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)), littleEndian);
        } else {
            AppendUnit(out, static_cast<char16_t>(cp), littleEndian);
        }
    }
    return out;
}

std::string Utf16String(const Bytes& bytes, bool littleEndian) {
    auto unitAt = [&](std::size_t i) -> char16_t {
        const char16_t a = bytes[i], b = bytes[i + 1];
        return littleEndian ? static_cast<char16_t>(a | (b << 8)) : static_cast<char16_t>((a << 8) | b);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = unitAt(i);
        // The size check makes sure a whole second unit is there before unitAt(i + 2) reads it.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                Encoding::AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(next) - 0xDC00));
                // Together with the loop's own step this passes all four bytes of the pair.
                i += 2;
                continue;
            }
        }
        // A lone surrogate falls through to AppendUtf8, which replaces it.
        Encoding::AppendUtf8(out, unit);
    }
    if (i < bytes.size()) Encoding::AppendUtf8(out, Encoding::kReplacement);
    return out;
}

}  // namespace

std::u32string Encoding::DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeOne(utf8, i, cp);
        if (length == 0) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a good character after a broken lead byte survives: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
        } else {
            out.push_back(cp);
            i += length;
        }
    }
    return out;
}

void Encoding::AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encoding::EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) AppendUtf8(out, cp);
    return out;
}

bool Encoding::IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeOne(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

Bytes Encoding::ASCII_GetBytes(std::string_view utf8) {
    Bytes out;
    out.reserve(utf8.size());
    for (char32_t cp : DecodeUtf8(utf8)) out.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : '?');
    return out;
}

std::string Encoding::ASCII_GetString(const Bytes& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
    return out;
}

Bytes Encoding::UTF8_GetBytes(std::string_view utf8) { return Bytes(utf8.begin(), utf8.end()); }

std::string Encoding::UTF8_GetString(const Bytes& bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Well-formed input is copied unchanged; only broken input goes through the decode and encode
    // round trip.
    if (IsValidUtf8(raw)) return std::string(raw);
    return EncodeUtf8(DecodeUtf8(raw));
}

Bytes Encoding::UTF16LE_GetBytes(std::string_view utf8) { return Utf16Bytes(utf8, true); }
Bytes Encoding::UTF16BE_GetBytes(std::string_view utf8) { return Utf16Bytes(utf8, false); }
std::string Encoding::UTF16LE_GetString(const Bytes& bytes) { return Utf16String(bytes, true); }
std::string Encoding::UTF16BE_GetString(const Bytes& bytes) { return Utf16String(bytes, false); }

}  // namespace engine
