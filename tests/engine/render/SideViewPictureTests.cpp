// What the side view paints: filled meshes with depth, light, fog, textures, blending, target
// textures, particles and lines, probed at known pixels.
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/render/Texture.h"
#include "support/OrthoPictureSupport.h"

using namespace engine;

namespace {

class SideViewPictureTest : public testsupport::OrthoPictureTest {};

int Brightness(Color32 c) { return c.r + c.g + c.b; }

TEST_F(SideViewPictureTest, ALitFaceIsBrighterThanTheSameFaceTurnedAwayFromTheLight) {
    RenderSettings::set_ambientLight(Color(0.1f, 0.1f, 0.1f, 1));
    Quad(MaterialOf("Diffuse", Color::white), {0, 0, 0}, 4);
    Ref<GameObject> sun = GameObject::Create("Sun");
    Ref<Light> light = sun->AddComponent<Light>();
    light->set_type(LightType::Directional);
    light->set_intensity(0.8f);
    struct Case {
        const char* name;
        Vector3 euler;  // of the light; it shines along its forward
        int low, high;  // brightness of the face (0..765)
    } cases[] = {
        {"shining onto the face", {0, 0, 0}, 3 * 229 - 6, 3 * 230 + 6},         // 0.1 + 0.8
        {"at 60 degrees", {0, 60, 0}, 3 * 127 - 6, 3 * 128 + 6},                // 0.1 + 0.4
        {"from behind the face", {0, 180, 0}, 3 * 25 - 6, 3 * 26 + 6},          // ambient alone
    };
    for (const Case& k : cases) {
        sun->transform()->set_eulerAngles(k.euler);
        const int b = Brightness(At(Picture(), 0, 0));
        EXPECT_GE(b, k.low) << k.name;
        EXPECT_LE(b, k.high) << k.name;
    }
    // An unlit shader ignores the light.
    Quad(MaterialOf("Unlit/Color", Color::white), {0, 0, -1}, 1);
    EXPECT_EQ(At(Picture(), 0, 0), Color32(255, 255, 255, 255));
}

TEST_F(SideViewPictureTest, APointLightLightsWithinItsRangeOnly) {
    RenderSettings::set_ambientLight(Color::black);
    // A wide quad of many vertices, so that per-vertex light shows where the lamp is.
    Ref<GameObject> ground = GameObject::CreatePrimitive(PrimitiveType::Plane);
    if (auto collider = ground->GetComponent("Collider")) Object::DestroyImmediate(collider);
    ground->transform()->set_eulerAngles({-90, 0, 0});  // facing the camera
    ground->GetComponent<Renderer>()->set_sharedMaterial(MaterialOf("Diffuse", Color::white));
    Ref<GameObject> lamp = GameObject::Create("Lamp");
    lamp->transform()->set_position({-3, 0, -1});
    Ref<Light> light = lamp->AddComponent<Light>();
    light->set_type(LightType::Point);
    light->set_range(3.0f);
    const SideView::Image& img = Picture();
    EXPECT_GT(Brightness(At(img, -3, 0)), 150) << "under the lamp";
    EXPECT_EQ(Brightness(At(img, 3, 0)), 0) << "out of its range";
}

TEST_F(SideViewPictureTest, FogDrawsAFarObjectTowardTheFogColour) {
    camera->set_orthographic(false);
    camera->set_fieldOfView(60.0f);
    camera->set_farClipPlane(200.0f);
    // The same white square near and far, side by side on the screen, lit by a white ambient.
    RenderSettings::set_ambientLight(Color::white);
    Quad(MaterialOf("Diffuse", Color::white), {-1.5f, 0, 0}, 2);
    Quad(MaterialOf("Diffuse", Color::white), {15, 0, 90}, 20);
    const Color fog(0.2f, 0.3f, 0.4f, 1);
    RenderSettings::set_fogColor(fog);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogStartDistance(5.0f);
    RenderSettings::set_fogEndDistance(110.0f);
    // The near one 10 in front of the camera, the far one 100.
    const auto near = [](const SideView::Image& img) { return img.GetPixel(35, 50); };
    const auto far = [](const SideView::Image& img) { return img.GetPixel(58, 50); };
    RenderSettings::set_fog(false);
    EXPECT_EQ(near(Picture()), Color32(255, 255, 255, 255));
    EXPECT_EQ(far(Picture()), Color32(255, 255, 255, 255));
    RenderSettings::set_fog(true);
    const SideView::Image& img = Picture();
    // Linear: the surface keeps (end - d) / (end - start) of its colour.
    const auto expected = [&](float d) {
        const float keep = (110.0f - d) / 105.0f;
        return Color32(Color::Lerp(fog, Color::white, keep));
    };
    const auto close = [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    };
    EXPECT_TRUE(close(near(img), expected(10.0f))) << near(img).ToString();
    EXPECT_TRUE(close(far(img), expected(100.0f))) << far(img).ToString();
    // Flat overlay colours (unlit) stay as they are.
    Quad(MaterialOf("Unlit/Color", Color::white), {15, 0, 89}, 20);
    EXPECT_EQ(far(Picture()), Color32(255, 255, 255, 255));
}

TEST_F(SideViewPictureTest, ATexturedQuadShowsItsTextureAtKnownPixels) {
    Ref<Texture2D> texture = Object::CreateObject<Texture2D>(2, 2);
    texture->set_filterMode(FilterMode::Point);
    texture->SetPixel(0, 0, Color::red);    // bottom left
    texture->SetPixel(1, 0, Color::green);  // bottom right
    texture->SetPixel(0, 1, Color::blue);   // top left
    texture->SetPixel(1, 1, Color::white);  // top right
    texture->Apply();
    Ref<Material> m = MaterialOf("Unlit/Texture", Color::white);
    m->set_mainTexture(texture);
    Quad(m, {0, 0, 0}, 4);
    struct Case {
        const char* name;
        Vector2 scale, offset;
        Color32 bottomLeft, bottomRight, topLeft, topRight;
    } cases[] = {
        {"as it is", {1, 1}, {0, 0}, Color32(Color::red), Color32(Color::green), Color32(Color::blue), Color32(Color::white)},
        {"shifted half across", {1, 1}, {0.5f, 0}, Color32(Color::green), Color32(Color::red), Color32(Color::white),
         Color32(Color::blue)},
        {"twice over", {2, 2}, {0, 0}, Color32(Color::red), Color32(Color::red), Color32(Color::red), Color32(Color::red)},
    };
    for (const Case& k : cases) {
        m->set_mainTextureScale(k.scale);
        m->set_mainTextureOffset(k.offset);
        const SideView::Image& img = Picture();
        // Probes a quarter of a unit in from each corner of the 4 x 4 quad (at 0.25 of its
        // texture coordinates the doubled texture is still in its first texel).
        EXPECT_EQ(At(img, -1.9f, -1.9f), k.bottomLeft) << k.name;
        EXPECT_EQ(At(img, 0.1f, -1.9f), k.bottomRight) << k.name;
        EXPECT_EQ(At(img, -1.9f, 0.1f), k.topLeft) << k.name;
        EXPECT_EQ(At(img, 0.1f, 0.1f), k.topRight) << k.name;
    }
    // Pixels written later show in the next picture.
    texture->SetPixel(0, 0, Color::black);
    texture->Apply();
    m->set_mainTextureScale({1, 1});
    m->set_mainTextureOffset({0, 0});
    EXPECT_EQ(At(Picture(), -1.5f, -1.5f), Color32(0, 0, 0, 255));
}

TEST_F(SideViewPictureTest, DepthAndTheRenderQueueDecideWhatShows) {
    const Color32 red(255, 0, 0, 255);
    // A half-transparent blue square made first, in front; an opaque red one behind it, and a
    // green one behind the red. The queue draws the opaque ones first, the depth test hides
    // the green, and the blue blends over the red.
    Quad(MaterialOf("Sprites/Default", Color(0, 0, 1, 0.5f)), {0, 0, -1}, 2);
    Quad(MaterialOf("Unlit/Color", Color::red), {0, 0, 0}, 4);
    Quad(MaterialOf("Unlit/Color", Color::green), {1, 1, 1}, 4);
    const SideView::Image& img = Picture();
    EXPECT_EQ(At(img, 1.5f, -0.5f), red) << "the red square covers the green one behind it";
    EXPECT_EQ(At(img, 2.5f, 2.5f), Color32(0, 255, 0, 255)) << "where only the green one is";
    const Color32 blended = At(img, 0, 0);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_EQ(blended.g, 0);
    EXPECT_NEAR(blended.b, 128, 2);
    EXPECT_EQ(At(img, 0, 1.5f), red) << "outside the blue square";
}

TEST_F(SideViewPictureTest, ACamerasTargetTextureHoldsThePictureOfWhatItSees) {
    constexpr int kOwnLayer = 9;
    camera->set_cullingMask(~(1 << kOwnLayer));
    Ref<GameObject> red = Quad(MaterialOf("Unlit/Color", Color::red), {100, 0, 0}, 4);
    red->set_layer(kOwnLayer);
    Ref<GameObject> eye = GameObject::Create("Texture Camera");
    eye->transform()->set_position({100, 0, -10});
    Ref<Camera> second = eye->AddComponent<Camera>();
    second->set_orthographic(true);
    second->set_orthographicSize(1.0f);  // the quad fills its view
    second->set_cullingMask(1 << kOwnLayer);
    Ref<RenderTexture> target = Object::CreateObject<RenderTexture>(64, 64, 24);
    second->set_targetTexture(target);
    // A quad in the main view shows the texture.
    Ref<Material> screen = MaterialOf("Unlit/Texture", Color::white);
    screen->set_mainTexture(target);
    Quad(screen, {0, 0, 0}, 2);

    const unsigned before = target->pixelVersion();
    const SideView::Image& img = Picture();
    EXPECT_GT(target->pixelVersion(), before);
    ASSERT_TRUE(target->IsCreated());
    int red64 = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) red64 += target->SamplePoint(x, y) == Color::red;
    EXPECT_EQ(red64, 64 * 64);
    EXPECT_EQ(At(img, 0, 0), Color32(255, 0, 0, 255)) << "the main camera shows the texture";
    EXPECT_EQ(At(img, 3, 3), Color32(0, 0, 0, 255));
    // Drawn on its own too.
    target->Fill(Color::clear);
    EXPECT_TRUE(SideView::RenderToTexture(second));
    EXPECT_EQ(target->SamplePoint(32, 32), Color::red);
    EXPECT_FALSE(SideView::RenderToTexture(camera));
    // A frame draws no pixels (headless, nothing draws); a camera rendered by hand, as a
    // reflection camera is, fills its texture.
    target->Fill(Color::clear);
    Step();
    EXPECT_EQ(target->SamplePoint(32, 32), Color::clear);
    second->Render();
    EXPECT_EQ(target->SamplePoint(32, 32), Color::red);
}

