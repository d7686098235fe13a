// The timed morph members: what each one writes for a value, and what the picture shows.
#include "game/fx/morph/TimedMorphs.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/OrthoPictureSupport.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/fx/ScaleAnimatorBase.h"
#include "game/fx/morph/GravityScaleMorpher.h"
#include "game/fx/water/VariableSpeedReflectiveWater.h"

namespace {

using namespace game;

// Feeds values straight into morph members with Apply, in place of the driver that would do it
// over time, and checks what each one writes. A member passes the value through its Curve first,
// so expected numbers are those of the curve and not of the raw value. Activation acts within the
// call, while material properties, wave speed and gravity are read after a Step because they are
// written on the next frame. The first Step in a test also lets the start value take effect. This
// identity curve serves the tests where value and result should match.
AnimationCurve Identity() { return AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }

class TimedMorphsTest : public testsupport::OrthoPictureTest {};

TEST_F(TimedMorphsTest, ActivationFollowsTheThresholdAndCanSwitchItsOwnObjectBackOn) {
    const Ref<GameObject> go = GameObject::Create("Switched");
    const Ref<ActivationMorpher> m = go->AddComponent<ActivationMorpher>();
    m->Curve = Identity();
    Step();  // the start evaluates 0: off
    EXPECT_FALSE(go->activeSelf());
    struct Case {
        float value;
        bool active;
    } cases[] = {{0.5f, true}, {0.4999f, false}, {0.4999f, false}, {0.75f, true}, {0.75f, true}, {0.0f, false}};
    for (const Case& k : cases) {
        m->Apply(k.value);  // on an inactive object too: the driver still calls it
        EXPECT_EQ(go->activeSelf(), k.active) << k.value;
    }
    // Under a switched-off parent it looks at its own flag only.
    const Ref<GameObject> parent = GameObject::Create("Parent");
    go->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // The object was left switched off by the last case, so activeSelf turning true is a real
    // change, even though the parent keeps it inactive in the scene.
    m->Apply(1.0f);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(TimedMorphsTest, APositionCurveThatOvershootsStaysBetweenTheEnds) {
    const Ref<GameObject> go = Quad("Platform", MaterialOf("Unlit/Color", Color::red), {-3, 0, 0}, 2);
    const Ref<PositionMorpher> m = go->AddComponent<PositionMorpher>();
    // The curve's own results leave the range 0 to 1 and must be clamped. Value 0 gives -0.5, held
    // at 0, so x is -3; value 0.5 gives 1.5, held at 1, so x is 3. Value -2 lies before the first
    // key, takes that key's -0.5 and ends at -3 too.
    m->Curve = AnimationCurve({Keyframe(0.0f, -0.5f), Keyframe(0.5f, 1.5f), Keyframe(1.0f, 1.0f)});
    m->EndPosition = Vector3(3, 0, 0);
    Step();
    struct Case {
        float value, x;
    } cases[] = {{0.0f, -3.0f}, {0.5f, 3.0f}, {1.0f, 3.0f}, {-2.0f, -3.0f}};
    for (const Case& k : cases) {
        m->Apply(k.value);
        Step();
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, k.x) << k.value;
    }
    // Moving it by other means does not move its start.
    go->transform()->set_localPosition(Vector3(0, 2, 0));
    // A start read again from the current position would give (0, 2, 0) here; the one kept from
    // the beginning gives (-3, 0, 0).
    m->Apply(0.0f);
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-3, 0, 0));
    const SideView::Image& img = SideView::Render(kSize, kSize);
    EXPECT_EQ(At(img, -3, 0), Color32(255, 0, 0, 255)) << "the picture shows it at the start";
    EXPECT_EQ(At(img, 3, 0), Color32(0, 0, 0, 255));
}

TEST_F(TimedMorphsTest, MaterialMorphsWriteTheirPropertiesOnTheirNextFrame) {
    const Ref<GameObject> go = Quad("Tinted", MaterialOf("Unlit/Color", Color::white), {0, 0, 0}, 2);
    const Ref<BipolarMaterialMorpher> bipolar = go->AddComponent<BipolarMaterialMorpher>();
    bipolar->Curve = AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 1.0f);
    const Ref<MaterialPropertyMorpher> vector = go->AddComponent<MaterialPropertyMorpher>();
    vector->Curve = Identity();
    Step();
    struct Case {
        float value;  // the bipolar curve gives 2 x value - 1
        float a, b;
    } cases[] = {{0.375f, 1.0f, 0.25f}, {0.625f, 0.75f, 0.0f}, {0.5f, 1.0f, 0.0f}};
    const Ref<Material> m = go->GetComponent<Renderer>()->material();
    for (const Case& k : cases) {
        bipolar->Apply(k.value);
        vector->Apply(k.value);
        Step();
        EXPECT_NEAR(m->GetFloat(BipolarMaterialMorpher::kPropertyA), k.a, 1e-5f) << k.value;
        EXPECT_NEAR(m->GetFloat(BipolarMaterialMorpher::kPropertyB), k.b, 1e-5f) << k.value;
        const Vector4 v = m->GetVector(MaterialPropertyMorpher::kProperty);
        EXPECT_EQ(v.x, 0.0f);
        // Only y carries the value, scaled by 5: 0.375 gives 1.875. The other three components
        // stay fixed.
        EXPECT_NEAR(v.y, k.value * 5.0f, 1e-5f) << k.value;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.w, 1.0f);
    }
    bipolar->Apply(0.0f);
    // Value 0 maps to -1, which would make B 1. It still holds the 0 of the last case because no
    // step has run.
    EXPECT_FLOAT_EQ(m->GetFloat(BipolarMaterialMorpher::kPropertyB), 0.0f) << "not before the next frame";
    EXPECT_TRUE(go->GetComponent<Renderer>()->sharedMaterial().SameHandle(m)) << "the object's own instance";
}

