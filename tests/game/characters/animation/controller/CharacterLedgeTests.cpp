// Ledge hang and climb: the ledge volume's reports, the grab and climb paths, the catch tests,
// the AI's climb, the hang move, the ledge-ahead probe, the wind drop and the regrab cooldown.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/level/wind/WindManager.h"
#include "game/triggers/LedgeTrigger.h"

using namespace chartest;

namespace {

// Characters get an animator controller with the ledge and water parameters, and ledges are
// trigger volumes with a grab point. CurrentLedge is the volume being dealt with, HangPoint the
// spot actually held, and the hanging bool in the animator shows that a grab was accepted. Most
// tests set these directly and call one step of the path; those about the volume's filter move or
// step the volume so that its own enter and exit reports arrive.
class CharacterLedgeTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Has to be in place before a test creates its character, as the hanging, arrival,
        // ledge-ahead and wind-drop checks read animator parameters.
        controllerJson = WithLedgeWaterParameters(kTestController);
    }
    // A ledge volume whose grab point sits at `grab`; its base filter passes every object off
    // the zones' layer, and its facing filter accepts characters facing +x.
    static Ref<LedgeTrigger> MakeLedge(Vector3 grab, int layer = 12) {
        Ref<LedgeTrigger> ledge = MakeZone<LedgeTrigger>("Ledge", grab, Vector3(1.0f, 1.0f, 2.0f));
        ledge->gameObject()->set_layer(layer);
        // The excluded layer is what keeps the filter from passing the zones themselves; the ledge
        // gets a layer of its own on the line above.
        ledge->options = TriggerBase::kExcludeLayer;
        return ledge;
    }
    // The character's hands, 1.6 above its feet and 0.2 ahead.
    static void GiveHands(Character& c) {
        Ref<GameObject> hands = GameObject::Create("Hands");
        hands->transform()->SetParent(c.go->transform(), false);
        // Local z is the character's forward, so the 0.2 points along its facing and changes side
        // when it turns.
        hands->transform()->set_localPosition(Vector3(0, 1.6f, 0.2f));
        c.controller->Ledges().GrabPoint = hands->transform();
    }
    static bool Hanging(const Character& c) { return c.animator->GetBool(CharacterAnimBase::kHangingParameter); }
};


}  // namespace

// The second ledge is within reach and the first is far off, so a grab here could only come from
// the second replacing the first.
TEST_F(CharacterLedgeTest, ASecondLedgeReportingWhileOneIsCurrentIsIgnored) {
    Character c = Standing();
    GiveHands(c);
    const Ref<LedgeTrigger> first = MakeLedge(Vector3(5.0f, 1.8f, 0));
    const Ref<LedgeTrigger> second = MakeLedge(Vector3(0.3f, 1.8f, 0));
    c.controller->Ledges().CurrentLedge = first;
    c.controller->TryGrabLedge(second);
    EXPECT_TRUE(c.controller->Ledges().CurrentLedge.SameHandle(first));
    EXPECT_FALSE(Hanging(c));
    EXPECT_FALSE(c.controller->Ledges().HangPoint.IsSet());
}

TEST_F(CharacterLedgeTest, WithoutAHorizontalReachOnlyAFacingCharacterGrabsByDistance) {
    struct Case {
        bool facingRight;
        float reachX;
        bool grabs;
    };
    float x = -9.0f;
    // A reach of 0 turns the horizontal allowance off, and then the facing decides. With a reach
    // of 1 the character turned away grabs the same ledge.
    for (const Case& k : {Case{true, 0.0f, true}, Case{false, 0.0f, false}, Case{false, 1.0f, true}}) {
        Character c = Standing(x += 4.0f, k.facingRight);
        GiveHands(c);
        c.controller->Ledges().ledgeReachX = k.reachX;
        // The grab point 0.3 toward +x of the character and 0.4 above its hands.
        const Ref<LedgeTrigger> ledge = MakeLedge(c.Position() + Vector3(0.3f, 2.0f, 0));
        c.controller->TryGrabLedge(ledge);
        EXPECT_EQ(Hanging(c), k.grabs) << k.facingRight << " " << k.reachX;
        EXPECT_EQ(c.controller->Ledges().HangPoint.IsSet(), k.grabs);
        // A refused grab does not release the ledge: it remains current, only without a hang
        // point.
        EXPECT_TRUE(c.controller->Ledges().CurrentLedge.SameHandle(ledge));
    }
}

