/*
 * Checks scrolling, centring, restricting and dragging of clipped content, and the layout of grids
 * and tables. In the shared scene the grid puts the five entries at x -100, 0, 100, 200 and 300 of
 * a view that spans -150 to 150. Scrolling moves the view's transform while its clip region shifts
 * the other way, so positions are compared with finalClipRegion and not with zero. Springs need
 * frames to arrive, which is why the tests step many times before they measure.
 */
#include "kits/widgets/UIScrollView.h"

#include <gtest/gtest.h>

#include <limits>

#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

// A 300 x 100 clipped view over a row of five 100-unit entries laid out by a grid.
class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const Ref<GameObject> view = Child("View");
        panel = view->AddComponent<UIPanel>();
        panel->set_clipping(PanelClipping::SoftClip);
        panel->set_baseClipRegion({0, 0, 300, 100});
        panel->set_clipSoftness({0, 0});
        scroll = view->AddComponent<UIScrollView>();
        const Ref<GameObject> row = Child("Row", view, {-100, 0, 0});
        grid = row->AddComponent<UIGrid>();
        grid->cellWidth = 100;
        grid->cellHeight = 100;
        for (int i = 0; i < 5; ++i) {
            const Ref<UISprite> entry = AddWidget<UISprite>("Entry " + std::to_string(i), 90, 90, {}, row);
            entry->gameObject()->AddComponent<UIDragScrollView>();
            entries.push_back(entry->transform());
        }
        // Added after the entries exist, so the first Step can lay out the row and centre a child.
        centre = row->AddComponent<UICenterOnChild>();
        centre->springStrength = 20;
        centre->onCenter += [this](Ref<GameObject> go) { centred.push_back(go->name()); };
        Step();
    }
    // Where an entry's centre is in the view's clip space (0 = the view's centre).
    float OffsetFromCentre(int i) const {
        // The entry is taken into the panel's space first, because the clip region's centre is
        // given there and moves as the view scrolls.
        const Vector3 local = panel->transform()->InverseTransformPoint(entries[size_t(i)]->position());
        return local.x - panel->finalClipRegion().x;
    }

    Ref<UIPanel> panel;
    Ref<UIScrollView> scroll;
    Ref<UIGrid> grid;
    Ref<UICenterOnChild> centre;
    std::vector<Ref<Transform>> entries;
    std::vector<std::string> centred;
};

TEST_F(ScrollViewTest, CentreOnChildReportsTheCentredChildAndSpringsItToTheMiddle) {
    // At start the entry nearest the middle is centred.
    EXPECT_TRUE(centre->centeredObject() == entries[1]->gameObject());
    EXPECT_EQ(centred, (std::vector<std::string>{"Entry 1"}));
    int finished = 0;
    centre->onFinished = [&] { ++finished; };
    centre->CenterOn(entries[3]);
    EXPECT_TRUE(centre->centeredObject() == entries[3]->gameObject());
    EXPECT_EQ(centred.back(), "Entry 3");
    Step(60);
    EXPECT_NEAR(OffsetFromCentre(3), 0, 0.02f);
    EXPECT_EQ(finished, 1);
    // The clip region stays on screen while the content slides under it.
    const WidgetDrawCommand* cmd = WidgetDrawList::Find("Entry 3");
    ASSERT_NE(cmd, nullptr);
    EXPECT_NEAR(cmd->rect.center().x, 640, 0.05f);
    EXPECT_NEAR(cmd->clip.x, 640 - 150, 0.05f);
    // Entry 0 is still recorded, outside the clip rect the front end cuts it to.
    const WidgetDrawCommand* first = WidgetDrawList::Find("Entry 0");
    ASSERT_NE(first, nullptr);
    // Entry 0 lies 300 left of the centred entry 3, so its centre is at 340 and its right edge at
    // 340 + 45 = 385, short of the clip's left edge at 490.
    EXPECT_LT(first->rect.xMax(), first->clip.x);
}

TEST_F(ScrollViewTest, TheLargestSpringStrengthArrivesInOneFrame) {
    // An extreme strength must not overshoot or yield a NaN: the content lands on the target in a
    // single Step and the spring switches itself off.
    centre->springStrength = std::numeric_limits<float>::max();
    centre->CenterOn(entries[4]);
    Step();
    EXPECT_NEAR(OffsetFromCentre(4), 0, 1e-3f);
    EXPECT_FALSE(panel->GetComponent<SpringPanel>()->enabled());
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndReleaseRecentres) {
    Step(60);  // settle on entry 1
    input->BeginTouch(0, ScreenAt(0, 0));
    Step();
    // The finger moves in four frames of 40 units, 160 in all, which is more than one cell, so a
    // different entry is nearest the middle on release.
    for (int i = 1; i <= 4; ++i) {
        input->MoveTouch(0, ScreenAt(-40.0f * float(i), 0));
        Step();
    }
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_LT(OffsetFromCentre(1), -100);  // the row moved left with the finger
    input->EndTouch(0);
    Step(90);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_NE(centred.back(), "Entry 1");
    // Which entry wins depends on the release, so its index is read from the name, after the six
    // characters of "Entry ".
    const int now = std::stoi(centred.back().substr(6));
    EXPECT_NEAR(OffsetFromCentre(now), 0, 0.05f);
}

