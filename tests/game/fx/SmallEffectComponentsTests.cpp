// The small effect components: the spiral spawner's layout and pace, the children's material
// swing, the zone-tinted particles, the hierarchy's renderer switch, the wireframe camera and the
// debugging aids.
#include "game/fx/SmallEffectComponents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../characters/motor/MotorTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/fx/WireframeToggle.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace motortest;

namespace {

// Notes whether the wireframe switch is on while a camera renders.
class WireframeProbe : public MonoBehaviour {
    ENGINE_COMPONENT(WireframeProbe, MonoBehaviour)
public:
    int drawn = 0;
    int drawnInWireframe = 0;

protected:
    void OnRenderObject() override {
        ++drawn;
        // The switch adds as 0 or 1, so drawnInWireframe equals drawn only if the switch was on at
        // every counted call.
        drawnInWireframe += GL::wireframe();
    }
};

class SmallEffectTest : public MotorTest {
protected:
    // A spawner at the origin copying a still emitter whose particles outlive the test.
    Ref<ParticlePrefabSpawner> MakeSpawner(SpiralSettings settings = {}) {
        const Ref<GameObject> prefab = GameObject::Create("Sparks");
        const Ref<ParticleEmitter> emitter = prefab->AddComponent<ParticleEmitter>();
        // Emission is off, so the particles a test reads are those the spawner placed. With an
        // energy of 100 seconds they also outlast the longest run here, 11 seconds, and do not
        // thin out by age.
        emitter->set_emit(false);
        emitter->minEnergy = emitter->maxEnergy = 100.0f;
        prefab->transform()->set_position({0, -50, 0});
        const Ref<ParticlePrefabSpawner> spawner = GameObject::Create("Spiral")->AddComponent<ParticlePrefabSpawner>();
        spawner->Prefab = prefab->transform();
        spawner->Settings = settings;
        return spawner;
    }
    // Spawned copies hang under the spawner in the order they were made, so index 0 is the oldest
    // spiral. The index must be below childCount. The list is returned by value, so later steps do
    // not change what a test already holds.
    static std::vector<LegacyParticle> Spiral(const Ref<ParticlePrefabSpawner>& spawner, int index) {
        return spawner->transform()->GetChild(index)->GetComponent<ParticleEmitter>()->particles();
    }
};

TEST_F(SmallEffectTest, TheDefaultSpiralIsOneArmOfTwoHundredEveryFiveSeconds) {
    const Ref<ParticlePrefabSpawner> spawner = MakeSpawner();
    Step();
    ASSERT_EQ(spawner->transform()->childCount(), 1) << "the first spiral on the first frame";
    const std::vector<LegacyParticle> p = Spiral(spawner, 0);
    ASSERT_EQ(p.size(), 200u);
    for (int j : {0, 1, 100, 199}) {
        // The angle grows by 0.05 a particle and the radius is half the angle. Particle 100 has an
        // angle of 5 and a radius of 2.5, which puts it near x 0.709 and z -2.397; particle 0 lies
        // in the centre.
        const float theta = 0.05f * float(j), r = 0.5f * theta;
        EXPECT_NEAR(p[std::size_t(j)].position.x, r * std::cos(theta), 1e-3f) << j;
        EXPECT_NEAR(p[std::size_t(j)].position.z, r * std::sin(theta), 1e-3f) << j;
        EXPECT_NEAR(p[std::size_t(j)].position.y, 0.0f, 1e-4f) << j;
    }
    EXPECT_NEAR(p[199].position.magnitude(), 4.975f, 1e-3f) << "θ 9.95 at the end of the arm";
    // With the first step this makes 299 frames, just short of five seconds at 60 frames a second.
    // The two steps further down make it 301 and cross the mark, so a frame of rounding either way
    // does not matter.
    Step(60 * 5 - 2);
    EXPECT_EQ(spawner->transform()->childCount(), 1);
    Step(2);
    EXPECT_EQ(spawner->transform()->childCount(), 2) << "the next spiral five seconds on";
    EXPECT_EQ(spawner->SpawnCount, 2);
}

TEST_F(SmallEffectTest, ASecondArmIsTheFirstTurnedByHalfATurnAndOneSpawnIsOne) {
    SpiralSettings two;
    two.Arms = 2;
    two.PerArm = 50;
    const Ref<ParticlePrefabSpawner> spawner = MakeSpawner(two);
    spawner->MaxSpawns = 1;
    Step();
    const std::vector<LegacyParticle> p = Spiral(spawner, 0);
    ASSERT_EQ(p.size(), 100u);
    // The arms are stored one after the other: 0 to 49 is the first and 50 to 99 the second, so 50
    // + j is the partner of j. Half a turn about the vertical axis negates both x and z. Particle
    // 0 is left out because a point at the centre would match at any angle.
    for (int j : {1, 20, 49}) {
        EXPECT_NEAR(p[std::size_t(50 + j)].position.x, -p[std::size_t(j)].position.x, 1e-4f) << j;
        EXPECT_NEAR(p[std::size_t(50 + j)].position.z, -p[std::size_t(j)].position.z, 1e-4f) << j;
    }
    // Eleven seconds cover two more five-second periods, so without the limit the count would have
    // reached 3.
    Step(60 * 11);
    EXPECT_EQ(spawner->SpawnCount, 1) << "MaxSpawns 1: once";
    EXPECT_EQ(spawner->transform()->childCount(), 1);
    // Settings by hand spawn at once, and the saved ones come back.
    SpiralSettings other;
    other.PerArm = 3;
    // The spawn made by hand raises SpawnCount to 2 although MaxSpawns is 1: the limit holds for
    // the timed spawns and does not stop ApplySettings.
    EXPECT_EQ(spawner->ApplySettings(true, other), other);
    EXPECT_EQ(spawner->SpawnCount, 2);
    EXPECT_EQ(spawner->RestoreSettings(false), two);
    // These particles began with 100 seconds of energy. Clearing cuts that to a tenth of a second
    // at most instead of removing the spiral on the spot, so child 0 can still be read here.
    for (const LegacyParticle& q : Spiral(spawner, 0)) EXPECT_LE(q.energy, 0.1f) << "cleared spirals die out";
}

TEST_F(SmallEffectTest, TheChildrenSwingTheirMaterialsAndTurnBackAfterTheDuration) {
    const Ref<GameObject> parent = GameObject::Create("Swing");
    std::vector<Ref<Material>> materials;
    for (int i = 0; i < 2; ++i) {
        const Ref<GameObject> child = GameObject::CreatePrimitive(PrimitiveType::Quad);
        child->transform()->SetParent(parent->transform());
        // The material is fetched before the swing component exists, and the values are later read
        // from these same objects. The component therefore has to write to each renderer's own
        // material and not put a new one in its place.
        materials.push_back(child->GetComponent<Renderer>()->material());
    }
    const Ref<ChildMaterialPingPong> swing = parent->AddComponent<ChildMaterialPingPong>();
    Step();
    // The single step before this one adds nothing to the swing. These 30 frames are half a
    // second, so the first property, which runs from 3 to 12 in one second, stands at 3 + 9 * 0.5
    // = 7.5.
    Step(30);
    for (const Ref<Material>& m : materials) {
        EXPECT_NEAR(m->GetFloat(ChildMaterialPingPong::kPropertyA), 7.5f, 1e-3f);
        EXPECT_NEAR(m->GetFloat(ChildMaterialPingPong::kPropertyB), 4.5f, 1e-3f);
    }
    Step(30);
    EXPECT_FALSE(swing->Forward) << "reversed at 1 s";
    Step(15);
    // A quarter of a second into the way back gives 12 - 2.25 = 9.75. One frame moves the value by
    // 0.15, so the tolerance of 0.2 allows the turn to fall one frame early or late.
    EXPECT_NEAR(materials[0]->GetFloat(ChildMaterialPingPong::kPropertyA), 12.0f - 9.0f * 0.25f, 0.2f) << "on its way back";
}

TEST_F(SmallEffectTest, ParticlesTakeTheZoneColourOnceAndTheSpecialLayer) {
    Layers::SetName(21, PlatformTraits::kSpecialLayerName);
    const Ref<GameObject> zoneObject = GameObject::Create("Zone");
    const Ref<ZoneTrigger> zone = zoneObject->AddComponent<ZoneTrigger>();
    zone->set_Color(Color(0.5f, 1.0f, 0.25f, 1.0f));
    // The zone is entered and the layer named before the particles get their component, so both
    // are there to be found when it first runs.
    ZoneManager::Get()->OnZoneEnter(zone);
    const Ref<GameObject> go = GameObject::Create("Motes");
    const Ref<ParticleSystem> particles = go->AddComponent<ParticleSystem>();
    particles->set_startColor(Color(1.0f, 0.5f, 1.0f, 1.0f));
    go->AddComponent<ZoneTintedParticles>();
    Step(3);
    // The tint multiplies channel by channel: 1 * 0.5, 0.5 * 1 and 1 * 0.25. A second pass would
    // already give 0.25 for red and 0.0625 for blue, so three frames would show a repeated tint.
    EXPECT_EQ(particles->startColor(), Color(0.5f, 0.5f, 0.25f, 1.0f)) << "tinted once, not three times";
    EXPECT_EQ(go->layer(), 21);
}

TEST_F(SmallEffectTest, TheRendererSwitchActsOnlyWhenAFlagChanges) {
    const Ref<GameObject> parent = GameObject::CreatePrimitive(PrimitiveType::Cube);
    const Ref<GameObject> child = GameObject::CreatePrimitive(PrimitiveType::Quad);
    child->transform()->SetParent(parent->transform());
    const Ref<ChildRendererVisibility> visibility = parent->AddComponent<ChildRendererVisibility>();
    child->GetComponent<Renderer>()->set_enabled(false);
    Step();
    EXPECT_FALSE(child->GetComponent<Renderer>()->enabled()) << "unchanged flags leave a hand-made change alone";
    visibility->RenderersEnabled = false;
    visibility->HideInHierarchy = true;
    Step();
    EXPECT_FALSE(parent->GetComponent<Renderer>()->enabled());
    // Only the lowest hide bit is compared, so other hide flags on the object would not disturb
    // the check. The renderer switch reaches the parent as well as the child, whereas the hide
    // flag goes to the child alone.
    EXPECT_EQ(int(child->hideFlags()) & 1, 1);
    EXPECT_EQ(int(parent->hideFlags()) & 1, 0) << "the object itself stays listed";
    visibility->RenderersEnabled = true;
    visibility->HideInHierarchy = false;
    Step();
    // This renderer was switched off by hand at the start, yet it comes back on: a flag change
    // sets every renderer to the flag and does not bring back earlier states.
    EXPECT_TRUE(child->GetComponent<Renderer>()->enabled());
    EXPECT_EQ(int(child->hideFlags()) & 1, 0);
}

TEST_F(SmallEffectTest, TheWireframeIsOnOnlyWhileItsCameraRenders) {
    const Ref<GameObject> cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<Camera>();
    cam->AddComponent<WireframeToggle>();
    const Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    const Ref<WireframeProbe> probe = cube->AddComponent<WireframeProbe>();
    Step();
    EXPECT_FALSE(GL::wireframe());
    SideView::Render(32, 32);
    // Without this check the next one would also pass with nothing drawn, as 0 equals 0.
    EXPECT_GT(probe->drawn, 0);
    EXPECT_EQ(probe->drawnInWireframe, probe->drawn) << "drawn in wireframe";
    EXPECT_FALSE(GL::wireframe()) << "off again once the camera has rendered";
}

TEST_F(SmallEffectTest, TheDebuggingAidsLogSinkAndDoNothing) {
    const Ref<GameObject> go = GameObject::Create("Watcher");
    go->AddComponent<ApplicationStateLogger>();
    go->AddComponent<EmptyBehaviour>();
    const Ref<GameObject> stone = GameObject::Create("Stone");
    stone->transform()->set_position({0, 10, 0});
    stone->AddComponent<SinkingMover>();
    Step(60);
    // Sixty frames are one second, so the stone sinks from 10 to 9. The empty behaviour on the
    // other object has no result to compare; it only has to live through the same frames.
    EXPECT_NEAR(stone->transform()->position().y, 9.0f, 1e-3f) << "one unit a second";
    player->SetPaused(true);
    EXPECT_TRUE(Debug::Contains("Watcher")) << "the pause is logged with the object's name";
    EXPECT_TRUE(Debug::Contains("OnApplicationPause true"));
    player->SetFocused(false);
    EXPECT_TRUE(Debug::Contains("OnApplicationFocus false"));
}

}  // namespace
