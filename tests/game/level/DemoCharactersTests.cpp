// The demo level played with a scripted pad: the girl walks, jumps onto the kerb and lands;
// the switch button hands the pad to the fox, which does the same while the girl stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

using namespace engine;
using game::CharacterAnimBase;

namespace {

constexpr int kJumpButton = 0;
constexpr int kSwitchButton = 3;
constexpr float kKerbTop = -0.3f;
constexpr float kKerbLeft = -5.0f;
constexpr float kKerbRight = -3.5f;

class DemoCharactersTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        // Both came from their spawn points at the level start.
        girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    static bool In(const Ref<CharacterAnimBase>& c, int hashNumber) {
        return c->GetCurrentStateHash() == CharacterAnimBase::StateHash(hashNumber);
    }
    static Vector3 Feet(const Ref<CharacterAnimBase>& c) { return c->transform()->position(); }

    // Walks the character to the kerb, jumps onto it and stops once it has landed.
    void JumpOntoTheKerb(const Ref<CharacterAnimBase>& c) {
        const float radius = c->get_Motor()->GetCapsuleRadius();
        input->SetJoystickAxis(1, 0, 1.0f);
        ASSERT_TRUE(StepUntil([&] { return Feet(c).x > kKerbLeft - radius - 0.5f; }, 300)) << c->gameObject()->name();
        EXPECT_TRUE(In(c, 0));
        const float groundY = Feet(c).y;
        input->PressJoystickButton(1, kJumpButton);
        ASSERT_TRUE(StepUntil([&] { return In(c, 4); }, 10));
        float top = Feet(c).y;
        bool airborne = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                top = std::max(top, Feet(c).y);
                airborne |= In(c, 5);
                return In(c, 6);
            },
            120));
        input->ReleaseJoystickButton(1, kJumpButton);
        input->SetJoystickAxis(1, 0, 0.0f);
        EXPECT_TRUE(airborne);
        EXPECT_GT(top, kKerbTop + 0.15f);  // a real jump, not a step onto the kerb
        EXPECT_GT(top, groundY + 0.3f);
        ASSERT_TRUE(StepUntil([&] { return In(c, 0); }, 60));
        Step(40);
        EXPECT_NEAR(Feet(c).y, kKerbTop, 0.05f) << c->gameObject()->name();
        EXPECT_GT(Feet(c).x, kKerbLeft);
        EXPECT_LT(Feet(c).x, kKerbRight);
    }

    Ref<game::GirlAnimController> girl;
    Ref<game::FoxAnimController> fox;
};

}  // namespace

TEST_F(DemoCharactersTest, BothWalkJumpOntoTheKerbAndLandWhileTheOtherStands) {
    const Ref<game::GameManager> manager = game::GameManager::get_Instance();
    EXPECT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Girl);
    const Vector3 foxStart = Feet(fox);
    JumpOntoTheKerb(girl);
    EXPECT_NEAR(Feet(fox).x, foxStart.x, 0.01f);

    input->PressJoystickButton(1, kSwitchButton);
    Step();
    input->ReleaseJoystickButton(1, kSwitchButton);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Fox);
    const Vector3 girlOnKerb = Feet(girl);
    JumpOntoTheKerb(fox);
    EXPECT_NEAR(Feet(girl).x, girlOnKerb.x, 0.01f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << testsupport::LoggedText(LogType::Warning);
}
