/*
 * Checks the option selector: which values each kind lists, which one is selected, how stepping
 * wraps and slides, and what is painted while it is locked. MakeSelector builds a selector by hand
 * and runs one frame for its start; a test then calls Configure to fill the list and Setup, Next
 * or Previous to move in it. Results are read twice, from the selector's own values and from the
 * draw list, because each value has a widget but only the selected one should be visible. The last
 * test leaves the selector and checks the save slot entries a menu panel builds.
 */
#include "game/ui/panels/OptionsMenu.h"

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "game/data/LocalisationManager.h"
#include "game/state/ZoneManager.h"
#include "kits/widgets/UIPopupList.h"

namespace {

using namespace menutest;
using kits::widgets::TweenColor;
using kits::widgets::TweenPosition;

class OptionsMenuTest : public MenuTest {
protected:
    // A selector on screen: a caption (tinted by its colour tween), a grid of 100-unit cells and
    // a value entry template (a label with its marker).
    Ref<OptionsMenu> MakeSelector(Ref<GameObject> parent = {}, std::vector<std::string> popupItems = {}) {
        const Ref<GameObject> go = Node(parent ? parent : menuRoot, "Selector");
        const Ref<OptionsMenu> selector = go->AddComponent<OptionsMenu>();
        selector->captionLabel = Node(go, "Caption")->AddComponent<UILabel>();
        selector->captionLabel->set_text("Quality");
        selector->captionLabel->transform()->set_localPosition(Vector3(-200.0f, 0.0f, 0.0f));
        selector->captionLabel->gameObject()->AddComponent<TweenColor>()->set_enabled(false);
        selector->captionLabel->GetComponent<TweenColor>()->duration = 0.1f;
        selector->valueGrid = Node(go, "Grid")->AddComponent<UIGrid>();
        selector->valueGrid->cellWidth = 100.0f;
        // The value template lies under the inactive holder, so it is not painted itself; only the
        // copies the selector puts in its grid are.
        const Ref<GameObject> entry = Node(Prefabs(), "Value template");
        entry->AddComponent<UILabel>()->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        entry->AddComponent<ValueEntryMarker>();
        selector->valueEntryPrefab = entry;
        selector->arrows = {Node(go, "Left arrow"), Node(go, "Right arrow")};
        // The popup list has to be a child before the first frame, because the selector looks for
        // it at its start. With no items none is made, and the values come from Configure instead.
        if (!popupItems.empty()) Node(go, "Popup")->AddComponent<kits::widgets::UIPopupList>()->items = popupItems;
        Step();  // its start
        return selector;
    }
    // Lists the selector's values whether painted or not; Shown gives the painted ones.
    static std::vector<std::string> Texts(const Ref<OptionsMenu>& s) {
        std::vector<std::string> out;
        for (const OptionValue& v : s->values) out.push_back(v.text);
        return out;
    }
    // The value texts painted visibly.
    static std::vector<std::string> Shown(const Ref<OptionsMenu>& s) {
        std::vector<std::string> out;
        for (const OptionValue& v : s->values)
            if (Visible(v.text) && std::find(out.begin(), out.end(), v.text) == out.end()) out.push_back(v.text);
        return out;
    }
};

TEST_F(OptionsMenuTest, KindsFillTheirValueLists) {
    const Ref<OptionsMenu> s = MakeSelector();
    struct Case {
        int kind;
        std::vector<std::string> texts;
        int selected;
        bool arrows;
    } cases[] = {
        {4, {"on", "off"}, 0, true},
        {8, {"low", "medium", "high"}, 0, true},
        {12, {"default"}, 0, false},
        {2, {"SLOT 1 (EMPTY)", "SLOT 2 (EMPTY)", "SLOT 3 (EMPTY)", "SLOT 4 (EMPTY)"}, 0, true},
        {0, {"800 x 600", "1024 x 768", "1280 x 720", "1366 x 768", "1600 x 900", "1920 x 1080"}, 2, true},
    };
    for (const Case& k : cases) {
        // One selector serves every case, so the arrows are switched on first. Otherwise the
        // arrows hidden by the one-value kind 12 could still be off when kind 2 is checked.
        for (const Ref<GameObject>& arrow : s->arrows) arrow->SetActive(true);
        s->Configure(k.kind, 30.0f);
        Settle();
        EXPECT_EQ(Texts(s), k.texts) << k.kind;
        EXPECT_EQ(s->selectedValue, k.selected) << k.kind;
        // Every value gets a widget, visible or not; the painted texts checked below must hold
        // only the selected one.
        EXPECT_EQ(s->valueWidgets.size(), k.texts.size()) << k.kind;
        EXPECT_EQ(s->arrows[0]->activeSelf(), k.arrows) << k.kind;
        EXPECT_EQ(Shown(s), (std::vector<std::string>{k.texts[size_t(k.selected)]})) << k.kind;
    }
    // The last kind configured was the resolutions, where value 2 is selected and yet value 0 is
    // on. So isOn does not mark the selection.
    EXPECT_EQ(s->values[0].isOn, 1);
    // The comma runs Configure first and then binds the reference to the current value. The
    // reference points at the freshly filled list and must not be used after another Configure.
    const OptionValue& slot = (s->Configure(2, 30.0f), s->GetCurrentValue());
    // The pointer form of any_cast gives null for a wrong type where the value form would throw,
    // so a wrong record stops the test here with a clear failure.
    ASSERT_NE(std::any_cast<SaveSlotInfo>(&slot.record), nullptr);
    // The record keeps the text in mixed case, while the value made from it is shown in capitals
    // as "SLOT 1 (EMPTY)".
    EXPECT_EQ(std::any_cast<SaveSlotInfo>(slot.record).displayText, "Slot 1 (empty)");
}

TEST_F(OptionsMenuTest, ADisplayWithOneResolutionStillShowsTwoValues) {
    DeviceProfile profile = DeviceProfile::Desktop();
    profile.resolutions = {{1280, 720, 60}};
    // The profile is set before the selector is configured, since the resolution list is taken
    // from the display at that moment.
    SystemInfo::SetProfile(profile);
    const Ref<OptionsMenu> s = MakeSelector();
    s->Configure(OptionsMenu::kResolutions, 30.0f);
    // The only resolution is listed twice. The one-value kind in the test above loses its arrows,
    // whereas this list of two keeps them, and only the first copy is on.
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"1280 x 720", "1280 x 720"}));
    EXPECT_EQ(s->values[0].isOn, 1);
    EXPECT_EQ(s->values[1].isOn, 0);
    EXPECT_TRUE(s->arrows[0]->activeSelf());
    EXPECT_TRUE(s->arrows[1]->activeSelf());
}

