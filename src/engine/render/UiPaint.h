#pragma once
// The software painter of the user interface: paints draw commands into the side view's image
// (engine::SideView::Image), the same in the window, a headless screenshot and a test. The
// widget kit's, the canvases' and the immediate-mode GUI's lists each have one function per
// command; the shapes they share are here: quads of four corners (turned ones too), textured
// through the scene rasteriser's sampler, nine-slice and tiled images, radial fills, and text
// in the faces of engine/render/Fonts.h. Everything is alpha-blended and cut to a clip rect.
// docs/ENGINE.md ("The UI picture") says how a test looks at it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/SideView.h"

namespace engine {

class Texture;
class FontChain;
struct CanvasDrawCommand;
struct GuiDrawCommand;

namespace uipaint {

using Image = SideView::Image;
using PixelRect = SideView::PixelRect;

// From the screen the lists were laid out for (pixels, origin bottom-left) to the image's
// pixels (origin top-left).
struct Mapping {
    float sx = 1.0f, sy = 1.0f;
    float screenHeight = 0.0f;

    static Mapping For(const Image& image, int screenWidth, int screenHeight);
    Vector2 Point(const Vector2& screen) const { return {screen.x * sx, (screenHeight - screen.y) * sy}; }
    std::array<Vector2, 4> Points(const std::array<Vector2, 4>& screen) const;
    // The pixels a screen rect covers (edges rounded to the nearest pixel boundary).
    PixelRect Pixels(const Rect& screen) const;
};

// A rect as four corners in the painter's order: bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> Corners(const Rect& r);

// How an image fills its quad. Borders and tile sizes are image pixels; `uvBorder` is the
// borders' share of the texture (left, bottom, right, top), `uv` the part of the texture shown.
struct ImageStyle {
    enum class Kind { Simple, Sliced, Tiled };
    Kind kind = Kind::Simple;
    Rect uv{0, 0, 1, 1};
    Vector4 border, uvBorder;
    bool fillCenter = true;
    Vector2 tileSize;  // Tiled: one repeat of the centre (0: stretched)
};

// Paints the quad of four image points (bottom-left, top-left, top-right, bottom-right) in the
// colour, multiplied by the texture when it has pixels.
void PaintImage(Image& image, const std::array<Vector2, 4>& corners, const Color& colour, const Texture* texture,
                const ImageStyle& style, const PixelRect& clip);
// The part of the quad a radial fill shows: a fan around `pivot` (0..1 of the quad) from
// `startDegrees` (0 = right, counter-clockwise positive, in the quad's own axes) over
// `sweepDegrees` (negative: clockwise), cut to the quad.
void PaintRadial(Image& image, const std::array<Vector2, 4>& corners, const Color& colour, const Texture* texture,
                 const Rect& uv, const Vector2& pivot, float startDegrees, float sweepDegrees, const PixelRect& clip);

// Text in the chain's faces: `lines` in a box of image pixels, each line centred in its line
// box of `lineHeight`, aligned by column (0 left, 1 centre, 2 right) and, for the whole block,
// by row (0 top, 1 middle, 2 bottom).
struct TextBlock {
    const FontChain* font = nullptr;
    float pixelSize = 16.0f;
    float lineHeight = 16.0f;
    int column = 0, row = 0;
    Color colour = Color::white;
};
void PaintText(Image& image, const std::vector<std::string>& lines, const Rect& box, const TextBlock& style,
               const PixelRect& clip);
// One line with its pen starting at `x` on the baseline `baseline` (image pixels).
void PaintLine(Image& image, std::string_view line, const FontChain& font, float pixelSize, float x, float baseline,
               const Color& colour, const PixelRect& clip);
// Splits at '\n'.
std::vector<std::string> SplitLines(const std::string& text);

// One command of the canvases' list (screen pixels through `map`).
void PaintCanvasCommand(Image& image, const CanvasDrawCommand& command, const Mapping& map);
// One command of the immediate-mode GUI (GUI pixels from the top-left, through `map`'s scale).
void PaintGuiCommand(Image& image, const GuiDrawCommand& command, const Mapping& map);
// Paints the GUI's sorted list.
void PaintGui(Image& image);

}  // namespace uipaint
}  // namespace engine
