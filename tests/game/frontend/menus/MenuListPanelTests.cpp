// The descriptor-built menu panel: sizes from the screen, the entries its descriptors build or
// leave out, the statistics it paints, and the generated insight and level lists.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "game/core/GameManager.h"
#include "game/state/Insight.h"
#include "game/frontend/menus/MenuListPanel.h"
#include "game/state/ZoneManager.h"
#include "kits/widgets/UISprite.h"
#include "support/EngineFixture.h"

namespace {

using namespace menutest;

// Uses the same string as text and as key, so a test can look for an entry by one name both in the
// descriptors and on the screen. The numbers in flags are flag indexes, each switched on; the rest
// keep their defaults.
MenuItemInfo Info(const std::string& text, int command, int order = 0, std::vector<int> flags = {}) {
    MenuItemInfo info;
    info.text = text;
    info.textKey = text;
    info.command = MenuCommand(command);
    info.order = order;
    for (int f : flags) info.SetFlag(f, true);
    return info;
}

// Build assembles a list panel under the prefabs, opens it and returns the component of the opened
// object. The tests then read its entries in two ways: items and itemInfos hold what was built,
// while configuredInfos holds what was asked for.
class MenuListPanelTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fixed starting size, so the layout does not depend on the resolution an earlier test
        // left behind.
        Screen::SetResolution(1280, 720, false);
        entryPrefab = Node(Prefabs(), "EntryPrefab");
        entryPrefab->AddComponent<kits::widgets::UISprite>();
        const Ref<ThumbnailWidget> button = entryPrefab->AddComponent<ThumbnailWidget>();
        const Ref<UILabel> label = Node(entryPrefab, "Label")->AddComponent<UILabel>();
        // The label grows with its text, so a long entry is painted whole and can be found by its
        // full string.
        label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        button->titleLabel = label;
        save = SaveGameManager::GetRegistered();
    }
    void TearDown() override {
        // The flag is static and some tests switch it off; without this the next test would run
        // with the wrong build kind.
        engine::Debug::set_isDebugBuild(true);
        MenuTest::TearDown();
    }
    Ref<MenuListPanel> Build(std::vector<MenuItemInfo> infos, bool horizontal = false) {
        const Ref<GameObject> go = Node(Prefabs(), "List");
        // The panel starts fully transparent and its fade is disabled, so the opening has to start
        // the fade before an entry can be seen.
        go->AddComponent<UIPanel>()->set_alpha(0.0f);
        const Ref<TweenAlpha> tween = go->AddComponent<TweenAlpha>();
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->duration = 0.1f;
        tween->set_enabled(false);
        const Ref<MenuListPanel> panel = go->AddComponent<MenuListPanel>();
        Node(go, "Grid")->AddComponent<UIGrid>();
        panel->itemPrefab = entryPrefab;
        panel->configuredInfos = std::move(infos);
        panel->horizontal = horizontal;
        panel->bodyLabel = Node(go, "Counter")->AddComponent<UILabel>();
        panel->bodyLabel->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        // Read from the object Open returns, not from the local panel, which belongs to the
        // prefab.
        return Open(go)->GetComponent<MenuListPanel>();
    }
    static std::vector<std::string> EntryKeys(const Ref<MenuListPanel>& panel) {
        std::vector<std::string> out;
        for (const MenuItemInfo& info : panel->itemInfos) out.push_back(info.textKey);
        return out;
    }

    Ref<GameObject> entryPrefab;
    Ref<SaveGameManager> save;
};

