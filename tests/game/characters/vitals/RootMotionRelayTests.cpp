// The root-motion velocity of an animated character: the mean of the animation's root motion,
// diluted until its samples are filled, and the take-off motion kept through the air.
#include "game/characters/vitals/RootMotionRelay.h"

#include <gtest/gtest.h>

#include <string>

#include "../animation/controller/CharacterTestSupport.h"

using namespace chartest;

namespace {

class RootMotionRelayTest : public ControllerTest {
protected:
    // A character whose walk moves it 2 units a second along its facing by root motion.
    Ref<RootMotionRelay> MakeWalker() {
        std::string json = kTestController;
        const std::string state = R"({"name": "Locomotion", "loop": true,)";
        json.replace(json.find(state), state.size(), state + R"( "rootVelocity": [0, 0, 2],)");
        go = GameObject::Create("Walker");
        go->SetActive(false);
        go->set_layer(motortest::kCharacterLayer);
        go->transform()->set_position(Vector3(0, kRadius * 0.1f, 0));
        go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        Ref<CapsuleCollider> capsule = go->AddComponent<CapsuleCollider>();
        capsule->set_radius(kRadius);
        capsule->set_height(kHeight);
        capsule->set_center(Vector3(0, kHeight / 2, 0));
        go->AddComponent<Rigidbody>();
        const Ref<RootMotionRelay> relay = go->AddComponent<RootMotionRelay>();
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(json, "walk.controller"));
        animator->set_applyRootMotion(true);
        go->AddComponent<CharacterMotor>();
        controller = go->AddComponent<TestCharacter>();
        go->SetActive(true);
        return relay;
    }

    Ref<GameObject> go;
    Ref<Animator> animator;
    Ref<TestCharacter> controller;
};

}  // namespace

TEST_F(RootMotionRelayTest, TheRootVelocityRampsUpOverItsSamplesAndKeepsTheTakeOffWhileAirborne) {
    const Ref<RootMotionRelay> relay = MakeWalker();
    ASSERT_TRUE(StepUntil([&] { return relay->RootVelocity() != Vector3::zero; }, 10));
    // The first of five samples counts one fifth.
    EXPECT_NEAR(relay->RootVelocity().x, 2.0f / 5.0f, 1e-3f);
    for (int n = 2; n <= 5; ++n) {
        Step();
        EXPECT_NEAR(relay->RootVelocity().x, 2.0f * float(n) / 5.0f, 1e-3f) << n;
    }
    EXPECT_NEAR(relay->RootSpeedXZ(), 2.0f, 1e-3f);
    EXPECT_NEAR(relay->RootVelocityY(), 0.0f, 1e-5f);

    // Airborne, the root motion stops (the animator pauses) but the take-off sample stays.
    controller->airborneFlag = true;
    animator->set_speed(0.0f);
    Step(10);
    EXPECT_NEAR(relay->RootVelocity().x, 2.0f, 1e-3f);

    // Back on the ground without root motion the relay reports what the tracker measured.
    controller->airborneFlag = false;
    animator->set_applyRootMotion(false);
    Step(2);
    EXPECT_EQ(relay->RootVelocity(), relay->get_Velocity());
}
