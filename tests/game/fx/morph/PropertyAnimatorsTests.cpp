// Property animators played and reverted through a group: fog, light, scale, material swap,
// gates, the material fader, the bloom flare; the fog read from the picture.
#include "game/fx/morph/PropertyAnimators.h"

#include <gtest/gtest.h>

#include "support/OrthoPictureSupport.h"
#include "game/fx/morph/MaterialFader.h"

namespace {

using namespace game;

// Plays and reverts animators, either directly or through a group, and steps time in quarter
// seconds to read the values between. A timed animator does not interpolate from its start value:
// each step closes a share of the distance still left, and that share is the elapsed part of the
// duration. From 0 to 1 over four steps this gives 0.25, 0.625, 0.90625 and 1. Tests take one step
// after building the objects, so that the components have started before anything is applied.
// Results are read from the properties or from a rendered picture.
class PropertyAnimatorsTest : public testsupport::OrthoPictureTest {
protected:
    // A volume's group that plays and reverts the animators on the target object.
    Ref<PropertyAnimatorGroup> GroupFor(const Ref<Component>& target) {
        const Ref<PropertyAnimatorGroup> g = GameObject::Create("Volume")->AddComponent<PropertyAnimatorGroup>();
        g->AddTarget(target);
        return g;
    }
    // Reads red alone, which stands for the whole colour only while the three channels are equal,
    // as they are between black, grey and white.
    static float Grey(Color c) { return c.r; }
};

// Fully fogged at the quad's depth, so the picture shows the fog colour itself.
TEST_F(PropertyAnimatorsTest, TheFogReachesItsColourExactlyAtTheEndClosingHalfTheRestAtHalfTime) {
    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogStartDistance(0.0f);
    // With the fog running from 0 to 1, the quad 10 units from the camera lies well beyond the
    // end, so none of its red comes through.
    RenderSettings::set_fogEndDistance(1.0f);
    RenderSettings::set_fogColor(Color::black);
    Quad("Hill", MaterialOf("Diffuse", Color::red), {0, 0, 0}, 4);
    const Ref<FogColorAnimator> fog = GameObject::Create("Fog")->AddComponent<FogColorAnimator>();
    const Ref<PropertyAnimatorGroup> group = GroupFor(fog);
    Step();
    EXPECT_EQ(Probe(0, 0), Color32(0, 0, 0, 255));
    group->ApplyAll();
    Step(1, 0.25f);
    EXPECT_NEAR(Grey(RenderSettings::fogColor()), 0.25f, 1e-5f);
    Step(1, 0.25f);
    EXPECT_NEAR(Grey(RenderSettings::fogColor()), 0.25f + 0.75f * 0.5f, 1e-5f) << "half the remaining way";
    const Color32 mid = Probe(0, 0);
    // 0.625 x 255 is 159.4; the tolerance of 2 allows for rounding on the way to the picture.
    EXPECT_NEAR(mid.r, 159, 2);
    EXPECT_EQ(mid.r, mid.g) << "the fog's grey, not the hill's red";
    Step(1, 0.25f);
    // The third step gives 0.625 + 0.375 x 0.75 = 0.90625. Only the fourth, with a share of 1,
    // lands exactly on the target, which is why the check after it can compare for equality.
    EXPECT_LT(Grey(RenderSettings::fogColor()), 1.0f) << "not before the end";
    Step(1, 0.25f);
    EXPECT_EQ(RenderSettings::fogColor(), Color::white);
    EXPECT_FALSE(fog->Timer.IsRunning());
    EXPECT_EQ(Probe(0, 0), Color32(255, 255, 255, 255));
    // Revert heads for the same colour again: it does not bring the black back.
    RenderSettings::set_fogColor(Color(0.5f, 0.5f, 0.5f, 1));
    group->RevertAll();
    Step(4, 0.25f);
    EXPECT_EQ(RenderSettings::fogColor(), Color::white);
}

TEST_F(PropertyAnimatorsTest, TheLightMovesColourAndIntensityTogether) {
    const Ref<GameObject> go = GameObject::Create("Lamp");
    const Ref<Light> light = go->AddComponent<Light>();
    light->set_color(Color::black);
    light->set_intensity(0.0f);
    const Ref<LightAnimator> a = go->AddComponent<LightAnimator>();
    a->Colour = Color::red;
    a->Intensity = 2.0f;
    Step();
    a->Apply();
    Step(2, 0.25f);
    // Red goes 0, 0.25, 0.625, and intensity goes 0, 0.5, then 0.5 + 1.5 x 0.5 = 1.25. Both are
    // 0.625 of their targets.
    EXPECT_NEAR(light->color().r, 0.625f, 1e-5f) << "a quarter, then half the rest";
    EXPECT_NEAR(light->intensity(), 1.25f, 1e-5f) << "with the same share";
    Step(2, 0.25f);
    EXPECT_EQ(light->color(), Color::red);
    EXPECT_EQ(light->intensity(), 2.0f);
}

TEST_F(PropertyAnimatorsTest, ScaleRevertsToOneAndAZeroDurationChangesNothing) {
    const Ref<GameObject> go = GameObject::Create("Mushroom");
    const Ref<ScaleAnimator> a = go->AddComponent<ScaleAnimator>();
    a->Scale = Vector3(3, 2, 1);
    Step();
    a->Apply();
    Step(5, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(3, 2, 1));
    // A scale that is neither the target nor one, so a revert that did nothing or went back to the
    // scale it found would show.
    go->transform()->set_localScale(Vector3(5, 5, 5));
    a->Revert();
    Step(5, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one) << "always back to one, not to where it was";

    // The target is still (3, 2, 1) and the scale is one, so any write during the steps below
    // would be seen.
    a->Duration = 0.0f;
    a->Apply();
    EXPECT_TRUE(a->Timer.IsRunning()) << "the timer starts";
    Step(5, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one) << "but nothing changes";
}

TEST_F(PropertyAnimatorsTest, AMaterialSwapLocksTheCyclerAndRevertShowsTheCyclersMaterial) {
    const Ref<Material> first = MaterialOf("Unlit/Color", Color::red);
    const Ref<Material> second = MaterialOf("Unlit/Color", Color::blue);
    const Ref<Material> swapped = MaterialOf("Unlit/Color", Color::green);
    const Ref<GameObject> go = Quad("Banner", first, {0, 0, 0}, 4);
    const Ref<MaterialCycler> cycler = go->AddComponent<MaterialCycler>();
    cycler->materials = {first, second};
    const Ref<MaterialSwapAnimator> swap = go->AddComponent<MaterialSwapAnimator>();
    swap->Material = swapped;
    Step();
    // The test never assigns Cycler; the swap has it once the first step is done. Without it the
    // lock checks below would mean nothing.
    ASSERT_TRUE(swap->Cycler);
    // No step follows: the swap and the lock take effect within the call.
    GroupFor(swap)->ApplyAll();
    EXPECT_EQ(Probe(0, 0), Color32(0, 255, 0, 255));
    EXPECT_TRUE(cycler->get_Locked());
    // The cycler moves on from red to blue while locked. That makes its current material differ
    // from the one the quad started with, which the check after the revert depends on.
    cycler->Next();
    EXPECT_EQ(Probe(0, 0), Color32(0, 255, 0, 255)) << "the cycler only records its choice";
    swap->Revert();
    EXPECT_FALSE(cycler->get_Locked());
    EXPECT_EQ(Probe(0, 0), Color32(0, 0, 255, 255)) << "the cycler's current material, not the first";
    cycler->SetIndex(0);
    EXPECT_EQ(Probe(0, 0), Color32(255, 0, 0, 255)) << "and the cycler applies its choices again";
}

TEST_F(PropertyAnimatorsTest, AClosedGateStopsPlayOnly) {
    const Ref<GameObject> gateObject = GameObject::Create("Gate");
    const Ref<Transform> gate = gateObject->transform();
    const Ref<GameObject> shown = GameObject::Create("Shown");
    const Ref<ActiveStateAnimator> active = shown->AddComponent<ActiveStateAnimator>();
    active->Gate = gate;
    const Ref<GameObject> faded = Quad("Faded", MaterialOf("Sprites/Default", Color::white), {0, 0, 0}, 4);
    const Ref<MaterialFader> fader = faded->AddComponent<MaterialFader>();
    const Ref<MaterialFaderAnimator> fading = faded->AddComponent<MaterialFaderAnimator>();
    fading->Gate = gate;
    // The step runs while both objects are still active; the shown object and the gate are
    // switched off only afterwards.
    Step();
    shown->SetActive(false);
    gateObject->SetActive(false);
    active->Apply();
    fading->Revert();
    EXPECT_TRUE(fader->FadeOutTimer.IsRunning()) << "revert goes through";
    // Stopped by hand so that the fade-out just started does not run on into the play checks.
    fader->FadeOutTimer.Stop();
    // The gate is still closed, so neither the earlier Apply on the active state nor this one may
    // have any effect.
    fading->Apply();
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(fader->FadeInTimer.IsRunning());
    gateObject->SetActive(true);
    active->Apply();
    fading->Apply();
    EXPECT_TRUE(shown->activeSelf()) << "play switches an inactive object on";
    EXPECT_TRUE(fader->FadeInTimer.IsRunning());
    active->Revert();
    EXPECT_FALSE(shown->activeSelf());
}

class BloomFlareAnimatorTest : public PropertyAnimatorsTest {
protected:
    void SetUp() override {
        PropertyAnimatorsTest::SetUp();
        bloom = camera->gameObject()->AddComponent<BloomEffect>();
        // Set before the step at the end of SetUp, because the animator captures its start values
        // during that step. A later change would not be among the values it restores.
        bloom->flareIntensity = 0.1f;
        animator = GameObject::Create("Flash")->AddComponent<BloomFlareAnimator>();
        animator->EffectObject = camera;
        // Up to the targets at half time and back down: a flash.
        animator->PlayCurve = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
        animator->RevertCurve = animator->PlayCurve;
        animator->TargetIntensity = 2.0f;
        animator->TargetThreshold = 0.9f;
        animator->TargetStretch = 4.0f;
        Step();
    }
    Ref<BloomEffect> bloom;
    Ref<BloomFlareAnimator> animator;
};

TEST_F(BloomFlareAnimatorTest, AFlashPeaksAtTheTargetsAndRestoresTheCapturedValues) {
    // Shows that the capture took place in SetUp, before any Apply.
    EXPECT_FLOAT_EQ(animator->StartIntensity, 0.1f);
    animator->Apply();
    // Two quarter steps reach 0.5, where the curve is 1, so all three values stand at their
    // targets.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(bloom->flareIntensity, 2.0f);
    EXPECT_FLOAT_EQ(bloom->flareThreshold, 0.9f);
    EXPECT_FLOAT_EQ(bloom->flareStretchWidth, 4.0f);
    bloom->flareThreshold = 0.7f;  // whatever stands at the end, the captured values come back
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(bloom->flareIntensity, 0.1f);
    // The test never sets 0.3 or the stretch of 2.5; they are the values the effect had when it
    // was captured. The 0.7 written just before is discarded.
    EXPECT_FLOAT_EQ(bloom->flareThreshold, 0.3f);
    EXPECT_FLOAT_EQ(bloom->flareStretchWidth, 2.5f);
    EXPECT_FALSE(animator->PlayTimer.IsRunning());
}

TEST_F(BloomFlareAnimatorTest, SwitchedOffTransitionsChangeNothing) {
    animator->PlayEnabled = false;
    animator->RevertEnabled = false;
    animator->Apply();
    animator->Revert();
    Step(1, 0.5f);
    // A switched-off transition does not even start its timer, and the intensity keeps its
    // captured value.
    EXPECT_FALSE(animator->PlayTimer.IsRunning());
    EXPECT_FALSE(animator->RevertTimer.IsRunning());
    EXPECT_FLOAT_EQ(bloom->flareIntensity, 0.1f);
    // A revert while playing writes last.
    animator->PlayEnabled = animator->RevertEnabled = true;
    animator->Apply();
    Step(1, 0.25f);
    animator->Revert();
    Step(1, 0.25f);
    // Play is now at 0.5 and alone would give the peak of 2.0. The revert is only at 0.25, and its
    // value is the one that stands. The 1.9 is the target 2.0 less the captured 0.1.
    EXPECT_NEAR(bloom->flareIntensity, 0.1f + 1.9f * animator->RevertCurve.Evaluate(0.25f), 1e-5f);
}

}  // namespace
