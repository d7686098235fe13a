/*
 * Drives IdleSequence frame by frame through waiting, the in curve, the hold and the out curve,
 * reading its state, the blend value on the avatar's child and whether the girl's performer is
 * enabled. SetUp builds the player, the keyboard, the characters and the avatar before it
 * activates the sequence, which depends on them. Time moves only in fixed steps, so delays are
 * written as frame counts: 24 frames make three seconds. The later tests break the run off with
 * input, a change of character, a connected pad or disabling, and check that blend and performer
 * are reset with the state.
 */
#include "game/presentation/cinematics/IdleSequence.h"

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/CharacterId.h"
#include "game/core/GameManager.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"

namespace {

using namespace game;
using engine::ScriptedInput;

// One local player playing the girl, the avatar's blend target and the sequence: in over 0.5 s
// (0 to 1), a hold at 0.8, out over 0.5 s (1 to 0). Frames are an eighth of a second.
class IdleSequenceTest : public gametest::PlatformTest {
protected:
    // An eighth has an exact binary value, so 24 steps add up to exactly 3.0; a step such as 0.1
    // would drift and could move a change of state by a frame.
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        PlatformTest::SetUp();
        input = &ScriptedInput::Install();
        MakeRoot();
        LocalPlayerManager::get_Instance()->AddPlayer(1);
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        manager->set_StateDirect(PlayState::Playing);
        // The keyboard joins as the one controller (a typing key went down).
        input->Press(KeyCode::Space);
        // The key has to be down during a frame and still be down when the keyboard is detected,
        // hence the release only afterwards.
        Step(1, kFrame);
        ASSERT_TRUE(InputWrapper::get_InputManager()->DetectKeyboard());
        input->Release(KeyCode::Space);
        girl = gametest::MakeGirlObject();
        performer = girl->AddComponent<IdlePerformer>();
        manager->SetCharacter(CharacterId::Girl, girl);
        fox = GameObject::Create("Fox");
        fox->AddComponent<IdlePerformer>();
        manager->SetCharacter(CharacterId::Fox, fox);

        const Ref<GameObject> avatar = GameObject::Create("Avatar");
        PlayerAvatarManager::Get()->SetMainAvatar(avatar->AddComponent<PlayerAvatar>());
        const Ref<GameObject> child = GameObject::Create("Blend");
        child->transform()->SetParent(avatar->transform(), false);
        blend = child->AddComponent<IdleBlendTarget>();

        const Ref<GameObject> go = GameObject::Create("Idle");
        // Inactive while the curves are assigned, so the sequence cannot start without them.
        go->SetActive(false);
        idle = go->AddComponent<IdleSequence>();
        idle->InCurve = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
        idle->HoldCurve = AnimationCurve::Constant(0.0f, 1.0f, 0.8f);
        idle->OutCurve = AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
        go->SetActive(true);
        Frames(1);  // its start: waiting, the timer from now
    }
    void Frames(int n) { Step(n, kFrame); }
    // A key held over two frames.
    void Touch() {
        input->Press(KeyCode::Space);
        // The release that follows takes no frame of its own; it is seen in the next frame the
        // test runs.
        Frames(2);
        input->Release(KeyCode::Space);
    }
    // Past the delay and the in curve.
    void ReachHold() {
        // 24 frames for the wait, 4 for the half-second in curve and one more to take the first
        // value of the hold curve. It counts from a fresh wait. A failed assertion here leaves
        // only this helper, and the calling test goes on.
        Frames(24 + 5);
        ASSERT_EQ(idle->get_State(), IdleSequence::Hold);
    }

    ScriptedInput* input = nullptr;
    Ref<GameManager> manager;
    Ref<GameObject> girl, fox;
    Ref<IdlePerformer> performer;
    Ref<IdleBlendTarget> blend;
    Ref<IdleSequence> idle;
};

