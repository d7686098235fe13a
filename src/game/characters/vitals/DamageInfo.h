#pragma once
// One kind of harm (how much, of which type, and which receivers may refuse it), the table of
// the level's damage kinds read from its JSON data file, and the hand-over of a hit to a
// target's health component.
#include <array>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "engine/io/JSONObject.h"
#include "game/core/RecordTable.h"

namespace game {


class DamageInfo : public TableRecord {
public:
    // What the amount reads as while UsesFullAmount is set.
    static constexpr float kFullAmount = 100.0f;
    static constexpr int kExclusionFlagCount = 6;

    DamageInfo() = default;
    explicit DamageInfo(std::string name) : TableRecord(std::move(name)) {}

    // The full amount while UsesFullAmount is set, else the stored amount.
    float get_Amount() const { return UsesFullAmount ? kFullAmount : Amount; }
    void set_Amount(float amount) { Amount = amount; }
    // The amount as stored, whatever the flag says (kept so that the flag can be cleared again).
    float get_StoredAmount() const { return Amount; }

    // Flag1 to Flag6 by position 0..5 (false outside it).
    bool GetExclusionFlag(int index) const;
    void SetExclusionFlag(int index, bool value);

    std::string Text;
    int Type = 0;
    bool UsesFullAmount = false;
    bool FlagB = false;
    float SecondValue = 0.0f;
    int IntA = 0, IntB = 0, IntC = 0;
    bool Flag1 = false, Flag2 = false, Flag3 = false, Flag4 = false, Flag5 = false, Flag6 = false;
    int IntD = 0;
    float LastFloat = 0.0f;

private:
    float Amount = 0.0f;
};

// The level's damage kinds, in file order.
class DamageInfoTable : public RecordTable {
public:
    DamageInfoTable() = default;
    explicit DamageInfoTable(const std::string& path) { LoadAtConstruction(path); }

    // Reads the damage table file at path (the manager passes the damage table path); the
    // data file loader's answer. A record whose id is not an integer is skipped with a warning.
    bool Load(const std::string& path) override;
    // Writes every record to path; false when a record is not a DamageInfo or the write failed.
    bool Save(const std::string& path) override;
    void ParseRecord(const JSONObject& node);

    // Member names of the file.
    static constexpr const char* kId = "Id";
};

// Hands the hit to the target's Health component (its ApplyDamage); nothing when the target is
// gone or has none.
void ApplyDamage(const Ref<GameObject>& source, const Ref<GameObject>& target, const std::shared_ptr<const DamageInfo>& info,
                 float amount);

}  // namespace game