TEST_F(MenuListPanelTest, SizesFollowTheScreen) {
    struct Case {
        int width, height;
        bool horizontal;
        float item, cell;
    };
    // 36 is 720 / 20. The same ratio would give 60 at 1200 and 54 at 1080, where 50 is expected,
    // so the item height stops growing at 50. A vertical list uses the item height as its cell
    // height; the horizontal one takes 135, an eighth of 1080.
    const Case cases[] = {{1280, 720, false, 36.0f, 36.0f}, {1920, 1200, false, 50.0f, 50.0f}, {1920, 1080, true, 50.0f, 135.0f}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height, false);
        const Ref<MenuListPanel> panel = Build({Info("Resume", 3)}, c.horizontal);
        EXPECT_EQ(panel->get_ItemHeight(), c.item) << c.height;
        EXPECT_EQ(panel->layoutScale, c.item) << c.height;
        EXPECT_EQ(panel->get_CellHeight(), c.cell) << c.height;
        Object::Destroy(panel->gameObject());
        // The list of open panels is static, so it is emptied by hand, and the frame that follows
        // lets the destroyed panel go before the next case opens its own.
        MenuPanel::ClearOpenPanels();
        Step();
    }
}

TEST_F(MenuListPanelTest, DescriptorsBuildTheirEntriesOrAreLeftOut) {
    engine::Debug::set_isDebugBuild(false);
    // Makes a popup menu count as open, the condition under which the entry with flag 4 has to be
    // left out.
    port->popupMenuOpen = [] { return true; };
    struct Case {
        MenuItemInfo info;
        bool built;
    };
    // Apart from "Plain", each entry carries one reason to be left out. The last one has order 3,
    // which asks for a generated list, as commands 11 and 4 do in later tests; command 30 has no
    // such list, so no entry appears, not even one with its own key.
    const Case cases[] = {
        {Info("Plain", 3), true},
        {Info("Order4", 3, 4), false},
        {Info("Excluded5", 3, 0, {5}), false},
        {Info("Excluded9", 3, 0, {9}), false},
        {Info("Excluded11", 3, 0, {11}), false},
        {Info("NeedsLevels", 3, 0, {3}), false},
        {Info("NoPopup", 3, 0, {4}), false},
        {Info("NeedsCharacter", 3, 0, {8}), false},
        {Info("NeedsHud", 3, 0, {13}), false},
        {Info("UnknownList", 30, 3), false},
    };
    std::vector<MenuItemInfo> infos;
    for (const Case& c : cases) infos.push_back(c.info);
    const Ref<MenuListPanel> panel = Build(infos);
    std::vector<std::string> built;
    for (const Case& c : cases)
        if (c.built) built.push_back(c.info.textKey);
    EXPECT_EQ(EntryKeys(panel), built);
    EXPECT_TRUE(Visible("Plain"));
    EXPECT_FALSE(Visible("Order4"));
    EXPECT_EQ(panel->configuredInfos.size(), std::size(cases)) << "the configured descriptors stay";

    // A second player's entry is dimmed without one; the HUD entry shows as available once ready.
    port->hudReady = [] { return true; };
    // Flag 13 left its entry out of the first panel; now that hudReady answers true the same
    // descriptor builds one. The hook is set before Build because the decision is made while the
    // entries are built.
    const Ref<MenuListPanel> second = Build({Info("TwoPlayers", 3, 0, {14}), Info("Hud", 3, 0, {13})});
    ASSERT_EQ(second->items.size(), 2u);
    // Compared with the controller actually found, so the expectation holds with or without a
    // second controller on the machine.
    EXPECT_EQ(second->items[0]->GetComponent<ThumbnailWidget>()->locked, InputWrapper::GetSecondPlayerController() == nullptr);
    EXPECT_TRUE(second->items[1]->GetComponent<ThumbnailWidget>()->get_Available());
}

// The game manager is the level's own object (not one of the root's prefabs): an entry locked
// while the overlay shows finds it.
TEST_F(MenuListPanelTest, AnEntryIsLockedWhileTheLevelsGameManagerShowsTheOverlay) {
    const Ref<GameManager> game = GameObject::Create("Game Manager")->AddComponent<GameManager>();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        // Set before the panel is built, and a new panel is built for each value, since the lock
        // is looked at on an entry that has just been made.
        game->set_OverlayShown(shown);
        const Ref<MenuListPanel> panel = Build({Info("Overlay", 3, 0, {2})});
        ASSERT_EQ(panel->items.size(), 1u);
        EXPECT_EQ(panel->items[0]->GetComponent<ThumbnailWidget>()->locked, shown);
        Object::Destroy(panel->gameObject());
        MenuPanel::ClearOpenPanels();
        Step();
    }
}

