/*
 * Paints the UI into a CPU image: PaintCanvasCommand takes canvas commands, PaintGui takes the
 * immediate-mode GUI's. Both turn a command into image pixels with a Mapping, work out a clip
 * rectangle, and pass on to PaintImage, PaintRadial or PaintText. Pictures are cut into cells,
 * tiles or wedges that end in Fill, which hands triangles to the scene rasteriser; text ends in
 * PaintLine, which blends glyph coverage itself. Quads travel as four corners in the order
 * bottom-left, top-left, top-right, bottom-right, and the code indexes them by that order. There
 * is no depth, so what is painted later covers what came before.
 */
#include "engine/render/UiPaint.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/render/Fonts.h"
#include "engine/render/Raster.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasDrawList.h"

namespace engine::uipaint {

namespace {

// A corner of a painted polygon: image pixels and texture coordinates.
struct Corner {
    // While PaintRadial clips a wedge, p holds the quad's local pixels instead; it is mapped to
    // image pixels just before Fill.
    Vector2 p, uv;
};

// Rectangles that do not meet give a size of 0, not a negative one: x ranges 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0. Callers therefore only test for width or height <= 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect Whole(const Image& image) { return {0, 0, image.width, image.height}; }

raster::Sampler SamplerOf(const Texture* texture) {
    raster::Sampler s = raster::Sampler::Of(texture);
    s.clamp = true;  // an image's edge never wraps round to the other side
    return s;
}

// A convex polygon through the scene rasteriser (top-left fill rule, so neighbouring pieces
// share their edges without a seam or a double blend).
void Fill(Image& image, const Corner* corners, int count, const Color& colour, const raster::Sampler& sampler,
          const PixelRect& clip) {
    // Clipping a wedge that lies outside its quad can leave fewer than three corners, so a short
    // count is normal input here.
    if (count < 3 || image.width <= 0 || image.height <= 0) return;
    const PixelRect cut = Intersect(clip, Whole(image));
    if (cut.width <= 0 || cut.height <= 0) return;
    static thread_local std::vector<raster::Vertex> vertices;
    static thread_local std::vector<int> indices;
    // The two buffers keep their memory from call to call on each thread. Old vertices survive the
    // resize, so the loop below has to set each field it relies on; indices are appended, so they
    // must be cleared first.
    vertices.resize(size_t(count));
    indices.clear();
    const float w = float(image.width), h = float(image.height);
    for (int i = 0; i < count; ++i) {
        raster::Vertex& v = vertices[size_t(i)];
        // Undoes the viewport transform: pixels 0..w become -1..1, and y is flipped because image
        // rows run down while clip space runs up. In an image 200 wide, x = 50 gives -0.5. With w
        // = 1 there is no perspective, so texture coordinates run linearly across each triangle.
        v.clip = Vector4(corners[i].p.x / w * 2.0f - 1.0f, 1.0f - corners[i].p.y / h * 2.0f, 0.0f, 1.0f);
        v.colour = colour;
        v.uv = corners[i].uv;
        v.viewDepth = 0.0f;
    }
    // A fan from corner 0: four corners give triangles 0,1,2 and 0,2,3. This covers the polygon
    // correctly only if it is convex.
    for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
    raster::Target target;
    target.image = &image;
    // The viewport must be the whole image, to match the division by w and h above; only the clip
    // narrows what is painted.
    target.viewport = Whole(image);
    target.clip = cut;
    raster::Surface surface;
    surface.texture = sampler;
    surface.blend = raster::Blend::Alpha;
    surface.depthTest = surface.depthWrite = false;
    raster::DrawTriangles(target, vertices, indices.data(), indices.size(), surface);
}

// The quad's own axes: local pixels from its bottom-left corner, x along the bottom edge and y
// up the left edge, mapped to the image.
struct Frame {
    Vector2 origin, ex, ey;
    float width = 0, height = 0;

