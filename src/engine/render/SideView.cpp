#include "engine/render/SideView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/BodyPose.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PaintThreads.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRaster.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// ---- Image -----------------------------------------------------------------------------

namespace {

// Fills a rectangle (cut to the image and to the rows [firstRow, endRow)) with one colour: its
// first row pixel by pixel, the others copied from it.
void FillSolidRows(SideView::Image& img, int x, int y, int w, int h, Color32 c, int firstRow, int endRow) {
    const int x0 = std::max(x, 0), y0 = std::max({y, 0, firstRow});
    const int x1 = std::min(x + w, img.width), y1 = std::min({y + h, img.height, endRow});
    if (x0 >= x1 || y0 >= y1) return;
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    const size_t stride = size_t(img.width) * 4, rowBytes = size_t(x1 - x0) * 4;
    uint8_t* first = img.rgba.data() + size_t(y0) * stride + size_t(x0) * 4;
    for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(first + i, bytes, 4);
    for (int row = y0 + 1; row < y1; ++row) std::memcpy(first + size_t(row - y0) * stride, first, rowBytes);
}

// The same, painted now or on the paint threads.
void FillSolid(SideView::Image& img, int x, int y, int w, int h, Color32 c) {
    raster::PaintRows(img, [&img, x, y, w, h, c](int first, int end) { FillSolidRows(img, x, y, w, h, c, first, end); });
}

void SetNow(SideView::Image& img, int x, int y, Color32 c) {
    uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Alpha-blends a pixel inside the image.
void BlendNow(SideView::Image& img, int x, int y, Color32 c) {
    if (c.a == 255) return SetNow(img, x, y, c);
    if (c.a == 0) return;
    uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    const int a = c.a;
    p[0] = uint8_t((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = uint8_t((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = uint8_t((c.b * a + p[2] * (255 - a)) / 255);
    p[3] = uint8_t(std::max<int>(p[3], a));
}

bool Outside(const SideView::Image& img, int x, int y) { return x < 0 || y < 0 || x >= img.width || y >= img.height; }

// A line's pixels in rows [firstRow, endRow): the whole line is stepped (its pixels do not
// depend on the rows painted), only those rows are written.
void DrawLineRows(SideView::Image& img, float x0, float y0, float x1, float y1, Color32 c, const SideView::PixelRect& clip,
                  int firstRow, int endRow) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.width, img.width), cy1 = std::min(clip.y + clip.height, img.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // Clip to the rectangle (Liang-Barsky), so that far-off lines cost nothing.
    const float dx = x1 - x0, dy = y1 - y0;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0 - float(cx0) + 1.0f, float(cx1) - x0, y0 - float(cy0) + 1.0f, float(cy1) - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return;
    }
    const int ry0 = std::max(cy0, firstRow), ry1 = std::min(cy1, endRow);
    const float ax = x0 + dx * t0, ay = y0 + dy * t0, bx = x0 + dx * t1, by = y0 + dy * t1;
    const int steps = int(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const int px = int(std::floor(ax + (bx - ax) * t)), py = int(std::floor(ay + (by - ay) * t));
        if (px >= cx0 && py >= ry0 && px < cx1 && py < ry1) BlendNow(img, px, py, c);
    }
}

}  // namespace

void SideView::Image::Resize(int w, int h, Color32 fill) {
    // What was drawn at the old size is painted first.
    raster::FlushDeferred(*this);
    width = std::max(w, 0);
    height = std::max(h, 0);
    rgba.resize(size_t(width) * size_t(height) * 4);
    FillSolid(*this, 0, 0, width, height, fill);
}

Color32 SideView::Image::GetPixel(int x, int y) const {
    raster::FlushDeferred(*this);
    if (Outside(*this, x, y)) return {};
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void SideView::Image::SetPixel(int x, int y, Color32 c) {
    if (Outside(*this, x, y)) return;
    if (raster::Deferring(*this)) return raster::PaintRows(*this, [this, x, y, c](int first, int end) {
        if (y >= first && y < end) SetNow(*this, x, y, c);
    });
    SetNow(*this, x, y, c);
}

void SideView::Image::BlendPixel(int x, int y, Color32 c) {
    if (Outside(*this, x, y) || c.a == 0) return;
    if (raster::Deferring(*this)) return raster::PaintRows(*this, [this, x, y, c](int first, int end) {
        if (y >= first && y < end) BlendNow(*this, x, y, c);
    });
    BlendNow(*this, x, y, c);
}

void SideView::Image::BlendPixelNow_(int x, int y, Color32 c) {
    if (!Outside(*this, x, y)) BlendNow(*this, x, y, c);
}

void SideView::Image::DrawLine(float x0, float y0, float x1, float y1, Color32 c) {
    DrawLine(x0, y0, x1, y1, c, PixelRect{0, 0, width, height});
}

void SideView::Image::DrawLine(float x0, float y0, float x1, float y1, Color32 c, const PixelRect& clip) {
    raster::PaintRows(*this, [this, x0, y0, x1, y1, c, clip](int first, int end) {
        DrawLineRows(*this, x0, y0, x1, y1, c, clip, first, end);
    });
}

void SideView::Image::FillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, Color32 colour,
                                   const PixelRect& clip) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
        !std::isfinite(c.x) || !std::isfinite(c.y))
        return;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f) return;
    const int x0 = std::max({clip.x, 0, int(std::floor(std::min({a.x, b.x, c.x})))});
    const int top = std::max({clip.y, 0, int(std::floor(std::min({a.y, b.y, c.y})))});
    const int x1 = std::min({clip.x + clip.width, width, int(std::ceil(std::max({a.x, b.x, c.x})))});
    const int bottom = std::min({clip.y + clip.height, height, int(std::ceil(std::max({a.y, b.y, c.y})))});
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    raster::PaintRows(*this, [this, a, b, c, colour, x0, x1, top, bottom, sign](int first, int end) {
        auto edge = [sign](const Vector2& p, const Vector2& q, float x, float y) {
            return sign * ((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x));
        };
        for (int y = std::max(top, first); y < std::min(bottom, end); ++y)
            for (int x = x0; x < x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                if (edge(a, b, px, py) >= 0.0f && edge(b, c, px, py) >= 0.0f && edge(c, a, px, py) >= 0.0f)
                    BlendNow(*this, x, y, colour);
            }
    });
}

