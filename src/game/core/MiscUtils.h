#pragma once
// Small parsers: web status lines, digits in a text, URL query strings; and a few text
// and layer-mask helpers.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/LayerMask.h"
#include "game/core/Prelude.h"

namespace game {

class MiscUtils {
public:
    using HeaderMap = std::map<std::string, std::string>;
    // A query value: one text, or the list of a name written with "[]".
    using QueryValue = std::variant<std::string, std::vector<std::string>>;
    using QueryMap = std::map<std::string, QueryValue>;

    // The response header that carries the status line ("HTTP/1.1 404 Not Found").
    static constexpr std::string_view kStatusHeader = "STATUS";
    static constexpr std::string_view kSeparator = "/";

    // The status code of a finished request's response headers (null when it has none);
    // 0 with an error logged when the status line is missing or broken.
    static int ParseWebStatus(const HeaderMap* responseHeaders);
    static int ParseStatusLine(std::string_view line);
    // The int made of the text's decimal digits in order ("a1b2c3" gives 123; a sign is no
    // digit), or the default when there are none or too many.
    static int DigitsToInt(std::string_view text, int defaultValue);
    // The lowest of bits 0 to 30 set in the mask; 0 when none is (bit 31 is not looked at).
    static int FirstLayerInMask(LayerMask mask);
    // "a=1&b[]=2&b[]=3" gives a -> "1", b -> ["2", "3"]. Names and values are URL-unescaped
    // ('+' is a space, %XX a byte of UTF-8). Parts without '=' (empty ones from an empty
    // text, a trailing '&' or "&&" among them) are skipped.
    static QueryMap ParseQueryString(std::string_view text);
    // Trims the text in place; true when something is left.
    static bool TrimAndTest(std::string& text);
    // The text before the last kSeparator, or the whole text when there is none.
    static std::string CutAtLastSeparator(std::string_view text);

    static std::string UrlUnescape(std::string_view text);
};

}  // namespace game
