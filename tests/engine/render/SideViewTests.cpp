// The software side view: what it draws and the PNG screenshots.
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include "support/TestFolder.h"
#pragma GCC diagnostic pop

using namespace engine;

namespace {

// Switches one camera off and destroys another's object as its own camera renders.
class CameraSaboteur : public MonoBehaviour {
    ENGINE_COMPONENT(CameraSaboteur, MonoBehaviour)
public:
    Ref<Camera> disable;
    Ref<GameObject> destroy;

protected:
    void OnPreRender() override {
        if (disable) disable->set_enabled(false);
        if (destroy) Object::DestroyImmediate(destroy);
    }
};

class SideViewTest : public testsupport::EngineTest {
protected:
    // A developer's view: the debug layer draws the bounds, crosses and lines these tests count.
    void BuildScene() {
        SideView::set_debugLayer(true);
        Ref<GameObject> camGo = GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 1, -10});
        camGo->AddComponent<Camera>();
        auto cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
        cube->transform()->set_position({-2, 1, 0});
        // Its collider would draw over the renderer bounds: keep the renderer alone.
        if (auto collider = cube->GetComponent("Collider")) Object::DestroyImmediate(collider);
        GameObject::Create("Marker")->transform()->set_position({2, 2, 0});
        Debug::DrawLine({-4, -1, 0}, {4, -1, 0}, Color::red, 10.0f);
    }
    static int CountColour(const SideView::Image& img, Color32 c) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.GetPixel(x, y) == c;
        return n;
    }
};

TEST_F(SideViewTest, ScreenshotIsAPngOfTheSizeWithTheSceneDrawn) {
    BuildScene();
    Step();
    const auto path = testsupport::TestFolder() + "/tandem_sideview_test.png";
    ASSERT_TRUE(SideView::SavePNG(path, 160, 90));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    const Color32 bg(SideView::kBackground);
    int drawn = 0;
    for (int i = 0; i < w * h; ++i)
        drawn += px[i * 4] != bg.r || px[i * 4 + 1] != bg.g || px[i * 4 + 2] != bg.b;
    stbi_image_free(px);
    std::filesystem::remove(path);
    EXPECT_GT(drawn, 100);
}

TEST_F(SideViewTest, EachKindOfThingHasItsColour) {
    BuildScene();
    int providerCalls = 0;
    const int shapes = SideView::AddShapeProvider([&](SideView::Canvas& c) {
        ++providerCalls;
        c.Box(Bounds({2, -3, 0}, {2, 1, 1}), SideView::kColliderColor);
    });
    const int overlay = SideView::AddOverlayProvider([](SideView::Image& img) { img.FillRect(0, 0, 4, 4, {1, 2, 3, 255}); });
    Gizmos::set_collectEachFrame(false);
    Gizmos::Clear();
    Gizmos::set_color(Color::magenta);
    Gizmos::DrawLine({-4, 3, 0}, {4, 3, 0});
    Gizmos::set_color(Color::white);
    Step();
    const SideView::Image& img = SideView::Render(200, 150);
    SideView::RemoveProvider(shapes);
    SideView::RemoveProvider(overlay);
    Gizmos::set_collectEachFrame(true);
    EXPECT_EQ(providerCalls, 1);
    EXPECT_GT(CountColour(img, Color32(SideView::kRendererColor)), 20);
    EXPECT_GT(CountColour(img, Color32(SideView::kColliderColor)), 20);
    EXPECT_GT(CountColour(img, Color32(SideView::kTransformColor)), 4);
    EXPECT_GT(CountColour(img, Color32(Color::red)), 50);      // the debug line
    EXPECT_GT(CountColour(img, Color32(Color::magenta)), 50);  // the gizmo line
    EXPECT_EQ(img.GetPixel(1, 1), Color32(1, 2, 3, 255));      // the overlay, on top
    // The renderer's box sits left of centre, the debug line low in the picture.
    int redRow = -1;
    for (int y = 0; y < img.height && redRow < 0; ++y)
        if (img.GetPixel(100, y) == Color32(Color::red)) redRow = y;
    EXPECT_GT(redRow, 75);
}

