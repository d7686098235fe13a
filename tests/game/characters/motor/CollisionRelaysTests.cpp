// The collision detector's event and the particle relay's hits.
#include "game/characters/motor/CollisionRelays.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/Health.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/characters/vitals/DamageInfo.h"

using namespace game;

namespace {

// Republishes OnCollisionEnter through the using-declaration, so a test can hand the detector a
// hand-built Collision without simulating a real contact.
class ExposedDetector : public CollisionDetector {
    ENGINE_COMPONENT(ExposedDetector, CollisionDetector)
public:
    using CollisionDetector::OnCollisionEnter;
};

// Records every hit that reaches it.
class RecordingHealth : public Health {
    ENGINE_COMPONENT(RecordingHealth, Health)
public:
    struct Hit {
        Ref<GameObject> source;
        std::shared_ptr<const DamageInfo> damage;
        float amount;
    };
    void TakeDamage(const std::shared_ptr<const DamageInfo>& damage, float amount) override {
        // The base call has to come first: the source is read back through GetLastDamage(), which
        // before this call could still describe the previous hit. The push is unconditional, so a
        // hit is recorded whatever the base does with it.
        Health::TakeDamage(damage, amount);
        hits.push_back({GetLastDamage().source, damage, amount});
    }
    std::vector<Hit> hits;
};

class CollisionRelaysTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
    }
    void TearDown() override {
        // The query is static, so it would outlive this test, and its lambda holds a Ref to the
        // target. Clearing it keeps both from reaching the next test.
        ParticleSystem::collisionQuery() = nullptr;
        PlatformTest::TearDown();
    }
    // A vent whose particles all hit `target` in the step after they are emitted.
    Ref<ParticleSystem> MakeVent(const Ref<GameObject>& target) {
        const Ref<GameObject> vent = GameObject::Create("Vent");
        const Ref<ParticleSystem> ps = vent->AddComponent<ParticleSystem>();
        // With automatic play off, the particles come from Emit alone, which lets the tests expect
        // exact hit counts.
        ps->set_playOnAwake(false);
        // Kept in the fixture so tests can read its buffer size; it is unset until MakeVent runs,
        // and a second call replaces it.
        relay = vent->AddComponent<ParticleCollisionRelay>();
        // Ignores the system and both vectors, so every query reports a hit on the target wherever
        // the particle is.
        ParticleSystem::collisionQuery() = [target](ParticleSystem&, const Vector3&, const Vector3&) {
            return ParticleCollisionHit(target);
        };
        return ps;
    }
    static void Emit(const Ref<ParticleSystem>& ps, int n) {
        for (int i = 0; i < n; ++i) ps->Emit(Vector3::zero, Vector3::up, 1, 5, Color32(255, 255, 255, 255));
    }
    Ref<ParticleCollisionRelay> relay;
};

TEST_F(CollisionRelaysTest, TheDetectorRaisesItsEventOnlyForContactsInSubscriptionOrder) {
    const Ref<ExposedDetector> detector = GameObject::Create("Plate")->AddComponent<ExposedDetector>();
    const Ref<GameObject> crate = GameObject::Create("Crate");
    const Ref<BoxCollider> box = crate->AddComponent<BoxCollider>();
    const Ref<GameObject> carrier = GameObject::Create("Carrier");
    const Ref<Rigidbody> body = carrier->AddComponent<Rigidbody>();
    Collision collision;
    // Collider and rigidbody sit on differently named objects, so the name in the event shows
    // which of the two was chosen.
    collision.collider = box;
    collision.rigidbody = body;
    std::vector<std::string> heard;
    detector->Collided += CollisionEventHandler([&](CollisionDetector* sender, CollisionEventArgs* args) {
        EXPECT_EQ(sender, detector.get());
        heard.push_back("first " + args->Transform->name() + " " + std::to_string(args->Point.x));
    });
    detector->Collided += CollisionEventHandler([&](CollisionDetector*, CollisionEventArgs*) { heard.push_back("second"); });
    detector->OnCollisionEnter(collision);
    EXPECT_TRUE(heard.empty());  // no contact points

    ContactPoint first, second;
    first.point = Vector3(1, 0, 0);
    second.point = Vector3(2, 0, 0);
    // Two contacts still raise one event, and its Point is the first contact: x = 1, which
    // std::to_string prints as 1.000000.
    collision.contacts = {first, second};
    detector->OnCollisionEnter(collision);
    EXPECT_EQ(heard, (std::vector<std::string>{"first Carrier 1.000000", "second"}));
    // Once the rigidbody is gone, the collider's transform stands for the other body.
    Object::DestroyImmediate(body);
    heard.clear();
    detector->OnCollisionEnter(collision);
    EXPECT_EQ(heard.front(), "first Crate 1.000000");
}

TEST_F(CollisionRelaysTest, EachParticleOnATargetIsAHitOfItsAmount) {
    const Ref<GameObject> target = GameObject::Create("Girl");
    const Ref<RecordingHealth> health = target->AddComponent<RecordingHealth>();
    const Ref<ParticleSystem> ps = MakeVent(target);
    Emit(ps, 5);
    Step();
    ASSERT_EQ(health->hits.size(), 5u);
    for (const auto& hit : health->hits) {
        EXPECT_FLOAT_EQ(hit.amount, 10.0f);
        EXPECT_EQ(hit.damage->Type, 8);
        EXPECT_FLOAT_EQ(hit.damage->get_Amount(), 10.0f);
        EXPECT_TRUE(hit.source.SameHandle(ps->gameObject()));
    }
    EXPECT_NE(health->hits[0].damage, health->hits[1].damage);  // a record of its own each
    // Five hits of 10 take 50, which leaves 50 of a starting 100.
    EXPECT_FLOAT_EQ(health->get_Current(), 50.0f);
}

TEST_F(CollisionRelaysTest, TheEventBufferGrowsOnceAndNeverShrinks) {
    const Ref<GameObject> target = GameObject::Create("Girl");
    const Ref<RecordingHealth> health = target->AddComponent<RecordingHealth>();
    const Ref<ParticleSystem> ps = MakeVent(target);
    EXPECT_EQ(relay->get_BufferSize(), 16);
    // Four more than the buffer's 16 entries, so it has to grow during this step.
    Emit(ps, 20);
    Step();
    // Growth goes to exactly the number needed, not to a doubled 32.
    EXPECT_EQ(relay->get_BufferSize(), 20);
    // All 20 hits arrive in the same step; none is lost to the growth.
    EXPECT_EQ(health->hits.size(), 20u);
    Emit(ps, 3);
    Step();
    EXPECT_EQ(relay->get_BufferSize(), 20);
    // 20 + 3 = 23: only the new events are handled. Walking the whole buffer again would replay
    // old entries and give 40.
    EXPECT_EQ(health->hits.size(), 23u);
}

TEST_F(CollisionRelaysTest, ParticlesOnSomethingWithoutHealthDoNothing) {
    const Ref<GameObject> rock = GameObject::Create("Rock");
    const Ref<ParticleSystem> ps = MakeVent(rock);
    Emit(ps, 3);
    EXPECT_NO_THROW(Step());
    // The particles are used up by the hit even though nothing took damage.
    EXPECT_EQ(ps->particleCount(), 0);
    // Three events fit in the initial 16 entries, so the buffer stays as it was.
    EXPECT_EQ(relay->get_BufferSize(), 16);
}

}  // namespace
