/*
 * Checks the list of draw commands that a widget tree turns into: its order, colours, clips and
 * rectangles, and how it follows changes to the tree. A test builds widgets under the fixture's
 * root, calls Step() to run a frame, and then reads the static list. Changes made after a Step
 * need another one before they are looked for. Expected rectangles are in pixels of the 1280 x 720
 * screen, with the root's centre at (640, 360).
 */
#include "kits/widgets/WidgetDrawList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

using DrawListTest = WidgetTest;

// Object names in paint order, so one comparison checks the order, what is present and what is
// left out.
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands()) out.push_back(c.widget->gameObject()->name());
    return out;
}

// Changes what its widgets draw every frame, by its own frame count: the same in every run.
class DrawChurn : public MonoBehaviour {
    ENGINE_COMPONENT(DrawChurn, MonoBehaviour)
public:
    Ref<UILabel> label;
    Ref<UISprite> bar, blinker, mover;
    int frame = 0;
    void Update() override {
        ++frame;
        // Every fourth text is too long for one line of the label, so the number of lines changes
        // as well as the words.
        label->set_text("frame " + std::to_string(frame) + (frame % 4 == 0 ? " and a line long enough to wrap" : ""));
        // The amount runs 0.25, 0.5, 0.75, 1, 0, so on every fifth frame the bar has no command at
        // all.
        bar->set_fillAmount(float(frame % 5) / 4.0f);  // 0 draws nothing
        // Off on every third frame, so this widget keeps leaving the tree's drawn part and coming
        // back.
        blinker->gameObject()->SetActive(frame % 3 != 0);
        mover->transform()->set_localPosition({float(frame * 37 % 200), float(frame % 7), 0});
        // Depths run -1, 0, 1, 2, -2 and start again, which moves the widget about in the paint
        // order.
        mover->set_depth(frame % 5 - 2);
        // Alpha reaches 0 on every fourth frame, and a fully transparent widget is left out of the
        // list.
        mover->set_alpha(float(frame % 4) / 3.0f);
    }
};

// Turns a command into text, so lists can be compared after their widgets are destroyed and a
// mismatch prints readably.
std::string Describe(const WidgetDrawCommand& c) {
    std::ostringstream out;
    // Nine significant digits tell any two different floats apart; the default of six could hide a
    // small drift.
    out.precision(9);
    const auto rect = [&](const Rect& r) { out << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << ' '; };
    out << (c.widget ? c.widget->gameObject()->name() : std::string("gone")) << ' ' << int(c.kind) << ' ';
    rect(c.rect);
    rect(c.clip);
    rect(c.uv);
    out << c.color.r << ' ' << c.color.g << ' ' << c.color.b << ' ' << c.color.a << ' ' << c.panelDepth << ' '
        << c.depth << ' ' << c.atlas << '|' << c.sprite << '|' << c.text << '|' << c.fontSize << ' ' << c.lineHeight
        << ' ' << c.fillAmount << ' ' << c.fillDirection << ' ' << c.alignment;
    return out.str();
}

// Runs the same churn more than once in one scene, so each run has to start from a fresh holder
// and leave nothing behind for the next.
class DrawListReadTest : public WidgetTest {
protected:
    // The list after `frames` frames of churn, read every frame (as the window paints it) or
    // only at the end.
    std::vector<std::string> Churn(int frames, bool readEveryFrame) {
        const Ref<GameObject> holder = Child("Churn");
        const Ref<UIPanel> panel = holder->AddComponent<UIPanel>();
        panel->set_depth(1);
        // Its frame count starts at 0 in each run, which makes the runs comparable. Update uses
        // all four widgets, so they must be assigned before the first Step.
        const Ref<DrawChurn> churn = holder->AddComponent<DrawChurn>();
        churn->label = AddWidget<UILabel>("label", 120, 40, {-200, 0, 0}, holder);
        churn->bar = AddWidget<UISprite>("bar", 300, 20, {0, -100, 0}, holder);
        churn->bar->set_type(SpriteType::Filled);
        churn->blinker = AddWidget<UISprite>("blinker", 30, 30, {0, 100, 0}, holder);
        churn->mover = AddWidget<UISprite>("mover", 40, 40, {}, holder);
        AddWidget<UISprite>("still", 50, 50, {0, 0, 0}, holder);
        for (int i = 0; i < frames; ++i) {
            Step();
            // The read itself is the point here, as it is what the other kind of run leaves out.
            // The list is never empty because "still" does not change.
            if (readEveryFrame) EXPECT_FALSE(WidgetDrawList::Commands().empty());
        }
        std::vector<std::string> out;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands()) out.push_back(Describe(c));
        // The commands are text by now, so the widgets can go. The Step after it lets the list
        // drop them before another run begins.
        Object::DestroyImmediate(holder);
        Step();
        return out;
    }
};

