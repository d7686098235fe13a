#include "engine/render/ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/ImagePasses.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The effects work on the picture's pixels (bottom row first) in place of shaders.
using Pixels = std::vector<Color>;

struct Picture {
    Pixels px;
    int w = 0, h = 0;
    Color At(int x, int y) const { return px[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]; }
};

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The source's picture, or nothing (w == 0) when there is none or the two ends differ in size:
// then the effect passes the picture on unchanged.
Picture Read(const Ref<RenderTexture>& source, const Ref<RenderTexture>& dest) {
    Picture p;
    if (!source || !dest || !source->PixelData_() || source->width() != dest->width() || source->height() != dest->height())
        return p;
    p.w = source->width();
    p.h = source->height();
    p.px.assign(source->PixelData_(), source->PixelData_() + size_t(p.w) * size_t(p.h));
    return p;
}

void Write(const Picture& p, const Ref<RenderTexture>& dest) {
    dest->Create();
    dest->pixelsToOverwrite_() = p.px;
    dest->MarkPixelsChanged_();
}

// Five taps 1 4 6 4 1 / 16, `step` pixels apart, along x or y.
Picture BlurPass(const Picture& in, int step, bool alongX) {
    static constexpr float kWeights[5] = {1.0f / 16, 4.0f / 16, 6.0f / 16, 4.0f / 16, 1.0f / 16};
    Picture out = in;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            Color sum = Color::clear;
            for (int k = -2; k <= 2; ++k) sum += (alongX ? in.At(x + k * step, y) : in.At(x, y + k * step)) * kWeights[k + 2];
            out.px[size_t(y) * size_t(in.w) + size_t(x)] = sum;
        }
    return out;
}

// `iterations` rounds of a horizontal and a vertical pass, each round's taps further apart.
Picture Blurred(Picture p, int iterations, float spread) {
    for (int i = 0; i < std::max(iterations, 1); ++i) {
        const int step = std::max(1, int(std::lround(spread * float(i + 1))));
        p = BlurPass(BlurPass(p, step, true), step, false);
    }
    return p;
}

// What lies above the threshold in each channel.
Picture BrightPart(Picture p, float threshold) {
    for (Color& c : p.px) c = Color(std::max(c.r - threshold, 0.0f), std::max(c.g - threshold, 0.0f), std::max(c.b - threshold, 0.0f), c.a);
    return p;
}

// The picture with `add` times `scale` (per channel) laid on, clamped to white.
void AddInto(Picture& p, const Picture& add, const Color& scale) {
    for (size_t i = 0; i < p.px.size(); ++i) {
        const Color& c = p.px[i];
        const Color& a = add.px[i];
        p.px[i] = Color(std::min(c.r + a.r * scale.r, 1.0f), std::min(c.g + a.g * scale.g, 1.0f), std::min(c.b + a.b * scale.b, 1.0f), c.a);
    }
}

// 0 at the centre, 1 in the corners.
float CornerShare(const Picture& p, int x, int y) {
    const float dx = ((float(x) + 0.5f) / float(p.w) - 0.5f) * 2.0f, dy = ((float(y) + 0.5f) / float(p.h) - 0.5f) * 2.0f;
    return (dx * dx + dy * dy) * 0.5f;
}

}  // namespace

// Everything above the threshold, blurred, is added back times the intensity; with a flare
// intensity, what lies above the flare threshold is also drawn out sideways into streaks
// `flareStretchWidth` pixels a tap.
void BloomEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Picture p = Read(source, destination);
    if (p.w == 0) return;
    const Picture bloom = Blurred(BrightPart(p, bloomThreshold), bloomBlurIterations, 1.5f);
    const Picture base = p;
    AddInto(p, bloom, Color(bloomIntensity, bloomIntensity, bloomIntensity, 1.0f));
    if (flareIntensity > 0.0f) {
        Picture streak = BrightPart(base, flareThreshold);
        const int step = std::max(1, int(std::lround(flareStretchWidth)));
        for (int i = 1; i <= 3; ++i) streak = BlurPass(streak, step * i, true);
        AddInto(p, streak, Color(flareIntensity, flareIntensity, flareIntensity, 1.0f));
    }
    Write(p, destination);
}

// The bright half of the picture (above mid grey) glows: blurred, tinted by the glow tint's
// colour and added times the intensity.
void GlowEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Picture p = Read(source, destination);
    if (p.w == 0) return;
    const Picture glow = Blurred(BrightPart(p, 0.5f), blurIterations, blurSpread * 2.0f);
    AddInto(p, glow, Color(glowTint.r * glowIntensity, glowTint.g * glowIntensity, glowTint.b * glowIntensity, 1.0f));
    Write(p, destination);
}

void BlurEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    const Picture p = Read(source, destination);
    if (p.w == 0 || iterations <= 0) return;
    Write(Blurred(p, iterations, blurSpread * 2.0f), destination);
}

