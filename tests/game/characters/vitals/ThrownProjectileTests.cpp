// Thrown projectiles sticking or vanishing, wind-blown props homing onto markers, and moving
// pickups reporting hits and time-outs.
#include "game/characters/vitals/ThrownProjectile.h"

#include <gtest/gtest.h>

#include "../motor/MotorTestSupport.h"
#include "VitalsTestSupport.h"
#include "engine/physics/Physics.h"
#include "game/ai/PairedPropNpcAI.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/core/EventManager.h"
#include "game/fx/LightColorTransition.h"
#include "game/input/WorldEventArgs.h"
#include "game/level/wind/WindManager.h"
#include "support/RootServices.h"

using namespace motortest;

namespace {

// Gives each test builders for markers, thrown bodies and pickups, and records the kinds that
// arrive on the event bus. worldKinds and pickupKinds keep arrival order, so a test can compare
// the whole sequence and not just look for one event.
class PropTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        // Gravity is set here because the arc test works out a fall with the same 9.81.
        Physics::set_gravity(Vector3(0, -9.81f, 0));
        // An event counts only if both its id and the runtime type of its arguments match. A
        // notice with other arguments is passed over and adds no kind.
        listener_ = GameEventHandler::Handler([this](GameEventId id, Ref<GameObject>, GameEventArgs* args) {
            if (id == GameEventId::WorldNotice)
                if (auto* w = dynamic_cast<WorldEventArgs*>(args)) worldKinds.push_back(w->kind);
            if (id == GameEventId::ProjectileSettled)
                if (auto* p = dynamic_cast<ProjectileEventArgs*>(args)) pickupKinds.push_back(p->kind);
        });
        testsupport::Bus()->AddGlobalListener(listener_, EventManager::kGlobalListenerMode);
    }
    void TearDown() override {
        // The wind is set through a static call and would carry over into the next test, where it
        // could push that test's props.
        WindManager::SetWind(0.0f);
        MotorTest::TearDown();
    }

    // With body set, the marker gets a kinematic, gravity-free Rigidbody, so it hangs still until
    // something moves it. The kind-one test needs that body in order to see it removed.
    Ref<AiAreaMarker> MakeMarker(const Vector3& at, int kind, bool body = false) {
        Ref<GameObject> go = GameObject::Create("Marker");
        go->transform()->set_position(at);
        if (body) {
            Ref<Rigidbody> rb = go->AddComponent<Rigidbody>();
            rb->set_isKinematic(true);
            rb->set_useGravity(false);
        }
        Ref<AiAreaMarker> marker = go->AddComponent<AiAreaMarker>();
        marker->Kind = kind;
        return marker;
    }
    // A sphere body flying at `velocity`, with the projectile T.
    template <class T>
    Ref<T> Throw(const Vector3& from, const Vector3& velocity, bool gravity) {
        // Collider and body, with the velocity already set, are in place before T is added, so T
        // finds a complete flying body from its first moment.
        Ref<GameObject> go = GameObject::Create("Thrown");
        go->transform()->set_position(from);
        go->AddComponent<SphereCollider>()->set_radius(0.1f);
        Ref<Rigidbody> rb = go->AddComponent<Rigidbody>();
        rb->set_useGravity(gravity);
        rb->set_velocity(velocity);
        return go->AddComponent<T>();
    }
    // The pickup comes back unlaunched, so a test can set its timeout, speed or delay before
    // calling Launch.
    Ref<MovingPickup> MakePickup(const Vector3& at) {
        Ref<GameObject> go = GameObject::Create("Pickup");
        go->transform()->set_position(at);
        return go->AddComponent<MovingPickup>();
    }

    std::vector<int> worldKinds;
    std::vector<int> pickupKinds;

private:
    GameEventHandler listener_;
};

}  // namespace

// ---- thrown projectiles ----

