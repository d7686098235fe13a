/*
 * A level list with three pages is built on the menu canvas, pushed on the panel stack and driven
 * with controller presses. The outcome is read from what the canvas paints, from the level loader
 * and from the restart event. A test sets its save data first, then calls BuildList and Show,
 * since the list is filtered and its first page chosen when it opens. Starting a level and
 * restarting from a checkpoint each have a confirmation switch, passed to BuildList, that decides
 * whether a press acts at once or goes through a dialog.
 */
#include "game/frontend/menus/LevelListScreen.h"

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "game/frontend/FrontEndPagesSupport.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/Checkpoint.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/PageControls.h"
#include "support/RootServices.h"

using namespace game;

namespace {

// The level list on the menu canvas over the fixture's level table: entries for Meadow (build 1,
// zone 10, insights 5, 6, 7), Caves (build 2, zone 20) and Summit (build 3, zone 30), each with a
// current-level marker and an icon row, and a dot per entry.
class LevelListTest : public frontendtest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        collected = MakeSprite();
        empty = MakeSprite();
        // Off the canvas, so that only its copies are painted.
        const Ref<GameObject> iconObject = GameObject::Create("icon");
        iconObject->AddComponent<RectTransform>()->set_sizeDelta({10, 10});
        const Ref<Image> iconImage = iconObject->AddComponent<Image>();
        iconPrefab = iconObject->AddComponent<CollectableIcon>();
        iconPrefab->image = iconImage;
        iconPrefab->collectedSprite = collected;
        iconPrefab->emptySprite = empty;
        dialogPrefab = Box(canvasObject, "Ask")->gameObject();
        Picture(dialogPrefab, "Ask picture");
        dialogPrefab->AddComponent<CanvasGroup>();
        dialogPrefab->AddComponent<ConfirmDialog>();
        // Unlike the icon, this prefab sits on the canvas. It must be inactive, or its "Ask
        // picture" would be painted before any dialog had been opened.
        dialogPrefab->SetActive(false);
        saves->UnlockLevel("10");  // Meadow and Summit, by their level names
        saves->UnlockLevel("30");
    }
    // Both sprites have the same size and pivot, so they can be told apart only by reference,
    // which is how PaintedIcons compares them.
    static Ref<Sprite> MakeSprite() { return Sprite::Create(Object::CreateObject<Texture2D>(4, 4), Rect(0, 0, 4, 4), {0.5f, 0.5f}); }

    // confirmStart goes to the entries, because an entry starts its own level; confirmRestart goes
    // to the screen, because the screen handles the restart.
    void BuildList(bool confirmStart = true, bool confirmRestart = true) {
        const Ref<GameObject> screenObject = Box(canvasObject, "Levels")->gameObject();
        Picture(screenObject, "Levels picture");
        // Inactive while the screen and its entries are being wired, so that nothing is enabled
        // with missing references; pushing the screen in Show brings it up.
        screenObject->SetActive(false);
        screen = screenObject->AddComponent<LevelListScreen>();
        const Ref<SnappingScrollRect> strip = Strip<LevelEntryItem>(screen->gameObject(), "level", {0, 1, 2});
        // The arrays are paired by position with the pages: page 0 is build 1 and zone 10. Loading
        // goes by the build index, while unlocks and the slot's level go by the zone id.
        const int builds[] = {1, 2, 3}, zones[] = {10, 20, 30};
        for (int i = 0; i < 3; ++i) {
            const Ref<GameObject> page = strip->content()->transform()->GetChild(i)->gameObject();
            const Ref<LevelEntryItem> entry = page->GetComponent<LevelEntryItem>();
            entry->buildIndex = builds[i];
            entry->levelId = zones[i];
            entry->ownerScreen = screen;
            entry->requireConfirmation = confirmStart;
            entry->confirmDialogPrefab = dialogPrefab;
            entry->currentMarker = Picture(page, "current" + std::to_string(i))->gameObject();
            // The marker starts hidden, so a marker that shows has been switched on by the list
            // itself.
            entry->currentMarker->SetActive(false);
            entry->iconParent = Box(page, "icons" + std::to_string(i));
            entry->iconPrefab = iconPrefab;
            entries.push_back(entry);
        }
        screen->pages = strip;
        screen->ownerScreen = screen;
        screen->confirmDialogPrefab = dialogPrefab;
        screen->requireRestartConfirmation = confirmRestart;
        // One dot per built page, locked ones included; the list has to hide the dots it does not
        // need.
        screen->pageDots = PageDots(screen->gameObject(), strip, 3);

    }
    // Pushed without an animation, so a few frames are enough before the list is read or pressed.
    void Show() {
        stack->Push(screen.get(), PanelAnimation::None);
        Step(3);
    }
    // The sprites the entry's icons are painted with: 'x' collected, 'o' empty.
    std::string PaintedIcons(int entry) {
        CanvasDrawList::Build();
        // The outer loop follows the icons, so the characters stand in icon order whatever the
        // paint order. An icon that is not painted adds nothing, which makes the string shorter,
        // and an unexpected sprite gives '?'.
        std::string out;
        for (const Ref<CollectableIcon>& icon : entries[size_t(entry)]->icons)
            for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
                if (c.graphic == icon->image) out += c.sprite == collected ? 'x' : (c.sprite == empty ? 'o' : '?');
        return out;
    }
    void PlayIn(int zone) {
        EnterZone(zone);
        // A failed ASSERT returns from this helper only; the calling test goes on and reports its
        // own expectations as well.
        ASSERT_EQ(zones->get_CurrentZoneId(), zone);
    }

    Ref<Sprite> collected, empty;
    Ref<CollectableIcon> iconPrefab;
    Ref<GameObject> dialogPrefab;
    Ref<LevelListScreen> screen;
    std::vector<Ref<LevelEntryItem>> entries;
};