TEST_F(DrawListReadTest, AListFirstReadAfterManyFramesIsTheOneEveryFrameWouldHaveMade) {
    // The counts stop in different states: after 3 frames the blinker is off, after 4 the mover is
    // transparent and the label long, after 10 and 25 the bar is empty.
    for (int frames : {1, 3, 4, 10, 25}) {
        SCOPED_TRACE(frames);
        const std::vector<std::string> painted = Churn(frames, true);
        const std::vector<std::string> unread = Churn(frames, false);
        // Keeps the comparison below from passing on two empty lists. At these counts one of the
        // five widgets is missing at most.
        EXPECT_GE(painted.size(), 3u);
        EXPECT_EQ(unread, painted);
    }
    // Read twice with no pass between, it is the same list.
    AddWidget<UILabel>("once", 100, 20)->set_text("once");
    Step();
    // Equal addresses show that a second read hands out the same vector, and the equal text shows
    // that its contents were left alone.
    const std::vector<WidgetDrawCommand>* first = &WidgetDrawList::Commands();
    const std::string described = Describe(first->front());
    EXPECT_EQ(&WidgetDrawList::Commands(), first);
    EXPECT_EQ(Describe(WidgetDrawList::Commands().front()), described);
    EXPECT_EQ(WidgetDrawList::Texts(), std::vector<std::string>{"once"});
}

TEST_F(DrawListTest, PanelsPaintByDepthThenTheirWidgetsByDepth) {
    const Ref<GameObject> front = Child("Front");
    front->AddComponent<UIPanel>()->set_depth(2);
    const Ref<GameObject> back = Child("Back");
    back->AddComponent<UIPanel>()->set_depth(1);
    AddWidget<UISprite>("front top", 10, 10, {}, front)->set_depth(9);
    AddWidget<UISprite>("front bottom", 10, 10, {}, front)->set_depth(-1);
    AddWidget<UISprite>("back a", 10, 10, {}, back)->set_depth(3);
    AddWidget<UISprite>("back b", 10, 10, {}, back)->set_depth(3);  // ties keep tree order
    AddWidget<UISprite>("loose", 10, 10)->set_depth(100);           // the root's own layer, depth 0
    Child("container")->AddComponent<UIWidget>();                   // a plain widget draws nothing
    Step();
    // The panel's depth is compared first: "loose" has depth 100 but lies in the root's layer 0,
    // so it paints before the panels of depth 1 and 2. Its 100 would count only against other
    // widgets of that layer. The front panel paints last though it was created first.
    EXPECT_EQ(Names(), (std::vector<std::string>{"loose", "back a", "back b", "front bottom", "front top"}));
}

TEST_F(DrawListTest, AlphaMultipliesDownTheTreeAndHiddenOrInactiveWidgetsAreLeftOut) {
    const Ref<UIPanel> panel = Child("Panel")->AddComponent<UIPanel>();
    panel->set_alpha(0.5f);
    const Ref<UISprite> parent = AddWidget<UISprite>("parent", 100, 100, {}, panel->gameObject());
    parent->set_alpha(0.5f);
    const Ref<UISprite> child = AddWidget<UISprite>("child", 10, 10, {}, parent->gameObject());
    child->set_color(Color(1, 0, 0, 0.5f));
    const Ref<UISprite> off = AddWidget<UISprite>("off", 10, 10, {}, panel->gameObject());
    off->gameObject()->SetActive(false);
    const Ref<UISprite> disabled = AddWidget<UISprite>("disabled", 10, 10, {}, panel->gameObject());
    disabled->set_enabled(false);
    // Active and enabled, yet left out, because nothing of it would show.
    AddWidget<UISprite>("clear", 10, 10, {}, panel->gameObject())->set_alpha(0);
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"parent", "child"}));
    // Panel 0.5 times parent 0.5 times the child's own colour alpha 0.5 gives 0.125. The command
    // and finalAlpha() must agree on it.
    EXPECT_NEAR(WidgetDrawList::Find("child")->color.a, 0.125f, 1e-5f);
    EXPECT_NEAR(child->finalAlpha(), 0.125f, 1e-5f);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(off->isVisible());
    rootObject->SetActive(false);  // nothing of an inactive root draws
    Step();
    EXPECT_TRUE(WidgetDrawList::Commands().empty());
}

