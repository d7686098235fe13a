// The save game manager's lasting progress: insights unlocked and viewed, levels unlocked, the
// completion shares, the play time, and what the achievements service hears of them.
#include <gtest/gtest.h>

#include "SaveGameManagerFixture.h"
#include "game/state/Checkpoint.h"
#include "support/EngineFixture.h"

namespace {

using namespace savetest;
using Lines = std::vector<std::string>;

// Calls the manager's unlock, view and lock methods and checks each result in up to three places:
// the return value, the strings in the save storage, and the lines the recording achievements
// service received. The fixture's start-up load has already unlocked insights 1 and 2 and the
// report log is cleared after it, so the tests start with two insights and no reports. Times come
// from the fixture's clock, which stands still unless a test moves it. The last test uses a bare
// scene instead, where there is no storage at all.
class SaveProgressTest : public SaveManagerTest {};

TEST_F(SaveProgressTest, AnInsightUnlocksOnceFromTheCatalogueAndARefreshStoresANewTime) {
    EXPECT_FALSE(saves->UnlockInsight("9", false, false)) << "not in the catalogue";
    EXPECT_FALSE(store->HasKey("InsightUnlockTime9"));
    EXPECT_TRUE(reports->empty());

    EXPECT_TRUE(saves->UnlockInsight("3", false, false));
    const std::string first = Stored("InsightUnlockTime3");
    EXPECT_EQ(first, std::to_string(SaveGameManager::ToFileTime(now)));
    EXPECT_EQ(*reports, (Lines{"count 2 3"})) << "the two default insights and this one";

    // Moves the clock so that a rewritten time would differ from the first one; a plain second
    // unlock must leave it, a refresh must replace it.
    now += std::chrono::hours(1);
    EXPECT_FALSE(saves->UnlockInsight("3", false, false));
    EXPECT_EQ(Stored("InsightUnlockTime3"), first);
    EXPECT_TRUE(saves->UnlockInsight("3", true, false));
    EXPECT_EQ(Stored("InsightUnlockTime3"), std::to_string(SaveGameManager::ToFileTime(now)));
    EXPECT_EQ(reports->size(), 1u) << "a refresh reports nothing";
    EXPECT_EQ(Stored("UnlockedInsights"), "1,2,3");
}

TEST_F(SaveProgressTest, TheDefaultInsightsHaveNoTimeSoALaterUnlockIsNewer) {
    // The start-up load unlocked them.
    std::vector<UnlockedInsightEntry> entries = saves->GetUnlockedInsights();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].UnlockTime, 0);
    EXPECT_EQ(entries[1].UnlockTime, 0);
    EXPECT_EQ(SaveGameManager::FindNewestInsightIndex(entries), 0) << "the first of equal times";
    // Both unlocks happen at the same clock reading. The list is then 1, 2, 4, 3 with times 0, 0,
    // T, T, and the first of the equal newest times is at index 2.
    saves->UnlockInsight("4", false, false);
    saves->UnlockInsight("3", false, true);
    entries = saves->GetUnlockedInsights();
    EXPECT_EQ(SaveGameManager::FindNewestInsightIndex(entries), 2);
    // An empty list gives 0 as well, so a caller has to check the size before using the index.
    EXPECT_EQ(SaveGameManager::FindNewestInsightIndex({}), 0);
    EXPECT_EQ(saves->GetInsightStates().at("4").UnlockTime, SaveGameManager::ToFileTime(now));
}

