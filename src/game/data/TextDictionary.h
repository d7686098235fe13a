#pragma once
// A key/value table of texts written as a JSON object, one entry per line. Keys and values are
// written as they are: callers keep quotes and separators out of them.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

class TextDictionary {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    static std::string ToText(const Entries& table);
    static std::string ToText(const std::map<std::string, std::string>& table);
};

}  // namespace game
