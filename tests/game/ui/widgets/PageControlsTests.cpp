/*
 * Tests the controls around a snapping page view: a slider that both follows and drives the page,
 * buttons that step by one page, and a driver that scales and fades pages by their distance from
 * the centre. Control runs both ways between slider and view, so a pending target page keeps the
 * slider from following the pages passed on the way. The helpers build controls under an inactive
 * object, because a control checks for its view when it wakes. Tests move a simulated mouse, step
 * frames, and compare the painted page, the slider's value and the number of scrolls started.
 */
#include "game/ui/widgets/PageControls.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/ui/widgets/SnappingViewSupport.h"

using namespace engine;
using game::PageButton;
using game::PageDirection;
using game::PageSlider;
using game::ScrollState;

namespace {

class PageControlsTest : public snaptest::SnappingViewTest {
protected:
    // A 300 x 20 slider 200 px below the screen's centre, its handle sliding across it.
    Ref<PageSlider> MakeSlider(const Ref<RectTransform>& parent, float maxValue, bool wholeNumbers) {
        Ref<RectTransform> rt = MakeRect(parent, "slider", {0, -200}, {300, 20});
        // The image gives the slider something for the pointer to hit.
        rt->gameObject()->AddComponent<Image>();
        Ref<PageSlider> slider = rt->gameObject()->AddComponent<PageSlider>();
        Ref<RectTransform> area = MakeRect(rt, "handleArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        handle = MakeRect(area, "handle", {0, 0}, {20, 0});
        handle->gameObject()->AddComponent<Image>();
        // The handle must be in place before the slider is dragged, as its position is later read
        // from the painted output.
        slider->set_handleRect(handle);
        slider->set_maxValue(maxValue);
        slider->set_wholeNumbers(wholeNumbers);
        return slider;
    }
    Ref<PageButton> MakePageButton(PageDirection direction) {
        Ref<RectTransform> rt = MakeRect(root, "pageButton", {-300, -200}, {80, 40});
        rt->gameObject()->AddComponent<Image>();
        rt->gameObject()->SetActive(false);  // wakes once its view is set
        Ref<PageButton> button = rt->gameObject()->AddComponent<PageButton>();
        button->scrollView = scroll;
        button->direction = direction;
        rt->gameObject()->SetActive(true);
        return button;
    }
    // The slider is added inactive so that its view is set before it wakes.
    Ref<PageSlider> BoundSlider(float maxValue, bool wholeNumbers) {
        Ref<RectTransform> holder = MakeRect(root, "holder", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // AddComponent on an active object wakes the component at once, which would be before
        // scrollView can be assigned.
        holder->gameObject()->SetActive(false);
        Ref<PageSlider> slider = MakeSlider(holder, maxValue, wholeNumbers);
        slider->scrollView = scroll;
        holder->gameObject()->SetActive(true);
        return slider;
    }
    Ref<RectTransform> handle;
};

TEST_F(PageControlsTest, ASliderWithoutAViewFailsOnWake) {
    Build(3);
    // The root is active, so the slider wakes inside this call, still without a view, and logs the
    // error.
    MakeSlider(root, 2, true);
    EXPECT_TRUE(Debug::Contains("PageSlider 'slider': no scroll view assigned"));
}

TEST_F(PageControlsTest, PressingTheSliderTargetsTheRoundedPageHalvesToEven) {
    Build(5);
    // Whole numbers are off here, as the slider could not hold 2.5 or 3.5 otherwise.
    Ref<PageSlider> slider = BoundSlider(4, false);
    Step();
    slider->set_handleRect(Ref<RectTransform>());  // a press keeps the value where it is
    // 2.5 goes down to page 2 and 3.5 up to page 4. Rounding halves upwards would give page 3 in
    // the first case.
    for (const auto& c : {std::pair{2.5f, 2}, std::pair{3.5f, 4}}) {
        // Set without notifying, so that the press alone starts the scroll to the target.
        slider->SetValueWithoutNotify(c.first);
        Click(Centre({0, -200}));
        EXPECT_EQ(slider->targetPage, c.second) << c.first;
        Step(30);
        EXPECT_EQ(PaintedAtCentre(), snaptest::SnappingViewTest::PageName(c.second)) << c.first;
        // Settled without a drag: the slider shows the page, and no target is pending.
        EXPECT_EQ(slider->value(), float(c.second));
        EXPECT_EQ(slider->targetPage, -1);
    }
}

TEST_F(PageControlsTest, DraggingTheSliderScrollsOncePerWholeValueAndDoesNotJumpBack) {
    Build(4);
    Ref<PageSlider> slider = BoundSlider(3, true);
    Step();
    // Both ends lie inside the 300 wide track, which reaches from -150 to 150, so the press hits
    // the slider and the drag crosses nearly all of it.
    const Vector2 left = Centre({-140, -200}), right = Centre({140, -200});
    input->MoveMouse(left);
    input->Press(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(scrollsStarted, 1);  // the press asks for page 0
    for (int i = 1; i <= 12; ++i) {
        // Twelve moves cover only four whole values. A scroll started per move instead of per
        // change of value would show up in the count below.
        input->MoveMouse(left + (right - left) * (float(i) / 12.0f));
        Step();
    }
    EXPECT_TRUE(slider->isDragging);
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(scrollsStarted, 4);  // one per whole value: 1, 2, 3
    input->Release(KeyCode::Mouse0);
    Step();
    EXPECT_FALSE(slider->isDragging);
    // The drag is over but the view is still on its way, so page 3 stays the pending target. That
    // is what stops the slider from following pages 1 and 2.
    EXPECT_EQ(slider->targetPage, 3);
    // While the view passes the pages between, the handle stays painted at the end.
    const float handleAt = PaintedCentre("handle").x;
    while (scroll->State() == ScrollState::Animating) {
        Step();
        EXPECT_EQ(slider->value(), 3.0f);
        EXPECT_NEAR(PaintedCentre("handle").x, handleAt, 0.01f);
    }
    // One more frame after the animation lets the slider notice that the view has arrived and
    // clear its target.
    Step();
    EXPECT_EQ(PaintedAtCentre(), "page3");
    EXPECT_EQ(slider->targetPage, -1);
    // Releasing and settling must not start another scroll.
    EXPECT_EQ(scrollsStarted, 4);
}

TEST_F(PageControlsTest, DraggingTheViewMovesTheSliderToEachNewPage) {
    Build(4);
    Ref<PageSlider> slider = BoundSlider(3, true);
    Step();
    std::vector<float> shown;
    input->MoveMouse(Centre());
    input->Press(KeyCode::Mouse0);
    Step();
    for (int i = 1; i <= 30; ++i) {
        input->MoveMouse(Centre({-15.0f * float(i), 0}));
        Step();
        // Only changes are stored, so {0, 1, 2} means that the slider went through each page once,
        // in order, without flicking back.
        if (shown.empty() || shown.back() != slider->value()) shown.push_back(slider->value());
    }
    EXPECT_EQ(shown, (std::vector<float>{0, 1, 2}));
    // The pointer rests for 90 frames before the release, so the view is let go without the speed
    // of a flick.
    Step(90);
    input->Release(KeyCode::Mouse0);
    Step(60);
    EXPECT_EQ(float(scroll->CurrentPage()), slider->value());
    EXPECT_EQ(slider->targetPage, -1);
}

TEST_F(PageControlsTest, PageButtonsStepAndRecycleOnlyWithWrapAround) {
    Build(4);
    Ref<PageButton> previous = MakePageButton(PageDirection::Previous);
    Step();
    Click(Centre({-300, -200}));
    Step(30);
    EXPECT_EQ(PaintedAtCentre(), "page0");
    // On the first page without wrap-around the click starts no scroll and leaves the order of the
    // pages alone.
    EXPECT_EQ(scrollsStarted, 0);
    EXPECT_EQ(content->transform()->GetChild(0)->name(), "page0");
    scroll->wrapAround = true;
    Click(Centre({-300, -200}));
    // Checked before any further step: with wrap-around the last page is moved to the front of the
    // content, which gives the view a page to scroll back to.
    EXPECT_EQ(content->transform()->GetChild(0)->name(), "page3");
    Step(30);
    EXPECT_EQ(PaintedAtCentre(), "page3");
    // Next steps forward again; a switched-off button does nothing.
    previous->direction = PageDirection::Next;
    Click(Centre({-300, -200}));
    Step(30);
    // The order is now 3, 0, 1, 2, so one page forward from page3 is page0.
    EXPECT_EQ(PaintedAtCentre(), "page0");
    previous->set_interactable(false);
    Click(Centre({-300, -200}));
    Step(30);
    EXPECT_EQ(PaintedAtCentre(), "page0");
}

TEST_F(PageControlsTest, AnUnknownDirectionIsNotImplementedAndAMissingViewFailsOnWake) {
    Build(3);
    // 7 is no named direction. The button wakes normally with it, and the click is what logs the
    // error, without starting a scroll.
    Ref<PageButton> button = MakePageButton(static_cast<PageDirection>(7));
    Step();
    Click(Centre({-300, -200}));
    EXPECT_TRUE(Debug::Contains("NotImplementedException"));
    EXPECT_EQ(scrollsStarted, 0);
    Ref<RectTransform> rt = MakeRect(root, "loose", {0, 0}, {10, 10});
    // Added to an active object, the button wakes inside this call and finds no view.
    rt->gameObject()->AddComponent<PageButton>();
    EXPECT_TRUE(Debug::Contains("PageButton 'loose': no scroll view assigned"));
}

TEST_F(PageControlsTest, PagesNearTheCanvasCentreGrowAndFadeIn) {
    Build(4);
    for (const Ref<game::SnapPageItem>& item : items) {
        Ref<game::SelectionFeedback> feedback = item->gameObject()->AddComponent<game::SelectionFeedback>();
        feedback->fadeRenderers = {item->GetComponent<CanvasRenderer>()};
    }
    // Added once every page has its feedback component, which the driver then feeds with a focus
    // value.
    view->gameObject()->AddComponent<game::FocusFeedbackDriver>();
    Step(2);
    // Page 0 at the centre, page 1 a quarter of the canvas's width away, page 2 half of it.
    CanvasDrawList::Build();
    const CanvasDrawCommand* centre = CanvasDrawList::Find("page0");
    const CanvasDrawCommand* quarter = CanvasDrawList::Find("page1");
    const CanvasDrawCommand* half = CanvasDrawList::Find("page2");
    ASSERT_TRUE(centre && quarter);
    // Focus falls evenly from 1 at the centre to 0 at half the canvas width. A quarter away it is
    // 0.5, giving scale 1 + 0.35 * 0.5 = 1.175 and alpha 0.5.
    EXPECT_NEAR(centre->rect.width, 200 * 1.35f, 0.01f);
    EXPECT_NEAR(centre->color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(quarter->rect.width, 200 * 1.175f, 0.01f);
    EXPECT_NEAR(quarter->color.a, 0.5f, 1e-4f);
    // Faded out entirely: nothing of it is painted.
    EXPECT_TRUE(half == nullptr || half->color.a == 0.0f);
    EXPECT_EQ(items[2]->transform()->localScale(), Vector3(1, 1, 1));
    // A page without focus may be missing from the draw list, so its scale and alpha are read from
    // the components.
    EXPECT_EQ(items[2]->GetComponent<CanvasRenderer>()->GetAlpha(), 0.0f);
    EXPECT_EQ(items[0]->transform()->localScale(), Vector3(1.35f, 1.35f, 1));
    EXPECT_EQ(items[1]->transform()->localScale(), Vector3(1.175f, 1.175f, 1));
    // The colour's hue is kept; only the alpha follows.
    EXPECT_EQ(items[1]->GetComponent<CanvasRenderer>()->GetColor().r, 1.0f);
}

}  // namespace
