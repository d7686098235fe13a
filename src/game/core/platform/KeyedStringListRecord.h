#pragma once
// A small record read from one JSON object: a number, a name and a list of strings. The asset
// bundle table is a file of such records (the bundle's id, its file name and its asset names).
#include <string>
#include <vector>

#include "game/core/Prelude.h"

namespace engine {
class JSONObject;
}  // namespace engine

namespace game {

struct KeyedStringListRecord {
    // The keys of the table's entries.
    static constexpr const char* kIdKey = "id";
    static constexpr const char* kNameKey = "file";
    static constexpr const char* kValuesKey = "names";

    int id = 0;
    std::string name;
    std::vector<std::string> values;

    int get_Id() const { return id; }
    void set_Id(int value) { id = value; }
    const std::string& get_Name() const { return name; }
    void set_Name(const std::string& value) { name = value; }
    const std::vector<std::string>& get_Values() const { return values; }
    void set_Values(const std::vector<std::string>& list) { values = list; }

    // Fills the record from a JSON object: a missing id or name keeps what the record holds; a
    // missing values list is malformed data and throws FormatException (after id and name are
    // read). A value that is not a string reads as an empty string.
    static void ReadJson(KeyedStringListRecord& record, const JSONObject& json);
    // The same, under the reader's other name.
    static void Deserialize(KeyedStringListRecord& record, const JSONObject& json) { ReadJson(record, json); }
};

}  // namespace game
