/*
 * Logs encoding failures and re-indents JSON by parsing and dumping it again.
 */
#include "kits/json/JsonKit.h"

#include "engine/object/Debug.h"

namespace kits::json {

void JsonKit::ReportFailure(const std::string& what, const std::exception& e) {
    engine::Debug::Log("JSON encoding failed for " + what + ": " + e.what());
}

std::optional<std::string> JsonKit::Reformat(const std::optional<std::string>& text, int indent) {
    if (!text) return std::nullopt;
    try {
        // A negative indent would make nlohmann's dump write a single line; 0 still breaks lines.
        return engine::Json::parse(*text).dump(indent < 0 ? 0 : indent);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kits::json
