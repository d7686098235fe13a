// The reflective waters: modes, pass cameras and textures per rendering camera, the pass flag,
// the light settings around a pass, release, and the wave scroll of both kinds.
#include "game/fx/water/ReflectiveWater.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WaterTestSupport.h"
#include "engine/object/Layers.h"
#include "engine/render/SideView.h"
#include "engine/scene/Time.h"
#include "game/fx/water/VariableSpeedReflectiveWater.h"

namespace {

using namespace game;
using watertest::WaterTest;

using Mode = WaterRenderMode;

// Keywords are global to all shaders and not kept per material, so the answer reflects whichever
// water set them last.
bool Keyword(const char* k) { return Shader::IsKeywordEnabled(k); }

// Records the quality settings while the camera it sits on renders.
class PassSettingsProbe : public MonoBehaviour {
    ENGINE_COMPONENT(PassSettingsProbe, MonoBehaviour)
public:
    // The starting values of -1 cannot come from a real pass, so a probe that was not called fails
    // the comparisons instead of passing by chance.
    int lights = -1;
    float shadows = -1.0f;
    bool revertedCulling = false;

protected:
    // Runs after the water has changed the settings and before it puts them back, the only moment
    // at which the values of the pass can be seen.
    void OnPreRender() override {
        lights = QualitySettings::pixelLightCount();
        shadows = QualitySettings::shadowDistance();
        revertedCulling = GL::revertBackfacing();
    }
};

// The base fixture supplies the main camera, the stepping and the helpers that make a water and
// find its material.
class ReflectiveWaterTest : public WaterTest {};

TEST_F(ReflectiveWaterTest, TheEffectiveModeIsTheSmallerOfTheRequestedAndTheSupported) {
    // The modes are ordered Plain, Reflection, ReflectionAndRefraction. The shader's tag sets what
    // is supported, and an unknown or empty tag supports Plain only. A reflective tag with both
    // requested gives Reflection; a refractive tag with only Reflection requested gives Reflection
    // too. Without render textures even the refractive tag falls back to Plain.
    struct Case {
        const char* tag;
        bool renderTextures;
        Mode requested, supported, effective;
    } cases[] = {
        {ReflectiveWaterBase::kModeRefractive, true, Mode::ReflectionAndRefraction, Mode::ReflectionAndRefraction,
         Mode::ReflectionAndRefraction},
        {ReflectiveWaterBase::kModeReflective, true, Mode::ReflectionAndRefraction, Mode::Reflection, Mode::Reflection},
        {ReflectiveWaterBase::kModeRefractive, true, Mode::Reflection, Mode::ReflectionAndRefraction, Mode::Reflection},
        {"", true, Mode::ReflectionAndRefraction, Mode::Plain, Mode::Plain},
        {"Other", true, Mode::Reflection, Mode::Plain, Mode::Plain},
        {ReflectiveWaterBase::kModeRefractive, false, Mode::ReflectionAndRefraction, Mode::Plain, Mode::Plain},
    };
    for (const Case& k : cases) {
        DeviceProfile p;
        p.supportsRenderTextures = k.renderTextures;
        // The device profile is set before the water is made, so the water meets the case's
        // capabilities from its first frame.
        SystemInfo::SetProfile(p);
        const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero, k.tag);
        water->renderMode = k.requested;
        Step();
        EXPECT_EQ(water->supportedMode, k.supported) << k.tag << " " << int(k.requested);
        EXPECT_EQ(water->GetEffectiveMode(), k.effective) << k.tag << " " << int(k.requested);
        // The textures follow the effective mode, not the requested one: Plain makes none,
        // Reflection makes one and the full mode makes both.
        EXPECT_EQ(water->reflectionTexture.IsSet(), k.effective != Mode::Plain) << k.tag;
        EXPECT_EQ(water->refractionTexture.IsSet(), k.effective == Mode::ReflectionAndRefraction) << k.tag;
        // The keyword of the mode in force, and only it.
        EXPECT_EQ(Keyword(ReflectiveWaterBase::kPlainKeyword), k.effective == Mode::Plain) << k.tag;
        EXPECT_EQ(Keyword(ReflectiveWaterBase::kReflectionKeyword), k.effective == Mode::Reflection) << k.tag;
        EXPECT_EQ(Keyword(ReflectiveWaterBase::kRefractionKeyword), k.effective == Mode::ReflectionAndRefraction) << k.tag;
        // Two waters alive at once would both write the global keywords, so this one goes before
        // the next case makes its own.
        Object::DestroyImmediate(water->gameObject());
    }
}

