// The climbing states, their hooks called as the layer state map calls them: the climb and its
// limits, the jump on the structure, getting on with and without the alternate exit, the jump
// off with its half turn, and the mid-air start.
#include <gtest/gtest.h>

#include <utility>

#include "HumanoidTestSupport.h"
#include "game/characters/girl/HumanoidStates.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/triggers/AlignZoneTrigger.h"

using namespace humanoidtest;

namespace {

using H = HumanoidAnimController;

// Button 3 let go once, as the climbing states ask for it.
class ClimbInput : public animtest::StubInput {
public:
    bool released = false;
    // A consuming read returns the release and clears it in one go, so it is seen once. A read
    // that does not consume leaves it for the next caller.
    bool WasInteractReleased(bool consume) override { return consume ? std::exchange(released, false) : released; }
};

class HumanoidAlignStatesTest : public HumanoidTest {
protected:
    Ref<TestHumanoid> MakeClimber() {
        Ref<TestHumanoid> h = Make<TestHumanoid>();
        // The pointer follows the climber made last, so tests that build one per pass have to
        // write to input after this call.
        input = &h->UseInput<ClimbInput>();
        return h;
    }
    // A settled state: entered and current.
    template <class S>
    static void Settle(S& state) {
        // Both hooks are called in the order of a finished transition, for tests that start from a
        // state already in full control.
        state.Enter();
        state.EnterComplete();
    }
    ClimbInput* input = nullptr;
};

TEST_F(HumanoidAlignStatesTest, ClimbingUpStopsAtTheUpperLimitKeepingTheSpeedAndNoInputHoldsTheClip) {
    Ref<TestHumanoid> h = MakeClimber();
    Ref<GameObject> zone = GameObject::Create("Zone");
    Ref<GameObject> limit = GameObject::Create("Limit");
    h->AlignTrigger = zone->AddComponent<AlignZoneTrigger>();
    h->AlignUpperLimit = limit->transform();
    const float y0 = h->transform()->position().y;
    // The limit lies 0.05 above the top of her capsule, which is half a capsule height above her
    // position. That leaves 0.05 to climb.
    limit->transform()->set_position(Vector3(0, y0 + h->get_Motor()->GetCapsuleHalfHeight() + 0.05f, 0));
    H::StateHumanoidHash5 up(h->gameObject());
    Settle(up);
    h->SetReadInput(0.0f, 1.0f, 0.0f);
    float y = y0;
    for (int i = 0; i < 20; ++i) {
        up.EnsureEntered();
        EXPECT_GE(h->transform()->position().y, y);
        y = h->transform()->position().y;
    }
    // The climb moves in whole frame steps, so she may stop up to one step, ClimbSpeed / 60, away
    // from the limit.
    EXPECT_NEAR(y - y0, 0.05f, h->ClimbSpeed / 60.0f + 1e-4f) << "stopped at the limit";
    EXPECT_EQ(h->GetAnimatorSpeed(), 1.0f) << "the speed keeps its last value";
    // The other way: speed 0 while ready, 1 otherwise; no input holds still.
    struct Case {
        const char* name;
        float input;
        bool ready;
        float speed;
    };
    const Case cases[] = {{"down, ready", -1.0f, true, 0.0f}, {"down, not ready", -1.0f, false, 1.0f}, {"no input", 0.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->SetReadInput(0.0f, c.input, 0.0f);
        h->AlignReady = c.ready;
        up.EnsureEntered();
        EXPECT_EQ(h->GetAnimatorSpeed(), c.speed);
    }
    // The exit at the top stops the climb too.
    h->AlignUpperLimit = nullptr;
    // The upper limit has just been removed, so the exit flag is the one thing left here to stop
    // the climb.
    h->AlignExitUp = true;
    h->SetReadInput(0.0f, 1.0f, 0.0f);
    // Set to a value that climbing would change to 1; finding 0 afterwards shows that the update
    // left the speed alone.
    h->SetAnimatorSpeed(0.0f);
    const float before = h->transform()->position().y;
    up.EnsureEntered();
    EXPECT_EQ(h->transform()->position().y, before);
    EXPECT_EQ(h->GetAnimatorSpeed(), 0.0f);
}

TEST_F(HumanoidAlignStatesTest, AJumpOnTheStructureSetsTheAlternateExitOnlyWithBothOptions) {
    struct Case {
        bool enabled, optionB, altExit;
    };
    // One press raises exactly one of the two bools: the alternate exit when both options are set,
    // the ordinary jump when either is missing.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " option B " << c.optionB);
        Ref<TestHumanoid> h = MakeClimber();
        h->AlignAltExitEnabled = c.enabled;
        h->AlignOptionB = c.optionB;
        H::StateHumanoidHash6 down(h->gameObject());
        Settle(down);
        input->jumpPressed = true;
        down.EnsureEntered();
        EXPECT_EQ(h->GetBool(H::kAlignAltExitParameter), c.altExit);
        EXPECT_EQ(h->GetBool(H::kJumpParameter), !c.altExit);
        Object::Destroy(h->gameObject());
        Step();
    }
}

TEST_F(HumanoidAlignStatesTest, TheClimbingLoopsStartTheModeOnlyAfterAMidAirGrab) {
    for (const bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "armed" : "after a grab");
        Ref<TestHumanoid> h = MakeClimber();
        // EngageAlign disarms her when it takes a grab, so an unarmed climber stands for one who
        // caught the structure in mid-air. An armed one must not have the mode started by this
        // state.
        h->EngageArmed = armed;
        H::StateHumanoidHash6 down(h->gameObject());
        down.Enter();
        EXPECT_EQ(h->IsAligning(), !armed);
        Object::Destroy(h->gameObject());
        Step();
    }
}

