// The creature controller's wait pair, turn toward +x, capsule-shaping pair and half turns on
// the spot, driven through its animator.
#include "game/characters/fox/AnimalCreatureAnimController.h"

#include <gtest/gtest.h>

#include <set>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/ai/creatures/CreatureAIs.h"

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
    {"name": "CreatureHalfTurn", "type": "Float"}, {"name": "Variant", "type": "Int"}, {"name": "IdleVariant", "type": "Int"},
    {"name": "FallVariant", "type": "Float"}, {"name": "Reach", "type": "Float"}, {"name": "CreatureSpeed", "type": "Float"},
    {"name": "LongWait", "type": "Bool"}, {"name": "CreatureActionA", "type": "Bool"}, {"name": "CreatureActionB", "type": "Bool"},
    {"name": "CreatureActionC", "type": "Bool"}, {"name": "CreatureRide", "type": "Bool"}, {"name": "CreatureRideEnd", "type": "Bool"},
    {"name": "VerticalSpeed", "type": "Float"}, )";
// The layers array is left open on purpose. CreatureJson appends the second layer or nothing, and
// then closes both the array and the object.
const char* kCreatureLayers = R"(
  "layers": [
    {"name": "Base Layer", "defaultState": "CreaturePlain", "states": [
      {"name": "CreaturePlain", "loop": true},
      {"name": "WaitBegin", "loop": true}, {"name": "Wait", "loop": true}, {"name": "WaitEnd", "loop": true},
      {"name": "TurnToRight", "length": 0.5, "loop": true},
      {"name": "Crouch", "loop": true}, {"name": "CrouchLoop", "loop": true},
      {"name": "HalfTurn", "length": 1, "loop": true}, {"name": "HalfTurnBack", "length": 1, "loop": true},
      {"name": "CreatureIdleA", "loop": true}, {"name": "CreatureIdleB", "loop": true},
      {"name": "CreatureTurnLeft", "loop": true}, {"name": "CreatureWake", "loop": true}]})";
// It starts with a comma because it is appended straight after the base layer's closing brace.
const char* kSecondLayer = R"(,
    {"name": "Upper", "defaultState": "CreatureActionA", "states": [{"name": "CreatureActionA", "loop": true}]})";

