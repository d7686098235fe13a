#include "kits/widgets/UiPaintOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/Device.h"
#include "engine/physics/Collider.h"
#include "engine/render/SideView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

// A widget tree on a UI camera of depth 10, and canvases beside it: in front of that camera
// (screen-space camera) or over the screen (overlay), with an event system.
class UiPaintOrderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        uiCamera = eventCamera->cachedCamera();
        uiCamera->set_depth(10);
        const Ref<GameObject> es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<PointerInputModule>();
    }
    Ref<UIPanel> Panel(const std::string& name, int depth) {
        const Ref<UIPanel> p = Child(name)->AddComponent<UIPanel>();
        p->set_depth(depth);
        return p;
    }
    // A touchable sprite that writes down the event camera's notifications.
    Ref<WidgetEventProbe> TouchableSprite(const std::string& name, const Ref<UIPanel>& panel, int w, int h, Vector3 at = {}) {
        const Ref<UISprite> sprite = AddWidget<UISprite>(name, w, h, at, panel->gameObject());
        sprite->set_touchable(true);
        return sprite->gameObject()->AddComponent<WidgetEventProbe>();
    }
    // A canvas with a graphic raycaster; in front of the UI camera unless `overlay`.
    Ref<RectTransform> MakeCanvas(const std::string& name, int sortingOrder, bool overlay) {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<Canvas> canvas = go->AddComponent<Canvas>();
        if (!overlay) {
            canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
            canvas->set_worldCamera(uiCamera);
        }
        canvas->set_sortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        return go->GetComponent<RectTransform>();
    }
    static Ref<GameObject> CanvasRect(const Ref<RectTransform>& parent, const std::string& name, Vector2 size) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        const Ref<RectTransform> rt = go->AddComponent<RectTransform>();
        rt->set_anchorMin({0.5f, 0.5f});
        rt->set_anchorMax({0.5f, 0.5f});
        rt->set_sizeDelta(size);
        go->AddComponent<Image>();
        return go;
    }
    // A canvas button at the canvas's centre that counts its clicks.
    Ref<Button> CanvasButton(const Ref<RectTransform>& parent, const std::string& name, Vector2 size, int& clicks) {
        const Ref<Button> b = CanvasRect(parent, name, size)->AddComponent<Button>();
        b->onClick().AddListener([&clicks] { ++clicks; });
        return b;
    }
    // A second UI camera, of depth 2, rendering only `layer`.
    static void AddLowCamera(int layer) {
        const Ref<GameObject> lowCamera = GameObject::Create("Low Camera");
        lowCamera->AddComponent<Camera>()->set_cullingMask(1 << layer);
        lowCamera->GetComponent<Camera>()->set_depth(2);
        lowCamera->AddComponent<UICamera>();
    }
    static std::vector<std::string> PaintedNames() {
        std::vector<std::string> names;
        for (const UiPaintItem& item : UiPaintOrder::Build())
            names.push_back(item.widget ? item.widget->widget->gameObject()->name() : item.canvas->name);
        return names;
    }
    void Click(Vector2 at) {
        input->MoveMouse(at);
        Step();
        input->Press(KeyCode::Mouse0);
        Step();
        input->Release(KeyCode::Mouse0);
        Step();
    }
    static int Count(const Ref<WidgetEventProbe>& probe, const std::string& e) {
        return int(std::count(probe->events.begin(), probe->events.end(), e));
    }

    Ref<Camera> uiCamera;
};

TEST_F(UiPaintOrderTest, CamerasByDepthThenPanelDepthOrSortingOrderAndOverlaysLast) {
    // A second UI camera, lower, renders layer 8: its widgets go under everything of depth 10.
    constexpr int kLowLayer = 8;
    AddLowCamera(kLowLayer);
    const Ref<UIPanel> low = Panel("Low Panel", 100);
    AddWidget<UISprite>("Low", 40, 40, {-300, 0, 0}, low->gameObject())->gameObject()->set_layer(kLowLayer);
    AddWidget<UISprite>("A", 40, 40, {-200, 0, 0}, Panel("Panel 1", 1)->gameObject());
    AddWidget<UISprite>("B", 40, 40, {-100, 0, 0}, Panel("Panel 3", 3)->gameObject());
    CanvasRect(MakeCanvas("Camera Canvas 0", 0, false), "Page 0", {60, 60});
    CanvasRect(MakeCanvas("Camera Canvas 5", 5, false), "Page 5", {60, 60});
    // Overlays come after every camera whatever their sorting order.
    CanvasRect(MakeCanvas("Overlay", -10, true), "Overlay Page", {60, 60});
    Step(2);
    EXPECT_EQ(PaintedNames(), (std::vector<std::string>{"Low", "Page 0", "A", "B", "Page 5", "Overlay Page"}));
    // At an equal place the widgets go first, the canvas over them.
    const Ref<RectTransform> tie = MakeCanvas("Camera Canvas 1", 1, false);
    CanvasRect(tie, "Page 1", {60, 60});
    Step();
    EXPECT_EQ(PaintedNames(), (std::vector<std::string>{"Low", "Page 0", "A", "Page 1", "B", "Page 5", "Overlay Page"}));
}

