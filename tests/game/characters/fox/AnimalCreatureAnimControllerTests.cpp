// The creature controller's wait pair, turn toward +x, capsule-shaping pair and half turns on
// the spot, driven through its animator.
#include "game/characters/fox/AnimalCreatureAnimController.h"

#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"

using namespace chartest;

namespace {

using Creature = AnimalCreatureAnimController;

// The creature's own parameters, and its states under the names behind its hashes (tests move
// between them).
const char* kCreatureParameters =
    R"({"name": "Wait", "type": "Bool"}, {"name": "PreWait", "type": "Bool"}, {"name": "IdleAction", "type": "Bool"},
    {"name": "TurnReset", "type": "Bool"}, {"name": "VariantGate", "type": "Bool"}, {"name": "HalfTurnRequest", "type": "Bool"},
    {"name": "CreatureEvent1", "type": "Float"}, {"name": "CreatureEvent2", "type": "Float"},
    {"name": "CreatureEvent3", "type": "Float"}, {"name": "CreatureEvent4", "type": "Float"},
    {"name": "CreatureEvent5", "type": "Float"}, {"name": "CreatureEvent6", "type": "Float"},
    {"name": "CreatureHalfTurn", "type": "Float"}, )";
const char* kCreatureLayers = R"(
  "layers": [
    {"name": "Base Layer", "defaultState": "CreaturePlain", "states": [
      {"name": "CreaturePlain", "loop": true},
      {"name": "WaitBegin", "loop": true}, {"name": "Wait", "loop": true}, {"name": "WaitEnd", "loop": true},
      {"name": "TurnToRight", "length": 0.5, "loop": true},
      {"name": "Crouch", "loop": true}, {"name": "CrouchLoop", "loop": true},
      {"name": "HalfTurn", "length": 1, "loop": true}, {"name": "HalfTurnBack", "length": 1, "loop": true}]}
  ]
})";

class AnimalCreatureTest : public ControllerTest {
protected:
    static std::string CreatureJson() {
        std::string parameters = kTestParameters;
        parameters.insert(parameters.find('[') + 1, kCreatureParameters);
        return "{" + parameters + kCreatureLayers;
    }
    // A creature standing on the floor at x, facing +x (or -x).
    Ref<Creature> MakeCreature(float x, bool facingRight = true) {
        Ref<GameObject> go = MakeBody(Vector3(x, 0.03f, 0), facingRight, "Creature", CreatureJson());
        Ref<Creature> c = go->AddComponent<Creature>();
        c->SetFacing(facingRight ? 0 : 1);
        go->SetActive(true);
        Step(20);
        return c;
    }
    void GoTo(const Ref<Creature>& c, const std::string& state) {
        c->get_Animator()->CrossFadeInFixedTime(state, 0.05f);
        Step(6);
    }
    static bool In(const Ref<Creature>& c, int creatureHash) { return c->GetCurrentStateHash() == Creature::CreatureHash(creatureHash); }
    static float Yaw(const Ref<Creature>& c) { return c->transform()->rotation().eulerAngles().y; }
};

}  // namespace

TEST_F(AnimalCreatureTest, StartsWithItsTimersStoppedTheHalfTurnOffAndItsCurveEvents) {
    Ref<Creature> c = MakeCreature(0.0f);
    EXPECT_FALSE(c->get_FlagB());
    EXPECT_FALSE(c->IsActionTimerRunning());
    EXPECT_EQ(c->ActionDuration, 3.0f);
    EXPECT_EQ(c->TurnFraction, 0.55f);
    // The character's footstep and the creature's seven.
    EXPECT_EQ(c->get_CurveEventCount(), 8u);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);
}

TEST_F(AnimalCreatureTest, TheWaitLowersItsBoolOnlyOnceItHasRunItsDuration) {
    Ref<Creature> c = MakeCreature(0.0f);
    c->SetBool(Creature::kPreWaitParameter, true);
    GoTo(c, "WaitBegin");
    ASSERT_TRUE(In(c, 13));
    EXPECT_FALSE(c->GetBool(Creature::kPreWaitParameter));
    EXPECT_TRUE(c->GetBool(Creature::kWaitParameter));
    // Left after a second: the bool stays raised.
    GoTo(c, "Wait");
    ASSERT_TRUE(In(c, 14));
    Step(54);
    GoTo(c, "WaitEnd");
    ASSERT_TRUE(In(c, 15));
    Step(180);
    EXPECT_TRUE(c->GetBool(Creature::kWaitParameter));
    // The next entry starts the timer again and the whole duration lowers it.
    GoTo(c, "Wait");
    const float entered = Time::time() - 6 * Time::deltaTime();
    while (Time::time() - entered < 2.9f) Step();
    EXPECT_TRUE(c->GetBool(Creature::kWaitParameter));
    Step(12);
    EXPECT_FALSE(c->GetBool(Creature::kWaitParameter));
    EXPECT_FALSE(c->IsActionTimerRunning());
}

