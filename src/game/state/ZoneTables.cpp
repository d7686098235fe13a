/*
 * Reads and writes the record tables and turns level-list entries into records. Both tables load
 * through LoadStrict, which handles the file, the entries and their ids, while each table's
 * callback checks the required members and builds its own record type. Save writes the same member
 * keys back, with numbers as text because the readers take them from text. Level entries follow a
 * looser path, in which absent members fall back to defaults and nothing is refused.
 */
#include "game/state/ZoneTables.h"

#include <functional>
#include <optional>

#include "engine/object/Debug.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"

namespace game {

namespace {

// Member keys of the files.
constexpr const char* kId = "id";
constexpr const char* kName = "name";
constexpr const char* kSettingText = "settingText";
constexpr const char* kDefault = "default";
constexpr const char* kText = "text";
constexpr const char* kNumber = "number";

// A member's text; empty when it is absent or no text.
std::string Text(const JSONObject& entry, const char* key) { return JsonDataFile::GetString(&entry, key, ""); }

// The strict reading of an entry's id: its text must be a decimal integer.
std::optional<int> StrictId(const JSONObject& entry) {
    int id = 0;
    if (!StringUtils::TryParseInt(Text(entry, kId), id)) return std::nullopt;
    return id;
}

// The shared reader of the two record tables: false for an empty file (table unchanged) and for
// a bad id (table emptied); true otherwise, also for a root that is no object (empty table).
// makeRecord answers null for an entry without its required members, which is skipped.
bool LoadStrict(RecordTable& table, const std::string& path, const char* what,
                const std::function<RecordTable::RecordPtr(const JSONObject&, int id)>& makeRecord) {
    const std::string text = JsonDataFile::LoadText(path);
    if (text.empty()) return false;
    // Cleared only once there is text to read, so a failed read keeps the earlier records.
    table.CreateList();
    const std::unique_ptr<JSONObject> root = JSONObject::Parse(text);
    // Text that does not parse also ends here, with an empty table and true; the result alone does
    // not prove that records were read.
    if (!root || !root->IsObject()) return true;
    for (const std::unique_ptr<JSONObject>& entry : root->list) {
        if (!entry || !entry->IsObject()) continue;
        const std::optional<int> id = StrictId(*entry);
        if (!id) {
            Debug::Log(std::string(what) + ": the id \"" + Text(*entry, kId) + "\" is not a decimal integer; table not loaded");
            // Drops the entries already added, so a table is never left half loaded: with ids "1"
            // and "2x", record 1 goes too.
            table.CreateList();
            return false;
        }
        if (RecordTable::RecordPtr record = makeRecord(*entry, *id)) table.Add(std::move(record));
        else Debug::Log(std::string(what) + ": entry " + std::to_string(*id) + " lacks its name or text; skipped");
    }
    return true;
}

// Tells an absent member from an empty one, which Text cannot: an empty name is accepted, a
// missing one is not.
bool HasText(const JSONObject& entry, const char* key) {
    const JSONObject* member = entry.GetField(key);
    return member && member->IsString();
}

}  // namespace

const std::function<bool(const TableRecord&)>& ZoneRecord::IsDefaultPredicate() {
    static const std::function<bool(const TableRecord&)> predicate = [](const TableRecord& record) {
        // A record of another type, which the base table could hold, gives null here and counts as
        // not default.
        const auto* zone = dynamic_cast<const ZoneRecord*>(&record);
        return zone && zone->isDefault;
    };
    return predicate;
}

bool ZoneRecordTable::Load(const std::string& path) {
    return LoadStrict(*this, path, "Zone table", [](const JSONObject& entry, int id) -> RecordPtr {
        if (!HasText(entry, kName) || !HasText(entry, kSettingText)) return nullptr;
        return std::make_shared<ZoneRecord>(id, Text(entry, kName), Text(entry, kSettingText),
                                            JsonDataFile::GetBool(&entry, kDefault, false));
    });
}

bool ZoneRecordTable::Save(const std::string& path) {
    JsonDataFile file;
    for (const RecordPtr& record : Records()) {
        const auto* zone = dynamic_cast<const ZoneRecord*>(record.get());
        if (!zone) continue;
        JSONObject* entry = file.AddObject();
        // Must be text: StrictId sees a bare JSON number as empty, and one refused id empties the
        // whole table on the next load.
        entry->AddField(kId, std::to_string(zone->Id));
        entry->AddField(kName, zone->Name);
        entry->AddField(kSettingText, zone->settingText);
        entry->AddField(kDefault, zone->isDefault);
    }
    return file.Save(path);
}

int ZoneRecordTable::GetDefaultZoneId() const {
    // Table order decides when several records are flagged: the first one wins.
    for (const RecordPtr& record : Records())
        if (record && ZoneRecord::IsDefaultPredicate()(*record)) return record->Id;
    return -1;
}

bool NumberedTextTable::Load(const std::string& path) {
    return LoadStrict(*this, path, "Numbered text table", [](const JSONObject& entry, int id) -> RecordPtr {
        if (!HasText(entry, kName) || !HasText(entry, kText)) return nullptr;
        // Unlike the id, the number is optional; an absent or unreadable one becomes -1 and the
        // record stays.
        return std::make_shared<NumberedTextRecord>(id, Text(entry, kName), Text(entry, kText),
                                                    StringUtils::ParseIntOrDefault(Text(entry, kNumber), -1));
    });
}

bool NumberedTextTable::Save(const std::string& path) {
    JsonDataFile file;
    for (const RecordPtr& record : Records()) {
        const auto* numbered = dynamic_cast<const NumberedTextRecord*>(record.get());
        if (!numbered) continue;
        JSONObject* entry = file.AddObject();
        entry->AddField(kId, std::to_string(numbered->Id));
        entry->AddField(kNumber, std::to_string(numbered->number));
        entry->AddField(kName, numbered->Name);
        entry->AddField(kText, numbered->text);
    }
    return file.Save(path);
}

// The table is made here and never replaced, so get_Table can always dereference it, even when the
// load left it empty.
ZoneTableHolder::ZoneTableHolder() : table_(std::make_unique<ZoneRecordTable>(PlatformPaths::GetZoneTablePath())) {}

const std::string& LevelRecord::get_Name() {
    // The text is stored on first use and not refreshed: a nameless record with id 7 stays "7"
    // even if its id changes later.
    if (nameText.empty()) nameText = std::to_string(id);
    return nameText;
}

LevelListEntry ReadLevelListEntry(const JSONObject& entry) {
    // An absent or unreadable integer reads as 0, which is also a valid build index, so callers
    // cannot tell the two apart.
    const auto integer = [&](const char* key) { return StringUtils::ParseIntOrDefault(Text(entry, key), 0); };
    const auto flag = [&](const char* key) { return JsonDataFile::GetBool(&entry, key, false); };
    LevelListEntry read;
    LevelRecord& r = read.record;
    r.sceneName = Text(entry, "sceneName");
    r.buildIndex = integer("buildIndex");
    r.id = integer("id");
    r.thumbnail = Text(entry, "thumbnail");
    r.listedInLevelSelect = flag("listed");
    r.extraText = Text(entry, "extraText");
    r.extraFlag = flag("extraFlag");
    r.titleText = Text(entry, "titleText");
    r.bodyText = Text(entry, "bodyText");
    r.insightId = Text(entry, "insightId");
    r.itemList = Text(entry, "itemList");
    r.countsForProgress = flag("countsForProgress");
    // The record is filled in for a transition-level entry as well; callers need this flag to know
    // that only its build index matters.
    read.isTransitionLevel = flag("transitionLevel");
    return read;
}

}  // namespace game
