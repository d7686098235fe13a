// Effects of touching water: one splash however many waters are entered, the swim effects
// shared out by depth and scaled by speed, the water stirred by name from animation clips, and
// a template copy that takes no effect along; read off the picture where it shows.
#include "game/fx/effects/WaterFx.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/fx/effects/FxTestSupport.h"
#include "game/fx/effects/SurfaceTypeMap.h"
#include "game/level/water/SurfaceTextureEffect.h"
#include "game/state/CheckpointRestoreClone.h"

using namespace engine;
using namespace game;

namespace {

// Puts a small swimmer into water triggers and reads the effects back from the spawned objects,
// the queued disturbances and the picture. A swimmer is made inactive, so a test can add
// components and presets first; switching it on wakes them together. Motion goes through the
// rigidbody one frame at a time, which lets the triggers and the speed measurement follow it. The
// remaining tests call the intensity formula directly, send the animation messages by name, or
// make a template copy of a live swimmer.
class WaterFxTest : public testsupport::FxPictureTest {
protected:
    // A water trigger of that size whose top is at y = top.
    Ref<BoxCollider> Water(const char* name, Vector3 centre, Vector3 size) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(centre);
        const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(true);
        // The map goes by its fixed type unless told otherwise, so the whole box counts as water
        // whatever the texture coordinate.
        go->AddComponent<SurfaceTypeMap>()->FixedType = SurfaceTypeMap::kWaterSurfaceType;
        return box;
    }
    // A small kinematic swimmer with its water volume, inactive until configured.
    Ref<GameObject> Swimmer(Vector3 at) {
        const Ref<GameObject> go = GameObject::Create("Swimmer");
        go->SetActive(false);
        go->transform()->set_position(at);
        const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size({0.5f, 0.5f, 0.5f});
        box->set_isTrigger(true);
        // Kinematic, so gravity leaves the swimmer where it is put and only MoveBy shifts it.
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        go->AddComponent<WaterVolume>();
        return go;
    }
    // Each pass starts from the position the last step left, so the distances add up: perFrame
    // times frames. At 60 frames a second the speed is 60 * perFrame.
    void MoveBy(const Ref<GameObject>& go, Vector3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            go->GetComponent<Rigidbody>()->MovePosition(go->transform()->position() + perFrame);
            Step();
        }
    }
};

}  // namespace

TEST_F(WaterFxTest, TheSwimEffectsShareTheSpeedOutByDepth) {
    const Ref<GameObject> go = Swimmer({0, 0, 0});
    go->AddComponent<VelocityTracker>();
    const Ref<SwimFx> swim = go->AddComponent<SwimFx>();
    swim->SurfacePreset = Preset(Sparks(true, 1, 1));
    swim->UnderwaterPreset = Preset(Sparks(true, 1, 1));
    struct Case {
        float speed, depth, surface, underwater;
    };
    // Speed counts fully from 1.5 and depth from 5, both clamped at 1. The surface gets speed
    // share * (1 - depth share) and the underwater effect gets speed share * depth share. A speed
    // of 0.75 at depth 0 gives 0.5 * 1 = 0.5 and 0.5 * 0 = 0; a depth of 7 counts as 5. The
    // swimmer is never switched on, as the result depends on the two arguments alone.
    for (const Case& k : {Case{1.5f, 0.0f, 1, 0}, Case{1.5f, 2.5f, 0.5f, 0.5f}, Case{1.5f, 5.0f, 0, 1}, Case{3.0f, 7.0f, 0, 1},
                          Case{0.0f, 2.5f, 0, 0}, Case{0.75f, 0.0f, 0.5f, 0}}) {
        const auto [top, below] = swim->IntensitiesAt(k.speed, k.depth);
        EXPECT_NEAR(top, k.surface, 1e-5f) << k.speed << " at " << k.depth;
        EXPECT_NEAR(below, k.underwater, 1e-5f) << k.speed << " at " << k.depth;
    }
}

