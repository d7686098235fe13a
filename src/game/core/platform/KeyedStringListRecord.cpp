/*
 * Copies an id, a name and a string list from one JSON object into a record; when the list check
 * fails, the old list stays.
 */
#include "game/core/platform/KeyedStringListRecord.h"

#include "engine/io/JSONObject.h"
#include "engine/object/Exception.h"

namespace game {

void KeyedStringListRecord::ReadJson(KeyedStringListRecord& record, const JSONObject& json) {
    record.id = json.GetInt(kIdKey, record.id);
    record.name = json.GetString(kNameKey, record.name);
    const JSONObject* list = json.GetField(kValuesKey);
    if (list == nullptr || !list->IsArray())
        throw FormatException(std::string("the record has no '") + kValuesKey + "' list");
    // One slot per element keeps positions: "a", 5, "c" reads as "a", "", "c".
    std::vector<std::string> read(list->list.size());
    for (size_t i = 0; i < read.size(); ++i)
        if (list->list[i]->IsString()) read[i] = list->list[i]->str;
    record.values = std::move(read);
}

}  // namespace game
