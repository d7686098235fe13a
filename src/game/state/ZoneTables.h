#pragma once
// The zone layer's data tables: the zone table (zones with a setting text and the default
// zone), the numbered text table, and the level list's records. Each file is one JSON object
// whose member values are the entries in file order; writers put them all under one key.
#include <memory>
#include <string>

#include "engine/io/JSONObject.h"
#include "game/core/Prelude.h"
#include "game/core/RecordTable.h"

namespace game {

class ZoneRecord : public TableRecord {
public:
    ZoneRecord() = default;
    ZoneRecord(std::string name, std::string settingText)
        : TableRecord(std::move(name)), settingText(std::move(settingText)) {}
    ZoneRecord(int id, std::string name, std::string settingText, bool isDefault)
        : TableRecord(id, std::move(name)), settingText(std::move(settingText)), isDefault(isDefault) {}

    int get_Id() const { return Id; }
    const std::string& get_Name() const { return Name; }
    const std::string& get_SettingText() const { return settingText; }
    void set_SettingText(std::string text) { settingText = std::move(text); }
    bool get_IsDefault() const { return isDefault; }
    void set_IsDefault(bool value) { isDefault = value; }
    // The default-zone test of GetDefaultZoneId, made once.
    static const std::function<bool(const TableRecord&)>& IsDefaultPredicate();

    std::string settingText;
    bool isDefault = false;
};

class ZoneRecordTable : public RecordTable {
public:
    ZoneRecordTable() = default;
    explicit ZoneRecordTable(const std::string& path) { LoadAtConstruction(path); }

    // False for an empty or missing file (the table unchanged) and for an id that is not a
    // decimal integer (the table emptied); a root that is no object gives an empty table.
    bool Load(const std::string& path) override;
    // Written beside the file and renamed over it; false when the write failed.
    bool Save(const std::string& path) override;
    // The first default record's id; -1 when none is flagged.
    int GetDefaultZoneId() const;
};

class NumberedTextRecord : public TableRecord {
public:
    NumberedTextRecord() = default;
    NumberedTextRecord(std::string name, std::string text) : TableRecord(std::move(name)), text(std::move(text)) {}
    NumberedTextRecord(int id, std::string name, std::string text, int number)
        : TableRecord(id, std::move(name)), text(std::move(text)), number(number) {}

    const std::string& get_Text() const { return text; }
    void set_Text(std::string value) { text = std::move(value); }
    int get_Number() const { return number; }
    void set_Number(int value) { number = value; }

    std::string text;
    int number = -1;
};

class NumberedTextTable : public RecordTable {
public:
    NumberedTextTable() = default;
    explicit NumberedTextTable(const std::string& path) { LoadAtConstruction(path); }

    // As the zone table's.
    bool Load(const std::string& path) override;
    bool Save(const std::string& path) override;
};

// Keeps a zone table read from the zone table path.
class ZoneTableHolder {
public:
    ZoneTableHolder();
    ZoneRecordTable& get_Table() { return *table_; }

private:
    std::unique_ptr<ZoneRecordTable> table_;
};

// One level of the level list.
class LevelRecord {
public:
    // The cached name; without one, the id's decimal text (then cached).
    const std::string& get_Name();
    int get_Id() const { return id; }

    std::string nameText;
    int id = 0;
    std::string sceneName;
    int buildIndex = 0;
    std::string thumbnail;
    bool listedInLevelSelect = false;
    std::string extraText;
    bool extraFlag = false;
    std::string titleText;
    std::string bodyText;
    std::string insightId;
    std::string itemList;
    bool countsForProgress = false;
};

// The level list's reading of one entry: a level record, or (for a transition-level entry) no
// record and the transition level's build index.
struct LevelListEntry {
    LevelRecord record;
    bool isTransitionLevel = false;
};
LevelListEntry ReadLevelListEntry(const JSONObject& entry);

}  // namespace game