TEST_F(ReflectiveWaterTest, ReflectionModeMakesNoRefractionAndHandsTheTextureToTheMaterial) {
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    water->renderMode = Mode::Reflection;
    Step();
    // An assertion that stops the test, because the lines below take the first map entry and an
    // empty map has none.
    ASSERT_EQ(water->reflectionCameras.size(), 1u);
    EXPECT_TRUE(water->refractionCameras.empty());
    EXPECT_FALSE(water->refractionTexture.IsSet());
    // The map's key is the camera that renders the scene, and its value is the pass camera made
    // for it.
    const Ref<Camera> pass = water->reflectionCameras.begin()->second;
    EXPECT_TRUE(water->reflectionCameras.begin()->first.SameHandle(camera));
    EXPECT_FALSE(pass->enabled()) << "rendered by hand only";
    EXPECT_EQ(pass->targetTexture(), water->reflectionTexture);
    // One frame with one rendering camera means exactly one pass.
    EXPECT_EQ(pass->renderCount(), 1);
    EXPECT_EQ(water->reflectionTexture->width(), 256);
    EXPECT_EQ(water->reflectionTexture->depth(), 16);
    EXPECT_TRUE(water->reflectionTexture->isPowerOfTwo());
    EXPECT_EQ(MaterialOf(*water)->GetTexture(ReflectiveWaterBase::kReflectionTexture), water->reflectionTexture);
    EXPECT_FALSE(MaterialOf(*water)->GetTexture(ReflectiveWaterBase::kRefractionTexture).IsSet());
    EXPECT_TRUE(pass->GetComponent<FlareLayer>());
    EXPECT_TRUE(pass->GetComponent<Skybox>());
    EXPECT_EQ(int(pass->gameObject()->hideFlags()), 13);
    // Mirrored: the pass camera sits where the water shows the camera, and is back after.
    EXPECT_EQ(pass->transform()->position(), camera->transform()->position());
    // The transform is already restored, but the view matrix still holds the mirrored view. Its
    // inverse takes the view's origin to the place in the world from which the pass was drawn. The
    // main camera's height of 3 mirrored at y = 0.07 is 2 * 0.07 - 3 = -2.86.
    const Vector3 mirrored = pass->worldToCameraMatrix().inverse().MultiplyPoint(Vector3::zero);
    // The plane runs the clip offset above the water: y = 0.07.
    EXPECT_NEAR(mirrored.y, -3.0f + 2 * water->clipPlaneOffset, 1e-3f);
    EXPECT_TRUE(Keyword(ReflectiveWaterBase::kReflectionKeyword));
    EXPECT_FALSE(Keyword(ReflectiveWaterBase::kPlainKeyword));
    EXPECT_FALSE(Keyword(ReflectiveWaterBase::kRefractionKeyword));
}

TEST_F(ReflectiveWaterTest, EachCameraGetsItsOwnPassCamerasIntoTheSameTextures) {
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    // Its position differs from the main camera's, and it has no pass cameras until the first step
    // in which it renders.
    const Ref<Camera> second = MakeCamera("Second", Vector3(2, 4, -9));
    Step();
    ASSERT_EQ(water->reflectionCameras.size(), 2u);
    ASSERT_EQ(water->refractionCameras.size(), 2u);
    const Ref<Camera> a = water->reflectionCameras.at(camera), b = water->reflectionCameras.at(second);
    EXPECT_FALSE(a.SameHandle(b));
    // One texture per water is enough for several viewers, but it then holds only the picture of
    // the pass that ran last.
    EXPECT_EQ(a->targetTexture(), b->targetTexture());
    EXPECT_EQ(water->refractionCameras.at(camera)->targetTexture(), water->refractionTexture);
    EXPECT_EQ(water->refractionCameras.at(second)->targetTexture(), water->refractionTexture);
    // The next frame keeps them.
    Step();
    EXPECT_TRUE(water->reflectionCameras.at(camera).SameHandle(a));
    // A count of two on the same object shows that the second frame used the camera again and did
    // not replace it.
    EXPECT_EQ(a->renderCount(), 2);
    // A pass camera destroyed by something else is made again.
    Object::DestroyImmediate(b->gameObject());
    Step();
    // The map may still have an entry under this key after its camera was destroyed, so the check
    // is that the stored reference is alive, not merely that the key is there.
    EXPECT_TRUE(water->reflectionCameras.at(second));
}

