// The widget kit's screens as a player sees them: the kit's draw list painted into the side
// view's image (a headless screenshot), read back pixel by pixel.
#include "kits/widgets/WidgetPaint.h"

#include <gtest/gtest.h>

#include "support/PictureSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/io/Application.h"
#include "engine/io/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/SideView.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using namespace widgetstest;

constexpr Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// The widget bench (1280 x 720, a pixel-perfect root) whose camera clears to black.
class WidgetPaintTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const Ref<Camera> cam = eventCamera->GetComponent<Camera>();
        // Black then means "nothing painted here", which the tests rely on for pixels outside a
        // widget.
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(Color::black);
    }
    // Runs a frame first, so changes made since the last one are in the draw list, then paints it.
    // Rows of the image count from the top: a widget 200 above the centre is at row 360 - 200 =
    // 160.
    const SideView::Image& Picture() {
        Step();
        return SideView::Render(1280, 720);
    }
};

TEST_F(WidgetPaintTest, ATextureLoadedByPathPaintsItsPixelsInAUITexture) {
    engine::testing::TempDir folder;
    std::filesystem::create_directories(folder.str() + "/Resources/ui");
    Application::SetAssetsDirectory(folder.str());
    // 32 x 16: the left half red, the right half blue, rows from the top.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) rgb.insert(rgb.end(), {uint8_t(x < 16 ? 255 : 0), 0, uint8_t(x < 16 ? 0 : 255)});
    const std::string dir = folder.str() + "/Resources/ui/";
    // The last argument is the length of a row in bytes: 32 pixels of 3 channels.
    ASSERT_TRUE(stbi_write_png((dir + "flag.png").c_str(), 32, 16, 3, rgb.data(), 32 * 3));
    ASSERT_TRUE(stbi_write_jpg((dir + "photo.jpg").c_str(), 32, 16, 3, rgb.data(), 95));
    ASSERT_TRUE(stbi_write_jpg((dir + "scan.jpeg").c_str(), 32, 16, 3, rgb.data(), 95));
    const Ref<UITexture> widget = AddWidget<UITexture>("Picture", 64, 32);
    // The names carry no extension, so the loader has to find the .png, the .jpg and the .jpeg by
    // itself.
    for (const char* name : {"ui/flag", "ui/photo", "ui/scan"}) {
        const Ref<Texture2D> texture = Resources::Load<Texture2D>(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->width(), 32) << name;
        widget->set_mainTexture(texture);
        const SideView::Image& img = Picture();
        // The widget spans x 608..672, rows 344..376.
        const Color32 left = img.GetPixel(620, 360), right = img.GetPixel(660, 360);
        // JPEG does not keep colours exactly, hence limits and not equality. The samples lie 20
        // pixels to either side of the colour edge at x 640, clear of any blur there.
        EXPECT_GT(left.r, 220) << name;
        EXPECT_LT(left.b, 40) << name;
        EXPECT_GT(right.b, 220) << name;
        EXPECT_LT(right.r, 40) << name;
        EXPECT_EQ(img.GetPixel(600, 360), kBlack) << name;
    }
    Application::SetAssetsDirectory("");
}

TEST_F(WidgetPaintTest, ASliced200By60SpriteWith10PixelBordersKeeps10By10Corners) {
    // Borders of 10 on each side of a 30 x 30 sprite leave a centre of 10 x 10. The JSON names no
    // texture, so one is assigned by hand below.
    const Ref<UIAtlas> atlas = UIAtlas::FromJson(
        R"({"sprites": [{"name": "frame", "x": 0, "y": 0, "width": 30, "height": 30, "border": [10, 10, 10, 10]}]})", "Frame.atlas.json", "");
    ASSERT_EQ(atlas->GetSprite("frame")->borderTop, 10);
    // A border needs all four numbers; a shorter list is refused with an exception, not filled up.
    EXPECT_THROW(UIAtlas::FromJson(R"({"sprites": [{"name": "x", "border": [1, 2]}]})", "Bad.atlas.json", ""), FormatException);
    atlas->texture = testsupport::NinePatchTexture();
    const Ref<UISprite> sprite = AddWidget<UISprite>("Frame", 200, 60);
    sprite->set_atlas(atlas);
    sprite->set_spriteName("frame");
    sprite->set_type(SpriteType::Sliced);
    const SideView::Image& img = Picture();
    // The sprite spans x 540..740, rows 330..390.
    for (const auto& [cx, cy] : {std::pair{540, 330}, {730, 330}, {540, 380}, {730, 380}})
        for (int dy = 0; dy < 10; ++dy)
            for (int dx = 0; dx < 10; ++dx) ASSERT_EQ(img.GetPixel(cx + dx, cy + dy), kRed) << cx + dx << "," << cy + dy;
    // The first pixel right of the top left corner, and on the next line the first below it: the
    // edges begin exactly where the 10 pixel corners end.
    EXPECT_EQ(img.GetPixel(550, 335), kGreen);
    EXPECT_EQ(img.GetPixel(545, 340), kGreen);
    EXPECT_EQ(img.GetPixel(640, 360), kBlue);
    EXPECT_EQ(img.GetPixel(539, 360), kBlack);

    // Tiled, the centre repeats at the sprite's centre size (10 x 10) instead of stretching.
    const Ref<Texture2D> dotted = testsupport::NinePatchTexture();
    // Texture rows count from the bottom, so this is the lower left pixel of the sprite's centre.
    // On screen the centre spans x 550..730 and rows 340..380, which puts the first dot at (550,
    // 379).
    dotted->SetPixel(10, 10, Color::white);
    dotted->Apply();
    atlas->texture = dotted;
    sprite->set_type(SpriteType::Tiled);
    const SideView::Image& tiled = Picture();
    // One dot every 10 pixels, at x 550, 560 and so on to 590. Stretched, the single dot would be
    // a block 18 wide and 4 high.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(tiled.GetPixel(550 + 10 * k, 379), Color32(255, 255, 255, 255)) << k;
    EXPECT_EQ(tiled.GetPixel(555, 379), kBlue);
}