void SideView::Image::FillRect(int x, int y, int w, int h, Color32 c) {
    if (c.a == 0) return;
    raster::PaintRows(*this, [this, x, y, w, h, c](int first, int end) {
        for (int j = std::max({y, 0, first}); j < std::min({y + h, height, end}); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) BlendNow(*this, i, j, c);
    });
}

// ---- Canvas ----------------------------------------------------------------------------

bool SideView::Canvas::Project(const Vector3& v, float& x, float& y) const {
    const Vector4 clip = projection * Vector4(v.x, v.y, v.z, 1.0f);
    if (clip.w == 0.0f) return false;
    x = float(viewport.x) + (clip.x / clip.w + 1.0f) * 0.5f * float(viewport.width);
    y = float(viewport.y) + (1.0f - (clip.y / clip.w + 1.0f) * 0.5f) * float(viewport.height);
    return true;
}

void SideView::Canvas::Line(const Vector3& a, const Vector3& b, const Color& c) {
    Vector3 va = view.MultiplyPoint3x4(a), vb = view.MultiplyPoint3x4(b);
    // Camera space looks down -z; keep the part in front of the near plane.
    const float da = -va.z - nearPlane, db = -vb.z - nearPlane;
    if (da < 0.0f && db < 0.0f) return;
    if (da < 0.0f) va = va + (vb - va) * (da / (da - db));
    else if (db < 0.0f) vb = vb + (va - vb) * (db / (db - da));
    float x0, y0, x1, y1;
    if (Project(va, x0, y0) && Project(vb, x1, y1)) image->DrawLine(x0, y0, x1, y1, Color32(c), viewport);
}

void SideView::Canvas::Polyline(const std::vector<Vector3>& points, const Color& c, bool closed) {
    for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], c);
    if (closed && points.size() > 2) Line(points.back(), points.front(), c);
}