TEST_F(LevelListTest, OnlyUnlockedLevelsAreListedAndTheIconsCountTheFoundInsights) {
    store->SetValue(SaveGameManager::KeyUnlockedInsights, std::string("6"));
    BuildList();
    Show();
    EXPECT_TRUE(Shows("level0"));
    EXPECT_FALSE(entries[1]->gameObject()->activeSelf());
    EXPECT_FALSE(Shows("dot1"));
    // With Caves locked two pages remain, at positions 0 and 1, so the highest value of the dots
    // is 1 and not 2.
    EXPECT_FLOAT_EQ(screen->pageDots->maxValue(), 1.0f);
    // Of the three insights, the second was found: the first icon lights.
    ASSERT_EQ(entries[0]->icons.size(), 3u);
    EXPECT_EQ(PaintedIcons(0), "xoo");
    // Summit has no insights in the table, so it gets no icons at all rather than a row of empty
    // ones.
    EXPECT_TRUE(entries[2]->icons.empty());
}

TEST_F(LevelListTest, OpensOnTheLevelOfSlotOne) {
    store->SetValue(SaveGameManager::KeySlot + "1", 1);
    // Slot 1 holds zone id 30, which is Summit, the page built third.
    store->SetValue(SaveGameManager::KeySlotLevel + "1", 30);
    BuildList();
    Show();
    Step(3);
    // Pages keep the names they were built with: Summit is "level2" although it is the second of
    // the two listed pages.
    EXPECT_EQ(PaintedPage(screen->pages), "level2");
}