TEST_F(OptionsMenuTest, TheLanguageListSelectsTheCurrentLanguage) {
    LocalisationManager* loc = GameRoot::Find<LocalisationManager>();
    ASSERT_NE(loc, nullptr);
    const Ref<OptionsMenu> s = MakeSelector();
    for (const char* code : {"en", "fr"}) {
        // A language that does not load is passed over, because the selection could not follow it.
        if (!loc->LoadLanguage(code)) continue;
        s->Configure(OptionsMenu::kLanguages, 30.0f);
        ASSERT_EQ(s->values.size(), 2u);
        EXPECT_EQ(s->values[0].text, "ENGLISH");
        EXPECT_EQ(s->values[0].key, "LANG_ENGLISH");
        const int expected = std::string(code) == "en" ? 0 : 1;
        EXPECT_EQ(s->selectedValue, expected) << code;
        // The selected value's record must carry the code just loaded, which ties the index to the
        // language itself and not only to its position.
        EXPECT_EQ(std::any_cast<LanguageInfo>(s->GetCurrentValue().record).languageCode, code);
    }
}

TEST_F(OptionsMenuTest, KindsOutsideTheListsChangeNothing) {
    const Ref<OptionsMenu> s = MakeSelector();
    s->Configure(4, 30.0f);
    // Moves to the second value so that an unwanted reset to 0 would be noticed below.
    s->Setup(1);
    // One number above the known kinds and one below zero. Configure still stores the kind and the
    // entry height, but the values, the selection and the two grid children stay as kind 4 left
    // them.
    for (int kind : {16, -1}) {
        s->Configure(kind, 12.0f);
        EXPECT_EQ(s->kind, kind);
        EXPECT_EQ(s->entryHeight, 12.0f);
        EXPECT_EQ(Texts(s), (std::vector<std::string>{"on", "off"})) << kind;
        EXPECT_EQ(s->selectedValue, 1) << kind;
        EXPECT_EQ(s->valueGrid->transform()->childCount(), 2) << kind;
    }
}

TEST_F(OptionsMenuTest, TheLevelListKeepsItsSelectionUnlessItIsPastTheNewList) {
    ZoneManager* zones = ZoneManager::Get();
    ASSERT_NE(zones, nullptr);
    // The levels are replaced by three known ones, so indices and ids can be compared: index 2 is
    // id 13.
    zones->get_Levels().clear();
    for (int id : {11, 12, 13}) {
        LevelRecord level;
        level.id = id;
        level.nameText = "Level " + std::to_string(id);
        zones->get_Levels().push_back(level);
    }
    const Ref<OptionsMenu> s = MakeSelector();
    // The index is set directly, before any values exist, to show that Configure keeps it. With
    // three levels 2 is still valid; once the last is removed the count is 2, index 2 is past the
    // end, and the selection falls back to 0.
    s->selectedValue = 2;
    s->Configure(OptionsMenu::kLevels, 30.0f);
    EXPECT_EQ(s->selectedValue, 2);
    EXPECT_EQ(s->GetCurrentValue().number, 13);
    // A shorter list: the old index would lie past it, so the first level shows.
    zones->get_Levels().pop_back();
    s->Configure(OptionsMenu::kLevels, 30.0f);
    EXPECT_EQ(s->selectedValue, 0);
    EXPECT_EQ(s->GetCurrentValue().text, "Level 11");
    Settle();
    EXPECT_EQ(Shown(s), (std::vector<std::string>{"Level 11"}));
}

