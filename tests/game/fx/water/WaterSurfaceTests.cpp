// The tiled water: one reflection per camera per frame whatever the tiles, the shader's level of
// detail, the keywords, where tiles find their components, and the texture's size.
#include "game/fx/water/WaterSurface.h"

#include <gtest/gtest.h>

#include "WaterTestSupport.h"
#include "engine/object/Layers.h"

namespace {

using namespace game;
using watertest::WaterTest;

class WaterSurfaceTest : public WaterTest {
protected:
    // The water object (surface and reflection) with `tiles` child tiles on the water layer.
    Ref<GameObject> MakeSurface(int tiles) {
        // The surface, the reflection and the tiles share one material, so whatever the water code
        // writes for its shader can be read back from `material`.
        const Ref<GameObject> root = GameObject::Create("Lake");
        material = Object::CreateObject<Material>(WaterShader(ReflectiveWaterBase::kModeReflective));
        root->AddComponent<WaterSurface>()->sharedMaterial = material;
        reflection = root->AddComponent<WaterPlaneReflection>();
        // -1 sets every layer bit, the tiles' own layer included. The culling mask check in the
        // first test therefore shows that the reflection itself leaves the water layer out.
        reflection->reflectionMask = -1;
        for (int i = 0; i < tiles; ++i) {
            const Ref<GameObject> tile = GameObject::CreatePrimitive(PrimitiveType::Plane);
            if (auto collider = tile->GetComponent("Collider")) Object::DestroyImmediate(collider);
            tile->set_name("Tile " + std::to_string(i));
            tile->set_layer(LayerMask::NameToLayer("Water"));
            tile->transform()->SetParent(root->transform());
            // The tiles lie side by side along x: tile 0 is centred at -5 and tile 1 at 5, with
            // the 10-unit planes touching at x = 0.
            tile->transform()->set_position(Vector3(float(i) * 10.0f - 5.0f, 0, 5));
            tile->GetComponent<Renderer>()->set_sharedMaterial(material);
            // Added after SetParent, because a tile that has a parent takes its surface and
            // reflection from that parent.
            tile->AddComponent<WaterSurfaceTile>();
        }
        return root;
    }
    Ref<Material> material;
    Ref<WaterPlaneReflection> reflection;
};

TEST_F(WaterSurfaceTest, OneReflectionPerCameraPerFrameWhateverTheTiles) {
    MakeSurface(2);
    Step();
    EXPECT_EQ(reflection->get_RenderCount(), 1) << "two tiles, one camera";
    ASSERT_TRUE(reflection->reflectionCamera);
    EXPECT_EQ(reflection->reflectionCamera->renderCount(), 1);
    // The shared material must show the very texture the reflection camera draws into, not a copy.
    EXPECT_EQ(material->GetTexture("_ReflectionTex"), reflection->reflectionCamera->targetTexture());
    Step();
    EXPECT_EQ(reflection->get_RenderCount(), 2) << "again the next frame";
    // A second camera renders the one reflection camera again.
    MakeCamera("Second", Vector3(1, 3, -9));
    Step();
    // Two cameras now add two renders in one frame, 2 + 2 = 4, and the single reflection camera
    // serves both of them.
    EXPECT_EQ(reflection->get_RenderCount(), 4);
    EXPECT_EQ(reflection->reflectionCamera->renderCount(), 4);
    // The reflection camera stays disabled, so its count grows only by the renders requested of it
    // and not by the frame's ordinary camera pass.
    EXPECT_FALSE(reflection->reflectionCamera->enabled());
    EXPECT_EQ(reflection->reflectionCamera->cullingMask() & (1 << 4), 0) << "it never draws the tiles";
}

TEST_F(WaterSurfaceTest, TheTextureIsHalfTheFirstCamerasPixelSize) {
    MakeSurface(1);
    Step();
    const Ref<RenderTexture> t = reflection->reflectionCamera->targetTexture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), Screen::width() / 2);
    EXPECT_EQ(t->height(), Screen::height() / 2);
    EXPECT_EQ(t->depth(), 24);
    EXPECT_EQ(reflection->reflectionCamera->gameObject()->name(), "Lake reflection for Main Camera");
    // The size stays with the first camera's.
    camera->set_rect(Rect(0, 0, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(reflection->reflectionCamera->targetTexture(), t);
}

TEST_F(WaterSurfaceTest, QualityGivesTheLevelOfDetail) {
    const Ref<GameObject> root = MakeSurface(1);
    struct Case {
        int quality, lod;
    } cases[] = {{2, 501}, {1, 301}, {0, 201}, {-1, 201}, {7, 501}};
    for (const Case& k : cases) {
        root->GetComponent<WaterSurface>()->quality = k.quality;
        // Assigning the quality is not enough by itself in this check: a frame runs before the
        // shader's level of detail is read.
        Step();
        EXPECT_EQ(material->shader()->maximumLOD(), k.lod) << k.quality;
    }
}

TEST_F(WaterSurfaceTest, EdgeBlendingNeedsDepthTexturesAndAsksTheCamerasForThem) {
    const Ref<GameObject> root = MakeSurface(1);
    Step();
    EXPECT_TRUE(Shader::IsKeywordEnabled(WaterSurface::kEdgeBlendOnKeyword));
    EXPECT_FALSE(Shader::IsKeywordEnabled(WaterSurface::kEdgeBlendOffKeyword));
    // The mode is a set of flags, so only its lowest bit is tested and other bits may be set as
    // well.
    EXPECT_EQ(int(camera->depthTextureMode()) & 1, 1);
    DeviceProfile p;
    p.supportsDepthRenderTextures = false;
    SystemInfo::SetProfile(p);
    // The missing support is noticed during a frame. The component then clears its own edgeBlend
    // field and swaps the two keywords.
    Step();
    EXPECT_FALSE(root->GetComponent<WaterSurface>()->edgeBlend);
    EXPECT_TRUE(Shader::IsKeywordEnabled(WaterSurface::kEdgeBlendOffKeyword));
    // Depth textures are supported again from here, but the cleared field is not set back, so the
    // next frame leaves edge blending off.
    SystemInfo::ResetForTests();
    Step();
    EXPECT_FALSE(root->GetComponent<WaterSurface>()->edgeBlend) << "off for good";
}

TEST_F(WaterSurfaceTest, EnablingTheReflectionSwitchesItsKeywordOn) {
    MakeSurface(1);
    // No frame has run yet: adding the component is enough to switch the keywords. The two are
    // kept opposite, and disabling the reflection swaps them at once.
    EXPECT_TRUE(Shader::IsKeywordEnabled(ReflectiveWaterBase::kReflectionKeyword));
    EXPECT_FALSE(Shader::IsKeywordEnabled(ReflectiveWaterBase::kPlainKeyword));
    reflection->set_enabled(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled(ReflectiveWaterBase::kReflectionKeyword));
    EXPECT_TRUE(Shader::IsKeywordEnabled(ReflectiveWaterBase::kPlainKeyword));
}

TEST_F(WaterSurfaceTest, ATileWithAParentLooksOnlyThere) {
    const Ref<GameObject> root = MakeSurface(1);
    const Ref<WaterSurfaceTile> child = root->transform()->GetChild(0)->GetComponent<WaterSurfaceTile>();
    // Components on the child itself are not looked at.
    child->gameObject()->AddComponent<WaterSurface>();
    // A lone tile finds its own.
    const Ref<GameObject> lone = GameObject::Create("Lone");
    const Ref<WaterSurface> loneSurface = lone->AddComponent<WaterSurface>();
    const Ref<WaterSurfaceTile> loneTile = lone->AddComponent<WaterSurfaceTile>();
    Step();
    // The child carries a WaterSurface of its own by now, so this match proves that the parent's
    // was chosen and not merely the nearest one.
    EXPECT_EQ(child->surface, root->GetComponent<WaterSurface>());
    EXPECT_EQ(child->planeReflection, reflection);
    EXPECT_EQ(loneTile->surface, loneSurface);
    // The lone object has no reflection component, and the lake's must not be picked up in its
    // place.
    EXPECT_FALSE(loneTile->planeReflection.IsSet());
}

TEST_F(WaterSurfaceTest, TheDisplacementToggleFollowsItsOwnEnabledState) {
    const Ref<GameObject> go = GameObject::Create("Waves");
    // The object is inactive while the toggle is added and disabled. Otherwise the toggle would
    // wake enabled, and the case of waking in the disabled state would not be reached.
    go->SetActive(false);
    const Ref<WaveDisplacementToggle> toggle = go->AddComponent<WaveDisplacementToggle>();
    toggle->set_enabled(false);
    // Keywords are global, so the "on" keyword is set by hand to show that waking disabled really
    // clears it.
    Shader::EnableKeyword(WaveDisplacementToggle::kDisplacementOnKeyword);
    go->SetActive(true);  // awakes disabled
    EXPECT_TRUE(Shader::IsKeywordEnabled(WaveDisplacementToggle::kDisplacementOffKeyword));
    EXPECT_FALSE(Shader::IsKeywordEnabled(WaveDisplacementToggle::kDisplacementOnKeyword));
    toggle->set_enabled(true);
    EXPECT_TRUE(Shader::IsKeywordEnabled(WaveDisplacementToggle::kDisplacementOnKeyword));
    EXPECT_FALSE(Shader::IsKeywordEnabled(WaveDisplacementToggle::kDisplacementOffKeyword));
}

TEST_F(WaterSurfaceTest, TheSpecularLightFeedsItsForwardAndTheMeshCacheRestores) {
    // No tiles are needed here: the light component sits on the root and writes to the surface's
    // shared material.
    const Ref<GameObject> root = MakeSurface(0);
    const Ref<GameObject> sun = GameObject::Create("Sun");
    // A quarter turn about x points the light's forward axis straight down, which gives y = -1 in
    // the shader vector. The w of 0 marks a direction rather than a point.
    sun->transform()->set_eulerAngles(Vector3(90, 0, 0));
    root->AddComponent<WaterSpecularLight>()->specularLight = sun->transform();
    Step();
    const Vector4 d = material->GetVector(WaterSpecularLight::kLightDirection);
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
    EXPECT_EQ(d.w, 0.0f);

    // Works on a copy, because the primitive quad is shared and the edits below would otherwise
    // change it for everyone.
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>(*Mesh::GetPrimitiveMesh(PrimitiveType::Quad));
    // The cache has to be built before the mesh is changed, since Apply writes back what the cache
    // holds.
    WaterMeshCache cache(mesh);
    const std::vector<Vector3> before = mesh->vertices();
    std::vector<Vector3> moved = before;
    for (Vector3& v : moved) v.y += 1.0f;
    mesh->set_vertices(moved);
    mesh->set_normals(std::vector<Vector3>(moved.size(), Vector3::right));
    cache.Apply();
    EXPECT_EQ(mesh->vertices(), before);
    EXPECT_EQ(mesh->normals(), cache.normals);
}

}  // namespace
