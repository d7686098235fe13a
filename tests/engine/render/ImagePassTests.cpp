// The image-effect passes: each a function over an image, and run on a camera's picture by the
// side view's image hook.
#include "engine/render/Camera.h"
#include "engine/render/ImagePasses.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

#include <vector>

using namespace engine;

namespace {

// Draws its camera's picture through a material, as the game's effects do.
class BlitThrough : public MonoBehaviour {
    ENGINE_COMPONENT(BlitThrough, MonoBehaviour)
public:
    Ref<Material> material;
    int pass = 0;

protected:
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override {
        Graphics::Blit(source, destination, material, pass);
    }
};

// An effect of a chain: copies its source (a plain blit), and marks a pixel red in its source
// before or in its destination after.
class CopyAndMark : public MonoBehaviour {
    ENGINE_COMPONENT(CopyAndMark, MonoBehaviour)
public:
    bool copy = true, markSource = false, markDestination = false, markSourceAfter = false;

protected:
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override {
        if (markSource) Mark(*source);
        if (copy) Graphics::Blit(source, destination);
        if (markDestination) Mark(*destination);
        if (markSourceAfter) Mark(*source);
    }
    static void Mark(RenderTexture& t) {
        t.pixels_()[size_t(t.width()) + 1] = Color::red;  // (1, 1) from the bottom-left
        t.MarkPixelsChanged_();
    }
};

class ImagePassTest : public testsupport::EngineTest {
protected:
    static Ref<RenderTexture> Filled(int w, int h, const Color& c) {
        Ref<RenderTexture> t = Object::CreateObject<RenderTexture>(w, h, 0);
        t->Fill(c);
        return t;
    }
    static Ref<RenderTexture> Target(int w, int h) { return Object::CreateObject<RenderTexture>(w, h, 0); }
    static float Grey(const RenderTexture& t, int x, int y) { return t.SamplePoint(x, y).g; }
};

TEST_F(ImagePassTest, TheVignetteDarkensTheCornersAndNotTheCentre) {
    const Ref<RenderTexture> src = Filled(32, 32, Color::white), dst = Target(32, 32);
    imagepass::Vignette(*src, *dst, 0.375f, 0.0f, nullptr, nullptr);
    EXPECT_NEAR(Grey(*dst, 16, 16), 1.0f, 0.01f);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_LT(Grey(*dst, x, y), 0.35f) << x << "," << y;
    EXPECT_LT(Grey(*dst, 0, 0), Grey(*dst, 8, 8));
    // An overlay lays over by its alpha; the blurred picture mixes in toward the corners.
    const Ref<RenderTexture> overlay = Filled(4, 4, Color(1, 0, 0, 0.5f));
    imagepass::Vignette(*src, *dst, 0.0f, 0.0f, nullptr, overlay.get());
    EXPECT_NEAR(dst->SamplePoint(16, 16).r, 1.0f, 0.01f);
    EXPECT_NEAR(dst->SamplePoint(16, 16).g, 0.5f, 0.01f);
    const Ref<RenderTexture> black = Filled(8, 8, Color::black);
    imagepass::Vignette(*src, *dst, 0.0f, 1.0f, black.get(), nullptr);
    EXPECT_NEAR(Grey(*dst, 16, 16), 1.0f, 0.02f);
    EXPECT_LT(Grey(*dst, 0, 0), 0.1f);
}

TEST_F(ImagePassTest, TheSeparableBlurSpreadsAlongItsOffsetOnly) {
    // One white column in black.
    const Ref<RenderTexture> src = Filled(16, 16, Color::black), dst = Target(16, 16);
    for (int y = 0; y < 16; ++y) src->pixels_()[size_t(y) * 16 + 8] = Color::white;
    imagepass::Blur(*src, *dst, {1.0f / 16.0f, 0});
    EXPECT_NEAR(Grey(*dst, 8, 5), 6.0f / 16.0f, 0.01f);
    EXPECT_NEAR(Grey(*dst, 7, 5), 4.0f / 16.0f, 0.01f);
    EXPECT_NEAR(Grey(*dst, 10, 5), 1.0f / 16.0f, 0.01f);
    EXPECT_NEAR(Grey(*dst, 11, 5), 0.0f, 0.01f);
    imagepass::Blur(*src, *dst, {0, 1.0f / 16.0f});
    EXPECT_NEAR(Grey(*dst, 8, 5), 1.0f, 0.01f) << "along the column nothing changes";
    EXPECT_NEAR(Grey(*dst, 7, 5), 0.0f, 0.01f);
}

TEST_F(ImagePassTest, TheColourFringeSplitsRedAndBlueTowardTheEdgesOnly) {
    // A white square in the middle of black: at its edge the red reaches further out than the
    // blue; at the centre nothing moves.
    const Ref<RenderTexture> src = Filled(64, 64, Color::black), dst = Target(64, 64);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) src->pixels_()[size_t(y) * 64 + size_t(x)] = Color::white;
    imagepass::Fringe(*src, *dst, 2.0f, 0.0f, {-2.5f, 2.5f}, 4.0f, false);
    EXPECT_EQ(dst->SamplePoint(32, 32), Color::white);
    const Color outside = dst->SamplePoint(48, 32);  // just right of the square
    EXPECT_GT(outside.r, 0.2f);
    EXPECT_EQ(outside.g, 0.0f);
    EXPECT_LT(outside.b, 0.01f);
    // The downsample averages blocks.
    const Ref<RenderTexture> small = Target(32, 32);
    imagepass::Downsample(*src, *small);
    EXPECT_EQ(small->SamplePoint(16, 16), Color::white);
    EXPECT_EQ(small->SamplePoint(2, 2), Color::black);
}