    // c[2] is not read: the quad is taken as the parallelogram spanned by its bottom and left
    // edges, so rotation and skew are kept but a free fourth corner is not. The lengths are taken
    // from ex and ey, which must stay declared before width and height to be set first.
    explicit Frame(const std::array<Vector2, 4>& c)
        : origin(c[0]), ex(c[3] - c[0]), ey(c[1] - c[0]), width(ex.magnitude()), height(ey.magnitude()) {}
    // Written as negated comparisons so that a NaN size counts as empty too. Map divides by both
    // sizes, so callers check this first.
    bool Empty() const { return !(width > 1e-4f) || !(height > 1e-4f); }
    // With width 100, x = 25 lands a quarter of the way along the bottom edge, whatever its
    // direction in the image.
    Vector2 Map(float x, float y) const { return origin + ex * (x / width) + ey * (y / height); }
};

// A local rectangle [x0, x1] x [y0, y1] with its texture coordinates.
void FillCell(Image& image, const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const Color& colour, const raster::Sampler& sampler, const PixelRect& clip) {
    // Cells with no extent are expected, such as the edge cells of a sliced picture with a zero
    // border; they are dropped here.
    if (!(x1 > x0) || !(y1 > y0)) return;
    const Corner q[4] = {{f.Map(x0, y0), {u0, v0}}, {f.Map(x0, y1), {u0, v1}}, {f.Map(x1, y1), {u1, v1}}, {f.Map(x1, y0), {u1, v0}}};
    Fill(image, q, 4, colour, sampler, clip);
}

// Repeats a cell's texture part in tiles of `tw` x `th` local pixels from its bottom-left; the
// last tiles show only their part.
void FillTiles(Image& image, const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               float tw, float th, const Color& colour, const raster::Sampler& sampler, const PixelRect& clip) {
    // Tiles of half a pixel or less, or more than 65536 of them, fall back to one stretched cell,
    // which bounds the loops below. A 1000 x 1000 cell with 2 x 2 tiles would need 250000 and is
    // stretched.
    if (!(tw > 0.5f) || !(th > 0.5f) || (x1 - x0) / tw * (y1 - y0) / th > 65536.0f) {
        FillCell(image, f, x0, y0, x1, y1, u0, v0, u1, v1, colour, sampler, clip);
        return;
    }
    // The small slack stops float rounding in the repeated additions from adding a sliver of a
    // tile at the far edge.
    for (float y = y0; y < y1 - 1e-3f; y += th) {
        const float ye = std::min(y + th, y1);
        // A cut tile shows the same share of the texture as of its size. With th = 10 and a cell
        // 25 high, the third tile runs from 20 to 25 and ends halfway between v0 and v1, so the
        // pattern is cropped, not squeezed.
        const float ve = v0 + (v1 - v0) * (ye - y) / th;
        for (float x = x0; x < x1 - 1e-3f; x += tw) {
            const float xe = std::min(x + tw, x1);
            const float ue = u0 + (u1 - u0) * (xe - x) / tw;
            FillCell(image, f, x, y, xe, ye, u0, v0, ue, ve, colour, sampler, clip);
        }
    }
}

// Sutherland-Hodgman against one side of the local rectangle; texture coordinates follow.
template <class Inside, class Cross>
int ClipSide(const Corner* in, int n, Corner* out, Inside inside, Cross cross) {
    // Writes to out without a bound check. Each side adds at most one corner to a convex polygon,
    // so a triangle cut by four sides has at most 7, which fits the arrays of 8 in PaintRadial. in
    // and out must be different arrays.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        const bool ia = inside(a.p), ib = inside(b.p);
        if (ia) out[m++] = a;
        // The edge from a to b changes side, so the crossing point is added. The two ends lie on
        // different sides, so the divisor in cross is not zero.
        if (ia != ib) {
            const float t = cross(a.p, b.p);
            out[m++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    return m;
}

}  // namespace

Mapping Mapping::For(const Image& image, int screenWidth, int screenHeight) {
    Mapping m;
    // The screen size is raised to at least 1 so that a zero size does not divide by zero. An
    // image 960 wide for a screen 1920 wide gives sx = 0.5.
    m.sx = float(image.width) / float(std::max(screenWidth, 1));
    m.sy = float(image.height) / float(std::max(screenHeight, 1));
    m.screenHeight = float(std::max(screenHeight, 1));
    return m;
}

std::array<Vector2, 4> Mapping::Points(const std::array<Vector2, 4>& screen) const {
    return {Point(screen[0]), Point(screen[1]), Point(screen[2]), Point(screen[3])};
}

PixelRect Mapping::Pixels(const Rect& r) const {
    // Rounds the edges rather than the size, so two rectangles that share an edge on screen share
    // it in pixels too, without gap or overlap.
    const int x0 = int(std::lround(r.x * sx)), x1 = int(std::lround(r.xMax() * sx));
    // Screen rectangles count y from the bottom, image rows from the top, so yMax gives the first
    // row. With screenHeight 600 and sy 1, y = 100 and height 50 give rows 450 to 500.
    const int y0 = int(std::lround((screenHeight - r.yMax()) * sy)), y1 = int(std::lround((screenHeight - r.y) * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Gives the corner order the painters expect for a rectangle whose y runs up.
std::array<Vector2, 4> Corners(const Rect& r) {
    return {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin())};
}

void PaintImage(Image& image, const std::array<Vector2, 4>& corners, const Color& colour, const Texture* texture,
                const ImageStyle& style, const PixelRect& clip) {
    const Frame f(corners);
    if (f.Empty() || colour.a <= 0.0f) return;
    const raster::Sampler sampler = SamplerOf(texture);
    const Rect& uv = style.uv;
    if (style.kind == ImageStyle::Kind::Simple) {
        FillCell(image, f, 0, 0, f.width, f.height, uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), colour, sampler, clip);
        return;
    }
    // Nine cells: the corners keep their size, the edges stretch one way, the centre both (or
    // repeats, tiled). Borders wider than the quad shrink in proportion.
    Vector4 b = style.border;
    // x, y, z and w are the left, bottom, right and top borders, in the quad's local pixels.
    // Negative ones count as none.
    b.x = std::max(b.x, 0.0f), b.y = std::max(b.y, 0.0f), b.z = std::max(b.z, 0.0f), b.w = std::max(b.w, 0.0f);
    // Without this the left and right cells would overlap. With width 30, left 20 and right 40, k
    // is 0.5 and the borders become 10 and 20, leaving a centre of width 0 that FillCell skips.
    if (b.x + b.z > f.width) {
        const float k = f.width / (b.x + b.z);
        b.x *= k, b.z *= k;
    }
    if (b.y + b.w > f.height) {
        const float k = f.height / (b.y + b.w);
        b.y *= k, b.w *= k;
    }
    // The texture borders are not shrunk with the pixel borders, so a squeezed corner still shows
    // its whole part of the texture.
    const Vector4& ub = style.uvBorder;
    // Grid lines of the nine cells: cell (i, j) lies between entries i and i + 1 of xs and us, and
    // j and j + 1 of ys and vs. The pixel and texture arrays must stay in step.
    const float xs[4] = {0, b.x, f.width - b.z, f.width};
    const float ys[4] = {0, b.y, f.height - b.w, f.height};
    const float us[4] = {uv.xMin(), uv.xMin() + ub.x, uv.xMax() - ub.z, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + ub.y, uv.yMax() - ub.w, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const bool centre = i == 1 && j == 1;
            if (centre && !style.fillCenter) continue;
            if (centre && style.kind == ImageStyle::Kind::Tiled)
                FillTiles(image, f, xs[1], ys[1], xs[2], ys[2], us[1], vs[1], us[2], vs[2], style.tileSize.x, style.tileSize.y,
                          colour, sampler, clip);
            else
                FillCell(image, f, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], colour, sampler, clip);
        }
}

void PaintRadial(Image& image, const std::array<Vector2, 4>& corners, const Color& colour, const Texture* texture,
                 const Rect& uv, const Vector2& pivot, float startDegrees, float sweepDegrees, const PixelRect& clip) {
    const Frame f(corners);
    // Angles are in the quad's own axes, counter-clockwise from its x axis, and a negative sweep
    // runs clockwise. The pivot is a fraction of the quad's size.
    if (f.Empty() || colour.a <= 0.0f || sweepDegrees == 0.0f) return;
    const raster::Sampler sampler = SamplerOf(texture);
    const float w = f.width, h = f.height;
    const Vector2 centre(pivot.x * w, pivot.y * h);
    // Far enough that the straight outer edge of a wedge stays outside the quad. A wedge spans at
    // most 6 degrees, so that edge is still almost 2 (w + h) from the pivot, while no point of the
    // quad is further than w + h from a pivot inside it.
    const float radius = 2.0f * (w + h);
    // Texture coordinates follow from the local position, also for points far outside the quad;
    // clipping interpolates them back into the uv rectangle.
    const auto local = [&](const Vector2& p) { return Corner{p, {uv.x + p.x / w * uv.width, uv.y + p.y / h * uv.height}}; };
    // A sweep of 90 degrees gives 15 wedges of 6; one of 6 degrees gives the minimum of 2 wedges
    // of 3.
    const int steps = std::max(2, int(std::ceil(std::fabs(sweepDegrees) / 6.0f)));
    for (int i = 0; i < steps; ++i) {
        const float a0 = (startDegrees + sweepDegrees * float(i) / float(steps)) * Mathf::Deg2Rad;
        const float a1 = (startDegrees + sweepDegrees * float(i + 1) / float(steps)) * Mathf::Deg2Rad;
        Corner poly[8] = {local(centre), local(centre + Vector2(std::cos(a0), std::sin(a0)) * radius),
                          local(centre + Vector2(std::cos(a1), std::sin(a1)) * radius)};
        Corner tmp[8];
        int n = 3;
        // Clips against left, right, bottom and top in turn, swapping the two arrays. After an
        // even number of passes the result is back in poly, where the code below reads it.
        n = ClipSide(poly, n, tmp, [](Vector2 p) { return p.x >= 0; }, [](Vector2 a, Vector2 b) { return a.x / (a.x - b.x); });
        n = ClipSide(tmp, n, poly, [w](Vector2 p) { return p.x <= w; }, [w](Vector2 a, Vector2 b) { return (a.x - w) / (a.x - b.x); });
        n = ClipSide(poly, n, tmp, [](Vector2 p) { return p.y >= 0; }, [](Vector2 a, Vector2 b) { return a.y / (a.y - b.y); });
        n = ClipSide(tmp, n, poly, [h](Vector2 p) { return p.y <= h; }, [h](Vector2 a, Vector2 b) { return (a.y - h) / (a.y - b.y); });
        // Mapped only after clipping, because the clip sides are upright only in the quad's local
        // axes.
        for (int k = 0; k < n; ++k) poly[k].p = f.Map(poly[k].p.x, poly[k].p.y);
        Fill(image, poly, n, colour, sampler, clip);
    }
}

// Blank lines are kept because they take up height: "a\n" gives "a" and an empty line, and an
// empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find('\n', start);
        lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return lines;
        start = at + 1;
    }
}

void PaintLine(Image& image, std::string_view line, const FontChain& font, float pixelSize, float x, float baseline,
               const Color& colour, const PixelRect& clip) {
    // The negated comparison also turns away a NaN size.
    if (!font.HasFaces() || colour.a <= 0.0f || !(pixelSize >= 1.0f) || pixelSize > 2048.0f) return;
    const PixelRect cut = Intersect(clip, Whole(image));
    if (cut.width <= 0 || cut.height <= 0) return;
    const uint8_t r = raster::ToByte(colour.r), g = raster::ToByte(colour.g), b = raster::ToByte(colour.b);
    const float alpha = Mathf::Clamp01(colour.a);
    // The baseline is rounded once so the whole line sits on one pixel row. The pen keeps its
    // fraction and is rounded per glyph, so rounding errors do not add up along the line.
    const int base = int(std::lround(baseline));
    float pen = x;
    const FontFace* previousFace = nullptr;
    uint32_t previous = 0;
    // Where each glyph goes, then its pixels (on the paint threads when they paint; the cached
    // glyphs stay where they are for the run).
    struct Placed {
        const FontFace::Glyph* glyph;
        int gx, gy;
    };
    std::vector<Placed> placed;
    for (const uint32_t cp : FontChain::CodePoints(line)) {
        const FontFace* face = font.FaceFor(cp);
        // Kerning applies only between neighbours from the same face; where the chain switches to
        // another face, or at the first glyph, there is no pair to look up.
        if (face == previousFace && face) pen += face->Kerning(previous, cp) * pixelSize;
        const FontFace::Glyph& glyph = face->Rasterise(cp, pixelSize);
        const int gx = int(std::lround(pen)) + glyph.left, gy = base - glyph.top;
        // A glyph with no pixels, such as a space, is not placed but still moves the pen below.
        if (glyph.width > 0 && glyph.height > 0) placed.push_back({&glyph, gx, gy});
        pen += face->Advance(cp) * pixelSize;
        previousFace = face;
        previous = cp;
    }
    if (placed.empty()) return;
    // The function owns the placed list by move and gets a range of rows, first up to but not
    // including end. Each call keeps to its own rows, so a glyph that crosses two ranges is
    // painted in parts.
    raster::PaintRows(image, [&image, placed = std::move(placed), cut, r, g, b, alpha](int first, int end) {
        for (const Placed& p : placed) {
            const FontFace::Glyph& glyph = *p.glyph;
            const int x0 = std::max(p.gx, cut.x), x1 = std::min(p.gx + glyph.width, cut.x + cut.width);
            const int y0 = std::max({p.gy, cut.y, first}), y1 = std::min({p.gy + glyph.height, cut.y + cut.height, end});
            for (int y = y0; y < y1; ++y)
                for (int px = x0; px < x1; ++px) {
                    // Indexed from the glyph's own corner, so clipping does not shift it: a glyph
                    // at gx = 10 with a clip starting at 13 is read from column 3.
                    const uint8_t coverage = glyph.coverage[size_t(y - p.gy) * size_t(glyph.width) + size_t(px - p.gx)];
                    if (coverage == 0) continue;
                    // Coverage scales the colour's alpha: coverage 128 at alpha 0.5 blends with
                    // alpha 64.
                    image.BlendPixelNow_(px, y, Color32(r, g, b, uint8_t(std::lround(float(coverage) * alpha))));
                }
        }
    });
}

void PaintText(Image& image, const std::vector<std::string>& lines, const Rect& box, const TextBlock& style,
               const PixelRect& clip) {
    if (style.font == nullptr || lines.empty()) return;
    const FontChain& font = *style.font;
    // The box counts y downwards from its top. Three lines of 20 in a box 100 high start 20 down
    // when row is 1 and 40 down when it is 2. Text taller than the box gives a negative offset and
    // sticks out above it, until the clip cuts it.
    const float total = style.lineHeight * float(lines.size());
    float top = box.y;
    if (style.row == 1) top += (box.height - total) * 0.5f;
    if (style.row == 2) top += box.height - total;
    // With ascent 12, descent 4 and a line height of 20, the baseline lies 2 + 12 = 14 below the
    // top of the line.
    const float ascent = font.Ascent(style.pixelSize), descent = font.Descent(style.pixelSize);
    for (const std::string& line : lines) {
        if (!line.empty()) {
            float x = box.x;
            // Column 0 is left, 1 centred and 2 right; the line is measured only when its width
            // matters.
            if (style.column != 0) {
                const float width = font.LineWidth(line, style.pixelSize);
                x += style.column == 1 ? (box.width - width) * 0.5f : box.width - width;
            }
            // The face's height centred in the line box.
            const float baseline = top + (style.lineHeight - (ascent + descent)) * 0.5f + ascent;
            PaintLine(image, line, font, style.pixelSize, x, baseline, style.colour, clip);
        }
        top += style.lineHeight;
    }
}

// ---- the canvases ----------------------------------------------------------------------

namespace {

Vector2 LerpPoint(const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); }

// What a straight fill keeps of the quad and of the texture part.
void CutLinear(const CanvasDrawCommand& cmd, std::array<Vector2, 4>& p, Rect& uv) {
    // The corners and the texture part are cut by the same fraction, so the picture is uncovered
    // rather than squeezed. At 0 the quad collapses and PaintImage finds it empty.
    const float a = Mathf::Clamp01(cmd.fillAmount);
    if (cmd.fillMethod == engine::Image::FillMethod::Horizontal) {
        if (cmd.fillOrigin == 0) {  // from the left
            p[2] = LerpPoint(p[1], p[2], a);
            p[3] = LerpPoint(p[0], p[3], a);
        } else {
            p[1] = LerpPoint(p[2], p[1], a);
            p[0] = LerpPoint(p[3], p[0], a);
            // Must come before the width is scaled, since it needs the full width. From the right
            // with a = 0.25, a uv range of 0..1 becomes x = 0.75 and width 0.25.
            uv.x += uv.width * (1.0f - a);
        }
        uv.width *= a;
    } else {
        if (cmd.fillOrigin == 0) {  // from the bottom
            p[1] = LerpPoint(p[0], p[1], a);
            p[2] = LerpPoint(p[3], p[2], a);
        } else {
            p[0] = LerpPoint(p[1], p[0], a);
            p[3] = LerpPoint(p[2], p[3], a);
            uv.y += uv.height * (1.0f - a);
        }
        uv.height *= a;
    }
}

void PaintCanvasImage(Image& image, const CanvasDrawCommand& cmd, const Mapping& map, const PixelRect& clip) {
    const Texture* texture = cmd.texture.get();
    std::array<Vector2, 4> corners = map.Points(cmd.corners);
    using Method = engine::Image::FillMethod;
    // A Filled image at 1 or more needs no cut and falls through to the plain picture at the end.
    if (cmd.imageType == engine::Image::Type::Filled && cmd.fillAmount < 1.0f) {
        if (cmd.fillMethod == Method::Horizontal || cmd.fillMethod == Method::Vertical) {
            ImageStyle style;
            style.uv = cmd.uvRect;
            CutLinear(cmd, corners, style.uv);
            PaintImage(image, corners, cmd.color, texture, style, clip);
            return;
        }
        float span = 360.0f, start = -90.0f;
        Vector2 pivot(0.5f, 0.5f);
        // Kept within 0..3 because it indexes the tables of four below.
        const int o = std::clamp(cmd.fillOrigin, 0, 3);
        if (cmd.fillMethod == Method::Radial360) {
            static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            start = starts[o];
        } else if (cmd.fillMethod == Method::Radial180) {
            span = 180.0f;
            static const Vector2 pivots[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};  // bottom, left, top, right
            static const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
            pivot = pivots[o];
            start = starts[o];
        } else {
            span = 90.0f;
            static const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // corners BL, TL, TR, BR
            static const float starts[4] = {0.0f, -90.0f, 180.0f, 90.0f};
            pivot = pivots[o];
            start = starts[o];
        }
        // Clockwise fills sweep towards smaller angles, hence the minus sign.
        const float sweep = span * Mathf::Clamp01(cmd.fillAmount) * (cmd.fillClockwise ? -1.0f : 1.0f);
        // A clockwise fill starts from the other end of the same span. For a quarter fill at the
        // bottom-left corner, filled to 0.5, the sweep runs from 90 down to 45 degrees instead of
        // from 0 up to 45. A full circle starts at its origin in either direction and needs no
        // shift.
        if (cmd.fillClockwise && cmd.fillMethod != Method::Radial360) start += span;
        PaintRadial(image, corners, cmd.color, texture, cmd.uvRect, pivot, start, sweep, clip);
        return;
    }
    ImageStyle style;
    style.uv = cmd.uvRect;
    if (cmd.imageType == engine::Image::Type::Sliced || cmd.imageType == engine::Image::Type::Tiled) {
        style.kind = cmd.imageType == engine::Image::Type::Sliced ? ImageStyle::Kind::Sliced : ImageStyle::Kind::Tiled;
        // The corners are already in image pixels, so borders and tile sizes are scaled to match;
        // uvBorder is in texture coordinates and is passed on unscaled.
        style.border = Vector4(cmd.border.x * map.sx, cmd.border.y * map.sy, cmd.border.z * map.sx, cmd.border.w * map.sy);
        style.uvBorder = cmd.uvBorder;
        style.fillCenter = cmd.fillCenter;
        style.tileSize = Vector2(cmd.tileSize.x * map.sx, cmd.tileSize.y * map.sy);
    }
    PaintImage(image, corners, cmd.color, texture, style, clip);
}

// The same flip as Mapping::Pixels but without rounding, so text is aligned on fractions and
// PaintLine rounds at the end.
Rect ImageBox(const Mapping& map, const Rect& screen) {
    return Rect(screen.x * map.sx, (map.screenHeight - screen.yMax()) * map.sy, screen.width * map.sx, screen.height * map.sy);
}

}  // namespace