TEST_F(WaterFxTest, SwimmingAtHalfTheDepthShowsBothEffectsAtHalfAndStandingStillShowsNone) {
    Water("Pond", {0, -2.5f, 0}, {40, 10, 4});  // top at 2.5
    // At y = 0 the swimmer is 2.5 below the top, half of the 5 units over which the surface effect
    // gives way to the underwater one.
    const Ref<GameObject> go = Swimmer({-3, 0, 0});
    go->AddComponent<VelocityTracker>();
    const Ref<SwimFx> swim = go->AddComponent<SwimFx>();
    swim->SurfacePreset = Preset(Sparks(true, 1, 0.5f, 20.0f));
    swim->UnderwaterPreset = Preset(Sparks(true, 1, 0.5f, 20.0f));
    go->SetActive(true);
    Step(30);
    // Both instances exist while the swimmer is still; standing still sets their intensity to 0
    // and does not remove them.
    ASSERT_TRUE(swim->get_SurfaceInstance() && swim->get_UnderwaterInstance());
    EXPECT_EQ(swim->get_SurfaceInstance()->get_Intensity(), 0.0f);
    EXPECT_EQ(Brightness(Probe(-3, 0)), 0) << "still: nothing shows";
    MoveBy(go, {1.5f / 60.0f, 0, 0}, 60);  // 1.5 units a second
    // The speed share is 1 at 1.5 units a second, so the depth alone splits it into 0.5 and 0.5.
    // The tolerance leaves room for the measured speed to differ a little.
    EXPECT_NEAR(swim->get_SurfaceInstance()->get_Intensity(), 0.5f, 0.05f);
    EXPECT_NEAR(swim->get_UnderwaterInstance()->get_Intensity(), 0.5f, 0.05f);
    // Intensity scales the emission: 20 a second in the preset * 0.5 = 10.
    EXPECT_NEAR(swim->get_SurfaceInstance()->get_ParticleEntries()[0].get_Component()->emissionRate(), 10.0f, 1.0f);
    // Sixty frames carry the swimmer from x = -3 to -1.5, so this point lies 0.15 behind it.
    EXPECT_GT(Brightness(Probe(-1.65f, 0)), 600) << "the wake behind the swimmer";
}

TEST_F(WaterFxTest, EnteringTwoWatersMakesOneSplashUnderTheSpawnRoot) {
    // The manager has to exist before the splash, since its container is the parent checked below.
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    Water("West", {-1, -2, 0}, {4, 4, 2});
    // West covers x from -3 to 1 and East from -1 to 3, both with their top at y = 0. Coming down
    // at x = 0, the swimmer enters the two together.
    Water("East", {1, -2, 0}, {4, 4, 2});
    const Ref<GameObject> go = Swimmer({0, 3, 0});
    go->AddComponent<WaterEntryFx>()->Preset = Preset(Sparks(false, 0.3f, 0.5f, 40.0f));
    go->SetActive(true);
    // One frame above the water first, so that the contact comes from the movement and not from
    // the start position.
    Step();
    // The path runs from y = 3 to -1.5. The box reaches 0.25 below its centre, so it touches the
    // water after about 28 frames and the rest show the splash.
    MoveBy(go, {0, -0.1f, 0}, 45);  // into both
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
    const std::vector<Ref<FxInstance>> splashes = Object::FindObjectsOfType<FxInstance>();
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_TRUE(splashes[0]->transform()->parent() == manager->get_ContainerA()->transform());
    EXPECT_GT(Brightness(Probe(0, 0.2f)), 600) << "where it touched the water";
    // The preset does not loop, so the instance removes itself once its particles are done.
    Step(60);
    EXPECT_TRUE(Object::FindObjectsOfType<FxInstance>().empty());
}

TEST_F(WaterFxTest, AWaterEntryEffectWithoutAPresetRefusesToWake) {
    const Ref<GameObject> go = Swimmer({0, 3, 0});
    go->AddComponent<WaterEntryFx>();
    // Switching on wakes the component with its preset still empty, and the refusal arrives as a
    // logged exception.
    go->SetActive(true);
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("needs a preset"), std::string::npos);
}

