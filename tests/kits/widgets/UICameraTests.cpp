/*
 * Sends touches and mouse moves through the event camera and checks which widget receives which
 * events, in what order, and what the button makes of them. The fixture puts a button with an
 * event probe on a panel: the probe records the events' names, while a click entry counts the
 * clicks that reach the button's list. Positions are given in the root's units from the screen's
 * centre and turned into screen points by ScreenAt. Hit tests rely on the rects laid out in a
 * frame, so a Step follows a change to the tree before the result is read.
 */
#include "kits/widgets/UICamera.h"

#include <gtest/gtest.h>

#include "kits/widgets/UIButton.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"
#include "kits/widgets/WidgetTools.h"

namespace {

using namespace widgetstest;

class EventCameraTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // SetUp also runs again on the same fixture object in the destruction test, where the
        // member's initializer does not apply, so the count is reset here.
        clicks = 0;
        panel = Child("Panel")->AddComponent<UIPanel>();
        // Centred at x 100 with a size of 200 by 80, the button covers x 0 to 200 and y -40 to 40;
        // the points in the tests are chosen against these edges.
        button = AddWidget<UISprite>("Button", 200, 80, {100, 0, 0}, panel->gameObject())->gameObject()->AddComponent<UIButton>();
        probe = button->gameObject()->AddComponent<WidgetEventProbe>();
        button->onClick.Add(EventDelegate([this] { ++clicks; }));
        Step();  // the first layout pass records the button's rect
    }
    void Touch(int finger, Vector2 at) {
        input->BeginTouch(finger, at);
        Step();
    }
    void Lift(int finger) {
        input->EndTouch(finger);
        Step();
    }

    Ref<UIPanel> panel;
    Ref<UIButton> button;
    Ref<WidgetEventProbe> probe;
    int clicks = 0;
};

TEST_F(EventCameraTest, ATouchPressAndReleaseOverAButtonSendsPressAndClickAndRunsItsClickList) {
    // Off the button's centre but inside it, so the position check cannot pass on the centre by
    // accident.
    const Vector2 at = ScreenAt(120, 10);
    Touch(3, at);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"select", "press"}));
    EXPECT_TRUE(probe->lastPosition == at);
    // The finger's own number reaches the handler, not an index among the current touches.
    EXPECT_EQ(probe->lastTouch, 3);
    EXPECT_EQ(UICamera::touchCount(), 1);
    EXPECT_TRUE(UICamera::selectedObject() == button->gameObject());
    EXPECT_EQ(button->state(), ButtonState::Pressed);
    Lift(3);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"select", "press", "release", "click"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UICamera::touchCount(), 0);
    // The last position stays readable after the touch has ended and the count is back to zero.
    EXPECT_TRUE(UICamera::lastEventPosition() == at);
}

TEST_F(EventCameraTest, NoClickWhenReleasedElsewhereOrDraggedAway) {
    struct Case {
        const char* what;
        Vector2 moveTo;
        std::vector<std::string> events;
    };
    // The second case ends at x 170, still on the button, so it is the 50 units of travel that
    // cancel the click. The third moves 5 by 2, about 5.4 units, which stays under the threshold
    // and sends no drag events.
    const std::vector<Case> cases = {
        {"released outside", ScreenAt(400, 200), {"press", "dragstart", "drag", "release", "dragend"}},
        {"dragged past the click threshold", ScreenAt(170, 10), {"press", "dragstart", "drag", "release", "dragend"}},
        {"a small slide still clicks", ScreenAt(125, 12), {"press", "release", "click"}},
    };
    for (const Case& c : cases) {
        probe->events.clear();
        clicks = 0;
        Touch(0, ScreenAt(120, 10));
        input->MoveTouch(0, c.moveTo);
        Step();
        Lift(0);
        // Selection carries over from one case to the next, so these events depend on the cases'
        // order; they are dropped to leave the same comparison for each case.
        std::erase_if(probe->events, [](const std::string& e) { return e == "select" || e == "deselect"; });
        EXPECT_EQ(probe->events, c.events) << c.what;
        EXPECT_EQ(clicks, c.events.back() == "click" ? 1 : 0) << c.what;
    }
}

TEST_F(EventCameraTest, TheMouseHoversPressesAndClicks) {
    // Starts off the button, so that the second move is a real entry and gives one hover event.
    input->MoveMouse(ScreenAt(-300, 0));
    Step();
    input->MoveMouse(ScreenAt(100, 0));
    Step();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"hover"}));
    EXPECT_TRUE(UICamera::hoveredObject() == button->gameObject());
    input->Press(KeyCode::Mouse0);
    Step();
    // The left mouse button reports -1, which keeps it apart from finger numbers such as 0 or 3.
    EXPECT_EQ(probe->lastTouch, -1);
    input->Release(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(clicks, 1);
    // The mouse is still over the button after the release, so the state falls back to Hover and
    // not to Normal.
    EXPECT_EQ(button->state(), ButtonState::Hover);
    input->MoveMouse(ScreenAt(-400, 0));
    Step();
    EXPECT_EQ(probe->events.back(), "unhover");
    EXPECT_EQ(button->state(), ButtonState::Normal);
}

