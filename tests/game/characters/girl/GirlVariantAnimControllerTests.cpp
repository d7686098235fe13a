// The girl variant: her state table over the animator's layers and the shipped animator
// controller, her command source, the level logic's action, the unstick push, the sway, the wind,
// her speed ratio, her lead state's entry, the idle action's early end and the backtrack test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShippedControllerSupport.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/CharacterRuleScheduler.h"
#include "game/ai/companion/GirlVariantCompanionAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/girl/GirlVariantStates.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/GameManager.h"
#include "game/level/wind/WindManager.h"

namespace {

using namespace chartest;
using V = GirlVariantAnimController;

using shippedtest::LayeredController;
std::string ShippedController() { return shippedtest::Shipped("GirlVariant"); }

// The fixture for the girl variant. It builds her on a chosen animator controller, swaps her
// command source for a scripted one and steps frames until she reaches a state. Many tests then
// call one of her step methods or a state's hook directly, so that a check sees the effect of that
// single call.
class GirlVariantTest : public ControllerTest {
protected:
    void TearDown() override {
        // The wind is set through a static call and belongs to no test object, so a value left by
        // the wind test would reach the tests that run after it.
        WindManager::SetWind(0.0f);
        ControllerTest::TearDown();
    }
    // The variant at x, facing +x, on the given animator controller; her AI when asked for.
    Ref<V> MakeVariant(const std::string& json, float x = 0.0f, bool withAI = false, float y = kRadius * 0.1f,
                       bool withRules = false) {
        // The controller is added after the slots, inventory, AI and rules, and the object is
        // activated last, so those components are present when she starts up. The two steps at the
        // end let her first frames run before a test looks at her.
        Ref<GameObject> go = MakeBody(Vector3(x, y, 0), true, "Variant", json);
        go->AddComponent<AttachmentSlots>();
        go->AddComponent<Inventory>();
        if (withAI) go->AddComponent<GirlVariantCompanionAI>();
        if (withRules) {
            Ref<CharacterRuleScheduler> rules = go->AddComponent<CharacterRuleScheduler>();
            // One default rule is enough to give her a rule action to play. With interval and
            // spread both zero there is no waiting time left to randomise.
            rules->rules.push_back(CharacterRule{});
            // Due as soon as it is scheduled.
            rules->interval = 0.0f;
            rules->spread = 0.0f;
        }
        Ref<V> v = go->AddComponent<V>();
        v->SetFacing(0);
        go->SetActive(true);
        Step(2);
        return v;
    }
    Ref<V> ShippedVariant(bool withAI = false) { return MakeVariant(ShippedController(), 0.0f, withAI); }