TEST_F(ReflectiveWaterTest, ANewTextureSizeRebuildsTheTexturesOnly) {
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    Step();
    // These references to the old textures are kept to see below that they were destroyed and not
    // just dropped.
    const Ref<RenderTexture> reflection = water->reflectionTexture, refraction = water->refractionTexture;
    const Ref<Camera> passA = water->reflectionCameras.at(camera), passB = water->refractionCameras.at(camera);
    // Writing the field does nothing at once. The next pass compares it with the size the textures
    // were built at and rebuilds them when the two differ.
    water->textureSize = 512;
    Step();
    EXPECT_FALSE(reflection) << "the old texture is gone";
    EXPECT_FALSE(refraction);
    EXPECT_EQ(water->reflectionTexture->width(), 512);
    EXPECT_EQ(water->refractionTexture->height(), 512);
    EXPECT_EQ(water->reflectionTextureBuiltSize, 512);
    EXPECT_TRUE(water->reflectionCameras.at(camera).SameHandle(passA));
    EXPECT_TRUE(water->refractionCameras.at(camera).SameHandle(passB));
    // The kept pass camera must be pointed at the new texture, or it would go on drawing into the
    // destroyed one.
    EXPECT_EQ(passA->targetTexture(), water->reflectionTexture);
}

TEST_F(ReflectiveWaterTest, PassCamerasNeverDrawTheWaterLayer) {
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    // Bit 4 is the water layer. All layers (-1) become -17, the water layer alone becomes 0, 17
    // becomes 1 and 0x30 (48) becomes 32, so the other bits come through unchanged.
    struct Case {
        int reflection, refraction;
    } cases[] = {{-1, -1}, {1 << 4, (1 << 4) | 1}, {0x30, 0x11}};
    for (const Case& k : cases) {
        // The masks change on a water that already has its pass cameras, so the test also shows
        // that they are handed over again on later passes and not only at creation.
        water->reflectionLayers = k.reflection;
        water->refractionLayers = k.refraction;
        Step();
        EXPECT_EQ(water->reflectionCameras.at(camera)->cullingMask(), k.reflection & ~(1 << 4));
        EXPECT_EQ(water->refractionCameras.at(camera)->cullingMask(), k.refraction & ~(1 << 4));
    }
}

TEST_F(ReflectiveWaterTest, APassInsideAPassOfTheSameClassReturnsAtOnce) {
    // The pond's reflection camera sees the two waters above it: the one of its own class
    // starts no pass for it, the other kind does.
    const Ref<ReflectiveWater> pond = MakeWater("Pond", Vector3::zero);
    // Reflection only, so that one pass camera per water and viewer is all there is to count.
    pond->renderMode = Mode::Reflection;
    // Both neighbours stand one unit above the pond, where its mirrored camera can see them.
    const Ref<ReflectiveWater> same = MakeWater("Same", Vector3(-2, 1, 2));
    same->renderMode = Mode::Reflection;
    const Ref<VariableSpeedReflectiveWater> other = MakeWater<VariableSpeedReflectiveWater>("Other", Vector3(2, 1, 2));
    other->renderMode = Mode::Reflection;
    Step();
    const Ref<Camera> pondPass = pond->reflectionCameras.at(camera);
    EXPECT_EQ(pondPass->renderCount(), 1);
    // The lookup uses the pond's pass camera as the key. An entry would mean that this water had
    // treated that camera as a viewer and started a pass of its own inside the running one.
    EXPECT_EQ(same->reflectionCameras.count(pondPass), 0u);
    EXPECT_EQ(other->reflectionCameras.count(pondPass), 1u) << "another class runs its pass inside";
    // Each class has its own static flag, which is why the other kind could run inside the pond's
    // pass. Both must be down after the frame, or later passes would return at once.
    EXPECT_FALSE(ReflectiveWater::passInProgress);
    EXPECT_FALSE(VariableSpeedReflectiveWater::passInProgress);
    // While the flag is up nothing of that class renders.
    ReflectiveWater::passInProgress = true;
    Step();
    EXPECT_EQ(pondPass->renderCount(), 1);
    // The flag is static and shared by every water of the class, so it is lowered by hand before
    // the test ends.
    ReflectiveWater::passInProgress = false;
}

