// The demo's reflections and shells: the pond renders its two passes for the main camera and,
// where the picture is live, shows them; the mirror by the path does the same; the girl's shell
// layers (five, by the quality's limit) hide at first and show one by one after a hang.
#include <gtest/gtest.h>

#include <string>

#include "../fx/quality/QualityTestSupport.h"
#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/fx/RendererCurveToggle.h"
#include "game/fx/morph/MeshEffectBuilder.h"
#include "game/fx/water/ReflectingMirror.h"
#include "game/fx/water/ReflectiveWater.h"

namespace {

using namespace engine;

// Size of each picture compared here. DifferingAround turns viewport fractions into pixels with
// these numbers, so a picture rendered at another size would be read at the wrong place.
constexpr int kWidth = 320, kHeight = 180;


class DemoReflectionsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        // The quality level is applied once a run: each test starts from the program's start.
        qualitytest::ResetQualityState();
        DemoLevelTest::SetUp();
        LoadDemoWithPad(1);
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    // The reset comes again once the level is down, so that a quality level applied by this test
    // does not reach a later one.
    void TearDown() override {
        DemoLevelTest::TearDown();
        qualitytest::ResetQualityState();
    }
    // Puts the fox 0.8 west of the girl, then runs two and a half seconds so that the main camera
    // arrives before anything is rendered.
    void MoveBothTo(const Vector3& place) {
        PlaceCharacter(girl, place);
        PlaceCharacter(fox, place + Vector3(-0.8f, 0, 0));
        Step(150);
    }
    // Pixels of the main camera's picture around a world point that differ between two pictures.
    static int DifferingAround(const SideView::Image& a, const SideView::Image& b, const Vector3& centre, float reach) {
        const Ref<Camera> camera = Camera::main();
        const Vector3 lo = camera->WorldToViewportPoint(centre - Vector3(reach, reach, 0));
        const Vector3 hi = camera->WorldToViewportPoint(centre + Vector3(reach, reach, 0));
        int n = 0;
        // Viewport y grows upward while picture rows grow downward, so the upper corner gives the
        // first row: a top at 0.75 starts at row 45, a bottom at 0.25 ends before row 135.
        for (int y = int((1 - hi.y) * kHeight); y < int((1 - lo.y) * kHeight); ++y)
            for (int x = int(lo.x * kWidth); x < int(hi.x * kWidth); ++x) {
                // The square may reach past the picture's edge; those pixels are left out, not
                // read.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                const Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                // The three channel differences are summed and must exceed 24: 8 in each channel
                // is still the same pixel, 9 in each is a changed one.
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
            }
        return n;
    }

    Ref<GameObject> girl, fox;
};