    static size_t StateCount(const V& v, int layer) {
        const auto& maps = v.get_LayerMaps();
        // A layer without a map counts as zero states instead of being read out of range, so the
        // registration test can ask for layers that a controller with one or two layers may not
        // have.
        return size_t(layer) < maps.size() ? maps[size_t(layer)]->get_StateCount() : 0;
    }
    static animtest::StubInput& Stub(V& v, bool ai) {
        auto source = std::make_unique<AIStub>();
        source->ai = ai;
        // The reference is taken before the move because source is empty afterwards. The stub
        // itself stays where it is, so the reference is good for as long as the controller keeps
        // this source; a later call to Stub replaces it, and the older reference must not be used
        // any more.
        animtest::StubInput& ref = *source;
        v.SetInputProvider(std::move(source));
        return ref;
    }
    // A scripted source that says whether an AI drives.
    struct AIStub : animtest::StubInput {
        bool ai = true;
        bool IsAIControlled() override { return ai; }
    };
    void WaitFor(V& v, int hash, int frames = 60) {
        // Stops at the first frame in which the hash matches, so it may take no step at all. The
        // assertion below leaves only this helper when it fails: the calling test carries on, and
        // its later checks may then fail as a consequence.
        for (int i = 0; i < frames && v.GetCurrentStateHash() != hash; ++i) Step();
        ASSERT_EQ(v.GetCurrentStateHash(), hash);
    }
};

// ---- registration -------------------------------------------------------------------------

TEST_F(GirlVariantTest, RegistersEighteenStatesOnLayerZeroFourOnLayerOneNoneOnLayerTwo) {
    struct Case {
        int layers;
        size_t layer0, layer1, layer2;
    };
    // The third controller has a third layer, yet the expected count there stays zero: adding a
    // layer must not add states. The layer count also sets the position, so the three bodies stand
    // at x = 4, 8 and 12.
    for (const Case& c : {Case{1, 18, 0, 0}, Case{2, 18, 4, 0}, Case{3, 18, 4, 0}}) {
        SCOPED_TRACE(c.layers);
        Ref<V> v = MakeVariant(LayeredController(c.layers), 4.0f * float(c.layers));
        EXPECT_EQ(StateCount(*v, 0), c.layer0);
        EXPECT_EQ(StateCount(*v, 1), c.layer1);
        EXPECT_EQ(StateCount(*v, 2), c.layer2);
        const AnimatorLayerStateMap& base = *v->get_LayerMaps()[0];
        // The total of eighteen alone would not show which states were registered, so every
        // variant hash is looked up as well.
        for (int k = 0; k < V::kVariantHashCount; ++k) EXPECT_NE(base.Find(V::VariantHash(k)), nullptr) << k;
        // Shared[15] takes the class of Shared[14], which she does not register.
        EXPECT_NE(dynamic_cast<SharedCharacterStates::StateHash14*>(base.Find(SharedCharacterStates::StateHash(15))), nullptr);
        EXPECT_EQ(base.Find(SharedCharacterStates::StateHash(14)), nullptr);
        // Destroy is followed by a step so that the old body is gone before the next case builds
        // its own.
        Object::Destroy(v->gameObject());
        Step();
    }
}

TEST_F(GirlVariantTest, ShippedControllerHoldsEveryRegisteredState) {
    Ref<V> v = ShippedVariant();
    const Ref<Animator> animator = v->get_Animator();
    ASSERT_EQ(v->GetLayerCount(), 2);
    // The check runs from the registered hashes to the controller. A registered state that the
    // asset lacks fails here, while a state in the asset that nobody registered goes unnoticed.
    for (int layer = 0; layer < 2; ++layer)
        for (int hash : v->get_LayerMaps()[size_t(layer)]->GetRegisteredHashes())
            EXPECT_TRUE(animator->HasState(layer, hash)) << "layer " << layer << " hash " << hash;
    // She floats in her standing state.
    EXPECT_EQ(v->GetCurrentStateHash(), CharacterAnimBase::StateHash(30));
}

// ---- the command source -------------------------------------------------------------------

TEST_F(GirlVariantTest, WithoutAGameManagerSheTakesPlayerTwoAndMakesNoManager) {
    // The manager has to be gone before she is made, because she picks her command source while
    // starting up. The assertion after the step confirms it, and the last check on the instance
    // shows that looking for a manager did not create one.
    Object::Destroy(GameManager::get_ExistingInstance()->gameObject());
    Step();
    ASSERT_EQ(GameManager::get_ExistingInstance(), nullptr);
    Ref<V> v = ShippedVariant(true);
    auto* player = dynamic_cast<PlayerInputProvider*>(v->get_InputProvider());
    ASSERT_NE(player, nullptr);
    // The index counts from zero, so 1 is player two.
    EXPECT_EQ(player->PlayerIndex(), 1);
    EXPECT_EQ(GameManager::get_ExistingInstance(), nullptr);
    // The player's source switched her AI off, and the AI is the one the backtrack test uses.
    EXPECT_FALSE(v->GetComponent<GirlVariantCompanionAI>()->get_IsActive());
    EXPECT_TRUE(v->get_VariantAI());
}

TEST_F(GirlVariantTest, UnderCompanionModeHerAITakesHer) {
    // The mode is set before she is made, since the choice between player and AI falls during her
    // start. Here the AI component stays active, unlike in the test above.
    GameManager::get_ExistingInstance()->set_CompanionMode(true);
    Ref<V> v = ShippedVariant(true);
    ASSERT_NE(v->get_InputProvider(), nullptr);
    EXPECT_TRUE(v->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(v->GetComponent<GirlVariantCompanionAI>()->get_IsActive());
}

// ---- the level logic's action -------------------------------------------------------------

TEST_F(GirlVariantTest, TryStartActionNeedsHerAIFreeSpaceAndAnActionState) {
    // Floating above the floor, out of its reach.
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    WaitFor(*v, CharacterAnimBase::StateHash(30));
    // Reaching the standing state is not taken as enough: a few more frames pass before the action
    // is expected to be allowed.
    Step(3);
    ASSERT_TRUE(v->get_ActionAllowed());
    struct Case {
        const char* what;
        bool ai;
        bool obstacle;
        bool expected;
    };
    // The free case has to come last. It leaves the request raised, and the wait for Variant[4]
    // further down depends on that request.
    for (const Case& c : {Case{"a player drives", false, false, false}, Case{"a collider within 1.5", true, true, false},
                          Case{"free, under her AI", true, false, true}}) {
        SCOPED_TRACE(c.what);
        // Lowered before each case, so that a true value can only come from the call under test.
        v->SetBool(V::kActionRequestParameter, false);
        Stub(*v, c.ai);
        Ref<BoxCollider> box;
        // She faces +x, so a box centred 1.2 ahead of the motor position lies within the 1.5 that
        // must be clear.
        if (c.obstacle) box = MakeBox("Near", v->GetMotorPosition() + Vector3(1.2f, 0, 0), Vector3(0.2f, 0.2f, 0.2f));
        v->TryStartAction();
        EXPECT_EQ(v->GetBool(V::kActionRequestParameter), c.expected);
        // The next case starts without a step in between, so the box has to go at once; a deferred
        // removal could still block her there.
        if (box) Object::DestroyImmediate(box->gameObject());
    }
    // Variant[4] lowers it on entry and is active meanwhile.
    Stub(*v, true);
    WaitFor(*v, V::VariantHash(4));
    EXPECT_FALSE(v->GetBool(V::kActionRequestParameter));
    EXPECT_TRUE(v->get_Variant4Active());
    // Outside a Base[30] or Base[36] state nothing is raised.
    EXPECT_FALSE(v->get_ActionAllowed());
    // The AI still drives and the box is gone, so the state she is in is what refuses this second
    // request.
    v->TryStartAction();
    EXPECT_FALSE(v->GetBool(V::kActionRequestParameter));
}

// ---- the unstick push ---------------------------------------------------------------------

TEST_F(GirlVariantTest, UnstickStartsOneSecondAfterTheTimerAndOnlyInsideGround) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    Step(2);
    // Free in the air: the push never starts moving her.
    v->StartUnstickTimer();
    // Frames that ran earlier may have left an offset. Clearing it right before the direct call
    // leaves only what this one UnstickStep adds.
    v->ClearExternalOffset();
    v->UnstickStep();
    EXPECT_FALSE(v->get_Unsticking());
    EXPECT_EQ(v->get_ExternalOffset(), Vector3::zero);
    // Inside a block below her middle, 0.5 s after the timer: nothing yet; after 1.0 s: up.
    Ref<BoxCollider> block = MakeBox("Block", v->get_Motor()->GetCapsuleMidpointWorld() + Vector3(0, -0.6f, 0), Vector3(3, 0.4f, 3));
    // The timer is started again once the block is in place, so the half second below counts from
    // here and not from the attempt in the air.
    v->StartUnstickTimer();
    for (int i = 0; i < int(0.5f / motortest::kDt); ++i) Step();
    v->ClearExternalOffset();
    v->UnstickStep();
    EXPECT_FALSE(v->get_Unsticking());
    EXPECT_EQ(v->get_ExternalOffset(), Vector3::zero);
    // 0.5 s have passed already, so another 0.6 s makes about 1.1 s, just beyond the delay of one
    // second.
    for (int i = 0; i < int(0.6f / motortest::kDt); ++i) Step();
    v->ClearExternalOffset();
    v->UnstickStep();
    EXPECT_TRUE(v->get_Unsticking());
    // A single call pushes by speed times frame time and straight up, so x stays at zero.
    EXPECT_NEAR(v->get_ExternalOffset().y, v->unstickPushSpeed * Time::deltaTime(), 1e-5f);
    EXPECT_FLOAT_EQ(v->get_ExternalOffset().x, 0.0f);
}

// ---- the sway and the wind ------------------------------------------------------------------

TEST_F(GirlVariantTest, DefaultSwayAddsNothingButRestartsEveryCycle) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    // A cycle shorter than the 0.6 s stepped below, so that its end falls within the test.
    v->swayDuration = 0.5f;
    // With the timer stopped, the SwayStep that follows has to begin a new cycle by itself.
    v->StopSwayTimer();
    v->ClearExternalOffset();
    v->SwayStep();
    ASSERT_TRUE(v->IsSwayRunning());
    EXPECT_EQ(v->get_ExternalOffset(), Vector3::zero);
    for (int i = 0; i < int(0.6f / motortest::kDt); ++i) Step();
    // More time has passed than one cycle lasts, so an elapsed time under 0.5 means that the timer
    // was started again, about 0.1 s ago.
    EXPECT_LT(v->GetSwayElapsed(), 0.5f);
    EXPECT_TRUE(v->IsSwayRunning());
    // A curve moves her toward the cycle's start plus its value.
    v->swayCurveX = AnimationCurve::Linear(0, 1, 1, 1);
    // The curve set above is flat at 1, so the moment of sampling does not matter: the x offset is
    // 1 times swayXScale.
    v->StopSwayTimer();
    v->ClearExternalOffset();
    v->SwayStep();
    EXPECT_NEAR(v->get_ExternalOffset().x, v->swayXScale, 1e-5f);
}