// The same place and character are used with both facing modes. For a character facing +x, mode 0
// accepts and mode 1 refuses, and whether the ledge stays current shows which path was taken.
TEST_F(CharacterLedgeTest, TheVolumesFilterSendsAcceptedCharactersToTheGrabAndOthersToTheClimb) {
    struct Case {
        int facingMode;
        bool current;
    };
    float x = -9.0f;
    for (const Case& k : {Case{0, true}, Case{1, false}}) {
        Character c = Standing(x += 5.0f);
        GiveHands(c);
        // Centred 1.0 above the feet, the volume overlaps the body, so the two steps below are
        // enough for it to report.
        const Ref<LedgeTrigger> ledge = MakeLedge(c.Position() + Vector3(0.3f, 1.0f, 0));
        ledge->facingMode = k.facingMode;
        Step(2);
        // Accepted: the grab path keeps the ledge current. Refused, with neither the reach
        // animation nor the climb enabled: the climb path lets it go.
        EXPECT_EQ(c.controller->Ledges().CurrentLedge.SameHandle(ledge), k.current) << k.facingMode;
        // Leaving the volume clears the current ledge.
        ledge->transform()->set_position(Vector3(x, 30.0f, 0));
        Step(3);
        EXPECT_FALSE(c.controller->Ledges().CurrentLedge.IsSet()) << k.facingMode;
    }
}

TEST_F(CharacterLedgeTest, TheCatchTestsFollowTheLedgesOptionsTheFlagsAndTheHeight) {
    struct Case {
        float grabAboveFeet;
        bool ignoreBelow, noCatch, blocked;
        bool reachable;
    };
    Character c = Standing();
    const Ref<LedgeTrigger> ledge = MakeLedge(Vector3(3.0f, 0.0f, 0));
    // With a tolerance of 0.1, a grab point level with the feet is reachable and one 0.5 above is
    // not. One 0.2 below is refused unless points below are to be ignored as a reason. Either of
    // the two flags refuses a point that is otherwise in range.
    for (const Case& k : {Case{0.0f, false, false, false, true}, Case{-0.2f, false, false, false, false},
                          Case{-0.2f, true, false, false, true}, Case{0.5f, false, false, false, false},
                          Case{0.0f, false, true, false, false}, Case{0.0f, false, false, true, false}}) {
        // Only the grab point moves, the volume stays: the height test works on the point.
        ledge->GrabPoint->set_position(c.Position() + Vector3(0.3f, k.grabAboveFeet, 0));
        ledge->NoCatch = k.noCatch;
        c.controller->ledgeCatchBlocked = k.blocked;
        c.controller->Ledges().catchAboveTolerance = 0.1f;
        c.controller->Ledges().CurrentLedge = ledge;
        // A successful test sets the hang point, so it is cleared for each case; a leftover would
        // look like a success.
        c.controller->Ledges().HangPoint = nullptr;
        EXPECT_EQ(c.controller->IsLedgeReachable(k.ignoreBelow), k.reachable)
            << k.grabAboveFeet << k.ignoreBelow << k.noCatch << k.blocked;
        EXPECT_EQ(c.controller->Ledges().HangPoint.IsSet(), k.reachable);
        // A character on the ground catches nothing.
        EXPECT_FALSE(c.controller->CanCatchLedge());
        EXPECT_FALSE(c.controller->CanGrabLedge());
    }
    c.controller->Ledges().CurrentLedge = nullptr;
    c.controller->ledgeCatchBlocked = false;
    // Without a current ledge nothing is reachable, even with the check for points below waived.
    EXPECT_FALSE(c.controller->IsLedgeReachable(true));
}

// Being sent up needs a climbable ledge and a companion that would follow. The ledge is level with
// the feet, a climb of 0: a limit of 2 allows it, a limit of -1 does not, unless the ledge says
// the AI always follows.
TEST_F(CharacterLedgeTest, AnAIIsSentUpAClimbableLedgeOnlyWhenItsCompanionFollows) {
    struct Case {
        float maxClimb;
        bool alwaysFollows, climbable;
        bool sent;
    };
    float x = -9.0f;
    for (const Case& k : {Case{2.0f, false, true, true}, Case{-1.0f, false, true, false}, Case{-1.0f, true, true, true},
                          Case{2.0f, false, false, false}}) {
        Character c = Standing(x += 4.0f);
        c.controller->Input().ai = true;
        const Ref<CompanionAI> ai = c.go->AddComponent<CompanionAI>();
        ai->maxClimbHeight = k.maxClimb;
        const Ref<LedgeTrigger> ledge = MakeLedge(c.Position() + Vector3(0.3f, 0.0f, 0));
        ledge->AiClimbable = k.climbable;
        ledge->AiAlwaysFollows = k.alwaysFollows;
        ledge->AiClimbSpeed = 1.7f;
        ledge->HangSecondarySpeed = 0.6f;
        // -1 marks a speed as not requested and the jump is cleared, so the values found after the
        // call were written by it.
        c.controller->speedOverride = c.controller->secondarySpeedOverride = -1.0f;
        c.controller->get_queuedJump() = false;
        c.controller->OnLedgeTrigger(ledge, false);
        EXPECT_EQ(c.controller->speedOverride, k.sent ? 1.7f : -1.0f) << k.maxClimb << k.alwaysFollows << k.climbable;
        // Both speeds come from the ledge, 1.7 for the climb and 0.6 for the hang, and a refusal
        // must leave both untouched.
        EXPECT_EQ(c.controller->secondarySpeedOverride, k.sent ? 0.6f : -1.0f);
        EXPECT_EQ(c.controller->get_queuedJump(), k.sent);
        EXPECT_EQ(ai->IsResponseDelayRunning(), k.sent) << "the hang's secondary speed starts the AI's delay";
        EXPECT_EQ(c.controller->get_AwaitingResponse(), k.sent);
        EXPECT_FALSE(ai->get_ForceFollow()) << "the forced follow is cleared again";
        EXPECT_FALSE(c.controller->Ledges().CurrentLedge.IsSet()) << "the AI's path keeps no ledge";
    }
}

