/*
 * Parses status lines, digits, layer masks, query strings and separated paths without keeping
 * state between calls. Malformed input gives a fallback, not an exception: the status parsers log
 * it and return 0, while the query parser skips a part without '='. Both kinds of parser cut their
 * text with Split, whose pieces point into the caller's buffer.
 */
#include "game/core/MiscUtils.h"

#include "engine/object/Debug.h"
#include "game/core/StringUtils.h"

namespace game {
namespace {

// Keeps empty pieces, so an empty text yields one empty piece and two adjacent separators yield
// one between them. The views are valid only while the text's buffer lives.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The -1 for a non-hex character lets UrlUnescape test a digit before using it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int MiscUtils::ParseWebStatus(const HeaderMap* responseHeaders) {
    if (!responseHeaders) {
        Debug::LogError("Web response has no headers");
        return 0;
    }
    auto it = responseHeaders->find(std::string(kStatusHeader));
    if (it == responseHeaders->end()) {
        Debug::LogError("Web response has no status line");
        return 0;
    }
    return ParseStatusLine(it->second);
}

int MiscUtils::ParseStatusLine(std::string_view line) {
    auto parts = Split(line, ' ');
    // "HTTP/1.1 404 Not Found" gives four parts with the code in the second; fewer than three
    // counts as malformed.
    if (parts.size() < 3) {
        Debug::LogError("Malformed status line: " + std::string(line));
        return 0;
    }
    int code = 0;
    if (!StringUtils::TryParseInt(parts[1], code)) {
        Debug::LogError("Malformed status code: " + std::string(parts[1]));
        return 0;
    }
    return code;
}

// Joins the digits across whatever separates them: "a1b2" reads as 12, and a minus sign is
// dropped.
int MiscUtils::DigitsToInt(std::string_view text, int defaultValue) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return StringUtils::ParseIntOrDefault(digits, defaultValue);
}

// Returns the lowest set bit, so mask 12 gives 2; an empty mask gives 0, the same answer as layer
// 0.
int MiscUtils::FirstLayerInMask(LayerMask mask) {
    const unsigned bits = static_cast<unsigned>(mask.value);
    for (int i = 0; i < 31; ++i)
        if (bits & (1u << i)) return i;
    return 0;
}

std::string MiscUtils::UrlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%41" becomes 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;  // a broken escape stays as written
        }
    }
    return out;
}

MiscUtils::QueryMap MiscUtils::ParseQueryString(std::string_view text) {
    QueryMap result;
    for (std::string_view part : Split(text, '&')) {
        auto pieces = Split(part, '=');
        if (pieces.size() < 2) continue;
        // Unescaping follows both splits, so an encoded %26 or %3D stays inside its name or value.
        std::string name = UrlUnescape(pieces[0]);
        std::string value = UrlUnescape(pieces[1]);
        size_t bracket = name.find('[');
        if (bracket == std::string::npos) {
            result[name] = std::move(value);
            continue;
        }
        // A bracketed name collects a list under the part before '[': "id[]=1&id[]=2" stores 1 and
        // 2 under "id".
        QueryValue& slot = result[name.substr(0, bracket)];
        // A new slot or one holding a plain value becomes an empty list first, as std::get throws
        // on the wrong alternative.
        if (!std::holds_alternative<std::vector<std::string>>(slot)) slot = std::vector<std::string>();
        std::get<std::vector<std::string>>(slot).push_back(std::move(value));
    }
    return result;
}

bool MiscUtils::TrimAndTest(std::string& text) {
    text = std::string(StringUtils::Trim(text));
    return !text.empty();
}

// Drops the last separator and what follows; a text without one comes back whole.
std::string MiscUtils::CutAtLastSeparator(std::string_view text) {
    size_t at = text.rfind(kSeparator);
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

}  // namespace game
