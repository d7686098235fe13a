// The demo level played through on the shared character states with a scripted pad: the girl
// jumps (a held jump rises higher than a tapped one), jumps into the wide gap and, the fall
// being long, drops and gets up, jumps out, walks up the ramp tilted along it, turns on the spot
// at the top and slides down the ramp's slide zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

using namespace engine;
using game::CharacterAnimBase;

namespace {

constexpr int kJumpButton = 0;
constexpr float kGroundTop = -0.5f;
constexpr float kGapLeft = 3.5f;
constexpr float kRampFoot = 6.0f;
constexpr float kRampTop = 8.0f;

class DemoSharedStatesTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        ASSERT_TRUE(girl);
    }
    int State() const {
        for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
            if (girl->GetCurrentStateHash() == CharacterAnimBase::StateHash(i)) return i;
        return -1;
    }
    Vector3 Feet() const { return girl->transform()->position(); }
    // Steps until `done`, noting each state visited once per visit (and the highest feet).
    bool Run(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
            if (visited.empty() || visited.back() != State()) visited.push_back(State());
            top = std::max(top, Feet().y);
        }
        return done();
    }
    std::string Visited() const {
        std::string s;
        for (const int v : visited) s += std::to_string(v) + " ";
        return s;
    }
    // A jump standing still: the button held for `hold` frames. Answers the height gained.
    float JumpOnTheSpot(int hold) {
        const float ground = Feet().y;
        top = ground;
        input->PressJoystickButton(1, kJumpButton);
        int frames = 0;
        Run([&] { return ++frames > hold; }, hold + 1);
        input->ReleaseJoystickButton(1, kJumpButton);
        EXPECT_TRUE(Run([&] { return State() == 0 && Feet().y < ground + 0.01f; }, 120)) << Visited();
        Step(10);
        return top - ground;
    }

    Ref<game::GirlAnimController> girl;
    std::vector<int> visited;
    float top = 0.0f;
};

}  // namespace

TEST_F(DemoSharedStatesTest, TheGirlJumpsDropsGetsUpClimbsTheRampTurnsAndSlidesDown) {
    // Put her between the step and the gap, facing the gap.
    girl->transform()->set_position(Vector3(1.0f, kGroundTop + 0.03f, 0));
    girl->SampleTracker();
    Step(20);
    ASSERT_EQ(State(), 0);

    // Held, the jump rises higher than tapped.
    const float held = JumpOnTheSpot(30);
    const float tapped = JumpOnTheSpot(2);
    EXPECT_GT(held, 0.35f);
    EXPECT_LT(tapped, held - 0.1f);

    // A held running jump into the gap falls far enough for a drop and a recovery.
    visited.clear();
    input->SetJoystickAxis(1, 0, 1.0f);
    ASSERT_TRUE(Run([&] { return Feet().x > kGapLeft - 0.3f; }, 200));
    input->PressJoystickButton(1, kJumpButton);
    ASSERT_TRUE(Run([&] { return State() == 23; }, 120)) << Visited() << " at " << Feet().x << ", " << Feet().y;
    input->ReleaseJoystickButton(1, kJumpButton);
    input->SetJoystickAxis(1, 0, 0.0f);
    ASSERT_TRUE(Run([&] { return State() == 0; }, 60)) << Visited();
    const std::vector<int> intoTheGap{0, 4, 5, 22, 23, 0};
    EXPECT_TRUE(std::search(visited.begin(), visited.end(), intoTheGap.begin(), intoTheGap.end()) != visited.end())
        << Visited();
    EXPECT_LT(Feet().y, kGroundTop - 0.3f);  // on the gap's floor
    EXPECT_GT(Feet().x, kGapLeft);

    // Out of the gap with a running jump, and up the ramp, tilted along it.
    input->SetJoystickAxis(1, 0, 1.0f);
    ASSERT_TRUE(Run([&] { return Feet().x > kRampFoot - 0.9f; }, 200));
    input->PressJoystickButton(1, kJumpButton);
    Step(20);
    input->ReleaseJoystickButton(1, kJumpButton);
    float tilt = 0.0f;
    ASSERT_TRUE(Run(
        [&] {
            if (Feet().x > kRampFoot + 0.5f && Feet().x < kRampTop - 0.5f)
                tilt = std::max(tilt, girl->transform()->forward().y);
            return Feet().x > kRampTop + 0.5f;
        },
        300))
        << Visited() << " at " << Feet().x << ", " << Feet().y;
    EXPECT_GT(tilt, 0.15f);  // her body leans up the slope
    input->SetJoystickAxis(1, 0, 0.0f);
    Step(30);
    EXPECT_NEAR(girl->transform()->forward().y, 0.0f, 0.02f);  // level again on the ledge
    EXPECT_NEAR(Feet().y, 0.5f, 0.05f);

    // Back the other way: a half turn on the spot first.
    visited.clear();
    const float turnedAt = Feet().x;
    input->SetJoystickAxis(1, 0, -1.0f);
    ASSERT_TRUE(Run([&] { return State() == 2; }, 10)) << Visited();
    ASSERT_TRUE(Run([&] { return State() == 0; }, 60)) << Visited();
    EXPECT_NEAR(girl->transform()->forward().x, -1.0f, 0.02f);
    EXPECT_LT(std::abs(Feet().x - turnedAt), 0.2f);

    // Facing down the ramp, its slide zone takes her down to its foot.
    float slideSpeed = 0.0f;
    ASSERT_TRUE(Run(
        [&] {
            if (State() == 8) slideSpeed = std::max(slideSpeed, girl->SlideDrive().slideCurrentSpeed);
            return Feet().x < kRampFoot + 0.3f;
        },
        300))
        << Visited();
    EXPECT_TRUE(std::find(visited.begin(), visited.end(), 8) != visited.end()) << Visited();
    EXPECT_GT(slideSpeed, 2.0f);
    input->SetJoystickAxis(1, 0, 0.0f);
    ASSERT_TRUE(Run([&] { return State() == 0; }, 60)) << Visited();

    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << testsupport::LoggedText(LogType::Warning);
}
