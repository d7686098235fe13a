// The shared character states, driven through the animator: the girl's and the fox's table on
// a controller with every state they register and the demo's transitions.
#include "game/characters/animation/CharacterAnimState.h"

#include <gtest/gtest.h>

#include <vector>

#include "controller/CharacterTestSupport.h"
#include "game/core/EventManager.h"
#include "game/level/paths/PathConstraint.h"
#include "game/triggers/CharacterTrigger.h"
#include "support/RootServices.h"

using namespace chartest;

namespace {

// Drives characters through stepped frames and checks which shared animation state the animator is
// in, along with the motor settings, flags and bools that go with it. The fixture loads one
// controller for its tests, and its helpers turn the animator's state hash into a small number, so
// a run can be compared with a list such as 0, 4, 5, 6, 0. Tests set input or animator bools, step
// until a state is reached or record the states passed through, then check the side effects.
// Effects that last only a few frames are caught in a callback that runs after each step.
class CharacterAnimStateTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        controllerJson = kSharedController;
    }
    // A character with the shared states standing on the floor at x.
    Character Playing(float x, bool facingRight = true, const std::function<void(TestCharacter&)>& more = nullptr) {
        // The shared states are switched on before the caller's own setup runs, so that setup can
        // rely on them or override them.
        return Standing(x, facingRight, [&](TestCharacter& t) {
            t.sharedStates = true;
            if (more) more(t);
        });
    }
    // The number of the class-wide hash the character's animator is in, -1 for none of them.
    static int StateOf(const Character& c) {
        // The number is the index into the class-wide hash table, so the bare numbers in these
        // tests follow that table's order.
        for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
            if (c.controller->GetCurrentStateHash() == CharacterAnimBase::StateHash(i)) return i;
        return -1;
    }
    // Steps until the character is in state n; false when it never got there.
    bool StepUntilIn(const Character& c, int n, int maxFrames) {
        // The state is checked before each step, so a character already in state n costs no frame.
        // The check after the loop covers the last step.
        for (int i = 0; i < maxFrames; ++i) {
            if (StateOf(c) == n) return true;
            Step();
        }
        return StateOf(c) == n;
    }
    // The states the character passes through over some frames, each once per visit.
    std::vector<int> Record(const Character& c, int frames, const std::function<void(int state)>& each = nullptr) {
        // The list starts with the state before the first step, which is why the expected
        // sequences begin with 0.
        std::vector<int> seen{StateOf(c)};
        for (int i = 0; i < frames; ++i) {
            Step();
            const int s = StateOf(c);
            // Only the last entry is compared, so a state that lasts many frames is listed once
            // but a later return is listed again, as the closing 0 of a jump shows.
            if (s != seen.back()) seen.push_back(s);
            if (each) each(s);
        }
        return seen;
    }
};

}  // namespace