TEST_F(LevelListTest, WithoutConfirmationTheFirstPressStartsTheLevel) {
    BuildList(false);
    auto* pad = UseController();
    Show();
    // A checkpoint is set and, below, the game is paused, so that the start can be seen to clear
    // the one and end the other.
    Checkpoint::set_LastCheckpointId("checkpoint-2");
    std::vector<int> loads;
    // Copied before the replacement. levelLoader() hands out the slot itself, so a wrapper calling
    // it later would call itself without end. The wrapper notes the index and then lets the real
    // load go ahead.
    const ZoneManager::LevelLoader previous = ZoneManager::levelLoader();
    ZoneManager::levelLoader() = [&loads, previous](int index) {
        loads.push_back(index);
        return previous(index);
    };
    manager->SetPaused(true, true);
    Step();
    Tap(pad, {1});
    ASSERT_FALSE(loads.empty());
    // Build index 1 belongs to Meadow, the page the list opened on. Only the first load is
    // checked, so later ones do not matter.
    EXPECT_EQ(loads[0], 1);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    EXPECT_EQ(Checkpoint::get_LastCheckpointId(), "");
}

TEST_F(LevelListTest, WithConfirmationTheLevelStartsOnTheDialogsYes) {
    BuildList(true);
    auto* pad = UseController();
    Show();
    Tap(pad, {1});
    Step(3);
    EXPECT_TRUE(Shows("Ask picture"));
    // The press has opened the dialog but started nothing yet; the load may begin only with
    // Confirm.
    EXPECT_FALSE(zones->get_IsLoading());
    stack->Top().component().As<ConfirmDialog>()->Confirm();
    EXPECT_TRUE(zones->get_IsLoading() || zones->get_LoadingLevelIndex() == 1);
}

TEST_F(LevelListTest, RestartOnlyOnTheCurrentEntryNeverOnTheDefaultLevelOrUnderAnOverlay) {
    // Caves is unlocked so that page 1 is listed and there is a neighbouring level that is not the
    // one being played.
    saves->UnlockLevel("20");
    // Restart confirmation is off, so an accepted press sends the event at once and a count of 0
    // means that the press was refused.
    BuildList(true, false);
    auto* pad = UseController();
    int restarts = 0;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++restarts; }),
                                     GameEventId::RestartFromCheckpoint);
    // On the default (front-end) zone: no marker, no restart.
    PlayIn(9);
    Show();
    Tap(pad, {3});
    EXPECT_FALSE(Shows("current0"));
    EXPECT_EQ(restarts, 0);
    // Playing Meadow: its entry carries the marker and restarts; the others do not.
    PlayIn(10);
    // The marker is reconsidered when a page becomes selected, so the test scrolls away from
    // Meadow and back after the zone has changed.
    screen->pages->ScrollToPage(1);
    Step(20);
    EXPECT_FALSE(Shows("current0"));
    Tap(pad, {3});
    EXPECT_EQ(restarts, 0);
    screen->pages->ScrollToPage(0);
    Step(20);
    EXPECT_TRUE(Shows("current0"));
    // Under a full-screen overlay the marker is not considered: it stays as it was.
    const auto reselectFirst = [&] {
        screen->pages->ScrollToPage(2);
        Step(20);
        screen->pages->ScrollToPage(0);
        Step(20);
    };
    manager->set_OverlayShown(true);
    reselectFirst();
    EXPECT_FALSE(Shows("current0"));
    Tap(pad, {3});
    EXPECT_EQ(restarts, 0);
    manager->set_OverlayShown(false);
    reselectFirst();
    EXPECT_TRUE(Shows("current0"));
    Tap(pad, {3});
    // The counter runs through the whole test, so exactly 1 also confirms that none of the earlier
    // presses sent an event.
    EXPECT_EQ(restarts, 1);
}

TEST_F(LevelListTest, TheRestartResumesAndSetsTheStateDelayOfTheRespawnItStarts) {
    BuildList(true, false);
    Show();
    manager->SetPaused(true, true);
    // Set to zero first, so that the 0.5 read below comes from the restart and is not a value left
    // over from before.
    manager->SetStateDelay(0.0f);
    screen->RestartFromCheckpoint();
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_FLOAT_EQ(manager->get_CurrentRespawnHold(), 0.5f);
}

}  // namespace