void SideView::Canvas::Box(const Matrix4x4& m, const Vector3& center, const Vector3& size, const Color& c) {
    const Vector3 e = size * 0.5f;
    auto corner = [&](int i) {
        return m.MultiplyPoint3x4(center + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z));
    };
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(corner(i), corner(i | bit), c);
}

void SideView::Canvas::Box(const Bounds& b, const Color& c) { Box(Matrix4x4::identity, b.center, b.size(), c); }

void SideView::Canvas::Circle(const Vector3& center, const Vector3& normal, float radius, const Color& c) {
    Vector3 n = normal.normalized();
    if (n == Vector3::zero) n = Vector3::forward;
    Vector3 u = Vector3::Cross(n, Mathf::Abs(n.y) < 0.99f ? Vector3::up : Vector3::right).normalized();
    const Vector3 v = Vector3::Cross(n, u);
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * Mathf::PI * float(i) / kSegments, a1 = 2.0f * Mathf::PI * float(i + 1) / kSegments;
        Line(center + (u * std::cos(a0) + v * std::sin(a0)) * radius, center + (u * std::cos(a1) + v * std::sin(a1)) * radius,
             c);
    }
}

void SideView::Canvas::Cross(const Vector3& p, float pixels, const Color& c) {
    const Vector3 v = view.MultiplyPoint3x4(p);
    if (-v.z < nearPlane) return;
    float x, y;
    if (!Project(v, x, y)) return;
    image->DrawLine(x - pixels, y, x + pixels, y, Color32(c), viewport);
    image->DrawLine(x, y - pixels, x, y + pixels, Color32(c), viewport);
}

void SideView::Canvas::Halo(const Bounds& b, float spread, const Color& c) {
    const Vector3 e = b.extents;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = b.center + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        const Vector3 v = view.MultiplyPoint3x4(corner);
        float x, y;
        if (-v.z < nearPlane || !Project(v, x, y)) continue;
        if (!any) x0 = x1 = x, y0 = y1 = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        any = true;
    }
    if (!any || c.a <= 0.0f) return;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Never thinner than a few pixels, so that a far object still shows a glow.
    const float rx = std::max((x1 - x0) * 0.5f * spread, 3.0f), ry = std::max((y1 - y0) * 0.5f * spread, 3.0f);
    const int left = std::max({viewport.x, 0, int(std::floor(cx - rx))});
    const int right = std::min({viewport.x + viewport.width, image->width, int(std::ceil(cx + rx))});
    const int top = std::max({viewport.y, 0, int(std::floor(cy - ry))});
    const int bottom = std::min({viewport.y + viewport.height, image->height, int(std::ceil(cy + ry))});
    Image& img = *image;
    raster::PaintRows(img, [&img, c, cx, cy, rx, ry, left, right, top, bottom](int first, int end) {
        Color32 colour(c);
        for (int y = std::max(top, first); y < std::min(bottom, end); ++y)
            for (int x = left; x < right; ++x) {
                const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f) continue;
                const float fall = 1.0f - d2;  // smooth at the rim, flat in the middle
                colour.a = uint8_t(std::lround(Mathf::Clamp01(c.a * fall * fall) * 255.0f));
                BlendNow(img, x, y, colour);
            }
    });
}

void SideView::Canvas::FillMesh(const engine::Mesh& mesh, const Matrix4x4& localToWorld, const Color& c) {
    const std::vector<Vector3>& vertices = mesh.vertices();
    const std::vector<int> triangles = mesh.triangles();
    const Matrix4x4 toView = view * localToWorld;
    std::vector<Vector3> points;
    points.reserve(vertices.size());
    for (const Vector3& v : vertices) points.push_back(toView.MultiplyPoint3x4(v));
    const Color32 colour(c);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        // Keep the part in front of the near plane (camera space looks down -z): a triangle cut
        // by it becomes a polygon of up to four corners.
        Vector3 in[3];
        for (int k = 0; k < 3; ++k) {
            const int index = triangles[t + size_t(k)];
            if (index < 0 || size_t(index) >= points.size()) return;
            in[k] = points[size_t(index)];
        }
        Vector3 polygon[4];
        int count = 0;
        for (int k = 0; k < 3; ++k) {
            const Vector3& a = in[k];
            const Vector3& b = in[(k + 1) % 3];
            const float da = -a.z - nearPlane, db = -b.z - nearPlane;
            if (da >= 0.0f) polygon[count++] = a;
            if ((da >= 0.0f) != (db >= 0.0f) && count < 4) polygon[count++] = a + (b - a) * (da / (da - db));
        }
        if (count < 3) continue;
        Vector2 screen[4];
        bool projected = true;
        for (int k = 0; k < count && projected; ++k) projected = Project(polygon[k], screen[k].x, screen[k].y);
        if (!projected) continue;
        for (int k = 1; k + 1 < count; ++k) image->FillTriangle(screen[0], screen[k], screen[k + 1], colour, viewport);
    }
}