TEST_F(SideViewTest, WithoutACameraTheViewFitsTheScene) {
    for (float x : {50.0f, -50.0f}) {
        Ref<GameObject> s = GameObject::CreatePrimitive(PrimitiveType::Sphere);
        s->transform()->set_position({x, x * 0.4f, 0});
        s->transform()->set_localScale({10, 10, 10});
    }
    const SideView::Image& img = SideView::Render(120, 80);
    EXPECT_EQ(img.width, 120);
    EXPECT_GT(CountColour(img, Color32(SideView::kRendererColor)), 10);
    // Nothing drawn at all is still an image of the background.
    GameObject::Create("Lonely");
    EXPECT_EQ(SideView::Render(Ref<Camera>(), 8, 8).rgba.size(), 8u * 8u * 4u);
}

TEST_F(SideViewTest, UnwritablePathIsAnErrorNotACrash) {
    EXPECT_FALSE(SideView::SavePNG("/no/such/dir/shot.png", 32, 32));
    EXPECT_TRUE(Debug::Contains("Cannot write screenshot"));
    EXPECT_FALSE(SideView::SavePNG("/tmp/zero.png", 0, 10));
}

TEST_F(SideViewTest, LinesBehindThePerspectiveCameraAreClipped) {
    BuildScene();
    // From behind the camera to far in front: only the front part shows, without overflow.
    Debug::DrawLine({0, 1, -1000}, {0, 1, 1000}, Color::cyan, 10.0f);
    const SideView::Image& img = SideView::Render(64, 48);
    EXPECT_GT(CountColour(img, Color32(Color::cyan)), 0);
}

// Cameras composited by depth: each draws its layers into its viewport, cleared as its clear
// flags say. Orthographic cameras at one place; one full-screen quad on the main camera's layer,
// a small one on the second camera's.
class SideViewCompositeTest : public SideViewTest {
protected:
    static constexpr int kOwnLayer = 8;
    const Color32 blue{0, 0, 255, 255}, green{0, 255, 0, 255}, yellow{255, 255, 0, 255};

    Ref<Camera> MakeCamera(const char* name, float depth, int mask) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position({0, 0, -10});
        Ref<Camera> c = go->AddComponent<Camera>();
        c->set_orthographic(true);
        c->set_orthographicSize(5.0f);
        c->set_depth(depth);
        c->set_cullingMask(mask);
        return c;
    }
    Ref<GameObject> FlatQuad(const Color& colour, float size, int layer) {
        Ref<GameObject> q = GameObject::CreatePrimitive(PrimitiveType::Quad);
        if (auto collider = q->GetComponent("Collider")) Object::DestroyImmediate(collider);
        q->set_layer(layer);
        q->transform()->set_localScale({size, size, 1});
        Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
        m->set_color(colour);
        q->GetComponent<Renderer>()->set_sharedMaterial(m);
        return q;
    }
    void BuildPair() {
        main = MakeCamera("Main Camera", 0.0f, 1 << 0);
        main->gameObject()->set_tag("MainCamera");
        second = MakeCamera("Second Camera", 1.0f, 1 << kOwnLayer);
        // The right half of the screen.
        second->set_rect({0.5f, 0.0f, 0.5f, 1.0f});
        second->set_backgroundColor(Color(yellow));
        FlatQuad(Color(blue), 100.0f, 0);
        FlatQuad(Color(green), 2.0f, kOwnLayer);
    }

    Ref<Camera> main, second;
};

TEST_F(SideViewCompositeTest, EachCameraDrawsItsLayersIntoItsViewportByDepthAndClearFlags) {
    struct Case {
        const char* name;
        CameraClearFlags clear;
        float depth;
        Color32 centre, corner;  // of the second camera's half
    } cases[] = {
        {"over the main camera, depth only", CameraClearFlags::Depth, 1.0f, green, blue},
        {"over the main camera, nothing cleared", CameraClearFlags::Nothing, 1.0f, green, blue},
        {"over the main camera, its own colour", CameraClearFlags::SolidColor, 1.0f, green, yellow},
        {"under the main camera", CameraClearFlags::SolidColor, -1.0f, blue, blue},
    };
    BuildPair();
    Step();
    for (const Case& k : cases) {
        second->set_clearFlags(k.clear);
        second->set_depth(k.depth);
        const SideView::Image& img = SideView::Render(200, 100);
        EXPECT_EQ(img.GetPixel(40, 20), blue) << k.name << ": the main camera's half";
        EXPECT_EQ(img.GetPixel(150, 50), k.centre) << k.name;
        EXPECT_EQ(img.GetPixel(104, 4), k.corner) << k.name;
        // The second camera sees its quad as 2 of its 10 units: 20 of its 100 pixels.
        if (k.centre == green) {
            EXPECT_EQ(img.GetPixel(139, 50), k.corner) << k.name;
            EXPECT_EQ(img.GetPixel(141, 50), green) << k.name;
        }
    }
    // A camera that draws into a texture is not on the screen.
    second->set_clearFlags(CameraClearFlags::SolidColor);
    second->set_depth(1.0f);
    second->set_targetTexture(RenderTexture::GetTemporary(16, 16, 0));
    EXPECT_EQ(SideView::Render(200, 100).GetPixel(104, 4), blue);
}