TEST_F(PropTest, AProjectileHittingAWallWithoutAMarkerIsDestroyedAtOnce) {
    MakeBox("Wall", Vector3(2, 5, 0), Vector3(1, 4, 4));
    Ref<ThrownProjectile> p = Throw<ThrownProjectile>(Vector3(0, 5, 0), Vector3(10, 0, 0), false);
    // The object is held by its own reference so that its destruction can be watched. At speed 10,
    // the 30 steps of a sixtieth of a second cover 5 units, well past the wall centred 2 units
    // away.
    Ref<GameObject> go = p->gameObject();
    EXPECT_TRUE(StepUntil([&] { return !go; }, 30));
    EXPECT_FALSE(go);
}

// The collider that is hit belongs to a child, while the marker sits on its parent. The projectile
// must therefore look up the hierarchy, and it hangs itself on the marker, not on the part it
// struck.
TEST_F(PropTest, AProjectileSticksIntoAMarkersChildAndGoesTwoSecondsLater) {
    Ref<AiAreaMarker> marker = MakeMarker(Vector3(2, 5, 0), 0);
    Ref<BoxCollider> part = MakeBox("Shell", Vector3(2, 5, 0), Vector3(1, 4, 4));
    part->transform()->SetParent(marker->transform(), true);
    Ref<ThrownProjectile> p = Throw<ThrownProjectile>(Vector3(0, 5, 0), Vector3(10, 0, 0), false);
    ASSERT_TRUE(StepUntil([&] { return p && p->IsStuck(); }, 30));
    EXPECT_EQ(marker->get_StuckCount(), 1);
    EXPECT_TRUE(p->transform()->parent() == marker->transform());
    // The body is looked for one step after the hit, when its removal has taken effect.
    Step();
    EXPECT_FALSE(p->GetComponent<Rigidbody>());
    // This is 114 steps, so with the one above 115 have passed since the hit, about 1.92 seconds,
    // and the projectile is still there. The 12 steps below make 127, about 2.12 seconds, which
    // puts the removal at two seconds between the two checks.
    Step(int(1.9f * 60));
    EXPECT_TRUE(p);
    Step(12);
    EXPECT_FALSE(p);
}

// ---- wind-blown props ----

TEST_F(PropTest, APropFlyingRightIgnoresMarkersBehindTakesOneAheadAndReleasesItOnTheArc) {
    // Both markers are 1.5 units away at the same height, so only the flight direction tells them
    // apart.
    Ref<AiAreaMarker> behind = MakeMarker(Vector3(-1.5f, 10, 0), 0);
    Ref<AiAreaMarker> ahead = MakeMarker(Vector3(1.5f, 10, 0), 0);
    Ref<WindBlownProp> prop = Throw<WindBlownProp>(Vector3(0, 10, 0), Vector3(5, 0, 0), true);
    Step();
    ASSERT_TRUE(prop->get_Target() == ahead);
    EXPECT_TRUE(prop->get_Seeking());
    Ref<Rigidbody> body = prop->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    // The vertical speed stored when the marker was taken is the starting point for the fall
    // worked out below.
    const float vy0 = prop->verticalSpeed0;
    Step(3);
    // The marker falls behind: the prop lets it go and flies on as it would have.
    ahead->transform()->set_position(prop->transform()->position() - Vector3(1.2f, 0, 0));
    Step();
    EXPECT_FALSE(prop->get_Target());
    EXPECT_FALSE(prop->get_Seeking());
    // While homing the body is kinematic and gravity does not act on it. On release it must become
    // dynamic again and be handed a velocity, or it would not fly on.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, prop->speed, 1e-3f);
    EXPECT_LT(body->velocity().y, vy0);
    // Three steps on the path and the one that lets go make four steps of fall: 9.81 x 4 / 60 =
    // 0.654 below the stored speed. The prop thus regains the speed it would have had without
    // homing.
    EXPECT_NEAR(body->velocity().y, vy0 - 9.81f * 4.0f / 60.0f, 0.02f);
    Step(5);
    // Both markers are now behind the prop, so five more steps must not find a new target.
    EXPECT_FALSE(prop->get_Target());
    EXPECT_FALSE(behind->transform()->parent());
}

