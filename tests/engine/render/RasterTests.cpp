// The triangle rasteriser's own paths: the rows it fills from one filtered texel row (faces
// toward the camera) agree with sampling every pixel in full, and the span it works out per row
// leaves no gap and no double pixel where triangles meet.
#include "engine/render/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;
using engine::raster::Blend;
using engine::raster::Fog;
using engine::raster::Sampler;
using engine::raster::Surface;
using engine::raster::Target;
using engine::raster::Vertex;

namespace {

constexpr int kWidth = 64, kHeight = 48;

struct Canvas {
    SideView::Image image;
    std::vector<float> depth;
    Target target;

    Canvas() {
        image.Resize(kWidth, kHeight, Color32(0, 0, 0, 255));
        target.image = &image;
        target.depth = &depth;
        target.viewport = target.clip = SideView::PixelRect{0, 0, kWidth, kHeight};
        target.ClearDepth();
    }
};

// A corner at a pixel position (x right, y down), w = 1, with its colour and uv.
Vertex At(float px, float py, Vector2 uv, Color colour, float viewDepth = 5.0f) {
    Vertex v;
    v.clip = Vector4(px / (kWidth * 0.5f) - 1.0f, 1.0f - py / (kHeight * 0.5f), 0.5f, 1.0f);
    v.uv = uv;
    v.colour = colour;
    v.viewDepth = viewDepth;
    return v;
}

// A texture of distinct texels: a channel per axis, one mixing both.
std::vector<Color> Checker(int w, int h) {
    std::vector<Color> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.emplace_back(float(x) / float(w), float(y) / float(h), float((x * 7 + y * 3) % 5) / 4.0f, 1.0f);
    return pixels;
}

}  // namespace

TEST(RasterTest, AFaceTowardTheCameraShowsEachPixelsFullSample) {
    struct Case {
        const char* what;
        int w, h;
        bool bilinear, clamp;
        bool fog;
    };
    for (const Case& k : {Case{"bilinear, repeating, a power of two", 8, 4, true, false, false},
                          Case{"nearest, repeating", 8, 8, false, false, false},
                          Case{"bilinear, three texels wide", 3, 5, true, false, false},
                          Case{"bilinear, clamped", 8, 4, true, true, false},
                          Case{"bilinear, in fog", 8, 4, true, false, true}}) {
        const std::vector<Color> texels = Checker(k.w, k.h);
        Surface surface;
        surface.texture.pixels = texels.data();
        surface.texture.width = k.w;
        surface.texture.height = k.h;
        surface.texture.bilinear = k.bilinear;
        surface.texture.clamp = k.clamp;
        surface.texture.scale = Vector2(1.5f, 1.0f);
        surface.texture.offset = Vector2(0.1f, 0.0f);
        surface.fog.on = k.fog;
        surface.fog.mode = FogMode::Linear;
        surface.fog.colour = Color(0.2f, 0.4f, 0.9f, 1.0f);
        surface.fog.start = 0.0f;
        surface.fog.end = 10.0f;
        const Color tint(0.9f, 0.8f, 0.7f, 1.0f);
        // The quad from (8, 8) to (56, 40): u 0 to 2 across, v 0 to 1 up.
        const float x0 = 8, x1 = 56, y0 = 8, y1 = 40;
        const std::vector<Vertex> corners = {At(x0, y1, {0, 0}, tint), At(x0, y0, {0, 1}, tint), At(x1, y0, {2, 1}, tint),
                                             At(x1, y1, {2, 0}, tint)};
        const int quad[] = {0, 1, 2, 0, 2, 3};
        Canvas canvas;
        raster::DrawTriangles(canvas.target, corners, quad, 6, surface);

        const float keep = surface.fog.Keep(5.0f);
        int worst = 0;
        for (int py = int(y0); py < int(y1); ++py)
            for (int px = int(x0); px < int(x1); ++px) {
                const float u = (float(px) + 0.5f - x0) / (x1 - x0) * 2.0f, v = (y1 - float(py) - 0.5f) / (y1 - y0);
                const Color t = surface.texture.Sample(u, v);
                float rgb[3] = {tint.r * t.r, tint.g * t.g, tint.b * t.b};
                const float fogRgb[3] = {surface.fog.colour.r, surface.fog.colour.g, surface.fog.colour.b};
                if (k.fog)
                    for (int c = 0; c < 3; ++c) rgb[c] = fogRgb[c] + (rgb[c] - fogRgb[c]) * keep;
                const Color32 got = canvas.image.GetPixel(px, py);
                const int channels[3] = {got.r, got.g, got.b};
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(channels[c] - int(raster::ToByte(rgb[c]))));
                ASSERT_EQ(got.a, 255) << k.what;
            }
        // Blended across from bytes, a channel may be off by a rounding step or two.
        EXPECT_LE(worst, 2) << k.what;
    }
}