// MakeCreature builds and settles a creature, GoTo moves its animator into a named state, and In
// and Yaw read back where it ended up. The states are entered through the animator and not by
// calling their methods, so the hash lookup and the enter and exit order are exercised too.
class AnimalCreatureTest : public ControllerTest {
protected:
    static std::string CreatureJson(int layers = 1) {
        std::string parameters = kTestParameters;
        // The creature's parameters go directly behind the first bracket of the shared text, which
        // opens the parameter list. Their block ends in a comma, so the shared list must hold at
        // least one entry after it for the JSON to stay valid.
        parameters.insert(parameters.find('[') + 1, kCreatureParameters);
        return "{" + parameters + kCreatureLayers + (layers > 1 ? kSecondLayer : "") + "\n  ]\n}";
    }
    // A creature standing on the floor at x, facing +x (or -x); withAI adds its AI first.
    Ref<Creature> MakeCreature(float x, bool facingRight = true, int layers = 1, bool withAI = false) {
        Ref<GameObject> go = MakeBody(Vector3(x, 0.03f, 0), facingRight, "Creature", CreatureJson(layers));
        // The AI goes on ahead of the controller, so it is already there when the controller looks
        // for one on its object.
        if (withAI) go->AddComponent<AnimalCreatureAI>();
        Ref<Creature> c = go->AddComponent<Creature>();
        c->SetFacing(facingRight ? 0 : 1);
        go->SetActive(true);
        // The body is placed 0.03 above the floor. These steps let it land and the start-up finish
        // before a test reads anything.
        Step(20);
        return c;
    }
    // The fade lasts 0.05 seconds and six steps of a sixtieth last 0.1, so on return the fade is
    // over and the new state is current. Tests that measure time must count these six steps as
    // already spent in the state.
    void GoTo(const Ref<Creature>& c, const std::string& state) {
        c->get_Animator()->CrossFadeInFixedTime(state, 0.05f);
        Step(6);
    }
    static bool In(const Ref<Creature>& c, int creatureHash) { return c->GetCurrentStateHash() == Creature::CreatureHash(creatureHash); }
    // Yaw 90 looks along +x and 270 along -x.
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
    // Raised beforehand so that its lowering by the entry into WaitBegin can be seen.
    c->SetBool(Creature::kPreWaitParameter, true);
    GoTo(c, "WaitBegin");
    ASSERT_TRUE(In(c, 13));
    EXPECT_FALSE(c->GetBool(Creature::kPreWaitParameter));
    EXPECT_TRUE(c->GetBool(Creature::kWaitParameter));
    // Left after a second: the bool stays raised.
    GoTo(c, "Wait");
    ASSERT_TRUE(In(c, 14));
    // Together with GoTo's six steps this makes sixty, one second of the three that the wait
    // needs.
    Step(54);
    GoTo(c, "WaitEnd");
    ASSERT_TRUE(In(c, 15));
    // Three more seconds pass outside the wait state. A timer that still acted after its state was
    // left would have lowered the bool by now.
    Step(180);
    EXPECT_TRUE(c->GetBool(Creature::kWaitParameter));
    // The next entry starts the timer again and the whole duration lowers it.
    GoTo(c, "Wait");
    // GoTo has already run six steps, so the entry is dated back by that much. Counting from now
    // would let the check at 2.9 seconds fall up to a tenth of a second late, past the real end of
    // the wait.
    const float entered = Time::time() - 6 * Time::deltaTime();
    while (Time::time() - entered < 2.9f) Step();
    EXPECT_TRUE(c->GetBool(Creature::kWaitParameter));
    // Twelve steps are 0.2 seconds, which carries the time from about 2.9 to 3.1 and so across the
    // duration of 3.
    Step(12);
    EXPECT_FALSE(c->GetBool(Creature::kWaitParameter));
    EXPECT_FALSE(c->IsActionTimerRunning());
}

TEST_F(AnimalCreatureTest, TheTurnTowardPlusXSetsTheFacingAndLowersItsBools) {
    // The creature starts facing -x; otherwise the facing check below would hold without any turn.
    Ref<Creature> c = MakeCreature(0.0f, false);
    for (const char* name : {Creature::kIdleActionParameter, Creature::kTurnResetParameter, Creature::kVariantGateParameter})
        c->SetBool(name, true);
    GoTo(c, "TurnToRight");
    EXPECT_TRUE(c->IsFacingRight());
    for (const char* name : {Creature::kIdleActionParameter, Creature::kTurnResetParameter, Creature::kVariantGateParameter})
        EXPECT_FALSE(c->GetBool(name)) << name;
    // The animal turn leaves the body to the motor's upright meanwhile.
    EXPECT_FALSE(c->get_GroundAlignEnabled());
    // These checks run about a tenth of a second into a state of half a second, so they describe
    // the turn while it is going on.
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
        // The start of -4 puts the two creatures at 0 and 4, far enough apart not to touch, as the
        // first one is still in the scene.
        Ref<Creature> c = MakeCreature(x += 4.0f);
        // A marker value: reading it back after twenty steps shows that entering the state and
        // waiting for the event leave the axis alone.
        c->set_RotateAxis(Vector3(1, 0, 0));
        GoTo(c, "HalfTurn");
        ASSERT_TRUE(In(c, 34)) << k.name;
        // Facing -x from the entry, before the body turns.
        EXPECT_FALSE(c->IsFacingRight()) << k.name;
        Step(20);
        EXPECT_NEAR(Yaw(c), 90.0f, 1e-3f) << k.name;
        EXPECT_EQ(c->rotateAxis, Vector3(1, 0, 0)) << k.name;
        // The turn advances with the animator's speed. At speed 0 the event still raises FlagB,
        // but no degrees are added and the yaw stays at 90.
        c->SetAnimatorSpeed(k.animatorSpeed);
        c->RaiseEvent(Creature::kHalfTurnEvent);
        EXPECT_TRUE(c->get_FlagB()) << k.name;
        Step(20);
        if (k.animatorSpeed > 0.0f) {
            // 180 degrees over 0.55 of the state's second, evenly: a third of a second is 109.
            EXPECT_NEAR(Yaw(c), 90.0f + 180.0f * 20.0f * Time::deltaTime() / c->TurnFraction, 6.0f) << k.name;
        }
        // Sixty steps have now passed since the event, a full second, while the turn needs 0.55. A
        // turn without a stop would have gone well beyond 180 degrees.
        Step(40);
        EXPECT_NEAR(Yaw(c), k.yawAfter, 0.01f) << k.name;
        // rotatedDegrees is the running sum that the stop is judged by, so it has to end on 180
        // and not on the last step's overshoot.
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
    // This turn lowers the yaw from 270 through 180 to 90. Going round the other way would pass
    // 360 and read above 270 or below 90, so the two bounds together fix the direction.
    EXPECT_LT(partway, 270.0f);
    EXPECT_GT(partway, 90.0f);
    Step(60);
    EXPECT_NEAR(Yaw(c), 90.0f, 0.01f);
    GoTo(c, "WaitEnd");
    // The forward half turn changes the facing on entry; this one keeps -x for its whole run and
    // changes it when the state is left.
    EXPECT_TRUE(c->IsFacingRight());
    EXPECT_FALSE(c->get_FlagB());
}

