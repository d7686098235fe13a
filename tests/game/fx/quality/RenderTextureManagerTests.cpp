// The two effect options on the manager's camera, the shared texture handed to the marked
// cameras, the zones that keep the scene as authored and the release.
#include "game/fx/quality/RenderTextureManager.h"

#include <gtest/gtest.h>

#include "QualityTestSupport.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "game/core/GameRoot.h"
#include "game/fx/quality/PostEffects.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/presentation/camera/ScreenCameraHolder.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "kits/glow/OutlineGlow.h"

namespace {

using namespace game;
using engine::Camera;
using engine::DepthOfFieldEffect;
using engine::GameObject;
using engine::Ref;
using kits::glow::OutlineGlowDepthTexture;
using qualitytest::QualityTest;

// Each test builds its own camera object with MakeCamera, lets Step run the manager, then looks at
// which effect components are left on that object. The option levels and the applied flag are
// class-wide and outlive a camera, so the base class resets them on both sides of a test.
class RenderTextureManagerTest : public QualityTest {
protected:
    Ref<GameObject> cameraObject, alternative;
    Ref<Camera> camera;
    Ref<RenderTextureManager> manager;

    void SetUp() override {
        QualityTest::SetUp();
        // Has to follow the base SetUp, which resets the device profile and would drop this size.
        UseScreen(320, 180, 96.0f);  // the frame runs the camera's effects at the screen's size
        // Called for its effect, with the result dropped: the game root brings the zone manager
        // that EnterZone talks to.
        GameRoot::get_Instance();
    }
    // The manager's camera with the authored effects; it starts on the next frame.
    void MakeCamera(bool vignetteEnabled = true) {
        cameraObject = GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<DepthOfFieldEffect>();
        cameraObject->AddComponent<VignetteAberrationEffect>()->set_enabled(vignetteEnabled);
        cameraObject->AddComponent<RenderToTextureEffect>();
        alternative = GameObject::Create("Plain border");
        // Hidden to begin with, so finding it active later proves that the manager showed it.
        alternative->SetActive(false);
        manager = cameraObject->AddComponent<RenderTextureManager>();
        // Can still be set after AddComponent, because the manager's start waits for the next
        // frame.
        manager->alternativeObject = alternative;
    }
    Ref<ZoneTrigger> EnterZone(bool restricted) {
        const Ref<ZoneTrigger> zone = GameObject::Create("Zone")->AddComponent<ZoneTrigger>();
        zone->isRestricted = restricted;
        // Tells the zone manager directly, so no collider or physics step is needed to make the
        // zone current.
        ZoneManager::Get()->OnZoneEnter(zone);
        return zone;
    }
    // Reads through cameraObject, so MakeCamera must have run first.
    bool Has(const engine::TypeInfo& type) const { return bool(cameraObject->GetComponent(type)); }
};

TEST_F(RenderTextureManagerTest, TheFirstSceneTakesDepthTextureAndTheAlternativeBorder) {
    MakeCamera();
    // Two frames, so the test does not demand that an effect's removal shows in the same frame
    // that applies the level.
    Step(2);
    EXPECT_EQ(RenderTextureManager::get_OptionA(), 1);
    EXPECT_EQ(RenderTextureManager::get_OptionB(), 0);
    EXPECT_TRUE(RenderTextureManager::get_OptionsApplied());
    EXPECT_FALSE(Has(DepthOfFieldEffect::StaticType()));
    EXPECT_FALSE(Has(VignetteAberrationEffect::StaticType()));
    const Ref<OutlineGlowDepthTexture> depth = cameraObject->GetComponent<OutlineGlowDepthTexture>();
    ASSERT_TRUE(depth);
    EXPECT_TRUE(depth->enabled());
    EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::Depth);
    EXPECT_TRUE(alternative->activeSelf());
}

TEST_F(RenderTextureManagerTest, OptionsCycleAndAddOnlyWhatTheyMayAdd) {
    MakeCamera(false);
    // Must be set before the first Step. With the flag still false the start would put the first
    // scene's levels, A = 1 and B = 0, over the ones stored below.
    RenderTextureManager::set_OptionsApplied(true);  // a later scene: the stored levels hold
    RenderTextureManager::set_OptionA(2);
    RenderTextureManager::set_OptionB(0);
    Step(1);
    // A = 2: depth of field kept and enabled, no depth texture. B = 0 took the vignette away.
    EXPECT_TRUE(Has(DepthOfFieldEffect::StaticType()));
    EXPECT_FALSE(Has(OutlineGlowDepthTexture::StaticType()));
    Step(1);
    EXPECT_FALSE(Has(VignetteAberrationEffect::StaticType()));
    struct Case {
        void (*cycle)();
        int (*get)();
        int expected;
    };
    // The rows depend on their order, since each starts from the level the one before left: A goes
    // 2, 0, 1 and B goes 0, 1, 2, 0. Both wrap to 0 after 2.
    const Case cases[] = {{&RenderTextureManager::CycleOptionA, &RenderTextureManager::get_OptionA, 0},
                          {&RenderTextureManager::CycleOptionA, &RenderTextureManager::get_OptionA, 1},
                          {&RenderTextureManager::CycleOptionB, &RenderTextureManager::get_OptionB, 1},
                          {&RenderTextureManager::CycleOptionB, &RenderTextureManager::get_OptionB, 2},
                          {&RenderTextureManager::CycleOptionB, &RenderTextureManager::get_OptionB, 0}};
    for (const Case& k : cases) {
        k.cycle();
        EXPECT_EQ(k.get(), k.expected);
        // A frame after each change lets a removal finish before the next level is applied.
        Step(1);
    }
    // A went 2 -> 0 -> 1: depth of field gone for good, the depth texture added.
    EXPECT_FALSE(Has(DepthOfFieldEffect::StaticType()));
    EXPECT_TRUE(Has(OutlineGlowDepthTexture::StaticType()));
    // B at 1 did not bring the vignette back; at 0 the alternative shows again.
    EXPECT_FALSE(Has(VignetteAberrationEffect::StaticType()));
    EXPECT_TRUE(alternative->activeSelf());
    // A level outside the three changes nothing.
    RenderTextureManager::SetOptionA(7);
    Step(1);
    // The depth texture that level 1 added is the witness: had 7 been applied like level 2 or 0,
    // it could have gone.
    EXPECT_TRUE(Has(OutlineGlowDepthTexture::StaticType()));
}