TEST_F(ScrollViewTest, RestrictingSpringsTheContentBackInsideTheView) {
    // With the centring component left in place, it could pull the content too and blur what
    // RestrictWithinBounds does.
    Object::DestroyImmediate(centre);
    scroll->MoveRelative({400, 0, 0});  // the row's left end far right of the view's
    EXPECT_TRUE(scroll->RestrictWithinBounds(true));
    const engine::Bounds b = scroll->bounds();
    EXPECT_NEAR(b.min().x, panel->finalClipRegion().x - 150, 0.01f);
    // Nothing is left to correct, so a second call reports false.
    EXPECT_FALSE(scroll->RestrictWithinBounds(true));
    // An amount of 1 lines up the content's right end with the view's right edge, 150 from its
    // centre.
    scroll->SetDragAmount(1, 0);
    EXPECT_NEAR(scroll->bounds().max().x, panel->finalClipRegion().x + 150, 0.01f);
}

TEST_F(ScrollViewTest, GridsPlaceTheirChildrenInCellsByTheirOrder) {
    const Ref<GameObject> g = Child("Grid");
    const Ref<UIGrid> list = g->AddComponent<UIGrid>();
    list->cellWidth = 50;
    list->cellHeight = 20;
    list->maxPerLine = 2;
    list->sorting = GridSorting::Alphabetic;
    // Created out of order so that the alphabetic sorting has work to do. With two per line, "c"
    // has index 2, so it takes column 0 of row 1, at (0, -20).
    for (const char* name : {"c", "a", "d", "b"}) Child(name, g);
    list->Reposition();
    struct Case {
        const char* name;
        float x, y;
    };
    for (const Case c : {Case{"a", 0, 0}, Case{"b", 50, 0}, Case{"c", 0, -20}, Case{"d", 50, -20}}) {
        const Vector3 p = g->transform()->Find(c.name)->localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.y, 1e-4f) << c.name;
    }
    list->pivot = Pivot::Center;
    list->arrangement = GridArrangement::Vertical;
    // The flag asks for a layout in the next frame, unlike the direct Reposition call above.
    // Filled downwards, "a" and "b" share the first column, and the centre pivot shifts everything
    // by half the extent, (-25, 10), so "b" goes from y -20 to -10.
    list->repositionNow = true;
    Step();
    EXPECT_NEAR(g->transform()->Find("a")->localPosition().x, -25, 1e-4f);
    EXPECT_NEAR(g->transform()->Find("b")->localPosition().y, -10, 1e-4f);
    EXPECT_NEAR(g->transform()->Find("c")->localPosition().x, 25, 1e-4f);
}

TEST_F(ScrollViewTest, TablesSizeRowsAndColumnsToTheirChildren) {
    const Ref<GameObject> t = Child("Table");
    const Ref<UITable> table = t->AddComponent<UITable>();
    table->columns = 2;
    table->padding = {5, 5};
    const int sizes[4][2] = {{40, 10}, {60, 30}, {20, 20}, {10, 10}};
    // The sprites sit one level below the table's own children, so the cell sizes must come from
    // the bounds of each child's whole subtree.
    for (int i = 0; i < 4; ++i) AddWidget<UISprite>("Cell " + std::to_string(i), sizes[i][0], sizes[i][1], {}, Child("Item " + std::to_string(i), t));
    table->Reposition();
    // Column widths 40 and 60, row heights 30 and 20, 5 of padding around each cell.
    const auto corner = [&](int i) { return WidgetDrawList::Find("Cell " + std::to_string(i)); };
    Step();
    EXPECT_NEAR(corner(0)->rect.x, 640 + 5, 1e-3f);
    // The first column takes 5 + 40 + 5 and the second begins with its own 5 of padding.
    EXPECT_NEAR(corner(1)->rect.x, 640 + 5 + 40 + 10, 1e-3f);
    EXPECT_NEAR(corner(2)->rect.yMax(), 360 - 5 - 30 - 10, 1e-3f);
    EXPECT_NEAR(corner(0)->rect.yMax(), 360 - 5, 1e-3f);
}

}  // namespace