void PaintCanvasCommand(Image& image, const CanvasDrawCommand& cmd, const Mapping& map) {
    // An unclipped command still gets the image's bounds as its clip, so the painters below have
    // one rule for both cases.
    const PixelRect clip = cmd.clipped ? Intersect(map.Pixels(cmd.clip), Whole(image)) : Whole(image);
    if (clip.width <= 0 || clip.height <= 0) return;
    switch (cmd.kind) {
        case CanvasDrawCommand::Kind::Image:
        case CanvasDrawCommand::Kind::RawImage: PaintCanvasImage(image, cmd, map, clip); break;
        case CanvasDrawCommand::Kind::Text: {
            TextBlock style;
            style.font = &FontChain::Get(cmd.fontFile, (cmd.fontStyle & 1) != 0, (cmd.fontStyle & 2) != 0);
            // Font size and line height follow the vertical scale alone, so glyphs keep their
            // proportions when sx and sy differ.
            style.pixelSize = float(cmd.fontSize) * map.sy;
            style.lineHeight = cmd.lineHeight * map.sy;
            // The alignment value is row * 3 + column: 5 gives row 1 and column 2, the middle
            // right.
            style.row = int(cmd.alignment) / 3;
            style.column = int(cmd.alignment) % 3;
            style.colour = cmd.color;
            PaintText(image, cmd.lines, ImageBox(map, cmd.rect), style, clip);
            break;
        }
    }
}

