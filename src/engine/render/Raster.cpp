#include "engine/render/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/render/PaintThreads.h"
#include "engine/render/Texture.h"

namespace engine::raster {

// ---- textures and fog ------------------------------------------------------------------

Sampler Sampler::Of(const Texture* texture, Vector2 scale, Vector2 offset) {
    Sampler s;
    if (!texture || !texture->HasPixels()) return s;
    s.pixels = texture->PixelData_();
    s.bytes = s.pixels ? nullptr : texture->PixelBytes_();
    s.width = texture->width();
    s.height = texture->height();
    s.clamp = texture->wrapMode() == TextureWrapMode::Clamp;
    s.bilinear = texture->filterMode() != FilterMode::Point;
    s.scale = scale;
    s.offset = offset;
    return s;
}

namespace {

// k / 255 for every byte, as Color(Color32) converts it, without a division per channel.
constexpr std::array<float, 256> kByteUnit = [] {
    std::array<float, 256> t{};
    for (int k = 0; k < 256; ++k) t[size_t(k)] = float(k) / 255.0f;
    return t;
}();

[[gnu::always_inline]] inline Color TexelOf(const Sampler& s, size_t i) {
    if (s.pixels) return s.pixels[i];
    const Color32 c = s.bytes[i];
    return {kByteUnit[c.r], kByteUnit[c.g], kByteUnit[c.b], kByteUnit[c.a]};
}

// floor for values well inside the int range (what Sample passes after its range check).
inline int FloorInt(float t) {
    const int i = int(t);
    return i - int(float(i) > t);
}

// The texel index along one axis, wrapped or clamped.
inline int Wrap(int i, int size, bool clamp, bool mask) {
    if (clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
    if (mask) return i & (size - 1);
    i %= size;
    return i < 0 ? i + size : i;
}

// Two RGBA pixels blended, byte by byte: (a (256 - f) + b f) / 256, f in 0..255; two channels
// at a time, each in 16 bits.
[[gnu::always_inline]] inline uint32_t BlendBytes(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256u - f;
    const uint32_t rb = ((((a & 0xff00ffu) * g + (b & 0xff00ffu) * f + 0x800080u) >> 8) & 0xff00ffu);
    const uint32_t ga = ((((a >> 8) & 0xff00ffu) * g + ((b >> 8) & 0xff00ffu) * f + 0x800080u) & 0xff00ff00u);
    return rb | ga;
}

// The sample itself, inlined into the rasteriser's loop.
[[gnu::always_inline]] inline Color SampleAt(const Sampler& s, float u, float v) {
    const float x = (u * s.scale.x + s.offset.x) * float(s.width), y = (v * s.scale.y + s.offset.y) * float(s.height);
    // Power-of-two sizes (most textures) wrap with a mask, the same as the remainder.
    const bool masks = (s.width & (s.width - 1)) == 0 && (s.height & (s.height - 1)) == 0;
    const int width = s.width, height = s.height;
    const bool clamp = s.clamp;
    if (!std::isfinite(x) || !std::isfinite(y)) return TexelOf(s, 0);
    // Far outside, wrapping keeps only the fraction (so the int casts stay in range).
    const auto fold = [](float t, int size) { return std::fabs(t) > 1e6f ? std::fmod(t, float(size)) : t; };
    const float fx = fold(x, width), fy = fold(y, height);
    if (!s.bilinear)
        return TexelOf(s, size_t(Wrap(FloorInt(fy), height, clamp, masks)) * size_t(width) +
                              size_t(Wrap(FloorInt(fx), width, clamp, masks)));
    const float sx = fx - 0.5f, sy = fy - 0.5f;
    const int ix = FloorInt(sx), iy = FloorInt(sy);
    const float tx = sx - float(ix), ty = sy - float(iy);
    // The two columns and rows, wrapped once each.
    const size_t c0 = size_t(Wrap(ix, width, clamp, masks)), c1 = size_t(Wrap(ix + 1, width, clamp, masks));
    const size_t r0 = size_t(Wrap(iy, height, clamp, masks)) * size_t(width);
    const size_t r1 = size_t(Wrap(iy + 1, height, clamp, masks)) * size_t(width);
    const Color bottom = Color::LerpUnclamped(TexelOf(s, r0 + c0), TexelOf(s, r0 + c1), tx);
    const Color top = Color::LerpUnclamped(TexelOf(s, r1 + c0), TexelOf(s, r1 + c1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

// A row of a texture at one v, filtered between its two texel rows: for spans along which v
// stays (faces toward the camera, textured along their axes), each pixel then reads one
// filtered texel, or two neighbours blended across, instead of four. The texel coordinates and
// the wrap rules are SampleAt's.
struct TexelRow {
    const Sampler* sampler = nullptr;
    const Color* row = nullptr;  // width texels
    bool masks = false;

    // The texels worked out: all of them (span < 0), or only (from + t) & (width - 1) for t in
    // [0, span) (a texture a power of two wide; those a span reads, see Window), each as it
    // would be in the whole row.
    int from = 0, span = -1;
    template <typename Each>
    void ForTexels(int width, const Each& each) const {
        if (span < 0) {
            for (int i = 0; i < width; ++i) each(i);
        } else {
            for (int t = 0; t < span; ++t) each((from + t) & (width - 1));
        }
    }

    // False when v is out of the ordinary range (the caller samples in full).
    bool Set(const Sampler& s, float v, std::vector<Color>& buffer) {
        sampler = &s;
        masks = (s.width & (s.width - 1)) == 0 && (s.height & (s.height - 1)) == 0;
        const float y = (v * s.scale.y + s.offset.y) * float(s.height);
        if (!(std::fabs(y) <= 1e6f)) return false;
        buffer.resize(size_t(s.width));
        if (!s.bilinear) {
            const size_t first = size_t(Wrap(FloorInt(y), s.height, s.clamp, masks)) * size_t(s.width);
            if (s.pixels) {
                row = s.pixels + first;
            } else {
                ForTexels(s.width, [&](int i) { buffer[size_t(i)] = TexelOf(s, first + size_t(i)); });
                row = buffer.data();
            }
            return true;
        }
        const float sy = y - 0.5f;
        const int iy = FloorInt(sy);
        const float ty = sy - float(iy);
        const size_t r0 = size_t(Wrap(iy, s.height, s.clamp, masks)) * size_t(s.width);
        const size_t r1 = size_t(Wrap(iy + 1, s.height, s.clamp, masks)) * size_t(s.width);
        ForTexels(s.width, [&](int i) {
            buffer[size_t(i)] = Color::LerpUnclamped(TexelOf(s, r0 + size_t(i)), TexelOf(s, r1 + size_t(i)), ty);
        });
        row = buffer.data();
        return true;
    }
    // The row already multiplied by a flat colour and fogged by a flat amount (for opaque
    // spans, where a pixel's colour is then the filtered texel alone); the blend across is
    // linear, so this is the per-pixel order up to rounding.
    bool SetLit(const Sampler& s, float v, std::vector<Color>& buffer, const Color& colour, const Fog& fog, float keep) {
        if (!Set(s, v, buffer)) return false;
        const Color* texels = row;
        ForTexels(s.width, [&](int i) {
            const Color& t = texels[i];
            float r = colour.r * t.r, g = colour.g * t.g, b = colour.b * t.b;
            if (fog.on) {
                r = fog.colour.r + (r - fog.colour.r) * keep;
                g = fog.colour.g + (g - fog.colour.g) * keep;
                b = fog.colour.b + (b - fog.colour.b) * keep;
            }
            buffer[size_t(i)] = Color(r, g, b, 1.0f);
        });
        row = buffer.data();
        return true;
    }
    // The lit row as bytes, and the span's texel positions in 16.16 fixed point (for a
    // bilinear row, half a texel back, as At takes them): false when the texture is clamped or
    // not a power of two wide, or the positions run out of range (At then serves).
    int64_t start = 0, step = 0;
    bool bilinear = false;
    bool Plan(const Sampler& s, float u, float du, int count) {
        if (s.clamp || (s.width & (s.width - 1)) != 0) return false;
        const double x = (double(u) * double(s.scale.x) + double(s.offset.x)) * double(s.width) - (s.bilinear ? 0.5 : 0.0);
        const double dx = double(du) * double(s.scale.x) * double(s.width);
        if (!(std::fabs(x) < 1e6) || !(std::fabs(dx) * double(count) < 1e6)) return false;
        // Start within the first repeat, so the steps stay small.
        const double first = x - std::floor(x / double(s.width)) * double(s.width);
        start = int64_t(std::floor(first * 65536.0));
        step = int64_t(std::floor(dx * 65536.0 + 0.5));
        bilinear = s.bilinear;
        return true;
    }
    // After Plan: only the texels the span's count pixels read (the one at each position, and
    // its right neighbour when bilinear), when they are fewer than the row's.
    void Window(const Sampler& s, int count) {
        const int64_t last = start + step * int64_t(count - 1);
        const int64_t lo = std::min(start, last) >> 16, hi = (std::max(start, last) >> 16) + (bilinear ? 1 : 0);
        from = 0;
        span = -1;
        if (hi - lo + 1 < int64_t(s.width)) {
            from = int(lo);
            span = int(hi - lo + 1);
        }
    }
    void Pack(std::vector<uint32_t>& out) const {
        const Sampler& s = *sampler;
        out.resize(size_t(s.width));
        ForTexels(s.width, [&](int i) {
            const Color& t = row[i];
            out[size_t(i)] = uint32_t(ToByte(t.r)) | uint32_t(ToByte(t.g)) << 8 | uint32_t(ToByte(t.b)) << 16 | 0xff000000u;
        });
    }
    [[gnu::always_inline]] Color At(float u) const {
        const Sampler& s = *sampler;
        float x = (u * s.scale.x + s.offset.x) * float(s.width);
        if (!(std::fabs(x) <= 1e6f)) {
            if (!std::isfinite(x)) return TexelOf(s, 0);
            x = std::fmod(x, float(s.width));
        }
        if (!s.bilinear) return row[Wrap(FloorInt(x), s.width, s.clamp, masks)];
        const float sx = x - 0.5f;
        const int ix = FloorInt(sx);
        return Color::LerpUnclamped(row[Wrap(ix, s.width, s.clamp, masks)], row[Wrap(ix + 1, s.width, s.clamp, masks)],
                                    sx - float(ix));
    }
};

}  // namespace

Color Sampler::Sample(float u, float v) const { return SampleAt(*this, u, v); }
Color Sampler::Texel(size_t i) const { return TexelOf(*this, i); }

Fog Fog::FromSettings() {
    Fog f;
    f.on = RenderSettings::fog();
    f.mode = RenderSettings::fogMode();
    f.colour = RenderSettings::fogColor();
    f.density = RenderSettings::fogDensity();
    f.start = RenderSettings::fogStartDistance();
    f.end = RenderSettings::fogEndDistance();
    return f;
}

float Fog::Keep(float depth) const {
    if (!on) return 1.0f;
    const float d = std::max(depth, 0.0f);
    float keep = 1.0f;
    switch (mode) {
        case FogMode::Linear: keep = end > start ? (end - d) / (end - start) : (d < end ? 1.0f : 0.0f); break;
        case FogMode::Exponential: keep = std::exp(-density * d); break;
        case FogMode::ExponentialSquared: {
            const float k = density * d;
            keep = std::exp(-k * k);
            break;
        }
    }
    return Mathf::Clamp01(keep);
}

void Target::ClearDepth() {
    if (!depth || !image) return;
    const size_t n = size_t(image->width) * size_t(image->height);
    if (depth->size() != n) depth->assign(n, 1e30f);
    const int x0 = std::max(clip.x, 0), x1 = std::min(clip.x + clip.width, image->width);
    const int y0 = std::max(clip.y, 0), y1 = std::min(clip.y + clip.height, image->height);
    float* const values = depth->data();
    const size_t width = size_t(image->width);
    PaintRows(*image, [values, width, x0, x1, y0, y1](int first, int end) {
        for (int y = std::max(y0, first); y < std::min(y1, end); ++y)
            std::fill(values + size_t(y) * width + size_t(x0), values + size_t(y) * width + size_t(x1), 1e30f);
    });
}

// ---- triangles -------------------------------------------------------------------------

namespace {

using Screen = ScreenVertex;

Vertex Mix(const Vertex& p, const Vertex& q, float t) {
    Vertex out;
    out.clip = p.clip + (q.clip - p.clip) * t;
    out.colour = Color::LerpUnclamped(p.colour, q.colour, t);
    out.uv = p.uv + (q.uv - p.uv) * t;
    out.viewDepth = p.viewDepth + (q.viewDepth - p.viewDepth) * t;
    return out;
}

// Keeps the part of the polygon where d(vertex) >= 0; up to 5 corners from a triangle cut twice.
template <typename Distance>
int ClipPolygon(const Vertex* in, int count, Vertex* out, Distance d) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % count];
        const float da = d(a), db = d(b);
        if (da >= 0.0f) out[n++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) out[n++] = Mix(a, b, da / (da - db));
    }
    return n;
}

// An attribute over the triangle as a plane in screen space: its value at a pixel centre of
// a row is the row's value plus the step across for each pixel after the row's first.
struct Plane {
    float dx = 0.0f, dy = 0.0f;  // change per pixel across and down
    float origin = 0.0f;         // at the first corner
    float At(float x, float y, float ax, float ay) const { return origin + dx * (x - ax) + dy * (y - ay); }
};

// The per-pixel blend of a colour (already lit, textured and fogged) into the image.
[[gnu::always_inline]] inline void Put(uint8_t* p, float r, float g, float b, float al, Blend blend) {
    switch (blend) {
        case Blend::Opaque:
            p[0] = ToByte(r);
            p[1] = ToByte(g);
            p[2] = ToByte(b);
            p[3] = 255;
            break;
        case Blend::Alpha: {
            const float k = Mathf::Clamp01(al);
            p[0] = ToByte(r * k + float(p[0]) / 255.0f * (1.0f - k));
            p[1] = ToByte(g * k + float(p[1]) / 255.0f * (1.0f - k));
            p[2] = ToByte(b * k + float(p[2]) / 255.0f * (1.0f - k));
            p[3] = std::max(p[3], ToByte(k));
            break;
        }
        case Blend::Additive: {
            const float k = Mathf::Clamp01(al);
            p[0] = ToByte(float(p[0]) / 255.0f + r * k);
            p[1] = ToByte(float(p[1]) / 255.0f + g * k);
            p[2] = ToByte(float(p[2]) / 255.0f + b * k);
            break;
        }
    }
}

void FillTriangle(Target& target, const Screen& a, Screen b, Screen c, const Surface& s) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(area != 0.0f) || !std::isfinite(area)) return;
    // Positive area is clockwise on the screen (rows run down): the front.
    if (s.cullBack && (s.invertFront ? area > 0.0f : area < 0.0f)) return;
    if (area < 0.0f) {
        std::swap(b, c);
        area = -area;
    }
    SideView::Image& img = *target.image;
    const SideView::PixelRect& clip = target.clip;
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.width, img.width), cy1 = std::min(clip.y + clip.height, img.height);
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX < float(cx0) || maxY < float(cy0) || minX > float(cx1) || minY > float(cy1)) return;
    const int x0 = std::max(cx0, int(std::floor(minX))), x1 = std::min(cx1, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(cy0, int(std::floor(minY))), y1 = std::min(cy1, int(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    // Edge p->q: E(x, y) = (q.x - p.x)(y - p.y) - (q.y - p.y)(x - p.x), positive inside. A pixel
    // centre on an edge belongs to the triangle only for top and left edges.
    struct Edge {
        float dx, dy, px, py;
        bool topLeft;
        float At(float x, float y) const { return dx * (y - py) - dy * (x - px); }
        bool Inside(float e) const { return e > 0.0f || (e == 0.0f && topLeft); }
    };
    const auto edge = [](const Screen& p, const Screen& q) {
        Edge e{q.x - p.x, q.y - p.y, p.x, p.y, false};
        e.topLeft = e.dy < 0.0f || (e.dy == 0.0f && e.dx > 0.0f);
        return e;
    };
    const Edge e0 = edge(b, c), e1 = edge(c, a), e2 = edge(a, b);  // weights of a, b, c
    const float inv = 1.0f / area;
    // Barycentric weights of b and c as planes (a's is what is left); every attribute is a
    // plane through its three corner values.
    const float l1dx = -e1.dy * inv, l1dy = e1.dx * inv, l2dx = -e2.dy * inv, l2dy = e2.dx * inv;
    const auto plane = [&](float va, float vb, float vc) {
        Plane p;
        p.origin = va;
        p.dx = l1dx * (vb - va) + l2dx * (vc - va);
        p.dy = l1dy * (vb - va) + l2dy * (vc - va);
        return p;
    };
    const Plane zP = plane(a.z, b.z, c.z);
    const bool affine = a.invW == b.invW && b.invW == c.invW;
    const Plane wP = plane(a.invW, b.invW, c.invW);
    const float cornerW = 1.0f / a.invW;
    // A colour, or a fog depth, that is the same at the three corners is the same everywhere:
    // worked out once (most faces are flat-lit, and faces toward the camera lie at one depth).
    const bool flatColour = a.colour == b.colour && a.colour == c.colour;
    const bool flatDepth = a.viewDepth == b.viewDepth && a.viewDepth == c.viewDepth;
    const Plane rP = plane(a.r, b.r, c.r), gP = plane(a.g, b.g, c.g), bP = plane(a.b, b.b, c.b), aP = plane(a.a, b.a, c.a);
    const Plane uP = plane(a.u, b.u, c.u), vP = plane(a.v, b.v, c.v), dP = plane(a.depth, b.depth, c.depth);
    const bool textured = s.texture.IsSet();
    const bool fog = s.fog.on;
    const float flatKeep = fog && flatDepth ? s.fog.Keep(a.viewDepth) : 1.0f;
    float* depth = (s.depthTest || s.depthWrite) && target.depth ? target.depth->data() : nullptr;
    const bool testDepth = depth && s.depthTest, writeDepth = depth && s.depthWrite;
    const int width = img.width;
    uint8_t* const pixels = img.rgba.data();
    const float ax = a.x, ay = a.y;
    const Color fogColour = s.fog.colour;
    const auto applyFog = [&s, fogColour](float& r, float& g, float& b, float keep) {
        // Added light fades to nothing in fog; other surfaces toward its colour.
        if (s.blend == Blend::Additive) {
            r *= keep;
            g *= keep;
            b *= keep;
        } else {
            r = fogColour.r + (r - fogColour.r) * keep;
            g = fogColour.g + (g - fogColour.g) * keep;
            b = fogColour.b + (b - fogColour.b) * keep;
        }
    };

    // A flat colour without texture or per-pixel fog is finished before the loop.
    const bool flat = flatColour && !textured && (!fog || flatDepth);
    float fr = a.colour.r, fg = a.colour.g, fb = a.colour.b;
    const float fa = a.colour.a;
    if (flat) {
        if (s.alphaCutoff >= 0.0f && fa < s.alphaCutoff) return;
        if (fog) applyFog(fr, fg, fb, flatKeep);
    }
    const uint8_t opaque[4] = {ToByte(fr), ToByte(fg), ToByte(fb), 255};
    // Along a row whose w and v do not change across (faces toward the camera, and floors and
    // ceilings seen without a roll), one filtered texel row serves; opaque, with a flat colour
    // and a fog that does not change across either, it is lit and fogged once per row, and the
    // pixels blend its bytes.
    const bool rowTexels = textured && wP.dx == 0.0f && vP.dx == 0.0f;
    const bool litRows = rowTexels && flatColour && s.blend == Blend::Opaque && s.alphaCutoff < 0.0f &&
                         (!fog || flatDepth || dP.dx == 0.0f);
    TexelRow texels;
    static thread_local std::vector<Color> texelScratch;
    static thread_local std::vector<uint32_t> packedScratch;

    for (int y = y0; y < y1; ++y) {
        const float py = float(y) + 0.5f;
        // The row's span: the part of [x0, x1) where each edge can be inside, from where its
        // function crosses zero, widened by a pixel for rounding; the exact test follows.
        int xs = x0, xe = x1;
        const float left = float(x0) + 0.5f;
        const Edge* edges[3] = {&e0, &e1, &e2};
        for (const Edge* e : edges) {
            const float ws = e->At(left, py);  // E(x) = ws - dy (x - left)
            if (e->dy > 0.0f) {
                const float cross = ws / e->dy;  // inside while x - left <= cross
                if (cross < -1.0f) xe = xs;
                else if (cross < float(x1 - x0)) xe = std::min(xe, x0 + int(cross) + 2);
            } else if (e->dy < 0.0f) {
                const float cross = ws / e->dy;  // inside while x - left >= cross
                if (cross > float(x1 - x0) + 1.0f) xe = xs;
                else if (cross > 0.0f) xs = std::max(xs, x0 + int(cross) - 1);
            } else if (!e->Inside(ws)) {
                xe = xs;
            }
        }
        if (xs >= xe) continue;
        const float rowX = float(xs) + 0.5f;
        float w0 = e0.At(rowX, py), w1 = e1.At(rowX, py), w2 = e2.At(rowX, py);
        float z = zP.At(rowX, py, ax, ay);
        size_t index = size_t(y) * size_t(width) + size_t(xs);
        if (flat) {
            for (int x = xs; x < xe; ++x, ++index, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy, z += zP.dx) {
                if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
                if (testDepth && !(z < depth[index])) continue;
                if (s.blend == Blend::Opaque) std::memcpy(&pixels[index * 4], opaque, 4);
                else Put(&pixels[index * 4], fr, fg, fb, fa, s.blend);
                if (writeDepth) depth[index] = z;
            }
            continue;
        }
        const float wRow = wP.At(rowX, py, ax, ay);
        const float uRow = uP.At(rowX, py, ax, ay), vRow = vP.At(rowX, py, ax, ay), dRow = dP.At(rowX, py, ax, ay);
        // w across the row: the corners' when they share one, else this row's.
        const float rowW = affine ? cornerW : 1.0f / wRow;
        if (litRows) {
            const float keep = !fog || flatDepth ? flatKeep : s.fog.Keep(dRow * rowW);
            // Where the bytes serve, only the texels the span reads are worked out.
            const bool packs = texels.Plan(s.texture, uRow * rowW, uP.dx * rowW, xe - xs);
            if (packs) texels.Window(s.texture, xe - xs);
            else texels.span = -1;
            if (texels.SetLit(s.texture, vRow * rowW, texelScratch, a.colour, s.fog, keep)) {
                if (packs) {
                    texels.Pack(packedScratch);
                    // Texel positions in 16.16 fixed point, stepped per pixel.
                    int64_t pos = texels.start;
                    const int64_t step = texels.step;
                    const uint32_t* row = packedScratch.data();
                    const int mask = s.texture.width - 1;
                    for (int x = xs; x < xe; ++x, ++index, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy, z += zP.dx, pos += step) {
                        if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
                        if (testDepth && !(z < depth[index])) continue;
                        const int ix = int(pos >> 16) & mask;
                        const uint32_t out = texels.bilinear ? BlendBytes(row[ix], row[(ix + 1) & mask], uint32_t(pos >> 8) & 0xffu)
                                                             : row[ix];
                        std::memcpy(&pixels[index * 4], &out, 4);
                        if (writeDepth) depth[index] = z;
                    }
                    continue;
                }
                for (int x = xs; x < xe; ++x, ++index, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy, z += zP.dx) {
                    if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
                    if (testDepth && !(z < depth[index])) continue;
                    const Color t = texels.At((uRow + uP.dx * float(x - xs)) * rowW);
                    const uint8_t out[4] = {ToByte(t.r), ToByte(t.g), ToByte(t.b), 255};
                    std::memcpy(&pixels[index * 4], out, 4);
                    if (writeDepth) depth[index] = z;
                }
                continue;
            }
        }
        const float rRow = rP.At(rowX, py, ax, ay), gRow = gP.At(rowX, py, ax, ay), bRow = bP.At(rowX, py, ax, ay),
                    aRow = aP.At(rowX, py, ax, ay);
        texels.span = -1;  // the whole row: any texel may be read
        const bool byRow = rowTexels && texels.Set(s.texture, vRow * rowW, texelScratch);
        for (int x = xs; x < xe; ++x, ++index, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy, z += zP.dx) {
            if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
            if (testDepth && !(z < depth[index])) continue;
            const float k = float(x - xs);
            // The attributes were divided by w: multiply back by the pixel's w (the same
            // everywhere when the corners share one, as in an orthographic view).
            const float w = affine || wP.dx == 0.0f ? rowW : 1.0f / (wRow + wP.dx * k);
            float r = fr, g = fg, bl = fb, al = fa;
            if (!flatColour) {
                r = (rRow + rP.dx * k) * w;
                g = (gRow + gP.dx * k) * w;
                bl = (bRow + bP.dx * k) * w;
                al = (aRow + aP.dx * k) * w;
            }
            if (textured) {
                const Color t = byRow ? texels.At((uRow + uP.dx * k) * w)
                                      : SampleAt(s.texture, (uRow + uP.dx * k) * w, (vRow + vP.dx * k) * w);
                r *= t.r;
                g *= t.g;
                bl *= t.b;
                al *= t.a;
            }
            if (s.alphaCutoff >= 0.0f && al < s.alphaCutoff) continue;
            if (fog) applyFog(r, g, bl, flatDepth ? flatKeep : s.fog.Keep((dRow + dP.dx * k) * w));
            Put(&pixels[index * 4], r, g, bl, al, s.blend);
            if (writeDepth) depth[index] = z;
        }
    }
}

}  // namespace

// ---- painting on the paint threads -------------------------------------------------------

// The draws recorded for one image, in order: triangles (projected and clipped already, as the
// direct path hands them to FillTriangle) with their surface and target, and row painters.
struct Deferred::Record {
    SideView::Image* image = nullptr;
    using Triangle = ScreenTriangle;
    struct Draw {
        Target target;
        size_t surface = 0, list = 0;
        std::function<void(int, int)> rows;  // set: a row painter instead of triangles
    };
    // The draws' triangle lists, taken over from the drawing side (their storage goes back and
    // forth, so that a picture after the first allocates little); the first `used` are this
    // record's.
    std::vector<TriangleList> lists;
    size_t used = 0;
    std::vector<Surface> surfaces;
    std::vector<Draw> draws;

    void Add(const Target& target, const Surface& surface, TriangleList& from) {
        surfaces.push_back(surface);
        if (used == lists.size()) lists.emplace_back();
        std::swap(lists[used], from);
        from.Clear();
        draws.push_back({target, surfaces.size() - 1, used++, {}});
    }
    // Every draw, cut to the rows [y0, y1).
    void Paint(int y0, int y1) const {
        for (const Draw& d : draws) {
            if (d.rows) {
                d.rows(y0, y1);
                continue;
            }
            Target band = d.target;
            const int top = std::max(band.clip.y, y0), bottom = std::min(band.clip.y + band.clip.height, y1);
            if (top >= bottom) continue;
            band.clip.y = top;
            band.clip.height = bottom - top;
            const Surface& surface = surfaces[d.surface];
            const TriangleList& list = lists[d.list];
            // A pixel or more of margin: FillTriangle finds the exact rows.
            if (list.bottom + 1.0f < float(top) || list.top - 1.0f > float(bottom)) continue;
            const ScreenVertex* corners = list.vertices.data();
            for (const Triangle& t : list.triangles) {
                if (t.bottom + 1.0f < float(top) || t.top - 1.0f > float(bottom)) continue;
                FillTriangle(band, corners[t.a], corners[t.b], corners[t.c], surface);
            }
        }
    }
    void Clear() {
        for (size_t i = 0; i < used; ++i) lists[i].Clear();
        used = 0;
        surfaces.clear();
        draws.clear();
    }
};

namespace {

thread_local Deferred* openDeferred = nullptr;

Deferred::Record* RecordFor(const SideView::Image* image) {
    return openDeferred && !paintthreads::InBand() ? openDeferred->RecordOf_(image) : nullptr;
}

}  // namespace

void AssembleTriangles(const Target& target, const std::vector<Vertex>& vertices, const int* indices, size_t indexCount,
                       TriangleList& out) {
    out.Clear();
    if (!target.image || target.viewport.width <= 0 || target.viewport.height <= 0) return;
    const SideView::PixelRect& vp = target.viewport;
    const auto project = [&vp](const Vertex& v) {
        const float invW = 1.0f / v.clip.w;
        Screen s;
        s.x = float(vp.x) + (v.clip.x * invW + 1.0f) * 0.5f * float(vp.width);
        s.y = float(vp.y) + (1.0f - (v.clip.y * invW + 1.0f) * 0.5f) * float(vp.height);
        s.z = v.clip.z * invW;
        s.invW = invW;
        s.r = v.colour.r * invW;
        s.g = v.colour.g * invW;
        s.b = v.colour.b * invW;
        s.a = v.colour.a * invW;
        s.u = v.uv.x * invW;
        s.v = v.uv.y * invW;
        s.depth = v.viewDepth * invW;
        s.colour = v.colour;
        s.viewDepth = v.viewDepth;
        return s;
    };
    // A triangle that lies off the target's clip (wholly left, right, above or below it, as
    // FillTriangle finds before it draws) is not kept.
    const SideView::PixelRect& clip = target.clip;
    const float cx0 = float(std::max(clip.x, 0)), cy0 = float(std::max(clip.y, 0));
    const float cx1 = float(std::min(clip.x + clip.width, target.image->width));
    const float cy1 = float(std::min(clip.y + clip.height, target.image->height));
    const auto add = [&](uint32_t ia, uint32_t ib, uint32_t ic) {
        const Screen& a = out.vertices[ia];
        const Screen& b = out.vertices[ib];
        const Screen& c = out.vertices[ic];
        const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        if (maxX < cx0 || maxY < cy0 || minX > cx1 || minY > cy1) return;
        if (out.triangles.empty()) out.top = minY, out.bottom = maxY;
        out.top = std::min(out.top, minY);
        out.bottom = std::max(out.bottom, maxY);
        out.triangles.push_back({ia, ib, ic, minY, maxY});
    };
    // Each vertex between the near and far planes is projected once, however many triangles
    // share it (a vertex's projection does not depend on the triangle).
    const auto inside = [](const Vertex& v) { return v.clip.z >= -v.clip.w && v.clip.z <= v.clip.w && v.clip.w > 0.0f; };
    // The list's first vertices are the draw's, projected where they lie between the planes;
    // the corners that clipping makes come after them.
    static thread_local std::vector<uint8_t> between;
    std::vector<Screen>& projected = out.vertices;
    projected.resize(vertices.size());
    between.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        between[i] = inside(vertices[i]);
        if (between[i]) projected[i] = project(vertices[i]);
    }
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        int at[3];
        for (int k = 0; k < 3; ++k) {
            const int i = indices[t + size_t(k)];
            if (i < 0 || size_t(i) >= vertices.size()) return;
            at[k] = i;
        }
        if (between[size_t(at[0])] && between[size_t(at[1])] && between[size_t(at[2])]) {
            add(uint32_t(at[0]), uint32_t(at[1]), uint32_t(at[2]));
            continue;
        }
        const Vertex polygon[3] = {vertices[size_t(at[0])], vertices[size_t(at[1])], vertices[size_t(at[2])]};
        // Near plane (z >= -w), then far plane (z <= w).
        Vertex nearCut[4], farCut[5];
        int count = 3;
        count = ClipPolygon(polygon, 3, nearCut, [](const Vertex& v) { return v.clip.z + v.clip.w; });
        if (count < 3) continue;
        count = ClipPolygon(nearCut, count, farCut, [](const Vertex& v) { return v.clip.w - v.clip.z; });
        if (count < 3) continue;
        const Vertex* corners = farCut;
        bool usable = true;
        for (int k = 0; k < count; ++k) usable = usable && corners[k].clip.w > 1e-6f;
        if (!usable) continue;
        const uint32_t first = uint32_t(projected.size());
        for (int k = 0; k < count; ++k) projected.push_back(project(corners[k]));
        for (int k = 2; k < count; ++k) add(first, first + uint32_t(k - 1), first + uint32_t(k));
    }
}