TEST_F(AnimalCreatureTest, BothCapsuleShapingInstancesRaiseAndLowerTheOnePostureFlag) {
    Ref<Creature> c = MakeCreature(0.0f);
    const auto& map = *c->get_LayerMaps()[0];
    // Two names, two state objects of one kind. They share no data of their own, but both work on
    // the single posture flag of the controller, which is why the order of exit and enter matters
    // below.
    EXPECT_NE(map.Find(Creature::CreatureHash(31)), map.Find(Creature::CreatureHash(32)));
    c->SetFloat(CharacterAnimBase::kCapsuleHeightParameter, 0.5f);
    GoTo(c, "Crouch");
    EXPECT_TRUE(c->get_PostureFlag());
    // The float is a share of the motor's start height: 0.5 gives half of it.
    EXPECT_NEAR(c->get_Motor()->GetCapsuleHeight(), 0.5f * c->get_Motor()->get_StartHeight(), 1e-4f);
    // From one instance to the other: the flag goes off as the first is left and on again.
    c->get_Animator()->CrossFadeInFixedTime("CrouchLoop", 0.05f);
    // Two steps are about 0.033 seconds, so the 0.05 second fade is still running. The head is
    // held back during the change as well, not only inside a state.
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

TEST_F(AnimalCreatureTest, RegistersFiftyThreeStatesAndThreeOnASecondLayerOnly) {
    struct Case {
        int layers;
        size_t layer0, layer1;
    };
    float x = -4.0f;
    for (const Case& k : {Case{1, 53, 0}, Case{2, 53, 3}}) {
        Ref<Creature> c = MakeCreature(x += 4.0f, true, k.layers);
        const auto& maps = c->get_LayerMaps();
        ASSERT_EQ(maps.size(), size_t(k.layers));
        // The test's base layer has just thirteen animator states, so 53 counts what the
        // controller registers and not what the animator contains. The number is the same with one
        // layer or two.
        EXPECT_EQ(maps[0]->get_StateCount(), k.layer0) << k.layers;
        if (k.layers > 1) {
            EXPECT_EQ(maps[1]->get_StateCount(), k.layer1);
            // The layer's JSON gives no weight; the controller is expected to bring it to full.
            EXPECT_EQ(c->GetLayerWeight(1), 1.0f);
            // One object per name, also for a class registered under several.
            EXPECT_NE(maps[1]->Find(Creature::CreatureHash(16)), maps[1]->Find(Creature::CreatureHash(17)));
        }
        // The single layer keeps its weight.
        EXPECT_EQ(c->GetLayerWeight(0), 1.0f) << k.layers;
        // With one layer the three upper states are left out without a warning, so a missing
        // second layer is a normal setup.
        EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << k.layers;
    }
}

TEST_F(AnimalCreatureTest, TheRandomVariantsTakeOnlyZeroOneAndTwo) {
    Ref<Creature> c = MakeCreature(0.0f);
    std::set<int> variants, idle;
    // Comparing whole sets checks both sides: no value outside 0 to 2 turns up, and each of the
    // three can be drawn. With 300 draws a missing value is practically impossible if the three
    // are about equally likely.
    for (int i = 0; i < 300; ++i) {
        c->PickRandomVariant();
        c->PickRandomIdleVariant();
        variants.insert(c->GetInteger(Creature::kVariantParameter));
        idle.insert(c->GetInteger(Creature::kIdleVariantParameter));
    }
    EXPECT_EQ(variants, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(idle, (std::set<int>{0, 1, 2}));
}

TEST_F(AnimalCreatureTest, AFallVariantIsPickedOnceBelowTheThresholdUntilTheBlendScaleIsSetAgain) {
    Ref<Creature> c = MakeCreature(0.0f);
    // Exactly -0.6 is not yet below the threshold, so nothing is picked; -0.61 further down is.
    c->SetFloat(Creature::kVerticalSpeedParameter, -0.6f);
    Step(2);
    EXPECT_FALSE(c->get_FallVariantChosen());
    EXPECT_EQ(c->GetFloat(Creature::kFallVariantParameter), 0.0f);
    float picked = -1.0f;
    // A pick may itself be 0, which looks the same as no pick. The loop tries again, up to twenty
    // times, until a value above 0 gives the later checks something to tell apart.
    for (int attempt = 0; attempt < 20 && picked <= 0.0f; ++attempt) {
        // Setting the scale, even to the value it may already have, forgets the pick, so each
        // round draws afresh.
        c->set_VerticalBlendScale(0.0f);
        c->SetFloat(Creature::kVerticalSpeedParameter, -0.61f);
        Step();
        EXPECT_TRUE(c->get_FallVariantChosen());
        picked = c->GetFloat(Creature::kFallVariantParameter);
    }
    EXPECT_GT(picked, 0.0f);
    EXPECT_LE(picked, c->FallVariantMax);
    // Still falling: the pick stays.
    c->SetFloat(Creature::kVerticalSpeedParameter, -0.9f);
    Step(5);
    // Compared exactly: a second draw, or any smoothing of the float, would show.
    EXPECT_EQ(c->GetFloat(Creature::kFallVariantParameter), picked);
    c->set_VerticalBlendScale(2.0f);
    EXPECT_FALSE(c->get_FallVariantChosen());
    EXPECT_EQ(c->GetFloat(Creature::kFallVariantParameter), 0.0f);
}

// The count starts with the first idle entry and runs on between idle states (a re-entry does not
// restart it, the bool is raised only while in one); the left turn stops it.
TEST_F(AnimalCreatureTest, TheLongWaitCountsAcrossIdleEntriesAndOnlyTheLeftTurnResetsIt) {
    Ref<Creature> c = MakeCreature(0.0f);
    // Steps until at least the given time has passed, so a stretch may run over by up to one
    // frame. The margins around thirty seconds are much wider than that.
    const auto stepSeconds = [this](float seconds) {
        for (float t = 0.0f; t < seconds; t += Time::deltaTime()) Step();
    };
    GoTo(c, "CreatureIdleA");
    EXPECT_TRUE(c->get_TargetSuppressed());
    stepSeconds(20.0f);
    GoTo(c, "CreaturePlain");
    EXPECT_FALSE(c->get_TargetSuppressed());
    EXPECT_TRUE(c->IsLongTimerRunning());
    stepSeconds(5.0f);
    GoTo(c, "CreatureIdleB");
    stepSeconds(3.0f);
    // Twenty seconds idle, five in the plain state, three idle again and three short fades make
    // about 28.3, still under thirty.
    EXPECT_FALSE(c->GetBool(Creature::kLongWaitParameter));
    stepSeconds(3.0f);
    // Three seconds more bring the count to about 31.3. Had the plain state paused the timer, or
    // the second idle entry restarted it, the bool would still be down.
    EXPECT_TRUE(c->GetBool(Creature::kLongWaitParameter));
    EXPECT_FALSE(c->IsLongTimerRunning());
    GoTo(c, "CreatureWake");
    EXPECT_FALSE(c->GetBool(Creature::kLongWaitParameter));
    // After the left turn the count starts again: twenty more seconds are not thirty.
    GoTo(c, "CreatureIdleA");
    stepSeconds(20.0f);
    GoTo(c, "CreatureTurnLeft");
    EXPECT_FALSE(c->IsLongTimerRunning());
    GoTo(c, "CreatureIdleA");
    stepSeconds(20.0f);
    // Without the reset by the left turn the count would be past forty here and the bool raised.
    // With it, twenty seconds have passed, and the eleven below take it over thirty.
    EXPECT_FALSE(c->GetBool(Creature::kLongWaitParameter));
    stepSeconds(11.0f);
    EXPECT_TRUE(c->GetBool(Creature::kLongWaitParameter));
}

TEST_F(AnimalCreatureTest, TheTurnPhaseNeverShowsThroughTheSeizeRequest) {
    Ref<Creature> c = MakeCreature(0.0f);
    // The creature has a FlagB of its own beside the one in its base class. The type of the
    // reference decides which one a call reaches, so the same object is used here through both.
    AnimalAnimController& animal = *c;
    c->set_FlagB(true);
    EXPECT_FALSE(animal.get_FlagB());
    animal.set_FlagB(true);
    c->set_FlagB(false);
    EXPECT_TRUE(animal.get_FlagB());
    EXPECT_FALSE(c->get_FlagB());
    GoTo(c, "HalfTurn");
    c->RaiseEvent(Creature::kHalfTurnEvent);
    EXPECT_TRUE(c->get_FlagB());
    // Code that knows only the base class can clear its request in the middle of a half turn
    // without ending the turn.
    animal.set_FlagB(false);
    EXPECT_TRUE(c->get_FlagB());
}

TEST_F(AnimalCreatureTest, ItsAIDrivesItAndAPlayerOrAResetReachesTheAIOnlyWhenThereIsOne) {
    Ref<Creature> bare = MakeCreature(0.0f);
    EXPECT_EQ(bare->get_InputProvider(), nullptr);
    // The calls must get by without an AI. A player can still take over this creature, and only
    // then does it have an input provider.
    bare->ResetActionState();
    bare->SetInputSource(1);
    EXPECT_NE(bare->get_InputProvider(), nullptr);

    Ref<Creature> c = MakeCreature(4.0f, true, 1, true);
    const Ref<AnimalCreatureAI> ai = c->GetComponent<AnimalCreatureAI>();
    ASSERT_TRUE(c->get_CreatureAI());
    EXPECT_TRUE(ai->get_IsActive());
    ASSERT_NE(c->get_InputProvider(), nullptr);
    EXPECT_TRUE(c->get_InputProvider()->IsAIControlled());
    c->ResetActionState();
    // The reset reaches the AI exactly once.
    EXPECT_EQ(ai->get_ResumeCount(), 1);
    c->SetInputSource(1);
    // Giving the creature to a player switches its AI off and swaps the provider for one that is
    // not AI controlled, so the two do not drive it together.
    EXPECT_FALSE(ai->get_IsActive());
    EXPECT_FALSE(c->get_InputProvider()->IsAIControlled());
}
