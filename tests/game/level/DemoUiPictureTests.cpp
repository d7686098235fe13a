// The demo's interface in a headless screenshot: what the draw lists place is what the picture
// shows, pixel by pixel, at the screen's own size.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/io/Device.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ConsoleVariable.h"
#include "demo/DemoMenu.h"
#include "kits/widgets/WidgetDrawList.h"

namespace {

using engine::Color32;
using engine::SideView;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

class DemoUiPictureTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        engine::SystemInfo::SetProfile(engine::DeviceProfile::Desktop());
        DemoLevelTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        Step(2);
    }
    // The widget kit's demo panel lives on the developer page: opened through its console
    // variable when the panel is not on screen.
    const WidgetDrawCommand* DemoPanelCommand(const std::string& name) {
        if (const WidgetDrawCommand* shown = WidgetDrawList::Find(name)) return shown;
        game::ConsoleVariable page(game::DemoMenu::kDeveloperPageVariable);
        if (!page.get_IsBound()) return nullptr;
        page.SetInt(1);
        Step(2);
        return WidgetDrawList::Find(name);
    }
    // The pixels of the image's part under a screen rect (origin bottom-left).
    static int CountIn(const SideView::Image& img, const engine::Rect& r, bool (*match)(Color32, Color32), Color32 want) {
        const int h = engine::Screen::height();
        int n = 0;
        for (int y = h - int(std::ceil(r.yMax())); y < h - int(std::floor(r.y)); ++y)
            for (int x = int(std::floor(r.x)); x < int(std::ceil(r.xMax())); ++x) n += match(img.GetPixel(x, y), want);
        return n;
    }
    static bool Near(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    }
};

TEST_F(DemoUiPictureTest, TheDemoButtonsColourFillsItsDrawListRectangleInTheScreenshot) {
    const WidgetDrawCommand* button = DemoPanelCommand("Button");
    ASSERT_NE(button, nullptr) << "the demo's widget panel is not shown";
    ASSERT_EQ(button->kind, WidgetDrawCommand::Kind::Rect);  // a flat sprite: its colour is what is painted
    const engine::Rect rect = button->rect;
    const engine::Color colour = button->color;
    const SideView::Image& img = SideView::Render(engine::Screen::width(), engine::Screen::height());
    ASSERT_EQ(img.width, engine::Screen::width());
    // The button's colour over what was painted before it, by its alpha; its label covers a part.
    const Color32 under = img.GetPixel(int(rect.x) + 2, engine::Screen::height() - int(rect.y) - 2);
    const Color32 want = colour.a >= 0.999f ? Color32(colour) : under;
    const int area = int(rect.width * rect.height);
    EXPECT_GT(CountIn(img, rect, Near, want), area / 2) << "of " << area;
    // Just outside the rectangle the button's colour stops (the panel behind it differs).
    const engine::Rect outside(rect.x - 12, rect.y, 6, rect.height);
    EXPECT_LT(CountIn(img, outside, Near, want), int(outside.width * outside.height) / 2);
}

TEST_F(DemoUiPictureTest, TheDemoLabelsTextPixelsAreInItsRectangle) {
    const WidgetDrawCommand* title = DemoPanelCommand("Title");
    ASSERT_NE(title, nullptr) << "the demo's widget panel is not shown";
    ASSERT_EQ(title->kind, WidgetDrawCommand::Kind::Text);
    const engine::Rect rect = title->rect;
    const SideView::Image& img = SideView::Render(engine::Screen::width(), engine::Screen::height());
    // The panel's colour behind the label, at its rectangle's corner; text pixels stand out of it
    // (the label is light on a dark panel, blended by the panel's alpha).
    const Color32 panel = img.GetPixel(int(rect.x) + 1, engine::Screen::height() - int(rect.yMax()) + 1);
    const auto lit = [](Color32 p, Color32 behind) { return (p.r + p.g + p.b) - (behind.r + behind.g + behind.b) > 180; };
    const int area = int(rect.width * rect.height);
    const int text = CountIn(img, rect, lit, panel);
    EXPECT_GT(text, int(title->text.size()) * 8) << title->text;
    EXPECT_LT(text, area / 2);
    // Below the label, inside the panel, there is no such text (the next widgets are lower).
    EXPECT_EQ(CountIn(img, engine::Rect(rect.x, rect.y - 6, rect.width, 5), lit, panel), 0);
    // And the interface painted them: the same frame without it does not show them (the scene
    // behind the translucent panel may be bright, but not the same as the painted text).
    const SideView::Image withUi = img;
    SideView::set_uiLayer(false);
    const SideView::Image& bare = SideView::Render(engine::Screen::width(), engine::Screen::height());
    SideView::set_uiLayer(true);
    const int h = engine::Screen::height();
    int kept = 0;
    for (int y = h - int(std::ceil(rect.yMax())); y < h - int(std::floor(rect.y)); ++y)
        for (int x = int(std::floor(rect.x)); x < int(std::ceil(rect.xMax())); ++x) {
            const Color32 on = withUi.GetPixel(x, y);
            kept += lit(on, panel) && Near(on, bare.GetPixel(x, y));
        }
    EXPECT_LT(kept, text / 4);
}

}  // namespace
