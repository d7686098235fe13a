// The physics props: the impact restorer, height drag, floating, the fall guard, the attractor
// registry and the call forwarder.
#include "game/characters/motor/RigidbodyComponents.h"

#include <gtest/gtest.h>

#include "MotorTestSupport.h"
#include "engine/physics/Collision.h"
#include "game/characters/AttachmentSlots.h"
#include "support/RootServices.h"

using namespace motortest;

namespace {

// Puts small physics components on boxes or empty objects, advances the simulation and reads back
// the body, the component or a manager. Bodies come from one helper that leaves gravity off unless
// asked, so a velocity or drag that is read back comes from the component under test. Tests that
// run several cases in one scene move each new prop 4 further along x, so that the unit boxes do
// not touch. Settings are made before the step that is meant to see them.
class RigidbodyComponentsTest : public MotorTest {
protected:
    static Ref<Rigidbody> MakeBody(Vector3 at, bool gravity = false) {
        Ref<BoxCollider> box = MakeBox("Prop", at, Vector3(1, 1, 1));
        Ref<Rigidbody> body = box->gameObject()->AddComponent<Rigidbody>();
        body->set_useGravity(gravity);
        return body;
    }
};

// Records both calls in one list, with a prefix for the method that was reached, so a swapped,
// lost or reordered call changes the result.
class ForwardTarget : public MonoBehaviour, public IForwardedCalls {
    ENGINE_COMPONENT(ForwardTarget, MonoBehaviour)
public:
    void OnFirstCall(const std::string& a) override { calls.push_back("first " + a); }
    void OnSecondCall(const std::string& a) override { calls.push_back("second " + a); }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(RigidbodyComponentsTest, AnImpactAtExactlyTheLimitKeepsTheBody) {
    const Ref<Rigidbody> body = MakeBody(Vector3(0, 5, 0));
    const Ref<RigidbodySettingsRestorer> restorer = body->gameObject()->AddComponent<RigidbodySettingsRestorer>();
    Collision hit;
    hit.relativeVelocity = Vector3(0, -2.0f, 0);
    // The collision is handed in directly, which gives an impact speed of exactly 2; a simulated
    // fall could not hit the limit so precisely. The limit itself does not count as too hard.
    restorer->OnCollisionEnter(hit);
    Step(2);
    EXPECT_TRUE(body);
    EXPECT_FALSE(restorer->IsRestoring());
}

TEST_F(RigidbodyComponentsTest, AHarderImpactStopsTheBodyAndGivesItBackWithItsSettings) {
    const Ref<Rigidbody> body = MakeBody(Vector3(0, 1.5f, 0), true);
    body->set_constraints(112);
    body->set_interpolation(RigidbodyInterpolation::Interpolate);
    body->set_collisionDetectionMode(CollisionDetectionMode::Continuous);
    body->set_velocity(Vector3(0, -4, 0));
    // The prop is held separately because the restorer removes the Rigidbody component for a
    // while. The body handle above does not lead to the one that comes back.
    const Ref<GameObject> prop = body->gameObject();
    prop->AddComponent<RigidbodySettingsRestorer>();
    // Waits for the contact to remove the body, for at most 60 steps; the step after that is
    // enough for its return.
    ASSERT_TRUE(StepUntil([&] { return !prop->GetComponent<Rigidbody>(); }, 60));
    Step();
    const Ref<Rigidbody> back = prop->GetComponent<Rigidbody>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->constraints(), 112);
    EXPECT_EQ(back->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(back->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    // The settings come back but the motion does not: the fall at 4 is gone and the new body
    // starts at rest.
    EXPECT_EQ(back->velocity(), Vector3::zero);
}

TEST_F(RigidbodyComponentsTest, APropUnderTheLevelJumpsToTheGround) {
    struct Case {
        float y;
        float after;
    };
    float x = -8.0f;
    // A prop at -3 is lifted to 0, while one at 2 stays where it is, so being away from the ground
    // is not enough to be moved.
    for (const Case& k : {Case{-3.0f, 0.0f}, Case{2.0f, 2.0f}}) {
        Ref<BoxCollider> box = MakeBox("Lost prop", Vector3(x += 4.0f, k.y, 0), Vector3(1, 1, 1));
        box->gameObject()->AddComponent<RigidbodySettingsRestorer>();
        Step();
        EXPECT_NEAR(box->transform()->position().y, k.after, 1e-4f) << k.y;
    }
}

TEST_F(RigidbodyComponentsTest, DragGrowsWithTheSquaredDepthWhileTheBodySinks) {
    struct Case {
        const char* name;
        float depth;
        float vy;
        bool settle;
        float drag;
    };
    float x = -16.0f;
    // The sinking cases fit 1 + 0.07 * depth squared: 3 below gives 1 + 0.63 = 1.63 and 2 below
    // gives 1 + 0.28 = 1.28. Rising or above the line, the body keeps the 0.3 it was given. At 7
    // below without an earlier depth in range the result is 0 and not 0.3, so what is held there
    // is the component's own last drag, not the body's.
    for (const Case& k : {Case{"3 below, sinking", 3.0f, -1.0f, false, 1.63f}, Case{"2 below, sinking", 2.0f, -1.0f, false, 1.28f},
                          Case{"rising", 3.0f, 1.0f, false, 0.3f}, Case{"7 below, never within range", 7.0f, -1.0f, false, 0.0f},
                          Case{"above the line", -1.0f, -1.0f, false, 0.3f}, Case{"settled", 3.0f, -1.0f, true, 0.5f}}) {
        const Ref<Rigidbody> body = MakeBody(Vector3(x += 4.0f, 20.0f - k.depth, 0));
        body->set_drag(0.3f);
        const Ref<HeightDragBody> drag = body->gameObject()->AddComponent<HeightDragBody>();
        drag->set_ThresholdHeight(20.0f);
        if (k.settle) drag->Settle();
        body->set_velocity(Vector3(0, k.vy, 0));
        Step();
        EXPECT_NEAR(body->drag(), k.drag, 1e-4f) << k.name;
        EXPECT_EQ(drag->IsBelowHeight(), k.depth > 0.0f);
    }
}

TEST_F(RigidbodyComponentsTest, BeyondTheDepthRangeTheLastDragStaysAndInTheWaterOneDragHolds) {
    const Ref<Rigidbody> body = MakeBody(Vector3(30, 18, 0));
    const Ref<HeightDragBody> drag = body->gameObject()->AddComponent<HeightDragBody>();
    drag->set_Height(20.0f);
    // Moves the body and sets it sinking again before the step, since depth drag applies only to a
    // sinking body. The calls depend on their order: the one at 18 leaves the 1.28 that the one at
    // 13 must keep.
    const auto sinkTo = [&](float y) {
        body->transform()->set_position(Vector3(30, y, 0));
        body->set_velocity(Vector3(0, -1, 0));
        Step();
        return body->drag();
    };
    EXPECT_NEAR(sinkTo(18.0f), 1.28f, 1e-4f) << "2 below";
    EXPECT_NEAR(sinkTo(13.0f), 1.28f, 1e-4f) << "7 below keeps the last drag";
    drag->EnterWater();
    // Read without a step in between, so entering the water sets the drag at once.
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FLOAT_EQ(sinkTo(16.0f), 0.5f) << "in the water the depth no longer counts";
    // Half a unit below, the depth rule would give 1 + 0.07 * 0.25 = 1.0175; the fixed 0.5 shows
    // that it is switched off.
    EXPECT_FLOAT_EQ(sinkTo(19.5f), 0.5f);
}

TEST_F(RigidbodyComponentsTest, AFloatPointAtTheFullDepthAboveTheSurfaceGetsNoPush) {
    struct Case {
        float pointY;
        float depth;
        float push;  // times gravity
    };
    float x = -16.0f;
    // Surface 10, depth 2: x = 1 - (p - 10) / 2.
    for (const Case& k : {Case{12.0f, 2.0f, 0.0f}, Case{10.0f, 2.0f, 1.0f}, Case{9.0f, 2.0f, 1.5f}, Case{9.0f, 0.0f, 0.0f}}) {
        // The body sits half a unit lower than the wanted point because FloatPointOffset adds that
        // half back.
        const Ref<Rigidbody> body = MakeBody(Vector3(x += 4.0f, k.pointY - 0.5f, 0));
        const Ref<FloatingBody> floating = body->gameObject()->AddComponent<FloatingBody>();
        floating->SurfaceHeight = 10.0f;
        floating->FloatDepth = k.depth;
        floating->FloatPointOffset = Vector3(0, 0.5f, 0);
        Step();
        // The push is a force, so one fixed step changes the speed by force / mass * step time.
        // Gravity's y is negative, hence the minus for an upward speed.
        EXPECT_NEAR(body->velocity().y, k.push * -Physics::gravity().y / body->mass() * Time::fixedDeltaTime(), 1e-4f)
            << k.pointY << " " << k.depth;
    }
}

TEST_F(RigidbodyComponentsTest, TheFallGuardMeasuresTheGroundAroundItOnceAndEndsTheWaitBelowIt) {
    Ref<GameObject> lost = GameObject::Create("Far from the ground");
    lost->transform()->set_position(Vector3(200, 3, 0));
    lost->AddComponent<AttachmentSlots>();
    const Ref<FallHeightGuard> none = lost->AddComponent<FallHeightGuard>();
    Ref<GameObject> go = GameObject::Create("Guard");
    go->transform()->set_position(Vector3(0, 2, 0));
    const Ref<AttachmentSlots> slots = go->AddComponent<AttachmentSlots>();
    Ref<GameObject> slot = GameObject::Create("Slot");
    // The slot is listed before the guard is added and placed before the first step, so the guard
    // has it from its first frame.
    slots->Slots.push_back(slot->transform());
    const Ref<FallHeightGuard> guard = go->AddComponent<FallHeightGuard>();
    slot->transform()->set_position(Vector3(0, 1, 0));
    Step();
    // With no ground found around it, the guard far away reports a kill height of 0.
    EXPECT_EQ(none->get_KillHeight(), 0.0f);
    EXPECT_NEAR(guard->get_KillHeight(), -0.1f, 1e-5f);
    GameManager* manager = GameManager::get_ExistingInstance();
    manager->set_CurrentRespawnHold(2.0f);
    Step();
    EXPECT_EQ(manager->get_CurrentRespawnHold(), 2.0f);
    // The guard's own object stays at y = 2. The slot alone drops from 1 to -0.5, past the kill
    // height of -0.1, and that clears the hold.
    slot->transform()->set_position(Vector3(0, -0.5f, 0));
    Step();
    EXPECT_EQ(manager->get_CurrentRespawnHold(), 0.0f);
}

TEST_F(RigidbodyComponentsTest, TheAttractorRegistryHoldsExactlyTheLivePoints) {
    CharacterAttractorRegistry* registry = testsupport::RootManager<CharacterAttractorRegistry>();
    ASSERT_NE(registry, nullptr);
    std::vector<Ref<CharacterAttractorPoint>> points;
    for (int i = 0; i < 3; ++i) points.push_back(GameObject::Create("Attractor")->AddComponent<CharacterAttractorPoint>());
    // Copies into a new vector on each call, so the count cannot include points left over from an
    // earlier one.
    const auto registered = [&] {
        std::vector<Ref<TargetPoint>> all;
        registry->CopyAllTo(all);
        return all.size();
    };
    EXPECT_EQ(registered(), 3u);
    points[0]->set_enabled(false);
    Object::Destroy(points[1]->gameObject());
    // Destroy takes effect later, so a step is needed before counting. Disabling one point and
    // destroying another leaves 1 of 3; enabling the first again counts without a step.
    Step();
    EXPECT_EQ(registered(), 1u);
    points[0]->set_enabled(true);
    EXPECT_EQ(registered(), 2u);
}

TEST_F(RigidbodyComponentsTest, TheForwarderPassesBothCallsOnUnchanged) {
    Ref<GameObject> go = GameObject::Create("Forwarder");
    const Ref<CallForwarder> forwarder = go->AddComponent<CallForwarder>();
    // Sent while no target is set: the call must be dropped quietly and not kept for later, so
    // "lost" is absent from the expected list.
    forwarder->ForwardFirst("lost");
    Ref<GameObject> target = GameObject::Create("Target");
    const Ref<ForwardTarget> calls = target->AddComponent<ForwardTarget>();
    forwarder->target = target;
    forwarder->ForwardFirst("a");
    forwarder->ForwardSecond("b");
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"first a", "second b"}));
}
