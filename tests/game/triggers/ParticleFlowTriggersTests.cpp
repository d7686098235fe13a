// Particle flow volumes: the field steers its particles by the curve and hurts the girl for her
// own walk only; the gusting volume's fronts, its flow at a position and its bounded queue (a
// zero or negative strength included); no fronts while it follows the progress.
#include "game/triggers/ParticleFlowTriggers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../characters/vitals/VitalsFixture.h"
#include "game/fx/EffectHelpers.h"
#include "VolumeTestSupport.h"

namespace {

using namespace volumetest;

// Runs two kinds of particle volume against real particle systems and compares the flow, damage
// and emission they produce with values worked out by hand. The steering test places the
// characters itself and calls the stay and exit messages directly, so the position at each call is
// exact. The gusting tests go through Gust, which hangs one system under the volume, then let
// frames pass and read the fronts back. A volume must be stepped before its fronts are read.
class ParticleFlowTest : public vitalstest::VitalsTest {
protected:
    static Ref<ParticleSystem> System(const Ref<Transform>& parent, const char* name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        const Ref<ParticleSystem> system = go->AddComponent<ParticleSystem>();
        // The rate of 20 and lifetime of 3 are the baseline for later checks: a volume that
        // follows the progress must leave both as they are, a gusting one must change the rate.
        system->set_emissionRate(20.0f);
        system->set_startLifetime(3.0f);
        return system;
    }
    // A gusting volume 20 wide (x -10 to 10).
    Ref<ParticleEmissionTrigger> Gust(float strength, bool useProgress = false) {
        return MakeVolume<ParticleEmissionTrigger>("Gust", Vector3::zero, Vector3(20, 4, 4), [&](const Ref<ParticleEmissionTrigger>& v) {
            v->strength = strength;
            v->useVolumeProgress = useProgress;
            v->curve = AnimationCurve::Linear(0, 0, 1, 1);
            v->systems.push_back(System(v->transform(), "Leaves"));
        });
    }
};

TEST_F(ParticleFlowTest, TheFieldSteersItsParticlesAndHurtsTheGirlForHerOwnWalkOnly) {
    MakeBoth();
    const Ref<ParticleFieldTrigger> field = MakeVolume<ParticleFieldTrigger>("Stream", Vector3(5, 0, 0), Vector3(10, 4, 4),
                                                                            [](const Ref<ParticleFieldTrigger>& v) {
        // The volume spans x 0 to 10, so at x 5 the progress is 0.5 and the curve gives 1.
        // Direction 1 turns that into -1, and the driver's factor of 0.5 leaves the particles a
        // velocity of -0.5 in x.
        v->curve = AnimationCurve::Linear(0, 0, 1, 2);
        v->damageScale = 30.0f;
        v->direction = 1;
        System(v->transform(), "Bubbles")->gameObject()->AddComponent<ParticleEmissionDriver>()->flowFactor = 0.5f;
    });
    ASSERT_EQ(field->systems.size(), 1u);
    const Ref<ParticleSystem> system = field->systems[0];
    system->Emit(3);
    for (vitalstest::Character* c : {&girl, &fox}) {
        // Kinematic and parked at x 40, neither character falls or touches the volume during the
        // step, so only the calls made by hand reach it.
        c->go->GetComponent<Rigidbody>()->set_isKinematic(true);
        c->go->transform()->set_position(Vector3(40, 0, 0));
    }
    Step();
    fox.go->transform()->set_position(Vector3(5, 0, 0));
    field->OnTriggerStay(fox.go->GetComponent<Collider>());
    EXPECT_FALSE(girl.health->GetLastDamage().damage) << "the fox's walk does not hurt the girl";
    EXPECT_FLOAT_EQ(field->get_CurrentValue(), -1.0f) << "reversed";
    std::vector<ParticleSystem::Particle> particles;
    ASSERT_EQ(system->GetParticles(particles), 3);
    for (const auto& p : particles) EXPECT_NEAR(p.velocity.x, -0.5f, 1e-5f) << "flow factor x value";

    girl.go->transform()->set_position(Vector3(7.5f, 0, 0));
    field->OnTriggerStay(girl.go->GetComponent<Collider>());
    const HealthHit hit = girl.health->GetLastDamage();
    ASSERT_TRUE(hit.damage) << "her own walk does";
    EXPECT_EQ(hit.damage->Type, 8);
    // At x 7.5 the curve gives 1.5, and the hit takes that as a positive amount although the
    // direction is reversed, scaled by the frame's time.
    EXPECT_NEAR(hit.amount, 1.5f * 30.0f * Time::deltaTime(), 1e-4f);
    // Leaving short of the far end applies the curve at 0.
    girl.go->transform()->set_position(Vector3(-1, 0, 0));
    field->OnTriggerExit(girl.go->GetComponent<Collider>());
    EXPECT_FLOAT_EQ(field->get_CurrentValue(), 0.0f);
}

TEST_F(ParticleFlowTest, TheQueueIsBoundedForEveryStrength) {
    struct Case {
        float strength;
        int maxFronts;
    };
    // Strength times bound is 160 in the first two rows, so doubling the strength halves the
    // queue. Zero and negative strengths get 1 instead of a division by zero or a negative bound,
    // and a tiny strength stops at 1000000 rather than overflowing the int.
    for (const Case c : {Case{10.0f, 16}, Case{20.0f, 8}, Case{0.0f, 1}, Case{-4.0f, 1}, Case{1.0e-30f, 1000000}}) {
        const Ref<ParticleEmissionTrigger> gust = Gust(c.strength);
        EXPECT_EQ(gust->get_MaxFronts(), c.maxFronts) << "strength " << c.strength;
        Step(30);
        EXPECT_LE(static_cast<int>(gust->get_Fronts().size()), gust->get_MaxFronts()) << "strength " << c.strength;
        EXPECT_FALSE(gust->get_Fronts().empty());
        Object::Destroy(gust->gameObject());
        Step();
    }
}

TEST_F(ParticleFlowTest, AFrontHitsWhatItPassesAndNothingElse) {
    const Ref<ParticleEmissionTrigger> gust = Gust(10.0f);
    Step(121);  // two seconds of fronts, half a cycle
    ASSERT_FALSE(gust->get_Fronts().empty());
    const FlowFront newest = gust->get_Fronts().back();
    EXPECT_FLOAT_EQ(gust->FlowStrengthAt(newest.position), newest.speed);
    EXPECT_GT(newest.speed, 0.0f);
    float farthest = gust->spawnX;
    for (const FlowFront& f : gust->get_Fronts()) farthest = std::max(farthest, f.position);
    const float beyond = farthest + 5.0f;
    EXPECT_GT(beyond, gust->spawnX + gust->matchRadius);
    EXPECT_EQ(gust->FlowStrengthAt(beyond), 0.0f) << "past every front";
    EXPECT_EQ(gust->FlowAt(beyond), Vector3::zero);
    EXPECT_NE(gust->systems[0]->emissionRate(), 20.0f) << "the cycle scales the emission";
}

TEST_F(ParticleFlowTest, FollowingTheProgressMakesNoFrontsAndLeavesTheRatesAlone) {
    const Ref<ParticleEmissionTrigger> gust = Gust(10.0f, true);
    Step(60);
    EXPECT_TRUE(gust->get_Fronts().empty());
    EXPECT_FLOAT_EQ(gust->systems[0]->emissionRate(), 20.0f);
    EXPECT_FLOAT_EQ(gust->systems[0]->startLifetime(), 3.0f);
    EXPECT_FLOAT_EQ(gust->FlowStrengthAt(-10.0f), 0.0f);
    // x 5 is 15 of the 20 units from the left edge, a progress of 0.75, which times the strength
    // of 10 gives 7.5.
    EXPECT_FLOAT_EQ(gust->FlowStrengthAt(5.0f), 7.5f);
    EXPECT_FLOAT_EQ(gust->FlowStrengthAt(30.0f), 10.0f) << "clamped past the end";
}

}  // namespace
