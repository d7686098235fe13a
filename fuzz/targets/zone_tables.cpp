// The zone layer's tables, read by the zone manager as the game root makes it: the input is both
// the level list (Data/Levels.json) and the zone table (Data/Zones.json), whose entries share one
// shape. Every listed level is found by its build index and zone id; the zone table the manager
// writes loads back with the same zones and default zone.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/platform/PlatformPaths.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTables.h"
#include "support/FuzzSupport.h"

using game::LevelRecord;
using game::ZoneManager;
using game::ZoneRecord;
using game::ZoneRecordTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    fuzz::WriteFile(game::PlatformPaths::GetLevelListPath(), fuzz::Bytes(data, size));
    fuzz::WriteFile(game::PlatformPaths::GetZoneTablePath(), fuzz::Bytes(data, size));

    ZoneManager zones;
    std::vector<LevelRecord>& levels = zones.get_Levels();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        LevelRecord& level = levels[static_cast<std::size_t>(i)];
        (void)level.get_Name();
        fuzz::Check(zones.FindLevelByBuildIndex(level.buildIndex) != nullptr, "a listed level is found by build index");
        fuzz::Check(zones.FindLevelByZoneId(level.id) != nullptr, "a listed level is found by zone id");
        fuzz::Check(zones.GetZoneIdByListIndex(i) == level.id, "the list position gives the level's zone id");
        (void)zones.GetBuildIndexByZoneId(level.id);
        (void)zones.GetLevelNameByBuildIndex(level.buildIndex);
    }
    (void)zones.GetZoneIdByListIndex(-1);
    (void)zones.GetZoneIdByListIndex(static_cast<int>(levels.size()));
    (void)zones.get_TransitionLevelIndex();

    ZoneRecordTable& table = zones.get_ZoneTable();
    const int defaultZone = table.GetDefaultZoneId();
    fuzz::Check(defaultZone == -1 || table.FindById(defaultZone) != nullptr, "the default zone is a listed zone");
    (void)zones.IsOnDefaultLevel();

    const std::string copy = fuzz::DataDir() + "/Zones.json";
    fuzz::Check(table.Save(copy), "the zone table was saved");
    ZoneRecordTable reloaded(copy);
    fuzz::Check(reloaded.Count() == table.Count(), "a saved zone table loads back every zone");
    fuzz::Check(reloaded.GetDefaultZoneId() == defaultZone, "a saved zone table keeps its default zone");
    for (int i = 0; i < table.Count(); ++i) {
        const auto& a = static_cast<const ZoneRecord&>(*table.Records()[static_cast<std::size_t>(i)]);
        const auto& b = static_cast<const ZoneRecord&>(*reloaded.Records()[static_cast<std::size_t>(i)]);
        fuzz::Check(a.Id == b.Id && a.Name == b.Name && a.settingText == b.settingText && a.isDefault == b.isDefault,
                    "a saved zone loads back the same");
    }
    return 0;
}
