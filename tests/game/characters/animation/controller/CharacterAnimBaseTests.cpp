/*
 * Runs characters through simulated frames and checks start-up, the split between fixed step and
 * frame, input and facing, screen edges and the ground drive. A test typically builds a character,
 * sets its scripted input or fields, advances time with Step and then reads the controller, the
 * motor or the transform. Order matters: the fixed step comes before the frame's update, so an
 * offset collected in one frame reaches the position in the next. The test character's react hook
 * and frameLog show what happens inside a frame, where the state after Step would hide it.
 */
#include "game/characters/animation/controller/CharacterAnimBase.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CharacterTestSupport.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "support/RootServices.h"

using namespace chartest;

namespace {

int Count(const std::vector<std::string>& log, const std::string& line) {
    return int(std::count(log.begin(), log.end(), line));
}

class CharacterAnimBaseTest : public ControllerTest {
protected:
    // A global listener hears other ids too, hence the filter on the id. The handler captures the
    // fixture and appends to aiEvents, so it has to be installed before the character starts if
    // the announcement is to be recorded.
    void Listen() {
        testsupport::Bus()->AddGlobalListener(
            GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                if (id != GameEventId::AIStateChanged) return;
                const auto* a = dynamic_cast<AIStateEventArgs*>(args);
                // The cast gives null for missing arguments as well as for arguments of another
                // type. Both are stored as -1, which cannot be mistaken for the state 0 a test
                // expects.
                aiEvents.push_back({sender, a ? a->get_Value() : -1});
            }),
            EventManager::kGlobalListenerMode);
    }
    struct AIEvent {
        Ref<GameObject> sender;
        int value;
    };
    std::vector<AIEvent> aiEvents;
    int heard = 0;
};

}  // namespace

// ---- start-up and the frame --------------------------------------------------------------

TEST_F(CharacterAnimBaseTest, StartAnnouncesTheAIStateAndTheBusIsHeardUntilDestruction) {
    Listen();
    Character c = MakeCharacter(Vector3(0, 0.03f, 0), true, [this](TestCharacter& t) {
        // The comparison adds 1 for a bus event and 0 for any other hook, so heard counts bus
        // deliveries alone.
        t.react = [this](const std::string& where) { heard += where == "OnGameEvent"; };
    });
    Step();
    ASSERT_EQ(aiEvents.size(), 1u);
    EXPECT_TRUE(aiEvents[0].sender == c.go);
    EXPECT_EQ(aiEvents[0].value, 0);
    EXPECT_FALSE(c.controller->get_AIStateFlag());
    EXPECT_EQ(c.controller->get_CurveEventCount(), 1u);

    // Start-up may already have delivered bus events to the character, so the checks compare with
    // this baseline instead of an absolute count.
    const int before = heard;
    testsupport::Bus()->Dispatch(GameEventId::TriggerSender, Ref<GameObject>(), nullptr);
    EXPECT_EQ(heard, before + 1);
    // Immediate destruction leaves no frame in between: the very next dispatch must already pass
    // the character by, and the count stays at before + 1.
    Object::DestroyImmediate(c.go);
    testsupport::Bus()->Dispatch(GameEventId::TriggerSender, Ref<GameObject>(), nullptr);
    EXPECT_EQ(heard, before + 1);
}

// The failed start must stay confined to its own object. The second character proves it by walking
// on: 1 unit per second over 30 frames is at most 0.5, from x = 3 to about 3.5, and the bound of
// 3.2 leaves room for a late start.
TEST_F(CharacterAnimBaseTest, ACharacterWithoutAMotorFailsItsStartAndSaysSo) {
    Ref<GameObject> bare = GameObject::Create("Motorless");
    bare->AddComponent<Animator>()->set_runtimeAnimatorController(
        AnimatorController::FromJson(kTestController, "test.controller"));
    bare->AddComponent<TestCharacter>();
    Character other = MakeCharacter(Vector3(3, 0.03f, 0));
    other.controller->walkVelocity = Vector3(1, 0, 0);
    Step(30);
    bool named = false;
    for (const auto& e : Debug::Entries())
        named |= e.message.find("'Motorless' has no CharacterMotor") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_GT(other.Position().x, 3.2f);
}

