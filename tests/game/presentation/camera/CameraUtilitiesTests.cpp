// The small camera components: the path-tracking camera's override and the volume that keeps
// renewing it, the free-look pitch, the screen-point placer, the character binder, and the
// render-to-texture effect's modes and copy.
#include "game/presentation/camera/CameraUtilities.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraOverrideTrigger.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Sets up a tracking camera, the path it follows and a target at the origin. The camera reaches
// the path through a link component that sits on the path's own object.
class PathTrackingCameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const Ref<GameObject> pathObject = GameObject::Create("Path");
        const Ref<BezierPath> path = pathObject->AddComponent<BezierPath>();
        // The four nodes differ in x alone, so the path is a straight line at y 2 and z -8. Tests
        // can then expect those two coordinates at whatever x the camera takes between the ends.
        for (float x : {-30.0f, -10.0f, 10.0f, 30.0f}) {
            const Ref<GameObject> node = GameObject::Create("Node");
            node->transform()->set_position(Vector3(x, 2.0f, -8.0f));
            path->nodes.push_back(node->transform());
        }
        const Ref<GameObject> cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>();
        tracking = cam->AddComponent<PathTrackingCamera>();
        tracking->path = pathObject->AddComponent<BezierPathLink>();
        tracking->path->set_Path(path);
        target = GameObject::Create("Target");
        tracking->target = target->transform();
    }
    Ref<PathTrackingCamera> tracking;
    Ref<GameObject> target;
};