// Frost over the picture by `amount`: its texture (a pale blue-white without one), thicker
// toward the edges.
void FrostImageEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Picture p = Read(source, destination);
    if (p.w == 0 || amount <= 0.0f) return;
    const bool textured = frostTexture && frostTexture->HasPixels() && frostTexture->width() > 0 && frostTexture->height() > 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Color& c = p.px[size_t(y) * size_t(p.w) + size_t(x)];
            const Color frost = textured ? frostTexture->SamplePoint(x * frostTexture->width() / p.w, y * frostTexture->height() / p.h)
                                         : Color(0.86f, 0.93f, 1.0f, 1.0f);
            const float share = Mathf::Clamp01(amount * (0.35f + 0.65f * CornerShare(p, x, y)));
            c = Color(c.r + (frost.r - c.r) * share, c.g + (frost.g - c.g) * share, c.b + (frost.b - c.b) * share, c.a);
        }
    Write(p, destination);
}

// Where the brightness steps across a pixel's four neighbours by more than the thresholds
// allow, the pixel is blended with them; a higher sharpness blends less. Every mode smooths
// the same way here.
void AntialiasingEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    const Picture p = Read(source, destination);
    if (p.w == 0) return;
    Picture out = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const Color c = p.At(x, y), n[4] = {p.At(x - 1, y), p.At(x + 1, y), p.At(x, y - 1), p.At(x, y + 1)};
            float lo = Luma(c), hi = lo;
            Color around = Color::clear;
            for (const Color& o : n) {
                lo = std::min(lo, Luma(o));
                hi = std::max(hi, Luma(o));
                around += o * 0.25f;
            }
            if (hi - lo < std::max(edgeThresholdMin, edgeThreshold * hi)) continue;
            const float share = 1.0f / (1.0f + std::max(edgeSharpness, 0.0f) * 0.25f);
            out.px[size_t(y) * size_t(p.w) + size_t(x)] = Color::LerpUnclamped(c, Color(around.r, around.g, around.b, c.a), share);
        }
    Write(out, destination);
}

// Darker toward the corners by the intensity, blurred there by `blur` (the blur's taps
// `blurSpread` pixels apart), and red and blue drawn apart by the chromatic aberration: the
// game's vignette passes.
void VignetteEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    if (!source || !destination || !source->PixelData_() || source->width() != destination->width() ||
        source->height() != destination->height())
        return;
    const int w = source->width(), h = source->height();
    Ref<RenderTexture> soft;
    if (blur > 0.0f) {
        const float step = float(std::max(1, int(std::lround(blurSpread))));
        soft = RenderTexture::GetTemporary(w, h);
        imagepass::Blur(*source, *soft, Vector2(step / float(w), 0.0f));
        imagepass::Blur(*soft, *soft, Vector2(0.0f, step / float(h)));
    }
    imagepass::Vignette(*source, *destination, intensity, blur, soft ? soft.get() : nullptr, nullptr);
    if (soft) RenderTexture::ReleaseTemporary(soft);
    if (chromaticAberration > 0.0f) imagepass::Fringe(*destination, *destination, chromaticAberration, 0.0f, Vector2(0, 0), 0.0f, false);
}

void ImageEffectBase::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("shader", shader);
}

void DepthOfFieldEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("focalZDistance", focalZDistance);
    r.Field("focalSize", focalSize);
    r.Field("smoothness", smoothness);
    r.Field("maxBlurSize", maxBlurSize);
    r.Field("objectFocus", objectFocus);
    r.Field("visualizeFocus", visualizeFocus);
    r.Field("highResolution", highResolution);
}

void FrostImageEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("amount", amount);
    r.Field("frostTexture", frostTexture);
}

void BloomEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("bloomIntensity", bloomIntensity);
    r.Field("bloomThreshold", bloomThreshold);
    r.Field("bloomBlurIterations", bloomBlurIterations);
    r.Field("flareIntensity", flareIntensity);
    r.Field("flareThreshold", flareThreshold);
    r.Field("flareStretchWidth", flareStretchWidth);
}

void GlowEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("glowIntensity", glowIntensity);
    r.Field("blurIterations", blurIterations);
    r.Field("blurSpread", blurSpread);
    r.Field("glowTint", glowTint);
}

void BlurEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("iterations", iterations);
    r.Field("blurSpread", blurSpread);
}

void AntialiasingEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("mode", mode);
    r.Field("edgeThreshold", edgeThreshold);
    r.Field("edgeThresholdMin", edgeThresholdMin);
    r.Field("edgeSharpness", edgeSharpness);
}

void VignetteEffect::Reflect(Reflector& r) {
    ImageEffectBase::Reflect(r);
    r.Field("intensity", intensity);
    r.Field("blur", blur);
    r.Field("blurSpread", blurSpread);
    r.Field("chromaticAberration", chromaticAberration);
}

}  // namespace engine
