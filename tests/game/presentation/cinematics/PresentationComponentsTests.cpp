/*
 * Steps scenes with small camera, particle and water set-ups and reads back what their components
 * changed. The components act on objects beside them, so the object under test is given its camera
 * or renderer and material first, and frames are stepped afterwards. The burst test depends on the
 * shared scene clock, which goes on running between its two spawners.
 */
#include "game/presentation/cinematics/PresentationComponents.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class PresentationComponentsTest : public testsupport::EngineTest {};

TEST_F(PresentationComponentsTest, OnlyACameraWithoutADepthTextureGetsOne) {
    struct Case {
        // None is raised to Depth; a mode that already gives a depth texture must not be lowered
        // to it.
        DepthTextureMode before, after;
    } cases[] = {{DepthTextureMode::None, DepthTextureMode::Depth}, {DepthTextureMode::DepthNormals, DepthTextureMode::DepthNormals}};
    for (const Case& c : cases) {
        const Ref<GameObject> go = GameObject::Create("Camera");
        const Ref<Camera> camera = go->AddComponent<Camera>();
        camera->set_depthTextureMode(c.before);
        go->AddComponent<DepthTextureEnabler>();
        Step();
        EXPECT_EQ(camera->depthTextureMode(), c.after);
    }
}

TEST_F(PresentationComponentsTest, BurstsComeAfterTwoToFourSecondsThenEveryFiveToNineteen) {
    const Ref<GameObject> prefab = GameObject::Create("Burst");
    // Emission is off in the prefab, so an emitting burst shows that the spawner switched its copy
    // on.
    prefab->AddComponent<ParticleEmitter>()->set_emit(false);
    prefab->AddComponent<ParticleAnimator>();
    prefab->SetActive(false);
    const Ref<ParticleBurstSpawner> spawner = GameObject::Create("Spawner")->AddComponent<ParticleBurstSpawner>();
    spawner->Prefab = prefab;
    Step();
    const float first = spawner->get_NextBurstTime();
    // The exact comparison works because the first delay is a whole number of seconds.
    EXPECT_TRUE(first == 2.0f || first == 3.0f || first == 4.0f) << first;
    // No burst may exist up to and including the first time. The loop leaves at most 0.25 s after
    // it, in the frame that must have fired.
    while (Time::time() <= first) {
        EXPECT_FALSE(spawner->get_LastBurst().IsSet());
        Step(1, 0.25f);
    }
    const Ref<GameObject> burst = spawner->get_LastBurst();
    ASSERT_TRUE(burst.IsSet()) << "the first frame past it";
    EXPECT_TRUE(burst->GetComponent<ParticleEmitter>()->emit());
    EXPECT_LE(std::abs(burst->GetComponent<ParticleAnimator>()->force.y), 0.3f);
    const float gap = spawner->get_NextBurstTime() - Time::time();
    EXPECT_GE(gap, 5.0f);
    EXPECT_LE(gap, 19.0f);

    // One that starts later than its first time fires at once.
    Step(40, 0.25f);
    // At least 10 s have passed by now, beyond the latest first time of 4. That time counts from
    // the clock's start and not from the spawner's, so two short frames are enough.
    const Ref<ParticleBurstSpawner> late = GameObject::Create("Late")->AddComponent<ParticleBurstSpawner>();
    late->Prefab = prefab;
    Step(2, 0.1f);
    EXPECT_TRUE(late->get_LastBurst().IsSet());
}

TEST_F(PresentationComponentsTest, ScrolledOffsetsStayBelowOne) {
    const Ref<GameObject> go = GameObject::Create("Water");
    const Ref<Material> material = Object::CreateObject<Material>(Shader::Find("Unlit/Texture"));
    // The negative speeds test the lower bound: a plain fmod keeps the sign and would leave those
    // offsets below 0.
    material->SetVector(DualLayerUvScroller::kSpeedProperty, Vector4(0.7f, -1.3f, 2.9f, -0.05f));
    material->SetFloat(DualLayerUvScroller::kRateProperty, 3.0f);
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(material);
    go->AddComponent<DualLayerUvScroller>();
    for (int i = 0; i < 40; ++i) {
        // 40 frames of 1.37 s cover 54.8 s, long enough for the faster axes to wrap many times.
        Step(1, 1.37f);
        const Vector4 o = material->GetVector(DualLayerUvScroller::kOffsetProperty);
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_GE(o[axis], 0.0f);
            EXPECT_LT(o[axis], 1.0f);
        }
    }
    // A rate of 3 gives the layer matrix a scale of 1/3, so the matrix holds the reciprocal of the
    // rate.
    EXPECT_FLOAT_EQ(material->GetMatrix(DualLayerUvScroller::kFirstLayerProperty).m00, 1.0f / 3.0f);
}

}  // namespace