// The girl carries a marker and hangs where the marker ahead was taken in the test above, so
// neither distance nor direction rules her out. What does is being stored with the game manager as
// a character.
TEST_F(PropTest, APropNeverHomesOntoThePlayableCharacters) {
    Ref<GameObject> girl = gametest::MakeGirlObject();
    girl->transform()->set_position(Vector3(1.5f, 10, 0));
    girl->AddComponent<AiAreaMarker>();
    GameManager::get_Instance()->SetCharacter(game::CharacterId::Girl, girl);
    Ref<WindBlownProp> prop = Throw<WindBlownProp>(Vector3(0, 10, 0), Vector3(5, 0, 0), false);
    Step();
    EXPECT_FALSE(prop->get_Target());
    EXPECT_FALSE(prop->get_Seeking());
}

// A wind of 0.15 has strength 1.5 and leaves the prop at rest, while 0.16 has strength 1.6 and
// moves it. After 60 steps, one second, the pushed prop moves at about 1.6, the strength itself.
// Below the threshold the speed must be exactly zero, not just small.
TEST_F(PropTest, TheWindPushesOnlyAboveItsThreshold) {
    struct Case {
        float wind;  // strength = |wind x 10|
        bool pushed;
    };
    for (const Case k : {Case{0.15f, false}, Case{0.16f, true}}) {
        WindManager::SetWind(k.wind);
        Ref<WindBlownProp> prop = Throw<WindBlownProp>(Vector3(0, 20, 0), Vector3::zero, false);
        Step(60);
        const float vx = prop->GetComponent<Rigidbody>()->velocity().x;
        if (k.pushed)
            EXPECT_NEAR(vx, 1.6f, 0.1f) << k.wind;
        else
            EXPECT_EQ(vx, 0.0f) << k.wind;
        // Each case throws from the same point, so the old prop is removed, with a step for that
        // to take effect, before the next one appears there.
        Object::Destroy(prop->gameObject());
        Step();
    }
}

// With kind one the marker joins the prop: both travel to pathMid and the marker becomes the
// prop's child. With kind zero, tested below, the prop ends as the child of the marker.
TEST_F(PropTest, AKindOneMarkerMeetsThePropHalfWayThenItTumbles) {
    Ref<AiAreaMarker> marker = MakeMarker(Vector3(1.5f, 10, 0), 1, true);
    Ref<WindBlownProp> prop = Throw<WindBlownProp>(Vector3(0, 10, 0), Vector3(5, 0, 0), false);
    ASSERT_TRUE(StepUntil([&] { return prop->get_Attached(); }, 60));
    // The meeting point is copied while the prop is still on its path, and both positions are
    // compared with it after the path has ended.
    const Vector3 mid = prop->pathMid;
    EXPECT_TRUE(prop->IsOnPath());
    Step(15);
    EXPECT_FALSE(prop->IsOnPath());
    EXPECT_LT((prop->transform()->position() - mid).magnitude(), 1e-3f);
    EXPECT_LT((marker->transform()->position() - mid).magnitude(), 1e-3f);
    EXPECT_TRUE(marker->transform()->parent() == prop->transform());
    // Two further steps let the marker's body go. From then on the prop's body alone moves the
    // pair, and it is dynamic and spinning.
    Step(2);
    EXPECT_FALSE(marker->GetComponent<Rigidbody>());
    Ref<Rigidbody> body = prop->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->angularVelocity().magnitude(), 0.0f);
    // Comparing the whole list checks the order, the event before the hit, and also that neither
    // is sent twice.
    EXPECT_EQ(worldKinds, (std::vector<int>{WorldEventArgs::kPropEvent, WorldEventArgs::kPropHit}));
}

// Landing starts the roll at about rollSpeed. The roll then dies down, and by the time the prop is
// parented to the marker it is below 0.1. The limit of 600 steps leaves ten seconds for that.
TEST_F(PropTest, ThePropThatLandsOnAKindZeroMarkerRollsAndIsCarried) {
    Ref<AiAreaMarker> marker = MakeMarker(Vector3(1.5f, 10, 0), 0);
    Ref<WindBlownProp> prop = Throw<WindBlownProp>(Vector3(0, 10, 0), Vector3(5, 0, 0), false);
    ASSERT_TRUE(StepUntil([&] { return prop->get_Attached() && !prop->IsOnPath(); }, 120));
    EXPECT_NEAR(prop->get_Roll(), prop->rollSpeed, 0.2f);
    ASSERT_TRUE(StepUntil([&] { return prop->transform()->parent() == marker->transform(); }, 600));
    EXPECT_LT(prop->get_Roll(), 0.1f);
}

