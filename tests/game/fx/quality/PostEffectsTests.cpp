// The image effects as the side view runs them over a camera's picture: the recorded blits
// (what each draw read and wrote, through which material and pass) and the pixels it leaves.
#include "game/fx/quality/PostEffects.h"

#include <gtest/gtest.h>

#include "QualityTestSupport.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/frontend/OptionPages.h"

namespace {

using namespace game;
using engine::BlitRecord;
using engine::Camera;
using engine::Color32;
using engine::GameObject;
using engine::Graphics;
using engine::Ref;
using engine::RenderTexture;
using engine::SideView;
using qualitytest::QualityTest;

// Each test calls MakeCamera first, which fills both references, then adds one effect to the same
// object. Draw is how a test gets a picture, so the blits it returns and SideView::LastImage
// always describe the latest call.
class PostEffectsTest : public QualityTest {
protected:
    Ref<GameObject> cameraObject;
    Ref<Camera> camera;

    // A white picture to draw over, on a small screen: the frame's own pass runs the effects
    // over a screen-sized picture too.
    void MakeCamera() {
        UseScreen(160, 90, 96.0f);
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        cameraObject->transform()->set_position({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
        // Nothing else is put in view, so each pixel starts as 255, 255, 255. An untouched copy
        // can then be checked exactly, and any darkening comes from the effect.
        camera->set_backgroundColor(engine::Color::white);
    }
    // The blits of one picture of w x h.
    std::vector<BlitRecord> Draw(int w = 81, int h = 61) {
        // Emptying the record before rendering keeps the count to this picture. Without it a
        // second Draw in the same test would also return the first one's blits.
        Graphics::ClearBlits();
        SideView::Render(w, h);
        return Graphics::blits();
    }
    // A plain copy has no material, so its name comes back as an empty string. A comparison then
    // fails with a readable message instead of dereferencing an unset reference.
    static const char* ShaderOf(const BlitRecord& b) {
        return b.material && b.material->shader() ? b.material->shader()->name().c_str() : "";
    }
};

TEST_F(PostEffectsTest, EdgeSmoothingOffInTheOptionsCopiesOnceAndSwitchesItselfOff) {
    MakeCamera();
    const Ref<EdgeSmoothEffect> effect = cameraObject->AddComponent<EdgeSmoothEffect>();
    Step(1);
    std::vector<BlitRecord> blits = Draw();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_STREQ(ShaderOf(blits[0]), "Hidden/EdgeSmooth1") << "mode 1 draws through its own material";
    EXPECT_FLOAT_EQ(blits[0].material->GetFloat("_EdgeSharpness"), 4.0f);
    // No event is raised here, so the effect has to notice the changed option while it draws.
    GraphicsOptionsPage::settings().antiAliasing = false;
    blits = Draw();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_FALSE(blits[0].material.IsSet()) << "a plain copy";
    // The picture that found the option off is still copied through once; only the pictures after
    // it do without the effect altogether.
    EXPECT_FALSE(effect->enabled());
    // This call also renders the picture whose pixel is read next, so that check covers a camera
    // with the effect disabled.
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(SideView::LastImage().GetPixel(0, 0), Color32(255, 255, 255, 255)) << "the picture unchanged";
}

TEST_F(PostEffectsTest, EdgeSmoothingModesDrawThroughTheirMaterialsAndAnUnknownOneIsNotImplemented) {
    MakeCamera();
    const Ref<EdgeSmoothEffect> effect = cameraObject->AddComponent<EdgeSmoothEffect>();
    Step(1);
    struct Case {
        EdgeSmoothMode mode;
        // One entry for each expected blit, so the length is the expected count as well: {0, 2}
        // means two blits, pass 0 and then pass 2.
        std::vector<int> passes;
        const char* shader;
    };
    // Set for the whole table, but it shows only in the Mode6 row, whose second blit uses pass
    // index 2.
    effect->mode6UseThirdPass = true;
    const Case cases[] = {{EdgeSmoothMode::Mode0, {-1}, "Hidden/EdgeSmooth0"},
                          {EdgeSmoothMode::Mode4, {0}, "Hidden/EdgeSmooth4"},
                          {EdgeSmoothMode::Mode5, {-1}, "Hidden/EdgeSmooth5"},
                          {EdgeSmoothMode::Mode6, {0, 2}, "Hidden/EdgeSmooth6"}};
    for (const Case& k : cases) {
        effect->mode = k.mode;
        const std::vector<BlitRecord> blits = Draw();
        // The count is asserted before the loop because the loop indexes k.passes by the number of
        // blits; a surplus blit would read past its end.
        ASSERT_EQ(blits.size(), k.passes.size()) << int(k.mode);
        for (size_t i = 0; i < blits.size(); ++i) {
            EXPECT_EQ(blits[i].pass, k.passes[i]) << int(k.mode);
            EXPECT_STREQ(ShaderOf(blits[i]), k.shader) << int(k.mode);
        }
    }
    // Checked before the test takes two temporaries of its own below, so zero here means the
    // effect gave back what it borrowed in all four modes.
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    // A value with no material of its own: the lookup answers with an unset reference, while
    // drawing with it throws.
    effect->mode = EdgeSmoothMode(7);
    EXPECT_FALSE(effect->GetModeMaterial().IsSet());
    const Ref<RenderTexture> source = RenderTexture::GetTemporary(8, 8);
    const Ref<RenderTexture> dest = RenderTexture::GetTemporary(8, 8);
    // The hook is called directly through its base class rather than by way of Draw, so the
    // exception is caught right at the call that raises it.
    EXPECT_THROW(static_cast<engine::Component&>(*effect).OnRenderImage(source, dest), NotImplementedException);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(dest);
    // A missing shader is an argument error when the materials are made.
    effect->shaderMode3 = Ref<engine::Shader>();
    // The mode is still 7 here, so one missing shader is enough to stop the preparation even when
    // the selected mode does not use it.
    EXPECT_THROW(effect->PrepareResources(), engine::ArgumentNullException);
}

TEST_F(PostEffectsTest, TheGraphicsOptionsEventSwitchesEdgeSmoothingOffForGood) {
    GameRoot::get_Instance();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    MakeCamera();
    const Ref<EdgeSmoothEffect> effect = cameraObject->AddComponent<EdgeSmoothEffect>();
    Step(1);
    EventManager::Raise(GameEventId::GraphicsOptionsApplied);
    // The control case: with the option still on, the same event must leave the effect running.
    EXPECT_TRUE(effect->enabled());
    GraphicsOptionsPage::settings().antiAliasing = false;
    EventManager::Raise(GameEventId::GraphicsOptionsApplied);
    // No picture is drawn in this test, so the event alone has to switch the effect off.
    EXPECT_FALSE(effect->enabled());
    GraphicsOptionsPage::settings().antiAliasing = true;
    EventManager::Raise(GameEventId::GraphicsOptionsApplied);
    EXPECT_FALSE(effect->enabled()) << "its listener went when it switched itself off";
}

TEST_F(PostEffectsTest, TheVignetteWithNothingToDoOnlyCopies) {
    MakeCamera();
    const Ref<VignetteAberrationEffect> effect = cameraObject->AddComponent<VignetteAberrationEffect>();
    effect->blurAmount = 0.0f;
    effect->aberrationMode = 0;
    Step(1);
    const std::vector<BlitRecord> blits = Draw();
    // Even with both parts off one blit is needed, because the effect still has to hand the
    // picture on to its destination.
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_FALSE(blits[0].material.IsSet());
    EXPECT_EQ(SideView::LastImage().GetPixel(0, 0), Color32(255, 255, 255, 255));
}

TEST_F(PostEffectsTest, TheBlurredBorderWorksAtTheDownsampledSize) {
    MakeCamera();
    const Ref<VignetteAberrationEffect> effect = cameraObject->AddComponent<VignetteAberrationEffect>();
    effect->blurAmount = 0.5f;
    effect->aberrationMode = 0;
    Step(1);
    struct Case {
        int exponent, width, height;
    };
    // Each exponent halves the size once more and rounds down. The odd 81 x 61 shows the rounding:
    // 81 / 2 gives 40 and 61 / 2 gives 30, then 81 / 4 gives 20 and 61 / 4 gives 15. Exponent 0
    // still makes the downsample blit, at full size.
    for (const Case& k : {Case{0, 81, 61}, Case{1, 40, 30}, Case{2, 20, 15}}) {
        effect->downsampleExponent = k.exponent;
        const std::vector<BlitRecord> blits = Draw(81, 61);
        // Downsample, two iterations of two steps, the vignette.
        ASSERT_EQ(blits.size(), 6u) << k.exponent;
        EXPECT_STREQ(ShaderOf(blits[0]), "Hidden/ChromaticAberration");
        EXPECT_EQ(blits[0].pass, 0);
        EXPECT_EQ(blits[0].destination->width(), k.width) << k.exponent;
        EXPECT_EQ(blits[0].destination->height(), k.height) << k.exponent;
        EXPECT_STREQ(ShaderOf(blits[1]), "Hidden/SeparableBlur");
        EXPECT_EQ(blits[5].pass, VignetteAberrationEffect::vignettePassBlur);
        // Blits 1 to 4 are the blur steps, so the vignette must read the target of the last one;
        // an earlier target would hold a half-finished blur.
        EXPECT_TRUE(blits[5].material->GetTexture("_VignetteTex") == blits[4].destination);
    }
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    // What the player sees: the centre as drawn, the corners darkened.
    const SideView::Image& img = SideView::LastImage();
    // The image is from the last case, exponent 2. In 81 x 61 pixels (40, 30) is the exact middle,
    // and (0, 0) and (80, 60) are opposite corners.
    EXPECT_EQ(img.GetPixel(40, 30), Color32(255, 255, 255, 255));
    EXPECT_LT(img.GetPixel(0, 0).r, 200);
    EXPECT_LT(img.GetPixel(80, 60).r, 200);
}

TEST_F(PostEffectsTest, WithoutIterationsTheVignetteReadsTheUnblurredSmallPicture) {
    MakeCamera();
    const Ref<VignetteAberrationEffect> effect = cameraObject->AddComponent<VignetteAberrationEffect>();
    effect->blurAmount = 0.5f;
    effect->blurIterations = 0;
    effect->aberrationMode = 0;
    Step(1);
    const std::vector<BlitRecord> blits = Draw();
    // Downsample and vignette remain: 1 + 0 * 2 + 1 = 2 blits.
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_TRUE(blits[1].material->GetTexture("_VignetteTex") == blits[0].destination);
}

TEST_F(PostEffectsTest, TheColourFringeReadsThePrepassAndGuardsItsLuminance) {
    MakeCamera();
    const Ref<VignetteAberrationEffect> effect = cameraObject->AddComponent<VignetteAberrationEffect>();
    // Having an overlay texture is what makes the prepass run in this test; clearing it further
    // down leaves the fringe blit alone.
    effect->overlayTexture = engine::Object::CreateObject<engine::Texture2D>(4, 4);
    effect->aberrationMode = 2;
    effect->luminanceFactor = 0.0f;
    Step(1);
    const std::vector<BlitRecord> blits = Draw();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].pass, VignetteAberrationEffect::vignettePassOverlay);
    EXPECT_TRUE(blits[1].source == blits[0].destination) << "the fringe reads the prepass";
    EXPECT_EQ(blits[1].pass, 2);
    // The fringe samples beside each pixel. With a repeating texture, samples beyond the border
    // would bring in colour from the opposite edge.
    EXPECT_EQ(blits[1].source->wrapMode(), engine::TextureWrapMode::Clamp);
    // A factor of 0 would divide by zero. The smallest normal float stands in as the divisor,
    // which gives about 8.5e37, large but still finite.
    EXPECT_FLOAT_EQ(blits[1].material->GetFloat("_Luminance"), 1.0f / 1.1754944e-38f);
    const engine::Vector4 distance = blits[1].material->GetVector("_BlurDistance");
    EXPECT_FLOAT_EQ(distance.x, -2.5f);
    EXPECT_FLOAT_EQ(distance.y, 2.5f);
    // Without a prepass the fringe reads the camera's picture.
    effect->overlayTexture = Ref<engine::Texture>();
    effect->aberrationMode = 1;
    const std::vector<BlitRecord> plain = Draw();
    ASSERT_EQ(plain.size(), 1u);
    // The fringe's pass follows aberrationMode: 2 drew with pass 2 above, 1 draws with pass 1
    // here.
    EXPECT_EQ(plain[0].pass, 1);
}

TEST_F(PostEffectsTest, AnUnsupportedDeviceSwitchesTheEffectOff) {
    MakeCamera();
    engine::DeviceProfile p;
    p.screenWidth = 160;
    p.screenHeight = 90;
    p.supportsImageEffects = false;
    // The profile must be in place before the step in which the effect checks the device. It is
    // set as a whole, so it repeats the 160 x 90 screen from MakeCamera.
    engine::SystemInfo::SetProfile(p);
    const Ref<VignetteAberrationEffect> effect = cameraObject->AddComponent<VignetteAberrationEffect>();
    Step(1);
    EXPECT_FALSE(effect->enabled());
    EXPECT_FALSE(effect->supported);
    // Support for depth marks the camera's depth texture.
    engine::SystemInfo::ResetForTests();
    // This is the camera that VerifySupport marks, so it is set before the direct call. The call
    // answers true although the earlier check on the other profile failed.
    effect->effectCamera = camera;
    EXPECT_TRUE(effect->VerifySupport(true));
    EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::Depth);
}

}  // namespace