TEST_F(DemoReflectionsTest, ThePondRendersItsPassesForTheMainCameraAndShowsThemLive) {
    const Ref<game::ReflectiveWater> pond = GameObject::Find("Pond Surface")->GetComponent<game::ReflectiveWater>();
    ASSERT_TRUE(pond);
    MoveBothTo(demotest::Place("Pond Area/Shore"));
    const Ref<Camera> main = Camera::main();
    // The pass cameras are kept per viewing camera. The entry must exist before the at(main)
    // lookup below, which throws on a missing key.
    ASSERT_EQ(pond->reflectionCameras.count(main), 1u);
    ASSERT_EQ(pond->refractionCameras.count(main), 1u);
    EXPECT_EQ(pond->GetEffectiveMode(), game::WaterRenderMode::ReflectionAndRefraction);
    EXPECT_TRUE(Shader::IsKeywordEnabled(game::ReflectiveWaterBase::kRefractionKeyword));
    const Ref<Material> water = pond->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_EQ(water->GetTexture(game::ReflectiveWaterBase::kReflectionTexture), pond->reflectionTexture);
    EXPECT_EQ(water->GetTexture(game::ReflectiveWaterBase::kRefractionTexture), pond->refractionTexture);
    // Bit 4 stands for layer 4: the reflection pass must leave out whatever lies on it.
    EXPECT_EQ(pond->reflectionCameras.at(main)->cullingMask() & (1 << 4), 0);
    // Headless the passes draw nothing; live, the pond shows what it mirrors: the same frame's
    // picture with and without the reflection differs on the water only.
    EXPECT_FALSE(pond->reflectionTexture->HasPixels());
    SideView::set_liveTextures(true);
    // Switching live textures on paints nothing by itself; a frame has to run for the passes to
    // fill them.
    Step();
    ASSERT_TRUE(pond->reflectionTexture->HasPixels());
    const SideView::Image live = SideView::Render(kWidth, kHeight);
    // Taking the texture off the shared material changes what the pond's renderer draws. No frame
    // runs between the two renders, so nothing has moved and the reflection alone can make them
    // differ.
    water->SetTexture(game::ReflectiveWaterBase::kReflectionTexture, Ref<Texture>());
    const SideView::Image plain = SideView::Render(kWidth, kHeight);
    demotest::DumpPicture("pond-live", live);
    demotest::DumpPicture("pond-plain", plain);
    const Vector3 surface = pond->transform()->position() - Vector3(0, 0.3f, 0);
    EXPECT_GT(DifferingAround(plain, live, surface, 0.6f), 20) << "the reflection shows on the water";
    // The control: a place four units west of the shore and two up must not change by a single
    // counted pixel, which shows that the difference above is not spread over the whole picture.
    EXPECT_EQ(DifferingAround(plain, live, demotest::Place("Pond Area/Shore") + Vector3(-4, 2, 0), 0.5f), 0)
        << "away from the water the picture is the same";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoReflectionsTest, TheMirrorByThePathShowsWhatStandsBeforeIt) {
    const Ref<game::ReflectingMirror> mirror = GameObject::Find("Path Mirror")->GetComponent<game::ReflectingMirror>();
    ASSERT_TRUE(mirror);
    // The girl has to stand near the mirror: the next check wants it to have made a reflection
    // camera for the main camera, and on failure prints where both stood.
    MoveBothTo(Vector3(1.2f, -0.45f, 0));
    ASSERT_EQ(mirror->reflectionCameras.count(Camera::main()), 1u)
        << Camera::main()->transform()->position().ToString() << " girl " << girl->transform()->position().ToString();
    EXPECT_TRUE(mirror->reflectionTexture);
    SideView::set_liveTextures(true);
    Step();
    const SideView::Image live = SideView::Render(kWidth, kHeight);
    const Ref<Material> glass = mirror->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_EQ(glass->GetTexture(game::ReflectiveWaterBase::kReflectionTexture), mirror->reflectionTexture);
    // The same comparison as at the pond: the reflection is taken off the material and the picture
    // rendered again without a step between.
    glass->SetTexture(game::ReflectiveWaterBase::kReflectionTexture, Ref<Texture>());
    const SideView::Image still = SideView::Render(kWidth, kHeight);
    demotest::DumpPicture("mirror-live", live);
    EXPECT_GT(DifferingAround(still, live, mirror->transform()->position(), 0.5f), 20);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoReflectionsTest, TheGirlsShellLayersShowOneByOneAfterAHang) {
    const Ref<game::MeshEffectBuilder> shells = girl->GetComponentInChildren<game::MeshEffectBuilder>();
    const Ref<game::RendererCurveToggle> toggle = girl->GetComponent<game::RendererCurveToggle>();
    ASSERT_TRUE(shells && toggle);
    ASSERT_EQ(shells->Layers.size(), 5u) << "the quality's limit" << testsupport::LoggedText(LogType::Exception);
    // Counts the layers whose renderer is enabled at the moment of the call, so it can be asked
    // again after each frame.
    const auto shown = [&] {
        int n = 0;
        for (const Ref<GameObject>& layer : shells->Layers) n += layer->GetComponent<Renderer>()->enabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0) << "hidden at first";
    // Taken while the layers are still hidden, to be compared with the picture once they all show.
    const SideView::Image before = SideView::Render(kWidth, kHeight);
    // The end of a hang asks for them.
    toggle->Apply(true);
    // Entry k is the count after k + 1 frames: the first layer shows in the very first one, and
    // entry 12 lies 12 frames, 0.2 s, after that. At this pace the fifth comes near entry 48,
    // within the 60 recorded.
    std::vector<int> counts;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        counts.push_back(shown());
    }
    EXPECT_EQ(counts.front(), 1);
    EXPECT_EQ(counts[12], 2) << "a fifth of a second later";
    EXPECT_EQ(counts.back(), 5);
    EXPECT_FALSE(toggle->IsRevealing());
    PlaceCharacter(girl, girl->transform()->position());
    const SideView::Image after = SideView::Render(kWidth, kHeight);
    demotest::DumpPicture("girl-shells", after);
    // The square is centred 0.75 above her position, on her body and not her feet. The threshold
    // is lower than for the reflections, since more than five changed pixels are enough for a
    // glow.
    EXPECT_GT(DifferingAround(before, after, girl->transform()->position() + Vector3(0, 0.75f, 0), 0.4f), 5)
        << "the glow shows round her dress";
}

}  // namespace