TEST_F(PropTest, TheLightThrowSpawnsThePropAtItsThrowSpeedAndReportsIt) {
    Ref<GameObject> prefab = GameObject::Create("LampPrefab");
    // An inactive prefab takes no part in the level as a prop of its own. The test switches the
    // spawned one on itself further down.
    prefab->SetActive(false);
    prefab->AddComponent<SphereCollider>();
    prefab->AddComponent<Rigidbody>()->set_useGravity(false);
    prefab->AddComponent<WindBlownProp>()->throwSpeed = 4.0f;
    Ref<GameObject> girl = GameObject::Create("Lamp holder");
    girl->transform()->set_position(Vector3(0, 30, 0));
    Ref<LightColorTransition> light = girl->AddComponent<LightColorTransition>();
    light->lightPrefab = prefab;
    light->aimDirection = Vector3(1, 0, 0);
    Ref<WindBlownProp> prop = light->ThrowLight();
    ASSERT_TRUE(prop);
    prop->gameObject()->SetActive(true);
    EXPECT_TRUE(prop->get_Thrower() == light);
    // The velocity is the aim direction times the prefab's throwSpeed: (1, 0, 0) x 4 = (4, 0, 0).
    // No step is run between the throw and this check, so nothing has slowed or turned the prop.
    EXPECT_EQ(prop->GetComponent<Rigidbody>()->velocity(), Vector3(4, 0, 0));
    // Reading the front of an empty list is undefined, so the test stops here if nothing was
    // reported.
    ASSERT_FALSE(worldKinds.empty());
    EXPECT_EQ(worldKinds.front(), WorldEventArgs::kLightThrown);
}

// ---- moving pickups ----

TEST_F(PropTest, APickupTimesOutOnlyWithAPositiveTimeout) {
    // Zero and negative timeouts both mean that the pickup does not time out. The 180 steps last
    // three seconds, three times the positive timeout of 1, so a report repeated every second
    // would show up as a count above one.
    struct Case {
        float timeout;
        int reports;
    };
    for (const Case k : {Case{-1.0f, 0}, Case{0.0f, 0}, Case{1.0f, 1}}) {
        // One listener serves all three cases, so the record is emptied before each.
        pickupKinds.clear();
        Ref<MovingPickup> p = MakePickup(Vector3(0, 40, 0));
        p->timeout = k.timeout;
        p->Launch(0, 1, 0);
        Step(180);
        EXPECT_EQ(int(pickupKinds.size()), k.reports) << k.timeout;
        for (int kind : pickupKinds) EXPECT_EQ(kind, ProjectileEventArgs::kTimedOut);
        Object::Destroy(p->gameObject());
        Step();
    }
}

TEST_F(PropTest, APickupWithoutDelayIsGoneInTheFrameOfItsHit) {
    MakeBox("Wall", Vector3(1, 3, 0), Vector3(1, 4, 4));
    Ref<MovingPickup> p = MakePickup(Vector3(-1, 3, 0));
    p->destroyOnHit = true;
    p->Launch(1, 0, 0);
    // Stepping stops at the first step that reports the hit, and the pickup must already be gone
    // by then. With destroyDelay left alone there is no waiting frame.
    ASSERT_TRUE(StepUntil([&] { return !pickupKinds.empty(); }, 120));
    EXPECT_FALSE(p);
    EXPECT_EQ(pickupKinds, std::vector<int>{ProjectileEventArgs::kHit});
}

