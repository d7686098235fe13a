#pragma once
// The gallery's view of the insights: one item per catalogue entry with whether the save holds
// it unlocked and whether it is still unwatched, the counts the gallery's title shows and the
// insight unlocked last. A manager of the game root; it is only as fresh as its last build.
#include <string>
#include <vector>

#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/state/Insight.h"

namespace game {

// One gallery slot.
struct InsightGalleryItem {
    InsightGalleryItem() = default;
    explicit InsightGalleryItem(InsightRecord r) : record(std::move(r)) {}

    InsightRecord record;
    bool IsUnlocked = false;
    // Unlocked and watched no further than kUnviewedProgress.
    bool IsUnviewed = false;
};

class InsightGallery : public ManagerBase {
public:
    // A stored progress up to this still counts as not watched.
    static constexpr float kUnviewedProgress = 0.0001f;

    InsightGallery() = default;

    // Rebuilds the items from the catalogue and the save game manager's unlocked insights.
    // Newest changes only when an unlocked insight matches a record: after the save was cleared
    // it keeps the record of an earlier build.
    void BuildGallery();
    // The first item whose record has this name (exact comparison); false and an empty item
    // when none has.
    bool TryGetItem(const std::string& name, InsightGalleryItem& item) const;

    const std::vector<InsightGalleryItem>& get_Items() const { return Items; }
    int get_TotalCount() const { return TotalCount; }
    void set_TotalCount(int value) { TotalCount = value; }
    int get_UnlockedCount() const { return UnlockedCount; }
    void set_UnlockedCount(int value) { UnlockedCount = value; }
    // None until an unlocked insight was seen.
    const InsightRecord* get_Newest() const { return hasNewest_ ? &Newest : nullptr; }
    void set_Newest(const InsightRecord* record);

private:
    std::vector<InsightGalleryItem> Items;
    int TotalCount = 0;
    int UnlockedCount = 0;
    InsightRecord Newest;
    bool hasNewest_ = false;
};

}  // namespace game