// The override holds while it is renewed and lapses 0.1 s after the last renewal.
TEST_F(PathTrackingCameraTest, AnOverrideLapsesATenthOfASecondAfterTheLastCall) {
    Step();
    // 30 renewals last 0.5 s, five times the lapse, so the override can stay active this long only
    // by being renewed.
    for (int i = 0; i < 30; ++i) {
        tracking->SetOverride(50.0f, 2.0f, 4.0f);
        Step();
        ASSERT_TRUE(tracking->get_OverrideActive()) << i;
    }
    EXPECT_FLOAT_EQ(tracking->get_CurrentPercent(), 50.0f);
    // The time of the last renewal, from which the lapse is measured below.
    const float last = tracking->overrideTime;
    int frames = 0;
    // The cap of 60 frames turns an override that never lapses into a failed expectation instead
    // of an endless loop.
    while (tracking->get_OverrideActive() && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(tracking->get_OverrideActive());
    // The lapse shows up only when a frame runs, so the measured time may miss 0.1 s by up to one
    // frame, 1/60 s.
    EXPECT_NEAR(Time::time() - last, 0.1f, 1.0f / 60.0f + 1e-4f);
    // The fixture sets neither percent nor speed, so 35 and the 10 below are the component's own
    // starting values.
    EXPECT_FLOAT_EQ(tracking->get_CurrentPercent(), 35.0f) << "its own settings again";
    EXPECT_FLOAT_EQ(tracking->get_CurrentSpeed(), 10.0f);
}

// The watched object inside the volume keeps the override in force; out of it, the override
// lapses; any other object does nothing.
TEST_F(PathTrackingCameraTest, TheOverrideVolumeRenewsItWhileTheWatchedObjectStaysInside) {
    const Ref<GameObject> volume = GameObject::Create("Override Volume");
    volume->AddComponent<BoxCollider>()->set_isTrigger(true);
    const Ref<CameraOverrideTrigger> trigger = volume->AddComponent<CameraOverrideTrigger>();
    trigger->CameraObject = tracking;
    trigger->Percent = 60.0f;
    trigger->LookHeight = 1.5f;
    trigger->Speed = 2.0f;
    const Ref<GameObject> watched = GameObject::Create("Watched");
    watched->AddComponent<SphereCollider>();
    // Kinematic bodies stay where the test puts them, so set_position alone decides who is inside
    // the volume.
    watched->AddComponent<Rigidbody>()->set_isKinematic(true);
    trigger->Watched = watched->transform();
    // Never moved from the origin, where the volume also stands, so it is inside from the first
    // step on.
    const Ref<GameObject> stranger = GameObject::Create("Stranger");
    stranger->AddComponent<SphereCollider>();
    stranger->AddComponent<Rigidbody>()->set_isKinematic(true);

    // Moved out before the first step, so the watched object has not yet been seen inside the
    // volume.
    watched->transform()->set_position(Vector3(50, 0, 0));
    Step(10);
    EXPECT_FALSE(tracking->get_OverrideActive()) << "a stranger inside does nothing";
    watched->transform()->set_position(Vector3::zero);
    // 30 frames are 0.5 s, well over the 0.1 s lapse, so one renewal on entry would not be enough
    // to pass.
    Step(30);
    EXPECT_TRUE(tracking->get_OverrideActive());
    EXPECT_FLOAT_EQ(tracking->get_CurrentPercent(), 60.0f);
    EXPECT_FLOAT_EQ(tracking->get_CurrentLookHeight(), 1.5f);
    EXPECT_FLOAT_EQ(tracking->get_CurrentSpeed(), 2.0f);
    watched->transform()->set_position(Vector3(50, 0, 0));
    // 3 frames are 0.05 s, under the 0.1 s lapse; the 10 after them bring it to 13 frames, about
    // 0.22 s, well past it.
    Step(3);
    EXPECT_TRUE(tracking->get_OverrideActive()) << "within the lapse";
    Step(10);
    EXPECT_FALSE(tracking->get_OverrideActive());
}

TEST_F(PathTrackingCameraTest, ItKeepsToThePathAtItsOwnXOrTakesTheTargetsCoordinates) {
    // Fast enough for the camera to arrive within a single step, so the checks see its goal and
    // not a point on the way.
    tracking->speed = 1e4f;
    target->transform()->set_position(Vector3(3, 7, 1));
    tracking->transform()->set_position(Vector3(5, 0, 0));
    Step();
    // x is the camera's own 5, while y and z come from the path; the target's (3, 7, 1) plays no
    // part yet.
    EXPECT_LT(Vector3::Distance(tracking->transform()->position(), Vector3(5, 2, -8)), 1e-3f);
    tracking->useTargetX = true;
    tracking->heightOffset = 1.0f;
    Step();
    // x is now the target's 3, and y is the path's 2 plus the height offset of 1, not the target's
    // 7.
    EXPECT_LT(Vector3::Distance(tracking->transform()->position(), Vector3(3, 3, -8)), 1e-3f);
}

TEST_F(PathTrackingCameraTest, AFreeLookCamerasPitchStaysWithinNinetyDegrees) {
    const Ref<FreeLookCamera> look = GameObject::Create("Free")->AddComponent<FreeLookCamera>();
    // Both values lie more than a full turn out. The test asks only that the pitch ends within the
    // range, not at which angle.
    for (float pitch : {400.0f, -400.0f}) {
        look->pitch = pitch;
        Step();
        EXPECT_LE(look->pitch, 90.0f);
        EXPECT_GE(look->pitch, -90.0f);
    }
}

class ScreenPlacementTest : public gametest::PlatformTest {};

TEST_F(ScreenPlacementTest, ThePlacerFallsBackToTheMainCameraOnceItsObjectIsGone) {
    const Ref<GameObject> main = GameObject::Create("Main");
    // The tag marks this as the main camera, the one the placer falls back to.
    main->set_tag("MainCamera");
    const Ref<Camera> mainCamera = main->AddComponent<Camera>();
    const Ref<GameObject> placerObject = GameObject::Create("Placer");
    const Ref<Camera> placerCamera = placerObject->AddComponent<Camera>();
    placerObject->AddComponent<ScreenPointPlacer>();
    // Holds as soon as the component is added, with no step in between.
    EXPECT_TRUE(ScreenPointPlacer::GetCamera().SameHandle(placerCamera));
    // A point 10 in front of the placer's camera: the screen centre at that depth is on its axis.
    const Ref<GameObject> marker = GameObject::Create("Marker");
    marker->transform()->set_position(Vector3(3, 1, 10));
    // Only the marker's depth counts: its x of 3 and y of 1 do not show in the result, which lies
    // on the camera's axis at z 10.
    const Vector3 centre = ScreenPointPlacer::ScreenToWorldAtDepth(
        marker->transform(), Vector2(placerCamera->pixelWidth() * 0.5f, placerCamera->pixelHeight() * 0.5f));
    EXPECT_LT(Vector3::Distance(centre, Vector3(0, 0, 10)), 1e-3f);
    EXPECT_EQ(marker->transform()->position(), Vector3(3, 1, 10)) << "nothing is moved";
    // Destroyed at once, so the fallback can be checked without running a frame.
    Object::DestroyImmediate(placerObject);
    EXPECT_TRUE(ScreenPointPlacer::GetCamera().SameHandle(mainCamera));
}

// A binder whose character comes later binds when the spawn event arrives.
TEST_F(ScreenPlacementTest, TheBinderBindsWhenTheCharacterIsSpawned) {
    MakeRoot();
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    const Ref<GameObject> holder = GameObject::Create("Holder");
    const Ref<PathTrackingCamera> tracking = holder->AddComponent<PathTrackingCamera>();
    const Ref<CameraOverrideTrigger> volume = holder->AddComponent<CameraOverrideTrigger>();
    holder->AddComponent<CharacterTargetBinder>();
    // Gives the binder a frame while there is no character yet; it has to leave the target unset
    // and still bind later.
    Step();
    EXPECT_FALSE(tracking->target.IsSet());
    const Ref<GameObject> girl = gametest::MakeGirlObject("Girl");
    // The same object is registered with the manager and sent with the event, so the test holds
    // whichever of the two the binder reads.
    manager->SetCharacter(CharacterId::Girl, girl);
    EventManager::Raise(GameEventId::CharacterSpawned, girl);
    // No step follows the event, so the binding has to happen inside Raise, for the camera and the
    // volume alike.
    EXPECT_TRUE(tracking->target.SameHandle(girl->transform()));
    EXPECT_TRUE(volume->Watched.SameHandle(girl->transform()));
}

// ---- render to texture ----

class RenderToTextureTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The mode is static and would carry over from one test to the next, so it is reset both
        // before and after each test. The list of blits is shared too, and clearing it lets a test
        // count from zero.
        RenderToTextureEffect::ResetMode();
        Graphics::ClearBlits();
    }
    void TearDown() override {
        RenderToTextureEffect::ResetMode();
        EngineTest::TearDown();
    }
    // Builds a camera object with the effect and a behaviour that the mode switches on or off. It
    // runs no step, so a test can still change things before the effect's first frame. Another
    // call would replace the toggled behaviour and the material held by the fixture.
    Ref<RenderToTextureEffect> MakeEffect() {
        const Ref<GameObject> go = GameObject::Create("Camera");
        go->AddComponent<Camera>();
        toggled = go->AddComponent<RenderModeBehaviour>();
        const Ref<RenderToTextureEffect> effect = go->AddComponent<RenderToTextureEffect>();
        material = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
        effect->Material = material;
        return effect;
    }
    Ref<RenderModeBehaviour> toggled;
    Ref<Material> material;
};

