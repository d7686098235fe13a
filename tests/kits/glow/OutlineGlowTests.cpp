// The outline-glow kit: which objects glow through a camera, and that the side view draws them.
#include "kits/glow/OutlineGlow.h"

#include <cmath>
#include <cstdlib>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace engine;
using kits::glow::CollectOutlines;
using kits::glow::OutlineGlowEffect;
using kits::glow::OutlineGlowRenderer;

namespace {

// A main camera at z = -10 with the glow effect, and a glowing cube whose renderer sits on a
// child object.
class OutlineGlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const Ref<GameObject> camGo = GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        effect = camGo->AddComponent<OutlineGlowEffect>();
        character = GameObject::Create("Character");
        const Ref<GameObject> body = GameObject::CreatePrimitive(PrimitiveType::Cube);
        if (auto collider = body->GetComponent("Collider")) Object::DestroyImmediate(collider);
        body->transform()->SetParent(character->transform());
        glow = character->AddComponent<OutlineGlowRenderer>();
        Step();
    }
    Ref<Camera> camera;
    Ref<OutlineGlowEffect> effect;
    Ref<GameObject> character;
    Ref<OutlineGlowRenderer> glow;
};

TEST_F(OutlineGlowTest, AnEnabledRendererGlowsByTheCamerasAmount) {
    EXPECT_TRUE(CollectOutlines().empty());  // amount 0
    effect->set_GlowAmount(0.5f);
    auto outlines = CollectOutlines();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_TRUE(outlines[0].object.SameHandle(character));
    EXPECT_FLOAT_EQ(outlines[0].color.a, 0.5f);
    EXPECT_EQ(outlines[0].bounds.size(), Vector3(1, 1, 1));
    effect->set_GlowAmount(3.0f);  // clamped
    EXPECT_FLOAT_EQ(CollectOutlines()[0].color.a, 1.0f);

    glow->set_enabled(false);
    EXPECT_TRUE(CollectOutlines().empty());
    glow->set_enabled(true);
    effect->set_enabled(false);
    EXPECT_TRUE(CollectOutlines().empty());
    effect->set_enabled(true);
    character->GetComponentInChildren<Renderer>()->set_enabled(false);  // nothing drawn, nothing to outline
    EXPECT_TRUE(CollectOutlines().empty());
    character->GetComponentInChildren<Renderer>()->set_enabled(true);
    character->SetActive(false);
    EXPECT_TRUE(CollectOutlines().empty());
}

// The glow reads as a light on the object: the object's own middle is lit in the glow's colour,
// and the light fades smoothly outwards, with no line round the object's box.
TEST_F(OutlineGlowTest, TheSideViewDrawsASoftGlowOverTheObject) {
    camera->transform()->set_position({0, 0, -4});
    constexpr int kSize = 128;
    const SideView::Image plain = SideView::Render(camera, kSize, kSize);
    effect->set_GlowAmount(1.0f);
    const SideView::Image& glowing = SideView::Render(camera, kSize, kSize);
    // How much of the glow's colour a pixel took (0 none .. 1 all), whatever lay under it: read
    // on the channel where the glow differs most from the plain pixel.
    const Color32 tint(glow->glowColor);
    auto lit = [&](int x, int y) {
        const Color32 a = plain.GetPixel(x, y), b = glowing.GetPixel(x, y);
        const int under[3] = {a.r, a.g, a.b}, over[3] = {b.r, b.g, b.b}, colour[3] = {tint.r, tint.g, tint.b};
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (std::abs(colour[k] - under[k]) > std::abs(colour[best] - under[best])) best = k;
        if (std::abs(colour[best] - under[best]) < 40) return 0.0f;
        return float(over[best] - under[best]) / float(colour[best] - under[best]);
    };
    // The cube's picture: 1 unit at 4 units through a 60 degree view.
    const float half = 0.5f / (4.0f * std::tan(30.0f * Mathf::Deg2Rad)) * kSize * 0.5f;
    const int c = kSize / 2;
    EXPECT_GT(lit(c, c), 0.15f) << "the object's middle glows";
    const float nearEdge = lit(c + int(half * 1.1f), c), beyond = lit(c + int(half * 1.4f), c);
    EXPECT_GT(nearEdge, 0.05f) << "just outside the object";
    EXPECT_GT(beyond, 0.0f);
    EXPECT_GT(nearEdge, beyond) << "fading outwards";
    EXPECT_EQ(lit(2, 2), 0.0f) << "far from the object nothing";
    // No ring: along a row from the middle outwards the light never rises again.
    float previous = lit(c, c);
    for (int x = c + 1; x < kSize; ++x) {
        const float now = lit(x, c);
        EXPECT_LE(now, previous + 0.05f) << "at x " << x;
        previous = now;
    }
}

TEST_F(OutlineGlowTest, TheDepthTextureComponentMarksItsCameraWhileEnabled) {
    ASSERT_EQ(camera->depthTextureMode(), DepthTextureMode::None);
    const Ref<kits::glow::OutlineGlowDepthTexture> depth =
        camera->gameObject()->AddComponent<kits::glow::OutlineGlowDepthTexture>();
    EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::Depth);
    depth->set_enabled(false);
    EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::None);
    depth->set_enabled(true);
    Object::DestroyImmediate(depth);
    EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::None) << "gone, the camera stops";
}

}  // namespace
