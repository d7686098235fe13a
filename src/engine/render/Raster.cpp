#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine::raster {

// ---- textures and fog ------------------------------------------------------------------

Sampler Sampler::Of(const Texture* texture, Vector2 scale, Vector2 offset) {
    Sampler s;
    if (!texture || !texture->HasPixels()) return s;
    s.pixels = texture->PixelData_();
    s.width = texture->width();
    s.height = texture->height();
    s.clamp = texture->wrapMode() == TextureWrapMode::Clamp;
    s.bilinear = texture->filterMode() != FilterMode::Point;
    s.scale = scale;
    s.offset = offset;
    return s;
}

Color Sampler::Sample(float u, float v) const {
    u = u * scale.x + offset.x;
    v = v * scale.y + offset.y;
    // Power-of-two sizes (most textures) wrap with a mask, the same as the remainder.
    const bool masks = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    const auto at = [this, masks](int x, int y) {
        if (clamp) {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
        } else if (masks) {
            x &= width - 1;
            y &= height - 1;
        } else {
            x %= width;
            y %= height;
            if (x < 0) x += width;
            if (y < 0) y += height;
        }
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    };
    const float x = u * float(width), y = v * float(height);
    if (!std::isfinite(x) || !std::isfinite(y)) return at(0, 0);
    // Far outside, wrapping keeps only the fraction (so the int casts stay in range).
    const auto fold = [](float t, int size) { return std::fabs(t) > 1e6f ? std::fmod(t, float(size)) : t; };
    const float fx = fold(x, width), fy = fold(y, height);
    if (!bilinear) return at(int(std::floor(fx)), int(std::floor(fy)));
    const float sx = fx - 0.5f, sy = fy - 0.5f;
    const float x0 = std::floor(sx), y0 = std::floor(sy);
    const float tx = sx - x0, ty = sy - y0;
    const int ix = int(x0), iy = int(y0);
    const Color bottom = Color::LerpUnclamped(at(ix, iy), at(ix + 1, iy), tx);
    const Color top = Color::LerpUnclamped(at(ix, iy + 1), at(ix + 1, iy + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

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
    for (int y = y0; y < y1; ++y)
        std::fill(depth->begin() + ptrdiff_t(size_t(y) * size_t(image->width) + size_t(x0)),
                  depth->begin() + ptrdiff_t(size_t(y) * size_t(image->width) + size_t(x1)), 1e30f);
}

// ---- triangles -------------------------------------------------------------------------

namespace {

// A vertex after the divide: screen position, depth, and the attributes over w (so that they
// interpolate in screen space and come back right with the interpolated 1/w).
struct Screen {
    float x, y, z, invW;
    float r, g, b, a, u, v, depth;
};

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

void FillTriangle(Target& target, const Screen& a, Screen b, Screen c, const Surface& s) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(area != 0.0f) || !std::isfinite(area)) return;
    // Positive area is clockwise on the screen (rows run down): the front.
    if (area < 0.0f) {
        if (s.cullBack) return;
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
    };
    const auto edge = [](const Screen& p, const Screen& q) {
        Edge e{q.x - p.x, q.y - p.y, p.x, p.y, false};
        e.topLeft = e.dy < 0.0f || (e.dy == 0.0f && e.dx > 0.0f);
        return e;
    };
    const Edge e0 = edge(b, c), e1 = edge(c, a), e2 = edge(a, b);  // weights of a, b, c
    const float inv = 1.0f / area;
    const bool affine = a.invW == b.invW && b.invW == c.invW;
    const float cornerW = 1.0f / a.invW;
    const bool textured = s.texture.IsSet();
    std::vector<float>* depth = s.depthTest || s.depthWrite ? target.depth : nullptr;
    const int width = img.width;

    for (int y = y0; y < y1; ++y) {
        const float py = float(y) + 0.5f;
        float w0 = e0.At(float(x0) + 0.5f, py), w1 = e1.At(float(x0) + 0.5f, py), w2 = e2.At(float(x0) + 0.5f, py);
        for (int x = x0; x < x1; ++x, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy) {
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            if ((w0 == 0.0f && !e0.topLeft) || (w1 == 0.0f && !e1.topLeft) || (w2 == 0.0f && !e2.topLeft)) continue;
            const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
            const size_t index = size_t(y) * size_t(width) + size_t(x);
            const float z = l0 * a.z + l1 * b.z + l2 * c.z;
            if (depth && s.depthTest && !(z < (*depth)[index])) continue;
            // The attributes were divided by w: multiply back by the pixel's w (the same
            // everywhere when the corners share one, as in an orthographic view).
            const float w = affine ? cornerW : 1.0f / (l0 * a.invW + l1 * b.invW + l2 * c.invW);
            const float k0 = l0 * w, k1 = l1 * w, k2 = l2 * w;
            float r = k0 * a.r + k1 * b.r + k2 * c.r;
            float g = k0 * a.g + k1 * b.g + k2 * c.g;
            float bl = k0 * a.b + k1 * b.b + k2 * c.b;
            float al = k0 * a.a + k1 * b.a + k2 * c.a;
            if (textured) {
                const Color t = s.texture.Sample(k0 * a.u + k1 * b.u + k2 * c.u, k0 * a.v + k1 * b.v + k2 * c.v);
                r *= t.r;
                g *= t.g;
                bl *= t.b;
                al *= t.a;
            }
            if (s.alphaCutoff >= 0.0f && al < s.alphaCutoff) continue;
            if (s.fog.on) {
                const float keep = s.fog.Keep(k0 * a.depth + k1 * b.depth + k2 * c.depth);
                // Added light fades to nothing in fog; other surfaces toward its colour.
                if (s.blend == Blend::Additive) {
                    r *= keep;
                    g *= keep;
                    bl *= keep;
                } else {
                    r = s.fog.colour.r + (r - s.fog.colour.r) * keep;
                    g = s.fog.colour.g + (g - s.fog.colour.g) * keep;
                    bl = s.fog.colour.b + (bl - s.fog.colour.b) * keep;
                }
            }
            uint8_t* p = &img.rgba[index * 4];
            switch (s.blend) {
                case Blend::Opaque:
                    p[0] = ToByte(r);
                    p[1] = ToByte(g);
                    p[2] = ToByte(bl);
                    p[3] = 255;
                    break;
                case Blend::Alpha: {
                    const float k = Mathf::Clamp01(al);
                    p[0] = ToByte(r * k + float(p[0]) / 255.0f * (1.0f - k));
                    p[1] = ToByte(g * k + float(p[1]) / 255.0f * (1.0f - k));
                    p[2] = ToByte(bl * k + float(p[2]) / 255.0f * (1.0f - k));
                    p[3] = std::max(p[3], ToByte(k));
                    break;
                }
                case Blend::Additive: {
                    const float k = Mathf::Clamp01(al);
                    p[0] = ToByte(float(p[0]) / 255.0f + r * k);
                    p[1] = ToByte(float(p[1]) / 255.0f + g * k);
                    p[2] = ToByte(float(p[2]) / 255.0f + bl * k);
                    break;
                }
            }
            if (depth && s.depthWrite) (*depth)[index] = z;
        }
    }
}

}  // namespace