// A duration of 0 leaves no time to divide by, so the move has to count as finished at once: the
// arrival bool is set and the move stops in the same update.
TEST_F(CharacterLedgeTest, AHangMoveOfZeroDurationCompletesInItsFirstFrame) {
    Character c = Standing();
    GiveHands(c);
    const Ref<LedgeTrigger> ledge = MakeLedge(Vector3(0.5f, 2.0f, 0));
    c.controller->SetFlagBool(true);
    c.controller->Ledges().CurrentLedge = ledge;
    // Without a hang point the move has no length.
    c.controller->Ledges().HangPoint = nullptr;
    c.controller->StartHangMove();
    EXPECT_EQ(c.controller->Ledges().hangMoveDuration, 0.0f);
    c.controller->UpdateHangMove();
    EXPECT_TRUE(c.animator->GetBool(CharacterAnimBase::kArrivedParameter));
    EXPECT_FALSE(c.controller->IsHangMoveRunning());
    // The hands end up on the grab point, not the feet, so the body hangs below it.
    const Vector3 hands = c.controller->Ledges().GrabPoint->position();
    EXPECT_NEAR(hands.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hands.y, 2.0f, 1e-4f);
}

TEST_F(CharacterLedgeTest, AHangMoveStartAtTheOriginIsReplacedByThePositionNow) {
    Character c = Standing(2.0f);
    GiveHands(c);
    const Ref<LedgeTrigger> ledge = MakeLedge(Vector3(2.5f, 2.0f, 0));
    c.controller->SetFlagBool(true);
    c.controller->SetHangPoint(ledge->GrabPoint);
    c.controller->StartHangMove();
    ASSERT_GT(c.controller->Ledges().hangMoveDuration, 0.0f);
    // A start of exactly zero counts as not set. Taken literally, it would begin the move at the
    // world's origin, 2 away from the character.
    c.controller->Ledges().HangMoveStart = Vector3::zero;
    const Vector3 before = c.Position();
    c.controller->UpdateHangMove();
    EXPECT_NEAR(c.controller->Ledges().HangMoveStart.x, before.x, 1e-5f);
    EXPECT_NEAR(c.controller->Ledges().HangMoveStart.y, before.y, 1e-5f);
    // Progress 0 of a move from where it stands: it has not jumped toward the origin.
    EXPECT_NEAR(c.Position().x, before.x, 1e-3f);
}

TEST_F(CharacterLedgeTest, TheLedgeAheadProbeSeesOnlyLedgesOnLayer22) {
    struct Case {
        int layer;
        float value;
    };
    float x = -9.0f;
    for (const Case& k : {Case{22, 1.0f}, Case{12, 0.0f}}) {
        Character c = Standing(x += 6.0f);
        GiveHands(c);
        // A ledge 2 ahead of the hands and below them.
        MakeLedge(c.controller->Ledges().GrabPoint->position() + Vector3(2.0f, -0.3f, 0), k.layer);
        c.controller->pastApex = true;
        c.controller->horizontalSpeed = 1.0f;
        c.controller->walkVelocity = Vector3(2.0f, 0, 0);
        // The walk has to run for a few frames before there is a tracked motion to look along; it
        // brings the character about 0.33 closer to the ledge.
        Step(10);
        c.controller->Ledges().ledgeAheadValue = 0.0f;
        // The value moves toward its goal by rate times frame time. A rate of one over the frame
        // time makes that 1, the whole range, so one update shows the goal itself.
        c.controller->Ledges().ledgeAheadRate = 1.0f / Time::deltaTime();
        c.controller->UpdateLedgeAhead();
        EXPECT_NEAR(c.controller->Ledges().ledgeAheadValue, k.value, 1e-4f) << k.layer;
        EXPECT_NEAR(c.animator->GetFloat(CharacterAnimBase::kLedgeAheadParameter), k.value, 1e-4f);
    }
}

