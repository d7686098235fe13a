// The UI painter as a player sees its work: canvases and the immediate-mode GUI painted into the
// side view's image (a headless screenshot), read back pixel by pixel.
#include "engine/render/UiPaint.h"

#include <gtest/gtest.h>

#include "support/PictureSupport.h"

#include <functional>

#include "../ui/UiTestSupport.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/SideView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr Color32 kBlack(0, 0, 0, 255);

class PaintedGui : public MonoBehaviour {
    ENGINE_COMPONENT(PaintedGui, MonoBehaviour)
public:
    std::function<void()> body;

protected:
    void OnGUI() override {
        if (body) body();
    }
};

// The canvas bench with a camera that clears to black and draws no scene, so that every
// coloured pixel of the picture is the interface's.
class UiPaintTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const Ref<Camera> cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(Color::black);
        cam->set_cullingMask(0);
    }
    const SideView::Image& Picture() {
        Step();
        return SideView::Render(800, 600);
    }
    static int Ink(const SideView::Image& img, int x0, int y0, int x1, int y1, int& left, int& right) {
        int n = 0;
        left = 1 << 30, right = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.GetPixel(x, y).r > 64) {
                    ++n;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return n;
    }
};

TEST_F(UiPaintTest, ASlicedImageKeepsItsCornersAndATiledOneRepeatsItsCentre) {
    const Ref<Sprite> sprite = Sprite::Create(testsupport::NinePatchTexture(), Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, Vector4(10, 10, 10, 10));
    const Ref<RectTransform> rt = MakeRect(root, "Sliced", {0, 0}, {200, 60});
    const Ref<Image> image = rt->gameObject()->AddComponent<Image>();
    image->set_sprite(sprite);
    image->set_type(Image::Type::Sliced);
    const SideView::Image& img = Picture();
    // The image covers x 300..500, rows 270..330.
    const auto at = [&](int x, int y) { return img.GetPixel(x, y); };
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    for (const auto& [cx, cy] : {std::pair{300, 270}, {490, 270}, {300, 320}, {490, 320}}) {
        for (int dy = 0; dy < 10; ++dy)
            for (int dx = 0; dx < 10; ++dx) ASSERT_EQ(at(cx + dx, cy + dy), red) << cx + dx << "," << cy + dy;
    }
    // Past the corners: the stretched edges, then the centre.
    EXPECT_EQ(at(310, 275), green);
    EXPECT_EQ(at(489, 325), green);
    EXPECT_EQ(at(305, 280), green);
    EXPECT_EQ(at(400, 300), blue);
    EXPECT_EQ(at(310, 280), blue);
    EXPECT_EQ(at(299, 300), kBlack);
    EXPECT_EQ(at(500, 300), kBlack);

    // Without its centre, only the frame is painted.
    image->set_fillCenter(false);
    EXPECT_EQ(Picture().GetPixel(400, 300), kBlack);
    EXPECT_EQ(SideView::LastImage().GetPixel(305, 300), green);

    // Tiled: the centre repeats at its own size (10 pixels), so a texture with a dot in its
    // centre's corner shows the dot every 10 pixels.
    const Ref<Texture2D> t = testsupport::NinePatchTexture();
    t->SetPixel(10, 10, Color::white);
    t->Apply();
    image->set_sprite(Sprite::Create(t, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, Vector4(10, 10, 10, 10)));
    image->set_type(Image::Type::Tiled);
    image->set_fillCenter(true);
    const SideView::Image& tiled = Picture();
    // The centre starts at x 310 and at row 319 from the top (its bottom row).
    for (int k = 0; k < 5; ++k) EXPECT_EQ(tiled.GetPixel(310 + 10 * k, 319), Color32(255, 255, 255, 255)) << k;
    EXPECT_EQ(tiled.GetPixel(315, 319), blue);
}

TEST_F(UiPaintTest, ImagesBlendByTheirAlphaAndMasksClipThem) {
    const Ref<RectTransform> back = MakeRect(root, "Back", {0, 0}, {100, 100});
    back->gameObject()->AddComponent<Image>()->set_color(Color::red);
    const Ref<RectTransform> half = MakeRect(root, "Half", {0, 0}, {40, 40});
    half->gameObject()->AddComponent<Image>()->set_color(Color(0, 0, 1, 0.5f));
    // A mask of 20 x 20 cuts a large child to its own area.
    const Ref<RectTransform> mask = MakeRect(root, "Mask", {200, 0}, {20, 20});
    mask->gameObject()->AddComponent<RectMask2D>();
    const Ref<RectTransform> big = MakeRect(mask, "Big", {0, 0}, {200, 200});
    big->gameObject()->AddComponent<Image>()->set_color(Color::green);
    const SideView::Image& img = Picture();
    EXPECT_EQ(img.GetPixel(360, 300), Color32(255, 0, 0, 255));
    const Color32 mixed = img.GetPixel(400, 300);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(img.GetPixel(600, 300).g, 255);
    EXPECT_EQ(img.GetPixel(589, 300).g, 0);  // the mask spans x 590..610
    EXPECT_EQ(img.GetPixel(600, 311).g, 0);
}

