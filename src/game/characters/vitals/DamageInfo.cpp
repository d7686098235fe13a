/*
 * Converts the damage table between its JSON file and DamageInfo records, looks records up by id
 * and passes hits on to Health. Loading gives the data file reader two handlers, one that makes
 * the list and one that turns each element into a record and adds it. Saving walks the records and
 * writes the same member names back, so both directions depend on the constants below. A bad entry
 * is logged and skipped on loading, while a record of the wrong class ends a save before the file
 * is written.
 */
#include "game/characters/vitals/DamageInfo.h"

#include <cmath>
#include <optional>

#include "engine/object/Debug.h"
#include "game/characters/vitals/Health.h"
#include "game/core/StringUtils.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/data/JsonDataFile.h"
#include "game/core/platform/PlatformPaths.h"

namespace game {
namespace {

// Member names of the damage table file, in file order after the id.
constexpr const char* kName = "Name";
// Both ParseRecord and Save use these names. With a changed name, a file written earlier no longer
// matches and the member is read as its default.
constexpr const char* kText = "Text";
constexpr const char* kType = "Type";
constexpr const char* kUsesFullAmount = "UsesFullAmount";
constexpr const char* kFlagB = "FlagB";
constexpr const char* kAmount = "Amount";
constexpr const char* kSecondValue = "SecondValue";
constexpr const char* kIntA = "IntA";
constexpr const char* kIntB = "IntB";
constexpr const char* kIntC = "IntC";
// The position here is the index that GetExclusionFlag and SetExclusionFlag take: entry 0,
// "Flag1", belongs to their case 0. The three must stay in the same order, or flags change places
// between file and record.
constexpr const char* kFlags[DamageInfo::kExclusionFlagCount] = {"Flag1", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6"};
constexpr const char* kIntD = "IntD";
constexpr const char* kLastFloat = "LastFloat";

// Numbers are kept as 32-bit floats, which hold every integer up to 2^24 exactly.
constexpr float kLargestExactInteger = 16777216.0f;

// The record's id: decimal text as the table writes it, or a JSON number holding an integer
// that a float keeps exactly. Nullopt (with the reason) for anything else that was given.
std::optional<int> ReadId(const JSONObject& node, std::string& reason) {
    const JSONObject* id = node.GetField(DamageInfoTable::kId);
    // A record without an id is accepted as id 0 rather than skipped.
    if (id == nullptr) return 0;
    if (id->IsString()) return StringUtils::ParseIntOrDefault(id->str, 0);
    if (id->IsNumber()) {
        const float v = id->n;
        // 40.0 gives 40, while 12.5 fails the comparison with its truncated value. Infinity equals
        // its own truncation, so it needs the separate finite test. The size limit also keeps the
        // cast within the range of int.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= kLargestExactInteger) return static_cast<int>(v);
        reason = "the number is not an integer that can be read exactly";
        return std::nullopt;
    }
    reason = "it is neither decimal text nor a number";
    return std::nullopt;
}

}  // namespace

bool DamageInfo::GetExclusionFlag(int index) const {
    switch (index) {
        case 0: return Flag1;
        case 1: return Flag2;
        case 2: return Flag3;
        case 3: return Flag4;
        case 4: return Flag5;
        case 5: return Flag6;
        default: return false;
    }
}

// An index outside 0..5 changes nothing, to match the getter, which answers false there.
void DamageInfo::SetExclusionFlag(int index, bool value) {
    switch (index) {
        case 0: Flag1 = value; break;
        case 1: Flag2 = value; break;
        case 2: Flag3 = value; break;
        case 3: Flag4 = value; break;
        case 4: Flag5 = value; break;
        case 5: Flag6 = value; break;
        default: break;
    }
}

// ParseRecord returns nothing to the loader, so a skipped record shows only in the log and not in
// the answer.
bool DamageInfoTable::Load(const std::string& path) {
    return JsonDataFile().Load(path, JsonLoadBeginHandler([this] { CreateList(); }),
                               JsonElementHandler([this](const JSONObject& node) { ParseRecord(node); }));
}

void DamageInfoTable::ParseRecord(const JSONObject& node) {
    // Counts the records added so far, not the entries read. With two good records followed by two
    // entries that are not objects, both warnings say "after record 2".
    const int position = Count();
    if (!node.IsObject()) {
        Debug::LogWarning("Damage table: entry after record " + std::to_string(position) + " is not an object; skipped");
        return;
    }
    std::string reason;
    const std::optional<int> id = ReadId(node, reason);
    // Read before the id is judged, so that the warning can name the record.
    const std::string name = JsonDataFile::GetString(&node, kName, "");
    if (!id) {
        Debug::LogWarning("Damage table: record \"" + name + "\" skipped: its Id " + reason);
        return;
    }
    auto info = std::make_shared<DamageInfo>(name);
    info->Id = *id;
    info->Text = JsonDataFile::GetString(&node, kText, "");
    info->Type = JsonDataFile::GetInt(&node, kType, 0);
    info->UsesFullAmount = JsonDataFile::GetBool(&node, kUsesFullAmount, false);
    info->FlagB = JsonDataFile::GetBool(&node, kFlagB, false);
    // Sets the stored amount whatever the flag says. With UsesFullAmount set and 30 in the file,
    // get_Amount answers 100 while 30 is kept for saving.
    info->set_Amount(JsonDataFile::GetFloat(&node, kAmount, 0.0f));
    info->SecondValue = JsonDataFile::GetFloat(&node, kSecondValue, 0.0f);
    info->IntA = JsonDataFile::GetInt(&node, kIntA, 0);
    info->IntB = JsonDataFile::GetInt(&node, kIntB, 0);
    info->IntC = JsonDataFile::GetInt(&node, kIntC, 0);
    for (int i = 0; i < DamageInfo::kExclusionFlagCount; ++i)
        info->SetExclusionFlag(i, JsonDataFile::GetBool(&node, kFlags[i], false));
    info->IntD = JsonDataFile::GetInt(&node, kIntD, 0);
    info->LastFloat = JsonDataFile::GetFloat(&node, kLastFloat, 0.0f);
    Add(std::move(info));
}

bool DamageInfoTable::Save(const std::string& path) {
    JsonDataFile file;
    for (const RecordPtr& record : Records()) {
        const auto* info = dynamic_cast<const DamageInfo*>(record.get());
        // Leaves before file.Save, so nothing is written to the path when one record cannot be
        // saved.
        if (info == nullptr) {
            Debug::LogError("Damage table: a record that is not a damage record cannot be saved");
            return false;
        }
        JSONObject* node = file.AddObject();
        // Written as text, which ReadId parses directly as an integer. A JSON number would pass
        // through a float there and be refused above 2^24.
        node->AddField(kId, std::to_string(info->Id));
        node->AddField(kName, info->Name);
        node->AddField(kText, info->Text);
        node->AddField(kType, info->Type);
        node->AddField(kUsesFullAmount, info->UsesFullAmount);
        node->AddField(kFlagB, info->FlagB);
        // The stored amount, not the full amount the flag reads as, so that the amount survives.
        node->AddField(kAmount, info->get_StoredAmount());
        node->AddField(kSecondValue, info->SecondValue);
        node->AddField(kIntA, info->IntA);
        node->AddField(kIntB, info->IntB);
        node->AddField(kIntC, info->IntC);
        for (int i = 0; i < DamageInfo::kExclusionFlagCount; ++i) node->AddField(kFlags[i], info->GetExclusionFlag(i));
        node->AddField(kIntD, info->IntD);
        node->AddField(kLastFloat, info->LastFloat);
    }
    return file.Save(path);
}

void ApplyDamage(const Ref<GameObject>& source, const Ref<GameObject>& target, const std::shared_ptr<const DamageInfo>& info,
                 float amount) {
    if (!target) return;
    const Ref<Health> health = target->GetComponent<Health>();
    if (!health) return;
    // The amount is the caller's own figure and is passed on unchanged; the record's amount is not
    // consulted here.
    health->ApplyDamage(source, info, amount);
}

DamageInfoTableManager::DamageInfoTableManager() {
    table_ = std::make_unique<DamageInfoTable>(PlatformPaths::GetDamageTablePath());
}

std::shared_ptr<DamageInfo> DamageInfoTableManager::FindDamageInfo(int id) const {
    // The table holds its records by their base class, so the cast gives null for an id whose
    // record is of another class as well as for a null result.
    return std::dynamic_pointer_cast<DamageInfo>(FindById(id));
}

}  // namespace game
