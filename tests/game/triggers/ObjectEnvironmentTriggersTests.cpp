// Object and environment volumes: cloth objects shared by overlapping volumes, an object never
// counted left alone; the environment blend at both ends; a timed toggle held for its delay;
// object toggles reverting; the timed mover start; splashes at the wave and the self-destruct
// only for what comes back as an object; the offset follower.
#include "game/triggers/ObjectEnvironmentTriggers.h"

#include <gtest/gtest.h>

#include "../characters/vitals/VitalsFixture.h"
#include "engine/physics/Cloth.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DestroyAfterTime.h"
#include "game/fx/EffectHelpers.h"
#include "game/level/props/CharacterBoundMover.h"
#include "game/level/water/ShaderWaveFollower.h"
#include "game/level/water/TraversalSegment.h"
#include "VolumeTestSupport.h"

namespace {

using namespace volumetest;

// A behaviour that notes being switched.
class Flutter : public MonoBehaviour {
    // It has no logic of its own. Its enabled flag is read to see whether a volume switched an
    // ordinary behaviour along with the renderer, the cloth and the particles.
    ENGINE_COMPONENT(Flutter, MonoBehaviour)
};

// Helpers for the cloth tests sit here. The other tests build their objects in place and either
// call a volume's handlers directly or put a body inside and step the frames.
class ObjectEnvironmentTest : public vitalstest::VitalsTest {
protected:
    // Carries one of each kind of component the cloth volume is expected to switch. The particle
    // system is started at once, because Awake() also demands playing particles of a banner that
    // no volume has touched.
    static Ref<GameObject> Banner() {
        const Ref<GameObject> go = GameObject::Create("Banner");
        go->AddComponent<Flutter>();
        go->AddComponent<MeshRenderer>();
        go->AddComponent<ParticleSystem>()->Play();
        go->AddComponent<ObjectSwitchReaction>();
        go->AddComponent<Cloth>();
        return go;
    }
    static bool Awake(const Ref<GameObject>& go) {
        return go->GetComponent<Flutter>()->enabled() && go->GetComponent<MeshRenderer>()->enabled() &&
               go->GetComponent<Cloth>()->enabled() && go->GetComponent<ParticleSystem>()->isPlaying();
    }
    // Not simply the opposite of Awake(): both ask for all four components to agree, so a banner
    // that is half switched fails either check. Particles must be paused here, not merely stopped.
    static bool Asleep(const Ref<GameObject>& go) {
        return !go->GetComponent<Flutter>()->enabled() && !go->GetComponent<MeshRenderer>()->enabled() &&
               !go->GetComponent<Cloth>()->enabled() && go->GetComponent<ParticleSystem>()->isPaused();
    }
    // The volumes made here share one place and size, and the tests keep their body at x = 80,
    // well outside, so the count changes through the direct handler calls alone.
    Ref<ClothActivationTrigger> ClothVolume(const char* name, const Ref<GameObject>& banner, bool atStart = true) {
        return MakeVolume<ClothActivationTrigger>(name, Vector3(40, 0, 0), Vector3(2, 2, 2), [&](const Ref<ClothActivationTrigger>& v) {
            v->objects.push_back(banner);
            v->deactivateAtStart = atStart;
        });
    }
};

TEST_F(ObjectEnvironmentTest, OverlappingClothVolumesShareTheirObject) {
    const Ref<GameObject> banner = Banner();
    const Ref<ClothActivationTrigger> near = ClothVolume("Near", banner);
    const Ref<ClothActivationTrigger> far = ClothVolume("Far", banner);
    EXPECT_TRUE(Asleep(banner)) << "asleep from the start";
    EXPECT_FALSE(ClothActivationTrigger::IsActive(banner));
    const Ref<GameObject> girl = MakeBody("Girl", Vector3(80, 0, 0));
    // Clearing the log here drops whatever building the volumes wrote, so the entry looked for at
    // the end has to come from the switching below.
    Debug::ClearEntries();
    near->OnTriggerEnter(ColliderOf(girl));
    far->OnTriggerEnter(ColliderOf(girl));
    EXPECT_TRUE(Awake(banner));
    EXPECT_EQ(banner->GetComponent<ObjectSwitchReaction>()->get_ApplyCount(), 1) << "woken once";
    // The first entry wakes the banner and the second merely raises the count to 2. The first exit
    // leaves one holder, and the second leaves none and puts the banner to sleep.
    EXPECT_EQ(ClothActivationTrigger::GetCount(banner), 2);
    near->OnTriggerExit(ColliderOf(girl));
    EXPECT_TRUE(Awake(banner)) << "the other volume still holds it";
    far->OnTriggerExit(ColliderOf(girl));
    EXPECT_TRUE(Asleep(banner));
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find("Banner"), std::string::npos) << "the cloth switch is logged";
}