TEST_F(SideViewPictureTest, ParticleSpritesShowTheirColourOverLife) {
    Ref<GameObject> go = GameObject::Create("Sparks");
    Ref<ParticleSystem> ps = go->AddComponent<ParticleSystem>();
    go->AddComponent<ParticleSystemRenderer>();
    ps->set_simulationSpace(ParticleSystemSimulationSpace::World);
    Gradient overLife;
    overLife.SetKeys({{Color::red, 0.0f}, {Color::blue, 1.0f}}, {});
    ps->set_colorOverLifetime(overLife);
    ps->set_colorOverLifetimeEnabled(true);
    std::vector<ParticleSystem::Particle> particles(3);
    const float ages[3] = {0.0f, 0.5f, 1.0f};  // share of the life gone
    for (int i = 0; i < 3; ++i) {
        particles[size_t(i)].position = Vector3(-3.0f + 3.0f * float(i), 0, 0);
        particles[size_t(i)].size = 1.0f;
        particles[size_t(i)].startLifetime = 2.0f;
        particles[size_t(i)].lifetime = Mathf::Max(2.0f * (1.0f - ages[i]), 1e-4f);
    }
    ps->SetParticles(particles, 3);
    const SideView::Image& img = Picture();
    EXPECT_EQ(At(img, -3, 0), Color32(255, 0, 0, 255)) << "newborn";
    const Color32 mid = At(img, 0, 0);
    EXPECT_NEAR(mid.r, 128, 2);
    EXPECT_NEAR(mid.b, 128, 2);
    EXPECT_GE(At(img, 3, 0).b, 254) << "about to die";
    EXPECT_LE(At(img, 3, 0).r, 1);
    // Each sprite is its size: a unit square.
    EXPECT_EQ(At(img, -3.4f, 0.4f), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(img, -3.6f, 0), Color32(0, 0, 0, 255));
    // Off, the particles' own colour.
    ps->set_colorOverLifetimeEnabled(false);
    EXPECT_EQ(At(Picture(), 3, 0), Color32(255, 255, 255, 255));
}

