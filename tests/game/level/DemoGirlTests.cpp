// The demo level's girl under player 1's pad, on the glide field far east: she stands, walks,
// turns, jumps and lands; walking off the raised ledge she drops and lands hard; a jump in the
// air glides her down.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoLevelSupport.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/core/VelocityTracker.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "demo/DemoKnockdown.h"

using namespace engine;
using game::CharacterAnimBase;
using game::GirlAnimController;

namespace {

constexpr int kJumpButton = 0;
constexpr float kFieldTop = -0.5f;
constexpr float kLedgeTop = 2.3f;
constexpr float kLedgeRight = 45.5f;

class DemoGirlTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        // One character walks off on its own here, away from the other.
        LetThePairPart();
        girl = game::CharacterLookup::GetCharacterComponent<GirlAnimController>(game::CharacterId::Girl);
        ASSERT_TRUE(girl);
    }
    void Place(float x, float top) {
        girl->transform()->set_position(Vector3(x, top + 0.05f, 0));
        if (const Ref<game::VelocityTracker> tracker = girl->GetComponent<game::VelocityTracker>()) tracker->Reset();
        girl->SetVerticalSpeed(0.0f);
        girl->SetHorizontalSpeed(0.0f);
        girl->CachePositionY();
        girl->SetFacing(0);
        Step(30);
    }
    bool InBase(int k) const { return girl->GetCurrentStateHash() == CharacterAnimBase::StateHash(k); }
    bool InGirl(int k) const { return girl->GetCurrentStateHash() == GirlAnimController::StateHash(k); }
    Vector3 Feet() const { return girl->transform()->position(); }
    void Stick(float x) { input->SetJoystickAxis(1, 0, x); }
    void Jump(bool down) {
        if (down) input->PressJoystickButton(1, kJumpButton);
        else input->ReleaseJoystickButton(1, kJumpButton);
    }
    void ExpectNoFaults() { EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0); }
    bool KnockedDown() const {
        const Ref<game::DemoKnockdown> k = girl->GetComponent<game::DemoKnockdown>();
        return k && k->get_IsDown();
    }

    Ref<GirlAnimController> girl;
};

}  // namespace

TEST_F(DemoGirlTest, SheStandsWalksTurnsJumpsAndLandsUnderPlayerOne) {
    Place(50.0f, kFieldTop);
    EXPECT_TRUE(InBase(0));
    ASSERT_NE(girl->get_InputProvider(), nullptr);
    EXPECT_FALSE(girl->get_InputProvider()->IsAIControlled());
    const float start = Feet().x;
    Step(30);
    EXPECT_NEAR(Feet().x, start, 0.02f);  // she stands
    Stick(1.0f);
    Step(60);
    EXPECT_GT(Feet().x, start + 0.5f);  // she walks
    Stick(-1.0f);
    ASSERT_TRUE(StepUntil([&] { return InBase(2) || InBase(3); }, 30));  // she turns
    ASSERT_TRUE(StepUntil([&] { return !girl->IsFacingRight() && InBase(0); }, 90));
    const float turnedAt = Feet().x;
    Step(40);
    EXPECT_LT(Feet().x, turnedAt - 0.3f);
    Stick(0.0f);
    Step(20);
    Jump(true);
    ASSERT_TRUE(StepUntil([&] { return InBase(4); }, 10));
    float top = Feet().y;
    ASSERT_TRUE(StepUntil([&] {
        top = std::max(top, Feet().y);
        return InBase(6);
    }, 120));
    Jump(false);
    EXPECT_GT(top, kFieldTop + 0.3f);
    ASSERT_TRUE(StepUntil([&] { return InBase(0); }, 60));
    EXPECT_NEAR(Feet().y, kFieldTop, 0.05f);
    ExpectNoFaults();
}

TEST_F(DemoGirlTest, WalkingOffTheLedgeSheDropsAndLandsHard) {
    Place(44.0f, kLedgeTop);
    Stick(1.0f);
    ASSERT_TRUE(StepUntil([&] { return Feet().x > kLedgeRight + 0.3f; }, 200));
    Stick(0.0f);
    bool dropped = false;
    ASSERT_TRUE(StepUntil([&] {
        dropped |= InBase(22);
        return InGirl(22);
    }, 200));
    EXPECT_TRUE(dropped);
    EXPECT_NEAR(Feet().y, kFieldTop, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return InBase(0); }, 120));
    EXPECT_FALSE(KnockedDown());
    EXPECT_FLOAT_EQ(girl->GetFloat(GirlAnimController::kHardLandingParameter), 0.0f);
    ExpectNoFaults();
}

TEST_F(DemoGirlTest, AJumpInTheAirGlidesHerDownFromTheLedge) {
    Place(44.0f, kLedgeTop);
    Stick(1.0f);
    ASSERT_TRUE(StepUntil([&] { return InBase(5); }, 200));
    const float offAt = Feet().x;
    Jump(true);
    Step();
    Jump(false);
    ASSERT_TRUE(StepUntil([&] { return InGirl(15); }, 20));
    // Steered on for a second, then let go: she drifts down onto the field.
    Step(60);
    Stick(0.0f);
    bool glided = false;
    int airFrames = 60;
    ASSERT_TRUE(StepUntil([&] {
        glided |= girl->get_GlideMode();
        ++airFrames;
        return InGirl(16);
    }, 600)) << "at " << Feet().x << ", " << Feet().y;
    EXPECT_TRUE(glided);
    EXPECT_FALSE(girl->get_GlideMode());
    // Slower than the drop (a free fall from the ledge lasts under 0.8 s) and beyond the ledge.
    EXPECT_GT(airFrames, 90);
    EXPECT_GT(Feet().x, offAt + 1.0f);
    ASSERT_TRUE(StepUntil([&] { return InBase(0); }, 120));
    Stick(0.0f);
    EXPECT_NEAR(Feet().y, kFieldTop, 0.1f);
    EXPECT_FALSE(KnockedDown());
    ExpectNoFaults();
}

TEST_F(DemoGirlTest, StandingStillSheRestsInHerIdleAndWhateverIsAskedOfHerTakesHerBack) {
    Place(50.0f, kFieldTop);
    ASSERT_TRUE(InBase(0));
    // Her rest delay without input: her walk gives way to her idle, not before.
    const int restFrames = int(girl->restDelay * 50.0f);
    Step(restFrames - 40);
    EXPECT_TRUE(InBase(0)) << "not yet rested";
    ASSERT_TRUE(StepUntil([&] { return InBase(1); }, 60));
    EXPECT_TRUE(girl->IsInLocomotionState()) << "standing idle counts as standing ready";
    // The stick: back into the walk, and she walks.
    const float start = Feet().x;
    Stick(1.0f);
    ASSERT_TRUE(StepUntil([&] { return InBase(0); }, 15));
    Step(40);
    EXPECT_GT(Feet().x, start + 0.3f);
    // Resting again, a jump is taken from the idle.
    Stick(0.0f);
    ASSERT_TRUE(StepUntil([&] { return InBase(1); }, restFrames + 150)) << "her walk's move dies away first";
    Jump(true);
    ASSERT_TRUE(StepUntil([&] { return InBase(4); }, 10));
    Jump(false);
    ASSERT_TRUE(StepUntil([&] { return InBase(0); }, 120)) << "landing, she walks again";
    ExpectNoFaults();
}