TEST_F(GirlVariantTest, WindAboveTheLimitStopsTheSway) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    for (float wind : {0.1f, 0.2f}) {
        SCOPED_TRACE(wind);
        WindManager::SetWind(wind);
        // Run in each pass so that a sway is under way before the wind is tested. The expected
        // result is worked out from kWindSwayLimit itself, and a wind exactly at the limit lets
        // the sway go on.
        v->SwayStep();
        ASSERT_TRUE(v->IsSwayRunning());
        v->WindDriftStep();
        EXPECT_EQ(v->IsSwayRunning(), wind <= V::kWindSwayLimit);
    }
}

TEST_F(GirlVariantTest, SpeedRatioIsTheTrackedSpeedOverItsMaximum) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    // A linked object holds the sway, which would bring her back.
    v->set_LinkedObject(GameObject::Create("Link"));
    // Carried along at 2 u/s: the ratio is the tracked speed over 4.5, then clamped to 1.
    const auto carry = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The offset is given per frame, so 2.0 times the frame time makes 2 units per second.
            // Over the maximum of 4.5 that is a ratio of about 0.44.
            v->AddExternalOffset(Vector3(2.0f * motortest::kDt, 0, 0));
            Step();
        }
    };
    carry(20);
    const float speed = v->GetTrackedSpeedXZ();
    // Makes sure that the tracked speed has built up; with both values near zero the comparison
    // below would pass without showing anything.
    ASSERT_GT(speed, 1.0f);
    EXPECT_NEAR(v->GetFloat(V::kSpeedRatioParameter), speed / 4.5f, 0.05f);
    v->speedRatioMax = 0.5f;
    // With the maximum at 0.5 the raw ratio would be about 2 / 0.5 = 4, which has to be cut to
    // exactly 1.
    carry(2);
    EXPECT_FLOAT_EQ(v->GetFloat(V::kSpeedRatioParameter), 1.0f);
}