// ---- the view --------------------------------------------------------------------------

namespace {
struct Providers {
    std::vector<std::pair<int, SideView::ShapeProvider>> shapes, sceneShapes;
    std::vector<std::pair<int, SideView::OverlayProvider>> uiOverlays, overlays;
    int next = 1;
};
Providers& providers() {
    static Providers p;
    return p;
}
SideView::Image& lastImage() {
    static SideView::Image img;
    return img;
}
// The depth buffer every camera's pass shares (one pass at a time), and the image a camera
// with a target texture draws into before it is copied over.
std::vector<float>& depthBuffer() {
    static std::vector<float> d;
    return d;
}
SideView::Image& textureImage() {
    static SideView::Image img;
    return img;
}
bool& debugLayerOn() {
    static bool on = false;
    return on;
}
bool& uiLayerOn() {
    static bool on = true;
    return on;
}
bool& liveTexturesOn() {
    static bool on = false;
    return on;
}
bool& pictureEachFrameOn() {
    static bool on = false;
    return on;
}
const bool kResetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetRender, [] {
        debugLayerOn() = false;
        uiLayerOn() = true;
        liveTexturesOn() = false;
    });
    return true;
}();

std::vector<GameObject*> ActiveObjects() {
    std::vector<GameObject*> out;
    ObjectRegistry::ForEach([&](Object* o) {
        if (auto* go = dynamic_cast<GameObject*>(o))
            if (go->activeInHierarchy() && !go->IsDestroyPending()) out.push_back(go);
    });
    return out;
}

bool Drawn(const Renderer* r) {
    const GameObject* go = r->owner_();
    return r->enabled() && go && go->activeInHierarchy() && !r->IsDestroyPending();
}

