/*
 * Tests flags stored in the player preferences, the catalog that groups them by class, and the
 * developer panel that shows one row per group. The key is the class name, so every instance of a
 * class reads and writes one stored value, while the group still counts each holder. A row
 * compares the sum of the counted values with the number of holders to choose its text and enable
 * its buttons. Preferences outlive the objects of a test, so SetUp empties them. A value written
 * straight to the preferences appears in a row only after a refresh or a rebuild.
 */
#include "game/ui/widgets/PrefsFlags.h"

#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "game/frontend/menus/MenuTestSupport.h"
#include "kits/widgets/UISprite.h"

namespace {

using namespace menutest;
using kits::widgets::UIButton;
using kits::widgets::UISprite;

// A flag that counts when set; its default is 1.
class SeenFlag : public PrefsFlag {
    ENGINE_COMPONENT(SeenFlag, PrefsFlag)
public:
    int OnCleared() override { return 0; }
    // Read in place of a stored -1, so the flag counts after SetMinusOne.
    int DefaultValue() const override { return 1; }
    int CountedValue() const override { return GetValue() != 0 ? 1 : 0; }
};

class OtherFlag : public PrefsFlag {
    ENGINE_COMPONENT(OtherFlag, PrefsFlag)
public:
    // An unusual number, so that a test can see that Clear returns this result.
    int OnCleared() override { return 7; }
    int DefaultValue() const override { return 5; }
    // Only values above 0 count, so a stored -5 is present and yet not counted.
    int CountedValue() const override { return GetValue() > 0 ? 1 : 0; }
};

class PrefsFlagsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A value stored under a class name by an earlier test would otherwise be read by this
        // one.
        PlayerPrefs::DeleteAll();
    }
    template <class Flag>
    Ref<Flag> FlagOn(const std::string& name, bool active = true) {
        const Ref<GameObject> go = Node(menuRoot, name);
        // Set before the flag is added, so a flag on an inactive object is inactive from the
        // start.
        go->SetActive(active);
        return go->AddComponent<Flag>();
    }
    // The developer panel: a row template (name and count labels, clear and default buttons
    // with sprites) and a grid for the rows.
    Ref<GameObject> PanelPrefab() {
        const Ref<GameObject> go = Node(Prefabs(), "Flags");
        go->AddComponent<UIPanel>();
        const Ref<PrefsFlagPanel> panel = go->AddComponent<PrefsFlagPanel>();
        panel->RowContainer = Node(go, "Rows")->AddComponent<UIGrid>();
        panel->RowContainer->arrangement = kits::widgets::GridArrangement::Vertical;
        // The template stands beside the panel and not inside its grid, so the grid's child count
        // is the number of rows.
        const Ref<GameObject> row = Node(Prefabs(), "Row");
        const Ref<PrefsFlagGroupView> view = row->AddComponent<PrefsFlagGroupView>();
        view->NameLabel = Node(row, "Name")->AddComponent<UILabel>();
        view->CountLabel = Node(row, "Count")->AddComponent<UILabel>();
        for (const std::string name : {"Clear", "Default"}) {
            const Ref<GameObject> button = Node(row, name);
            button->AddComponent<UISprite>()->set_touchable(true);
            (name == "Clear" ? view->ClearButton : view->DefaultButton) = button->AddComponent<UIButton>();
        }
        panel->RowTemplate = row;
        return go;
    }
};

TEST_F(PrefsFlagsTest, NoFlagsGiveNoGroupsAndNoRows) {
    PrefsFlagCatalog catalog;
    // A new catalog holds nothing until BuildGroups is called. Building with no flags still counts
    // as built.
    EXPECT_FALSE(catalog.get_Built());
    EXPECT_TRUE(catalog.BuildGroups().empty());
    EXPECT_TRUE(catalog.get_Built());
    const Ref<MenuPanel> panel = Open(PanelPrefab());
    Step();
    // With no flags the panel opens empty, and not even the template's labels are painted.
    EXPECT_EQ(panel->GetComponent<PrefsFlagPanel>()->RowContainer->transform()->childCount(), 0);
    EXPECT_TRUE(PaintedTexts().empty());
}