TEST_F(CharacterAnimBaseTest, TheSpawnHoldKeepsGravityOffUntilTheRespawnDelayHasPassed) {
    Character c = MakeCharacter(Vector3(0, 1.0f, 0), true, [](TestCharacter& t) { t.justSpawned = true; });
    // The first frame consumes justSpawned and begins the hold, so the time read after it is the
    // start against which the delay is measured.
    Step();
    const float heldAt = Time::time();
    EXPECT_FALSE(c.controller->get_justSpawned());
    Step(9);
    EXPECT_FALSE(c.motor->get_GravityActive());
    EXPECT_NEAR(c.Position().y, 1.0f, 1e-4f);
    // A negative time means that the hold has not ended yet; StepUntil below waits for this field
    // to turn non-negative.
    EXPECT_LT(c.controller->spawnHoldEndedAt, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return c.controller->spawnHoldEndedAt >= 0.0f; }, 30));
    EXPECT_GE(c.controller->spawnHoldEndedAt - heldAt, CharacterSpawnPoint::respawnDelay - 1e-4f);
    // The end can be noticed only when a frame runs, so it may come up to one frame after the
    // delay. The extra 1e-4 absorbs float rounding.
    EXPECT_LE(c.controller->spawnHoldEndedAt - heldAt, CharacterSpawnPoint::respawnDelay + motortest::kDt + 1e-4f);
    Step(20);
    EXPECT_LT(c.Position().y, 0.9f);
}

TEST_F(CharacterAnimBaseTest, TheFixedStepMovesTheOffsetOfTheLastFrameThenTheFrameRuns) {
    Character c = Standing();
    float xAtUpdate = 0.0f;
    // Samples the position from inside the frame, at the animation update. Reading it after Step
    // could not tell a move made by the fixed step from one made later in the same frame.
    c.controller->react = [&](const std::string& where) {
        if (where == "UpdateAnimation") xAtUpdate = c.Position().x;
    };
    c.controller->frameLog.clear();
    c.controller->walkVelocity = Vector3(6, 0, 0);  // 0.1 a frame
    const float x0 = c.Position().x;
    Step();
    EXPECT_EQ(c.controller->frameLog,
              (std::vector<std::string>{"ApplyExternalOffset", "UpdateAnimation", "PushLocomotion"}));
    EXPECT_NEAR(xAtUpdate, x0, 1e-5f);  // nothing was collected before this frame
    // The walk of this frame has been collected but not moved: 6 units per second over 1/60 s is
    // 0.1, which waits for the next fixed step.
    EXPECT_NEAR(c.controller->get_ExternalOffset().x, 0.1f, 1e-5f);
    Step();
    // The motor stepped the offset in this frame's fixed step, before the frame's Update.
    EXPECT_NEAR(xAtUpdate, x0 + 0.1f, 1e-4f);
}

TEST_F(CharacterAnimBaseTest, TheOffsetIsMovedOncePerFixedStepAndThenZero) {
    struct Case {
        float frame;
        int frames;
        int fixedSteps;
    };
    // Two fixed steps in a frame move it once; frames shorter than the fixed step keep it.
    for (const Case& k : {Case{motortest::kDt * 2.0f, 1, 2}, Case{motortest::kDt * 0.5f, 2, 1}}) {
        Character c = Standing(0.0f);
        c.controller->frameLog.clear();
        const float x0 = c.Position().x;
        c.controller->AddExternalOffset(Vector3(0.1f, 0, 0));
        Step(k.frames, k.frame);
        // The log counts calls, not movement. With a frame of two fixed steps the hook runs twice,
        // yet the position below changes by 0.1 and not 0.2, because the second call finds the
        // offset already zero.
        EXPECT_EQ(Count(c.controller->frameLog, "ApplyExternalOffset"), k.fixedSteps) << k.frame;
        EXPECT_NEAR(c.Position().x, x0 + 0.1f, 1e-4f) << k.frame;
        EXPECT_EQ(c.controller->get_ExternalOffset(), Vector3::zero) << k.frame;
        // The next case stands at the same x, so this character has to be gone before that one is
        // made.
        Object::DestroyImmediate(c.go);
        Step();
    }
}

