/*
 * Defines a float colour and a byte colour that convert into each other implicitly, so either can
 * be passed where the other is expected. Arithmetic is done on the float type, channel by channel
 * and without clamping, and range limits apply when the result becomes bytes. The two types refer
 * to each other, which fixes the order here: a forward declaration, Color, Color32, then the
 * constructor and constants that need complete types.
 */
#pragma once
// Colours: Color holds floats (usually 0..1, not clamped), Color32 holds bytes.
// Equality follows the vectors' rule on (r, g, b, a).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Alpha starts at 0 here, so a default Color equals clear; the constructor below makes a
    // colour opaque when alpha is left out.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Only declared here, because the channels of Color32 are not known until that struct is
    // complete.
    constexpr Color(const Color32& c);  // byte / 255
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    // Color is still incomplete inside its own body, so the values are given after the class.
    static const Color red, green, blue, white, black, yellow, cyan, magenta, gray, grey, clear;

    float& operator[](int i);
    // Reuses the range check of the writable overload; returning by value means the cast never
    // lets a caller modify a const colour.
    float operator[](int i) const { return const_cast<Color&>(*this)[i]; }

    // Alpha takes part in these operators like the other channels: adding two opaque colours gives
    // alpha 2.
    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return x * d; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    Color& operator+=(Color y) { return *this = *this + y; }
    Color& operator-=(Color y) { return *this = *this - y; }
    Color& operator*=(Color y) { return *this = *this * y; }
    Color& operator*=(float d) { return *this = *this * d; }
    friend bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }

    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // The weights add up to 1, so white gives 1 and a grey keeps its own level. Alpha is ignored.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // Only r, g and b go through the curve, here and in gamma(); alpha is kept as it is.
    Color linear() const {
        return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
    }
    Color gamma() const {
        return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
    }

    // Hue, saturation and value all in 0..1.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // With hdr left on, a v above 1 yields channels above 1; pass false to clamp them to 0..1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    std::string ToString() const;  // "RGBA(r.rrr, g.ggg, b.bbb, a.aaa)"
    std::string ToString(std::string_view format) const;
};

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1 and rounded to the nearest byte (halves to even).
    Color32(const Color& c)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    uint8_t& operator[](int i);
    uint8_t operator[](int i) const { return const_cast<Color32&>(*this)[i]; }
    // Bytes are compared exactly, alpha included.
    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

    std::string ToString() const;  // "RGBA(r, g, b, a)"

private:
    // The range is limited before the cast, because converting a float that does not fit a byte is
    // undefined. For example 0.5 scales to 127.5 and becomes 128, and infinity becomes 255.
    static uint8_t ToByte(float f) {
        if (!(f > 0.0f)) return 0;  // also NaN
        return static_cast<uint8_t>(Mathf::Round(Mathf::Min(f, 1.0f) * 255.0f));
    }
};

// Maps 255 to exactly 1. Converting the result back gives the same byte, as the division error is
// far smaller than half a step.
constexpr Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
// These are the byte levels 235 and 4 divided by 255, so as a Color32 it is (255, 235, 4, 255).
inline constexpr Color Color::yellow{1, 0.921568632f, 0.0156862754f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

}  // namespace engine
