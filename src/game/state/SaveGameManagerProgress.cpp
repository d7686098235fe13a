// The save game manager's lasting progress: unlocked levels and insights with their unlock
// times, viewed insights with their progress, and the total play time; and what it tells the
// achievements service of them.
#include <algorithm>
#include <string>
#include <vector>

#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/core/DebugLog.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"

namespace game {

namespace {

// Holds progress as entries in the save store, with no cached copy here: the getters for saved
// values read the store again at each call. A list is one comma-separated string, read, changed
// and written back whole, while times and progress sit under keys made of a prefix and the id.
// Split and Join convert that string, and ReadIdList adds a filter for the unlocked lists.
// Achievement counts are taken after the store is written, so they include the new entry.
constexpr int kLevelPercentKind = 0;
constexpr int kProgressLevelsKind = 1;
constexpr int kUnlockedInsightsKind = 2;
constexpr int kViewedInsightsKind = 3;
constexpr int kInsightsCompleteAchievement = 15;
// With a catalogue of 50, 49 viewed insights give 0.98 and fall short, so all 50 are needed.
constexpr float kCompleteInsights = 0.99f;
constexpr float kViewedProgress = 0.001f;

// Null when the services manager is not found, so callers test the result and skip the report.
AchievementsBase* Achievements() {
    PlatformServicesManager* services = GameRoot::Find<PlatformServicesManager>();
    return services != nullptr ? services->get_Achievements() : nullptr;
}

// Empty text gives no parts rather than one empty part, so an empty list has size 0. Otherwise
// empty parts stay: "3,,7" gives "3", "" and "7".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Nothing is escaped: a part holding a comma would come back from Split as two, which is why both
// unlock methods refuse such ids.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? "," : "") + parts[i];
    return text;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A list of ids: its parts that read as numbers above 0, in order (a hand-damaged text loses its
// empty and other parts here, and in the stored text at the next write).
std::vector<std::string> ReadIdList(const AsyncSaveWriter* store, const std::string& key) {
    if (store == nullptr) {
        DebugLog::Log("no save storage to read " + key + " from");
        return {};
    }
    std::vector<std::string> ids = Split(store->GetString(key));
    std::erase_if(ids, [](const std::string& part) {
        float value = 0.0f;
        // The negated comparison also drops NaN, for which value > 0 is false. The text
        // "4,x,0,-2,7" leaves "4" and "7".
        return !StringUtils::TryParseFloat(part, value) || !(value > 0.0f);
    });
    return ids;
}

// Text that does not parse reads as 0, the same value UnlockInsight stores for an unlock without a
// time.
int64_t ReadTime(const AsyncSaveWriter& store, const std::string& key) {
    int64_t time = 0;
    return StringUtils::TryParseInt64(store.GetString(key), time) ? time : 0;
}

int64_t Now() { return SaveGameManager::ToFileTime(SaveGameManager::wallClock()()); }

}  // namespace

// ---- insights ----

const InsightRecord* SaveGameManager::FindInsight(const std::string& id) {
    // The result points into the catalogue itself, so do not keep it across calls that may read
    // the catalogue again.
    for (const InsightRecord& record : Insight::GetCatalogue())
        if (record.Id == id) return &record;
    return nullptr;
}

std::vector<std::string> SaveGameManager::GetUnlockedInsightIds() const { return ReadIdList(GetSaveStorage(), KeyUnlockedInsights); }

std::vector<std::string> SaveGameManager::GetViewedInsightIds() const {
    const AsyncSaveWriter* store = GetSaveStorage();
    return store != nullptr ? Split(store->GetString(KeyViewedInsights)) : std::vector<std::string>();
}

// True for a new unlock or a refreshed time; false when the id is already unlocked and refreshTime
// is off.
bool SaveGameManager::UnlockInsight(const std::string& id, bool refreshTime, bool withoutTime) {
    // A comma would make two ids of one in the stored list.
    if (FindInsight(id) == nullptr || id.find(',') != std::string::npos) return false;
    AsyncSaveWriter* store = GetSaveStorage();
    std::vector<std::string> ids = GetUnlockedInsightIds();
    const bool wasUnlocked = Contains(ids, id);
    if (wasUnlocked && !refreshTime) return false;
    if (!wasUnlocked) ids.push_back(id);
    if (store != nullptr) {
        store->Set(KeyUnlockedInsights, SaveValue(Join(ids)));
        store->Set(KeyInsightUnlockTime + id, SaveValue(withoutTime ? int64_t(0) : Now()));
    }
    // A refreshed time leaves the number of unlocked insights as it was, so there is nothing to
    // report.
    if (wasUnlocked) return true;
    if (AchievementsBase* achievements = Achievements())
        achievements->ReportCount(kUnlockedInsightsKind, int(GetUnlockedInsights().size()));
    return true;
}

void SaveGameManager::MarkInsightViewed(const std::string& id, float progress) {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return;
    std::vector<std::string> viewed = GetViewedInsightIds();
    // An id joins the list and is reported on its first view; later views can still raise its
    // progress below.
    if (!Contains(viewed, id)) {
        viewed.push_back(id);
        store->Set(KeyViewedInsights, SaveValue(Join(viewed)));
        if (AchievementsBase* achievements = Achievements()) achievements->ReportCount(kViewedInsightsKind, int(viewed.size()));
    }
    // Stored progress only grows here: with 0.6 stored, a call with 0.4 changes nothing and one
    // with 0.8 replaces it.
    if (progress > store->GetFloat(KeyInsightProgress + id)) store->Set(KeyInsightProgress + id, SaveValue(progress));
    // Computed from the store after the progress write, so the view being recorded can itself
    // complete the set.
    if (GetInsightCompletion() >= kCompleteInsights)
        if (AchievementsBase* achievements = Achievements()) achievements->Unlock(kInsightsCompleteAchievement);
    store->Save();
}

std::vector<UnlockedInsightEntry> SaveGameManager::GetUnlockedInsights() const {
    std::vector<UnlockedInsightEntry> entries;
    const AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return entries;
    const std::vector<std::string> viewed = GetViewedInsightIds();
    // Entries keep the order of the unlocked list, where new ids go to the end. An id that is
    // viewed but not unlocked gets no entry.
    for (const std::string& id : GetUnlockedInsightIds()) {
        UnlockedInsightEntry entry;
        entry.Id = id;
        entry.UnlockTime = ReadTime(*store, KeyInsightUnlockTime + id);
        if (Contains(viewed, id)) entry.ViewedProgress = store->GetFloat(KeyInsightProgress + id);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::map<std::string, UnlockedInsightEntry> SaveGameManager::GetInsightStates() const {
    std::map<std::string, UnlockedInsightEntry> states;
    // std::move is only a cast, so entry.Id is still whole when it is read as the key; the
    // assignment empties the entry afterwards.
    for (UnlockedInsightEntry& entry : GetUnlockedInsights()) states[entry.Id] = std::move(entry);
    return states;
}

int SaveGameManager::FindNewestInsightIndex(const std::vector<UnlockedInsightEntry>& entries) {
    // Starting below 0 lets an entry with time 0 be picked. The strict comparison keeps the first
    // of equal times: 0, 50, 50 gives index 1. An empty list also gives 0, so callers must check
    // for it before indexing.
    int64_t newest = -1;
    int index = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].UnlockTime > newest) {
            newest = entries[i].UnlockTime;
            index = int(i);
        }
    return index;
}

float SaveGameManager::GetInsightCompletion() const {
    const size_t catalogue = Insight::GetCatalogue().size();
    if (catalogue == 0) return 0.0f;
    const std::vector<UnlockedInsightEntry> entries = GetUnlockedInsights();
    // Only unlocked insights can count, but the share is of the whole catalogue: 10 viewed out of
    // 40 gives 0.25, however many are unlocked.
    const auto viewed = std::count_if(entries.begin(), entries.end(),
                                      [](const UnlockedInsightEntry& e) { return e.ViewedProgress > kViewedProgress; });
    return float(viewed) / float(catalogue);
}

// Compares list lengths, not ids: 5 unlocked and 3 viewed gives true here and 2 from
// CountUnviewedInsights.
bool SaveGameManager::HasUnviewedInsights() const { return GetViewedInsightIds().size() < GetUnlockedInsightIds().size(); }

int SaveGameManager::CountUnviewedInsights() const {
    return int(GetUnlockedInsightIds().size()) - int(GetViewedInsightIds().size());
}

void SaveGameManager::UnlockAllInsights() {
    // A copy: unlocking may read the catalogue again.
    const std::vector<InsightRecord> catalogue = Insight::GetCatalogue();
    // With refreshTime off, insights that are already unlocked keep their times.
    for (const InsightRecord& record : catalogue) UnlockInsight(record.Id, false, false);
}

void SaveGameManager::DeleteViewedInsightKeys() {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return;
    // The viewed list names the keys to delete, so it has to be read before the list itself is
    // deleted below.
    for (const std::string& id : GetViewedInsightIds()) {
        store->DeleteKey(KeyInsightProgress + id);
        store->DeleteKey(KeyInsightUnlockTime + id);
    }
    store->DeleteKey(KeyViewedInsights);
    store->DeleteKey(KeyUnlockedInsights);
}

// ---- levels ----

std::vector<std::string> SaveGameManager::GetUnlockedLevels() const { return ReadIdList(GetSaveStorage(), KeyUnlockedLevels); }

bool SaveGameManager::UnlockLevel(const std::string& name) {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) {
        DebugLog::Log("no save storage to unlock level " + name + " in");
        return false;
    }
    std::vector<std::string> levels = GetUnlockedLevels();
    const bool unlocked = !Contains(levels, name) && name.find(',') == std::string::npos;
    if (unlocked) {
        levels.push_back(name);
        store->Set(KeyUnlockedLevels, SaveValue(Join(levels)));
        store->Set(KeyLevelUnlockTime + name, SaveValue(Now()));
    }
    // Sent even when the level was already unlocked, so the service gets the current totals on
    // every call that finds a store.
    if (AchievementsBase* achievements = Achievements()) {
        achievements->ReportCount(kProgressLevelsKind, CountUnlockedProgressLevels());
        achievements->ReportProgress(kLevelPercentKind, GetLevelCompletion() * 100.0f);
    }
    return unlocked;
}

bool SaveGameManager::IsLevelUnlocked(const std::string& name) const {
    const AsyncSaveWriter* store = GetSaveStorage();
    // Split can return an empty part, which an empty name would match.
    if (name.empty() || store == nullptr) return false;
    return Contains(Split(store->GetString(KeyUnlockedLevels)), name);
}

int SaveGameManager::CountUnlockedProgressLevels() const {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return 0;
    std::vector<int> unlocked;
    for (const std::string& entry : GetUnlockedLevels()) unlocked.push_back(StringUtils::ParseIntOrDefault(entry, 0));
    // Walks the zone manager's levels rather than the saved entries, so an id saved twice counts
    // once and an id with no level adds nothing.
    return int(std::count_if(zones->get_Levels().begin(), zones->get_Levels().end(), [&](const LevelRecord& level) {
        return level.countsForProgress && std::find(unlocked.begin(), unlocked.end(), level.id) != unlocked.end();
    }));
}

float SaveGameManager::GetLevelCompletion() const {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return 0.0f;
    const auto progressLevels = std::count_if(zones->get_Levels().begin(), zones->get_Levels().end(),
                                              [](const LevelRecord& level) { return level.countsForProgress; });
    if (progressLevels == 0) return 0.0f;
    // With 3 of 12 progress levels unlocked this is 0.25, which UnlockLevel reports as 25.
    return std::min(1.0f, float(CountUnlockedProgressLevels()) / float(progressLevels));
}

bool SaveGameManager::get_HasSeveralUnlockedLevels() const { return GetSaveStorage() != nullptr && GetUnlockedLevels().size() > 1; }

// The order of the names decides, not the times: the last name with a readable time of 0 or more
// wins. The result is also 0 when no name has one.
int SaveGameManager::FindLastUnlockedIndex(const std::vector<std::string>& names) const {
    const AsyncSaveWriter* store = GetSaveStorage();
    int last = 0;
    if (store == nullptr) return last;
    for (size_t i = 0; i < names.size(); ++i) {
        // A level never unlocked has no time: reading it as 0 would make every level the last.
        int64_t time = 0;
        if (StringUtils::TryParseInt64(store->GetString(KeyLevelUnlockTime + names[i]), time) && time >= 0) last = int(i);
    }
    return last;
}

std::optional<std::vector<std::string>> SaveGameManager::GetLevelItemIds(int buildIndex) const {
    ZoneManager* zones = ZoneManager::Get();
    const LevelRecord* level = zones != nullptr ? zones->FindLevelByBuildIndex(buildIndex) : nullptr;
    // No value means no such level or no items, so a returned list holds at least one part.
    if (level == nullptr || level->itemList.empty()) return std::nullopt;
    return Split(level->itemList);
}

int SaveGameManager::CountFlaggedItems(const std::vector<std::string>& items) const {
    const AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return 0;
    int count = 0;
    // The key's presence is the flag and its value is not read. An item listed twice counts twice.
    for (const std::string& item : items) count += store->HasKey(KeyItemCompleted + item) ? 1 : 0;
    return count;
}

void SaveGameManager::LockAllLevels() {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr) return;
    // The time keys are found through the list, so they go before it.
    for (const std::string& level : GetUnlockedLevels()) store->DeleteKey(KeyLevelUnlockTime + level);
    store->DeleteKey(KeyUnlockedLevels);
}

void SaveGameManager::UnlockAllLevels() {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return;
    std::vector<std::string> names;
    // Names are collected first because UnlockLevel makes its own passes over the level list for
    // the achievement totals.
    for (LevelRecord& level : zones->get_Levels()) names.push_back(level.get_Name());
    for (const std::string& name : names) UnlockLevel(name);
}

// ---- play time ----

float SaveGameManager::GetPlayTime() const {
    const AsyncSaveWriter* store = GetSaveStorage();
    return store != nullptr ? store->GetFloat(KeyPlayTime) : 0.0f;
}

void SaveGameManager::AccumulatePlayTime() {
    AsyncSaveWriter* store = GetSaveStorage();
    if (store == nullptr || !playTimer.IsRunning()) return;
    // Replaces the stored total instead of adding to it: a base of 100 with 20 elapsed stores 120,
    // and a later call with 35 elapsed stores 135. Repeated calls therefore do not count time
    // twice, provided basePlayTime is the total from before the timer started.
    store->Set(KeyPlayTime, SaveValue(basePlayTime + std::max(0.0f, playTimer.get_Elapsed())));
}

}  // namespace game