TEST_F(SaveProgressTest, ViewingKeepsTheGreatestProgressSavesAndCompletesTheInsights) {
    saves->MarkInsightViewed("1", 0.6f);
    EXPECT_EQ(*reports, (Lines{"count 3 1"}));
    // The write runs in the background, so its outcome can only be read after waiting for it.
    store->WaitForWrite();
    EXPECT_EQ(store->get_LastWriteSucceeded(), std::optional<bool>(true)) << "viewing saves";
    saves->MarkInsightViewed("1", 0.2f);
    EXPECT_FLOAT_EQ(store->GetFloat("InsightProgress1"), 0.6f) << "a smaller progress keeps the stored one";
    EXPECT_EQ(saves->GetInsightStates().at("1").ViewedProgress, 0.6f);
    EXPECT_EQ(saves->GetInsightStates().at("2").ViewedProgress, 0.0f);
    // The share counts viewed insights against the whole catalogue, 1 of 4, and ignores how far
    // each was viewed; with the progress of 0.6 it would be 0.15.
    EXPECT_FLOAT_EQ(saves->GetInsightCompletion(), 0.25f);
    EXPECT_TRUE(saves->HasUnviewedInsights());
    // Counted among the unlocked insights only: 1 and 2 are unlocked and 1 has been viewed, so one
    // is left, although the catalogue holds four.
    EXPECT_EQ(saves->CountUnviewedInsights(), 1);

    saves->UnlockAllInsights();
    // Drops the reports of the unlocks, so that the list below holds the viewings alone.
    reports->clear();
    for (const char* id : {"2", "3", "4"}) saves->MarkInsightViewed(id, 1.0f);
    // Each first viewing reports the new total, and the one that brings it to the catalogue's size
    // of 4 also unlocks 15.
    EXPECT_EQ(*reports, (Lines{"count 3 2", "count 3 3", "count 3 4", "unlock 15"}));
    EXPECT_FALSE(saves->HasUnviewedInsights());

    // Clears more than the viewed list: the unlocked list, the two default insights in it, and the
    // progress and time keys of the single insights go too.
    saves->DeleteViewedInsightKeys();
    EXPECT_TRUE(saves->GetUnlockedInsightIds().empty());
    EXPECT_TRUE(saves->GetViewedInsightIds().empty());
    EXPECT_FALSE(store->HasKey("InsightProgress3"));
    EXPECT_FALSE(store->HasKey("InsightUnlockTime3"));
}

TEST_F(SaveProgressTest, StoredListsDropWhatIsNoPositiveNumber) {
    // Empty items, x, -1 and 0 are dropped, while the order and the repeated 3 are kept.
    store->Set("UnlockedInsights", SaveValue(std::string(",3,,x,-1,0,4,3")));
    EXPECT_EQ(saves->GetUnlockedInsightIds(), (Lines{"3", "4", "3"}));
    store->Set("ViewedInsights", SaveValue(std::string("a,,b")));
    EXPECT_EQ(saves->GetViewedInsightIds(), (Lines{"a", "", "b"})) << "the viewed list is only split";
    saves->UnlockInsight("1", true, false);
    EXPECT_EQ(Stored("UnlockedInsights"), "3,4,3,1") << "the next write drops the damage";
}

TEST_F(SaveProgressTest, LevelsUnlockOnceAndReportTheirProgress) {
    EXPECT_TRUE(saves->UnlockLevel("10"));
    EXPECT_EQ(Stored("LevelUnlockTime10"), std::to_string(SaveGameManager::ToFileTime(now)));
    // Levels 10 and 30 count for progress, so one of the two is 50 percent.
    EXPECT_EQ(*reports, (Lines{"count 1 1", "percent 0 50"}));
    EXPECT_FALSE(saves->get_HasSeveralUnlockedLevels()) << "exactly one";
    EXPECT_FALSE(saves->UnlockLevel("10"));
    EXPECT_TRUE(saves->UnlockLevel("20"));
    EXPECT_EQ(saves->CountUnlockedProgressLevels(), 1) << "20 does not count for progress";
    EXPECT_TRUE(saves->get_HasSeveralUnlockedLevels());
    // Three calls with two lines each, the refused second unlock of 10 included.
    EXPECT_EQ(reports->size(), 6u) << "a refused unlock reports too";

    saves->UnlockAllLevels();
    EXPECT_EQ(Stored("UnlockedLevels"), "10,20,30");
    // Level 20 is in the stored list but not in the share, which is 2 of 2 here.
    EXPECT_FLOAT_EQ(saves->GetLevelCompletion(), 1.0f);
    saves->LockAllLevels();
    // Locking removes the keys altogether instead of storing an empty list.
    EXPECT_FALSE(store->HasKey("UnlockedLevels"));
    EXPECT_FALSE(store->HasKey("LevelUnlockTime20"));
    EXPECT_FLOAT_EQ(saves->GetLevelCompletion(), 0.0f);
}

TEST_F(SaveProgressTest, ALevelIsUnlockedOnlyByAWholeItemOfTheList) {
    // In "11,12" the name 1 occurs only inside other items, which a plain substring search would
    // accept; an empty name must match nothing.
    struct Case {
        const char* list;
        const char* name;
        bool unlocked;
    } cases[] = {{"11,1", "1", true}, {"11,12", "1", false}, {"11,12", "", false}, {"", "1", false}, {"1", "1", true}};
    for (const Case& c : cases) {
        store->Set("UnlockedLevels", SaveValue(std::string(c.list)));
        EXPECT_EQ(saves->IsLevelUnlocked(c.name), c.unlocked) << c.name << " in " << c.list;
    }
}

