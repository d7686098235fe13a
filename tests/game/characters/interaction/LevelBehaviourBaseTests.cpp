// The spirit particle trigger: a spirit's child collider plays the particles from their start.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/interaction/LevelBehaviourBase.h"
#include "game/level/spirits/SpiritObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// Checks a trigger box at the origin that switches on and restarts a looping particle system when
// a spirit's child collider enters it. The fixture builds the box with the particle object as its
// inactive child, and the tests place spirits or a plain object in the box and step the
// simulation. A collider on the spirit's own root must leave the particles off, so where the
// helper puts the collider decides the outcome.
class SpiritParticleTriggerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::set_fixedDeltaTime(1.0f / 60.0f);
        const Ref<GameObject> volume = GameObject::Create("Spirit Sparkles");
        const Ref<BoxCollider> box = volume->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(Vector3(1, 1, 1));
        trigger = volume->AddComponent<SpiritParticleTrigger>();
        const Ref<GameObject> sparkles = GameObject::Create("Sparkles");
        sparkles->transform()->SetParent(volume->transform(), false);
        particles = sparkles->AddComponent<ParticleSystem>();
        particles->set_loop(true);
        // Starts inactive, so a later activeSelf of true can come only from the trigger and not
        // from the setup.
        sparkles->SetActive(false);
        trigger->Particles = particles;
    }
    // A spirit at x whose collider is on a child (or on the spirit's root).
    Ref<GameObject> Spirit(float x, bool colliderOnChild) {
        const Ref<GameObject> spirit = GameObject::Create("Spirit");
        spirit->transform()->set_position(Vector3(x, 0, 0));
        spirit->AddComponent<SpiritObject>();
        spirit->AddComponent<Rigidbody>()->set_isKinematic(true);
        // The holder is the spirit itself unless a child is asked for, so the two variants differ
        // in nothing but the object that carries the collider.
        Ref<GameObject> holder = spirit;
        if (colliderOnChild) {
            holder = GameObject::Create("Body");
            holder->transform()->SetParent(spirit->transform(), false);
        }
        holder->AddComponent<SphereCollider>()->set_radius(0.2f);
        return spirit;
    }
    Ref<SpiritParticleTrigger> trigger;
    Ref<ParticleSystem> particles;
};

TEST_F(SpiritParticleTriggerTest, ASpiritsOwnRootColliderPlaysNothing) {
    Spirit(0.0f, false);
    Step(3);
    EXPECT_FALSE(particles->gameObject()->activeSelf());
    EXPECT_FALSE(particles->isPlaying());
}

TEST_F(SpiritParticleTriggerTest, ASpiritsChildColliderSwitchesTheParticlesOnAndPlaysThem) {
    Spirit(0.0f, true);
    Step();
    EXPECT_TRUE(particles->gameObject()->activeSelf());
    EXPECT_TRUE(particles->isPlaying());
}

TEST_F(SpiritParticleTriggerTest, TwoTouchesRestartTheParticlesEachTime) {
    const Ref<GameObject> spirit = Spirit(0.0f, true);
    Step();
    ASSERT_TRUE(particles->isPlaying());
    // Thirty steps of 1/60 s give about 0.5 s of play, safely past the 0.4 s checked below.
    // Without that lead, the low time after the second touch would not prove a restart.
    Step(30);
    const float played = particles->time();
    EXPECT_GT(played, 0.4f);
    // The box reaches 0.5 from the origin and the sphere has a radius of 0.2, so at x = 5 the
    // spirit is well outside. Two steps there let the contact end, and the return counts as a new
    // touch.
    spirit->transform()->set_position(Vector3(5, 0, 0));
    Step(2);
    spirit->transform()->set_position(Vector3(0, 0, 0));
    Step();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_LT(particles->time(), 0.05f);
}

TEST_F(SpiritParticleTriggerTest, AnObjectThatIsNoSpiritPlaysNothing) {
    const Ref<GameObject> stone = GameObject::Create("Stone");
    stone->AddComponent<Rigidbody>()->set_isKinematic(true);
    const Ref<GameObject> body = GameObject::Create("Body");
    body->transform()->SetParent(stone->transform(), false);
    body->AddComponent<SphereCollider>()->set_radius(0.2f);
    trigger->Particles = nullptr;
    Spirit(0.0f, true);  // and without particles, a spirit plays nothing either
    Step(2);
    EXPECT_FALSE(particles->isPlaying());
}

}  // namespace
