// Particle emission, lifetimes and collisions on the frame clock; the legacy emitter.
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Steps of 1/8 s keep every sum exact.
constexpr float kDt = 0.125f;

class ParticleTest : public testsupport::EngineTest {
protected:
    Ref<ParticleSystem> MakeSystem(const std::string& name = "Sparks") {
        Ref<ParticleSystem> ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->set_emissionRate(8);
        ps->set_startLifetime(0.5f);
        ps->set_startSpeed(2);
        return ps;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    Ref<ParticleSystem> ps = MakeSystem();
    const int expected[] = {1, 2, 3, 4, 4, 4};  // one a step, each living four steps
    for (int n : expected) {
        Step(1, kDt);
        EXPECT_EQ(ps->particleCount(), n);
    }
    EXPECT_TRUE(ps->isPlaying());
    std::vector<ParticleSystem::Particle> parts;
    ASSERT_EQ(ps->GetParticles(parts), 4);
    // The oldest has moved three steps along +z and has one step left.
    EXPECT_EQ(parts[0].position, Vector3(0, 0, 0.75f));
    EXPECT_FLOAT_EQ(parts[0].lifetime, 0.125f);
    EXPECT_FLOAT_EQ(parts[0].startLifetime, 0.5f);
    EXPECT_FLOAT_EQ(ps->time(), 0.75f);
}

TEST_F(ParticleTest, ScaledTimeDrivesTheSimulation) {
    Ref<ParticleSystem> ps = MakeSystem();
    Time::set_timeScale(0.5f);
    Step(2, kDt);  // a quarter of a second of real time: 0.125 s of game time
    Time::set_timeScale(1.0f);
    EXPECT_EQ(ps->particleCount(), 1);
    EXPECT_FLOAT_EQ(ps->time(), 0.125f);
}

TEST_F(ParticleTest, OneShotSystemStopsAfterItsDurationAndLastParticle) {
    Ref<ParticleSystem> ps = MakeSystem();
    ps->set_loop(false);
    ps->set_duration(0.5f);
    Step(4, kDt);
    EXPECT_EQ(ps->particleCount(), 4);
    Step(1, kDt);  // past the duration: no more emission
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->isPlaying());
    Step(3, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayStopAndPauseReachChildren) {
    Ref<ParticleSystem> parent = MakeSystem("Parent");
    Ref<ParticleSystem> child = MakeSystem("Child");
    child->transform()->SetParent(parent->transform());
    Step(2, kDt);
    parent->Pause();
    EXPECT_TRUE(child->isPaused());
    Step(2, kDt);
    EXPECT_EQ(child->particleCount(), 2);  // frozen
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(false);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    Step(1, kDt);
    // Stopped systems stop emitting; what is alive lives on.
    EXPECT_EQ(child->particleCount(), 2);
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleTest, EmitAndSetParticlesRespectMaxParticles) {
    Ref<ParticleSystem> ps = MakeSystem();
    ps->set_playOnAwake(false);
    ps->set_maxParticles(5);
    ps->Emit(8);
    EXPECT_EQ(ps->particleCount(), 5);
    std::vector<ParticleSystem::Particle> parts;
    ps->GetParticles(parts);
    parts[0].lifetime = 0;  // removed
    parts[1].position = {1, 2, 3};
    ps->SetParticles(parts, 3);
    EXPECT_EQ(ps->particleCount(), 2);
    ps->GetParticles(parts);
    EXPECT_EQ(parts[0].position, Vector3(1, 2, 3));
    Step(1, kDt);
    EXPECT_FALSE(ps->isPlaying());  // not playing on awake: only the emitted ones
}

std::vector<std::string>& Hits() {
    static std::vector<std::string> hits;
    return hits;
}
class ParticleHitProbe : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleHitProbe, MonoBehaviour)
public:
    void OnParticleCollision(Ref<GameObject> other) override {
        Hits().push_back(gameObject()->name() + "<-" + (other ? other->name() : std::string("none")));
    }
};

TEST_F(ParticleTest, CollisionsSendTheMessageToBothSides) {
    Hits().clear();
    Ref<ParticleSystem> ps = MakeSystem();
    ps->transform()->set_eulerAngles({90, 0, 0});  // emits downwards
    ps->set_simulationSpace(ParticleSystemSimulationSpace::World);
    ps->set_startLifetime(10);
    ps->gameObject()->AddComponent<ParticleHitProbe>();
    Ref<GameObject> ground = GameObject::Create("Ground");
    ground->AddComponent<ParticleHitProbe>();
    ps->set_collisionEnabled(true);
    ps->set_collisionPlaneHeight(-0.4f);
    ps->set_collisionPlaneObject(ground);
    Step(3, kDt);  // the first particle falls 0.25 a step: below -0.4 on the second move
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Sparks<-Ground", "Ground<-Sparks"}));
    EXPECT_EQ(ps->particleCount(), 2);

    // The physics layer's query replaces the plane.
    Hits().clear();
    ps->set_collisionEnabled(false);
    ParticleSystem::collisionQuery() = [&](ParticleSystem&, const Vector3&, const Vector3& to) {
        return to.y < -0.1f ? ground : Ref<GameObject>();
    };
    Step(1, kDt);
    ParticleSystem::collisionQuery() = nullptr;
    // Both particles fell far enough: one message to each side for the object they hit.
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Sparks<-Ground", "Ground<-Sparks"}));
}