TEST_F(WidgetPaintTest, ATurnedWidgetPaintsItsTurnedQuadNotItsBox) {
    const Ref<UISprite> square = AddWidget<UISprite>("Square", 40, 40);
    square->set_color(Color::white);
    square->transform()->set_localRotation(Quaternion::Euler(0, 0, 45));
    const SideView::Image& img = Picture();
    const WidgetDrawCommand* cmd = WidgetDrawList::Find("Square");
    ASSERT_NE(cmd, nullptr);
    // 40 times the square root of 2.
    EXPECT_NEAR(cmd->rect.width, 56.57f, 0.1f);  // the box around it
    // The corners keep the turned shape: from corner 0 to corner 3 is one side of 40, not the
    // box's 56.57.
    EXPECT_NEAR(Vector2::Distance(cmd->corners[0], cmd->corners[3]), 40.0f, 0.01f);
    int painted = 0;
    // The window is larger than the box, so stray paint would count too. The square covers 40 x 40
    // = 1600 pixels and its box about 3200; the tolerance is for pixels cut by the slanted edges.
    for (int y = 300; y < 420; ++y)
        for (int x = 580; x < 700; ++x) painted += img.GetPixel(x, y).r > 128;
    EXPECT_NEAR(painted, 1600, 60);
    EXPECT_EQ(img.GetPixel(640, 334).r, 255);  // the top corner, 28 pixels up
    // 25 left of the centre and 23 up: within the box's 28.28 each way, but 25 + 23 = 48 is beyond
    // the slanted edge, where the two add up to 28.28.
    EXPECT_EQ(img.GetPixel(615, 337).r, 0);    // the box's corner stays empty
}

TEST_F(WidgetPaintTest, APanelClipsItsWidgetsAndAlphaBlends) {
    const Ref<GameObject> panelObject = Child("Clip Panel");
    const Ref<UIPanel> panel = panelObject->AddComponent<UIPanel>();
    panel->set_clipping(PanelClipping::SoftClip);
    panel->set_baseClipRegion(Vector4(0, 0, 100, 100));
    const Ref<UISprite> big = AddWidget<UISprite>("Big", 400, 400, {}, panelObject);
    big->set_color(Color::green);
    // This one hangs under the root and not under the clip panel, so that region does not cut it.
    const Ref<UISprite> glass = AddWidget<UISprite>("Glass", 300, 40, {0, 200, 0});
    glass->set_color(Color(1, 0, 0, 0.25f));
    const SideView::Image& img = Picture();
    EXPECT_EQ(img.GetPixel(640, 360), kGreen);
    // The sprite is 400 wide and would cover this point; only the clip keeps it black. The same
    // holds for row 305 below, as the clip begins at row 310.
    EXPECT_EQ(img.GetPixel(695, 360), kBlack);  // the clip spans x 590..690
    EXPECT_EQ(img.GetPixel(640, 305), kBlack);
    const Color32 glassPixel = img.GetPixel(640, 160);
    // A quarter of 255 over black is about 64.
    EXPECT_NEAR(glassPixel.r, 64, 2);
}

TEST_F(WidgetPaintTest, ALabelPaintsItsTextWhereItIsAsWideAsItMeasures) {
    if (!FontChain::Get().HasFaces()) GTEST_SKIP() << "no face installed";
    const Ref<UILabel> label = AddWidget<UILabel>("Caption", 10, 10);
    // The label takes the size of its text, so the 10 x 10 given above does not matter.
    label->set_overflowMethod(LabelOverflow::ResizeFreely);
    label->set_fontSize(20);
    label->set_text("Where the river bends");
    label->set_color(Color::white);
    // The kit and the canvas measure with the same faces.
    EXPECT_FLOAT_EQ(label->MeasureWidth("Where the river bends", 20), TextMetrics::LineWidth("Where the river bends", 20));
    const SideView::Image& img = Picture();
    const WidgetDrawCommand* cmd = WidgetDrawList::Find("Caption");
    ASSERT_NE(cmd, nullptr);
    // The width is rounded up to whole pixels. Taking off 0.001 first keeps rounding noise, such
    // as 180.0004, from adding a pixel.
    EXPECT_EQ(label->width(), int(std::ceil(label->MeasureWidth("Where the river bends", 20) - 1e-3f)));
    // The extremes start beyond the image on the wrong sides, so the first inked pixel replaces
    // both.
    int inside = 0, outside = 0, left = 1 << 30, right = -1;
    const int x0 = int(cmd->rect.x), x1 = int(std::ceil(cmd->rect.xMax()));
    // The command's rectangle counts upwards from the bottom and the image's rows downwards, so
    // the upper edge yMax becomes the first row.
    const int y0 = 720 - int(std::ceil(cmd->rect.yMax())), y1 = 720 - int(cmd->rect.y);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            // Faint pixels at the edges of the glyphs do not count as ink.
            if (img.GetPixel(x, y).r <= 64) continue;
            const bool in = x >= x0 - 1 && x <= x1 && y >= y0 - 1 && y <= y1;
            (in ? inside : outside)++;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    // Without this, a label that painted nothing would pass the check on the ink outside.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // Ink from near the left edge to near the right one: measured and painted widths agree.
    EXPECT_LE(std::abs(left - x0), 3);
    // right is the last inked column, so one is added to compare it with x1, the edge just past
    // the label.
    EXPECT_LE(std::abs(right + 1 - x1), 3);
}

}  // namespace