TEST_F(DrawListTest, ClippingCutsToThePanelsRegionOnScreen) {
    const Ref<UIPanel> outer = Child("Outer", {}, {100, 0, 0})->AddComponent<UIPanel>();
    outer->set_clipping(PanelClipping::SoftClip);
    // The region is a centre and a size, relative to the panel: centred on it, 200 wide and 100
    // high.
    outer->set_baseClipRegion({0, 0, 200, 100});
    const Ref<UIPanel> inner = Child("Inner", outer->gameObject(), {50, 0, 0})->AddComponent<UIPanel>();
    inner->set_clipping(PanelClipping::SoftClip);
    inner->set_baseClipRegion({0, 0, 200, 50});
    AddWidget<UISprite>("in outer", 10, 10, {}, outer->gameObject());
    AddWidget<UISprite>("in inner", 10, 10, {}, inner->gameObject());
    AddWidget<UISprite>("unclipped", 10, 10);
    Step();
    const Rect o = WidgetDrawList::Find("in outer")->clip;
    // The panel's centre is at x 740, so its region runs from 640 to 840, and from 310 to 410 in
    // height.
    EXPECT_TRUE(o == Rect(640 + 100 - 100, 360 - 50, 200, 100));
    const Rect i = WidgetDrawList::Find("in inner")->clip;  // the intersection of both regions
    // The inner centre is at 640 + 100 + 50 = 790, so its own region would run from 690 to 890.
    // The outer one ends at 840, which leaves a width of 150. In height the inner 335 to 385 lies
    // wholly inside the outer region.
    EXPECT_TRUE(i == Rect(640 + 50, 360 - 25, 150, 50));
    // With no clipping panel above it, a widget's clip is the whole screen.
    EXPECT_TRUE(WidgetDrawList::Find("unclipped")->clip == Rect(0, 0, 1280, 720));
    EXPECT_TRUE(outer->GetViewSize() == Vector2(200, 100));
}

