#pragma once
// The side view's triangle rasteriser: clip-space triangles clipped at the near and far planes,
// filled by pixel centres (top-left rule, so shared edges draw once) with a depth buffer,
// perspective-correct colour, texture coordinates and fog depth, and blended into an 8-bit RGBA
// image. Everything is single precision in one fixed order, so a picture is the same on every
// machine and every run.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Lighting.h"
#include "engine/render/SideView.h"

namespace engine {

class Texture;

namespace raster {

struct Vertex {
    Vector4 clip;               // GL clip space: inside while -w <= z <= w
    Color colour{1, 1, 1, 1};   // lit colour, multiplied by the texture
    Vector2 uv;
    float viewDepth = 0.0f;     // distance in front of the camera, for fog
};

enum class Blend { Opaque, Alpha, Additive };

// A texture read in place: its own pixels, bottom row first; u, v through the material's scale
// and offset, wrapped or clamped as the texture says, nearest or bilinear.
struct Sampler {
    // The texels as colours, or (for an 8-bit texture) as bytes: one of the two is set.
    const Color* pixels = nullptr;
    const Color32* bytes = nullptr;
    int width = 0, height = 0;
    bool clamp = false, bilinear = false;
    Vector2 scale = Vector2::one, offset = Vector2::zero;

    bool IsSet() const { return (pixels != nullptr || bytes != nullptr) && width > 0 && height > 0; }
    // Texel i (row by row from the bottom), as a colour.
    Color Texel(size_t i) const;
    // Unset for a texture without pixels.
    static Sampler Of(const Texture* texture, Vector2 scale = Vector2::one, Vector2 offset = Vector2::zero);
    Color Sample(float u, float v) const;
};

struct Fog {
    bool on = false;
    FogMode mode = FogMode::ExponentialSquared;
    Color colour;
    float density = 0.01f, start = 0.0f, end = 300.0f;

    // The settings of RenderSettings (off when its fog is off).
    static Fog FromSettings();
    // How much of the surface's own colour is left at that depth (1 near, toward 0 far).
    float Keep(float depth) const;
};

struct Surface {
    Sampler texture;  // unset: untextured
    Blend blend = Blend::Opaque;
    float alphaCutoff = -1.0f;  // 0 or more: pixels whose alpha is below it are not drawn
    bool depthTest = true, depthWrite = true;
    bool cullBack = false;
    // Counter-clockwise faces are the fronts (a mirrored view, GL::SetRevertBackfacing).
    bool invertFront = false;
    Fog fog;
};

// An image with its depth buffer; `viewport` maps clip space to pixels, `clip` bounds what is
// drawn (both within the image).
struct Target {
    SideView::Image* image = nullptr;
    std::vector<float>* depth = nullptr;  // one per pixel, NDC depth; null: no depth test
    SideView::PixelRect viewport, clip;

    // Sizes the depth buffer to the image and clears the clip rectangle's depth.
    void ClearDepth();
};

// Draws the indexed triangles (three indices each; a triangle with an index outside `vertices`
// ends the draw). Front faces wind clockwise on the screen, as the engine's meshes do seen from
// the front.
void DrawTriangles(Target& target, const std::vector<Vertex>& vertices, const int* indices, size_t indexCount,
                   const Surface& surface);

// A vertex after the divide: screen position, depth, and the attributes over w (so that they
// interpolate in screen space and come back right with the interpolated 1/w).
struct ScreenVertex {
    float x, y, z, invW;
    float r, g, b, a, u, v, depth;
    Color colour;     // as the vertex had it, undivided
    float viewDepth;  // likewise
};
// A triangle as the fill takes it: its corners in the list's vertices; the rows it may touch
// lie within floor(top)..ceil(bottom).
struct ScreenTriangle {
    uint32_t a, b, c;
    float top, bottom;
};

// Triangles ready to fill, and the rows all of them may touch (floor(top)..ceil(bottom)).
struct TriangleList {
    std::vector<ScreenVertex> vertices;  // only those the triangles name are set
    std::vector<ScreenTriangle> triangles;
    float top = 0.0f, bottom = -1.0f;
    void Clear() {
        vertices.clear();
        triangles.clear();
        top = 0.0f;
        bottom = -1.0f;
    }
};

// DrawTriangles in two steps. AssembleTriangles clips the triangles at the near and far planes
// and projects them into the target's viewport, leaving out those wholly off its clip (which
// the fill would leave unpainted); it reads only its arguments and writes only `out`, so it
// may run on any thread, many draws at once. FillTriangles paints them (or, while deferring,
// records them, taking the list's storage: `list` comes back empty), on the drawing thread:
// the pixels are those DrawTriangles paints.
void AssembleTriangles(const Target& target, const std::vector<Vertex>& vertices, const int* indices, size_t indexCount,
                       TriangleList& out);
void FillTriangles(Target& target, TriangleList& list, const Surface& surface);

// Painting on the paint threads (engine/render/PaintThreads.h). While a `Deferred` is open on
// an image (on the drawing thread), what is painted into that image, through DrawTriangles,
// PaintRows and the image's own drawing, is recorded instead; `Flush` (and the end of the
// scope) paints the records on the paint threads, each band of rows painting every record in
// order, cut to its rows, so each pixel is worked out as the direct path works it out. With
// one paint thread nothing is recorded. Reading the image (`GetPixel`) flushes first. Opened
// inside another of the same image, it records into that one (and flushes it).
class Deferred {
public:
    explicit Deferred(SideView::Image& image);
    ~Deferred();
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;
    void Flush();

    struct Record;
    Record* RecordOf_(const SideView::Image* image) const;

private:
    SideView::Image* image_;
    Deferred* outer_;
    Record* record_;
    std::vector<std::unique_ptr<Record>>* spare_ = nullptr;
    bool joined_ = false;  // the outer record of the same image records for this one
};
// Whether what is painted into this image is being recorded (on the calling thread).
bool Deferring(const SideView::Image& image);
// Paints the recorded draws of the image now, if any.
void FlushDeferred(const SideView::Image& image);
// `paint(firstRow, endRow)` draws its pixels of rows firstRow..endRow-1 only (each pixel as it
// would over the whole image): called at once over every row, or recorded while deferring.
void PaintRows(SideView::Image& image, std::function<void(int, int)> paint);

// A colour as bytes, each channel clamped and rounded to nearest.
inline uint8_t ToByte(float f) {
    const float low = f > 0.0f ? f : 0.0f;  // NaN too
    return uint8_t(int((low < 1.0f ? low : 1.0f) * 255.0f + 0.5f));
}

}  // namespace raster
}  // namespace engine
