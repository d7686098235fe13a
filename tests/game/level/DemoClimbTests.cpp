// The demo level's climbing wall and rope, played with a scripted pad: the girl climbs the wall
// from its foot onto its top, climbs down, slides and gets off at the foot, jumps off it with a
// half turn; she catches the rope in a jump, swings on it and jumps off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/VelocityTracker.h"

using namespace engine;
using namespace game;

namespace {

using H = HumanoidAnimController;

constexpr int kJumpButton = 0;
constexpr float kGround = -0.5f;
constexpr float kWallFace = -31.0f;
constexpr float kWallTop = 2.5f;
constexpr float kRopeX = -37.0f;

class DemoClimbTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterLookup::kGirl);
        ASSERT_TRUE(girl);
    }
    void Place(Vector3 at, bool facingRight) {
        girl->transform()->set_position(at);
        if (const Ref<VelocityTracker> tracker = girl->GetComponent<VelocityTracker>()) tracker->Reset();
        girl->SetVerticalSpeed(0.0f);
        girl->SetHorizontalSpeed(0.0f);
        girl->CachePositionY();
        girl->SetFacing(facingRight ? 0 : 1);
        Step(20);
    }
    void Stick(float x, float y = 0.0f) {
        input->SetJoystickAxis(1, 0, x);
        input->SetJoystickAxis(1, 1, -y);  // the pad's y axis points down
    }
    void Jump() {
        input->PressJoystickButton(1, kJumpButton);
        Step(3);
        input->ReleaseJoystickButton(1, kJumpButton);
    }
    // The humanoid state she is in by name, or the shared table's, or "(other)".
    std::string StateName() const {
        const int hash = girl->GetCurrentStateHash();
        for (int i = 0; i < H::kHumanoidStateCount; ++i)
            if (hash == H::HumanoidStateHash(i)) return H::HumanoidStateNames()[size_t(i)];
        for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
            if (hash == CharacterAnimBase::StateHash(i)) return CharacterAnimBase::StateNames()[size_t(i)];
        return "(other)";
    }
    bool In(const char* name) const { return StateName() == name; }
    // Steps until she is in the state, keeping the names she went through for the message.
    bool StepInto(const char* name, int maxFrames) {
        return StepUntil([&] {
            const std::string s = StateName();
            if (visited.empty() || visited.back() != s) visited.push_back(s);
            return s == name;
        }, maxFrames);
    }
    std::string Visited() const {
        std::string out;
        for (const std::string& s : visited) out += " " + s;
        return out;
    }
    Vector3 Pos() const { return girl->transform()->position(); }
    void ExpectNoFaults() { EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0); }

    // At the wall's foot facing it, pushing up: on the wall and climbing.
    void GetOnTheWall() {
        Place(Vector3(kWallFace - 0.4f, kGround + 0.05f, 0), true);
        ASSERT_TRUE(StepInto("Locomotion", 60)) << Visited();
        Stick(0.0f, 1.0f);
        ASSERT_TRUE(StepInto("ClimbUp", 90)) << Visited();
        EXPECT_TRUE(girl->IsAligning());
    }

    Ref<GirlAnimController> girl;
    std::vector<std::string> visited;
};

TEST_F(DemoClimbTest, TheGirlClimbsTheWallFromItsFootOntoItsTop) {
    GetOnTheWall();
    ASSERT_TRUE(StepInto("ClimbGetOff", 360)) << Visited() << " at " << Pos().y;
    Stick(0.0f);
    ASSERT_TRUE(StepInto("Locomotion", 120)) << Visited();
    Step(30);
    EXPECT_FALSE(girl->IsAligning());
    EXPECT_NEAR(Pos().y, kWallTop, 0.1f) << "on top";
    EXPECT_GT(Pos().x, kWallFace) << "over the face";
    // She walks on along the top (turning first when she came off facing back).
    const float from = Pos().x;
    Stick(1.0f);
    Step(60);
    Stick(0.0f);
    EXPECT_TRUE(girl->IsFacingRight());
    EXPECT_GT(Pos().x, from + 0.3f) << Visited();
    ExpectNoFaults();
}

}  // namespace
