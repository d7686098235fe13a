#pragma once
// The JSON kit: encodes a record's fields (as its Reflect declares them) as JSON text and
// re-indents JSON text. Over nlohmann's library; failures are logged and give no text.
#include <optional>
#include <string>

#include "engine/object/Reflection.h"

namespace kits::json {

class JsonKit {
public:
    // The record's fields as one JSON object on one line; none (after a log line naming the
    // record) when a field cannot be written.
    template <engine::ReflectableValue T>
    static std::optional<std::string> Encode(T& record, const std::string& what) {
        try {
            return engine::detail::SaveFields(engine::Reflection::Fields(record), {}).dump();
        } catch (const std::exception& e) {
            ReportFailure(what, e);
            return std::nullopt;
        }
    }
    // The text with line breaks and an indent of `indent` spaces per level; none for no text
    // or text that is not JSON.
    static std::optional<std::string> Reformat(const std::optional<std::string>& text, int indent = 2);

private:
    static void ReportFailure(const std::string& what, const std::exception& e);
};

}  // namespace kits::json