TEST_F(CharacterAnimStateTest, AJumpRunsThroughTheAirStatesAndLandsBackInLocomotion) {
    Character c = Playing(0.0f);
    ASSERT_EQ(StateOf(c), 0);
    TestCharacter& t = *c.controller;
    const Vector3 takeOff = c.Position();
    t.walkVelocity = Vector3::zero;
    c.controller->Input().jumpPressed = true;
    bool checkedJump = false, checkedAir = false, checkedLand = false, landBool = false;
    const std::vector<int> seen = Record(c, 90, [&](int s) {
        CharacterMotor& m = *c.motor;
        // The checks run on the first frame in state 4, while the take-off values still hold.
        // Grounding, the probe and ground contact are all off there, and the vertical speed is
        // still upward.
        if (s == 4 && !checkedJump) {
            checkedJump = true;
            EXPECT_FALSE(m.get_GroundingEnabled());
            EXPECT_FALSE(m.get_GroundProbeEnabled());
            EXPECT_FALSE(m.get_SlopeLimitEnabled());
            EXPECT_FALSE(m.get_GroundContactAllowed());
            EXPECT_GT(m.get_VerticalSpeed(), 0.0f);
            EXPECT_TRUE(t.airborneFlag);
            EXPECT_FALSE(t.IsApplyingRootMotion());
            EXPECT_TRUE(t.GetBool(CharacterAnimBase::kHangParameter));
            EXPECT_EQ(t.jumpStartPosition, takeOff);
        }
        if (s == 5) {
            // The land bool is collected over the frames of state 5 because it is already cleared
            // by the first frame in state 6, so a single check after the run would miss it.
            landBool |= t.GetBool(CharacterAnimBase::kLandParameter);
            // In the air the ground probe is back on while grounding stays off, which sets state 5
            // apart from the take-off.
            if (!checkedAir) {
                checkedAir = true;
                EXPECT_TRUE(m.get_GroundProbeEnabled());
                EXPECT_FALSE(m.get_GroundingEnabled());
                EXPECT_TRUE(t.airborneFlag);
            }
        }
        // The landing undoes what the take-off switched off and clears both air bools. The ledge
        // flag and drive mode 2 belong to the landing alone: after the run they are expected to be
        // false and 0.
        if (s == 6 && !checkedLand) {
            checkedLand = true;
            EXPECT_FALSE(t.airborneFlag);
            EXPECT_TRUE(m.get_GroundingEnabled());
            EXPECT_TRUE(m.get_SlopeLimitEnabled());
            EXPECT_TRUE(m.get_GroundContactAllowed());
            EXPECT_FALSE(t.GetBool(CharacterAnimBase::kLandParameter));
            EXPECT_FALSE(t.GetBool(CharacterAnimBase::kHangParameter));
            EXPECT_TRUE(t.ledgeReadyFlag);
            EXPECT_EQ(t.SlideDrive().driveMode, 2);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 4, 5, 6, 0}));
    EXPECT_TRUE(landBool);  // the ground contact landed it
    EXPECT_EQ(t.SlideDrive().driveMode, 0);
    EXPECT_TRUE(c.motor->get_AuxFlag());
    EXPECT_TRUE(t.get_InteractionAllowed());
    EXPECT_FALSE(t.ledgeReadyFlag);
    EXPECT_TRUE(t.IsApplyingRootMotion());
    EXPECT_NEAR(c.Position().y, takeOff.y, 0.01f);
}

TEST_F(CharacterAnimStateTest, AHalfTurnOnTheSpotTakesAJumpAskedForMeanwhileInTheNextGroundState) {
    Character c = Playing(0.0f);
    const Vector3 start = c.Position();
    c.controller->Input().x = -1.0f;
    ASSERT_TRUE(StepUntilIn(c, 2, 5));
    EXPECT_TRUE(c.controller->get_IsBusy());
    // A few frames into the turn, the jump is asked for while the character is still busy. The
    // request shows in groundBelowFlag and the state stays 2, so the jump is held back rather than
    // dropped.
    Step(3);
    c.controller->Input().jumpPressed = true;
    Step();
    EXPECT_TRUE(c.controller->groundBelowFlag);
    EXPECT_EQ(StateOf(c), 2);
    // After the turn the jump is taken: Locomotion's entry sets the jump bool.
    ASSERT_TRUE(StepUntilIn(c, 4, 40));
    // The flag is cleared once the jump is taken. If it stayed set, the same request could still
    // be pending after the jump.
    EXPECT_FALSE(c.controller->groundBelowFlag);
    EXPECT_FALSE(c.controller->get_IsBusy());
    // Turned on the spot: facing -x, where it stood.
    EXPECT_NEAR(c.go->transform()->forward().x, -1.0f, 1e-3f);
    EXPECT_NEAR(c.Position().x, start.x, 0.02f);
}