TEST_F(AnimalCreatureTest, TheTurnTowardPlusXSetsTheFacingAndLowersItsBools) {
    Ref<Creature> c = MakeCreature(0.0f, false);
    for (const char* name : {Creature::kIdleActionParameter, Creature::kTurnResetParameter, Creature::kVariantGateParameter})
        c->SetBool(name, true);
    GoTo(c, "TurnToRight");
    EXPECT_TRUE(c->IsFacingRight());
    for (const char* name : {Creature::kIdleActionParameter, Creature::kTurnResetParameter, Creature::kVariantGateParameter})
        EXPECT_FALSE(c->GetBool(name)) << name;
    // The animal turn leaves the body to the motor's upright meanwhile.
    EXPECT_FALSE(c->get_GroundAlignEnabled());
    EXPECT_TRUE(c->get_IsBusy());
}

TEST_F(AnimalCreatureTest, TheHalfTurnWaitsForItsEventAndStopsAtHalfACircle) {
    struct Case {
        const char* name;
        float animatorSpeed;
        float yawAfter;
    };
    const Case cases[] = {{"playing", 1.0f, 270.0f}, {"animator stopped", 0.0f, 90.0f}};
    float x = -4.0f;
    for (const Case& k : cases) {
        Ref<Creature> c = MakeCreature(x += 4.0f);
        c->set_RotateAxis(Vector3(1, 0, 0));
        GoTo(c, "HalfTurn");
        ASSERT_TRUE(In(c, 34)) << k.name;
        // Facing -x from the entry, before the body turns.
        EXPECT_FALSE(c->IsFacingRight()) << k.name;
        Step(20);
        EXPECT_NEAR(Yaw(c), 90.0f, 1e-3f) << k.name;
        EXPECT_EQ(c->rotateAxis, Vector3(1, 0, 0)) << k.name;
        c->SetAnimatorSpeed(k.animatorSpeed);
        c->RaiseEvent(Creature::kHalfTurnEvent);
        EXPECT_TRUE(c->get_FlagB()) << k.name;
        Step(20);
        if (k.animatorSpeed > 0.0f) {
            // 180 degrees over 0.55 of the state's second.
            EXPECT_GT(Yaw(c), 90.0f) << k.name;
            EXPECT_LT(Yaw(c), 270.0f) << k.name;
        }
        Step(40);
        EXPECT_NEAR(Yaw(c), k.yawAfter, 0.01f) << k.name;
        EXPECT_NEAR(c->rotatedDegrees, k.animatorSpeed > 0.0f ? 180.0f : 0.0f, 0.01f) << k.name;
        // Leaving (into another of its states) ends the half turn.
        GoTo(c, "WaitEnd");
        EXPECT_FALSE(c->get_FlagB()) << k.name;
    }
}

TEST_F(AnimalCreatureTest, TheHalfTurnBackTurnsTheOtherWayAndFacesPlusXWhenLeft) {
    Ref<Creature> c = MakeCreature(0.0f, false);
    GoTo(c, "HalfTurnBack");
    ASSERT_TRUE(In(c, 33));
    EXPECT_FALSE(c->IsFacingRight());
    c->RaiseEvent(Creature::kHalfTurnEvent);
    Step(10);
    const float partway = Yaw(c);
    EXPECT_LT(partway, 270.0f);
    EXPECT_GT(partway, 90.0f);
    Step(60);
    EXPECT_NEAR(Yaw(c), 90.0f, 0.01f);
    GoTo(c, "WaitEnd");
    EXPECT_TRUE(c->IsFacingRight());
    EXPECT_FALSE(c->get_FlagB());
}

TEST_F(AnimalCreatureTest, BothCapsuleShapingInstancesRaiseAndLowerTheOnePostureFlag) {
    Ref<Creature> c = MakeCreature(0.0f);
    const auto& map = *c->get_LayerMaps()[0];
    EXPECT_NE(map.Find(Creature::CreatureHash(31)), map.Find(Creature::CreatureHash(32)));
    c->SetFloat(CharacterAnimBase::kCapsuleHeightParameter, 0.5f);
    GoTo(c, "Crouch");
    EXPECT_TRUE(c->get_PostureFlag());
    EXPECT_NEAR(c->get_Motor()->GetCapsuleHeight(), 0.5f * c->get_Motor()->get_StartHeight(), 1e-4f);
    // From one instance to the other: the flag goes off as the first is left and on again.
    c->get_Animator()->CrossFadeInFixedTime("CrouchLoop", 0.05f);
    Step(2);
    EXPECT_TRUE(c->get_TargetSuppressed());
    Step(4);
    ASSERT_TRUE(In(c, 32));
    EXPECT_TRUE(c->get_PostureFlag());
    // Once the state is left the head may aim again.
    EXPECT_FALSE(c->get_TargetSuppressed());
    GoTo(c, "WaitEnd");
    EXPECT_FALSE(c->get_PostureFlag());
    EXPECT_FALSE(c->get_TargetSuppressed());
}
