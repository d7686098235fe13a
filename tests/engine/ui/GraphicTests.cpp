#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

class GraphicTest : public uitest::UiTest {
protected:
    Ref<Image> MakeImage(const Ref<RectTransform>& parent, const std::string& name, Vector2 pos, Vector2 size,
                         Color color = Color::white) {
        Ref<RectTransform> rt = MakeRect(parent, name, pos, size);
        Ref<Image> img = rt->gameObject()->AddComponent<Image>();
        img->set_color(color);
        return img;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& c : CanvasDrawList::Commands()) out.push_back(c.name);
        return out;
    }
};

TEST_F(GraphicTest, FillAmountIsClampedAndAnEmptyFillDrawsNothing) {
    Ref<Image> bar = MakeImage(root, "bar", {0, 0}, {100, 10});
    bar->set_type(Image::Type::Filled);
    bar->set_fillMethod(Image::FillMethod::Horizontal);
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, std::pair{-1.0f, 0.0f}, std::pair{0.3f, 0.3f}}) {
        bar->set_fillAmount(in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), out) << in;
    }
    Step();
    CanvasDrawList::Build();
    const CanvasDrawCommand* cmd = CanvasDrawList::Find("bar");
    ASSERT_NE(cmd, nullptr);
    EXPECT_FLOAT_EQ(cmd->fillAmount, 0.3f);
    EXPECT_EQ(cmd->fillMethod, Image::FillMethod::Horizontal);
    bar->set_fillAmount(0);
    CanvasDrawList::Build();
    EXPECT_EQ(CanvasDrawList::Find("bar"), nullptr);
    // A simple image ignores the amount.
    bar->set_type(Image::Type::Simple);
    CanvasDrawList::Build();
    ASSERT_NE(CanvasDrawList::Find("bar"), nullptr);
    EXPECT_FLOAT_EQ(CanvasDrawList::Find("bar")->fillAmount, 1.0f);
}

TEST_F(GraphicTest, DrawListFollowsCanvasOrderHierarchyColoursAndMasks) {
    Ref<Image> back = MakeImage(root, "back", {0, 0}, {400, 300}, Color(1, 0, 0, 1));
    Ref<CanvasGroup> group = back->gameObject()->AddComponent<CanvasGroup>();
    group->set_alpha(0.5f);
    Ref<Image> front = MakeImage(back->rectTransform(), "front", {0, 0}, {100, 100}, Color(0, 1, 0, 1));
    front->canvasRenderer()->SetColor(Color(1, 1, 1, 0.5f));
    // A second canvas, sorted below the first although created later.
    Ref<GameObject> lowObject = GameObject::Create("low");
    Ref<Canvas> low = lowObject->AddComponent<Canvas>();
    low->set_sortingOrder(-1);
    MakeImage(low->GetComponent<RectTransform>(), "underlay", {0, 0}, {800, 600});
    // A mask that hides its own graphic and clips its child to 50 x 50 at the centre.
    Ref<Image> window = MakeImage(root, "window", {0, 0}, {50, 50});
    window->gameObject()->AddComponent<Mask>()->set_showMaskGraphic(false);
    MakeImage(window->rectTransform(), "clipped", {0, 0}, {200, 200});
    Step();
    CanvasDrawList::Build();
    EXPECT_EQ(Names(), (std::vector<std::string>{"underlay", "back", "front", "clipped"}));
    const CanvasDrawCommand* b = CanvasDrawList::Find("back");
    const CanvasDrawCommand* f = CanvasDrawList::Find("front");
    ASSERT_TRUE(b && f);
    EXPECT_EQ(b->color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(f->color, Color(0, 1, 0, 0.25f));  // renderer alpha times the group's
    EXPECT_LT(b->depth, f->depth);
    ExpectNear(b->rect.min(), {200, 150});
    ExpectNear(b->rect.size(), {400, 300});
    const CanvasDrawCommand* c = CanvasDrawList::Find("clipped");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->clipped);
    ExpectNear(c->clip.min(), {375, 275});
    ExpectNear(c->clip.size(), {50, 50});
    // Invisible things are left out; a culled renderer too.
    group->set_alpha(0);
    low->set_enabled(false);
    CanvasDrawList::Build();
    EXPECT_EQ(Names(), std::vector<std::string>{"clipped"});
}