void DrawTriangles(Target& target, const std::vector<Vertex>& vertices, const int* indices, size_t indexCount,
                   const Surface& surface) {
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
        return s;
    };
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        Vertex polygon[3];
        for (int k = 0; k < 3; ++k) {
            const int i = indices[t + size_t(k)];
            if (i < 0 || size_t(i) >= vertices.size()) return;
            polygon[k] = vertices[size_t(i)];
        }
        // Near plane (z >= -w), then far plane (z <= w).
        Vertex nearCut[4], farCut[5];
        int count = 3;
        const Vertex* corners = polygon;
        const bool allInside = [&] {
            for (const Vertex& v : polygon)
                if (!(v.clip.z >= -v.clip.w) || !(v.clip.z <= v.clip.w) || !(v.clip.w > 0.0f)) return false;
            return true;
        }();
        if (!allInside) {
            count = ClipPolygon(polygon, 3, nearCut, [](const Vertex& v) { return v.clip.z + v.clip.w; });
            if (count < 3) continue;
            count = ClipPolygon(nearCut, count, farCut, [](const Vertex& v) { return v.clip.w - v.clip.z; });
            if (count < 3) continue;
            corners = farCut;
            bool usable = true;
            for (int k = 0; k < count; ++k) usable = usable && corners[k].clip.w > 1e-6f;
            if (!usable) continue;
        }
        const Screen first = project(corners[0]);
        Screen previous = project(corners[1]);
        for (int k = 2; k < count; ++k) {
            const Screen next = project(corners[k]);
            FillTriangle(target, first, previous, next, surface);
            previous = next;
        }
    }
}

}  // namespace engine::raster