TEST_F(DrawListTest, SpritesDrawAsRectanglesOrTexturesWithTheirFill) {
    const Ref<UIAtlas> atlas = Object::CreateObject<UIAtlas>();
    atlas->set_name("Menu");
    atlas->texture = Object::CreateObject<Texture2D>(64, 32);
    // Pixels count from the texture's top, while texture coordinates count from the bottom. In a
    // 64 x 32 texture x is 16 / 64 = 0.25 and y is 1 - 16 / 32 = 0.5.
    atlas->sprites.push_back({"button", 16, 0, 32, 16});
    const Ref<UISprite> textured = AddWidget<UISprite>("textured", 100, 50);
    textured->set_atlas(atlas);
    textured->set_spriteName("button");
    const Ref<UISprite> missing = AddWidget<UISprite>("missing", 100, 50);
    missing->set_atlas(atlas);
    missing->set_spriteName("nope");
    const Ref<UISprite> filled = AddWidget<UISprite>("filled", 100, 50);
    filled->set_type(SpriteType::Filled);
    filled->set_fillDirection(FillDirection::Horizontal);
    filled->set_invert(true);
    filled->set_fillAmount(0.25f);
    const Ref<UISprite> radial = AddWidget<UISprite>("radial", 100, 50);
    radial->set_type(SpriteType::Filled);
    radial->set_fillAmount(0.5f);
    const Ref<UISprite> empty = AddWidget<UISprite>("empty", 100, 50);
    empty->set_type(SpriteType::Filled);
    empty->set_fillAmount(0);
    Step();
    const WidgetDrawCommand* t = WidgetDrawList::Find("textured");
    EXPECT_EQ(t->kind, WidgetDrawCommand::Kind::Texture);
    EXPECT_EQ(t->atlas, "Menu");
    EXPECT_TRUE(t->uv == Rect(0.25f, 0.5f, 0.5f, 0.5f));  // the top half, in texture coordinates
    // A name the atlas does not have falls back to a plain rectangle instead of dropping the
    // widget.
    EXPECT_EQ(WidgetDrawList::Find("missing")->kind, WidgetDrawCommand::Kind::Rect);
    const WidgetDrawCommand* f = WidgetDrawList::Find("filled");
    // The widget spans x 590 to 690. A quarter of 100 is 25 pixels, and the inverted fill keeps
    // the right end, from 665 on.
    EXPECT_TRUE(f->rect == Rect(640 + 25, 360 - 25, 25, 50));  // the right quarter
    // No direction was set on this sprite, so this is also the default. The command carries
    // direction and amount for the painter to apply.
    EXPECT_EQ(WidgetDrawList::Find("radial")->fillDirection, int(FillDirection::Radial360));
    EXPECT_FLOAT_EQ(WidgetDrawList::Find("radial")->fillAmount, 0.5f);
    EXPECT_EQ(WidgetDrawList::Find("empty"), nullptr);
    textured->MakePixelPerfect();
    // The size comes from the sprite's 32 pixels in the atlas, not from the 100 set before.
    EXPECT_EQ(textured->width(), 32);
}

TEST_F(DrawListTest, ChangesOfTheTreeShowInTheNextPass) {
    const Ref<GameObject> left = Child("Left", {}, {-100, 0, 0});
    const Ref<GameObject> right = Child("Right", {}, {100, 0, 0});
    const Ref<GameObject> holder = Child("Holder", left);  // a plain object between
    const Ref<UISprite> a = AddWidget<UISprite>("a", 10, 10, {}, holder);
    AddWidget<UISprite>("b", 10, 10, {}, left);
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    // The widget has no offset of its own: 640 - 100 comes from Left, through the plain holder.
    EXPECT_NEAR(WidgetDrawList::Find("a")->rect.center().x, 540, 1e-3f);
    // Moved to another parent, with no component of the kit enabled or disabled.
    holder->transform()->SetParent(right->transform(), false);
    Step();
    EXPECT_NEAR(WidgetDrawList::Find("a")->rect.center().x, 740, 1e-3f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));  // tree order: Left's first
    // Reordered siblings keep painting in tree order.
    right->transform()->SetAsFirstSibling();
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    // A plain object destroyed at once takes its widgets along.
    Object::DestroyImmediate(holder);
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
    // A new plain child, then a widget on it later.
    const Ref<GameObject> late = Child("late", right);
    Step();
    // The Step before this has already passed over the object without a widget, so the component
    // must be noticed on a known object.
    late->AddComponent<UISprite>();
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"late", "b"}));
    // Moving a widget tracks the transform every pass.
    late->transform()->set_localPosition({50, 0, 0});
    Step();
    // Right's 100 and the widget's own 50 add up to 150.
    EXPECT_NEAR(WidgetDrawList::Find("late")->rect.center().x, 640 + 150, 1e-3f);
}

TEST_F(DrawListTest, RotatedAndScaledWidgetsDrawTheirBoundingBox) {
    const Ref<UISprite> w = AddWidget<UISprite>("turned", 100, 20);
    w->transform()->set_localEulerAngles({0, 0, 90});
    w->transform()->set_localScale({2, 1, 1});
    Step();
    const Rect r = WidgetDrawList::Find("turned")->rect;
    // Scale applies before the turn: 100 x 20 becomes 200 x 20, and a quarter turn swaps the sides
    // to 20 x 200. The centre stays where it was.
    EXPECT_NEAR(r.width, 20, 1e-3f);
    EXPECT_NEAR(r.height, 200, 1e-3f);
    EXPECT_NEAR(r.center().x, 640, 1e-3f);
}

}  // namespace
