/*
 * Checks how widgets get their rect from anchors, pivot and root scaling, and how that rect comes
 * out in the draw list. An anchored edge lies at a relative part of the target's rect plus an
 * absolute offset, both resolved in the space of the widget's parent. A Step runs the layout and
 * refreshes the draw list, so changes are followed by one before rects are read. Widget positions
 * are in units from the screen's centre, while draw rects are in pixels from the bottom-left
 * corner.
 */
#include "kits/widgets/UIWidget.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

using AnchorTest = WidgetTest;

// Compares a draw rect in screen pixels. The tolerance absorbs float error from the conversion out
// of world space.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(AnchorTest, AnchorsFollowTheScreenAsItsSizeChanges) {
    // A bar along the bottom of the screen, 10 units in from the sides, 20 to 60 up.
    const Ref<UISprite> bar = AddWidget<UISprite>("Bar", 50, 50);
    // With this pivot localPosition is the rect's bottom-left corner, so the position checks below
    // read the left and bottom anchors directly.
    bar->set_pivot(Pivot::BottomLeft);
    bar->leftAnchor.Set(rootObject->transform(), 0, 10);
    bar->rightAnchor.Set(rootObject->transform(), 1, -10);
    bar->bottomAnchor.Set(rootObject->transform(), 0, 20);
    bar->topAnchor.Set(rootObject->transform(), 0, 60);
    // And a badge in the top-right corner of the bar, anchored to the bar.
    const Ref<UISprite> badge = AddWidget<UISprite>("Badge", 10, 10);
    // The badge hangs on the bar's rect, not on the screen, so the bar must be laid out first
    // within the same frame. Its bottom is the bar's top at 60 less 30, and its right edge is the
    // bar's, 10 in from the screen's.
    badge->leftAnchor.Set(bar->transform(), 1, -30);
    badge->rightAnchor.Set(bar->transform(), 1, 0);
    badge->bottomAnchor.Set(bar->transform(), 1, -30);
    badge->topAnchor.Set(bar->transform(), 1, 0);

    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1280, 720}, Case{800, 600}, Case{1920, 1080}}) {
        Screen::SetResolution(c.width, c.height, false);
        Step();
        // At 800 wide the edges are -400 + 10 and 400 - 10, which gives 780.
        EXPECT_EQ(bar->width(), c.width - 20) << c.width;
        EXPECT_EQ(bar->height(), 40);
        EXPECT_NEAR(bar->transform()->localPosition().x, -c.width / 2.0f + 10, 1e-3f);
        EXPECT_NEAR(bar->transform()->localPosition().y, -c.height / 2.0f + 20, 1e-3f);
        ExpectRect(WidgetDrawList::Find("Bar")->rect, 10, 20, float(c.width - 20), 40);
        ExpectRect(WidgetDrawList::Find("Badge")->rect, float(c.width - 10 - 30), 30, 30, 30);
        EXPECT_EQ(WidgetDrawList::screenWidth(), c.width);
    }
}

TEST_F(AnchorTest, SetAnchorKeepsTheRectAndRelativePartsThenFillTheTarget) {
    const Ref<UISprite> frame = AddWidget<UISprite>("Frame", 400, 200, {100, 50, 0});
    const Ref<UISprite> inner = AddWidget<UISprite>("Inner", 100, 40, {10, 5, 0}, frame->gameObject());
    // SetAnchor works out offsets from the present rect, so nothing moves. The frame is the parent
    // as well, so both rects share one space.
    inner->SetAnchor(frame->transform());
    Step();
    EXPECT_EQ(inner->width(), 100);
    EXPECT_NEAR(inner->transform()->localPosition().x, 10, 1e-3f);
    // The inner left edge (-40) is 160 right of the frame's (-200); its right edge 140 left of 200.
    EXPECT_NEAR(inner->leftAnchor.absolute, 160, 1e-3f);
    EXPECT_NEAR(inner->rightAnchor.absolute, -140, 1e-3f);
    // Relative parts 0, 1, 0, 1 with no offsets fill the parent (what menus do to a new page).
    for (AnchorPoint* a : {&inner->leftAnchor, &inner->rightAnchor, &inner->bottomAnchor, &inner->topAnchor}) a->absolute = 0;
    // Applies the anchors at once, with no Step needed.
    inner->UpdateAnchors();
    EXPECT_EQ(inner->width(), 400);
    EXPECT_EQ(inner->height(), 200);
    EXPECT_NEAR(inner->transform()->localPosition().x, 0, 1e-3f);
    // The frame grows: the inner rect follows in the next layout pass.
    frame->SetDimensions(600, 300);
    Step();
    EXPECT_EQ(inner->width(), 600);
    // Removing the anchors leaves the rect where it is.
    inner->SetAnchor(Ref<Transform>());
    frame->SetDimensions(100, 100);
    Step();
    EXPECT_EQ(inner->width(), 600);
    EXPECT_FALSE(inner->isAnchored());
}

