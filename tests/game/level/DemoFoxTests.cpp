// The demo's fox played with a scripted pad, player 1 switched to it: it walks, jumps, leaps up
// the yard's ledge and climbs onto it, hangs on the yard's hang point and pushes off, and rests
// when idle.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/BaseAI.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/fox/FoxSharedStates.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

using namespace engine;
using game::FoxAnimController;
using game::FoxNames;

namespace {

// Plays the demo level's fox through a scripted pad and checks it against fixed heights and
// positions in the yard. The fixture loads the level, joins the pad and switches player 1 to the
// fox; the tests then write stick and button values, step the game and read back the fox's state
// hash and feet position. Waiting is done with StepUntil and a frame limit, so a state that never
// comes fails the test instead of hanging it. The stick and button keep their last value until it
// is written again, which is why the tests return them to neutral.
constexpr int kJumpButton = 0;
constexpr float kYardTop = -0.5f;
constexpr float kLedgeTop = 1.0f;
constexpr float kLedgeFace = -21.5f;

class DemoFoxTest : public demotest::DemoLevelTest {
protected:
    // The level has to be loaded before the pad joins and the switch is made, since both the
    // manager and the fox are looked up in it. A fatal failure here keeps the test body from
    // running, so the tests use the fox without checking it again.
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        // One character walks off on its own here, away from the other.
        LetThePairPart();
        game::GameManager* manager = game::GameManager::get_ExistingInstance();
        ASSERT_NE(manager, nullptr);
        manager->SwitchCharacter(true);
        Step(5);
        fox = game::CharacterLookup::GetCharacterComponent<FoxAnimController>(game::CharacterId::Fox);
        ASSERT_TRUE(fox);
        ASSERT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Fox);
    }
    // Matches the current state against a fox state, a base state or either one; a negative index
    // leaves that side out. So In(2) asks for fox state 2 alone, and In(-1, 5) for base state 5
    // alone.
    bool In(int fox_, int base = -1) const {
        const int h = fox->GetCurrentStateHash();
        return (fox_ >= 0 && h == FoxAnimController::FoxHash(fox_)) || (base >= 0 && h == game::CharacterAnimBase::StateHash(base));
    }
    // Into the yard, standing at x facing -x.
    void PlaceInYard(float x) {
        // Motor and transform are given the same point, 0.03 above the yard's top, so the two
        // agree before the next step and the fox starts clear of the floor.
        fox->get_Motor()->SetPosition(Vector3(x, kYardTop + 0.03f, 0));
        fox->transform()->set_position(Vector3(x, kYardTop + 0.03f, 0));
        // Two frames of stick turn the fox toward -x; the 40 neutral frames after them let it come
        // down and settle, so it may end slightly off the x asked for.
        input->SetJoystickAxis(1, 0, -1.0f);
        Step(2);
        input->SetJoystickAxis(1, 0, 0.0f);
        Step(40);
    }
    Vector3 Feet() const { return fox->transform()->position(); }
    // Turns the state hash into a readable number for the trail: base states keep their index, fox
    // states get 100 added, and -1 means neither table has it. Fox state 2 thus reads as 102.
    int State() const {
        for (int i = 0; i < game::CharacterAnimBase::kStateHashCount; ++i)
            if (fox->GetCurrentStateHash() == game::CharacterAnimBase::StateHash(i)) return i;
        for (int i = 0; i < FoxNames::kFoxHashCount; ++i)
            if (fox->GetCurrentStateHash() == FoxAnimController::FoxHash(i)) return 100 + i;
        return -1;
    }

    Ref<FoxAnimController> fox;
};

}  // namespace

TEST_F(DemoFoxTest, Player1WalksAndJumpsTheFox) {
    const Vector3 start = Feet();
    input->SetJoystickAxis(1, 0, -1.0f);
    Step(60);
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_LT(Feet().x, start.x - 0.3f);
    Step(30);
    const float ground = Feet().y;
    EXPECT_NEAR(ground, -0.5f, 0.05f);
    input->PressJoystickButton(1, kJumpButton);
    float top = ground;
    // The peak is tracked in this wait and in the next one, because the highest point may fall in
    // either. The button stays down until base state 5 is seen.
    ASSERT_TRUE(StepUntil([&] {
        top = std::max(top, Feet().y);
        return In(-1, 5);
    }, 60));
    input->ReleaseJoystickButton(1, kJumpButton);
    // Landing needs both base state 0 and feet within 0.02 of the starting height, so neither a
    // state change in the air nor a low pass alone counts.
    EXPECT_TRUE(StepUntil([&] {
        top = std::max(top, Feet().y);
        return In(-1, 0) && Feet().y < ground + 0.02f;
    }, 180));
    EXPECT_GT(top, ground + 0.2f);
}