TEST_F(CharacterAnimStateTest, ACharacterStuckInTheAirLandsAfterFiveSecondsOrAtOnceOnFlatGround) {
    // Each case gives the window in which the landing must come, and whether the body is moved on
    // the way to it.
    struct Case {
        const char* name;
        float hover;  // above the floor, gravity off
        float earliest, latest;
        bool steppedAside;
    };
    // At 1.0 above the floor the landing has to wait for the five seconds. At 0.05 it has to come
    // within 0.2 s, without the body being moved.
    const Case cases[] = {{"rays find nothing", 1.0f, 5.0f, 5.2f, true},
                          {"flat ground below", 0.05f, 0.0f, 0.2f, false}};
    float x = -8.0f;
    for (const Case& k : cases) {
        Character c = MakeCharacter(Vector3(x += 6.0f, k.hover, 0), true, [](TestCharacter& t) {
            t.sharedStates = true;
            // With gravity off the character cannot fall to the floor, so reaching state 6 has to
            // come from the airborne state itself.
            t.GetComponent<CharacterMotor>()->UseGravity = false;
        });
        Step(10);
        // The airborne state's time counts from the start of the transition into it.
        c.controller->SetBool(CharacterAnimBase::kReleaseParameter, true);
        // The clock is read before the first step after the release bool is set, so the measured
        // time includes the transition.
        const float entered = Time::time();
        ASSERT_TRUE(StepUntilIn(c, 5, 5)) << k.name;
        const Vector3 inAir = c.Position();
        // The frame limit has to cover the whole five-second wait, not just a normal fall.
        ASSERT_TRUE(StepUntilIn(c, 6, 400)) << k.name;
        const float landedAfter = Time::time() - entered;
        EXPECT_GE(landedAfter, k.earliest) << k.name;
        EXPECT_LE(landedAfter, k.latest) << k.name;
        // More than 0.3 of movement between the first airborne frame and the landing counts as
        // stepping aside; the case over flat ground must stay below that.
        EXPECT_EQ((c.Position() - inAir).magnitude() > 0.3f, k.steppedAside) << k.name;
    }
}

TEST_F(CharacterAnimStateTest, ALandingOnASlideZoneSlidesInsteadOfLanding) {
    // The zone is centred on x = 1 and is 4 wide, so it ends at x = 1 + 2 = 3, the value the final
    // position is compared with.
    MakeSlideZone(Vector3(1, 0.3f, 0), Vector3(4, 0.6f, 4), 2.0f);
    Character c = MakeCharacter(Vector3(0, 2.0f, 0), true, [](TestCharacter& t) { t.sharedStates = true; });
    Step();
    bool landBool = false;
    float slideStartX = 0.0f;
    const std::vector<int> seen = Record(c, 150, [&](int s) {
        landBool |= c.controller->GetBool(CharacterAnimBase::kLandParameter);
        if (s == 8 && slideStartX == 0.0f) slideStartX = c.Position().x;
    });
    // The land bool must stay false in every recorded frame. The sequence alone would not show a
    // bool that was set and then ignored.
    EXPECT_FALSE(landBool);
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 8, 0}));
    // It slid forward until it left the zone, which let it go.
    EXPECT_GT(c.Position().x, 3.0f);
    EXPECT_FALSE(c.controller->get_SlideZone());
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kSlidePermitParameter));
}

TEST_F(CharacterAnimStateTest, ALandingKeepsOnlyAMoveTowardTheFacing) {
    // A move value of -0.4 when the landing completes: facing +x it becomes 0, facing -x it stays.
    float x = -6.0f;
    for (const bool facingRight : {true, false}) {
        Character c = Playing(x += 6.0f, facingRight);
        // 99 lies outside the range of move values and marks that nothing was captured yet, so
        // only the first matching event is kept.
        float atLanding = 99.0f;
        c.controller->StateChanged += [&](BasicAnimation* sender, AnimStateChangeEventArgs* a) {
            if (a->Kind == 1 && a->StateHash == CharacterAnimBase::StateHash(6) && atLanding == 99.0f)
                atLanding = sender->get_MoveValue();
        };
        c.controller->Input().jumpPressed = true;
        ASSERT_TRUE(StepUntilIn(c, 4, 5)) << facingRight << " " << StateOf(c);
        // The input comes only after take-off, so the jump itself starts without a move and the
        // value builds up in the air.
        c.controller->Input().x = -0.4f;
        ASSERT_TRUE(StepUntilIn(c, 6, 90)) << facingRight;
        // Facing right the value must be exactly 0, hence the zero tolerance. Facing left it only
        // has to be within 0.03 of the input of -0.4.
        EXPECT_NEAR(atLanding, facingRight ? 0.0f : -0.4f, facingRight ? 0.0f : 0.03f);
        EXPECT_TRUE(c.controller->IsApplyingRootMotion()) << facingRight;
        Object::DestroyImmediate(c.go);  // its listener holds this iteration's locals
    }
}