TEST_F(HumanoidAlignStatesTest, LeavingTheFirstGetOnWithoutTheAlternateExitFlipsTheFacingAndWithItTheWayBackTakesTheTime) {
    Ref<TestHumanoid> h = MakeClimber();
    {
        // The block ends this state's life before a second object of the same class is created for
        // the other half of the test.
        H::StateHumanoidHash0 on(h->gameObject());
        Settle(on);
        EXPECT_TRUE(h->AlignTargetLocked);
        EXPECT_TRUE(h->IsAligning());
        on.ExitBegin();
        on.Exit();
        EXPECT_FALSE(h->IsFacingRight()) << "no alternate exit: turned round";
        EXPECT_FALSE(h->AlignTargetLocked);
    }
    // The first half left her turned round; she has to face right again for the unchanged facing
    // to mean something.
    h->SetFacing(0);
    h->AlignAltExitEnabled = true;
    H::StateHumanoidHash0 on(h->gameObject());
    Settle(on);
    input->released = true;
    on.EnsureEntered();
    EXPECT_TRUE(h->AlignAltExitRequested);
    EXPECT_TRUE(h->GetBool(H::kAlignAltExitParameter));
    on.ExitBegin();
    // ExitBegin stores the clip's time, and it is read before Exit, with no frame in between, so
    // it can be compared exactly.
    const float stored = h->AlignAltExitTime;
    EXPECT_EQ(stored, h->GetNormalizedTimeLoop());
    on.Exit();
    EXPECT_TRUE(h->IsFacingRight()) << "the facing stays";
    H::StateHumanoidHash1 back(h->gameObject());
    back.Enter();
    EXPECT_FALSE(h->GetBool(H::kAlignAltExitParameter));
    back.Exit();
    EXPECT_FALSE(h->IsAligning()) << "the way back ends the climb";
}

TEST_F(HumanoidAlignStatesTest, TheFirstGrabEventOfTheJumpOffStartsTheHalfTurnAndTheSecondHandsHerBack) {
    Ref<TestHumanoid> h = MakeClimber();
    // The mode is started first so that its end at EnterComplete can be seen; on a climber who was
    // not aligning that check would prove nothing.
    h->BeginAlign();
    H::StateHumanoidHash9 jump(h->gameObject());
    jump.Enter();
    EXPECT_TRUE(h->airborneFlag);
    EXPECT_TRUE(h->AlignFlagC);
    EXPECT_TRUE(h->IsFlagOSet()) << "not turned yet";
    // Gravity's y points down, so the minus sign makes the starting speed an upward one.
    EXPECT_NEAR(h->verticalSpeed, -h->AlignHangJump * h->get_Motor()->GetGravity().y, 1e-5f);
    jump.EnterComplete();
    EXPECT_FALSE(h->IsAligning());
    jump.OnAnimationEvent(H::CurveEvent(4));
    EXPECT_TRUE(h->get_AlignHangToggle());
    EXPECT_FALSE(h->get_AlignHangRelease());
    EXPECT_TRUE(h->IsFacingRight()) << "the turn runs; the facing flips at its end";
    // The same event has a different meaning the second time: the first raised the toggle and
    // began the turn, and this one lowers it, sets the release, flips the facing and arms her for
    // a new grab.
    jump.OnAnimationEvent(H::CurveEvent(4));
    EXPECT_FALSE(h->get_AlignHangToggle());
    EXPECT_TRUE(h->get_AlignHangRelease());
    EXPECT_FALSE(h->IsFacingRight());
    EXPECT_TRUE(h->EngageArmed);
    jump.ExitBegin();
    EXPECT_FALSE(h->IsFlagOSet());
}

}  // namespace