TEST_F(DemoFoxTest, TheFoxLeapsUpTheYardLedgeAndClimbsOntoIt) {
    // Starts 0.65 in front of the ledge's face at -21.5, near enough for the jump to reach it.
    PlaceInYard(-20.85f);
    ASSERT_NEAR(Feet().y, kYardTop, 0.05f);
    // A held jump toward the ledge's face, met on the way down from the top.
    input->SetJoystickAxis(1, 0, -1.0f);
    Step(6);
    input->PressJoystickButton(1, kJumpButton);
    std::string trail;
    // The condition also records one trail entry per check, so a failed wait can print the states
    // and positions that led up to it. The trail stops growing at about 4000 characters.
    ASSERT_TRUE(StepUntil([&] {
        char line[96];
        std::snprintf(line, sizeof line, "%d:%.2f,%.2f ", State(), Feet().x, Feet().y);
        if (trail.size() < 4000) trail += line;
        return In(2);
    }, 90)) << "no leap: " << trail;
    input->ReleaseJoystickButton(1, kJumpButton);
    EXPECT_TRUE(fox->get_LeapActive());
    trail.clear();
    auto note = [&] {
        char line[96];
        std::snprintf(line, sizeof line, "%d:%.2f,%.2f ", State(), Feet().x, Feet().y);
        if (trail.size() < 6000) trail += line;
    };
    ASSERT_TRUE(StepUntil([&] { note(); return In(0); }, 150)) << "no climb-up";
    input->SetJoystickAxis(1, 0, 0.0f);
    ASSERT_TRUE(StepUntil([&] { note(); return In(-1, 0); }, 120));
    // The trace copies its text when it is made, so it has to come after the waits that fill the
    // trail.
    SCOPED_TRACE(trail);
    Step(40);
    // Both checks are needed: the height puts the fox at the ledge's top, and x beyond the face
    // shows it is over the ledge and not beside it.
    EXPECT_NEAR(Feet().y, kLedgeTop, 0.1f);
    EXPECT_LT(Feet().x, kLedgeFace);
}

TEST_F(DemoFoxTest, TheFoxHangsOnTheYardHangPointAndPushesOff) {
    PlaceInYard(-15.8f);
    input->SetJoystickAxis(1, 0, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return In(-1, 17); }, 120)) << "no hang; at " << Feet().x;
    input->SetJoystickAxis(1, 0, 0.0f);
    Step(20);
    EXPECT_NEAR(Feet().x, -17.0f, 0.05f);
    EXPECT_NEAR(Feet().y, 0.9f, 0.05f);
    EXPECT_TRUE(fox->GetBool(FoxNames::kTriggerHang));
    // Pushed away from its facing (-x): it jumps off toward +x.
    input->SetJoystickAxis(1, 0, 1.0f);
    // Either of two base states counts as the push-off. The position check that follows asks for
    // more than 0.2 of travel from the hang at -17 toward +x.
    EXPECT_TRUE(StepUntil([&] { return In(-1, 4) || In(-1, 5); }, 30));
    Step(30);
    EXPECT_GT(Feet().x, -16.8f);
    input->SetJoystickAxis(1, 0, 0.0f);
}

TEST_F(DemoFoxTest, TheFoxRestsWhenIdleAndGetsUpForTheStick) {
    PlaceInYard(-19.0f);
    // The limit is 540 frames, nine seconds at 60 frames a second. The flag must then hold for 60
    // more frames, so a brief flicker doesn't pass as a rest.
    ASSERT_TRUE(StepUntil([&] { return fox->get_FlagA(); }, 60 * 9)) << "no rest";
    Step(60);
    EXPECT_TRUE(fox->get_FlagA());
    input->SetJoystickAxis(1, 0, 1.0f);
    EXPECT_TRUE(StepUntil([&] { return !fox->get_FlagA(); }, 90));
    input->SetJoystickAxis(1, 0, 0.0f);
}

TEST_F(DemoFoxTest, TheArrivalClipRaisesItsEventAndTheAlignmentThenSnapsOntoTheTarget) {
    // The base's footstep, the seven four-legged events and the fox's fourteen.
    EXPECT_EQ(fox->get_CurveEventCount(), 22u);
    PlaceInYard(-19.0f);
    const Ref<GameObject> target = GameObject::Create("Arrival Target");
    // The fox faces -x, so the target lies 1.5 ahead of it. It is set before the state is played,
    // so that the state has something to align to from its first frame.
    target->transform()->set_position(Feet() + Vector3(-1.5f, 0, 0));
    fox->set_TargetObject(target->transform());
    const int arrival = game::FoxSharedHash(31);
    fox->get_Animator()->Play(arrival, 0, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return fox->GetCurrentStateHash() == arrival; }, 5));
    // The clip's arrival curve changes sign halfway through its second.
    Step(20);
    EXPECT_FALSE(fox->get_TargetReached());
    // The contact point is what has to meet the target, so the feet belong at the target's x less
    // the offset. With a target at -20.5 and an offset of -0.4, the goal would be -20.1.
    const float goal = target->transform()->position().x - fox->GetContactPointOffset().x;
    EXPECT_GT(std::fabs(Feet().x - goal), 0.05f) << "still easing toward the target";
    ASSERT_TRUE(StepUntil([&] { return fox->get_TargetReached(); }, 20)) << "no arrival event";
    EXPECT_EQ(fox->GetCurrentStateHash(), arrival);
    // The snap is looked for one step after the event. The tolerance drops from the 0.05 of the
    // easing check to 0.001, which tells a snap from an ease that is merely close. The offset is
    // read again because the pose may have moved on.
    Step();
    EXPECT_NEAR(Feet().x, target->transform()->position().x - fox->GetContactPointOffset().x, 1e-3f);
    EXPECT_TRUE(StepUntil([&] { return In(-1, 0); }, 60));
    EXPECT_FALSE(fox->get_TargetReached()) << "leaving the state clears it";
    fox->set_TargetObject(nullptr);
}

TEST_F(DemoFoxTest, TheSwitchMovesPlayer1BetweenTheGirlAndTheFox) {
    game::GameManager* manager = game::GameManager::get_ExistingInstance();
    // SetUp has just made one switch, so this waits until another is allowed. Since that one went
    // to the fox, this one leads back to the girl.
    ASSERT_TRUE(StepUntil([&] { return manager->get_SwitchingAllowed(); }, 300));
    manager->SwitchCharacter(true);
    Step(5);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Girl);
    input->SetJoystickAxis(1, 0, 1.0f);
    Step(30);
    input->SetJoystickAxis(1, 0, 0.0f);
    // Its companion AI drives the fox now: it walks after the girl.
    EXPECT_TRUE(fox->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(fox->get_CompanionAI()->get_IsActive());
}