TEST_F(CharacterAnimStateTest, ThePushStateEndsItsActionWhenTheInputStopsButStaysInTheState) {
    // The wall has to be reported ahead for the push state to do its work; the last part of the
    // test takes it away.
    Character c = Playing(0.0f, true, [](TestCharacter& t) { t.wallAhead = true; });
    c.controller->Input().x = 0.5f;
    c.controller->SetBool(CharacterAnimBase::kPushParameter, true);
    ASSERT_TRUE(StepUntilIn(c, 24, 5));
    c.controller->SetAction(true);
    Step(5);
    EXPECT_TRUE(c.controller->GetBool(CharacterAnimBase::kActionParameter));
    // An input of 0.05 is not zero but is small enough to count as stopped, while 0.5 keeps the
    // action going.
    c.controller->Input().x = 0.05f;
    Step(10);
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kActionParameter));
    EXPECT_EQ(StateOf(c), 24);
    // Without the wall the state gives up its work and ends the action too.
    c.controller->Input().x = 0.5f;
    // The action is switched on again with full input, so that when it ends the missing wall is
    // the only cause left.
    c.controller->SetAction(true);
    c.controller->wallAhead = false;
    Step();
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kActionParameter));
}

TEST_F(CharacterAnimStateTest, TheFacingSyncTurnsTheBodyOnlyWhileLookingAtATargetAndNotTurning) {
    struct Case {
        const char* name;
        bool target, turnBool, busy, bodyFacesRight;
        bool turned;
    };
    // The first row meets every condition for a turn. Each of the others changes a single
    // condition, so a failing row points at the check that broke.
    const Case cases[] = {{"looking, body the other way", true, false, false, false, true},
                          {"the turn bool set", true, true, false, false, false},
                          {"busy", true, false, true, false, false},
                          {"no look target", false, false, false, false, false},
                          {"body already along the facing", true, false, false, true, false}};
    float x = -12.0f;
    for (const Case& k : cases) {
        // The constraint is added during setup so that the controller has a look-at component to
        // return.
        Character c = Playing(x += 5.0f, true, [](TestCharacter& t) { t.gameObject()->AddComponent<PathConstraint>(); });
        const Ref<PathConstraint> look = c.controller->get_LookAt();
        ASSERT_TRUE(look) << k.name;
        look->set_Enabled(true);
        if (k.target) look->set_PathLink(floor->gameObject()->AddComponent<BezierPathLink>());
        c.controller->SetBool(CharacterAnimBase::kTurnParameter, k.turnBool);
        c.controller->IsBusy = k.busy;
        // A yaw of 90 degrees points the body along +x and 270 along -x, while the facing flag
        // says right in every case.
        c.go->transform()->set_rotation(Quaternion::Euler(0, k.bodyFacesRight ? 90.0f : 270.0f, 0));
        c.controller->SyncFacingWithTransform();
        const float forwardX = c.go->transform()->forward().x;
        const bool nowRight = forwardX > 0.5f;
        // A turn shows as a change of side. In the first row the body starts at -x and ends at +x,
        // so the two values differ and turned is true.
        EXPECT_EQ(nowRight != k.bodyFacesRight, k.turned) << k.name;
        EXPECT_TRUE(c.controller->IsFacingRight()) << k.name;  // the flag is left alone
    }
}

TEST_F(CharacterAnimStateTest, ALandingAnnouncesItselfOnTheBusWithTheBodyBelow) {
    Character c = Playing(0.0f);
    struct Heard {
        Ref<GameObject> sender;
        Ref<Object> target;
        int value = 0;
    };
    std::vector<Heard> heard;
    // The assertion returns only from the handler, so an argument of another type is reported as a
    // failure and not added to the list.
    const GameEventHandler listener = GameEventHandler::Handler([&](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
        const auto* a = dynamic_cast<CharacterGameEventArgs*>(args);
        ASSERT_NE(a, nullptr);
        heard.push_back({sender, a->Target, a->Value});
    });
    testsupport::Bus()->AddListener(listener, GameEventId::CharacterLanded);
    c.controller->Input().jumpPressed = true;
    ASSERT_TRUE(StepUntilIn(c, 6, 90));
    // The handler writes into a local list by reference, so it has to leave the bus before that
    // list goes out of scope.
    testsupport::Bus()->RemoveListener(listener, GameEventId::CharacterLanded);
    // One jump must give exactly one announcement. The target is the transform of the floor that
    // was landed on.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].sender.SameHandle(c.go));
    EXPECT_TRUE(heard[0].target.SameHandle(Ref<Object>(floor->transform())));
    EXPECT_EQ(heard[0].value, 1);
}

