/*
 * Holds the larger parts of the two colour types: checked channel access, conversion between RGB
 * and HSV, byte blending and text. The HSV pair splits the hue circle into six sectors, and each
 * direction works out the sector and the position within it. Both keep hue as a 0..1 fraction of
 * the circle.
 */
#include "engine/math/Color.h"

#include "engine/math/Format.h"
#include "engine/object/Exception.h"

namespace engine {

float& Color::operator[](int i) {
    switch (i) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(i) + ")!");
    }
}

uint8_t& Color32::operator[](int i) {
    switch (i) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw IndexOutOfRangeException("Invalid Color32 index(" + std::to_string(i) + ")!");
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float maxC = rgb.maxColorComponent();
    const float minC = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = maxC - minC;
    v = maxC;
    // Black would divide zero by zero, so its saturation is set to 0.
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by a zero delta below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (maxC == rgb.r) sector = (rgb.g - rgb.b) / delta;
    else if (maxC == rgb.g) sector = 2.0f + (rgb.b - rgb.r) / delta;
    else sector = 4.0f + (rgb.r - rgb.g) / delta;
    // Sectors next to red can be negative: (1, 0, 0.5) gives -0.5, which wraps to a hue of about
    // 0.917.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    // A tiny negative hue can round up to exactly 1 when wrapped.
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s <= 0.0f) {
        const float c = hdr ? v : Mathf::Clamp01(v);
        return {c, c, c, 1.0f};
    }
    const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
    const int sector = Mathf::Clamp(Mathf::FloorToInt(h6), 0, 5);
    const float f = h6 - static_cast<float>(sector);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 with s = v = 1
    // gives sector 1 and f = 0.5, so the result is (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (sector) {
        case 0: c = {v, t, p}; break;
        case 1: c = {q, v, p}; break;
        case 2: c = {p, v, t}; break;
        case 3: c = {p, q, v}; break;
        case 4: c = {t, p, v}; break;
        default: c = {v, p, q}; break;
    }
    if (!hdr) c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f};
    return c;
}

std::string Color::ToString() const { return ToString("F3"); }
std::string Color::ToString(std::string_view format) const { return "RGBA" + FormatTuple({r, g, b, a}, format); }

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    auto mix = [t](uint8_t from, uint8_t to) {
        // Unclamped t may leave the byte range; saturate rather than wrap.
        const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        // The cast drops the fraction, so halfway from 0 to 255 is 127, whereas converting from
        // Color rounds.
        return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

std::string Color32::ToString() const {
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

}  // namespace engine
