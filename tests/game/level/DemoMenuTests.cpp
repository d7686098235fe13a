/*
 * Drives the demo level's developer page with scripted keys, pad and mouse, and checks both the
 * menu's state and what the two UI systems paint. Each test feeds `input`, steps frames so that
 * the game can react, then reads the menu object or a draw list. The draw lists are snapshots: a
 * test rebuilds them after the last step and before it looks anything up, or it would see an
 * earlier frame. The page starts closed, so tests that need it call `OpenPage()` or tap M first.
 */
#include "demo/DemoMenu.h"

#include <gtest/gtest.h>

#include "DemoDeveloperPageSupport.h"
#include "DemoLevelSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/InputWrapper.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/core/GameRoot.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;

namespace {

// The shipped demo level's developer page (the menu canvas and the widget-kit panel), on a
// screen of its reference size.
class DemoMenuTest : public demotest::DemoDeveloperPageTest {
protected:
    // With nothing selected this gives an empty string, so a comparison with an entry's name fails
    // as a normal expectation instead of dereferencing null.
    std::string Selected() const {
        Ref<GameObject> s = EventSystem::current()->currentSelectedGameObject();
        return s ? s->name() : std::string();
    }
    // Whether an object is `ancestor` or lies under it.
    static bool Under(const GameObject* go, const std::string& ancestor) {
        // The walk starts at the object's own transform, so the ancestor itself counts as under
        // it. A null object skips the loop and gives false.
        for (const Transform* t = go ? go->transform().get() : nullptr; t; t = t->parentPtr_())
            if (t->gameObject()->name() == ancestor) return true;
        return false;
    }
    // How many commands of the developer page's panels each list paints now.
    static std::pair<int, int> PagePainted() {
        // `Commands()` below only reads the widget list, so it has to be rebuilt first; the canvas
        // list is built by the call that returns it.
        kits::widgets::WidgetDrawList::Rebuild();
        int canvas = 0, widgets = 0;
        // `Under` gives a bool, which adds 1 for a painted command below the root and 0 otherwise.
        // Commands with no graphic or no widget count as 0.
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            canvas += Under(c.graphic.get() ? c.graphic->gameObject().get() : nullptr, "Menu Canvas");
        for (const kits::widgets::WidgetDrawCommand& c : kits::widgets::WidgetDrawList::Commands())
            widgets += c.widget.get() != nullptr && Under(c.widget->gameObject().get(), "Widget Panel");
        return {canvas, widgets};
    }
};

TEST_F(DemoMenuTest, NoDemoPanelIsPaintedInPlayAndMOrTheConsoleOpensTheDeveloperPage) {
    Step(60);
    // The pair is canvas commands first, widget commands second; both must be zero, as a sum or a
    // single list could hide a panel left painted by the other system.
    EXPECT_EQ(PagePainted(), std::make_pair(0, 0)) << "sixty frames of play show no demo panel";
    EXPECT_FALSE(menu->keysOnMenu());
    OpenPage();
    const auto [canvas, widgets] = PagePainted();
    EXPECT_GT(canvas, 0) << "the menu and the pager";
    EXPECT_GT(widgets, 0) << "the widget-kit panel";
    EXPECT_TRUE(menu->keysOnMenu());
    input->Tap(KeyCode::M);
    Step(2);
    EXPECT_EQ(PagePainted(), std::make_pair(0, 0));
    EXPECT_FALSE(menu->keysOnMenu());
    // The console's variable opens and closes it too.
    game::ConsoleVariable page(game::DemoMenu::kDeveloperPageVariable);
    // Setting the variable proves nothing unless it is bound to the menu, so the test stops here
    // if it is not.
    ASSERT_TRUE(page.get_IsBound());
    page.SetInt(1);
    Step(2);
    EXPECT_TRUE(menu->developerPageOpen());
    EXPECT_GT(PagePainted().first, 0);
    page.SetInt(0);
    Step(2);
    EXPECT_FALSE(menu->developerPageOpen());
    EXPECT_EQ(PagePainted(), std::make_pair(0, 0));
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

TEST_F(DemoMenuTest, TheCheckpointIndicatorPaintsOverTheDeveloperPagesPager) {
    OpenPage();
    const Ref<game::InGameUIManager> ui = testsupport::RootComponent<game::InGameUIManager>();
    ASSERT_TRUE(ui);
    ui->ShowCheckpointIndicator(false);
    Step(30);  // the indicator fades in
    kits::widgets::WidgetDrawList::Rebuild();
    // This merges both systems' commands into one back-to-front order, so a higher index paints
    // later and on top. Depths within a single list could not compare a widget with a canvas
    // graphic.
    const std::vector<kits::widgets::UiPaintItem> order = kits::widgets::UiPaintOrder::Build();
    // -1 means not found. If a name occurs more than once, the last painted item wins, for the
    // index and the rectangle alike.
    int indicator = -1, pager = -1;
    Rect indicatorRect, pagerRect;
    for (int i = 0; i < int(order.size()); ++i) {
        const kits::widgets::UiPaintItem& item = order[size_t(i)];
        if (item.widget && item.widget->widget.get() && item.widget->widget->gameObject()->name() == "Checkpoint Indicator") {
            indicator = i;
            indicatorRect = item.widget->rect;
        }
        if (item.canvas && item.canvas->name == "Pager") {
            pager = i;
            pagerRect = item.canvas->rect;
        }
    }
    ASSERT_GE(indicator, 0) << "the indicator is painted";
    const kits::widgets::WidgetDrawCommand* word = kits::widgets::WidgetDrawList::Find("Checkpoint Text");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text, "Checkpoint") << "the whole word fits";
    EXPECT_LE(word->rect.xMax(), float(Screen::width()));
    // Needed before the order is compared: a missing pager would stay at -1, and any indicator
    // index from 0 up would pass as painted over it.
    ASSERT_GE(pager, 0) << "the pager is painted";
    // Paint order only matters where the two overlap; apart from each other, the last check would
    // say nothing about what the player sees.
    EXPECT_TRUE(indicatorRect.Overlaps(pagerRect)) << "they share the top right corner";
    EXPECT_GT(indicator, pager) << "the indicator paints over the pager";
}

// Widget-kit panels and canvas panels authored at the 1024 x 576 reference size paint at one
// size at every screen size: both grow with the screen's height.
TEST_F(DemoMenuTest, AWidgetPanelAndACanvasPanelOfOneAuthoredSizePaintAtOneSize) {
    const Ref<GameObject> widgetRoot = GameObject::Find("In-Game UI");
    ASSERT_TRUE(widgetRoot);
    const Ref<GameObject> w = GameObject::Create("Probe Widget");
    w->set_layer(widgetRoot->layer());
    w->transform()->SetParent(widgetRoot->transform(), false);
    w->AddComponent<kits::widgets::UISprite>()->SetDimensions(200, 100);
    const Ref<GameObject> c = GameObject::Create("Probe Canvas Panel");
    c->transform()->SetParent(GameObject::Find("Menu Canvas")->transform(), false);
    const Ref<RectTransform> rt = c->AddComponent<RectTransform>();
    // With both anchors on the same point, `sizeDelta` is the panel's full size. Spread anchors
    // would add the parent's extent to it, and the panel would no longer be 200 x 100.
    rt->set_anchorMin({0.5f, 0.5f});
    rt->set_anchorMax({0.5f, 0.5f});
    rt->set_sizeDelta({200, 100});
    c->AddComponent<Image>();
    struct Size {
        int width, height;
    };
    // 1024 x 768 keeps the first size's width and changes only the height, so scaling by width
    // would be caught there.
    for (const Size screen : {Size{1024, 576}, Size{1024, 768}, Size{1920, 1080}}) {
        Screen::SetResolution(screen.width, screen.height, false);
        Step(2);
        kits::widgets::WidgetDrawList::Rebuild();
        CanvasDrawList::Build();
        const kits::widgets::WidgetDrawCommand* widget = kits::widgets::WidgetDrawList::Find("Probe Widget");
        const CanvasDrawCommand* canvas = CanvasDrawList::Find("Probe Canvas Panel");
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(canvas, nullptr);
        // At 768 high k is 1.333, so the panels measure about 266.7 x 133.3; at 1080 high k is
        // 1.875 and they measure 375 x 187.5.
        const float k = float(screen.height) / 576.0f;
        EXPECT_NEAR(widget->rect.width, 200 * k, 0.5f) << screen.width << "x" << screen.height;
        EXPECT_NEAR(widget->rect.height, 100 * k, 0.5f) << screen.width << "x" << screen.height;
        EXPECT_NEAR(canvas->rect.width, widget->rect.width, 0.5f) << screen.width << "x" << screen.height;
        EXPECT_NEAR(canvas->rect.height, widget->rect.height, 0.5f) << screen.width << "x" << screen.height;
    }
}

TEST_F(DemoMenuTest, KeyboardAndPadDriveTheMenu) {
    EXPECT_EQ(Selected(), "Play");
    CanvasDrawList::Build();
    auto texts = CanvasDrawList::DrawnTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Tandem"), texts.end()) << "not over play";
    input->ConnectJoystick(1, "pad");
    // Until M hands the keys to the menu, the stick and the keys are the characters'.
    input->SetJoystickAxis(1, 1, 1.0f);
    Step(2);
    input->SetJoystickAxis(1, 1, 0.0f);
    input->Tap(KeyCode::Return);
    Step(8);
    // Neither the stick nor Return may have reached the menu: the selection has not moved, and the
    // status line does not report a press.
    EXPECT_EQ(Selected(), "Play");
    EXPECT_NE(menu->status->text(), "Play pressed");
    input->Tap(KeyCode::M);
    Step();
    EXPECT_TRUE(menu->keysOnMenu());
    CanvasDrawList::Build();
    texts = CanvasDrawList::DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Tandem"), texts.end()) << "M opens the developer page";
    EXPECT_TRUE(game::InputWrapper::Instance()->IsBlockedBy(game::InputBlockSource::Game)) << "the characters stand";
    input->SetJoystickAxis(1, 1, 1.0f);  // stick down
    Step();
    // The stick goes back to the centre after one frame, so that it moves the selection one entry
    // and does not repeat past Options.
    input->SetJoystickAxis(1, 1, 0.0f);
    Step();
    EXPECT_EQ(Selected(), "Options");
    input->Tap(KeyCode::Return);
    Step();
    EXPECT_EQ(menu->status->text(), "Options pressed");
    // Down twice more reaches the toggle; submit turns subtitles off.
    Step(8);  // moves come at most ten a second
    // The wait after each tap keeps the second move from falling inside the repeat limit and being
    // dropped.
    for (int i = 0; i < 2; ++i) {
        input->Tap(KeyCode::DownArrow);
        Step(8);
    }
    EXPECT_EQ(Selected(), "Subtitles");
    input->Tap(KeyCode::Space);
    Step();
    EXPECT_EQ(menu->status->text(), "Subtitles off");
    input->Tap(KeyCode::M);
    Step();
    EXPECT_FALSE(menu->keysOnMenu());
    EXPECT_FALSE(game::InputWrapper::Instance()->IsBlockedBy(game::InputBlockSource::Game));
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

TEST_F(DemoMenuTest, ThePagerStepsAndADraggedPageSettles) {
    OpenPage();
    // "Next" sits at the pager's bottom-right corner.
    input->MoveMouse({939, 321});
    input->Press(KeyCode::Mouse0);
    Step();
    // The press and the release fall in separate frames, so the event system sees the button go
    // down and then up.
    input->Release(KeyCode::Mouse0);
    Step(30);
    EXPECT_EQ(menu->page(), 1);
    // The position runs from 0 to 1 over the pages: page 1 at 0.5 and page 2 at 1.0 make three
    // evenly spaced pages, counted from 0.
    EXPECT_NEAR(menu->pages->horizontalNormalizedPosition(), 0.5f, 1e-3f);
    // A quick drag to the left (starting on the page's button) and a release: the view goes on
    // to the next page and settles there.
    input->MoveMouse({850, 450});
    input->Press(KeyCode::Mouse0);
    Step();
    for (int i = 1; i <= 5; ++i) {
        // The pointer goes from 850 to 700 in five steps of 30 pixels, one per frame, so the
        // scroll view gets a moving drag and not a single jump.
        input->MoveMouse({850.0f - 30.0f * float(i), 450});
        Step();
    }
    input->Release(KeyCode::Mouse0);
    Step(90);
    EXPECT_EQ(menu->page(), 2);
    EXPECT_NEAR(menu->pages->horizontalNormalizedPosition(), 1.0f, 1e-3f);
}

}  // namespace