TEST_F(UiPaintTest, ATurnedImagePaintsItsTurnedQuadAndARadialFillItsPart) {
    const Ref<RectTransform> turned = MakeRect(root, "Turned", {0, 0}, {40, 40});
    turned->gameObject()->AddComponent<Image>()->set_color(Color::white);
    turned->gameObject()->transform()->set_localRotation(Quaternion::Euler(0, 0, 45));
    const SideView::Image& img = Picture();
    int painted = 0;
    for (int y = 250; y < 350; ++y)
        for (int x = 350; x < 450; ++x) painted += img.GetPixel(x, y).r > 128;
    EXPECT_NEAR(painted, 1600, 60);  // 40 x 40, not the 56.6 x 56.6 box around it
    EXPECT_EQ(img.GetPixel(400, 300).r, 255);
    EXPECT_EQ(img.GetPixel(400, 273).r, 255);  // the top corner reaches 28 pixels up
    EXPECT_EQ(img.GetPixel(375, 276).r, 0);    // the box's corner stays empty

    // A radial fill of a half from the bottom shows one side of the image.
    turned->gameObject()->transform()->set_localRotation(Quaternion::identity);
    const Ref<Image> image = turned->GetComponent<Image>();
    image->set_type(Image::Type::Filled);
    image->set_fillMethod(Image::FillMethod::Radial360);
    image->set_fillOrigin(0);
    image->set_fillAmount(0.5f);
    const SideView::Image& half = Picture();
    int left = 0, right = 0;
    for (int y = 285; y < 315; ++y)
        for (int x = 385; x < 415; ++x) (x < 400 ? left : right) += half.GetPixel(x, y).r > 128;
    EXPECT_TRUE((left > 400 && right < 20) || (right > 400 && left < 20)) << left << " " << right;
}

TEST_F(UiPaintTest, CanvasTextIsPaintedInItsRectAsWideAsItMeasures) {
    const FontChain& faces = FontChain::Get();
    if (!faces.HasFaces()) GTEST_SKIP() << "no face installed";
    const Ref<RectTransform> rt = MakeRect(root, "Caption", {0, 0}, {400, 40});
    const Ref<Text> text = rt->gameObject()->AddComponent<Text>();
    text->set_text("Where the river bends");
    text->set_fontSize(20);
    text->set_color(Color::white);
    text->set_alignment(TextAnchor::MiddleLeft);
    const SideView::Image& img = Picture();
    int left = 0, right = 0;
    const int ink = Ink(img, 0, 0, 800, 600, left, right);
    ASSERT_GT(ink, 200);
    // Inside the rect (x 200..600, rows 280..320), starting at its left edge.
    int l2 = 0, r2 = 0;
    EXPECT_EQ(Ink(img, 200, 280, 600, 320, l2, r2), ink);
    // The ink spans the measured width but for the side bearings of the first and last glyphs.
    const float measured = TextMetrics::LineWidth("Where the river bends", 20);
    const FontFace* face = faces.FaceFor('W');
    const FontFace::Glyph& first = face->Rasterise('W', 20), &last = face->Rasterise('s', 20);
    const float bearings = float(first.left) + (face->Advance('s') * 20.0f - float(last.left + last.width));
    EXPECT_NEAR(float(right + 1 - left), measured - bearings, 2.0f);
    EXPECT_NEAR(float(left), 200.0f + float(first.left), 1.0f);
}

TEST_F(UiPaintTest, TheGuiPaintsItsBoxesTextsAndTexturesOverTheCanvases) {
    const Ref<RectTransform> rt = MakeRect(root, "Under", {0, 0}, {800, 600});
    rt->gameObject()->AddComponent<Image>()->set_color(Color::red);
    const Ref<Texture2D> texture = Object::CreateObject<Texture2D>(2, 2);
    texture->SetPixels({Color::green, Color::green, Color::blue, Color::blue});  // bottom row green
    texture->set_filterMode(FilterMode::Point);
    texture->Apply();
    const Ref<PaintedGui> gui = GameObject::Create("GUI")->AddComponent<PaintedGui>();
    gui->body = [texture] {
        GUI::DrawTexture(Rect(10, 10, 40, 40), texture);
        GUI::Box(Rect(100, 10, 200, 60), "Console");
    };
    const SideView::Image& img = Picture();
    // GUI rects count from the top-left: the texture's top row (blue) is at the top.
    EXPECT_EQ(img.GetPixel(30, 15), Color32(0, 0, 255, 255));
    EXPECT_EQ(img.GetPixel(30, 45), Color32(0, 255, 0, 255));
    EXPECT_EQ(img.GetPixel(5, 5), Color32(255, 0, 0, 255));
    // The box and its label are painted over the canvas (the label's pixels are light).
    int light = 0;
    for (int y = 10; y < 70; ++y)
        for (int x = 100; x < 300; ++x) {
            const Color32 p = img.GetPixel(x, y);
            light += p.g > 150 && p.b > 150;
        }
    if (FontChain::Monospace().HasFaces()) EXPECT_GT(light, 30);
    EXPECT_NE(img.GetPixel(200, 65), Color32(255, 0, 0, 255));
}

TEST_F(UiPaintTest, ThePictureHoldsTheInterfaceOnlyWhenItIsAskedFor) {
    MakeRect(root, "Panel", {0, 0}, {100, 100})->gameObject()->AddComponent<Image>()->set_color(Color::red);
    EXPECT_EQ(Picture().GetPixel(400, 300), Color32(255, 0, 0, 255));
    SideView::set_uiLayer(false);
    EXPECT_EQ(Picture().GetPixel(400, 300), kBlack);
    SideView::set_uiLayer(true);
}

}  // namespace