TEST_F(IdleSequenceTest, TheInCurveStartsAfterThreeSecondsWithoutInput) {
    // 23 * 0.125 = 2.875 s, one frame short of the delay.
    Frames(23);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting) << "2.875 s";
    EXPECT_FALSE(performer->enabled());
    Frames(1);
    EXPECT_EQ(idle->get_State(), IdleSequence::In) << "3.0 s";
    EXPECT_TRUE(performer->enabled());
    EXPECT_FLOAT_EQ(blend->Blend, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(blend->Blend, 0.5f) << "the in curve at 0.25 s";
    Frames(2);
    EXPECT_EQ(idle->get_State(), IdleSequence::Hold);
    EXPECT_FLOAT_EQ(blend->Blend, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(blend->Blend, 0.8f) << "the hold curve";
}

TEST_F(IdleSequenceTest, InputWhileWaitingRestartsTheWait) {
    // Sixteen frames are 2 s. Neither stretch reaches three seconds alone, so the performance
    // would begin only if the time before the touch still counted.
    Frames(16);
    Touch();
    Frames(16);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting) << "3 s since start, 2.25 s since the touch";
}

TEST_F(IdleSequenceTest, ATouchInTheHoldPlaysTheOutCurveAndASecondOneChangesNothing) {
    ReachHold();
    // Pressed directly and not through Touch, so the key stays down while the out curve runs.
    input->Press(KeyCode::Space);
    Frames(2);
    EXPECT_EQ(idle->get_State(), IdleSequence::Out);
    EXPECT_TRUE(performer->enabled()) << "the performance winds down";
    const float started = blend->Blend;
    EXPECT_LE(started, 1.0f);
    Frames(1);  // the key is still down: no new start of the out curve
    EXPECT_EQ(idle->get_State(), IdleSequence::Out);
    EXPECT_LT(blend->Blend, started);
    input->Release(KeyCode::Space);
    // The out curve lasts four frames and has already begun, so four more carry it past its end,
    // where its last value of 0 remains on the target.
    Frames(4);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting);
    EXPECT_FLOAT_EQ(blend->Blend, 0.0f);
    EXPECT_FALSE(performer->enabled());
}

TEST_F(IdleSequenceTest, SwitchingCharactersDuringTheOutCurveResetsAtOnce) {
    ReachHold();
    Touch();
    ASSERT_EQ(idle->get_State(), IdleSequence::Out);
    manager->SetActiveCharacter(CharacterId::Fox);
    // One frame is less than the rest of the out curve, so reaching the waiting state here means
    // it was cut off. The performer checked is the girl's, although the fox is now active: the one
    // that was started has to be switched off.
    Frames(1);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting);
    EXPECT_FLOAT_EQ(blend->Blend, 0.0f);
    EXPECT_FALSE(performer->enabled());
}

TEST_F(IdleSequenceTest, AConnectedControllerHoldsItWaiting) {
    ReachHold();
    input->ConnectJoystick(1, "Pad One");
    // Nine frames are 1.125 s, enough to include one of those counts.
    Frames(9);  // the input manager counts the joysticks once a second
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting);
    EXPECT_FLOAT_EQ(blend->Blend, 0.0f);
    EXPECT_FALSE(performer->enabled());
    // Five seconds, well past the three-second delay.
    Frames(40);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting) << "no performance while a pad is connected";
}

TEST_F(IdleSequenceTest, NothingHappensWithTwoLocalPlayersAndAStopStartsAgainFromWaiting) {
    LocalPlayerManager::get_Instance()->AddPlayer(2);
    // With one player this would be long enough to start the performance.
    Frames(40);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting);
    LocalPlayerManager::get_Instance()->RemovePlayerAt(1);

    ReachHold();
    idle->set_enabled(false);
    // Checked without a frame in between: disabling resets the state, blend and performer at once,
    // while enabling takes a frame to reach the waiting state.
    EXPECT_EQ(idle->get_State(), IdleSequence::Stopped);
    EXPECT_FLOAT_EQ(blend->Blend, 0.0f);
    EXPECT_FALSE(performer->enabled());
    idle->set_enabled(true);
    Frames(1);
    EXPECT_EQ(idle->get_State(), IdleSequence::Waiting);
}

}  // namespace