TEST_F(ImagePassTest, GradingSetsContrastSaturationTintAndARamp) {
    const Ref<RenderTexture> src = Filled(4, 4, Color(0.8f, 0.4f, 0.2f, 1)), dst = Target(4, 4);
    struct Case {
        const char* name;
        imagepass::Grading grading;
        Color expected;
    } cases[] = {
        {"unchanged", {}, Color(0.8f, 0.4f, 0.2f, 1)},
        {"no saturation", {1.0f, 0.0f, 0.0f}, Color(0.4968f, 0.4968f, 0.4968f, 1)},
        {"double contrast", {2.0f, 0.0f, 1.0f}, Color(1.0f, 0.3f, 0.0f, 1)},
        {"brighter, tinted", {1.0f, 0.1f, 1.0f, Color(1, 0.5f, 1, 1)}, Color(0.9f, 0.25f, 0.3f, 1)},
    };
    for (const Case& k : cases) {
        imagepass::Grade(*src, *dst, k.grading);
        const Color c = dst->SamplePoint(1, 1);
        EXPECT_NEAR(c.r, k.expected.r, 0.01f) << k.name;
        EXPECT_NEAR(c.g, k.expected.g, 0.01f) << k.name;
        EXPECT_NEAR(c.b, k.expected.b, 0.01f) << k.name;
    }
    // A ramp that inverts every channel.
    Ref<Texture2D> ramp = Object::CreateObject<Texture2D>(2, 3);
    ramp->set_wrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < 3; ++y) {
        ramp->SetPixel(0, y, Color::white);
        ramp->SetPixel(1, y, Color::black);
    }
    imagepass::Grading inverted;
    inverted.ramp = ramp.get();
    imagepass::Grade(*src, *dst, inverted);
    EXPECT_NEAR(dst->SamplePoint(0, 0).r, 0.2f, 0.35f);
    EXPECT_GT(dst->SamplePoint(0, 0).b, dst->SamplePoint(0, 0).r);
}

