#include "game/frontend/Insight.h"

#include "engine/scene/Runtime.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"

namespace game {

namespace {

std::vector<InsightRecord>& Catalogue() {
    static std::vector<InsightRecord> list;
    return list;
}

// The catalogue belongs to one run of the game: a torn-down player takes it along, so the next
// run (a test, say) reads its own file.
const bool catalogueResetInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { Catalogue().clear(); });
    return true;
}();

}  // namespace

const std::vector<InsightRecord>& Insight::GetCatalogue() {
    if (Catalogue().empty()) LoadCatalogue();
    return Catalogue();
}

void Insight::LoadCatalogue() {
    std::vector<InsightRecord>& list = Catalogue();
    JsonDataFile().Load(PlatformPaths::GetInsightCataloguePath(), JsonLoadBeginHandler([&list] { list.clear(); }),
                        JsonElementHandler([&list](const JSONObject& entry) {
                            InsightRecord record;
                            record.Id = JsonDataFile::GetString(&entry, kIdKey, "");
                            record.TitleKey = JsonDataFile::GetString(&entry, kTitleKeyKey, "");
                            record.ClipFile = JsonDataFile::GetString(&entry, kClipFileKey, "");
                            record.Name = JsonDataFile::GetString(&entry, kNameKey, "");
                            record.Extra = JsonDataFile::GetString(&entry, kExtraKey, "");
                            list.push_back(std::move(record));
                        }));
}

}  // namespace game