// ---- input, facing, edges ----------------------------------------------------------------

TEST_F(CharacterAnimBaseTest, ASpeedRequestDrivesAlongTheFacingWithoutTheRamp) {
    Character c = Standing(0.0f, /*facingRight=*/false);
    ScriptedSource& in = c.controller->Input();
    in.x = 1.0f;
    // The curve is flat at 0.25, so the ramp's limit is the same whatever time has passed.
    c.controller->StartInputRamp(AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 0.25f), 10.0f);
    c.controller->set_SpeedOverride(0.5f);
    Step();
    // Facing left turns the requested 0.5 into -0.5. Neither the opposite input of 1 nor the
    // ramp's limit of 0.25 has a say while a request is set.
    EXPECT_FLOAT_EQ(c.controller->get_InputX(), -0.5f);
    // A negative request switches the override off, and the scripted input counts again.
    c.controller->set_SpeedOverride(-1.0f);
    Step();
    EXPECT_FLOAT_EQ(c.controller->get_InputX(), 0.25f);  // the ramp's limit
    in.x = -1.0f;
    Step();
    EXPECT_FLOAT_EQ(c.controller->get_InputX(), -0.25f);
}

TEST_F(CharacterAnimBaseTest, TheDeadZoneEndsAtOneTenthForFacingAndDirectionEvents) {
    struct Case {
        float input;
        bool startFacingRight;
        bool turns;
    };
    float x = -6.0f;
    // Each input points against the starting facing, so a turn is possible in all four cases and
    // the size of the input alone decides. Exactly 0.1 still belongs to the dead zone on both
    // sides.
    for (const Case& k : {Case{0.1f, false, false}, Case{0.1001f, false, true}, Case{-0.1f, true, false},
                          Case{-0.1001f, true, true}}) {
        Character c = Standing(x += 3.0f, k.startFacingRight);
        int events = 0;
        c.controller->InputDirectionChanged += [&](BasicAnimation*, InputDirectionEventArgs* e) {
            // Adds 1 only for a horizontal event whose sign matches the input; an event with the
            // wrong direction leaves the count short and fails the case.
            events += e->IsHorizontal && e->IsPositive == (k.input > 0.0f);
        };
        c.controller->Input().x = k.input;
        Step();
        EXPECT_EQ(c.controller->UpdateFacingFromInput(true), k.turns) << k.input;
        // The inequality works as an exclusive or: a turn flips the starting side. Starting left
        // with 0.1001 gives true != false, so facing right; starting right with -0.1 gives false
        // != true, so still right.
        EXPECT_EQ(c.controller->IsFacingRight(), k.turns != k.startFacingRight) << k.input;
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kTurnParameter), k.turns) << k.input;
        EXPECT_EQ(events, k.turns ? 1 : 0) << k.input;
    }
}

TEST_F(CharacterAnimBaseTest, TheTurnLockOfAnAIKeepsTheFacing) {
    Character c = Standing();
    c.controller->set_TurnLockDuration(0.5f);
    c.controller->Input().ai = true;
    c.controller->Input().x = -1.0f;
    c.controller->StartTurnLockForAI();
    Step(24);  // 0.4 s
    EXPECT_FALSE(c.controller->UpdateFacingFromInput(false));
    EXPECT_TRUE(c.controller->IsFacingRight());
    // 24 + 7 frames are 31/60 s, about 0.517 s and just past the lock of 0.5 s. The call below
    // still reports a turn, so stepping alone has not turned the character.
    Step(7);
    EXPECT_TRUE(c.controller->UpdateFacingFromInput(false));
    EXPECT_FALSE(c.controller->IsFacingRight());
}

