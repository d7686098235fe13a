// The requests and switches a character controller keeps for its states: offered actions,
// interaction cancel and reset, the half turn, the capsule curves, the ledge input queries,
// the button-2 switch, and the game manager's switch query.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/core/ConsoleVariable.h"

using namespace chartest;

namespace {

// Calls the controller's requests and queries directly and checks the flags, slots and speeds they
// leave behind. Most tests set every value away from its resting value first, so a reset that
// misses one is noticed. The half-turn tests instead hook a reaction into the animation update and
// step frames, because the rotation builds up bit by bit. Tables of cases pin down the limits of
// the input and slot queries.
class CharacterActionTest : public ControllerTest {};

}  // namespace

TEST_F(CharacterActionTest, TheLowestSetSlotIsTheTopOfferedAction) {
    Character c = Standing();
    struct Case {
        int index;
        bool top;
    };
    // With no slot set, no index is the top one, not even 0.
    for (const Case& k : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, false}, Case{7, false}})
        EXPECT_FALSE(c.controller->IsTopOfferedAction(k.index)) << k.index;
    c.controller->SetActionSlot(2, true);
    c.controller->SetActionSlot(CharacterAnimBase::kInteractionAction, true);
    // Slots 2 and 4 are now set. Only 2 answers true: 4 is offered as well but has a lower one
    // before it.
    for (const Case& k : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, false}, Case{7, false}})
        EXPECT_EQ(c.controller->IsTopOfferedAction(k.index), k.top) << k.index;
    EXPECT_TRUE(c.controller->IsActionSlotSet(4));
    // Clearing has to empty both slots, not just the top one.
    c.controller->ClearOfferedActions();
    EXPECT_FALSE(c.controller->IsActionSlotSet(2) || c.controller->IsActionSlotSet(4));
}

TEST_F(CharacterActionTest, CancellingQueuesAReleaseOnlyForARunningBehaviour) {
    float x = -3.0f;
    for (bool running : {false, true}) {
        Character c = Standing(x += 3.0f, true, [](TestCharacter& t) {
            t.gameObject()->AddComponent<InteractableSensor>();
            t.gameObject()->AddComponent<PlayerBehavior>();
        });
        Ref<InteractableSensor> sensor = c.go->GetComponent<InteractableSensor>();
        // The active behaviour is the only difference between the two runs, so it alone decides
        // whether a release is queued.
        if (running) sensor->ActiveBehaviour = c.go->GetComponent<PlayerBehavior>();
        // A candidate is set so that its removal can be seen; it must go whether or not a
        // behaviour is running.
        sensor->CurrentCandidate = GameObject::Create("Lever");
        c.controller->SetActionSlot(CharacterAnimBase::kInteractionAction, true);
        c.controller->set_SpeedOverride(0.5f);
        c.controller->set_SecondarySpeedOverride(1.5f);
        c.controller->interactionAmount = 0.7f;
        c.controller->CancelInteraction();
        EXPECT_EQ(c.controller->get_queuedInteractRelease(), running);
        EXPECT_FALSE(c.controller->IsActionSlotSet(CharacterAnimBase::kInteractionAction));
        EXPECT_FALSE(sensor->CurrentCandidate.IsSet());
        // -1 stands for no override, since 0 would be a usable speed.
        EXPECT_EQ(c.controller->get_SpeedOverride(), -1.0f);
        EXPECT_EQ(c.controller->get_SecondarySpeedOverride(), -1.0f);
        EXPECT_EQ(c.controller->interactionAmount, 0.0f);
    }
    // Without a sensor nothing is queued either.
    Character bare = Standing(6.0f);
    bare.controller->CancelInteraction();
    EXPECT_FALSE(bare.controller->get_queuedInteractRelease());
}

