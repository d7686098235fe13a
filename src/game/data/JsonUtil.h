#pragma once
// Small questions about JSON objects that the data tables ask.
#include <string>

#include "engine/io/JSONObject.h"
#include "game/core/Prelude.h"

namespace game {

struct JsonUtil {
    // True when the object has the key and the value under it is an array; a missing key or a
    // missing object gives false.
    static bool HasArrayField(const JSONObject* object, const std::string& key) {
        if (object == nullptr) return false;
        const JSONObject* value = object->GetField(key);
        return value != nullptr && value->IsArray();
    }
};

}  // namespace game