void CallProviders(const std::vector<std::pair<int, SideView::ShapeProvider>>& list, SideView::Canvas& canvas) {
    for (auto& [id, fn] : std::vector(list)) {
        try {
            fn(canvas);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

// A byte's colour channel (byte / 255), looked up.
const std::array<float, 256>& ByteChannels() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = Color(Color32(uint8_t(i), 0, 0, 0)).r;
        return t;
    }();
    return table;
}

// Whether a byte made a channel and rounded back is the byte again (so a picture that went
// through the effects unchanged need not be copied back).
bool BytesComeBack() {
    static const bool back = [] {
        for (int i = 0; i < 256; ++i)
            if (raster::ToByte(ByteChannels()[size_t(i)]) != i) return false;
        return true;
    }();
    return back;
}

// The part of a row of r that lies inside the image: [x0, x1) of r's columns (empty when the
// row is outside).
void InsideColumns(const SideView::Image& img, const SideView::PixelRect& r, int y, int& x0, int& x1) {
    const int py = r.y + y;
    x0 = std::clamp(-r.x, 0, r.width);
    x1 = std::clamp(img.width - r.x, x0, r.width);
    if (py < 0 || py >= img.height) x1 = x0;
}

// Between an image's rows (from the top, bytes) and a texture's (from the bottom, colours),
// row by row on the paint threads.
void CopyToTexture(const SideView::Image& img, const SideView::PixelRect& r, std::vector<Color>& pixels) {
    raster::FlushDeferred(img);
    pixels.resize(size_t(r.width) * size_t(r.height));
    const std::array<float, 256>& channel = ByteChannels();
    paintthreads::ForBands(r.height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            Color* out = &pixels[size_t(r.height - 1 - y) * size_t(r.width)];
            int x0 = 0, x1 = 0;
            InsideColumns(img, r, y, x0, x1);
            // What lies outside the image reads as clear.
            std::fill(out, out + x0, Color(0, 0, 0, 0));
            std::fill(out + x1, out + r.width, Color(0, 0, 0, 0));
            if (x0 >= x1) continue;
            const uint8_t* p = &img.rgba[(size_t(r.y + y) * size_t(img.width) + size_t(r.x + x0)) * 4];
            for (int x = x0; x < x1; ++x, p += 4) out[x] = Color(channel[p[0]], channel[p[1]], channel[p[2]], channel[p[3]]);
        }
    });
}
void CopyFromTexture(const std::vector<Color>& pixels, SideView::Image& img, const SideView::PixelRect& r) {
    if (pixels.size() < size_t(r.width) * size_t(r.height)) return;
    raster::FlushDeferred(img);
    paintthreads::ForBands(r.height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            int x0 = 0, x1 = 0;
            InsideColumns(img, r, y, x0, x1);
            if (x0 >= x1) continue;
            const Color* in = &pixels[size_t(r.height - 1 - y) * size_t(r.width)];
            uint8_t* p = &img.rgba[(size_t(r.y + y) * size_t(img.width) + size_t(r.x + x0)) * 4];
            for (int x = x0; x < x1; ++x, p += 4) {
                const Color& c = in[x];
                p[0] = raster::ToByte(c.r);
                p[1] = raster::ToByte(c.g);
                p[2] = raster::ToByte(c.b);
                p[3] = raster::ToByte(c.a);
            }
        }
    });
}

// A camera's viewport in an image of w x h pixels (the rect's origin is its bottom-left corner;
// the image's rows run from the top).
SideView::PixelRect ViewportOf(const Camera& c, int width, int height) {
    const Rect r = c.rect();
    const int x0 = int(std::lround(r.x * float(width))), x1 = int(std::lround((r.x + r.width) * float(width)));
    const int y0 = int(std::lround((1.0f - r.y - r.height) * float(height)));
    const int y1 = int(std::lround((1.0f - r.y) * float(height)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the first of the cameras that will draw (in the order given) clears all of an image
// of w x h pixels to an opaque colour (its clear is opaque: see DrawThrough).
bool ClearsWhole(const std::vector<Ref<Camera>>& cameras, int width, int height) {
    for (const Ref<Camera>& c : cameras) {
        if (!c || !c->isActiveAndEnabled()) continue;
        const SideView::PixelRect r = ViewportOf(*c, width, height);
        const bool clears = c->clearFlags() == CameraClearFlags::Skybox || c->clearFlags() == CameraClearFlags::SolidColor;
        return clears && r.width > 0 && r.height > 0 && r.x <= 0 && r.y <= 0 && r.x + r.width >= width &&
               r.y + r.height >= height;
    }
    return false;
}

// The image at its new size, its pixels left as they are: for a picture whose first draw
// writes every one of them.
void ResizeUnfilled(SideView::Image& img, int width, int height) {
    raster::FlushDeferred(img);
    img.width = std::max(width, 0);
    img.height = std::max(height, 0);
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
}

std::vector<Ref<Camera>> CamerasByDepth(bool withTarget) {
    std::vector<Ref<Camera>> cameras;
    for (const Ref<Camera>& c : Camera::allCameras())
        if (bool(c->targetTexture()) == withTarget) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth() < b->depth(); });
    return cameras;
}
}  // namespace

int SideView::AddShapeProvider(ShapeProvider fn, ShapeLayer layer) {
    Providers& p = providers();
    (layer == ShapeLayer::Scene ? p.sceneShapes : p.shapes).emplace_back(p.next, std::move(fn));
    return p.next++;
}

int SideView::AddOverlayProvider(OverlayProvider fn, OverlayLayer layer) {
    Providers& p = providers();
    (layer == OverlayLayer::UI ? p.uiOverlays : p.overlays).emplace_back(p.next, std::move(fn));
    return p.next++;
}

