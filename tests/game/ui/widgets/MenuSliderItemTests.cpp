/*
 * Tests a menu entry that wraps a slider: its steps, its percent text, its colours and the sound
 * it makes. Steps arrive by message, by direct call or through the panel's keys, change the
 * slider's value, and reach the text and the click sound through the slider's change callback. A
 * value set without notifying bypasses that callback and appears only when a countdown of three
 * frames runs out. Results are read mostly from what is painted, so items left over from an
 * earlier case would disturb later checks.
 */
#include "game/ui/widgets/MenuSliderItem.h"

#include <gtest/gtest.h>

#include "game/frontend/menus/MenuTestSupport.h"
#include "kits/widgets/UIProgressBar.h"
#include "kits/widgets/UISprite.h"

namespace {

using namespace menutest;
using kits::widgets::TweenColor;
using kits::widgets::UISlider;
using kits::widgets::UISprite;

class MenuSliderItemTest : public MenuTest {
protected:
    // A slider entry: title, value text and a slider whose bar and backdrop are sprites; each
    // of the four carries a colour tween.
    Ref<MenuSliderItem> Item(int steps, float value = 0.0f, const std::string& title = "Music") {
        const Ref<GameObject> go = Node(menuRoot, title + " slider");
        const Ref<MenuSliderItem> item = go->AddComponent<MenuSliderItem>();
        item->titleLabel = Node(go, title + " title")->AddComponent<UILabel>();
        item->titleLabel->set_text(title);
        item->valueLabel = Node(go, title + " value")->AddComponent<UILabel>();
        item->valueLabel->transform()->set_localPosition(Vector3(150.0f, 0.0f, 0.0f));
        const Ref<GameObject> bar = Node(go, title + " bar");
        const Ref<UISlider> slider = bar->AddComponent<UISlider>();
        slider->backgroundWidget = Node(bar, title + " track")->AddComponent<UISprite>();
        slider->foregroundWidget = Node(bar, title + " fill")->AddComponent<UISprite>();
        // With n steps the slider moves by 1 / (n - 1), so 11 steps give 0.1 and 5 steps give
        // 0.25.
        slider->numberOfSteps = steps;
        // Set without notifying, so building an item neither clicks nor writes the text.
        slider->Set(value, false);
        item->slider = slider;
        item->highlightColour = Color::red;
        for (const Ref<GameObject>& tinted : {item->titleLabel->gameObject(), item->valueLabel->gameObject(),
                                               slider->backgroundWidget->gameObject(), slider->foregroundWidget->gameObject()}) {
            const Ref<TweenColor> tween = tinted->AddComponent<TweenColor>();
            tween->duration = 0.1f;
            // The tweens start switched off, so no colour moves until the item changes its
            // highlight or its disabled state.
            tween->set_enabled(false);
        }
        return item;
    }
    // Gives red and green cut, not rounded, to two decimals, so 0.3 reads "0.30". Blue is left
    // out, and a text that is not painted gives "none".
    static std::string PaintedColour(const std::string& text) {
        const WidgetDrawCommand* c = Painted(text);
        if (c == nullptr) return "none";
        return std::to_string(c->color.r).substr(0, 4) + " " + std::to_string(c->color.g).substr(0, 4);
    }
};

TEST_F(MenuSliderItemTest, StepsMoveByOneSliderStepWithinTheBar) {
    // At either end the value is held within 0 to 1, and a step that changes nothing makes no
    // sound. With one step or none there is no step size, as 1 / (n - 1) would divide by zero or
    // turn negative.
    struct Case {
        int steps;
        float start;
        bool up;
        float value;
        std::string shown;
        bool changed;
    } cases[] = {
        {11, 0.0f, true, 0.1f, "10%", true},
        {11, 0.0f, false, 0.0f, "0%", false},  // down at 0 stays
        {11, 1.0f, true, 1.0f, "100%", false},
        {5, 0.5f, false, 0.25f, "25%", true},
        {1, 0.5f, true, 0.5f, "50%", false},  // fewer than two steps: no step
        {0, 0.5f, false, 0.5f, "50%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.steps << " steps from " << c.start);
        const Ref<MenuSliderItem> item = Item(c.steps, c.start);
        Step();  // its start (the slider's start shows the value)
        // Drops whatever sounded during the start, so that only the step itself is counted.
        cues.clear();
        if (c.up) item->SendMessage(MenuPanel::kIncreaseMessage);
        else item->SendMessage(MenuPanel::kDecreaseMessage);
        Step();
        EXPECT_NEAR(item->slider->value(), c.value, 1e-5f);
        EXPECT_TRUE(Visible(c.shown));
        EXPECT_EQ(cues.size(), c.changed ? 1u : 0u);  // a change clicks
        // Destroyed at once, because the last two cases both show "50%" and a surviving item would
        // satisfy the next check.
        GameObject::DestroyImmediate(item->gameObject());
    }
}

TEST_F(MenuSliderItemTest, PercentsRoundHalvesToEven) {
    struct Case {
        // The four eighths are exact in binary, so they give true halves: 12.5 goes down to 12 and
        // 37.5 up to 38. Rounding halves upwards would give 13% and 63% for the first and third.
        float value;
        std::string text;
    } cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {0.875f, "88%"}, {0.5f, "50%"}, {1.0f, "100%"}};
    // Made with zero steps, so that values off any step grid, such as 0.125, can be set.
    const Ref<MenuSliderItem> item = Item(0, 0.0f);
    Step();
    for (const Case& c : cases) {
        item->slider->set_value(c.value);
        Step();
        EXPECT_TRUE(Visible(c.text)) << c.text;
        // The text is checked twice, as painted after a change of the slider and as returned by
        // the static function.
        EXPECT_EQ(MenuSliderItem::PercentText(c.value), c.text);
    }
}

TEST_F(MenuSliderItemTest, ADisabledItemNeitherStepsNorTakesTheHighlightColour) {
    const Ref<MenuSliderItem> on = Item(11, 0.5f, "Music");
    const Ref<MenuSliderItem> off = Item(11, 0.5f, "Voices");
    off->SetDisabled(true);
    Step();
    // StepUp is called directly, so the item itself must refuse the step while disabled.
    off->StepUp();
    EXPECT_NEAR(off->slider->value(), 0.5f, 1e-5f);
    on->SetHighlighted(true);
    off->SetHighlighted(true);
    // The colours pass through tweens of duration 0.1, so they are read only after settling.
    Settle();
    EXPECT_EQ(PaintedColour("Music"), "1.00 0.00");
    // A disabled item darkens from 0.50 to 0.30 when highlighted and never takes the red of
    // highlightColour.
    EXPECT_EQ(PaintedColour("Voices"), "0.30 0.30");
    // Only the enabled item takes the shadow; highlight off drops it.
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"Music", "50%"}));
    on->SetHighlighted(false);
    off->SetHighlighted(false);
    Settle();
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(PaintedColour("Music"), "1.00 1.00");
    EXPECT_EQ(PaintedColour("Voices"), "0.50 0.50");
}