TEST_F(PrefsFlagsTest, StoredValuesReadZeroWhenAbsentAndTheDefaultForMinusOne) {
    const Ref<OtherFlag> flag = FlagOn<OtherFlag>("Other");
    EXPECT_EQ(flag->get_Key(), "OtherFlag");
    // Without a stored value the flag reads 0, not its default of 5. The default appears only when
    // -1 is stored.
    EXPECT_EQ(flag->GetValue(), 0);
    EXPECT_EQ(flag->SetMinusOne(), 5);
    // The preferences keep the -1 itself. It is turned into 5 on each read, while any other value,
    // such as 3, is read as it stands.
    EXPECT_EQ(PlayerPrefs::GetInt("OtherFlag"), -1);
    EXPECT_EQ(flag->GetValue(), 5);
    PlayerPrefs::SetInt("OtherFlag", 3);
    EXPECT_EQ(flag->GetValue(), 3);
    // Clear removes the key altogether and returns the result of OnCleared.
    EXPECT_EQ(flag->Clear(), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("OtherFlag"));
}

TEST_F(PrefsFlagsTest, InstancesOfAClassShareOneValueAndEveryHolderCounts) {
    const Ref<SeenFlag> a = FlagOn<SeenFlag>("Seen A");
    const Ref<OtherFlag> other = FlagOn<OtherFlag>("Other");
    const Ref<SeenFlag> b = FlagOn<SeenFlag>("Seen B", false);  // an inactive object
    // A flag inside a loaded prefab template, never instantiated, must be found and counted too.
    const Ref<GameObject> prefab = Prefabs::LoadTemplate(R"({"objects": [{"id": 1, "name": "Card", "components": [{"type": "SeenFlag"}]}]})",
                                                         "Card.prefab.json");
    PrefsFlagCatalog catalog;
    const auto& groups = catalog.BuildGroups();
    ASSERT_EQ(groups.size(), 2u);
    // In the order the engine's search first meets each class.
    const std::string first = Resources::FindObjectsOfTypeAll<PrefsFlag>()[0]->get_Key();
    EXPECT_EQ(groups[0]->DisplayName(), first);
    // Reads the catalog's groups afresh on each call, so after a second build it returns the new
    // group. It gives null when no group has the name.
    const auto named = [&](const std::string& name) {
        for (const auto& g : catalog.get_Groups())
            if (g->DisplayName() == name) return g;
        return std::shared_ptr<PrefsFlagGroup>();
    };
    const std::shared_ptr<PrefsFlagGroup> seen = named("SeenFlag");
    ASSERT_TRUE(seen && named("OtherFlag"));
    EXPECT_EQ(seen->Count(), 3);  // the active, the inactive and the prefab's
    EXPECT_EQ(named("OtherFlag")->Count(), 1);
    a->SetMinusOne();
    // The -1 was written through a, but b shares the key and so reads the default 1 as well.
    EXPECT_EQ(b->GetValue(), 1);
    // Each of the three holders counts 1 for the one shared value, so the sum equals Count().
    EXPECT_EQ(seen->SumValues(), 3);
    int changed = 0;
    seen->Changed += [&] { ++changed; };
    seen->ClearAll();
    // Clearing three holders reports one change for the group, not one per holder.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(a->GetValue(), 0);
    EXPECT_EQ(b->GetValue(), 0);
    // A new build makes new groups.
    catalog.BuildGroups();
    // seen still holds the old group, so the two pointers can be compared and cannot share an
    // address by chance.
    EXPECT_NE(named("SeenFlag"), seen);
    EXPECT_EQ(named("SeenFlag")->Count(), 3);
    (void)other;
    (void)prefab;
}

TEST_F(PrefsFlagsTest, ARowShowsTheCountTextAndTheButtonsOfItsGroup) {
    for (const std::string name : {"One", "Two", "Three"}) FlagOn<SeenFlag>(name);
    // The one value under the shared key decides all three.
    struct Case {
        int value;
        std::string text;
        bool clear, reset;
    } cases[] = {
        {0, "none of 3", true, false},
        {1, "all 3", false, true},
        {-1, "all 3", false, true},  // the default
    };
    const Ref<MenuPanel> panel = Open(PanelPrefab());
    const Ref<PrefsFlagPanel> flags = panel->GetComponent<PrefsFlagPanel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetInt("SeenFlag", c.value);
        // The value was written past the panel, so the rows have to be built again to show it.
        flags->Rebuild();
        Step();
        ASSERT_EQ(flags->RowContainer->transform()->childCount(), 1);
        const Ref<PrefsFlagGroupView> row = flags->RowContainer->transform()->GetChild(0)->GetComponent<PrefsFlagGroupView>();
        EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"SeenFlag", c.text}));
        EXPECT_EQ(row->ClearButton->isEnabled(), c.clear);
        EXPECT_EQ(row->DefaultButton->isEnabled(), c.reset);
    }
}