TEST_F(MenuListPanelTest, StatisticEntriesPaintTheirNumbers) {
    save->MarkInsightViewed(SaveGameManager::kDefaultInsightA, 1.0f);
    const Ref<MenuListPanel> panel = Build({Info("stat_insights", 22), Info("stat_levels", 23), Info("stat_time", 24)});
    // The cast cuts off the fraction instead of rounding: 0.339 becomes 33. The expected text has
    // to be formed the same way as the painted one.
    const int insights = int(save->GetInsightCompletion() * 100.0f);
    const int levels = int(save->GetLevelCompletion() * 100.0f);
    // Guards the next check: if both completions were 0, a "0%" painted by the level entry would
    // pass for the insight entry.
    EXPECT_GT(insights, 0);
    EXPECT_TRUE(Visible(std::to_string(insights) + "%"));
    EXPECT_TRUE(Visible(std::to_string(levels) + "%"));
    EXPECT_TRUE(Visible(std::to_string(int(save->GetPlayTime())) + " s"));
    EXPECT_FALSE(Visible("stat_insights")) << "the number stays in place of the key's text";
}

TEST_F(MenuListPanelTest, TheInsightListShowsEveryInsightWithTheNewestSelected) {
    Screen::SetResolution(1000, 720, false);
    SaveGameManager::GetSaveStorage()->Set(SaveGameManager::KeyUnlockedInsights, SaveValue(std::string("")));
    const std::vector<InsightRecord>& catalogue = Insight::GetCatalogue();
    ASSERT_EQ(catalogue.size(), 3u);
    save->UnlockInsight(catalogue[2].Id, true, false);
    save->MarkInsightViewed(catalogue[2].Id, 0.0005f);
    save->MarkInsightViewed(catalogue[1].Id, 0.5f);
    const Ref<MenuListPanel> panel = Build({Info("Back", 8), Info("insights", 11, 3)});
    EXPECT_EQ(panel->get_CellWidth(), 400.0f) << "1000 px is no wide screen: divided by 2.5";
    ASSERT_EQ(panel->items.size(), 4u) << "the back entry and one per insight";
    // The "insights" descriptor is replaced by one descriptor per insight: Back plus three makes
    // 4, while the configured list stays at 2.
    EXPECT_EQ(panel->itemInfos.size(), panel->items.size()) << "one descriptor per entry";
    EXPECT_EQ(panel->configuredInfos.size(), 2u);
    // The two built-in insights are unlocked first: every one of the three is unlocked.
    for (size_t i = 0; i < 3; ++i) {
        // Back is items[0], so catalogue[i] stands at items[i + 1].
        const Ref<ThumbnailWidget> entry = panel->items[i + 1]->GetComponent<ThumbnailWidget>();
        EXPECT_FALSE(entry->locked) << i;
        EXPECT_EQ(entry->command, 11) << i;
        EXPECT_TRUE(Visible(catalogue[i].TitleKey)) << i;
    }
    EXPECT_TRUE(panel->items[3]->GetComponent<ThumbnailWidget>()->get_Available()) << "0.0005 is still new";
    EXPECT_FALSE(panel->items[2]->GetComponent<ThumbnailWidget>()->get_Available());
    // Counted within the generated list, without Back: 2 is catalogue[2], which is items[3] on the
    // panel.
    EXPECT_EQ(panel->defaultSelection, 2) << "the newest, among the list's entries";
    EXPECT_TRUE(Visible("3 / 3")) << "the counter";

    // Shown again: the same entries, not twice as many.
    panel->ShowContent(true);
    Step(2);
    EXPECT_EQ(panel->items.size(), 4u);
    EXPECT_EQ(panel->itemInfos.size(), 4u);
}