// A popup's panel lifted above what is on the screen paints over it: over the other panels of
// its camera (a tie too) and the canvases in front of it, not under its own depth; its own
// inner panels, disabled panels, panels of another camera and overlays do not lift it.
TEST_F(UiPaintOrderTest, DepthAboveOthersPaintsAPanelOverEveryOtherOfItsCamera) {
    constexpr int kLowLayer = 8;
    AddLowCamera(kLowLayer);
    const Ref<UIPanel> popup = Panel("Popup Panel", 4);
    AddWidget<UISprite>("Popup", 40, 40, {}, popup->gameObject());
    const Ref<GameObject> inner = Child("Inner", popup->gameObject());
    inner->AddComponent<UIPanel>()->set_depth(50);
    const Ref<UIPanel> low = Panel("Low Panel", 90);
    low->gameObject()->set_layer(kLowLayer);
    const Ref<UIPanel> off = Panel("Disabled Panel", 80);
    off->set_enabled(false);
    CanvasRect(MakeCanvas("Overlay", 70, true), "Overlay Page", {60, 60});
    Step(2);
    EXPECT_EQ(UiPaintOrder::DepthAboveOthers(*popup), 4) << "nothing of its camera is above it";
    struct Case {
        const char* what;
        int panelDepth;   // another panel of its camera (none: -1)
        int canvasOrder;  // a canvas in front of its camera (none: -1)
        int expected;
    } cases[] = {{"a panel of an equal depth", 4, -1, 5},
                 {"a higher panel", 20, -1, 21},
                 {"a canvas in front of its camera", -1, 12, 13},
                 {"both", 20, 30, 31}};
    for (const Case& c : cases) {
        const Ref<UIPanel> page = c.panelDepth >= 0 ? Panel("Page Panel", c.panelDepth) : Ref<UIPanel>();
        if (page) AddWidget<UISprite>("Page Entry", 40, 40, {}, page->gameObject());
        const Ref<RectTransform> canvas = c.canvasOrder >= 0 ? MakeCanvas("Page Canvas", c.canvasOrder, false) : Ref<RectTransform>();
        if (canvas) CanvasRect(canvas, "Page", {60, 60});
        popup->set_depth(4);
        Step();
        EXPECT_EQ(UiPaintOrder::DepthAboveOthers(*popup), c.expected) << c.what;
        popup->set_depth(UiPaintOrder::DepthAboveOthers(*popup));
        Step();
        const std::vector<std::string> names = PaintedNames();
        const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
        if (page) EXPECT_GT(at("Popup"), at("Page Entry")) << c.what;
        if (canvas) EXPECT_GT(at("Popup"), at("Page")) << c.what;
        EXPECT_LT(at("Popup"), at("Overlay Page")) << c.what << ": an overlay stays over every camera";
        if (page) Object::DestroyImmediate(page->gameObject());
        if (canvas) Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UiPaintOrderTest, ACanvasDialogOverAWidgetButtonTakesTheClickAlone) {
    const Ref<WidgetEventProbe> widget = TouchableSprite("Widget Button", Panel("Menu", 2), 500, 80);
    int okClicks = 0;
    const Ref<RectTransform> dialog = MakeCanvas("Dialog", 0, true);
    CanvasRect(dialog, "Dialog Backdrop", {300, 150});
    CanvasButton(dialog, "OK", {100, 40}, okClicks);
    Step(2);
    Click(ScreenAt(0, 0));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(Count(widget, "press"), 0) << "the widget button behind the dialog hears nothing";
    EXPECT_EQ(Count(widget, "click"), 0);
    EXPECT_EQ(Count(widget, "hover"), 0);
    // The dialog's backdrop takes the press too, with no button on it.
    Click(ScreenAt(120, 0));
    EXPECT_EQ(Count(widget, "press"), 0);
    // Beside the dialog the widget button works.
    Click(ScreenAt(220, 0));
    EXPECT_EQ(Count(widget, "click"), 1);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(UiPaintOrderTest, AWidgetPopupSortedAboveACanvasPagePaintsAfterItAndTakesTheClick) {
    int pageClicks = 0;
    const Ref<RectTransform> page = MakeCanvas("Page Canvas", 0, false);
    CanvasButton(page, "Page Button", {400, 60}, pageClicks)->GetComponent<Image>()->set_color(Color::blue);
    const Ref<WidgetEventProbe> popup = TouchableSprite("Popup", Panel("Popup Panel", 5), 200, 100);
    popup->GetComponent<UISprite>()->set_color(Color::red);
    Step(2);
    const std::vector<std::string> names = PaintedNames();
    const auto button = std::find(names.begin(), names.end(), "Page Button");
    const auto over = std::find(names.begin(), names.end(), "Popup");
    ASSERT_NE(button, names.end());
    ASSERT_NE(over, names.end());
    EXPECT_LT(button, over) << "the popup paints over the page";
    // And in the picture: the popup's colour where both lie, the page's where only it does.
    {
        const Vector2 both = ScreenAt(0, 0), pageOnly = ScreenAt(160, 0);
        const SideView::Image& img = SideView::Render(Screen::width(), Screen::height());
        EXPECT_EQ(img.GetPixel(int(both.x), img.height - 1 - int(both.y)), Color32(255, 0, 0, 255));
        EXPECT_EQ(img.GetPixel(int(pageOnly.x), img.height - 1 - int(pageOnly.y)), Color32(0, 0, 255, 255));
    }

    Click(ScreenAt(0, 0));
    EXPECT_EQ(Count(popup, "click"), 1);
    EXPECT_EQ(pageClicks, 0) << "the page button under the popup hears nothing";
    // Where the popup does not reach, the page's button takes the click.
    Click(ScreenAt(160, 0));
    EXPECT_EQ(pageClicks, 1);
    EXPECT_EQ(Count(popup, "click"), 1);
    // Sorted under the page, the popup loses the point to it.
    popup->GetComponent<UISprite>()->panel()->set_depth(-1);
    Step();
    Click(ScreenAt(0, 0));
    EXPECT_EQ(pageClicks, 2);
    EXPECT_EQ(Count(popup, "click"), 1);
}

TEST_F(UiPaintOrderTest, ATouchableWidgetsBoxColliderIsItsHitArea) {
    const Ref<WidgetEventProbe> probe = TouchableSprite("Label", Panel("Panel", 0), 100, 100);
    const Ref<BoxCollider> box = probe->gameObject()->AddComponent<BoxCollider>();
    box->set_center({30, 0, 0});
    box->set_size({40, 40, 1});
    // The collider counts from the next walk of the tree.
    probe->GetComponent<UISprite>()->set_enabled(false);
    Step();
    probe->GetComponent<UISprite>()->set_enabled(true);
    Step();
    Click(ScreenAt(-40, 0));
    EXPECT_EQ(Count(probe, "press"), 0) << "inside the widget, outside its collider";
    Click(ScreenAt(45, 0));
    EXPECT_EQ(Count(probe, "click"), 1);
    // Refitting the collider moves the area with it.
    box->set_center({-30, 0, 0});
    Step();
    Click(ScreenAt(-40, 0));
    EXPECT_EQ(Count(probe, "click"), 2);
}

TEST_F(UiPaintOrderTest, AWidgetEnabledOutsideAnyRootIsNamedOnceInAWarning) {
    const int before = Debug::CountOf(LogType::Warning);
    AddWidget<UISprite>("Held", 40, 40, {}, Panel("Panel", 0)->gameObject());
    const Ref<GameObject> stray = GameObject::Create("Stray Label");
    stray->AddComponent<UISprite>();
    Step(3);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), before + 1) << testsupport::LoggedText(LogType::Warning);
    EXPECT_NE(testsupport::LoggedText(LogType::Warning).find("Stray Label"), std::string::npos);
    stray->SetActive(false);
    Step();
    stray->SetActive(true);
    Step();
    EXPECT_EQ(Debug::CountOf(LogType::Warning), before + 1) << "named once";
    // Moved under the root, it draws.
    stray->transform()->SetParent(rootObject->transform(), false);
    Step();
    EXPECT_NE(WidgetDrawList::Find("Stray Label"), nullptr);
}

}  // namespace