TEST_F(SaveProgressTest, TheLastUnlockedNameIsTheLastWithAStoredTime) {
    saves->UnlockLevel("10");
    saves->UnlockLevel("20");
    // The result is a position in the list passed in and does not depend on the order of
    // unlocking: swapping the two names still gives 1. A result of 0 can mean the first name, no
    // unlocked name or an empty list.
    EXPECT_EQ(saves->FindLastUnlockedIndex({"10", "20", "30", "40"}), 1);
    EXPECT_EQ(saves->FindLastUnlockedIndex({"20", "10"}), 1);
    EXPECT_EQ(saves->FindLastUnlockedIndex({"30", "40"}), 0) << "none unlocked";
    EXPECT_EQ(saves->FindLastUnlockedIndex({}), 0);
}

TEST_F(SaveProgressTest, ALevelsItemsComeFromItsRecord) {
    // The argument is the build index, not the level id: index 1 is level 10.
    EXPECT_EQ(saves->GetLevelItemIds(1), std::optional<Lines>(Lines{"5", "6", "7"}));
    EXPECT_FALSE(saves->GetLevelItemIds(2).has_value()) << "no items";
    EXPECT_FALSE(saves->GetLevelItemIds(8).has_value()) << "no such level";
}

TEST_F(SaveProgressTest, ThePlayTimeCountsGameTimeFromTheFirstZone) {
    store->Set("PlayTime", SaveValue(100.0f));
    // Two seconds of play before any zone, which must not reach the total.
    Step(8, 0.25f);
    EXPECT_FALSE(saves->get_PlayTimer().IsRunning());
    saves->AccumulatePlayTime();
    EXPECT_FLOAT_EQ(store->GetFloat("PlayTime"), 100.0f) << "nothing counted before a zone";
    EnterZone(10);
    EXPECT_FLOAT_EQ(store->GetFloat("PlayTime"), 100.0f) << "the zone's first save keeps the total";
    EXPECT_FLOAT_EQ(saves->get_BasePlayTime(), 100.0f);
    // Two seconds that count, followed by two at time scale 0 that must not: 100 + 2 = 102, while
    // counting the pause would give 104. The tolerance leaves room for one quarter-second frame.
    Step(8, 0.25f);
    Time::set_timeScale(0.0f);
    Step(8, 0.25f);  // paused
    Time::set_timeScale(1.0f);
    saves->AccumulatePlayTime();
    EXPECT_NEAR(store->GetFloat("PlayTime"), 102.0f, 0.3f);
}

// A manager in a scene without the game: no storage, no zones.
class SaveWithoutGameTest : public testsupport::EngineTest {};

TEST_F(SaveWithoutGameTest, WithoutAStorageEveryQueryIsEmptyAndEveryChangeDoesNothing) {
    const Ref<SaveGameManager> saves = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
    ASSERT_EQ(SaveGameManager::GetSaveStorage(), nullptr);
    EXPECT_FALSE(saves->UnlockLevel("10"));
    EXPECT_FALSE(saves->IsLevelUnlocked("10"));
    EXPECT_FALSE(saves->get_HasSeveralUnlockedLevels());
    EXPECT_TRUE(saves->GetUnlockedInsightIds().empty());
    EXPECT_TRUE(saves->GetUnlockedInsights().empty());
    EXPECT_EQ(saves->GetPlayTime(), 0.0f);
    EXPECT_EQ(saves->GetLevelCompletion(), 0.0f);
    EXPECT_FALSE(saves->ReadSlotInfo(1).has_value());
    // The list keeps its four entries even when there is nothing to read them from.
    EXPECT_EQ(saves->ListSlots().size(), 4u);
    saves->SaveProgress(Ref<Checkpoint>());
    saves->DeleteAllSlots();
    saves->ClearStorage();
    saves->MarkInsightViewed("1", 1.0f);
    EXPECT_FALSE(saves->ContinueFromSlot(1));
    // Exactly one error for the whole test, so the other calls above must stay silent.
    EXPECT_EQ(engine::Debug::CountOf(LogType::Error), 1) << "continuing without a storage";
    engine::Debug::ClearEntries();
}

}  // namespace