// What no camera clears is black, whatever the picture before left there: a first camera that
// clears the whole image to its colour writes every pixel (the black is then left out), one
// that clears less, or only the depth, leaves the black around what it draws.
TEST_F(SideViewCompositeTest, WhatNoCameraClearsIsBlackWhateverThePictureBeforeHeld) {
    const Color32 black(0, 0, 0, 255);
    BuildPair();
    main->set_enabled(false);
    second->set_clearFlags(CameraClearFlags::SolidColor);
    Step();
    struct Case {
        const char* name;
        Rect rect;
        CameraClearFlags clear;
        Color32 left, corner;  // at (40, 20) and (196, 96)
    } cases[] = {
        {"the whole image, its colour", {0.0f, 0.0f, 1.0f, 1.0f}, CameraClearFlags::SolidColor, yellow, yellow},
        {"the right half, its colour", {0.5f, 0.0f, 0.5f, 1.0f}, CameraClearFlags::SolidColor, black, yellow},
        {"the whole image again", {0.0f, 0.0f, 1.0f, 1.0f}, CameraClearFlags::SolidColor, yellow, yellow},
        {"the whole image, depth only", {0.0f, 0.0f, 1.0f, 1.0f}, CameraClearFlags::Depth, black, black},
    };
    for (const Case& k : cases) {
        second->set_rect(k.rect);
        second->set_clearFlags(k.clear);
        const SideView::Image& img = SideView::Render(200, 100);
        EXPECT_EQ(img.GetPixel(40, 20), k.left) << k.name;
        EXPECT_EQ(img.GetPixel(196, 96), k.corner) << k.name;
    }
}

// A camera switched off or destroyed from inside a callback, in the frame or while the view
// draws through the camera below it, is left out; what is left still draws.
TEST_F(SideViewCompositeTest, ACameraSwitchedOffOrDestroyedFromACallbackIsLeftOut) {
    struct Case {
        const char* name;
        bool duringTheFrame, destroy;
    } cases[] = {
        {"switched off by a render notification", true, false},
        {"destroyed by a render notification", true, true},
        {"switched off by a shape provider", false, false},
        {"destroyed by a shape provider", false, true},
    };
    for (const Case& k : cases) {
        BuildPair();
        second->set_clearFlags(CameraClearFlags::SolidColor);
        const Ref<GameObject> secondObject = second->gameObject();
        int provider = 0;
        if (k.duringTheFrame) {
            Ref<CameraSaboteur> saboteur = main->gameObject()->AddComponent<CameraSaboteur>();
            if (k.destroy) saboteur->destroy = secondObject;
            else saboteur->disable = second;
            Step();
        } else {
            Step();
            // Debug shapes are drawn (and their providers called) with the debug layer on.
            SideView::set_debugLayer(true);
            provider = SideView::AddShapeProvider([&](SideView::Canvas&) {
                if (k.destroy) Object::DestroyImmediate(secondObject);
                else if (second) second->set_enabled(false);
            });
        }
        const SideView::Image& img = SideView::Render(200, 100);
        if (provider) SideView::RemoveProvider(provider);
        EXPECT_FALSE(second && second->isActiveAndEnabled()) << k.name;
        if (k.duringTheFrame && second) {
            EXPECT_EQ(second->renderCount(), 0) << k.name;
        }
        EXPECT_EQ(img.GetPixel(104, 4), blue) << k.name;
        EXPECT_EQ(img.GetPixel(150, 50), blue) << k.name;
        EXPECT_EQ(img.GetPixel(40, 20), blue) << k.name;
        Object::DestroyImmediate(main->gameObject());
        if (secondObject) Object::DestroyImmediate(secondObject);
        for (Renderer* r : std::vector<Renderer*>(Renderer::All_())) Object::DestroyImmediate(r->gameObject());
    }
}

}  // namespace
