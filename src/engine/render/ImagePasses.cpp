/*
 * Software image passes over whole textures: vignette, blur, downsample, colour fringe and
 * grading. Each pass copies its source into a Reader, then works out every destination pixel in
 * bands of rows on the paint threads, mostly through Fill, which turns a per-pixel function of
 * texture coordinates into a picture. RegisterShaderPasses ties the passes to shader names during
 * static initialisation, so that a blit with such a material runs them with parameters read from
 * it.
 */
#include "engine/render/ImagePasses.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/PaintThreads.h"
#include "engine/render/Raster.h"
#include "engine/render/Texture.h"

namespace engine::imagepass {

namespace {

// A source read by texture coordinates. The pixels are copied first, so that a pass may write
// the texture it reads.
class Reader {
public:
    // Takes float pixels when the texture has them, otherwise converts the byte pixels. With
    // neither, both sizes become 0 and the reader is empty. Negative sizes count as 0, as the cast
    // to size_t would make them huge.
    explicit Reader(const Texture& t) : width_(t.width()), height_(t.height()) {
        const size_t n = size_t(std::max(width_, 0)) * size_t(std::max(height_, 0));
        if (const Color* p = t.PixelData_(); p && n > 0)
            pixels_.assign(p, p + n);
        else if (const Color32* q = t.PixelBytes_(); q && n > 0)
            pixels_.assign(q, q + n);
        else
            width_ = height_ = 0;
    }
    bool Empty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Must not be called on an empty reader: the clamp's upper bound would be -1 and there is no
    // pixel to return. Downsample checks Empty first for this reason.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return pixels_[size_t(y) * size_t(width_) + size_t(x)];
    }
    // Bilinear, clamped at the edges.
    Color Sample(float u, float v) const {
        if (Empty()) return Color::clear;
        raster::Sampler s;
        s.pixels = pixels_.data();
        s.width = width_;
        s.height = height_;
        s.clamp = true;
        s.bilinear = true;
        return s.Sample(u, v);
    }

private:
    int width_, height_;
    std::vector<Color> pixels_;
};

// Writes every destination pixel from its texture coordinates (pixel centres).
template <typename F>
void Fill(RenderTexture& dest, F&& colourAt) {
    // Sources must already be copied into Readers by this point, as `dest` may be the same
    // texture. `colourAt` runs on several threads at once, so it may only read what it shares.
    dest.Create();
    std::vector<Color>& px = dest.pixelsToOverwrite_();
    const int w = dest.width(), h = dest.height();
    // Row by row on the paint threads: each pixel reads the source alone.
    paintthreads::ForBands(h, [&](int first, int end) {
        // Bands hold separate rows, so no two threads write the same pixel. With a width of 4,
        // column 0 is read at u = 0.125, its centre.
        for (int y = first; y < end; ++y)
            for (int x = 0; x < w; ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = colourAt((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
    });
    dest.MarkPixelsChanged_();
}

float Luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A texture without pixels comes back as null, so the pass leaves that step out rather than
// blending with an empty reader.
const Texture* TextureOf(const Material& m, const char* name) {
    const Texture* t = m.GetTexture(name).get();
    return t && t->HasPixels() ? t : nullptr;
}

}  // namespace

void Vignette(const Texture& source, RenderTexture& dest, float intensity, float blur, const Texture* blurred,
              const Texture* overlay) {
    const Reader src(source);
    // Reader has no default constructor, so a missing texture is filled in with the source;
    // `hasBlur` tests the pointer too, so that copy is not sampled.
    const Reader soft = blurred ? Reader(*blurred) : Reader(source);
    const bool hasBlur = blurred && !soft.Empty() && blur > 0.0f;
    const Reader over = overlay ? Reader(*overlay) : Reader(source);
    const bool hasOverlay = overlay && !over.Empty();
    Fill(dest, [&](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        const float r2 = (dx * dx + dy * dy) * 0.5f;  // 0 at the centre, 1 in the corners
        Color c = src.Sample(u, v);
        if (hasBlur) c = Color::LerpUnclamped(c, soft.Sample(u, v), Mathf::Clamp01(blur * r2 * 2.0f));
        // An intensity of 0.375 keeps all of the centre, 0.625 at the middle of a side and 0.25 in
        // the corners.
        const float keep = Mathf::Clamp01(1.0f - intensity * r2 * 2.0f);
        c = Color(c.r * keep, c.g * keep, c.b * keep, c.a);
        if (hasOverlay) {
            const Color o = over.Sample(u, v);
            // Laid on after the darkening, so the overlay keeps its own brightness; its alpha sets
            // the share.
            c = Color(c.r + (o.r - c.r) * o.a, c.g + (o.g - c.g) * o.a, c.b + (o.b - c.b) * o.a, c.a);
        }
        return c;
    });
}

// `offset` is the gap between taps in texture coordinates, so one pixel across is 1 / width. A
// full blur takes two calls, one along each axis. The weights sum to 1, which keeps overall
// brightness.
void Blur(const Texture& source, RenderTexture& dest, Vector2 offset) {
    const Reader src(source);
    constexpr float kWeights[5] = {1.0f / 16, 4.0f / 16, 6.0f / 16, 4.0f / 16, 1.0f / 16};
    Fill(dest, [&](float u, float v) {
        Color sum = Color::clear;
        for (int k = -2; k <= 2; ++k) sum += src.Sample(u + offset.x * float(k), v + offset.y * float(k)) * kWeights[k + 2];
        return sum;
    });
}

void Downsample(const Texture& source, RenderTexture& dest) {
    const Reader src(source);
    if (src.Empty() || dest.width() <= 0 || dest.height() <= 0) return Fill(dest, [](float, float) { return Color::clear; });
    // Whole source pixels averaged per destination pixel: 1920 to 480 gives blocks of 4, 5 to 2
    // gives blocks of 2. Enlarging gives 1, which repeats the nearest source pixel.
    const int fx = std::max(1, src.width() / dest.width()), fy = std::max(1, src.height() / dest.height());
    dest.Create();
    std::vector<Color>& px = dest.pixelsToOverwrite_();
    paintthreads::ForBands(dest.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < dest.width(); ++x) {
                Color sum = Color::clear;
                for (int j = 0; j < fy; ++j)
                    for (int i = 0; i < fx; ++i)
                        sum += src.At(x * src.width() / dest.width() + i, y * src.height() / dest.height() + j);
                px[size_t(y) * size_t(dest.width()) + size_t(x)] = sum / float(fx * fy);
            }
    });
    dest.MarkPixelsChanged_();
}

void Fringe(const Texture& source, RenderTexture& dest, float strength, float axial, Vector2 distance, float luminance,
            bool advanced) {
    const Reader src(source);
    const float texelX = src.width() > 0 ? 1.0f / float(src.width()) : 0.0f;
    const float texelY = src.height() > 0 ? 1.0f / float(src.height()) : 0.0f;
    Fill(dest, [&](float u, float v) {
        // The red picture spread out from the centre, the blue drawn in, by the square of the
        // distance: red is read nearer the centre, blue further out.
        const float dx = u - 0.5f, dy = v - 0.5f;
        // The shift grows with the cube of the distance from the centre. At a strength of 0.2, k
        // is 0.02 in a corner, where dx is 0.5, so red and blue each move by 0.01 of the width.
        const float k = strength * 0.05f * (dx * dx + dy * dy) * 4.0f;
        const Color centre = src.Sample(u, v);
        Color c(src.Sample(u - dx * k, v - dy * k).r, centre.g, src.Sample(u + dx * k, v + dy * k).b, centre.a);
        if (advanced && axial > 0.0f) {
            Color soft = Color::clear;
            // The two distances, in source pixels, combine into four taps: (-1, 1) reads the four
            // diagonal neighbours.
            const float ox = distance.y * texelX, oy = distance.y * texelY;
            const float nx = distance.x * texelX, ny = distance.x * texelY;
            soft += src.Sample(u + ox, v + oy) + src.Sample(u + nx, v + ny) + src.Sample(u + ox, v + ny) +
                    src.Sample(u + nx, v + oy);
            soft = soft * 0.25f;
            // Brighter surroundings soften the pixel more; a `luminance` of 0 turns the softening
            // off.
            const float share = Mathf::Clamp01(axial * Luminance(soft) * luminance);
            c = Color::LerpUnclamped(c, soft, share);
            c.a = centre.a;
        }
        return c;
    });
}

void Grade(const Texture& source, RenderTexture& dest, const Grading& g) {
    const Reader src(source);
    const Reader ramp = g.ramp ? Reader(*g.ramp) : Reader(source);
    const bool hasRamp = g.ramp && !ramp.Empty();
    Fill(dest, [&](float u, float v) {
        Color c = src.Sample(u, v);
        const float a = c.a;
        if (hasRamp) {
            // The ramp holds one curve per channel, stacked in v; these heights are the row
            // centres of a ramp three pixels high.
            c.r = ramp.Sample(Mathf::Clamp01(c.r), 1.0f / 6.0f).r;
            c.g = ramp.Sample(Mathf::Clamp01(c.g), 0.5f).g;
            c.b = ramp.Sample(Mathf::Clamp01(c.b), 5.0f / 6.0f).b;
        }
        // Contrast pivots on mid grey: 0.7 at contrast 2 becomes 0.9. Results may leave 0..1 here,
        // as clamping waits until after the tint.
        c = Color((c.r - 0.5f) * g.contrast + 0.5f + g.brightness, (c.g - 0.5f) * g.contrast + 0.5f + g.brightness,
                  (c.b - 0.5f) * g.contrast + 0.5f + g.brightness, a);
        // Measured after contrast and brightness, so a saturation of 0 gives the grey of the
        // adjusted colour.
        const float l = Luminance(c);
        c = Color(l + (c.r - l) * g.saturation, l + (c.g - l) * g.saturation, l + (c.b - l) * g.saturation, a);
        c = Color(Mathf::Clamp01(c.r * g.tint.r), Mathf::Clamp01(c.g * g.tint.g), Mathf::Clamp01(c.b * g.tint.b), a);
        return c;
    });
}

bool RegisterShaderPasses() {
    Graphics::SetBlitPass("Hidden/Vignetting", [](const Texture& src, RenderTexture& dst, const Material& m, int pass) {
        // Pass 1 blurs, 2 overlays, 3 does both; other numbers only darken.
        const bool blur = pass == 1 || pass == 3, overlay = pass == 2 || pass == 3;
        Vignette(src, dst, m.GetFloat("_Intensity"), blur ? m.GetFloat("_Blur") : 0.0f,
                 blur ? TextureOf(m, "_VignetteTex") : nullptr, overlay ? TextureOf(m, "_OverlayTex") : nullptr);
        return true;
    });
    Graphics::SetBlitPass("Hidden/SeparableBlur", [](const Texture& src, RenderTexture& dst, const Material& m, int) {
        const Vector4 o = m.GetVector("offsets");
        Blur(src, dst, {o.x, o.y});
        return true;
    });
    Graphics::SetBlitPass("Hidden/ChromaticAberration", [](const Texture& src, RenderTexture& dst, const Material& m, int pass) {
        if (pass == 0) {
            Downsample(src, dst);
            return true;
        }
        // Pass 2 adds the axial softening; passes other than 0 and 2 only shift red and blue.
        const Vector4 d = m.GetVector("_BlurDistance");
        Fringe(src, dst, m.GetFloat("_ChromaticAberration"), m.GetFloat("_AxialAberration"), {d.x, d.y},
               m.GetFloat("_Luminance"), pass == 2);
        return true;
    });
    Graphics::SetBlitPass("Hidden/ColorGrading", [](const Texture& src, RenderTexture& dst, const Material& m, int) {
        Grading g;
        g.contrast = m.GetFloat("_Contrast");
        g.brightness = m.GetFloat("_Brightness");
        g.saturation = m.GetFloat("_Saturation");
        g.tint = m.GetColor("_Tint");
        g.ramp = TextureOf(m, "_RampTex");
        Grade(src, dst, g);
        return true;
    });
    return true;
}

namespace {
// Initialising this constant does the registering, so SetBlitPass must work during static
// initialisation, whatever order the source files are initialised in.
const bool kRegistered = RegisterShaderPasses();
}  // namespace

}  // namespace engine::imagepass
