// The shared ledge, wind-stagger, water and rule-action states, driven hook by hook on a
// standing character.
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"

#include <gtest/gtest.h>

#include <vector>

#include "controller/CharacterTestSupport.h"
#include "game/characters/vitals/Health.h"
#include "game/core/EventManager.h"
#include "game/triggers/LedgeTrigger.h"
#include "game/triggers/WaterEntryTrigger.h"
#include "support/RootServices.h"

using namespace chartest;

namespace {


class SharedLedgeWaterStateTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        controllerJson = WithLedgeWaterParameters(kTestController);
        listener = GameEventHandler::Handler([this](GameEventId, Ref<GameObject>, GameEventArgs* args) {
            if (const auto* a = dynamic_cast<LedgeEventArgs*>(args)) busKinds.push_back(a->Kind);
        });
        testsupport::Bus()->AddListener(listener, GameEventId::LedgeEvent);
    }
    void TearDown() override {
        testsupport::Bus()->RemoveListener(listener, GameEventId::LedgeEvent);
        ControllerTest::TearDown();
    }
    // A standing character holding a ledge whose grab point is just ahead of its feet.
    Character Holding(float x = 0.0f) {
        Character c = Standing(x);
        Ref<GameObject> ledgeObject = GameObject::Create("Ledge");
        ledgeObject->transform()->set_position(c.Position() + Vector3(0.3f, 0.0f, 0));
        ledge = ledgeObject->AddComponent<LedgeTrigger>();
        c.controller->Ledges().CurrentLedge = ledge;
        return c;
    }
    void Subscribe(Character& c) {
        c.controller->LedgeEvent += [this](CharacterAnimBase*, LedgeEventArgs* a) {
            eventKinds.push_back(a->Kind);
            eventFlags.push_back(a->Flag);
        };
    }
    template <class S>
    static void EnterFully(S& s) {
        s.Enter();
        s.EnterComplete();
    }

    GameEventHandler listener;
    std::vector<int> busKinds;
    std::vector<int> eventKinds;
    std::vector<bool> eventFlags;
    Ref<LedgeTrigger> ledge;
};

bool ClimbsUp(const Character& c) { return c.animator->GetBool(CharacterAnimBase::kClimbUpParameter); }

}  // namespace

TEST_F(SharedLedgeWaterStateTest, AHangTakesAClimbUpOnlyAfterItsLoopPassedTheDelayAndAHoldAtOnce) {
    Character c = Holding();
    c.controller->set_InputY(1.0f);
    CharacterAnimStateH16 hang(c.go);
    EnterFully(hang);
    c.controller->SetNormalizedTime(0.35f);
    ASSERT_TRUE(hang.EnsureEntered());
    EXPECT_FALSE(ClimbsUp(c));
    c.controller->SetNormalizedTime(2.45f);  // the third loop, 0.45 into it
    ASSERT_TRUE(hang.EnsureEntered());
    EXPECT_TRUE(ClimbsUp(c));
    EXPECT_FALSE(c.controller->isOnLedge) << "the climb-up ended the hang";

    Character d = Holding(4.0f);
    d.controller->set_InputY(1.0f);
    CharacterAnimStateH17 hold(d.go);
    EnterFully(hold);
    d.controller->SetNormalizedTime(0.0f);
    ASSERT_TRUE(hold.EnsureEntered());
    EXPECT_TRUE(ClimbsUp(d));
}

TEST_F(SharedLedgeWaterStateTest, WantsClimbUpNeedsForwardEnoughInputFacingTheLedgeSide) {
    struct Case {
        bool facingRight;
        float x, y;
        bool climbs;
    };
    Character c = Standing();
    for (const Case& k : {Case{true, 0.3f, -0.1f, false}, Case{true, 0.6f, -0.1f, true}, Case{false, 0.3f, -0.1f, false},
                          Case{false, 0.6f, -0.1f, false}}) {
        c.controller->Ledges().climbUpAllowed = true;
        c.controller->SetFacingRight(k.facingRight);
        c.controller->set_InputX(k.x);
        c.controller->set_InputY(k.y);
        EXPECT_EQ(c.controller->WantsClimbUp(), k.climbs) << k.facingRight << " " << k.x;
    }
}

