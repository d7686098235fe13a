#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

// A 200 x 200 view at the screen's centre over a 200 x 600 column hanging from its top edge,
// scrolled vertically (content y 0 = top shown, 400 = bottom shown).
class ScrollRectTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = MakeRect(root, "view", {0, 0}, {200, 200});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect(view, "content", {0, 1}, {1, 1}, {0, 0}, {0, 600});
        content->set_pivot({0.5f, 1});
        content->set_anchoredPosition({0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->set_content(content);
        scroll->set_horizontal(false);
        Step();
    }
    float Y() const { return content->anchoredPosition().y; }
    // Presses at the view's centre and moves the mouse up by `dy` in `frames` even steps.
    void DragUp(float dy, int frames, bool release = true) {
        input->MoveMouse(Centre());
        input->Press(KeyCode::Mouse0);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input->MoveMouse(Centre({0, dy * float(i) / float(frames)}));
            Step();
        }
        if (release) {
            input->Release(KeyCode::Mouse0);
            Step();
        }
    }
    Ref<RectTransform> view, content;
    Ref<ScrollRect> scroll;
};

TEST_F(ScrollRectTest, ADraggedAndReleasedViewCoastsWithInertiaAndSettlesInside) {
    DragUp(120, 6);
    const float released = Y();
    EXPECT_GT(released, 100.0f);
    EXPECT_GT(scroll->velocity().y, 100.0f);
    // It keeps moving, slower every frame.
    float last = released, lastStep = 1e9f;
    for (int i = 0; i < 10; ++i) {
        Step();
        const float step = Y() - last;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, lastStep + 1e-3f);
        lastStep = step;
        last = Y();
    }
    Step(600);
    EXPECT_EQ(scroll->velocity(), Vector2::zero);
    EXPECT_GT(Y(), released);
    EXPECT_LE(Y(), 400.0f + 1e-3f);
}

TEST_F(ScrollRectTest, PastTheEndTheElasticPullBringsItBackToTheBound) {
    // A fast flick well past the bottom of the column.
    DragUp(900, 3);
    EXPECT_GT(Y(), 400.0f);  // stretched beyond the end while dragged
    EXPECT_LT(Y(), 900.0f);  // but less than the pointer went (rubber band)
    float peak = Y();
    for (int i = 0; i < 240; ++i) {
        Step();
        peak = std::max(peak, Y());
    }
    EXPECT_NEAR(Y(), 400.0f, 0.5f);
    EXPECT_EQ(scroll->velocity(), Vector2::zero);
    // Clamped: never past the end, even while dragged.
    scroll->set_movementType(ScrollRect::MovementType::Clamped);
    scroll->set_verticalNormalizedPosition(1);
    Step();
    DragUp(900, 3, false);
    EXPECT_NEAR(Y(), 400.0f, 1e-3f);
    input->Release(KeyCode::Mouse0);
    Step(30);
    EXPECT_NEAR(Y(), 400.0f, 1e-3f);
}

TEST_F(ScrollRectTest, StopMovementZeroesTheVelocity) {
    DragUp(120, 6);
    ASSERT_GT(scroll->velocity().y, 0.0f);
    scroll->StopMovement();
    EXPECT_EQ(scroll->velocity(), Vector2::zero);
    const float at = Y();
    Step(20);
    EXPECT_EQ(Y(), at);
}

TEST_F(ScrollRectTest, NormalizedPositionsRoundTrip) {
    for (float v : {0.0f, 0.25f, 0.5f, 1.0f}) {
        scroll->set_verticalNormalizedPosition(v);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), v, 1e-4f);
        // 1 shows the top (content at 0), 0 the bottom (content at 400).
        EXPECT_NEAR(Y(), (1.0f - v) * 400.0f, 1e-2f);
    }
    scroll->set_normalizedPosition({0.3f, 0.75f});
    ExpectNear(scroll->normalizedPosition(), {0.0f, 0.75f}, 1e-4f);  // no horizontal range
    // A wider content scrolls horizontally the same way.
    scroll->set_horizontal(true);
    content->set_sizeDelta({300, 600});  // 500 wide over a 200 wide view
    scroll->set_horizontalNormalizedPosition(0.4f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.4f, 1e-4f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    Ref<Button> button = MakeButton(content, "row", {0, 250}, {200, 60});
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Step();
    DragUp(60, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(Y(), 30.0f);
    // The wheel scrolls too: down moves the content up.
    scroll->StopMovement();
    const float before = Y();
    input->Scroll({0, -20});
    Step();
    EXPECT_NEAR(Y(), before + 20.0f, 1e-2f);
}

TEST_F(ScrollRectTest, AScrollbarFollowsTheContentAndMovesIt) {
    Ref<RectTransform> track = MakeRect(root, "track", {115, 0}, {20, 200});
    track->gameObject()->AddComponent<Image>();
    Ref<RectTransform> area = MakeRect(track, "area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Ref<RectTransform> handle = MakeRect(area, "handle", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    handle->gameObject()->AddComponent<Image>();
    Ref<Scrollbar> bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->set_handleRect(handle);
    bar->set_direction(Scrollbar::Direction::BottomToTop);
    scroll->set_verticalScrollbar(bar);
    Step();
    // A third of the column shows, at the top.
    EXPECT_NEAR(bar->size(), 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().y, 2.0f / 3.0f, 1e-4f);
    scroll->set_verticalNormalizedPosition(0.25f);
    Step();
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
    // Moving the bar moves the content.
    bar->set_value(0.5f);
    EXPECT_NEAR(Y(), 200.0f, 1e-2f);
    // A press on the track below the handle pages down by the handle's size.
    Click(Centre({115, -95}));
    EXPECT_LT(bar->value(), 0.5f - 0.3f);
    // Navigation on the bar steps it by a tenth.
    bar->set_value(0.5f);
    eventSystem->SetSelectedGameObject(track->gameObject());
    Step(10);
    input->Tap(KeyCode::UpArrow);
    Step(2);
    EXPECT_NEAR(bar->value(), 0.6f, 1e-4f);
}

}  // namespace
