// Lift and carry: the lift, the carry in front of the girl, the put-down and the throws her
// release states choose, bus event 63, the fox carried through its own zone, obstacles in the
// settings trigger, and a carried object that disappears.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "game/characters/fox/FoxAnimController.h"

using namespace interacttest;

namespace {

// Drives a girl through lifting, carrying and releasing an object, and checks the numbers her
// behaviour sends on the bus along the way. Most tests bring a crate to a steady carry first, then
// release it by a button press, a direct call, an obstacle or its destruction. A release has two
// stages: the carry stops being active first, and the behaviour stays enabled until the put-down
// has played out. The recorder is shared by the whole test, so its list starts with the lift
// unless a test clears it.
class LiftCarryBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        girl = MakeActor<GirlAnimController>(0.0f, true, [](const Ref<GameObject>& go) {
            const Ref<GameObject> point = GameObject::Create("Carry Point");
            point->transform()->SetParent(go->transform(), false);
            point->transform()->set_localPosition(Vector3(0, 1.0f, 0));
            go->GetComponent<LiftCarryBehavior>()->CarryPoint = point->transform();
        }, "Girl");
        carry = girl.Get<LiftCarryBehavior>();
        controller = girl.controller.As<GirlAnimController>();
        lifts.Listen(GameEventId::LiftChanged);
    }
    // A half-unit cube centred at y = 0.25, so its underside is at height 0. It lies 0.9 ahead of
    // the girl, who faces +x.
    Interactable Crate() {
        Interactable crate = MakeInteractable("Crate", Vector3(0.9f, 0.25f, 0), 2, true, Vector3(0.5f, 0.5f, 0.5f));
        // The names matter: the controller's hand targets are looked up among these children,
        // HandA_Front for the right hand and HandB_Front for the left.
        for (const char* name : {"HandA_Front", "HandB_Front"}) {
            const Ref<GameObject> hand = GameObject::Create(name);
            hand->transform()->SetParent(crate.go->transform(), false);
        }
        return crate;
    }
    // Lifts the crate and waits until it is carried.
    void LiftAndCarry(const Interactable& crate) {
        Step(2);
        Start(girl, crate);
        ASSERT_TRUE(carry->get_IsActive());
        // The lift is active at once, but Carrying turns true only later, so it has to be waited
        // for.
        ASSERT_TRUE(StepUntil([&] { return carry->get_Carrying(); }, 40));
        Step(30);  // it has reached the carry position
    }

    Actor girl;
    Ref<LiftCarryBehavior> carry;
    Ref<GirlAnimController> controller;
    BusRecorder lifts;
};

TEST_F(LiftCarryBehaviorTest, TheLiftAnnouncesItselfAndTheCrateIsCarriedInFrontOfTheGirl) {
    Interactable crate = Crate();
    Step(2);
    Start(girl, crate);
    // Checked before any further step, so the announcement has to come from the start itself and
    // not from the moment the crate is up.
    EXPECT_EQ(lifts.states, std::vector<int>{LiftCarryBehavior::kLifted});
    EXPECT_TRUE(crate.body->isKinematic());
    EXPECT_TRUE(crate.zone->get_ProbeTrigger()->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return carry->get_Carrying(); }, 40));
    EXPECT_TRUE(controller->GetAnimatorFlag());
    EXPECT_EQ(crate.go->layer(), kHeldLayer);
    EXPECT_EQ(controller->get_LeftHandTarget(), crate.go->transform()->Find("HandB_Front"));
    EXPECT_EQ(controller->get_RightHandTarget(), crate.go->transform()->Find("HandA_Front"));
    Step(60);
    // The expected place is the carry point, one unit above the girl's origin, moved along her
    // forward direction by CarryForwardOffset. The 60 steps before this let the crate settle
    // there.
    const Vector3 carryAt = carry->CarryPoint->position() + girl.go->transform()->forward() * carry->CarryForwardOffset;
    EXPECT_NEAR((crate.go->transform()->position() - carryAt).magnitude(), 0.0f, 0.01f);
    // The settings trigger sits ahead of the crate in the direction of travel.
    EXPECT_EQ(crate.zone->get_ProbeTrigger()->transform()->localPosition(), Vector3(carry->SettingsOffset, 0, 0));
}