TEST_F(SharedLedgeWaterStateTest, ADropSendsBusEvent14OfKind3WithoutTheLedgeEvent) {
    Character c = Holding();
    Subscribe(c);
    CharacterAnimStateH17 hold(c.go);
    EnterFully(hold);
    eventKinds.clear();
    busKinds.clear();
    c.controller->Ledges().climbUpAllowed = false;
    c.controller->Ledges().dropAllowed = true;
    c.controller->set_InputY(-0.8f);
    ASSERT_TRUE(hold.EnsureEntered());
    EXPECT_EQ(busKinds, std::vector<int>{3});
    EXPECT_TRUE(eventKinds.empty());
    EXPECT_TRUE(c.animator->GetBool(CharacterAnimBase::kReleaseParameter));
    EXPECT_TRUE(c.controller->hangLock);
    EXPECT_TRUE(c.controller->Ledges().LastDroppedLedge.SameHandle(ledge));
    EXPECT_FALSE(c.controller->Ledges().HangPoint.IsSet());
    EXPECT_TRUE(c.controller->IsOverlapRevertSuppressed());
}

TEST_F(SharedLedgeWaterStateTest, WithoutASubscriberOnlyTheDropSendsEvent14) {
    Character c = Holding();
    c.controller->set_InputY(1.0f);
    CharacterAnimStateH16 hang(c.go);
    EnterFully(hang);
    c.controller->SetNormalizedTime(0.5f);
    hang.EnsureEntered();
    ASSERT_TRUE(ClimbsUp(c));
    CharacterAnimStateHangTurn turn(c.go);
    EnterFully(turn);
    turn.OnAnimationEvent(SharedStateNames::kHangTurnEvent);
    turn.OnAnimationEvent(SharedStateNames::kHangTurnEvent);
    CharacterAnimStateH17 hold(c.go);
    EnterFully(hold);
    hold.ExitBegin();
    EXPECT_TRUE(busKinds.empty());

    // With one, the same hooks send the pairs: hang (0), climb (1, 2), hold (1), hold ends (2).
    Subscribe(c);
    CharacterAnimStateH16 again(c.go);
    EnterFully(again);
    c.controller->Ledges().climbUpAllowed = true;
    again.EnsureEntered();
    EXPECT_EQ(busKinds, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(eventKinds, busKinds);

    busKinds.clear();
    CharacterAnimStateH17 drop(c.go);
    EnterFully(drop);
    busKinds.clear();
    c.controller->Ledges().climbUpAllowed = false;
    c.controller->Ledges().dropAllowed = true;
    c.controller->set_InputY(-0.8f);
    drop.EnsureEntered();
    EXPECT_EQ(busKinds, std::vector<int>{3});
}

TEST_F(SharedLedgeWaterStateTest, AnUnderWaterLedgeDivesInASecondaryVolumeAndReleasesInAPrimaryOne) {
    struct Case {
        bool secondary;
    };
    float x = -8.0f;
    for (const Case& k : {Case{true}, Case{false}}) {
        Character c = Holding(x += 5.0f);
        c.controller->Water().swimEnabled = true;
        Ref<WaterEntryTrigger> water = GameObject::Create("Water")->AddComponent<WaterEntryTrigger>();
        water->secondaryWater = k.secondary;
        (k.secondary ? c.controller->Water().SecondaryWaterVolume : c.controller->Water().PrimaryWaterVolume) = water;
        c.controller->SetSurfaceHeight(c.Position().y + 1.0f);
        CharacterAnimStateH17 hold(c.go);
        EnterFully(hold);
        c.controller->SetSurfaceHeight(c.Position().y + 1.0f);
        c.controller->Ledges().climbUpAllowed = c.controller->Ledges().dropAllowed = false;
        c.controller->hangLock = false;
        ASSERT_TRUE(c.controller->IsLedgeUnderWater());
        ASSERT_TRUE(hold.EnsureEntered());
        EXPECT_EQ(c.animator->GetBool(CharacterAnimBase::kDiveParameter), k.secondary);
        EXPECT_EQ(c.controller->hangLock, !k.secondary);
        EXPECT_EQ(c.animator->GetBool(CharacterAnimBase::kUnderWaterReleaseParameter), !k.secondary);
        EXPECT_FALSE(c.controller->Ledges().HangPoint.IsSet());
    }
}

TEST_F(SharedLedgeWaterStateTest, TheHangTurnEventsStartAndEndTheTurn) {
    Character c = Holding();
    CharacterAnimStateHangTurn turn(c.go);
    EnterFully(turn);
    Subscribe(c);
    turn.OnAnimationEvent("SomethingElse");
    EXPECT_FALSE(c.controller->hangTurnActive);
    turn.OnAnimationEvent(SharedStateNames::kHangTurnEvent);
    EXPECT_TRUE(c.controller->hangTurnActive);
    EXPECT_TRUE(eventKinds.empty());
    turn.OnAnimationEvent(SharedStateNames::kHangTurnEvent);
    EXPECT_FALSE(c.controller->hangTurnActive);
    EXPECT_EQ(eventKinds, std::vector<int>{0});
    EXPECT_EQ(eventFlags, std::vector<bool>{true});
}

TEST_F(SharedLedgeWaterStateTest, ASurfaceStateEnteredWithTheMotorOverriddenStartsNoDip) {
    struct Case {
        bool overridden;
        float amount;
    };
    float x = -8.0f;
    for (const Case& k : {Case{true, -1.0f}, Case{false, 1.0f}}) {
        Character c = Standing(x += 5.0f, true, [](TestCharacter& t) { t.Water().swimEnabled = true; });
        c.controller->SetSurfaceHeight(0.0f);
        c.controller->topHeight = 10.0f;
        c.controller->Water().surfaceDipAmount = -1.0f;
        c.controller->IsMotorOverridden = k.overridden;
        CharacterAnimStateSurfaceSwim surface(c.go);
        surface.Enter();
        EXPECT_EQ(c.controller->Water().surfaceDipAmount, k.amount) << k.overridden;
        EXPECT_TRUE(c.controller->IsMotorOverridden);
    }
}

TEST_F(SharedLedgeWaterStateTest, LeavingTheSurfaceDivingOrDeadKeepsTheMotorOverridden) {
    struct Case {
        bool dive, dead;
        bool overridden;
    };
    float x = -8.0f;
    for (const Case& k : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        Character c = Standing(x += 5.0f, true, [](TestCharacter& t) { t.Water().swimEnabled = true; });
        const Ref<Health> health = c.go->AddComponent<Health>();
        if (k.dead) health->current = 0.0f;
        CharacterAnimStateSurfaceSwim surface(c.go);
        EnterFully(surface);
        c.controller->diveRequested = k.dive;
        surface.ExitBegin();
        surface.Exit();
        EXPECT_EQ(c.controller->IsMotorOverridden, k.overridden) << k.dive << k.dead;
        EXPECT_EQ(c.motor->get_GravityActive(), !k.overridden);
    }
}

TEST_F(SharedLedgeWaterStateTest, AWindStaggerReportsBothEnds) {
    Character c = Standing();
    std::vector<bool> entered;
    c.controller->WindStaggerChanged += [&](CharacterAnimBase*, StaggerStateEventArgs* a) { entered.push_back(a->Entered); };
    CharacterAnimStateWindStagger stagger(c.go);
    stagger.Enter();
    EXPECT_TRUE(c.controller->jumpFlag);
    EXPECT_TRUE(entered.empty());
    stagger.EnterComplete();
    EXPECT_EQ(entered, std::vector<bool>{true});
    stagger.ExitBegin();
    stagger.Exit();
    EXPECT_EQ(entered, (std::vector<bool>{true, false}));
    EXPECT_FALSE(c.controller->jumpFlag);
}

TEST_F(SharedLedgeWaterStateTest, TheSecondRuleEventClearsTheInputLock) {
    Character c = Standing();
    CharacterAnimStateRuleAction rule(c.go);
    rule.OnAnimationEvent(SharedStateNames::kRuleLockEvent);
    EXPECT_TRUE(c.controller->inputLocked);
    rule.OnAnimationEvent("Footstep");
    EXPECT_TRUE(c.controller->inputLocked);
    rule.OnAnimationEvent(SharedStateNames::kRuleUnlockEvent);
    EXPECT_FALSE(c.controller->inputLocked);
}

// The framing camera's vertical frame (a tall frame steps back while it is set): the two states
// that move the character onto its hang set it; the hold's end and a wind stagger clear it.
TEST_F(SharedLedgeWaterStateTest, TheHangMovesSetTheVerticalFrameAndTheHoldOrAStaggerClearsIt) {
    struct Case {
        const char* name;
        bool before;
        void (*hook)(const Ref<GameObject>&);
        bool after;
    } cases[] = {
        {"move to the hang point", false, [](const Ref<GameObject>& go) { CharacterAnimStateH15(go).Enter(); }, true},
        {"hang with turn-around", false, [](const Ref<GameObject>& go) { CharacterAnimStateHangTurn(go).Enter(); }, true},
        {"the hold's exit", true, [](const Ref<GameObject>& go) { CharacterAnimStateH17(go).ExitBegin(); }, false},
        {"a wind stagger", true, [](const Ref<GameObject>& go) { CharacterAnimStateWindStagger(go).Enter(); }, false},
    };
    float x = -10.0f;
    for (const Case& k : cases) {
        Character c = Holding(x += 5.0f);
        c.controller->hangBlocked = k.before;
        ASSERT_EQ(c.controller->get_VerticalFrameFlag(), k.before) << k.name;
        k.hook(c.go);
        EXPECT_EQ(c.controller->get_VerticalFrameFlag(), k.after) << k.name;
    }
}