TEST_F(CharacterAnimStateTest, ALongFallEndsInADropAndARecoveryWhoseEventLetsTheInputTurnIt) {
    // The platform's top is at 1.0 + 0.5 = 1.5 and its right edge at -5 + 6 = 1, so the character
    // starts on it, half a unit from the edge.
    MakeBox("Platform", Vector3(-5, 1.0f, 0), Vector3(12, 1, 4));
    Character c = MakeCharacter(Vector3(0.5f, 1.53f, 0), true, [](TestCharacter& t) {
        t.sharedStates = true;
        // The fall from about 1.53 to 0.03 is 1.5, well over this drop of 0.8, so it counts as a
        // long one.
        t.fallAnimDrop = 0.8f;
    });
    Step(20);
    c.controller->walkVelocity = Vector3(1.5f, 0, 0);
    bool fallDirectWhileRecovering = false, facingBeforeEvent = true;
    const std::vector<int> seen = Record(c, 150, [&](int s) {
        // Walking only has to carry the character over the edge. It stops with the first frame
        // outside locomotion, so no walk speed is left for the landing.
        if (s != 0) c.controller->walkVelocity = Vector3::zero;
        if (s != 23) return;
        fallDirectWhileRecovering |= c.controller->fallDirect;
        // The clip's event comes half-way through.
        if (c.controller->get_CurrentStateInfo().normalizedTime < 0.45f)
            facingBeforeEvent &= !c.controller->facingFromInputAllowed;
    });
    // States 22 and 23 take the place of the normal landing, state 6, which must not appear at
    // all.
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 22, 23, 0}));
    EXPECT_TRUE(fallDirectWhileRecovering);
    EXPECT_TRUE(facingBeforeEvent);
    EXPECT_FALSE(c.controller->fallDirect);
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kFallParameter));
    EXPECT_NEAR(c.Position().y, 0.03f, 0.02f);
}

TEST_F(CharacterAnimStateTest, TheRecoverStateTurnsWithTheInputOnlyAfterItsEvent) {
    Character c = Playing(0.0f);
    // The state is entered directly, without a fall, so the test can raise the event itself at a
    // chosen moment.
    c.animator->CrossFadeInFixedTime("Recover", 0.05f);
    ASSERT_TRUE(StepUntilIn(c, 23, 10));
    EXPECT_FALSE(c.controller->facingFromInputAllowed);
    c.controller->Input().x = -1.0f;
    // The opposite input is held for three frames before the event, to show that it is ignored
    // rather than merely late.
    Step(3);
    EXPECT_TRUE(c.controller->IsFacingRight());
    c.controller->RaiseEvent(CharacterAnimBase::kRecoverFacingEvent);
    EXPECT_TRUE(c.controller->facingFromInputAllowed);
    Step();
    EXPECT_FALSE(c.controller->IsFacingRight());
}

TEST_F(CharacterAnimStateTest, AJumpThatLandsFromItsTakeOffLeavesNoApexBehind) {
    // A hop so low that it lands before the take-off state ends, then a full jump.
    Character c = Playing(0.0f, true, [](TestCharacter& t) { t.jumpHeight = 0.12f; });
    const float ground = c.Position().y;
    c.controller->Input().jumpPressed = true;
    const std::vector<int> hop = Record(c, 40);
    // State 5 is missing from the sequence, so its part in a normal jump is skipped and pastApex
    // has to be cleared some other way.
    EXPECT_EQ(hop, (std::vector<int>{0, 4, 6, 0}));
    EXPECT_FALSE(c.controller->pastApex);
    // The next jump's apex is recorded again (a long fall is measured from it).
    c.controller->jumpHeight = 0.3f;
    c.controller->Input().jumpPressed = true;
    float top = ground;
    // The highest position seen after a step is the reference for the apex the controller records
    // by itself.
    Record(c, 30, [&](int) { top = std::max(top, c.Position().y); });
    EXPECT_TRUE(c.controller->pastApex);
    EXPECT_NEAR(c.controller->topHeight, top, 0.01f);
    EXPECT_GT(c.controller->topHeight, ground + 0.3f);
}