TEST_F(ReflectiveWaterTest, LightsAndShadowsAreOffDuringThePassesAndBackAfter) {
    // The starting values are non-zero so that the zeros seen during a pass, and the return to 4
    // and 50 after it, can both be told apart.
    QualitySettings::set_pixelLightCount(4);
    QualitySettings::set_shadowDistance(50.0f);
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    const Ref<VariableSpeedReflectiveWater> plainShadows = MakeWater<VariableSpeedReflectiveWater>("Still", Vector3(30, 0, 0));
    // The first step makes the pass cameras, the probes are then attached to them, and the second
    // step fills the probes.
    Step();
    const Ref<PassSettingsProbe> reflection =
        water->reflectionCameras.at(camera)->gameObject()->AddComponent<PassSettingsProbe>();
    const Ref<PassSettingsProbe> refraction =
        water->refractionCameras.at(camera)->gameObject()->AddComponent<PassSettingsProbe>();
    Step();
    EXPECT_EQ(reflection->lights, 0);
    EXPECT_EQ(reflection->shadows, 0.0f);
    EXPECT_TRUE(reflection->revertedCulling) << "the mirrored view turns the faces round";
    EXPECT_EQ(refraction->lights, 0);
    // The refraction pass looks from the viewer's own side without mirroring, so the winding of
    // the triangles stays as it is and the culling must not be reversed.
    EXPECT_FALSE(refraction->revertedCulling);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 4);
    EXPECT_EQ(QualitySettings::shadowDistance(), 50.0f);
    EXPECT_FALSE(GL::revertBackfacing());
    // With the switches off the passes keep them.
    water->pixelLightsOff = false;
    water->shadowsOff = false;
    Step();
    // The same probes are overwritten by this step, so 4 and 50 are the values of the new pass and
    // not left over from the start.
    EXPECT_EQ(reflection->lights, 4);
    EXPECT_EQ(reflection->shadows, 50.0f);
    EXPECT_TRUE(plainShadows) << "the kind without shadows' switch";
}

TEST_F(ReflectiveWaterTest, DisablingReleasesEverythingAndTheNextPassRebuildsIt) {
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    Step();
    // Copies of the references taken before disabling show whether the objects are destroyed. The
    // water's own fields are checked separately for being cleared.
    const Ref<RenderTexture> texture = water->reflectionTexture;
    const Ref<Camera> pass = water->reflectionCameras.at(camera);
    const Ref<Camera> refraction = water->refractionCameras.at(camera);
    water->set_enabled(false);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(pass);
    EXPECT_FALSE(refraction);
    EXPECT_TRUE(water->reflectionCameras.empty());
    EXPECT_TRUE(water->refractionCameras.empty());
    EXPECT_FALSE(water->reflectionTexture.IsSet());
    Step();
    EXPECT_TRUE(water->reflectionCameras.empty()) << "a disabled water renders nothing";
    water->set_enabled(true);
    Step();
    ASSERT_EQ(water->reflectionCameras.size(), 1u);
    EXPECT_TRUE(water->reflectionTexture);
    EXPECT_TRUE(water->refractionTexture);
    // A count of one proves a newly made pass camera, since the old one had already rendered once.
    EXPECT_EQ(water->reflectionCameras.at(camera)->renderCount(), 1);
}

