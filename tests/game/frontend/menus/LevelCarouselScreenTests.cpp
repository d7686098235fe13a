/*
 * A level carousel is assembled from widgets in code and checked through what it draws, which
 * child it centres and what its insight label says. The fixture writes its own level and text
 * tables, restarts the game on them and unlocks three of the five levels. Save data is changed
 * before the screen object is switched on, because the carousel picks its entries when it is
 * enabled. Frames are then stepped so that layout, centring and fades can run before the results
 * are read.
 */
#include "game/frontend/menus/LevelCarouselScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/LocalisationManager.h"
#include "game/frontend/menus/ScreenTestSupport.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIScrollView.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetDrawList.h"

using namespace game;
using namespace kits::widgets;

namespace {

// The carousel over its own level table: five levels L1 .. L5 (build indexes 1 .. 5), L2 with
// seven insights (the levels are unlocked under their names, the ids' texts); a widget root with a clipped scroll view whose grid holds one thumbnail entry
// per level, and the found-of-total label with its fade.
class LevelCarouselTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // All five records repeat the key "level", so the table depends on a reader that keeps
        // duplicate keys in order; a reader that maps keys to values would keep a single record.
        engine::File::WriteAllText(PlatformPaths::GetLevelListPath(), R"({
            "level": {"sceneName": "L1", "buildIndex": "1", "id": "11"},
            "level": {"sceneName": "L2", "buildIndex": "2", "id": "12", "itemList": "1,2,3,4,21,22,23"},
            "level": {"sceneName": "L3", "buildIndex": "3", "id": "13"},
            "level": {"sceneName": "L4", "buildIndex": "4", "id": "14"},
            "level": {"sceneName": "L5", "buildIndex": "5", "id": "15"}})");
        std::filesystem::create_directories(PlatformPaths::GetLocalisationFolder() + PlatformPaths::GetLocalisationSubfolder());
        engine::File::WriteAllText(LocalisationManager::GetTablePath("en"), R"({"entry": {"key": "UI_INSIGHTS", "text": "insights"}})");
        // Comes after both files are written, so that the restarted game loads these tables, and
        // before the unlocks, which name levels of the new table.
        RestartGame();
        // Levels 13 and 15 stay locked. That leaves a gap in the middle (L3) and a locked last
        // entry (L5), so the last unlocked level differs from the last child of the grid.
        for (const char* name : {"11", "12", "14"}) ASSERT_TRUE(saves->UnlockLevel(name));
    }
    // Leaves the screen object inactive. A test must call SetActive(true) itself, after it has
    // prepared the save data the carousel should see.
    void Build() {
        const Ref<GameObject> root = GameObject::Create("Widgets");
        root->set_layer(5);
        root->AddComponent<UIRoot>();
        root->AddComponent<UIPanel>();
        const Ref<GameObject> cam = GameObject::Create("Widgets Camera");
        cam->set_layer(5);
        cam->transform()->SetParent(root->transform(), false);
        // The mask 1 << 5 selects layer 5, the layer given to the root, the camera and whatever
        // Child creates. A widget left on another layer would fall outside this camera's mask.
        cam->AddComponent<Camera>()->set_cullingMask(1 << 5);
        cam->AddComponent<UICamera>();
        screenObject = Child(root, "Carousel");
        // Switched off before the components are added, so the carousel is first enabled when its
        // tween, label and centring references, set at the end of this method, are in place.
        screenObject->SetActive(false);
        const Ref<GameObject> labelObject = Child(screenObject, "Count");
        label = labelObject->AddComponent<UILabel>();
        tween = labelObject->AddComponent<TweenAlpha>();
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->duration = 0.1f;
        const Ref<GameObject> view = Child(screenObject, "View");
        view->AddComponent<UIPanel>()->set_clipping(PanelClipping::SoftClip);
        view->GetComponent<UIPanel>()->set_baseClipRegion({0, 0, 300, 120});
        view->AddComponent<UIScrollView>();
        const Ref<GameObject> gridObject = Child(view, "Grid");
        const Ref<UIGrid> grid = gridObject->AddComponent<UIGrid>();
        grid->cellWidth = 120;
        // Inactive entries take up no cell, so with L3 locked L4 moves up next to L2 instead of
        // leaving a hole.
        grid->hideInactive = true;
        for (int i = 1; i <= 5; ++i) {
            const Ref<GameObject> entryObject = Child(gridObject, "L" + std::to_string(i));
            const Ref<UITexture> picture = entryObject->AddComponent<UITexture>();
            picture->set_width(100);
            picture->set_height(100);
            // The argument equals the level's buildIndex in the table (1 to 5), while the object's
            // name equals its sceneName; PaintedEntries recognises entries by that name.
            entryObject->AddComponent<ThumbnailWidget>()->argument = i;
            const Ref<LevelCarouselEntry> entry = entryObject->AddComponent<LevelCarouselEntry>();
            entry->thumbnail = picture;
            entries.push_back(entry);
        }
        centre = gridObject->AddComponent<UICenterOnChild>();
        carousel = screenObject->AddComponent<LevelCarouselScreen>();
        carousel->infoTween = tween;
        carousel->insightCountLabel = label;
        carousel->centerOnChild = centre;
    }
    static Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(5);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // The entries painted (their widgets drawn), by name.
    static std::vector<std::string> PaintedEntries() {
        // The list is rebuilt first, otherwise the commands could describe the state before the
        // last change. What counts is that an entry has a draw command, not that it lies inside
        // the clip: four entries at a cell width of 120 need more than the 300 of the clip region,
        // yet all four are expected.
        WidgetDrawList::Rebuild();
        std::vector<std::string> names;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.widget) {
                const std::string name = c.widget->gameObject()->name();
                // Two characters starting with 'L' fit L1 to L5 and pass over "Count" and "View".
                // A tenth level, "L10", would be missed. Names come out in draw order, and the
                // tests compare that order too.
                if (name.size() == 2 && name[0] == 'L') names.push_back(name);
            }
        return names;
    }

    Ref<GameObject> screenObject;
    Ref<UILabel> label;
    Ref<TweenAlpha> tween;
    Ref<UICenterOnChild> centre;
    Ref<LevelCarouselScreen> carousel;
    // Zero-based: entries[i] belongs to level i + 1, so entries[3] is L4.
    std::vector<Ref<LevelCarouselEntry>> entries;
};