// Counts one when its own object is named "counted": a group whose sum lies between 0 and N.
class PartFlag : public PrefsFlag {
    // The shared key gives every holder the same value, so a sum in between needs a count that
    // depends on the object.
    ENGINE_COMPONENT(PartFlag, PrefsFlag)
public:
    int OnCleared() override { return 0; }
    int DefaultValue() const override { return 0; }
    int CountedValue() const override { return gameObject()->name() == "counted" ? 1 : 0; }
};

TEST_F(PrefsFlagsTest, ASumBetweenNoneAndAllShowsBothAndEnablesBothButtons) {
    FlagOn<PartFlag>("counted");
    FlagOn<PartFlag>("a");
    FlagOn<PartFlag>("b");
    const Ref<MenuPanel> panel = Open(PanelPrefab());
    Step();
    // One object is named "counted" and two are not, so the sum is 1 of 3: below the count and
    // above 0, which enables both buttons.
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"PartFlag", "1 of 3"}));
    const Ref<PrefsFlagGroupView> row =
        panel->GetComponent<PrefsFlagPanel>()->RowContainer->transform()->GetChild(0)->GetComponent<PrefsFlagGroupView>();
    EXPECT_TRUE(row->ClearButton->isEnabled());
    EXPECT_TRUE(row->DefaultButton->isEnabled());
}

TEST_F(PrefsFlagsTest, TheRowsButtonsClearAndResetTheGroupAndTheRowFollows) {
    FlagOn<OtherFlag>("One");
    FlagOn<OtherFlag>("Two");
    // A stored 0 is not the same as a missing key, though both read 0. It lets the test see the
    // key disappear later.
    PlayerPrefs::SetInt("OtherFlag", 0);
    const Ref<MenuPanel> panel = Open(PanelPrefab());
    const Ref<PrefsFlagPanel> flags = panel->GetComponent<PrefsFlagPanel>();
    const Ref<PrefsFlagGroupView> row = flags->RowContainer->transform()->GetChild(0)->GetComponent<PrefsFlagGroupView>();
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"OtherFlag", "none of 2"}));
    row->DefaultButton->OnClick();  // disabled: nothing to put back
    // The fallback 9 tells a stored 0 from a missing key, so this shows that the disabled button
    // left the value in place.
    EXPECT_EQ(PlayerPrefs::GetInt("OtherFlag", 9), 0);
    row->ClearButton->OnClick();
    EXPECT_FALSE(PlayerPrefs::HasKey("OtherFlag"));
    PlayerPrefs::SetInt("OtherFlag", 2);
    // The preferences were changed directly, which raises no change in the group, so the row has
    // to be told to read again.
    row->Refresh();
    Step();
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"OtherFlag", "all 2"}));
    row->DefaultButton->OnClick();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("OtherFlag"), -1);
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"OtherFlag", "all 2"}));  // the default 5 counts
    // -5 does not count, so the sum falls to 0 and the refresh enables the clear button again. At
    // "all 2" it was disabled and a click would do nothing.
    PlayerPrefs::SetInt("OtherFlag", -5);
    row->Refresh();
    row->ClearButton->OnClick();  // the group's change rewrites the row
    Step();
    EXPECT_FALSE(PlayerPrefs::HasKey("OtherFlag"));
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"OtherFlag", "none of 2"}));
    // A rebuild replaces the rows: one row per group still.
    flags->Rebuild();
    Step();
    // Counted through the container, because row refers to a row that the rebuild has replaced.
    EXPECT_EQ(flags->RowContainer->transform()->childCount(), 1);
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"OtherFlag", "none of 2"}));
}

}  // namespace