TEST_F(ReflectiveWaterTest, WaveOffsetsFollowTheTimeSinceTheLevelLoaded) {
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    const Ref<Material> m = MaterialOf(*water);
    const Vector4 speed = m->GetVector(ReflectiveWaterBase::kWaveSpeed);
    const float s = m->GetFloat(ReflectiveWaterBase::kWaveScale);
    // The third and fourth scales are 0.4 and 0.45 of the first, so the two wave layers have
    // different sizes and do not scroll in step.
    const Vector4 scale4(s, s, s * 0.4f, s * 0.45f);
    // The counts add up, so the checks fall after 1, 31, 631 and 3631 frames.
    for (int frames : {1, 30, 600, 3000}) {
        Step(frames);
        // Worked out in double precision, so that the fraction stays exact enough when the time
        // has grown large.
        const double t = double(Time::timeSinceLevelLoad()) / 20.0;
        const Vector4 offset = m->GetVector(ReflectiveWaterBase::kWaveOffset);
        for (int i = 0; i < 4; ++i) {
            // The remainder is taken to the nearest whole number, which puts it between -0.5 and
            // 0.5: 0.7 turns into -0.3 and 2.25 into 0.25. The texture repeats at every whole
            // number, so dropping whole turns does not change the picture.
            EXPECT_FLOAT_EQ(offset[i], float(std::remainder(double(speed[i] * scale4[i]) * t, 1.0))) << i;
            EXPECT_LE(std::fabs(offset[i]), 0.5f) << i;
        }
        EXPECT_EQ(m->GetVector(ReflectiveWaterBase::kWaveScale4), scale4);
        // The first matrix scales by the renderer's width and depth times the scales.
        const Matrix4x4 wave = m->GetMatrix(ReflectiveWaterBase::kWaveMatrix);
        // The plane primitive is 10 units wide and deep, which is where the factor 10 comes from.
        EXPECT_NEAR(wave.m00, 10.0f * scale4.x, 1e-4f);
        EXPECT_NEAR(wave.m11, 10.0f * scale4.y, 1e-4f);
        // The last column of a matrix is its translation. The first matrix carries the offset's x,
        // while the second carries its w in the second row.
        EXPECT_FLOAT_EQ(wave.m03, offset.x);
        EXPECT_FLOAT_EQ(m->GetMatrix(ReflectiveWaterBase::kWaveMatrix2).m13, offset.w);
    }
}

TEST_F(ReflectiveWaterTest, TheVariableKindScrollsAStepPerFrameByItsFactor) {
    const Ref<VariableSpeedReflectiveWater> water = MakeWater<VariableSpeedReflectiveWater>("Pond", Vector3::zero);
    const Ref<Material> m = MaterialOf(*water);
    const Vector4 speed = m->GetVector(ReflectiveWaterBase::kWaveSpeed);
    const float s = m->GetFloat(ReflectiveWaterBase::kWaveScale);
    const Vector4 scale4(s, s, s * 0.4f, s * 0.45f);
    // Forwards, standing still, backwards and fast. The cases run on one water, so each starts
    // from the offset the one before left behind.
    struct Case {
        float factor;
        int frames;
    } cases[] = {{1.0f, 1}, {1.0f, 200}, {0.0f, 50}, {-2.5f, 40}, {30.0f, 500}};
    for (const Case& k : cases) {
        water->SetWaveSpeedFactor(k.factor);
        // The expected value starts from the water's current offset and is stepped on its own,
        // before the water runs the same number of frames.
        Vector4 expected = water->waveOffset;
        for (int f = 0; f < k.frames; ++f) {
            for (int i = 0; i < 4; ++i) {
                // One step per frame, whatever the frame rate. With a speed of 10, a factor of 1
                // and a scale of 0.1 it is 0.001. The sum is kept in float like the offset, since
                // rounding adds up over hundreds of frames.
                const float v = expected[i] + (speed[i] * k.factor) * scale4[i] * 0.001f;
                // Keeps the fraction in [0, 1), also for negative values: -0.25 becomes 0.75. A
                // tiny negative value such as -1e-9 would round to exactly 1 in float, and the
                // comparison turns that into 0.
                expected[i] = v - std::floor(v) < 1.0f ? v - std::floor(v) : 0.0f;
            }
        }
        // A frame's length does not matter.
        for (int f = 0; f < k.frames; ++f) Step(1, f % 2 ? 1.0f / 60.0f : 1.0f / 20.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(water->waveOffset[i], expected[i]) << k.factor << " " << i;
            EXPECT_GE(water->waveOffset[i], 0.0f);
            EXPECT_LT(water->waveOffset[i], 1.0f);
        }
        EXPECT_EQ(m->GetVector(ReflectiveWaterBase::kWaveOffset), water->waveOffset);
    }
    // Backwards: a negative factor turns the step round.
    water->waveOffset = Vector4(0.5f, 0.5f, 0.5f, 0.5f);
    water->SetWaveSpeedFactor(-1.0f);
    Step();
    EXPECT_LT(water->waveOffset.x, 0.5f) << "speed x is positive";
    EXPECT_GT(water->waveOffset.z, 0.5f) << "speed z is negative";
}

