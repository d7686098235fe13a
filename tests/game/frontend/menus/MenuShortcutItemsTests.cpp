/*
 * Tests the entries of a menu's strip: language tabs, a selector of rows and a shortcut to another
 * page. Each test builds a menu screen with one entry, completes the entry, pushes the screen on
 * the stack and steps a few frames before it sends input or calls the entry directly. Results are
 * read from the entry's index, the canvas, the stack's size and the game's options, language and
 * pause state. Tabs are added before the push, because the entry gathers its own list of them once
 * it runs.
 */
#include "game/frontend/menus/MenuShortcutItems.h"

#include <gtest/gtest.h>

#include "engine/object/Reflection.h"
#include "game/frontend/FrontEndPagesSupport.h"

using namespace game;

namespace {

// A menu screen on the canvas whose strip holds one entry of the kind under test.
class MenuItemsTest : public frontendtest::FrontEndTest {
protected:
    // Builds the screen with a one-entry strip, takes the entry from the first child of the
    // strip's content and ties it to the screen. It also sets the fixture's screen field, which
    // the test must still push.
    template <class Item>
    Ref<Item> MakeEntry(const std::string& name) {
        screen = MakeScreen<StackScreen>("Menu");
        const Ref<SnappingScrollRect> strip = Strip<Item>(screen->gameObject(), name, {0});
        const Ref<Item> item = strip->content()->transform()->GetChild(0)->gameObject()->template GetComponent<Item>();
        item->ownerScreen = screen;
        return item;
    }
    // Three language tabs (English, French, German) of 30 x 30 under the entry, side by side in a
    // toggle group, with one marker.
    void AddTabs(const Ref<TabSwitcherItem>& item) {
        item->canvasGroup = item->gameObject()->AddComponent<CanvasGroup>();
        const Ref<ToggleGroup> group = item->gameObject()->AddComponent<ToggleGroup>();
        marker = Picture(item->gameObject(), "marker");
        marker->rectTransform()->set_sizeDelta({10, 10});
        const char* codes[] = {"en", "fr", "de"};
        for (int i = 0; i < 3; ++i) {
            const Ref<Image> tab = Picture(item->gameObject(), std::string("tab") + std::to_string(i));
            tab->rectTransform()->set_sizeDelta({30, 30});
            // Centres the tabs at x = -40, 0 and 40. At 30 wide they leave gaps of 10, so the
            // marker's centre can match one tab at most.
            tab->rectTransform()->set_anchoredPosition({-40.0f + 40.0f * float(i), 0});
            const Ref<GameObject> go = tab->gameObject();
            // Inactive while it is put together, so the toggle has its group and the language
            // toggle its code and marker before either starts.
            go->SetActive(false);
            const Ref<Toggle> toggle = go->AddComponent<Toggle>();
            toggle->set_group(group);
            const Ref<LanguageToggle> language = go->AddComponent<LanguageToggle>();
            language->languageCode = codes[i];
            language->marker = marker;
            go->SetActive(true);
        }
    }
    // The tab the marker is painted on.
    static std::string MarkedTab() {
        CanvasDrawList::Build();
        const CanvasDrawCommand* m = CanvasDrawList::Find("marker");
        // An empty string means the marker is not drawn, while "none" means it is drawn but its
        // centre lies on no tab.
        if (m == nullptr) return "";
        for (int i = 0; i < 3; ++i)
            if (const CanvasDrawCommand* t = CanvasDrawList::Find("tab" + std::to_string(i));
                t && (t->rect.center() - m->rect.center()).magnitude() < 1)
                return t->name;
        return "none";
    }

    Ref<StackScreen> screen;
    Ref<Image> marker;
};

TEST_F(MenuItemsTest, ThreeTabsWrapBothWays) {
    const Ref<TabSwitcherItem> item = MakeEntry<TabSwitcherItem>("tabs");
    AddTabs(item);
    auto* pad = UseController();
    stack->Push(screen.get(), PanelAnimation::None);
    Step(3);
    ASSERT_EQ(item->tabs.size(), 3u);
    EXPECT_EQ(item->tabIndex, 0);  // English is current
    EXPECT_EQ(MarkedTab(), "tab0");
    // The button is read from the entry, so the test does not depend on which action it is set to.
    // Previous from index 0 wraps to 2, and next from 2 wraps back to 0.
    Tap(pad, {ActionId(item->previousButton)});
    EXPECT_EQ(item->tabIndex, 2);
    EXPECT_EQ(MarkedTab(), "tab2");
    Tap(pad, {ActionId(item->nextButton)});
    EXPECT_EQ(item->tabIndex, 0);
    EXPECT_EQ(MarkedTab(), "tab0");
    Tap(pad, {ActionId(item->nextButton)});
    EXPECT_EQ(item->tabIndex, 1);
    // Unlike the buttons, a direct selection does not wrap: 3 and -1 both leave index 1 as it was.
    item->SelectTab(3);  // outside: ignored
    item->SelectTab(-1);
    EXPECT_EQ(item->tabIndex, 1);
}

TEST_F(MenuItemsTest, TheCurrentLanguagesTabPlaysNoSoundAndChangesNothing) {
    const Ref<TabSwitcherItem> item = MakeEntry<TabSwitcherItem>("tabs");
    AddTabs(item);
    stack->Push(screen.get(), PanelAnimation::None);
    Step(3);
    // English is already the language, so selecting its tab must neither play the sound nor apply
    // anything.
    item->SelectTab(0);
    Step(20);
    EXPECT_EQ(Sounds(LanguageToggle::kDefaultSound), 0);
    EXPECT_EQ(options->get_Language()->languageCode, "en");
    item->SelectTab(2);
    // A selected language is applied after a short delay; 20 frames, a third of a second, are
    // enough for it to pass.
    Step(20);
    EXPECT_EQ(Sounds(LanguageToggle::kDefaultSound), 1);
    EXPECT_EQ(options->get_Language()->languageCode, "de");
}

TEST_F(MenuItemsTest, OfTwoTabsSwitchedWithinTheDelayOnlyTheOneStillOnApplies) {
    const Ref<TabSwitcherItem> item = MakeEntry<TabSwitcherItem>("tabs");
    AddTabs(item);
    stack->Push(screen.get(), PanelAnimation::None);
    Step(3);
    std::vector<std::string> loaded;
    item->SelectTab(1);
    // The French tab stays on for three frames, less than the delay, before German replaces it.
    for (int i = 0; i < 3; ++i) {  // 0.05 s
        Step();
        loaded.push_back(localisation->get_LoadedLanguage());
    }
    item->SelectTab(2);
    for (int i = 0; i < 20; ++i) {
        Step();
        // Sampled every frame, because a French load that German soon replaced would not show in
        // the final state.
        loaded.push_back(localisation->get_LoadedLanguage());
    }
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "fr"), 0);
    EXPECT_EQ(options->get_Language()->languageCode, "de");
    EXPECT_EQ(MarkedTab(), "tab2");
}

