/*
 * Turns the stored status line of a finished download into a number: one method looks up the
 * "STATUS" header, the other splits its text at whitespace and converts the second word.
 */
#include "game/core/WebUtils.h"

#include <sstream>
#include <vector>

#include "engine/object/Debug.h"

namespace game {

int WebUtils::ParseStatusLine(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 3) {
        Debug::LogError("WebUtils: no status in \"" + line + "\"");
        return 0;
    }
    const std::string& code = words[1];
    int value = 0;
    for (char c : code) {
        // The limit is tested before the next digit is added, so the result stays at or below
        // 999999: "1000000" fails at its seventh digit, when value is already 100000.
        if (c < '0' || c > '9' || value > 99999) {
            Debug::LogError("WebUtils: no status in \"" + line + "\"");
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

int WebUtils::GetStatusCode(const WWW& download) {
    const auto headers = download.responseHeaders();
    const auto it = headers.find("STATUS");
    if (it == headers.end()) {
        Debug::LogError("WebUtils: the download has no status line");
        return 0;
    }
    return ParseStatusLine(it->second);
}

}  // namespace game