TEST_F(CharacterActionTest, ResettingTheInteractionInputDropsTheRequestsAndTheQueuedJump) {
    Character c = Standing();
    c.controller->set_InputX(0.8f);
    c.controller->set_MoveValue(0.6f);
    c.controller->set_SpeedOverride(0.5f);
    c.controller->set_SecondarySpeedOverride(2.0f);
    c.controller->interactionAmount = 1.0f;
    c.controller->SetBool(CharacterAnimBase::kRequestParameter, true);
    // The getter returns a reference, so the queued jump is set through it.
    c.controller->get_queuedJump() = true;
    c.controller->ResetInteractionInput();
    EXPECT_EQ(c.controller->get_InputX(), 0.0f);
    EXPECT_EQ(c.controller->get_MoveValue(), 0.0f);
    EXPECT_EQ(c.controller->get_SpeedOverride(), -1.0f);
    EXPECT_EQ(c.controller->get_SecondarySpeedOverride(), -1.0f);
    EXPECT_EQ(c.controller->interactionAmount, 0.0f);
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kRequestParameter));
    EXPECT_FALSE(c.controller->get_queuedJump());
}

TEST_F(CharacterActionTest, ATurnAroundKeepsTheCharacterBusyAndItsResetFlipsTheDrive) {
    // Without the wind the reset's action off is announced.
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Wind().windEnabled = false; });
    // The changes are recorded from before the turn begins, so an announcement made by the start
    // of the turn would also show up in the list.
    std::vector<bool> actions;
    c.controller->ActionChanged += [&](CharacterAnimBase*, BehaviorEventArgs* args) { actions.push_back(args->Active); };
    c.controller->BeginTurnAround();
    EXPECT_TRUE(c.controller->get_IsBusy());
    EXPECT_TRUE(c.controller->rotateAroundPivot);
    EXPECT_FALSE(c.controller->IsApplyingRootMotion());
    EXPECT_TRUE(c.controller->SlideDrive().slideDirectionLocked);
    // The pivot is the motor's free centre at the moment the turn starts, and the axis is straight
    // up, so the body turns in place.
    EXPECT_LT(Vector3::Distance(c.controller->rotatePivot, c.motor->GetFreeCentre()), 1e-5f);
    EXPECT_EQ(c.controller->rotateAxis, Vector3::up);

    // The speed needs a value other than zero for the flip to show: 0.5 has to become -0.5.
    c.controller->SlideDrive().forwardSpeed = 0.5f;
    c.controller->externalBusy = true;
    c.controller->ResetActionState();
    EXPECT_FALSE(c.controller->get_IsBusy());
    EXPECT_FALSE(c.controller->externalBusy);
    EXPECT_TRUE(c.controller->IsApplyingRootMotion());
    EXPECT_FLOAT_EQ(c.controller->SlideDrive().forwardSpeed, -0.5f);
    EXPECT_EQ(c.controller->rotatedDegrees, 0.0f);
    // Exactly one announcement, with the action off, is expected over both the start and the
    // reset.
    EXPECT_EQ(actions, std::vector<bool>{false});
}