TEST_F(WaterFxTest, AnimationClipsStirTheWaterByNameWithTheThreeStrengths) {
    const Ref<BoxCollider> pond = Water("Pond", {0, -2, 0}, {10, 4, 2});
    // The pond is off while the interval is set, so the effect wakes with the long one.
    pond->gameObject()->SetActive(false);
    const Ref<SurfaceTextureEffect> surface = pond->gameObject()->AddComponent<SurfaceTextureEffect>();
    surface->stepInterval = 1000.0f;  // the stamps stay queued where the test reads them
    pond->gameObject()->SetActive(true);
    const Ref<GameObject> go = Swimmer({0, 0, 0});
    const Ref<WaterRippleEmitter> emitter = go->AddComponent<WaterRippleEmitter>();
    // The swimmer's box already reaches into the pond. Zero strengths keep its entering from
    // mixing a stamp of noticeable strength with those made by name.
    emitter->enterStrength = 0.0f;
    emitter->exitStrength = 0.0f;
    const Ref<WaterFxDispatcherB> stirrer = go->AddComponent<WaterFxDispatcherB>();
    stirrer->StrengthC = 0.5f;
    go->SetActive(true);
    Step(3);
    // Counted after three frames in the water, so a stamp left by entering falls before this index
    // and the checks below see just the ones sent by name.
    const size_t before = surface->get_Disturbances().size();
    for (const char* name : {"DisturbA", "DisturbB", "DisturbC"}) go->SendMessage(name);
    // Only methods offered by name can be called; the inner one is not.
    go->SendMessage("Disturb", 1.0f, SendMessageOptions::DontRequireReceiver);
    const auto& d = surface->get_Disturbances();
    ASSERT_EQ(d.size(), before + 3);
    // Only StrengthC is set by this test. The 0.0625 and 0.25 are the component's own starting
    // values for the other two.
    EXPECT_EQ(d[before].get_Strength(), 0.0625f);
    EXPECT_EQ(d[before + 1].get_Strength(), 0.25f);
    EXPECT_EQ(d[before + 2].get_Strength(), 0.5f);

    const Ref<GameObject> dry = GameObject::Create("Dry");
    const Ref<WaterFxDispatcherA> lonely = dry->AddComponent<WaterFxDispatcherA>();
    // The dry object has no ripple emitter to pass the stamp to. The method is called directly
    // here, so the exception reaches the test.
    EXPECT_THROW(lonely->DisturbA(), NullReferenceException);
}

TEST_F(WaterFxTest, TheTemplateCopyHoldsNoSwimEffectAndTheLiveObjectKeepsItsOwn) {
    const Ref<GameObject> go = Swimmer({0, 0, 0});
    go->AddComponent<VelocityTracker>();
    const Ref<SwimFx> swim = go->AddComponent<SwimFx>();
    swim->SurfacePreset = Preset(Sparks(true, 1, 1));
    swim->UnderwaterPreset = Preset(Sparks(true, 1, 1));
    const Ref<CheckpointRestoreClone> clone = go->AddComponent<CheckpointRestoreClone>();
    go->SetActive(true);
    Step();
    const Ref<FxInstance> first = swim->get_SurfaceInstance();
    ASSERT_TRUE(first);
    // The live effects are children of the swimmer and would be duplicated with it, so they have
    // to go before the copy is made and come back afterwards on the live object.
    clone->PrepareTemplate();
    Step();
    const Ref<GameObject> copy = clone->templateCopy;
    ASSERT_TRUE(copy);
    // Passing true includes inactive children; without it the hidden copy would look empty even if
    // it held effects.
    EXPECT_TRUE(copy->GetComponentsInChildren<FxInstance>(true).empty()) << "the hidden copy";
    EXPECT_FALSE(first) << "the old effect went before the copy";
    ASSERT_TRUE(swim->get_SurfaceInstance() && swim->get_UnderwaterInstance());
    EXPECT_TRUE(swim->get_SurfaceInstance()->transform()->parent() == go->transform());
    // One surface and one underwater effect: the ones made anew have replaced the old pair and not
    // joined it.
    EXPECT_EQ(go->GetComponentsInChildren<FxInstance>(true).size(), 2u);
}