bool SideView::uiLayer() { return uiLayerOn(); }
void SideView::set_uiLayer(bool on) { uiLayerOn() = on; }

void SideView::RemoveProvider(int handle) {
    Providers& p = providers();
    std::erase_if(p.shapes, [handle](const auto& e) { return e.first == handle; });
    std::erase_if(p.sceneShapes, [handle](const auto& e) { return e.first == handle; });
    std::erase_if(p.uiOverlays, [handle](const auto& e) { return e.first == handle; });
    std::erase_if(p.overlays, [handle](const auto& e) { return e.first == handle; });
}

const SideView::Image& SideView::LastImage() { return lastImage(); }

bool SideView::liveTextures() { return liveTexturesOn(); }
void SideView::set_liveTextures(bool on) { liveTexturesOn() = on; }

bool SideView::pictureEachFrame() { return pictureEachFrameOn(); }
void SideView::set_pictureEachFrame(bool on) { pictureEachFrameOn() = on; }

int SideView::paintThreads() { return paintthreads::Count(); }
void SideView::set_paintThreads(int threads) { paintthreads::SetCount(threads); }

bool SideView::debugLayer() { return debugLayerOn(); }
void SideView::set_debugLayer(bool on) { debugLayerOn() = on; }

void SideView::DrawThrough(const Camera& cam, Image& img, const PixelRect& viewport, bool debugLayer) {
    if (viewport.width <= 0 || viewport.height <= 0) return;
    Canvas canvas;
    canvas.image = &img;
    canvas.viewport = viewport;
    // The camera's own projection, at the viewport's aspect.
    const float aspect = float(viewport.width) / float(viewport.height);
    canvas.view = cam.worldToCameraMatrix();
    canvas.eye = cam.transform()->position();
    const float s = cam.orthographicSize();
    canvas.projection = cam.hasCustomProjection() ? cam.projectionMatrix()
                        : cam.orthographic()
                            ? Matrix4x4::Ortho(-s * aspect, s * aspect, -s, s, cam.nearClipPlane(), cam.farClipPlane())
                            : Matrix4x4::Perspective(cam.fieldOfView(), aspect, cam.nearClipPlane(), cam.farClipPlane());
    canvas.nearPlane = cam.orthographic() ? -1e30f : cam.nearClipPlane();
    const int mask = cam.cullingMask();
    // The clear, the renderers and the scene's shapes are painted on the paint threads before
    // the image effects read the picture; the debug layer after them.
    raster::Deferred deferred(img);
    // Depth and Nothing keep what the cameras below drew.
    if (cam.clearFlags() == CameraClearFlags::Skybox || cam.clearFlags() == CameraClearFlags::SolidColor) {
        Color background = cam.clearFlags() == CameraClearFlags::SolidColor ? cam.backgroundColor() : kBackground;
        background.a = 1.0f;
        FillSolid(img, viewport.x, viewport.y, viewport.width, viewport.height, Color32(background));
    }

    DrawRenderers(canvas, mask);
    DrawSceneShapes(canvas);
    deferred.Flush();
    RunImageEffects(cam, img, viewport);
    if (debugLayer) DrawDebugLayer(canvas, mask);
}

void SideView::DrawRenderers(Canvas& canvas, int mask) {
    scenedraw::View view;
    view.view = canvas.view;
    view.projection = canvas.projection;
    view.eye = canvas.eye;
    view.mask = mask;
    view.target.image = canvas.image;
    view.target.depth = &depthBuffer();
    view.target.viewport = canvas.viewport;
    view.target.clip = canvas.viewport;
    scenedraw::DrawRenderers(view);
}

void SideView::DrawSceneShapes(Canvas& canvas) { CallProviders(providers().sceneShapes, canvas); }