TEST_F(PropTest, AnExpiredPickupWaitingForItsRemovalReportsNothingMore) {
    MakeBox("Wall", Vector3(1, 3, 0), Vector3(1, 4, 4));
    Ref<MovingPickup> p = MakePickup(Vector3(-1, 3, 0));
    p->destroyOnHit = true;
    p->destroyDelay = 1.0f;
    p->speed = 0.5f;
    p->Launch(1, 0, 0);
    // At speed 0.5, 240 steps carry the pickup up to 2 units, from x = -1 to the wall's centre at
    // x = 1, so the limit leaves time to hit.
    ASSERT_TRUE(StepUntil([&] { return !pickupKinds.empty(); }, 240));
    EXPECT_TRUE(p->get_Expired());
    // The delay is one second. After 50 steps, 0.83 seconds, the expired pickup still exists, and
    // after 65, 1.08 seconds, it is gone. The count stays at one at both points, so neither the
    // wait nor the removal reports again.
    Step(50);
    EXPECT_TRUE(p);
    EXPECT_EQ(pickupKinds.size(), 1u);
    Step(15);
    EXPECT_FALSE(p);
    EXPECT_EQ(pickupKinds.size(), 1u);
}

// The 30 steps last half a second, five times the timeout of 0.1, yet nothing is reported. The
// timeout does not run before Launch, and the pickup does not move either.
TEST_F(PropTest, APickupUpdatedBeforeItsLaunchWaitsQuietly) {
    Ref<MovingPickup> p = MakePickup(Vector3(0, 40, 0));
    p->timeout = 0.1f;
    Step(30);
    EXPECT_TRUE(p);
    EXPECT_EQ(p->transform()->position(), Vector3(0, 40, 0));
    EXPECT_TRUE(pickupKinds.empty());
}

TEST_F(PropTest, APickupThatPassedItsTargetKeepsItsLastDirection) {
    Ref<GameObject> target = GameObject::Create("Target");
    // The target lies one unit above the launch line, so the pickup has to turn to home in on it
    // and its direction says whether it is still steering.
    target->transform()->set_position(Vector3(4, 41, 0));
    for (const bool stop : {true, false}) {
        Ref<MovingPickup> p = MakePickup(Vector3(0, 40, 0));
        p->stopWhenPassed = stop;
        p->speed = 6.0f;
        p->Launch(1, 0, 0);
        p->set_Target(target);
        ASSERT_TRUE(StepUntil([&] { return (p->transform()->position() - Vector3(4, 41, 0)).magnitude() < 3.0f; }, 120));
        // The result is not asserted, because a pickup that keeps steering may stay near the
        // target until the 120 steps run out. The gap between 3.0 and 3.2 makes sure a pickup that
        // does leave has really moved away.
        StepUntil([&] { return (p->transform()->position() - Vector3(4, 41, 0)).magnitude() > 3.2f; }, 120);
        const Vector3 d = p->direction;
        // Ten steps later the direction must be exactly the same with stopWhenPassed, and must
        // have changed without it, since homing is still on.
        Step(10);
        if (stop) {
            EXPECT_TRUE(p->homingOff);
            EXPECT_EQ(p->direction, d);
        } else {
            EXPECT_FALSE(p->homingOff);
            EXPECT_NE(p->direction, d);
        }
        Object::Destroy(p->gameObject());
        Step();
    }
}

TEST_F(PropTest, ThePairedNpcLaunchesItsPickupAtTheTarget) {
    Ref<GameObject> prefab = GameObject::Create("PickupPrefab");
    prefab->SetActive(false);
    prefab->AddComponent<MovingPickup>();
    Ref<GameObject> npc = GameObject::Create("Npc");
    npc->transform()->set_position(Vector3(0, 50, 0));
    Ref<PairedPropNpcAI> ai = npc->AddComponent<PairedPropNpcAI>();
    ai->projectilePrefab = prefab;
    Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(3, 54, 0));
    Ref<MovingPickup> p = ai->ThrowProjectileAt(target);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->get_Owner() == ai);
    EXPECT_TRUE(p->get_Target() == target);
    // From (0, 50, 0) to (3, 54, 0) is (3, 4, 0), of length 5, so the normalized direction is
    // (0.6, 0.8, 0).
    EXPECT_EQ(p->direction, Vector3(0.6f, 0.8f, 0));
}
