/*
 * Checks float colours, their conversion to byte colours and the trip through HSV. Float
 * arithmetic is left unclamped, while Color32 conversion and blending saturate to a byte. Exact
 * comparisons go through the types' own equality operators.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/object/Exception.h"

using namespace engine;

TEST(Color, ArithmeticLerpAndGrayscale) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    // Alpha is summed like the other channels, giving 1 + 1 = 2.
    EXPECT_EQ(Color::red + Color::blue, Color(1, 0, 1, 2));
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_NEAR(Color(1, 0.5f, 0.25f).grayscale(), 0.299f + 0.2935f + 0.0285f, 1e-6f);
    EXPECT_EQ(Color(1, 2, 3).a, 1.0f);
    EXPECT_THROW(Color()[4], IndexOutOfRangeException);
    EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST(Color, Color32Conversions) {
    const Color32 c = Color(1.0f, 0.5f, -1.0f, 2.0f);  // clamped, rounded to the nearest byte
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(c, Color32(255, 128, 0, 255));
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Color32(Color(std::nanf(""), 0, 0, 0)).r, 0);
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 250), 0.5f), Color32(100, 50, 25, 125));
    // 200 * 2 = 400 must saturate at 255; wrapping in a byte would give 144.
    EXPECT_EQ(Color32::LerpUnclamped(Color32(0, 0, 0, 0), Color32(200, 200, 200, 200), 2.0f).r, 255);
}

TEST(Color, HSVRoundTrip) {
    for (Color c : {Color::red, Color::yellow, Color(0.2f, 0.4f, 0.9f), Color(0.3f, 0.3f, 0.3f)}) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c) << c.ToString();
    }
    float h, s, v;
    Color::RGBToHSV(Color::cyan, h, s, v);
    // Hue is a fraction of the full circle, so cyan at 180 degrees reads 0.5.
    EXPECT_NEAR(h, 0.5f, 1e-6f);
}
