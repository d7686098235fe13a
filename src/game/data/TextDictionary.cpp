/*
 * Both ToText overloads run one template over their container, so pairs keep the caller's order
 * while a map comes out sorted by key.
 */
#include "game/data/TextDictionary.h"

namespace game {

namespace {
template <class Table>
std::string Write(const Table& table) {
    std::string text = "{\n";
    size_t left = table.size();
    for (const auto& [key, value] : table) {
        text.append("\"").append(key).append("\": \"").append(value).append("\"");
        // JSON allows no comma after the last entry, so two entries get one.
        if (--left > 0) text.append(",");
        text.append("\n");
    }
    text.append("}\n");
    return text;
}
}  // namespace

std::string TextDictionary::ToText(const Entries& table) { return Write(table); }
std::string TextDictionary::ToText(const std::map<std::string, std::string>& table) { return Write(table); }

}  // namespace game