TEST_F(LiftCarryBehaviorTest, TheReleaseKindDecidesTheThrow) {
    struct Case {
        int kind;
        float inputX, inputY;
        Vector3 impulse;
    };
    // Forward is +x: kind 2 throws (3, 1, 0), kind 3 (0, 1, -3); 1 and 0 put it down in place.
    const Case cases[] = {
        {2, 0.8f, 0.0f, Vector3(3, 1, 0)},
        {3, 0.0f, -0.8f, Vector3(0, 1, -3)},
        {1, 0.0f, 0.0f, Vector3::zero},
        {0, 0.0f, 0.0f, Vector3::zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Interactable crate = Crate();
        LiftAndCarry(crate);
        // Drops the lift's own entry, so the list compared below holds nothing but this case's
        // release.
        lifts.states.clear();
        if (c.kind == 0) {
            // A put-down that ends without a release state (nothing set the kind).
            carry->End();
            // The kind and both animator parameters are cleared by hand, so the put-down finishes
            // with kind 0 still in place and that 0 is what gets announced.
            controller->set_ReleaseKind(0);
            controller->SetBool(GirlAnimController::kCarryParameter, false);
            controller->SetBool(LiftCarryBehavior::kPutDownParameter, false);
            ASSERT_TRUE(StepUntil([&] { return !carry->get_ReleasePending(); }, 5));
        } else {
            // The direction is set one step ahead of the press, so it is already in the input when
            // the release is chosen. An x of 0.8 points forward and gives kind 2; a y of -0.8
            // gives kind 3 and a throw towards -z.
            girl.In().x = c.inputX;
            girl.In().y = c.inputY;
            Step();
            girl.In().pressed = true;
            // Both conditions are needed: before the press has taken effect no release is pending
            // yet, and the wait could end while she still carries the crate.
            ASSERT_TRUE(StepUntil([&] { return !carry->get_ReleasePending() && !carry->get_Carrying(); }, 40));
            girl.In().x = girl.In().y = 0.0f;
        }
        EXPECT_EQ(controller->get_ReleaseKind(), c.kind);
        EXPECT_EQ(lifts.states, std::vector<int>{c.kind});
        EXPECT_FALSE(crate.body->isKinematic());
        EXPECT_TRUE(crate.body->useGravity());
        EXPECT_EQ(crate.go->layer(), 0);
        EXPECT_FALSE(controller->get_LeftHandTarget());
        // An impulse changes the velocity at once; the crate was held still until then.
        const Vector3 v = crate.body->velocity();
        // An impulse changes velocity by impulse divided by mass, so kind 2 on a mass m gives
        // (3/m, 1/m, 0). The velocity is read right after the wait ends, because gravity is on
        // again and further steps would pull v.y away from this value.
        const Vector3 expected = c.impulse / crate.body->mass();
        EXPECT_NEAR(v.x, expected.x, 0.01f);
        EXPECT_NEAR(v.y, expected.y, 0.01f);
        EXPECT_NEAR(v.z, expected.z, 0.01f);
        EXPECT_FALSE(carry->enabled());
        EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
        // Removes the crate at once, since the next case puts a new one in the same place, and the
        // steps after it give the girl time to come to rest.
        Object::DestroyImmediate(crate.go);
        Step(20);
    }
}

TEST_F(LiftCarryBehaviorTest, APressWhileCarryingEndsTheCarryInTheNextFrameAndThePutDownIsAnnouncedWhenItEnds) {
    Interactable crate = Crate();
    LiftAndCarry(crate);
    girl.In().pressed = true;
    // The first step takes in the press while the carry still counts as active; the second one
    // ends it.
    Step();
    EXPECT_TRUE(carry->get_IsActive());
    EXPECT_TRUE(girl.controller->IsActionSlotSet(CharacterAnimBase::kCarryAction));
    Step();
    EXPECT_FALSE(carry->get_IsActive());
    EXPECT_TRUE(carry->get_ReleasePending());
    EXPECT_TRUE(carry->enabled());  // the put-down still plays
    // Still just the lift's 0. The put-down's 1 is added when the behaviour disables itself, not
    // when the carry stops.
    EXPECT_EQ(lifts.states, std::vector<int>{0});
    ASSERT_TRUE(StepUntil([&] { return !carry->enabled(); }, 40));
    EXPECT_EQ(lifts.states, (std::vector<int>{0, 1}));
}

TEST_F(LiftCarryBehaviorTest, ReleaseNowAnnouncesTheReleaseAtOnceAndThePutDownWhenItEnds) {
    Interactable crate = Crate();
    LiftAndCarry(crate);
    carry->ReleaseNow();
    EXPECT_EQ(lifts.states, (std::vector<int>{0, LiftCarryBehavior::kReleasedByAI}));
    ASSERT_TRUE(StepUntil([&] { return !carry->enabled(); }, 40));
    // The two releases share the value 1, so kReleasedByAI and the later put-down can be told
    // apart only by their order in the list.
    EXPECT_EQ(lifts.states, (std::vector<int>{0, 1, 1}));
}

TEST_F(LiftCarryBehaviorTest, TheFoxIsCarriedThroughItsOwnZoneAndLetGoAgain) {
    Actor fox = MakeActor<FoxAnimController>(1.2f, false, [](const Ref<GameObject>& go) { go->AddComponent<FoxCompanionAI>(); },
                                             "Fox");
    const Ref<FoxCompanionAI> ai = fox.Get<FoxCompanionAI>();
    const Ref<GameObject> zoneObject = GameObject::Create("Carry Zone");
    // Kept inactive while it is put together, so the zone has its index, options and owner before
    // it first becomes active.
    zoneObject->SetActive(false);
    zoneObject->set_layer(kTriggerLayer);
    const Ref<BoxCollider> box = zoneObject->AddComponent<BoxCollider>();
    box->set_isTrigger(true);
    box->set_size(Vector3(2, 2, 2));
    const Ref<InteractionZoneChild> zone = zoneObject->AddComponent<InteractionZoneChild>();
    zone->behaviourIndex = 2;
    zone->options = TriggerBase::kExcludeLayer;
    zone->AttachTo(fox.go);
    zoneObject->SetActive(true);
    Step(2);

    // A blocked fox must be refused without a trace: no lift on the bus, no carried state on the
    // fox and a sensor left free. The same call then succeeds once the block is lifted.
    ai->set_CarryBlocked(true);
    girl.sensor->StartBehaviourOn(fox.go);
    EXPECT_FALSE(carry->get_IsActive());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    EXPECT_FALSE(ai->get_IsCarried());
    EXPECT_TRUE(lifts.states.empty());

    ai->set_CarryBlocked(false);
    girl.sensor->StartBehaviourOn(fox.go);
    EXPECT_TRUE(carry->get_IsActive());
    EXPECT_TRUE(ai->get_IsCarried());
    ASSERT_TRUE(StepUntil([&] { return carry->get_Carrying(); }, 40));
    // Carried, the fox's motor stands aside, so that nothing pulls it out of her hands.
    EXPECT_TRUE(fox.motor->get_IsActiveMode());
    Step(30);
    EXPECT_GT(fox.Position().y, 0.5f);
    // The fox lets go: the girl puts it down.
    ai->EndCarry();
    EXPECT_FALSE(ai->get_IsCarried());
    // Read without a step in between, so the fox's own release is announced immediately, while the
    // put-down is still to play.
    EXPECT_EQ(lifts.states, (std::vector<int>{0, 1}));
    ASSERT_TRUE(StepUntil([&] { return !carry->enabled(); }, 40));
    // Its motor has it again, on a body the simulation does not take over.
    EXPECT_FALSE(fox.motor->get_IsActiveMode());
    EXPECT_TRUE(fox.go->GetComponent<Rigidbody>()->isKinematic());
    Step(60);
    // The body is kinematic and gravity does not move it, so reaching the girl's height shows that
    // the fox's motor has brought it down.
    EXPECT_NEAR(fox.Position().y, girl.Position().y, 0.05f);
}

TEST_F(LiftCarryBehaviorTest, SomethingInTheSettingsTriggerStopsTheGirlWhileSheCarries) {
    Interactable crate = Crate();
    LiftAndCarry(crate);
    EXPECT_FALSE(carry->IsObstructed());
    const Vector3 probe = crate.zone->get_ProbeTrigger()->transform()->position();
    // The wall is 0.2 thick and centred 0.4 beyond the probe, so its near face is 0.3 from the
    // probe's centre.
    const Ref<BoxCollider> wall = MakeBox("Wall", probe + Vector3(0.4f, 0, 0), Vector3(0.2f, 0.4f, 0.4f));
    Step(2);
    EXPECT_TRUE(carry->IsObstructed());
    // An obstacle stops her walking but does not make her drop the crate, and so the carry can go
    // on once the wall is gone.
    EXPECT_TRUE(carry->IsHolding());
    // She stands: nothing queued for the motor, no root motion.
    EXPECT_EQ(girl.motor->get_PendingMove(), Vector3::zero);
    EXPECT_FALSE(girl.go->GetComponent<Animator>()->applyRootMotion());
    wall->transform()->set_position(probe + Vector3(0, 5, 0));
    Step(2);
    EXPECT_FALSE(carry->IsObstructed());
    EXPECT_TRUE(girl.go->GetComponent<Animator>()->applyRootMotion());
}

TEST_F(LiftCarryBehaviorTest, ACarriedObjectThatDisappearsEndsTheCarry) {
    Interactable crate = Crate();
    LiftAndCarry(crate);
    // Destroy takes effect at the end of the frame, so the steps that follow let the behaviour
    // meet a target that has vanished.
    Object::Destroy(crate.go);
    Step(2);
    EXPECT_FALSE(carry->enabled());
    EXPECT_FALSE(carry->get_IsActive());
    EXPECT_FALSE(carry->get_Carrying());
    EXPECT_FALSE(girl.sensor->HasActiveBehaviour());
    EXPECT_FALSE(controller->get_LeftHandTarget().IsSet());
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
    // She puts her hands down: the carry animation ends.
    EXPECT_TRUE(StepUntil([&] { return !controller->GetAnimatorFlag(); }, 40));
}

}  // namespace
