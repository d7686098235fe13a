#include "game/ui/widgets/SnappingScrollRect.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "engine/scene/Time.h"
#include "game/ui/widgets/SnappingViewSupport.h"

using namespace engine;
using game::ScrollState;
using game::SnapPageItem;

namespace {

class SnappingScrollRectTest : public snaptest::SnappingViewTest {};

TEST_F(SnappingScrollRectTest, NearestPageTiesKeepTheLowerIndex) {
    Build(3);
    // 100 wide pages anchored at their left edges: positions 0, 100, 200.
    for (const Ref<SnapPageItem>& item : items) {
        Ref<RectTransform> rt = item->GetComponent<RectTransform>();
        rt->set_pivot({0, 0.5f});
        rt->set_sizeDelta({100, 200});
    }
    Step();
    ASSERT_EQ(layout->pagePositions, (std::vector<float>{0, 100, 200}));
    const struct { float at; int page; } cases[] = {{150, 1}, {151, 2}, {-50, 0}, {500, 2}, {0, 0}, {100, 1}, {49, 0}, {50, 0}};
    for (const auto& c : cases) EXPECT_EQ(layout->NearestPage(c.at), c.page) << c.at;
    layout->pagePositions.clear();
    EXPECT_EQ(layout->NearestPage(150), 0);
}

TEST_F(SnappingScrollRectTest, StartJumpsToTheStartPageAndSettlesWithoutAPageChange) {
    Build(4, false, 2);
    Step();
    EXPECT_EQ(PaintedAtCentre(), "page2");
    EXPECT_EQ(scrollsStarted, 0);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0], items[2]);
    EXPECT_TRUE(items[2]->isCurrent);
    EXPECT_EQ(scroll->State(), ScrollState::Idle);
    EXPECT_TRUE(pageChanges.empty());
    // The neighbours are painted beside it.
    EXPECT_NEAR(PaintedCentre("page3").x, 600, 0.01f);
    // A jump requested later happens at the next update, without animation; the update after
    // it finds the page there.
    scroll->JumpToPage(0);
    Step();
    EXPECT_EQ(PaintedAtCentre(), "page0");
    EXPECT_TRUE(pageChanges.empty());
    Step();
    EXPECT_EQ(scrollsStarted, 0);
    EXPECT_EQ(settled.size(), 2u);
    EXPECT_EQ(pageChanges, (std::vector<int>{0}));
    EXPECT_TRUE(items[0]->isCurrent);
    EXPECT_FALSE(items[2]->isCurrent);
}

TEST_F(SnappingScrollRectTest, ScrollsEaseInAndOutOnUnscaledTimeAndAZeroScrollMovesAtOnce) {
    Build(4);
    Step();
    Time::set_timeScale(0);  // paused: the view still moves
    scroll->ScrollToPage(3, 0);
    EXPECT_EQ(PaintedAtCentre(), "page3");
    EXPECT_EQ(scrollsStarted, 0);
    Step();
    EXPECT_EQ(settled.size(), 2u);
    EXPECT_EQ(pageChanges, (std::vector<int>{3}));

    scroll->ScrollToPage(1);  // 0.2 s, 400 px to the right
    EXPECT_EQ(scrollsStarted, 1);
    const float from = PaintedCentre("page1").x;
    EXPECT_NEAR(from, 0, 0.01f);
    Step(1, 0.05f);
    EXPECT_NEAR(PaintedCentre("page1").x - from, 0.125f * 400, 0.01f);
    Step(1, 0.05f);
    EXPECT_NEAR(PaintedCentre("page1").x - from, 0.5f * 400, 0.01f);
    EXPECT_EQ(scroll->State(), ScrollState::Animating);
    Step(6);
    Step(1, 0.1f);
    EXPECT_EQ(PaintedAtCentre(), "page1");
    EXPECT_EQ(scroll->State(), ScrollState::Idle);
    EXPECT_EQ(settled.back(), items[1]);
    EXPECT_EQ(pageChanges, (std::vector<int>{3, 2, 1}));
    // Out-of-range pages are ignored.
    scroll->ScrollToPage(4);
    scroll->ScrollToPage(-1);
    EXPECT_EQ(scrollsStarted, 1);
    Time::set_timeScale(1);
}

TEST_F(SnappingScrollRectTest, WrapAroundRecyclesTheFarPageWithoutReportingTheReindexing) {
    Build(5, false, 4);
    scroll->wrapAround = true;
    Step();
    ASSERT_EQ(PaintedAtCentre(), "page4");
    scroll->NextPage();
    // The first page went to the end; the page that was current is still in view.
    EXPECT_EQ(content->transform()->GetChild(4)->name(), "page0");
    EXPECT_EQ(scroll->CurrentPage(), 3);
    Step(1, 0.01f);
    EXPECT_NEAR(PaintedCentre("page4").x, 400, 5.0f);
    EXPECT_TRUE(pageChanges.empty());
    EXPECT_TRUE(items[4]->isCurrent);
    Step(20, 0.01f);
    EXPECT_EQ(PaintedAtCentre(), "page0");
    EXPECT_EQ(scroll->CurrentPage(), 4);
    EXPECT_EQ(scroll->CurrentPageItem(), items[0]);
    // Only the move onto the recycled page is a change of page, and it keeps the index.
    EXPECT_EQ(pageChanges, (std::vector<int>{4}));
    EXPECT_TRUE(items[0]->isCurrent);
    EXPECT_FALSE(items[4]->isCurrent);

    // The mirror: on the first page, the last one comes to the front.
    scroll->JumpToPage(0);
    Step(2);
    ASSERT_EQ(PaintedAtCentre(), "page1");
    pageChanges.clear();
    scroll->PreviousPage();
    EXPECT_EQ(content->transform()->GetChild(0)->name(), "page0");
    Step(1, 0.01f);
    EXPECT_NEAR(PaintedCentre("page1").x, 400, 5.0f);
    EXPECT_TRUE(pageChanges.empty());
    Step(20, 0.01f);
    EXPECT_EQ(PaintedAtCentre(), "page0");
    EXPECT_EQ(scroll->CurrentPage(), 0);
    EXPECT_EQ(pageChanges, (std::vector<int>{0}));
}

