#include "game/presentation/camera/CameraShot.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class CameraShotTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rig = GameObject::Create("Rig");
        rig->transform()->set_position(Vector3(0, 1, -12));
        rig->AddComponent<Camera>()->set_fieldOfView(40.0f);
        shot = rig->AddComponent<CameraShot>();
        pose = GameObject::Create("Pose");
        pose->transform()->set_position(Vector3(4, 2, -6));
        shot->completed += CameraShot::CompletionCallback::Handler([this] { ++completions; });
    }
    CameraShotRequest FlyTo(float fieldOfView = 0.0f) const {
        CameraShotRequest r;
        r.mode = 2;
        r.target = pose->transform();
        r.fieldOfView = fieldOfView;
        return r;
    }

    Ref<GameObject> rig, pose;
    Ref<CameraShot> shot;
    int completions = 0;
};

TEST_F(CameraShotTest, AReturnWhileWithTheFramingCameraIsRefusedAtOnce) {
    shot->Play(CameraShotRequest(), AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(shot->completed.Count(), 0u) << "cleared after it ran";
}

TEST_F(CameraShotTest, AFlyShotBlendsToThePoseAndCompletesOnceThenReturns) {
    shot->Play(FlyTo(20.0f), AnimationCurve::Linear(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(shot->get_Duration(), 0.5f);
    Step(15);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(rig->transform()->position().x, 2.0f, 0.1f) << "half way";
    EXPECT_NEAR(rig->GetComponent<Camera>()->fieldOfView(), 30.0f, 1.0f);
    Step(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(shot->get_Mode(), 2);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(4, 2, -6)), 1e-4f);

    // Back to where it left the framing camera; the callback was cleared, so it runs only for
    // handlers added again.
    int returned = 0;
    shot->completed += CameraShot::CompletionCallback::Handler([&] { ++returned; });
    shot->Play(CameraShotRequest(), AnimationCurve());
    EXPECT_FLOAT_EQ(shot->get_Duration(), 1.0f) << "no keys: one second";
    Step(70);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(0, 1, -12)), 1e-4f);
}

TEST_F(CameraShotTest, ANewShotFinishesTheOneRunning) {
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 2, 1));
    Step(10);
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 2, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(shot->get_IsPlaying());
}

// A shake while a shot owns the camera: each frame the camera stands at the shot's pose moved and
// turned by the shake's offsets (those the shake wrote before the shot's update), and the frame
// the shot ends on shows its end pose exactly, though the shake goes on.
TEST_F(CameraShotTest, WhileItOwnsTheCameraAShakeMovesAndTurnsIt) {
    rig->AddComponent<PairFramingCamera>();
    const Ref<CameraShake> shake = rig->AddComponent<CameraShake>();
    const Vector3 start = rig->transform()->position();
    // A shot that stays on its from pose for a second, and a longer shake.
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 1, 0));
    shake->Play(AnimationCurve::Linear(0, 1, 3, 1));
    int shaken = 0;
    while (shot->get_IsPlaying()) {
        const Vector3 offset = shot->get_ShakePositionOffset();
        const Vector3 turn = shot->get_ShakeRotationOffset();
        Step();
        const Vector3 p = rig->transform()->position();
        if (!shot->get_IsPlaying()) {
            EXPECT_TRUE(shake->get_IsShaking());
            EXPECT_LT(Vector3::Distance(p, start), 1e-5f) << "the end pose as it is";
            break;
        }
        EXPECT_LT(Vector3::Distance(p, start + offset), 1e-5f) << shaken;
        EXPECT_LT(Quaternion::Angle(rig->transform()->rotation(), Quaternion::Euler(turn)), 1e-2f) << shaken;
        if (offset.magnitude() > 1e-3f) ++shaken;
        ASSERT_LT(shaken, 200);
    }
    EXPECT_GT(shaken, 30) << "the camera shook through the shot";
}

}  // namespace