void SideView::DrawDebugLayer(Canvas& canvas, int mask) {
    CallProviders(providers().shapes, canvas);
    for (Renderer* r : Renderer::All_())
        if (Drawn(r) && (mask & (1 << r->owner_()->layer()))) canvas.Box(r->bounds(), kRendererColor);
    for (GameObject* go : ActiveObjects())
        if (mask & (1 << go->layer())) canvas.Cross(go->transformPtr_()->position(), 3.0f, kTransformColor);
    for (const GizmoSegment& seg : Gizmos::Segments()) canvas.Line(seg.start, seg.end, seg.color);
    for (const DebugLine& l : Debug::Lines()) canvas.Line(l.start, l.end, l.color);
}

void SideView::RunImageEffects(const Camera& cam, Image& img, const PixelRect& viewport) {
    const GameObject* go = cam.owner_();
    std::vector<Ref<Component>> effects;
    for (Component* c : go->components_())
        if (c->enabledState_() && (c->GetType().messageMask & kMsgOnRenderImage)) effects.emplace_back(c);
    if (effects.empty()) return;
    // The viewport's part of the image: the chain's source.
    PixelRect r = viewport;
    r.width = std::min(r.x + r.width, img.width) - std::max(r.x, 0);
    r.height = std::min(r.y + r.height, img.height) - std::max(r.y, 0);
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    if (r.width <= 0 || r.height <= 0) return;
    // The picture goes into a texture only when an effect reads or writes one: the image does
    // not change while the chain runs, so every texture that still holds the picture as it came
    // is filled from the image when first looked at.
    const auto picture = [&img, r](std::vector<Color>& pixels) { CopyToTexture(img, r, pixels); };
    std::vector<Ref<RenderTexture>> later;
    Ref<RenderTexture> source = RenderTexture::GetTemporary(r.width, r.height, 24);
    source->SetPixelsLater_(picture);
    later.push_back(source);
    // Each effect reads the one before; its destination starts as its source, so an effect
    // that draws nothing passes the picture on. While every effect has left the picture as it
    // came (plain copies of the same size), the image already shows the result.
    bool unchanged = true;
    for (const Ref<Component>& ref : effects) {
        Ref<RenderTexture> dest = RenderTexture::GetTemporary(r.width, r.height, 0);
        if (unchanged) {
            dest->SetPixelsLater_(picture);
            later.push_back(dest);
        } else {
            dest->Create();
            std::vector<Color>& to = dest->pixels_();
            const std::vector<Color>& from = source->pixels_();
            to.resize(from.size());
            paintthreads::CopyBytes(from.data(), to.data(), from.size() * sizeof(Color));
            dest->MarkPixelsChanged_();
        }
        Graphics::NoteSameAs_(*source, *dest);
        if (Component* c = ref.get(); c && c->enabledState_())
            Runtime::Guarded(c, [&] { c->OnRenderImage(source, dest); });
        unchanged = unchanged && source && dest && Graphics::SameAs_(*source, *dest);
        RenderTexture::ReleaseTemporary(source);
        source = dest;
    }
    if (source && (!unchanged || !BytesComeBack())) CopyFromTexture(source->pixels_(), img, r);
    // The image changes from here on: a fill still pending would no longer give the picture.
    // A released temporary's pixels are whatever it last held.
    for (const Ref<RenderTexture>& t : later)
        if (t) t->DropPixelsLater_();
    RenderTexture::ReleaseTemporary(source);
}

bool SideView::RenderToTexture(const Ref<Camera>& cameraRef) {
    if (!cameraRef) return false;
    const Ref<RenderTexture> target = cameraRef->targetTexture();
    if (!target || target->width() <= 0 || target->height() <= 0) return false;
    target->Create();
    Image& img = textureImage();
    const PixelRect whole{0, 0, target->width(), target->height()};
    img.Resize(whole.width, whole.height, Color32(0, 0, 0, 0));
    // Depth and Nothing draw over what the texture holds.
    CopyFromTexture(target->pixels_(), img, whole);
    DrawThrough(*cameraRef, img, ViewportOf(*cameraRef, whole.width, whole.height), false);
    if (!target) return false;  // a callback took it away
    CopyToTexture(img, whole, target->pixels_());
    target->MarkPixelsChanged_();
    return true;
}