TEST_F(EventCameraTest, AMouseAtRestHoversWhatComesUnderItAndLeavesWhatGoes) {
    input->MoveMouse(ScreenAt(100, 0));
    Step();
    ASSERT_EQ(probe->events, (std::vector<std::string>{"hover"}));
    Step(3);
    EXPECT_EQ(probe->events.size(), 1u);  // nothing moved: no new event
    // The button slides away from under the resting mouse, then back.
    button->transform()->set_localPosition({400, 0, 0});
    // Now covering x 300 to 500, the button has left the mouse at x 100, although no input
    // arrived.
    Step(2);
    EXPECT_EQ(probe->events.back(), "unhover");
    button->transform()->set_localPosition({100, 0, 0});
    Step(2);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"hover", "unhover", "hover"}));
    // Destroyed under it, it hands the hover to what lies below.
    const Ref<GameObject> below = AddWidget<UISprite>("Below", 400, 200, {100, 0, 0})->gameObject();
    // A plain sprite has to be made touchable to receive events; the button's sprite gets this
    // from its UIButton. This one spans x -100 to 300, so it lies under the mouse too.
    below->GetComponent<UISprite>()->set_touchable(true);
    Step();
    Object::Destroy(button->gameObject());
    // Destroy takes effect at the end of a frame, so a further frame is needed for the hover to
    // move on.
    Step(2);
    EXPECT_TRUE(UICamera::hoveredObject() == below);
}

TEST_F(EventCameraTest, TheTopmostVisibleTouchableWidgetOnAnEventLayerTakesThePress) {
    const Ref<UISprite> cover = AddWidget<UISprite>("Cover", 50, 50, {120, 10, 0}, panel->gameObject());
    // The cover spans x 95 to 145 and y -15 to 35, wholly within the button, so depth decides
    // between them at (120, 10).
    cover->set_depth(5);
    cover->set_touchable(true);
    Step();
    EXPECT_TRUE(UICamera::Raycast(ScreenAt(120, 10)) == cover->gameObject());
    cover->set_alpha(0);  // invisible widgets take nothing
    Step();
    EXPECT_TRUE(UICamera::Raycast(ScreenAt(120, 10)) == button->gameObject());
    // Made visible again so that the layer alone can be what keeps the cover out in the next
    // check.
    cover->set_alpha(1);
    cover->gameObject()->set_layer(0);  // not a layer the event camera renders
    Step();
    EXPECT_TRUE(UICamera::Raycast(ScreenAt(120, 10)) == button->gameObject());
    // A clipped panel takes nothing outside its region.
    panel->set_clipping(PanelClipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 100, 100});
    Step();
    // The button still covers this point, but x 120 is beyond a region 100 wide; x 40 lies in
    // both.
    EXPECT_FALSE(UICamera::Raycast(ScreenAt(120, 10)));
    EXPECT_TRUE(UICamera::Raycast(ScreenAt(40, 10)) == button->gameObject());
}

// The destroying callback runs in the middle of the click list, so the button, its panel and the
// list itself may vanish while the camera is still delivering the event.
TEST_F(EventCameraTest, AClickHandlerThatDestroysTheButtonOrItsPanelIsSurvived) {
    struct Case {
        const char* what;
        std::function<void(const Ref<UIButton>&, const Ref<UIPanel>&)> destroy;
    };
    const std::vector<Case> cases = {
        {"button at the end of the frame", [](const Ref<UIButton>& b, const Ref<UIPanel>&) { Object::Destroy(b->gameObject()); }},
        {"button at once", [](const Ref<UIButton>& b, const Ref<UIPanel>&) { Object::DestroyImmediate(b->gameObject()); }},
        {"panel through the tools", [](const Ref<UIButton>&, const Ref<UIPanel>& p) { WidgetTools::Destroy(p->gameObject()); }},
        {"panel at once", [](const Ref<UIButton>&, const Ref<UIPanel>& p) { WidgetTools::DestroyImmediate(p->gameObject()); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The framework has already called SetUp for the first case. Later cases pair this call
        // with the TearDown at the end of the loop, and the last one leaves its TearDown to the
        // framework.
        if (i > 0) SetUp();  // a fresh tree for each case
        int after = 0;
        // Sits between the counter added in SetUp and the one added next, so clicks and after both
        // being 1 shows that the entries on either side of the destruction ran.
        button->onClick.Add(EventDelegate([this, &c] { c.destroy(button, panel); }));
        button->onClick.Add(EventDelegate([&after] { ++after; }));
        Touch(0, ScreenAt(120, 10));
        Lift(0);
        // Gives the deferred Destroy of the first case a frame to finish before the button is
        // expected gone.
        Step();
        EXPECT_FALSE(button) << c.what;
        EXPECT_EQ(clicks, 1) << c.what;
        EXPECT_EQ(after, 1) << c.what;
        EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << c.what;
        EXPECT_EQ(WidgetDrawList::Find("Button"), nullptr) << c.what;
        // The camera goes on working.
        Touch(1, ScreenAt(0, 0));
        Lift(1);
        if (i + 1 < cases.size()) TearDown();
    }
}

TEST_F(EventCameraTest, TheUICameraOfALayerIsFound) {
    EXPECT_TRUE(UICamera::FindCameraForLayer(kUiLayer) == eventCamera);
    EXPECT_FALSE(UICamera::FindCameraForLayer(0));
    EXPECT_FALSE(UICamera::FindCameraForLayer(40));
    EXPECT_TRUE(eventCamera->cachedCamera()->orthographic());
    // Half of the 720-pixel height, which makes one root unit one pixel.
    EXPECT_FLOAT_EQ(eventCamera->cachedCamera()->orthographicSize(), 360.0f);
    // The camera maps the root's units onto the screen as the layout does.
    const Vector3 s = eventCamera->cachedCamera()->WorldToScreenPoint(button->transform()->position());
    // The button's x of 100 is added to the screen's middle, 640 of 1280; its y of 0 lands on 360.
    EXPECT_NEAR(s.x, 740, 0.01f);
    EXPECT_NEAR(s.y, 360, 0.01f);
}

}  // namespace
