/*
 * Turns small data records into JSON text by encoding them under their type name and reformatting
 * the result.
 */
#include "game/fx/tools/DataRecords.h"

#include "engine/io/Base64.h"
#include "kits/json/JsonKit.h"

namespace game {

std::optional<engine::Bytes> Base64DataRecord::GetBytes() const {
    // A record without data gives no value, and nothing is decoded.
    if (!data) return std::nullopt;
    return engine::Convert::FromBase64String(*data);
}

std::optional<std::string> Base64DataRecord::ToJsonText() {
    return kits::json::JsonKit::Reformat(kits::json::JsonKit::Encode(*this, "Base64DataRecord"));
}

std::optional<std::string> JsonTextRecord::ToJsonText() {
    return kits::json::JsonKit::Reformat(kits::json::JsonKit::Encode(*this, "JsonTextRecord"));
}

}  // namespace game