TEST_F(CharacterActionTest, AHalfTurnTakesOneStateLengthAndStopsAtHalfACircleEitherWay) {
    // Every row ends facing -x, so only the sign of the first frame's yaw tells the two ways round
    // apart.
    struct Case {
        bool useDirection, direction;
        float forwardX;  // after the turn
        float firstStep;  // signed yaw of the first frame
    };
    // Half a circle is spread evenly over the state's length, so one frame of a 1 s state turns by
    // 180 degrees times the frame time.
    const float share = 180.0f * motortest::kDt;  // a 1 s state at speed 1
    float x = -6.0f;
    // Without useDirection the yaw goes down. With it, direction false turns the yaw up and true
    // turns it down.
    for (const Case& k : {Case{false, false, -1.0f, -share}, Case{true, false, -1.0f, share}, Case{true, true, -1.0f, -share}}) {
        Character c = Standing(x += 3.0f);
        c.controller->set_UseCurrentStateLength(true);
        c.controller->BeginTurnAround();
        // RotateStep turns by one frame's share per call, so it is called from the animation
        // update once the turn has begun.
        c.controller->react = [&](const std::string& where) {
            if (where == "UpdateAnimation") c.controller->RotateStep(k.useDirection, k.direction, false, 1.0f);
        };
        const float yaw0 = c.go->transform()->rotation().eulerAngles().y;
        Step();
        EXPECT_NEAR(c.controller->rotatedDegrees, share, 1e-4f);
        // DeltaAngle gives the signed shortest difference, so a yaw that wraps past 0 or 360 still
        // compares correctly.
        EXPECT_NEAR(Mathf::DeltaAngle(yaw0, c.go->transform()->rotation().eulerAngles().y), k.firstStep, 1e-3f);
        // These frames run past the end of the state. The turn must stop at exactly 180 degrees
        // instead of carrying on with each further call.
        Step(70);
        EXPECT_EQ(c.controller->rotatedDegrees, 180.0f);
        EXPECT_FLOAT_EQ(c.controller->GetTurnProgress(), 1.0f);
        EXPECT_NEAR(c.go->transform()->forward().x, k.forwardX, 1e-3f);
        EXPECT_NEAR(c.go->transform()->forward().z, 0.0f, 1e-3f);
        Object::DestroyImmediate(c.go);  // its reaction holds this iteration's locals
    }
}

TEST_F(CharacterActionTest, AHalfTurnDoesNothingAtAnimatorSpeedZeroAndTurnsNothingOverNoTime) {
    struct Case {
        float animatorSpeed, fraction;
    };
    float x = -6.0f;
    // The first row stops the animator and the second passes a fraction close to zero. In both, a
    // division by speed or time could otherwise give a huge or invalid angle.
    for (const Case& k : {Case{0.0f, 1.0f}, Case{1.0f, 1e-7f}}) {
        Character c = Standing(x += 3.0f);
        c.controller->set_UseCurrentStateLength(true);
        c.animator->set_speed(k.animatorSpeed);
        const Quaternion before = c.go->transform()->rotation();
        c.controller->react = [&](const std::string& where) {
            if (where == "UpdateAnimation") c.controller->RotateStep(false, false, true, k.fraction);
        };
        Step(5);
        EXPECT_EQ(c.controller->rotatedDegrees, 0.0f) << k.animatorSpeed;
        // The rotation is checked as well as the counter, since the body could turn without the
        // degrees being counted.
        EXPECT_LT(Quaternion::Angle(before, c.go->transform()->rotation()), 1e-3f) << k.animatorSpeed;
        Object::DestroyImmediate(c.go);
    }
}

TEST_F(CharacterActionTest, TheCapsuleFollowsItsCurvesButAZeroRadiusShareLeavesItAlone) {
    Character c = Standing();
    const float r0 = c.motor->GetCapsuleRadius(), h0 = c.motor->GetCapsuleHeight();
    const Vector3 centre0 = c.motor->GetColliderCenter();
    // Height and centre get values that would change the capsule, so the unchanged result shows
    // that a radius share of 0 stops all of them, not just the radius.
    c.animator->SetFloat(CharacterAnimBase::kCapsuleRadiusParameter, 0.0f);
    c.animator->SetFloat(CharacterAnimBase::kCapsuleHeightParameter, 0.5f);
    c.animator->SetFloat(CharacterAnimBase::kCapsuleCenterYParameter, 0.25f);
    c.controller->ApplyCapsuleCurves(true, true, true, true);
    EXPECT_FLOAT_EQ(c.motor->GetCapsuleRadius(), r0);
    EXPECT_FLOAT_EQ(c.motor->GetCapsuleHeight(), h0);
    EXPECT_EQ(c.motor->GetColliderCenter(), centre0);

    c.animator->SetFloat(CharacterAnimBase::kCapsuleRadiusParameter, 0.5f);
    c.controller->ApplyCapsuleCurves(true, true, true, false);
    // Radius and height are shares of the start sizes, so 0.5 halves them. The centre value is an
    // offset, so 0.25 is added to the start height of the centre.
    EXPECT_FLOAT_EQ(c.motor->GetCapsuleRadius(), 0.5f * c.motor->get_StartRadius());
    EXPECT_FLOAT_EQ(c.motor->GetCapsuleHeight(), 0.5f * c.motor->get_StartHeight());
    EXPECT_NEAR(c.motor->GetColliderCenter().y, c.motor->get_StartCenter().y + 0.25f, 1e-6f);
    // Restoring has to bring back the sizes measured before any curve was applied.
    c.controller->RestoreCapsule();
    EXPECT_FLOAT_EQ(c.motor->GetCapsuleRadius(), r0);
    EXPECT_FLOAT_EQ(c.motor->GetCapsuleHeight(), h0);
}