TEST_F(SideViewPictureTest, ALineRendererCoversItsWidth) {
    Ref<GameObject> go = GameObject::Create("Rope");
    Ref<LineRenderer> line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->SetWidth(0.2f, 0.2f);
    line->SetColors(Color(1, 1, 0, 1), Color(1, 1, 0, 1));
    const Color32 yellow(255, 255, 0, 255), black(0, 0, 0, 255);
    const SideView::Image& img = Picture();
    // 0.2 units are two pixel rows around y = 0 (rows 49 and 50).
    for (int x : {25, 50, 75}) {
        EXPECT_EQ(img.GetPixel(x, 48), black) << x;
        EXPECT_EQ(img.GetPixel(x, 49), yellow) << x;
        EXPECT_EQ(img.GetPixel(x, 50), yellow) << x;
        EXPECT_EQ(img.GetPixel(x, 51), black) << x;
    }
    EXPECT_EQ(img.GetPixel(85, 49), black) << "past its end";
    // A wider end widens it there.
    line->SetWidth(0.2f, 1.0f);
    const SideView::Image& wide = Picture();
    EXPECT_EQ(wide.GetPixel(78, 46), yellow);
    EXPECT_EQ(wide.GetPixel(22, 46), black);
    // A trail is drawn the same way, its head at the start width.
    Ref<GameObject> mover = GameObject::Create("Mover");
    Ref<TrailRenderer> trail = mover->AddComponent<TrailRenderer>();
    trail->set_startWidth(0.6f);
    trail->set_endWidth(0.6f);
    trail->set_minVertexDistance(0.01f);
    line->set_enabled(false);
    for (float y = -3.0f; y <= 3.0f; y += 1.0f) {
        mover->transform()->set_position({-2, y, 0});
        Step();
    }
    const SideView::Image& trailed = Picture();
    EXPECT_EQ(At(trailed, -2, 0), Color32(255, 255, 255, 255));
    EXPECT_EQ(At(trailed, -2.2f, 1), Color32(255, 255, 255, 255));
    EXPECT_EQ(At(trailed, -2.5f, 1), Color32(0, 0, 0, 255));
}