TEST_F(MenuSliderItemTest, TheTextFollowsTheValueThreeFramesAfterStartEnableOrARequest) {
    const Ref<MenuSliderItem> item = Item(11, 0.3f);
    // Set without notifying, as the options do, after `passed` frames of the countdown.
    const auto expectShownAfter = [&](float value, const std::string& text, int passed = 0) {
        item->slider->Set(value, false);
        // The text must be absent in every frame before the third and present in the third. With
        // passed = 1 the loop covers frames 2 and 3 only.
        for (int frame = passed + 1; frame <= 3; ++frame) {
            Step();
            EXPECT_EQ(Visible(text), frame == 3) << text << " in frame " << frame;
        }
    };
    Step();  // the start: the slider shows its value itself
    EXPECT_TRUE(Visible("30%"));
    expectShownAfter(0.4f, "40%", 1);  // the rest of the start's countdown
    // A request starts a full countdown of three frames, so the default passed = 0 applies.
    item->RequestRefresh();
    expectShownAfter(0.6f, "60%");
    // Switching the component off and on starts the countdown again, just as a request does.
    item->set_enabled(false);
    item->set_enabled(true);
    expectShownAfter(0.8f, "80%");
    // Disabled and enabled again, the change callback is in the slider's list once.
    EXPECT_EQ(item->slider->onChange.size(), 1u);
    cues.clear();
    item->StepUp();
    // Exactly one click: a callback registered a second time on enabling would have sounded twice.
    EXPECT_EQ(cues, std::vector<std::string>{MenuSliderItem::kClickSound});
    // Disabled, changes reach it no more.
    item->set_enabled(false);
    EXPECT_EQ(item->slider->onChange.size(), 0u);
}

TEST_F(MenuSliderItemTest, ThePanelStepsItsSelectedSliderByKeys) {
    const Ref<GameObject> prefab = PanelPrefab("Sliders", {});
    const Ref<GameObject> grid = prefab->GetComponentInChildren<UIGrid>(true)->gameObject();
    const Ref<MenuSliderItem> item = Item(11, 0.5f);
    // The item is placed in the prefab's grid before the panel is opened, so the panel takes it up
    // as its entry 0.
    item->transform()->SetParent(grid->transform(), false);
    const Ref<MenuPanel> panel = Open(prefab);
    const Ref<MenuSliderItem> shown = panel->GetItemComponent<MenuSliderItem>(0);
    ASSERT_TRUE(shown);
    Press(InputAction::MenuRight);
    Press(InputAction::MenuRight);
    // Two presses of one step each: 0.5 + 2 * 0.1 = 0.7.
    EXPECT_NEAR(shown->slider->value(), 0.7f, 1e-5f);
    EXPECT_TRUE(Visible("70%"));
}

}  // namespace