TEST_F(RenderTextureManagerTest, LevelOneEnablesAVignetteThatIsStillThere) {
    // The vignette is authored disabled, so finding it enabled below is the manager's doing. In
    // the cycling test level 1 had nothing to enable, because level 0 had already removed the
    // component.
    MakeCamera(false);
    RenderTextureManager::set_OptionsApplied(true);
    RenderTextureManager::set_OptionB(1);
    Step(1);
    const Ref<VignetteAberrationEffect> vignette = cameraObject->GetComponent<VignetteAberrationEffect>();
    ASSERT_TRUE(vignette);
    EXPECT_TRUE(vignette->enabled());
    EXPECT_FALSE(alternative->activeSelf());
}

TEST_F(RenderTextureManagerTest, ARestrictedZoneKeepsTheSceneAsAuthored) {
    // Entered before the camera is made, so the zone is already the current one when the manager
    // starts.
    EnterZone(true);
    MakeCamera();
    Step(2);
    EXPECT_TRUE(Has(DepthOfFieldEffect::StaticType()));
    EXPECT_TRUE(Has(VignetteAberrationEffect::StaticType()));
    EXPECT_FALSE(Has(OutlineGlowDepthTexture::StaticType()));
    EXPECT_FALSE(alternative->activeSelf());
    // The flag staying false shows that the options were not counted as applied, not merely that
    // the effects were spared.
    EXPECT_FALSE(RenderTextureManager::get_OptionsApplied());
}

// A level's cameras start before its zones are entered; the last level's zone may be gone.
TEST_F(RenderTextureManagerTest, AGoneCurrentZoneLetsTheOptionsApply) {
    const Ref<ZoneTrigger> old = EnterZone(true);
    // Destroyed at once, so the zone is gone before the manager's first frame. It was a restricted
    // one, so if it still counted, the effects would be kept and the checks below would fail.
    engine::Object::DestroyImmediate(old->gameObject());
    MakeCamera();
    Step(2);
    EXPECT_TRUE(RenderTextureManager::get_OptionsApplied());
    EXPECT_FALSE(Has(DepthOfFieldEffect::StaticType()));
    EXPECT_TRUE(Has(OutlineGlowDepthTexture::StaticType()));
}

TEST_F(RenderTextureManagerTest, WithoutALoadedManagerTheLevelIsKeptAndNothingApplied) {
    // No MakeCamera here, so there is no manager to apply the level. The level is stored before
    // the missing manager is reached, which is why it survives the exception.
    EXPECT_THROW(RenderTextureManager::SetOptionA(2), engine::NullReferenceException);
    EXPECT_EQ(RenderTextureManager::get_OptionA(), 2);
    EXPECT_FALSE(RenderTextureManager::get_OptionsApplied());
}

TEST_F(RenderTextureManagerTest, MarkedCamerasDrawIntoTheSharedTextureUntilTheRelease) {
    MakeCamera();
    Ref<GameObject> marked = GameObject::Create("Scene camera");
    // The extra cameras are parented and marked before the first Step, so they are in place when
    // the manager starts and hands out the texture.
    marked->transform()->SetParent(cameraObject->transform());
    const Ref<Camera> markedCamera = marked->AddComponent<Camera>();
    marked->AddComponent<CameraTargetTexture>();
    Ref<GameObject> screen = GameObject::Create("Screen camera");
    screen->transform()->SetParent(cameraObject->transform());
    screen->AddComponent<Camera>();
    screen->AddComponent<ScreenCameraHolder>();
    Step(1);
    const Ref<engine::RenderTexture> shared = RenderTextureManager::get_SharedTexture();
    EXPECT_EQ(shared->width(), engine::Screen::width());
    EXPECT_EQ(shared->height(), engine::Screen::height());
    EXPECT_EQ(shared->depth(), 24);
    EXPECT_TRUE(markedCamera->targetTexture() == shared);
    EXPECT_TRUE(cameraObject->GetComponent<RenderToTextureEffect>()->get_Source() == shared);
    EXPECT_TRUE(ScreenCameraHolder::get_ScreenCamera());
    // Destroys the manager component and not its camera object, so the marked camera lives on to
    // be checked. Destroy takes effect with the frame, hence the Step.
    engine::Object::Destroy(manager);
    Step(1);
    EXPECT_FALSE(markedCamera->targetTexture().IsSet()) << "back to the screen";
    // The Ref itself is still here; it reads false because the object it points to has been
    // destroyed.
    EXPECT_FALSE(screen) << "the screen camera's holder object went with the manager";
    EXPECT_FALSE(ScreenCameraHolder::get_ScreenCamera());
}

}  // namespace