// The scene pass leaves out a mesh that lies wholly off the picture, judged by the box around
// its vertices as they are: a mesh given false bounds, moved into the view by its vertices
// rather than its transform, or reaching across an edge of the view or the camera's own plane
// still shows.
TEST_F(SideViewPictureTest, AMeshIsLeftOutOnlyWhenItsVerticesLieOffThePicture) {
    const Color32 white(255, 255, 255, 255), black(0, 0, 0, 255);
    const auto shift = [](const Ref<GameObject>& q, float dx) {
        const Ref<Mesh> mesh = q->GetComponent<MeshFilter>()->mesh();
        std::vector<Vector3> vertices = mesh->vertices();
        for (Vector3& v : vertices) v.x += dx;
        mesh->set_vertices(vertices);
        return mesh;
    };
    struct Case {
        const char* name;
        Vector3 position;
        float size, shiftBy;  // the vertices moved along x in the mesh's own units
        bool falseBounds;     // the mesh's bounds set far off the picture
        float probeX;
    } cases[] = {
        {"in the middle", {0, 0, 0}, 2, 0, false, 0},
        {"in the middle, its bounds set far off", {0, 0, 0}, 2, 0, true, 0},
        {"across the right edge", {4.8f, 0, 0}, 1, 0, false, 4.5f},
        {"placed off the picture, its vertices reaching back into it", {20, 0, 0}, 1, -20, true, 0},
    };
    for (const Case& k : cases) {
        const Ref<GameObject> q = Quad(MaterialOf("Unlit/Color", Color::white), k.position, k.size);
        if (k.shiftBy != 0.0f) shift(q, k.shiftBy);
        if (k.falseBounds) q->GetComponent<MeshFilter>()->mesh()->set_bounds(Bounds({1000, 1000, 0}, Vector3::one));
        EXPECT_EQ(Probe(k.probeX, 0), white) << k.name;
        Object::DestroyImmediate(q);
    }
    // Vertices changed after a picture: the box follows them off the picture and back.
    const Ref<GameObject> q = Quad(MaterialOf("Unlit/Color", Color::white), {0, 0, 0}, 1);
    EXPECT_EQ(Probe(0, 0), white);
    shift(q, 20);
    EXPECT_EQ(Probe(0, 0), black) << "moved off";
    shift(q, -20);
    EXPECT_EQ(Probe(0, 0), white) << "moved back";
    Object::DestroyImmediate(q);
    // In perspective, a floor reaching from in front of the camera to behind it.
    camera->set_orthographic(false);
    camera->set_fieldOfView(60.0f);
    const Ref<GameObject> floor = Quad(MaterialOf("Unlit/Color", Color::white), {0, -1, -10}, 1);
    floor->transform()->set_eulerAngles({90, 0, 0});
    floor->transform()->set_localScale({4, 30, 1});
    const SideView::Image& img = Picture();
    EXPECT_EQ(img.GetPixel(50, 95), white) << "the floor below the camera's view";
    EXPECT_EQ(img.GetPixel(50, 5), black);
}