TEST_F(ObjectEnvironmentTest, AnObjectNoVolumeCountedIsNotSwitchedOff) {
    const Ref<GameObject> banner = Banner();
    const Ref<ClothActivationTrigger> volume = ClothVolume("Late", banner, false);
    const Ref<GameObject> girl = MakeBody("Girl", Vector3(80, 0, 0));
    // This is an exit without an entry before it, on a volume that did not put its object to sleep
    // at the start. Switching off here would darken an object that no volume had taken charge of.
    volume->OnTriggerExit(ColliderOf(girl));
    EXPECT_TRUE(Awake(banner));
    EXPECT_TRUE(ClothActivationTrigger::IsActive(banner));
    // IsActive is true although the count is -1, so a caller must not treat active as meaning a
    // count above 0.
    EXPECT_EQ(ClothActivationTrigger::GetCount(banner), -1);
}

TEST_F(ObjectEnvironmentTest, TheEnvironmentBlendGivesEachEndItsValues) {
    const Ref<GameObject> lamp = GameObject::Create("Lamp");
    const Ref<Light> light = lamp->AddComponent<Light>();
    const auto fade = [](const char* name, float from, float to) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        // An object that fades over the plain range 0 to 1 gets no CurveHolder, so Mist covers the
        // case without a curve and Glow the case with one.
        if (from != 0.0f || to != 1.0f) go->AddComponent<CurveHolder>()->curve = AnimationCurve::Linear(0, from, 1, to);
        return go;
    };
    const Ref<GameObject> mist = fade("Mist", 0.0f, 1.0f);
    const Ref<GameObject> glow = fade("Glow", 0.25f, 0.75f);
    const Ref<Transform> from = GameObject::Create("From")->transform();
    const Ref<Transform> to = GameObject::Create("To")->transform();
    to->set_rotation(Quaternion::Euler(0, 90, 0));
    const auto volume = MakeVolume<EnvironmentBlendTrigger>("Valley", Vector3(0.5f, 0, 0), Vector3(1, 1, 1), [&](const Ref<EnvironmentBlendTrigger>& v) {
        v->light = light;
        v->rotationFrom = from;
        v->rotationTo = to;
        v->lightColorFrom = Color::red;
        v->lightColorTo = Color::blue;
        v->intensityFrom = 0.5f;
        v->intensityTo = 2.0f;
        v->fogColorFrom = Color::white;
        v->fogColorTo = Color::black;
        v->fogDensityFrom = 0.01f;
        v->fogDensityTo = 0.2f;
        v->blendAmbient = true;
        v->ambientFrom = Color::gray;
        v->ambientTo = Color::green;
        v->fadeOutObjects = {mist};
        v->fadeInObjects = {glow};
    });
    struct End {
        float p;
        float density, intensity, mistAlpha, glowAlpha, yaw;
        Color fog, ambient, lightColor;
    };
    // Mist fades out as 1 - p, from 1 to 0. Glow's curve runs from 0.25 to 0.75, but the expected
    // alphas are its rise above the starting value: 0.25 - 0.25 = 0 and 0.75 - 0.25 = 0.5.
    for (const End& e : {End{0.0f, 0.01f, 0.5f, 1.0f, 0.0f, 0.0f, Color::white, Color::gray, Color::red},
                         End{1.0f, 0.2f, 2.0f, 0.0f, 0.5f, 90.0f, Color::black, Color::green, Color::blue}}) {
        SCOPED_TRACE(e.p);
        // The progress is set directly, so both ends are hit exactly without moving a body through
        // the volume. Fog and ambient light are then read from the global render settings, the
        // rest from the objects.
        volume->ApplyProgress(e.p);
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), e.density);
        EXPECT_EQ(RenderSettings::fogColor(), e.fog);
        EXPECT_EQ(RenderSettings::ambientLight(), e.ambient);
        EXPECT_FLOAT_EQ(light->intensity(), e.intensity);
        EXPECT_EQ(light->color(), e.lightColor);
        EXPECT_NEAR(lamp->transform()->eulerAngles().y, e.yaw, 1e-3f);
        // The alpha is read from the renderer's own material, which is separate from the shared
        // one assigned when the object was built.
        EXPECT_FLOAT_EQ(mist->GetComponent<Renderer>()->material()->color().a, e.mistAlpha);
        EXPECT_FLOAT_EQ(glow->GetComponent<Renderer>()->material()->color().a, e.glowAlpha);
    }
    // An alpha above 0.01 brings an inactive object back.
    glow->SetActive(false);
    // Halfway, Glow's curve stands at 0.5, which is 0.25 above its start and so well over the 0.01
    // limit.
    volume->ApplyProgress(0.5f);
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(ObjectEnvironmentTest, ATimedToggleHoldsItsStateForTheDelay) {
    const Ref<TraversalSegment> segment = GameObject::Create("Raft")->AddComponent<TraversalSegment>();
    const Ref<GameObject> gate = GameObject::Create("Gate");
    const auto volume = MakeVolume<TraversalToggleTrigger>("Dock", Vector3(0, 0, 0), Vector3(2, 2, 2), [&](const Ref<TraversalToggleTrigger>& v) {
        v->segment = segment;
        v->toggledObject = gate->transform();
        v->resetDelay = 2.0f;
        v->comparison = TraversalToggleTrigger::kAtLeast;
    });
    // The walker stands inside the volume, so the real physics stays drive this test and keep
    // trying to re-evaluate the state on each step.
    MakeBody("Walker", Vector3(0, 0, 0));
    Step(3);
    EXPECT_TRUE(volume->get_State()) << "a load of 0 is at least 0";
    // The toggle works inversely: a true state hides the gate and a false one shows it.
    EXPECT_FALSE(gate->activeSelf());
    segment->RemoveLoad(1.0f);  // would be false now, but the stays are ignored while the timer runs
    // 60 frames are one second, half of the delay, so the state must still be held although the
    // load has dropped below the threshold.
    Step(60);
    EXPECT_TRUE(volume->get_State());
    EXPECT_FALSE(gate->activeSelf());
    // By now 3 + 60 + 70 = 133 frames have passed. The delay of 2 s takes 120 and began within the
    // first three, so it has run out with some frames left for a further stay.
    Step(70);
    EXPECT_FALSE(volume->get_State()) << "fallen back after 2 s";
    EXPECT_TRUE(gate->activeSelf()) << "and the next stay re-evaluated it";
    EXPECT_EQ(volume->gizmoColor, volume->offColor);
}