// The drop takes two calls: the contact with a wall behind sets the flag and the animator bool and
// uses up the jump option, then the push lifts the character to the grab point and moves it with
// the wind.
TEST_F(CharacterLedgeTest, AWallBehindInAHeadWindDropsTheCharacterBackOverTheLedgeAndPushesItBack) {
    Character c = Standing();
    // A ledge just behind the character, its grab point 0.1 above the feet.
    const Ref<LedgeTrigger> ledge = MakeLedge(c.Position() + Vector3(-0.4f, 0.1f, 0));
    c.controller->Ledges().CurrentLedge = ledge;
    c.controller->jumpOption = true;
    // Facing +x into a wind toward -x.
    WindManager::SetWind(-0.5f);
    // Sets the state the controller believes it is in, without playing it; both characters get the
    // same one, so the wind's direction is the difference.
    c.controller->SetCurrentRecord(CharacterAnimBase::StateHash(2));
    MotorCollisionInfo info;
    info.Kind = MotorCollisionInfo::kWallBehind;
    c.controller->OnMotorCollision(info);
    EXPECT_TRUE(c.controller->WindDropFlag);
    EXPECT_FALSE(c.controller->jumpOption);
    EXPECT_TRUE(c.animator->GetBool(CharacterAnimBase::kWindDropParameter));

    // Cleared so that the offset compared below is one frame of the wind push and nothing else.
    c.controller->ClearExternalOffset();
    c.controller->WindPushBack();
    EXPECT_NEAR(c.Position().y, ledge->GrabPoint->position().y, 1e-5f) << "lifted to the grab point";
    EXPECT_NEAR(c.controller->get_ExternalOffset().x, -c.controller->Ledges().windPushSpeed * Time::deltaTime(), 1e-5f);
    EXPECT_EQ(c.motor->get_VerticalSpeed(), 0.0f);

    // With the wind behind nothing drops.
    Character other = Standing(5.0f);
    other.controller->Ledges().CurrentLedge = MakeLedge(other.Position() + Vector3(-0.4f, 0.1f, 0));
    WindManager::SetWind(0.5f);
    other.controller->SetCurrentRecord(CharacterAnimBase::StateHash(2));
    other.controller->OnMotorCollision(info);
    EXPECT_FALSE(other.controller->WindDropFlag);
    // The wind is global, so it is returned to calm for the tests that follow.
    WindManager::SetWind(0.0f);
}

// The cooldown works in one direction only: it blocks taking hold, but a hang that already exists
// can still end.
TEST_F(CharacterLedgeTest, TheRegrabCooldownRefusesNewHangsButAReleaseStillLetsGo) {
    Character c = Standing();
    GiveHands(c);
    const Ref<LedgeTrigger> ledge = MakeLedge(c.Position() + Vector3(0.3f, 2.0f, 0));
    c.controller->SetLedgeHang(ledge, true, false, true);
    ASSERT_TRUE(Hanging(c));
    ASSERT_TRUE(c.controller->Ledges().HangPoint.IsSet());

    // This call starts the cooldown while the character is still hanging.
    c.controller->SuppressOverlapRevert();
    c.controller->ReleaseLedgeHang();
    EXPECT_FALSE(Hanging(c)) << "a release during the cooldown applies";
    EXPECT_FALSE(c.controller->Ledges().HangPoint.IsSet());
    c.controller->SetLedgeHang(ledge, true, false, true);
    EXPECT_FALSE(Hanging(c)) << "a new hang during the cooldown is refused";

    Step(30);  // 0.5 s: the cooldown is over
    EXPECT_FALSE(c.controller->IsOverlapRevertSuppressed());
    // The very call refused above succeeds once the time has passed, so it was the cooldown that
    // refused it and not the ledge's position.
    c.controller->SetLedgeHang(ledge, true, false, true);
    EXPECT_TRUE(Hanging(c));
}

// Volumes can overlap, so an exit report may come from a ledge other than the current one.
// Clearing without comparing would drop a ledge still in use.
TEST_F(CharacterLedgeTest, LeavingAVolumeForgetsOnlyThatLedge) {
    Character c = Standing();
    const Ref<LedgeTrigger> held = MakeLedge(Vector3(0.3f, 1.8f, 0));
    const Ref<LedgeTrigger> other = MakeLedge(Vector3(5.0f, 1.8f, 0));
    c.controller->Ledges().CurrentLedge = held;
    c.controller->Ledges().Exit(other);
    EXPECT_TRUE(c.controller->Ledges().CurrentLedge.SameHandle(held));
    c.controller->Ledges().Exit(held);
    EXPECT_FALSE(c.controller->Ledges().CurrentLedge.IsSet());
}