// ---- her states ---------------------------------------------------------------------------------

TEST_F(GirlVariantTest, LeadStateTurnsHerSidewaysOnEveryEntry) {
    Ref<V> v = MakeVariant(LayeredController(1), 0.0f, false, 3.0f);
    AnimStateBase* lead = v->get_LayerMaps()[0]->Find(CharacterAnimBase::StateHash(0));
    ASSERT_NE(lead, nullptr);
    // The option is off, so the turn checked below does not come from it.
    EXPECT_FALSE(v->startSideways);
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        // Turned to 30 degrees before each entry, so the 90 has to be set by Enter again. The
        // second pass would fail if only the first entry turned her.
        v->transform()->set_rotation(Quaternion::Euler(0, 30.0f, 0));
        lead->Enter();
        EXPECT_NEAR(v->transform()->eulerAngles().y, 90.0f, 0.01f);
        lead->Exit();
    }
}

TEST_F(GirlVariantTest, AnIdleActionEndsTheStandingUpdateBeforeTheUnstickMove) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f, true);
    WaitFor(*v, CharacterAnimBase::StateHash(30));
    AnimStateBase* standing = v->get_LayerMaps()[0]->Find(CharacterAnimBase::StateHash(30));
    ASSERT_NE(standing, nullptr);
    animtest::StubInput& input = Stub(*v, true);
    // A steady command to the right; a positive x offset is then the sign that the update got as
    // far as the move.
    input.x = 1.0f;
    // No wait before the push: every update moves her by her command unless it ended early.
    v->unstickDelay = 0.0f;
    Step(2);
    struct Case {
        const char* what;
        bool ruleDue;
        bool moves;
    };
    for (const Case& c : {Case{"no idle action", false, true}, Case{"an idle action begins", true, false}}) {
        SCOPED_TRACE(c.what);
        // Both cases begin with no rule action playing and no rule timer running. Only the second
        // then schedules a rule, which is due at once because interval and spread are zero.
        v->SetInteger(CharacterAnimBase::kRuleActionParameter, 0);
        v->StopRuleTimer();
        if (c.ruleDue) v->ScheduleNextRule();
        v->ClearExternalOffset();
        // This hook carries the state's per-frame update. When a rule action begins in it, the
        // update returns before the move, and the offset cleared above stays at zero.
        standing->EnsureEntered();
        EXPECT_EQ(v->get_ExternalOffset().x > 0.0f, c.moves);
        EXPECT_EQ(v->IsPlayingRuleAction(), c.ruleDue);
    }
}