TEST_F(ObjectEnvironmentTest, ObjectTogglesRevertAndTheMoverFollowsItsTarget) {
    const Ref<GameObject> lantern = GameObject::Create("Lantern");
    lantern->SetActive(false);
    const auto toggle = MakeVolume<ObjectToggleTrigger>("Porch", Vector3(0, 0, 0), Vector3(2, 2, 2), [&](const Ref<ObjectToggleTrigger>& v) {
        // The empty reference after the lantern checks that a gap in the list is passed over on
        // both the entry and the exit.
        v->toggleObjects = {lantern, Ref<GameObject>()};
        v->revertOnExit = true;
    });
    const Ref<GameObject> walker = MakeBody("Walker", Vector3(20, 0, 0));
    toggle->OnTriggerEnter(ColliderOf(walker));
    EXPECT_TRUE(lantern->activeSelf());
    toggle->OnTriggerExit(ColliderOf(walker));
    EXPECT_FALSE(lantern->activeSelf());

    const Ref<GameObject> kite = GameObject::Create("Kite");
    const Ref<CharacterBoundMover> mover = kite->AddComponent<CharacterBoundMover>();
    mover->set_CharacterTransform(walker->transform());
    // Unlike the toggle above, this volume gets its entry from physics: it is centred on the
    // walker, who is also its accepted target.
    MakeVolume<OverlapSphereTrigger>("Meadow", Vector3(20, 0, 0), Vector3(4, 4, 4), [&](const Ref<OverlapSphereTrigger>& v) {
        v->target = walker->transform();
        v->moverObject = kite->transform();
        v->upOffset = 2.0f;
        // The speed is far higher than needed so that the kite arrives within the two steps. Its
        // height is then the walker's 0 plus the offset of 2.
        v->moveSpeed = 10000.0f;
    }, TriggerBase::kAcceptTarget);
    Step(2);
    EXPECT_TRUE(mover->get_IsTimedMoveActive());
    EXPECT_NEAR(kite->transform()->position().y, 2.0f, 1e-4f);
    walker->transform()->set_position(Vector3(40, 0, 0));
    // The volume spans x from 18 to 22, so the walker at 40 is out. Twelve frames are 0.2 s, twice
    // the 0.1 s the timed move goes on for.
    Step(12);
    EXPECT_FALSE(mover->get_IsTimedMoveActive()) << "0.1 s after the target left";
}