// Records, in its message, how many of the system's last-step events name each object.
class ParticleEventProbe : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleEventProbe, MonoBehaviour)
public:
    void OnParticleCollision(Ref<GameObject> other) override {
        Ref<ParticleSystem> ps = GetComponent<ParticleSystem>();
        safeSizes.push_back(ps->GetSafeCollisionEventSize());
        std::vector<ParticleCollisionEvent> events(size_t(ps->GetSafeCollisionEventSize()));
        const int n = ps->GetCollisionEvents(other, events);
        counts.push_back(other->name() + ":" + std::to_string(n));
        if (n > 0 && other->name() == "Left") first = events[0];
    }
    std::vector<int> safeSizes;
    std::vector<std::string> counts;
    ParticleCollisionEvent first;
};

TEST_F(ParticleTest, OneMessagePerObjectHitCarriesEveryEventAgainstIt) {
    Ref<ParticleSystem> ps = MakeSystem();
    ps->set_simulationSpace(ParticleSystemSimulationSpace::World);
    ps->set_playOnAwake(false);
    Ref<ParticleEventProbe> probe = ps->gameObject()->AddComponent<ParticleEventProbe>();
    Ref<GameObject> left = GameObject::Create("Left"), right = GameObject::Create("Right");
    for (int i = 0; i < 5; ++i) ps->Emit({-1.0f, 0, 0}, {0, 1, 0}, 1, 10, Color32(255, 255, 255, 255));
    for (int i = 0; i < 2; ++i) ps->Emit({1.0f, 0, 0}, {0, 1, 0}, 1, 10, Color32(255, 255, 255, 255));
    ParticleSystem::collisionQuery() = [&](ParticleSystem&, const Vector3& from, const Vector3&) {
        ParticleCollisionHit hit(from.x < 0 ? left : right);
        hit.point = from;
        hit.normal = Vector3::up;
        hit.hasPoint = true;
        return hit;
    };
    Step(1, kDt);
    ParticleSystem::collisionQuery() = nullptr;
    EXPECT_EQ(probe->counts, (std::vector<std::string>{"Left:5", "Right:2"}));
    EXPECT_EQ(probe->safeSizes, (std::vector<int>{7, 7}));
    EXPECT_EQ(probe->first.intersection, Vector3(-1, 0, 0));
    EXPECT_EQ(probe->first.velocity, Vector3(0, 1, 0));
    EXPECT_EQ(ps->particleCount(), 0);

    // A buffer shorter than the events gets what fits; the next step without hits has none.
    std::vector<ParticleCollisionEvent> two(2);
    EXPECT_EQ(ps->GetCollisionEvents(left, two), 2);
    Step(1, kDt);
    EXPECT_EQ(ps->GetSafeCollisionEventSize(), 0);
    EXPECT_EQ(ps->GetCollisionEvents(left, two), 0);
}

TEST_F(ParticleTest, LegacyEmitterEmitsAgesAndAutodestructs) {
    Ref<GameObject> go = GameObject::Create("Legacy");
    Ref<ParticleEmitter> em = go->AddComponent<ParticleEmitter>();
    em->minEmission = em->maxEmission = 8;
    em->minEnergy = em->maxEnergy = 0.5f;
    em->localVelocity = {0, 1, 0};
    Ref<ParticleAnimator> anim = go->AddComponent<ParticleAnimator>();
    anim->autodestruct = true;
    Step(4, kDt);
    EXPECT_EQ(em->particleCount(), 4);
    EXPECT_FLOAT_EQ(em->particles()[0].energy, 0.125f);
    EXPECT_EQ(em->particles()[0].position, Vector3(0, 0.375f, 0));
    em->Emit(3);
    EXPECT_EQ(em->particleCount(), 7);
    em->set_emit(false);
    Step(3, kDt);
    EXPECT_EQ(em->particleCount(), 4);  // the fourth step's particle and the three by hand
    EXPECT_TRUE(go);
    Step(1, kDt);
    EXPECT_FALSE(go);  // gone with its last particle
}

}  // namespace