TEST_F(GirlVariantTest, SheRestsOnlyWithRulesFreeHandsAndALowIdleCurve) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f, true);
    struct Case {
        const char* what;
        bool handTarget;
        float idleCurve;
        bool rests;
    };
    // 0.09 still lets her rest and 0.1 does not, so the curve has to be strictly below 0.1.
    // HasRules answers for more than its name says: a hand target or a raised curve makes it false
    // even though the rule is there.
    for (const Case& c : {Case{"free", false, 0.0f, true}, Case{"just below", false, 0.09f, true},
                          Case{"a hand target", true, 0.0f, false}, Case{"the curve up", false, 0.1f, false}}) {
        SCOPED_TRACE(c.what);
        v->handTargetActive = c.handTarget;
        v->SetFloat(V::kIdleCurveParameter, c.idleCurve);
        EXPECT_EQ(v->HasRules(), c.rests);
    }
    Ref<V> without = MakeVariant(ShippedController(), 4.0f, false, 3.0f);
    EXPECT_FALSE(without->HasRules()) << "no rules, no rest";
}

// ---- the backtrack test -------------------------------------------------------------------------

TEST_F(GirlVariantTest, BacktrackingPastTheAIsDistanceTakesNewBearings) {
    Ref<V> v = MakeVariant(LayeredController(1), 0.0f, true, 3.0f);
    Ref<GirlVariantCompanionAI> ai = v->get_VariantAI();
    ASSERT_TRUE(ai);
    ai->backtrackDistance = 1.0f;
    // Taken at her starting x of 0, before she is moved, and used as the reference for the points
    // below.
    ai->StoreReferencePosition();
    const Ref<Transform> t = v->transform();
    struct Point {
        float x;
        bool backtracking;
    };
    // Past the reference: the furthest x is kept and going back more than 1.0 from it counts.
    for (const Point& s : {Point{0.5f, false}, Point{2.0f, false}, Point{1.5f, false}, Point{0.9f, true}}) {
        SCOPED_TRACE(s.x);
        // No frame is stepped between the points, so IsBacktracking itself has to record the
        // furthest x. After 2.0, the point 1.5 is 0.5 back and allowed, while 0.9 is 1.1 back and
        // exceeds the distance of 1.0. The order of the points therefore matters.
        t->set_position(Vector3(s.x, 3.0f, 0));
        EXPECT_EQ(v->IsBacktracking(), s.backtracking);
    }
}

