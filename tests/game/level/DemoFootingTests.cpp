// Where the demo's characters stand: the fox on the key stone walks off it when the stick says
// so, the girl who put the light crate down stands on the ground beside it, and the girl who
// walks off the push ramp's rock goes on down the ramp.
#include <gtest/gtest.h>

#include "DemoPairSupport.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/core/GameManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kInteractButton = 2;  // pad X
constexpr int kJumpButton = 0;      // pad A
constexpr float kGroundTop = -0.48f;

class DemoFootingTest : public demotest::DemoPairTest {
protected:
    void Press(int button) {
        input->PressJoystickButton(1, button);
        Step();
        input->ReleaseJoystickButton(1, button);
        Step();
    }
    static float X(const Ref<CharacterAnimBase>& c) { return c->transform()->position().x; }
    static float Y(const Ref<CharacterAnimBase>& c) { return c->transform()->position().y; }
};

TEST_F(DemoFootingTest, TheFoxOnTheKeyStoneWalksOffItWithTheStick) {
    GameManager::get_ExistingInstance()->SwitchCharacter(true);
    Step(5);
    ASSERT_EQ(GameManager::get_ExistingInstance()->get_ActiveCharacterKind(), CharacterId::Fox);
    const Ref<GameObject> stone = GameObject::Find("Key Stone");
    ASSERT_TRUE(stone);
    const Vector3 top = stone->transform()->position() + Vector3(0, 0.16f, 0);
    PlaceCharacter(fox->gameObject(), top);
    Step(60);
    ASSERT_GT(Y(fox), kGroundTop + 0.1f) << "the fox stands on the stone";
    for (const float way : {1.0f, -1.0f}) {
        PlaceCharacter(fox->gameObject(), top);
        Step(60);
        const float start = X(fox);
        input->SetJoystickAxis(1, 0, way);
        Step(120);
        input->SetJoystickAxis(1, 0, 0.0f);
        EXPECT_GT((X(fox) - start) * way, 0.8f) << "2 s of the stick " << way << " from x " << start;
        Step(30);
        EXPECT_NEAR(Y(fox), kGroundTop, 0.05f) << "down on the ground, " << way;
    }
}

TEST_F(DemoFootingTest, TheGirlWhoPutTheCrateDownStandsOnTheGround) {
    const Ref<LiftCarryBehavior> carry = girl->GetComponent<LiftCarryBehavior>();
    ASSERT_TRUE(carry);
    input->SetJoystickAxis(1, 0, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return X(girl) <= -12.0f; }, 900));
    input->SetJoystickAxis(1, 0, 0.0f);
    Step(20);
    Press(kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return carry->get_Carrying(); }, 120)) << "she lifts the crate";
    Step(30);
    Press(kInteractButton);  // standing still: put down
    ASSERT_TRUE(StepUntil([&] { return !carry->enabled(); }, 120)) << "she puts it down";
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        if (frame >= 30) ASSERT_NEAR(Y(girl), kGroundTop, 0.05f) << "frame " << frame << " after the put-down";
    }
    const Ref<GameObject> crate = GameObject::Find("Light Crate");
    ASSERT_TRUE(crate);
    EXPECT_LT(crate->transform()->position().y, kGroundTop + 0.6f) << "the crate on the ground";
}

TEST_F(DemoFootingTest, TheGirlWalkingOffThePushStopGoesOnDownTheRamp) {
    // From the rise she jumps west onto the ramp's rock and comes down off it touching its foot:
    // walking away, the rock does not hold her.
    const Ref<GameObject> stop = GameObject::Find("Push Stop");
    ASSERT_TRUE(stop);
    const Vector3 rock = stop->transform()->position();
    PlaceCharacter(fox->gameObject(), rock + Vector3(2.5f, 0, 0));
    PlaceCharacter(girl->gameObject(), rock + Vector3(1.8f, 0.1f, 0));
    Step(30);
    input->SetJoystickAxis(1, 0, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return X(girl) < rock.x + 0.8f; }, 300));
    input->PressJoystickButton(1, kJumpButton);  // held, a full jump
    Step(30);
    input->ReleaseJoystickButton(1, kJumpButton);
    Step(210);
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_LT(X(girl), rock.x - 1.5f) << "4 s of the stick west, over the rock";
}

}  // namespace