TEST_F(ReflectiveWaterTest, TheWaterShowsTheWorldMirroredWhenThePictureIsLive) {
    // Unlit water on the water layer that shows its reflection where each pixel lies.
    const nlohmann::json entry = {
        {"queue", 2000},
        {"tags", {{ReflectiveWaterBase::kModeTag, ReflectiveWaterBase::kModeReflective}, {"ScreenTexture", "_ReflectionTex"}}},
        {"properties", {{"_Color", {"Color", {1, 1, 1, 1}}}, {"_ReflectionTex", {"Texture"}}}}};
    const Ref<ReflectiveWater> water = MakeWater("Pond", Vector3::zero);
    // On this layer the water is left out of its own pass cameras' view, while the main camera
    // still draws it.
    water->gameObject()->set_layer(4);
    MaterialOf(*water)->set_shader(Shader::FromJson("Unlit/Test Water", entry));
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    // Black is the colour the reflection shows where it meets no object, easy to tell from both
    // the red cube and the white water.
    camera->set_backgroundColor(Color::black);
    const Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    if (auto collider = cube->GetComponent("Collider")) Object::DestroyImmediate(collider);
    cube->transform()->set_position(Vector3(0, 1, 2));
    const Ref<Material> red = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
    red->set_color(Color::red);
    cube->GetComponent<Renderer>()->set_sharedMaterial(red);
    // Where the cube's mirror image lies on the screen, and where the water shows open sky.
    const int w = Screen::width(), h = Screen::height();
    // Screen points count y from the bottom and image rows count from the top, hence the flip:
    // with a height of 720, y = 0 is row 719.
    const auto pixel = [&](const Vector3& world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return SideView::LastImage().GetPixel(int(s.x), h - 1 - int(s.y));
    };
    // The cube's centre at y = 1 mirrored at the offset plane lies at 2 * 0.07 - 1 = -0.86. The
    // open point is four units to the left and also below the surface, so the line of sight to
    // each passes through the water.
    const Vector3 image(0, -1 + 2 * water->clipPlaneOffset, 2), open(-4, -0.5f, 2);
    Step();
    SideView::Render(w, h);
    // With live textures off the water shows just its own white colour, which gives a base to
    // compare the next picture with.
    EXPECT_EQ(pixel(image), Color32(255, 255, 255, 255)) << "a headless frame drew no reflection";
    SideView::set_liveTextures(true);
    Step();
    SideView::Render(w, h);
    const Color32 mirrored = pixel(image);
    // The limits are loose on purpose: red must clearly dominate, while filtering may shift the
    // exact value.
    EXPECT_GT(mirrored.r, 200);
    EXPECT_LT(mirrored.g, 40);
    EXPECT_EQ(pixel(open), Color32(0, 0, 0, 255)) << "the reflection's background";
    // Taking the cube out of the reflection's layers takes it off the water.
    water->reflectionLayers = ~1;
    Step();
    SideView::Render(w, h);
    EXPECT_LT(pixel(image).r, 40);
}

}  // namespace