TEST_F(OptionsMenuTest, SetupAtTheCountSelectsTheFirstValue) {
    const Ref<OptionsMenu> s = MakeSelector();
    s->Configure(8, 30.0f);
    s->Setup(2);
    Settle();
    EXPECT_EQ(Shown(s), (std::vector<std::string>{"high"}));
    cues.clear();
    // The list has three values, so 3 is the first index past its end. It selects value 0, as a
    // wrap would, and does it silently, unlike a step by Next.
    s->Setup(3);
    Settle();
    EXPECT_EQ(s->selectedValue, 0);
    EXPECT_EQ(Shown(s), (std::vector<std::string>{"low"}));
    EXPECT_TRUE(cues.empty());  // no sound
    EXPECT_EQ(s->GetCurrentValue().index, 0);
}

// A page that sets the value already shown (as the language page does when it opens) leaves it
// where it stands, rather than one cell to the left of the row.
TEST_F(OptionsMenuTest, SetupOfTheCurrentValueKeepsItInItsPlace) {
    const Ref<OptionsMenu> s = MakeSelector();
    s->Configure(8, 30.0f);
    s->Setup(1);
    Settle();
    const Vector3 place = s->valueWidgets[1]->transform()->localPosition();
    // Set twice more, so that a shift which builds up with each call is caught as well as one that
    // happens once.
    for (int again = 0; again < 2; ++again) {
        s->Setup(1);
        Settle();
        EXPECT_EQ(s->valueWidgets[1]->transform()->localPosition(), place) << "set again " << again + 1;
        EXPECT_EQ(Shown(s), (std::vector<std::string>{"medium"}));
    }
}

TEST_F(OptionsMenuTest, NextOnTheLastValueWrapsAndSlidesTheFirstInByOneCell) {
    const Ref<OptionsMenu> s = MakeSelector();
    s->Configure(8, 30.0f);
    s->Setup(2);
    Settle();
    // The resting place of the selected value is the reference for the slide, because the cells
    // are 100 units wide. If x were 0, the new value would run from 100 to 0 and the old one would
    // end at -100.
    const float x = s->valueWidgets[2]->transform()->localPosition().x;
    s->Next();
    EXPECT_EQ(s->selectedValue, 0);
    // The tweens are read before any frame runs, while their ends are as Next set them.
    const Ref<TweenPosition> in = s->valueWidgets[0]->GetComponent<TweenPosition>();
    const Ref<TweenPosition> out = s->valueWidgets[2]->GetComponent<TweenPosition>();
    EXPECT_FLOAT_EQ(in->from.x, x + 100.0f);  // from the right
    EXPECT_FLOAT_EQ(in->to.x, x);
    EXPECT_FLOAT_EQ(out->to.x, x - 100.0f);
    // The list was not cleared after Configure and Setup, so a single cue also shows that those
    // two made no sound.
    EXPECT_EQ(cues, (std::vector<std::string>{OptionsMenu::kStepCue}));
    Settle();
    EXPECT_EQ(Shown(s), (std::vector<std::string>{"low"}));
    EXPECT_FLOAT_EQ(s->valueWidgets[0]->transform()->localPosition().x, x);
    s->Previous();
    EXPECT_EQ(s->selectedValue, 2);
    EXPECT_FLOAT_EQ(s->valueWidgets[2]->GetComponent<TweenPosition>()->from.x, x - 100.0f);  // from the left
}