TEST_F(SideViewPictureTest, TheDebugLayerIsOffUntilSwitchedOn) {
    Quad(MaterialOf("Unlit/Color", Color::gray), {0, 0, 0}, 2);
    GameObject::Create("Marker")->transform()->set_position({3, 3, 0});
    Debug::DrawLine({-4, -3, 0}, {4, -3, 0}, Color::red, 10.0f);
    const auto count = [](const SideView::Image& img, Color32 c) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.GetPixel(x, y) == c;
        return n;
    };
    Step();
    EXPECT_FALSE(SideView::debugLayer());
    EXPECT_EQ(count(Picture(), Color32(Color::red)), 0);
    EXPECT_EQ(count(Picture(), Color32(SideView::kTransformColor)), 0);
    EXPECT_EQ(count(Picture(), Color32(SideView::kRendererColor)), 0);
    SideView::set_debugLayer(true);
    EXPECT_GT(count(Picture(), Color32(Color::red)), 50);
    EXPECT_GT(count(Picture(), Color32(SideView::kTransformColor)), 4);
    EXPECT_GT(count(Picture(), Color32(SideView::kRendererColor)), 20);
    // A new run starts without it.
    player.reset();
    player = std::make_unique<Player>();
    EXPECT_FALSE(SideView::debugLayer());
}

}  // namespace