TEST(RasterTest, TrianglesMeetingAtEdgesDrawEveryPixelOnceAndAreTheSameEveryTime) {
    // A fan of eight triangles about a centre off the pixel grid, added on black: a pixel drawn
    // twice would show twice the light, one missed none.
    const Color light(0.1f, 0.1f, 0.1f, 1.0f);
    const float cx = 31.3f, cy = 23.7f, radius = 20.0f;
    std::vector<Vertex> corners = {At(cx, cy, {}, light)};
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 2.0f * 3.14159265f / 8.0f + 0.1f;
        corners.push_back(At(cx + radius * std::cos(a), cy + radius * std::sin(a), {}, light));
    }
    std::vector<int> fan;
    for (int i = 0; i < 8; ++i) fan.insert(fan.end(), {0, 1 + i, 1 + (i + 1) % 8});
    Surface surface;
    surface.blend = Blend::Additive;
    surface.depthTest = surface.depthWrite = false;
    Canvas first, second;
    raster::DrawTriangles(first.target, corners, fan.data(), fan.size(), surface);
    raster::DrawTriangles(second.target, corners, fan.data(), fan.size(), surface);
    EXPECT_EQ(first.image.rgba, second.image.rgba) << "the same picture every time";

    const int once = raster::ToByte(0.1f);
    int inside = 0;
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            const int r = first.image.GetPixel(px, py).r;
            ASSERT_TRUE(r == 0 || r == once) << "pixel " << px << ", " << py << " drew " << r;
            // Well inside the octagon (its inner radius is radius x cos(22.5 degrees)).
            const float dx = float(px) + 0.5f - cx, dy = float(py) + 0.5f - cy;
            if (std::sqrt(dx * dx + dy * dy) < radius * 0.92f - 1.0f) {
                EXPECT_EQ(r, once) << "a gap at " << px << ", " << py;
                ++inside;
            }
        }
    EXPECT_GT(inside, 900);
}

// Painted on the paint threads, overlapping triangles of every kind (opaque and textured in
// perspective, blended by alpha over each other, added, cut out, without depth) and the
// image's own drawing in between come out as the drawing thread alone paints them, byte for
// byte and depth for depth, whatever the bands.
TEST(RasterTest, ThePaintThreadsPaintWhatOneThreadPaints) {
    const std::vector<Color> texels = Checker(8, 8);
    const auto paint = [&](int threads) {
        SideView::set_paintThreads(threads);
        Canvas canvas;
        {
            raster::Deferred deferred(canvas.image);
            canvas.target.ClearDepth();
            std::srand(7);
            const auto any = [](float range) { return float(std::rand() % 10000) / 10000.0f * range; };
            for (int i = 0; i < 60; ++i) {
                Surface surface;
                surface.blend = Blend(i % 3);
                surface.alphaCutoff = i % 7 == 0 ? 0.5f : -1.0f;
                surface.depthWrite = surface.blend == Blend::Opaque;
                surface.depthTest = i % 5 != 0;
                if (i % 2 == 0) {
                    surface.texture.pixels = texels.data();
                    surface.texture.width = surface.texture.height = 8;
                    surface.texture.bilinear = i % 4 == 0;
                }
                surface.fog.on = i % 6 == 0;
                surface.fog.colour = Color(0.5f, 0.6f, 0.7f, 1.0f);
                std::vector<Vertex> corners;
                for (int k = 0; k < 3; ++k) {
                    Vertex v = At(any(kWidth * 1.4f) - kWidth * 0.2f, any(kHeight * 1.4f) - kHeight * 0.2f,
                                  Vector2(any(2.0f), any(2.0f)), Color(any(1.0f), any(1.0f), any(1.0f), any(1.0f)), any(40.0f));
                    const float w = 0.5f + any(2.0f);  // perspective: each corner its own w
                    v.clip = Vector4(v.clip.x * w, v.clip.y * w, any(0.9f) * w, w);
                    corners.push_back(v);
                }
                const int indices[3] = {0, 1, 2};
                raster::DrawTriangles(canvas.target, corners, indices, 3, surface);
                if (i % 10 == 0) {
                    canvas.image.DrawLine(any(kWidth), any(kHeight), any(kWidth), any(kHeight), Color32(250, 20, 20, 180));
                    canvas.image.BlendPixel(int(any(kWidth)), int(any(kHeight)), Color32(20, 250, 20, 128));
                    canvas.image.FillRect(int(any(kWidth)), int(any(kHeight)), 9, 5, Color32(20, 20, 250, 100));
                }
            }
        }
        return canvas;
    };
    const Canvas one = paint(1);
    for (const int threads : {2, 3, 8}) {
        const Canvas many = paint(threads);
        EXPECT_EQ(many.image.rgba, one.image.rgba) << threads << " threads";
        EXPECT_EQ(many.depth, one.depth) << threads << " threads";
    }
    SideView::set_paintThreads(0);
}