TEST_F(MenuListPanelTest, TheLevelListLeavesOutHiddenLockedLevelsAndSelectsTheNext) {
    Screen::SetResolution(1400, 720, false);
    ZoneManager* zones = ZoneManager::Get();
    ASSERT_NE(zones, nullptr);
    zones->get_Levels().clear();
    auto level = [](int id, const std::string& name, int build, bool visibleLocked) {
        LevelRecord r;
        r.id = id;
        r.sceneName = name;
        r.titleText = "level_" + name;
        r.buildIndex = build;
        r.listedInLevelSelect = true;
        // The flag decides whether a level is listed while it is still locked. Of the two locked
        // levels, Summit has it and Hidden does not.
        r.extraFlag = visibleLocked;
        return r;
    };
    zones->get_Levels() = {level(1, "Meadow", 1, false), level(2, "Caves", 2, false), level(3, "Summit", 3, true),
                           level(4, "Hidden", 4, false)};
    SaveGameManager::GetSaveStorage()->Set(SaveGameManager::KeyUnlockedLevels, SaveValue(std::string("1,2")));
    // Levels are named by their ids. Every unlocked level completed: the next one is the last unlocked.
    SaveGameManager::GetSaveStorage()->Set(SaveGameManager::KeyItemCompleted + "1", SaveValue(1));
    SaveGameManager::GetSaveStorage()->Set(SaveGameManager::KeyItemCompleted + "2", SaveValue(1));

    struct Case {
        bool debug;
        std::vector<std::string> shown;
    };
    // A debug build lists Hidden as well, although its flag is off; the order stays that of the
    // level table.
    const Case cases[] = {{false, {"level_Meadow", "level_Caves", "level_Summit"}},
                          {true, {"level_Meadow", "level_Caves", "level_Summit", "level_Hidden"}}};
    for (const Case& c : cases) {
        engine::Debug::set_isDebugBuild(c.debug);
        const Ref<MenuListPanel> panel = Build({Info("levels", 4, 3)});
        // 400 is 1400 / 3.5. The divisor 2.5 of the narrower screen in the insight test would give
        // 560.
        EXPECT_EQ(panel->get_CellWidth(), 400.0f);
        EXPECT_EQ(EntryKeys(panel), c.shown) << c.debug;
        // Levels 1 and 2 are both completed, so no unlocked level is left to play and the
        // selection falls on the last unlocked one, index 1. Summit, though listed after it, is
        // locked and is not chosen.
        EXPECT_EQ(panel->defaultSelection, 1) << "Caves";
        const Ref<ThumbnailWidget> summit = panel->items[2]->GetComponent<ThumbnailWidget>();
        EXPECT_FALSE(summit->contentUnlocked);
        // A locked level does not get the loading command, so choosing it cannot start the level;
        // Caves, which is unlocked, carries LoadLevel.
        EXPECT_EQ(summit->command, 20);
        EXPECT_EQ(panel->items[1]->GetComponent<ThumbnailWidget>()->command, int(MenuCommand::LoadLevel));
        EXPECT_EQ(panel->items[1]->GetComponent<ThumbnailWidget>()->argument, 2);
        EXPECT_TRUE(Visible("level_Summit"));
        Object::Destroy(panel->gameObject());
        MenuPanel::ClearOpenPanels();
        Step();
    }
}

}  // namespace

// The entries' upper-casing takes the accented Latin letters of the languages to their capitals
// and leaves capitals, other scripts and broken bytes as they are.
TEST(UpperCaseEntryText, TakesLatinLettersToTheirCapitals) {
    // The cases include letters for which the usual distance of 0x20 between small and capital
    // fails. ÷ (U+00F7) would become ×, ß has no single capital in that range, and ÿ (U+00FF) has
    // its capital far away at U+0178. The pairs ł, ń and œ lie only one code point apart. The last
    // text ends in a lead byte without its continuation, which must be kept without reading past
    // the end.
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"Français", "FRANÇAIS"},
        {"español", "ESPAÑOL"},
        {"Qualité élevée", "QUALITÉ ÉLEVÉE"},
        {"über ÿ", "ÜBER Ÿ"},
        {"œuvre ł ń", "ŒUVRE Ł Ń"},
        {"ÇÀ ÷ ß", "ÇÀ ÷ ß"},
        {"日本語", "日本語"},
        {"a\xC3", "A\xC3"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::UpperCaseEntryText(c.text), c.upper) << c.text;
}