TEST_F(CharacterActionTest, ClimbingUpWantsThePermissionAndUpOrForwardInput) {
    Character c = Standing();
    struct Case {
        bool allows;
        bool facingRight;
        float x, y;
        bool climbs;
    };
    // Up input has to be above 0.5: 0.51 climbs and 0.5 does not. Forward input counts from 0.1,
    // but at that strength the slightest downward input cancels it, while at 0.5 a downward input
    // of 0.2 is still accepted. The last two rows face left, where forward means negative x.
    for (const Case& k : {Case{false, true, 0.0f, 1.0f, false}, Case{true, true, 0.0f, 0.51f, true},
                          Case{true, true, 0.0f, 0.5f, false}, Case{true, true, 0.1f, 0.0f, true},
                          Case{true, true, 0.09f, 0.0f, false}, Case{true, true, 0.1f, -0.01f, false},
                          Case{true, true, 0.5f, -0.2f, true}, Case{true, true, 0.5f, -0.21f, false},
                          Case{true, false, -0.5f, -0.2f, true}, Case{true, false, 0.5f, 0.0f, false}}) {
        c.controller->Ledges().climbUpAllowed = k.allows;
        c.controller->set_FacingLeft(k.facingRight ? 0 : 1);
        c.controller->set_InputX(k.x);
        c.controller->set_InputY(k.y);
        EXPECT_EQ(c.controller->WantsClimbUp(), k.climbs) << k.allows << k.facingRight << k.x << " " << k.y;
    }
    // Full upward input cannot replace the permission.
    c.controller->Ledges().climbUpAllowed = false;
    c.controller->set_InputY(1.0f);
    EXPECT_FALSE(c.controller->WantsClimbUp());
}

TEST_F(CharacterActionTest, ButtonTwoIsUsableWithoutItsFlagOrWhenTheConsoleSaysSo) {
    Character c = Standing();
    // The variable is bound with the value 0, so at first the console does not allow the button.
    ConsoleVariable button2(CharacterAnimBase::kButton2Variable, 0);
    ASSERT_TRUE(button2.get_IsBound());
    c.controller->button2Flag = false;
    // With the flag off, the button is usable even though the variable is 0.
    EXPECT_TRUE(c.controller->IsButton2Usable());
    c.controller->button2Flag = true;
    EXPECT_FALSE(c.controller->IsButton2Usable());
    // Only the variable changes here, with the flag still on, so the console value is what makes
    // the button usable.
    button2.SetInt(1);
    EXPECT_TRUE(c.controller->IsButton2Usable());
}

TEST_F(CharacterActionTest, WithTheSwitchRestrictionTheControllersOwnQueryAllowsTheSwitch) {
    Character c = Standing();
    // The character is in its standing state, so the refusal that follows does not come from being
    // in the middle of a move.
    ASSERT_TRUE(c.controller->IsInStateH0());
    EXPECT_FALSE(CharacterLinks::ControllerAllowsSwitch(c.go, 5));
    // Nothing else changes between the two queries, so the answer follows the controller's own
    // switch.
    c.controller->allowSwitch = true;
    EXPECT_TRUE(CharacterLinks::ControllerAllowsSwitch(c.go, 5));
}
