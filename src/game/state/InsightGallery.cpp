/*
 * Joins the insight catalogue with the save's unlocked entries by id. The result is a snapshot:
 * BuildGallery must run again after either source changes, and lookups by name search only the
 * last build.
 */
#include "game/state/InsightGallery.h"

#include "game/core/GameRoot.h"
#include "game/state/SaveGameManager.h"

namespace game {

// Stores a copy, so the caller's record may go away afterwards; null empties the slot.
void InsightGallery::set_Newest(const InsightRecord* record) {
    hasNewest_ = record != nullptr;
    Newest = record ? *record : InsightRecord();
}

void InsightGallery::BuildGallery() {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    const std::vector<InsightRecord> catalogue = Insight::GetCatalogue();
    std::vector<InsightGalleryItem> items;
    items.reserve(catalogue.size());

    std::vector<UnlockedInsightEntry> unlocked;
    if (save) unlocked = save->GetUnlockedInsights();
    std::string newestId;
    // The newest entry is looked up only in a non-empty list, since an empty one has no element to
    // index.
    const bool hasNewestId = !unlocked.empty();
    if (hasNewestId) newestId = unlocked[size_t(SaveGameManager::FindNewestInsightIndex(unlocked))].Id;

    for (const InsightRecord& record : catalogue) {
        InsightGalleryItem item(record);
        for (const UnlockedInsightEntry& entry : unlocked) {
            if (entry.Id != record.Id) continue;
            item.IsUnlocked = true;
            // The bound is inclusive: 0.0001 still counts as unviewed, 0.5 doesn't.
            item.IsUnviewed = entry.ViewedProgress <= kUnviewedProgress;
            if (hasNewestId && record.Id == newestId) set_Newest(&record);
            break;
        }
        items.push_back(std::move(item));
    }
    TotalCount = int(items.size());
    // Counts the save's entries, not matched items: three entries with one id absent from the
    // catalogue give 3, though two items are unlocked.
    UnlockedCount = int(unlocked.size());
    Items = std::move(items);
}

bool InsightGallery::TryGetItem(const std::string& name, InsightGalleryItem& item) const {
    for (const InsightGalleryItem& candidate : Items) {
        if (candidate.record.Name != name) continue;
        item = candidate;
        return true;
    }
    item = InsightGalleryItem();
    return false;
}

}  // namespace game
