/*
 * Tests the small components that turn a touch or a centred carousel element into a selection on
 * the menu panel around them. Each test builds a prefab panel of three entries, puts a relay on or
 * under the second one, opens the panel and calls the relay directly. The outcome is read from the
 * panel's selection index, from a count of default actions, from the step messages an entry
 * received and from the highlighted texts. A freshly opened panel has entry 0 selected, so a relay
 * that works moves the index to 1.
 */
#include "game/ui/widgets/MenuItemRelays.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/frontend/menus/MenuTestSupport.h"
#include "game/ui/widgets/MenuSliderItem.h"

namespace {

using namespace menutest;

// Records the decrease and increase messages its entry receives.
class StepProbe : public MonoBehaviour {
    ENGINE_COMPONENT(StepProbe, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        // Registers the handlers under the panel's own message names, so a message sent by name to
        // the entry ends up in log.
        r.Method(MenuPanel::kDecreaseMessage, &StepProbe::Previous);
        r.Method(MenuPanel::kIncreaseMessage, &StepProbe::Next);
    }
    void Previous() { log.push_back("down"); }
    void Next() { log.push_back("up"); }
    std::vector<std::string> log;
};

class MenuItemRelaysTest : public MenuTest {
protected:
    // Counts error entries whose text matches exactly, so a message that names the wrong object is
    // not counted.
    static int Errors(const std::string& message) {
        int n = 0;
        for (const LogEntry& e : Debug::Entries())
            if (e.type == LogType::Error && e.message == message) ++n;
        return n;
    }
    // A panel of three button entries (default action) with the given relay under the second.
    // On the entry itself, or on a touch area under it.
    template <class Relay>
    Ref<Relay> PanelWithRelay(const std::function<void(GameObject& secondEntry)>& shape = {}, bool onEntry = false) {
        const Ref<GameObject> prefab = PanelPrefab("Relays", {"One", "Two", "Three"}, {MenuCommand(20), MenuCommand(20), MenuCommand(20)});
        // The default action of the three buttons lands in this probe, which tells an activated
        // entry from one that was merely selected.
        prefab->AddComponent<DefaultActionProbe>();
        const Ref<GameObject> second = prefab->GetComponentInChildren<UIGrid>(true)->transform()->GetChild(1)->gameObject();
        // The entry gets its extra components while it is still part of the prefab, before the
        // relay is added and the panel opened.
        if (shape) shape(*second);
        (onEntry ? second : Node(second, "Touch area"))->template AddComponent<Relay>();
        panel = Open(prefab);
        // The relay is looked up again through the opened panel's second item, so that the test
        // acts on the one the panel works with.
        return panel->items[1]->GetComponentInChildren<Relay>();
    }
    Ref<MenuPanel> panel;
};

TEST_F(MenuItemRelaysTest, ATouchOnASelectableElementSelectsAndActivatesIt) {
    const Ref<MenuItemSelectable> relay = PanelWithRelay<MenuItemSelectable>({}, true);
    // While not selectable, the relay must neither select nor activate and must log nothing. The
    // log size taken here proves the silence.
    relay->set_Selectable(false);
    const size_t logged = Debug::Entries().size();
    relay->Select();
    Step();
    EXPECT_EQ(panel->GetSelectionIndex(), 0);
    EXPECT_EQ(panel->GetComponent<DefaultActionProbe>()->count, 0);
    EXPECT_EQ(Debug::Entries().size(), logged);  // ignored silently
    relay->set_Selectable(true);
    relay->Select();
    Step();
    EXPECT_EQ(panel->GetSelectionIndex(), 1);
    EXPECT_EQ(panel->GetComponent<DefaultActionProbe>()->count, 1);
}

TEST_F(MenuItemRelaysTest, RelaysWithoutTheirPanelOrEntryLogAndIgnoreTheTouch) {
    const Ref<GameObject> loose = Node(menuRoot, "Loose");
    loose->AddComponent<MenuItemSelectable>()->Select();
    loose->AddComponent<OptionStepButton>()->Press();
    loose->AddComponent<SliderSelectOnTouch>()->Press();
    // All three kinds of relay log the same text followed by their object's name, so three relays
    // on "Loose" give three equal errors.
    EXPECT_EQ(Errors(std::string(MenuItemSelectable::kNoPanelError) + "Loose"), 3);
    // This relay has a panel, but its entry carries no option selector. The error names the
    // relay's own object, "Touch area", and the selection stays at 0.
    const Ref<OptionStepButton> step = PanelWithRelay<OptionStepButton>();
    step->Press();
    EXPECT_EQ(Errors(std::string(OptionStepButton::kNoOptionError) + "Touch area"), 1);
    EXPECT_EQ(panel->GetSelectionIndex(), 0);
}

TEST_F(MenuItemRelaysTest, StepButtonsSelectTheSelectorAndStepByMode) {
    // Mode 0 selects the entry and sends one decrease, mode 1 selects it and sends one increase.
    // With mode 2 the press neither selects nor sends anything.
    struct Case {
        int mode;
        int selected;
        std::vector<std::string> sent;
    } cases[] = {{0, 1, {"down"}}, {1, 1, {"up"}}, {2, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const Ref<OptionStepButton> relay = PanelWithRelay<OptionStepButton>([](GameObject& entry) {
            // The selector has to be on the entry, as a press without one ends in the error
            // checked in the previous test.
            entry.AddComponent<OptionsMenu>();
            entry.AddComponent<StepProbe>();
        });
        relay->Mode = c.mode;
        relay->Press();
        Step();
        EXPECT_EQ(panel->GetSelectionIndex(), c.selected);
        EXPECT_EQ(panel->items[1]->GetComponent<StepProbe>()->log, c.sent);
        // The selection is what the panel paints highlighted.
        EXPECT_EQ(Highlighted(), std::vector<std::string>{c.selected == 1 ? "Two" : "One"});
        // Each case needs a new panel with entry 0 selected. If the panel of mode 1 stayed, its
        // selection and its highlighted text would spoil the checks for mode 2.
        GameObject::DestroyImmediate(panel->gameObject());
        MenuPanel::ResetClassState();
    }
}

TEST_F(MenuItemRelaysTest, ATouchOnASliderSelectsItsEntry) {
    // The slider item sits on the entry and the relay on a touch area below it, so the relay has
    // to find its entry upwards.
    const Ref<SliderSelectOnTouch> relay = PanelWithRelay<SliderSelectOnTouch>([](GameObject& entry) { entry.AddComponent<MenuSliderItem>(); });
    relay->Press();
    Step();
    EXPECT_EQ(panel->GetSelectionIndex(), 1);
    EXPECT_EQ(panel->GetComponent<DefaultActionProbe>()->count, 0);  // selected, not activated
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Two"});
}

TEST_F(MenuItemRelaysTest, TheCentredElementIsSelectedOnceInTheNextUpdate) {
    const Ref<GameObject> prefab = PanelPrefab("Carousel", {"One", "Two", "Three"}, {MenuCommand(20), MenuCommand(20), MenuCommand(20)});
    Node(prefab, "Centre")->AddComponent<kits::widgets::UICenterOnChild>();
    prefab->AddComponent<CenteredItemSelector>();
    panel = Open(prefab);
    const Ref<CenteredItemSelector> selector = panel->GetComponent<CenteredItemSelector>();
    const Ref<kits::widgets::UICenterOnChild> centre = panel->GetComponentInChildren<kits::widgets::UICenterOnChild>();
    ASSERT_EQ(selector->Panel, panel);
    // The selector is disabled while it has nothing to select. The same is checked again after the
    // pending selection has been carried out.
    EXPECT_FALSE(selector->enabled());
    // A then B within one frame: only B, in the next update.
    centre->onCenter(panel->items[0]);
    centre->onCenter(panel->items[2]);
    // Both calls were made within one frame and the index is still 0: centring only notes the
    // element, and the update does the selecting.
    EXPECT_EQ(panel->GetSelectionIndex(), 0);
    Step();
    EXPECT_EQ(panel->GetSelectionIndex(), 2);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Three"});
    EXPECT_FALSE(selector->enabled());
    // The same element centred again selects nothing anew.
    panel->SelectIndex(1);
    centre->onCenter(panel->items[2]);
    Step();
    EXPECT_EQ(panel->GetSelectionIndex(), 1);
}

}  // namespace