TEST_F(SnappingScrollRectTest, WithoutWrapAroundBothEndsStayPut) {
    Build(3, false, 2);
    Step();
    scroll->NextPage();
    EXPECT_EQ(scroll->State(), ScrollState::Idle);
    scroll->JumpToPage(0);
    Step(2);
    scroll->PreviousPage();
    Step(15);
    EXPECT_EQ(PaintedAtCentre(), "page0");
    EXPECT_EQ(scrollsStarted, 0);
    EXPECT_EQ(content->transform()->GetChild(0)->name(), "page0");
    scroll->NextPage();
    EXPECT_EQ(scrollsStarted, 1);
    Step(15);
    EXPECT_EQ(PaintedAtCentre(), "page1");
}

TEST_F(SnappingScrollRectTest, AFlickCoastsUntilSlowThenSnapsAheadOfTheMotion) {
    Build(5);
    Step();
    const float swipeSpeed = 4.0f * 200.0f;
    // A fast flick to the left.
    input->MoveMouse(Centre());
    input->Press(KeyCode::Mouse0);
    Step();
    for (int i = 1; i <= 3; ++i) {
        input->MoveMouse(Centre({-100.0f * float(i), 0}));
        Step();
    }
    input->Release(KeyCode::Mouse0);
    Step();
    ASSERT_EQ(scroll->State(), ScrollState::Coasting);
    ASSERT_GT(std::fabs(scroll->velocity().x), swipeSpeed);
    int frames = 0;
    float lastX = ContentX();
    while (scroll->State() == ScrollState::Coasting && frames < 600) {
        const float v = scroll->velocity().x;
        lastX = ContentX();
        Step();
        ++frames;
        if (scroll->State() == ScrollState::Coasting) EXPECT_GT(std::fabs(scroll->velocity().x), swipeSpeed);
        (void)v;
    }
    ASSERT_EQ(scroll->State(), ScrollState::Animating);
    EXPECT_GT(frames, 1);
    const float snapFrom = lastX;
    Step(120);
    EXPECT_EQ(scroll->State(), ScrollState::Idle);
    // It went on in the flick's direction (left), to a page.
    EXPECT_LE(ContentX(), snapFrom + 0.01f);
    const int page = scroll->CurrentPage();
    EXPECT_EQ(PaintedAtCentre(), snaptest::SnappingViewTest::PageName(page));
    EXPECT_GT(page, 0);
}

TEST_F(SnappingScrollRectTest, ASlowReleaseStillSnapsTowardTheDrag) {
    Build(4);
    Step();
    // 60 px to the left, then held still until the view's speed has died away.
    Drag(Centre(), {-60, 0}, 6, 90);
    // Nearest is still page 0, but the drag pulled toward page 1.
    Step(30);
    EXPECT_EQ(PaintedAtCentre(), "page1");
    EXPECT_EQ(pageChanges, (std::vector<int>{1}));
}

TEST_F(SnappingScrollRectTest, ClickingAnotherPageScrollsThereButAClickThatEndsADragDoesNot) {
    Build(4);
    Step();
    Click(Centre({200, 0}));  // page 1, beside the view
    EXPECT_EQ(scrollsStarted, 1);
    Step(20);
    EXPECT_EQ(PaintedAtCentre(), "page1");
    Click(Centre());  // the current page: nothing in the base
    EXPECT_EQ(scrollsStarted, 1);

    // Press on page 2 and drag right: the release snaps back to page 1, a click on page 2
    // would have gone there.
    Drag(Centre({200, 0}), {40, 0}, 4, 90);
    Step(30);
    EXPECT_NE(PaintedAtCentre(), "page2");
}

TEST_F(SnappingScrollRectTest, VerticalViewsPageByYTheSameWay) {
    Build(4, true, 1);
    Step();
    EXPECT_EQ(PaintedAtCentre(), "page1");
    EXPECT_NEAR(PaintedCentre("page2").y, 100, 0.01f);  // below the view's centre
    scroll->ScrollToPage(2);
    Step(1, 0.05f);
    EXPECT_NEAR(PaintedCentre("page2").y, 100 + 0.125f * 200, 0.01f);
    Step(1, 0.05f);
    EXPECT_NEAR(PaintedCentre("page2").y, 200, 0.01f);
    Step(6);
    Step(1, 0.1f);
    EXPECT_EQ(PaintedAtCentre(), "page2");
    EXPECT_EQ(pageChanges, (std::vector<int>{2}));
    // A slow upward drag pulls the next page in.
    Drag(Centre(), {0, 60}, 6, 90);
    Step(30);
    EXPECT_EQ(PaintedAtCentre(), "page3");
}

TEST_F(SnappingScrollRectTest, APageWithoutAViewAboveFailsOnWake) {
    Ref<GameObject> lonely = GameObject::Create("lonely");
    lonely->AddComponent<SnapPageItem>();
    EXPECT_TRUE(Debug::Contains("has no SnappingScrollRect above it"));
}

}  // namespace