void FillTriangles(Target& target, TriangleList& list, const Surface& surface) {
    if (!target.image || list.triangles.empty()) return;
    if (Deferred::Record* record = RecordFor(target.image)) return record->Add(target, surface, list);
    const ScreenVertex* corners = list.vertices.data();
    for (const ScreenTriangle& t : list.triangles) FillTriangle(target, corners[t.a], corners[t.b], corners[t.c], surface);
    list.Clear();
}

void DrawTriangles(Target& target, const std::vector<Vertex>& vertices, const int* indices, size_t indexCount,
                   const Surface& surface) {
    static thread_local TriangleList assembled;
    AssembleTriangles(target, vertices, indices, indexCount, assembled);
    FillTriangles(target, assembled, surface);
}

Deferred::Deferred(SideView::Image& image) : image_(&image), outer_(openDeferred), record_(nullptr) {
    if (paintthreads::Count() <= 1 || paintthreads::InBand()) {
        outer_ = nullptr;
        return;
    }
    // The same image's record goes on (a camera's pass inside the picture's); one of another
    // image paints what it holds before this one starts.
    if (outer_ && outer_->record_ && outer_->image_ == image_) {
        joined_ = true;
        return;
    }
    if (outer_) outer_->Flush();
    static thread_local std::vector<std::unique_ptr<Record>> spare;
    if (spare.empty()) spare.push_back(std::make_unique<Record>());
    record_ = spare.back().release();
    spare.pop_back();
    record_->image = image_;
    openDeferred = this;
    spare_ = &spare;
}

Deferred::~Deferred() {
    if (!record_) return;
    Flush();
    openDeferred = outer_;
    spare_->push_back(std::unique_ptr<Record>(record_));
}

Deferred::Record* Deferred::RecordOf_(const SideView::Image* image) const {
    return record_ && record_->image == image ? record_ : nullptr;
}

void Deferred::Flush() {
    if (joined_) return outer_->Flush();
    if (!record_ || record_->draws.empty()) return;
    // The bands paint straight into the image.
    openDeferred = nullptr;
    const Record& r = *record_;
    paintthreads::ForBands(image_->height, [&r](int y0, int y1) { r.Paint(y0, y1); });
    openDeferred = this;
    record_->Clear();
}

bool Deferring(const SideView::Image& image) { return RecordFor(&image) != nullptr; }

void FlushDeferred(const SideView::Image& image) {
    if (RecordFor(&image)) openDeferred->Flush();
}

void PaintRows(SideView::Image& image, std::function<void(int, int)> paint) {
    if (Deferred::Record* record = RecordFor(&image)) {
        record->draws.push_back({Target{}, 0, 0, std::move(paint)});
        return;
    }
    paint(0, image.height);
}

}  // namespace engine::raster