// ---- the immediate-mode GUI ------------------------------------------------------------

void PaintGuiCommand(Image& image, const GuiDrawCommand& cmd, const Mapping& map) {
    // GUI rects count from the top-left already: only the scale applies.
    const auto box = [&map](const Rect& r) { return Rect(r.x * map.sx, r.y * map.sy, r.width * map.sx, r.height * map.sy); };
    const Rect c = box(cmd.clip);
    const int cx0 = int(std::lround(c.x)), cy0 = int(std::lround(c.y));
    // As in Mapping::Pixels, the edges are rounded and the size is their difference. An inverted
    // clip gives a negative size here, which Intersect turns into 0.
    const PixelRect clip = Intersect({cx0, cy0, int(std::lround(c.xMax())) - cx0, int(std::lround(c.yMax())) - cy0}, Whole(image));
    if (clip.width <= 0 || clip.height <= 0) return;
    const Rect r = box(cmd.rect);
    // Top-left, bottom-left... in the painter's order (bottom-left first) with rows running down.
    const std::array<Vector2, 4> corners = {Vector2(r.x, r.yMax()), Vector2(r.x, r.y), Vector2(r.xMax(), r.y),
                                            Vector2(r.xMax(), r.yMax())};
    switch (cmd.kind) {
        case GuiDrawCommand::Kind::Rect: PaintImage(image, corners, cmd.color, nullptr, ImageStyle{}, clip); break;
        case GuiDrawCommand::Kind::Texture: {
            // The cast gives null both for an unset object and for one that is not a Texture;
            // either way the outline is drawn instead.
            const auto* texture = dynamic_cast<const Texture*>(cmd.texture.get());
            // A texture without pixels shows where it goes.
            if (texture == nullptr || !texture->HasPixels()) {
                Color frame = cmd.color;
                // Fades the outline to 40 percent of the command's own alpha.
                frame.a *= 0.4f;
                const Color32 line(frame);
                image.DrawLine(r.x, r.y, r.xMax(), r.y, line, clip);
                image.DrawLine(r.x, r.yMax(), r.xMax(), r.yMax(), line, clip);
                image.DrawLine(r.x, r.y, r.x, r.yMax(), line, clip);
                image.DrawLine(r.xMax(), r.y, r.xMax(), r.yMax(), line, clip);
                break;
            }
            PaintImage(image, corners, cmd.color, texture, ImageStyle{}, clip);
            break;
        }
        case GuiDrawCommand::Kind::Text: {
            TextBlock style;
            style.font = &FontChain::Monospace();
            style.pixelSize = float(cmd.fontSize) * map.sy;
            // With the line height equal to ascent plus descent, the centring in PaintText adds
            // nothing and each baseline lies one ascent below the top of its line.
            style.lineHeight = style.font->Ascent(style.pixelSize) + style.font->Descent(style.pixelSize);
            style.row = int(cmd.alignment) / 3;
            style.column = int(cmd.alignment) % 3;
            style.colour = cmd.color;
            // GUI text arrives as one string and is split only at its newlines; canvas text comes
            // already divided into lines.
            PaintText(image, SplitLines(cmd.text), r, style, clip);
            break;
        }
    }
}

void PaintGui(Image& image) {
    const std::vector<GuiDrawCommand> commands = GUI::SortedDrawCommands();
    if (commands.empty()) return;
    const Mapping map = Mapping::For(image, Screen::width(), Screen::height());
    // Painted in the order the list is sorted in, so a later command covers an earlier one where
    // they overlap.
    for (const GuiDrawCommand& cmd : commands) PaintGuiCommand(image, cmd, map);
}

}  // namespace engine::uipaint
