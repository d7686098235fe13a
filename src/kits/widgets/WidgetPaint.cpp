/*
 * Paints the UI into the side view's image, one command at a time. The painter registered as a UI
 * overlay walks the shared paint order, paints widget commands here, hands canvas commands to the
 * engine, and finishes with PaintGui on top. Widget commands arrive in screen pixels with y
 * pointing up; a Mapping scales them to the image, whose y points down.
 */
#include "kits/widgets/WidgetPaint.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Device.h"
#include "engine/render/Fonts.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/WidgetAssets.h"

namespace kits::widgets {
namespace {

using engine::uipaint::ImageStyle;
using engine::uipaint::Mapping;
using engine::uipaint::PixelRect;
using Image = engine::SideView::Image;

void PaintSprite(Image& image, const WidgetDrawCommand& cmd, const Mapping& map, const PixelRect& clip) {
    const std::array<Vector2, 4> corners = map.Points(cmd.corners);
    const engine::Texture* texture = cmd.texture.get();
    // Only a partial radial fill goes this way, and it returns before any style is built, so slice
    // borders and tiling play no part in it. At a fill of 1 the sprite is painted like any other.
    if (cmd.fillDirection >= 2 && cmd.fillAmount < 1.0f) {
        // 360 sweeps from the top around the centre, 180 from the left around the bottom's
        // middle, 90 from the top around the bottom-left corner; clockwise unless inverted.
        const float span = cmd.fillDirection == 2 ? 90.0f : cmd.fillDirection == 3 ? 180.0f : 360.0f;
        const Vector2 pivot = cmd.fillDirection == 2 ? Vector2(0, 0) : cmd.fillDirection == 3 ? Vector2(0.5f, 0) : Vector2(0.5f, 0.5f);
        const float start = cmd.fillDirection == 3 ? 180.0f : 90.0f;
        // Angles run counter-clockwise from the right, so a clockwise sweep is negative. Direction
        // 3 at 0.5 starts at 180 and sweeps -90: from the left edge up to the top.
        const float sweep = std::clamp(cmd.fillAmount, 0.0f, 1.0f) * span * (cmd.fillInvert ? 1.0f : -1.0f);
        engine::uipaint::PaintRadial(image, corners, cmd.color, texture, cmd.uv, pivot, start, sweep, clip);
        return;
    }
    ImageStyle style;
    style.uv = cmd.uv;
    if (cmd.spriteType == 1 || cmd.spriteType == 2) {
        style.kind = cmd.spriteType == 1 ? ImageStyle::Kind::Sliced : ImageStyle::Kind::Tiled;
        // Left and right borders scale with the image's width, bottom and top with its height;
        // `uvBorder` is a fraction of the texture and needs no scaling.
        style.border = engine::Vector4(cmd.border.x * map.sx, cmd.border.y * map.sy, cmd.border.z * map.sx, cmd.border.w * map.sy);
        style.uvBorder = cmd.uvBorder;
        style.fillCenter = cmd.fillCenter;
        style.tileSize = Vector2(cmd.tileSize.x * map.sx, cmd.tileSize.y * map.sy);
    }
    engine::uipaint::PaintImage(image, corners, cmd.color, texture, style, clip);
}

void PaintLabel(Image& image, const WidgetDrawCommand& cmd, const Mapping& map, const PixelRect& clip) {
    engine::uipaint::TextBlock style;
    style.font = &WidgetFont::FaceChain(cmd.fontFile, cmd.fontName, cmd.bold, cmd.italic);
    style.pixelSize = cmd.fontSize * map.sy;
    style.lineHeight = cmd.lineHeight * map.sy;
    style.column = std::clamp(cmd.alignment, 0, 2);
    // The box's top comes from the rect's upper edge: with a screen 600 high, y 100, height 50 and
    // a scale of 0.5, it is (600 - 150) * 0.5 = 225.
    const Rect box(cmd.rect.x * map.sx, (map.screenHeight - cmd.rect.yMax()) * map.sy, cmd.rect.width * map.sx,
                   cmd.rect.height * map.sy);
    const std::vector<std::string> lines = engine::uipaint::SplitLines(cmd.text);
    // Effects first, under the text: a shadow down and to the right, an outline all round.
    const float dx = cmd.effectDistance.x * map.sx, dy = cmd.effectDistance.y * map.sy;
    std::vector<Vector2> offsets;
    if (cmd.effect == 1) offsets = {{dx, dy}};
    if (cmd.effect == 2) offsets = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}};
    // Copied once font, sizes and column are set, so the effect's glyphs line up with the text and
    // differ only in colour and offset.
    engine::uipaint::TextBlock effect = style;
    effect.colour = cmd.effectColor;
    for (const Vector2& d : offsets)
        engine::uipaint::PaintText(image, lines, Rect(box.x + d.x, box.y + d.y, box.width, box.height), effect, clip);
    style.colour = cmd.color;
    engine::uipaint::PaintText(image, lines, box, style, clip);
}

// Initialising this constant is what registers the painter.
const int kPainter = engine::SideView::AddOverlayProvider(PaintUi, engine::SideView::OverlayLayer::UI);

}  // namespace

void PaintWidgetCommand(Image& image, const WidgetDrawCommand& cmd, const Mapping& map) {
    const PixelRect whole{0, 0, image.width, image.height};
    PixelRect clip = map.Pixels(cmd.clip);
    // Cut to the image: a clip at x -10, 50 wide, becomes 0 to 40. One wholly outside ends with
    // zero width or height and paints nothing.
    const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
    const int x1 = std::min(clip.x + clip.width, whole.width), y1 = std::min(clip.y + clip.height, whole.height);
    clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clip.width <= 0 || clip.height <= 0) return;
    if (cmd.kind == WidgetDrawCommand::Kind::Text) PaintLabel(image, cmd, map, clip);
    else PaintSprite(image, cmd, map, clip);
}

void PaintUi(Image& image) {
    (void)kPainter;
    // Both systems in their one shared order (cameras by depth, then panel depth or sorting
    // order, overlay canvases last), so a widget popup can sit above a canvas page.
    const std::vector<UiPaintItem> order = UiPaintOrder::Build();
    if (!order.empty()) {
        const int ww = WidgetDrawList::screenWidth(), wh = WidgetDrawList::screenHeight();
        // Widget commands are in the screen size of the last layout pass, which may differ from
        // the current one; the current size stands in while no pass has recorded any.
        const Mapping widgets = Mapping::For(image, ww > 0 ? ww : engine::Screen::width(), wh > 0 ? wh : engine::Screen::height());
        const Mapping canvases = Mapping::For(image, engine::Screen::width(), engine::Screen::height());
        for (const UiPaintItem& item : order) {
            if (item.widget != nullptr) PaintWidgetCommand(image, *item.widget, widgets);
            else if (item.canvas != nullptr) engine::uipaint::PaintCanvasCommand(image, *item.canvas, canvases);
        }
    }
    engine::uipaint::PaintGui(image);
}

}  // namespace kits::widgets
