/*
 * Checks where layout groups, the content size fitter and measured text put rectangles, and how
 * often a rebuild runs. Each test hangs a group on the same 300 x 400 panel, adds children, calls
 * Step() and then compares world boxes with sums worked out by hand. Changes to a group or child
 * are read back only after another Step(), since the tests expect layout to be brought up to date
 * there and not in the setters. World y grows upwards, so a stack that starts at the top has
 * falling y values.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

// Counts the passes that reach its object (a layout controller of its own rectangle).
class PassCounter : public UIBehaviour, public ILayoutSelfController {
    ENGINE_COMPONENT(PassCounter, UIBehaviour)
public:
    // Running totals that are never reset, so a test compares them with a value it read earlier.
    int horizontal = 0, vertical = 0;
    void SetLayoutHorizontal() override { ++horizontal; }
    void SetLayoutVertical() override { ++vertical; }
};

class LayoutTest : public uitest::UiTest {
protected:
    // A 300 x 400 panel at the canvas's centre (world box 250..550 x 100..500).
    void SetUp() override {
        UiTest::SetUp();
        panel = MakeRect(root, "panel", {0, 0}, {300, 400});
    }
    // The rectangle starts at 40 x 20, unlike the preferred sizes the tests pass in, so a box of
    // the preferred size shows that the group set it and not that it was left alone.
    static Ref<RectTransform> Child(const Ref<RectTransform>& parent, const std::string& name, float prefW, float prefH) {
        Ref<RectTransform> rt = MakeRect(parent, name, {0, 0}, {40, 20});
        Ref<LayoutElement> le = rt->gameObject()->AddComponent<LayoutElement>();
        le->set_preferredWidth(prefW);
        le->set_preferredHeight(prefH);
        return rt;
    }
    // Corner 0 is taken as the bottom left and corner 2 as the top right, which holds only while
    // nothing above the rectangle is rotated or mirrored.
    static Rect Box(const Ref<RectTransform>& rt) {
        const auto c = rt->GetWorldCorners();
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    Ref<RectTransform> panel;
};

TEST_F(LayoutTest, VerticalGroupPlacesAndSizesChildrenWithPaddingAndSpacing) {
    Ref<VerticalLayoutGroup> group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->set_padding(RectOffset{10, 20, 30, 40});
    group->set_spacing(5);
    // The children prefer far less than the 400 available; with expansion on, the spare height
    // would go to them and the preferred heights below would not hold.
    group->set_childForceExpandHeight(false);
    Ref<RectTransform> a = Child(panel, "a", 100, 50), b = Child(panel, "b", 100, 70), c = Child(panel, "c", 100, 30);
    Step();
    // Width: the panel less the side padding; heights as preferred, stacked from the top padding.
    const float left = 250 + 10, right = 550 - 20, top = 500 - 30;
    struct Expect {
        Ref<RectTransform> rt;
        float top, height;
    };
    // Each top is the previous one less that child's height and the spacing: 470, then 470 - 50 -
    // 5 = 415, then 415 - 70 - 5 = 340.
    for (const Expect& e : {Expect{a, top, 50}, Expect{b, top - 55, 70}, Expect{c, top - 130, 30}}) {
        SCOPED_TRACE(e.rt->gameObject()->name());
        const Rect box = Box(e.rt);
        EXPECT_NEAR(box.xMin(), left, 1e-3f);
        EXPECT_NEAR(box.xMax(), right, 1e-3f);
        EXPECT_NEAR(box.yMax(), e.top, 1e-3f);
        EXPECT_NEAR(box.height, e.height, 1e-3f);
    }
    // What the group asks for, 230 x 130, and not the panel's actual 400 x 300. Heights add up
    // along the stack, while across it only the widest child counts.
    EXPECT_NEAR(group->preferredHeight(), 30 + 50 + 5 + 70 + 5 + 30 + 40, 1e-3f);
    EXPECT_NEAR(group->preferredWidth(), 10 + 100 + 20, 1e-3f);

    // Lower-centre alignment without width control: widths kept, centred; the stack sits on
    // the bottom padding.
    group->set_childControlWidth(false);
    group->set_childAlignment(TextAnchor::LowerCenter);
    a->set_sizeDelta({40, a->sizeDelta().y});  // no longer driven: its own width counts again
    Step();
    // The side padding leaves 260..530, so a 40 wide child is centred at 395. The last child, c,
    // is the one that touches the bottom padding, at y = 140.
    const Rect ca = Box(a), cc = Box(c);
    EXPECT_NEAR(ca.width, 40, 1e-3f);
    EXPECT_NEAR(ca.center().x, 250 + 10 + (270.0f / 2), 1e-3f);
    EXPECT_NEAR(cc.yMin(), 100 + 40, 1e-3f);
}

TEST_F(LayoutTest, ExpandingChildrenShareTheSpareSpaceByFlexibleSize) {
    Ref<HorizontalLayoutGroup> group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->set_childForceExpandWidth(false);
    Ref<RectTransform> a = Child(panel, "a", 50, 10), b = Child(panel, "b", 50, 10);
    a->GetComponent<LayoutElement>()->set_flexibleWidth(1);
    b->GetComponent<LayoutElement>()->set_flexibleWidth(3);
    Step();
    // 200 spare split 1 : 3 on top of the preferred 50 each.
    EXPECT_NEAR(Box(a).width, 100, 1e-3f);
    EXPECT_NEAR(Box(b).width, 200, 1e-3f);
    EXPECT_NEAR(Box(b).xMin(), 250 + 100, 1e-3f);
    // Heights fill the panel (control and expand on the other axis).
    EXPECT_NEAR(Box(a).height, 400, 1e-3f);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsTheContentAsChildrenArrive) {
    Ref<RectTransform> content = MakeRect(panel, "content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // With the pivot on the top edge, a change of height moves only the bottom edge, which the
    // check on yMax at 500 relies on.
    content->set_pivot({0.5f, 1});
    Ref<VerticalLayoutGroup> group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->set_padding(RectOffset{0, 0, 8, 8});
    group->set_spacing(4);
    group->set_childForceExpandHeight(false);
    Ref<ContentSizeFitter> fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // No rows yet: just the 8 + 8 of padding, with no spacing.
    EXPECT_NEAR(content->rect().height, 16, 1e-3f);
    for (int i = 1; i <= 3; ++i) {
        Child(content, "row" + std::to_string(i), 10, 30);
        Step();
        // Spacing lies only between rows, so there is one gap fewer than rows: 46, 80, then 114.
        EXPECT_NEAR(content->rect().height, 16 + 30 * i + 4 * (i - 1), 1e-3f) << i << " rows";
    }
    // Still hanging from the top of the panel.
    EXPECT_NEAR(Box(content).yMax(), 500, 1e-3f);
    // A row switched off leaves the stack and the content shrinks.
    content->transform()->GetChild(0)->gameObject()->SetActive(false);
    Step();
    // Two rows and one gap remain, 80; the hidden row must take its gap with it.
    EXPECT_NEAR(content->rect().height, 16 + 30 * 2 + 4, 1e-3f);
}

TEST_F(LayoutTest, RebuildRunsOncePerFrameHoweverManyChangesAndNotWithoutOne) {
    Ref<VerticalLayoutGroup> group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    Ref<PassCounter> counter = panel->gameObject()->AddComponent<PassCounter>();
    std::vector<Ref<RectTransform>> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(Child(panel, "row", 10, 10));
    Step();
    // Read after the first Step(), so that passes caused by building the scene don't count.
    const int before = counter->horizontal;
    const long long rebuildsBefore = LayoutRebuilder::rebuildCount();
    EXPECT_GE(before, 1);
    for (int i = 0; i < 10; ++i) {
        // Twenty setter calls on the group and all four rows, which must still end in a single
        // pass.
        group->set_spacing(float(i));
        rows[size_t(i % 4)]->GetComponent<LayoutElement>()->set_preferredHeight(float(20 + i));
    }
    Step();
    EXPECT_EQ(counter->horizontal, before + 1);
    EXPECT_EQ(counter->vertical, before + 1);
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), rebuildsBefore + 1);
    // Three frames with nothing changed must add no pass.
    Step(3);
    EXPECT_EQ(counter->horizontal, before + 1);
    // A re-ordered child is noticed by the group itself.
    rows[3]->transform()->SetAsFirstSibling();
    Step();
    EXPECT_EQ(counter->horizontal, before + 2);
    EXPECT_NEAR(Box(rows[3]).yMax(), 500, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
    Ref<GridLayoutGroup> grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->set_cellSize({100, 50});
    grid->set_spacing({10, 5});
    grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(2);
    grid->set_padding(RectOffset{4, 0, 6, 0});
    std::vector<Ref<RectTransform>> cells;
    // Five cells in two columns leave the last row half full, and their own 1 x 1 size must give
    // way to the cell size.
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect(panel, "cell", {0, 0}, {1, 1}));
    Step();
    for (int i = 0; i < 5; ++i) {
        const Rect box = Box(cells[size_t(i)]);
        SCOPED_TRACE(i);
        // The steps are cell plus spacing, 110 across and 55 down. Cell 4 is in column 0 of row 2,
        // so its left edge is 254 and its top 384.
        EXPECT_NEAR(box.xMin(), 250 + 4 + (i % 2) * 110, 1e-3f);
        EXPECT_NEAR(box.yMax(), 500 - 6 - (i / 2) * 55, 1e-3f);
        ExpectNear(box.size(), {100, 50});
    }
    // Three rows but two gaps, hence the 5 taken off: 166.
    EXPECT_NEAR(grid->preferredHeight(), 6 + 3 * 55 - 5, 1e-3f);
}

TEST_F(LayoutTest, TextReportsItsMeasuredSize) {
    Ref<VerticalLayoutGroup> group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->set_childForceExpandHeight(false);
    group->set_childForceExpandWidth(false);
    Ref<RectTransform> label = MakeRect(panel, "label", {0, 0}, {10, 10});
    // The label has no LayoutElement, so the size the group gives it can only come from the text
    // itself.
    Ref<Text> text = label->gameObject()->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text("Hello\nworld!");
    Step();
    // The wider line's advances in the face, two lines of 1.15 x 20.
    const float wider = std::max(TextMetrics::LineWidth("Hello", 20), TextMetrics::LineWidth("world!", 20));
    EXPECT_NEAR(Box(label).width, wider, 1e-3f);
    EXPECT_NEAR(Box(label).height, 2 * 23, 1e-3f);
    // Changing the string alone must lead to a new layout; nothing else is touched before the next
    // Step().
    text->set_text("Hi");
    Step();
    EXPECT_NEAR(Box(label).width, TextMetrics::LineWidth("Hi", 20), 1e-3f);
    EXPECT_LT(Box(label).width, wider);
}

}  // namespace