TEST_F(AnchorTest, AnchorsReachTargetsOutsideTheParentAndPlainTransforms) {
    const Ref<GameObject> holder = Child("Holder", {}, {-300, 0, 0});
    // The scale makes the holder's units differ from the root's, so a mix-up of the two spaces
    // would show in the sizes.
    holder->transform()->set_localScale({2, 2, 1});
    const Ref<UISprite> target = AddWidget<UISprite>("Target", 100, 100, {200, 100, 0});
    const Ref<UISprite> follower = AddWidget<UISprite>("Follower", 10, 10, {}, holder);
    follower->leftAnchor.Set(target->transform(), 0, 0);
    follower->rightAnchor.Set(target->transform(), 1, 0);
    const Ref<GameObject> marker = Child("Marker", {}, {0, -100, 0});
    follower->bottomAnchor.Set(marker->transform(), 0, 0);
    follower->topAnchor.Set(marker->transform(), 0, 40);
    Step();
    // In the holder's space (offset -300, scale 2) the target's x 150..250 is 225..275, and the
    // marker's y -100 is -50; offsets are in that space too.
    EXPECT_EQ(follower->width(), 50);
    EXPECT_EQ(follower->height(), 40);
    // Back on the screen the holder's scale doubles the size: 50 x 40 units become 100 x 80
    // pixels, with the left edge at 640 + 150.
    ExpectRect(WidgetDrawList::Find("Follower")->rect, 640 + 150, 360 - 100, 100, 80);
}

TEST_F(AnchorTest, ThePivotPlacesTheRectAndChangingItKeepsTheCorners) {
    const Ref<UISprite> w = AddWidget<UISprite>("W", 100, 50, {0, 0, 0});
    // Corner 0 is the bottom-left and corner 2 the top-right, measured from the pivot.
    EXPECT_NEAR(w->localCorners()[0].x, -50, 1e-3f);
    EXPECT_NEAR(w->localCorners()[2].y, 25, 1e-3f);
    const auto before = w->worldCorners();
    w->set_pivot(Pivot::TopRight);
    const auto after = w->worldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(before[size_t(i)] == after[size_t(i)]) << i;
    // Keeping the corners in place means moving the transform to the new pivot, half the width to
    // the right.
    EXPECT_NEAR(w->transform()->localPosition().x, 50, 1e-3f);
    w->set_drawRegion({0, 0, 0.5f, 1});
    // With the pivot at the right edge the rect spans x -100 to 0, and drawing its left half ends
    // at -100 + 0.5 * 100.
    EXPECT_NEAR(w->drawingDimensions().z, -50, 1e-3f);
}

TEST_F(AnchorTest, AConstrainedRootScalesUnitsToTheScreen) {
    root->scalingStyle = RootScaling::Constrained;
    root->manualHeight = 360;
    const Ref<UISprite> w = AddWidget<UISprite>("W", 100, 100);
    w->set_pivot(Pivot::BottomLeft);
    w->transform()->set_localPosition({50, 0, 0});
    // With just the right edge anchored, the left edge stays at 50 and the width stretches to the
    // screen's edge at 320.
    w->rightAnchor.Set(rootObject->transform(), 1, 0);
    Step();
    EXPECT_EQ(root->activeHeight(), 360);
    EXPECT_NEAR(root->pixelSizeAdjustment(), 0.5f, 1e-5f);
    EXPECT_EQ(w->width(), 320 - 50);  // the screen is 640 units wide
    // Two pixels a unit: the left edge is 640 + 50 * 2 and the size 270 * 2 by 100 * 2.
    ExpectRect(WidgetDrawList::Find("W")->rect, 640 + 100, 360, 540, 200);
    EXPECT_TRUE(root->WorldToScreenPoint(w->transform()->position()) == Vector2(740, 360));
    EXPECT_TRUE(root->ScreenToWorldPoint({740, 360}) == w->transform()->position());
}

TEST_F(AnchorTest, WidgetsAreSceneContent) {
    // The anchor's ref names an object by its id in the file, so the reference has to be resolved
    // to the root's transform while loading.
    SceneFile::Load(R"({"objects": [
        {"id": 1, "name": "Root", "layer": 5, "components": [{"type": "UIRoot", "fields": {"scalingStyle": 1, "manualHeight": 720}}]},
        {"id": 2, "name": "Panel", "parent": 1, "layer": 5, "components": [{"type": "UIPanel", "fields": {"depth": 3, "alpha": 0.5}}]},
        {"id": 3, "name": "Title", "parent": 2, "layer": 5, "transform": {"position": [0, 100, 0]},
         "components": [{"type": "UILabel", "fields": {"text": "Hello", "fontSize": 20, "overflowMethod": 1, "width": 200, "height": 30,
            "color": "#FF0000", "leftAnchor": {"target": {"ref": 1}, "relative": 0, "absolute": 20}}}]}]})",
                    "widgets.scene.json");
    Step();
    const Ref<UILabel> title = GameObject::Find("Root/Panel/Title")->GetComponent<UILabel>();
    ASSERT_TRUE(title);
    const WidgetDrawCommand* cmd = WidgetDrawList::Find("Title");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, "Hello");
    EXPECT_EQ(cmd->panelDepth, 3);
    // The panel's alpha multiplies the label's opaque red, while the red channel itself is
    // unchanged.
    EXPECT_NEAR(cmd->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(cmd->color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(cmd->rect.x, 20, 1e-3f);  // the left edge anchored 20 units in, the right one kept
    // The label was 200 wide around x 0, so its right edge stays at 100. The left one moves to
    // -640 + 20 = -620, which makes 720. No vertical anchor is set, so y is kept.
    EXPECT_EQ(title->width(), 720);
    EXPECT_NEAR(title->transform()->localPosition().y, 100, 1e-3f);
}

}  // namespace