const SideView::Image& SideView::Render(const Ref<Camera>& cameraRef, int width, int height) {
    // Bodies take the pose of their animators' states only when someone looks.
    BodyPose::PoseAll();
    // What the cameras show may sample what the cameras with targets see: those draw first.
    for (const Ref<Camera>& c : CamerasByDepth(true))
        if (c && c->isActiveAndEnabled() && !c.SameHandle(cameraRef)) RenderToTexture(c);
    Image& img = lastImage();
    // Painted on the paint threads: each camera's pass, then the overlays.
    raster::Deferred deferred(img);
    const PixelRect whole{0, 0, std::max(width, 0), std::max(height, 0)};
    if (cameraRef) {
        img.Resize(width, height, Color32(kBackground));
        DrawThrough(*cameraRef, img, whole, debugLayerOn());
    } else {
        // The cameras that draw to the screen, lowest depth first (the frame's order).
        const std::vector<Ref<Camera>> cameras = CamerasByDepth(false);
        if (cameras.empty()) {
            img.Resize(width, height, Color32(kBackground));
            DrawWholeScene(img);
        } else {
            // What no camera covers stays black. A first camera that clears the whole image
            // to an opaque colour writes every byte the black would: the black is left out.
            if (ClearsWhole(cameras, width, height)) ResizeUnfilled(img, width, height);
            else img.Resize(width, height, Color32(0, 0, 0, 255));
            const Ref<Camera> main = Camera::main();
            const Camera* debugCamera = main && !main->targetTexture() ? main.get() : cameras.front().get();
            for (const Ref<Camera>& c : cameras) {
                // A provider drawing through an earlier camera may have destroyed or disabled it.
                if (!c || !c->isActiveAndEnabled()) continue;
                DrawThrough(*c, img, ViewportOf(*c, width, height), debugLayerOn() && c.get() == debugCamera);
            }
        }
    }
    if (img.width == 0 || img.height == 0) return img;
    const auto paint = [&img](const std::vector<std::pair<int, OverlayProvider>>& list) {
        for (auto& [id, fn] : std::vector(list)) {
            try {
                fn(img);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    };
    if (uiLayerOn()) paint(providers().uiOverlays);
    paint(providers().overlays);
    return img;
}

void SideView::DrawWholeScene(Image& img) {
    if (img.width == 0 || img.height == 0) return;
    const float aspect = float(img.width) / float(img.height);
    // No camera: look along +z at everything there is.
    Bounds all;
    bool any = false;
    auto add = [&](const Bounds& b) {
        if (any) all.Encapsulate(b);
        else all = b;
        any = true;
    };
    for (GameObject* go : ActiveObjects()) add(Bounds(go->transformPtr_()->position(), Vector3::zero));
    for (Renderer* r : Renderer::All_())
        if (Drawn(r)) add(r->bounds());
    const float half = Mathf::Max(all.extents.y, all.extents.x / aspect) * 1.1f + 1.0f;
    Canvas canvas;
    canvas.image = &img;
    canvas.viewport = PixelRect{0, 0, img.width, img.height};
    canvas.view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Translate(-all.center);
    canvas.projection = Matrix4x4::Ortho(-half * aspect, half * aspect, -half, half, -1e4f, 1e4f);
    canvas.nearPlane = -1e30f;
    canvas.eye = all.center - Vector3(0, 0, 1e4f);
    DrawRenderers(canvas, -1);
    DrawSceneShapes(canvas);
    // Without a camera there is no game picture: this is a developer's view.
    DrawDebugLayer(canvas, -1);
}

bool SideView::WritePNG(const Image& image, const std::string& path) {
    // Encoded in memory, then written atomically: a link planted under the name is replaced, not
    // followed, and a failed write leaves no half picture.
    Bytes png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<Bytes*>(context);
        out->insert(out->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    };
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Debug::LogError("Cannot write screenshot " + path);
        return false;
    }
    try {
        File::WriteAllBytesAtomic(path, png);
    } catch (const std::exception& e) {
        Debug::LogError("Cannot write screenshot " + path + ": " + e.what());
        return false;
    }
    return true;
}

bool SideView::SavePNG(const std::string& path, int width, int height) {
    return WritePNG(Render(width, height), path);
}

}  // namespace engine