TEST_F(LevelCarouselTest, OnlyUnlockedLevelsShowAndTheLastOneIsCentred) {
    Build();
    screenObject->SetActive(true);
    Step(5);
    EXPECT_TRUE(entries[0]->gameObject()->activeSelf());
    EXPECT_TRUE(entries[1]->gameObject()->activeSelf());
    EXPECT_FALSE(entries[2]->gameObject()->activeSelf());
    EXPECT_TRUE(entries[3]->gameObject()->activeSelf());
    EXPECT_FALSE(entries[4]->gameObject()->activeSelf());
    EXPECT_EQ(PaintedEntries(), (std::vector<std::string>{"L1", "L2", "L4"}));
    // L4 and not L5: the carousel centres the last unlocked level, not the last child of the grid.
    EXPECT_EQ(centre->centeredObject(), entries[3]->gameObject());
}

TEST_F(LevelCarouselTest, NothingUnlockedCentresNothing) {
    // Takes back the unlocks of SetUp before the screen is first enabled, so the carousel meets an
    // empty selection.
    saves->LockAllLevels();
    Build();
    screenObject->SetActive(true);
    Step(5);
    EXPECT_TRUE(PaintedEntries().empty());
    EXPECT_FALSE(centre->centeredObject());
}

TEST_F(LevelCarouselTest, TheSelectedLevelShowsItsFoundOfTotalInsights) {
    // All three ids occur in the itemList of L2, which has seven, hence "3 / 7". The ids are not
    // in ascending order here, and the count does not depend on it.
    store->SetValue(SaveGameManager::KeyUnlockedInsights, std::string("2,21,3"));
    Build();
    screenObject->SetActive(true);
    Step(3);
    carousel->SelectLevel(2);
    Step(30);
    EXPECT_EQ(label->text(), "3 / 7 INSIGHTS");
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 1.0f);
    // A level without insights: the text hides and stays hidden.
    carousel->SelectLevel(1);
    Step(30);
    // The label keeps the text of L2 because only the fade is run back; the tween factor, not the
    // text, tells whether the count is showing.
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.0f);
    EXPECT_EQ(label->text(), "3 / 7 INSIGHTS");
}

TEST_F(LevelCarouselTest, ReEnabledAfterAnUnlockTheNewLevelIsShownAndCentred) {
    Build();
    screenObject->SetActive(true);
    Step(5);
    screenObject->SetActive(false);
    // Unlocked while the screen is off, so the entry can turn up only through the second enabling.
    // Id 15 is L5, or entries[4].
    saves->UnlockLevel("15");
    screenObject->SetActive(true);
    Step(5);
    EXPECT_TRUE(entries[4]->gameObject()->activeSelf());
    EXPECT_EQ(centre->centeredObject(), entries[4]->gameObject());
    EXPECT_EQ(PaintedEntries(), (std::vector<std::string>{"L1", "L2", "L4", "L5"}));
}

}  // namespace