TEST_F(CharacterAnimBaseTest, ABlockingScreenEdgeCutsTheInputAndTheMoveValueOnItsSide) {
    Character c = Standing();
    Character other = Standing(3.0f);
    ScriptedSource& in = c.controller->Input();
    // The right edge blocks this character; arguments naming the other character are not ours.
    c.controller->OnScreenEdgeArgs(ScreenEdgeEventArgs(c.go, true, false, Vector2(1, 0), Vector2(1, 0)));
    // These arguments carry no block. Had they been taken for this character's own, they would
    // have replaced the right-hand block and let the input of 1 through.
    c.controller->OnScreenEdgeArgs(ScreenEdgeEventArgs(other.go, false, false, Vector2(), Vector2()));
    in.x = 1.0f;
    c.controller->set_MoveValue(0.8f);
    Step();
    EXPECT_EQ(c.controller->get_InputX(), 0.0f);
    EXPECT_EQ(c.controller->get_MoveValue(), 0.0f);
    in.x = -1.0f;
    Step();
    // The block is one-sided: input away from the edge passes at full strength, and the move value
    // follows it below zero.
    EXPECT_EQ(c.controller->get_InputX(), -1.0f);
    EXPECT_LT(c.controller->get_MoveValue(), 0.0f);

    // A framing camera on the active avatar that knows no edge for the character clears them.
    Ref<GameObject> rig = GameObject::Create("Camera rig");
    rig->AddComponent<PairFramingCamera>();
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    in.x = 1.0f;
    Step();
    EXPECT_FALSE(c.controller->ScreenEdges().edgeBlockX);
    EXPECT_EQ(c.controller->get_InputX(), 1.0f);
}

TEST_F(CharacterAnimBaseTest, PushingIntoAnEdgeRaisesTheEdgePushOnlyAfterTheDelayOnTheGroundForAPlayer) {
    struct Case {
        bool airborne;
        bool ai;
        bool pushes;
    };
    float x = -6.0f;
    // The first case meets all conditions; the other two each break one, being airborne or being
    // driven by an AI.
    for (const Case& k : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        Character c = Standing(x += 3.0f, true, [](TestCharacter& t) { t.ScreenEdges().edgePushEnabled = true; });
        c.controller->airborneFlag = k.airborne;
        c.controller->Input().ai = k.ai;
        c.controller->Input().x = 1.0f;
        c.controller->OnScreenEdgeArgs(ScreenEdgeEventArgs(c.go, true, false, Vector2(1, 0), Vector2(1, 0)));
        Step(54);  // 0.9 s
        EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kEdgePushParameter));
        // 54 + 12 frames are 1.1 s, so the two checks place the delay between 0.9 s and 1.1 s.
        Step(12);
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kEdgePushParameter), k.pushes) << k.airborne << k.ai;
    }
}

// ---- the ground drive --------------------------------------------------------------------

TEST_F(CharacterAnimBaseTest, TheDriveWantsTheSlideShareOfTheBlendedSpeed) {
    struct Case {
        float slide;
        bool activeMode;
        float wanted;
    };
    float x = -6.0f;
    // -0.5 with a move of 1.0: 0.5 x 0.65 (the blend's upper bound) x 3.0 = 0.975.
    for (const Case& k : {Case{-0.05f, false, 0.0f}, Case{-0.5f, false, 0.975f}, Case{-0.5f, true, 0.975f}}) {
        Character c = Standing(x += 3.0f);
        c.controller->Input().x = 1.0f;
        c.controller->set_MoveValue(1.0f);
        c.controller->SlideDrive().driveMode = 0;
        c.animator->SetFloat(CharacterAnimBase::kSlideParameter, k.slide);
        if (k.activeMode) c.motor->SetActiveMode(true);
        const float x0 = c.Position().x;
        Step();
        // The speed starts at 0 and approaches the wanted one by the share kDt x forwardSpeedRate
        // per frame, so a single frame gives just the first part of it. A slide of -0.05 wants 0
        // and the speed stays there.
        const float speed = Mathf::Lerp(0.0f, k.wanted, motortest::kDt * c.controller->SlideDrive().forwardSpeedRate);
        EXPECT_NEAR(c.controller->SlideDrive().forwardSpeed, speed, 1e-6f) << k.slide;
        const float step = speed * motortest::kDt;
        // In active mode the drive moves the transform itself and leaves the offset alone.
        EXPECT_NEAR(c.controller->get_ExternalOffset().x, k.activeMode ? 0.0f : step, 1e-7f) << k.slide;
        // The whole step is visible after the same frame, whereas an offset would still be waiting
        // for the next fixed step.
        if (k.activeMode) EXPECT_NEAR(c.Position().x, x0 + step, 1e-6f);
    }
}
