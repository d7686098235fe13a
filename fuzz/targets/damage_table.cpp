// The damage info table, through the record table it is: the input is Data/DamageInfo.json,
// loaded by the game root's holder as the game builds it. The record table's lookups answer
// for every record, and a saved table loads back with the same records.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/platform/PlatformPaths.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "support/FuzzSupport.h"

using game::DamageInfo;
using game::RecordTable;

namespace {

bool Same(const DamageInfo& a, const DamageInfo& b) {
    // Infinities have no JSON form (they print as null), so only finite amounts must survive.
    auto sameFloat = [](float x, float y) { return !std::isfinite(x) || x == y; };
    return a.Id == b.Id && a.Name == b.Name && a.Text == b.Text && a.Type == b.Type && a.UsesFullAmount == b.UsesFullAmount &&
           a.FlagB == b.FlagB && sameFloat(a.get_StoredAmount(), b.get_StoredAmount()) &&
           sameFloat(a.SecondValue, b.SecondValue) && a.IntA == b.IntA && a.IntB == b.IntB && a.IntC == b.IntC &&
           a.Flag1 == b.Flag1 && a.Flag2 == b.Flag2 && a.Flag3 == b.Flag3 && a.Flag4 == b.Flag4 && a.Flag5 == b.Flag5 &&
           a.Flag6 == b.Flag6 && a.IntD == b.IntD && sameFloat(a.LastFloat, b.LastFloat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    fuzz::WriteFile(game::PlatformPaths::GetDamageTablePath(), fuzz::Bytes(data, size));
    RecordTable::randomSource = [] { return std::int32_t{12345}; };

    game::DamageInfoTableManager manager;
    RecordTable& table = *manager.get_Table();
    std::vector<std::string> names;
    table.GetNames(names);
    fuzz::Check(static_cast<int>(names.size()) == table.Count(), "one name per record");
    for (const RecordTable::RecordPtr& record : table.Records()) {
        fuzz::Check(table.Exists(record->Id) && table.FindById(record->Id) != nullptr, "every record's id is found");
        fuzz::Check(manager.FindDamageInfo(record->Id) != nullptr, "every record is a damage record");
        (void)table.FindByName(record->Name);
        (void)table.NameOf(record->Id);
        (void)table.GetNamesAndIndex(record->Id, names);
        (void)manager.FindDamageInfo(record->Id)->get_Amount();
    }
    (void)table.ToString();
    fuzz::Check(table.NextFreeId() >= 0 && !table.Exists(table.get_LastGeneratedId()), "a new id is free and not negative");

    const std::string copy = fuzz::DataDir() + "/DamageInfo.json";
    fuzz::Check(table.Save(copy), "the table was saved");
    game::DamageInfoTable reloaded(copy);
    fuzz::Check(reloaded.Count() == table.Count(), "a saved table loads back every record");
    for (int i = 0; i < table.Count(); ++i) {
        const auto& a = static_cast<const DamageInfo&>(*table.Records()[static_cast<std::size_t>(i)]);
        const auto& b = static_cast<const DamageInfo&>(*reloaded.Records()[static_cast<std::size_t>(i)]);
        fuzz::Check(Same(a, b), "a saved record loads back the same");
    }
    RecordTable::randomSource = nullptr;
    return 0;
}
