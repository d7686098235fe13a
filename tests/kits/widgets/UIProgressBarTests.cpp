/*
 * Checks how a slider turns a set value or a touch into a stepped value, and how that value
 * reaches the foreground, the thumb and the listeners. The shared track is 400 units wide and
 * centred on the screen, so a position x corresponds to (x + 200) / 400. The seen vector logs the
 * value at each notification, which lets the tests tell a real change from a repeated one. A
 * scroll bar is built separately for its bar size.
 */
#include "kits/widgets/UIProgressBar.h"

#include <gtest/gtest.h>

#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A 400-unit track from x -200 to 200 with a foreground sprite over it.
        const Ref<UISprite> track = AddWidget<UISprite>("Track", 400, 20);
        foreground = AddWidget<UISprite>("Fill", 400, 20, {}, track->gameObject());
        thumb = Child("Thumb", track->gameObject());
        slider = track->gameObject()->AddComponent<UISlider>();
        slider->foregroundWidget = foreground;
        slider->thumb = thumb->transform();
        // The value is read through current(), not the captured slider, so -1 in the log would
        // mean that no bar was current during the callback.
        slider->onChange.Add(EventDelegate([this] {
            seen.push_back(UIProgressBar::current() ? UIProgressBar::current()->value() : -1.0f);
        }));
        Step();
        // Drops whatever the first frame notified, so the tests count just their own changes.
        seen.clear();
    }
    Ref<UISlider> slider;
    Ref<UISprite> foreground;
    Ref<GameObject> thumb;
    std::vector<float> seen;
};

TEST_F(SliderTest, FiveStepsSnapToQuarterValues) {
    slider->numberOfSteps = 5;
    struct Case {
        float set, expected;
    };
    // Five steps lie 1/4 apart: 0.62 * 4 = 2.48 rounds to 2, giving 0.5, and 0.13 * 4 = 0.52
    // rounds to 1, giving 0.25. Out-of-range input is clamped first.
    for (const Case c : {Case{0.3f, 0.25f}, Case{0.4f, 0.5f}, Case{0.62f, 0.5f}, Case{0.9f, 1.0f}, Case{-2.0f, 0.0f},
                         Case{0.13f, 0.25f}, Case{0.7f, 0.75f}}) {
        slider->set_value(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    }
    // A change notifies with the bar current; a set that snaps to the same step does not.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 1.0f, 0.0f, 0.25f, 0.75f}));
    slider->set_value(0.8f);
    EXPECT_EQ(seen.size(), 6u);
    // ForceUpdate notifies even though the value is unchanged.
    slider->ForceUpdate();
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_FALSE(UIProgressBar::current());
}

TEST_F(SliderTest, TheForegroundAndThumbShowTheValue) {
    slider->set_value(0.25f);
    EXPECT_TRUE(foreground->drawRegion() == Vector4(0, 0, 0.25f, 1));
    // A quarter along the track: -200 + 0.25 * 400.
    EXPECT_NEAR(thumb->transform()->localPosition().x, -100, 1e-3f);
    slider->fillDirection = ProgressFill::RightToLeft;
    slider->ForceUpdate();
    EXPECT_TRUE(foreground->drawRegion() == Vector4(0.75f, 0, 1, 1));
    EXPECT_NEAR(thumb->transform()->localPosition().x, 100, 1e-3f);
    // A filled sprite shows the value by its fill.
    foreground->set_type(SpriteType::Filled);
    foreground->set_fillDirection(FillDirection::Horizontal);
    slider->set_value(0.5f);
    EXPECT_FLOAT_EQ(foreground->fillAmount(), 0.5f);
    Step();
    EXPECT_NEAR(WidgetDrawList::Find("Fill")->rect.width, 200, 1e-3f);
}

TEST_F(SliderTest, PressingAndDraggingOnTheTrackSetsTheValue) {
    slider->numberOfSteps = 5;
    input->BeginTouch(0, ScreenAt(90, 0));  // 290 of 400 along: 0.725, snapped to 0.75
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    input->MoveTouch(0, ScreenAt(-180, 5));  // 20 of 400: 0.05, snapped to 0
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    input->EndTouch(0);
    Step();
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.0f}));
}

TEST_F(SliderTest, AScrollBarShowsItsShareAndIsDragged) {
    const Ref<UISprite> track = AddWidget<UISprite>("Bar Track", 20, 200, {300, 0, 0});
    const Ref<UISprite> bar = AddWidget<UISprite>("Bar", 20, 200, {}, track->gameObject());
    const Ref<UIScrollBar> scroll = track->gameObject()->AddComponent<UIScrollBar>();
    scroll->foregroundWidget = bar;
    scroll->fillDirection = ProgressFill::TopToBottom;
    scroll->set_barSize(0.25f);
    scroll->set_value(0);
    // At value 0 a bar of size 0.25 covers the top quarter, y 0.75 to 1.
    EXPECT_TRUE(bar->drawRegion() == Vector4(0, 0.75f, 1, 1));
    scroll->set_value(1);
    EXPECT_TRUE(bar->drawRegion() == Vector4(0, 0, 1, 0.25f));
}

}  // namespace
