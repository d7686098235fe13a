// The outline-glow kit: which objects glow through a camera, and that the side view draws them.
#include "kits/glow/OutlineGlow.h"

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

TEST_F(OutlineGlowTest, TheSideViewDrawsTheOutlines) {
    const SideView::Image plain = SideView::Render(camera, 64, 64);
    effect->set_GlowAmount(1.0f);
    const SideView::Image& glowing = SideView::Render(camera, 64, 64);
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) changed += !(glowing.GetPixel(x, y) == plain.GetPixel(x, y));
    EXPECT_GT(changed, 20);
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
