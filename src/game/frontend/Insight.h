#pragma once
// The insight catalogue: every insight of the game, read from its JSON data file in file order,
// and the shape in which the save game reports an unlocked insight. So far what the save game
// manager asks of it; the insight's presentation and the gallery come with the front end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

// One catalogue entry; a text missing from the file (or not a string) is empty.
class InsightRecord {
public:
    InsightRecord() = default;
    InsightRecord(std::string titleKey, std::string clipFile, std::string name, std::string extra, std::string id)
        : Id(std::move(id)), TitleKey(std::move(titleKey)), ClipFile(std::move(clipFile)), Name(std::move(name)),
          Extra(std::move(extra)) {}

    // The insight's identity in the save; the save keeps only ids that read as positive numbers.
    std::string Id;
    std::string TitleKey;
    std::string ClipFile;
    std::string Name;
    std::string Extra;
};

// What the save game manager reports of one unlocked insight.
class UnlockedInsightEntry {
public:
    std::string Id;
    // A file time (100-nanosecond ticks since 1601); 0 when unlocked without a time.
    int64_t UnlockTime = 0;
    // The greatest viewing progress stored (0..1); 0 while not viewed.
    float ViewedProgress = 0.0f;
};

class Insight : public MonoBehaviour {
    ENGINE_COMPONENT(Insight, MonoBehaviour)
public:
    // The catalogue file's keys (the id key is the level records' own).
    static constexpr const char* kIdKey = "id";
    static constexpr const char* kTitleKeyKey = "titleKey";
    static constexpr const char* kClipFileKey = "clipFile";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kExtraKey = "extra";

    // The catalogue, read first while it is empty.
    static const std::vector<InsightRecord>& GetCatalogue();
    // Reads the catalogue file again. An empty or missing file keeps the list as it is; a file
    // whose root is no object gives an empty catalogue.
    static void LoadCatalogue();
};

}  // namespace game