TEST_F(GraphicTest, ColourTintFadesOverTheFadeDurationInRealTime) {
    Ref<Button> button = MakeButton(root, "button", {0, 0});
    ColorBlock colors;
    colors.highlightedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.fadeDuration = 0.1f;
    button->set_colors(colors);
    Ref<CanvasRenderer> cr = button->GetComponent<CanvasRenderer>();
    Time::set_timeScale(0);  // menus fade while the game is paused
    Step();
    EXPECT_EQ(cr->GetColor(), Color::white);
    input->MoveMouse(Centre());
    Step();  // the pointer enters; the fade starts and takes this frame's step
    Step(2);  // 0.05 s of the 0.1 s
    EXPECT_NEAR(cr->GetColor().r, 0.75f, 0.02f);
    Step(4);
    EXPECT_EQ(cr->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(button->GetComponent<Image>()->color(), Color::white);  // the graphic's own colour stays
    // Not interactable: the disabled tint, at the end of the frame it changed in.
    button->set_interactable(false);
    Step(8);
    EXPECT_EQ(cr->GetColor(), colors.disabledColor);
}

TEST_F(GraphicTest, TextWrapsTruncatesAndScalesWithTheCanvas) {
    Ref<RectTransform> rt = MakeRect(root, "label", {0, 0}, {60, 30});  // two lines of size 10
    Ref<Text> text = rt->gameObject()->AddComponent<Text>();
    text->set_fontSize(10);
    text->set_text("one two three four five");
    EXPECT_EQ(text->GetLines(), (std::vector<std::string>{"one two", "three four"}));
    text->set_verticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text->GetLines(), (std::vector<std::string>{"one two", "three four", "five"}));
    text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->GetLines(), std::vector<std::string>{"one two three four five"});
    // A word longer than the line breaks between glyphs: each piece fits, and one more glyph
    // would not.
    const std::vector<std::string> pieces = TextMetrics::Lines("abcdefghijklmnopqrstuvwxyz", 10, 60);
    ASSERT_GE(pieces.size(), 2u);
    std::string joined;
    for (const std::string& p : pieces) {
        EXPECT_LE(TextMetrics::LineWidth(p, 10), 60.0f + 1e-3f) << p;
        joined += p;
    }
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(TextMetrics::LineWidth(pieces[0] + pieces[1].substr(0, 1), 10), 60.0f);
    // Rich-text tags are not measured or drawn while rich text is on.
    text->set_text("<b>bold</b> <color=#ff0000>red</color>");
    EXPECT_EQ(text->displayText(), "bold red");
    EXPECT_NEAR(text->preferredWidth(), TextMetrics::LineWidth("bold red", 10), 1e-4f);
    text->set_supportRichText(false);
    EXPECT_EQ(text->displayText(), "<b>bold</b> <color=#ff0000>red</color>");
    // Best fit picks the largest size that fits.
    text->set_supportRichText(true);
    text->set_text("abcde");
    text->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    text->set_resizeTextForBestFit(true);
    text->set_resizeTextMinSize(4);
    text->set_resizeTextMaxSize(40);
    // The largest size at which "abcde" fits 60 x 30 in the face: one size more is too wide or tall.
    const int best = text->fontSizeUsedForBestFit();
    EXPECT_LE(TextMetrics::LineWidth("abcde", best), 60.0f + 1e-3f);
    EXPECT_TRUE(TextMetrics::LineWidth("abcde", best + 1) > 60.0f || TextMetrics::LineHeight(best + 1, 1) > 30.0f) << best;
    EXPECT_GT(best, 10);
    // Drawn at twice the size on a canvas scaled by two.
    text->set_resizeTextForBestFit(false);
    canvas->set_scaleFactor(2);
    Step();
    CanvasDrawList::Build();
    const CanvasDrawCommand* cmd = CanvasDrawList::Find("label");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->kind, CanvasDrawCommand::Kind::Text);
    EXPECT_EQ(cmd->fontSize, 20);
    EXPECT_NEAR(cmd->scale, 2.0f, 1e-4f);
    EXPECT_EQ(CanvasDrawList::DrawnTexts(), std::vector<std::string>{"abcde"});
}

TEST_F(GraphicTest, SpritesSizeImagesAndSwapOnTransitions) {
    Ref<Sprite> normal = Sprite::FromJson(R"({"rect": [0, 0, 64, 32], "border": [8, 8, 8, 8]})", "normal.sprite.json");
    Ref<Sprite> pressed = Sprite::Create(Ref<Texture2D>(), Rect(0, 0, 64, 32), {0.5f, 0.5f}, 100);
    EXPECT_THROW(Sprite::FromJson(R"({"rect": "wide"})", "bad.sprite.json"), FormatException);
    EXPECT_THROW(Sprite::FromJson("[1, 2", "broken.sprite.json"), FormatException);
    Ref<Button> button = MakeButton(root, "button", {0, 0});
    Ref<Image> img = button->GetComponent<Image>();
    img->set_sprite(normal);
    img->SetNativeSize();
    ExpectNear(button->GetComponent<RectTransform>()->rect().size(), {64, 32});
    img->set_type(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(img->preferredWidth(), 16.0f);  // the borders
    SpriteState states;
    states.pressedSprite = pressed;
    button->set_spriteState(states);
    button->set_transition(Selectable::Transition::SpriteSwap);
    Step();
    input->MoveMouse(Centre());
    input->Press(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(img->overrideSprite(), pressed);
    EXPECT_EQ(img->sprite(), normal);
    input->Release(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(img->overrideSprite(), normal);  // back to the sprite (no selected sprite set)
}

}  // namespace
