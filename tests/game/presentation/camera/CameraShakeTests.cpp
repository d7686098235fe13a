#include "game/presentation/camera/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class CameraShakeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const Ref<GameObject> rig = GameObject::Create("Rig");
        framing = rig->AddComponent<PairFramingCamera>();
        shake = rig->AddComponent<CameraShake>();
    }
    Ref<PairFramingCamera> framing;
    Ref<CameraShake> shake;
};

TEST_F(CameraShakeTest, StopsAtTheLastKeyWithTheOffsetsZeroed) {
    shake->Play(AnimationCurve::Linear(0, 1, 0.5f, 1));
    Step();
    EXPECT_TRUE(shake->get_IsShaking());
    EXPECT_GT(framing->get_ShakePositionOffset().magnitude() + framing->get_ShakeLookOffset().magnitude(), 0.0f);
    Step(27);
    EXPECT_TRUE(shake->get_IsShaking()) << "until 0.5 s";
    Step(3);
    EXPECT_FALSE(shake->get_IsShaking());
    EXPECT_FLOAT_EQ(shake->get_Duration(), -1.0f);
    EXPECT_EQ(framing->get_ShakePositionOffset(), Vector3());
    EXPECT_EQ(framing->get_ShakeLookOffset(), Vector3());
}

TEST_F(CameraShakeTest, AnEmptyCurveUsesTheDefaultAndWithoutOneNothingStarts) {
    shake->Play(AnimationCurve());
    EXPECT_FALSE(shake->get_IsShaking());
    shake->defaultCurve = AnimationCurve::Linear(0, 1, 0.25f, 0);
    shake->Play(AnimationCurve());
    EXPECT_TRUE(shake->get_IsShaking());
    EXPECT_FLOAT_EQ(shake->get_Duration(), 0.25f);
}

TEST_F(CameraShakeTest, APausedGameKeepsTheOffsets) {
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    shake->Play(AnimationCurve::Linear(0, 1, 2, 1));
    Step();
    manager->set_StateDirect(PlayState::Paused);  // paused
    const Vector3 held = framing->get_ShakePositionOffset();
    Step(3);
    EXPECT_EQ(framing->get_ShakePositionOffset(), held);
    manager->set_StateDirect(PlayState::Playing);
    Step();
    EXPECT_NE(framing->get_ShakePositionOffset(), held);
}

}  // namespace