TEST_F(MenuItemsTest, ACycleSelectorStepsItsRowsAndAnEmptyOneIgnoresNavigation) {
    const Ref<CycleSelectorItem> item = MakeEntry<CycleSelectorItem>("cycle");
    item->canvasGroup = item->gameObject()->AddComponent<CanvasGroup>();
    auto* pad = UseController();
    stack->Push(screen.get(), PanelAnimation::None);
    Step(3);
    // With no rows there is nothing to move to or wrap around, so the index must stay at 0.
    pad->next.insert({ActionId(CycleSelectorItem::kNavigationAxis), -1.0f});
    Step(2);
    EXPECT_EQ(item->rowIndex, 0);
    // Three rows: the highlight (the rows' tint) moves down and wraps.
    for (int i = 0; i < 3; ++i) {
        const Ref<Image> picture = Picture(item->gameObject(), "row" + std::to_string(i));
        const Ref<MenuRowBase> row = picture->gameObject()->AddComponent<MenuRowBase>();
        row->graphics = {picture};
        row->ownerScreen = screen;
        item->rows.push_back(row);
    }
    Step();
    // A highlighted row is recognised by its darker tint, with red below 0.5. A row that is not
    // drawn counts as not tinted.
    auto tinted = [](int i) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find("row" + std::to_string(i));
        return c != nullptr && c->color.r < 0.5f;
    };
    EXPECT_TRUE(tinted(0));
    // An axis value of -1 moves down the rows, from 0 to 1.
    pad->next.insert({ActionId(CycleSelectorItem::kNavigationAxis), -1.0f});
    Step(2);
    EXPECT_EQ(item->rowIndex, 1);
    EXPECT_TRUE(tinted(1));
    EXPECT_FALSE(tinted(0));
    // +1 moves up: the first push goes from row 1 to 0, and the second wraps from 0 to the last
    // row, 2.
    pad->next.insert({ActionId(CycleSelectorItem::kNavigationAxis), 1.0f});
    Step(2);
    pad->next.insert({ActionId(CycleSelectorItem::kNavigationAxis), 1.0f});
    Step(2);
    EXPECT_EQ(item->rowIndex, 2);
    EXPECT_TRUE(tinted(2));
}

TEST_F(MenuItemsTest, TheShortcutPushesItsPageOrResumesFromTheGame) {
    const Ref<PanelShortcutItem> item = MakeEntry<PanelShortcutItem>("shortcut");
    item->panelPrefab = MakeScreen<StackScreen>("Target")->gameObject();
    auto* pad = UseController();
    stack->Push(screen.get(), PanelAnimation::None);
    Step(3);
    Tap(pad, {ActionId(item->actionButton)});
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_TRUE(Shows("Target picture"));
    EXPECT_FALSE(Shows("Menu picture"));
    // Takes the target page off again, so the menu is the one page left when the second half
    // begins.
    stack->Pop(PanelAnimation::None);
    Step(2);
    // With the in-game menu widget open: the game resumes and the top page goes.
    const Ref<GameObject> widget = GameObject::Create("Menu widget");
    widget->SetActive(false);
    // Sets the prefab through reflection, by the field's name. The cast relies on the field being
    // a Ref<GameObject>, and a renamed field would leave the prefab unset.
    for (const FieldInfo& f : Reflection::Fields(*ui))
        if (f.name == "menuWidgetPrefab") *static_cast<Ref<GameObject>*>(f.ptr) = widget;
    ui->AddMenuWidget();
    ASSERT_TRUE(ui->get_MenuWidgetShown());
    manager->SetPaused(true, true);
    Step();
    ASSERT_TRUE(manager->IsPaused());
    // The entry that pushed a page before now finds the menu widget shown, so it unpauses the game
    // and pops the menu. The count falls from 1 to 0, where another push would have made it 2.
    item->Activate();
    Step(2);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_FALSE(Shows("Menu picture"));
}

TEST_F(MenuItemsTest, TheTouchControllerReachesNoEntryButton) {
    const Ref<PanelShortcutItem> item = MakeEntry<PanelShortcutItem>("shortcut");
    item->panelPrefab = MakeScreen<StackScreen>("Target")->gameObject();
    auto* touch = UseController<screentest::ScriptedTouch>();
    stack->Push(screen.get(), PanelAnimation::None);
    Step(3);
    // The action that pushes the target page from a pad does nothing from the touch controller, so
    // the menu stays alone on the stack.
    Tap(touch, {ActionId(item->actionButton)});
    EXPECT_EQ(stack->Count(), 1);
}

}  // namespace