TEST_F(ObjectEnvironmentTest, SplashesGoBelowTheWaveAndOnlyObjectsGetTheSelfDestruct) {
    const Ref<GameObject> water = GameObject::Create("Water");
    water->transform()->set_position(Vector3(0, 1, 0));
    const Ref<MeshRenderer> surface = water->AddComponent<MeshRenderer>();
    const Ref<Material> material = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    // These vectors give the water a real wave at the stone's position. On a flat surface the
    // splash test could not tell the wave height from the height of the water object.
    material->SetVector(ShaderWaveFollower::kAmplitudeProperty, Vector4(0.25f, 0, 0, 0));
    material->SetVector(ShaderWaveFollower::kFrequencyProperty, Vector4(0.8f, 0, 0, 0));
    material->SetVector(ShaderWaveFollower::kDirectionABProperty, Vector4(1, 0, 1, 0));
    surface->set_sharedMaterial(material);
    const Ref<GameObject> particlePrefab = GameObject::Create("Spray");
    // Both prefabs are kept inactive so that the templates do nothing in the scene themselves. The
    // searches below pass true to include inactive objects.
    particlePrefab->SetActive(false);
    const Ref<ParticleSystem> spray = particlePrefab->AddComponent<ParticleSystem>();
    const Ref<GameObject> objectPrefab = GameObject::Create("Ripple");
    objectPrefab->SetActive(false);
    const auto volume = MakeVolume<SplashSpawnTrigger>("Pond", Vector3(0, 0, 0), Vector3(8, 2, 2), [&](const Ref<SplashSpawnTrigger>& v) {
        // One entry is a component and the other a whole object, which is the difference the
        // self-destruct checks depend on.
        v->splashPrefabs = {spray, objectPrefab};
        v->waterSurface = surface;
        v->fixedHeight = true;
        // A fixed height of 7 is set as a decoy: if it were used, the splash would be far above
        // the water and the height check would fail.
        v->height = 7.0f;
    });
    const Ref<GameObject> stone = MakeBody("Stone", Vector3(2, 3, 0));
    const Vector3 q = volume->SplashPoint(ColliderOf(stone));
    // The wave is sampled at the stone's x and z and the water object's y of 1. The splash then
    // goes 0.5 below the result, whatever the stone's own height of 3.
    EXPECT_FLOAT_EQ(q.y, ShaderWaveFollower::WaveHeightAt(surface, Vector3(2, 1, 0)).y - 0.5f) << "the water wins over the height";
    EXPECT_NE(ShaderWaveFollower::WaveHeightAt(surface, Vector3(2, 1, 0)).y, 1.0f) << "a wave stands there";
    EXPECT_FLOAT_EQ(q.x, 2.0f);
    volume->OnTriggerEnter(ColliderOf(stone));
    const Ref<ParticleSystem> spawnedSpray = [&] {
        // The template itself is skipped, so a hit must be a spawned copy. If there is none the
        // empty reference stops the test at the assertion, before anything is read from it.
        for (const Ref<ParticleSystem>& s : manager->get_ContainerA()->GetComponentsInChildren<ParticleSystem>(true))
            if (!s.SameHandle(spray)) return s;
        return Ref<ParticleSystem>();
    }();
    ASSERT_TRUE(spawnedSpray) << "the particle prefab was spawned";
    EXPECT_FALSE(spawnedSpray->GetComponent<DestroyAfterDelay>()) << "a component result gets no timer";
    const auto timers = manager->get_ContainerA()->GetComponentsInChildren<DestroyAfterDelay>(true);
    // A single timer in the whole container, with none on the spray, leaves the ripple as its
    // owner. Asserting the count first also keeps timers[0] from reading an empty list.
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_FLOAT_EQ(timers[0]->lifetime, 5.0f);
}

TEST_F(ObjectEnvironmentTest, TheOffsetFollowerKeepsItsOffset) {
    const Ref<Transform> leader = GameObject::Create("Leader")->transform();
    const Ref<OffsetFollower> follower = GameObject::Create("Follower")->AddComponent<OffsetFollower>();
    follower->transform()->set_position(Vector3(1, 2, 0));
    follower->set_Followed(leader);
    // The offset is taken while the leader is at the origin, giving (1, 2, 0), and is then added
    // to the leader's (5, 0, 0) to make (6, 2, 0). The leader has to be assigned before the
    // capture, and the capture has to come before the move.
    follower->CaptureOffset();
    leader->set_position(Vector3(5, 0, 0));
    Step();
    EXPECT_EQ(follower->transform()->position(), Vector3(6, 2, 0));
}

}  // namespace