TEST_F(TimedMorphsTest, WaveSpeedIsSetOnlyWhenTheValueMovesAndFromTheFirstFrameOn) {
    const Ref<GameObject> go = GameObject::Create("Pond");
    const Ref<VariableSpeedReflectiveWater> water = go->AddComponent<VariableSpeedReflectiveWater>();
    const Ref<WaveSpeedMorpher> m = go->AddComponent<WaveSpeedMorpher>();
    m->Curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    m->Value = 1.0f;
    Step();
    EXPECT_FLOAT_EQ(water->get_WaveSpeedFactor(), 2.0f) << "a start value of 1 is applied at once";
    // A frame that sets the factor overwrites the mark; one that skips leaves it.
    std::vector<bool> set;
    // The value was 1 before, so the first 0.3 is a move, the second is not, and 0.4 is one again.
    // The mark of -1 cannot be mistaken for a result, as the curve only gives 0 to 2.
    for (float v : {0.3f, 0.3f, 0.4f}) {
        water->SetWaveSpeedFactor(-1.0f);
        m->Apply(v);
        Step();
        set.push_back(water->get_WaveSpeedFactor() != -1.0f);
    }
    EXPECT_EQ(set, (std::vector<bool>{true, false, true}));
    EXPECT_NEAR(water->get_WaveSpeedFactor(), 0.8f, 1e-5f);
    // Without a water surface nothing happens.
    const Ref<WaveSpeedMorpher> dry = GameObject::Create("Dry")->AddComponent<WaveSpeedMorpher>();
    dry->Curve = Identity();
    Step();
    EXPECT_FALSE(dry->Water);
}

class GravityScaleMorpherTest : public testsupport::OrthoPictureTest {
protected:
    // The motor sits on the same object as the animation component, since both the morpher and
    // these tests reach gravity through that component's motor.
    Ref<CharacterAnimBase> Character(const char* name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->AddComponent<CharacterMotor>();
        return go->AddComponent<CharacterAnimBase>();
    }
    static float Gravity(const Ref<CharacterAnimBase>& c) { return c->get_Motor()->GravityScale; }
};

TEST_F(GravityScaleMorpherTest, GravityFollowsEveryValueAndANewTargetGetsTheCurrentOne) {
    const Ref<CharacterAnimBase> girl = Character("Girl");
    ASSERT_TRUE(girl->get_Motor());
    const Ref<GravityScaleMorpher> m = GameObject::Create("Low gravity")->AddComponent<GravityScaleMorpher>();
    m->Curve = AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.0f);
    m->Value = 1.0f;
    // 3 lies outside the curve's range of 0.25 to 1, so a gravity nobody wrote would be noticed.
    girl->get_Motor()->GravityScale = 3.0f;
    m->set_Target(girl);
    Step();
    EXPECT_FLOAT_EQ(Gravity(girl), 1.0f) << "a start value of 1 is applied, not skipped";
    for (int i = 0; i <= 10; ++i) {
        const float v = float(i) / 10.0f;
        m->Apply(v);
        Step();
        // Value 0 gives 0.25, 0.5 gives 0.625 and 1 gives 1.
        EXPECT_NEAR(Gravity(girl), 0.25f + 0.75f * v, 1e-5f) << v;
    }
    // A newly bound character takes the value at once, though the value has not moved.
    const Ref<CharacterAnimBase> fox = Character("Fox");
    fox->get_Motor()->GravityScale = 3.0f;
    m->set_Target(fox);
    Step();
    // The loop ended at value 1, so this is the curve's result for it, given to the fox without
    // another Apply.
    EXPECT_FLOAT_EQ(Gravity(fox), 1.0f);
    // The step after this must cope with an empty target without reaching for a motor.
    m->set_Target(Ref<CharacterAnimBase>());
    Step();  // no target: nothing
}

TEST_F(GravityScaleMorpherTest, TheOlderNameIsTheSameMorpher) {
    const Ref<ScaleAnimatorBase> m = GameObject::Create("Morph")->AddComponent<ScaleAnimatorBase>();
    EXPECT_TRUE(m.As<GravityScaleMorpher>());
    // A new one is bound to nobody: it does not look for a spawned character and has no target
    // until one is set.
    EXPECT_FALSE(m->BindToSpawnedCharacter);
    EXPECT_FALSE(m->get_Target());
}

TEST_F(TimedMorphsTest, AnEmptyCurveWritesNothingAndTheEmptyMorphIgnoresItsValue) {
    const Ref<GameObject> go = GameObject::Create("Curveless");
    const Ref<ActivationMorpher> a = go->AddComponent<ActivationMorpher>();
    go->AddComponent<EmptyMorph>()->Apply(0.7f);
    Step();
    // With an identity curve this 0 would switch the object off, as in the first test. Without
    // keys there is no result to act on, so it stays on.
    a->Apply(0.0f);
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