// A camera's effect runs over its picture: a vignette through its shader darkens the corners
// of the screen and leaves the centre.
TEST_F(ImagePassTest, ACamerasEffectRunsOverItsPicture) {
    Ref<GameObject> go = GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    go->transform()->set_position({0, 0, -10});
    Ref<Camera> camera = go->AddComponent<Camera>();
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color::white);
    Ref<BlitThrough> effect = go->AddComponent<BlitThrough>();
    effect->material = Object::CreateObject<Material>(Shader::Find("Hidden/Vignetting"));
    effect->material->SetFloat("_Intensity", 0.5f);
    const SideView::Image& img = SideView::Render(80, 60);
    EXPECT_EQ(img.GetPixel(40, 30), Color32(255, 255, 255, 255));
    EXPECT_LT(img.GetPixel(0, 0).r, 80);
    EXPECT_LT(img.GetPixel(79, 59).r, 80);
    // A colour grading pass after it: each reads the one before.
    Ref<BlitThrough> grading = go->AddComponent<BlitThrough>();
    grading->material = Object::CreateObject<Material>(Shader::Find("Hidden/ColorGrading"));
    grading->material->SetColor("_Tint", Color(1, 0, 0, 1));
    const SideView::Image& graded = SideView::Render(80, 60);
    EXPECT_EQ(graded.GetPixel(40, 30), Color32(255, 0, 0, 255));
    EXPECT_LT(graded.GetPixel(0, 0).r, 80);
    // Switched off, the picture is as drawn; the pooled textures went back.
    effect->set_enabled(false);
    grading->set_enabled(false);
    EXPECT_EQ(SideView::Render(80, 60).GetPixel(0, 0), Color32(255, 255, 255, 255));
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

// A chain of effects that pass the picture on (plain copies, or nothing) leaves the picture as
// drawn; a pixel an effect changes, in its destination or in its source before it copies,
// shows in the picture and nothing else changes.
TEST_F(ImagePassTest, AChainOfCopiesPassesThePictureOnAndEveryChangeShows) {
    Ref<GameObject> go = GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    go->transform()->set_position({0, 0, -10});
    Ref<Camera> camera = go->AddComponent<Camera>();
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.2f, 0.6f, 0.4f, 1.0f));
    Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->set_position({0.5f, 0, 0});
    const SideView::Image drawn = SideView::Render(40, 30);
    struct Effect {
        bool copy, markSource, markDestination, markSourceAfter = false;
    };
    struct Case {
        const char* what;
        std::vector<Effect> chain;
        bool marked;
    };
    const Case cases[] = {
        {"two plain copies", {{true, false, false}, {true, false, false}}, false},
        {"an effect that draws nothing, then a copy", {{false, false, false}, {true, false, false}}, false},
        {"a copy, then a mark in its destination", {{true, false, true}}, true},
        {"a mark in the source before the copy, then a copy", {{true, true, false}, {true, false, false}}, true},
        {"a mark without a copy, then a copy", {{false, false, true}, {true, false, false}}, true},
        // The destination started as the source: a later change of the source is not in it.
        {"a mark in the source after the copy", {{true, false, false, true}, {true, false, false}}, false},
        {"a mark in the source, no copy", {{false, false, false, true}}, false},
        {"a change, then a mark in the next one's source after its copy",
         {{false, false, true}, {true, false, false, true}, {true, false, false}}, true},
    };
    for (const int threads : {1, 4}) {
        SideView::set_paintThreads(threads);
        for (const Case& c : cases) {
            std::vector<Ref<CopyAndMark>> effects;
            for (const Effect& e : c.chain) {
                Ref<CopyAndMark> effect = go->AddComponent<CopyAndMark>();
                effect->copy = e.copy;
                effect->markSource = e.markSource;
                effect->markDestination = e.markDestination;
                effect->markSourceAfter = e.markSourceAfter;
                effects.push_back(effect);
            }
            const SideView::Image& img = SideView::Render(40, 30);
            int differing = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool mark = c.marked && x == 1 && y == 28;  // row 1 from the bottom
                    if (mark) EXPECT_EQ(img.GetPixel(x, y), Color32(255, 0, 0, 255)) << c.what << ", " << threads << " threads";
                    else differing += img.GetPixel(x, y) != drawn.GetPixel(x, y);
                }
            EXPECT_EQ(differing, 0) << c.what << ", " << threads << " threads";
            for (const Ref<CopyAndMark>& effect : effects) Object::DestroyImmediate(effect);
        }
    }
    SideView::set_paintThreads(0);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

}  // namespace