TEST_F(OptionsMenuTest, ALockedSelectorDoesNotStepAndPaintsGreyWithoutShadow) {
    const Ref<OptionsMenu> s = MakeSelector();
    s->highlightColor = Color(1.0f, 0.8f, 0.2f, 1.0f);
    s->Configure(4, 30.0f);
    s->SetHighlighted(true);
    Settle();
    const WidgetDrawCommand* caption = Painted("Quality");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->effect, 1);
    // The blue part of the highlight colour is 0.2, far from both white and the locked grey, so it
    // shows that the tint has arrived.
    EXPECT_NEAR(caption->color.b, 0.2f, 1e-3f);

    s->SetLocked(true);
    // The highlight is asked for again after locking, to show that the lock wins: the caption
    // turns to 0.3 grey and loses its shadow.
    s->SetHighlighted(true);
    Settle();
    caption = Painted("Quality");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->effect, 0);
    EXPECT_NEAR(caption->color.r, 0.3f, 1e-3f);
    EXPECT_NEAR(caption->color.g, 0.3f, 1e-3f);
    EXPECT_NEAR(caption->color.b, 0.3f, 1e-3f);
    cues.clear();
    s->Next();
    s->Previous();
    Settle();
    EXPECT_EQ(s->selectedValue, 0);
    // Next followed by Previous would return to "on" even if both had stepped, so the empty cue
    // list is what shows that neither did.
    EXPECT_TRUE(cues.empty());
    EXPECT_EQ(Shown(s), (std::vector<std::string>{"on"}));
}

TEST_F(OptionsMenuTest, APopupListWrapsItsSteps) {
    const Ref<GameObject> panelObject = Node(menuRoot, "Panel");
    const Ref<MenuPanel> panel = panelObject->AddComponent<MenuPanel>();
    const Ref<GameObject> grid = Node(panelObject, "Grid");
    grid->AddComponent<UIGrid>();
    // Configure is not called here; the three values come from the popup's items. The selector
    // lies in the panel's grid so that it counts as an entry of that panel.
    const Ref<OptionsMenu> fresh = MakeSelector(grid, {"small", "medium", "large"});
    // Its start found the popup list.
    const Ref<kits::widgets::UIPopupList> popup = fresh->GetComponentInChildren<kits::widgets::UIPopupList>();
    ASSERT_EQ(fresh->popupList, popup);
    panel->FindItemRoot();
    // From index 0 of three items one step back wraps to 2, and one step forward from there wraps
    // to 0. The popup's own value has to follow each time.
    fresh->Previous();
    EXPECT_EQ(fresh->selectedValue, 2);
    EXPECT_EQ(popup->value(), "large");
    EXPECT_EQ(fresh->GetPopupValue(), "large");
    fresh->Next();
    EXPECT_EQ(fresh->selectedValue, 0);
    EXPECT_EQ(popup->value(), "small");
    fresh->SelectByPopupValue("medium");
    EXPECT_EQ(fresh->selectedValue, 1);
    // The change selected the entry on its panel.
    EXPECT_EQ(panel->selectedIndex, 0);
}

// Runs on the plain menu fixture, as no selector is needed. The panel template starts without
// entries; BuildSaveSlotEntries makes them from itemPrefab, which is set on the template so that
// the opened copy has it too.
TEST_F(MenuTest, TheSaveSlotEntriesCarryTheirSlotAndADescriptorEach) {
    const Ref<GameObject> prefab = PanelPrefab("Slots", {});
    const Ref<GameObject> entry = Node(Prefabs(), "Slot template");
    entry->AddComponent<kits::widgets::UIWidget>();
    const Ref<ThumbnailWidget> button = entry->AddComponent<ThumbnailWidget>();
    button->titleLabel = Node(entry, "Label")->AddComponent<UILabel>();
    button->titleLabel->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
    prefab->GetComponent<MenuPanel>()->itemPrefab = entry;
    const Ref<MenuPanel> panel = Open(prefab);
    EXPECT_EQ(panel->BuildSaveSlotEntries(7), 4);
    ASSERT_EQ(panel->items.size(), 4u);
    ASSERT_EQ(panel->itemInfos.size(), 4u);
    const std::vector<SaveSlotInfo> slots = SaveGameManager::GetRegistered()->ListSlots();
    for (int i = 0; i < 4; ++i) {
        const Ref<ThumbnailWidget> slot = panel->items[size_t(i)]->GetComponent<ThumbnailWidget>();
        // Entries follow the order of ListSlots, and each takes its slot from there. Command 13 on
        // the button and LoadSaveSlot in the descriptor must agree, since both describe the same
        // entry.
        EXPECT_EQ(slot->argument, slots[size_t(i)].slot);
        EXPECT_EQ(slot->command, 13);
        EXPECT_EQ(panel->itemInfos[size_t(i)].command, MenuCommand::LoadSaveSlot);
    }
    Step();
    EXPECT_TRUE(Visible("SLOT 3 (EMPTY)"));
    // A saved slot's entry carries its number (empty slots have none).
    panel->items[2]->GetComponent<ThumbnailWidget>()->argument = 3;
    panel->selectedIndex = 2;
    // Earlier log lines are dropped, so the message searched for can only come from this
    // activation.
    Debug::ClearEntries();
    panel->ActivateSelected();
    EXPECT_NE(testsupport::LoggedText(LogType::Log).find("loading save slot 3"), std::string::npos);
    EXPECT_EQ(game->get_State(), PlayState::Playing);  // the game resumes for the load
}

}  // namespace