TEST_F(GirlVariantTest, HerIdleStateIsHerStandingStateNotHerLeadState) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    WaitFor(*v, CharacterAnimBase::StateHash(30));
    // Both queries have to accept Base[30], although the state registered as her lead state is
    // Base[0].
    EXPECT_TRUE(v->IsInBaseLocomotionState());
    EXPECT_TRUE(v->IsInLocomotionState());
}

TEST_F(GirlVariantTest, LeavingHerStandingStateLetsGoOfTheActionHold) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    WaitFor(*v, CharacterAnimBase::StateHash(30));
    Step(3);
    // Set by hand to stand for a hold in progress. The request then takes her from the standing
    // state to Variant[4], and the lock has to be gone on arrival.
    v->inputLocked = true;
    Stub(*v, true);
    v->TryStartAction();
    WaitFor(*v, V::VariantHash(4));
    EXPECT_FALSE(v->inputLocked);
}

TEST_F(GirlVariantTest, SheTakesNoJumpInSpiritMode) {
    Ref<V> v = MakeVariant(ShippedController(), 0.0f, false, 3.0f);
    for (bool spirit : {true, false}) {
        SCOPED_TRACE(spirit);
        v->set_FlagR(spirit);
        // A new stub is made in each pass, so the second pass has an unused press of its own
        // whatever the first did with it.
        Stub(*v, false).jumpPressed = true;
        EXPECT_EQ(v->WantsJump(), !spirit);
    }
}

// ---- the timed action bool ----------------------------------------------------------------

TEST_F(GirlVariantTest, TimedActionBoolRisesUnderAnOverriddenMotorForHerOnly) {
    Ref<V> v = ShippedVariant();
    // A plain girl on the same animator controller serves for comparison, so a difference in the
    // results comes from the two classes and not from the asset.
    Ref<GameObject> girlBody = MakeBody(Vector3(4.0f, kRadius * 0.1f, 0), true, "Girl", ShippedController());
    girlBody->AddComponent<AttachmentSlots>();
    girlBody->AddComponent<Inventory>();
    Ref<GirlAnimController> girl = girlBody->AddComponent<GirlAnimController>();
    girlBody->SetActive(true);
    Step(2);
    struct Case {
        const char* what;
        CharacterAnimBase* c;
        bool overridden;
        bool expected;
    };
    for (const Case& k : {Case{"the girl, free", girl.get(), false, true}, Case{"the girl, overridden", girl.get(), true, false},
                          Case{"the variant, free", v.get(), false, true},
                          Case{"the variant, overridden", v.get(), true, true}}) {
        SCOPED_TRACE(k.what);
        // Cleared first, since a bool raised by an earlier case would hide a refused one.
        k.c->SetBool(CharacterAnimBase::kActionParameter, false);
        k.c->IsMotorOverridden = k.overridden;
        k.c->SetActionBool(true);
        EXPECT_EQ(k.c->GetBool(CharacterAnimBase::kActionParameter), k.expected);
        k.c->IsMotorOverridden = false;
    }
    // Her timer runs too: the bool falls once its time is up.
    v->IsMotorOverridden = true;
    // Raised while the motor is overridden, which is the case that differs from the girl. The
    // override is lifted before the frames run.
    v->SetActionBool(true);
    v->IsMotorOverridden = false;
    // The duration is turned into frames at 60 per second, with five more as a margin for
    // rounding.
    Step(int(v->actionBoolDuration * 60.0f) + 5);
    EXPECT_FALSE(v->GetBool(CharacterAnimBase::kActionParameter));
}

}  // namespace