TEST_F(RenderToTextureTest, CyclingFromTwoGivesTheMaterialCopyAgain) {
    const Ref<RenderToTextureEffect> effect = MakeEffect();
    Step();
    struct Case {
        int mode;
        bool throughMaterial, behaviourOn;
    };
    // From the reset state the cycle gives 1, 2 and then 0. Mode 1 alone turns the behaviour on,
    // and mode 0 alone copies through the material.
    for (const Case c : {Case{1, false, true}, Case{2, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(c.mode);
        RenderToTextureEffect::CycleMode();
        EXPECT_EQ(RenderToTextureEffect::GetMode(), c.mode);
        // Stays true when the cycle is back at 0, so a chosen mode 0 can be told from one never
        // chosen.
        EXPECT_TRUE(RenderToTextureEffect::GetModeSet());
        EXPECT_EQ(effect->get_BlitMaterial().SameHandle(material), c.throughMaterial);
        EXPECT_EQ(toggled->enabled(), c.behaviourOn);
    }
}

TEST_F(RenderToTextureTest, AModeSetWithNoEffectWaitsForTheNextOnesStart) {
    RenderToTextureEffect::SetMode(1);
    EXPECT_EQ(RenderToTextureEffect::GetMode(), 1);
    const Ref<RenderToTextureEffect> effect = MakeEffect();
    // Switched off by hand, so finding it on after the step proves that the effect's start applied
    // mode 1.
    toggled->set_enabled(false);
    Step();
    EXPECT_EQ(RenderToTextureEffect::GetMode(), 1) << "a chosen mode survives the new effect";
    EXPECT_FALSE(effect->get_BlitMaterial().IsSet());
    EXPECT_TRUE(toggled->enabled());
}

// After the camera renders, the effect copies its source to the screen (through the material in
// mode 0) and discards the source; without a source it copies nothing.
TEST_F(RenderToTextureTest, PresentCopiesTheSourceToTheScreenAfterTheRender) {
    const Ref<RenderToTextureEffect> effect = MakeEffect();
    Step();
    const Ref<Camera> camera = effect->GetComponent<Camera>();
    camera->Render();
    EXPECT_TRUE(Graphics::blits().empty()) << "no source: nothing";
    const Ref<RenderTexture> texture = Object::CreateObject<RenderTexture>(64, 36, 0);
    // Stops here if no texture could be made, as the rest of the test depends on it.
    ASSERT_TRUE(texture);
    effect->set_Source(texture);
    camera->Render();
    // Has to be an ASSERT, because the lines after it index the first entry.
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_TRUE(Graphics::blits()[0].source.SameHandle(texture));
    EXPECT_FALSE(Graphics::blits()[0].destination.IsSet()) << "to the screen";
    EXPECT_TRUE(Graphics::blits()[0].material.SameHandle(material));
    EXPECT_EQ(texture->discardCount(), 1);

    // Reaches the running effect at once: the next render already copies without the material,
    // with no step between.
    RenderToTextureEffect::SetMode(2);
    camera->Render();
    // The source was set only once, so a second blit shows that the effect keeps it after
    // discarding its contents.
    ASSERT_EQ(Graphics::blits().size(), 2u);
    EXPECT_FALSE(Graphics::blits()[1].material.IsSet()) << "a plain copy";
}

TEST_F(RenderToTextureTest, TheTargetTextureComponentPointsTheCameraAtATexture) {
    const Ref<RenderToTextureEffect> effect = MakeEffect();
    const Ref<Camera> camera = effect->GetComponent<Camera>();
    const Ref<RenderTexture> texture = Object::CreateObject<RenderTexture>(64, 36, 0);
    // Assign is handed the effect, yet the texture ends up on the camera of the same object.
    CameraTargetTexture::Assign(effect, texture);
    EXPECT_TRUE(camera->targetTexture().SameHandle(texture));
    // An empty reference takes the texture off the camera again.
    CameraTargetTexture::Assign(effect, Ref<RenderTexture>());
    EXPECT_FALSE(camera->targetTexture().IsSet());
}

}  // namespace
